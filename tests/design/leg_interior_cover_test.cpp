// A leg's interior point (between two of its nodes) as the rules for
// values at no design section take it: its depth, linear between its
// member's end areas; the leg's cover; the bars of the sections either
// side of its member; its mirror image; its place in words; and the
// bending rule reading it, since under the earth's pressure a leg's
// sagging peaks between its nodes, where the nodes alone read it low.
// Worked from the default highway crown (175 mm legs, 30 mm leg cover,
// 1.5 m high, 150 mm fillets).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "design/moment_cover.hpp"
#include "design/sections.hpp"
#include "design/service_cover.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/envelopes.hpp"
#include "results/road.hpp"
#include "tests/design/default_job.hpp"
#include "tests/design/leg_points.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

using test::build_model;
using test::Bars;
using test::sections_at;

class LegInteriorCover : public test::DefaultJob {};

// The finding of a group and sign among `all`, null where there is none.
const UncoveredMoment* found(const std::vector<UncoveredMoment>& all, const std::string& group, bool sagging) {
  for (const UncoveredMoment& u : all)
    if (u.group == group && u.sagging == sagging && !u.neutral_axis) return &u;
  return nullptr;
}

// Result case k's moments and least axial forces cleared at every point.
void no_moments(int k) {
  for (int i = 1; i <= max_points; ++i) {
    qvdatas.case_moment()(1, i, k) = 0.0f;
    qvdatas.case_moment()(2, i, k) = 0.0f;
    qvdatas.cases.axial_least(i, k) = 0.0f;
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

// The bending rule takes a point's moment over the weaker of the bars
// either side: sections at nodes 2 and 3 of the default crown's left leg,
// 6 N12 and 4 N12 inside, a point at 0.500 m between them.  4 N12 on d =
// 175 - 30 - 6 = 139 mm, N12 of 110 mm2: As = 440, T = 220 kN,
//   phi Mu = 0.8 x 220 x 0.139 x (1 - 0.6 x 220000 / (1200 x 139 x 40)) = 23.98 kNm
// (6 N12 would give 35.61).  A sagging 28 kNm there, 5 kNm at the
// sections, is named at the point and exceeds.
TEST_F(LegInteriorCover, APointBetweenTwoSectionsTakesTheWeakerOfTheirBars) {
  build_model();
  const InteriorPoint* p = left_at(0.5f);
  ASSERT_TRUE(p != nullptr);
  const MemberGroup left = member_groups().at(0);
  constexpr int kase = 15;
  struct Case {
    const char* what;
    std::map<int, Bars> sections;
  };
  const Case cases[] = {
      {"the weaker above", {{2, {6, 12.0f}}, {3, {4, 12.0f}}}},
      {"the weaker below", {{2, {4, 12.0f}}, {3, {6, 12.0f}}}},
      // Without a section at node 2 the search runs back past it to the
      // foot's.
      {"past the lower node", {{1, {4, 12.0f}}, {3, {6, 12.0f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sections_at(c.sections);
    no_moments(kase);
    for (const auto& [node, b] : c.sections) qvdatas.case_moment()(2, node, kase) = 5.0f;
    qvdatas.case_moment()(2, p->point, kase) = 28.0f;
    const std::vector<UncoveredMoment> all = uncovered_moments(kase);
    const UncoveredMoment* u = found(all, left.name, true);
    ASSERT_TRUE(u != nullptr);
    EXPECT_EQ(u->node, p->point);
    EXPECT_NEAR(u->capacity, 23.98f, 0.02f);
    EXPECT_TRUE(u->exceeds());
    // An automatic choice of either section's bars carries the point too.
    for (const auto& [node, b] : c.sections) {
      const std::vector<int> reached = nodes_bars_reach(node, inside_face);
      EXPECT_NE(std::find(reached.begin(), reached.end(), p->point), reached.end()) << node;
    }
  }
}

// A point's image on the other leg is a point too, never a section: the
// point is checked by a section of the other leg that uses as much of its
// capacity, as its image is by that leg's own sections.  Both legs with
// sections at their nodes 2 and 3 (22 and 21 on the right), 4 N12 inside
// (23.98 kNm on the leg's own depth, above); the points at 0.500 m both
// carry 28 kNm, the right leg's sections 5 kNm.  With 30 kNm at the left
// leg's section 3, that section's own row fails and checks both points;
// with 20 kNm it checks neither, and each leg names its own.
TEST_F(LegInteriorCover, APointIsCheckedThroughItsImageByTheOtherLegsSections) {
  build_model();
  const InteriorPoint* p = left_at(0.5f);
  ASSERT_TRUE(p != nullptr);
  ASSERT_NE(p->image, 0);
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_GE(groups.size(), 3u);
  const MemberGroup& left = groups[0];
  const MemberGroup& right = groups[2];
  ASSERT_EQ(mirror_node(2), 22);
  ASSERT_EQ(mirror_node(3), 21);
  constexpr int kase = 15;
  for (const float at_section_3 : {30.0f, 20.0f}) {
    SCOPED_TRACE(at_section_3);
    sections_at({{2, {4, 12.0f}}, {3, {4, 12.0f}}, {21, {4, 12.0f}}, {22, {4, 12.0f}}});
    no_moments(kase);
    for (int node : {2, 21, 22}) qvdatas.case_moment()(2, node, kase) = 5.0f;
    qvdatas.case_moment()(2, 3, kase) = at_section_3;
    qvdatas.case_moment()(2, p->point, kase) = 28.0f;
    qvdatas.case_moment()(2, p->image, kase) = 28.0f;
    const std::vector<UncoveredMoment> all = uncovered_moments(kase);
    const UncoveredMoment* l = found(all, left.name, true);
    const UncoveredMoment* r = found(all, right.name, true);
    if (at_section_3 > 28.0f) {
      EXPECT_TRUE(l == nullptr);
      EXPECT_TRUE(r == nullptr);
    } else {
      ASSERT_TRUE(l != nullptr);
      ASSERT_TRUE(r != nullptr);
      EXPECT_EQ(l->node, p->point);
      EXPECT_EQ(r->node, p->image);
      EXPECT_NEAR(r->capacity, 23.98f, 0.02f);
      EXPECT_TRUE(r->exceeds());
    }
  }
}

// The default highway crown at 5 leg nodes through the whole road: the
// left leg's largest sagging of the ultimate envelope is 6.60 kNm at node
// 3 and 7.40 at 0.500 m (a model of 33 leg nodes reads 7.399 at its
// nodes).  Sections at the foot and node 4 with 2 N9 inside: As = 127.2,
// d = 175 - 30 - 4.5 = 140.5 mm, T = 63.6 kN, phi Mu = 0.8 x 63.6 x
// 0.1405 x (1 - 0.6 x 63617 / (1200 x 140.5 x 40)) = 7.11 kNm: the
// nodes read it covered, the point between nodes 2 and 3 does not.
TEST_F(LegInteriorCover, TheDefaultCrownsLegPeakBetweenNodesIsNotShownToPass) {
  test::ScriptedUi ui;
  vesint.nodes_legs = 5;
  ASSERT_TRUE(baslodsave());
  ASSERT_TRUE(baslod(0, 0));
  ASSERT_TRUE(analysis_road(program_road_steps()));
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  ASSERT_EQ(test::form_ultimate_selection(), 1);
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_GE(groups.size(), 1u);
  const MemberGroup& left = groups[0];
  ASSERT_EQ(left.nodes.front(), 1);
  ASSERT_NEAR(qvdatas.case_moment()(2, 3, envelope_case), 6.60f, 0.01f);
  const InteriorPoint* p = left_at(0.5f);
  ASSERT_TRUE(p != nullptr);
  ASSERT_NEAR(qvdatas.case_moment()(2, p->point, envelope_case), 7.40f, 0.01f);
  sections_at({{1, {2, 9.0f}}, {4, {2, 9.0f}}});
  const std::vector<UncoveredMoment> all = uncovered_moments(envelope_case);
  const UncoveredMoment* u = found(all, left.name, true);
  ASSERT_TRUE(u != nullptr);
  EXPECT_EQ(u->node, p->point);
  EXPECT_NEAR(u->capacity, 7.11f, 0.01f);
  EXPECT_GT(u->capacity, 6.60f);
  EXPECT_LT(u->capacity, 7.40f);
  EXPECT_TRUE(u->exceeds());
  const std::string line = uncovered_moment_line(*u);
  EXPECT_NE(line.find("+7.4 kNm at 0.500 m up the left leg (between node 2 at 0.139 m and node 3 at 0.675 m)"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("not shown to pass"), std::string::npos) << line;
  EXPECT_EQ(line.find("covered"), std::string::npos) << line;
  EXPECT_NE(line.find("add a node there through more nodes along the legs (Section, \"Number of nodes along legs\") "
                      "and a design section at it"),
            std::string::npos)
      << line;
}

// The service rules read the points too, and a point is checked through
// its image as the bending rule checks it.  Sections at nodes 2 and 3 of
// both legs (22 and 21 on the right), 4 N12 inside, the points at 0.500 m
// under 10 kNm of sagging in service, the sections under 3 kNm.  The steel
// stress at a point by the cracked transformed section, per metre of the
// 1.2 m unit: As = 4 x 110 / 1.2 = 366.7 mm2, d = 175 - 30 - 6 = 139 mm,
// Ec = 2400^1.5 x 0.043 x sqrt(40) = 31976 MPa, n = 200000 / Ec = 6.2548,
// n p = 6.2548 x 366.7 / 139000 = 0.016500, k = sqrt((n p)^2 + 2 n p) - n p
// = 0.16591, j = 1 - k / 3 = 0.94470, z = j As d = 0.048148e6 mm3:
//   fs = (10 / 1.2) / 0.048148 = 173.1 MPa,
// at or over a limit of 140 MPa, where the nodes' 3 kNm give 51.9.  With
// 12 kNm at the left leg's section 3 (207.7 MPa there, failing in its own
// row), that section checks both points.
TEST_F(LegInteriorCover, TheServiceRulesReadThePointsAndTheirImages) {
  build_model();
  const InteriorPoint* p = left_at(0.5f);
  ASSERT_TRUE(p != nullptr);
  ASSERT_NE(p->image, 0);
  const std::vector<MemberGroup> groups = member_groups();
  ASSERT_GE(groups.size(), 3u);
  constexpr int kase = 16;
  for (const float at_section_3 : {3.0f, 12.0f}) {
    SCOPED_TRACE(at_section_3);
    sections_at({{2, {4, 12.0f}}, {3, {4, 12.0f}}, {21, {4, 12.0f}}, {22, {4, 12.0f}}});
    no_moments(kase);
    for (int node : {2, 21, 22}) qvdatas.case_moment()(2, node, kase) = 3.0f;
    qvdatas.case_moment()(2, 3, kase) = at_section_3;
    qvdatas.case_moment()(2, p->point, kase) = 10.0f;
    qvdatas.case_moment()(2, p->image, kase) = 10.0f;
    const std::vector<UncoveredService> all = uncovered_service(kase, steel_stress_value, 140.0f);
    const auto of = [&](const MemberGroup& g) {
      for (const UncoveredService& u : all)
        if (u.group == g.name) return &u;
      return static_cast<const UncoveredService*>(nullptr);
    };
    if (at_section_3 > 10.0f) {
      EXPECT_TRUE(of(groups[0]) == nullptr);
      EXPECT_TRUE(of(groups[2]) == nullptr);
      continue;
    }
    for (const auto& [g, point] : {std::pair{&groups[0], p->point}, std::pair{&groups[2], p->image}}) {
      const UncoveredService* u = of(*g);
      ASSERT_TRUE(u != nullptr) << g->name;
      EXPECT_EQ(u->node, point);
      EXPECT_EQ(u->face, inside_face);
      EXPECT_NEAR(u->value, 173.1f, 0.1f);
      EXPECT_TRUE(u->exceeds());
    }
    const std::string line = uncovered_service_line(*of(groups[0]));
    EXPECT_NE(line.find(" MPa at 0.500 m up the left leg (between node 2 at 0.139 m and node 3 at 0.675 m) under "
                        "+10.0 kNm"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("add a node there through more nodes along the legs"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vk
