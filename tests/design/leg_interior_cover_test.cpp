// A leg's interior point (between two of its nodes) as the rules for
// values at no design section take it: its depth, linear between its
// member's end areas; the leg's cover; the bars of the sections either
// side of its member; its mirror image; its place in words.  Worked from
// the default highway crown (175 mm legs, 30 mm leg cover, 1.5 m high,
// 150 mm fillets).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "design/moment_cover.hpp"
#include "design/sections.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "tests/design/default_job.hpp"

namespace vk {
namespace {

class LegInteriorCover : public test::DefaultJob {};

struct Bars {
  int count;
  float diameter;
};

// The model built afresh for the job records as they stand.
void build_model() {
  int ut = vesint.unit_type;
  ASSERT_TRUE(setnum(ut));
  ASSERT_TRUE(setcam(ut));
  ASSERT_TRUE(setpro(ut));
}

// The job's design sections replaced by `sections`, each with the same
// bars on both faces.
void sections_at(const std::map<int, Bars>& sections) {
  for (int node = 1; node <= 200; ++node) {
    vesint.design_section(node) = 0;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node) = 0;
      vesint.bar_diameter(face, node) = 0.0f;
    }
  }
  for (const auto& [node, b] : sections) {
    vesint.design_section(node) = 1;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node) = b.count;
      vesint.bar_diameter(face, node) = b.diameter;
    }
  }
}

// The left leg's interior point at `height` m above the frame's foot.
const InteriorPoint* left_at(float height) {
  for (const InteriorPoint& p : qvdatas.interior)
    if (p.side == 1 && std::fabs(p.height - height) < 0.0005f) return &p;
  return nullptr;
}

// A crown's leg tapering from 300 mm at its foot to 175 mm where the
// fillet begins, H - fillet height = 1.5 - 0.15 = 1.35 m up: at 0.500 m
// up, D = 300 - 125 x 0.500 / 1.35 = 253.70 mm, d = D - 30 (no bars:
// cover alone).  The same at the interior point on the right leg.
TEST_F(LegInteriorCover, ATaperedLegsDepthBetweenItsNodesIsTheTapersThere) {
  vesint.unit_type = 1;
  vesrel.leg_thickness = 300.0f;
  vesrel.leg_thickness_bottom = 300.0f;
  vesrel.leg_thickness_top = 175.0f;
  vesrel.haunch_height = 0.0f;
  vesrel.haunch_width = 0.0f;
  build_model();
  ASSERT_NEAR(vesrel.height, 1.5f, 1e-6f);
  ASSERT_NEAR(vesrel.fillet_height, 150.0f, 1e-3f);
  const InteriorPoint* p = left_at(0.5f);
  ASSERT_TRUE(p != nullptr);
  ASSERT_NE(p->image, 0);
  for (int point : {p->point, p->image}) {
    SCOPED_TRACE(point);
    float D = 0, d = 0;
    getdepth(point, D, d);
    EXPECT_NEAR(1000.0f * D, 253.70f, 0.02f);
    EXPECT_NEAR(1000.0f * d, 223.70f, 0.02f);
    EXPECT_FLOAT_EQ(cover_at(point), 30.0f);
    EXPECT_FALSE(is_design_section(point));
  }
  EXPECT_EQ(mirror_node(p->point), p->image);
  EXPECT_EQ(mirror_node(p->image), p->point);
}

// A point between two sections takes the bars of both, and the rule takes
// the weaker: sections at nodes 2 and 3 of the default crown's left leg, a
// point at 0.500 m between them; without a section at node 2 the search
// runs back past it to the foot's; a section at the foot alone leaves the
// point the foot's bars, as it leaves node 3.
TEST_F(LegInteriorCover, APointBetweenTwoSectionsTakesTheBarsOfBoth) {
  build_model();
  const InteriorPoint* p = left_at(0.5f);
  ASSERT_TRUE(p != nullptr);
  ASSERT_EQ(qvdatas.member_nodes(1, p->member), 2);
  ASSERT_EQ(qvdatas.member_nodes(2, p->member), 3);
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_GE(groups.size(), 1u);
  const MemberGroup& left = groups[0];
  struct Case {
    const char* what;
    std::map<int, Bars> sections;
    std::vector<int> bars;
  };
  const Case cases[] = {
      {"sections at both ends", {{2, {6, 12.0f}}, {3, {4, 12.0f}}}, {2, 3}},
      {"past the lower node", {{1, {4, 12.0f}}, {3, {6, 12.0f}}}, {1, 3}},
      {"past both nodes", {{1, {4, 12.0f}}, {4, {6, 12.0f}}}, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sections_at(c.sections);
    EXPECT_EQ(bars_at_node(p->point, left, inside_face), c.bars);
    EXPECT_EQ(bars_at_node(p->point, left, inside_face), bars_at_node(p->point, left, outside_face));
  }
  // The points come in order along the leg between its nodes, and a
  // finding at one is named by its height and its member's nodes.
  const std::vector<int> points = points_to_check(left);
  const auto at = [&](int i) { return std::find(points.begin(), points.end(), i) - points.begin(); };
  EXPECT_LT(at(2), at(p->point));
  EXPECT_LT(at(p->point), at(3));
  EXPECT_EQ(at(p->point - 1) + 1, at(p->point));
  EXPECT_EQ(points.size(), nodes_to_check(left).size() + 28u);
  EXPECT_EQ(point_place(p->point), "0.500 m up the left leg (between node 2 at 0.139 m and node 3 at 0.675 m)");
  EXPECT_EQ(point_place(3), "node 3");
  ASSERT_NE(p->image, 0);
  EXPECT_EQ(point_place(p->image), "0.500 m up the right leg (between node 22 at 0.139 m and node 21 at 0.675 m)");
}

}  // namespace
}  // namespace vk
