// The results screen on a small model set by hand: five result points of a
// crown-like chain (legs 2 m high, slab 2 m wide), fitted into the page
// square about (5.25, 3.25) at 2.25 page units per metre, so that the nodes
// lie at (3, 1), (3, 5.5), (5.25, 5.5), (7.5, 5.5) and (7.5, 1); every
// curve point worked out from the values by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "pictures/result_diagrams.hpp"
#include "tests/support/page_calls.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk::pictures {
namespace {

constexpr int kMoment = 3, kShear = 4, kRatio = 6, kAxial = 5, kNode = 2, kHighlight = 7;

struct Results : ::testing::Test {
  void SetUp() override {
    vesint = Vesint{};
    qvdatas = Qvdatas{};
    zelkgenstr = Zelkgenstr{};
    lstpos = Lstpos{};
    lstpos.moment_pen() = kMoment;
    lstpos.shear_pen() = kShear;
    lstpos.ratio_pen() = kRatio;
    lstpos.axial_pen() = kAxial;
    lstpos.node_pen() = kNode;
    lstpos.highlight_pen() = kHighlight;
    set_clock([] { return ClockTime{2026, 3, 7, 9, 5, 1}; });
    auto& q = qvdatas;
    q.node_count = q.result_node_count = 5;
    const float xy[5][2] = {{0, 0}, {0, 2}, {1, 2}, {2, 2}, {2, 0}};
    const int side[5] = {1, -1, 2, -2, -3};
    for (int i = 1; i <= 5; ++i) {
      q.node_xy(1, i) = xy[i - 1][0];
      q.node_xy(2, i) = xy[i - 1][1];
      q.node_side(i) = side[i - 1];
    }
    vesint.design_section(3) = 1;
    zelkgenstr.project_title() = "Culvert 12";
    zelkgenstr.job_path = "C:\\JOBS\\UNIT12.VES";
  }
  void TearDown() override { set_clock({}); }
  // Moments (minimum, maximum) at each node of case k, its largest value.
  void moments(int k, const std::vector<std::pair<float, float>>& m, float largest) {
    for (int i = 1; i <= 5; ++i) {
      qvdatas.case_moment()(1, i, k) = m[static_cast<std::size_t>(i - 1)].first;
      qvdatas.case_moment()(2, i, k) = m[static_cast<std::size_t>(i - 1)].second;
    }
    qvdatas.case_moment_max(k) = largest;
  }
  void draw(int k, int moment, int shear, int ratio, int axial, int extremes = 0) {
    drawresultbase(k, Ftext<30>("Envelope"), "", "", Ftext<40>("caption"), moment, shear, ratio, axial, extremes);
  }
  std::vector<test::PageLine> lines_in(int pen) const {
    std::vector<test::PageLine> out;
    for (const test::PageLine& l : test::page_picture(ui.drawing).lines)
      if (l.pen == pen) out.push_back(l);
    return out;
  }
  test::ScriptedUi ui;
};

void expect_lines(const std::vector<test::PageLine>& got, const std::vector<std::array<float, 4>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(got[k].x1, want[k][0], 1e-4);
    EXPECT_NEAR(got[k].y1, want[k][1], 1e-4);
    EXPECT_NEAR(got[k].x2, want[k][2], 1e-4);
    EXPECT_NEAR(got[k].y2, want[k][3], 1e-4);
  }
}

