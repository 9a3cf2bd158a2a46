// The element tables over hand-made arrays: four plane elements around a
// node, two loadings and a combination, every printed digit known.  The
// node table lists the four elements, the dashed separator and their
// average; NOPRVA, NOPRT and SAVSTS as the PARAMS options ask; the
// envelopes pick the maximum and minimum of each component by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/fortran.hpp"
#include "engine/runtime/number_maps.hpp"
#include "engine/solver/element_tables.hpp"
#include "engine/solver/result_formats.hpp"
#include "engine/solver/result_tables.hpp"
#include "engine/solver/summary_tables.hpp"

namespace vk::engine {
namespace {

// Nodes 1..5 (external 1..5), node 5 in the middle of elements 11 to 14,
// each element with one corner at node 5 and element 11 alone at node 1.
// Element i (1..4): loading 1 (8 i, 2, 0), loading 2 (-4, 6 i, 0); its
// values at its nodes equal its centroid values.  Nodal forces of element
// 11 at nodes 1 and 5.
struct Quad : ResultArrays, ElementResults {
  int loadings = 2;
  std::vector<std::vector<double>> stresses;
  std::vector<int> list;
  bool with_list = false;
  Quad() {
    for (int i = 1; i <= 4; ++i) stresses.push_back({8.0 * i, 2.0, 0.0, -4.0, 6.0 * i, 0.0});
  }
  int node_count() override { return 5; }
  int member_count() override { return 0; }
  int loading_count() override { return loadings; }
  int dof() override { return 2; }
  int largest_node() override { return 5; }
  int largest_member() override { return 0; }
  int external_node(int i) override { return i; }
  int internal_node(int e) override { return e >= 1 && e <= 5 ? e : kUndefinedNumber; }
  int external_member(int i) override { return i; }
  int internal_member(int) override { return kUndefinedNumber; }
  int node_print_count() override { return -1; }
  int node_print_entry(int) override { return 0; }
  int member_print_count() override { return -1; }
  int member_print_entry(int) override { return 0; }
  void displacement_row(int, std::vector<double>& row) override { row.assign(4, 0.0); }
  void member_row(int, int&, int&, std::vector<double>& row) override { row.clear(); }
  void reaction_row(int, std::vector<double>& row) override { row.assign(4, 0.0); }
  bool has_reaction(int) override { return false; }
  ElementResults* elements() override { return this; }

  int element_count() override { return 4; }
  int largest_element() override { return 14; }
  int external_element(int i) override { return 10 + i; }
  int internal_element(int e) override { return e >= 11 && e <= 14 ? e - 10 : kUndefinedNumber; }
  int element_print_count() override { return with_list ? static_cast<int>(list.size()) : -1; }
  int element_print_entry(int i) override { return list[static_cast<std::size_t>(i - 1)]; }
  void stress_row(int e, int kind, std::vector<double>& row) override {
    row = stresses[static_cast<std::size_t>(e - 1)];
    if (kind == 2)
      for (double& x : row) x *= 1.0e-6;
  }
  bool has_node_stresses() override { return true; }
  void node_stresses(int node, int kind, std::vector<NodeStressSlot>& slots) override {
    slots.clear();
    if (node == 5)
      for (int e = 1; e <= 4; ++e) slots.push_back({e, stresses[static_cast<std::size_t>(e - 1)]});
    if (node == 1) slots.push_back({1, stresses[0]});
    if (kind == 2)
      for (auto& s : slots)
        for (double& x : s.values) x *= 1.0e-6;
  }
  bool has_nodal_forces() override { return true; }
  void nodal_forces(int e, std::vector<int>& nodes, std::vector<double>& row) override {
    nodes = {1, 5};
    // Per loading the two values at node 1, then at node 5.
    row = {1.0 * e, 2.0, 0.5, -0.5, -3.0, 5.0, 1.5, 0.25};
  }
  bool axes(int, std::array<double, 9>&) override { return false; }
};

struct Records : StressRecords {
  std::vector<std::pair<int, std::vector<double>>> got;
  void record(int element, std::span<const double> values) override {
    got.emplace_back(element, std::vector<double>(values.begin(), values.end()));
  }
};

class ElementTables : public ::testing::Test {
 protected:
  void SetUp() override {
    int dec[6] = {-1, -1, -1, -1, -1, -1};
    // No units: the templates' decimals, blank captions but the strain one.
    r0sfmt(FormatSettings{"     ", "     ", std::span<int, 6>(dec), 0, 1, 1, false});
    setup.eject_off = true;
    shape.member_type = 0;
    shape.structure_code = 1;
    shape.element_type = 1;
    comb = Comb{};
  }
  void TearDown() override { comb = Comb{}; }
  void combination(std::vector<double> f, std::vector<int> flags = {0, 0}) {
    comb.loading = 3;
    comb.factor = std::move(f);
    comb.flag = std::move(flags);
  }
  ResultPage page() {
    return ResultPage(setup, line_count, page_number, [this](std::string_view l) { out.emplace_back(l); });
  }
  // The lines after the column heads and captions of the table with `title`.
  std::vector<std::string> rows_after(const std::string& title, std::size_t skip = 3) const {
    auto at = std::find(out.begin(), out.end(), title);
    EXPECT_NE(at, out.end()) << title;
    if (at == out.end()) return {};
    return std::vector<std::string>(at + 1 + static_cast<long>(skip), out.end());
  }

