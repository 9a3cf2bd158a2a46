#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/text.hpp"
#include "design/check_services.hpp"
#include "design/fatigue_sheets.hpp"
#include "design/findings.hpp"
#include "design/page.hpp"
#include "design/report/posting.hpp"
#include "design/report/value_store.hpp"
#include "design/sheets.hpp"
#include "design/stage_checks.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "shell/services.hpp"
#include "tests/design/design_fixture.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

constexpr int k = 15;

// The texts drawn, with their pens.
struct Drawn {
  std::string text;
  float x, y;
  int pen;
};
std::vector<Drawn> texts(const test::ScriptedUi& ui) {
  std::vector<Drawn> out;
  for (const test::PageText& t : test::page_picture(ui.drawing).texts) out.push_back({t.text, t.x, t.y, t.pen});
  return out;
}
// The text drawn as `text` (a joined text is drawn padded to 120).
const Drawn* drawn(const std::vector<Drawn>& t, const std::string& text) {
  auto right_trimmed = [](const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
  for (const Drawn& d : t)
    if (right_trimmed(d.text) == right_trimmed(text)) return &d;
  return nullptr;
}
// The result points into the vector: it must outlive the statement.
const Drawn* drawn(std::vector<Drawn>&&, const std::string&) = delete;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(Cells, FaceCellIsSqueezedFromItsPattern) {
  EXPECT_EQ(face_cell(0.1234f, 4, 123.4f, 12, 16.0f, 185.0f), "0.1234 [ 123.4, 12-Y16,d=185]");
  EXPECT_EQ(face_cell(999.0f, 4, 0.0f, 0, 0.0f, 162.0f), "******* [ 0.0, 0-Y 0,d=162]");
  EXPECT_EQ(face_cell(-25.5f, 1, 141.1f, 12, 15.6f, 161.6f), "-25.5 [ 141.1, 12-Y16,d=162]");
  // Nothing that is not a number reaches a cell.
  EXPECT_EQ(face_cell(std::numeric_limits<float>::infinity(), 1, std::nanf(""), 1, 1e12f, std::nanf("")),
            "******* [*******, 1-Y**,d=***]");
}

TEST(Cells, ShearCellsAndDmin) {
  EXPECT_EQ(shear_capacity_cell(146.30972f, 0.7f, 1.0751745f, 1200.0f, 162.0f), "[ 146.3=0.70*1.075* 1200* 162.0]");
  EXPECT_EQ(dmin_cell(88.579f), "(dmin= 89)");
  EXPECT_EQ(dmin_cell(std::numeric_limits<float>::infinity()), "(dmin=****)");
  EXPECT_EQ(dmin_cell(std::nanf("")), "(dmin=****)");
  EXPECT_EQ(dmin_cell(12345.0f), "(dmin=****)");
  EXPECT_EQ(section_cell(7), "     7 ");
}

TEST(Page, CurrentTimeFromTheOneClock) {
  set_clock([] { return ClockTime{2026, 3, 7, 9, 5, 1}; });
  Ftext<32> t;
  int n = 0;
  currenttime(t, n);
  set_clock({});
  EXPECT_EQ(t.str(), "07-MAR-26     09:05:01          ");
  EXPECT_EQ(n, 22);
}

TEST(Page, CombinationLine) {
  vesint.design_standard = 2;
  const int flags[6] = {1, 1, 1, 0, 1, 0};
  const float factors[6] = {1.25f, 1.5f, 1.0f, 9.0f, 10.0f, 0};
  // Each factor with its own decimals: 1.25 is not shown as 1.3, nor 10
  // as asterisks.
  EXPECT_EQ(combination_line(flags, factors, 0, 6), "1.25*DL+1.5*FILL+1.0*EP1957+10.0*W80");
  for (const auto& [f, t] : {std::pair<float, const char*>{1.2f, "1.2"}, {1.25f, "1.25"}, {2.0f, "2.0"},
                             {0.875f, "0.875"}, {1.1f, "1.1"}, {-0.9f, "-0.9"}, {1.3333333f, "1.333"}})
    EXPECT_EQ(factor_text(f), t) << f;
  test::ScriptedUi ui;
  placecombinrep(flags, factors, 1, 6, Ftext<180>("Caption"), 3);
  ASSERT_EQ(ui.drawing.size(), 1u);  // mode 3: the caption only
  EXPECT_EQ(ui.drawing[0].text, "Caption");
  const int none[2] = {0, 0};
  placecombinrep(none, factors, 1, 2, Ftext<180>(), 0);
  EXPECT_EQ(ui.drawing.size(), 1u);
}

// Four sides of three members each: left leg nodes 1-2, slab 4-6, right
// leg 8-9, base 10-12; the corners 3 and 7 belong to no range.
void set_sides() {
  test::set_design_model();
  qvdatas.node_count = 12;
  qvdatas.result_node_count = 12;
  const int sides[4][2] = {{1, 3}, {4, 6}, {7, 9}, {10, 12}};
  for (int s = 1; s <= 4; ++s) {
    qvdatas.side_members(1, s) = sides[s - 1][0];
    qvdatas.side_members(2, s) = sides[s - 1][1];
  }
  vesint.design_section(2) = 0;
  const float shear[13] = {0, 11, -12, 99, 14, -15, 16, 98, -18, 17, 20, -21, 19};
  for (int i = 1; i <= 12; ++i) test::set_actions(i, k, 0, 0, shear[i] < 0 ? shear[i] : 0, shear[i] > 0 ? shear[i] : 0, 0);
}

TEST(Page, ShearsOfLegsAndSlabs) {
  set_sides();
  float leg = 0, slab = 0;
  vesint.unit_type = 1;
  getshearvals(k, leg, slab);
  EXPECT_EQ(leg, 18.0f);  // every leg node, the corners left out
  EXPECT_EQ(slab, 16.0f);
  vesint.design_section(5) = 1;  // a slab with a design section counts it alone
  getshearvals(k, leg, slab);
  EXPECT_EQ(slab, 15.0f);
  vesint.unit_type = 3;  // a box adds its whole base
  getshearvals(k, leg, slab);
  EXPECT_EQ(slab, 21.0f);
}

TEST(Page, SummaryLines) {
  set_sides();
  vesint.unit_type = 3;
  qvdatas.case_hdefl(k) = 1.25f;
  qvdatas.case_vdefl(k) = -3.5f;
  qvdatas.case_axial_max(k) = 123.45f;
  test::ScriptedUi ui;
  placesummary(Ftext<30>("Ultimate envelope [ 7]"), k, 7.9f, Ftext<40>("extra"), 1);
  ASSERT_EQ(ui.drawing.size(), 3u);
  EXPECT_EQ(ui.drawing[0].text, "Maximum leg shear =    18.0(kN)       Maximum slab shear =    21.0(kN)");
  EXPECT_FLOAT_EQ(static_cast<float>(ui.drawing[0].args[1]), 7.6f);
  EXPECT_EQ(ui.drawing[1].text, padded("Ultimate envelope [ 7]", 30) + "    Horizontal deflection =   1.3(mm)" +
                                    "   Vertical deflection =  -3.5(mm)  Axial force =  123.4 (kN)");  // 123.45f lies below 123.45
  EXPECT_EQ(ui.drawing[1].text.size(), 128u);
  EXPECT_EQ(ui.drawing[2].text, padded("extra", 40));
}

class Sheets : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write_system_file();
    test::set_design_model();
    zelkgenstr = Zelkgenstr{};
    zelkgenstr.project_title() = Ftext<80>("Culvert project");
    zelkgenstr.job_title() = Ftext<80>("Box 2.0 x 2.0");
    zelkgenstr.run_date() = Ftext<80>("07 Mar   26");
    zelkgenstr.job_path = Ftext<255>("C:\\jobs\\box.ves");
    zelkgenstr.comment1() = Ftext<80>("first");
    zelkgenstr.designer() = Ftext<80>("AB");
    vesstr.save_date = Ftext<80>("N/A");
    vesint.design_standard = 2;
    vesint.design_type = 1;
    vesrel.max_crack_width = 0.2f;
    vesrel.max_steel_stress = 150.0f;
    test::set_actions(2, k, -30.0f, 20.0f, -80.0f, 40.0f, 50.0f);
  }
  std::string report(const char* name) const { return dir_.read(std::string("kind4/") + name); }
  std::string header(const std::string& title) const {
    auto line = [](const char* label, const std::string& value) { return " " + std::string(label) + value + "\n"; };
    return " " + title + "\n\n" + line("        Project : ", padded("Culvert project", 80)) +
           line("            Job : ", padded("Box 2.0 x 2.0", 80)) + line("       Run Date : ", padded("07 Mar   26", 80)) +
           line("           File : ", padded("C:\\jobs\\box.ves", 80)) + line("        Comment : ", padded("first", 80)) +
           line("        Comment : ", padded("", 80)) + line("       Designer : ", padded("AB", 80)) +
           line("  Analysis type : ", "Ultimate      ") + line("      Save Date : ", padded("N/A", 80)) +
           line("Design Standard : ", "AS1597.2 ") + line("    Design Type : ", "SINGLE  ");
  }
  test::TempDir dir_;
};

