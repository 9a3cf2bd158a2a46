// Pressure profiles and fill factors against their formulas, and the leg
// pressure and unit-segment cards built from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs.hpp"
#include "model/deck_loads.hpp"
#include "model/leg_profiles.hpp"
#include "model/profiles.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(Profiles, LevelsOfTheLegModel) {
  // H = 1.2 m, slab t = 0.2 m, a drop-on slab or base of 0.15 m: the
  // levels run from the unit's top face down to the foot of its leg model.
  struct C {
    int type, alternate;
    float height;
  };
  const C cases[] = {
      {1, 0, 1.4f},   // a crown on its feet: H + t
      {4, 0, 1.4f},   // a pin-jointed box, its legs on the base: H + t
      {2, 0, 1.45f},  // a U: its slab's centre line, H, the drop-on slab: t/2 + H + 0.15
      {2, 1, 1.4f},   // a crown on a base slab, on its feet: H + t
      {3, 0, 1.5f},   // a box from its base's centre line: t/2 + H + t
  };
  for (const C c : cases) {
    test::crown_job();
    vesint.unit_type = c.type;
    vesint.alternate_unit = c.alternate;
    vesrel.base_slab_thickness = 150.0f;
    Profile11 levels;
    postdepths(levels);
    for (int i = 1; i <= 11; ++i)
      EXPECT_NEAR(levels(i), c.height * (1.0f - 0.1f * static_cast<float>(i - 1)), 1e-5)
          << c.type << "/" << c.alternate << " " << i;
    // The earth pressure at the foot is Ko gamma (fill + height): 0.5 x 20
    // x (1.0 + height).
    Array2<float, 11, 7> earth{};
    globalearthval(earth, 1, 1.0f, 1);
    EXPECT_NEAR(earth(11, 1), 10.0f * (1.0f + c.height), 1e-4) << c.type << "/" << c.alternate;
    // The surcharge profile takes the same height: hmax 1, from 0 to 10 m
    // falling straight, he = (10 - z) / 10 at z = 1.0 + height.
    vesrel.lls_max_fill = 1.0f;
    vesrel.lls_constant_fill = 0.0f;
    vesrel.lls_cutoff = 10.0f;
    llsglobaltrafficval(1.0f, 1);
    EXPECT_NEAR(vesint.traffic_profile(11, 1), 10.0f * (10.0f - 1.0f - c.height) / 10.0f, 1e-4)
        << c.type << "/" << c.alternate;
  }
}

TEST(Profiles, EarthProfileTakesTheLargerOfCompactionAndAtRest) {
  // Ko 0.5, gamma 20, level step 0.2 (leg height 2.0).
  struct C {
    float fill;
    int level;
    float kpa;
  };
  // A compaction peak of 15 kPa: the triangle is 30 z up to 0.5 m, then
  // 10 (2 - z).
  for (const C c : {C{1.0f, 1, 10.0f}, C{1.0f, 2, 12.0f}, C{0.0f, 3, 12.0f}, C{0.0f, 4, 14.0f},
                    C{0.0f, 1, 0.0f}, C{0.0f, 11, 20.0f}}) {
    Profile11 p;
    calceaprofile(p, c.fill, 0.2f, 0.5f, 20.0f, 15.0f);
    EXPECT_NEAR(p(c.level), c.kpa, 1e-4) << c.fill << " " << c.level;
  }
  // Into the job's table, column by column.
  test::crown_job();
  vesint.earth_profile.fill(-1.0f);
  globalearthval(vesint.earth_profile, 1, 1.0f, 3);
  EXPECT_NEAR(vesint.earth_profile(1, 3), 10.0f, 1e-4);  // 0.5 x 20 x 1.0
  EXPECT_FLOAT_EQ(vesint.earth_profile(1, 2), -1.0f);
}

