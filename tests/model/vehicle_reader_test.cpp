// The vehicle reader of the analysis: factoring, refusals, wheels on the
// unit and the pyramid rule, against hand calculations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "job/impacts.hpp"
#include "model/vehicle_file.hpp"
#include "model/top_slab_loads.hpp"
#include "model/vehicle_reader.hpp"
#include "model/wheel_spread.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "shell/messages.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// Two vehicles side by side (lane factors 1.0 and 0.8), one 100 kN axle of
// two wheels 1.8 m apart, 1.2 m between the vehicles, pads 0.5 x 0.2 m.
std::unique_ptr<VehicleRecord> pair_of_axles() {
  auto v = std::make_unique<VehicleRecord>();
  v->description = "Pair";
  v->vehicles = 2;
  v->axles = 1;
  v->axle_loads(1) = 100.0f;
  v->wheels = 2;
  v->wheel_spacings_1(2) = 1.8f;
  v->wheel_spacings(2, 1) = 1.8f;
  v->increment = 0.1f;
  v->pad_width = v->pad_widths(1) = v->ult_pad_widths(1) = 0.5f;
  v->pad_length = v->pad_lengths(1) = v->ult_pad_lengths(1) = 0.2f;
  v->lane_factors(1) = 1.0f;
  v->lane_factors(2) = 0.8f;
  v->separations(2) = 1.2f;
  return v;
}

class VehicleReader : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScriptedUi ui;
  void SetUp() override {
    dir.write_system_file();
    test::crown_job();
    getpre = Getpre{};
    getpre.slab_span = 2.0f;
  }
  Ftext<255> save(const std::string& name, const std::string& text) {
    dir.write(name, text);
    return Ftext<255>((dir.path() / name).string());
  }
  int read(const Ftext<255>& f, float load_factor, int& point_loads, float& impact) {
    int status = -1;
    readlo(f, status, load_factor, 0.0f, 0.0f, point_loads, 1, vesrel.fill_depth, impact);
    return status;
  }
};

// AUSTROADS under the cutoff: point loads.  The group load 200 kN times the
// mean lane factor 0.9 is 180 kN; its four wheels (0, 1.8, 1.2, 1.8 m) on
// L = 1.2 m: one wheel fits (getwon 1), divisor int(4 / 1) = 4; on L = 3.0
// m two fit, divisor 2, and a serviceability analysis multiplies by
// L / (1.45 H + 0.5 + 0.3 W) = 3.0 / 1.765.
TEST_F(VehicleReader, PointLoadsAreFactoredByLaneMultiplierImpactAndWheelsOnTheUnit) {
  struct Case {
    float L;
    int serviceability;
    float load_factor, multiplier, divisor;
  };
  const Case cases[] = {{1.2f, 0, 1.0f, 1.0f, 4.0f},
                        {1.2f, 0, 1.5f, 1.0f, 4.0f},
                        {3.0f, 0, 1.0f, 1.0f, 2.0f},
                        {3.0f, 1, 1.0f, 3.0f / 1.765f, 2.0f}};
  const auto f = save("pair.lod", vehicle_file_text(*pair_of_axles()));
  for (const Case& c : cases) {
    vesint.design_standard = 1;
    vesrel.fill_cutoff_depth = 3.0f;
    vesrel.fill_depth = 0.5f;
    vesrel.unit_length = c.L;
    vesint.serviceability = c.serviceability;
    int point = 0;
    float impact = 0;
    ASSERT_EQ(read(f, c.load_factor, point, impact), 0) << last_vehicle_error();
    float I = 0;
    impacts(I, 1, vesrel.fill_depth);
    EXPECT_FLOAT_EQ(impact, I);
    EXPECT_EQ(point, 1);
    EXPECT_EQ(getpre.spread_mode, 1);
    EXPECT_NEAR(vesrel.effective_length_factor, c.multiplier, 1e-5f);
    EXPECT_NEAR(getpre.axle_load(1), 180.0f * c.multiplier * I * c.load_factor / c.divisor, 1e-3f)
        << "L " << c.L << " service " << c.serviceability;
  }
}

TEST_F(VehicleReader, FilesThatCannotBeUsedAreRefusedNamingTheValue) {
  auto good = vehicle_file_text(*pair_of_axles());
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {replaced(" 0.1 0.9\n", " 0.0 0.9\n"), "movement increment 0"},
      {replaced(" 0.1 0.9\n", " -1.0 0.9\n"), "movement increment -1"},
      {replaced(" 0.1 0.9\n", " nan 0.9\n"), "line 7"},
      {replaced(" 0.5 0.2\n", " 0.0 0.2\n"), "pad width of axle 1 0"},
      {replaced(" 0.5 0.2\n", " 0.5 -0.2\n"), "pad length of axle 1 -0.2"},
      {replaced(" 1 4\n", " 51 4\n"), "number of axles 51"},
      {replaced(" 1 4\n", " 1 21\n"), "number of wheels per axle 21"},
      {good.substr(0, good.find(" Individual wheel loads")), "wheel loads"},
  };
  for (const Case& c : cases) {
    const auto f = save("bad.lod", c.text);
    int point = 0;
    float impact = 0;
    getpre.critical_position(1)(1) = 7.0f;
    EXPECT_EQ(read(f, 1.0f, point, impact), 1) << c.message;
    EXPECT_NE(last_vehicle_error().find(c.message), std::string::npos) << last_vehicle_error();
    EXPECT_NE(last_vehicle_error().find("bad.lod"), std::string::npos);
    EXPECT_FLOAT_EQ(getpre.critical_position(1)(1), 0.0f);
  }
  int point = 0;
  float impact = 0;
  EXPECT_EQ(read(Ftext<255>((dir.path() / "none.lod").string()), 1.0f, point, impact), 1);
  EXPECT_NE(last_vehicle_error().find("does not exist"), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
}

