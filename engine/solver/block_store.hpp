#pragma once
// The stiffness store, kept in the pool so that a problem larger than
// memory runs by paging: node positions in elimination order; per position
// a row of `diagonal_store` (codename 1: the row marker in the first word of
// the first value, then the packed triangle of the d x d diagonal block),
// and a secondary of `offdiagonal_store` (codename 3) holding the
// off-diagonal blocks of higher positions laid out by the node ordering
// (the upper block triangle): slots of 2 d d + 1 words, the column position
// first (negated in the last slot), then the d x d block column-major.
//
// BlockStore is only a face over those two arrays; a row is brought into
// hand (`OffRow`), worked on and sent back, and a diagonal block is read
// unpacked and written packed, so that no address into the pool is held
// across an access that can page.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/solver/ordering.hpp"

namespace vk::engine {

// A node with its own axes: the restrained freedoms in those axes (bit
// value 32 for freedom 1 down to 1 for freedom 6) and the d x d rotation
// from global to node axes, column-major.
struct NodeAxes {
  bool present = false;
  int mask = 0;
  std::array<double, 36> t{};
};

// Node i's own axes as `node_axes` (codename 101) holds them (word 1 the
// mask, word 2 zero, then the rotation); false for a node without.
bool read_node_axes(int node, int d, NodeAxes& out);
// Whether `fixed_node_flags` (codename 37) flags every freedom of the node.
bool node_fixed(int node);

// Whether freedom f (1-based) is restrained in a 6-bit code.
inline bool code_restrains(int code, int f) { return ((code >> (6 - f)) & 1) != 0; }

namespace store_cn {
constexpr int diagonal_store = 1;
constexpr int offdiagonal_store = 3;
}  // namespace store_cn

// A d x d block copied between a slot (4-byte aligned pool words) and
// doubles: the common orders copy with a fixed size, which the compiler
// does inline.
inline void copy_block(void* to, const void* from, int d) {
  if (d == 3) std::memcpy(to, from, sizeof(double) * 9);
  else if (d == 6) std::memcpy(to, from, sizeof(double) * 36);
  else std::memcpy(to, from, sizeof(double) * static_cast<std::size_t>(d * d));
}

// The column position of a slot from its first word (negated in a row's
// last slot).
inline int slot_column(i32 first_word) { return first_word < 0 ? -first_word : first_word; }

// One row of the off-diagonal store in hand: its slots (0-based here).
class OffRow {
 public:
  OffRow() = default;
  OffRow(int position, int d, std::vector<i32> words);
  int position() const { return k_; }
  int size() const { return m_; }
  int column(int t) const { return slot_column(w_[static_cast<std::size_t>(t * sw_)]); }
  // The slot of column c, or -1 (columns ascend along the row).
  int find(int c) const;
  void get(int t, double* block) const { copy_block(block, &w_[static_cast<std::size_t>(t * sw_ + 1)], d_); }
  void put(int t, const double* block) { copy_block(&w_[static_cast<std::size_t>(t * sw_ + 1)], block, d_); }
  // The words of slot t's block (d x d doubles at 4-byte alignment).
  const i32* block_words(int t) const { return &w_[static_cast<std::size_t>(t * sw_ + 1)]; }
  i32* block_words(int t) { return &w_[static_cast<std::size_t>(t * sw_ + 1)]; }
  const std::vector<i32>& words() const { return w_; }

 private:
  int k_ = 0;
  int d_ = 0;
  int sw_ = 0;
  int m_ = 0;
  std::vector<i32> w_;
};

// One row of the off-diagonal store worked on where it lies in the pool:
// valid only until the next pool operation that can make room.
class LiveRow {
 public:
  LiveRow(i32* words, int count, int d) : w_(words), m_(count / (2 * d * d + 1)), d_(d), sw_(2 * d * d + 1) {}
  int size() const { return m_; }
  int column(int t) const { return slot_column(w_[t * sw_]); }
  void get(int t, double* block) const { copy_block(block, &w_[t * sw_ + 1], d_); }
  void put(int t, const double* block) const { copy_block(&w_[t * sw_ + 1], block, d_); }
  // The pool words of slot t's block.
  i32* block_words(int t) const { return &w_[t * sw_ + 1]; }

 private:
  i32* w_;
  int m_;
  int d_;
  int sw_;
};

class BlockStore {
 public:
  BlockStore() = default;
  // A face over the arrays of a store of `positions` rows.
  BlockStore(int positions, int d) : n_(positions), d_(d) {}

  // Defines `diagonal_store`: zero rows with the markers +k for rows with
  // off-diagonal slots, -k for the others.
  void define_diagonal() const;
  // Releases both arrays (they stay defined for the next phase).
  void release() const;

  int positions() const { return n_; }
  int dof() const { return d_; }
  int slot_words() const { return 2 * d_ * d_ + 1; }

  // Row k of the diagonal store: the block unpacked (full symmetric d x d,
  // column-major) and its marker.
  int read_diagonal(int k, double* block) const;
  void write_diagonal(int k, int marker, const double* block) const;
  int marker(int k) const;
  // Row k's packed diagonal block where it lies, to be altered in place:
  // the same pool steps as a read followed by a write (the row's block made
  // present, marked altered, released; the row marked written, its marker
  // kept).  Valid until the next pool call that can make room.
  i32* diagonal_in_place(int k) const;

  // Whether row k has off-diagonal slots, and whether its secondary is in
  // memory now.
  bool has_row(int k) const;
  // The number of slots of row k (0 for a row without a secondary).
  int row_slots(int k) const;
  bool row_in_memory(int k) const;
  OffRow row(int k) const;
  // Row k made present (and not released) in the pool, to be worked on in
  // place; release it with release_row.
  LiveRow live_row(int k) const;
  void send(const OffRow& row) const;
  void release_row(int k) const;

  // Every stored off-diagonal block (column position and values), for
  // inspection: calls f(k, c, block) row by row.
  template <typename F>
  void each_block(F&& f) const {
    double b[36];
    for (int k = 1; k <= n_; ++k) {
      if (!has_row(k)) continue;
      const OffRow r = row(k);
      release_row(k);
      for (int t = 0; t < r.size(); ++t) {
        r.get(t, b);
        f(k, r.column(t), static_cast<const double*>(b));
      }
    }
  }

 private:
  int n_ = 0;
  int d_ = 0;
};

// Adds an element matrix K (N = nn d, column-major, freedoms node by node
// in global axes) into the store.  Nodes flagged fixed in the pool take
// nothing.
void k0put(const BlockStore& store, const double* k, const int* nodes, int nn, const OrderingArray& node_position);

// Applies the node axes of the pool to K in place: every freedom
// restrained in a node's own axes is uncoupled from the other freedoms of
// the element.  Nothing happens when no node has its own axes.
void k0supe(const int* nodes, int nn, int d, double* k);

}  // namespace vk::engine
