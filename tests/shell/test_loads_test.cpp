// The polygon properties and the unit weight against closed forms, and the
// test loads drawn on the outline, their places worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "shell/test_loads.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

TEST(ShapeProperties, UnitSquareEitherWay) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    std::vector<float> x{0, 1, 1, 0, 0}, y{0, 0, 1, 1, 0};
    if (reversed) {
      x = {0, 0, 1, 1, 0};
      y = {0, 1, 1, 0, 0};
    }
    const ShapeProperties p = shapeprop(x, y);
    EXPECT_FLOAT_EQ(p.area, 1.0f);
    EXPECT_FLOAT_EQ(p.xbar, 0.5f);
    EXPECT_FLOAT_EQ(p.ybar, 0.5f);
    EXPECT_NEAR(p.ixx, 1.0f / 12.0f, 1e-7);
    EXPECT_NEAR(p.iyy, 1.0f / 12.0f, 1e-7);
  }
}

// A 4 by 2 rectangle with a 2 by 1 opening at (1, 0.5) run the other way
// round, the two contours apart: area 8 - 2 = 6; centroid (2, 1);
// Ixx = 4 * 8 / 12 - 2 * 1 / 12, Iyy = 2 * 64 / 12 - 1 * 8 / 12.
TEST(ShapeProperties, AnOpeningIsSubtractedAndSeparatorsSplitContours) {
  const std::vector<float> x{0, 4, 4, 0, 0, -1e18f, 1, 1, 3, 3, 1}, y{0, 0, 2, 2, 0, 0, 0.5f, 1.5f, 1.5f, 0.5f, 0.5f};
  const ShapeProperties p = shapeprop(x, y);
  EXPECT_NEAR(p.area, 6.0f, 1e-6);
  EXPECT_NEAR(p.xbar, 2.0f, 1e-6);
  EXPECT_NEAR(p.ybar, 1.0f, 1e-6);
  EXPECT_NEAR(p.ixx, 32.0f / 12.0f - 2.0f / 12.0f, 1e-5);
  EXPECT_NEAR(p.iyy, 128.0f / 12.0f - 8.0f / 12.0f, 1e-5);
  // Two unit squares apart.
  const std::vector<float> x2{0, 1, 1, 0, 0, -2e18f, 5, 6, 6, 5, 5}, y2{0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0};
  EXPECT_NEAR(shapeprop(x2, y2).area, 2.0f, 1e-6);
}