  Quad quad;
  PageSetup setup;
  int line_count = 0, page_number = 0;
  std::vector<std::string> out;
  TableShape shape;
};

std::string f16(double v, int d = 4) { return fio::f(v, 16, d); }

TEST_F(ElementTables, CentroidTableWithPrincipalValues) {
  ResultPage p = page();
  r1strs(1, 1, quad, shape, p);
  const auto rows = rows_after("  IN-PLANE STRESSES AT CENTROID");
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(out[out.size() - 6],
            "  ELMT        STRESS X        STRESS Y    SHEAR STRESS        STRESS-1        STRESS-2     PRIN. ANGLE");
  // sx 8 >= sy 2 without shear: principal direction 1 along x (90.0).
  EXPECT_EQ(rows[0], "    11" + f16(8) + f16(2) + f16(0) + f16(8) + f16(2) + f16(90.0, 1));
  EXPECT_EQ(rows[3], "    14" + f16(32) + f16(2) + f16(0) + f16(32) + f16(2) + f16(90.0, 1));
  // The combination 1 + 1: (4 i, 2 + 6 i, 0); sy above sx turns the angle to 0.
  out.clear();
  combination({1.0, 1.0});
  ResultPage q = page();
  r1strs(3, 1, quad, shape, q);
  EXPECT_EQ(out.back(), "    14" + f16(28) + f16(26) + f16(0) + f16(28) + f16(26) + f16(90.0, 1));
  EXPECT_EQ(out[out.size() - 4], "    11" + f16(4) + f16(8) + f16(0) + f16(8) + f16(4) + f16(0.0, 1));
}

TEST_F(ElementTables, StrainsPrintInMillionths) {
  ResultPage p = page();
  r1strs(2, 2, quad, shape, p);
  EXPECT_EQ(out[out.size() - 6],
            "  ELMT        STRAIN X        STRAIN Y    SHEAR STRAIN        STRAIN-1        STRAIN-2     PRIN. ANGLE");
  EXPECT_EQ(out[out.size() - 4].substr(0, 38), "    11" + f16(-4) + f16(6));
}

// Node 1 has one element: its line with principal values, nothing after
// it.  Node 5 has four: their lines without principal values, the dashed
// line, the average with principal values and a blank line.
TEST_F(ElementTables, NodeTableSeparatesAndAveragesTheElementsAtANode) {
  ResultPage p = page();
  r1stsn(1, 1, quad, shape, p);
  const auto rows = rows_after("  IN-PLANE STRESSES AT NODES");
  EXPECT_EQ(out[out.size() - 10],
            "  NODE  ELMT        STRESS X        STRESS Y    SHEAR STRESS        STRESS-1        STRESS-2     PRIN. ANGLE");
  const std::vector<std::string> want = {
      "    1     11" + f16(8) + f16(2) + f16(0) + f16(8) + f16(2) + f16(90.0, 1),
      "    5     11" + f16(8) + f16(2) + f16(0),
      "          12" + f16(16) + f16(2) + f16(0),
      "          13" + f16(24) + f16(2) + f16(0),
      "          14" + f16(32) + f16(2) + f16(0),
      std::string(10, ' ') + std::string(54, '-'),
      std::string(12, ' ') + f16(20) + f16(2) + f16(0) + f16(20) + f16(2) + f16(90.0, 1),
      ""};
  EXPECT_EQ(rows, want);

  // NOPRVA: no principal values anywhere in the node table.
  out.clear();
  shape.no_principal = true;
  ResultPage q = page();
  r1stsn(1, 1, quad, shape, q);
  const auto bare = rows_after("  IN-PLANE STRESSES AT NODES");
  ASSERT_EQ(bare.size(), 8u);
  EXPECT_EQ(bare[0], "    1     11" + f16(8) + f16(2) + f16(0));
  EXPECT_EQ(bare[6], std::string(12, ' ') + f16(20) + f16(2) + f16(0));
}

// NOPRT: no headings; the rows of a basic loading bare, nothing of a
// combination, whose values go to the SAVSTS records only.
TEST_F(ElementTables, NoprtLeavesCombinationsToTheSavstsRecords) {
  Records records;
  shape.no_print = true;
  shape.stress_records = &records;
  ResultPage p = page();
  r1strs(1, 1, quad, shape, p);
  r1stsn(1, 1, quad, shape, p);
  ASSERT_EQ(out.size(), 4u + 8u);
  EXPECT_EQ(out[0].substr(0, 6), "    11");
  EXPECT_EQ(out[5], "    5     11" + f16(8) + f16(2) + f16(0));
  EXPECT_EQ(out[9], std::string(10, ' ') + std::string(54, '-'));
  EXPECT_TRUE(records.got.empty());  // basic loadings are not recorded

  out.clear();
  combination({1.0, 0.5});
  ResultPage q = page();
  r1strs(3, 1, quad, shape, q);
  r1stsn(3, 1, quad, shape, q);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(records.got.size(), 4u + 5u);
  EXPECT_EQ(records.got[0].first, 11);
  EXPECT_EQ(records.got[0].second, (std::vector<double>{6.0, 5.0, 0.0}));
  EXPECT_EQ(records.got[3].first, 14);
  EXPECT_EQ(records.got[3].second, (std::vector<double>{30.0, 14.0, 0.0}));
  EXPECT_EQ(records.got[4].first, 11);  // node 1
  EXPECT_EQ(records.got[8].first, 14);  // node 5, the last element

  // Without NOPRT the combination prints and is recorded as well.
  records.got.clear();
  out.clear();
  shape.no_print = false;
  ResultPage r = page();
  r1strs(3, 1, quad, shape, r);
  EXPECT_EQ(records.got.size(), 4u);
  EXPECT_EQ(out.back(), "    14" + f16(30) + f16(14) + f16(0) + f16(30) + f16(14) + f16(90.0, 1));
}

// The print list and SORT choose the elements as they choose nodes.
TEST_F(ElementTables, ThePrintListChoosesTheElements) {
  quad.with_list = true;
  quad.list = {3, 1};
  ResultPage p = page();
  r1strs(1, 1, quad, shape, p);
  const auto rows = rows_after("  IN-PLANE STRESSES AT CENTROID");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 6), "    13");
  EXPECT_EQ(rows[1].substr(0, 6), "    11");
}

