#include <gtest/gtest.h>

#include <algorithm>

#include "job/impacts.hpp"
#include "records/job.hpp"

namespace vk {
namespace {

struct ImpactCase {
  int standard;
  int kind;
  int rail_vehicle;
  int half;
  int fixed;
  float fill;
  float expected;
};

TEST(Impacts, FactorsByStandardAndVehicle) {
  vesrel = Vesrel{};
  vesint = Vesint{};
  // AUSTROADS coefficients of the standard vehicles.
  vesrel.impact_max = 1.4f;
  vesrel.impact_min = 1.1f;
  vesrel.impact_a = 0.2f;
  vesrel.impact_b = 0.3f;
  // HLP and user vehicles.
  vesrel.user_impact_max = 1.644f;
  vesrel.user_impact_min = 1.1f;
  vesrel.user_impact_c = 0.2f;
  vesrel.user_impact_d = 0.3f;
  vesrel.user_impact_fixed = 1.25f;
  // The depth is the one given, never the job's (a stage or a run of a
  // multiple-fill job has its own).
  vesrel.fill_depth = 7.0f;
  const ImpactCase cases[] = {
      // AUSTROADS: 1.4 - 0.2 (H - 0.3) within [1.1, 1.4].
      {1, 1, 0, 0, 0, 0.0f, 1.4f},
      {1, 1, 0, 0, 0, 1.3f, 1.2f},
      {1, 1, 0, 0, 0, 5.0f, 1.1f},
      {7, 2, 0, 0, 0, 1.3f, 1.2f},  // an own code takes the same formula
      // AS1597.2 road vehicles: 1 + max(0.1, 0.4 - 0.15 H), 0.4 at no
      // cover falling to 0.1 at 2 m.
      {2, 1, 0, 0, 0, 0.0f, 1.4f},
      {2, 1, 0, 0, 0, 0.4f, 1.34f},
      {2, 1, 0, 0, 0, 1.0f, 1.25f},
      {2, 1, 0, 0, 0, 1.5f, 1.175f},
      {2, 1, 0, 0, 0, 2.0f, 1.1f},
      {2, 1, 0, 0, 0, 3.0f, 1.1f},
      {2, 2, 0, 0, 0, 0.4f, 1.34f},
      // Railway locomotive: 1.6 - 2H below 0.3 m, then (2 - H)/1.7, none beyond 2 m.
      {2, 3, 1, 0, 0, 0.1f, 2.4f},
      {2, 3, 1, 1, 0, 0.1f, 1.7f},
      {1, 3, 1, 0, 0, 1.0f, 1.5882353f},
      {1, 3, 1, 0, 0, 2.5f, 1.0f},
      // HLP or user vehicle: fixed factor, or 1.644 - 0.2 (H - 0.3) within [1.1, 1.644].
      {1, 3, 0, 0, 1, 0.5f, 1.25f},
      {2, 3, 0, 0, 0, 0.0f, 1.644f},
      {2, 3, 0, 0, 0, 1.3f, 1.444f},
      {2, 3, 0, 0, 0, 4.0f, 1.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "standard " << c.standard << " kind " << c.kind << " rail " << c.rail_vehicle
                                    << " half " << c.half << " fixed " << c.fixed << " H " << c.fill);
    vesint.design_standard = c.standard;
    vesint.rail_vehicle = c.rail_vehicle;
    vesint.half_rail_impact = c.half;
    vesint.fixed_impact = c.fixed;
    float factor = -1.0f;
    impacts(factor, c.kind, c.fill);
    EXPECT_NEAR(factor, c.expected, 2e-6f);
  }
}

// An HLP or user vehicle whose settings give no factor (the fixed factor or
// Ihmax left at 0) would be loaded with nothing: it takes the standard
// vehicles' factor at the same depth, never less than 1.  Settings of its
// own and a locomotive keep theirs.
TEST(Impacts, AUserVehicleWithoutSettingsTakesTheStandardFactor) {
  struct Case {
    const char* what;
    int standard, fixed;
    float user_fixed, user_max, standard_max, fill;
    bool given;
    float expected;
  };
  const Case cases[] = {
      {"fixed factor 0, AS1597.2: 1 + 0.4 - 0.15 x 1", 2, 1, 0.0f, 1.644f, 1.4f, 1.0f, false, 1.25f},
      {"fixed factor 0, AS1597.2 deep: 1.1", 2, 1, 0.0f, 1.644f, 1.4f, 3.0f, false, 1.1f},
      {"formula with Ihmax 0, AUSTROADS: 1.4 - 0.2 (1.3 - 0.3)", 1, 2, 1.1f, 0.0f, 1.4f, 1.3f, false, 1.2f},
      {"nothing set anywhere: the static load", 1, 1, 0.0f, 0.0f, 0.0f, 1.0f, false, 1.0f},
      {"a fixed factor of its own", 2, 1, 1.25f, 0.0f, 1.4f, 1.0f, true, 1.25f},
      {"a formula of its own: 1.644 - 0.2 (1.3 - 0.3)", 2, 2, 0.0f, 1.644f, 1.4f, 1.3f, true, 1.444f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vesrel = Vesrel{};
    vesint = Vesint{};
    vesint.design_standard = c.standard;
    vesint.fixed_impact = c.fixed;
    vesrel.user_impact_fixed = c.user_fixed;
    vesrel.user_impact_max = c.user_max;
    vesrel.user_impact_min = c.user_max == 0.0f ? 0.0f : 1.1f;
    vesrel.user_impact_c = 0.2f;
    vesrel.user_impact_d = 0.3f;
    vesrel.impact_max = c.standard_max;
    vesrel.impact_min = c.standard_max == 0.0f ? 0.0f : 1.1f;
    vesrel.impact_a = 0.2f;
    vesrel.impact_b = 0.3f;
    EXPECT_EQ(user_impact_given(c.fill), c.given);
    float factor = -1.0f;
    impacts(factor, 3, c.fill);
    EXPECT_NEAR(factor, c.expected, 2e-6f);
  }
  // A locomotive has its railway factor whatever the user settings hold.
  vesint.rail_vehicle = 1;
  vesint.fixed_impact = 1;
  vesrel.user_impact_fixed = 0.0f;
  EXPECT_TRUE(user_impact_given(1.0f));
  float factor = 0.0f;
  impacts(factor, 3, 1.0f);
  EXPECT_NEAR(factor, 1.5882353f, 2e-6f);
}

TEST(ProofTestLoads, TableCornersAndInterpolation) {
  struct Case {
    float fill, width, height;
    int embankment;
    float vertical, horizontal;
  } cases[] = {
      {0.0f, 1.5f, 0.9f, 0, 155.0f, 32.0f},   // first row and column
      {10.0f, 4.8f, 4.2f, 1, 959.0f, 342.0f},  // last row and column
      {10.0f, 4.8f, 4.2f, 0, 642.0f, 342.0f},
      {2.5f, 1.5f, 0.9f, 0, 74.5f, 24.5f},     // halfway between fills 2 and 3
      {2.0f, 2.1f, 1.05f, 0, 98.0f, 27.0f},    // halfway between widths 1.8, 2.4 and heights 0.9, 1.2
      {4.0f, 3.0f, 3.0f, 1, 234.0f, 121.0f},   // on table rows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fill << " " << c.width << " " << c.height << " " << c.embankment);
    float v = -1, h = -1;
    int err = 7;
    gettestlod(c.fill, c.width, c.height, c.embankment, v, h, err);
    EXPECT_NEAR(v, c.vertical, 1e-3f);
    EXPECT_NEAR(h, c.horizontal, 1e-3f);
    EXPECT_EQ(err, 7);  // left as it was
  }
}

TEST(ProofTestLoads, OutsideTheTables) {
  const float bad[][3] = {{-0.1f, 2.0f, 2.0f}, {10.5f, 2.0f, 2.0f}, {1.0f, 1.4f, 2.0f},
                          {1.0f, 5.0f, 2.0f},  {1.0f, 2.0f, 0.8f},  {1.0f, 2.0f, 4.3f}};
  for (const auto& b : bad) {
    float v = -1, h = -1;
    int err = 0;
    gettestlod(b[0], b[1], b[2], 0, v, h, err);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(err, 1);
  }
}

}  // namespace
}  // namespace vk
