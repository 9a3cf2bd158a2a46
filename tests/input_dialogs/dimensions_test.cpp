// The unit dimensions dialog: its rows and prompts by unit type, the
// order of its read-back, the bar counts rescaled with the length, the
// notice of a thicker member and the reinforcement it opens, and the
// faults of remembering the length and thicknesses on every pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_dialogs/dimensions.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

TEST_F(DialogJob, DimensionRowsByUnitType) {
  struct Case {
    const char* unit;
    int type, alternate;
    std::string row5, row6, row8, row9;
  };
  const Case cases[] = {
      {"crown", 1, 0, "Leg thickness at fillet (mm)", "Leg thickness at bottom (mm)", "Top slab thickness (mm)", ""},
      {"crown on a base slab", 2, 1, "Leg thickness at fillet (mm)", "Leg thickness at bottom (mm)",
       "Top slab thickness(mm)", "Base slab thickness (mm)"},
      {"U with a drop-on slab", 2, 0, "Leg thickness at fillet (mm)", "Leg thickness at top (mm)",
       "Base slab thickness (mm)", "Drop-on slab thickness (mm)"},
      {"box", 3, 0, "", "Leg thickness (mm)", "Top and bottom slab thickness (mm)", ""},
      {"pin-jointed box", 4, 0, "", "Leg thickness (mm)", "Top slab thickness (mm)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    vesint.unit_type = c.type;
    vesint.alternate_unit = c.alternate;
    ui.panels.clear();
    ui.panel(17);
    getgeometry();
    const PanelCall& p = ui.panels.at(0);
    EXPECT_EQ(p.title, "Veskaro unit dimensions");
    EXPECT_EQ(p.width, 160);
    EXPECT_EQ(p.n, 20);
    EXPECT_EQ(p.prompts.at(4), c.row5);
    EXPECT_EQ(p.prompts.at(5), c.row6);
    EXPECT_EQ(p.prompts.at(7), c.row8);
    EXPECT_EQ(p.prompts.at(8), c.row9);
    const std::vector<std::string> fixed{"Height (base to u/s) (m)", "Width between fillets (m)",
                                         "Length (transverse to traffic) (m)", "Dummy"};
    EXPECT_EQ(std::vector<std::string>(p.prompts.begin(), p.prompts.begin() + 4), fixed);
    EXPECT_EQ(p.prompts.at(10), "Fillet height (mm)");
    EXPECT_EQ(p.prompts.at(14), "Leg haunch width (mm)");
    EXPECT_EQ(p.types.at(3), "49");
    EXPECT_EQ(p.types.at(0), "1");
    EXPECT_EQ(p.prompts.at(15), "OK");
    EXPECT_EQ(p.types.at(16), "17");
    EXPECT_EQ(p.prompts.at(17), "");
  }
}

// Every field wrong: the boxes name the rows in the read-back's order,
// and for a box the fields of rows not shown are not read.
TEST_F(DialogJob, DimensionsReadBackOrder) {
  for (int type : {1, 3}) {
    SCOPED_TRACE(type);
    vesint.unit_type = type;
    ui.messages.clear();
    std::map<int, std::string> bad;
    for (int row = 1; row <= 15; ++row) bad[row] = "x";
    ui.panel(16, bad);
    ui.panel(17);
    getgeometry();
    std::vector<std::string> captions;
    for (std::size_t k = 0; k < ui.messages.size(); ++k) captions.push_back(caption(k));
    std::vector<std::string> expected{"Height (base to u/s) (m)", "Width between fillets (m)",
                                      "Length (transverse to traffic) (m)"};
    if (type == 1) expected.push_back("Leg thickness at fillet (mm)");
    expected.push_back(type == 1 ? "Leg thickness at bottom (mm)" : "Leg thickness (mm)");
    expected.push_back(type == 1 ? "Top slab thickness (mm)" : "Top and bottom slab thickness (mm)");
    for (const char* p : {"Fillet height (mm)", "Fillet width (mm)", "Leg haunch height (mm)", "Leg haunch width (mm)"})
      expected.push_back(p);
    EXPECT_EQ(captions, expected);
  }
}

// Every field out of its range, for every kind of unit: each range box
// names the field's unit (the slab thicknesses in mm like the others).
TEST_F(DialogJob, DimensionsRangeBoxesNameTheirUnits) {
  for (const auto& [type, alternate] : {std::pair{1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}}) {
    SCOPED_TRACE(type * 10 + alternate);
    vesint.unit_type = type;
    vesint.alternate_unit = alternate;
    ui.messages.clear();
    std::map<int, std::string> bad;
    for (int row = 1; row <= 15; ++row) bad[row] = "5000";
    ui.panel(16, bad);
    ui.panel(17);
    getgeometry();
    ASSERT_GE(ui.messages.size(), 9u);
    for (std::size_t k = 0; k < ui.messages.size(); ++k) {
      const std::string& text = ui.messages[k].text;
      const bool metres = caption(k).find("(m)") != std::string::npos;
      EXPECT_EQ(text.substr(text.size() - (metres ? 2 : 3)), metres ? " m" : " mm") << caption(k) << ": " << text;
    }
  }
}

// A box keeps the leg thickness at the fillet and the base slab it does
// not show; the leg thickness follows the bottom one.
TEST_F(DialogJob, ABoxKeepsTheFieldsItDoesNotShow) {
  vesint.unit_type = 3;
  vesrel.leg_thickness_top = 260.0f;
  vesrel.base_slab_thickness = 180.0f;
  ui.panel(16, {{5, "1"}, {9, "1"}, {6, "150"}});
  getgeometry();
  EXPECT_EQ(vesrel.leg_thickness_top, 260.0f);
  EXPECT_EQ(vesrel.base_slab_thickness, 180.0f);
  EXPECT_EQ(vesrel.leg_thickness_bottom, 150.0f);
  EXPECT_EQ(vesrel.leg_thickness, 150.0f);
  EXPECT_TRUE(marked());
  EXPECT_NE(work(), saved);
}

// The main-bar counts follow the length when it changed by more than
// 0.1 m: both faces of all 200 slots, to the nearest integer, halves away
// from zero; after the warning box.
TEST_F(DialogJob, BarCountsFollowTheLength) {
  struct Case {
    float from;
    std::string to;
    int count, expected;
    bool warned;
  };
  const Case cases[] = {
      {1.2f, "1.25", 7, 7, false},  // 0.05 m: not rescaled
      {1.2f, "1.4", 7, 8, true},    // 0.2 m: 7 x 1.1667 = 8.17
      {1.0f, "2", 7, 14, true},
      {1.0f, "2", 0, 0, true},
      {1.0f, "1.25", 2, 3, true},   // 2.5 rounds away from zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to + " from " + std::to_string(c.from));
    ui.messages.clear();
    vesrel.unit_length = c.from;
    vesint.bar_count.fill(c.count);
    ui.panel(16, {{3, c.to}});
    getgeometry();
    EXPECT_EQ(vesint.bar_count(1, 1), c.expected);
    EXPECT_EQ(vesint.bar_count(2, 200), c.expected);
    ASSERT_EQ(ui.messages.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(ui.messages[0].kind, "info");
      EXPECT_EQ(caption(0), "WARNING - Length of unit has changed");
      EXPECT_EQ(ui.messages[0].text, "The number of reinforcing bars has been modified");
    }
  }
}

// A length accepted in a pass where the height was refused still
// rescales the counts once the dialog is accepted: the length is
// remembered when the dialog opens.
TEST_F(DialogJob, ALengthAcceptedInAFailedPassStillRescales) {
  vesint.bar_count.fill(8);
  ui.panel(16, {{1, "0"}, {3, "2.4"}});
  ui.panel(16);
  getgeometry();
  EXPECT_EQ(vesrel.unit_length, 2.4f);
  EXPECT_EQ(vesint.bar_count(1, 5), 16);
  reread();
  EXPECT_EQ(vesint.bar_count(2, 5), 16);
}

// The notice of a thicker member: not for a thinner one or none; for a
// wider fillet only; likewise when the thicker value came in a failed
// pass.  Its OK changes nothing, its button opens the reinforcement with
// reset 1.
// Fillets as wide as the opening leave the model without fillet nodes:
// numbered afresh, two nodes fewer, and the design sections placed afresh
// for it, with a notice.
TEST_F(DialogJob, FilletsTakenOutPlaceTheSectionsAfresh) {
  const int before = vesint.total_nodes;
  ui.panel(16, {{2, "0.6"}, {12, "600"}});
  ui.panel(15);  // the notice of a wider fillet
  getgeometry();
  EXPECT_EQ(vesint.total_nodes, before - 2);
  // Without fillet nodes the slab's free nodes run from the node next to
  // each leg's face: each slab location takes one, nothing is said but the
  // new numbering.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("The model's nodes are numbered afresh"), std::string::npos);
  EXPECT_NE(ui.messages[0].text.find("(nodes 2, 4, 10, 11, 18, 20)"), std::string::npos) << ui.messages[0].text;
  reread();
  expect_sections_afresh(0);
}

TEST_F(DialogJob, TheNoticeOfAThickerMember) {
  struct Case {
    const char* name;
    std::map<int, std::string> typed;
    bool notice;
  };
  const Case cases[] = {
      {"thinner", {{6, "150"}, {8, "180"}}, false},
      {"all equal", {}, false},
      {"a wider fillet", {{12, "160"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.panels.clear();
    ui.panel(16, c.typed);
    if (c.notice) ui.panel(15);
    getgeometry();
    ASSERT_EQ(ui.panels.size(), c.notice ? 2u : 1u);
    if (c.notice) {
      const PanelCall& n = ui.panels[1];
      EXPECT_EQ(n.title, "Dimension change notification");
      EXPECT_EQ(n.width, 146);
      EXPECT_EQ(n.n, 16);
      EXPECT_EQ(n.prompts.at(0), "You have increased one or more of the");
      EXPECT_EQ(n.prompts.at(3), "~");
      EXPECT_EQ(n.types.at(0), "7");
      EXPECT_EQ(n.prompts.at(13), "Re-set main reinforcement");
      EXPECT_EQ(n.types.at(13), "58");
      EXPECT_EQ(n.values.at(13), "15");
      EXPECT_EQ(n.prompts.at(14), "OK");
      EXPECT_EQ(n.types.at(14), "12");
    }
  }

  ui.panels.clear();
  ui.panel(16, {{14, "50"}, {2, "x"}});  // the haunch thicker, the width refused
  ui.panel(16);
  ui.panel(15);
  getgeometry();
  EXPECT_EQ(ui.panels.size(), 3u);
  EXPECT_EQ(ui.panels[2].title, "Dimension change notification");
}

// "Re-set main reinforcement": the reinforcement dialog with reset 1, in
// which the minimum rule may lower counts, and which leaves the saving to
// the dimensions dialog.
TEST_F(DialogJob, ResetMainReinforcementFromTheNotice) {
  vesint.design_section.fill(0);
  vesint.design_section(12) = 1;
  vesint.bar_count.fill(30);
  ui.panel(16, {{8, "250"}});
  ui.panel(14);  // the notice's button
  ui.panel(16);  // item 16: adjust to the minimum rules (k = 7 items of one section)
  ui.panel(8);   // OK
  getgeometry();
  EXPECT_EQ(ui.panels.at(2).title, "Section reinforcement (Number of bars, bar diameter)");
  EXPECT_LT(vesint.bar_count(1, 12), 30);
  EXPECT_LT(vesint.bar_count(2, 12), 30);
  reread();
  EXPECT_EQ(vesrel.top_slab_thickness, 250.0f);
  EXPECT_LT(vesint.bar_count(1, 12), 30);
}

}  // namespace
}  // namespace vk
