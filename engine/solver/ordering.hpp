#pragma once
// Node ordering: minimum degree on the node graph, with the engine's tie
// rules (a neighbour of the node just eliminated first, then the lowest
// numbered node of least degree), and the symbolic layout of the block
// store that elimination will fill: per position, the positions of the
// off-diagonal blocks of its row, fill-in included.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/pool.hpp"

namespace vk::engine {

// Pool codenames of the ordering's work arrays.
namespace ordering_cn {
constexpr int adjacency_rows = 39;  // pointer array: node i's bit row
constexpr int node_degree = 41;     // degree, + eliminated_mark once eliminated
}  // namespace ordering_cn

// Marks in `node_degree`.  A node's degree counts its own bit; once it is
// eliminated its entry is that degree plus `eliminated_mark`, so the blocks
// of its row are the entry less `eliminated_row_base`, and no search for
// the least degree, which starts above every degree (`degree_search_start`),
// takes it again.
inline constexpr int degree_search_start = 30000;
inline constexpr int eliminated_mark = 31000;
inline constexpr int eliminated_row_base = eliminated_mark + 1;

// The node graph as bit rows in the pool (`adjacency_rows`): bit j of row i
// set = node j adjacent to node i (own bit included).  Rows are sized from
// the node count; bit 1 of a word is its most significant bit.  Making a
// graph erases any earlier one and defines n zero rows, each released.
class NodeGraph {
 public:
  NodeGraph(int node_count, const std::vector<int>& fixed_node_flags);
  int node_count() const { return n_; }
  int words() const { return w_; }
  // Makes all listed nodes (internal numbers, 1-based) adjacent to one
  // another; nodes flagged fixed get no bit at all.
  void o1smap(const int* nodes, int count) const;
  bool test(int row, int j) const;
  // Row i's words that can hold a set bit: words first(i) to last(i)
  // (0-based; none when last < first).  Every bit set in a row by o1smap or
  // by the elimination's fill-in lies in them, so the degree count and the
  // elimination read only those words of a row.
  int first_word(int i) const { return first_[static_cast<std::size_t>(i - 1)]; }
  int last_word(int i) const { return last_[static_cast<std::size_t>(i - 1)]; }
  void widen(int i, int first, int last) {
    int& f = first_[static_cast<std::size_t>(i - 1)];
    int& l = last_[static_cast<std::size_t>(i - 1)];
    f = first < f ? first : f;
    l = last > l ? last : l;
  }
  // Row i's words, to be changed where they lie, then close_row(i): the
  // row made present and marked altered as pool_i32 makes it, and released
  // again, with the pool calls only where they can change the pool.
  std::uint32_t* open_row(int i) const;
  void close_row(int i) const;

 private:
  void remember(int i) const;
  int n_;
  int w_;
  std::vector<int> fixed_;
  mutable std::vector<int> first_;
  mutable std::vector<int> last_;
  // Per row, its control word when it was last marked through the pool
  // (0: not since the last compaction); the pointer array's control word
  // and the pool's compaction count then.
  mutable std::vector<std::uint32_t> marked_;
  mutable std::uint32_t marked_primary_ = 0;
  mutable int marked_at_ = -1;
  mutable bool through_pool_ = false;
};

// The elimination sets each neighbour's fill-in eight words at a time
// where the processor allows; off, it visits the set words one by one,
// as on any processor (for tests: both must set the same bits).
void allow_wide_fill(bool on);

// Counts the set bits of a word and lists their positions (1 = most
// significant), ascending; returns the count.
int o1cbit(std::uint32_t word, int positions[32]);

// Ordering sizes (record `max`).
struct OrderingSizes {
  int max_row_blocks = 0;
  int max_active_blocks = 0;
  int max_active_words = 0;
  int max_row_words = 0;
};

// Largest row of the off-diagonal store, in words: the row buffer holds
// 40,000, but a row is one pool array, whose length field holds 32,767.
inline constexpr int max_row_buffer_words = 40000;
inline constexpr int max_store_row_words = 32767;
// Largest node count of the ordering (its bit rows).
inline constexpr int max_ordering_nodes = 6400;
static_assert(degree_search_start > max_ordering_nodes);

// A node-sized array the ordering leaves in the pool: `elimination_order`
// (codename 21, entry k = the node eliminated at step k) or `node_position`
// (23, entry j = the position of node j).  Entry [i] is pool word i + 1
// (0-based as a vector's, so the kernels index it as one), read where the
// pool keeps the array: no copy is made and no address is held across
// pool calls.  A lookup goes through the pool's element access (which
// brings a paged-out array back, released as it was) unless the array's
// control word is the one seen at the last lookup: the array is then
// still in memory at the same place, and its word is read there directly.
class OrderingArray {
 public:
  constexpr explicit OrderingArray(int codename) : h_(codename) {}
  int codename() const { return h_; }
  int operator[](std::size_t i) const {
    const int w = static_cast<int>(i) + 1;
    if (mvpool.word[h_] == key_ && key_ != 0 && w <= length_) return mvpool.word[control_address(static_cast<std::uint32_t>(key_)) + w];
    return fetch(w);
  }
  // Entries of the array; 0 when it is not defined.
  std::size_t size() const { return mvpoin(h_) != 0 ? static_cast<std::size_t>(mvlgt(h_, 0)) : 0; }
  // The entries copied out, for inspection.
  std::vector<int> values() const;
  friend bool operator==(const OrderingArray& a, const std::vector<int>& v) { return a.values() == v; }

 private:
  int fetch(int w) const;
  int h_;
  mutable i32 key_ = 0;     // control word 1 at the last lookup
  mutable int length_ = 0;  // the array's length then
};

struct NodeOrdering {
  bool ok = true;                    // false: a row over the row buffer (listing lines in `listing`)
  std::vector<std::string> listing;  // lines for the engine listing
  OrderingArray elimination_order{cn::elimination_order};
  OrderingArray node_position{cn::node_position};
  long long block_count = 0;         // off-diagonal blocks laid out
  int submatrix_words = 0;           // 2 d d + 1
  OrderingSizes max;
};

// The whole phase on a graph already mapped: the elimination (node_degree
// and elimination_order in the pool, each neighbour list written to
// ORDERZZ.TMP), the positions (node_position in the pool), and the
// layout of every row read back from ORDERZZ.TMP into the pool's
// `offdiagonal_store` (codename 3).  d = freedoms per node.  `amap` dumps
// the elimination order, the degrees and the bit rows through the pool's
// dump routine.  The graph and the degrees are erased; the elimination
// order and the positions stay defined, released, for the later phases.
//
// ORDERZZ.TMP framing: a record is the m neighbours as m raw 32-bit words
// with nothing around them; the reader takes m from node_degree, so the
// records follow one another in the order of elimination.
NodeOrdering order_graph(NodeGraph& graph, int d, bool amap = false);

}  // namespace vk::engine
