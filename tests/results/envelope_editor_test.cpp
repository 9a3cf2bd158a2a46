// The envelope editor and the construction panel on the scripted port:
// their items, what OK, CANCEL, Update and closing do with the slot and
// the work file, and the construction envelope they feed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/envelope_editor.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

using test::ScriptedUi;

// The default highway job read from its work file.
class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    ASSERT_TRUE(baslod(0, 0));
  }
  std::string work() const { return dir.read("veskaro.dat"); }
  // Slot e as stored: its name, flags and factors.
  struct Slot {
    std::string name;
    std::vector<int> flags;
    std::vector<float> factors;
    friend bool operator==(const Slot&, const Slot&) = default;
  };
  static Slot slot(int e) {
    Slot s{std::string(zelkgenstr.envelope_name(e).rtrim()), {}, {}};
    for (int k = 1; k <= 30; ++k) {
      s.flags.push_back(vesint.envelope_case_flag(k, e));
      s.factors.push_back(vesint.envelope_case_factor(k, e));
    }
    return s;
  }
  static void set_slot(int e, const std::map<int, float>& ticked, const std::string& name) {
    for (int k = 1; k <= 30; ++k) {
      vesint.envelope_case_flag(k, e) = ticked.count(k) ? 1 : 0;
      vesint.envelope_case_factor(k, e) = ticked.count(k) ? ticked.at(k) : 0.0f;
    }
    zelkgenstr.envelope_name(e) = name;
  }
  test::TempDir dir;
};

TEST_F(Editor, ItsItemsStandWhereTheRowsPutThem) {
  ScriptedUi ui;
  set_slot(12, {{1, 1.2f}, {8, 3.0f}}, "Mine");
  ui.panel(kEditorCancel);
  editenvelope(12);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.kind, PanelCall::Kind::position_wide);
  EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Load envelope");
  EXPECT_EQ(p.width, 185);
  EXPECT_EQ(p.n, kEditorItems);
  // Tick 2k-1 at x 44 and factor 2k at x 5 on case k's line: 1-7 from 5
  // by 12, 21 where case 8 would be, 9 after a band of 17, a gap of 5
  // after 13 and of 12 between 20 and 22.
  const std::map<int, int> line = {{1, 5},    {7, 77},   {21, 89},  {9, 106},  {13, 154}, {17, 171},
                                   {20, 207}, {22, 231}, {25, 267}};
  for (const auto& [k, y] : line) {
    SCOPED_TRACE(k);
    EXPECT_EQ(p.ys.at(static_cast<std::size_t>(2 * k - 2)), y);
    EXPECT_EQ(p.ys.at(static_cast<std::size_t>(2 * k - 1)), y);
    EXPECT_EQ(p.xs.at(static_cast<std::size_t>(2 * k - 2)), 44);
    EXPECT_EQ(p.xs.at(static_cast<std::size_t>(2 * k - 1)), 5);
  }
  EXPECT_EQ(p.prompts.at(0), "[DL]- Dead Load");
  EXPECT_EQ(p.values.at(0), "1");
  EXPECT_EQ(p.types.at(0), "4");
  // Cases 8 and 14-16 have no row.
  for (int k : {8, 14, 15, 16}) EXPECT_EQ(p.prompts.at(static_cast<std::size_t>(2 * k - 2)), "") << k;
  const int Y = 279;
  const auto at = [&](int item) {
    const std::size_t i = static_cast<std::size_t>(item - 1);
    return std::to_string(p.xs.at(i)) + "," + std::to_string(p.ys.at(i)) + " w" + std::to_string(p.widths.at(i)) +
           " " + p.prompts.at(i) + " [" + p.types.at(i) + "]";
  };
  EXPECT_EQ(at(kEditorDescription), "5," + std::to_string(Y + 15) + " w150 Description for this envelope : [1]");
  EXPECT_EQ(p.values.at(kEditorDescription - 1), "Mine");
  EXPECT_EQ(at(kEditorOK), "69," + std::to_string(Y + 35) + " w50 OK [2]");
  EXPECT_EQ(at(kEditorCancel), "127," + std::to_string(Y + 35) + " w50 CANCEL [2]");
  EXPECT_EQ(at(kEditorUpdate), "9," + std::to_string(Y + 35) + " w50 Update [2]");
  EXPECT_EQ(at(kEditorItems), "25," + std::to_string(Y + 50) + " w163 Click \"Update\" to populate the description [7]");
  EXPECT_EQ(p.height, Y + 65);
}

