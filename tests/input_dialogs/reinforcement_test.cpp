// The main reinforcement dialog and the bar diameter chooser: the lines of
// the sections with their spacings, the repair of empty data, the first 25
// sections, the tools, the minimum steel rule with and without reset, and
// closing, which leaves the bar data as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_dialogs/reinforcement.hpp"
#include "base/fortran.hpp"
#include "dialogs/tables.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

// 5 bars of 12 mm, cover 40 mm, unit 1.2 m long: (1200 - 80 - 12) / 4 =
// 277 mm; one bar has no spacing.
TEST(BarSpacing, ByHand) {
  EXPECT_EQ(bar_spacing(1.2f, 40.0f, 12.0f, 5), 277);
  EXPECT_EQ(bar_spacing(1.2f, 40.0f, 12.0f, 1), 0);
  EXPECT_EQ(bar_spacing(1.2f, 40.0f, 12.0f, 0), 0);
  // D 0.2 m, L 1.0 m, 300 mm2/m, 12 mm bars: Amin = max(300, 400) = 400
  // mm2, 400 / 113.097 = 3.54, so 4 bars.
  EXPECT_EQ(minimum_bar_count(1.0f, 300.0f, 0.2f, 12.0f), 4);
  EXPECT_EQ(minimum_bar_count(1.0f, 500.0f, 0.2f, 12.0f), 5);  // 500 / 113.097 = 4.42
}

class MainReinforcement : public DialogJob {
 protected:
  MainReinforcement() {
    vesint.design_section.fill(0);
    // One cover for every face, the legs' too.
    vesint.cover = 40.0f;
    vesrel.leg_cover = 40.0f;
    vesrel.unit_length = 1.2f;
  }
  // One design section at node: outside face 1, inside face 2.
  void section(int node, int outside, float d_outside, int inside, float d_inside) {
    vesint.design_section(node) = 1;
    vesint.bar_count(1, node) = outside;
    vesint.bar_diameter(1, node) = d_outside;
    vesint.bar_count(2, node) = inside;
    vesint.bar_diameter(2, node) = d_inside;
  }
  // Item k of panel p.
  std::string label(std::size_t p, int k) const { return ui.panels.at(p).prompts.at(static_cast<std::size_t>(k - 1)); }
  std::string value(std::size_t p, int k) const { return ui.panels.at(p).values.at(static_cast<std::size_t>(k - 1)); }
};

