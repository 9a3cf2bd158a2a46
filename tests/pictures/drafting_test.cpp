// The drafting sheet of a crown unit: its outline, dimensions, bars, laps,
// distribution bars and labels on the page, worked out by hand for a crown
// 2.4 m wide and 1.5 m high (legs 175, slab 200, fillets 150 by 150): with
// the 500 mm margin the outline runs from (500, 500) to (3250, 2200) mm, at
// s = 5.6 / 2750 page units per mm; and the Drafting command's road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "shell/template_module.hpp"
#include "pictures/drafting.hpp"
#include "pictures/outlines.hpp"
#include "tests/support/crown_unit.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::pictures {
namespace {

constexpr int kOutline = 1;
constexpr float s = 5.6f / 2750.0f;

struct Drafting : ::testing::Test {
  void SetUp() override {
    vesint = Vesint{};
    vesrel = Vesrel{};
    qvdatas = Qvdatas{};
    zelkgenstr = Zelkgenstr{};
    test::crown_unit(vesint, vesrel);
    lstpos = Lstpos{};
    lstpos.outline_pen() = kOutline;
    vesint.cover = 30;
    vesint.min_lap_length = 250;
    vesint.bar_cutoff = 0.3f;
    vesint.distribution_bar_spacing = 300;
    vesint.distribution_bar_diameter = 12;
    vesint.fillet_bar_spacing = 200;
    vesint.fillet_bar_diameter = 12;
    vesint.concrete_grade = 40;
  }
  test::PagePicture picture() const { return test::page_picture(ui.drawing); }
  void expect_text(const std::string& text, float x, float y, float angle = 0.0f) const {
    const test::PagePicture held = picture();
    const test::PageText* t = held.text(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_NEAR(t->x, x, 1e-4) << text;
    EXPECT_NEAR(t->y, y, 1e-4) << text;
    EXPECT_EQ(t->angle, angle) << text;
    EXPECT_EQ(t->points, 9) << text;
    EXPECT_EQ(t->pen, kOutline) << text;
  }
  test::ScriptedUi ui;
};

TEST_F(Drafting, OutlinePointsWithTheMargin) {
  const DraftOutline o = draft_outline();
  EXPECT_EQ(o.overall_width, 2750.0f);
  EXPECT_EQ(o.overall_height, 1700.0f);
  const float want[13][2] = {{500, 500},   {500, 2200},  {3250, 2200}, {3250, 500},  {3075, 500},
                             {3075, 1850}, {3075, 1850}, {2925, 2000}, {825, 2000},  {675, 1850},
                             {675, 1850},  {675, 500},   {500, 500}};
  for (std::size_t k = 0; k < 13; ++k) {
    EXPECT_EQ(o.x[k], want[k][0]) << k;
    EXPECT_EQ(o.y[k], want[k][1]) << k;
  }
  // A leg haunch lies within the leg's top thickness (175 mm where the
  // fillet starts), thinning the leg below it to 125 mm, as the unit's
  // outline draws it: the overall width stays 2400 + 2 x 175, the inner
  // width at the haunch ends the width, and the haunch starts 50 mm out
  // from the fillet's foot on each side.
  vesrel.haunch_width = 50;
  vesrel.haunch_height = 100;
  const DraftOutline h = draft_outline();
  EXPECT_EQ(h.overall_width, 2750.0f);
  EXPECT_EQ(h.x[6] - h.x[9], 2400.0f);
  EXPECT_EQ(h.x[6], 500.0f + 2750.0f - 175.0f);
  EXPECT_EQ(h.x[5], h.x[6] + 50.0f);
  EXPECT_EQ(h.y[5], 500.0f + 1250.0f);
  EXPECT_EQ(h.x[9], 500.0f + 175.0f);
  EXPECT_EQ(h.x[10], h.x[9] - 50.0f);
  // The outline of the main screen's picture has the same points (its
  // origin at the outer foot, without the margin).
  const auto p = crown_profile();
  for (std::size_t k = 0; k < 13; ++k) {
    EXPECT_EQ(h.x[k] - 500.0f, p[k].x) << k;
    EXPECT_EQ(h.y[k] - 500.0f, p[k].y) << k;
  }
}

TEST_F(Drafting, SheetDimensionsByHand) {
  draftcrown(5.6f);
  const test::PagePicture p = picture();
  // The outline first, P0 to P12.
  ASSERT_GE(p.lines.size(), 12u);
  EXPECT_NEAR(p.lines[0].x1, 500 * s + 0.1f, 1e-4);
  EXPECT_NEAR(p.lines[0].y2, 2200 * s + 0.1f, 1e-4);
  EXPECT_EQ(p.lines[0].pen, kOutline);
  // The clear width at the feet, centred 0.15 below them, arrows inside.
  expect_text("2400", 3.768182f, 1.068182f);
  EXPECT_TRUE(p.has_line(1.474545f, 0.968182f, 6.361818f, 0.968182f));
  EXPECT_TRUE(p.has_line(1.474545f, 0.968182f, 1.574545f, 0.993182f));  // the head at a, base inwards
  expect_text("2750", (500 * s + 3250 * s) / 2.0f + 0.1f - 0.15f, 500 * s + 0.1f - 0.4f + 0.1f);
  // The leg's top thickness at the haunch end: arrows outside, its number
  // after the right end.
  expect_text("175", 7.018182f, 3.817273f);
  EXPECT_TRUE(p.has_line(6.061818f, 3.717273f, 6.361818f, 3.717273f));
  EXPECT_TRUE(p.has_line(7.018182f, 3.717273f, 6.718182f, 3.717273f));
  // Heights on the left, turned: overall and clear centred, the slab with
  // its number above.
  expect_text("1700", 500 * s + 0.1f - 0.4f - 0.07f, (500 * s + 2200 * s) / 2.0f + 0.1f - 0.2f, 90.0f);
  expect_text("1500", 500 * s + 0.1f - 0.15f - 0.07f, (500 * s + 2000 * s) / 2.0f + 0.1f - 0.2f, 90.0f);
  expect_text("200", 0.898182f, 4.88f, 90.0f);
  EXPECT_TRUE(p.has_line(0.968182f, 4.172727f - 0.3f, 0.968182f, 4.172727f));
  // The bar cut-off above the top face and the lap of 250 (under 300: its
  // number at its end).
  expect_text("855", 1.838727f, 4.98f);
  expect_text("250", 3.159273f, 4.78f);
  EXPECT_TRUE(p.has_line(2.350182f - 0.3f, 4.68f, 2.350182f, 4.68f));
  // The left outer bar (C3): up the leg and along the top to the cut-off.
  EXPECT_TRUE(p.has_line(1.179273f, 1.179273f, 1.179273f, 4.518909f));
  EXPECT_TRUE(p.has_line(1.179273f, 4.518909f, 2.859273f, 4.518909f));
}

TEST_F(Drafting, LapsOfThreeHundredAndMoreAreCentred) {
  vesint.min_lap_length = 400;
  draftcrown(5.6f);
  expect_text("400", 2.302f, 4.78f);
  EXPECT_TRUE(picture().has_line(2.044727f, 4.68f, 2.859273f, 4.68f));
}

// The dimension routines alone: a length of 1234.6 is 1235, a length of 0
// draws nothing.
TEST_F(Drafting, DimensionNumbersRounded) {
  horizdimenc(0, 0, 1000, 0, 0.001f, 0.0f, 0.0f, 1234.6f, 5);
  vertidimene(0, 0, 0, 1000, 0.001f, 0.0f, 0.0f, 0.0f, 5);
  horizdimene(0, 0, 1000, 0, 0.001f, 0.0f, 0.0f, 0.0f, 5);
  const test::PagePicture p = picture();
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0].text, "1235");
  EXPECT_EQ(p.texts[0].pen, 5);
  EXPECT_EQ(p.lines.size(), 1u + 5u + 5u);
}