// A damaged copy of a shipped vehicle file, each refused before any load is
// formed, naming the file, the line and the field: every value outside
// what the vehicle editor's panels allow (loads, lane factors, spacings
// and separations 0 to 1000000, a wheel set's reference offset within
// -1000000 to 1000000 and axle 1's at 0, pads 0.1 to 3.0 m, the increment
// 0.1 to 1.0 m, at most 6 vehicles of at most 2 wheels side by side, 20
// axles, the locomotive flag 0 or 1), in the mandatory part and in the
// optional one alike; and an axle loaded by its axle load but not by its
// wheel loads, or the other way round (one loading method would silently
// leave it out).
TEST_F(VehicleReader, DamagedLibraryFilesAreRefusedNamingFileLineAndField) {
  struct Case {
    const char* file;
    int line;
    const char* text;     // the line as damaged
    const char* message;  // what the refusal must say after the file's name
  };
  const Case cases[] = {
      {"M16N1.LOD", 11, " 120.0 -50.0", ", line 11: spacing of axle 1 -50 is outside 0 to 1000000"},
      {"M16N1.LOD", 12, " -120.0 1.25", ", line 12: load of axle 2 -120 is outside 0 to 1000000"},
      {"M16N1.LOD", 13, " 120.0 -1.25", ", line 13: spacing of axle 3 -1.25 is outside 0 to 1000000"},
      {"M16N1.LOD", 13, " 120.0 1e9", ", line 13: spacing of axle 3 1e+09 is outside 0 to 1000000"},
      {"M16N1.LOD", 5, " -1.0", ", line 5: lane factor of vehicle 1 -1 is outside 0 to 1000000"},
      {"M16N1.LOD", 7, " 0.05 1.0", ", line 7: movement increment 0.05 is outside 0.1 to 1"},
      {"M16N1.LOD", 7, " 0.2 -1.0", ", line 7: lane reduction factor -1 is outside 0 to 1000000"},
      {"M16N1.LOD", 9, " 21 2", ", line 9: number of axles 21 is outside 1 to 20"},
      {"M16N1.LOD", 9, " 12 21", ", line 9: number of wheels per axle 21 over the group is outside 1 to 20"},
      {"M16N1.LOD", 24, " 0.4 0.0", ", line 24: pad length of axle 1 0 is outside 0.1 to 3"},
      {"M16N1.LOD", 24, " 3.5 0.25", ", line 24: pad width of axle 1 3.5 is outside 0.1 to 3"},
      {"M16N1.LOD", 26, " 0.5", ", line 26: wheel spacing 1 of axle 1 0.5 is outside 0 to 0"},
      {"M16N1.LOD", 27, " 1e29", ", line 27: wheel spacing 2 of axle 1 1e+29 is outside 0 to 1000000"},
      {"M16N1.LOD", 29, " -1.2", ", line 29: separation of vehicle 1 -1.2 is outside 0 to 1000000"},
      {"M16N1.LOD", 31, "   60.000  -60.000", ", line 31: load of wheel 2 of axle 1 -60 is outside 0 to 1000000"},
      {"M16N1.LOD", 31, "   0.000   0.000", ", line 31: the wheel loads of axle 1 are all 0 but its load is 120"},
      {"M16N1.LOD", 12, " 0.0 1.25", ", line 32: the wheel loads of axle 2 are not all 0 but its load is 0"},
      {"M16N1.LOD", 45, " -5e6", ", line 45: wheel spacing 1 of axle 2 -5e+06 is outside -1000000 to 1000000"},
      {"M16N1.LOD", 46, " -2.0", ", line 46: wheel spacing 2 of axle 2 -2 is outside 0 to 1000000"},
      {"M16N1.LOD", 78, " 4.0 0.25", ", line 78: pad width of axle 2 4 is outside 0.1 to 3"},
      {"M16N1.LOD", 100, " 2", ", line 100: locomotive flag 2 is outside 0 to 1"},
      {"M16N1.LOD", 102, " 0.4 -1", ", line 102: ultimate pad length of axle 1 -1 is outside 0.1 to 3"},
      {"T44N2.LOD", 3, " 7", ", line 3: number of vehicles 7 is outside 1 to 6"},
      {"T44N2.LOD", 9, " 5 5",
       ", line 9: number of wheels per axle 5 over the group is outside 2 to 4 in steps of 2 (1 to 2 wheels per "
       "vehicle)"},
      {"T44N2.LOD", 21, " -1.2", ", line 21: wheel spacing 3 of axle 1 -1.2 is outside 0 to 1000000"},
      {"T44N2.LOD", 24, " 0.0 -1.2", ", line 24: separation of vehicle 2 -1.2 is outside 0 to 1000000"},
  };
  const std::filesystem::path library = std::filesystem::path(VK_SOURCE_DIR) / "data" / "vehicles";
  for (const Case& c : cases) {
    std::string shipped;
    ASSERT_TRUE(read_whole_file((library / c.file).string(), shipped)) << c.file;
    const auto f = save(c.file, shipped);
    int point = 0;
    float impact = 0;
    ASSERT_EQ(read(f, 1.0f, point, impact), 0) << c.file << ": " << last_vehicle_error();
    std::string damaged;
    std::istringstream in(shipped);
    int n = 0;
    for (std::string line; std::getline(in, line);) damaged += (++n == c.line ? std::string(c.text) : line) + "\n";
    dir.write(c.file, damaged);
    getpre.critical_position(1)(1) = 7.0f;
    EXPECT_EQ(read(f, 1.0f, point, impact), 1) << c.message;
    EXPECT_EQ(last_vehicle_error(), std::string(f.trimmed()) + c.message);
    EXPECT_FLOAT_EQ(getpre.critical_position(1)(1), 0.0f) << c.message;
  }
  EXPECT_TRUE(ui.messages.empty());
}

