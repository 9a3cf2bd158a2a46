#include "engine/solver/equation_solver.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "base/fortran.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/services.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/matrix.hpp"
#include "engine/solver/panel_products.hpp"

namespace vk::engine {

using dense::ColMajor;

namespace {


int position_of(const FrameSolution& sol, int node) {
  return sol.ordering.node_position[static_cast<std::size_t>(node - 1)];
}

// Penalty, spring and coupling terms make a row that no member reached a
// row with stiffness: it is then eliminated like any other.
int stiffened(int marker) { return marker < 0 ? 0 : marker; }

}  // namespace

void s2coup(const FrameModel& model, FrameSolution& sol) {
  const BlockStore& store = sol.store;
  const int d = store.dof();
  const int n = store.positions();
  sol.listing.push_back("  PROCESSING COUPLED NODES");
  double largest[6] = {};
  double diag[36];
  const ColMajor diagv{diag, d};
  for (int k = 1; k <= n; ++k) {
    store.read_diagonal(k, diag);
    for (int j = 0; j < d; ++j)
      if (diagv(j, j) > largest[j]) largest[j] = diagv(j, j);
  }
  double c[6];
  for (int j = 0; j < d; ++j) {
    c[j] = model.coupling_factor * largest[j];
    sol.listing.push_back("  MAXIMUM NODE STIFFNESS = " + fio::e(largest[j], 12, 4));
  }
  double db[36];
  double dm[36];
  double blk[36];
  for (int i = 1; i <= model.node_count; ++i) {
    const int entries = model.coupling_count(i);
    if (entries == 0) continue;
    const int b = position_of(sol, i);
    for (int e = 1; e <= entries; ++e) {
      const std::uint32_t w = model.coupling(i, e);
      if (model.print_couplings) {
        sol.listing.push_back("  IWD,I,J =" + fio::i(static_cast<i32>(w), 16) + fio::i(i, 10));
        sol.listing.push_back("  IWD,I,J =" + fio::i(e, 16) + fio::i(i, 10));
      }
      if (w == 0) continue;
      const int partner = static_cast<int>(w & 0x3FFFFFFu);
      const int m = position_of(sol, partner);
      if (m < b) continue;  // each pair once, from its earlier position
      if (!store.has_row(b)) throw AbnormalEnd("coupled nodes without a block in the store");
      OffRow row = store.row(b);
      const int slot = row.find(m);
      if (slot < 0) throw AbnormalEnd("coupled nodes without a block in the store");
      const int mb = store.read_diagonal(b, db);
      const int mm = store.read_diagonal(m, dm);
      row.get(slot, blk);
      const ColMajor bv{db, d}, mv{dm, d}, kv{blk, d};
      for (int t = 1; t <= d; ++t) {
        if (!release_bit(w, t)) continue;
        bv(t - 1, t - 1) += c[t - 1];
        mv(t - 1, t - 1) += c[t - 1];
        // The coupling term joins whatever the members put there.
        kv(t - 1, t - 1) += -c[t - 1];
      }
      row.put(slot, blk);
      store.send(row);
      store.release_row(b);
      store.write_diagonal(m, stiffened(mm), dm);
      store.write_diagonal(b, mb, db);
    }
  }
}

void supprt(const FrameModel& model, FrameSolution& sol) {
  const BlockStore& store = sol.store;
  const int d = store.dof();
  const int nl = model.loading_count;
  double largest = 0.0;
  double diag[36];
  std::vector<double> row(static_cast<std::size_t>(sol.load_row_length));
  double* f = row.data();
  const ColMajor dv{diag, d};
  const ColMajor fv{f, d};  // a column of d values per loading
  for (int i = 1; i <= model.node_count; ++i) {
    if (model.fixed(i)) continue;
    const int code = model.support_code(i);
    if ((code & 63) == 0) continue;
    const int p = position_of(sol, i);
    int marker = store.read_diagonal(p, diag);
    sol.read_load_row(p, f);
    bool any = false;
    for (int j = 1; j <= d; ++j) {
      if (!code_restrains(code, j)) continue;
      any = true;
      double& djj = dv(j - 1, j - 1);
      // A restrained freedom that nothing else stiffens is held all the same.
      djj = djj == 0.0 ? support_penalty : djj * support_penalty;
      for (int l = 1; l <= nl; ++l) fv(j - 1, l - 1) *= djj;
      largest = std::max(largest, djj);
    }
    if (any) marker = stiffened(marker);
    store.write_diagonal(p, marker, diag);
    sol.write_load_row(p, f);
  }
  sol.max_modified_diagonal = largest;
  if (largest != 0.0 && model.messages_on) {
    sol.listing.push_back("");
    sol.listing.push_back("  MAXIMUM MODIFIED DIAGONAL STIFFNESS = " + fio::e(largest, 12, 4));
  }
  model.each_spring([&](const SpringRecord& s) {
    // A fully fixed node is not in the store: its springs carry nothing.
    if (model.fixed(s.node)) return;
    const int p = position_of(sol, s.node);
    const int marker = store.read_diagonal(p, diag);
    NodeAxes axes;
    const NodeAxes* ax = model.node_axes(s.node, axes) ? &axes : nullptr;
    const bool turn = ax != nullptr;
    double tmp[36];
    double w[36];
    if (turn) {
      matmul(d, d, d, ax->t.data(), d, diag, d, tmp, d, 2);
      double tt[36];
      const ColMajor ttv{tt, d};
      const ColMajor tv{ax->t.data(), d};
      for (int a = 0; a < d; ++a)
        for (int b = 0; b < d; ++b) ttv(a, b) = tv(b, a);
      matmul(d, d, d, tmp, d, tt, d, diag, d, 2);
    }
    for (int j = 0; j < d; ++j)
      if (s.k[static_cast<std::size_t>(j)] != 0.0) dv(j, j) += s.k[static_cast<std::size_t>(j)];
    if (turn) {
      mattmu(d, d, d, ax->t.data(), d, diag, d, tmp, d);
      matmul(d, d, d, tmp, d, ax->t.data(), d, w, d, 2);
      for (int t = 0; t < d * d; ++t) diag[t] = w[t];
    }
    dense::mirror_lower(d, diag, d);
    store.write_diagonal(p, stiffened(marker), diag);
  });
  model.release();
}

namespace {

// The solution's listing and status lines, and nothing else writes them:
// the positions to process and, every tenth of them (from 200 positions
// on), the count done with the time used (a restart point); the end of
// the forward sweep; an unstable node.
class Progress {
 public:
  Progress(const FrameModel& model, FrameSolution& sol, int n)
      : model_(model), sol_(sol), step_(n > 199 ? n / 10 : 0) {
    if (step_ != 0) sol_.status.push_back(status_with_number(" TOTAL NODES TO BE PROCESSED =", n));
  }

