// The fill, installation and trench dialog: its items at their places, the
// working copies, the count of fill depths, the Ko button, the radio
// buttons set by comparing each stored code with its own choice, Cancel
// reading the work file back and the analysis marked on every OK.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "input_dialogs/fill.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

constexpr int kOk = 37, kCancel = 38, kKoButton = 21;

const std::string& item(const std::vector<std::string>& column, int k) { return column.at(static_cast<std::size_t>(k - 1)); }

TEST_F(DialogJob, FillItemsAtTheirPlaces) {
  ui.panel(kCancel);
  getfill();
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Fill, installation and trench data");
  EXPECT_EQ(p.kind, PanelCall::Kind::position);
  EXPECT_EQ(p.n, 40);
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.height, 193);
  struct Item {
    int k;
    std::string label, type;
    int x, y, width;
    std::string value;
  };
  const Item items[] = {
      {22, "Fill data", "16", 2, 2, 148, "185"},
      {1, "Depth of fill (m)", "13", 5, 5, 30, "1."},
      {19, std::string(36, '_'), "7", 5, 24, 141, ""},
      {20, "Friction angle phi, ko only (deg)", "13", 5, 35, 30, "30."},
      {21, "Calculate ko = (1-sin(phi))", "2", 30, 50, 90, ""},
      {3, "Pressure coefficient at rest (ko)", "13", 5, 65, 30, "0.5"},
      {5, "Number of construction layers", "13", 5, 88, 30, "0"},
      {8, " Analyse construction layers", "4", 5, 103, 100, ""},
      {11, "Controls for analysis of Multiple Fill Depths", "7", 5, 123, 175, ""},
      {13, " Activate multiple fill depth analysis", "4", 5, 138, 150, ""},
      {16, "Fill depth increment (m)", "13", 5, 173, 30, "0.2"},  // 0 in the job
      {39, "Ground data", "16", 152, 2, 146, "165"},
      {24, "Installation type", "18", 160, 5, 130, ""},
      {25, "Embankment", "17", 165, 17, 120, "1"},
      {26, "Trench", "17", 165, 27, 120, ""},
      {35, "Compacted backfill", "17", 165, 55, 120, "1"},
      {29, "Sand && gravel", "17", 165, 102, 120, ""},
      {32, "Saturated clay", "17", 165, 132, 120, ""},
      {33, "Clearance to trench (m)", "13", 163, 152, 30, "0.15"},
      {37, "OK", "2", 185, 175, 30, ""},
      {38, "Cancel", "2", 235, 175, 30, ""},
  };
  for (const Item& i : items) {
    SCOPED_TRACE(i.k);
    EXPECT_EQ(item(p.prompts, i.k), i.label);
    EXPECT_EQ(item(p.types, i.k), i.type);
    EXPECT_EQ(p.xs.at(static_cast<std::size_t>(i.k - 1)), i.x);
    EXPECT_EQ(p.ys.at(static_cast<std::size_t>(i.k - 1)), i.y);
    EXPECT_EQ(p.widths.at(static_cast<std::size_t>(i.k - 1)), i.width);
    EXPECT_EQ(item(p.values, i.k), i.value);
  }
  EXPECT_EQ(item(p.values, 28), "1");  // granular, the job's ground type 1
  for (int k : {4, 6, 7, 9, 10, 18, 23, 40}) EXPECT_EQ(item(p.prompts, k), "") << k;
  EXPECT_EQ(veslop.fill_increment, 0.0f);  // read back by Cancel
  EXPECT_EQ(work(), saved);
}

// The fill at its edges: no cover, a skin of cover and very deep fill are
// each taken as typed and written to the work file, which reads them back.
TEST_F(DialogJob, EdgeFillDepthsAccepted) {
  for (const char* typed : {"0", "0.05", "0.1", "0.2", "6", "10", "20", "100"}) {
    SCOPED_TRACE(typed);
    ui.messages.clear();
    ui.panels.clear();
    ui.panel(kOk, {{1, typed}});
    getfill();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.panels.size(), 1u);
    const float depth = std::stof(typed);
    EXPECT_EQ(vesrel.fill_depth, depth);
    reread();
    EXPECT_EQ(vesrel.fill_depth, depth);
  }
}

// Multiple fills 0.3 to 3.0 by 0.3 are ten depths, counted as the road
// steps (its tenth step lands on 3.0 though single-precision steps reach
// 2.9999998): accepted without a box.
TEST_F(DialogJob, TenFillDepthsOfAnInexactStepAccepted) {
  ui.panel(kOk, {{13, "1"}, {14, "0.3"}, {15, "3.0"}, {16, "0.3"}});
  getfill();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.panels.size(), 1u);
  EXPECT_EQ(veslop.multifill_flag, 1);
  EXPECT_EQ(veslop.fill_highest, 3.0f);
}

// Multiple fills 0 to 10 by 1 would make 11 depths: the box, the panel
// again with the values as typed; by 2 (6 depths) it is accepted.  Off,
// no count is made.
TEST_F(DialogJob, TheCountOfFillDepths) {
  ui.panel(kOk, {{13, "1"}, {14, "0"}, {15, "10"}, {16, "1"}});
  ui.panel(kOk, {{16, "2"}});
  getfill();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "ERROR - Multiple fill analysis will create more than 10 iterations");
  EXPECT_EQ(ui.messages[0].text, "Increase the depth increment so the number of iterations is 10 orless");
  EXPECT_EQ(item(ui.panels.at(1).values, 15), "10.");
  EXPECT_EQ(item(ui.panels.at(1).values, 13), "1");
  EXPECT_EQ(veslop.multifill_flag, 1);
  EXPECT_EQ(veslop.fill_increment, 2.0f);
  reread();
  EXPECT_EQ(veslop.fill_highest, 10.0f);
  EXPECT_EQ(veslop.multifill_flag, 1);

  ui.messages.clear();
  ui.panel(kOk, {{13, ""}, {16, "0.01"}});
  getfill();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(veslop.multifill_flag, 0);
}

