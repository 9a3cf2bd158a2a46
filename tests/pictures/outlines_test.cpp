// The unit outlines as page-unit display lists, against the outline
// points of each unit type worked out by hand at its scale (size / the
// larger of the overall width and height), with the crown's dimension
// lines, the node chain's numbers and pens, the test loads and the weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "pictures/outlines.hpp"
#include "tests/support/crown_unit.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk::pictures {
namespace {

constexpr int kOutline = 21, kNode = 22, kMoment = 23, kHighlight = 24, kTestLoad = 25;

struct Outlines : ::testing::Test {
  void SetUp() override {
    vesint = Vesint{};
    vesrel = Vesrel{};
    qvdatas = Qvdatas{};
    test::crown_unit(vesint, vesrel);
    vesrel.width = 2.4f;
    vesrel.height = 1.8f;
    vesrel.leg_thickness_top = vesrel.leg_thickness_bottom = vesrel.leg_thickness = 200;
    vesrel.top_slab_thickness = 250;
    vesrel.base_slab_thickness = 300;
    vesrel.fillet_height = vesrel.fillet_width = 150;
    vesrel.unit_length = 1.2f;
    vesrel.concrete_density = 24.0f;
    lstpos = Lstpos{};
    lstpos.outline_pen() = kOutline;
    lstpos.node_pen() = kNode;
    lstpos.moment_pen() = kMoment;
    lstpos.highlight_pen() = kHighlight;
    lstpos.test_load_pen() = kTestLoad;
  }
  test::PagePicture picture() const { return test::page_picture(ui.drawing); }
  // The lines drawn in the outline pen, in order.
  std::vector<test::PageLine> outline_lines() const {
    std::vector<test::PageLine> out;
    for (const test::PageLine& l : picture().lines)
      if (l.pen == kOutline) out.push_back(l);
    return out;
  }
  test::ScriptedUi ui;
};

// A polyline through page points, as lines from each to the next.
void expect_polyline(const std::vector<test::PageLine>& lines, std::size_t first,
                     const std::vector<std::pair<float, float>>& points) {
  ASSERT_GE(lines.size(), first + points.size() - 1);
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    SCOPED_TRACE(k);
    const test::PageLine& l = lines[first + k];
    EXPECT_NEAR(l.x1, points[k].first, 1e-4);
    EXPECT_NEAR(l.y1, points[k].second, 1e-4);
    EXPECT_NEAR(l.x2, points[k + 1].first, 1e-4);
    EXPECT_NEAR(l.y2, points[k + 1].second, 1e-4);
  }
}

// Crown: w 2400, h 1800, tt = tb = 200, ts 250, fillets 150 by 150:
// W 2800, H 2050; at 8.0 s = 1/350, the outline spans x 0.1 to 8.1.
TEST_F(Outlines, CrownAtEightWithItsDimensionsFirst) {
  drawcrown(8.0f);
  const std::vector<test::PageLine> lines = outline_lines();
  ASSERT_EQ(lines.size(), 11u + 11u + 12u);
  // The width between the fillets' ends P9 and P6, 0.3 below them, and its
  // value at the middle; then the height a quarter across, from the base.
  expect_polyline(lines, 0, {{0.671429f, 4.514286f}, {7.528571f, 4.514286f}});
  expect_polyline(lines, 11, {{2.385714f, 0.1f}, {2.385714f, 5.242857f}});
  const test::PagePicture p = picture();
  const test::PageText* width = p.text("2.400");
  ASSERT_NE(width, nullptr);
  EXPECT_NEAR(width->x, 3.95f, 1e-4);
  EXPECT_NEAR(width->y, 4.739286f, 1e-4);
  EXPECT_EQ(width->pen, kOutline);
  const test::PageText* height = p.text("1.800");
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->angle, 90.0f);
  EXPECT_NEAR(height->x, 2.235714f, 1e-4);
  EXPECT_NEAR(height->y, 2.671429f, 1e-4);
  // P0 to P12, the haunch points coinciding with the fillets' (no haunch).
  expect_polyline(lines, 22,
                  {{0.1f, 0.1f}, {0.1f, 5.957143f}, {8.1f, 5.957143f}, {8.1f, 0.1f}, {7.528571f, 0.1f},
                   {7.528571f, 4.814286f}, {7.528571f, 4.814286f}, {7.1f, 5.242857f}, {1.1f, 5.242857f},
                   {0.671429f, 4.814286f}, {0.671429f, 4.814286f}, {0.671429f, 0.1f}, {0.1f, 0.1f}});
  // The node chain over the model's nodes (0.5 tb in from the left face),
  // open: one circle per node, a line between each pair.
  ASSERT_GT(qvdatas.node_count, 10);
  EXPECT_EQ(p.circles.size(), static_cast<std::size_t>(qvdatas.node_count));
  EXPECT_NEAR(p.circles[0].x, 0.1f + (100.0f + 1000.0f * qvdatas.node_xy(1, 1)) / 350.0f, 1e-4);
  EXPECT_NEAR(p.circles[0].r, 0.006f, 1e-7);
  int chain = 0;
  for (const test::PageLine& l : p.lines) chain += l.pen == kNode;
  EXPECT_EQ(chain, qvdatas.node_count - 1);
  // At 8.0 every node but the first is numbered.
  EXPECT_EQ(p.text("1"), nullptr);
  for (int i = 2; i <= qvdatas.node_count; ++i) EXPECT_NE(p.text(std::to_string(i)), nullptr) << i;
  // 1.5 m2 less the opening: (2800 x 2050 - 2400 x 1800 + 2 x 150 x 150 / 2) mm2,
  // 1.2 m at 24 kN/m3, over 9.8.
  const float area = (2800.0f * 2050.0f - 2400.0f * 1800.0f + 150.0f * 150.0f) * 1e-6f;
  EXPECT_NEAR(lstpos.unit_weight, area * 1.2f * 24.0f * 0.102041f, 1e-4);
}