TEST_F(MainReinforcement, NoSections) {
  inputbardiam(0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Cannot set reinforcement");
  EXPECT_EQ(ui.messages[0].text, "No sections for design specified");
  EXPECT_TRUE(ui.panels.empty());
}

TEST_F(MainReinforcement, TheLinesOfTheSections) {
  section(4, 1, 16.0f, 5, 12.0f);
  section(9, 0, 0.0f, 3, 20.0f);  // the outside face without data
  ui.panel(15);                   // OK: item 2 x 7 + 1
  inputbardiam(0);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Section reinforcement (Number of bars, bar diameter)");
  EXPECT_EQ(p.width, 230);
  EXPECT_EQ(p.height, 20 + 2 * 10 + 65);
  EXPECT_EQ(p.n, 2 * 7 + 9 + 1);
  const std::vector<std::string> first{"  4", "~", "N12", "(  277)", "~", "N16", "(    0)"};
  EXPECT_EQ(std::vector<std::string>(p.prompts.begin(), p.prompts.begin() + 7), first);
  EXPECT_EQ(value(0, 2), "5");
  EXPECT_EQ(value(0, 5), "1");
  EXPECT_EQ(p.xs.at(0), 5);
  EXPECT_EQ(std::vector<int>(p.xs.begin() + 1, p.xs.begin() + 7), (std::vector<int>{30, 50, 70, 130, 150, 170}));
  EXPECT_EQ(p.ys.at(7), 30);
  // The repaired face: 1 bar of 9 mm.
  EXPECT_EQ(label(0, 13), "N 9");
  EXPECT_EQ(value(0, 12), "1");
  EXPECT_EQ(vesint.bar_diameter(1, 9), 9.0f);
  const std::vector<std::string> tools{"OK",
                                       "Sect.",
                                       "Inside face",
                                       "Outside face",
                                       "Select same bar size for all",
                                       "Select same no. of bars for all",
                                       "Value in brackets is spacing",
                                       "Calculate spacing",
                                       "Adjust number of bars to meet minimum rules",
                                       ""};
  EXPECT_EQ(std::vector<std::string>(p.prompts.begin() + 14, p.prompts.end()), tools);
  EXPECT_EQ(p.ys.at(14), 40 + 50);
  EXPECT_EQ(p.xs.at(14), 103);
  // OK saves; bar data never marks the analysis.
  EXPECT_FALSE(marked());
  reread();
  EXPECT_EQ(vesint.bar_count(1, 9), 1);
}

// A section's spacing on the cover its faces take in the checks: the leg
// cover on a leg and at a corner (which takes the leg's section), the cover
// on the slab.  5 N12 across 1.2 m: (1200 - 2 x 50 - 12) / 4 = 272 mm on
// the legs' 50 mm, (1200 - 2 x 40 - 12) / 4 = 277 mm on the slab's 40 mm.
TEST_F(MainReinforcement, TheSpacingOnTheCoverOfTheSectionsMember) {
  vesrel.leg_cover = 50.0f;
  const struct {
    int node;  // of the crown: 1-7 the left leg, 7 its top corner
    const char* spacing;
  } rows[] = {{4, "(  272)"}, {7, "(  272)"}, {12, "(  277)"}};
  for (const auto& r : rows) section(r.node, 5, 12.0f, 5, 12.0f);
  ui.panel(3 * 7 + 1);  // OK
  inputbardiam(0);
  const PanelCall& p = ui.panels.at(0);
  for (std::size_t k = 0; k < std::size(rows); ++k) {
    SCOPED_TRACE(rows[k].node);
    EXPECT_EQ(p.prompts.at(7 * k), fio::i(rows[k].node, 3));
    EXPECT_EQ(p.prompts.at(7 * k + 3), rows[k].spacing);  // inside face
    EXPECT_EQ(p.prompts.at(7 * k + 6), rows[k].spacing);  // outside face
  }
}

TEST_F(MainReinforcement, TheFirst25SectionsOnly) {
  for (int node = 1; node <= 30; ++node) section(node, 4, 12.0f, 4, 12.0f);
  vesint.total_nodes = 30;
  ui.panel(25 * 7 + 10);
  inputbardiam(0);
  EXPECT_EQ(ui.panels.at(0).prompts.at(24 * 7), " 25");
  EXPECT_EQ(ui.panels.at(0).prompts.at(25 * 7), "OK");
}

// The tools: a face's diameter from the chooser, the same size and the
// same count everywhere, the spacing recomputed; each shows the dialog
// again with the counts just typed.
TEST_F(MainReinforcement, Tools) {
  section(4, 5, 12.0f, 5, 12.0f);
  ui.panel(6, {{2, "6"}});            // the outside face's diameter, the inside count typed
  ui.panel(12, {{4, "0"}, {5, "1"}});  // 16 mm
  ui.panel(15);                       // Calculate spacing
  ui.panel(12);                       // same bar size: 9 mm on
  ui.panel(12, {{2, "0"}, {8, "1"}});  // 28 mm
  ui.panel(13);                       // same number of bars
  ui.panel(2, {{1, "8"}});
  ui.panel(8);                        // OK
  inputbardiam(0);
  EXPECT_EQ(ui.panels.at(1).title, "Bar diameter");
  EXPECT_EQ(ui.panels.at(2).prompts.at(5), "N16");
  EXPECT_EQ(ui.panels.at(3).prompts.at(3), "(  222)");  // 6 bars: (1200 - 80 - 12) / 5
  EXPECT_EQ(ui.panels.at(4).values.at(1), "1");         // the chooser from 9 mm
  EXPECT_EQ(ui.panels.at(6).values.at(0), "6");         // the count for all starts at 6
  EXPECT_EQ(vesint.bar_diameter(1, 4), 28.0f);
  EXPECT_EQ(vesint.bar_diameter(2, 200), 28.0f);
  EXPECT_EQ(vesint.bar_count(1, 4), 8);
  EXPECT_EQ(vesint.bar_count(2, 1), 8);
  reread();
  EXPECT_EQ(vesint.bar_count(2, 4), 8);
  EXPECT_EQ(vesint.bar_diameter(2, 4), 28.0f);
}

// The minimum rule on the model as it stands: for the default crown's
// slab (D = 0.2 m) over L = 1.0 m with 300 mm2/m and 12 mm bars, Amin =
// max(300, 0.002 x 1000 x 200) = 400 mm2 and 400 / 113.097 = 3.54, so 4
// bars: 2 are raised to 4; 6 are kept, unless reset is 1.
TEST_F(MainReinforcement, TheMinimumRule) {
  vesint.min_steel_area = 300.0f;
  vesrel.unit_length = 1.0f;
  // No critical locations, which the model would make design sections.
  vesrel.critical_location.fill(0.0f);
  vesrel.suppress_critical = 1;
  for (int reset : {0, 1}) {
    SCOPED_TRACE(reset);
    ui.panels.clear();
    section(12, 2, 12.0f, 6, 12.0f);  // mid-slab
    ui.panel(16);  // Adjust
    ui.panel(8);
    inputbardiam(reset);
    EXPECT_EQ(vesint.bar_count(1, 12), 4);
    EXPECT_EQ(vesint.bar_count(2, 12), reset == 1 ? 4 : 6);
  }
  // reset 1 leaves the save to the dimension dialog.
  reread();
  EXPECT_EQ(vesint.bar_count(2, 12), 6);
}

// Closing after a diameter was chosen and counts were repaired: the bar
// data are as they were when the dialog opened, in memory and on file.
TEST_F(MainReinforcement, ClosingLeavesTheBarDataAsItWas) {
  section(4, 0, 12.0f, 5, 12.0f);
  ASSERT_TRUE(baslodsave());
  const std::string before = work();
  ui.panel(3);
  ui.panel(12, {{5, "1"}, {4, "0"}});  // 16 mm
  ui.panel(17);                        // closed
  inputbardiam(0);
  EXPECT_EQ(vesint.bar_diameter(2, 4), 12.0f);
  EXPECT_EQ(vesint.bar_count(1, 4), 0);
  EXPECT_EQ(work(), before);
  EXPECT_EQ(as_saved(), before);
}

TEST_F(DialogJob, TheDiameterChooser) {
  struct Case {
    float diameter;
    int on;  // the row on, 0 none
  };
  for (const Case& c : {Case{12.05f, 4}, Case{12.1f, 0}, Case{8.0f, 1}, Case{36.0f, 10}}) {
    SCOPED_TRACE(c.diameter);
    ui.panels.clear();
    float d = c.diameter;
    int ok = 5;
    ui.panel(13);
    selectdiameter(d, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(d, c.diameter);
    const PanelCall& p = ui.panels.at(0);
    for (int row = 1; row <= 11; ++row) EXPECT_EQ(p.values.at(static_cast<std::size_t>(row - 1)), row == c.on ? "1" : "");
  }
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Bar diameter");
  EXPECT_EQ(p.width, 95);
  EXPECT_EQ(p.n, 14);
  EXPECT_EQ(p.prompts.at(0), " 8 millimetres");
  EXPECT_EQ(p.prompts.at(9), "36 millimetres");
  EXPECT_EQ(p.prompts.at(10), "User specified");
  EXPECT_EQ(p.types, (std::vector<std::string>{"5", "5", "5", "5", "5", "5", "5", "5", "5", "5", "5", "17", "17", "5"}));

  // OK with none on keeps the size; "User specified" asks for one.
  float d = 12.1f;
  int ok = 0;
  ui.panel(12);
  selectdiameter(d, ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(d, 12.1f);
  ui.panel(12, {{11, "1"}});
  ui.panel(2, {{1, "13.5"}});
  selectdiameter(d, ok);
  EXPECT_EQ(d, 13.5f);
  EXPECT_EQ(ui.panels.back().prompts.at(0), "Bar diameter");
}

}  // namespace
}  // namespace vk