// phi 30 and the Ko button: Ko = 1 - sin 30 degrees shows in item 3; the
// friction angle is a working value until OK.  Cancel then reads the
// work file back: Ko and phi as they were, the file untouched.
TEST_F(DialogJob, TheKoButtonAndCancel) {
  vesrel.friction_angle = 35.0f;
  ASSERT_TRUE(baslodsave());
  const std::string before = work();
  ui.panel(kKoButton, {{20, "30"}});
  ui.panel(kCancel);
  getfill();
  const PanelCall& again = ui.panels.at(1);
  EXPECT_EQ(item(again.values, 3), "0.5");
  EXPECT_EQ(item(again.values, 20), "30.");
  EXPECT_EQ(vesrel.friction_angle, 35.0f);
  EXPECT_EQ(vesrel.earth_pressure_coefficient, 0.5f);
  EXPECT_EQ(work(), before);

  ui.panel(kKoButton, {{20, "30"}});
  ui.panel(kOk);
  getfill();
  EXPECT_NEAR(vesrel.earth_pressure_coefficient, 0.5f, 1e-6f);
  EXPECT_EQ(vesrel.friction_angle, 30.0f);
  reread();
  EXPECT_EQ(vesrel.friction_angle, 30.0f);
  EXPECT_NEAR(vesrel.earth_pressure_coefficient, 0.5f, 1e-6f);
}

// The choices as stored: trench with clay, uncompacted (0), the
// construction switch 2.0 and 0.0; every OK marks the analysis, a change
// or none.
TEST_F(DialogJob, TheChoicesStored) {
  ui.panel(kOk, {{25, ""}, {26, "1"}, {28, ""}, {31, "1"}, {35, ""}, {36, "1"}, {8, "1"}, {5, "2"}});
  getfill();
  EXPECT_EQ(vesint.installation, 2);
  EXPECT_EQ(vesint.ground_type, 4);
  EXPECT_EQ(vesint.compacted_fill, 0);
  EXPECT_EQ(vesrel.construction_layer_thickness(), 2.0f);
  EXPECT_EQ(vesint.construction_layers, 2);
  EXPECT_TRUE(marked());
  reread();
  EXPECT_EQ(vesint.ground_type, 4);
  EXPECT_EQ(vesrel.construction_layer_thickness(), 2.0f);

  vesint.must_analyse = 0;
  ui.panel(kOk, {{8, ""}});
  getfill();
  EXPECT_EQ(vesrel.construction_layer_thickness(), 0.0f);
  EXPECT_TRUE(marked());
  vesint.must_analyse = 0;
  ui.panel(kOk);
  getfill();
  EXPECT_TRUE(marked());
}

// A stored code outside the choices shows no button of its group on and
// writes into no other item (ground 6 would have set the clearance field,
// 0 the group box); installation and compaction show their second choice
// for any code but 1.  OK then stores the ground type 1 and compaction 0.
TEST_F(DialogJob, StoredCodesOutsideTheChoices) {
  struct Case {
    int ground, installation, compacted;
  };
  for (const Case c : {Case{9, 7, 2}, Case{6, 0, 5}, Case{0, 2, 0}}) {
    SCOPED_TRACE(c.ground);
    vesint.ground_type = c.ground;
    vesint.installation = c.installation;
    vesint.compacted_fill = c.compacted;
    ui.panels.clear();
    ui.panel(kOk);
    getfill();
    const PanelCall& p = ui.panels.at(0);
    for (int k = 24; k <= 38; ++k) {
      const std::string expected = k == 26 || k == 36 ? "1" : k == 33 ? "0.15" : "";
      EXPECT_EQ(item(p.values, k), expected) << k;
    }
    EXPECT_EQ(vesint.ground_type, 1);
    EXPECT_EQ(vesint.installation, 2);
    EXPECT_EQ(vesint.compacted_fill, 0);
  }
}

// The range messages of the dialog's numbers, under each item's label;
// a refused number shows its previous value, the working copies their
// edited ones.
TEST_F(DialogJob, FillRangeMessages) {
  struct Case {
    int item;
    std::string typed, caption, text;
  };
  const std::string r = "Range allowed is ";
  const Case cases[] = {
      {1, "100.5", "Depth of fill (m)", r + "0 to 100 m"},
      {1, "-0.05", "Depth of fill (m)", r + "0 to 100 m"},
      {3, "0", "Pressure coefficient at rest (ko)", r + "0.000001 to 1000000"},
      {5, "6", "Number of construction layers", r + "0 to 5"},
      {16, "0.005", "Fill depth increment (m)", r + "0.01 to 100 m"},
      {20, "4", "Friction angle phi, ko only (deg)", r + "5 to 80 deg"},
      {33, "801", "Clearance to trench (m)", r + "0 to 800 m"},
      {2, "dense", "Density of fill  (kN/m3)", "Invalid typing\nDensity of fill  (kN/m3): \"dense\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ui.messages.clear();
    ui.panels.clear();
    ui.panel(kOk, {{c.item, c.typed}, {33, c.item == 33 ? c.typed : "0.5"}});
    ui.panel(kCancel);
    getfill();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(caption(0), c.caption);
    EXPECT_EQ(ui.messages[0].text, c.text);
    if (c.item != 33) {
      EXPECT_EQ(item(ui.panels.at(1).values, 33), "0.5");  // the working clearance
    }
    EXPECT_EQ(work(), saved);
  }
}

}  // namespace
}  // namespace vk