  // Whether position k is a progress point (a restart point: every
  // position before it fully eliminated).
  bool point(int k) const { return step_ != 0 && k != 1 && k % step_ == 0; }

  // Before position k is eliminated.
  void before(int k) {
    if (!point(k)) return;
    sol_.status.push_back(status_with_number("                  NODES DONE =", k - 1));
    if (model_.messages_on && model_.cpu_seconds) {
      sol_.listing.push_back("");
      sol_.listing.push_back("  TIME USED AFTER SOLVING " + fio::i(k - 1, 5) + " NODES " +
                             fio::f(model_.cpu_seconds(), 11, 3) + " SEC.");
    }
    sol_.restart_position = k;
  }

  void forward_sweep_done() {
    sol_.status.push_back("FORWARD SWEEP OF SOLUTION PHASE COMPLETE");
    if (step_ != 0 && model_.messages_on && model_.cpu_seconds) {
      sol_.listing.push_back("");
      sol_.listing.push_back("  TIME USED FOR FORWARD SWEEP" + fio::x(7) + fio::f(model_.cpu_seconds(), 11, 3) +
                             " SEC.");
    }
  }

  // The node at `position` has no stiffness to hold it: job status 7.
  void unstable(int position) {
    if (model_.debug) throw AbnormalEnd("unstable node");
    const int node = sol_.ordering.elimination_order[static_cast<std::size_t>(position - 1)];
    const int ext = model_.external_node(node);
    sol_.listing.push_back("");
    sol_.listing.push_back("");
    sol_.listing.push_back("  NODE NUMBER" + fio::i(ext, 5) + " UNSTABLE");
    sol_.status.push_back(status_with_number(" ** ERROR ** UNSTABLE NODE =", ext));
    if (model_.member_count() > 0) {
      sol_.listing.push_back("");
      sol_.listing.push_back("  POSSIBLY TOO MANY RELEASES AT THE NODE.");
    }
    sol_.job_status = 7;
  }