TEST_F(Drafting, DistributionBarsAlongALine) {
  struct Case {
    float length, spacing;
    std::vector<float> at;
  };
  const Case cases[] = {
      {1.0f, 0.25f, {0, 0.25f, 0.5f, 0.75f, 1.0f}},
      {1.0f, 0.4f, {0, 1.0f / 3, 2.0f / 3, 1.0f}},  // 2 spaces would leave 0.2
      {0.2f, 0.4f, {0, 0.2f}},                       // shorter than the spacing
      {1.0f, 0.0f, {0, 1.0f}},                       // no spacing: the two ends
      {1.0f, -1.0f, {0, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " by " << c.spacing);
    ui.drawing.clear();
    int count = 3;
    float qx = -1, qy = -1;
    distribbar2(2.0f, 1.0f, 2.0f + c.length, 1.0f, c.spacing, count, qx, qy);
    const test::PagePicture p = picture();
    ASSERT_EQ(p.circles.size(), c.at.size());
    EXPECT_EQ(count, 3 + static_cast<int>(c.at.size()));
    for (std::size_t k = 0; k < c.at.size(); ++k) {
      EXPECT_NEAR(p.circles[k].x, 2.0f + c.at[k], 1e-5);
      EXPECT_EQ(p.circles[k].r, 0.003f);
    }
    EXPECT_NEAR(qx, 2.0f + c.at[1], 1e-5);
    EXPECT_EQ(qy, 1.0f);
  }
  ui.drawing.clear();
  int count = 0;
  distribbar1(1.0f, 1.0f, 0.5f, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(picture().circles.size(), 1u);
}

TEST_F(Drafting, LabelsAndTheirLeaders) {
  horizlabelright(1.0f, 1.0f, "C2 - 45 - N 12 - S( 5089)   ", 28, 9, 1);
  const test::PagePicture p = picture();
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0].text, "C2 - 45 - N 12 - S( 5089)   ");
  EXPECT_NEAR(p.texts[0].x, 1.3f, 1e-5);
  EXPECT_NEAR(p.texts[0].y, 1.1f, 1e-5);
  EXPECT_TRUE(p.has_line(1.0f, 1.0f, 1.3f, 1.0f));          // the leader
  EXPECT_TRUE(p.has_line(1.0f, 1.0f, 1.1f, 1.025f));         // the head pointing left
  EXPECT_TRUE(p.has_line(1.25f, 0.8f, 1.275f, 0.9f));        // the marker's lower head, down
  EXPECT_TRUE(p.has_line(1.25f, 1.2f, 1.275f, 1.1f));        // its upper head, up
  EXPECT_TRUE(p.has_line(1.25f, 0.9f, 1.25f, 1.1f));
  EXPECT_EQ(p.lines.size(), 1u + 3u + 3u + 3u + 1u);
  ui.drawing.clear();
  vertilabelright(2.0f, 3.0f, "C4", 2, 9, -1.0f);
  const test::PagePicture q = picture();
  EXPECT_TRUE(q.has_line(2.0f, 3.0f, 2.0f, 2.5f));
  EXPECT_TRUE(q.has_line(2.0f, 2.5f, 2.2f, 2.5f));
  EXPECT_TRUE(q.has_line(2.0f, 3.0f, 2.025f, 2.9f));  // pointing up at the bar
  ASSERT_EQ(q.texts.size(), 1u);
  EXPECT_NEAR(q.texts[0].x, 2.2f, 1e-5);
  EXPECT_NEAR(q.texts[0].y, 2.6f, 1e-5);
}

