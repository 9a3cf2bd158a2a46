// The bars an automatic design may write: the spacing rule against hand
// values, and the order in which sets are tried.
#include "design/bar_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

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

// A stress check's design adds steel only while the face keeps the bending
// check's neutral-axis limit: a panel 150 mm thick, 30 mm cover, f'c 40
// (gamma 0.766), fsy 500, b 1200; ku = As fsy / (0.85 f'c gamma b d) =
// As 500 / (26.044 x 1200 d).  The inside face starts at 9 N10 (d 115) and
// passes when its area reaches `need` mm2/m (pi db^2 / 4 a bar).
TEST(BarChoice, AStressDesignKeepsTheNeutralAxisLimit) {
  struct Case {
    float need;
    float node_thickness;  // a node the bars reach on the inside face; 0: none
    bool reached;
    FaceBars bars;
  } cases[] = {
      // 2400 mm2: 31 N10 (2434.7), ku 0.339 on d 115.
      {2000, 0, true, {31, 10}},
      // 2640 mm2: 34 N10 is past the 33 the spacing allows; 24 N12 (nominal
      // 2640) on d 114, ku 0.371.
      {2200, 0, true, {24, 12}},
      // 3120 mm2: 28 N12 (3080) would take ku to 0.432, 16 N16 (3200, d 112)
      // to 0.457, every larger set further: left as it was.
      {2600, 0, false, {9, 10}},
      // 24 N12 on a node of 130 mm (d 94): ku 0.449; N16 deeper still.
      {2200, 130, false, {9, 10}},
      // The node as thick as the section changes nothing.
      {2200, 150, true, {24, 12}},
  };
  for (const Case& c : cases) {
    vk::SectionFaces s;
    s.thickness = 150;
    s.depth_outside = 115;
    s.depth_inside = 115;
    s.unit_length = 1.2f;
    s.cover = 30;
    s.concrete_grade = 40;
    s.steel_grade = 500;
    s.outside = {9, 10};
    s.inside = {9, 10};
    std::vector<vk::ReachedNode> reached;
    if (c.node_thickness > 0) {
      vk::ReachedNode n;
      n.node = 9;
      n.face = 2;
      n.faces = s;
      n.faces.thickness = c.node_thickness;
      reached.push_back(n);
    }
    int asked = 0;
    const vk::AutoBars r = vk::choose_section_bars(
        s,
        [&](const vk::SectionFaces& t) {
          return std::array<bool, 2>{true, AreaNeed{c.need, 1.2f, &asked}(t.inside)};
        },
        [](const vk::SectionFaces&, int) { return true; }, reached);
    EXPECT_EQ(r.inside_reached, c.reached) << c.need << " " << c.node_thickness;
    EXPECT_EQ(s.inside.count, c.bars.count) << c.need << " " << c.node_thickness;
    EXPECT_EQ(s.inside.diameter, c.bars.diameter) << c.need << " " << c.node_thickness;
    EXPECT_TRUE(vk::within_neutral_axis_limit(s, 2)) << c.need;
  }
  // The limit itself: 2396 mm2/m on d 115 (0.4 x 26.044 x 1000 x 115 / 500)
  // is the most steel that keeps it; 33 N10 (2591.8 mm2 over 1.2 m, 2160
  // mm2/m) keep it, 28 N12 (3080, d 114) do not.
  vk::SectionFaces p;
  p.thickness = 150;
  p.depth_inside = 115;
  p.unit_length = 1.2f;
  p.cover = 30;
  p.concrete_grade = 40;
  p.steel_grade = 500;
  p.inside = {33, 10};
  EXPECT_TRUE(vk::within_neutral_axis_limit(p, 2));
  EXPECT_FALSE(vk::within_neutral_axis_limit(vk::with_face_bars(p, 2, {28, 12}), 2));
  // No bars, nothing to keep.
  EXPECT_TRUE(vk::within_neutral_axis_limit(vk::with_face_bars(p, 2, {0, 0.0f}), 2));

  // Named with the steel the limit allows on the face's depth.
  p.inside = {9, 10};
  vk::start_bar_shortfalls();
  vk::note_bar_shortfall(10, 2, "fatigue", p.inside, 1.2f, 30, &p);
  ASSERT_EQ(vk::bar_shortfalls().size(), 1u);
  EXPECT_EQ(vk::bar_shortfalls()[0],
            "section 10, inside face: no bar of the table passes fatigue at a clear spacing of at least the bar "
            "diameter and 25 mm within the neutral-axis limit ku 0.40 (on its 115 mm effective depth no more than "
            "2396 mm2/m keeps it, and that is not enough: the section wants more depth or compression steel); its "
            "bars were left as they were (9 N10)");
  // A face whose own bars are past the limit was never offered fewer nor
  // smaller: the steel the limit allows is not shown to fall short (nor to
  // serve: 28 N12 on this face under 140 kNm, where the best set within
  // the limit, 25 N12, carries 133.1), and the line gives both courses.  8 N36 across 1.2 m: 8 x 1020 / 1.2 = 6800 mm2/m, past the balanced
  // ratio, so ku by strain compatibility: 26.044 x 1200 x 115 ku^2 + T ku -
  // T = 0, T = 8160 x 200000 x 0.003, ku 0.670; 2396 mm2/m keep 0.40 and
  // carry 0.8 x 2396 x 500 x 115 x (1 - 0.6 x 2396 x 500 / (1000 x 115 x
  // 40)) = 93.0 kNm per metre, which the design never tried.
  p.inside = {8, 36};
  vk::start_bar_shortfalls();
  vk::note_bar_shortfall(10, 2, "the bending check", p.inside, 1.2f, 30, &p);
  ASSERT_EQ(vk::bar_shortfalls().size(), 1u);
  EXPECT_EQ(vk::bar_shortfalls()[0],
            "section 10, inside face: no bar of the table passes the bending check at a clear spacing of at least "
            "the bar diameter and 25 mm within the neutral-axis limit ku 0.40 (its own 8 N36, 6800 mm2/m, are past "
            "it: on its 115 mm effective depth no more than 2396 mm2/m keeps it; an automatic design tries no fewer "
            "bars of their size and no smaller size, so fewer or smaller bars, set by hand, may serve, else the "
            "section wants more depth or compression steel); its bars were left as they were (8 N36)");
  p.inside = {9, 10};
  // A face whose most bars keep the limit is named as before: 16 N36 on a
  // metre-deep face take ku 0.055.
  p.thickness = 1000;
  p.depth_inside = 952;
  vk::start_bar_shortfalls();
  vk::note_bar_shortfall(10, 2, "fatigue", p.inside, 1.2f, 30, &p);
  ASSERT_EQ(vk::bar_shortfalls().size(), 1u);
  EXPECT_NE(vk::bar_shortfalls()[0].find("(the most it gives, 16 N36 at 38 mm clear, 13600 mm2/m, is not enough)"),
            std::string::npos);
  vk::start_bar_shortfalls();
}

