// The element tables of whole runs: four rectangles around a node under a
// uniform tension P over the height h carry sigma = P / (t h) in every
// element; their forces at the nodes (PARAMS ELMTFC) balance the loads and
// the reactions; SAVSTS keeps the combinations' values in records of their
// own file; RESTART and NEW COMBINATION reprint the element pages; two runs
// give the same listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/fortran.hpp"
#include "engine/control/valid.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/solver/element_tables.hpp"
#include "engine/solver/frame_model.hpp"
#include "engine/solver/frame_solution.hpp"
#include "engine/solver/phases.hpp"
#include "engine/solver/plane_elements.hpp"
#include "engine/zelk.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

// A 2 x 2 square of unit rectangles, t 0.1, E 2.0E7, U 0.25, held at x = 0;
// loading 1 pulls the right edge with 2,000 kN (sigma 10,000 kN/m2, 10 MPa),
// loading 2 pushes it with half that.
std::string deck(const std::string& extra = "") {
  return " HEADING - FOUR RECTANGLES\n"
         " TYPE PLANE STRESS\n"
         " UNITS FORCE KN LENGTH M\n"
         " NUMBER OF NODES 9\n"
         " NUMBER OF ELEMENTS 4\n"
         " PRINTER PAGE EJECT SUPPRESSED\n"
         " PRINTER PLOT SUPPRESSED\n"
         " NUMBER OF LOADINGS 2 TOTAL CASES 4\n"
         " NODE COORDINATES\n"
         "   1 0.0 0.0 SUPPORT\n   2 1.0 0.0\n   3 2.0 0.0\n"
         "   4 0.0 1.0\n   5 1.0 1.0\n   6 2.0 1.0\n"
         "   7 0.0 2.0\n   8 1.0 2.0\n   9 2.0 2.0\n"
         " SUPPORTS\n   4 XS\n   7 XS\n"
         " ELEMENT INCIDENCES\n"
         "   1 1 2 5 4 RECT T 0.1 E 2.0E7 U 0.25\n"
         "   2 2 3 6 5\n   3 4 5 8 7\n   4 5 6 9 8\n"
         " LOADING 1 TENSION\n NODAL LOADS\n   3 FORCE X 500.0\n   6 FORCE X 1000.0\n   9 FORCE X 500.0\n"
         " LOADING 2 COMPRESSION\n NODAL LOADS\n   3 FORCE X -250.0\n   6 FORCE X -500.0\n   9 FORCE X -250.0\n"
         " COMBINATION 3 BOTH\n 1 1.0 2 1.0\n"
         " ENVELOPE 4 EITHER\n 1 1.0 2 1.0\n" +
         extra + " SOLVE\n FINISH\n";
}

class ElementDeck : public ::testing::Test {
 protected:
  vk::test::TempDir dir;
  void SetUp() override {
    dir.write_system_file();
    vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 10, 15, 0}; });
  }
  void TearDown() override { vk::set_clock({}); }
  ZelkOutcome run(const std::string& text, const std::string& params = "") {
    dir.write("kind4/PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n" + params);
    dir.write("kind4/VESKTEMP.ZEL", text);
    const ZelkOutcome out = vk::zelk();
    listing = dir.read("kind4/VESKTEMP.OUT");
    return out;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(listing);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // The rows of the `n`-th table (from 1) whose title is `title`: the lines
  // after its column heads and captions up to the first line that does
  // not start with a number.
  std::vector<std::string> table(const std::string& title, int n = 1) const {
    const std::vector<std::string> l = lines();
    int seen = 0;
    for (std::size_t k = 0; k < l.size(); ++k) {
      if (l[k] != title || ++seen < n) continue;
      std::vector<std::string> rows;
      for (std::size_t r = k + 4; r < l.size(); ++r) {
        int a = 0;
        const bool dashes = l[r].find("-----") != std::string::npos;
        if (std::sscanf(l[r].c_str(), "%d", &a) != 1 && !l[r].empty() && !dashes) break;
        if (l[r].empty() && (r + 1 >= l.size() || l[r + 1].empty())) break;
        if (!l[r].empty()) rows.push_back(l[r]);
      }
      return rows;
    }
    return {};
  }
  std::string listing;
};

std::string f16(double v, int d = 4) { return fio::f(v, 16, d); }