// The parse of a file is kept while its bytes are the same: a file changed
// in place (here to the same size, at once) is read again, and a missing,
// unusable or unparsable file gives the same message at every read.
TEST_F(VehicleReader, AChangedFileIsReadAgainAndAFailureIsToldAlikeEveryTime) {
  auto v = pair_of_axles();
  const auto f = save("kept.lod", vehicle_file_text(*v));
  int point = 0;
  float impact = 0;
  auto axle_load = [&] {
    EXPECT_EQ(read(f, 1.0f, point, impact), 0) << last_vehicle_error();
    return getpre.axle_load(1);
  };
  const float first = axle_load();
  EXPECT_FLOAT_EQ(axle_load(), first);
  v->axle_loads(1) = 300.0f;
  const std::string heavier = vehicle_file_text(*v);
  ASSERT_EQ(heavier.size(), vehicle_file_text(*pair_of_axles()).size());
  dir.write("kept.lod", heavier);
  EXPECT_FLOAT_EQ(axle_load(), 3.0f * first);
  v->axle_loads(1) = 1000.0f;
  dir.write("kept.lod", vehicle_file_text(*v));
  EXPECT_FLOAT_EQ(axle_load(), 10.0f * first);

  auto refused_twice = [&](const std::string& why) {
    std::string said[2];
    for (auto& m : said) {
      getpre.critical_position(1)(1) = 7.0f;
      EXPECT_EQ(read(f, 1.0f, point, impact), 1) << why;
      EXPECT_FLOAT_EQ(getpre.critical_position(1)(1), 0.0f) << why;
      m = last_vehicle_error();
    }
    EXPECT_NE(said[0].find(why), std::string::npos) << said[0];
    EXPECT_EQ(said[0], said[1]);
  };
  std::filesystem::remove(dir.path() / "kept.lod");
  refused_twice("does not exist");
  // A directory of the name is no file, and is said to be none.
  std::filesystem::create_directory(dir.path() / "kept.lod");
  refused_twice("kept.lod is not a file");
  std::filesystem::remove(dir.path() / "kept.lod");
  std::string broken = vehicle_file_text(*v);
  dir.write("kept.lod", broken.substr(0, broken.find(" Individual wheel loads")));
  refused_twice("wheel loads");
  std::string refused = broken;
  refused.replace(refused.find(" 0.1 0.9\n"), 9, " 0.0 0.9\n");
  dir.write("kept.lod", refused);
  refused_twice("movement increment 0");
  dir.write("kept.lod", broken);
  EXPECT_FLOAT_EQ(axle_load(), 10.0f * first);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(VehicleReader, AFileEndingAfterTheWheelLoadsIsRead) {
  std::string t = vehicle_file_text(*pair_of_axles());
  const auto f = save("short.lod", t.substr(0, t.find(" Extra data")));
  int point = 0;
  float impact = 0;
  vesint.rail_vehicle = 1;
  EXPECT_EQ(read(f, 1.0f, point, impact), 0) << last_vehicle_error();
  // No flag in the file: not a locomotive, whatever was read before.
  EXPECT_EQ(vesint.rail_vehicle, 0);
}

TEST_F(VehicleReader, TheLocomotiveFlagDescribesTheFileJustRead) {
  auto loco = pair_of_axles();
  loco->locomotive = 1;
  const auto f = save("loco.lod", vehicle_file_text(*loco));
  int point = 0;
  float impact = 0;
  ASSERT_EQ(read(f, 1.0f, point, impact), 0);
  EXPECT_EQ(vesint.rail_vehicle, 1);
  const auto road = save("road.lod", vehicle_file_text(*pair_of_axles()));
  ASSERT_EQ(read(road, 1.0f, point, impact), 0);
  EXPECT_EQ(vesint.rail_vehicle, 0);
}

// Boussinesq cells carry a wheel only under fill at least as deep as the
// spacing of their pressure points: here a sixth of L = 1.2 m, 0.2 m (the
// span's fiftieth, 0.04 m, is finer).  Under thinner fill, and none, the
// wheels are spread by the pyramid rule, and the run says so once.
TEST_F(VehicleReader, FillThinnerThanTheCellsSpreadsByThePyramidRule) {
  forget_notices();  // as a run of its own, whatever ran before in this process
  vesint.ll_distribution = 2;
  vesrel.spread_factor_ultimate = 1.2f;
  ASSERT_FLOAT_EQ(vesrel.unit_length, 1.2f);
  EXPECT_NEAR(cells_least_fill(), 0.2f, 1e-6f);
  const auto f = save("pair.lod", vehicle_file_text(*pair_of_axles()));
  struct Case {
    float H;
    int mode;
  };
  for (const Case c : {Case{0.0f, 2}, Case{0.01f, 2}, Case{0.05f, 2}, Case{0.1f, 2}, Case{0.19f, 2}, Case{0.2f, 3},
                       Case{0.3f, 3}}) {
    SCOPED_TRACE(c.H);
    vesrel.fill_depth = c.H;
    int point = 0;
    float impact = 0;
    ASSERT_EQ(read(f, 1.0f, point, impact), 0);
    EXPECT_EQ(point, 0);
    EXPECT_EQ(getpre.spread_mode, c.mode);
    if (c.mode != 2) continue;
    // d = 1.2 H: pads 0.5 + d wide never touch (offsets 1.8, 1.2, 1.8); a
    // single wheel group, smallest offset 1.2 >= L = 1.2: g = 1.  The lead
    // lane's wheel carries half of 100 kN x 1.0 (the accompanying lane's
    // 0.8 x 50 = 40 kN less): 50 kN, all on the unit, over 0.2 + d along
    // the span, times the impact 1 + max(0.1, 0.4 - 0.15 H).
    const float I = 1.0f + std::max(0.1f, 0.4f - 0.15f * c.H);
    EXPECT_NEAR(impact, I, 1e-6f);
    EXPECT_NEAR(getpre.axle_load(1), 50.0f / (0.2f + 1.2f * c.H) * I, 1e-2f);
    EXPECT_NEAR(getpre.spread_length(1), 0.2f + 1.2f * c.H, 1e-6f);
  }
  // Said once, with the depth the cells need.
  int said = 0;
  for (const auto& m : ui.messages)
    if (m.caption == "Wheel distribution") {
      ++said;
      EXPECT_EQ(m.kind, "info");
      EXPECT_NE(m.text.find("Fill shallower than 0.200 m"), std::string::npos) << m.text;
    }
  EXPECT_EQ(said, 1);
}

// The spacing that sets the least fill is the coarser of the two: a sixth
// of the unit length across it, a fiftieth of the span along it.
TEST_F(VehicleReader, TheCellsLeastFillIsTheirCoarserSpacing) {
  struct Case {
    float L, span, least;
  };
  for (const Case c : {Case{1.2f, 2.0f, 0.2f}, Case{2.4f, 2.575f, 0.4f}, Case{0.6f, 6.0f, 0.12f}}) {
    vesrel.unit_length = c.L;
    getpre.slab_span = c.span;
    EXPECT_NEAR(cells_least_fill(), c.least, 1e-6f) << c.L << " x " << c.span;
  }
}

// Boussinesq cells carry the impact and the load factor as the axle loads
// of the other modes do: twice the load factor, twice every cell pressure.
TEST_F(VehicleReader, BoussinesqCellsCarryTheImpactAndTheLoadFactor) {
  vesint.ll_distribution = 2;
  vesint.serviceability = 1;
  vesrel.fill_depth = 1.0f;
  const auto f = save("pair.lod", vehicle_file_text(*pair_of_axles()));
  int point = 0;
  float impact = 0;
  ASSERT_EQ(read(f, 1.0f, point, impact), 0);
  EXPECT_EQ(getpre.spread_mode, 3);
  EXPECT_FLOAT_EQ(getpre.wheel_factor, impact);
  EXPECT_GT(impact, 1.0f);
  const auto once = getpre.critical_position;
  ASSERT_EQ(read(f, 2.0f, point, impact), 0);
  EXPECT_FLOAT_EQ(getpre.wheel_factor, 2.0f * impact);
  for (int p = 1; p <= 3; ++p)
    for (int i = 1; i <= 50; ++i)
      EXPECT_NEAR(getpre.critical_position(p)(i), 2.0f * once(p)(i), 1e-5f * std::fabs(once(p)(i)) + 1e-12f);
  EXPECT_GT(once(2)(25), 0.0f);
}

// A serviceability analysis loads the Boussinesq cells with the effective
// width multiplier, as it loads the spread patches.  The W80 wheel (80 kN,
// pad 0.4 m) on a crown 1.5 m wide and 2.4 m long under 0.5 m: the
// multiplier is 2.4 / (1.45 x 0.5 + 0.4 + 0.3 x 1.5) = 2.4 / 1.575 =
// 1.5238.  With the wheel over the centre of cell 25 and at 1.0 m across
// the unit, the five lateral points (0.2 to 1.8 m, 0.4 m apart) lie 0,
// 0.4 and 0.8 m from it: 3 H^3 / (2 pi R^5) = 1.909859, 0.554483 and
// 0.079869 per kN (R^2 = 0.25, 0.41, 0.89), their mean 0.635713 per kN, so
// the cell carries 0.635713 x 80 x 1.5238 x impact kPa.
TEST_F(VehicleReader, ServiceBoussinesqCellsCarryTheEffectiveWidthMultiplier) {
  auto w80 = std::make_unique<VehicleRecord>();
  w80->description = "W80";
  w80->vehicles = w80->axles = w80->wheels = 1;
  w80->axle_loads(1) = 80.0f;
  w80->increment = 0.2f;
  w80->pad_width = w80->pad_widths(1) = w80->ult_pad_widths(1) = 0.4f;
  w80->pad_length = w80->pad_lengths(1) = w80->ult_pad_lengths(1) = 0.25f;
  w80->lane_factors(1) = 1.0f;
  w80->wheel_loads(1, 1) = 80.0f;
  const auto f = save("w80.lod", vehicle_file_text(*w80));
  vesint.ll_distribution = 2;
  vesint.serviceability = 1;
  vesrel.fill_depth = 0.5f;
  vesrel.width = 1.5f;
  vesrel.unit_length = 2.4f;
  getpre.slab_span = 1.5f;
  int point = 0;
  float impact = 0;
  ASSERT_EQ(read(f, 1.0f, point, impact), 0) << last_vehicle_error();
  ASSERT_EQ(getpre.spread_mode, 3);
  const float multiplier = 2.4f / 1.575f;
  EXPECT_NEAR(vesrel.effective_length_factor, multiplier, 1e-6f);
  const float c = 0.02f * 1.5f;
  getceb(1.0f, c / 2.0f + 24.0f * c, c, c / 2.0f, 0.4f, 0.2f);
  EXPECT_NEAR(getpre.cell_load(25), 0.635713f * 80.0f * multiplier * impact, 1e-4f * getpre.cell_load(25));
  // The search's cells carry it too: the largest cell of the span-moment
  // position is at least that of the wheel over cell 25 (kN/m over 2.4 m).
  float largest = 0.0f;
  for (int i = 1; i <= 50; ++i) largest = std::max(largest, getpre.critical_position(2)(i));
  EXPECT_GE(largest, 0.99f * 2.4f * 0.635713f * 80.0f * multiplier * impact);
}

// The W80 wheel (80 kN, pad 0.4 m) under H = 1 m with k = 1.2 spreads over
// 1.6 x 1.6 m: the pyramid profile is the mean pressure over the unit
// length, 80 / 2.56 = 31.25 kPa times the impact, as the spread patch of
// 80 x 1.2 / 1.6 kN over 1.6 m along the span gives per metre of length.
TEST_F(VehicleReader, ProfilePressuresAreKilopascalsInEveryMode) {
  auto w80 = std::make_unique<VehicleRecord>();
  w80->description = "W80";
  w80->vehicles = w80->axles = w80->wheels = 1;
  w80->axle_loads(1) = 80.0f;
  w80->increment = 0.2f;
  w80->pad_width = w80->pad_widths(1) = w80->ult_pad_widths(1) = 0.4f;
  w80->pad_length = w80->pad_lengths(1) = w80->ult_pad_lengths(1) = 0.4f;
  w80->lane_factors(1) = 1.0f;
  const auto f = save("w80.lod", vehicle_file_text(*w80));
  vesrel.spread_factor_ultimate = 1.2f;
  Array1<float, 11> depths, q;
  depths.fill(1.0f);
  depths(11) = 0.0f;
  int status = -1, point = 0;
  profilereadlo(f, status, 1.0f, 0.0f, 0.0f, point, 1, depths, q, 2);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(point, 0);
  EXPECT_FLOAT_EQ(vesrel.fill_depth, 1.0f);  // the job's, kept
  float I = 0;
  impacts(I, 1, vesrel.fill_depth);
  EXPECT_NEAR(q(1), 31.25f * I, 1e-3f);
  // At zero fill the pad itself: 80 / (0.4 x 0.4) over the unit length's
  // share 0.4 / 1.2 of the width: 80 / (0.4 x 1.2).
  vesrel.fill_depth = 0.0f;
  impacts(I, 1, vesrel.fill_depth);
  EXPECT_NEAR(q(11), 80.0f / (0.4f * 1.2f) * I, 1e-2f);
}

// The legs' traffic profiles take the cells' least fill level by level: a
// Boussinesq profile's levels under 0.05 m and 0.1 m of fill are the
// pyramid's, 80 / ((0.4 + 1.2 H) x 1.2) kPa times the impact (the W80
// wheel's patch narrower than L = 1.2 m), where the cells put a spike of
// several times that; from 0.2 m (a sixth of L) the cells' own.
TEST_F(VehicleReader, ProfileLevelsThinnerThanTheCellsTakeThePyramidRule) {
  auto w80 = std::make_unique<VehicleRecord>();
  w80->description = "W80";
  w80->vehicles = w80->axles = w80->wheels = 1;
  w80->axle_loads(1) = 80.0f;
  w80->wheel_loads(1, 1) = 80.0f;
  w80->increment = 0.2f;
  w80->pad_width = w80->pad_widths(1) = w80->ult_pad_widths(1) = 0.4f;
  w80->pad_length = w80->pad_lengths(1) = w80->ult_pad_lengths(1) = 0.4f;
  w80->lane_factors(1) = 1.0f;
  const auto f = save("w80.lod", vehicle_file_text(*w80));
  vesrel.spread_factor_ultimate = 1.2f;
  Array1<float, 11> depths, cells, pyramid;
  const float levels[] = {0.0f, 0.05f, 0.1f, 0.19f, 0.2f, 0.3f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
  for (int i = 1; i <= 11; ++i) depths(i) = levels[i - 1];
  int status = -1, point = 0;
  profilereadlo(f, status, 1.0f, 0.0f, 0.0f, point, 1, depths, cells, 3);
  ASSERT_EQ(status, 0);
  profilereadlo(f, status, 1.0f, 0.0f, 0.0f, point, 1, depths, pyramid, 2);
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= 4; ++i) {
    const float H = depths(i), I = 1.0f + std::max(0.1f, 0.4f - 0.15f * H);
    EXPECT_FLOAT_EQ(cells(i), pyramid(i)) << H;
    EXPECT_NEAR(cells(i), 80.0f / ((0.4f + 1.2f * H) * 1.2f) * I, 1e-3f) << H;
  }
  for (int i = 5; i <= 11; ++i) {
    EXPECT_TRUE(std::isfinite(cells(i)) && cells(i) > 0.0f) << depths(i);
    EXPECT_NE(cells(i), pyramid(i)) << depths(i);
  }
}

TEST(WheelsOnTheUnit, ByHand) {
  struct Case {
    std::vector<float> spacings;
    float pad, L, n;
  };
  const Case cases[] = {
      {{0.0f, 1.8f}, 0.5f, 1.0f, 1.0f},              // the second wheel outside
      {{0.0f}, 0.5f, 1.0f, 1.0f},                    // one wheel, narrower than L
      {{0.0f}, 2.4f, 1.2f, 0.5f},                    // one wheel twice as wide as L
      {{0.0f, 1.8f}, 0.5f, 2.0f, 1.0f + 0.2f / 0.5f},  // 0.2 m of the second wheel on the unit
      {{0.0f, 0.3f, 0.3f, 0.3f}, 0.2f, 3.0f, 4.0f},  // all four
      {{0.0f, 1.8f, 1.2f, 1.8f}, 0.5f, 3.0f, 2.0f},
  };
  for (const Case& c : cases) {
    getpre = Getpre{};
    vesrel.unit_length = c.L;
    getpre.pad_width_1 = c.pad;
    getpre.wheel_count = static_cast<int>(c.spacings.size());
    for (std::size_t k = 0; k < c.spacings.size(); ++k) getpre.wheel_spacing(static_cast<int>(k) + 1) = c.spacings[k];
    float n = 0;
    getwon(n);
    EXPECT_NEAR(n, c.n, 1e-5f) << "L " << c.L << " pad " << c.pad;
  }
}

struct Pyramid {
  int na = 1, nt = 1;
  Array1<float, 50> load, spacing, spread, pw, pl;
  Array2<float, 20, 50> offsets;
};

TEST(PyramidRule, TwoAxlesOverlappingAlongTheSpanBecomeOneGroup) {
  // 1.2 m apart, pads 0.2 m long, d = 1.5 m: pads -0.85..0.85 and
  // 0.35..2.05, one group 2.9 m long centred at 0.6 m.
  Pyramid p;
  p.na = 2;
  p.nt = 2;
  p.load(1) = p.load(2) = 100.0f;
  p.spacing(2) = 1.2f;
  p.offsets(2, 1) = p.offsets(2, 2) = 0.3f;  // touching across: one group of 2
  p.pw.fill(0.5f);
  p.pl.fill(0.2f);
  reconwr(p.na, p.nt, p.load, p.spacing, p.offsets, 1.5f, p.spread, 10.0f, 1.0f, p.pw, p.pl);
  EXPECT_EQ(p.na, 1);
  EXPECT_NEAR(p.spread(1), 2.9f, 1e-5f);
  EXPECT_NEAR(p.spacing(1), 0.6f, 1e-5f);
  // Across: both wheels on the unit, 2 x 100 x 1 x 2.3 / (2 x 2.3) = 100
  // per axle; along: 200 / 2.9.
  EXPECT_NEAR(p.load(1), 200.0f / 2.9f, 1e-3f);
}

// One wheel alone spreads as a wheel of a larger vehicle does: its pad
// width + d across (0.5 + 1.0 = 1.5 m, of which a unit shorter than that
// takes L / 1.5) and its pad length + d along the span (0.2 + 1.0 = 1.2 m).
// The W80 wheel (80 kN on 0.4 x 0.25 m) under d = 0.575 m: 0.975 m across
// and 0.825 m along, 80 / 0.825 = 96.97 kN/m on a unit 1.2 m long.
TEST(PyramidRule, OneWheelSpreadsOverItsPadLengthAlongTheSpan) {
  struct Case {
    float pad_width, pad_length, d, L, spread, load;
  };
  const Case cases[] = {{0.5f, 0.2f, 1.0f, 2.0f, 1.2f, 80.0f / 1.2f},
                        {0.5f, 0.2f, 1.0f, 1.0f, 1.2f, 80.0f * (1.0f / 1.5f) / 1.2f},
                        {0.4f, 0.25f, 0.575f, 1.2f, 0.825f, 80.0f / 0.825f}};
  for (const Case& c : cases) {
    Pyramid p;
    p.load(1) = 80.0f;
    p.pw(1) = c.pad_width;
    p.pl(1) = c.pad_length;
    reconwr(p.na, p.nt, p.load, p.spacing, p.offsets, c.d, p.spread, c.L, 1.0f, p.pw, p.pl);
    EXPECT_FLOAT_EQ(p.spread(1), c.spread);
    EXPECT_NEAR(p.load(1), c.load, 1e-4f);
  }
}

TEST(PyramidRule, TwoSeparateWheelsOnOneAxle) {
  // Wheels 1.8 m apart, s = 1.0 m, L = 2.4 m: two groups of one wheel;
  // m = 1.8 < L gives g = min((2.4 - 1.8 + 1.0) / 1.0, 2) = 1.6; the load
  // 1 x P x 1.6 x 1.0 / (2 x 1.0) = 0.8 P, over d + 0.2 = 0.7 m along.
  Pyramid p;
  p.nt = 2;
  p.load(1) = 100.0f;
  p.offsets(2, 1) = 1.8f;
  p.pw(1) = 0.5f;
  p.pl(1) = 0.2f;
  reconwr(p.na, p.nt, p.load, p.spacing, p.offsets, 0.5f, p.spread, 2.4f, 1.0f, p.pw, p.pl);
  EXPECT_NEAR(p.load(1), 80.0f / 0.7f, 1e-3f);
  EXPECT_NEAR(p.spread(1), 0.7f, 1e-6f);
}

// T44 lanes side by side on a crown under 0.8 m with k = 1.15: wheels 1.8
// m apart in a lane, 1.2 m between lanes, patches s = 0.5 + 0.92 = 1.42 m
// wide; the 1.2 m gap is bridged (1.2 <= 1.42), the 1.8 m not.  Two lanes
// (axle 172.8 kN, wheels at 0, 1.8, 3.0, 4.8): groups {1} [-0.71, 0.71],
// {2, 3} [1.09, 3.71] (86.4 kN over 2.62 m), {4} [4.09, 5.51].  A unit 4.0
// m long from 1.09 m takes the group {2, 3} whole and 1.0 m of the fourth
// wheel's patch: 86.4 + 43.2 x 1.0 / 1.42 = 116.82 kN, where the largest
// group alone gave 86.4.  Three lanes (axle 230.4 kN, 38.4 a wheel, groups
// {1}, {2, 3}, {4, 5}, {6}): the groups {2, 3} whole and 1.0 m of {4, 5}'s
// 2.62 m: 76.8 + 76.8 x 1.0 / 2.62 = 106.11 kN.  At 3.0 and 2.4 m no other
// group reaches the unit's stretch beside {2, 3}: 86.4 and 86.4 x 2.4 / 2.62
// = 79.14 for two lanes, 76.8 and 76.8 x 2.4 / 2.62 for three, as the
// largest group alone gave.  Along the span each axle spreads over 0.2 +
// 0.92 = 1.12 m.
TEST(PyramidRule, EveryGroupWithinALongUnitAddsItsPart) {
  struct Case {
    int lanes;
    float L, on_unit;
  };
  const Case cases[] = {
      {2, 4.0f, 86.4f + 43.2f * 1.0f / 1.42f}, {3, 4.0f, 76.8f + 76.8f * 1.0f / 2.62f},
      {2, 3.0f, 86.4f},                        {3, 3.0f, 76.8f},
      {2, 2.4f, 86.4f * 2.4f / 2.62f},         {3, 2.4f, 76.8f * 2.4f / 2.62f},
  };
  for (const Case& c : cases) {
    Pyramid p;
    p.nt = 2 * c.lanes;
    p.load(1) = 96.0f * static_cast<float>(c.lanes) * (c.lanes == 2 ? 0.9f : 0.8f);
    for (int w = 2; w <= p.nt; ++w) p.offsets(w, 1) = w % 2 == 0 ? 1.8f : 1.2f;
    p.pw(1) = 0.5f;
    p.pl(1) = 0.2f;
    reconwr(p.na, p.nt, p.load, p.spacing, p.offsets, 0.8f, p.spread, c.L, 1.15f, p.pw, p.pl);
    EXPECT_NEAR(p.spread(1), 1.12f, 1e-5f);
    EXPECT_NEAR(p.load(1) * p.spread(1), c.on_unit, 1e-3f) << c.lanes << " lanes on " << c.L << " m";
  }
  // With the lanes' factors unequal (the shares path): two lanes at 1.0
  // and 0.8 of 96 kN (172.8 kN), wheels 48, 48, 38.4, 38.4 kN.  The
  // stretch from -0.71 m takes the lead lane's first wheel whole and 2.2 m
  // of the group {2, 3} (86.4 kN over 2.62 m): 48 + 86.4 x 2.2 / 2.62 =
  // 120.55 kN, more than the group {2, 3} whole with 1.0 m of the fourth
  // wheel (86.4 + 38.4 / 1.42 = 113.44).
  Pyramid p;
  p.nt = 4;
  p.load(1) = 172.8f;
  for (int w = 2; w <= 4; ++w) p.offsets(w, 1) = w % 2 == 0 ? 1.8f : 1.2f;
  p.pw(1) = 0.5f;
  p.pl(1) = 0.2f;
  const float shares[] = {48.0f / 172.8f, 48.0f / 172.8f, 38.4f / 172.8f, 38.4f / 172.8f};
  reconwr(p.na, p.nt, p.load, p.spacing, p.offsets, 0.8f, p.spread, 4.0f, 1.15f, p.pw, p.pl, shares);
  EXPECT_NEAR(p.load(1) * p.spread(1), 48.0f + 86.4f * 2.2f / 2.62f, 1e-3f);
}

// Lanes at their accompanying factors (M1600: 1.0, 0.8, 0.4, 0.4 of a 120
// kN axle, wheels 60, 60, 48, 48, 24, ... kN, 2.0 m apart in a lane and
// 1.2 m between lanes) under no fill: patches 0.4 m wide, none touching,
// so the rule counts g = min((L - 1.2 + 0.4) / 0.4, nt) wheels onto the
// unit.  The wheels it counts carry their own lanes' loads, at most the
// heaviest g of them: never more than the axle puts on the road.  On a
// unit 100 m long every wheel is whole on it (g = 8 of 8): 312 kN, the
// axle of the four lanes (60 x 8 = 480 took the lead lane's wheel for
// every wheel); 2.4 m, g = 4: 60 + 60 + 48 + 48 = 216 kN of two lanes and
// of four (not 4 x 60 = 240); 1.8 m, g = 2.5: 60 + 60 + 0.5 x 48 = 144 kN
// (not 150).  Along the span the pad's 0.25 m.
TEST(PyramidRule, CountedWheelsKeepTheirLanesFactors) {
  struct Case {
    int lanes;
    float L, on_unit;
  };
  const Case cases[] = {
      {4, 100.0f, 312.0f}, {2, 2.4f, 216.0f}, {4, 2.4f, 216.0f}, {2, 1.8f, 144.0f}, {4, 1.8f, 144.0f},
  };
  const float factor[] = {1.0f, 0.8f, 0.4f, 0.4f};
  for (const Case& c : cases) {
    Pyramid p;
    p.nt = 2 * c.lanes;
    float axle = 0.0f;
    for (int v = 0; v < c.lanes; ++v) axle += 120.0f * factor[v];
    p.load(1) = axle;
    std::vector<float> shares;
    for (int w = 1; w <= p.nt; ++w) {
      if (w > 1) p.offsets(w, 1) = w % 2 == 0 ? 2.0f : 1.2f;
      shares.push_back(60.0f * factor[(w - 1) / 2] / axle);
    }
    p.pw(1) = 0.4f;
    p.pl(1) = 0.25f;
    reconwr(p.na, p.nt, p.load, p.spacing, p.offsets, 0.0f, p.spread, c.L, 1.15f, p.pw, p.pl, shares.data());
    EXPECT_NEAR(p.spread(1), 0.25f, 1e-6f);
    EXPECT_NEAR(p.load(1) * p.spread(1), c.on_unit, 1e-3f) << c.lanes << " lanes on " << c.L << " m";
  }
}

TEST(PyramidRule, ATwoAxleTwoWheelVehicleByHand) {
  // Axles 60 and 120 kN, 3.5 m apart, wheels 1.8 m apart, pads 0.4 x 0.2,
  // H = 1, k = 1.2, L = 1.2: s = 1.6 < 1.8, two single-wheel groups;
  // g = min((1.2 - 1.8 + 1.6) / 1.6 ... ) with m = 1.8 >= L: g = 1; load
  // = P x 1.2 / (2 x 1.6) = 0.375 P.  Along: pads 1.4 m long at -0.7 and
  // 2.8 m apart do not meet: two groups 1.4 m long, centres 0 and 3.5.
  Pyramid p;
  p.na = 2;
  p.nt = 2;
  p.load(1) = 60.0f;
  p.load(2) = 120.0f;
  p.spacing(2) = 3.5f;
  p.offsets(2, 1) = p.offsets(2, 2) = 1.8f;
  p.pw.fill(0.4f);
  p.pl.fill(0.2f);
  reconwr(p.na, p.nt, p.load, p.spacing, p.offsets, 1.0f, p.spread, 1.2f, 1.2f, p.pw, p.pl);
  ASSERT_EQ(p.na, 2);
  EXPECT_NEAR(p.load(1), 60.0f * 0.375f / 1.4f, 1e-4f);
  EXPECT_NEAR(p.load(2), 120.0f * 0.375f / 1.4f, 1e-4f);
  EXPECT_NEAR(p.spread(1), 1.4f, 1e-6f);
  EXPECT_NEAR(p.spacing(1), 0.0f, 1e-6f);
  EXPECT_NEAR(p.spacing(2), 3.5f, 1e-5f);
}

}  // namespace
}  // namespace vk