 private:
  const FrameModel& model_;
  FrameSolution& sol_;
  int step_;
};

// The products of the elimination, formed entry by entry exactly as the
// matrix kit's product forms them (each sum starts from 0.0 and takes the
// inner terms in ascending order), and subtracted from the target where it
// lies.  Pool words hold doubles at 4-byte alignment, so values travel
// through memcpy.  D is the order when it is known at compile time (3 or 6),
// 0 otherwise (then d).  The left factor W of a slot's products is laid out
// once (`Left`); orders 3 and 6 take the paired products of dense.hpp.
template <int D>
struct Kernels {
  struct Plain {
    explicit Plain(const double* w) : w(w) {}
    const double* w;
  };
  using Left = std::conditional_t<D == 3, dense::Left3, std::conditional_t<D == 6, dense::Left6, Plain>>;

  // T -= W X for a d x d target block: W d x d, X and T blocks in words.
  static void subtract_block(int dyn, const Left& left, const i32* x_words, i32* t_words) {
    if constexpr (D == 3) {
      dense::subtract_product3(left, x_words, t_words);
    } else if constexpr (D == 6) {
      dense::subtract_product6(left, x_words, t_words);
    } else {
      const int d = D > 0 ? D : dyn;
      double x[36];
      double t[36];
      std::memcpy(x, x_words, sizeof(double) * static_cast<std::size_t>(d * d));
      std::memcpy(t, t_words, sizeof(double) * static_cast<std::size_t>(d * d));
      const ColMajor wv{left.w, d}, xv{static_cast<const double*>(x), d};
      const ColMajor tv{t, d};
#pragma GCC unroll 6
      for (int j = 0; j < d; ++j)
#pragma GCC unroll 6
        for (int i = 0; i < d; ++i) {
          double sum = 0.0;
#pragma GCC unroll 6
          for (int q = 0; q < d; ++q) sum += wv(i, q) * xv(q, j);
          tv(i, j) -= sum;
        }
      std::memcpy(t_words, t, sizeof(double) * static_cast<std::size_t>(d * d));
    }
  }

  // P -= W B on the lower triangle of a symmetric block kept packed (P in
  // pool words): the entries packing keeps, each formed as the full product
  // forms it.
  static void subtract_lower(int dyn, const double* w, const double* b, i32* p_words) {
    const int d = D > 0 ? D : dyn;
    const int np = d * (d + 1) / 2;
    double p[21];
    std::memcpy(p, p_words, sizeof(double) * static_cast<std::size_t>(np));
    const ColMajor wv{w, d}, bv{b, d};
#pragma GCC unroll 6
    for (int j = 0; j < d; ++j)
#pragma GCC unroll 6
      for (int i = j; i < d; ++i) {
        double sum = 0.0;
#pragma GCC unroll 6
        for (int q = 0; q < d; ++q) sum += wv(i, q) * bv(q, j);
        p[packed_index(d, i + 1, j + 1) - 1] -= sum;
      }
    std::memcpy(p_words, p, sizeof(double) * static_cast<std::size_t>(np));
  }

  // F -= W G over nl columns of d: F in pool words, G in memory.
  static void subtract_columns(int dyn, int nl, const Left& left, const double* g, i32* f_words) {
    if constexpr (D == 3) {
      for (int j = 0; j < nl; ++j) dense::subtract_column3(left, g + 3 * j, f_words + 6 * j);
    } else if constexpr (D == 6) {
      for (int j = 0; j < nl; ++j) dense::subtract_column6(left, g + 6 * j, f_words + 12 * j);
    } else {
      const int d = D > 0 ? D : dyn;
      const ColMajor wv{left.w, d}, gv{g, d};
      for (int j = 0; j < nl; ++j) {
        double f[6];
        i32* at = f_words + 2 * j * d;
        std::memcpy(f, at, sizeof(double) * static_cast<std::size_t>(d));
        for (int i = 0; i < d; ++i) {
          double sum = 0.0;
          for (int q = 0; q < d; ++q) sum += wv(i, q) * gv(q, j);
          f[i] -= sum;
        }
        std::memcpy(at, f, sizeof(double) * static_cast<std::size_t>(d));
      }
    }
  }