TEST_F(Sheets, ShearReportAndRow) {
  vesint.shear_depth_option = 3;
  test::ScriptedUi ui;
  drawsheardesign(k, Ftext<30>("Design"), Ftext<40>(), 2, 0);
  const std::string text = report(shear_report_name);
  const std::string head = header("Shear design report") + " " + " Code for Shear : " + padded("AS1597.2 (1996)", 26) +
                           "\n\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  const std::vector<std::string> want = {"",
                                         " Section 2",
                                         " AS1597.2 (1996) (.17 sqrt(fdc)",
                                         " sqrt (fdc) = 6.3245554",
                                         " vuc = 1.0751745",
                                         " Design Shear = 80",
                                         " 0.8 * Section thickness = 159.99998",
                                         " Little d = 161.99998",
                                         " Using depth to reinforcement",
                                         " Shear reduction factor = 0.7",
                                         " Shear stress vuc = 1.0751745",
                                         " Veskaro w = 1.2",
                                         " Capacity = phi*vuc*w*d (kN) = 146.30972"};
  EXPECT_EQ(lines_of(text.substr(head.size())), want);
  const auto t = texts(ui);
  const Drawn* cell = drawn(t, "[ 146.3=0.70*1.075* 1200* 162.0]");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->pen, lstpos.text_pen());
  EXPECT_FLOAT_EQ(cell->x, 6.9f);
  EXPECT_FLOAT_EQ(cell->y, 6.65f);
  EXPECT_NE(drawn(t, "(dmin= 89)"), nullptr);
  EXPECT_NE(drawn(t, "Shear to AS1597.2"), nullptr);
  const Drawn* type = drawn(t, "Analysis type :Ultimate      ");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->pen, lstpos.highlight_pen());
}