// The job's lateral compaction pressure is the triangle's peak at 0.5 m
// below the top of the leg (0 at the top and at 2 m): under no fill, where
// the at-rest pressure 0.5 x 20 x z stays below it, the profile is the
// triangle itself, scaled by the job's value.
TEST(Profiles, CompactionTriangleTakesTheJobsPeak) {
  test::crown_job();
  const float step = 0.1f * leg_model_height();
  struct C {
    float peak;
    int level;
  };
  for (const C c : {C{30.0f, 2}, C{30.0f, 3}, C{30.0f, 5}, C{10.0f, 3}, C{0.0f, 4}}) {
    vesrel.lateral_compaction = c.peak;
    vesrel.earth_pressure_coefficient = 0.5f;
    vesrel.fill_density = 20.0f;
    globalearthval(vesint.earth_profile, 1, 0.0f, 1);
    const float z = step * static_cast<float>(c.level - 1);
    ASSERT_LT(z, 2.0f);
    const float triangle = z <= 0.5f ? c.peak * z / 0.5f : c.peak * (2.0f - z) / 1.5f;
    EXPECT_NEAR(vesint.earth_profile(c.level, 1), std::max(triangle, 10.0f * z), 1e-4) << c.peak << " " << c.level;
  }
  // 30 and 10 kPa differ where compaction governs.
  vesrel.lateral_compaction = 30.0f;
  globalearthval(vesint.earth_profile, 1, 0.0f, 1);
  const float at30 = vesint.earth_profile(3, 1);
  vesrel.lateral_compaction = 10.0f;
  globalearthval(vesint.earth_profile, 1, 0.0f, 1);
  EXPECT_GT(at30, vesint.earth_profile(3, 1) + 5.0f);
}

TEST(Profiles, TableG4) {
  struct C {
    float depth, ss, sm, us, um;
  };
  for (const C c : {C{0.25f, 140, 140, 224, 224}, C{12.0f, 7, 6, 11, 9}, C{2.15f, 42, 43, 67, 68},
                    C{0.35f, 136, 136, 217.5f, 217.5f}, C{7.0f, 12, 9.5f, 19, 14.5f}}) {
    float ss = 0, sm = 0, us = 0, um = 0;
    railintensity(c.depth, ss, sm, us, um);
    EXPECT_NEAR(ss, c.ss, 1e-3) << c.depth;
    EXPECT_NEAR(sm, c.sm, 1e-3) << c.depth;
    EXPECT_NEAR(us, c.us, 1e-3) << c.depth;
    EXPECT_NEAR(um, c.um, 1e-3) << c.depth;
  }
  test::crown_job();
  float q = 0;
  vesint.rail_flag = 1;
  vesint.serviceability = 0;
  calctrrailone(1.0f, q);
  EXPECT_FLOAT_EQ(q, 140.0f);
  vesint.rail_flag = 2;
  vesint.serviceability = 1;
  calctrrailone(2.0f, q);
  EXPECT_FLOAT_EQ(q, 46.0f);
}

TEST(Profiles, EmbankmentAndTrenchFactors) {
  test::crown_job();
  // Bc = (2 x 200 + 1800)/1000 = 2.2 m.
  struct C {
    int installation_compacted;
    float fill;
    float fe;
  };
  for (const C c : {C{1, 2.2f, 1.15f}, C{0, 2.2f, 1.2f}, C{0, 22.0f, 1.4f}, C{1, 1.1f, 1.1f}}) {
    vesint.compacted_fill = c.installation_compacted;
    float fe = 0, ft = 0;
    getvepfact(c.fill, fe, ft);
    EXPECT_NEAR(fe, c.fe, 1e-5) << c.fill;
  }
  // Trench, clay: Bd = 2.2 + 0.3 = 2.5; Cd = (1 - e^(-0.26 H / Bd)) / 0.26;
  // Ft = min(Fe, Cd Bd^2 / (Bc H)).
  vesint.compacted_fill = 0;
  vesint.ground_type = 4;
  float fe = 0, ft = 0;
  getvepfact(5.0f, fe, ft);
  const double cd = (1.0 - std::exp(-0.26 * 5.0 / 2.5)) / 0.26;
  EXPECT_NEAR(ft, std::min(1.4, cd * 2.5 * 2.5 / (2.2 * 5.0)), 1e-4);
  // Without fill the trench term is 0/0; the factor is its limit, Fe = 1.
  getvepfact(0.0f, fe, ft);
  EXPECT_FLOAT_EQ(fe, 1.0f);
  EXPECT_FLOAT_EQ(ft, 1.0f);
}

