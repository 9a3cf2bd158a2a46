// Minimum-degree node ordering: tie rules, fill-in and the store layout.
#include "engine/solver/ordering.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>

#include "engine/runtime/pool.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "engine/solver/block_store.hpp"
#include "engine/solver/block_store.hpp"
#include "engine/solver/frame_solution.hpp"
#include "job/files.hpp"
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
  // A row is one pool array of at most 131,071 words: with d = 3 a row of
  // 1,724 blocks (32,756 words, once the limit) is laid out; with d = 6 a
  // row of 1,795 blocks (131,035 words) is the most, and 1,796 (a clique
  // of 1,797 nodes) stop, naming the limit, before any row is laid out.
  struct Case {
    int nodes, d;
    bool fits;
  };
  for (const Case c : {Case{1725, 3, true}, Case{1797, 6, false}}) {
    NodeGraph g(c.nodes, {});
    std::vector<int> all(static_cast<std::size_t>(c.nodes));
    std::iota(all.begin(), all.end(), 1);
    g.o1smap(all.data(), c.nodes);
    const NodeOrdering o = order_graph(g, c.d);
    EXPECT_EQ(o.ok, c.fits) << c.nodes;
    EXPECT_EQ(o.max.max_row_blocks, c.nodes - 1) << c.nodes;
    if (!o.ok) {
      EXPECT_EQ(o.listing, (std::vector<std::string>{"", "", "  MORE THAN 131071 WORDS IN A ROW OF THE STIFFNESS STORE",
                                                     "  JOB TOO BIG, RUN ABORTED"}));
      EXPECT_EQ(o.block_count, 0);
      for (int k = 1; k <= c.nodes; ++k) EXPECT_EQ(mvscdf(store_cn::offdiagonal_store, k), 0) << k;
    }
  }
  EXPECT_EQ(1795 * 73, 131035);
  EXPECT_GT(1796 * 73, max_store_row_words);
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


// A frame for the ordering: incidences (members of two nodes, element-like
// lists of three), numbered as the generator chose, some nodes fixed.
struct GraphCase {
  const char* name;
  int node_count;
  std::vector<std::vector<int>> incidences;
  std::vector<int> fixed;
};

// A cols x rows grid of members; `seed` 0 numbers it row by row, any
// other seed numbers it by a random permutation and adds, besides, a few
// random long members, a few three-node incidences, fixed nodes and nodes
// in no incidence (raw mt19937 words, so every platform draws the same).
GraphCase grid_case(const char* name, int cols, int rows, unsigned seed) {
  GraphCase g{name, cols * rows + (seed != 0 ? 7 : 0), {}, {}};
  std::vector<int> number(static_cast<std::size_t>(g.node_count));
  std::iota(number.begin(), number.end(), 1);
  std::mt19937 rng(seed);
  if (seed != 0)
    for (std::size_t i = number.size() - 1; i > 0; --i) std::swap(number[i], number[rng() % (i + 1)]);
  auto id = [&](int c, int r) { return number[static_cast<std::size_t>(r * cols + c)]; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (c + 1 < cols) g.incidences.push_back({id(c, r), id(c + 1, r)});
      if (r + 1 < rows) g.incidences.push_back({id(c, r), id(c, r + 1)});
    }
  g.fixed.assign(static_cast<std::size_t>(g.node_count), 0);
  if (seed != 0) {
    const int n = cols * rows;  // the last 7 numbers drawn are in no incidence
    for (int t = 0; t < n / 50 + 1; ++t) {
      const int a = number[rng() % n], b = number[rng() % n];
      if (a != b) g.incidences.push_back({a, b});
    }
    for (int t = 0; t < n / 40 + 1; ++t) g.incidences.push_back({number[rng() % n], number[rng() % n], number[rng() % n]});
    for (int t = 0; t < n / 100 + 1; ++t) g.fixed[static_cast<std::size_t>(number[rng() % n] - 1)] = 1;
  }
  return g;
}

// FNV-1a over everything the ordering leaves: the elimination order, the
// positions, every row's columns, the sizes and the bytes of ORDERZZ.TMP.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void add(int v) { add(&v, sizeof v); }
  void add(const std::vector<int>& v) {
    add(static_cast<int>(v.size()));
    add(v.data(), sizeof(int) * v.size());
  }
};

