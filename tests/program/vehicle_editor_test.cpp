// The vehicle editor on the scripted port: the panels it shows, what each
// button does with the record, the questions and messages, and the file
// it saves, read back by the editor's reader and by the analysis.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "job/files.hpp"
#include "job/impacts.hpp"
#include "model/vehicle_file.hpp"
#include "model/vehicle_reader.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "program/vehicle_editor.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace row = vehicle_row;

namespace fs = std::filesystem;

class VehicleEditor : public ::testing::Test {
 protected:
  void SetUp() override { dir.write_system_file(); }
  std::string in_library(const std::string& name) const { return (dir.path() / "kind2" / name).string(); }
  VehicleRecord& record() { return vehicle_editor_record(); }
  // The value shown on row r of panel k.
  std::string shown(std::size_t k, int r) const { return ui.panels.at(k).values.at(static_cast<std::size_t>(r - 1)); }
  std::vector<std::string> titles() const {
    std::vector<std::string> t;
    for (const PanelCall& p : ui.panels) t.push_back(p.title);
    return t;
  }

  test::TempDir dir;
  test::ScriptedUi ui;
};

TEST_F(VehicleEditor, ANewVehicleStartsFromTheEmptyRecordShownWithItsReplacements) {
  ui.panel(row::closed);
  editvesvehicle(0);
  ASSERT_EQ(ui.panels.size(), 1u);
  const PanelCall& p = ui.panels[0];
  EXPECT_EQ(p.kind, PanelCall::Kind::wide);
  EXPECT_EQ(p.title, "New vehicle");
  const std::vector<std::string> prompts = {"Vehicle description",
                                            "Number of basic vehicles",
                                            "Number of axles in basic vehicle",
                                            "Number of wheels per axle (ALL axles)",
                                            "Vehicle movement increment [m]",
                                            "Accompanying lane factors",
                                            "Axle spacings for basic vehicle [m]",
                                            "Axle loads for basic vehicle [kN]",
                                            "Wheel spacings [m]",
                                            "Vehicle separations [m]",
                                            "",  // no Save before the vehicle has a file
                                            "Save As",
                                            "Exit",
                                            "Clear",
                                            "Wheel pad size [m] (service)",
                                            "This is a Railway Locomotive",
                                            "Wheel pad size [m] (ultimate)",
                                            ""};
  const std::vector<std::string> types = {"10", "1", "1", "1", "1", "", "", "", "", "", "27", "27", "27", "27",
                                          "", "31", "", ""};
  EXPECT_EQ(p.prompts, prompts);
  EXPECT_EQ(p.types, types);
  EXPECT_EQ(shown(0, row::description), "Sample vehicle file");
  EXPECT_EQ(shown(0, row::vehicles), "1");
  EXPECT_EQ(shown(0, row::axles), "2");
  EXPECT_EQ(shown(0, row::wheels), "2");
  EXPECT_EQ(shown(0, row::increment), "1.");
  EXPECT_EQ(shown(0, row::locomotive), "0");

  const VehicleRecord& v = record();
  EXPECT_EQ(v.file.rtrim(), kind_path("sample.lod", kind_vehicles));
  for (int i = 1; i <= 6; ++i) {
    EXPECT_FLOAT_EQ(v.lane_factors(i), 0.4f);
    EXPECT_FLOAT_EQ(v.separations(i), 1.2f);
  }
  EXPECT_EQ(v.lane_factors(7), 0.0f);
  EXPECT_EQ(v.separations(7), 0.0f);
  EXPECT_EQ(v.axle_loads(1), 0.0f);
  EXPECT_EQ(v.pad_widths(1), 0.0f);
  EXPECT_EQ(v.locomotive, 0);
  EXPECT_FLOAT_EQ(v.special_impact, 0.4f);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.script_done());
}