// The fatigue check of concrete shear works its vuc as the shear check
// does: the face in tension under the moment and the least axial force
// with its sign.  Node 2 sags only (+5 to +20 kNm) with 80 kN and a
// tension of 50 kN, under AS1597.2 (2013) with d (162 mm, option 3).  By
// hand: the inside face's 10 N12 (110 mm^2) on its own 164 mm, p = 1100 /
// (1200 x 164) = 0.0055894; vb = (0.018334 + p) x 4.98 sqrt 40 = 0.75353;
// M / (0.7 V d) = 20 / (0.7 x 80 x 0.162) = 2.2046, Sm = 4 / 3.2046, Smvb =
// 0.94053 (under 0.374 sqrt 40); Fd = 40 / 162 + 0.8 = 1.04691; x = -50 /
// 480, Fn = sqrt(x^2 + 0.25) + 0.5 - x = 1.11490 (a compression of 50 kN
// would give 0.90657); vuc = Fd Smvb / Fn = 0.88317 MPa.  c1 = (100 x 1100
// / (162 x 1200))^(1/3) = 0.82711, permitted = 0.54 vuc c1 x 162 x 1.2 =
// 76.68 kN for both shears: the 80 kN fails.  The outside face's 12 N16
// would have given more.
TEST_F(Sheets, ConcreteShearFatigueTakesTheShearChecksVucInTension) {
  check_services() = program_check_services();
  vesint.shear_code = 3;
  vesint.shear_depth_option = 3;
  vesint.beta_option = 0;
  vesint.total_nodes = 3;
  test::set_actions(2, k, 5.0f, 20.0f, -80.0f, 40.0f, -50.0f);
  test::ScriptedUi ui;
  start_sheet_findings();
  drawfatiguedesignoo(k, Ftext<30>("Design"), Ftext<40>(), 3, 0);
  const std::string text = report("Fatigue-Report-Shear.txt");
  const auto values = [&](const std::string& label) {
    std::vector<double> out;
    for (std::size_t at = text.find("\n " + label); at != std::string::npos; at = text.find("\n " + label, at + 1))
      out.push_back(std::stod(text.substr(at + 2 + label.size())));
    return out;
  };
  const double d = 162.0, p = 1100.0 / (1200.0 * 164.0), vb = (0.018334 + p) * 4.98 * std::sqrt(40.0);
  const double smvb = 4.0 / (20.0 / (0.7 * 80.0 * 0.162) + 1.0) * vb, fd = 40.0 / d + 0.8;
  const double x = -50.0 / (6.0 * 80.0), fn = std::sqrt(x * x + 0.25) + 0.5 - x;
  const double vuc = fd * smvb / fn, c1 = std::cbrt(100.0 * 1100.0 / (d * 1200.0));
  EXPECT_NEAR(vuc, 0.88317, 1e-5);
  EXPECT_NEAR(0.54 * vuc * c1 * d * 1.2, 76.68, 0.01);
  for (double v : values("vuc                     = ")) EXPECT_NEAR(v, vuc, 1e-5);
  // Each face's own value, then the inside (tension) face's for both.
  const std::vector<double> full = values("                   fatv = ");
  ASSERT_EQ(full.size(), 2u) << text;
  EXPECT_GT(full[0], full[1]);
  EXPECT_NEAR(full[1], 0.54 * vuc * c1 * d * 1.2, 2e-3);
  const std::vector<double> adopted = values("Permitted for V- and V+ = ");
  ASSERT_EQ(adopted.size(), 1u) << text;
  EXPECT_NEAR(adopted[0], 76.68, 0.01);
  const std::vector<std::string> lines = failure_lines("fatigue (concrete shear)", sheet_findings());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("outside face V* 80.0 kN exceeds its permitted fatigue shear 76.7 kN"), std::string::npos)
      << lines[0];
}

