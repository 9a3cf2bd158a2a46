// The loading input dialogs as a user runs them: `veskaro` under the
// headless backend, the last job reloaded from the start dialog, a dialog
// opened from the menu, its fields typed over and accepted; judged by the
// work file read back with the job reader, by the dialogs shown and by
// the texts the profile pictures drew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "tests/program/windowed_program.hpp"
#include "tests/program/script_steps.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk::test {
namespace {


class LoadingDialogRuns : public WindowedProgram {
 protected:
  // The last job reloaded, the steps, the program left.
  // Exit's question about the changes answered No: the work file keeps them.
  Ran session(const Script& steps) {
    return run(Script{"click_item 1029"} + steps + Script{"menu 16385", "button No"});
  }
  void read_job() { ASSERT_TRUE(baslod(0, 0)); }
  std::string work() const { return dir.read("veskaro.dat"); }
  // A dialog's dump holds the line.
  bool dumped(const std::string& file, const std::string& line) const {
    return dir.read(file).find(line) != std::string::npos;
  }

  ScriptedUi ui;  // for the reader's messages in this process
};

// Every field of each loading dialog typed over and accepted: the work
// file holds the values; the dialog accepted again after a reload keeps
// them and writes the same file.
TEST_F(LoadingDialogRuns, EveryFieldOfEachDialog) {
  struct Case {
    const char* dialog;
    Script steps, accept;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"Impact - standard vehicles",
       Script{"menu 20"} + field(1025, "1.5") + field(1027, "1.2") + field(1029, "0.25") + field(1031, "0.4") +
           Script{"click_item 1036", "button OK"},
       {"menu 20", "key return"},
       [] {
         EXPECT_EQ(vesint.impact_option, 3);
         EXPECT_EQ(vesrel.impact_max, 1.5f);
         EXPECT_EQ(vesrel.impact_min, 1.2f);
         EXPECT_EQ(vesrel.impact_a, 0.25f);
         EXPECT_EQ(vesrel.impact_b, 0.4f);
       }},
      {"Impact - HLP/User/Rail",
       Script{"menu 45"} + field(1025, "1.3") + field(1027, "1.7") + field(1029, "1.05") + field(1031, "0.15") +
           field(1033, "0.5") + Script{"click_item 1037", "click_item 1040", "button OK"},
       {"menu 45", "key return"},
       [] {
         EXPECT_EQ(vesrel.user_impact_fixed, 1.3f);
         EXPECT_EQ(vesrel.user_impact_max, 1.7f);
         EXPECT_EQ(vesrel.user_impact_min, 1.05f);
         EXPECT_EQ(vesrel.user_impact_c, 0.15f);
         EXPECT_EQ(vesrel.user_impact_d, 0.5f);
         EXPECT_EQ(vesrel.user_impact_indicator, 2);
         EXPECT_EQ(vesrel.user_impact_indicator2, 2);
         EXPECT_EQ(vesrel.user_impact_indicator3, 1);
       }},
      {"Impact - lane loads", Script{"menu 40"} + field(1025, "1.2") + field(1027, "1.35") + Script{"button OK"},
       {"menu 40", "key return"},
       [] {
         EXPECT_EQ(vesrel.lane_impact(1), 1.2f);
         EXPECT_EQ(vesrel.lane_impact(2), 1.35f);
       }},
      {"Test loads",
       // Group 3: included, described, its first and last loads.
       Script{"menu 22", "click_item 1027", "click_item 1025"} + field(1055, "Proof load, third group") +
           field(1026, "120") + field(1027, "0.5") + field(1050, "-40") + field(1051, "1.25") +
           Script{"button Accept", "button OK"},
       {"menu 22", "button OK"},
       [] {
         EXPECT_EQ(vesstr.test_group_name(3).rtrim(), "Proof load, third group");
         EXPECT_EQ(vesint.test_group_count(3), 1);
         EXPECT_EQ(vesrel.test_group_force(1, 3), 120.0f);
         EXPECT_EQ(vesrel.test_group_distance(1, 3), 0.5f);
         EXPECT_EQ(vesrel.test_group_force(9, 3), -40.0f);
         EXPECT_EQ(vesrel.test_group_distance(9, 3), 1.25f);
         EXPECT_EQ(vesint.test_loads_included, 1);
       }},
      {"Fill",
       Script{"menu 253"} + field(1025, "2") + field(1027, "19") + field(1029, "0.45") + field(1031, "2") +
           Script{"click_item 1033", "click_item 1036"} + field(1037, "1") + field(1039, "3") + field(1041, "1") +
           field(1045, "35") + Script{"click_item 1051", "click_item 1056", "click_item 1062"} +
           field(1058, "0.3") + Script{"button OK"},
       {"menu 253", "key return"},
       [] {
         EXPECT_EQ(vesrel.fill_depth, 2.0f);
         EXPECT_EQ(vesrel.fill_density, 19.0f);
         EXPECT_EQ(vesrel.earth_pressure_coefficient, 0.45f);
         EXPECT_EQ(vesint.construction_layers, 2);
         EXPECT_EQ(vesrel.construction_layer_thickness(), 2.0f);
         EXPECT_EQ(veslop.multifill_flag, 1);
         EXPECT_EQ(veslop.fill_lowest, 1.0f);
         EXPECT_EQ(veslop.fill_highest, 3.0f);
         EXPECT_EQ(veslop.fill_increment, 1.0f);
         EXPECT_EQ(vesrel.friction_angle, 35.0f);
         EXPECT_EQ(vesint.installation, 2);
         EXPECT_EQ(vesint.ground_type, 4);
         EXPECT_EQ(vesint.compacted_fill, 0);
         EXPECT_EQ(vesrel.trench_clearance, 0.3f);
       }},
      {"Loading options",
       Script{"menu 15"} + field(1025, "2") + field(1027, "12") + field(1030, "1.3") + field(1032, "1.2") +
           Script{"button User Veh#3", "type A16N1.LOD", "key return", "button SM1600 lane loads"} +
           field(1025, "6") + field(1027, "24") + Script{"button OK", "button OK"},
       {"menu 15", "key return"},
       [] {
         EXPECT_EQ(vesint.design_lanes, 2);
         EXPECT_EQ(vesrel.lateral_compaction, 12.0f);
         EXPECT_EQ(vesrel.spread_factor, 1.3f);
         EXPECT_EQ(vesrel.spread_factor_ultimate, 1.2f);
         EXPECT_NE(std::string(vesstr.user_vehicle3_file.rtrim()).find("A16N1.LOD"), std::string::npos);
         EXPECT_EQ(vesrel.lane_load(1), 6.0f);
         EXPECT_EQ(vesrel.lane_load(2), 24.0f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    SetUp();
    const std::string before = work();
    Ran r = session(c.steps);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(work(), before);
    read_job();
    c.check();
    r = session(c.accept);
    ASSERT_EQ(r.status, 0) << r.err;
    read_job();
    c.check();
    const std::string again = work();
    r = session(c.accept);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(work(), again);
  }
}

// Cancel in the fill dialog (after the Ko button), the impact dialogs and
// the test-load group, Escape, and closing the loading dialog leave the
// work file byte for byte as it was.
TEST_F(LoadingDialogRuns, CancelAndClosingLeaveTheWorkFile) {
  // A first save dates the job: the file as the program writes it.
  ASSERT_EQ(session({"menu 40", "key return"}).status, 0);
  const std::string before = work();
  const Ran r = session(Script{"menu 253"} + field(1045, "20") + field(1025, "3") +
                        Script{"button Calculate ko = (1-sin(phi))", "controls ko.txt", "button Cancel", "menu 20"} +
                        field(1025, "2") + Script{"button Cancel", "menu 45"} + field(1025, "2") +
                        Script{"key escape", "menu 22", "click_item 1025"} + field(1026, "55") +
                        Script{"button Cancel", "button OK", "menu 15", "controls loading.txt", "close"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(work(), before);
  // 1 - sin 20 degrees, shown before Cancel dropped it.
  EXPECT_TRUE(dumped("ko.txt", "id=1029 class=edit x=5 y=65 w=30 h=11 text=\"0.658\"")) << dir.read("ko.txt");
  EXPECT_TRUE(dumped("loading.txt", "window \"Loading Options\""));
}

// The profile windows from the loading dialog: their pictures' captions
// and heading in the call log, a profile's value panel, Help; with
// multiple fills the window redraws at another depth of the run.
TEST_F(LoadingDialogRuns, ProfileWindows) {
  const Ran r = session(Script{"menu 253", "click_item 1036"} + field(1037, "1") + field(1039, "3") +
                        field(1041, "1") +
                        Script{"button OK", "menu 15", "button View compacted fill horizontal pressures",
                               "controls earth.txt", "click_item 1028", "button Redraw selected multi-fill",
                               "controls redrawn.txt", "button In service table (fill =   3.0m)",
                               "controls values.txt", "button OK", "button Help", "controls help.txt", "button OK",
                               "button OK", "button View traffic load horizontal pressures", "controls traffic.txt",
                               "button OK", "button OK"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dumped("earth.txt", "window \"View compacted fill horizontal press\""));
  EXPECT_TRUE(dumped("earth.txt", "text=\"For depth =   1.0(m)\" state=1"));
  EXPECT_TRUE(dumped("earth.txt", "text=\"In service table (fill =   1.0m)\""));
  EXPECT_TRUE(dumped("redrawn.txt", "text=\"For depth =   3.0(m)\" state=1"));
  // The caption's first 30 characters.
  EXPECT_TRUE(dumped("values.txt", "window \"Leg pressures -In service table (fill =   3.0\"\n"));
  EXPECT_TRUE(dumped("values.txt", "text=\"Depth of fill =   3.00 m  Leg =   1.70 m\""));
  // 0.5 x 20 x 3 at the top of the leg.
  EXPECT_TRUE(dumped("values.txt", "text=\"  3.00 m from surface - 30.         (kPa)\""));
  EXPECT_TRUE(dumped("help.txt", "window \"Click OK to continue\""));
  EXPECT_TRUE(dumped("traffic.txt", "text=\"T44 (fill=  1.0m)\""));
  EXPECT_TRUE(drew("PRESSURE PROFILES DOWN VESKARO LEG"));
  EXPECT_TRUE(drew("In service table (fill =   3.0m)"));
  EXPECT_TRUE(drew("UserV1 Tab.(fill =   1.0m)"));
  // The job's own fill depth stays; the profiles evaluated last (the
  // earth profile at 3.0 m) are saved.
  read_job();
  EXPECT_EQ(vesrel.fill_depth, 1.0f);
  EXPECT_NEAR(vesint.earth_profile(1, 1), 30.0f, 1e-5f);
  EXPECT_GT(vesint.traffic_profile(1, 1), 0.0f);
}

// A user vehicle the job names but the installation lacks: the traffic
// window shows "Vehicle undefined" on the toolkit, then the window with
// what was evaluated.
TEST_F(LoadingDialogRuns, VehicleUndefined) {
  std::string job = work();
  const std::string null2 = ".\\vehicles\\Null_vehicle.lod";
  const std::size_t at = job.find(" User vehicle #2\n");
  ASSERT_NE(at, std::string::npos);
  job.replace(job.find(null2, at), null2.size(), ".\\vehicles\\Gone.lod ");
  dir.write("veskaro.dat", job);
  // The loading dialog says first that it cannot read the vehicle's
  // description (and shows its file name); the traffic window's panel,
  // then the reader's reason; the window; the loading dialog again.
  const Ran r = session({"menu 15", "button OK", "button View traffic load horizontal pressures",
                         "controls undefined.txt", "button OK", "controls reason.txt", "button OK",
                         "controls window.txt", "button OK", "button OK", "button OK"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dumped("undefined.txt", "window \"Vehicle undefined\""));
  EXPECT_TRUE(dumped("undefined.txt", "text=\"HLP/User vehicle\""));
  EXPECT_TRUE(dumped("undefined.txt", "text=\".\\\\vehicles\\\\Gone.lod\"")) << dir.read("undefined.txt");
  EXPECT_TRUE(dumped("reason.txt", "window \"Vehicle undefined\""));
  EXPECT_TRUE(dumped("window.txt", "window \"View traffic load horizontal pressur\""));
  EXPECT_TRUE(dumped("window.txt", "text=\"S1600 table   (fill =   1.0m)\""));
}

}  // namespace
}  // namespace vk::test
