// The loading options dialog: its rows by design standard, distribution
// and construction loading, the user vehicles' prompts, the buttons that
// act and show it again, the vehicle files chosen (and those the job file
// cannot hold refused), the compaction of the AS1597.2 variant, no Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_dialogs/loading_options.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

constexpr int kOk = 21, kClosed = 23, kEarthWindow = 9, kTrafficWindow = 10, kUser1 = 17, kLaneLoads = 20;

const std::string& row(const PanelCall& p, int r) { return p.prompts.at(static_cast<std::size_t>(r - 1)); }
const std::string& type(const PanelCall& p, int r) { return p.types.at(static_cast<std::size_t>(r - 1)); }
const std::string& value(const PanelCall& p, int r) { return p.values.at(static_cast<std::size_t>(r - 1)); }

// The rows shown, as "row prompt [type]".
std::vector<std::string> shown(const PanelCall& p) {
  std::vector<std::string> out;
  for (int r = 1; r <= p.n; ++r)
    if (!row(p, r).empty()) out.push_back(std::to_string(r) + " " + row(p, r) + " [" + type(p, r) + "]");
  return out;
}

TEST_F(DialogJob, LoadingRowsByStandardAndDistribution) {
  struct Case {
    const char* what;
    int standard, distribution;
    std::vector<std::string> rows;  // rows 5 to 12 and 22
  };
  const Case cases[] = {
      {"AS1597.2, pyramids", 2, 1,
       {"5 Wheel distribution through fill : [50]", "7 Load spread factor (service) [1]",
        "9 View compacted fill horizontal pressures [58]", "10 View traffic load horizontal pressures [58]",
        "22 Load spread factor (ultimate) [1]"}},
      {"AS1597.2, Boussinesq", 2, 2,
       {"5 Wheel distribution through fill : [50]", "6 Bousinessque [50]",
        "9 View compacted fill horizontal pressures [58]", "10 View traffic load horizontal pressures [58]"}},
      {"AUSTROADS 1992, pyramids", 1, 1,
       {"5 Wheel distribution through fill : [50]", "6 Fill cutoff depth (m) [1]", "7 Load spread factor [1]",
        "8 dummy [49]", "9 Bridge Code Live load surcharge : [50]", "10 Maximum equivalent fill depth (m) [1]",
        "11 Depth of constant fill (m) [1]", "12 Cut-off depth (m) [1]"}},
      {"AUSTROADS 1992, Boussinesq", 1, 2,
       {"5 Wheel distribution through fill : [50]", "6 Bousinessque [50]", "8 dummy [49]",
        "9 Bridge Code Live load surcharge : [50]", "10 Maximum equivalent fill depth (m) [1]",
        "11 Depth of constant fill (m) [1]", "12 Cut-off depth (m) [1]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vesint.design_standard = c.standard;
    vesint.ll_distribution = c.distribution;
    ui.panels.clear();
    ui.panel(kOk);
    getloading();
    const PanelCall& p = ui.panels.at(0);
    EXPECT_EQ(p.title, "Loading Options");
    EXPECT_EQ(p.width, 210);
    EXPECT_EQ(p.n, 23);
    std::vector<std::string> all = shown(p);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all[0], "1 Number of design lanes [1]");
    EXPECT_EQ(all[1], "2 dummy [49]");
    EXPECT_EQ(all[2], "4 Lateral compaction (kPa) [1]");
    std::vector<std::string> middle;
    for (const std::string& s : all)
      if (std::stoi(s) >= 5 && std::stoi(s) <= 12) middle.push_back(s);
    if (row(p, 22) != "") middle.push_back("22 " + row(p, 22) + " [" + type(p, 22) + "]");
    EXPECT_EQ(middle, c.rows);
    EXPECT_EQ(row(p, 16), "");  // no construction loading
    EXPECT_EQ(row(p, 20), "SM1600 lane loads");
    EXPECT_EQ(value(p, 20), "50");
    EXPECT_EQ(row(p, 21), "OK");
    EXPECT_EQ(type(p, 21), "12");
    if (c.standard == 2) {
      EXPECT_EQ(value(p, 9), "30");
    }
  }
}

// The user vehicles' prompts: the description of the file, else its
// name, else "Not Selected" (the button stays); the buttons' captions.
TEST_F(DialogJob, UserVehicleRows) {
  // The T44 file with its description line blank.
  const std::string t44 = dir.read("vehicles/T44N1.LOD");
  dir.write("vehicles/nameless.lod", "\n" + t44.substr(t44.find('\n') + 1));
  vesstr.user_vehicle2_file = (dir.path() / "vehicles" / "nameless.lod").string();
  vesstr.user_vehicle3_file.blank();
  ui.panel(kOk);
  getloading();
  const PanelCall& p = ui.panels.at(0);
  EXPECT_EQ(row(p, 17), "T44 truck (Austroads 1992), 1 lane");
  EXPECT_EQ(value(p, 17), "User Veh#1");
  EXPECT_EQ(type(p, 17), "3");
  EXPECT_EQ(row(p, 18), "nameless.lod");
  EXPECT_EQ(row(p, 19), "Not Selected");
  EXPECT_EQ(value(p, 19), "User Veh#3");
}

// Construction loading on: the construction vehicle's button, captioned by
// the file's name; choosing a vehicle marks the analysis at once, a
// cancelled choice changes nothing; the dialog comes back after each.
TEST_F(DialogJob, VehicleFilesChosen) {
  vesrel.construction_layer_thickness() = 2.0f;
  vesstr.construction_vehicle_file = "C:\\VESKARO\\VEHICLES\\T44N1.LOD";
  ASSERT_TRUE(baslodsave());
  const std::string before = work();
  const std::string m16 = (dir.path() / "vehicles" / "M16N1.LOD").string();
  ui.panel(16);
  ui.file(m16);
  ui.panel(kUser1 + 1);
  ui.cancel_file();
  ui.panel(kOk);
  getloading();
  const PanelCall& first = ui.panels.at(0);
  EXPECT_EQ(row(first, 16), "Construction Vehicle");
  EXPECT_EQ(value(first, 16), "T44N1.LOD");
  EXPECT_EQ(type(first, 16), "3");
  EXPECT_EQ(value(ui.panels.at(1), 16), "M16N1.LOD");
  ASSERT_EQ(ui.file_dialogs.size(), 2u);
  EXPECT_EQ(ui.file_dialogs[0].pattern, "*.lod");
  EXPECT_NE(ui.file_dialogs[0].directory.find("vehicles"), std::string::npos);
  // Chosen in the installation's vehicle folder: kept under the folder's
  // name, as the shipped jobs keep theirs, so the job can move.
  EXPECT_EQ(vesstr.construction_vehicle_file, ".\\vehicles\\M16N1.LOD");
  EXPECT_EQ(vesstr.user_vehicle2_file, ".\\vehicles\\Null_vehicle.lod");
  EXPECT_TRUE(marked());
  EXPECT_NE(work(), before);
  reread();
  EXPECT_EQ(vesstr.construction_vehicle_file, ".\\vehicles\\M16N1.LOD");

  // AUSTROADS 1992 shows the same file name on its button.
  vesint.design_standard = 1;
  ui.panel(kOk);
  getloading();
  EXPECT_EQ(row(ui.panels.back(), 16), "Construction Veh.");
  EXPECT_EQ(value(ui.panels.back(), 16), "M16N1.LOD");

  // Chosen outside it: the path as the file dialog gave it.
  const std::string own = (dir.path() / "own" / "M16N1.LOD").string();
  dir.write("own/M16N1.LOD", dir.read("vehicles/M16N1.LOD"));
  ui.panel(16);
  ui.file(own);
  ui.panel(kOk);
  getloading();
  EXPECT_EQ(vesstr.construction_vehicle_file, own);
}

// A chosen path that the job file cannot hold is refused with its box and
// the vehicle stays.
TEST_F(DialogJob, VehicleFileNamesTheJobFileCannotHold) {
  const std::string kept(vesstr.user_vehicle_file.rtrim());
  struct Bad {
    std::string name;
    std::string why;
  };
  for (const Bad& bad : {Bad{"/tmp/a \"quoted\" vehicle.lod", "it holds a quotation mark."},
                         Bad{"/tmp/" + std::string(260, 'v') + ".lod",
                             "the path is 269 characters long; a path kept by this program holds at most 255 "
                             "characters."},
                         Bad{"/tmp/two\nlines.lod", "the name holds a line break (character 9)"}}) {
    ui.messages.clear();
    vesint.must_analyse = 0;
    ui.panel(kUser1);
    ui.file(bad.name);
    ui.panel(kOk);
    getloading();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Vehicle file");
    EXPECT_EQ(ui.messages[0].text.find("This file name cannot be kept in the job file: " + bad.why), 0u)
        << ui.messages[0].text;
    EXPECT_EQ(vesstr.user_vehicle_file, kept);
    EXPECT_FALSE(marked());
    EXPECT_EQ(work(), saved);
  }
}

// Limits of the numbers: the ultimate spread factor accepts 0.01, the
// service one refuses below 0.1; the AS1597.2 compaction keeps its old
// value after its box and OK still closes the dialog.
TEST_F(DialogJob, LoadingRanges) {
  const std::string r = "Range allowed is ";
  ui.panel(kOk, {{7, "0.09"}, {22, "0.01"}});
  ui.panel(kOk);
  getloading();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "Load spread factor (service)");
  EXPECT_EQ(ui.messages[0].text, r + "0.1 to 10");
  EXPECT_EQ(vesrel.spread_factor_ultimate, 0.01f);

  ui.messages.clear();
  ui.panels.clear();
  const float compaction = vesrel.lateral_compaction;
  ui.panel(kOk, {{4, "150"}, {1, "2"}});
  getloading();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "Lateral compaction (kPa)");
  EXPECT_EQ(ui.messages[0].text, r + "0 to 100 kPa");
  EXPECT_EQ(ui.panels.size(), 1u);  // closed at once
  EXPECT_EQ(vesrel.lateral_compaction, compaction);
  EXPECT_EQ(vesint.design_lanes, 2);
  reread();
  EXPECT_EQ(vesint.design_lanes, 2);

  // AUSTROADS 1992: a bad compaction shows the dialog again.
  vesint.design_standard = 1;
  ui.messages.clear();
  ui.panel(kOk, {{4, "150"}, {1, "6"}, {12, "x"}});
  ui.panel(kOk);
  getloading();
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(caption(0), "Number of design lanes");
  EXPECT_EQ(ui.messages[0].text, r + "1 to 5");
  EXPECT_EQ(caption(1), "Lateral compaction (kPa)");
  EXPECT_EQ(caption(2), "Cut-off depth (m)");
  EXPECT_EQ(ui.messages[2].text, "Invalid typing\nCut-off depth (m): \"x\" is not a number");
}

