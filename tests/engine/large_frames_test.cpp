// Problems past the node ordering's old bound of 6,400 nodes: a plane frame
// of 8,000 nodes is ordered, solved and its reactions balance its loads, in
// the default pool, which grows to hold it rather than page; where a limit
// of the pool's arrays stays, the stop names it before the work it bounds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/runtime/pool.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/ordering.hpp"
#include "tests/engine/frame_support.hpp"

namespace vk::engine {
namespace {

// A regular frame of cols x rows (x layers) nodes, 3 m by 2.5 m (by 4 m)
// bays, pinned along its bottom row, with the load (fx, fy, fz) at every
// node and nothing else: by statics the reactions sum to minus the loads,
// and their moments balance the loads' moments.
struct Grid {
  int cols, rows, layers;
  std::array<double, 3> load;

  bool space() const { return layers > 1; }
  int nodes() const { return cols * rows * layers; }
  int id(int c, int r, int k) const { return (k * rows + r) * cols + c + 1; }
  std::array<double, 3> xyz(int i) const {
    const int c = (i - 1) % cols, r = ((i - 1) / cols) % rows, k = (i - 1) / (cols * rows);
    return {c * 3.0, r * 2.5, k * 4.0};
  }

  test::Frame frame() const {
    test::FrameBuilder b(nodes(), 1, space() ? member_space_frame : member_plane_frame);
    for (int i = 1; i <= nodes(); ++i) {
      const auto p = xyz(i);
      b.node(i, p[0], p[1], p[2]);
    }
    for (int k = 0; k < layers; ++k)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          if (c + 1 < cols) b.member(id(c, r, k), id(c + 1, r, k), 3.0e7, 0.12, 1.6e-3);
          if (r + 1 < rows) b.member(id(c, r, k), id(c, r + 1, k), 3.0e7, 0.12, 1.6e-3);
          if (k + 1 < layers) b.member(id(c, r, k), id(c, r, k + 1), 3.0e7, 0.12, 1.6e-3);
        }
    for (int k = 0; k < layers; ++k)
      for (int c = 0; c < cols; ++c) {
        // Pinned: held along X, Y (and Z), free to turn.
        const int i = id(c, 0, k);
        b.m.support_codes[static_cast<std::size_t>(i - 1)] = space() ? (32 | 16 | 8) : (32 | 16 | 7);
      }
    for (int i = 1; i <= nodes(); ++i) b.add(1, test::nodal_load(i, {load[0], load[1], load[2], 0, 0, 0}));
    return b.build();
  }
};

// The sums of forces and of moments about the origin, loads and reactions
// together (each should be nought), and the largest load for a scale.
void check_balance(const Grid& g, const test::Solved& s) {
  ASSERT_EQ(s.job_status, 0);
  ASSERT_EQ(s.stop_code, 0);
  const bool space = g.space();
  std::array<double, 3> force{}, moment{};
  auto add = [&](const std::array<double, 3>& at, const double* f, const double* m) {
    for (int a = 0; a < 3; ++a) force[static_cast<std::size_t>(a)] += f[a];
    const double x = at[0], y = at[1], z = at[2];
    moment[0] += m[0] + y * f[2] - z * f[1];
    moment[1] += m[1] + z * f[0] - x * f[2];
    moment[2] += m[2] + x * f[1] - y * f[0];
  };
  for (int i = 1; i <= g.nodes(); ++i) {
    const double zero[3] = {0, 0, 0};
    add(g.xyz(i), g.load.data(), zero);
    // Reactions at the supports (the bottom row) only: a free node's row
    // holds what its members carry, which its loads balance.
    if (((i - 1) / g.cols) % g.rows != 0) continue;
    double f[3] = {0, 0, 0}, m[3] = {0, 0, 0};
    if (space) {
      for (int j = 0; j < 3; ++j) f[j] = s.reaction(i, 1, j + 1), m[j] = s.reaction(i, 1, j + 4);
    } else {
      f[0] = s.reaction(i, 1, 1), f[1] = s.reaction(i, 1, 2), m[2] = s.reaction(i, 1, 3);
    }
    add(g.xyz(i), f, m);
  }
  // Every load is at most 2 kN, every lever at most the frame's size: the
  // sums are rounding of totals near 10^4 kN and 10^6 kNm.
  const double total = 2.0 * g.nodes();
  const auto far = g.xyz(g.nodes());
  const double lever = far[0] + far[1] + far[2];
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(force[static_cast<std::size_t>(a)], 0.0, 1e-7 * total) << "force " << a;
    EXPECT_NEAR(moment[static_cast<std::size_t>(a)], 0.0, 1e-7 * total * lever) << "moment " << a;
  }
}

TEST(LargeFrames, APlaneFrameOf8000NodesBalancesItsLoads) {
  // A small plane and space frame first, for the statics themselves.
  for (const Grid g : {Grid{10, 8, 1, {1.0, -2.0, 0.0}}, Grid{6, 6, 6, {1.0, -2.0, 0.5}},
                       Grid{100, 80, 1, {1.0, -2.0, 0.0}}}) {
    SCOPED_TRACE(g.nodes());
    const test::Solved s = test::solved(g.frame());
    check_balance(g, s);
    // The top corner moves with the load, along +X and down.
    EXPECT_GT(s.displacement(g.nodes(), 1, 1), 0.0);
    EXPECT_LT(s.displacement(g.nodes(), 1, 2), 0.0);
  }
}

// The two problems that need the pool at its cap and a paging file past
// 131,071 records (about 360 MB of it each): a space frame of 20 x 20 x 20
// nodes (a minute) and a plane frame of 160 x 160 (seconds).  Run them by
// name: --gtest_also_run_disabled_tests --gtest_filter='LargeFrames.*'.
TEST(LargeFrames, DISABLED_ASpaceFrameOf8000NodesBalancesItsLoads) {
  const Grid g{20, 20, 20, {1.0, -2.0, 0.5}};
  const test::Solved s = test::solved(g.frame());
  check_balance(g, s);
}

TEST(LargeFrames, DISABLED_APlaneFrameOf25600NodesBalancesItsLoads) {
  const Grid g{160, 160, 1, {1.0, -2.0, 0.0}};
  const test::Solved s = test::solved(g.frame());
  check_balance(g, s);
}

TEST(LargeFrames, TheOrderingNamesItsNodeLimitBeforeAnyWork) {
  test::FrameBuilder b(max_ordering_nodes + 1, 1);
  const test::Solved s = test::solved(b.build());
  EXPECT_EQ(s.stop_code, stop_job_too_big);
  ASSERT_GE(s.listing.size(), 2u);
  EXPECT_EQ(s.listing[s.listing.size() - 2], "  MORE THAN 29999 NODES FOR THE NODE ORDERING");
  EXPECT_EQ(s.listing.back(), "  JOB TOO BIG, RUN ABORTED");
}

}  // namespace
}  // namespace vk::engine