TEST_F(Editor, OKStoresTheSlotAndRewritesTheWorkFileCancelAndClosingDoNot) {
  const std::string before = work();
  const Slot stored = slot(75);
  for (int answer : {kEditorCancel, kEditorItems}) {
    SCOPED_TRACE(answer);
    ScriptedUi ui;
    ui.panel(answer, {{9, "1"}, {10, "2.5"}, {kEditorDescription, "Changed"}});
    editenvelope(75);
    EXPECT_EQ(slot(75), stored);
    EXPECT_EQ(work(), before);
  }
  ScriptedUi ui;
  ui.panel(kEditorOK, {{1, "0"}, {9, "1"}, {10, "2.5"}, {kEditorDescription, "Service W80 alone"}});
  editenvelope(75);
  const Slot now = slot(75);
  EXPECT_EQ(now.name, "Service W80 alone");
  EXPECT_EQ(now.flags.at(0), 0);
  EXPECT_EQ(now.flags.at(4), 1);
  EXPECT_EQ(now.factors.at(4), 2.5f);
  EXPECT_NE(work(), before);
  // The work file holds the slot: reading it back gives the same.
  ASSERT_TRUE(baslod(0, 0));
  EXPECT_EQ(slot(75), now);
}

TEST_F(Editor, UpdateBuildsTheDescriptionAndShowsThePanelAgain) {
  set_slot(12, {{15, 9.0f}, {27, 7.0f}}, "Old");
  vesint.envelope_case_factor(8, 12) = 4.0f;
  ScriptedUi ui;
  ui.panel(kEditorUpdate, {{1, "1"}, {2, "1.2"}, {9, "1"}, {10, "2.0"}});
  ui.panel(kEditorOK);
  editenvelope(12);
  ASSERT_EQ(ui.panels.size(), 2u);
  EXPECT_EQ(ui.panels[1].values.at(kEditorDescription - 1), "[12]: 1.2DL+ 2.0W80");
  EXPECT_EQ(ui.panels[1].values.at(1), "1.2");
  const Slot s = slot(12);
  EXPECT_EQ(s.name, "[12]: 1.2DL+ 2.0W80");
  // Hidden entries keep their stored values.
  EXPECT_EQ(s.flags.at(7), 0);
  EXPECT_EQ(s.factors.at(7), 4.0f);
  EXPECT_EQ(s.flags.at(14), 1);
  EXPECT_EQ(s.factors.at(14), 9.0f);
  EXPECT_EQ(s.flags.at(26), 1);
  EXPECT_EQ(s.factors.at(26), 7.0f);
  EXPECT_EQ(s.factors.at(0), 1.2f);
}

TEST_F(Editor, AFactorThatDoesNotReadKeepsThePanelAsTyped) {
  const Slot stored = slot(3);
  for (const char* typed : {"1001", "x"}) {
    SCOPED_TRACE(typed);
    ScriptedUi ui;
    ui.panel(kEditorOK, {{4, typed}, {kEditorDescription, "Typed"}});
    ui.panel(kEditorCancel);
    editenvelope(3);
    ASSERT_EQ(ui.panels.size(), 2u);
    EXPECT_EQ(ui.panels[1].values.at(3), typed);
    EXPECT_EQ(ui.panels[1].values.at(kEditorDescription - 1), "Typed");
    EXPECT_EQ(ui.errors().size(), 1u);
    EXPECT_EQ(slot(3), stored);
  }
}