  // S += B X over nl columns of d: B a block in memory, X in pool words.
  static void add_columns(int dyn, int nl, const double* b, const i32* x_words, double* s) {
    if constexpr (D == 3) {
      const dense::Left3 left(b);
      for (int j = 0; j < nl; ++j) dense::add_column3(left, x_words + 6 * j, s + 3 * j);
    } else if constexpr (D == 6) {
      const dense::Left6 left(b);
      for (int j = 0; j < nl; ++j) dense::add_column6(left, x_words + 12 * j, s + 6 * j);
    } else {
      const int d = D > 0 ? D : dyn;
      const ColMajor bv{b, d};
      const ColMajor sv{s, d};
      for (int j = 0; j < nl; ++j) {
        double x[6];
        std::memcpy(x, x_words + 2 * j * d, sizeof(double) * static_cast<std::size_t>(d));
        for (int i = 0; i < d; ++i) {
          double sum = 0.0;
          for (int q = 0; q < d; ++q) sum += bv(i, q) * x[q];
          sv(i, j) += sum;
        }
      }
    }
  }
};

// The words of position p's load row where it lies, made present and
// released as a row read is (marked altered and written when `modify`):
// valid until the next pool call that makes room.
i32* load_row_words(const FrameSolution& sol, int p, bool modify) {
  return mvstab_row(FrameSolution::load_vectors_codename, -p, sol.load_row_length, modify);
}

// Row k's slot s against the reduced pivot: W = B' D_k^-1; D_c -= W B; the
// later blocks of row k into row c; F_c -= W F_k.
template <int D>
void eliminate_slot(const BlockStore& store, FrameSolution& sol, int nl, const OffRow& rk, int s, const double* inv,
                    const double* fk) {
  const int d = store.dof();
  const int k = rk.position();
  const int c = rk.column(s);
  double b[36];
  double w[36];
  rk.get(s, b);
  dense::sqmtm<D>(d, b, inv, w);
  const typename Kernels<D>::Left left(w);
  Kernels<D>::subtract_lower(d, w, b, store.diagonal_in_place(c));
  if (s + 1 < rk.size()) {
    // Rows c and k are both in ascending column order: walk row c along.
    // Row c is worked on where it lies: nothing below makes room.
    const LiveRow rc = store.live_row(c);
    if (rc.size() == 0) throw AbnormalEnd("fill-in block missing from the store");
    const int sw = store.slot_words();
    const i32* kw = rk.words().data() + static_cast<std::ptrdiff_t>(s + 1) * sw;
    const i32* const kend = rk.words().data() + static_cast<std::ptrdiff_t>(rk.size()) * sw;
    i32* cw = rc.block_words(0) - 1;
    const i32* const cend = cw + static_cast<std::ptrdiff_t>(rc.size()) * sw;
    // Only row c's last slot holds its column negated: the slots before it
    // are passed over on their words as they stand.
    const i32* const clast = cend - sw;
    for (; kw != kend; kw += sw) {
      const int c2 = slot_column(*kw);
      while (cw < clast && *cw < c2) cw += sw;
      if (cw >= cend || slot_column(*cw) != c2) throw AbnormalEnd("fill-in block missing from the store");
      Kernels<D>::subtract_block(d, left, kw + 1, cw + 1);
    }
    if (c != k + 1) store.release_row(c);
  }
  Kernels<D>::subtract_columns(d, nl, left, fk, load_row_words(sol, c, true));
}

using SlotStep = void (*)(const BlockStore&, FrameSolution&, int, const OffRow&, int, const double*, const double*);

SlotStep slot_step(int d) {
  if (d == 3) return eliminate_slot<3>;
  if (d == 6) return eliminate_slot<6>;
  return eliminate_slot<0>;
}

using ColumnsStep = void (*)(int, int, const double*, const i32*, double*);

ColumnsStep columns_step(int d) {
  if (d == 3) return Kernels<3>::add_columns;
  if (d == 6) return Kernels<6>::add_columns;
  return Kernels<0>::add_columns;
}

// ---- grouped elimination --------------------------------------------------
//
// Positions k0 .. k1 form a group when the first slot of each row but the
// last is the next position and its other slots are those of the next row:
// every row of the group then holds the later group positions followed by
// one set S of columns beyond the group (together the group's columns U),
// and every member's updates reach every later row over the same columns.
// The group's rows are in hand.  Each member in turn first takes the
// updates of the members before it (its diagonal block, its row and its
// loads), then is pivoted: its left factors W and its row are laid out for
// the wide products (panel_products.hpp).  Then each row of S takes every
// member's updates, its blocks laid out once for the whole group.  Every
// entry of the store still takes its updates in ascending position, each
// formed as the single slot's product forms it: the numbers are those of
// the position-by-position elimination bit for bit, only with fewer passes
// over the store.  A group never spans a progress point, so a restart point
// still has every position before it fully eliminated; an unstable node
// inside a group leaves the store as position-by-position elimination
// leaves it.

// The members of a group at most: the width of the panels it lays out.
constexpr int group_limit = 16;

// Row rk (in hand, position k) with the rows after it that form a group
// with it, each brought into hand and its pool copy released.
std::vector<OffRow> group_from(const BlockStore& store, const Progress& progress, OffRow rk) {
  const int n = store.positions();
  std::vector<OffRow> rows;
  rows.push_back(std::move(rk));
  while (static_cast<int>(rows.size()) < group_limit) {
    const OffRow& last = rows.back();
    const int next = last.position() + 1;
    if (next > n - 1 || progress.point(next) || last.size() < 1 || last.column(0) != next) break;
    if (store.row_slots(next) != last.size() - 1 || store.marker(next) <= 0) break;
    OffRow rn = store.row(next);
    bool same = true;
    for (int t = 0; t < rn.size() && same; ++t) same = rn.column(t) == last.column(t + 1);
    if (!same) break;
    store.release_row(next);
    rows.push_back(std::move(rn));
  }
  return rows;
}

template <int D>
class Group {
 public:
  static constexpr int DD = D * D;
  using K = Kernels<D>;

