// Minimum-degree node ordering: tie rules, fill-in and the store layout.
#include "engine/solver/ordering.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "engine/runtime/pool.hpp"
#include "engine/solver/block_store.hpp"
#include "frame_support.hpp"

namespace vk::engine {
namespace {

NodeOrdering order_members(int n, const std::vector<std::pair<int, int>>& members, std::vector<int> fixed = {}) {
  fixed.resize(static_cast<std::size_t>(n), 0);
  NodeGraph g(n, fixed);
  for (auto [a, b] : members) {
    const int list[2] = {a, b};
    g.o1smap(list, 2);
  }
  return order_graph(g, 3);
}

// The column positions of row k as the pool's offdiagonal_store holds them.
std::vector<int> row_of(const NodeOrdering&, int k) {
  std::vector<int> cols;
  if (mvscdf(store_cn::offdiagonal_store, k) == 0) return cols;
  const OffRow r = BlockStore(0, 3).row(k);
  for (int t = 0; t < r.size(); ++t) cols.push_back(r.column(t));
  return cols;
}

class Ordering : public ::testing::Test {
  test::SolverPool pool;
};

TEST_F(Ordering, ChainIsEliminatedFromItsFirstEnd) {
  const NodeOrdering o = order_members(4, {{1, 2}, {2, 3}, {3, 4}});
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.elimination_order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(o.node_position, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(row_of(o, 1), (std::vector<int>{2}));
  EXPECT_EQ(row_of(o, 2), (std::vector<int>{3}));
  EXPECT_EQ(row_of(o, 3), (std::vector<int>{4}));
  EXPECT_TRUE(row_of(o, 4).empty());
  EXPECT_EQ(o.submatrix_words, 19);
  EXPECT_EQ(o.max.max_row_blocks, 1);
  EXPECT_EQ(o.max.max_row_words, 20);
  // The neighbour lists went through the scratch file: one word for each
  // of nodes 1, 2 and 3; the graph and the degrees are gone from the pool.
  EXPECT_EQ(std::filesystem::file_size("kind3/ORDERZZ.TMP"), 3u * 4u);
  EXPECT_EQ(mvpoin(ordering_cn::adjacency_rows), 0);
  EXPECT_EQ(mvpoin(ordering_cn::node_degree), 0);
  EXPECT_EQ(mvget(cn::node_position, 0, 3), 3);
}

TEST_F(Ordering, NodesOutsideTheGraphGoFirstInAscendingOrder) {
  // Node 2 is in no member, node 5 is fully fixed.
  const NodeOrdering o = order_members(5, {{1, 3}, {3, 4}, {4, 5}}, {0, 0, 0, 0, 1});
  EXPECT_EQ(o.elimination_order[0], 2);
  EXPECT_EQ(o.elimination_order[1], 5);
  EXPECT_TRUE(row_of(o, 1).empty());
  EXPECT_TRUE(row_of(o, 2).empty());
  // The chain 1-3-4 follows; node 4 goes last, with only itself left.
  EXPECT_EQ(o.elimination_order, (std::vector<int>{2, 5, 1, 3, 4}));
  EXPECT_TRUE(row_of(o, 5).empty());
}

TEST_F(Ordering, CycleGetsItsFillIn) {
  // 1-2-3-4-1: eliminating node 1 joins 2 and 4.
  const NodeOrdering o = order_members(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  EXPECT_EQ(o.elimination_order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(row_of(o, 1), (std::vector<int>{2, 4}));
  EXPECT_EQ(row_of(o, 2), (std::vector<int>{3, 4}));
  EXPECT_EQ(row_of(o, 3), (std::vector<int>{4}));
  EXPECT_EQ(o.max.max_row_blocks, 2);
  // Row 1's columns (nodes 2 and 4) carry 2 + 0 blocks.
  EXPECT_EQ(o.max.max_active_blocks, 2);
  EXPECT_EQ(o.max.max_active_words, 2 * 19 + 2 + 1);
}

TEST_F(Ordering, NeighbourOfTheLastEliminatedNodeIsPreferred) {
  // A star 5 - {1,2,3,4} with a tail 4-6: leaves 1, 2, 3 (degree 2) are
  // taken in turn by the scan; after that the neighbour list leads.
  const NodeOrdering o = order_members(6, {{5, 1}, {5, 2}, {5, 3}, {5, 4}, {4, 6}});
  EXPECT_EQ(o.elimination_order[0], 1);
  // After node 1 the list is {5} (degree 4), no better than 2: scan finds 2.
  EXPECT_EQ(o.elimination_order[1], 2);
  EXPECT_EQ(o.elimination_order[2], 3);
  // Every position's columns are higher positions.
  for (int k = 1; k <= 6; ++k)
    for (int c : row_of(o, k)) EXPECT_GT(c, k);
}

TEST_F(Ordering, RowBufferLimit) {
  // With d = 3 a row may hold 1,724 blocks (32,756 words, one pool array
  // of at most 32,767); 1,725 stop.
  for (int nodes : {1725, 1726}) {
    NodeGraph g(nodes, {});
    std::vector<int> all(static_cast<std::size_t>(nodes));
    std::iota(all.begin(), all.end(), 1);
    g.o1smap(all.data(), nodes);
    const NodeOrdering o = order_graph(g, 3);
    EXPECT_EQ(o.ok, nodes == 1725) << nodes;
    if (!o.ok) {
      EXPECT_EQ(o.listing, (std::vector<std::string>{"", "", "  JOB TOO BIG, RUN ABORTED"}));
    }
  }
}

TEST_F(Ordering, BitCountingTable) {
  int pos[32];
  EXPECT_EQ(o1cbit(0u, pos), 0);
  ASSERT_EQ(o1cbit(0x80000001u, pos), 2);
  EXPECT_EQ(pos[0], 1);
  EXPECT_EQ(pos[1], 32);
  ASSERT_EQ(o1cbit(0x00F00000u, pos), 4);
  EXPECT_EQ(pos[0], 9);
  EXPECT_EQ(pos[3], 12);
}

TEST_F(Ordering, StoreLayoutMarkers) {
  // The store as the pool keeps it: a row of position 2 with one slot
  // whose column word is the position 3, negated as the row's last.
  const NodeOrdering o = order_members(4, {{1, 2}, {2, 3}, {3, 4}});
  BlockStore s(4, 3);
  s.define_diagonal();
  EXPECT_EQ(s.marker(1), 1);
  EXPECT_EQ(s.marker(4), -4);
  EXPECT_EQ(mvlgt(store_cn::offdiagonal_store, 2), 19);
  EXPECT_EQ(mvget(store_cn::offdiagonal_store, 2, 1), -3);
  EXPECT_EQ(mvscdf(store_cn::offdiagonal_store, 4), 0);
  const OffRow r = s.row(2);
  EXPECT_EQ(r.find(3), 0);
  EXPECT_EQ(r.find(4), -1);
}

}  // namespace
}  // namespace vk::engine
