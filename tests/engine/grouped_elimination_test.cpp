// The grouped elimination against position-by-position elimination on
// random sparse frames: plane frames (3 x 3 blocks) and space frames (6 x 6
// blocks) with irregular bracing, varied sections and two loadings, whose
// stiffness is a random sparse symmetric positive definite block system.
// Both ways must give the same solution, here to the last bit (which the
// wide products are built to give; the bound the issue asks, 1e-12
// relative, follows), and the same store after an unstable node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/pool_internal.hpp"
#include "engine/solver/frame_solution.hpp"
#include "frame_support.hpp"

namespace vk::engine {
namespace {

using test::FrameBuilder;
using test::nodal_load;
using test::released;

// A lattice of nx x ny (x nz) nodes, its edges always members and each
// diagonal of a cell a member with probability `bracing`; sections and
// moduli varied over two decades; the bottom row held; random loads at a
// third of the nodes.
struct Lattice {
  int nx, ny, nz;
  double bracing;
  unsigned seed;
};

test::Frame random_frame(const Lattice& l, bool space) {
  std::mt19937 g(l.seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int nz = space ? l.nz : 1;
  const int n = l.nx * l.ny * nz;
  FrameBuilder b(n, 2, space ? member_space_frame : member_plane_frame);
  auto id = [&](int x, int y, int z) { return (z * l.ny + y) * l.nx + x + 1; };
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < l.ny; ++y)
      for (int x = 0; x < l.nx; ++x)
        b.node(id(x, y, z), 3.0 * x + 0.4 * u(g), 2.5 * y + 0.3 * u(g), space ? 4.0 * z + 0.2 * u(g) : 0.0);
  auto member = [&](int a, int c) {
    const double scale = std::pow(10.0, 2.0 * u(g));
    b.member(a, c, 2.0e7 * scale, 0.05 + 0.1 * u(g), 1.0e-4 * scale);
  };
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < l.ny; ++y)
      for (int x = 0; x < l.nx; ++x) {
        const int a = id(x, y, z);
        if (x + 1 < l.nx) member(a, id(x + 1, y, z));
        if (y + 1 < l.ny) member(a, id(x, y + 1, z));
        if (z + 1 < nz) member(a, id(x, y, z + 1));
        if (x + 1 < l.nx && y + 1 < l.ny && u(g) < l.bracing) member(a, id(x + 1, y + 1, z));
        if (x + 1 < l.nx && z + 1 < nz && u(g) < l.bracing) member(a, id(x + 1, y, z + 1));
        if (y + 1 < l.ny && z + 1 < nz && u(g) < l.bracing) member(a, id(x, y + 1, z + 1));
      }
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < l.nx; ++x) {
      const int i = id(x, 0, z);
      b.m.support_codes[static_cast<std::size_t>(i - 1)] = 63;
      b.m.fixed_node_flags[static_cast<std::size_t>(i - 1)] = 1;
    }
  for (int i = 1; i <= n; ++i) {
    if (u(g) > 0.33) continue;
    b.add(1, nodal_load(i, {u(g) - 0.5, -u(g), space ? u(g) - 0.5 : 0.0, 0, 0, 0}));
    b.add(2, nodal_load(i, {0, 0, space ? 0.0 : u(g), 0.1 * u(g), 0, 0}));
  }
  return b.build();
}

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// What a solution leaves, with the store as the elimination left it (the
// inverted pivots, the reduced blocks and the loads, by position) and the
// count of positions eliminated in groups.
struct Outcome {
  test::Solved out;
  std::vector<double> store;
  int grouped = 0;
  int page_reads = 0;
};

Outcome run(const test::Frame& f, bool grouped, int pool_total = 0) {
  test::SolverPool pool(pool_total);
  const FrameModel model = test::store(f);
  FrameSolution s = solve_frame(model, grouped);
  Outcome r;
  r.grouped = s.grouped_positions;
  r.page_reads = mvcont.reads;
  const BlockStore& st = s.store;
  const int d = st.dof();
  double blk[36];
  std::vector<double> load(static_cast<std::size_t>(s.load_row_length));
  for (int k = 1; k <= st.positions(); ++k) {
    r.store.push_back(st.read_diagonal(k, blk));
    r.store.insert(r.store.end(), blk, blk + d * d);
    s.read_load_row(k, load.data());
    r.store.insert(r.store.end(), load.begin(), load.end());
  }
  st.each_block([&](int k, int c, const double* b) {
    r.store.push_back(k), r.store.push_back(c);
    r.store.insert(r.store.end(), b, b + d * d);
  });
  r.out = test::snapshot(model, std::move(s));
  return r;
}