  // The group's columns U: its positions after the first, then S.  Member
  // g's row holds U from index g on.
  Group(const BlockStore& store, FrameSolution& sol, int nl, std::vector<OffRow>& rows)
      : store_(store), sol_(sol), nl_(nl), rows_(rows), g_(static_cast<int>(rows.size())),
        k0_(rows.front().position()), nu_(rows.front().size()),
        lp_(static_cast<std::size_t>(D * nu_ + dense::panel_pad)),
        w_(static_cast<std::size_t>(g_) * nu_ * DD), pt_(static_cast<std::size_t>(g_) * D * lp_, 0.0),
        f_(static_cast<std::size_t>(g_) * D * nl) {
    for (int u = 0; u < nu_; ++u) columns_.push_back(rows_.front().column(u));
  }

  // Eliminates the group; the position of an unstable node, or 0.
  int run(const double* reference) {
    double dk[DD];
    double inv[DD];
    int done = 0;
    int failed = 0;
    for (int gi = 0; gi < g_; ++gi) {
      const int k = k0_ + gi;
      // Row k takes the updates of the members before it, in order.
      if (gi > 0) target(gi - 1, gi);
      const int marker = store_.read_diagonal(k, dk);
      std::copy(dk, dk + DD, inv);
      if (!dense::invert_checked(D, inv, D, reference + static_cast<std::size_t>(k - 1) * D, relative_pivot_limit)) {
        failed = k;
        break;
      }
      pivot(gi, inv);
      dense::mirror_lower(D, inv, D);
      store_.write_diagonal(k, marker, inv);
      done = gi + 1;
    }
    // After an unstable node the rows after it take what the members
    // eliminated give them, as position-by-position elimination leaves them.
    if (done > 0)
      for (int u = done; u < g_ - 1; ++u) target(u, done);
    for (int gi = 1; gi < g_; ++gi) store_.send(rows_[static_cast<std::size_t>(gi)]);
    beyond(done);
    sol_.grouped_positions += done;
    return failed;
  }

 private:
  // A block out of its words a value at a time (a block copy of this size
  // is compiled to a string move, slow to start).
  static void get(double* b, const i32* words) {
    for (int t = 0; t < DD; ++t) std::memcpy(b + t, words + 2 * t, sizeof(double));
  }

  int column(int u) const { return columns_[static_cast<std::size_t>(u)]; }
  const double* w_of(int gi, int u) const { return &w_[(static_cast<std::size_t>(gi) * nu_ + u) * DD]; }
  // Member gi's block of column U_u (u >= gi) in hand.
  const i32* block_of(int gi, int u) const { return rows_[static_cast<std::size_t>(gi)].block_words(u - gi); }