// A factor is kept in the job file with three decimals in seven columns,
// so 999.999 is the largest it holds.  A larger one typed into the editor
// is refused there with the range the file allows, the panel shown again
// as typed; it never reaches the slot, where the save would refuse it and
// leave the job in memory unlike its work file (1000 was taken, and the
// work file kept the 1.2 it held).  Up to 999.999 it is kept, and the work
// file read back gives it.
TEST_F(Editor, AFactorIsTakenOnlyAsLargeAsTheJobFileKeepsIt) {
  struct Case {
    const char* typed;
    bool taken;
    float kept;
  } cases[] = {{"1000", false, 0}, {"999.9995", false, 0}, {"999.999", true, 999.999f}, {"0.0005", true, 0.001f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    const std::string before = work();
    const Slot stored = slot(3);
    ScriptedUi ui;
    ui.panel(kEditorOK, {{2, c.typed}, {kEditorDescription, "Typed"}});
    ui.panel(kEditorCancel);
    editenvelope(3);
    if (c.taken) {
      ASSERT_EQ(ui.panels.size(), 1u);
      EXPECT_TRUE(ui.errors().empty());
      EXPECT_EQ(slot(3).factors.at(0), c.kept);
      ASSERT_TRUE(baslod(0, 0));
      EXPECT_EQ(slot(3).factors.at(0), c.kept);
      continue;
    }
    ASSERT_EQ(ui.panels.size(), 2u);
    EXPECT_EQ(ui.panels[1].values.at(1), c.typed);
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find("999.999"), std::string::npos) << ui.errors()[0];
    EXPECT_EQ(slot(3), stored);
    EXPECT_EQ(work(), before);
  }
}
// A slot described as Spare is never formed, and a read of the job clears
// its loads: loads ticked there and kept under that name on OK were lost
// without a word (the editor showed them until the next read, the analysis
// never took them).  OK with a load ticked under the name Spare says so and
// shows the panel again as typed; named, it is kept; a Spare slot left
// without loads is accepted as it stands.
TEST_F(Editor, LoadsTickedInASpareSlotAreKeptOnlyUnderADescription) {
  ASSERT_EQ(slot(30).name, "Spare");
  const Slot spare = slot(30);
  ScriptedUi ui;
  ui.panel(kEditorOK, {{1, "1"}, {2, "1.2"}, {7, "1"}, {8, "1.8"}});
  ui.panel(kEditorOK, {{kEditorDescription, "1.2 DL + 1.8 T44"}});
  editenvelope(30);
  ASSERT_EQ(ui.panels.size(), 2u);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("Envelope 30 is described as Spare"), std::string::npos) << ui.errors()[0];
  // Shown again as typed, the slot untouched until it is named.
  EXPECT_EQ(ui.panels[1].values.at(1), "1.2");
  EXPECT_EQ(ui.panels[1].values.at(7), "1.8");
  const Slot named = slot(30);
  EXPECT_EQ(named.name, "1.2 DL + 1.8 T44");
  EXPECT_EQ(named.flags.at(0), 1);
  EXPECT_EQ(named.factors.at(0), 1.2f);
  EXPECT_EQ(named.flags.at(3), 1);
  EXPECT_EQ(named.factors.at(3), 1.8f);

  // A spare slot left empty: OK keeps it spare, nothing said.
  SetUp();
  ScriptedUi quiet;
  quiet.panel(kEditorOK);
  editenvelope(30);
  EXPECT_EQ(quiet.panels.size(), 1u);
  EXPECT_TRUE(quiet.errors().empty());
  EXPECT_EQ(slot(30), spare);
}

