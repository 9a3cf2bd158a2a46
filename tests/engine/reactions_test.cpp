// The reaction table against statics: a free direction of a supported node
// (a roller pulled along its free axis, a pin's free rotation) carries no
// reaction, so the SUM line balances the applied loads; restrained and
// spring directions keep their forces.  The expected sums are the loads of
// each deck added by hand, independent of the solution.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/zelk.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

using Row = std::vector<double>;

// One reaction table: its node rows and its SUM line.
struct Reactions {
  std::map<int, Row> nodes;
  Row sum;
};

std::vector<double> numbers(std::istringstream& in) {
  std::vector<double> v;
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// Every reaction table of the listing, in the order of the loadings.
std::vector<Reactions> reaction_tables(const std::string& listing) {
  std::vector<Reactions> out;
  std::istringstream in(listing);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.find("REACTIONS AT SUPPORTS") != std::string::npos) {
      out.emplace_back();
      inside = true;
      continue;
    }
    if (!inside) continue;
    std::istringstream ls(line);
    if (line.rfind("   SUM", 0) == 0) {
      std::string word;
      ls >> word;
      out.back().sum = numbers(ls);
      inside = false;
      continue;
    }
    int node = 0;
    if (ls >> node) out.back().nodes[node] = numbers(ls);
  }
  return out;
}

class Reaction : public ::testing::Test {
 protected:
  test::TempDir dir;
  void SetUp() override { dir.write_system_file(); }
  std::vector<Reactions> run(const std::string& deck) {
    dir.write("kind4/PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
    dir.write("kind4/VESKTEMP.ZEL", deck);
    const ZelkOutcome out = vk::zelk();
    EXPECT_TRUE(out.normal) << out.stop_text;
    listing = dir.read("kind4/VESKTEMP.OUT");
    return reaction_tables(listing);
  }
  std::string listing;
};

void expect_row(const Reactions& r, int node, const Row& want, const std::string& what) {
  ASSERT_EQ(r.nodes.count(node), 1u) << what << ": node " << node << " has no reaction row";
  const Row& got = r.nodes.at(node);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t c = 0; c < want.size(); ++c) EXPECT_NEAR(got[c], want[c], 1e-4) << what << ", column " << c;
}

void expect_sum(const Reactions& r, const Row& want, const std::string& what) {
  ASSERT_EQ(r.sum.size(), want.size()) << what;
  for (std::size_t c = 0; c < want.size(); ++c) EXPECT_NEAR(r.sum[c], want[c], 1e-4) << what << ", column " << c;
}

// A beam 1 (0,0) - 2 (4,0), pinned at 1; node 2 on a roller (Y held) or on
// a spring in Y.  Pulled 10 kN along X at node 2, the pull goes to node 1
// and node 2 shows none of it; 7 kN down at node 2 is held there; on the
// spring, 7 kN down at node 2 is carried by the spring (the beam pinned at
// 1 turns about it), whose force the table keeps.
TEST_F(Reaction, ARollerPulledAlongItsFreeAxisCarriesNoReaction) {
  const auto deck = [](const std::string& support2, const std::string& loads, int loadings) {
    return " HEADING - ROLLER\n TYPE PLANE FRAME\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 2\n"
           " NUMBER OF MEMBERS 1\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n"
           " NUMBER OF LOADINGS " +
           std::to_string(loadings) +
           "\n NODE COORDINATES\n 1 0. 0.\n 2 4. 0.\n SUPPORTS\n 1 XS YS\n 2 " + support2 +
           "\n MEMBER INCIDENCES\n 1 1 2 PRISMATIC AX 0.1 IZ 0.001 E 2.0E8\n" + loads + " SOLVE\n FINISH\n";
  };
  const std::vector<Reactions> roller =
      run(deck("YS",
               " LOADING 1 PULL\n NODAL LOADS\n 2 FORCE X 10.\n"
               " LOADING 2 DOWN\n NODAL LOADS\n 2 FORCE Y -7.\n"
               " LOADING 3 BOTH\n NODAL LOADS\n 2 FORCE X 10. FORCE Y -7.\n",
               3));
  ASSERT_EQ(roller.size(), 3u) << listing;
  expect_row(roller[0], 1, {-10, 0, 0}, "pull");
  EXPECT_EQ(roller[0].nodes.count(2), 0u) << "a roller pulled along X shows no reaction\n" << listing;
  expect_sum(roller[0], {-10, 0, 0}, "pull");
  expect_row(roller[1], 2, {0, 7, 0}, "down");
  expect_sum(roller[1], {0, 7, 0}, "down");
  expect_row(roller[2], 1, {-10, 0, 0}, "both");
  expect_row(roller[2], 2, {0, 7, 0}, "both");
  expect_sum(roller[2], {-10, 7, 0}, "both");

  const std::vector<Reactions> spring = run(deck("KY 500.", " LOADING 1 DOWN\n NODAL LOADS\n 2 FORCE Y -7.\n", 1));
  ASSERT_EQ(spring.size(), 1u) << listing;
  expect_row(spring[0], 2, {0, 7, 0}, "spring");
  expect_sum(spring[0], {0, 7, 0}, "spring");
}