// Values read back before a button acts: one out of range, or a group
// with too many wheels, is said and the panel comes back without the
// button acting; the separations of one vehicle are not asked for.
TEST_F(VehicleEditor, ValuesAreReadBackBeforeAButtonActs) {
  struct Case {
    const char* name;
    int button;
    std::map<int, std::string> typed;
    const char* caption;
    const char* message;
    int row;            // a row of the panel shown again
    const char* shows;  // its value there
  };
  const Case cases[] = {
      {"two vehicles with three wheels", row::lane_factors, {{row::vehicles, "2"}, {row::wheels, "3"}},
       "Too many wheels",
       "If number of vehicles is > 1 then number of wheels must be < 3", row::wheels, "2"},
      {"an increment of 1.5 m", row::lane_factors, {{row::increment, "1.5"}}, "Vehicle movement increment [m]",
       "Range allowed is 0.1 to 1 m", row::increment, "1."},
      {"seven vehicles", row::axle_loads, {{row::vehicles, "7"}}, "Number of basic vehicles",
       "Range allowed is 1 to 6", row::vehicles, "1"},
      {"21 axles", row::axle_loads, {{row::axles, "21"}}, "Number of axles in basic vehicle",
       "Range allowed is 1 to 20", row::axles, "2"},
      {"no wheels", row::axle_loads, {{row::wheels, "0"}}, "Number of wheels per axle (ALL axles)",
       "Range allowed is 1 to 20", row::wheels, "2"},
      {"letters for a count", row::axle_loads, {{row::axles, "two"}}, "Number of axles in basic vehicle",
       "Invalid typing\nNumber of axles in basic vehicle: \"two\" is not a number",
       row::axles, "2"},
      {"separations of one vehicle", row::separations, {}, "Selection invalid",
       "Vehicle separation not relevant for one vehicle", row::vehicles, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedUi script;
    script.panel(c.button, c.typed);
    script.panel(row::exit);
    editvesvehicle(0);
    ASSERT_EQ(script.panels.size(), 2u);  // no panel of the button's
    EXPECT_EQ(script.panels[1].title, "New vehicle");
    EXPECT_EQ(script.panels[1].values[static_cast<std::size_t>(c.row - 1)], c.shows);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0].kind, "error");
    EXPECT_EQ(rtrim(script.messages[0].caption), c.caption);
    EXPECT_EQ(script.messages[0].text, c.message);
  }
  EXPECT_EQ(record().separations(1), 0.0f);
}

TEST_F(VehicleEditor, EditingEndsWhenTheOpenDialogIsCancelled) {
  ui.cancel_file();
  editvesvehicle(1);
  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  EXPECT_FALSE(ui.file_dialogs[0].save);
  EXPECT_EQ(ui.file_dialogs[0].pattern, "*.lod");
  EXPECT_EQ(fs::path(ui.file_dialogs[0].directory).lexically_normal(),
            fs::path(kind_path(".", kind_vehicles)).lexically_normal());
  EXPECT_TRUE(ui.panels.empty());
}