TEST(Profiles, LiveLoadSurcharge) {
  Profile11 p;
  // hmax 1.0, hc 0.5, hx 1.5; density 20, Ko 0.5; depths 0, 0.2 .. 2.0.
  llscalctrprofile(p, 0.0f, 0.2f, 0.5f, 2.0f, 20.0f, 0.5f, 1.0f, 1.5f);
  EXPECT_NEAR(p(1), 10.0f, 1e-5);                // above hc: hmax
  EXPECT_NEAR(p(5), 10.0f * (1.5f - 0.8f), 1e-4);  // (hx - z) hmax / (hx - hc)
  EXPECT_NEAR(p(9), 0.0f, 1e-6);                 // below hx
  llscalctrprofile(p, 0.0f, 0.2f, 0.5f, 2.0f, 20.0f, 0.5f, 1.0f, 0.5f);
  EXPECT_NEAR(p(3), 10.0f, 1e-5);
  EXPECT_NEAR(p(4), 0.0f, 1e-6);  // hc = hx: nothing below hc
}

TEST(Profiles, DynamicProfilesOnlyForAs1597) {
  test::ScriptedUi ui;
  test::crown_job();
  vesint.design_standard = 1;
  vesint.earth_profile.fill(7.0f);
  vesint.traffic_profile.fill(5.0f);
  int cancel = 1;
  dynamicprofile(vesrel.fill_depth, cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_FLOAT_EQ(vesint.earth_profile(1, 1), 7.0f);
  EXPECT_TRUE(ui.messages.empty());

  // AS1597.2 with 3 layers, a run at 1.5 m (the job's own depth is 1.0 m):
  // earth columns 1 (H) and 2..5 at 0, 0.5, 1.0, 1.5 m; the traffic columns
  // of the vehicles are computed from the library under the please-wait
  // message, those of the stages only with construction on.
  test::TempDir dir;
  dir.install_data();
  vesstr.user_vehicle_file = "T44N1.LOD";
  vesstr.user_vehicle2_file = vesstr.user_vehicle3_file = "Null_vehicle.lod";
  vesint.fixed_impact = 1;  // the user vehicles' impact factor as given
  vesrel.user_impact_fixed = 1.2f;
  vesint.design_standard = 2;
  vesint.construction_layers = 3;
  dynamicprofile(1.5f, cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_EQ(ui.waits, (std::vector<std::string>{"on: Please wait - bousinessque data is being updated", "off"}));
  const float ko_gamma = 0.5f * 20.0f;
  EXPECT_NEAR(vesint.earth_profile(11, 1), ko_gamma * (1.5f + 1.4f), 1e-4);
  for (int i = 0; i <= 3; ++i)
    EXPECT_NEAR(vesint.earth_profile(11, 2 + i), ko_gamma * (0.5f * static_cast<float>(i) + 1.4f), 1e-4) << i;
  EXPECT_FLOAT_EQ(vesint.earth_profile(1, 6), 7.0f);
  for (int k : {1, 2, 3, 4, 11, 12}) {
    EXPECT_NE(vesint.traffic_profile(1, k), 5.0f) << k;
    EXPECT_GT(vesint.traffic_profile(1, k), 0.0f) << k;
  }
  for (int k = 5; k <= 8; ++k) EXPECT_EQ(vesint.traffic_profile(1, k), 5.0f) << k;
  EXPECT_TRUE(ui.messages.empty());

  // The standard pair (code 1.0) names no construction vehicle: each stage
  // takes the larger of the T44 and the W80 wheel, level by level.
  auto stage_column = [&](const char* vehicle, float code) {
    vesstr.construction_vehicle_file = vehicle;
    vesrel.construction_layer_thickness() = code;
    Profile11 p;
    int status = -1;
    calctrprofile(p, 0.5f, 6, 3, status);
    EXPECT_EQ(status, 0) << vehicle;
    return p;
  };
  const Profile11 t44 = stage_column("T44N1.LOD", 2.0f), w8 = stage_column("W8.LOD", 2.0f);
  const Profile11 pair = stage_column("", 1.0f);
  bool t44_larger = false, w8_larger = false;
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(pair(i), std::max(t44(i), w8(i))) << i;
    t44_larger = t44_larger || t44(i) > w8(i);
    w8_larger = w8_larger || w8(i) > t44(i);
  }
  EXPECT_TRUE(t44_larger || w8_larger);
  ui.waits.clear();
  dynamicprofile(1.5f, cancel);
  EXPECT_EQ(cancel, 0);
  EXPECT_NE(vesint.traffic_profile(1, 5), 5.0f);
  EXPECT_TRUE(ui.messages.empty());

  // A missing vehicle stops the profiles: its panel and an error naming it;
  // the please-wait message still closes.
  vesstr.user_vehicle2_file = "Gone.lod";
  ui.waits.clear();
  ui.panel(14);
  dynamicprofile(1.5f, cancel);
  EXPECT_EQ(cancel, 1);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("Gone.lod: the vehicle file does not exist"), std::string::npos) << ui.errors()[0];
  EXPECT_EQ(ui.waits.back(), "off");
  // One whose file the job does not name is said so, not as a file
  // missing under an empty name.
  vesstr.user_vehicle2_file = "";
  ui.panel(14);
  dynamicprofile(1.5f, cancel);
  EXPECT_EQ(cancel, 1);
  ASSERT_EQ(ui.errors().size(), 2u);
  EXPECT_NE(ui.errors()[1].find("could not be read: no vehicle file is named (Loadings > Loading Options)."),
            std::string::npos)
      << ui.errors()[1];
}