// No Cancel: closing saves as OK does, a file with nothing changed stays
// byte for byte; the lane loads and the profile windows come back to the
// dialog, and the windows' profiles are saved with the job.
TEST_F(DialogJob, ButtonsAndClosing) {
  ui.panel(kClosed);
  getloading();
  EXPECT_EQ(work(), saved);
  EXPECT_FALSE(marked());

  ui.panels.clear();
  vesint.earth_profile.fill(0.0f);
  ui.panel(kLaneLoads);
  ui.panel(9, {{1, "6"}});  // the lane loads' OK
  ui.panel(kEarthWindow);
  ui.panel(28);             // the window's OK
  ui.panel(kTrafficWindow);
  ui.panel(28);
  ui.panel(kClosed);
  getloading();
  ASSERT_EQ(ui.panels.size(), 7u);
  EXPECT_EQ(ui.panels[1].title, "Vehicle + Lane combinations");
  EXPECT_EQ(ui.panels[3].title, "View compacted fill horizontal press");
  EXPECT_EQ(ui.panels[5].title, "View traffic load horizontal pressur");
  EXPECT_EQ(ui.panels[6].title, "Loading Options");
  EXPECT_TRUE(marked());
  reread();
  EXPECT_EQ(vesrel.lane_load(1), 6.0f);
  EXPECT_NEAR(vesint.earth_profile(1, 1), 10.0f, 1e-5f);
}

// A changed number marks the analysis; so does a vehicle alone.
TEST_F(DialogJob, LoadingMarksTheAnalysis) {
  ui.panel(kOk, {{1, "3"}});
  getloading();
  EXPECT_TRUE(marked());
  vesint.must_analyse = 0;
  ui.panel(kOk);
  getloading();
  EXPECT_FALSE(marked());
  ui.panel(kUser1 + 2);
  ui.file((dir.path() / "vehicles" / "W80N1.LOD").string());
  ui.panel(kOk);
  getloading();
  EXPECT_TRUE(marked());
}

}  // namespace
}  // namespace vk