// Moments largest 10: f = 0.12 page units per kNm, towards the inside.
// The corners (nodes 2 and 4) end one side's curves and start the next's.
TEST_F(Results, MomentSidesWithTheirCornersAndLabels) {
  moments(15, {{-5, 10}, {-2, 4}, {-8, 6}, {-2, 4}, {-5, 10}}, 10.0f);
  draw(15, 1, 0, 0, 0);
  expect_lines(lines_in(kMoment),
               {// left leg: each curve, then the ordinates joining them
                {2.4f, 1, 2.76f, 5.5f}, {4.2f, 1, 3.48f, 5.5f}, {2.4f, 1, 4.2f, 1}, {2.76f, 5.5f, 3.48f, 5.5f},
                // slab: offsets downwards
                {3, 5.74f, 5.25f, 6.46f}, {5.25f, 6.46f, 7.5f, 5.74f}, {3, 5.02f, 5.25f, 4.78f},
                {5.25f, 4.78f, 7.5f, 5.02f}, {3, 5.74f, 3, 5.02f}, {5.25f, 6.46f, 5.25f, 4.78f},
                {7.5f, 5.74f, 7.5f, 5.02f},
                // right leg: offsets to the left; the base list holds node 5 alone
                {7.74f, 5.5f, 8.1f, 1}, {7.02f, 5.5f, 6.3f, 1}, {7.74f, 5.5f, 7.02f, 5.5f}, {8.1f, 1, 6.3f, 1}});
  // Values at the design section (node 3), turned on the slab, one decimal,
  // each beside its curve point on the side its curve lies, 0.06 clear of
  // it and centred on it along the slab.  At 9 points (12 pixels to the
  // em) a cell is 11 + 3 pixels high, a digit 7 pixels wide, "-" and "."
  // 4 each; a pixel is 10.5 / 1000 across and 8.5 / 600 up.
  const test::PagePicture p = test::page_picture(ui.drawing);
  const float across = 10.5f / 1000.0f, up = 8.5f / 600.0f;
  // "-8.0" above the slab (its lower end at the point), "6.0" below it
  // (its upper end there): the turned text's point is its lower left.
  for (const auto& [text, y] : {std::pair<const char*, float>{"-8.0", 6.46f + 0.06f},
                                {"6.0", 4.78f - 0.06f - (7 + 4 + 7) * up}}) {
    const test::PageText* t = p.text(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_NEAR(t->x, 5.25f - 7 * across, 1e-4);
    EXPECT_NEAR(t->y, y, 1e-4);
    EXPECT_EQ(t->angle, 90.0f);
    EXPECT_EQ(t->points, 9);
    EXPECT_EQ(t->pen, kMoment);
  }
  EXPECT_EQ(p.text("10.0"), nullptr);  // node 1 is no design section, nor a corner
  // The corners (nodes 2 and 4) carry their own moments, once each; the
  // right leg's foot (node 5, which ends the base's list) is no corner.
  int corner_labels = 0;
  for (const test::PageText& t : p.texts)
    if (t.points == 9 && (t.trimmed() == "-2.0" || t.trimmed() == "4.0")) ++corner_labels;
  EXPECT_EQ(corner_labels, 4);
  // The chain over the five points and the legend.
  expect_lines(lines_in(kNode), {{3, 1, 3, 5.5f}, {3, 5.5f, 5.25f, 5.5f}, {5.25f, 5.5f, 7.5f, 5.5f}, {7.5f, 5.5f, 7.5f, 1}});
  EXPECT_EQ(p.circles.size(), 5u);
  const test::PageText* legend = p.text("Display : Moment");
  ASSERT_NE(legend, nullptr);
  EXPECT_NEAR(legend->x, 0.1f, 1e-6);
  EXPECT_NEAR(legend->y, 0.4f, 1e-6);
  // The model keeps its coordinates in metres.
  EXPECT_EQ(qvdatas.node_xy(1, 4), 2.0f);
  EXPECT_EQ(qvdatas.node_xy(2, 2), 2.0f);
}

// Shear leaves out the legs' corner points (node 2 on the left leg, node 4
// on the right); the slab keeps both.  Largest 20: f = 0.06.
TEST_F(Results, ShearLeavesOutTheLegCorners) {
  for (int i = 1; i <= 5; ++i) {
    qvdatas.case_shear()(1, i, 15) = -10;
    qvdatas.case_shear()(2, i, 15) = 20;
  }
  qvdatas.case_shear_max(15) = 20;
  draw(15, 0, 1, 0, 0);
  expect_lines(lines_in(kShear),
               {{2.4f, 1, 4.2f, 1},  // the left leg: node 1's ordinate alone
                {3, 6.1f, 5.25f, 6.1f}, {5.25f, 6.1f, 7.5f, 6.1f}, {3, 4.3f, 5.25f, 4.3f}, {5.25f, 4.3f, 7.5f, 4.3f},
                {3, 6.1f, 3, 4.3f}, {5.25f, 6.1f, 5.25f, 4.3f}, {7.5f, 6.1f, 7.5f, 4.3f},
                {8.1f, 1, 6.3f, 1}});  // the right leg: node 5's ordinate alone
  EXPECT_TRUE(test::page_picture(ui.drawing).has_text("Display : Shear"));
}

// M / (V d) with d 1 m (no member): node 1 10 / 5 = 2, node 3 8 / 2 = 4
// capped at 3, zero shear 3; largest 3: f = 0.4, the first curve on the
// chain.
TEST_F(Results, RatioCappedAtThree) {
  moments(15, {{-5, 10}, {-2, 4}, {-8, 6}, {0, 0}, {0, 0}}, 10.0f);
  const float shears[5] = {5, 0, 2, 0, 0};
  for (int i = 1; i <= 5; ++i) qvdatas.case_shear()(2, i, 15) = shears[i - 1];
  draw(15, 0, 0, 1, 0);
  const std::vector<test::PageLine> l = lines_in(kRatio);
  ASSERT_GE(l.size(), 2u);
  // The left leg keeps node 1 alone (the corner is left out): its ordinate
  // from the chain to 3 + 0.4 x 2.
  EXPECT_NEAR(l[0].x1, 3.0f, 1e-4);
  EXPECT_NEAR(l[0].x2, 3.8f, 1e-4);
  const test::PagePicture held = test::page_picture(ui.drawing);
  const test::PageText* capped = held.text("3.0");
  ASSERT_NE(capped, nullptr);  // node 3's ratio, written at the design section
  // Below its curve point, running upward from its lower end: "3.0" is
  // 18 pixels long, 8.5 / 600 page units each.
  EXPECT_NEAR(capped->y, 5.5f - 1.2f - 0.06f - 18 * 8.5f / 600.0f, 1e-4);
}

// Dead load (case 1) with 12.00 and 12.05: one curve on the chain there; a
// T44 case (4) keeps both.
TEST_F(Results, OneValuedCasesMergeTheirCurves) {
  float a2 = 12.05f;
  settozero(12.0f, a2, 1);
  EXPECT_EQ(a2, 0.0f);
  a2 = 12.05f;
  settozero(12.0f, a2, 4);
  EXPECT_EQ(a2, 12.05f);
  a2 = 12.2f;
  settozero(12.0f, a2, 1);  // more than 0.1 apart
  EXPECT_EQ(a2, 12.2f);
  for (int k : {1, 2, 3, 6, 9, 10, 11, 17, 18, 19, 20}) {
    a2 = 5.0f;
    settozero(5.0f, a2, k);
    EXPECT_EQ(a2, 0.0f) << k;
  }
  for (int k : {4, 5, 7, 8, 12, 15, 16, 21, 25, 30}) {
    a2 = 5.0f;
    settozero(5.0f, a2, k);
    EXPECT_EQ(a2, 5.0f) << k;
  }
  moments(1, {{12, 12.05f}, {12, 12.05f}, {12, 12.05f}, {12, 12.05f}, {12, 12.05f}}, 12.05f);
  draw(1, 1, 0, 0, 0);
  // Left leg, second curve on the chain (x 3), the first 1.2 in.
  const std::vector<test::PageLine> l = lines_in(kMoment);
  ASSERT_GE(l.size(), 2u);
  EXPECT_NEAR(l[0].x1, 3.0f + 12.0f * 1.2f / 12.05f, 1e-4);
  EXPECT_NEAR(l[1].x1, 3.0f, 1e-4);
}

// Case 16 is drawn as 15 and cases above 30 as 30; a case whose largest
// value is 0 draws no diagram.
TEST_F(Results, CasesMappedAndEmptyDiagramsSkipped) {
  moments(15, {{-5, 10}, {-2, 4}, {-8, 6}, {-2, 4}, {-5, 10}}, 10.0f);
  draw(15, 1, 0, 0, 0);
  const std::size_t lines15 = lines_in(kMoment).size();
  const std::vector<DrawRecord> calls15 = ui.drawing;
  ui.drawing.clear();
  draw(16, 1, 0, 0, 0);
  EXPECT_EQ(ui.drawing.size(), calls15.size());
  EXPECT_EQ(lines_in(kMoment).size(), lines15);
  ui.drawing.clear();
  moments(30, {{-5, 10}, {-2, 4}, {-8, 6}, {-2, 4}, {-5, 10}}, 10.0f);
  draw(40, 1, 0, 0, 0);
  EXPECT_EQ(lines_in(kMoment).size(), lines15);
  ui.drawing.clear();
  draw(5, 1, 1, 1, 1);  // case 5 holds nothing
  EXPECT_TRUE(lines_in(kMoment).empty());
  EXPECT_TRUE(lines_in(kRatio).empty());
  EXPECT_TRUE(test::page_picture(ui.drawing).has_text("Display : Moment Shear Moment/Shear ratio Axial force"));
}

// With every flag off: the head, the summary, the chain and "Display :".
TEST_F(Results, NothingShownButTheHeadSummaryAndChain) {
  moments(15, {{-5, 10}, {-2, 4}, {-8, 6}, {-2, 4}, {-5, 10}}, 10.0f);
  draw(15, 0, 0, 0, 0);
  const test::PagePicture p = test::page_picture(ui.drawing);
  EXPECT_NE(p.text("Display :"), nullptr);
  EXPECT_TRUE(lines_in(kMoment).empty());
  EXPECT_EQ(lines_in(kNode).size(), 4u);
  struct Want {
    const char* text;
    float x, y;
    int pen;
  };
  for (const Want& w : {Want{"Project : Culvert 12", 0.1f, 8.5f, lstpos.text_pen()},
                        // one blank between date and time: it ends inside the frame
                        Want{"07-MAR-26 09:05:01", 9.2f, 8.5f, lstpos.text_pen()},
                        Want{"File : C:\\JOBS\\UNIT12.VES", 0.1f, 7.9f, lstpos.text_pen()},
                        Want{"Analysis type :Ultimate", 8.0f, 7.9f, kHighlight}}) {
    const test::PageText* t = p.text(w.text);
    ASSERT_NE(t, nullptr) << w.text;
    EXPECT_NEAR(t->x, w.x, 1e-5);
    EXPECT_NEAR(t->y, w.y, 1e-5);
    EXPECT_EQ(t->pen, w.pen);
  }
  // The summary's first line a line below the head's file line (7.9), at
  // 7.6, so that it does not cover it; its caption below.
  bool summary = false;
  for (const test::PageText& t : p.texts)
    summary = summary || (t.text.rfind("Envelope", 0) == 0 && std::abs(t.y - 7.6f) < 1e-5f);
  EXPECT_TRUE(summary);
  EXPECT_NE(p.text("caption"), nullptr);
}

// With extremes, each value carries the number of its governing envelope.
TEST_F(Results, GoverningEnvelopesAfterTheValues) {
  moments(15, {{-5, 10}, {-2, 4}, {-8, 6}, {-2, 4}, {-5, 10}}, 10.0f);
  qvdatas.multi_env.moment(1, 3, 2) = 7.0f;
  qvdatas.multi_env.moment(2, 3, 2) = 12.0f;
  draw(15, 1, 0, 0, 0, 1);
  const test::PagePicture p = test::page_picture(ui.drawing);
  EXPECT_NE(p.text("-8.0( 7)"), nullptr);
  EXPECT_NE(p.text("6.0(12)"), nullptr);
}

// A leg of 150 result points: every one on its curve.
TEST_F(Results, LongSidesKeepEveryPoint) {
  auto& q = qvdatas;
  q.node_count = q.result_node_count = 151;
  for (int i = 1; i <= 151; ++i) {
    q.node_xy(1, i) = 0.0f;
    q.node_xy(2, i) = 0.01f * static_cast<float>(i - 1);
    q.node_side(i) = i < 151 ? 1 : -1;
    q.case_moment()(2, i, 15) = 5.0f;
  }
  q.case_moment_max(15) = 5.0f;
  draw(15, 1, 0, 0, 0);
  // Each curve 150 lines and 151 ordinates on the leg; the slab's list
  // holds the corner alone.
  EXPECT_EQ(lines_in(kMoment).size(), 150u + 150u + 151u);
}

// A chain of no extent: nothing but the head, summary and legend, and
// nothing that is not a number.
TEST_F(Results, ChainOfNoExtent) {
  for (int i = 1; i <= 5; ++i) qvdatas.node_xy(1, i) = qvdatas.node_xy(2, i) = 1.0f;
  moments(15, {{-5, 10}, {-2, 4}, {-8, 6}, {-2, 4}, {-5, 10}}, 10.0f);
  draw(15, 1, 1, 1, 1);
  for (const DrawRecord& c : ui.drawing)
    for (double a : c.args) EXPECT_TRUE(std::isfinite(a)) << c.op;
  EXPECT_TRUE(test::page_picture(ui.drawing).lines.empty());
  EXPECT_TRUE(test::page_picture(ui.drawing).has_text("Display : Moment Shear Moment/Shear ratio Axial force"));
}

TEST(Profile, FewerThanTwoPointsDrawNothing) {
  test::ScriptedUi ui;
  drawprofile({}, 0, 1, 3);
  ProfilePoint p;
  p.label = 1;
  p.value[0] = 5.0f;
  drawprofile({p}, 0, 2, 3);
  EXPECT_TRUE(ui.drawing.empty());
}

}  // namespace
}  // namespace vk::pictures