// A file gone between the dialog and the read is said; the panel shows
// the empty record without a description.
TEST_F(VehicleEditor, AMissingFileIsSaidAndTheEditorShowsItEmpty) {
  ui.file(in_library("gone.lod"));
  ui.panel(row::exit);
  ui.cancel_file();
  editvesvehicle(1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Error - vehicle file not found - check that the directory is valid");
  EXPECT_EQ(ui.messages[0].text, in_library("gone.lod"));
  EXPECT_EQ(titles(), std::vector<std::string>{"Vehicle File Name: gone.lod"});
  EXPECT_EQ(shown(0, row::description), "");
  EXPECT_EQ(shown(0, row::axles), "2");
  EXPECT_FALSE(fs::exists(in_library("gone.lod")));
}

// Save on the file opened asks first; No leaves it as it was, to the
// byte.  The open dialog then comes again until it is cancelled.
TEST_F(VehicleEditor, SaveOnTheFileOpenedAsksAndNoLeavesIt) {
  const std::string text = " Kept\n Number of vehicles in this group\n 1\n Accompanying lane factors\n 1.0\n"
                           " Vehicle Movement Increment; Lane Reduction Factor\n 0.5 1.0\n"
                           " Number of axles; total number of wheels (sum of all vehicles)\n 1 2\n"
                           " Axle load (kN) for total vehicles; axles spacing (m)\n 100.0 0.0\n"
                           " Wheel Footprint Width & Length (m) on axle 1\n 0.4 0.2\n"
                           " Wheel Spacing (m) on axle 1\n 0.0\n 1.8\n Vehicle separations (m)\n 0.0\n"
                           " Individual wheel loads (for bousinesq only)\n   50.000   50.000\n";
  dir.write("kind2/kept.lod", text);
  ui.file(in_library("kept.lod"));
  ui.panel(row::save);
  ui.yes(false);
  ui.panel(row::exit);
  ui.cancel_file();
  editvesvehicle(1);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Vehicle File Name: kept.lod", "Vehicle File Name: kept.lod"}));
  EXPECT_EQ(shown(0, row::description), "Kept");
  EXPECT_EQ(shown(0, row::increment), "0.5");
  EXPECT_EQ(ui.panels[0].prompts[row::save - 1], "Save");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, "question");
  EXPECT_EQ(ui.messages[0].caption, "Overwrite existing file ?");
  EXPECT_EQ(ui.messages[0].style, kBoxYesNoNoDefault);
  EXPECT_EQ(ui.messages[0].text, in_library("kept.lod"));
  EXPECT_EQ(dir.read("kind2/kept.lod"), text);
  EXPECT_EQ(ui.file_dialogs.size(), 2u);
  EXPECT_TRUE(ui.script_done());
}

// Clear asks first, No preselected: No keeps the record, Yes empties it.
// Neither reads the panel back.
TEST_F(VehicleEditor, ClearAsksBeforeEmptyingTheRecord) {
  ui.panel(row::axle_loads, {{row::description, "Truck"}});
  ui.panel(3, {{1, "60"}, {2, "120"}});  // the loads of axles 1 and 2, OK
  ui.panel(row::clear, {{row::description, "Not read"}});
  ui.yes(false);
  ui.panel(row::clear);
  ui.yes(true);
  ui.panel(row::exit);
  editvesvehicle(0);
  ASSERT_EQ(ui.panels.size(), 5u);
  EXPECT_EQ(ui.panels[1].title, "Axle loads for basic vehicle [kN]");
  EXPECT_EQ(ui.panels[1].prompts[0], "Axle  1");
  EXPECT_EQ(shown(2, row::description), "Truck");
  EXPECT_EQ(shown(3, row::description), "Truck");
  EXPECT_EQ(shown(4, row::description), "Sample vehicle file");
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.caption, "Clearing existing data");
    EXPECT_EQ(m.text, "Are you sure ?");
    EXPECT_EQ(m.style, kBoxYesNoNoDefault);
  }
  EXPECT_EQ(record().axle_loads(2), 0.0f);
}