  // Member gi against its reduced pivot: its left factors and its row, laid
  // out for the products, and its reduced loads.
  void pivot(int gi, const double* inv) {
    sol_.read_load_row(k0_ + gi, &f_[static_cast<std::size_t>(gi) * D * nl_]);
    double b[DD];
    double* pt = &pt_[static_cast<std::size_t>(gi) * D * lp_];
    for (int u = gi; u < nu_; ++u) {
      get(b, block_of(gi, u));
      dense::sqmtm<D>(D, b, inv, &w_[(static_cast<std::size_t>(gi) * nu_ + u) * DD]);
      for (int j = 0; j < D; ++j)
        for (int q = 0; q < D; ++q) pt[static_cast<std::size_t>(q) * lp_ + D * u + j] = b[q + D * j];
    }
  }

  // The updates of the first `members` members into every row of S: rows
  // already in memory first, then the others, the last of them first.
  void beyond(int members) {
    if (members == 0) return;
    std::vector<int> deferred;
    for (int u = g_ - 1; u < nu_; ++u) {
      if (u != nu_ - 1 && !store_.row_in_memory(column(u))) {
        deferred.push_back(u);
        continue;
      }
      target(u, members);
    }
    for (auto it = deferred.rbegin(); it != deferred.rend(); ++it) target(*it, members);
  }

  // Row U_u: its diagonal block, its blocks of the later columns of U and
  // its loads, each taking the first `members` members' updates in order.
  // A row of the group is in hand (its slots are U from u + 1 on); a row
  // of S is worked on where it lies in the pool.
  void target(int u, int members) {
    const int c = column(u);
    const bool in_hand = u < g_ - 1;
    double b[DD];
    i32* const dp = store_.diagonal_in_place(c);
    for (int gi = 0; gi < members; ++gi) {
      get(b, block_of(gi, u));
      K::subtract_lower(D, w_of(gi, u), b, dp);
    }
    const int r = nu_ - 1 - u;  // the later columns of U
    if (r > 0) {
      const std::size_t lr = static_cast<std::size_t>(D * r + dense::panel_pad);
      rt_.resize(static_cast<std::size_t>(D) * lr);
      at_.resize(static_cast<std::size_t>(r));
      double* const rt = rt_.data();
      i32** const at = at_.data();
      if (in_hand) {
        OffRow& rc = rows_[static_cast<std::size_t>(u + 1)];
        for (int bb = 0; bb < r; ++bb) at[bb] = rc.block_words(bb);
        gather(rt, lr, r);
        product(u, members, rt, lr, r);
      } else {
        // Row c is worked on where it lies: nothing before the release
        // makes room.  Its columns ascend, S's later ones among them.
        const LiveRow rc = store_.live_row(c);
        if (rc.size() == 0) throw AbnormalEnd("fill-in block missing from the store");
        const int sw = store_.slot_words();
        const i32* cw = rc.block_words(0) - 1;
        const i32* const cend = cw + static_cast<std::ptrdiff_t>(rc.size()) * sw;
        for (int bb = 0; bb < r; ++bb) {
          const int c2 = column(u + 1 + bb);
          while (cw < cend && slot_column(*cw) < c2) cw += sw;
          if (cw >= cend || slot_column(*cw) != c2) throw AbnormalEnd("fill-in block missing from the store");
          at[bb] = const_cast<i32*>(cw + 1);
        }
        gather(rt, lr, r);
        product(u, members, rt, lr, r);
        if (c != k0_ + g_) store_.release_row(c);
      }
    }
    i32* const fw = load_row_words(sol_, c, true);
    for (int gi = 0; gi < members; ++gi) {
      const typename K::Left left(w_of(gi, u));
      K::subtract_columns(D, nl_, left, &f_[static_cast<std::size_t>(gi) * D * nl_], fw);
    }
  }

  // The blocks at at_[0 .. r-1] into the target lines, transposed, the
  // vectors' room after each line zero.
  void gather(double* rt, std::size_t lr, int r) const {
    i32* const* at = at_.data();
    for (int bb = 0; bb < r; ++bb)
      for (int i = 0; i < D; ++i)
        for (int j = 0; j < D; ++j)
          std::memcpy(rt + static_cast<std::size_t>(i) * lr + D * bb + j, at[bb] + 2 * (i + D * j), sizeof(double));
    for (int i = 0; i < D; ++i) std::fill_n(rt + static_cast<std::size_t>(i) * lr + D * r, dense::panel_pad, 0.0);
  }