// The construction panel by the construction value: 1.0 is the T44 and
// W80 pair; any other value is one construction vehicle.
TEST_F(Editor, ConstructionPanelRowsFollowTheVehicleAnalysed) {
  struct Case {
    float value;
    std::vector<std::string> labels;
    int vehicle_flag;
  };
  const Case cases[] = {
      {1.0f,
       {"[DL]- Dead Load", "[FILL]- Fill (DL soil on top)", "[HEP or EP1597]- Horiz. earth pressure",
        "T44 Vehicle (Inc. Impact)", "W80 Vehicle (Inc. Impact)", "[LLS]- Horizontal pressure T44,W8,M16"},
       0},
      {2.0f,
       {"[DL]- Dead Load", "[FILL]- Fill (DL soil on top)", "[HEP or EP1597]- Horiz. earth pressure",
        "Construction Vehicle", "", "[LLS]- Horizontal pressure T44,W8,M16"},
       1},
      {3.0f,
       {"[DL]- Dead Load", "[FILL]- Fill (DL soil on top)", "[HEP or EP1597]- Horiz. earth pressure",
        "Construction Vehicle", "", "[LLS]- Horizontal pressure T44,W8,M16"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    vesrel.construction_layer_thickness() = c.value;
    construction_panel_values() = ConstructionPanelValues{};
    EnvelopeFlags flags;
    EnvelopeFactors factors;
    for (int k = 1; k <= 6; ++k) {
      flags(k) = 1;
      factors(k) = 1.5f;
    }
    ScriptedUi ui;
    ui.panel(kStageOK);
    int cancelled = -1, vehicle = -1;
    Ftext<80> title;
    whichlocal(flags, factors, cancelled, 3, vehicle, title, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(vehicle, c.vehicle_flag);
    EXPECT_EQ(title.view(), std::string("Construction envelope") + std::string(59, ' '));
    const PanelCall& p = ui.panels.at(0);
    EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Load envelopes for construction layer 3");
    EXPECT_EQ(p.n, kStageItems);
    EXPECT_EQ(p.kind, PanelCall::Kind::position);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(p.prompts.at(static_cast<std::size_t>(2 * k - 2)), c.labels[static_cast<std::size_t>(k - 1)]) << k;
    // Rows 12 apart from 5; the description below the last.
    const int rows = c.vehicle_flag == 1 ? 5 : 6;
    EXPECT_EQ(p.ys.at(10), 5 + 12 * (rows - 1));
    EXPECT_EQ(p.ys.at(kStageDescription - 1), 5 + 12 * rows + 15);
    EXPECT_EQ(p.values.at(kStageDescription - 1), "Construction envelope");
    EXPECT_EQ(p.ys.at(kStageUpdate - 1), 5 + 12 * rows + 35);
    EXPECT_EQ(p.height, 5 + 12 * rows + 65);
    // One vehicle: its W80 case is not taken.
    EXPECT_EQ(flags(5), c.vehicle_flag == 1 ? 0 : 1);
  }
}

TEST_F(Editor, ConstructionPanelCancelClosingAndTheW80Choice) {
  vesrel.construction_layer_thickness() = 1.0f;
  construction_panel_values() = ConstructionPanelValues{};
  EnvelopeFlags flags;
  EnvelopeFactors factors;
  Ftext<80> title;
  int cancelled = 0, vehicle = 0;
  for (int answer : {kStageCancel, kStageItems}) {
    ScriptedUi ui;
    ui.panel(answer);
    whichlocal(flags, factors, cancelled, 1, vehicle, title, 1);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ui.panels.size(), 1u);
  }
  // Update describes the six cases shown; OK keeps the W80 tick for the
  // next showing.
  ScriptedUi ui;
  for (int k = 1; k <= 6; ++k) flags(k) = 0;
  ui.panel(kStageUpdate, {{1, "1"}, {2, "1.25"}, {9, "0"}, {7, "1"}, {8, "2.0"}});
  ui.panel(kStageOK);
  whichlocal(flags, factors, cancelled, 1, vehicle, title, 1);
  EXPECT_EQ(ui.panels[1].values.at(kStageDescription - 1), "[1]: 1.25DL+ 2.0T44");
  EXPECT_EQ(title.rtrim(), "[1]: 1.25DL+ 2.0T44");
  EXPECT_EQ(construction_panel_values().w80, 0);
  ScriptedUi next;
  next.panel(kStageCancel);
  whichlocal(flags, factors, cancelled, 1, vehicle, title, 1);
  EXPECT_EQ(next.panels.at(0).values.at(8), "");
}

TEST_F(Editor, StageEnvelopeFromThePanel) {
  qvdatas.result_node_count = 1;
  vesint.design_standard = 1;  // the cases as analysed
  vesrel.construction_layer_thickness() = 2.0f;
  construction_panel_values() = ConstructionPanelValues{};
  auto& c = qvdatas.cases;
  for (int k = 1; k <= 15; ++k) {
    c.moment(1, 1, k) = -static_cast<float>(k);
    c.moment(2, 1, k) = static_cast<float>(k);
  }
  EnvelopeFlags flags;
  EnvelopeFactors factors;
  Ftext<80> title;
  int ok = -1, vehicle = -1;
  {
    ScriptedUi ui;
    ui.panel(kStageCancel);
    ultimate(ok, flags, factors, 2, vehicle, title, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(c.moment(2, 1, 15), 15.0f);
  }
  ScriptedUi ui;
  // Only DL at 1.0 and the vehicle at 2.0.
  ui.panel(kStageOK, {{2, "1.0"}, {3, "0"}, {5, "0"}, {8, "2.0"}, {11, "0"}});
  ultimate(ok, flags, factors, 2, vehicle, title, 1);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(vehicle, 1);
  EXPECT_EQ(c.moment(2, 1, 15), 1.0f + 2.0f * 4.0f);
  EXPECT_EQ(c.moment(1, 1, 15), -1.0f - 2.0f * 4.0f);
  EXPECT_EQ(flags(5), 0);
  EXPECT_EQ(factors(1), 1.0f);
  // The panel's values are remembered for the next stage.
  EXPECT_EQ(construction_panel_values().flags(2), 0);
  EXPECT_EQ(construction_panel_values().factors(4), 2.0f);
}

}  // namespace
}  // namespace vk