// Wheel spacings of one axle (its reference offset first), of axle 1
// (without it: always 0) and of ALL axles; the axle choice shows each
// axle's spacings and ends when it is closed.
TEST_F(VehicleEditor, WheelSpacingsOfOneAxleAndOfAll) {
  // The axle choice of 3 axles: texts 1-3, axles 4-6, ALL 7, OK 8, 9 closed.
  ui.panel(row::wheel_spacings, {{row::axles, "3"}, {row::wheels, "3"}});
  ui.panel(8, {{4, "0"}, {6, "1"}});
  ui.panel(4, {{1, "-0.5"}, {2, "1.8"}, {3, "0.3"}});
  ui.panel(8);  // axle 1, as the choice starts
  ui.panel(3, {{1, "2.0"}, {2, "-1"}});  // a negative spacing: said, asked again
  ui.panel(3, {{1, "2.0"}, {2, "1.0"}});
  ui.panel(9);
  ui.panel(row::exit);
  editvesvehicle(0);
  const VehicleRecord& v = record();
  EXPECT_EQ(titles(), (std::vector<std::string>{"New vehicle", "Select", "Wheel spacings for axle  3", "Select",
                                                "Wheel spacings for axle  1", "Wheel spacings for axle  1", "Select",
                                                "New vehicle"}));
  const PanelCall& choice = ui.panels[1];
  EXPECT_EQ(choice.prompts, (std::vector<std::string>{"Select an axle to change.",
                                                      "Select ALL to make all axles identical.",
                                                      "Current wheel spacings are shown in brackets",
                                                      "Axle  1 (0., 0., 0.)", "Axle  2 (0., 0., 0.)",
                                                      "Axle  3 (0., 0., 0.)", "ALL", "OK", ""}));
  EXPECT_EQ(choice.values[3], "1");
  EXPECT_EQ(ui.panels[2].prompts,
            (std::vector<std::string>{"Reference offset", "Wheel 1 to 2", "Wheel 2 to 3", "OK", ""}));
  EXPECT_EQ(ui.panels[4].prompts, (std::vector<std::string>{"Wheel 1 to 2", "Wheel 2 to 3", "OK", ""}));
  EXPECT_EQ(ui.panels[6].prompts[5], "Axle  3 (-0.5, 1.8, 0.3)");
  EXPECT_EQ(ui.panels[6].prompts[3], "Axle  1 (0., 2., 1.)");
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, Ftext<45>("Wheel 2 to 3").str());

  const float axle1[] = {0.0f, 2.0f, 1.0f}, axle3[] = {-0.5f, 1.8f, 0.3f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(v.wheel_spacings(k, 1), axle1[k - 1]);
    EXPECT_FLOAT_EQ(v.wheel_spacings_1(k), axle1[k - 1]);
    EXPECT_FLOAT_EQ(v.wheel_spacings(k, 2), 0.0f);
    EXPECT_FLOAT_EQ(v.wheel_spacings(k, 3), axle3[k - 1]);
  }

  // ALL: the typed offset on every axle but axle 1.
  test::ScriptedUi all;
  all.panel(row::wheel_spacings, {{row::axles, "3"}, {row::wheels, "2"}});
  all.panel(8, {{4, "0"}, {7, "1"}});
  all.panel(3, {{1, "0.25"}, {2, "1.9"}});
  all.panel(9);
  all.panel(row::exit);
  editvesvehicle(0);
  EXPECT_EQ(all.panels[2].title, "Wheel spacings for ALL axles");
  EXPECT_EQ(all.panels[2].prompts, (std::vector<std::string>{"Reference offset", "Wheel 1 to 2", "OK", ""}));
  for (int j = 1; j <= 3; ++j) {
    EXPECT_FLOAT_EQ(v.wheel_spacings(1, j), j == 1 ? 0.0f : 0.25f) << j;
    EXPECT_FLOAT_EQ(v.wheel_spacings(2, j), 1.9f) << j;
  }
  EXPECT_FLOAT_EQ(v.wheel_spacings_1(1), 0.0f);
  EXPECT_FLOAT_EQ(v.wheel_spacings_1(2), 1.9f);
  // Closing the spacing panel changes nothing.
  test::ScriptedUi closed;
  closed.panel(row::wheel_spacings, {{row::axles, "3"}, {row::wheels, "2"}});
  closed.panel(8, {{4, "0"}, {7, "1"}});
  closed.panel(4, {{1, "9"}, {2, "9"}});
  closed.panel(9);
  closed.panel(row::exit);
  editvesvehicle(0);
  EXPECT_FLOAT_EQ(v.wheel_spacings(2, 2), 0.0f);
  EXPECT_TRUE(closed.script_done());
}

