// The stiffness phase's shared helpers: direction cosines and cross
// products as matrix rows, factored node values into a node vector, the
// addition of element matrices into the block store (row markers, fixed
// nodes, which block goes where) and the node axes (grouping passes).
#include "engine/solver/element_framework.hpp"

#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "engine/solver/block_store.hpp"
#include "engine/solver/ordering.hpp"
#include "frame_support.hpp"

namespace vk::engine {
namespace {

TEST(ElementFramework, DirectionCosinesGoToOneRowOfAMatrixByColumns) {
  // Points interleaved as (xA, xB, yA, yB, zA, zB): stride 2.
  const double p[6] = {1.0, 4.0, 2.0, 6.0, 3.0, 15.0};  // B - A = (3, 4, 12), length 13
  double r[9];
  for (double& v : r) v = -7.0;
  k0dcos(&p[0], &p[1], &r[1], 2, 3);
  EXPECT_EQ(r[1], 3.0 / 13.0);
  EXPECT_EQ(r[4], 4.0 / 13.0);
  EXPECT_EQ(r[7], 12.0 / 13.0);
  for (int i : {0, 2, 3, 5, 6, 8}) EXPECT_EQ(r[i], -7.0) << i;
  // A plane problem: two coordinates, the third component 0.
  const double a[2] = {1.0, -1.0}, b[2] = {-2.0, 3.0};  // (-3, 4), length 5
  k0dcos(a, b, &r[0], 1, 2);
  EXPECT_EQ(r[0], -0.6);
  EXPECT_EQ(r[3], 0.8);
  EXPECT_EQ(r[6], 0.0);
}

TEST(ElementFramework, NormalisedCrossProductOfMatrixRows) {
  // Rows 1 and 2 of m: (1, 2, 2) x (2, 1, -2) = (-6, 6, -3), length 9.
  double m[9] = {1.0, 2.0, 0.0, 2.0, 1.0, 0.0, 2.0, -2.0, 0.0};
  k0norm(&m[0], &m[1], &m[2]);
  EXPECT_DOUBLE_EQ(m[2], -2.0 / 3.0);
  EXPECT_DOUBLE_EQ(m[5], 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(m[8], -1.0 / 3.0);
  // x cross 2y is z.
  const double x[7] = {1.0, 0, 0, 0.0, 0, 0, 0.0}, y[7] = {0.0, 0, 0, 2.0, 0, 0, 0.0};
  double z[7] = {};
  k0norm(x, y, z);
  EXPECT_EQ(z[0], 0.0);
  EXPECT_EQ(z[3], 0.0);
  EXPECT_EQ(z[6], 1.0);
}

class StiffnessFramework : public ::testing::Test {
  test::SolverPool pool;
};

TEST_F(StiffnessFramework, FactoredNodeValuesAddIntoTheNodeVector) {
  const int h = cn::body_force_vector, d = 3, n = 3;
  mvdefn(h, 2 * n * d, 0);
  vmput(1.5, h, 0, 8);  // node 3, component 2
  const int nodes[2] = {3, 1};
  const double values[2] = {10.0, 20.0};
  // Component 2 by 2.0; component 3 has a factor but lies past `last`.
  const double factors[6] = {0.0, 2.0, 5.0, 0.0, 0.0, 0.0};
  k0stbf(h, nodes, factors, values, 1, 2, 2, d);
  for (int k = 1; k <= n * d; ++k) {
    const double want = k == 8 ? 1.5 + 20.0 : k == 2 ? 40.0 : 0.0;
    EXPECT_EQ(vmget(h, 0, k), want) << k;
  }
  // All factors 0: nothing is added.
  const double none[6] = {};
  k0stbf(h, nodes, none, values, 1, 3, 2, d);
  EXPECT_EQ(vmget(h, 0, 8), 21.5);
  EXPECT_EQ(vmget(h, 0, 2), 40.0);
  // An array that is not defined: nothing happens (the pool would stop the
  // run on any access).
  mveras(h, 0);
  k0stbf(h, nodes, factors, values, 1, 3, 2, d);
  EXPECT_EQ(mvpoin(h), 0);
}

// A symmetric 6 x 6 matrix whose entries are all different: K(p, q) =
// 100 (min + 1) + max + 1, 0-based.
std::vector<double> distinct_k() {
  std::vector<double> k(36);
  for (int q = 0; q < 6; ++q)
    for (int p = 0; p < 6; ++p) k[static_cast<std::size_t>(p + 6 * q)] = 100.0 * (std::min(p, q) + 1) + std::max(p, q) + 1;
  return k;
}

NodeOrdering order_members(int n, const std::vector<std::pair<int, int>>& members, const std::vector<int>& fixed) {
  NodeGraph g(n, fixed);
  for (auto [a, b] : members) {
    const int list[2] = {a, b};
    g.o1smap(list, 2);
  }
  return order_graph(g, 3);
}

TEST_F(StiffnessFramework, ElementMatricesGoIntoTheRowsOfTheirLowerPosition) {
  // Chain 1-2-3 and node 4 in nothing.  Node 4 goes first (degree 0), then
  // 1, 2, 3: positions 4 -> 1, 1 -> 2, 2 -> 3, 3 -> 4.
  const std::vector<int> fixed(4, 0);
  const NodeOrdering o = order_members(4, {{1, 2}, {2, 3}}, fixed);
  test::store_fixed_node_flags(fixed);
  ASSERT_EQ(o.elimination_order, (std::vector<int>{4, 1, 2, 3}));
  BlockStore s(4, 3);
  s.define_diagonal();
  EXPECT_EQ(s.marker(1), -1);
  EXPECT_EQ(s.marker(2), 2);
  EXPECT_EQ(s.marker(3), 3);
  EXPECT_EQ(s.marker(4), -4);
  const std::vector<double> k = distinct_k();
  const int first[2] = {1, 2};
  k0put(s, k.data(), first, 2, o.node_position);
  // The last position is untouched yet; the first element's nodes are in.
  EXPECT_EQ(s.marker(4), -4);
  // The second element lists its nodes with the higher position first.
  const int second[2] = {3, 2};
  k0put(s, k.data(), second, 2, o.node_position);
  // Untouched node 4 keeps -1; the last position became 0; rows with
  // off-diagonal slots keep +k.
  EXPECT_EQ(s.marker(1), -1);
  EXPECT_EQ(s.marker(2), 2);
  EXPECT_EQ(s.marker(3), 3);
  EXPECT_EQ(s.marker(4), 0);
  auto kv = [&](int p, int q) { return k[static_cast<std::size_t>(p + 6 * q)]; };
  double blk[36];
  // Diagonal blocks: node 1 = K(A, A); node 2 = K(B, B) of the first plus
  // K(B, B) of the second (node 2 is its entry 2); node 3 = K(A, A) of the
  // second; node 4 nothing.
  for (int pos = 1; pos <= 4; ++pos) {
    s.read_diagonal(pos, blk);
    for (int q = 0; q < 3; ++q)
      for (int p = 0; p < 3; ++p) {
        const double want = pos == 1 ? 0.0 : pos == 2 ? kv(p, q) : pos == 3 ? 2.0 * kv(3 + p, 3 + q) : kv(p, q);
        EXPECT_EQ(blk[p + 3 * q], want) << pos << " " << p << " " << q;
      }
  }
  // Off-diagonal blocks: row 2 (node 1), column 3 (node 2) = K(entry 1
  // rows, entry 2 columns) of the first; row 3 (node 2), column 4 (node 3)
  // = K(entry 2 rows, entry 1 columns) of the second, not its transpose.
  int blocks = 0;
  s.each_block([&](int r, int c, const double* b) {
    ++blocks;
    for (int q = 0; q < 3; ++q)
      for (int p = 0; p < 3; ++p) {
        const double want = r == 2 ? kv(p, 3 + q) : kv(3 + p, q);
        EXPECT_EQ(b[p + 3 * q], want) << r << " " << c << " " << p << " " << q;
      }
    EXPECT_EQ(c, r + 1);
  });
  EXPECT_EQ(blocks, 2);
}

TEST_F(StiffnessFramework, FixedNodeTakesNoStiffness) {
  // Member 1-2 with node 2 fixed: node 2 is in no row of the graph, so it
  // goes first; node 1 is left with only itself.
  const std::vector<int> fixed = {0, 1};
  const NodeOrdering o = order_members(2, {{1, 2}}, fixed);
  test::store_fixed_node_flags(fixed);
  ASSERT_EQ(o.elimination_order, (std::vector<int>{2, 1}));
  BlockStore s(2, 3);
  s.define_diagonal();
  const std::vector<double> k = distinct_k();
  const int nodes[2] = {1, 2};
  k0put(s, k.data(), nodes, 2, o.node_position);
  double blk[36];
  EXPECT_EQ(s.read_diagonal(1, blk), -1);
  for (int t = 0; t < 9; ++t) EXPECT_EQ(blk[t], 0.0) << t;
  EXPECT_EQ(s.read_diagonal(2, blk), 0);
  for (int q = 0; q < 3; ++q)
    for (int p = 0; p < 3; ++p) EXPECT_EQ(blk[p + 3 * q], k[static_cast<std::size_t>(p + 6 * q)]);
  EXPECT_FALSE(s.has_row(1));
  EXPECT_FALSE(s.has_row(2));
}

// A 2 x 2 node rotation (node-axis components = G x global), column-major.
NodeAxes axes(double g11, double g21, double g12, double g22, int mask) {
  NodeAxes a;
  a.present = true;
  a.mask = mask;
  a.t[0] = g11, a.t[1] = g21, a.t[2] = g12, a.t[3] = g22;
  return a;
}

TEST_F(StiffnessFramework, NodeAxesUncoupleEachRestrainedFreedomInItsOwnAxes) {
  // Four nodes, two freedoms each (a plane truss element of 8 x 8).  With
  // quarter-turn axes every rotation is exact, so the answer is K with the
  // rows and columns of the restrained global freedoms cleared except the
  // diagonal:
  // - nodes 1 and 2 have the same axes G (node x = global y, node y =
  //   -global x): one pass; node 1 restrains its freedom 1 (global y),
  //   node 2 its freedom 2 (global x);
  // - node 3 has the global axes, restraining freedom 1 (global x): a
  //   second pass with its own axes (in G's pass it would clear global y);
  // - node 4 has axes but a zero mask: left as it is.
  const int d = 2, nn = 4, big = nn * d;
  std::vector<NodeAxes> ax(4);
  ax[0] = axes(0.0, -1.0, 1.0, 0.0, 32);
  ax[1] = axes(0.0, -1.0, 1.0, 0.0, 16);
  ax[2] = axes(1.0, 0.0, 0.0, 1.0, 32);
  ax[3] = axes(-1.0, 0.0, 0.0, -1.0, 0);
  std::vector<double> k(static_cast<std::size_t>(big * big));
  for (int q = 0; q < big; ++q)
    for (int p = 0; p < big; ++p) k[static_cast<std::size_t>(p + big * q)] = 100.0 * (std::min(p, q) + 1) + std::max(p, q) + 1;
  const std::vector<double> before = k;
  const int nodes[4] = {1, 2, 3, 4};
  test::store_node_axes(ax, d);
  k0supe(nodes, nn, d, k.data());
  const std::vector<int> cleared = {1, 2, 4};  // node 1 y, node 2 x, node 3 x (0-based freedoms)
  for (int q = 0; q < big; ++q)
    for (int p = 0; p < big; ++p) {
      const bool gone = p != q && (std::count(cleared.begin(), cleared.end(), p) || std::count(cleared.begin(), cleared.end(), q));
      EXPECT_EQ(k[static_cast<std::size_t>(p + big * q)], gone ? 0.0 : before[static_cast<std::size_t>(p + big * q)])
          << p << " " << q;
    }
  // The node list is as it was.
  EXPECT_EQ(nodes[0] + nodes[1] + nodes[2] + nodes[3], 10);
}

TEST_F(StiffnessFramework, InclinedAxesLeaveTheRestrainedFreedomAloneInThoseAxes) {
  // Node 1 of a 2-node element has axes at 30 degrees, restraining its
  // freedom 2; in those axes its row and column are then zero but for the
  // diagonal, which keeps its rotated value.
  const int d = 2, big = 4;
  const double c = std::cos(std::numbers::pi / 6.0), s = std::sin(std::numbers::pi / 6.0);
  std::vector<NodeAxes> ax(2);
  ax[0] = axes(c, -s, s, c, 16);
  std::vector<double> k(16);
  for (int q = 0; q < big; ++q)
    for (int p = 0; p < big; ++p) k[static_cast<std::size_t>(p + big * q)] = 10.0 * (std::min(p, q) + 1) + std::max(p, q) + 1;
  // Node-axis y is row 2 of G: (-s, c).  Its direct stiffness in K.
  const double v[2] = {-s, c};
  double kyy = 0.0;
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) kyy += v[a] * k[static_cast<std::size_t>(a + big * b)] * v[b];
  const int nodes[2] = {1, 2};
  test::store_node_axes(ax, d);
  k0supe(nodes, 2, d, k.data());
  // (v' K) along every other freedom: node 1's own x in node axes, and node 2's
  // global freedoms.
  const double u[2] = {c, s};  // node-axis x
  auto row = [&](const double* w, int col) {
    return w[0] * k[static_cast<std::size_t>(0 + big * col)] + w[1] * k[static_cast<std::size_t>(1 + big * col)];
  };
  EXPECT_NEAR(u[0] * row(v, 0) + u[1] * row(v, 1), 0.0, 1e-12);
  EXPECT_NEAR(row(v, 2), 0.0, 1e-12);
  EXPECT_NEAR(row(v, 3), 0.0, 1e-12);
  EXPECT_NEAR(v[0] * row(v, 0) + v[1] * row(v, 1), kyy, 1e-12);
  // Node 2's block is untouched apart from rounding.
  EXPECT_NEAR(k[static_cast<std::size_t>(2 + big * 3)], 10.0 * 3 + 4, 1e-12);
}

TEST(StiffnessPhase, ElementStructureStopsTheProblemWithoutAnElementLibrary) {
  // A propped bar with an element structure type beside it.  A member
  // error found first (too many releases) skips the element libraries, as
  // it always does.
  struct Case {
    int member_type;
    int element_type;
    std::uint32_t releases;
    std::string line;
  };
  const std::uint32_t both_shear = test::released(2) | test::released(5);
  const Case cases[] = {
      {member_plane_frame, 3, both_shear, "  TOO MANY RELEASES"},
  };
  for (const Case& c : cases) {
    test::FrameBuilder b(2, 1, c.member_type);
    b.node(1, 0, 0), b.node(2, 3, 0);
    b.member(1, 2, 30e6, 0.2, 0.001, c.releases);
    b.fix(1);
    b.add(1, test::nodal_load(2, {1.0, 0, 0, 0, 0, 0}));
    b.m.element_type = c.element_type;
    const test::Solved s = test::solved(b.build());
    EXPECT_EQ(s.job_status, 8) << c.element_type;
    EXPECT_EQ(s.stop_code, 0);
    ASSERT_FALSE(s.listing.empty());
    EXPECT_EQ(s.listing.back(), c.line);
    EXPECT_EQ(std::count_if(s.listing.begin(), s.listing.end(),
                            [](const std::string& l) { return l.find("ELEMENT STRUCTURE TYPE") != std::string::npos; }),
              c.releases == 0 ? 1 : 0);
  }
  // The plate and solid libraries exist: a grid with the plate type
  // beside it, a space truss with the solid type, and no element, are not
  // refused.
  for (const auto& [member_type, element_type] : {std::pair{member_grid, 3}, std::pair{member_space_truss, 5}}) {
    test::FrameBuilder b(2, 1, member_type);
    b.node(1, 0, 0), b.node(2, 3, 0);
    b.member(1, 2, 30e6, 0.2, 0.001, 0u);
    b.fix(1);
    b.add(1, test::nodal_load(2, {1.0, 0, 0, 0, 0, 0}));
    b.m.element_type = element_type;
    // (The lone space-truss bar may be unstable across; never refused.)
    EXPECT_NE(test::solved(b.build()).job_status, 8) << element_type;
  }
}

}  // namespace
}  // namespace vk::engine