TEST_F(Sheets, ShearAtItsCapacityIsHighlightedAndNoDepthShowsStars) {
  test::set_actions(2, k, -30.0f, 20.0f, -146.30972f, 40.0f, 50.0f);
  {
    test::ScriptedUi ui;
    drawsheardesign(k, Ftext<30>("Design"), Ftext<40>(), 2, 0);
    const auto t = texts(ui);
    const Drawn* v = drawn(t, "  146.3");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->pen, lstpos.highlight_pen());
  }
  vesint.cover = 195;
  for (int code : {1, 2, 3, 4}) {
    test::ScriptedUi ui;
    drawsheardesign(k, Ftext<30>("Design"), Ftext<40>(), code, 0);
    const auto t = texts(ui);
    EXPECT_NE(drawn(t, "(dmin=****)"), nullptr) << code;
    const std::string text = report(shear_report_name);
    EXPECT_NE(text.find(" Effective depth not positive\n"), std::string::npos) << code;
    EXPECT_NE(text.find(" Capacity = phi*vuc*w*d (kN) = 0\n"), std::string::npos) << code;
    EXPECT_EQ(text.find(" *\n"), std::string::npos) << code;  // no value that is not a number
  }
}

TEST_F(Sheets, CrackAndStressSheetsPenByLimit) {
  // Limits exactly at the inside values: highlighted.
  vesrel.max_crack_width = 0.18420982f;
  for (int kind : {1, 2}) {
    test::ScriptedUi ui;
    drawcrackstressdesign(k, Ftext<30>("Design"), Ftext<40>(), kind);
    const auto t = texts(ui);
    const std::string in = kind == 1 ? "0.1842 [ 20.0, 10-Y12,d=164]" : "120.1 [ 20.0, 10-Y12,d=164]";
    const std::string out = kind == 1 ? "0.1223 [ 30.0, 12-Y16,d=162]" : "86.5 [ 30.0, 12-Y16,d=162]";
    const Drawn* a = drawn(t, in);
    const Drawn* b = drawn(t, out);
    ASSERT_NE(a, nullptr) << kind;
    ASSERT_NE(b, nullptr) << kind;
    EXPECT_EQ(a->pen, kind == 1 ? lstpos.highlight_pen() : lstpos.text_pen());
    EXPECT_EQ(b->pen, lstpos.text_pen());
    EXPECT_FLOAT_EQ(a->x, 5.5f);
    EXPECT_FLOAT_EQ(b->x, 8.0f);
    const std::string text = report(kind == 1 ? crack_width_report_name : reo_stress_report_name);
    const std::string head = header(kind == 1 ? "Crack width check" : "Reinforcement stress check") + "\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(head.size(), 12), "\n Section 2\n");
  }
  vesint.bar_count(1, 2) = 0;
  test::ScriptedUi ui;
  drawcrackstressdesign(k, Ftext<30>("Design"), Ftext<40>(), 1);
  const auto t = texts(ui);
  const Drawn* none = drawn(t, "******* [ 30.0, 0-Y16,d=162]");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->pen, lstpos.highlight_pen());
}

