// The vehicle library shipped in data/vehicles/: each vehicle set out here
// field by field, with the source of each value in data/README.md
// ("Vehicle library"); the shipped files must be exactly what savecvehicle
// writes for them.  A file that differs is written beside the test binary
// as <name>.expected.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "model/vehicle_file.hpp"
#include "model/vehicle_reader.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

struct Axle {
  float load;     // kN, one vehicle
  float spacing;  // m behind the axle before
};

struct Vehicle {
  std::string file, description;
  std::vector<Axle> axles;
  int wheels;           // per axle of one vehicle
  float track;          // m between the wheels of an axle (2 wheels)
  float pad_width, pad_length;  // m, tyre contact, every axle, service and ultimate
  float increment;
  std::vector<float> lane_factors;  // one per vehicle side by side
  float separation;     // m from the last wheel of a vehicle to the first of the next
  int locomotive = 0;
};

std::unique_ptr<VehicleRecord> record(const Vehicle& v) {
  auto r = std::make_unique<VehicleRecord>();
  r->description = v.description;
  r->vehicles = static_cast<int>(v.lane_factors.size());
  r->axles = static_cast<int>(v.axles.size());
  r->wheels = v.wheels;
  r->increment = v.increment;
  r->pad_width = v.pad_width;
  r->pad_length = v.pad_length;
  if (v.wheels == 2) r->wheel_spacings_1(2) = v.track;
  for (int j = 1; j <= r->axles; ++j) {
    r->axle_loads(j) = v.axles[static_cast<std::size_t>(j - 1)].load;
    r->axle_spacings(j) = v.axles[static_cast<std::size_t>(j - 1)].spacing;
    if (v.wheels == 2) r->wheel_spacings(2, j) = v.track;
    r->pad_widths(j) = r->ult_pad_widths(j) = v.pad_width;
    r->pad_lengths(j) = r->ult_pad_lengths(j) = v.pad_length;
  }
  for (int i = 1; i <= r->vehicles; ++i) {
    r->lane_factors(i) = v.lane_factors[static_cast<std::size_t>(i - 1)];
    r->separations(i) = i == 1 ? 0.0f : v.separation;
  }
  r->locomotive = v.locomotive;
  r->special_impact = 0.4f;
  return r;
}

// T44 truck (Austroads 1992): steer axle 48 kN, two tandems of 96 kN
// axles; 3.7 m to the first tandem, 1.2 m within a tandem, the variable
// spacing at its minimum 3.0 m.
const std::vector<Axle> kT44 = {{48.0f, 0.0f}, {96.0f, 3.7f}, {96.0f, 1.2f}, {96.0f, 3.0f}, {96.0f, 1.2f}};
// M1600 and S1600 (AS 5100.2): four groups of three axles 1.25 m apart;
// 6.25 m between groups 1 and 2, the variable spacing at its minimum 6.25
// m between groups 2 and 3, 5.0 m between groups 3 and 4.
std::vector<Axle> tri_axle_groups(float axle) {
  return {{axle, 0.0f},  {axle, 1.25f}, {axle, 1.25f}, {axle, 6.25f}, {axle, 1.25f}, {axle, 1.25f},
          {axle, 6.25f}, {axle, 1.25f}, {axle, 1.25f}, {axle, 5.0f},  {axle, 1.25f}, {axle, 1.25f}};
}

std::vector<float> factors(int lanes, std::initializer_list<float> per_lane) {
  std::vector<float> all(per_lane);
  std::vector<float> f;
  for (int i = 0; i < lanes; ++i) f.push_back(all[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(all.size()) - 1))]);
  return f;
}