// A tall crown (h 3000, W 1200) is scaled by its height: at 4.2 the
// outline spans y 0.1 to 4.3; a leg haunch moves P5 and P10 in by hw and
// down by hh.
TEST_F(Outlines, TallCrownWithAHaunchAtFourPointTwo) {
  vesrel.width = 0.8f;
  vesrel.height = 3.0f;
  vesrel.haunch_height = 300;
  vesrel.haunch_width = 50;
  drawcrown(4.2f);
  const std::vector<test::PageLine> lines = outline_lines();
  ASSERT_EQ(lines.size(), 34u);
  // W 1200, H 3250: s = 4.2 / 3250.
  const float s = 4.2f / 3250.0f;
  expect_polyline(lines, 22,
                  {{0.1f, 0.1f}, {0.1f, 4.3f}, {0.1f + 1200 * s, 4.3f}, {0.1f + 1200 * s, 0.1f},
                   {0.1f + 1000 * s, 0.1f}, {0.1f + 1050 * s, 0.1f + 2550 * s}, {0.1f + 1000 * s, 0.1f + 2850 * s},
                   {0.1f + 850 * s, 0.1f + 3000 * s}, {0.1f + 350 * s, 0.1f + 3000 * s},
                   {0.1f + 200 * s, 0.1f + 2850 * s}, {0.1f + 150 * s, 0.1f + 2550 * s}, {0.1f + 200 * s, 0.1f},
                   {0.1f, 0.1f}});
  // At 4.2 only design and critical sections are numbered.
  for (int i = 2; i <= qvdatas.node_count; ++i)
    EXPECT_EQ(picture().has_text(std::to_string(i)),
              vesint.design_section(i) == 1 || vesint.critical_section(i) == 1)
        << i;
}

// Box: W = w + 2 t, H = h + 2 ts, the opening with its four fillets and the
// outer rectangle, a closed chain; its weight the outer area less the
// opening's (the two contours apart).
TEST_F(Outlines, BoxWideAndClosed) {
  vesint.unit_type = 3;
  drawbox(8.0f);
  // W 2800, H 2300: s = 8 / 2800.
  const float s = 8.0f / 2800.0f;
  const std::vector<test::PageLine> lines = outline_lines();
  ASSERT_EQ(lines.size(), 12u);
  auto P = [&](float x, float y) { return std::pair<float, float>{0.1f + s * x, 0.1f + s * y}; };
  expect_polyline(lines, 0,
                  {P(350, 250), P(200, 400), P(200, 1900), P(350, 2050), P(2450, 2050), P(2600, 1900),
                   P(2600, 400), P(2450, 250), P(350, 250)});
  expect_polyline(lines, 8, {P(0, 0), P(2800, 0), P(2800, 2300), P(0, 2300), P(0, 0)});
  const float area = (2800.0f * 2300.0f - 2400.0f * 1800.0f + 2.0f * 150.0f * 150.0f) * 1e-6f;
  EXPECT_NEAR(lstpos.unit_weight, area * 1.2f * 24.0f * 0.102041f, 1e-4);
  // The chain closes: a line from the last node back to the first.
  const test::PagePicture p = picture();
  const float x1 = 0.1f + s * (100.0f + 1000.0f * qvdatas.node_xy(1, 1));
  const float y1 = 0.1f + s * (125.0f + 1000.0f * qvdatas.node_xy(2, 1));
  ASSERT_FALSE(p.lines.empty());
  EXPECT_NEAR(p.lines.back().x2, x1, 1e-4);
  EXPECT_NEAR(p.lines.back().y2, y1, 1e-4);
  EXPECT_EQ(p.lines.back().pen, kNode);
}

