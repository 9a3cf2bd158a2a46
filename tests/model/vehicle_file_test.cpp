// Vehicle files: the text the writer makes, the editor's reader, and the
// save questions and dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>

#include "model/vehicle_file.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

// One vehicle of two axles of two wheels, every field set by hand.
std::unique_ptr<VehicleRecord> two_axle_truck() {
  auto v = std::make_unique<VehicleRecord>();
  v->description = "Test truck";
  v->vehicles = 1;
  v->axles = 2;
  v->axle_loads(1) = 60.0f;
  v->axle_loads(2) = 120.0f;
  v->axle_spacings(1) = 0.0f;
  v->axle_spacings(2) = 3.5f;
  v->wheels = 2;
  v->wheel_spacings_1(2) = 1.8f;
  v->increment = 0.5f;
  v->pad_width = 0.4f;
  v->pad_length = 0.2f;
  v->lane_factors(1) = 1.0f;
  for (int j = 1; j <= 2; ++j) {
    v->wheel_spacings(2, j) = 1.8f;
    v->pad_widths(j) = 0.4f;
    v->pad_lengths(j) = 0.2f;
    v->ult_pad_widths(j) = 0.5f;
    v->ult_pad_lengths(j) = 0.25f;
  }
  v->pad_widths(2) = 0.5f;
  v->special_impact = 0.4f;
  return v;
}

TEST(VehicleFile, TextOfATwoAxleTruckLineByLine) {
  const std::string pad80 = std::string(80 - 46, ' ');
  const std::string expected =
      " Test truck\n"
      " Number of vehicles in this group\n"
      " 1\n"
      " Accompanying lane factors\n"
      " 1.0\n"
      " Vehicle Movement Increment; Lane Reduction Factor\n"
      " 0.5 1.0\n"
      " Number of axles; total number of wheels (sum of all vehicles)\n"
      " 2 2\n"
      " Axle load (kN) for total vehicles; axles spacing (m)\n"
      " 60.0 0.0\n"
      " 120.0 3.5\n"
      " Wheel Footprint Width & Length (m) on axle 1\n"
      " 0.4 0.2\n"
      " Wheel Spacing (m) on axle 1\n"
      " 0.0\n"
      " 1.8\n"
      " Vehicle separations (m)\n"
      " 0.0\n"
      " Individual wheel loads (for bousinesq only)\n"
      "   30.000   30.000\n"
      "   60.000   60.000\n"
      " Extra data for variable wheel data ************\n"
      "Wheel Spacing (m) for axle  2 (first value is offset from front wheel)          \n"
      " 0.0\n"
      " 1.8\n"
      "Wheel footprint Width & Length (m) for axle  2" + pad80 + "\n"
      " 0.5 0.2\n"
      " Is this a locomotive - 0(No), 1(Yes)\n"
      " 0\n"
      "UltWh footprint Width & Length (m) for axle  1" + pad80 + "\n"
      " 0.5 0.25\n"
      "UltWh footprint Width & Length (m) for axle  2" + pad80 + "\n"
      " 0.5 0.25\n"
      " Special DLA\n"
      " 0.4\n";
  EXPECT_EQ(vehicle_file_text(*two_axle_truck()), expected);
}

TEST(VehicleFile, GroupsWriteTheGroupLoadAndTheLaneSharesOfTheWheels) {
  auto v = two_axle_truck();
  v->vehicles = 3;
  v->lane_factors(1) = 1.0f;
  v->lane_factors(2) = 0.8f;
  v->lane_factors(3) = 0.4f;
  v->separations(1) = 1.2f;  // as the empty record leaves it: the first is written 0
  v->separations(2) = 1.2f;
  v->separations(3) = 1.2f;
  const std::string t = vehicle_file_text(*v);
  // Mean lane factor (1 + 0.8 + 0.4) / 3, axle loads times 3, six wheels
  // of 30 kN times 1, 1, 0.8, 0.8, 0.4, 0.4.
  EXPECT_NE(t.find(" 0.5 0.73333335\n"), std::string::npos) << t;
  EXPECT_NE(t.find(" 180.0 0.0\n 360.0 3.5\n"), std::string::npos);
  EXPECT_NE(t.find("   30.000   30.000   24.000   24.000   12.000   12.000\n"), std::string::npos);
  // Axle 1's spacings per vehicle: separation, then 1.8.
  EXPECT_NE(t.find("on axle 1\n 0.0\n 1.8\n 1.2\n 1.8\n 1.2\n 1.8\n"), std::string::npos);
  EXPECT_NE(t.find(" Vehicle separations (m)\n 0.0 1.2 1.2\n"), std::string::npos);
}

