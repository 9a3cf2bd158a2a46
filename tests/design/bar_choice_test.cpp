// The bars an automatic design may write: the spacing rule against hand
// values, and the order in which sets are tried.
#include "design/bar_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using vk::FaceBars;

// Across 1.2 m with 30 mm cover at each end the bars' centres span
// 1200 - 60 - db; n bars leave (span / (n - 1)) - db clear.
TEST(BarChoice, MostBarsByTheClearSpacingRule) {
  struct Case {
    float db, L, cover;
    int most;
  } cases[] = {
      {16, 1.2f, 30, 28},  // 1124 / 27 - 16 = 25.6; 29 bars: 24.1 < 25
      {9, 1.2f, 30, 34},   // 1131 / 33 - 9 = 25.3; 35 bars: 24.3
      {36, 1.2f, 30, 16},  // clear at least 36: 1104 / 15 - 36 = 37.6; 17 bars: 33.0
      {12, 1.0f, 40, 25},  // 908 / 24 - 12 = 25.8; 26 bars: 24.3
  };
  for (const Case& c : cases) {
    const int most = vk::most_bars(c.db, c.L, c.cover);
    // Independent of the routine: the gap of the count found meets the
    // rule, one bar more does not.
    const float run = 1000.0f * c.L - 2.0f * c.cover - c.db;
    const float least = std::max(c.db, 25.0f);
    EXPECT_GE(run / static_cast<float>(most - 1) - c.db, least - 1e-3f) << c.db;
    EXPECT_LT(run / static_cast<float>(most) - c.db, least) << c.db;
    EXPECT_TRUE(vk::bars_buildable({most, c.db}, c.L, c.cover));
    EXPECT_FALSE(vk::bars_buildable({most + 1, c.db}, c.L, c.cover));
  }
  EXPECT_EQ(vk::most_bars(16, 1.2f, 30), 28);
  EXPECT_EQ(vk::most_bars(36, 1.2f, 30), 16);
  // Never a bar of 0 mm, nor none.
  EXPECT_FALSE(vk::bars_buildable({101, 0.0f}, 1.2f, 30));
  EXPECT_FALSE(vk::bars_buildable({0, 16.0f}, 1.2f, 30));
  EXPECT_EQ(vk::most_bars(0.0f, 1.2f, 30), 0);
}

// A face passes when its area per metre reaches `need` (mm2/m).
struct AreaNeed {
  float need, L;
  int* asked;
  bool operator()(FaceBars b) const {
    ++*asked;
    return b.count >= 1 && static_cast<float>(b.count) * 3.14159f * b.diameter * b.diameter / 4.0f / L >= need;
  }
};

TEST(BarChoice, MoreBarsThenLargerDiametersOfTheTable) {
  int asked = 0;
  // Passing bars are kept, even one bar too many for the rule: the
  // automatic design writes nothing there.
  EXPECT_EQ(vk::chosen_bars({40, 9}, 1.2f, 30, AreaNeed{100, 1.2f, &asked})->count, 40);
  // 9 mm bars reach 1,000 mm2/m with 19 bars (63.6 mm2 each, 1,007 mm2/m):
  // within the 33 that fit.
  std::optional<FaceBars> b = vk::chosen_bars({10, 9}, 1.2f, 30, AreaNeed{1000, 1.2f, &asked});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->diameter, 9.0f);
  EXPECT_EQ(b->count, 19);
  // 3,000 mm2/m: 34 N9 give 1,802 at most, 33 N10 2,160, 31 N12 2,922;
  // 16 mm bars reach it with 18 (3,016), from one bar up.
  b = vk::chosen_bars({10, 9}, 1.2f, 30, AreaNeed{3000, 1.2f, &asked});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->diameter, 16.0f);
  EXPECT_EQ(b->count, 18);
  // No diameter: from the table's smallest.
  b = vk::chosen_bars({0, 0.0f}, 1.2f, 30, AreaNeed{200, 1.2f, &asked});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->diameter, 8.0f);
  EXPECT_EQ(b->count, 5);  // 5 N8: 209 mm2/m
  // More than 16 N36 across 1.2 m give (13,572 mm2/m at pi db2 / 4): nothing.
  EXPECT_FALSE(vk::chosen_bars({4, 12}, 1.2f, 30, AreaNeed{14000, 1.2f, &asked}));
}

TEST(BarChoice, ASectionNoSetReachesIsLeftAndNamed) {
  vk::SectionFaces s;
  s.thickness = 200;
  s.depth_outside = 160;
  s.depth_inside = 150;
  s.unit_length = 1.2f;
  s.cover = 30;
  s.outside = {4, 0.0f};
  s.inside = {30, 9};
  int asked = 0;
  // The outside face needs 500 mm2/m; the inside face more than the table
  // gives.
  const vk::AutoBars r = vk::choose_section_bars(
      s,
      [&](const vk::SectionFaces& t) {
        return std::array<bool, 2>{AreaNeed{500, 1.2f, &asked}(t.outside), AreaNeed{20000, 1.2f, &asked}(t.inside)};
      },
      [](const vk::SectionFaces&, int) { return true; });
  EXPECT_TRUE(r.outside_reached);
  EXPECT_FALSE(r.inside_reached);
  EXPECT_TRUE(vk::bars_buildable(s.outside, 1.2f, 30));
  EXPECT_EQ(s.outside.diameter, 8.0f);
  // The depth follows the diameter: 0 mm to 8 mm takes 4 mm off.
  EXPECT_FLOAT_EQ(s.depth_outside, 156.0f);
  EXPECT_EQ(s.inside.count, 30);
  EXPECT_EQ(s.inside.diameter, 9.0f);
  EXPECT_FLOAT_EQ(s.depth_inside, 150.0f);
  vk::start_bar_shortfalls();
  vk::note_bar_shortfall(28, 2, "fatigue", {30, 9}, 1.2f, 30);
  ASSERT_EQ(vk::bar_shortfalls().size(), 1u);
  EXPECT_EQ(vk::bar_shortfalls()[0],
            "section 28, inside face: no bar of the table passes fatigue at a clear spacing of at least the bar "
            "diameter and 25 mm (the most it gives, 16 N36 at 38 mm clear, 13600 mm2/m, is not enough); its bars "
            "were left as they were (30 N9)");
  vk::start_bar_shortfalls();
  EXPECT_TRUE(vk::bar_shortfalls().empty());
}

}  // namespace
