// Vehicles as the traffic codes load them: the lane under the unit at its
// lead factor and the others at their accompanying factors, the most
// adverse number of loaded lanes, the shipped files' wheel loads against
// their axles, and the position search against a fine sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "job/impacts.hpp"
#include "model/leg_profiles.hpp"
#include "model/top_slab_loads.hpp"
#include "model/vehicle_file.hpp"
#include "model/vehicle_positions.hpp"
#include "model/vehicle_reader.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "tests/model/jobs.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

class Lanes : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScriptedUi ui;
  void SetUp() override {
    dir.install_data();
    test::crown_job();
  }
  // The shipped highway crown's way of loading: AS1597.2 ultimate, pyramid
  // spread with k = 1.15 on a unit 1.2 m long.
  void highway_crown(float H) {
    getpre = Getpre{};
    getpre.slab_span = 2.575f;
    vesint.design_standard = 2;
    vesint.ll_distribution = 1;
    vesint.serviceability = 0;
    vesrel.unit_length = 1.2f;
    vesrel.spread_factor_ultimate = 1.15f;
    vesrel.fill_depth = H;
  }
  // The largest line load (kN/m) of the vehicle's spread patches, over the
  // impact.
  float line_load(const std::string& file, float H) {
    highway_crown(H);
    int status = -1, point = 0;
    float impact = 0;
    readlo(Ftext<255>(file), status, 1.0f, 0.0f, 0.0f, point, 1, H, impact);
    EXPECT_EQ(status, 0) << file << ": " << last_vehicle_error();
    EXPECT_EQ(getpre.spread_mode, 2);
    float q = 0;
    for (int j = 1; j <= getpre.axle_count; ++j) q = std::max(q, getpre.axle_load(j));
    return q / impact;
  }
};

// By hand, d = 1.15 H.  At 0.5 m (d = 0.575) no two wheels' spreads touch
// across (M1600 pads 0.975 m wide, T44 1.075 m, wheels 2.0 / 1.8 m apart
// and 1.2 m between lanes) and none reaches a neighbour within the 1.2 m
// unit: the unit carries the one wheel of the lead lane, at factor 1.0,
// whatever the lanes: M1600 60 kN over 0.25 + 0.575 m along, T44 48 kN over
// 0.2 + 0.575 m.  At 2.0 m (d = 2.3) every wheel's spread touches the
// next; a group of n lanes spreads sum(factors) x axle over 2.7 + 2.0 n +
// 1.2 (n - 1) m (M1600; T44 2.8, 1.8), of which the unit takes 1.2 m.  M1600
// per axle: 1 lane 120 x 1.2 / 4.7 = 30.64 kN; 2 lanes (1.0 + 0.8) 216 x
// 1.2 / 7.9 = 32.81; 3 lanes (+ 0.4) 264 x 1.2 / 11.1 = 28.54; 5 lanes 360
// x 1.2 / 17.5 = 24.69: the most adverse is 2 lanes from 2 on.  Along the
// span a tri-axle group's patches (2.55 m, 1.25 m apart) make one 5.05 m
// long.  T44 (1992 code: every lane at 1.0, 0.9, 0.8, 0.6 for 1, 2, 3, 5
// lanes) per axle: 96 x 1.2 / 4.6 = 25.04; 172.8 x 1.2 / 7.6 = 27.28; 230.4
// x 1.2 / 10.6 = 26.08; 288 x 1.2 / 16.6 = 20.82; a tandem's patches (2.5 m,
// 1.2 m apart) make one 3.7 m long.
TEST_F(Lanes, MoreDesignLanesNeverLoadTheSlabLess) {
  struct Case {
    const char* family;
    float H;
    float by_lanes[4];  // 1, 2, 3, 5 lanes, kN/m without impact
  };
  const float m16_05 = 60.0f / 0.825f, t44_05 = 48.0f / 0.775f;
  const float m16_1 = 3.0f * 120.0f * 1.2f / 4.7f / 5.05f, m16_2 = 3.0f * 216.0f * 1.2f / 7.9f / 5.05f;
  const float t44_1 = 2.0f * 96.0f * 1.2f / 4.6f / 3.7f, t44_2 = 2.0f * 172.8f * 1.2f / 7.6f / 3.7f;
  const Case cases[] = {
      {"M16N", 0.5f, {m16_05, m16_05, m16_05, m16_05}},
      {"M16N", 2.0f, {m16_1, m16_2, m16_2, m16_2}},
      {"T44N", 0.5f, {t44_05, t44_05, t44_05, t44_05}},
      {"T44N", 2.0f, {t44_1, t44_2, t44_2, t44_2}},
  };
  for (const Case& c : cases) {
    float fewer = 0.0f;
    const int lanes[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
      // The file as the deck names it, in the vehicle directory.
      vesint.design_lanes = lanes[i];
      const std::string file(standard_vehicle_file((std::string(c.family) + " .LOD").c_str()).rtrim());
      const float q = line_load(file, c.H);
      EXPECT_NEAR(q, c.by_lanes[i], 1e-3f * c.by_lanes[i]) << file << " at " << c.H << " m";
      EXPECT_GE(q, fewer * (1.0f - 1e-6f)) << file << " at " << c.H << " m";
      fewer = q;
    }
  }
  // The shipped crown's M1600 at 0.5 m with its impact 1 + 0.4 - 0.15 x 0.5
  // = 1.325: 60 / 0.825 x 1.325 = 96.36 kN/m.
  highway_crown(0.5f);
  float I = 0;
  impacts(I, 1, 0.5f);
  EXPECT_NEAR(line_load("M16N5.LOD", 0.5f) * I, 96.36f, 0.01f);
}

