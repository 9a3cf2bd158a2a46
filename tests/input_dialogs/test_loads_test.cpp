// The test-load dialogs: the group list with its Clear question, the
// group's position panel with the loads numbered through the groups, the
// description cut to 45 characters, the include flag, the captions of a
// bad value, Cancel reading the work file back.
#include <gtest/gtest.h>

#include <string>

#include "input_dialogs/test_loads.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

constexpr int kListOk = 13, kClear = 12, kAccept = 23, kCancel = 24;

TEST_F(DialogJob, TheGroupList) {
  vesstr.test_group_name(2) = "Proof load at mid span, " + std::string(30, 'x');
  ui.panel(kListOk);
  int group = -1;
  selecttest(group);
  EXPECT_EQ(group, 0);
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(p.title, "Select test load group to edit");
  EXPECT_EQ(p.width, 150);
  EXPECT_EQ(p.n, 14);
  EXPECT_EQ(p.prompts.at(0), " 1 UnTitled");
  EXPECT_EQ(p.prompts.at(1), " 2 Proof load at mid span, " + std::string(18, 'x'));  // 42 characters
  EXPECT_EQ(p.prompts.at(9), "10 UnTitled");
  EXPECT_EQ(p.prompts.at(10), "");
  EXPECT_EQ(p.prompts.at(11), "Clear");
  EXPECT_EQ(p.prompts.at(12), "OK");
  EXPECT_EQ(p.types.at(0), "");
  EXPECT_EQ(p.types.at(11), "12");
  EXPECT_EQ(p.types.at(12), "12");

  for (int pressed : {7, 14}) {
    ui.panel(pressed);
    selecttest(group);
    EXPECT_EQ(group, pressed == 7 ? 7 : 0);
  }
}

// Clear asks with No preselected; No keeps the loads, Yes clears every
// group, the include flag, marks the analysis and saves; both show the
// list again.
TEST_F(DialogJob, ClearingAllTestLoads) {
  vesstr.test_group_name(4) = "Kept";
  vesrel.test_group_force(2, 4) = 50.0f;
  vesint.test_group_count(4) = 1;
  vesint.test_loads_included = 1;
  ui.panel(kClear);
  ui.yes(false);
  ui.panel(kClear);
  ui.yes(true);
  ui.panel(kListOk);
  getmisctld();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].caption, "Clearing ALL test loads");
  EXPECT_EQ(ui.messages[0].text, "Are you sure ?");
  EXPECT_EQ(ui.messages[0].style, kBoxYesNoNoDefault);
  EXPECT_EQ(ui.panels.at(1).prompts.at(3), " 4 Kept");
  EXPECT_EQ(ui.panels.at(2).prompts.at(3), " 4 UnTitled");
  EXPECT_EQ(vesrel.test_group_force(2, 4), 0.0f);
  EXPECT_EQ(vesint.test_group_count(4), 0);
  EXPECT_EQ(vesint.test_loads_included, 0);
  EXPECT_TRUE(marked());
  reread();
  EXPECT_EQ(vesstr.test_group_name(4), "UnTitled");
}