// The numbers of a row.
std::vector<double> numbers(const std::string& row) {
  std::vector<double> v;
  std::istringstream in(row);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

void expect_row(const std::string& row, const std::vector<double>& want) {
  const std::vector<double> got = numbers(row);
  ASSERT_EQ(got.size(), want.size()) << row;
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << row;
}

TEST_F(ElementDeck, UniformTensionGivesPOverTHInEveryElement) {
  ASSERT_TRUE(run(deck()).normal) << listing;
  // Loading 1: 2,000 kN over t h = 0.2 m2: 10,000 kN/m2, printed in MPa.
  const auto l1 = table("  IN-PLANE STRESSES AT CENTROID", 1);
  ASSERT_EQ(l1.size(), 4u) << listing;
  for (int e = 1; e <= 4; ++e) {
    expect_row(l1[static_cast<std::size_t>(e - 1)], {double(e), 10, 0, 0, 10, 0, 90});
    EXPECT_EQ(l1[static_cast<std::size_t>(e - 1)].substr(0, 22), fio::i(e, 6) + f16(10));
    EXPECT_EQ(l1[static_cast<std::size_t>(e - 1)].substr(86), f16(90.0, 1));
  }
  // Strains: s / E = 500 millionths along x, -nu times that across.
  const auto e1 = table("  IN-PLANE STRAINS AT CENTROID", 1);
  ASSERT_EQ(e1.size(), 4u);
  expect_row(e1[0], {1, 500, -125, 0, 500, -125, 90});
  // The combination 1 + 2 (5 MPa) and the envelope of both (10 and -5).
  const auto c3 = table("  IN-PLANE STRESSES AT CENTROID", 3);
  ASSERT_EQ(c3.size(), 4u);
  expect_row(c3[3], {4, 5, 0, 0, 5, 0, 90});
  const auto env = table("  IN-PLANE STRESSES AT CENTROID", 4);
  ASSERT_EQ(env.size(), 4u);
  expect_row(env[0], {1, 10, 0, 0, -5, 0, 0});
  EXPECT_NE(listing.find(kMaximaNote), std::string::npos);
  EXPECT_NE(listing.find("  ELMT        STRESS X        STRESS Y    SHEAR STRESS        STRESS-1        STRESS-2"
                         "     PRIN. ANGLE\n                (MPA)           (MPA)           (MPA)           (MPA)"
                         "           (MPA) \n"),
            std::string::npos);
  // Plane stress elements keep no values at their nodes: no node tables.
  EXPECT_EQ(listing.find("AT NODES"), std::string::npos);
}

// Every element's forces at its nodes, summed per node, give the load at a
// free node and the reaction at a supported one; the local table of
// elements without axes repeats the global one.
TEST_F(ElementDeck, ElementForcesBalanceTheLoads) {
  ASSERT_TRUE(run(deck(), "PARAMS = ELMTFC\n").normal) << listing;
  const auto global = table("  ELEMENTAL FORCES/MOMENTS AT NODES  ( GLOBAL REF. SYSTEM )", 1);
  const auto local = table("  ELEMENTAL FORCES/MOMENTS AT NODES  ( LOCAL  REF. SYSTEM )", 1);
  ASSERT_EQ(global.size(), 4u * 4u) << listing;
  EXPECT_EQ(global, local);
  std::map<int, std::pair<double, double>> sum;
  for (const std::string& row : global) {
    int e = 0, n = 0;
    double fx = 0, fy = 0;
    if (std::sscanf(row.c_str(), "%d %d %lf %lf", &e, &n, &fx, &fy) != 4) continue;
    sum[n].first += fx;
    sum[n].second += fy;
  }
  ASSERT_EQ(sum.size(), 9u);
  const std::map<int, double> load = {{3, 500.0}, {6, 1000.0}, {9, 500.0}};
  for (const auto& [n, f] : sum) {
    const bool supported = n == 1 || n == 4 || n == 7;
    if (supported) continue;
    EXPECT_NEAR(f.first, load.count(n) ? load.at(n) : 0.0, 1e-3) << n;
    EXPECT_NEAR(f.second, 0.0, 1e-3) << n;
  }
  EXPECT_NEAR(sum[1].first + sum[4].first + sum[7].first, -2000.0, 1e-3);
  // The envelope: maxima of loading 1, minima (node number negated) of 2.
  const auto env = table("  ELEMENTAL FORCES/MOMENTS AT NODES  ( GLOBAL REF. SYSTEM )", 4);
  ASSERT_EQ(env.size(), 4u * 8u) << listing;
  int e = 0, n = 0, nmin = 0;
  double mx = 0, my = 0, nx = 0, ny = 0;
  ASSERT_EQ(std::sscanf(env[0].c_str(), "%d %d %lf %lf", &e, &n, &mx, &my), 4);
  ASSERT_EQ(std::sscanf(env[1].c_str(), "%d %d %lf %lf", &e, &nmin, &nx, &ny), 4);
  EXPECT_EQ(nmin, -n);
  double g1x = 0, g1y = 0;
  ASSERT_EQ(std::sscanf(global[0].c_str(), "%d %d %lf %lf", &e, &n, &g1x, &g1y), 4);
  EXPECT_NEAR(mx, std::max(g1x, -0.5 * g1x), 1e-4);
  EXPECT_NEAR(nx, std::min(g1x, -0.5 * g1x), 1e-4);
}

// SAVSTS: a record per element and combination, stresses then strains, in
// the unformatted form of the READ files: a byte count, the external
// element number, three reals, the byte count again.  LOADS.ZZZ no longer
// takes its channel.
TEST_F(ElementDeck, SavstsRecordsReadBack) {
  ASSERT_TRUE(run(deck(), "PARAMS = SAVSTS\n").normal) << listing;
  const std::string bytes = dir.read("kind3/SAVSTS");
  ASSERT_EQ(bytes.size(), 8u * 36u);
  for (int r = 0; r < 8; ++r) {
    const char* p = bytes.data() + 36 * r;
    std::int32_t head = 0, element = 0, tail = 0;
    double v[3];
    std::memcpy(&head, p, 4);
    std::memcpy(&element, p + 4, 4);
    std::memcpy(v, p + 8, 24);
    std::memcpy(&tail, p + 32, 4);
    EXPECT_EQ(head, 28);
    EXPECT_EQ(tail, 28);
    EXPECT_EQ(element, r % 4 + 1);
    const bool strain = r >= 4;
    EXPECT_NEAR(v[0], strain ? 2.5e-4 : 5000.0, strain ? 1e-12 : 1e-6) << r;
    EXPECT_NEAR(v[1], strain ? -6.25e-5 : 0.0, strain ? 1e-12 : 1e-6) << r;
    EXPECT_NEAR(v[2], 0.0, 1e-6) << r;
  }
}

// NOPRT: the element rows of the basic loadings bare, without headings;
// nothing of the combination.
TEST_F(ElementDeck, NoprtPrintsTheBasicRowsBare) {
  ASSERT_TRUE(run(deck(), "PARAMS = NOPRT\n").normal) << listing;
  const std::size_t heading = listing.find("  IN-PLANE STRESSES AT CENTROID\n");
  ASSERT_NE(heading, std::string::npos);
  EXPECT_EQ(heading, listing.rfind("  IN-PLANE STRESSES AT CENTROID\n")) << "only the envelope keeps its heading";
  // The first stress rows follow the displacements directly.
  const std::vector<std::string> l = lines();
  int tension = 0, both = 0;
  for (const std::string& row : l) {
    if (row.size() != 102 || row.substr(86) != f16(90.0, 1)) continue;
    const std::vector<double> v = numbers(row);
    if (std::fabs(v[1] - 10.0) < 1e-4) ++tension;
    if (std::fabs(v[1] - 5.0) < 1e-4) ++both;
  }
  EXPECT_EQ(tension, 4);
  EXPECT_EQ(both, 0);
}

// PRINT ELEMENTS chooses the elements of every element table, in its order.
TEST_F(ElementDeck, PrintElementsListsTheChosenElements) {
  ASSERT_TRUE(run(deck(" PRINT ELEMENTS 3 1\n"), "PARAMS = ELMTFC\n").normal) << listing;
  const auto stresses = table("  IN-PLANE STRESSES AT CENTROID", 1);
  ASSERT_EQ(stresses.size(), 2u) << listing;
  expect_row(stresses[0], {3, 10, 0, 0, 10, 0, 90});
  expect_row(stresses[1], {1, 10, 0, 0, 10, 0, 90});
  const auto forces = table("  ELEMENTAL FORCES/MOMENTS AT NODES  ( GLOBAL REF. SYSTEM )", 1);
  ASSERT_EQ(forces.size(), 8u);
  EXPECT_EQ(forces[0].substr(0, 6), "     3");
  EXPECT_EQ(forces[4].substr(0, 6), "     1");
}

// The result pages of a listing: from the first loading's tables to the
// time of the back-substitution (the job line masked: a run on a saved
// state has no JOB card).
std::vector<std::string> result_pages(const std::vector<std::string>& l) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& s : l) {
    if (s.rfind("   LOADING 1 TENSION", 0) == 0 && s.size() > 80) in = true;
    if (s.rfind("  TIME FOR BACKSUB AND PRINTING", 0) == 0) break;
    if (in) out.push_back(s.rfind("  Job Name", 0) == 0 ? "  Job Name" : s);
  }
  return out;
}

