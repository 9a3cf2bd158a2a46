// Property: a frame gives the same displacements, member forces and
// reactions whatever the numbering of its nodes (the elimination order and
// so the rounding change, the answer does not).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/solver/fixed_end.hpp"
#include "engine/solver/frame_solution.hpp"
#include "frame_support.hpp"

namespace vk::engine {
namespace {

using test::member_load;
using test::nodal_load;

// The plain description of a test frame, kept apart from the solver's own model so that one frame
// can be built under several numberings. Nodes and members are numbered from 1 and stored at index
// number - 1; xy, supports and loads run per node, releases and udl per member. The pairs in
// members hold original node numbers, which build() translates.
struct Frame {
  int nodes;
  std::vector<std::array<double, 2>> xy;
  std::vector<std::pair<int, int>> members;
  std::vector<std::uint32_t> releases;
  std::vector<int> supports;  // node -> code bits XS YS RZS as 4/2/1
  std::vector<std::array<double, 3>> loads;
  std::vector<double> udl;    // per member
};

// Draws a jittered grid of 4 to 6 columns by 3 to 5 rows, each count raised by extra. All values
// come from the one generator, so adding, dropping or reordering a draw changes every frame that
// follows.
Frame random_frame(std::mt19937& rng, int extra = 0) {
  std::uniform_real_distribution<double> jitter(-0.2, 0.2);
  std::uniform_real_distribution<double> load(-20.0, 20.0);
  const int cols = 4 + extra + static_cast<int>(rng() % 3);
  const int rows = 3 + extra + static_cast<int>(rng() % 3);
  Frame f;
  f.nodes = cols * rows;
  // Row by row from the bottom, starting at 1: with 4 columns, column 1 of row 2 is 2 * 4 + 1 + 1
  // = 10. The loop filling xy runs in the same order, so node n lies at xy[n - 1].
  auto id = [&](int c, int r) { return r * cols + c + 1; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) f.xy.push_back({c * 3.0 + jitter(rng), r * 2.5 + jitter(rng)});
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // No beams in row 0, whose nodes are the supports.
      if (c + 1 < cols && r > 0) f.members.push_back({id(c, r), id(c + 1, r)});
      if (r + 1 < rows) f.members.push_back({id(c, r), id(c, r + 1)});
      // The generator is drawn from only where a diagonal fits in the grid; about one panel in
      // three gets one.
      if (c + 1 < cols && r + 1 < rows && rng() % 3 == 0) f.members.push_back({id(c, r), id(c + 1, r + 1)});
    }
  for (std::size_t m = 0; m < f.members.size(); ++m) {
    // A few moment releases where the joint stays held by other members.
    f.releases.push_back(f.members[m].first > cols && rng() % 6 == 0 ? test::released(3) : 0u);
    f.udl.push_back(rng() % 2 ? load(rng) : 0.0);
  }
  f.supports.assign(static_cast<std::size_t>(f.nodes), 0);
  // Only the bottom row is supported: odd columns get 7 (XS, YS and RZS), even columns 6, which
  // leaves the rotation free.
  for (int c = 0; c < cols; ++c) f.supports[static_cast<std::size_t>(id(c, 0) - 1)] = c % 2 ? 7 : 6;
  for (int i = 0; i < f.nodes; ++i) f.loads.push_back({load(rng), load(rng), load(rng) * 0.1});
  return f;
}

// The frame with node i numbered perm[i - 1].
test::Frame build(const Frame& f, const std::vector<int>& perm) {
  test::FrameBuilder b(f.nodes, 2);
  for (int i = 1; i <= f.nodes; ++i) {
    const int p = perm[static_cast<std::size_t>(i - 1)];
    b.node(p, f.xy[static_cast<std::size_t>(i - 1)][0], f.xy[static_cast<std::size_t>(i - 1)][1]);
  }
  // Members are added in the same order and with the same first and second end under any perm, so
  // member numbers and end forces compare directly between two builds.
  for (std::size_t m = 0; m < f.members.size(); ++m)
    b.member(perm[static_cast<std::size_t>(f.members[m].first - 1)],
             perm[static_cast<std::size_t>(f.members[m].second - 1)], 3.0e7, 0.12, 1.6e-3, f.releases[m]);
  for (int i = 1; i <= f.nodes; ++i) {
    const int code = f.supports[static_cast<std::size_t>(i - 1)];
    const int p = perm[static_cast<std::size_t>(i - 1)];
    if (code != 0) b.restrain(p, code & 4, code & 2, code & 1);
    const auto& l = f.loads[static_cast<std::size_t>(i - 1)];
    b.add(1, nodal_load(p, {l[0], l[1], l[2]}));
  }
  // Uniform loads go into loading 2, apart from the nodal loads in loading 1; a member drawn
  // without load adds no entry.
  for (std::size_t m = 0; m < f.members.size(); ++m)
    if (f.udl[m] != 0.0)
      b.add(2, member_load(static_cast<int>(m) + 1, load_force, 2, shape_uniform, f.udl[m], 0, 0, whole_length));
  return b.build();
}

TEST(Renumbering, SameAnswerUnderAnyNodeNumbering) {
  std::mt19937 rng(20261214);
  for (int trial = 0; trial < 8; ++trial) {
    const Frame f = random_frame(rng);
    std::vector<int> identity(static_cast<std::size_t>(f.nodes));
    for (int i = 0; i < f.nodes; ++i) identity[static_cast<std::size_t>(i)] = i + 1;
    std::vector<int> perm = identity;
    std::shuffle(perm.begin(), perm.end(), rng);
    const test::Solved a = test::solved(build(f, identity));
    const test::Solved b = test::solved(build(f, perm));
    ASSERT_EQ(a.job_status, 0) << trial;
    ASSERT_EQ(b.job_status, 0) << trial;
    // The largest displacement component of loading 1 sets the scale of the displacement
    // tolerance; reactions and end forces use a fixed 1e-6.
    double dmax = 0.0;
    for (int i = 1; i <= f.nodes; ++i)
      for (int j = 1; j <= 3; ++j) dmax = std::max(dmax, std::fabs(a.displacement(i, 1, j)));
    for (int l = 1; l <= 2; ++l)
      for (int i = 1; i <= f.nodes; ++i) {
        // Node i of the first solution is node p of the second: if perm starts with 3, node 1's
        // results are read from node 3.
        const int p = perm[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= 3; ++j) {
          EXPECT_NEAR(a.displacement(i, l, j), b.displacement(p, l, j), 1e-9 * dmax) << trial;
          EXPECT_NEAR(a.reaction(i, l, j), b.reaction(p, l, j), 1e-6) << trial;
        }
      }
    for (int m = 1; m <= static_cast<int>(f.members.size()); ++m)
      for (int l = 1; l <= 2; ++l)
        for (int c = 1; c <= 6; ++c) EXPECT_NEAR(a.end_force(m, l, c), b.end_force(m, l, c), 1e-6) << trial;
  }
}

// The stores page through ZELK.PLT when the pool is too small to hold them;
// the arithmetic is the same, so the answer is the same to the last bit.
TEST(Renumbering, SameAnswerInATinyPool) {
  std::mt19937 rng(20261215);
  for (int trial = 0; trial < 4; ++trial) {
    // With extra = 4 the grid has 8 to 10 columns and 7 to 9 rows, so 56 to 90 nodes.
    const Frame f = random_frame(rng, 4);
    std::vector<int> identity(static_cast<std::size_t>(f.nodes));
    for (int i = 0; i < f.nodes; ++i) identity[static_cast<std::size_t>(i)] = i + 1;
    const test::Frame frame = build(f, identity);
    const test::Solved a = test::solved(frame);
    // Declared outside the block because the comparisons run after the tiny pool has gone out of
    // scope.
    test::Solved b;
    {
      test::SolverPool tiny(140 + 2000);
      const FrameModel model = test::store(frame);
      b = test::snapshot(model, solve_frame(model));
      // Both counters must have moved, or the stores fitted in the pool and the comparison below
      // would prove nothing about paging.
      EXPECT_GT(mvcont.writes, 0) << trial;
      EXPECT_GT(mvcont.reads, 0) << trial;
    }
    ASSERT_EQ(a.job_status, 0) << trial;
    ASSERT_EQ(b.job_status, 0) << trial;
    for (int l = 1; l <= 2; ++l)
      for (int i = 1; i <= f.nodes; ++i)
        for (int j = 1; j <= 3; ++j) {
          // Exact equality is meant here, unlike the test above: the numbering is the same in both
          // solutions, so the elimination order and the rounding must be too.
          EXPECT_EQ(a.displacement(i, l, j), b.displacement(i, l, j)) << trial;
          EXPECT_EQ(a.reaction(i, l, j), b.reaction(i, l, j)) << trial;
        }
    for (int m = 1; m <= static_cast<int>(f.members.size()); ++m)
      for (int l = 1; l <= 2; ++l)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(a.end_force(m, l, c), b.end_force(m, l, c)) << trial;
  }
}

}  // namespace
}  // namespace vk::engine