TEST_F(Sheets, BendingSheet) {
  test::ScriptedUi ui;
  vesint.min_steel_area = 300;
  drawbendingdesign(k, Ftext<30>("Design"), Ftext<40>(), 0);
  const auto t = texts(ui);
  const Drawn* in = drawn(t, "20.0 [ 69.1, 10-Y12,d=164]");
  const Drawn* out = drawn(t, "-30.0 [ 141.1, 12-Y16,d=162]");
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->pen, lstpos.text_pen());
  EXPECT_EQ(out->pen, lstpos.text_pen());
  const std::string text = report(bending_report_name);
  const std::string head = header("Bending design report") + "\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find(" Factored capac.= 141.11998\n"), std::string::npos);
  // A capacity exactly equal to the moment is highlighted.
  test::ScriptedUi at;
  place5vala(2, 69.1f, 69.1f, -30.0f, 141.1f, 4.2f, 6.65f, 164.0f, 162.0f);
  const auto held = texts(at);
  const Drawn* equal = drawn(held, "69.1 [ 69.1, 10-Y12,d=164]");
  ASSERT_NE(equal, nullptr);
  EXPECT_EQ(equal->pen, lstpos.highlight_pen());
}

// A face carrying its moment many times over on 60 N12 (ku 0.57 by strain
// compatibility, the steel short of yield) is not ductile: the sheet's
// findings name its ku over the limit, and its report shows the steel
// stress; the outside face, lightly reinforced, passes as before.
TEST_F(Sheets, BendingSheetNamesAFaceOverTheKuLimit) {
  vesint.min_steel_area = 300;
  vesint.bar_count(2, 2) = 60;
  test::ScriptedUi ui;
  drawbendingdesign(k, Ftext<30>("Design"), Ftext<40>(), 0);
  const std::vector<std::string> lines = failure_lines("bending", sheet_findings());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("bending: section 2 fails: inside face ku 0.57 exceeds its limit 0.40", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].find("outside"), std::string::npos) << lines[0];
  const std::string text = report(bending_report_name);
  EXPECT_NE(text.find("capacity by strain compatibility"), std::string::npos);
  EXPECT_NE(text.find(" Steel stress   = "), std::string::npos);
  EXPECT_NE(text.find("k exceeds the limit 0.40"), std::string::npos);

  // The summary report marks that face's moment red, as the sheet and the
  // verdict do, though it is within its capacity; the outside face's not.
  reset_report_store();
  dir_.write("kind1/Veskaro_Parameter_List.txt", "Unused,1,,,placeholder,\nM*SMin01,2,,,m,\nM*SMou01,3,,,m,\n");
  int flag = -1;
  readvaluelist(flag);
  ASSERT_EQ(flag, 0);
  vesint.html_mode = 1;
  drawbendingdesign(k, Ftext<30>("Design"), Ftext<40>(), 0);
  vesint.html_mode = 0;
  EXPECT_EQ(ipsextender.red_flag(igsp("M*SMin01")), 1);
  EXPECT_EQ(ipsextender.red_flag(igsp("M*SMou01")), 0);
  reset_report_store();
}