TEST_F(ElementTables, ElementForcesInGlobalAndLocalAxes) {
  shape.nodal_forces = true;
  ResultPage p = page();
  r2elmf(2, quad, shape, p);
  const auto rows = rows_after("  ELEMENTAL FORCES/MOMENTS AT NODES  ( GLOBAL REF. SYSTEM )");
  EXPECT_NE(std::find(out.begin(), out.end(), "  ELMT  NODE         FORCE X         FORCE Y"), out.end());
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "    11     1" + f16(-3) + f16(5));
  EXPECT_EQ(rows[1], "    11     5" + f16(1.5) + f16(0.25));
  EXPECT_EQ(rows[2], "");
  // No element axes: the local table repeats the global values.
  const std::size_t before = out.size();
  r2elmfl(2, quad, shape, p);
  EXPECT_EQ(std::vector<std::string>(out.end() - 12, out.end()),
            std::vector<std::string>(out.begin() + static_cast<long>(before) - 12, out.begin() + static_cast<long>(before)));
  EXPECT_NE(std::find(out.begin(), out.end(), "  ELEMENTAL FORCES/MOMENTS AT NODES  ( LOCAL  REF. SYSTEM )"), out.end());
}

// Two alternative loadings: every maximum and minimum by hand.
TEST_F(ElementTables, EnvelopesPickTheExtremesOfEachComponent) {
  combination({0.0, 0.0});  // all zero: both loadings with factor 1
  ResultPage p = page();
  r3strs(1, quad, shape, p);
  EXPECT_EQ(out[out.size() - 8],
            "  ELMT       MAX STR X       MAX STR Y   MAX SHEAR STR       MIN STR X       MIN STR Y   MIN SHEAR STR");
  EXPECT_EQ(out[out.size() - 6], "    11" + f16(8) + f16(6) + f16(0) + f16(-4) + f16(2) + f16(0));
  EXPECT_EQ(out[out.size() - 3], "    14" + f16(32) + f16(24) + f16(0) + f16(-4) + f16(2) + f16(0));
  EXPECT_EQ(out[out.size() - 2], "");
  EXPECT_EQ(out.back(), kMaximaNote);

  out.clear();
  ResultPage q = page();
  r3stsn(1, quad, shape, q);
  const auto rows = rows_after("  IN-PLANE STRESSES AT NODES");
  const std::vector<std::string> want = {
      "    1     11" + f16(8) + f16(6) + f16(0) + f16(-4) + f16(2) + f16(0),
      "    5     11" + f16(8) + f16(6) + f16(0) + f16(-4) + f16(2) + f16(0),
      "          12" + f16(16) + f16(12) + f16(0) + f16(-4) + f16(2) + f16(0),
      "          13" + f16(24) + f16(18) + f16(0) + f16(-4) + f16(2) + f16(0),
      "          14" + f16(32) + f16(24) + f16(0) + f16(-4) + f16(2) + f16(0),
      std::string(10, ' ') + std::string(66, '-'),
      std::string(12, ' ') + f16(20) + f16(15) + f16(0) + f16(-4) + f16(2) + f16(0),
      "",
      "",
      kMaximaNote};
  EXPECT_EQ(rows, want);

  // An always-present loading 1 with loading 2 as the alternative:
  // maxima S + max(v, 0), minima S + min(v, 0).
  out.clear();
  combination({1.0, 1.0}, {1, 0});
  shape.nodal_forces = true;
  ResultPage r = page();
  r3elmf(quad, shape, r);
  const auto forces = rows_after("  ELEMENTAL FORCES/MOMENTS AT NODES  ( GLOBAL REF. SYSTEM )");
  ASSERT_GE(forces.size(), 5u);
  // Element 11, node 1: loading 1 (1, 2), loading 2 (-3, 5).
  EXPECT_EQ(forces[0], "    11     1" + f16(1) + f16(7));
  EXPECT_EQ(forces[1], "    11    -1" + f16(-2) + f16(2));
  // Node 5: loading 1 (0.5, -0.5), loading 2 (1.5, 0.25).
  EXPECT_EQ(forces[2], "    11     5" + f16(2) + f16(-0.25));
  EXPECT_EQ(forces[3], "    11    -5" + f16(0.5) + f16(-0.5));
  EXPECT_EQ(forces[4], "");
}