TEST_F(Drafting, LabelTexts) {
  EXPECT_EQ(setdislabel(45), "C2 - 45 - N 12 - S( 5089)   ");  // 45 x pi x 144 / 4 = 5089.4
  // Fillet bars: 1200 / 200 = 6 of 12 mm, 678.6 mm2; without a spacing the
  // count and area stay placeholders, the diameter is written.
  EXPECT_EQ(setupc4(), "C4 - 6 - N 12 - Z( 679)     ");
  vesint.fillet_bar_spacing = 0;
  EXPECT_EQ(setupc4(), "C4 - xxxx - N 12 - Z(xxxxxx)");
  // A range without design sections keeps every placeholder.
  vesnum.side_end(2) = 3;
  vesnum.side_end(3) = 9;
  vesnum.side_end(4) = 11;
  vesint.design_section.fill(0);
  EXPECT_EQ(setupc5(), "C5 - xxxx - Nxxx - S(xxxxxx)");
  std::string t = "C1 - xxxx - Nxxx - S(xxxxxx)";
  t.resize(80, ' ');
  expandsteel(t, 10, 16.0f);  // 2010.6 mm2
  EXPECT_EQ(t.substr(0, 28), "C1 - xxxx - Nxxx - S(  2011)");
}

// Equal areas in a range: the first section's bars; nothing beyond the area
// given.
TEST_F(Drafting, SearchBar) {
  vesint.design_section.fill(0);
  vesint.design_section(2) = vesint.design_section(5) = vesint.design_section(7) = 1;
  vesint.bar_count(2, 2) = 4, vesint.bar_diameter(2, 2) = 20;   // 1256.6 mm2
  vesint.bar_count(2, 5) = 16, vesint.bar_diameter(2, 5) = 10;  // 1256.6 mm2
  vesint.bar_count(2, 6) = 40, vesint.bar_diameter(2, 6) = 20;  // no design section
  vesint.bar_count(2, 7) = 2, vesint.bar_diameter(2, 7) = 12;
  int count = 0;
  float diameter = 0, area = 0;
  searchbar(1, 7, 2, count, diameter, area);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(diameter, 20.0f);
  EXPECT_NEAR(area, 1256.636f, 1e-2);
  searchbar(7, 7, 2, count, diameter, area);  // a smaller area leaves them
  EXPECT_EQ(count, 4);
}