TEST(VehicleFile, RecordsNoFileCanHoldAreRefused) {
  struct Case {
    int vehicles, axles, wheels;
    const char* why;
  };
  const Case cases[] = {{0, 2, 2, "number of vehicles 0"},
                        {1, 0, 2, "number of axles 0"},
                        {1, 101, 2, "number of axles 101"},
                        {1, 2, 0, "number of wheels 0"},
                        {60, 2, 2, "number of wheels 2 per axle"}};
  for (const auto& c : cases) {
    auto v = two_axle_truck();
    v->vehicles = c.vehicles;
    v->axles = c.axles;
    v->wheels = c.wheels;
    std::string why;
    EXPECT_EQ(vehicle_file_text(*v, &why), "");
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

class VehicleFileIo : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScriptedUi ui;
  void SetUp() override { dir.write_system_file(); }
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(VehicleFileIo, TwoVehiclesOfTwoWheelsReadBackPerVehicle) {
  auto v = two_axle_truck();
  v->vehicles = 2;
  v->lane_factors(2) = 0.8f;
  v->separations(2) = 1.2f;
  v->file = path("pair.lod");
  savecvehicle(*v, 0);
  const std::string t = dir.read("pair.lod");
  EXPECT_NE(t.find(" 120.0 0.0\n 240.0 3.5\n"), std::string::npos);
  auto back = std::make_unique<VehicleRecord>();
  back->file = path("pair.lod");
  opencvehicle(*back);
  EXPECT_EQ(back->description, Ftext<80>("Test truck"));
  EXPECT_EQ(back->vehicles, 2);
  EXPECT_EQ(back->wheels, 2);
  EXPECT_FLOAT_EQ(back->axle_loads(1), 60.0f);
  EXPECT_FLOAT_EQ(back->axle_loads(2), 120.0f);
  EXPECT_FLOAT_EQ(back->axle_spacings(2), 3.5f);
  EXPECT_FLOAT_EQ(back->lane_factors(2), 0.8f);
  EXPECT_FLOAT_EQ(back->separations(2), 1.2f);
  EXPECT_FLOAT_EQ(back->wheel_spacings_1(2), 1.8f);
  EXPECT_FLOAT_EQ(back->pad_widths(2), 0.5f);
  EXPECT_FLOAT_EQ(back->ult_pad_lengths(2), 0.25f);
  EXPECT_FLOAT_EQ(back->wheel_loads(1, 2), 60.0f);
  EXPECT_FLOAT_EQ(back->wheel_loads(2, 2), 60.0f);
  EXPECT_TRUE(ui.messages.empty());
  // Written again, the file is the same.
  back->file = path("again.lod");
  savecvehicle(*back, 0);
  EXPECT_EQ(dir.read("again.lod"), t);
}

TEST_F(VehicleFileIo, AFileWithoutTheOptionalPartTakesAxleOneEverywhere) {
  auto v = two_axle_truck();
  std::string t = vehicle_file_text(*v);
  t.erase(t.find(" Extra data"));
  dir.write("short.lod", t);
  auto back = std::make_unique<VehicleRecord>();
  back->locomotive = 1;
  back->special_impact = 0.7f;
  back->file = path("short.lod");
  opencvehicle(*back);
  EXPECT_EQ(back->axles, 2);
  EXPECT_FLOAT_EQ(back->pad_widths(2), 0.4f);
  EXPECT_FLOAT_EQ(back->ult_pad_widths(2), 0.4f);
  EXPECT_FLOAT_EQ(back->wheel_spacings(2, 2), 1.8f);
  EXPECT_EQ(back->locomotive, 1);
  EXPECT_FLOAT_EQ(back->special_impact, 0.4f);
}

TEST_F(VehicleFileIo, AMissingFileBlanksTheDescriptionOnly) {
  auto v = two_axle_truck();
  v->file = path("none.lod");
  opencvehicle(*v);
  EXPECT_TRUE(v->description.is_blank());
  EXPECT_EQ(v->axles, 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Error - vehicle file not found - check that the directory is valid");
}

TEST_F(VehicleFileIo, AnUnreadableFileIsReportedWithItsLineAndChangesNothing) {
  dir.write("bad.lod", " Bad\n Number of vehicles in this group\n one\n");
  auto v = two_axle_truck();
  v->file = path("bad.lod");
  opencvehicle(*v);
  EXPECT_EQ(v->description, Ftext<80>("Test truck"));
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("line 3"), std::string::npos) << ui.errors()[0];
}

// No value misread: an axle line with a decimal comma (read as two
// values, the spacing would be 3 and the rest dropped) or a value more
// than its record takes is refused naming the line, the vehicle as it was;
// so is a value beyond a line's count in the optional part.
TEST_F(VehicleFileIo, ALineHoldingMoreThanItsValuesIsRefusedNamingTheLine) {
  auto v = two_axle_truck();
  v->vehicles = 2;
  v->file = path("pair.lod");
  savecvehicle(*v, 0);
  const std::string good = dir.read("pair.lod");
  struct Case {
    std::string from, to, said;
  };
  const Case cases[] = {
      {" 240.0 3.5\n", " 240.0 3,5\n", "\"3,5\" holds a comma inside a number"},
      {" 240.0 3.5\n", " 240.0 3.5 1.0\n", "the line holds more values than the 2 values this field takes (\"1.0\""},
      {" 240.0 3.5\n", " 240.0 2*3.5\n", "a repeat count gives more values than the 2 values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string bad = good;
    const std::size_t at = bad.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bad.replace(at, c.from.size(), c.to);
    const int line = 1 + static_cast<int>(std::count(bad.begin(), bad.begin() + static_cast<long>(at), '\n'));
    dir.write("bad.lod", bad);
    ui.messages.clear();
    auto read = two_axle_truck();
    read->file = path("bad.lod");
    opencvehicle(*read);
    EXPECT_EQ(read->vehicles, 1);  // as it was
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find("line " + std::to_string(line) + ": "), std::string::npos) << ui.errors()[0];
    EXPECT_NE(ui.errors()[0].find(c.said), std::string::npos) << ui.errors()[0];
  }
}

// More vehicles side by side than wheels on an axle over the group leaves
// a vehicle without a wheel: both readers refuse it, naming the line of
// the counts, and the editor's record is left as it was.
TEST_F(VehicleFileIo, FewerWheelsThanVehiclesIsRefusedWithItsLine) {
  const std::string text =
      " Two vehicles side by side on one wheel\n Number of vehicles in this group\n 2\n"
      " Accompanying lane factors\n 1.0 1.0\n Vehicle Movement Increment; Lane Reduction Factor\n 0.2 1.0\n"
      " Number of axles; total number of wheels (sum of all vehicles)\n 1 1\n"
      " Axle load (kN) for total vehicles; axles spacing (m)\n 100.0 0.0\n"
      " Wheel Footprint Width & Length (m) on axle 1\n 0.5 0.2\n Wheel Spacing (m) on axle 1\n 0.0\n"
      " Vehicle separations (m)\n 0.0 1.2\n Individual wheel loads (for bousinesq only)\n   100.000\n";
  for (VehicleLimits limits : {VehicleLimits::record, VehicleLimits::editor}) {
    VehicleFileData d;
    std::string error;
    EXPECT_FALSE(parse_vehicle_file(text, d, error, limits));
    EXPECT_EQ(error.rfind("line 9: number of wheels per axle 1 over the group", 0), 0u) << error;
  }
  dir.write("few.lod", text);
  auto v = two_axle_truck();
  v->file = path("few.lod");
  opencvehicle(*v);
  EXPECT_EQ(v->description, Ftext<80>("Test truck"));
  EXPECT_EQ(v->vehicles, two_axle_truck()->vehicles);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("line 9: number of wheels per axle 1 over the group is fewer than the 2 vehicles"),
            std::string::npos)
      << ui.errors()[0];
}

// A file that ends early is named at the line it lacks, and an empty one
// is said to be empty (each once named the line before: "line 11: the
// load and spacing of axle 2" where line 11 held axle 1's); a bad value
// on a line the file holds is named on its own line.
TEST(VehicleFile, AFileEndingEarlyNamesTheLineItLacks) {
  const std::string text =
      " Two-axle truck\n Number of vehicles in this group\n 1\n Accompanying lane factors\n 1.0\n"
      " Vehicle Movement Increment; Lane Reduction Factor\n 0.2 1.0\n"
      " Number of axles; total number of wheels (sum of all vehicles)\n 2 2\n"
      " Axle load (kN) for total vehicles; axles spacing (m)\n 100.0 0.0\n 200.0 3.5\n";
  const auto first_lines = [&](int n) {
    std::size_t at = 0;
    for (int k = 0; k < n; ++k) at = text.find('\n', at) + 1;
    return text.substr(0, at);
  };
  std::string bad_value = text;
  bad_value.replace(bad_value.find("200.0"), 5, "2OO.0");
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"", "line 1: the file is empty"},
      {first_lines(11), "line 12: the load and spacing of axle 2 cannot be read: the file ends before this line"},
      {first_lines(5), "line 6: the increment and lane reduction factor cannot be read: the file ends before this line"},
      {bad_value, "line 12: the load and spacing of axle 2 cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    VehicleFileData d;
    std::string error;
    EXPECT_FALSE(parse_vehicle_file(c.text, d, error, VehicleLimits::record));
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
  }
  VehicleFileData d;
  std::string error;
  EXPECT_FALSE(parse_vehicle_file(bad_value, d, error, VehicleLimits::record));
  EXPECT_EQ(error.find("the file ends"), std::string::npos) << error;
}