// Pin-jointed box, taller than wide: the outer rectangle and the four
// joints, no fillets; at 5.6 scaled by its height.
TEST_F(Outlines, PinJointedBoxTall) {
  vesint.unit_type = 4;
  vesint.nodes_base = 5;
  vesrel.width = 1.0f;
  vesrel.height = 2.5f;
  drawlincr(5.6f);
  // W 1400, H 3000.
  const float s = 5.6f / 3000.0f;
  auto P = [&](float x, float y) { return std::pair<float, float>{0.1f + s * x, 0.1f + s * y}; };
  const std::vector<test::PageLine> lines = outline_lines();
  ASSERT_EQ(lines.size(), 8u);
  expect_polyline(lines, 0, {P(0, 0), P(1400, 0), P(1400, 3000), P(0, 3000), P(0, 0)});
  expect_polyline(lines, 4, {P(0, 250), P(1400, 250)});
  expect_polyline(lines, 5, {P(0, 2750), P(1400, 2750)});
  expect_polyline(lines, 6, {P(200, 250), P(200, 2750)});
  expect_polyline(lines, 7, {P(1200, 250), P(1200, 2750)});
  EXPECT_NEAR(lines[1].y2, 5.7f, 1e-4);
  const float area = (1400.0f * 3000.0f - 1000.0f * 2500.0f) * 1e-6f;
  EXPECT_NEAR(lstpos.unit_weight, area * 1.2f * 24.0f * 0.102041f, 1e-4);
}

// The U with a drop-on top slab: the crown profile upside down (its slab
// the base), the top slab as a rectangle on the legs; the crown on a base
// slab: the profile moved up by the slab.  Both weigh the slab too.
TEST_F(Outlines, BothUShapes) {
  vesint.unit_type = 2;
  vesint.nodes_base = 5;
  vesrel.fillet_height = vesrel.fillet_width = 0;  // zero-size fillets: coincident points
  // Hc = 1800 + 250 = 2050, H = 2350, W = 2800: s = 8 / 2800.
  const float s = 8.0f / 2800.0f;
  auto P = [&](float x, float y) { return std::pair<float, float>{0.1f + s * x, 0.1f + s * y}; };
  for (int alternate : {0, 1}) {
    SCOPED_TRACE(alternate);
    ui.drawing.clear();
    vesint.alternate_unit = alternate;
    drawushape(8.0f);
    const std::vector<test::PageLine> lines = outline_lines();
    ASSERT_EQ(lines.size(), 16u);
    if (alternate == 0) {
      expect_polyline(lines, 0,
                      {P(0, 2050), P(0, 0), P(2800, 0), P(2800, 2050), P(2600, 2050), P(2600, 250), P(2600, 250),
                       P(2600, 250), P(200, 250), P(200, 250), P(200, 250), P(200, 2050), P(0, 2050)});
      expect_polyline(lines, 12, {P(0, 2050), P(2800, 2050), P(2800, 2350), P(0, 2350), P(0, 2050)});
    } else {
      expect_polyline(lines, 0,
                      {P(0, 300), P(0, 2350), P(2800, 2350), P(2800, 300), P(2600, 300), P(2600, 2100),
                       P(2600, 2100), P(2600, 2100), P(200, 2100), P(200, 2100), P(200, 2100), P(200, 300),
                       P(0, 300)});
      expect_polyline(lines, 12, {P(0, 0), P(2800, 0), P(2800, 300), P(0, 300), P(0, 0)});
    }
    const float area = (2800.0f * 2050.0f - 2400.0f * 1800.0f + 2800.0f * 300.0f) * 1e-6f;
    EXPECT_NEAR(lstpos.unit_weight, area * 1.2f * 24.0f * 0.102041f, 1e-4);
  }
}

