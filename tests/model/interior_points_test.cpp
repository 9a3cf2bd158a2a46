// The legs' interior points: where the model puts them (heights a 32nd of
// the leg's height apart, the same on both legs, inside members whose both
// ends are leg nodes), their indices after NN + 1, their mirror images and
// their coordinates, on every unit type and at the largest node totals.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <set>
#include <vector>

#include "jobs.hpp"
#include "model/design_groups.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"

namespace vk {
namespace {

using test::node_x;
using test::node_y;

void build() {
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
}

std::vector<const InteriorPoint*> on_side(int side) {
  std::vector<const InteriorPoint*> v;
  for (const InteriorPoint& p : qvdatas.interior)
    if (p.side == side) v.push_back(&p);
  return v;
}

// What every model must hold: indices NN + 2 on without a gap, the left
// leg's by rising height and then the right leg's; each point inside a
// member whose two ends are its own leg's nodes, at the fraction its height
// gives, its coordinates on the member; heights multiples of H/32; images
// paired at the same height.
void expect_rules() {
  const auto& q = qvdatas;
  const std::vector<MemberGroup> g = member_groups();
  ASSERT_GE(g.size(), 3u);
  const float foot = node_y(1), H = node_y(vesnum.side_end(2)) - foot;
  int expected = q.result_node_count + 2;
  float last_height = -1.0f;
  int last_side = 1;
  for (const InteriorPoint& p : q.interior) {
    SCOPED_TRACE(p.point);
    EXPECT_EQ(p.point, expected++);
    ASSERT_TRUE(p.side == 1 || p.side == 3);
    if (p.side != last_side) last_height = -1.0f;
    EXPECT_GE(p.side, last_side);
    EXPECT_GT(p.height, last_height);
    last_side = p.side;
    last_height = p.height;
    const std::vector<int>& leg = g[p.side == 1 ? 0 : 2].nodes;
    const int a = q.member_nodes(1, p.member), b = q.member_nodes(2, p.member);
    EXPECT_NE(std::find(leg.begin(), leg.end(), a), leg.end()) << a;
    EXPECT_NE(std::find(leg.begin(), leg.end(), b), leg.end()) << b;
    const double j = p.height / H * 32.0;
    EXPECT_NEAR(j, std::round(j), 1e-3);
    const double y = foot + p.height;
    EXPECT_GT(std::fmin(std::fabs(y - node_y(a)), std::fabs(y - node_y(b))), 0.0005);
    EXPECT_NEAR(p.t, (y - node_y(a)) / (node_y(b) - node_y(a)), 1e-5);
    EXPECT_GT(p.t, 0.0f);
    EXPECT_LT(p.t, 1.0f);
    EXPECT_NEAR(node_y(p.point), y, 1e-5);
    EXPECT_NEAR(node_x(p.point), node_x(a) + p.t * (node_x(b) - node_x(a)), 1e-5);
    EXPECT_EQ(q.node_side(p.point), p.side);
    if (p.image != 0) {
      const InteriorPoint* i = interior_point(q, p.image);
      ASSERT_NE(i, nullptr);
      EXPECT_EQ(i->image, p.point);
      EXPECT_NE(i->side, p.side);
      EXPECT_NEAR(i->height, p.height, 1e-5);
    }
    EXPECT_TRUE(is_result_point(q, p.point));
  }
  EXPECT_FALSE(is_result_point(q, q.result_node_count + 1));
  EXPECT_EQ(carried_last(q), q.interior.empty() ? q.result_node_count : expected - 1);
  EXPECT_LE(carried_last(q), max_points);
}

// The worked crown: the legs' nodes at y = 0, 0.2625, 0.525, 0.7875, 1.05
// (the fillet's foot), 1.2 (the soffit) and the top corner at 1.3 m, half
// the 200 mm slab above the 1.2 m opening.  Heights j x 1.3/32 =
// j x 0.040625: none falls on a node (0.2625 is 6.46 steps, 1.05 is 25.85),
// and member 6 (1.2 to 1.3) reaches the corner, so j = 1 to 29 (29 x
// 0.040625 = 1.178 < 1.2): 29 points a leg, indices 25 to 53 on the left
// leg and 54 to 82 on the right (NN = 23).
TEST(InteriorPoints, TheWorkedCrown) {
  test::crown_job();
  build();
  expect_rules();
  const int nn = qvdatas.result_node_count;
  ASSERT_EQ(nn, 23);
  const float H = node_y(7) - node_y(1);
  EXPECT_NEAR(H, 1.3f, 1e-5);
  const float legs_nodes[] = {0.0f, 0.2625f, 0.525f, 0.7875f, 1.05f, 1.2f};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(node_y(i), legs_nodes[i - 1], 1e-5) << i;
  std::vector<int> js;
  for (int j = 1; j <= 29; ++j) js.push_back(j);
  const auto left = on_side(1), right = on_side(3);
  ASSERT_EQ(left.size(), js.size());
  ASSERT_EQ(right.size(), js.size());
  for (std::size_t k = 0; k < js.size(); ++k) {
    EXPECT_NEAR(left[k]->height, H * static_cast<float>(js[k]) / 32.0f, 1e-5);
    EXPECT_EQ(left[k]->image, right[k]->point);
    EXPECT_NE(left[k]->member, 6);  // nodes 6-7 reach the top corner
  }
  EXPECT_EQ(left.front()->point, nn + 2);
  EXPECT_EQ(right.back()->point, nn + 1 + 2 * static_cast<int>(js.size()));
  EXPECT_EQ(left.front()->point, 25);
  EXPECT_EQ(right.front()->point, 54);
  EXPECT_EQ(right.back()->point, 82);
  EXPECT_EQ(carried_last(qvdatas), 82);
  // Node 2 at 0.2625: heights 1-6 on member 1, 7-12 on member 2.
  EXPECT_EQ(left[5]->member, 1);
  EXPECT_EQ(left[6]->member, 2);
  EXPECT_NEAR(left[6]->t, (7 * 0.040625 - 0.2625) / 0.2625, 1e-5);
}

// Every unit type: the rules hold, both legs take the same heights (the
// worked models are symmetrical), none on a member that reaches a corner.
TEST(InteriorPoints, EveryUnitType) {
  struct Case {
    const char* name;
    void (*job)();
  };
  const Case cases[] = {
      {"crown", test::crown_job},
      {"deep fillet crown", test::deep_fillet_crown},
      {"box", test::box_job},
      {"pin-jointed box", test::pin_job},
      {"U", [] { test::u_job(0); }},
      {"U, drop-on slab", [] { test::u_job(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.job();
    build();
    expect_rules();
    const auto left = on_side(1), right = on_side(3);
    EXPECT_FALSE(left.empty());
    ASSERT_EQ(left.size(), right.size());
    const std::set<int> corners = {1, vesnum.side_end(2), vesnum.side_end(3), vesnum.side_end(4)};
    const bool base = has_base_slab(vesint.unit());
    for (std::size_t k = 0; k < left.size(); ++k) {
      EXPECT_EQ(left[k]->image, right[k]->point);
      for (const InteriorPoint* p : {left[k], right[k]}) {
        const int a = qvdatas.member_nodes(1, p->member), b = qvdatas.member_nodes(2, p->member);
        for (int node : {a, b})
          if (corners.count(node) != 0) {
            // A crown's feet are no corners.
            EXPECT_FALSE(base || node == vesnum.side_end(2) || node == vesnum.side_end(3)) << node;
          }
      }
    }
  }
}

// At the largest node totals the last index stays within the point arrays;
// a count setnum refuses leaves no points behind; a second build rebuilds,
// never adds.
TEST(InteriorPoints, LargestNodeTotalsAndRebuilds) {
  for (void (*job)() : {test::box_job, test::crown_job}) {
    job();
    // The most leg nodes the model takes, the slab and base at their
    // counts: the largest node total reachable from the legs.
    vesint.nodes_slab = 60;
    vesint.nodes_base = 60;
    vesint.nodes_legs = 5;
    while (vesint.nodes_legs < 400) {
      ++vesint.nodes_legs;
      if (!model_limits_problem().empty()) {
        --vesint.nodes_legs;
        break;
      }
    }
    build();
    SCOPED_TRACE(vesint.total_nodes);
    expect_rules();
    EXPECT_GE(vesint.total_nodes, max_model_nodes - 2);
    EXPECT_LE(on_side(1).size(), 31u);
    EXPECT_LE(on_side(3).size(), 31u);
    EXPECT_LE(carried_last(qvdatas), max_model_nodes + 2 + 62);
    const std::size_t count = qvdatas.interior.size();
    ASSERT_TRUE(setcam(vesint.unit_type));
    EXPECT_EQ(qvdatas.interior.size(), count);
    // A count the model cannot take: no points left from before.
    ++vesint.nodes_legs;
    int type = vesint.unit_type;
    EXPECT_FALSE(setcam(type));
    EXPECT_TRUE(qvdatas.interior.empty());
  }
}

}  // namespace
}  // namespace vk