// The summaries: a line per loading and combination under each element,
// and the averages at the nodes with principal values.
TEST_F(ElementTables, SummariesOfElementsAndNodes) {
  ResultPage p = page();
  SummaryRun run{quad, p, shape, 0, 0, 1, [](int) { return std::vector<double>{1.0, 1.0}; }};
  run.items = static_cast<int>(1u << 26);  // field 2: stresses
  r4summ(run);
  EXPECT_NE(std::find(out.begin(), out.end(),
                      "  ELMT  LOAD        STRESS X        STRESS Y    SHEAR STRESS        STRESS-1        STRESS-2     "
                      "PRIN. ANGLE"),
            out.end());
  // After the heading's blank line, each element's blank line and lines.
  const auto elements = rows_after("  SUMMARY IN-PLANE STRESSES AT CENTROID", 4);
  ASSERT_GE(elements.size(), 5u);
  EXPECT_EQ(elements[1], "    11     1" + f16(8) + f16(2) + f16(0) + f16(8) + f16(2) + f16(90.0, 1));
  EXPECT_EQ(elements[2], "           2" + f16(-4) + f16(6) + f16(0) + f16(6) + f16(-4) + f16(0.0, 1));
  EXPECT_EQ(elements[3], "         C 1" + f16(4) + f16(8) + f16(0) + f16(8) + f16(4) + f16(0.0, 1));
  const auto nodes = rows_after("  SUMMARY IN-PLANE STRESSES AT NODES", 4);
  ASSERT_EQ(nodes.size(), 4u + 4u);
  EXPECT_EQ(nodes[5], "     5     1" + f16(20) + f16(2) + f16(0) + f16(20) + f16(2) + f16(90.0, 1));
  EXPECT_EQ(nodes[7], "         C 1" + f16(16) + f16(17) + f16(0) + f16(17) + f16(16) + f16(0.0, 1));
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

// The narrow tables of shells and solids: their column heads as the
// listing has them, the node variants ending the element column where the
// node rows end it.
TEST(ElementHeadings, ShellAndSolidColumns) {
  int dec[6] = {-1, -1, -1, -1, -1, -1};
  r0sfmt(FormatSettings{"     ", "     ", std::span<int, 6>(dec), 0, 4, 4, false});
  EXPECT_EQ(element_heading(23)[2],
            "  ELMT   STRESS X   STRESS Y   SHR STRS   STRESS-1   STRESS-2  PR-AGL   MOMENT X   MOMENT Y  MOMENT XY"
            "   MOMENT-1   MOMENT-2  PR-AGL");
  EXPECT_EQ(element_heading(24)[2],
            "  ELMT   STRESS X   STRESS Y   STRESS Z  STRESS XY  STRESS YZ  STRESS ZX   STRESS-1   STRESS-2   STRESS-3"
            "  DRTN COS-1  DRTN COS-2");
  EXPECT_EQ(element_heading(27)[2],
            "  ELMT   STRAIN X   STRAIN Y   SHR STRN   STRAIN-1   STRAIN-2  PR-AGL   CURVAT X   CURVAT Y  CURVAT XY"
            "   CURVAT-1   CURVAT-2  PR-AGL");
  EXPECT_EQ(element_heading(28)[2],
            "  ELMT   STRAIN X   STRAIN Y   STRAIN Z  STRAIN XY  STRAIN YZ  STRAIN ZX   STRAIN-1   STRAIN-2   STRAIN-3"
            "  DRTN COS-1  DRTN COS-2");
  const std::string shell_nodes = "  NDE  ELT   STRESS X   STRESS Y   SHR STRS   STRESS-1   STRESS-2 P-AGL   MOMENT X";
  EXPECT_EQ(element_heading(83)[2].substr(0, shell_nodes.size()), shell_nodes);
  EXPECT_EQ(element_heading(84)[2].substr(0, 20), "  NDE ELT   STRESS X");
  EXPECT_EQ(element_heading(82)[0], "  BENDING MOMENTS  AT NODES  ( LOCAL REF. SYSTEM )");
  EXPECT_EQ(element_heading(88)[0], "  STRAINS AT NODES ( GLOBAL REF. SYSTEM )");
  // The cosines' caption over both direction columns.
  EXPECT_EQ(element_heading(24)[3].substr(105), "   (*1.E-2)    (*1.E-2) ");
  EXPECT_EQ(element_envelope_heading(24)[2].substr(0, 27), "  ELMT             STRESS X");
  EXPECT_EQ(element_envelope_heading(24)[4].substr(0, 27), "              MAX       MIN");
  EXPECT_EQ(element_summary_heading(82)[2], "  SUMMARY BENDING MOMENTS  AT NODES  ( LOCAL REF. SYSTEM )");
}

// A solid's row: six components, three principal values and the cosines
// of two principal directions in hundredths; a shell's row: in-plane and
// bending sets with their principal values and angles.
TEST(ElementHeadings, ShellAndSolidRows) {
  int dec[6] = {-1, -1, -1, -1, -1, -1};
  r0sfmt(FormatSettings{"     ", "     ", std::span<int, 6>(dec), 0, 5, 5, false});
  PageSetup setup;
  int count = 0, number = 0;
  std::vector<std::string> out;
  ResultPage page(setup, count, number, [&](std::string_view l) { out.emplace_back(l); });
  const std::string solid = element_value_line(formt.at(element_layout(5, 1, 0)), {1},
                                               {10, 0, 0, 0, 0, 0}, 5, 1, true, page);
  auto f11 = [](double v) { return fio::f(v, 11, 4); };
  EXPECT_EQ(solid, "     1" + f11(10) + f11(0) + f11(0) + f11(0) + f11(0) + f11(0) + f11(10) + f11(0) + f11(0) +
                       " 100   0   0   0   0   0");
  const std::string shell = element_value_line(formt.at(element_layout(4, 1, 0)), {2}, {0, 0, 5, 1, 1, 0}, 4, 1,
                                               true, page);
  EXPECT_EQ(shell, "     2" + f11(0) + f11(0) + f11(5) + f11(5) + f11(-5) + fio::f(45.0, 8, 1) + f11(1) + f11(1) +
                       f11(0) + f11(1) + f11(1) + fio::f(0.0, 8, 1));
  // Without principal values the components keep their columns (the
  // node row, before the node number takes its five leading blanks).
  const std::string bare = element_value_line(formt.at(element_layout(4, 1, 2)), {2}, {0, 0, 5, 1, 1, 0}, 4, 1,
                                              false, page);
  EXPECT_EQ(bare, "         2" + f11(0) + f11(0) + f11(5) + std::string(22 + 6, ' ') + f11(1) + f11(1) + f11(0));
}

}  // namespace
}  // namespace vk::engine
