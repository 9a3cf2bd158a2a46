#include "engine/solver/block_store.hpp"

#include <cstdlib>
#include <cstring>

#include "engine/runtime/pool.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/matrix.hpp"
#include "engine/solver/member_stiffness.hpp"

namespace vk::engine {

using store_cn::diagonal_store;
using store_cn::offdiagonal_store;

OffRow::OffRow(int position, int d, std::vector<i32> words)
    : k_(position), d_(d), sw_(2 * d * d + 1), m_(static_cast<int>(words.size()) / (2 * d * d + 1)), w_(std::move(words)) {}

int OffRow::find(int c) const {
  int lo = 0;
  int hi = m_;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int v = column(mid);
    if (v == c) return mid;
    if (v < c) lo = mid + 1;
    else hi = mid;
  }
  return -1;
}


namespace {

int packed_length(int d) { return d * (d + 1) / 2; }

}  // namespace

void BlockStore::define_diagonal() const {
  const int ncol = packed_length(d_) + 1;
  mveras(diagonal_store, 0);
  mvdfbk(diagonal_store, ncol, n_);
  std::vector<double> row(static_cast<std::size_t>(ncol), 0.0);
  for (int k = 1; k <= n_; ++k) {
    i32 marker = has_row(k) ? k : -k;
    std::memset(row.data(), 0, sizeof(double));
    std::memcpy(row.data(), &marker, sizeof marker);
    mvbkio(diagonal_store, k, row.data(), ncol, n_, 2);
  }
  mvrele(diagonal_store, 0);
}

void BlockStore::release() const {
  mvrele(diagonal_store, 0);
  mvrele(offdiagonal_store, 0);
}

int BlockStore::read_diagonal(int k, double* block) const {
  const int ncol = packed_length(d_) + 1;
  double row[22];
  mvbkio(diagonal_store, -k, row, ncol, n_, 1);
  i32 marker;
  std::memcpy(&marker, row, sizeof marker);
  std::memcpy(block, row + 1, sizeof(double) * static_cast<std::size_t>(ncol - 1));
  matupk(block, d_);
  return marker;
}

void BlockStore::write_diagonal(int k, int marker, const double* block) const {
  const int ncol = packed_length(d_) + 1;
  double packed[36];
  std::memcpy(packed, block, sizeof(double) * static_cast<std::size_t>(d_ * d_));
  matpk(packed, d_);
  double row[22] = {};
  const i32 m = marker;
  std::memcpy(row, &m, sizeof m);
  std::memcpy(row + 1, packed, sizeof(double) * static_cast<std::size_t>(ncol - 1));
  mvbkio(diagonal_store, -k, row, ncol, n_, 2);
}

i32* BlockStore::diagonal_in_place(int k) const {
  i32* const row = mvstab_row(diagonal_store, k, packed_length(d_) + 1, true);
  // A write leaves the marker's second word zero.
  row[1] = 0;
  return row + 2;
}

int BlockStore::marker(int k) const {
  double block[36];
  return read_diagonal(k, block);
}

bool BlockStore::has_row(int k) const { return mvscdf(offdiagonal_store, k) != 0; }

int BlockStore::row_slots(int k) const {
  return has_row(k) ? mvlgt(offdiagonal_store, k) / slot_words() : 0;
}

bool BlockStore::row_in_memory(int k) const { return mvinot(offdiagonal_store, k) != 0; }

OffRow BlockStore::row(int k) const {
  std::vector<i32> words(static_cast<std::size_t>(mvlgt(offdiagonal_store, k)));
  mvbrin(offdiagonal_store, k, words.data());
  return OffRow(k, d_, std::move(words));
}


LiveRow BlockStore::live_row(int k) const {
  const I32Span span = pool_i32(offdiagonal_store, k, true);
  // span(1) checks the span once; the row is used before any pool call.
  return LiveRow(&span(1), span.size(), d_);
}

void BlockStore::send(const OffRow& row) const { vmsend(offdiagonal_store, row.position(), row.words().data()); }

void BlockStore::release_row(int k) const { mvrele(offdiagonal_store, k); }