// Nodes 3 to 9 along the slab at x 0, 0.4, ... 2.4 m; the legs at x 0 and
// 2.4.  With a lap of 250 the widened middle third runs from 0.55 to 1.85:
// lo is the node before the first beyond 0.55 (node 4), hi the first
// beyond 1.85 (node 8).  A lap of 1000 on this span finds neither: the top
// of the left leg and the end of the slab.
TEST_F(Drafting, MiddleOfTheSlab) {
  vesnum.side_end(2) = 3;
  vesnum.side_end(3) = 9;
  vesnum.side_end(4) = 11;
  for (int i = 1; i <= 11; ++i) qvdatas.node_xy(1, i) = i <= 3 ? 0.0f : i >= 9 ? 2.4f : 0.4f * static_cast<float>(i - 3);
  int lo = -1, hi = -1;
  getmiddle(lo, hi);
  EXPECT_EQ(lo, 4);
  EXPECT_EQ(hi, 8);
  vesint.min_lap_length = 1000;
  getmiddle(lo, hi);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 9);
}

// The reinforcement of the whole crown: the six labels with the bars of
// their design sections, and the no-fillet case keeps the C4 label without
// drawing fillet bars.
TEST_F(Drafting, ReinforcementOfTheCrown) {
  int type = 1;
  ASSERT_TRUE(setnum(type));
  ASSERT_TRUE(setcam(type));
  const auto& se = vesnum.side_end;
  vesint.design_section.fill(0);
  auto bars = [](int node, int out_count, float out_d, int in_count, float in_d) {
    vesint.design_section(node) = 1;
    vesint.bar_count(1, node) = out_count, vesint.bar_diameter(1, node) = out_d;
    vesint.bar_count(2, node) = in_count, vesint.bar_diameter(2, node) = in_d;
  };
  bars(2, 6, 16, 5, 12);                           // a leg: C3 outside, C1 inside
  bars((se(2) + se(3)) / 2, 8, 20, 7, 16);         // mid-slab: C6 outside, C5 inside
  draftcrown(5.6f);
  const test::PagePicture p = picture();
  for (const char* label : {"C1 - 5 - N 12 - S( 565)", "C3 - 6 - N 16 - L( 1206)", "C5 - 7 - N 16 - S( 1407)",
                            "C6 - 8 - N 20 - S( 2513)", "C4 - 6 - N 12 - Z( 679)"})
    EXPECT_NE(p.text(label), nullptr) << label;
  // C2 counts every distribution bar drawn.
  int circles = 0;
  for (const test::PageCircle& c : p.circles) circles += c.r == 0.003f;
  EXPECT_GT(circles, 20);
  const long area = std::lround(static_cast<float>(circles) * 3.14159f * 144.0f * 0.25f);
  EXPECT_NE(p.text("C2 - " + std::to_string(circles) + " - N 12 - S( " + std::to_string(area) + ")"), nullptr);
  // The left fillet bar's end leg: E = 115 s in from P9, from c - E - T to
  // c - E above it (r = 1), T = 200 s.
  const float x9 = 675 * s + 0.1f, y9 = 1850 * s + 0.1f, c = 30 * s, E = 115 * s, T = 200 * s;
  EXPECT_TRUE(p.has_line(x9 - E, y9 + c - E - T, x9 - E, y9 + c - E));

  ui.drawing.clear();
  vesrel.fillet_width = 0;  // a fillet of no width: no fillet bars, the label still written
  draftcrown(5.6f);
  const test::PagePicture q = picture();
  EXPECT_NE(q.text("C4 - 6 - N 12 - Z( 679)"), nullptr);
  EXPECT_FALSE(q.has_line(x9 - E, y9 + c - E - T, x9 - E, y9 + c - E));
}