// A crown 3.0 m wide and 4.0 m long under 0.8 m (k = 1.15, patches 1.42 m
// across, 1.12 m along the span): every group of T44 patches within the
// unit length adds its part.  Per axle of 96 kN a lane, by hand: one lane
// both wheels, 96 kN; two lanes (0.9) the middle group whole and 1.0 m of
// the fourth wheel's 1.42 m patch, 86.4 + 43.2 / 1.42 = 116.82 kN; three
// lanes (0.8) the middle group of the first two lanes whole and 1.0 m of
// the next 2.62 m group, 76.8 + 76.8 / 2.62 = 106.11 kN.  The unit takes
// the most adverse, two lanes, from the two- and three-lane files alike.
TEST_F(Lanes, ALongUnitCarriesEveryWheelWithinItsLength) {
  for (const char* file : {"T44N2.LOD", "T44N3.LOD"}) {
    highway_crown(0.8f);
    getpre.slab_span = 3.0f;
    vesrel.unit_length = 4.0f;
    int status = -1, point = 0;
    float impact = 0;
    readlo(Ftext<255>(file), status, 1.0f, 0.0f, 0.0f, point, 1, 0.8f, impact);
    ASSERT_EQ(status, 0) << file << ": " << last_vehicle_error();
    ASSERT_EQ(getpre.spread_mode, 2);
    float q = 0;
    for (int j = 1; j <= getpre.axle_count; ++j) q = std::max(q, getpre.axle_load(j));
    EXPECT_NEAR(q / impact * 1.12f, 86.4f + 43.2f / 1.42f, 2e-3f) << file;
  }
}

// A file outside the library's lane families takes its own first lanes:
// two lanes at 1.0 and 0.4 under 2.0 m, where the two together (1.4 x 120
// over 7.9 m) give less than the lead lane alone (120 over 4.7 m).
TEST_F(Lanes, AnyGroupTakesTheMostAdverseOfItsFirstLanes) {
  std::string text;
  ASSERT_TRUE(read_whole_file((fs::path(VK_SOURCE_DIR) / "data" / "vehicles" / "M16N2.LOD").string(), text));
  text.replace(text.find(" 1.0 0.8\n"), 9, " 1.0 0.4\n");
  dir.write("vehicles/MYPAIR.LOD", text);
  const float q = line_load("MYPAIR.LOD", 2.0f);
  EXPECT_NEAR(q, 3.0f * 120.0f * 1.2f / 4.7f / 5.05f, 1e-3f * q);
}