std::vector<Vehicle> library() {
  std::vector<Vehicle> v;
  const float austroads_factor[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f};
  for (int n = 1; n <= 5; ++n) {
    const std::string nn = std::to_string(n);
    const std::string lanes = n == 1 ? "1 lane" : nn + " lanes";
    const std::string side_by_side = n == 1 ? "1 lane" : nn + " lanes side by side";
    v.push_back({"T44N" + nn + ".LOD", "T44 truck (Austroads 1992), " + side_by_side, kT44, 2, 1.8f,
                 0.5f, 0.2f, 0.2f, std::vector<float>(static_cast<std::size_t>(n), austroads_factor[n - 1]),
                 1.2f});
    v.push_back({"W80N" + nn + ".LOD", "W80 wheel (AS 5100.2), applied once for " + lanes, {{80.0f, 0.0f}}, 1,
                 0.0f, 0.4f, 0.25f, 0.2f, {1.0f}, 0.0f});
    v.push_back({"A16N" + nn + ".LOD", "A160 axle (AS 5100.2), applied once for " + lanes, {{160.0f, 0.0f}}, 2,
                 2.0f, 0.4f, 0.25f, 0.2f, {1.0f}, 0.0f});
    v.push_back({"M16N" + nn + ".LOD", "M1600 moving traffic (AS 5100.2), " + side_by_side,
                 tri_axle_groups(120.0f), 2, 2.0f, 0.4f, 0.25f, 0.2f, factors(n, {1.0f, 0.8f, 0.4f}), 1.2f});
    v.push_back({"S16N" + nn + ".LOD", "S1600 stationary traffic (AS 5100.2), " + side_by_side,
                 tri_axle_groups(80.0f), 2, 2.0f, 0.4f, 0.25f, 0.2f, factors(n, {1.0f, 0.8f, 0.4f}), 1.2f});
  }
  v.push_back({"W8.LOD", "W80 wheel (AS 5100.2) as construction vehicle", {{80.0f, 0.0f}}, 1, 0.0f, 0.4f, 0.25f,
               0.2f, {1.0f}, 0.0f});
  v.push_back({"M1600.lod", "M1600 moving traffic (AS 5100.2), 1 lane", tri_axle_groups(120.0f), 2, 2.0f, 0.4f,
               0.25f, 0.2f, {1.0f}, 0.0f});
  v.push_back({"S1600.lod", "S1600 stationary traffic (AS 5100.2), 1 lane", tri_axle_groups(80.0f), 2, 2.0f, 0.4f,
               0.25f, 0.2f, {1.0f}, 0.0f});
  v.push_back({"Null_vehicle.lod", "Null vehicle: no load", {{0.0f, 0.0f}}, 1, 0.0f, 0.4f, 0.25f, 0.2f, {1.0f},
               0.0f});
  // 300LA railway traffic (AS 5100.2): one locomotive of four 300 kN axles
  // 1.7, 1.1 and 1.7 m apart on standard-gauge rails 1.5 m apart (rail
  // centres), the load entering the fill under a sleeper's bearing.
  v.push_back({"300LA.lod", "300LA railway locomotive (AS 5100.2), one track",
               {{300.0f, 0.0f}, {300.0f, 1.7f}, {300.0f, 1.1f}, {300.0f, 1.7f}}, 2, 1.5f, 0.25f, 0.6f, 0.2f,
               {1.0f}, 0.0f, 1});
  return v;
}

TEST(VehicleLibrary, ShippedFilesAreTheVehiclesWrittenByTheWriter) {
  const fs::path dir = fs::path(VK_SOURCE_DIR) / "data" / "vehicles";
  for (const Vehicle& v : library()) {
    std::string why;
    const std::string expected = vehicle_file_text(*record(v), &why);
    ASSERT_FALSE(expected.empty()) << v.file << ": " << why;
    std::string shipped;
    if (!read_whole_file((dir / v.file).string(), shipped) || shipped != expected) {
      std::ofstream(v.file + ".expected", std::ios::binary) << expected;
      ADD_FAILURE() << v.file << " differs from what the writer makes (see " << v.file << ".expected)";
    }
  }
}

TEST(VehicleLibrary, ShippedFilesReadBackAsTheirRecords) {
  const fs::path dir = fs::path(VK_SOURCE_DIR) / "data" / "vehicles";
  for (const Vehicle& v : library()) {
    auto back = std::make_unique<VehicleRecord>();
    back->file = (dir / v.file).string();
    opencvehicle(*back);
    EXPECT_EQ(vehicle_file_text(*back), vehicle_file_text(*record(v))) << v.file;
  }
}

// Every shipped vehicle reads for the analysis, found by its bare name in
// the vehicle directory, as point loads, pyramid patches and Boussinesq
// cells (serviceability: the Boussinesq form), with finite loads and
// positions; the locomotive alone is one.
TEST(VehicleLibrary, EveryVehicleReadsForTheAnalysisInEveryMode) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  struct Mode {
    int standard, distribution, spread_mode;
  };
  for (const Vehicle& v : library()) {
    const bool wide = v.file.find("N2") != std::string::npos || v.file.find("N3") != std::string::npos ||
                      v.file.find("N4") != std::string::npos;
    for (const Mode& m : {Mode{1, 1, 1}, Mode{2, 1, 2}, Mode{2, 2, 3}}) {
      if (wide && m.spread_mode == 3) continue;  // the widest group stands for them
      test::crown_job();
      getpre = Getpre{};
      getpre.slab_span = 2.575f;
      vesint.design_standard = m.standard;
      vesint.ll_distribution = m.distribution;
      vesrel.fill_cutoff_depth = 3.0f;
      vesrel.spread_factor = vesrel.spread_factor_ultimate = 1.2f;
      vesint.serviceability = 1;
      vesrel.impact_max = 1.4f;  // the AUSTROADS impact of the default design data
      vesrel.impact_min = 1.1f;
      vesrel.impact_a = 0.2f;
      vesrel.impact_b = 0.3f;
      int status = -1, point = 0;
      float impact = 0;
      readlo(Ftext<255>(v.file), status, 1.0f, 0.0f, 0.0f, point, 1, vesrel.fill_depth, impact);
      EXPECT_GT(impact, 1.0f);
      ASSERT_EQ(status, 0) << v.file << ": " << last_vehicle_error();
      EXPECT_EQ(getpre.spread_mode, m.spread_mode) << v.file;
      EXPECT_EQ(vesint.rail_vehicle, v.locomotive) << v.file;
      for (int j = 1; j <= getpre.axle_count; ++j) EXPECT_TRUE(std::isfinite(getpre.axle_load(j))) << v.file;
      for (int p = 1; p <= 3; ++p)
        for (int i = 1; i <= 50; ++i) EXPECT_TRUE(std::isfinite(getpre.critical_position(p)(i))) << v.file;
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace vk