// Group 3: the loads are numbered 19 to 27; the force fields have no label,
// the distance fields carry the load's.
TEST_F(DialogJob, TheGroupPanel) {
  vesrel.test_group_force(2, 3) = 12.5f;
  vesrel.test_group_distance(2, 3) = 0.75f;
  vesint.test_group_count(3) = 4;  // any value but 0 includes the group
  vesstr.test_group_name(3) = std::string(50, 'd');
  ui.panel(3);
  ui.panel(kCancel);
  ui.panel(kListOk);
  getmisctld();
  const PanelCall& p = ui.panels.at(1);
  EXPECT_EQ(p.title, "Test loads for Group  3");
  EXPECT_EQ(p.kind, PanelCall::Kind::position);
  EXPECT_EQ(p.n, 25);
  EXPECT_EQ(p.width, 150);
  EXPECT_EQ(p.height, 176);
  EXPECT_EQ(p.prompts.at(4), "Left Leg  #20");  // item 5: load 2's distance
  EXPECT_EQ(p.prompts.at(18), "Right Leg #27");
  EXPECT_EQ(p.prompts.at(3), "~");
  EXPECT_EQ(p.values.at(3), "12.5");
  EXPECT_EQ(p.values.at(4), "0.75");
  EXPECT_EQ(p.types.at(3), "13");
  EXPECT_EQ(p.types.at(4), "13");
  EXPECT_EQ(p.xs.at(3), 12);
  EXPECT_EQ(p.xs.at(4), 60);
  EXPECT_EQ(p.ys.at(3), 52);  // 11 (j - 1) + 41
  EXPECT_EQ(p.ys.at(18), 129);
  EXPECT_EQ(p.prompts.at(0), "Include in the analysis");
  EXPECT_EQ(p.values.at(0), "1");
  EXPECT_EQ(p.ys.at(0), 146);
  EXPECT_EQ(p.prompts.at(21), "Description");
  EXPECT_EQ(p.values.at(21), std::string(45, 'd'));
  EXPECT_EQ(p.prompts.at(19), "Load (kN)");
  EXPECT_EQ(p.prompts.at(20), "Distance (m)");
  EXPECT_EQ(p.prompts.at(22), "Accept");
  EXPECT_EQ(p.prompts.at(23), "Cancel");
  EXPECT_EQ(p.ys.at(23), 163);
  EXPECT_EQ(work(), saved);
}

// Accept: the description cut to 45 (46 to 64 blank), the flag 1 or 0, the
// values stored; the include flag of the job follows every group.
TEST_F(DialogJob, AcceptingAGroup) {
  vesstr.test_group_name(1) = std::string(64, 'z');
  ui.panel(1);
  ui.panel(kAccept, {{1, "1"}, {2, "100"}, {3, "0.4"}, {18, "-20"}, {19, "1.1"}});
  ui.panel(1);
  ui.panel(0, {{1, ""}});  // Enter accepts too
  ui.panel(kListOk);
  getmisctld();
  EXPECT_EQ(vesstr.test_group_name(1), std::string(45, 'z'));
  EXPECT_EQ(vesrel.test_group_force(1, 1), 100.0f);
  EXPECT_EQ(vesrel.test_group_distance(1, 1), 0.4f);
  EXPECT_EQ(vesrel.test_group_force(9, 1), -20.0f);
  EXPECT_EQ(vesint.test_group_count(1), 0);
  EXPECT_EQ(vesint.test_loads_included, 0);
  EXPECT_TRUE(marked());
  reread();
  EXPECT_EQ(vesstr.test_group_name(1), std::string(45, 'z'));
  EXPECT_EQ(vesint.test_loads_included, 0);
  EXPECT_EQ(vesrel.test_group_distance(9, 1), 1.1f);

  ui.panel(5);
  ui.panel(kAccept, {{1, "1"}});
  ui.panel(kListOk);
  getmisctld();
  EXPECT_EQ(vesint.test_group_count(5), 1);
  EXPECT_EQ(vesint.test_loads_included, 1);
  reread();
  EXPECT_EQ(vesint.test_loads_included, 1);
}

// A bad value: its box under the load's caption, the panel again from the
// records (which keep the good values); Cancel then reads the work file
// back and the list comes again.
TEST_F(DialogJob, ABadLoadThenCancel) {
  ui.panel(2);
  ui.panel(kAccept, {{2, "ten"}, {3, "2.5"}, {5, "x"}, {22, "Renamed"}});
  ui.panel(kCancel);
  ui.panel(kListOk);
  getmisctld();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(caption(0), "Load on Left Leg  #10");
  EXPECT_EQ(ui.messages[0].text, "Invalid typing\nLoad on Left Leg  #10: \"ten\" is not a number");
  EXPECT_EQ(caption(1), "Distance to load on Left Leg  #11");
  const PanelCall& again = ui.panels.at(2);
  EXPECT_EQ(again.values.at(2), "2.5");
  EXPECT_EQ(again.values.at(1), "0.");
  EXPECT_EQ(again.values.at(21), "Renamed");
  EXPECT_EQ(ui.panels.at(3).title, "Select test load group to edit");
  EXPECT_EQ(vesrel.test_group_distance(1, 2), 0.0f);
  EXPECT_EQ(vesstr.test_group_name(2), "UnTitled");
  EXPECT_FALSE(marked());
  EXPECT_EQ(work(), saved);
}

}  // namespace
}  // namespace vk