void k0put(const BlockStore& store, const double* k, const int* nodes, int nn, const OrderingArray& node_position) {
  const int d = store.dof();
  const int big_n = nn * d;
  double diag[36];
  double blk[36];
  const dense::ColMajor km{k, big_n};
  const dense::ColMajor dg{diag, d}, bk{blk, d};
  for (int i = 0; i < nn; ++i) {
    const int a = nodes[i];
    if (node_fixed(a)) continue;
    const int r = node_position[static_cast<std::size_t>(a - 1)];
    int marker = store.read_diagonal(r, diag);
    // The lower triangle of the node's block is what the store keeps.
    for (int q = 0; q < d; ++q)
      for (int p = q; p < d; ++p) dg(p, q) += km(i * d + p, i * d + q);
    dense::mirror_lower(d, diag, d);
    if (marker <= 0) {
      store.write_diagonal(r, 0, diag);
      continue;
    }
    store.write_diagonal(r, marker, diag);
    OffRow row;
    bool in_hand = false;
    for (int j = 0; j < nn; ++j) {
      const int b = nodes[j];
      if (node_fixed(b)) continue;
      const int c = node_position[static_cast<std::size_t>(b - 1)];
      if (c <= r) continue;
      if (!in_hand) row = store.row(r), in_hand = true;
      const int slot = row.find(c);
      if (slot < 0) throw AbnormalEnd("stiffness block outside the laid-out store");
      row.get(slot, blk);
      for (int q = 0; q < d; ++q)
        for (int p = 0; p < d; ++p) bk(p, q) += km(i * d + p, j * d + q);
      row.put(slot, blk);
    }
    if (in_hand) {
      store.send(row);
      store.release_row(r);
    }
  }
}
void k0supe(const int* nodes, int nn, int d, double* k) {
  if (mvpoin(cn::node_axes) == 0) return;
  const int big_n = nn * d;
  const dense::ColMajor km{k, big_n};
  // The listed nodes' axes brought into hand.
  std::vector<NodeAxes> axes(static_cast<std::size_t>(nn));
  for (int e = 0; e < nn; ++e) read_node_axes(nodes[e], d, axes[static_cast<std::size_t>(e)]);
  std::vector<bool> done(static_cast<std::size_t>(nn), false);
  std::vector<double> work(static_cast<std::size_t>(d));
  for (;;) {
    const double* g = nullptr;
    std::vector<int> group;
    for (int e = 0; e < nn; ++e) {
      if (done[static_cast<std::size_t>(e)]) continue;
      const NodeAxes& ax = axes[static_cast<std::size_t>(e)];
      if (!ax.present || ax.mask == 0) continue;
      bool same = g == nullptr;
      if (!same) {
        same = true;
        for (int t = 0; t < d * d; ++t) same = same && ax.t[static_cast<std::size_t>(t)] == g[t];
      }
      if (!same) continue;
      g = ax.t.data();
      group.push_back(e);
      done[static_cast<std::size_t>(e)] = true;
    }
    if (group.empty()) return;
    // K := Gb K Gb' with Gb = blockdiag of nn copies of G (or its inverse).
    auto rotate = [&](bool forward) {
      const dense::ColMajor gm{g, d};
      for (int s = 0; s < nn; ++s)
        for (int row = 0; row < big_n; ++row) {
          for (int j = 0; j < d; ++j) {
            double sum = 0.0;
            for (int t = 0; t < d; ++t) {
              const double gv = forward ? gm(j, t) : gm(t, j);  // (K G')(row,j) or (K G)(row,j)
              sum += km(row, s * d + t) * gv;
            }
            work[static_cast<std::size_t>(j)] = sum;
          }
          for (int j = 0; j < d; ++j) km(row, s * d + j) = work[static_cast<std::size_t>(j)];
        }
      for (int s = 0; s < nn; ++s)
        for (int col = 0; col < big_n; ++col) {
          for (int i = 0; i < d; ++i) {
            double sum = 0.0;
            for (int t = 0; t < d; ++t) {
              const double gv = forward ? gm(i, t) : gm(t, i);  // (G K) or (G' K)
              sum += gv * km(s * d + t, col);
            }
            work[static_cast<std::size_t>(i)] = sum;
          }
          for (int i = 0; i < d; ++i) km(s * d + i, col) = work[static_cast<std::size_t>(i)];
        }
    };
    rotate(true);
    for (int e : group) {
      const int mask = axes[static_cast<std::size_t>(e)].mask;
      for (int f = 1; f <= d; ++f) {
        if (!code_restrains(mask, f)) continue;
        const int idx = e * d + f - 1;
        for (int t = 0; t < big_n; ++t) {
          if (t == idx) continue;
          km(idx, t) = 0.0;
          km(t, idx) = 0.0;
        }
      }
    }
    rotate(false);
  }
}

}  // namespace vk::engine