// The command: a unit other than a crown is refused; a crown is drawn on
// the main window, the option panel offered, the sheet printed on its
// first row, and the main screen drawn again.
TEST_F(Drafting, TheCommand) {
  test::TempDir dir;
  dir.install_data();
  vesint.unit_type = 3;
  draftingmodule();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, "error");
  EXPECT_EQ(ui.messages[0].caption, "Drafting Error");
  EXPECT_EQ(ui.messages[0].text, "Drafting not currently available for this unit type");
  EXPECT_TRUE(ui.drawing.empty());
  EXPECT_TRUE(ui.panels.empty());

  vesint.unit_type = 1;
  ui.messages.clear();
  ui.panel(2);  // Close
  draftingmodule();
  ASSERT_EQ(ui.panels.size(), 1u);
  const PanelCall& panel = ui.panels[0];
  EXPECT_EQ(panel.title, "Select an option for the drafting module");
  EXPECT_EQ(panel.width, 140);
  ASSERT_EQ(panel.n, 3);
  EXPECT_EQ(trimmed(panel.prompts[0]), "Print current diagram");
  EXPECT_EQ(trimmed(panel.types[0]), "");
  EXPECT_EQ(trimmed(panel.prompts[1]), "Close");
  EXPECT_EQ(trimmed(panel.types[1]), "12");
  EXPECT_EQ(trimmed(panel.prompts[2]), "");
  EXPECT_TRUE(ui.print_jobs.empty());
  // The sheet between its brackets, then the main screen's own.
  std::vector<std::string> brackets;
  for (const DrawRecord& c : ui.drawing)
    if (c.op == "startdrawing" || c.op == "enddrawing") brackets.push_back(c.op);
  EXPECT_EQ(brackets, (std::vector<std::string>{"startdrawing", "enddrawing", "startdrawing", "enddrawing"}));
  EXPECT_TRUE(test::page_picture(ui.drawing).has_text("Steel area shown in brackets"));
  EXPECT_TRUE(test::page_picture(ui.drawing).has_text("Fillet Height (mm) = 150"));

  // Printed in black, then the screen in its colours again.
  ui.drawing.clear();
  ui.panel(1);
  ui.printer(true);
  ui.panel(3, {{1, "1"}, {2, ""}});  // Black only
  draftingmodule();
  ASSERT_EQ(ui.print_jobs.size(), 1u);
  EXPECT_EQ(ui.print_jobs[0].name, "Printing results");
  EXPECT_TRUE(ui.print_jobs[0].landscape);
  EXPECT_EQ(template_module.all_pens_black, 0);
  bool ended = false;
  for (const PrintRecord& c : ui.printing) ended = ended || c.op == "endprinting";
  EXPECT_TRUE(ended);
  EXPECT_TRUE(ui.script_done());
}

}  // namespace
}  // namespace vk::pictures
