// The vehicle editor in the windowed program, as a user drives it from
// the Loadings menu: its panels are dialogs, filled by typing, and what it
// leaves is the vehicle file, compared line by line with one set out by
// hand.
#include <gtest/gtest.h>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "tests/program/windowed_program.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// Two axles of two wheels 1.8 m apart, 60 and 120 kN, 3.5 m apart, an
// increment of 0.5 m, pads 0.4 x 0.2 m (service) and 0.5 x 0.25 m
// (ultimate): the file as its format sets it out.  Each wheel carries
// half its axle's load.
std::vector<std::string> test_truck(float second_load) {
  const std::string load = std::to_string(second_load), wheel = std::to_string(second_load / 2.0f);
  return {"Test truck",
          "Number of vehicles in this group",
          "1",
          "Accompanying lane factors",
          "1",
          "Vehicle Movement Increment; Lane Reduction Factor",
          "0.5 1",
          "Number of axles; total number of wheels (sum of all vehicles)",
          "2 2",
          "Axle load (kN) for total vehicles; axles spacing (m)",
          "60 0",
          load + " 3.5",
          "Wheel Footprint Width & Length (m) on axle 1",
          "0.4 0.2",
          "Wheel Spacing (m) on axle 1",
          "0",
          "1.8",
          "Vehicle separations (m)",
          "0",
          "Individual wheel loads (for bousinesq only)",
          "30 30",
          wheel + " " + wheel,
          "Extra data for variable wheel data ************",
          "Wheel Spacing (m) for axle  2 (first value is offset from front wheel)",
          "0",
          "1.8",
          "Wheel footprint Width & Length (m) for axle  2",
          "0.4 0.2",
          "Is this a locomotive - 0(No), 1(Yes)",
          "0",
          "UltWh footprint Width & Length (m) for axle  1",
          "0.5 0.25",
          "UltWh footprint Width & Length (m) for axle  2",
          "0.5 0.25",
          "Special DLA",
          "0.4"};
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

bool number(const std::string& s, double& v) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The file against the lines expected, word by word, numbers as numbers.
void expect_file(const std::string& text, const std::vector<std::string>& expected) {
  const std::vector<std::string> lines = text_lines(text);
  ASSERT_EQ(lines.size(), expected.size()) << text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + lines[i]);
    const auto got = words(lines[i]), want = words(expected[i]);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      double a = 0, b = 0;
      if (number(want[k], b)) {
        ASSERT_TRUE(number(got[k], a)) << got[k];
        EXPECT_NEAR(a, b, 1e-6 * std::max(1.0, std::fabs(b)));
      } else {
        EXPECT_EQ(got[k], want[k]);
      }
    }
  }
}

class VehicleEditorWindow : public WindowedProgram {
 protected:
  std::set<std::string> library() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path() / "vehicles")) names.insert(e.path().filename().string());
    return names;
  }
};

// After Reload (1029) the job is on the screen and the menu bar there;
// 42 is Loadings > Create a new vehicle, 41 Edit an existing vehicle.
// Every panel's first field has the focus with its text selected, and
// Tab selects the next one.
const std::vector<std::string> kCreateTestTruck = {
    "click_item 1029",
    "menu 42",
    "controls main.txt",
    "type Test truck", "key tab", "type 1", "key tab", "type 2", "key tab", "type 2", "key tab", "type 0.5",
    "button Accompanying lane factors", "type 1.0", "button OK",
    "button Axle spacings for basic vehicle [m]", "type 0", "key tab", "type 3.5", "button OK",
    "button Axle loads for basic vehicle [kN]", "type 60", "key tab", "type 120", "button OK",
    "button Wheel spacings [m]", "button ALL", "button OK",
    "type 0", "key tab", "type 1.8", "button OK", "close",
    "button Wheel pad size [m] (service)", "button ALL", "button OK",
    "type 0.4", "key tab", "type 0.2", "button OK", "close",
    "button Wheel pad size [m] (ultimate)", "button ALL", "button OK",
    "controls pads.txt",
    "type 0.5", "key tab", "type 0.25", "button OK", "close",
    "button Save As", "type test.lod", "key return",
    "controls saved.txt",
    "button Exit",
    "menu 16385"};

TEST_F(VehicleEditorWindow, ANewVehicleIsSavedAsItsFileSetsItOut) {
  const Ran r = run(kCreateTestTruck);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string main = dir.read("main.txt");
  EXPECT_EQ(main.substr(0, main.find('\n')), "window \"New vehicle\"");
  EXPECT_NE(main.find("class=edit x=5 y=14 w=290 h=12 text=\"Sample vehicle file\""), std::string::npos) << main;
  EXPECT_NE(main.find("class=check x=5 y=86 w=160 h=12 text=\"This is a Railway Locomotive\" state=0"),
            std::string::npos);
  EXPECT_EQ(main.find("text=\"Save\""), std::string::npos);  // Save As only, before the vehicle has a file
  EXPECT_NE(dir.read("pads.txt").find("window \"Wheel pad sizes\"\n"), std::string::npos);
  EXPECT_NE(dir.read("saved.txt").find("window \"New vehicle: test.lod\"\n"), std::string::npos);
  expect_file(dir.read("vehicles/test.lod"), test_truck(120.0f));
  EXPECT_EQ(dir.read("veskaro.dat"), dir.read("Default_Design_Data_Highway.def"));  // no job touched
}