// A two-bay portal: columns 1-2, 4-3, 6-5 3 m high, beams 2-3 and 3-5 4 m
// long; fixed at 1, pinned at 4, on a roller at 6.  Loads at the supported
// nodes in free and held directions (6: 8 kN along X, 5 kNm about Z; 4:
// 20 kN down, 2 kNm about Z; 1: 3 kN along X) and 10 kN/m down on the
// first beam.  By statics: the reactions' forces sum to minus the loads,
// their moments about the origin balance the loads' moments, and the free
// directions of the roller and the pin carry nothing.
TEST_F(Reaction, ATwoBayFrameLoadedAtItsSupportsIsInEquilibrium) {
  const std::vector<Reactions> r =
      run(" HEADING - TWO BAYS\n TYPE PLANE FRAME\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 6\n"
          " NUMBER OF MEMBERS 5\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
          " NODE COORDINATES\n 1 0. 0.\n 2 0. 3.\n 3 4. 3.\n 4 4. 0.\n 5 8. 3.\n 6 8. 0.\n"
          " SUPPORTS\n 1 SUPPORT\n 4 XS YS\n 6 YS\n"
          " MEMBER INCIDENCES\n 1 1 2 PRISMATIC AX 0.1 IZ 0.001 E 2.0E8\n 2 2 3\n 3 4 3\n 4 3 5\n 5 6 5\n"
          " LOADING 1 AT THE SUPPORTS\n NODAL LOADS\n 6 FORCE X 8. MOMENT Z 5.\n 4 FORCE Y -20. MOMENT Z 2.\n"
          " 1 FORCE X 3.\n MEMBER LOADS\n 2 FORCE Y UNIFORM -10.\n SOLVE\n FINISH\n");
  ASSERT_EQ(r.size(), 1u) << listing;
  struct Load {
    double x, y, fx, fy, mz;
  };
  const Load loads[] = {{8, 0, 8, 0, 5}, {4, 0, 0, -20, 2}, {0, 0, 3, 0, 0}, {2, 3, 0, -40, 0}};
  double fx = 0, fy = 0, m = 0;
  for (const Load& l : loads) {
    fx += l.fx;
    fy += l.fy;
    m += l.mz + l.x * l.fy - l.y * l.fx;
  }
  ASSERT_EQ(r[0].sum.size(), 3u) << listing;
  EXPECT_NEAR(r[0].sum[0], -fx, 1e-4) << listing;
  EXPECT_NEAR(r[0].sum[1], -fy, 1e-4) << listing;
  const std::map<int, std::pair<double, double>> at = {{1, {0, 0}}, {4, {4, 0}}, {6, {8, 0}}};
  double reaction_moment = 0;
  for (const auto& [node, v] : r[0].nodes) {
    ASSERT_EQ(v.size(), 3u);
    reaction_moment += v[2] + at.at(node).first * v[1] - at.at(node).second * v[0];
  }
  EXPECT_NEAR(reaction_moment + m, 0.0, 1e-3) << listing;
  // The roller takes only Y; the pin no moment.
  ASSERT_EQ(r[0].nodes.count(6), 1u) << listing;
  EXPECT_EQ(r[0].nodes.at(6)[0], 0.0);
  EXPECT_EQ(r[0].nodes.at(6)[2], 0.0);
  ASSERT_EQ(r[0].nodes.count(4), 1u) << listing;
  EXPECT_EQ(r[0].nodes.at(4)[2], 0.0);
}

// Plane stress: a 2 x 1 rectangle held at (0,0) and (0,1), its corner
// (2,0) on a roller in Y, pulled 5 kN along X there and pressed 3 kN down
// at (2,1): the roller shows no X, and the sums balance the loads.
TEST_F(Reaction, AnElementNodeOnARollerCarriesNoReactionAlongItsFreeAxis) {
  const std::vector<Reactions> r =
      run(" HEADING - ELEMENT ROLLER\n TYPE PLANE STRESS\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 4\n"
          " NUMBER OF ELEMENTS 1\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
          " NODE COORDINATES\n 1 0. 0.\n 2 2. 0.\n 3 2. 1.\n 4 0. 1.\n"
          " SUPPORTS\n 1 XS YS\n 4 XS\n 2 YS\n"
          " ELEMENT INCIDENCES\n 1 1 2 3 4 RECT T 0.2 E 2000. U 0.25\n"
          " LOADING 1 PULL\n NODAL LOADS\n 2 FORCE X 5.\n 3 FORCE Y -3.\n SOLVE\n FINISH\n");
  ASSERT_EQ(r.size(), 1u) << listing;
  ASSERT_GE(r[0].sum.size(), 2u) << listing;
  EXPECT_NEAR(r[0].sum[0], -5.0, 1e-4) << listing;
  EXPECT_NEAR(r[0].sum[1], 3.0, 1e-4) << listing;
  ASSERT_EQ(r[0].nodes.count(2), 1u) << listing;
  EXPECT_EQ(r[0].nodes.at(2)[0], 0.0) << listing;
}

}  // namespace
}  // namespace vk::engine