std::uint64_t ordering_digest(const GraphCase& c) {
  NodeGraph g(c.node_count, c.fixed);
  for (const auto& list : c.incidences) g.o1smap(list.data(), static_cast<int>(list.size()));
  const NodeOrdering o = order_graph(g, 3);
  Fnv f;
  f.add(o.ok ? 1 : 0);
  f.add(o.elimination_order.values());
  f.add(o.node_position.values());
  for (int k = 1; k <= c.node_count; ++k) f.add(row_of(o, k));
  for (int v : {static_cast<int>(o.block_count), o.max.max_row_blocks, o.max.max_active_blocks,
                o.max.max_active_words, o.max.max_row_words})
    f.add(v);
  std::ifstream in("kind3/ORDERZZ.TMP", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  f.add(static_cast<int>(bytes.size()));
  f.add(bytes.data(), bytes.size());
  return f.h;
}

// Frames and their digests, recorded with the cases run one after the
// other in one pool and one scratch file (whose bytes a shorter case does
// not all overwrite, so a case's digest depends on the cases before it).
std::vector<std::pair<GraphCase, std::uint64_t>> recorded_cases() {
  return {
      {grid_case("grid 40x25", 40, 25, 0), 16184423772850556896ull},
      {grid_case("grid 7x3", 7, 3, 0), 13914130815539460632ull},
      {grid_case("random 40x25", 40, 25, 1), 4581684057168759397ull},
      {grid_case("random 30x30", 30, 30, 2), 14093402566160205030ull},
      {grid_case("random 60x20", 60, 20, 3), 4254355080667754582ull},
      {grid_case("random 9x8", 9, 8, 4), 9847166054443422112ull},
      {grid_case("random 2x2", 2, 2, 5), 14694486293243106996ull},
  };
}

TEST_F(Ordering, OrderPositionsRowsAndScratchFileAsRecorded) {
  // Digests recorded from the ordering that scanned every node's degree
  // for each step: a faster search must choose the same nodes, ties and
  // all, on plain and randomly numbered frames.
  const std::vector<std::pair<GraphCase, std::uint64_t>> cases = recorded_cases();
  for (const auto& [c, digest] : cases) EXPECT_EQ(ordering_digest(c), digest) << c.name;
}

TEST_F(Ordering, WordByWordFillInAsRecorded) {
  // The fill-in set word by word, as on a processor without the wide
  // instructions: the same results as recorded.
  allow_wide_fill(false);
  for (const auto& [c, digest] : recorded_cases()) EXPECT_EQ(ordering_digest(c), digest) << c.name;
  allow_wide_fill(true);
}


// A frame of the grid case's members (three-node incidences as two
// members each), stored as the readers store it.
test::Frame frame_of(const GraphCase& c) {
  test::Frame f;
  f.member_type = member_plane_frame;
  f.dimension = 2;
  f.node_count = c.node_count;
  f.loading_count = 1;
  f.support_codes.assign(static_cast<std::size_t>(c.node_count), 0);
  f.fixed_node_flags = c.fixed;
  for (int i = 1; i <= c.node_count; ++i) f.external_node.push_back(i);
  auto member = [&](int a, int b) {
    MemberRow row;
    row.number = f.member_count() + 1;
    row.node_a = a, row.node_b = b, row.e = 1.0, row.length = 1.0;
    f.members.push_back(row);
    f.member_releases.push_back(0);
    f.external_member.push_back(row.number);
  };
  for (const auto& list : c.incidences)
    for (std::size_t i = 1; i < list.size(); ++i) member(list[i - 1], list[i]);
  return f;
}

TEST(OrderingInASmallPool, PagesAsRecorded) {
  // The whole phase from the stored members in pools too small for the
  // graph: the bit rows, the member rows and the store's rows page through
  // ZELK.PLT.  The ordering's results, the paging counts and the paging
  // file's bytes are those recorded before the ordering read rows in
  // place, so every pool call that can page is still made, in its order.
  const struct {
    GraphCase c;
    int pool_total;
    std::uint64_t digest;
  } cases[] = {
      {grid_case("random 50x40", 50, 40, 7), 150000, 16470886148327802568ull},
      {grid_case("random 50x40", 50, 40, 7), 400000, 7034950402861360658ull},
      {grid_case("grid 60x30", 60, 30, 0), 120000, 10406481542869046684ull},
  };
  for (const auto& t : cases) {
    std::uint64_t digest = 0;
    {
      test::SolverPool pool(t.pool_total);
      const FrameModel model = test::store(frame_of(t.c));
      FrameSolution sol;
      ASSERT_TRUE(order(model, sol)) << t.c.name;
      EXPECT_GT(mvcont.reads, 0) << t.c.name << " in " << t.pool_total;
      const NodeOrdering& o = sol.ordering;
      Fnv f;
      f.add(o.elimination_order.values());
      f.add(o.node_position.values());
      for (int k = 1; k <= t.c.node_count; ++k) f.add(row_of(o, k));
      for (int v : {static_cast<int>(o.block_count), o.max.max_row_blocks, o.max.max_active_blocks,
                    o.max.max_active_words, o.max.max_row_words, mvcont.reads, mvcont.writes, mvcont.rewrites,
                    mvcont.reorganisations, mvcont.blocks, mvcont.next_record})
        f.add(v);
      flush_paging();  // the paging file as the pool leaves it, writes held included
      for (const char* name : {"ORDERZZ.TMP", "ZELK.PLT"}) {
        std::ifstream in(kind_path(name, name[0] == 'Z' ? kind_work : kind_settings), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        f.add(static_cast<int>(bytes.size()));
        f.add(bytes.data(), bytes.size());
      }
      digest = f.h;
      // The end nodes the ordering read, against the whole rows, with the
      // member rows paged out by now.
      for (int m = 1; m <= model.member_count(); ++m) {
        const MemberRow row = model.member(m);
        ASSERT_EQ(model.member_ends(m), (std::array<int, 2>{row.node_a, row.node_b})) << m;
      }
    }
    EXPECT_EQ(digest, t.digest) << t.c.name << " in " << t.pool_total;
  }
}

}  // namespace
}  // namespace vk::engine