  // The members' products on row U_u's target lines, and the lines back
  // into their blocks.
  void product(int u, int members, double* rt, std::size_t lr, int r) {
    dense::subtract_panel<D>(members, w_of(0, u), static_cast<std::size_t>(nu_) * DD,
                             &pt_[static_cast<std::size_t>(D) * (u + 1)], static_cast<std::size_t>(D) * lp_, lp_, rt,
                             lr, D * r);
    i32* const* at = at_.data();
    for (int bb = 0; bb < r; ++bb)
      for (int i = 0; i < D; ++i)
        for (int j = 0; j < D; ++j)
          std::memcpy(at[bb] + 2 * (i + D * j), rt + static_cast<std::size_t>(i) * lr + D * bb + j, sizeof(double));
  }

  const BlockStore& store_;
  FrameSolution& sol_;
  int nl_;
  std::vector<OffRow>& rows_;
  int g_;
  int k0_;
  int nu_;
  std::size_t lp_;
  std::vector<double> w_;   // W of member gi for column U_u
  std::vector<double> pt_;  // member gi's blocks of U, transposed lines
  std::vector<double> f_;   // member gi's reduced loads
  std::vector<int> columns_;  // U
  std::vector<double> rt_;
  std::vector<i32*> at_;
};

using GroupStep = int (*)(const BlockStore&, FrameSolution&, int, std::vector<OffRow>&, const double*);

template <int D>
int group_step_of(const BlockStore& store, FrameSolution& sol, int nl, std::vector<OffRow>& rows, const double* reference) {
  return Group<D>(store, sol, nl, rows).run(reference);
}

GroupStep group_step(int d) {
  if (d == 3) return group_step_of<3>;
  if (d == 6) return group_step_of<6>;
  return nullptr;
}

// Forward sweep: reads diagonal_store (1), offdiagonal_store (3) and
// load_vectors (5); leaves the inverted pivots in diagonal_store and the
// reduced loads in load_vectors, erases nothing.  False on an unstable node.
bool forward_sweep(const FrameModel& model, FrameSolution& sol, Progress& progress) {
  const BlockStore& store = sol.store;
  const int d = store.dof();
  const int n = store.positions();
  const int nl = model.loading_count;
  // Each freedom's assembled stiffness, the yardstick of its pivot.
  std::vector<double> reference(static_cast<std::size_t>(n) * d);
  double dk[36];
  const ColMajor dkv{dk, d};
  for (int k = 1; k <= n; ++k) {
    store.read_diagonal(k, dk);
    for (int j = 0; j < d; ++j) reference[static_cast<std::size_t>(k - 1) * d + j] = dkv(j, j);
  }

  double inv[36];
  std::vector<double> fk(static_cast<std::size_t>(d) * nl);
  std::vector<int> deferred;
  const SlotStep eliminate = slot_step(d);
  const GroupStep grouped = sol.grouped_elimination ? group_step(d) : nullptr;
  sol.grouped_positions = 0;
  for (int k = 1; k <= n - 1; ++k) {
    progress.before(k);
    const int marker = store.read_diagonal(k, dk);
    if (marker < 0) continue;
    OffRow rk;
    if (marker > 0) {
      // The row in hand is what is used: its pool copy may go.
      rk = store.row(k);
      store.release_row(k);
      if (grouped != nullptr) {
        std::vector<OffRow> rows = group_from(store, progress, std::move(rk));
        if (rows.size() > 1) {
          const int unstable = grouped(store, sol, nl, rows, reference.data());
          if (unstable != 0) {
            progress.unstable(unstable);
            if (model.dump_store) s2dump(store, sol.listing);
            return false;
          }
          k += static_cast<int>(rows.size()) - 1;
          continue;
        }
        rk = std::move(rows.front());
      }
    }
    std::copy(dk, dk + d * d, inv);
    if (!dense::invert_checked(d, inv, d, &reference[static_cast<std::size_t>(k - 1) * d], relative_pivot_limit)) {
      progress.unstable(k);
      if (model.dump_store) s2dump(store, sol.listing);
      return false;
    }
    if (marker > 0) {
      sol.read_load_row(k, fk.data());
      // Rows already in memory first; rows that must come back from the
      // paging file afterwards, the last deferred first.  Each slot updates
      // rows of its own, so the order changes no result.
      deferred.clear();
      const int last = rk.size() - 1;
      for (int s = 0; s <= last; ++s) {
        if (s != last && !store.row_in_memory(rk.column(s))) {
          deferred.push_back(s);
          continue;
        }
        eliminate(store, sol, nl, rk, s, inv, fk.data());
      }
      for (auto it = deferred.rbegin(); it != deferred.rend(); ++it) eliminate(store, sol, nl, rk, *it, inv, fk.data());
    }
    dense::mirror_lower(d, inv, d);
    store.write_diagonal(k, marker, inv);
  }
  if (n >= 1) {
    const int marker = store.read_diagonal(n, dk);
    bool zero = true;
    for (int t = 0; t < d * d; ++t) zero = zero && dk[t] == 0.0;
    if (!zero) {
      std::copy(dk, dk + d * d, inv);
      if (!dense::invert_checked(d, inv, d, &reference[static_cast<std::size_t>(n - 1) * d], relative_pivot_limit)) {
        progress.unstable(n);
        if (model.dump_store) s2dump(store, sol.listing);
        return false;
      }
      dense::mirror_lower(d, inv, d);
      store.write_diagonal(n, stiffened(marker), inv);
      if (model.dump_store) s2dump(store, sol.listing);
      progress.forward_sweep_done();
    }
  }
  return true;
}

// Back-substitution: reads the inverted pivots of diagonal_store (1),
// offdiagonal_store (3) and the reduced load_vectors (5); leaves the
// displacements in load_vectors, erases nothing.
void back_substitution(const FrameModel& model, FrameSolution& sol) {
  const BlockStore& store = sol.store;
  const int d = store.dof();
  const int n = store.positions();
  const int nl = model.loading_count;
  std::vector<double> rhs(static_cast<std::size_t>(d) * nl);
  std::vector<double> sum(static_cast<std::size_t>(d) * nl);
  double g[36];
  double blk[36];
  std::vector<double> ff(static_cast<std::size_t>(d) * nl);
  const ColumnsStep add_columns = columns_step(d);
  for (int f = n; f >= 1; --f) {
    sol.read_load_row(f, ff.data());
    std::copy(ff.begin(), ff.end(), rhs.begin());
    const int marker = store.read_diagonal(f, g);
    if (marker > 0) {
      const OffRow rf = store.row(f);
      store.release_row(f);
      std::fill(sum.begin(), sum.end(), 0.0);
      for (int s = 0; s < rf.size(); ++s) {
        rf.get(s, blk);
        add_columns(d, nl, blk, load_row_words(sol, rf.column(s), false), sum.data());
      }
      for (std::size_t q = 0; q < rhs.size(); ++q) rhs[q] = ff[q] - sum[q];
    }
    matmul(d, d, nl, g, d, rhs.data(), d, ff.data(), d, 2);
    sol.write_load_row(f, ff.data());
  }
}

}  // namespace

void solve(const FrameModel& model, FrameSolution& sol) {
  const BlockStore& store = sol.store;
  if (model.has_couplings()) s2coup(model, sol);
  supprt(model, sol);
  Progress progress(model, sol, store.positions());
  if (model.dump_store) s2dump(store, sol.listing);
  if (!forward_sweep(model, sol, progress)) return;
  back_substitution(model, sol);
  store.release();
  mvrele(FrameSolution::load_vectors_codename, 0);
  sol.restart_position = 99999;
  if (model.dump_store) s2dump(store, sol.listing);
}

void s2dump(const BlockStore& store, std::vector<std::string>& listing) {
  if (iparam("MVDUMP", 6) == 0) return;
  // The slots hold an integer word before each block: the pool dump, which
  // reads every pair of words as one number, would print them unreadably.
  const int d = store.dof();
  double b[36];
  for (int k = 1; k <= store.positions(); ++k) {
    if (!store.has_row(k)) continue;
    const OffRow r = store.row(k);
    store.release_row(k);
    listing.push_back("  AK        " + fio::i(k, 5));
    for (int t = 0; t < r.size(); ++t) {
      r.get(t, b);
      std::string line = "  " + fio::i(r.words()[static_cast<std::size_t>(t * store.slot_words())], 15);
      int on_line = 1;
      for (int q = 0; q < d * d; ++q) {
        if (on_line == 5) {
          listing.push_back(line);
          line = "  ";
          on_line = 0;
        }
        line += fio::e(b[q], 22, 13);
        ++on_line;
      }
      listing.push_back(line);
    }
  }
}

}  // namespace vk::engine