// Pads for ALL axles (the file's pad of axle 1 with them), and the
// ultimate pad of one axle after a value out of range.
TEST_F(VehicleEditor, PadsForAllAxlesAndForOne) {
  // The pad choice of 2 axles: texts 1-3, axles 4-5, ALL 6, OK 7, 8 closed.
  ui.panel(row::service_pads);
  ui.panel(7, {{4, "0"}, {6, "1"}});
  ui.panel(3, {{1, "0.4"}, {2, "0.2"}});
  ui.panel(8);
  ui.panel(row::ultimate_pads);
  ui.panel(7, {{4, "0"}, {5, "1"}});
  ui.panel(3, {{1, "0.05"}, {2, "3.5"}});
  ui.panel(3, {{1, "0.1"}, {2, "3"}});
  ui.panel(7, {{4, "0"}, {5, "1"}});
  ui.panel(4, {{1, "0.7"}});  // Cancel
  ui.panel(8);
  ui.panel(row::exit);
  editvesvehicle(0);
  EXPECT_EQ(ui.panels[2].title, "Wheel pad sizes");
  EXPECT_EQ(ui.panels[2].prompts,
            (std::vector<std::string>{"Width of pad for ALL axles", "Length of pad for ALL axles", "OK", "Cancel"}));
  EXPECT_EQ(ui.panels[3].prompts[3], "Axle  1 (0.4 x 0.2)");
  EXPECT_EQ(ui.panels[3].prompts[2], "Current pad dimensions are shown in brackets");
  EXPECT_EQ(ui.panels[6].prompts[0], "Width of pad for axle  2");
  ASSERT_EQ(ui.errors().size(), 2u);
  EXPECT_EQ(ui.messages[0].caption, Ftext<45>("Width of pad for axle  2").str());
  EXPECT_EQ(ui.messages[1].caption, Ftext<45>("Length of pad for axle  2").str());
  const VehicleRecord& v = record();
  for (int j = 1; j <= 2; ++j) {
    EXPECT_FLOAT_EQ(v.pad_widths(j), 0.4f);
    EXPECT_FLOAT_EQ(v.pad_lengths(j), 0.2f);
  }
  EXPECT_FLOAT_EQ(v.pad_width, 0.4f);
  EXPECT_FLOAT_EQ(v.pad_length, 0.2f);
  EXPECT_EQ(v.ult_pad_widths(1), 0.0f);
  EXPECT_FLOAT_EQ(v.ult_pad_widths(2), 0.1f);
  EXPECT_FLOAT_EQ(v.ult_pad_lengths(2), 3.0f);
  EXPECT_TRUE(ui.script_done());
}

// A vehicle the analysis would refuse is not saved: said before the
// Save As dialog, nothing written; with its pads set it saves.
TEST_F(VehicleEditor, AVehicleWithoutPadsIsNotSaved) {
  ui.panel(row::save_as);
  ui.panel(row::service_pads);
  ui.panel(7, {{4, "0"}, {6, "1"}});
  ui.panel(3, {{1, "0.4"}, {2, "0.2"}});
  ui.panel(8);
  ui.panel(row::save_as);  // the ultimate pads are still 0
  ui.panel(row::ultimate_pads);
  ui.panel(7, {{4, "0"}, {6, "1"}});
  ui.panel(3, {{1, "0.5"}, {2, "0.25"}});
  ui.panel(8);
  ui.panel(row::save_as);
  ui.file(in_library("new.lod"));
  ui.panel(row::exit);
  editvesvehicle(0);
  EXPECT_EQ(ui.errors(), (std::vector<std::string>{"Pad width of axle 1 is 0; it must lie in 0.1 to 3",
                                                   "Ultimate pad width of axle 1 is 0; it must lie in 0.1 to 3"}));
  EXPECT_EQ(ui.messages[0].caption, "Vehicle not saved");
  ASSERT_EQ(ui.file_dialogs.size(), 1u);  // only once the vehicle could be read
  EXPECT_EQ(ui.panels.back().title, "New vehicle: new.lod");
  VehicleFileData d;
  std::string error;
  EXPECT_TRUE(parse_vehicle_file(dir.read("kind2/new.lod"), d, error, VehicleLimits::editor)) << error;
  EXPECT_EQ(fs::directory_iterator(dir.path() / "kind2")->path().filename(), "new.lod");
  EXPECT_TRUE(ui.script_done());
}