// Every outline at every size, wide and tall: its bottom-left corner at
// (0.1, 0.1) and its larger extent the size.
TEST_F(Outlines, EveryTypeAtEverySizeFillsItsSize) {
  vesint.nodes_base = 5;
  struct Shape {
    const char* name;
    float width, height;
  };
  for (const Shape shape : {Shape{"wide", 2.4f, 1.8f}, Shape{"tall", 0.9f, 3.2f}}) {
    vesrel.width = shape.width;
    vesrel.height = shape.height;
    for (int type = 1; type <= 5; ++type) {
      vesint.unit_type = type == 5 ? 2 : type;
      vesint.alternate_unit = type == 5 ? 1 : 0;
      for (float size : {8.0f, 5.6f, 4.2f}) {
        SCOPED_TRACE(testing::Message() << shape.name << " type " << type << " at " << size);
        ui.drawing.clear();
        switch (vesint.unit_type) {
          case 1: drawcrown(size); break;
          case 2: drawushape(size); break;
          case 3: drawbox(size); break;
          default: drawlincr(size); break;
        }
        float xmin = 1e9f, ymin = 1e9f, xmax = -1e9f, ymax = -1e9f;
        for (const test::PageLine& l : outline_lines()) {
          xmin = std::min({xmin, l.x1, l.x2});
          xmax = std::max({xmax, l.x1, l.x2});
          ymin = std::min({ymin, l.y1, l.y2});
          ymax = std::max({ymax, l.y1, l.y2});
        }
        EXPECT_NEAR(xmin, 0.1f, 1e-4);
        EXPECT_NEAR(ymin, 0.1f, 1e-4);
        EXPECT_NEAR(std::max(xmax, ymax) - 0.1f, size, 1e-4);
        EXPECT_EQ(xmax > ymax, shape.width > 1.0f);
      }
    }
  }
}

// Test loads show on the outline at 5.6 only.
TEST_F(Outlines, TestLoadsOnlyAtFivePointSix) {
  vesint.test_loads_included = 1;
  vesrel.test_group_force(5, 2) = 40.0f;
  vesrel.test_group_distance(5, 2) = 1.4f;
  drawcrown(5.6f);
  const test::PagePicture held = picture();
  const test::PageText* t = held.text("T14");
  ASSERT_NE(t, nullptr);
  // At 1400 mm across the top (H 2050 mm), s = 5.6 / 2800.
  EXPECT_NEAR(t->x, 0.1f + 1400.0f * 0.002f - 0.1f, 1e-4);
  EXPECT_NEAR(t->y, 0.1f + 2050.0f * 0.002f + 0.32f, 1e-4);
  EXPECT_EQ(t->pen, kTestLoad);
  ui.drawing.clear();
  drawcrown(8.0f);
  EXPECT_FALSE(picture().has_text("T14"));
}

// A crown on a base slab whose legs are 150 mm at the top and 350 mm at
// the foot is drawn moved along by 0.5 (150 - 350) = -100 mm, its left
// outer face at x = -100 and its right at -100 + W = 2600 (W = 2400 + 2 x
// 150): the test loads stand on those faces and the slab's load 1400 mm
// from the left one, at 1300.  Hc = 1800 + 250, H = Hc + 300 = 2350, so s
// = 5.6 / 2700.  Each label stands off its point P as on every unit: the
// left leg's at (Px + 0.5, Py + 0.1), the top's at (Px - 0.1, Py + 0.32),
// the right leg's at (Px - 0.7, Py + 0.1).
TEST_F(Outlines, TestLoadsOnTheFacesOfAMovedCrownOnABaseSlab) {
  vesint.unit_type = 2;
  vesint.alternate_unit = 1;
  vesint.nodes_base = 5;
  vesrel.leg_thickness_top = 150;
  vesrel.leg_thickness_bottom = 350;
  vesint.test_loads_included = 1;
  vesrel.test_group_force(1, 1) = 10.0f;
  vesrel.test_group_distance(1, 1) = 1.0f;
  vesrel.test_group_force(4, 1) = 20.0f;
  vesrel.test_group_distance(4, 1) = 1.4f;
  vesrel.test_group_force(7, 1) = 30.0f;
  vesrel.test_group_distance(7, 1) = 1.0f;
  drawushape(5.6f);
  const float s = 5.6f / 2700.0f;
  auto P = [&](float x, float y) { return std::pair<float, float>{0.1f + s * x, 0.1f + s * y}; };
  // The outline as drawn: its first line up the left outer face.
  const std::vector<test::PageLine> lines = outline_lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NEAR(lines[0].x1, P(-100, 300).first, 1e-4);
  EXPECT_NEAR(lines[0].x2, P(-100, 300).first, 1e-4);
  const test::PagePicture held = picture();
  struct L {
    const char* text;
    std::pair<float, float> at;
    float dx, dy;
  } const loads[] = {{"T 1", P(-100, 1000), 0.5f, 0.1f},
                     {"T 4", P(1300, 2350), -0.1f, 0.32f},
                     {"T 7", P(2600, 1000), -0.7f, 0.1f}};
  for (const L& l : loads) {
    SCOPED_TRACE(l.text);
    const test::PageText* t = held.text(l.text);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->x, l.at.first + l.dx, 1e-4);
    EXPECT_NEAR(t->y, l.at.second + l.dy, 1e-4);
  }
}