// The W80 wheel (80 kN on a pad 0.4 m across, 0.25 m along) under 0.5 m
// (d = 0.575 m) spreads to 0.975 m across, all on the 1.2 m unit, and to
// 0.825 m along the span, as A160's wheels do: 80 / 0.825 = 96.97 kN/m on
// the slab; on the legs the mean pressure over the unit length, 96.97 /
// 1.2 = 80.81 kPa, both times the impact.
TEST_F(Lanes, ASingleWheelSpreadsOverItsPadAlongTheSpan) {
  EXPECT_NEAR(line_load("W80N1.LOD", 0.5f), 80.0f / 0.825f, 1e-3f);
  EXPECT_FLOAT_EQ(getpre.spread_length(1), 0.825f);
  EXPECT_NEAR(line_load("A16N1.LOD", 0.5f), 80.0f / 0.825f, 1e-3f);
  highway_crown(0.5f);
  Array1<float, 11> depths, q;
  depths.fill(0.5f);
  int status = -1, point = 0;
  profilereadlo(Ftext<255>("W80N1.LOD"), status, 1.0f, 0.0f, 0.0f, point, 1, depths, q, 2);
  ASSERT_EQ(status, 0) << last_vehicle_error();
  float I = 0;
  impacts(I, 1, 0.5f);
  EXPECT_NEAR(q(1), 80.0f / 0.825f / 1.2f * I, 1e-2f);
}

// Every shipped vehicle's wheel loads add up, axle by axle and lane by
// lane, to the lane's share of the axle load times its lane factor, split
// equally between the lane's wheels.
TEST(VehicleLibraryWheels, WheelLoadsAreTheAxleLoadsTimesTheLaneFactors) {
  const fs::path dir = fs::path(VK_SOURCE_DIR) / "data" / "vehicles";
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string text, error;
    ASSERT_TRUE(read_whole_file(e.path().string(), text));
    VehicleFileData d;
    ASSERT_TRUE(parse_vehicle_file(text, d, error, VehicleLimits::editor)) << e.path() << error;
    ++files;
    const int nv = d.vehicles, nw = d.wheels_total / nv;
    float mean = 0.0f;
    for (float f : d.lane_factors) mean += f / static_cast<float>(nv);
    EXPECT_NEAR(d.lane_reduction, mean, 1e-6f) << e.path();
    for (int j = 0; j < d.axles; ++j)
      for (int v = 0; v < nv; ++v)
        for (int w = 0; w < nw; ++w) {
          const float want = d.group_axle_loads[static_cast<std::size_t>(j)] / static_cast<float>(nv) /
                             static_cast<float>(nw) * d.lane_factors[static_cast<std::size_t>(v)];
          EXPECT_NEAR(d.wheel_loads[static_cast<std::size_t>(j)][static_cast<std::size_t>(v * nw + w)], want, 1e-3f)
              << e.path().filename() << " axle " << j + 1 << " lane " << v + 1 << " wheel " << w + 1;
        }
  }
  EXPECT_EQ(files, 30);
}

// The spread search with the files' 0.2 m increment finds the fixed-end
// moment, the span moment and the end shear within 0.5 % of a sweep in
// steps of 0.01 m: T44, M1600, A160 and W80 at 0.5 m and 2.0 m of fill on
// spans of 2.0 to 3.6 m.
TEST_F(Lanes, TheSearchFindsTheSweepsEndShearAndSpanMoment) {
  for (const char* file : {"T44N1.LOD", "M16N1.LOD", "A16N1.LOD", "W80N1.LOD"})
    for (float H : {0.5f, 2.0f})
      for (float span : {2.0f, 2.575f, 3.6f}) {
        highway_crown(H);
        getpre.slab_span = span;
        int status = -1, point = 0;
        float impact = 0;
        readlo(Ftext<255>(file), status, 1.0f, 0.0f, 0.0f, point, 1, H, impact);
        ASSERT_EQ(status, 0) << last_vehicle_error();
        const Getpre searched = getpre;
        const float c = 0.02f * span;
        const auto criteria = [&](float x, float out[3]) {
          getcel(x, c);
          cheres(out[0], out[1], out[2]);
        };
        float found[3][3];
        for (int p = 0; p < 3; ++p) criteria(searched.critical_position(p + 1)(1), found[p]);
        float swept[3] = {0, 0, 0};
        for (float x = 0.0f; x <= span + getpre.vehicle_length; x += 0.01f) {
          float v[3];
          criteria(x, v);
          for (int p = 0; p < 3; ++p) swept[p] = std::max(swept[p], v[p]);
        }
        for (int p = 0; p < 3; ++p)
          EXPECT_GE(found[p][p], 0.995f * swept[p]) << file << " H " << H << " span " << span << " criterion " << p + 1;
      }
}

