#pragma once
// Node ordering: minimum degree on the node graph, with the engine's tie
// rules (a neighbour of the node just eliminated first, then the lowest
// numbered node of least degree), and the symbolic layout of the block
// store that elimination will fill: per position, the positions of the
// off-diagonal blocks of its row, fill-in included.

#include <algorithm>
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
// The rows' used words are those that can hold a set bit: every bit set by
// o1smap or by the elimination's fill-in lies in them, so the degree count
// and the elimination read only those words of a row.
class NodeGraph {
 public:
  NodeGraph(int node_count, const std::vector<int>& fixed_node_flags);
  int node_count() const { return n_; }
  int words() const { return rows_.words(); }
  // Makes all listed nodes (internal numbers, 1-based) adjacent to one
  // another; nodes flagged fixed get no bit at all.
  void o1smap(const int* nodes, int count);
  bool test(int row, int j) const;
  PoolRows& rows() { return rows_; }
  const PoolRows& rows() const { return rows_; }

 private:
  int n_;
  std::vector<int> fixed_;
  PoolRows rows_;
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

// Largest row of the off-diagonal store, in words: a row is one pool
// array (the row's work buffer is sized from the row).  Known once the
// elimination has given every row's degree, and checked then, before any
// row is laid out.
inline constexpr int max_store_row_words = kMaxArrayWords;
// Largest node count of the ordering: its work buffers are sized from the
// node count, but its node arrays are pool arrays (a pointer array of two
// words a node among them), and a degree must stay below the search's
// start.
inline constexpr int max_ordering_nodes = std::min(kMaxArrayWords / 2, degree_search_start - 1);
static_assert(degree_search_start > max_ordering_nodes);

// A node-sized array the ordering leaves in the pool: `elimination_order`
// (codename 21, entry k = the node eliminated at step k) or `node_position`
// (23, entry j = the position of node j).  Entry [i] is pool word i + 1
// (0-based as a vector's, so the kernels index it as one), read as mvget
// reads it, where the pool keeps the array: no copy is made and no address
// is held across pool calls.
class OrderingArray {
 public:
  constexpr explicit OrderingArray(int codename) : words_(codename) {}
  int codename() const { return words_.codename(); }
  int operator[](std::size_t i) const { return words_(static_cast<int>(i) + 1); }
  // Entries of the array; 0 when it is not defined.
  std::size_t size() const { return static_cast<std::size_t>(words_.size()); }
  // The entries copied out, for inspection.
  std::vector<int> values() const;
  friend bool operator==(const OrderingArray& a, const std::vector<int>& v) { return a.values() == v; }

 private:
  PoolWords words_;
};

struct NodeOrdering {
  bool ok = true;                    // false: a row over max_store_row_words (listing lines in `listing`)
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