// A unit of no extent draws nothing at all, and nothing that is not a
// number reaches the page; its weight is 0.
TEST_F(Outlines, NoExtentDrawsNothing) {
  vesrel.width = vesrel.height = 0.0f;
  vesrel.leg_thickness_top = vesrel.leg_thickness_bottom = vesrel.leg_thickness = 0.0f;
  vesrel.top_slab_thickness = vesrel.base_slab_thickness = 0.0f;
  vesrel.fillet_height = vesrel.fillet_width = 0.0f;
  lstpos.unit_weight = 7.0f;
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(type);
    vesint.unit_type = type;
    ui.drawing.clear();
    switch (type) {
      case 1: drawcrown(8.0f); break;
      case 2: drawushape(8.0f); break;
      case 3: drawbox(8.0f); break;
      default: drawlincr(8.0f); break;
    }
    for (const DrawRecord& c : ui.drawing)
      for (double a : c.args) EXPECT_TRUE(std::isfinite(a)) << c.op;
    EXPECT_TRUE(picture().lines.empty());
    EXPECT_TRUE(picture().circles.empty());
    EXPECT_EQ(lstpos.unit_weight, 0.0f);
  }
}

// The node chain over a model set by hand: 30 nodes 0.1 m apart, design
// sections at nodes 1 to 27, node 5 also critical, node 29 critical only.
struct Chain : Outlines {
  void SetUp() override {
    Outlines::SetUp();
    qvdatas.node_count = 30;
    for (int i = 1; i <= 30; ++i) {
      qvdatas.node_xy(1, i) = 0.1f * static_cast<float>(i - 1);
      qvdatas.node_xy(2, i) = 0.0f;
    }
    vesint.design_section.fill(0);
    vesint.critical_section.fill(0);
    for (int i = 1; i <= 27; ++i) vesint.design_section(i) = 1;
    vesint.critical_section(5) = 1;
    vesint.critical_section(29) = 1;
  }
};

TEST_F(Chain, NumbersAndTheirPens) {
  drawnodes(0.002f, 50.0f, 0.0f, 5.6f, 0);
  const test::PagePicture p = picture();
  // Node 1 counts as the first design section and gets no number; node 5
  // is critical (highlighted, not counted); so nodes 2-4 and 6-27 are the
  // design sections 2 to 26: the 26th (node 27) in the node pen.
  EXPECT_EQ(p.text("1"), nullptr);
  struct Want {
    int node, pen;
  };
  for (const Want w : {Want{2, kMoment}, Want{4, kMoment}, Want{5, kHighlight}, Want{6, kMoment},
                       Want{26, kMoment}, Want{27, kNode}, Want{29, kHighlight}}) {
    SCOPED_TRACE(w.node);
    const test::PageText* t = p.text(std::to_string(w.node));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pen, w.pen);
    EXPECT_EQ(t->points, 8);
    // At (X + 0.02, Y + 0.1), X = 0.1 + s (50 + 1000 x).
    EXPECT_NEAR(t->x, 0.1f + 0.002f * (50.0f + 100.0f * static_cast<float>(w.node - 1)) + 0.02f, 1e-4);
    EXPECT_NEAR(t->y, 0.2f, 1e-4);
  }
  EXPECT_EQ(p.text("28"), nullptr);
  EXPECT_EQ(p.text("30"), nullptr);
  // The chain itself is in the node pen, open, a circle at every node.
  EXPECT_EQ(p.lines.size(), 29u);
  for (const test::PageLine& l : p.lines) EXPECT_EQ(l.pen, kNode);
  EXPECT_EQ(p.circles.size(), 30u);
  EXPECT_NEAR(p.lines.back().x2, 0.1f + 0.002f * (50.0f + 2900.0f), 1e-4);

  // Closed, and above size 6 every node but the first numbered.
  ui.drawing.clear();
  drawnodes(0.002f, 50.0f, 0.0f, 8.0f, 1);
  const test::PagePicture q = picture();
  EXPECT_EQ(q.lines.size(), 30u);
  EXPECT_NEAR(q.lines.back().x2, 0.1f + 0.002f * 50.0f, 1e-4);
  EXPECT_NE(q.text("28"), nullptr);
  EXPECT_EQ(q.text("28")->pen, kNode);
  EXPECT_EQ(q.text("1"), nullptr);
}

}  // namespace
}  // namespace vk::pictures