// Under 28 MPa the stress block is no deeper than 0.85 of the neutral axis:
// f'c 25 with 26 N12 inside at d 164 over 1.2 m has ku 0.402 (by hand,
// 2860 x 500 / (0.85 x 25 x 0.85 x 1200 x 164)), over the limit, though
// its capacity (0.8 x 193.6 kNm) carries the 20 kNm many times over.
TEST_F(Sheets, BendingSheetTakesTheStressBlocksTopBelow28MPa) {
  vesint.concrete_grade = 25;
  vesint.bar_count(2, 2) = 26;
  test::ScriptedUi ui;
  drawbendingdesign(k, Ftext<30>("Design"), Ftext<40>(), 0);
  const std::vector<std::string> lines = failure_lines("bending", sheet_findings());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("bending: section 2 fails: inside face ku 0.402 exceeds its limit 0.400", 0), 0u) << lines[0];
}

// A construction stage holds the faces it bends to the neutral-axis limit as
// the bending check does: 60 N12 inside at d 164 over 1.2 m (ku 0.57 by
// strain compatibility, as above) carry the stage's 20 kNm sagging many
// times over, and still fail under it, the design envelope aside.
TEST_F(Sheets, AConstructionStageHoldsTheFacesItBendsToTheKuLimit) {
  vesint.bar_count(2, 2) = 60;
  vesrel.construction_layer_thickness() = 1.0f;
  vesint.construction_layers = 0;
  check_services().stage_envelope = [](int, std::string& name) {
    name = "Stage 1 - no fill";
    test::set_actions(2, k, 0.0f, 20.0f, -10.0f, 10.0f, 0.0f);
    return true;
  };
  test::ScriptedUi ui;
  const std::vector<StageFindings> stages = check_construction_stages();
  check_services() = program_check_services();
  ASSERT_EQ(stages.size(), 1u);
  const std::vector<std::string> lines = stage_failure_lines(stages);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("section 2 fails: inside face ku 0.57 exceeds its limit 0.40"), std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[0].find("M*"), std::string::npos) << lines[0];
}

// A negative count of construction layers is its layers without the stage
// at no fill: the run forms stages 2 to |n| + 1, and those are the stages
// checked (stage 1, which no loading forms, is not reported unchecked).
TEST_F(Sheets, ANegativeLayerCountChecksTheStagesTheRunForms) {
  vesrel.construction_layer_thickness() = 1.0f;
  vesint.construction_layers = -2;
  std::vector<int> asked;
  check_services().stage_envelope = [&asked](int u, std::string& name) {
    asked.push_back(u);
    name = "Stage " + std::to_string(u);
    test::set_actions(2, k, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f);
    return true;
  };
  test::ScriptedUi ui;
  const std::vector<StageFindings> stages = check_construction_stages();
  check_services() = program_check_services();
  EXPECT_EQ(asked, (std::vector<int>{2, 3}));
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].stage, 2);
  EXPECT_TRUE(stages[0].checked);
  EXPECT_EQ(stages[1].stage, 3);
}

