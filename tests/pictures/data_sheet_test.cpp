// The input data sheet: every text in its place, pen and form for the short
// and the full sheet, the rows that depend on the unit and the job, and the
// reinforcement mass against a hand calculation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "pictures/data_sheet.hpp"
#include "tests/support/crown_unit.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::pictures {
namespace {

constexpr int kText = 30, kTextOff = 31, kMoment = 32, kHighlight = 33, kTestLoad = 29;

struct DataSheet : ::testing::Test {
  void SetUp() override {
    dir.install_data();
    vesint = Vesint{};
    vesrel = Vesrel{};
    vesstr = Vesstr{};
    veslop = Veslop{};
    vesnum = Vesnum{};
    zelkgenstr = Zelkgenstr{};
    qvdatas = Qvdatas{};
    test::crown_unit(vesint, vesrel);
    lstpos = Lstpos{};
    lstpos.text_pen() = kText;
    lstpos.text_off_pen() = kTextOff;
    lstpos.moment_pen() = kMoment;
    lstpos.highlight_pen() = kHighlight;
    lstpos.test_load_pen() = kTestLoad;
  }
  test::PagePicture picture() const { return test::page_picture(ui.drawing); }
  // The text on sheet line `line` at x, in pen; failing the test when there
  // is none.
  void expect(const std::string& text, float x, float line_or_y, int pen = kText, bool is_y = false) const {
    const float y = is_y ? line_or_y : 8.5f - 0.3f * line_or_y;
    const test::PagePicture held = picture();
    const test::PageText* t = held.text(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_NEAR(t->x, x, 1e-5) << text;
    EXPECT_NEAR(t->y, y, 1e-5) << text;
    EXPECT_EQ(t->pen, pen) << text;
    EXPECT_EQ(t->points, 10) << text;
  }
  test::TempDir dir;
  test::ScriptedUi ui;
};

// A crown without haunches: the fill depth on line 3 and lines 14-17 and
// 19-22 at x 8.3, nothing else.
TEST_F(DataSheet, ShortSheetOfACrown) {
  vesrel.leg_thickness_top = 220;
  vesrel.leg_thickness_bottom = 180;
  drawdata(0);
  const test::PagePicture p = picture();
  EXPECT_EQ(p.texts.size(), 9u);
  expect("Fill depth (m) = 1.000", 8.3f, 3);
  expect("Unit length (m) = 1.20", 8.3f, 14);
  expect("Width at fillets (m) = 2.40", 8.3f, 15);
  expect("Clear height (m) = 1.50", 8.3f, 16);
  expect("Slab thickness (mm) = 200", 8.3f, 17);
  expect("Height of fillet (mm) = 150", 8.3f, 19);
  expect("Width of fillet (mm) = 150", 8.3f, 20);
  expect("Leg top (mm) = 220", 8.3f, 21);
  expect("Leg bottom (mm) = 180", 8.3f, 22);
}

// The rows that depend on the unit: a U with a top slab swaps the leg
// labels (the values keep their order) and shows its drop-in panel; a box
// has one leg thickness; a haunch adds two rows; several fill depths show
// as a range.
TEST_F(DataSheet, DimensionRowsByUnit) {
  vesint.unit_type = 2;
  vesrel.leg_thickness_top = 220;
  vesrel.leg_thickness_bottom = 180;
  vesrel.base_slab_thickness = 150.4f;
  vesrel.haunch_height = 99.5f;
  veslop.multifill_flag = 1;
  veslop.fill_lowest = 1.0f;
  veslop.fill_highest = 5.0f;
  veslop.fill_increment = 0.5f;
  drawdata(0);
  expect("Leg bottom (mm) = 220", 8.3f, 21);
  expect("Leg top (mm) = 180", 8.3f, 22);
  expect("Dropin panel (mm) = 150", 8.3f, 18);
  expect("Leg haunch height (mm) = 100", 8.3f, 23);
  expect("Leg haunch width (mm) = 0", 8.3f, 24);
  // The range is wider than the column leaves room for on a 1024-pixel
  // window: measured at 10 points (an em of 13.33 pixels, each advance
  // rounded up: "Fill depth (m) = " 100 pixels, each number 36, " => " 24,
  // " / " 12) it is 244 pixels of the 1000 across the page's 10.5, so it
  // starts where it ends at the page's edge.
  expect("Fill depth (m) = 1.000 => 5.000 / 0.500", 10.5f - 244 * 10.5f / 1000, 3);
  // The full sheet's column, further left, holds it at its own place.
  ui.drawing.clear();
  drawdata(1);
  expect("Fill depth (m) = 1.000 => 5.000 / 0.500", 6.0f, 3);
  ui.drawing.clear();
  drawdata(0);

  ui.drawing.clear();
  vesint.alternate_unit = 1;  // a crown on a base slab keeps the crown's labels
  drawdata(0);
  expect("Leg top (mm) = 220", 8.3f, 21);

  ui.drawing.clear();
  vesint.unit_type = 3;
  vesrel.leg_thickness = 250;
  drawdata(0);
  expect("Leg thickness (mm) = 250", 8.3f, 21);
  EXPECT_FALSE(picture().has_text("Dropin panel (mm) = 150"));
  EXPECT_FALSE(picture().has_text("Leg top (mm) = 220"));
}

struct FullSheet : DataSheet {
  void SetUp() override {
    DataSheet::SetUp();
    zelkgenstr.project_title() = "Culvert 12";
    zelkgenstr.job_title() = "Job A";
    zelkgenstr.run_date() = "07 Mar   26";
    zelkgenstr.comment1() = "First";
    zelkgenstr.comment2() = "Second";
    zelkgenstr.designer() = "JS";
    zelkgenstr.job_path = "C:\\JOBS\\UNIT12.VES";
    vesstr.save_date = "06 Mar   26";
    vesint.design_standard = 2;
    vesint.impact_option = 2;
    vesint.design_lanes = 2;
    vesint.construction_layers = 3;
    vesint.test_loads_included = 1;
    vesnum.sway_restrained = 1;
    vesrel.earth_pressure_factor(1) = 0.6f;
    vesrel.earth_pressure_factor(2) = 0.4f;
    vesrel.lateral_compaction = 12.5f;
    vesrel.impact_max = 0.3f;
    vesrel.impact_min = 0.1f;
    vesrel.impact_a = 0.2f;
    vesrel.impact_b = 0.5f;
    vesrel.lls_max_fill = 1.5f;
    vesrel.lls_constant_fill = 0.6f;
    vesrel.lls_cutoff = 2.0f;
    vesrel.fill_cutoff_depth = 3.0f;
    vesrel.spread_factor = 1.2f;
    vesstr.construction_vehicle_file = "CONST.LOD";
    vesstr.user_vehicle_file = "T44N1.LOD";
    vesint.test_group_count(2) = 3;
    vesstr.test_group_name(2) = "Group two load set with a very long name";
    vesint.test_group_count(10) = 2;
    vesstr.test_group_name(10) = "Tenth group";
    lstpos.unit_weight = 4.26f;
  }
};

TEST_F(FullSheet, EveryTextInItsPlace) {
  drawdata(1);
  expect("Project : Culvert 12", 0.1f, 0);
  expect("Job : Job A", 6.0f, 0);
  expect(" Run Date : 07 Mar   26", 9.0f, 0);
  expect("Comment : First", 0.1f, 1);
  expect("Comment : Second", 4.0f, 1);
  expect("Designer : JS", 8.0f, 1);
  expect("File : C:\\JOBS\\UNIT12.VES", 0.1f, 2);
  expect("Analysis type :Ultimate", 8.0f, 2, kHighlight);
  expect("Save Date : 06 Mar   26", 6.0f, 2);
  expect("Design Standard : AS1597.2", 0.1f, 3);
  expect("Design Type : SINGLE", 0.1f, 4);
  expect("Project Type : Highway", 0.1f, 5);
  expect("Installation Type : Embankment", 3.0f, 5);
  expect("Sway permitted [No]", 0.1f, 6);
  expect("Nodes at sections for design are numbered", 0.1f, 8, kMoment);
  expect("Nodes at critical locations are numbered in this colour", 0.1f, 9, kHighlight);
  expect("Left leg horizontal earth pressure [ 60%]", 0.1f, 7);
  expect("Distribution : PYRAMID 2", 3.0f, 3);
  expect("Design lanes = 2", 3.0f, 4);
  expect("Construction layers = 3", 3.0f, 6);
  expect("Compaction (kPa) = 12.50", 8.3f, 11);
  expect("Construction vehicle = CONST.LOD", 6.0f, 26);
  expect("HLP / USER vehicle = T44 truck (Austroads 1992), 1 lane", 6.0f, 27);
  expect("Impact : AS1597.2", 8.3f, 3);
  expect("Maximum = 0.30", 8.3f, 4);
  expect("Minimum = 0.10", 8.3f, 5);
  expect("a = 0.20", 8.3f, 6);
  expect("b = 0.50", 9.3f, 6);
  expect("LLS : Dmax (m) = 1.50", 8.3f, 8);
  expect("Cfill = 0.60", 8.3f, 9);
  expect("Cdepth = 2.00", 9.3f, 9);
  expect("Cover to reinforcement = 30.", 8.3f, 10);
  expect("Test loads : Included", 8.3f, 14, kTestLoad);
  // Group 2's name (its first 26 characters) on line 15; group 10 is not
  // listed.
  expect("Group two load set with a", 8.3f, 15, kTestLoad);
  EXPECT_FALSE(picture().has_text("Tenth group"));
  expect("Fill (kN/m3) = 20.00", 6.0f, 4);
  expect("Subgrade (kPa/mm) = 20.00", 6.0f, 6);
  expect("Coefficient Ko = 0.50", 6.0f, 7);
  expect("Concrete (kN/m3) = 25.00", 6.0f, 8);
  expect("Unit weight (tonnes) = 4.3", 6.0f, 9);
  expect("Fill cutoff (m) = 0.00", 6.0f, 11);  // standard 2: no cutoff
  expect("Pyramid spread = 1.20", 6.0f, 12);
  // The dimension block at x 6.0.
  expect("Unit length (m) = 1.20", 6.0f, 14);
  expect("Fill depth (m) = 1.000", 6.0f, 3);
  float mass = 0;
  weightcalc(mass);
  expect("Reinforcement (kg) = " + trimmed(fio::f(mass, 8, 0)), 6.0f, 10);
}

TEST_F(FullSheet, RowsThatDependOnTheJob) {
  vesrel.earth_pressure_factor(2) = 0.505f;  // factors within 0.01: no line
  vesrel.earth_pressure_factor(1) = 0.5f;
  vesint.serviceability = 1;
  vesnum.sway_restrained = 0;
  vesint.test_loads_included = 0;
  vesint.design_standard = 1;
  vesint.design_type = 7;  // outside its table: the label alone
  vesint.rail_flag = 2;
  vesint.installation = 2;
  // A vehicle file whose description is blank: its name instead.
  std::string file = dir.read("vehicles/T44N1.LOD");
  dir.write("vehicles/BLANK.LOD", " " + file.substr(file.find('\n')));
  vesstr.user_vehicle_file = "BLANK.LOD";
  drawdata(1);
  for (const test::PageText& t : picture().texts) EXPECT_EQ(t.text.find("Left leg"), std::string::npos);
  expect("Analysis type :Serviceability", 8.0f, 2, kHighlight);
  expect("Sway permitted [Yes]", 0.1f, 6, kTextOff);
  expect("Test loads : Excluded", 8.3f, 14, kTextOff);
  expect("Fill cutoff (m) = 3.00", 6.0f, 11);
  expect("Design Standard : A.B.D.C.", 0.1f, 3);
  expect("Design Type :", 0.1f, 4);
  expect("Project Type : Multi-line rail", 0.1f, 5);
  expect("Installation Type : Trench", 3.0f, 5);
  expect("HLP / USER vehicle = BLANK.LOD", 6.0f, 27);
  // The groups' names are listed whether or not the loads are included.
  expect("Group two load set with a", 8.3f, 15, kTestLoad);
  EXPECT_TRUE(ui.errors().empty());
}

// Ten nodes 0.5 m apart; bars only at nodes 3 (outside 6 Y16, inside 5 Y12)
// and 7 (outside 8 Y12, inside 4 Y10): nodes 1-6 take node 3's, 7-10 node
// 7's.  Members 1-5 carry 2 x 2256 pi, member 6 2256 pi + 1552 pi, members
// 7-9 2 x 1552 pi (count x diameter squared): 0.25 x 0.5 x 2.5e-7 x 35680 pi
// m3 of main bars; 19 distribution bars of 12 mm at 250 over 4.5 m, both
// faces 1.2 m long: 2 x 19 x 1.2 x pi x 144 x 2.5e-7 m3; steel 77 kN/m3.
TEST(Reinforcement, GapsFilledFromTheNodeBefore) {
  vesint = Vesint{};
  vesrel = Vesrel{};
  qvdatas = Qvdatas{};
  vesint.total_nodes = 10;
  for (int i = 1; i <= 10; ++i) qvdatas.node_xy(1, i) = 0.5f * static_cast<float>(i - 1);
  vesint.bar_count(1, 3) = 6;
  vesint.bar_diameter(1, 3) = 16;
  vesint.bar_count(2, 3) = 5;
  vesint.bar_diameter(2, 3) = 12;
  vesint.bar_count(1, 7) = 8;
  vesint.bar_diameter(1, 7) = 12;
  vesint.bar_count(2, 7) = 4;
  vesint.bar_diameter(2, 7) = 10;
  vesint.distribution_bar_spacing = 250;
  vesint.distribution_bar_diameter = 12;
  vesrel.unit_length = 1.2f;
  float mass = 0;
  weightcalc(mass);
  EXPECT_NEAR(mass, 95.5663f, 2e-3);
  EXPECT_EQ(vesint.bar_count(1, 1), 0);  // the job's records stay as they are
  // A spacing of 0 (possible in a work file) counts no distribution bars.
  vesint.distribution_bar_spacing = 0;
  weightcalc(mass);
  EXPECT_NEAR(mass, 55.0451f, 2e-3);
  // No bars at all: the distribution bars alone; no nodes: nothing.
  vesint.bar_count.fill(0);
  vesint.distribution_bar_spacing = 250;
  weightcalc(mass);
  EXPECT_NEAR(mass, 0.00515723f * 77.0f * 1000.0f * 0.10204081f, 2e-3);
  vesint.total_nodes = 0;
  vesint.distribution_bar_spacing = -5;
  weightcalc(mass);
  EXPECT_EQ(mass, 0.0f);
}

}  // namespace
}  // namespace vk::pictures