// The Boussinesq (serviceability) and power-law (ultimate) cell search
// with the files' 0.2 m increment, along the span and across the unit,
// finds each criterion within 0.5 % of a sweep in steps of 0.01 m along
// the span and 0.1 m across it, refined in steps of 0.01 m both ways
// around each criterion's best; and the leg profiles' search finds the
// largest cell pressure so.  The steps alone fell up to 2.5 % short under
// 0.5 m of fill.  M1600 (twelve axles over 32 m) sweeps slowly and
// is taken once, where its steps fell furthest short.
TEST_F(Lanes, TheCellSearchFindsTheSweepsCriteria) {
  struct Case {
    int service;
    const char* file;
    float H, span;
  };
  std::vector<Case> cases = {{1, "M16N1.LOD", 0.5f, 2.0f}};
  for (const char* file : {"T44N1.LOD", "A16N1.LOD", "W80N1.LOD"})
    for (float span : {2.0f, 3.6f}) {
      for (float H : {0.5f, 2.0f}) cases.push_back({1, file, H, span});
      cases.push_back({0, file, 0.5f, span});
    }
  for (const auto& [service, file, H, span] : cases) {
    highway_crown(H);
    vesint.ll_distribution = 2;
    vesint.serviceability = service;
    getpre.slab_span = span;
    int status = -1, point = 0;
    float impact = 0;
    readlo(Ftext<255>(file), status, 1.0f, 0.0f, 0.0f, point, 1, H, impact);
    ASSERT_EQ(status, 0) << last_vehicle_error();
    ASSERT_EQ(getpre.spread_mode, 3);
    const Getpre searched = getpre;
    // The criteria of the cells the search stored (kN/m over the unit length).
    float found[3];
    for (int p = 0; p < 3; ++p) {
      for (int i = 1; i <= 50; ++i) getpre.cell_load(i) = searched.critical_position(p + 1)(i) / vesrel.unit_length;
      float v[3];
      cheres(v[0], v[1], v[2]);
      found[p] = v[p];
    }
    const float c = 0.02f * span, dy = vesrel.unit_length * 0.16666667f, wset = getpre.wheel_set_width;
    // The three criteria and the largest cell pressure.
    float swept[4] = {0, 0, 0, 0}, at_x[4] = {0, 0, 0, 0}, at_y[4] = {0, 0, 0, 0};
    const auto try_at = [&](float x, float y) {
      getceb(y, x, c, c / 2.0f, dy, dy / 2.0f);
      float v[4] = {0, 0, 0, 0};
      cheres(v[0], v[1], v[2]);
      for (int i = 1; i <= 50; ++i) v[3] = std::max(v[3], getpre.cell_load(i));
      for (int p = 0; p < 4; ++p)
        if (v[p] > swept[p]) {
          swept[p] = v[p];
          at_x[p] = x;
          at_y[p] = y;
        }
    };
    const float x_end = span + getpre.vehicle_length, y_end = vesrel.unit_length;
    for (int i = 0; static_cast<float>(i) * 0.01f <= x_end; ++i)
      for (int k = 0; -wset + static_cast<float>(k) * 0.1f <= y_end; ++k)
        try_at(static_cast<float>(i) * 0.01f, -wset + static_cast<float>(k) * 0.1f);
    for (int p = 0; p < 4; ++p) {
      const float x0 = at_x[p], y0 = at_y[p];
      for (int i = -10; i <= 10; ++i)
        for (int k = -10; k <= 10; ++k) try_at(x0 + 0.01f * static_cast<float>(i), y0 + 0.01f * static_cast<float>(k));
    }
    Array1<float, 11> depths, pressures;
    for (int i = 1; i <= 11; ++i) depths(i) = H;
    profilereadlo(Ftext<255>(file), status, 1.0f, 0.0f, 0.0f, point, 1, depths, pressures, 0);
    ASSERT_EQ(status, 0) << last_vehicle_error();
    EXPECT_GE(pressures(1), 0.995f * swept[3]) << file << " service " << service << " H " << H << " span " << span
                                                << " largest pressure: swept at " << at_x[3] << ", " << at_y[3];
    EXPECT_LE(pressures(1), 1.0001f * swept[3]) << file << " service " << service << " H " << H << " span " << span;
    for (int p = 0; p < 3; ++p)
      EXPECT_GE(found[p], 0.995f * swept[p]) << file << " service " << service << " H " << H << " span " << span
                                              << " criterion " << p + 1 << ": swept at " << at_x[p] << ", " << at_y[p];
  }
}

}  // namespace
}  // namespace vk