// What the record must hold for the analysis, set in the panels: the
// record's own faults, each named.
TEST(VehicleRecordRefusal, NamesTheValueAndTheAxle) {
  auto v = std::make_unique<VehicleRecord>();
  v->vehicles = 1;
  v->axles = 2;
  v->wheels = 2;
  v->increment = 0.5f;
  v->pad_width = v->pad_length = 0.3f;
  for (int j = 1; j <= 2; ++j)
    v->pad_widths(j) = v->pad_lengths(j) = v->ult_pad_widths(j) = v->ult_pad_lengths(j) = 0.3f;
  EXPECT_EQ(vehicle_record_refusal(*v), "");
  v->axle_loads(2) = 0.0f;  // the null vehicle carries nothing
  EXPECT_EQ(vehicle_record_refusal(*v), "");
  v->pad_lengths(2) = 3.5f;
  EXPECT_EQ(vehicle_record_refusal(*v), "Pad length of axle 2 is 3.5; it must lie in 0.1 to 3");
  v->pad_lengths(2) = 0.3f;
  v->increment = 0.0f;
  EXPECT_EQ(vehicle_record_refusal(*v), "Movement increment is 0; it must lie in 0.1 to 1");
  v->increment = 0.5f;
  v->axles = 21;
  EXPECT_EQ(vehicle_record_refusal(*v), "The analysis would refuse it: number of axles 21 is outside 1 to 20");
  v->axles = 0;
  EXPECT_EQ(vehicle_record_refusal(*v), "A vehicle file cannot hold it: number of axles 0 (1 to 100)");
  // An axle load within its range whose wheels' share is wider than their
  // field: 25000 kN on two wheels is 12500 kN a wheel, past 9999.999; 19999.99
  // on two is 9999.995, which the field still holds.
  v->axles = 2;
  v->axle_loads(2) = 19999.99f;
  EXPECT_EQ(vehicle_record_refusal(*v), "");
  v->axle_loads(2) = 25000.0f;
  EXPECT_EQ(vehicle_record_refusal(*v),
            "A vehicle file cannot hold it: the load of wheel 1 of axle 2 would be 12500 kN (its axle's load over 2 "
            "wheels), more than the 9999.999 kN a wheel load's field holds");
}

// One vehicle of three axles of 100 kN on two wheels, the second and third
// axles the given spacings behind the one before.
std::unique_ptr<VehicleRecord> three_axles(float spacing2, float spacing3) {
  auto v = std::make_unique<VehicleRecord>();
  v->vehicles = 1;
  v->axles = 3;
  v->wheels = 2;
  v->increment = 0.2f;
  v->pad_width = v->pad_length = 0.3f;
  for (int j = 1; j <= 3; ++j) {
    v->axle_loads(j) = 100.0f;
    v->wheel_loads(1, j) = v->wheel_loads(2, j) = 50.0f;
    v->pad_widths(j) = v->pad_lengths(j) = v->ult_pad_widths(j) = v->ult_pad_lengths(j) = 0.3f;
  }
  v->axle_spacings(2) = spacing2;
  v->axle_spacings(3) = spacing3;
  return v;
}