// No automatic design writes bars the crack control check refuses on area
// or spacing: a panel 150 mm thick across 1.2 m, 30 mm cover, f'c 40, fsy
// 500.  With 8 mm bars (d 116) the minimum is 0.12 x 150^2 / (116 x 500) x
// 1000 x sqrt(40) = 294.4 mm2/m: 7 N8 give 293.2, 8 N8 335.1; the spacing
// at most min(2 x 150, 300) = 300 mm: 5 N8 at (1200 - 60 - 8) / 4 = 283
// mm, 4 at 377, a lone bar a unit length.
TEST(BarChoice, NoSetBelowTheCrackControlMinimumAreaOrOverItsSpacing) {
  vk::SectionFaces p;
  p.thickness = 150;
  p.unit_length = 1.2f;
  p.cover = 30;
  p.concrete_grade = 40;
  p.steel_grade = 500;
  struct Case {
    FaceBars bars;
    bool meets;
  } cases[] = {
      {{1, 8}, false}, {{4, 8}, false}, {{7, 8}, false}, {{8, 8}, true},
      // 6 N10 (d 115, 392.7 mm2/m against 297.0) at 226 mm.
      {{6, 10}, true},
      // 3 N20 (d 110, 775 mm2/m against 310.5) at 560 mm: area alone is not
      // enough.
      {{3, 20}, false},
  };
  for (const Case& c : cases)
    for (int face : {1, 2})
      EXPECT_EQ(vk::meets_minimum_rules(vk::with_face_bars(p, face, c.bars), face), c.meets)
          << c.bars.count << " N" << c.bars.diameter << " face " << face;

  // A face without bars whose check one bar of the table would pass gets
  // the first set that meets the rules too: 8 N8.
  p.outside = {0, 0.0f};
  p.depth_outside = 120;
  p.inside = {9, 10};
  p.depth_inside = 115;
  int asked = 0;
  const vk::AutoBars r = vk::choose_section_bars(
      p,
      [&](const vk::SectionFaces& t) {
        return std::array<bool, 2>{AreaNeed{1, 1.2f, &asked}(t.outside), true};
      },
      [](const vk::SectionFaces&, int) { return true; });
  EXPECT_TRUE(r.outside_reached);
  EXPECT_EQ(p.outside.count, 8);
  EXPECT_EQ(p.outside.diameter, 8.0f);
  EXPECT_FLOAT_EQ(p.depth_outside, 116.0f);
  // The inside face passed as it stood and is kept.
  EXPECT_EQ(p.inside.count, 9);
}

}  // namespace