TEST_F(Sheets, NoDesignSectionsGiveTheMessageAndTheHeaderOnly) {
  vesint.design_section(2) = 0;
  test::ScriptedUi ui;
  drawbendingdesign(k, Ftext<30>("Design"), Ftext<40>(), 0);
  drawsheardesign(k, Ftext<30>("Design"), Ftext<40>(), 1, 2);
  drawcrackstressdesign(k, Ftext<30>("Design"), Ftext<40>(), 2);
  ASSERT_EQ(ui.messages.size(), 3u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.kind, "info");
    EXPECT_EQ(m.caption, "Design");
    EXPECT_EQ(m.text, "No sections for design specified");
  }
  EXPECT_EQ(report(bending_report_name), header("Bending design report") + "\n");
  EXPECT_EQ(report(reo_stress_report_name), header("Reinforcement stress check") + "\n");
  // Code 1 adds the factors line, its stored text as it stands.
  EXPECT_EQ(report(shear_report_name), header("Shear design report") + "  Code for Shear : " +
                                           padded("AS3600 Cl 8.2.7", 26) + "\n" + "  AS3600 factors : " +
                                           "Calculate B2 && set B3 =" + "\n\n");
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The rows the shear and bending sheets post while the summary report is
// built: a capacity exactly at V* is highlighted on the sheet but not red
// in the report; outside the report nothing is posted.
TEST_F(Sheets, RowsPostedOnlyWhileTheReportIsBuilt) {
  reset_report_store();
  std::string list = "Unused,1,,,placeholder,\nV*SM01,2,,,v,\noVu01,3,,,c,\nNumDesgn,4,,,n,\nM*SMin01,5,,,m,\n";
  for (int r = 1; r <= 20; ++r) list += numbered_key("Node", r) + "," + std::to_string(10 + r) + ",,,node,\n";
  dir_.write("kind1/Veskaro_Parameter_List.txt", list);
  int flag = -1;
  readvaluelist(flag);
  ASSERT_EQ(flag, 0);
  test::set_actions(2, k, -30.0f, 20.0f, -146.30972f, 40.0f, 50.0f);
  vesint.shear_depth_option = 3;
  test::ScriptedUi ui;
  drawsheardesign(k, Ftext<30>("Design"), Ftext<40>(), 2, 0);
  EXPECT_EQ(getigsp("V*SM01"), 0.0f);
  putigspn("Node02", 7.0f);  // left by an earlier report over more sections
  vesint.html_mode = 1;
  drawsheardesign(k, Ftext<30>("Design"), Ftext<40>(), 2, 0);
  drawbendingdesign(k, Ftext<30>("Design"), Ftext<40>(), 0);
  vesint.html_mode = 0;
  EXPECT_FLOAT_EQ(getigsp("V*SM01"), 146.30972f);
  EXPECT_FLOAT_EQ(getigsp("oVu01"), 146.30972f);
  EXPECT_EQ(ipsextender.red_flag(igsp("V*SM01")), 0);
  EXPECT_EQ(getigsp("Node01"), 2.0f);
  EXPECT_EQ(getigsp("Node02"), 0.0f);
  EXPECT_EQ(getigsp("NumDesgn"), 1.0f);
  EXPECT_EQ(getigsp("M*SMin01"), 20.0f);
  reset_report_store();
}

// The crack width and reinforcement stress sheets post each row's
// magnitudes while the summary report is built, red at or over the job's
// limit as the sheet highlights them (by hand: the inside face's 0.17949
// mm and 116.975 MPa, the outside face's 0.12177 mm and 86.045 MPa); a
// summary report without them showed none of the values its closing line
// names as failing.
TEST_F(Sheets, CrackAndStressRowsPostedRedAtOrOverTheLimit) {
  reset_report_store();
  std::string list = "Unused,1,,,placeholder,\n";
  int slot = 2;
  for (const char* stem : {"CWidin", "CWidou", "RStrin", "RStrou"})
    list += numbered_key(stem, 1) + "," + std::to_string(slot++) + ",,,row,\n";
  dir_.write("kind1/Veskaro_Parameter_List.txt", list);
  int flag = -1;
  readvaluelist(flag);
  ASSERT_EQ(flag, 0);
  auto red = [](const char* stem) { return ipsextender.red_flag(igsp(numbered_key(stem, 1))) == 1; };
  test::ScriptedUi ui;
  drawcrackstressdesign(k, Ftext<30>("Design"), Ftext<40>(), 1);
  EXPECT_EQ(getigsp("CWidin01"), 0.0f);  // not while no report is built
  vesrel.max_crack_width = 0.18420982f;  // the inside width itself
  vesrel.max_steel_stress = 116.0f;
  vesint.html_mode = 1;
  drawcrackstressdesign(k, Ftext<30>("Design"), Ftext<40>(), 1);
  drawcrackstressdesign(k, Ftext<30>("Design"), Ftext<40>(), 2);
  vesint.html_mode = 0;
  EXPECT_NEAR(getigsp("CWidin01"), 0.18420982f, 1e-6f);
  EXPECT_NEAR(getigsp("CWidou01"), 0.12234939f, 1e-6f);
  EXPECT_NEAR(getigsp("RStrin01"), 120.14678f, 1e-3f);
  EXPECT_NEAR(getigsp("RStrou01"), 86.47962f, 1e-3f);
  EXPECT_TRUE(red("CWidin"));
  EXPECT_FALSE(red("CWidou"));
  EXPECT_TRUE(red("RStrin"));
  EXPECT_FALSE(red("RStrou"));
  reset_report_store();
}

}  // namespace
}  // namespace vk