// An outline of no area weighs nothing (the guard serves the centroid
// only); every point at the origin gives nothing at all.
TEST(ShapeProperties, NoArea) {
  const ShapeProperties line = shapeprop({0, 1, 2, 0}, {0, 1, 2, 0});
  EXPECT_EQ(line.area, 0.0f);
  const ShapeProperties none = shapeprop({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(none.area, 0.0f);
  EXPECT_EQ(none.xbar, 0.0f);
  EXPECT_EQ(none.ixx, 0.0f);
  vesrel.unit_length = 1.2f;
  vesrel.concrete_density = 24.0f;
  lstpos.unit_weight = 9.0f;
  calcvol({0, 1000, 2000, 0}, {0, 1000, 2000, 0}, 0.0f, 0.0f);
  EXPECT_EQ(lstpos.unit_weight, 0.0f);
}

// 1.5 m2 of concrete 1.2 m long at 24 kN/m3: 1.5 x 1.2 x 24 / 9.8 = 4.408 t;
// the outline in mm (a 2000 by 1000 rectangle less a 1000 by 500 opening,
// the contours apart).
TEST(UnitWeight, FromTheOutlineInMillimetres) {
  vesrel.unit_length = 1.2f;
  vesrel.concrete_density = 24.0f;
  const std::vector<float> x{500, 500, 1500, 1500, 500, -1e18f, 0, 2000, 2000, 0, 0},
      y{250, 750, 750, 250, 250, 0, 0, 0, 1000, 1000, 0};
  calcvol(x, y, 0.0f, 0.0f);
  EXPECT_NEAR(lstpos.unit_weight, 4.408f, 5e-4);
  // An extra slab of 2 m by 0.25 m outside the polygon: 2.0 m2 in all.
  calcvol(x, y, 2.0f, 0.25f);
  EXPECT_NEAR(lstpos.unit_weight, 2.0f * 1.2f * 24.0f * 0.102041f, 1e-4);
  // More points than the outlines ever pass.
  std::vector<float> many_x, many_y;
  for (int k = 0; k <= 100; ++k) {
    many_x.push_back(10.0f * static_cast<float>(k));
    many_y.push_back(0.0f);
  }
  for (int k = 0; k <= 100; ++k) {
    many_x.push_back(1000.0f - 10.0f * static_cast<float>(k));
    many_y.push_back(1000.0f);
  }
  many_x.push_back(0.0f);
  many_y.push_back(0.0f);
  calcvol(many_x, many_y, 0.0f, 0.0f);
  EXPECT_NEAR(lstpos.unit_weight, 1.0f * 1.2f * 24.0f * 0.102041f, 1e-4);
}

struct TestLoads : ::testing::Test {
  void SetUp() override {
    vesint = Vesint{};
    vesrel = Vesrel{};
    lstpos = Lstpos{};
    lstpos.test_load_pen() = 8;
    vesint.test_loads_included = 1;
  }
  test::ScriptedUi ui;
};

// s 0.002 page units per mm, the unit 2800 by 2050 mm.
TEST_F(TestLoads, EachKindByHand) {
  dispproof(1, 50.0f, 1.0f, 0.002f, 2800, 2050, 8, 1);   // P (0.1, 2.1)
  dispproof(2, 50.0f, 0.5f, 0.002f, 2800, 2050, 8, 14);  // P (1.1, 4.2)
  dispproof(3, 50.0f, 1.0f, 0.002f, 2800, 2050, 8, 23);  // P (5.7, 2.1)
  dispproof(2, 0.0f, 0.5f, 0.002f, 2800, 2050, 8, 5);    // no force: nothing
  const test::PagePicture p = test::page_picture(ui.drawing);
  ASSERT_EQ(p.texts.size(), 3u);
  struct Want {
    const char* text;
    float x, y, angle;
  };
  const Want want[] = {{"T 1", 0.6f, 2.2f, 0.0f}, {"T14", 1.0f, 4.52f, 90.0f}, {"T23", 5.0f, 2.2f, 0.0f}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(p.texts[k].text, want[k].text);
    EXPECT_NEAR(p.texts[k].x, want[k].x, 1e-4);
    EXPECT_NEAR(p.texts[k].y, want[k].y, 1e-4);
    EXPECT_EQ(p.texts[k].angle, want[k].angle);
    EXPECT_EQ(p.texts[k].points, 9);
    EXPECT_EQ(p.texts[k].pen, 8);
  }
  ASSERT_EQ(p.lines.size(), 12u);  // three heads of three lines, three shafts
  // Left leg: the head at (0.6, 2.1) pointing right, the shaft from P.
  EXPECT_TRUE(p.has_line(0.6f, 2.1f, 0.4f, 2.15f));
  EXPECT_TRUE(p.has_line(0.1f, 2.1f, 0.6f, 2.1f));
  // Top: the head on the surface pointing down, the shaft up to 4.55.
  EXPECT_TRUE(p.has_line(1.1f, 4.2f, 1.15f, 4.4f));
  EXPECT_TRUE(p.has_line(1.1f, 4.2f, 1.1f, 4.55f));
  // Right leg: the head at (5.2, 2.1) pointing left.
  EXPECT_TRUE(p.has_line(5.2f, 2.1f, 5.4f, 2.15f));
  EXPECT_TRUE(p.has_line(5.7f, 2.1f, 5.2f, 2.1f));
}

TEST_F(TestLoads, OnlyIncludedAndOnlyAtSize56) {
  vesrel.test_group_force(5, 2) = 30.0f;  // load 5 of group 2: the top, "T14"
  vesrel.test_group_distance(5, 2) = 0.4f;
  vesrel.test_group_distance(1, 1) = 0.7f;  // a distance without a force
  displayproof(0.002f, 2800, 2050, 5.6005f);
  const test::PagePicture p = test::page_picture(ui.drawing);
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0].text, "T14");
  EXPECT_EQ(ui.drawing[0].op, "set_newpen");
  EXPECT_EQ(ui.drawing[0].args, std::vector<double>{8});
  for (float size : {5.62f, 8.0f, 4.2f}) {
    ui.drawing.clear();
    displayproof(0.002f, 2800, 2050, size);
    EXPECT_TRUE(ui.drawing.empty()) << size;
  }
  vesint.test_loads_included = 0;
  displayproof(0.002f, 2800, 2050, 5.6f);
  EXPECT_TRUE(ui.drawing.empty());
}

}  // namespace
}  // namespace vk