void expect_same_values(const std::vector<double>& want, const std::vector<double>& got, const std::string& what) {
  ASSERT_EQ(want.size(), got.size()) << what;
  double largest = 0.0;
  for (double v : want) largest = std::max(largest, std::fabs(v));
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(bits(want[i]), bits(got[i])) << what << " value " << i << ": " << want[i] << " against " << got[i];
    ASSERT_LE(std::fabs(want[i] - got[i]), 1e-12 * largest) << what << " value " << i;
  }
}

void expect_same_solution(const Outcome& alone, const Outcome& grouped, const std::string& what) {
  EXPECT_EQ(alone.grouped, 0) << what;
  EXPECT_EQ(alone.out.job_status, grouped.out.job_status) << what;
  EXPECT_EQ(alone.out.listing, grouped.out.listing) << what;
  EXPECT_EQ(alone.out.status, grouped.out.status) << what;
  expect_same_values(alone.out.x, grouped.out.x, what + ": displacements");
  expect_same_values(alone.out.r, grouped.out.r, what + ": reactions");
  expect_same_values(alone.out.f, grouped.out.f, what + ": member end forces");
  expect_same_values(alone.store, grouped.store, what + ": the eliminated store");
}

TEST(GroupedElimination, SameSolutionAsPositionByPositionOnRandomFrames) {
  const Lattice lattices[] = {
      {6, 5, 1, 0.3, 1}, {9, 9, 1, 0.6, 2}, {12, 7, 1, 1.0, 3}, {20, 20, 1, 0.2, 4},      // plane frames
      {3, 3, 3, 0.3, 5}, {4, 4, 4, 0.5, 6}, {5, 4, 6, 0.8, 7},  {6, 6, 6, 0.15, 8},       // space frames
  };
  for (const Lattice& l : lattices) {
    const bool space = l.nz > 1;
    const std::string what = std::string(space ? "space" : "plane") + " frame " + std::to_string(l.nx) + "x" +
                             std::to_string(l.ny) + "x" + std::to_string(l.nz) + " seed " + std::to_string(l.seed);
    const test::Frame f = random_frame(l, space);
    const Outcome alone = run(f, false);
    const Outcome grouped = run(f, true);
    ASSERT_EQ(alone.out.job_status, 0) << what;
    // The test means something only where groups formed.
    EXPECT_GT(grouped.grouped, 0) << what;
    expect_same_solution(alone, grouped, what);
  }
}

TEST(GroupedElimination, SameSolutionWhenTheStorePages) {
  const test::Frame f = random_frame({6, 6, 5, 0.4, 11}, true);
  const int small_pool = 120000;
  const Outcome alone = run(f, false, small_pool);
  const Outcome grouped = run(f, true, small_pool);
  ASSERT_EQ(alone.out.job_status, 0);
  EXPECT_GT(grouped.page_reads, 0) << "the pool should be small enough to page";
  EXPECT_GT(grouped.grouped, 0);
  expect_same_solution(alone, grouped, "paged space frame");
}

TEST(GroupedElimination, AnUnstableNodeLeavesTheSameStore) {
  // Node i loses its rotational stiffness: every member meeting it is
  // released in rotation at that end.  Wherever the node falls in the
  // elimination (in a group or alone), both ways report it and leave the
  // same store behind.
  for (const int node : {8, 17, 23, 30, 36}) {
    const Lattice l{6, 6, 1, 0.0, 21};
    test::Frame f = random_frame(l, false);
    for (std::size_t m = 0; m < f.members.size(); ++m) {
      if (f.members[m].node_a == node) f.member_releases[m] |= released(3);
      if (f.members[m].node_b == node) f.member_releases[m] |= released(6);
    }
    const std::string what = "node " + std::to_string(node);
    const Outcome alone = run(f, false);
    const Outcome grouped = run(f, true);
    EXPECT_EQ(alone.out.job_status, 7) << what;
    EXPECT_EQ(alone.out.listing, grouped.out.listing) << what;
    EXPECT_EQ(alone.out.status, grouped.out.status) << what;
    expect_same_values(alone.store, grouped.store, what + ": the store");
  }
}

}  // namespace
}  // namespace vk::engine