// A spacing refused in the axle spacings' panel: after its box the panel
// is back with that spacing focused, so the correction typed replaces it
// (it came back with the first spacing focused: 3.5 became the first
// axle's spacing and the second kept 0).
TEST_F(VehicleEditorWindow, ARefusedSpacingIsCorrectedWhereItStands) {
  std::vector<std::string> steps = kCreateTestTruck;
  const auto at = std::find(steps.begin(), steps.end(), "type 3.5");
  ASSERT_NE(at, steps.end());
  *at = "type wide";
  steps.insert(at + 1, {"button OK", "controls box.txt", "button OK", "type 3.5"});
  const Ran r = run(steps);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("box.txt").find("is not a number"), std::string::npos) << dir.read("box.txt");
  expect_file(dir.read("vehicles/test.lod"), test_truck(120.0f));
}

// A value refused in the vehicle panel, the wheel spacings or a pad size:
// after its box the panel is back with that value focused, so the
// correction typed replaces it and the vehicle saved is the one typed
// right at once.  (They came back with the first field focused: the
// increment's correction became the description, a wheel spacing's the
// reference offset, a pad length's the pad width.)
TEST_F(VehicleEditorWindow, ARefusedValueIsCorrectedWhereItStandsInEveryPanel) {
  struct Case {
    const char* name;
    const char* typed;                // the step typing the value refused first
    const char* bad;                  // typed in its place
    std::vector<std::string> retype;  // after the box: the panel's button again (if any), then the value
  };
  const std::vector<Case> cases = {
      {"the increment", "type 0.5", "type fine", {"button Accompanying lane factors", "button OK", "type 0.5"}},
      {"the wheel spacing", "type 1.8", "type wide", {"button OK", "button OK", "type 1.8"}},
      {"the service pad length", "type 0.2", "type long", {"button OK", "button OK", "type 0.2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> steps = kCreateTestTruck;
    const auto at = std::find(steps.begin(), steps.end(), c.typed);
    ASSERT_NE(at, steps.end());
    *at = c.bad;
    steps.insert(at + 1, c.retype.begin(), c.retype.end());
    const Ran r = run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    expect_file(dir.read("vehicles/test.lod"), test_truck(120.0f));
    fs::remove(dir.path() / "vehicles" / "test.lod");
  }
}

// Values refused in the editor's other panels, each followed by its box and
// the correction typed at once: the correction lands in the refused field
// and every other value typed stays as typed.  The main panel came back
// with the description focused (the axle count corrected to 2 became the
// vehicle's description, and the increment typed after the refused count
// was lost, 1 m for 0.5); the wheel spacings' panel with the reference
// offset focused; the pad panel with the width focused (a length corrected
// to 0.2 made the pad 0.2 x 0.2 m).
TEST_F(VehicleEditorWindow, ARefusedValueInAnyPanelIsCorrectedWhereItStands) {
  struct Case {
    const char* panel;
    std::vector<std::string> typed;        // the steps as the truck's, typed
    std::vector<std::string> instead;      // with these in their place
  };
  const Case cases[] = {
      {"main panel: axles",
       {"type 2", "key tab", "type 2", "key tab", "type 0.5", "button Accompanying lane factors"},
       {"type 0", "key tab", "type 2", "key tab", "type 0.5", "button Accompanying lane factors", "button OK",
        "type 2", "button Accompanying lane factors"}},
      {"main panel: two counts",
       {"type 1", "key tab", "type 2", "key tab", "type 2", "key tab", "type 0.5", "button Accompanying lane factors"},
       {"type 9", "key tab", "type 0", "key tab", "type 2", "key tab", "type 0.5",
        "button Accompanying lane factors", "button OK", "button OK", "type 1", "key tab", "type 2",
        "button Accompanying lane factors"}},
      {"wheel spacings",
       {"type 0", "key tab", "type 1.8", "button OK"},
       {"type 0", "key tab", "type -1.8", "button OK", "button OK", "type 1.8", "button OK"}},
      {"service pads",
       {"type 0.4", "key tab", "type 0.2", "button OK"},
       {"type 0.4", "key tab", "type 0.05", "button OK", "button OK", "type 0.2", "button OK"}},
      {"ultimate pads, both refused",
       {"type 0.5", "key tab", "type 0.25", "button OK"},
       {"type 5", "key tab", "type 0", "button OK", "button OK", "button OK", "type 0.5", "key tab", "type 0.25",
        "button OK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    SetUp();
    fs::remove(dir.path() / "vehicles" / "test.lod");
    std::vector<std::string> steps = kCreateTestTruck;
    const auto at = std::search(steps.begin(), steps.end(), c.typed.begin(), c.typed.end());
    ASSERT_NE(at, steps.end());
    const auto pos = steps.erase(at, at + static_cast<std::ptrdiff_t>(c.typed.size()));
    steps.insert(pos, c.instead.begin(), c.instead.end());
    const Ran r = run(steps);
    // Each case said, also when one run stops.
    if (r.status != 0) {
      ADD_FAILURE() << r.err;
      continue;
    }
    expect_file(dir.read("vehicles/test.lod"), test_truck(120.0f));
  }
}

// Opened again, a load changed and saved over the file after Yes to the
// question; the open dialog comes back until it is cancelled.
TEST_F(VehicleEditorWindow, AVehicleEditedIsSavedOverItsFileAfterTheQuestion) {
  ASSERT_EQ(run(kCreateTestTruck).status, 0);
  const Ran r = run({"click_item 1029",
                     "menu 41", "type test.lod", "key return",
                     "controls opened.txt",
                     "button Axle loads for basic vehicle [kN]", "key tab", "type 150", "button OK",
                     "button Save", "controls question.txt", "button Yes",
                     "button Exit",
                     "controls dialog.txt", "key escape",
                     "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string opened = dir.read("opened.txt");
  EXPECT_EQ(opened.substr(0, opened.find('\n')), "window \"Vehicle File Name: test.lod\"");
  EXPECT_NE(opened.find("text=\"Test truck\""), std::string::npos) << opened;
  EXPECT_NE(opened.find("text=\"0.5\""), std::string::npos);
  const std::string question = dir.read("question.txt");
  EXPECT_EQ(question.substr(0, question.find('\n')), "window \"Overwrite existing file ?\"");
  EXPECT_NE(question.find((dir.path() / "vehicles" / "test.lod").string()), std::string::npos) << question;
  EXPECT_EQ(dir.read("dialog.txt").substr(0, 12), "window \"Open");
  expect_file(dir.read("vehicles/test.lod"), test_truck(150.0f));
}

// A new vehicle saved before its pads are set: said before the Save As
// dialog, and no file is written.
TEST_F(VehicleEditorWindow, ANewVehicleWithoutPadsWritesNoFile) {
  const std::set<std::string> before = library();
  const Ran r = run({"click_item 1029", "menu 42", "button Save As", "controls box.txt", "button OK",
                     "controls again.txt", "button Exit", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string box = dir.read("box.txt");
  EXPECT_EQ(box.substr(0, box.find('\n')), "window \"Vehicle not saved\"");
  EXPECT_NE(box.find("Pad width of axle 1 is 0; it must lie in 0.1 to 3"), std::string::npos) << box;
  EXPECT_EQ(dir.read("again.txt").substr(0, 20), "window \"New vehicle\"");
  EXPECT_EQ(library(), before);
}

// The envelope on the screen was formed with the job's vehicles as they
// were: once the editor has written over the file the job loads for
// M1600 (one lane: M16N1.LOD, its first axle 120 kN made 360), Export to
// Excel refuses it rather than writing the old shears as the job's (the
// crown's critical shear 110.7 kN, where the file as saved gives 159.9).
// Opened and left without a save, the envelope is still the job's.
TEST_F(VehicleEditorWindow, AVehicleSavedPutsTheEnvelopeShownOutOfDate) {
  struct Case {
    const char* name;
    std::vector<std::string> edit;  // from the open vehicle to the editor's Exit
    bool refused;
  };
  const Case cases[] = {
      {"saved", {"button Axle loads for basic vehicle [kN]", "type 360", "button OK", "button Save", "button Yes"}, true},
      {"left unsaved", {"button Axle loads for basic vehicle [kN]", "type 360", "button OK"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const std::string before = dir.read("vehicles/M16N1.LOD");
    std::vector<std::string> steps = {"click_item 1029", "menu 37", "button Select", "button OK", "button Exit",
                                      "menu 41", "type M16N1.LOD", "key return"};
    steps.insert(steps.end(), c.edit.begin(), c.edit.end());
    for (const char* step : {"button Exit", "key escape", "menu 44", "controls export.txt"}) steps.push_back(step);
    steps.push_back(c.refused ? "button OK" : "button Cancel");
    // The run dated the untitled job: No leaves it so.
    for (const char* step : {"menu 16385", "button No"}) steps.push_back(step);
    fs::remove(dir.path() / "export.txt");
    const Ran r = run(steps);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string box = dir.read("export.txt");
    if (c.refused) {
      EXPECT_EQ(box.substr(0, box.find('\n')), "window \"Export to Excel (csv)\"") << box;
      EXPECT_NE(box.find("Nothing was written"), std::string::npos) << box;
      EXPECT_NE(dir.read("vehicles/M16N1.LOD"), before);
    } else {
      EXPECT_EQ(box.substr(0, box.find('\n')), "window \"Creating a csv file\"") << box;
      EXPECT_EQ(dir.read("vehicles/M16N1.LOD"), before);
    }
  }
}

}  // namespace
}  // namespace vk::test