TEST_F(ElementDeck, RestartAndNewCombinationReprintTheElementPages) {
  ASSERT_TRUE(run(deck(), "PARAMS = ELMTFC\n").normal);
  const std::vector<std::string> pages = result_pages(lines());
  ASSERT_GT(pages.size(), 100u);
  // Two runs in one process write the same listing.
  const std::string first = listing;
  ASSERT_TRUE(run(deck(), "PARAMS = ELMTFC\n").normal);
  EXPECT_EQ(listing, first);

  EXPECT_EQ(run(deck(), "PARAMS = ELMTFC\nPARAMS = SAVPLT\n").stop_code, 73);
  EXPECT_EQ(result_pages(lines()), pages);
  const ZelkOutcome restart = run(" RESTART\n", "PARAMS = ELMTFC\n");
  ASSERT_TRUE(restart.normal) << restart.stop_text << " / " << restart.status;
  EXPECT_EQ(result_pages(lines()), pages);

  const ZelkOutcome again = run(" NEW\n COMBINATION 1 DOUBLE\n 1 2.0\n FINISH\n", "PARAMS = ELMTFC\n");
  ASSERT_TRUE(again.normal) << again.stop_text << " / " << again.status;
  const auto doubled = table("  IN-PLANE STRESSES AT CENTROID", 1);
  ASSERT_EQ(doubled.size(), 4u) << listing;
  expect_row(doubled[2], {3, 20, 0, 0, 20, 0, 90});
  EXPECT_EQ(table("  ELEMENTAL FORCES/MOMENTS AT NODES  ( GLOBAL REF. SYSTEM )", 1).size(), 16u);
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

// The run sequence of zelk with a stand-in for the element library that
// stores strain matrices at the nodes (the eight-node elements, not yet
// built): after the stiffness each rectangle's strain matrix is stored at
// each of its four nodes, with D as its smoothing matrix, as that library
// stores them.  The node tables then print from the node stress data the
// back-substitution forms.
void run_with_nodal_matrices() {
  reset_for_run();
  mvcont.init_switch = 0;
  mvcont.w12 = 0;
  mvcont.rounded_length = 200;
  qvinit();
  irstrt.restart_code = 0;
  mvaaaa();
  mvecon();
  valid();
  mvecof();
  order();
  k0stif();
  const FrameModel model = current_frame_model();
  mvdef0(cn::nodal_stress_matrices, 8 * model.element_total, 0);
  mvdef0(cn::nodal_smoothing_matrices, model.element_total, 0);
  for (int e = 1; e <= model.element_total; ++e) {
    const ElementRow row = model.element(e);
    std::vector<i32> b(static_cast<std::size_t>(mvlgt(47, e)));
    mvbrin(47, e, b.data());
    mvrele(47, e);
    for (int q = 1; q <= row.nn; ++q) mvdfsd(cn::nodal_stress_matrices, 8 * (e - 1) + q, b.data(), static_cast<int>(b.size()));
    const auto d = k2setd(1, row.e, row.nu, row.t);
    mvdfsd(cn::nodal_smoothing_matrices, e, reinterpret_cast<const i32*>(d.data()), 18);
  }
  frmrhs();
  solve();
  bksubr();
  qvendx();
  close_all_channels();
}

TEST_F(ElementDeck, NodeTablesListTheElementsAtEachNodeAndTheirAverage) {
  dir.write("kind4/PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
  dir.write("kind4/VESKTEMP.ZEL", deck(" SUMMARY ELEMENT STRESSES\n"));
  ASSERT_NO_THROW(run_with_nodal_matrices());
  listing = dir.read("kind4/VESKTEMP.OUT");
  const auto nodes = table("  IN-PLANE STRESSES AT NODES", 1);
  ASSERT_FALSE(nodes.empty()) << listing;
  // Node 1: element 1 alone, with principal values.  Node 5: the four
  // elements without them, the dashed line and their average, 10 MPa
  // everywhere as at the centroids.
  expect_row(nodes[0], {1, 1, 10, 0, 0, 10, 0, 90});
  const std::string dashes = std::string(10, ' ') + std::string(54, '-');
  const auto at = std::find(nodes.begin(), nodes.end(), dashes);
  ASSERT_NE(at, nodes.end()) << listing;
  ASSERT_EQ(at - nodes.begin(), 3);
  expect_row(*(at - 2), {2, 1, 10, 0, 0});  // node 2: elements 1 and 2
  EXPECT_EQ((at - 2)->substr(0, 12), "    2      1");
  EXPECT_EQ((at - 1)->substr(0, 12), "           2");
  expect_row(*(at + 1), {10, 0, 0, 10, 0, 90});
  int separators = 0;
  for (const std::string& r : nodes) separators += r == dashes;
  EXPECT_EQ(separators, 5);  // nodes 2, 4, 5, 6 and 8
  // The envelope at the nodes, the summaries of elements and node averages.
  EXPECT_NE(listing.find(std::string(10, ' ') + std::string(66, '-')), std::string::npos);
  EXPECT_NE(listing.find("  SUMMARY IN-PLANE STRESSES AT NODES"), std::string::npos) << listing;
  EXPECT_NE(listing.find("  SUMMARY IN-PLANE STRESSES AT CENTROID"), std::string::npos);
}

}  // namespace
}  // namespace vk::engine