// An axle further behind the first than the deck's position field allows
// (less the widest span) is refused before saving, named as the spacing
// of its axle; one within it is taken.
TEST(VehicleRecordRefusal, AFarAxleIsRefusedAsTheSpacingOfItsAxle) {
  struct Case {
    float spacing2, spacing3;
    const char* refusal;
  };
  const Case cases[] = {
      {100000.0f, 1.2f,
       "Spacing of axle 2 is 100000; it puts the axle 100000 m behind the first, and every axle must lie within "
       "850 m of it"},
      {500.0f, 400.0f,
       "Spacing of axle 3 is 400; it puts the axle 900 m behind the first, and every axle must lie within 850 m of it"},
      {849.0f, 1.0f, ""},
      {3.7f, 1.2f, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vehicle_record_refusal(*three_axles(c.spacing2, c.spacing3)), c.refusal) << c.spacing2 << " " << c.spacing3;
}

// The editor says so before any question or dialog, and writes nothing.
TEST_F(VehicleEditor, AFarAxleIsNotSaved) {
  auto v = three_axles(100000.0f, 1.2f);
  v->file = "far.lod";
  EXPECT_FALSE(savecvehicle(*v, 0));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Vehicle not saved");
  EXPECT_EQ(ui.messages[0].text.rfind("Spacing of axle 2 is 100000;", 0), 0u) << ui.messages[0].text;
  EXPECT_TRUE(ui.file_dialogs.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "far.lod"));
}