TEST_F(VehicleFileIo, SavingOverABlankNameOpensSaveAs) {
  auto v = two_axle_truck();
  ui.cancel_file();
  savecvehicle(*v, 0);
  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  EXPECT_TRUE(ui.file_dialogs[0].save);
  EXPECT_EQ(ui.file_dialogs[0].pattern, "*.lod");
  EXPECT_TRUE(v->file.is_blank());
  ui.file(path("chosen.lod"));
  savecvehicle(*v, 1);
  EXPECT_EQ(dir.read("chosen.lod"), vehicle_file_text(*v));
  EXPECT_EQ(v->file.rtrim(), path("chosen.lod"));
}

TEST_F(VehicleFileIo, SaveOnAnExistingFileAsksAndNoLeavesIt) {
  dir.write("old.lod", "old\n");
  auto v = two_axle_truck();
  v->file = path("old.lod");
  ui.yes(false);
  savecvehicle(*v, 0);
  EXPECT_EQ(dir.read("old.lod"), "old\n");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Overwrite existing file ?");
  ui.yes(true);
  savecvehicle(*v, 0);
  EXPECT_EQ(dir.read("old.lod"), vehicle_file_text(*v));
}

// A record the analysis reader would refuse (a pad of 0, as a new vehicle
// has before its pads are set) is said before the question and the
// dialog, and nothing is written.
TEST_F(VehicleFileIo, ARecordTheAnalysisWouldRefuseIsNotSaved) {
  dir.write("old.lod", "old\n");
  auto v = two_axle_truck();
  v->file = path("old.lod");
  v->ult_pad_lengths(2) = 0.0f;
  EXPECT_FALSE(savecvehicle(*v, 0));
  EXPECT_FALSE(savecvehicle(*v, 1));
  EXPECT_EQ(dir.read("old.lod"), "old\n");
  EXPECT_TRUE(ui.file_dialogs.empty());
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.kind, "error");
    EXPECT_EQ(m.caption, "Vehicle not saved");
    EXPECT_EQ(m.text, "Ultimate pad length of axle 2 is 0; it must lie in 0.1 to 3");
  }
}

}  // namespace
}  // namespace vk