// A vehicle the job excludes is never applied: when its file is missing
// the traffic profiles go on without it (its column carries no vehicle
// pressure, only the lane load of a lane vehicle).  A vehicle that is
// always applied, or included, still stops them, naming its file.
TEST(Profiles, AnExcludedVehicleWithoutItsFileStopsNothing) {
  struct Case {
    const char* what;
    const char* removed;   // from the vehicle library, or the user vehicle's name
    int excluded_case;     // basic load case set to 0 (0: none)
    int cancel;
    std::vector<int> zero_columns;  // their vehicle pressure is 0
  };
  const Case cases[] = {
      {"HLP excluded, its file missing", "user:Gone.lod", 4, 0, {2}},
      {"HLP included, its file missing", "user:Gone.lod", 0, 1, {}},
      {"T44 and W80 excluded, both files missing", "T44N1.LOD W80N1.LOD", 2, 0, {1, 11}},
      {"T44 included, its file missing", "T44N1.LOD", 0, 1, {}},
      {"M1600 excluded, its file missing", "M16N1.LOD", 9, 0, {3}},
      {"S1600 excluded, its file missing", "S16N1.LOD", 10, 0, {4}},
      {"A160, always applied, its file missing", "A16N1.LOD", 0, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScriptedUi ui;
    test::TempDir dir;
    dir.install_data();
    test::crown_job();
    vesstr.user_vehicle_file = "W8.LOD";  // not one of the files removed
    test::library_vehicles();
    vesrel.lane_load(1) = 6.0f;
    vesrel.lane_load(2) = 24.0f;
    vesint.ll_distribution = 1;
    vesint.traffic_profile.fill(5.0f);
    const std::string removed = c.removed;
    if (removed.rfind("user:", 0) == 0) {
      vesstr.user_vehicle_file = removed.substr(5);
    } else {
      for (std::size_t at = 0; at < removed.size();) {
        const std::size_t end = std::min(removed.find(' ', at), removed.size());
        ASSERT_TRUE(std::filesystem::remove(dir.path() / "vehicles" / removed.substr(at, end - at)));
        at = end + 1;
      }
    }
    if (c.excluded_case != 0) vesrel.basic_case_factor(c.excluded_case) = 0.0f;
    if (c.cancel == 1) ui.panel(14);
    int cancel = -1;
    dynamicprofile(vesrel.fill_depth, cancel);
    EXPECT_EQ(cancel, c.cancel);
    if (c.cancel == 1) {
      ASSERT_EQ(ui.errors().size(), 1u);
      EXPECT_EQ(ui.panels.size(), 1u);
      continue;
    }
    EXPECT_TRUE(ui.errors().empty());
    EXPECT_TRUE(ui.panels.empty());
    // Ko (q + w) with q = 0: the lane load alone for M1600 (6 kN/m) and
    // S1600 (24 kN/m), nothing for the others.
    for (int k : c.zero_columns)
      for (int i = 1; i <= 11; ++i)
        EXPECT_FLOAT_EQ(vesint.traffic_profile(i, k), k == 3 ? 3.0f : k == 4 ? 12.0f : 0.0f) << k << " " << i;
    // The vehicles that are there are computed as ever.
    for (int k : {1, 2, 3, 4, 11, 12}) {
      if (std::find(c.zero_columns.begin(), c.zero_columns.end(), k) != c.zero_columns.end()) continue;
      EXPECT_GT(vesint.traffic_profile(1, k), k == 4 ? 12.0f : k == 3 ? 3.0f : 0.0f) << k;
    }
  }
}

// The HLP/user column takes each user vehicle's impact from its own
// indicator, whatever an earlier deck left in vesint.fixed_impact: the
// pressures scale with the fixed factor (all three vehicles the same file
// here), and the formula gives Ihmax - c (z - d) level by level.
TEST(Profiles, EachUserVehicleTakesItsOwnImpact) {
  test::ScriptedUi ui;
  test::TempDir dir;
  dir.install_data();
  test::crown_job();
  vesstr.user_vehicle_file = vesstr.user_vehicle2_file = vesstr.user_vehicle3_file = "W8.LOD";
  test::library_vehicles();
  vesrel.user_impact_max = 1.644f;
  vesrel.user_impact_min = 1.1f;
  vesrel.user_impact_c = 0.2f;
  vesrel.user_impact_d = 0.3f;
  auto column2 = [&](int indicator, float fixed, int left_behind) {
    vesrel.user_impact_indicator = vesrel.user_impact_indicator2 = vesrel.user_impact_indicator3 = indicator;
    vesrel.user_impact_fixed = fixed;
    vesint.fixed_impact = left_behind;
    int cancel = -1;
    dynamicprofile(vesrel.fill_depth, cancel);
    EXPECT_EQ(cancel, 0);
    Profile11 p;
    for (int i = 1; i <= 11; ++i) p(i) = vesint.traffic_profile(i, 2);
    return p;
  };
  const Profile11 fixed1 = column2(1, 1.0f, 0), fixed2 = column2(1, 2.0f, 0), fixed2_left = column2(1, 2.0f, 2);
  const Profile11 formula = column2(2, 1.0f, 1);
  // Levels from the fill depth 1.0 m down the 1.4 m leg in tenths.
  for (int i = 1; i <= 11; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GT(fixed1(i), 0.0f);
    EXPECT_NEAR(fixed2(i) / fixed1(i), 2.0f, 1e-5f);
    EXPECT_EQ(fixed2_left(i), fixed2(i));
    const float z = 1.0f + 0.14f * static_cast<float>(i - 1);
    const float I = std::min(1.644f, std::max(1.1f, 1.644f - 0.2f * (z - 0.3f)));
    EXPECT_NEAR(formula(i) / fixed1(i), I, 1e-5f);
  }
  EXPECT_TRUE(ui.errors().empty());
}

TEST(Profiles, LegPressureAndUnitSegmentCards) {
  test::crown_job();
  vesrel.critical_location.fill(0.0f);
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
  Profile11 levels, profile;
  postdepths(levels);  // 1.4 down to 0 in steps of 0.14
  for (int i = 1; i <= 11; ++i) profile(i) = 10.0f * static_cast<float>(i);

  float r = 0;
  horipres(profile, levels, 0.07f, r, 2.0f);  // halfway between 0.14 (100) and 0 (110)
  EXPECT_NEAR(r, 2.0f * 105.0f, 1e-3);
  horipres(profile, levels, 1.5f, r, 1.0f);
  EXPECT_FLOAT_EQ(r, 0.0f);

  // Segment 1 is the top tenth (1.26 to 1.4): on the left leg only the top
  // member (1.2 to 1.3) is touched, from 0.06 (the level 1.26) to its end.
  Deck deck;
  dumpunitpres(deck, 1, 1, levels);
  ASSERT_EQ(deck.lines().size(), 2u);
  EXPECT_EQ(deck.lines()[0], " MEMBER LOADS");
  EXPECT_EQ(deck.lines()[1], "    6 FORCE Y TRAPE    -1.0000    -1.0000     0.0600     0.1000 ");
  // Segment 10 is the bottom tenth (0 to 0.14): the foot member up to 0.14.
  Deck bottom;
  dumpunitpres(bottom, 1, 10, levels);
  ASSERT_EQ(bottom.lines().size(), 2u);
  EXPECT_EQ(bottom.lines()[1], "    1 FORCE Y TRAPE    -1.0000    -1.0000     0.0000     0.1400 ");

  // An external unit loads the right leg only; an internal one neither.
  vesint.design_type = 2;
  Deck external;
  dumpearth(external, 1, profile, levels);
  EXPECT_EQ(external.lines()[0], " MEMBER LOADS");
  EXPECT_NE(external.lines()[1].find("   17 FORCE Y TRAPE"), std::string::npos);
  EXPECT_EQ(external.lines().size(), 7u);
  vesint.design_type = 3;
  Deck internal;
  dumpearth(internal, 1, profile, levels);
  EXPECT_TRUE(internal.lines().empty());
}

// A leg takes its pressure profile as it is, whatever its nodes: a tent of
// 10 kN/m2 peaking at one level and 0 a level either side (its levels a
// tenth of the profile's height h apart) loads the leg with 0.5 x 0.2 h x
// 10 = h kN/m (times the factor) whose centroid is the peak's height, on
// 2 leg nodes as on 9.  The chord between a member's ends would miss the
// peak on a long member and lose or smear the load.  The left leg of a box
// (heights up from its foot) and the right leg of a crown (from its top
// down) alike; a straight profile keeps one card a member.
TEST(Profiles, LegPressureFollowsTheProfileWhateverTheLegNodes) {
  struct Case {
    void (*job)();
    int side;
    int peak;  // the level of the tent's peak
  };
  const Case cases[] = {{test::box_job, 1, 6}, {test::box_job, 1, 10}, {test::crown_job, 3, 6},
                        {test::crown_job, 3, 9}};
  for (const Case& c : cases) {
    for (int nl : {2, 3, 5, 9}) {
      SCOPED_TRACE("side " + std::to_string(c.side) + ", peak at level " + std::to_string(c.peak) + ", " +
                   std::to_string(nl) + " leg nodes");
      c.job();
      vesint.nodes_legs = nl;
      vesrel.critical_location.fill(0.0f);
      ASSERT_TRUE(setnum(vesint.unit_type));
      ASSERT_TRUE(setcam(vesint.unit_type));
      Profile11 levels, tent;
      postdepths(levels);
      const float h = levels(1);
      for (int i = 1; i <= 11; ++i) tent(i) = i == c.peak ? 10.0f : 0.0f;
      Deck deck;
      lodqvh(deck, vesint.unit_type, c.side, 1.2f, tent, levels);
      double force = 0.0, moment = 0.0;  // about the foot
      int cards = 0;
      for (const std::string& line : deck.lines()) {
        if (line.find("FORCE Y TRAPE") == std::string::npos) continue;
        ++cards;
        const int j = std::stoi(line.substr(1, 4));
        const double wa = -std::stod(line.substr(20, 10)), wb = -std::stod(line.substr(31, 10));
        const double a = std::stod(line.substr(42, 10)), b = std::stod(line.substr(53, 10));
        const double ya = qvdatas.node_xy(2, j), yb = qvdatas.node_xy(2, j + 1);
        const double length = std::fabs(yb - ya), dir = yb > ya ? 1.0 : -1.0;
        ASSERT_LE(b, length + 1e-4) << line;
        ASSERT_LT(a, b) << line;
        const double f = 0.5 * (wa + wb) * (b - a);
        const double centroid = a + (b - a) * (wa + 2.0 * wb) / (3.0 * (wa + wb) + 1e-30);
        force += f;
        moment += f * (ya + dir * centroid);
      }
      EXPECT_GE(cards, 1);
      const double want = 1.2 * h;
      EXPECT_NEAR(force, want, 2e-4 * want + 1e-3);
      EXPECT_NEAR(moment, want * levels(c.peak), 2e-4 * want * h + 1e-3);
    }
  }
  // A straight profile: one card for each member of the leg.
  test::box_job();
  vesrel.critical_location.fill(0.0f);
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
  Profile11 levels, straight;
  postdepths(levels);
  for (int i = 1; i <= 11; ++i) straight(i) = 10.0f * static_cast<float>(i);
  Deck deck;
  lodqvh(deck, vesint.unit_type, 1, 1.0f, straight, levels);
  EXPECT_EQ(static_cast<int>(deck.lines().size()), 1 + vesnum.side_end(2) - 1);
}

}  // namespace
}  // namespace vk