// A vehicle built in the panels, saved, reads back through the editor's
// reader into the same panel values, and through the analysis reader with
// the group loads, wheel-set width and pads its formulas give.
TEST_F(VehicleEditor, AVehicleSavedReadsBackIntoTheSamePanels) {
  // Two vehicles of two axles of two wheels: lane factors 1.0 and 0.8,
  // loads 60 and 120 kN, 3.5 m apart, wheels 1.8 m apart, 1.2 m between
  // the vehicles, pads 0.4 x 0.2 (service), 0.5 x 0.25 and 0.6 x 0.3
  // (ultimate).
  const std::map<int, std::string> counts = {
      {row::description, "Pair of trucks"}, {row::vehicles, "2"}, {row::axles, "2"}, {row::wheels, "2"},
      {row::increment, "0.25"}};
  ui.panel(row::lane_factors, counts);
  ui.panel(3, {{1, "1.0"}, {2, "0.8"}});
  ui.panel(row::axle_spacings);
  ui.panel(3, {{1, "0"}, {2, "3.5"}});
  ui.panel(row::axle_loads);
  ui.panel(3, {{1, "60"}, {2, "120"}});
  ui.panel(row::wheel_spacings);
  ui.panel(7, {{4, "0"}, {6, "1"}});
  ui.panel(3, {{1, "0"}, {2, "1.8"}});
  ui.panel(8);
  ui.panel(row::separations);
  ui.panel(3, {{1, "5"}, {2, "1.2"}});
  ui.panel(row::service_pads);
  ui.panel(7, {{4, "0"}, {6, "1"}});
  ui.panel(3, {{1, "0.4"}, {2, "0.2"}});
  ui.panel(8);
  ui.panel(row::ultimate_pads);
  ui.panel(7, {{4, "1"}});
  ui.panel(3, {{1, "0.5"}, {2, "0.25"}});
  ui.panel(7, {{4, "0"}, {5, "1"}});
  ui.panel(3, {{1, "0.6"}, {2, "0.3"}});
  ui.panel(8);
  ui.panel(row::save_as, {{row::locomotive, "1"}});
  ui.file(in_library("pair.lod"));
  ui.panel(row::closed);
  editvesvehicle(0);
  ASSERT_TRUE(ui.script_done());
  ASSERT_TRUE(ui.errors().empty()) << ui.errors()[0];
  const PanelCall last = ui.panels.back();
  EXPECT_EQ(last.title, "New vehicle: pair.lod");

  // Opened in the editor: the same panel, value for value.
  test::ScriptedUi again;
  again.panel(row::closed);
  auto opened = std::make_unique<VehicleRecord>();
  opened->file = in_library("pair.lod");
  editcvehicle(*opened, 1);
  ASSERT_EQ(again.panels.size(), 1u);
  EXPECT_EQ(again.panels[0].title, "Vehicle File Name: pair.lod");
  EXPECT_EQ(again.panels[0].values, last.values);
  const VehicleRecord& v = *opened;
  const float loads[] = {60.0f, 120.0f}, spacings[] = {0.0f, 3.5f}, ult_w[] = {0.5f, 0.6f}, ult_l[] = {0.25f, 0.3f};
  for (int j = 1; j <= 2; ++j) {
    EXPECT_FLOAT_EQ(v.axle_loads(j), loads[j - 1]);
    EXPECT_FLOAT_EQ(v.axle_spacings(j), spacings[j - 1]);
    EXPECT_FLOAT_EQ(v.wheel_spacings(1, j), 0.0f);
    EXPECT_FLOAT_EQ(v.wheel_spacings(2, j), 1.8f);
    EXPECT_FLOAT_EQ(v.pad_widths(j), 0.4f);
    EXPECT_FLOAT_EQ(v.pad_lengths(j), 0.2f);
    EXPECT_FLOAT_EQ(v.ult_pad_widths(j), ult_w[j - 1]);
    EXPECT_FLOAT_EQ(v.ult_pad_lengths(j), ult_l[j - 1]);
  }
  EXPECT_FLOAT_EQ(v.lane_factors(1), 1.0f);
  EXPECT_FLOAT_EQ(v.lane_factors(2), 0.8f);
  EXPECT_EQ(v.separations(1), 0.0f);
  EXPECT_FLOAT_EQ(v.separations(2), 1.2f);
  EXPECT_EQ(v.locomotive, 1);

  // The analysis: AUSTROADS at 0.5 m of fill, under the cutoff, on a
  // unit 1.2 m long: point loads.  The group load 2 x 120 kN times the
  // mean lane factor 0.9 is 216 kN on axle 2; the wheels (0, 1.8, 1.2,
  // 1.8 m) span 4.8 m and one of them fits on the unit, so each point
  // load is a quarter of it, times the impact.  An ultimate analysis takes
  // the ultimate pads.
  test::crown_job();
  getpre = Getpre{};
  getpre.slab_span = 2.0f;
  vesint.design_standard = 1;
  vesrel.fill_cutoff_depth = 3.0f;
  vesrel.fill_depth = 0.5f;
  vesrel.unit_length = 1.2f;
  vesint.serviceability = 0;
  int status = -1, point = 0;
  float impact = 0.0f;
  readlo(Ftext<255>(in_library("pair.lod")), status, 1.0f, 0.0f, 0.0f, point, 1, vesrel.fill_depth, impact);
  ASSERT_EQ(status, 0) << last_vehicle_error();
  float I = 0.0f;
  impacts(I, 1, vesrel.fill_depth);
  EXPECT_EQ(point, 1);
  EXPECT_NEAR(getpre.axle_load(1), 108.0f * I / 4.0f, 1e-3f);
  EXPECT_NEAR(getpre.axle_load(2), 216.0f * I / 4.0f, 1e-3f);
  EXPECT_NEAR(getpre.wheel_set_width, 4.8f, 1e-5f);
  EXPECT_FLOAT_EQ(getpre.pad_width_1, 0.4f);
  EXPECT_FLOAT_EQ(getpre.pad_length_1, 0.2f);
  EXPECT_FLOAT_EQ(getpre.pad_width(2), 0.6f);
  EXPECT_FLOAT_EQ(getpre.pad_length(2), 0.3f);
  EXPECT_FLOAT_EQ(getpre.increment, 0.25f);
  EXPECT_EQ(vesint.rail_vehicle, 1);
}

}  // namespace
}  // namespace vk
