// Member properties (area and 0.083 t^3 per unit length, tapered through
// haunches and fillets) and the two counts that head the deck, by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "jobs.hpp"
#include "model/critilocset.hpp"
#include "model/loading_order.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/taper.hpp"

namespace vk {
namespace {

void build() {
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
  ASSERT_TRUE(setpro(vesint.unit_type));
}

using test::node_x;
using test::node_y;

float ax(int end, int j) { return qvdatas.member_props(end == 1 ? 2 : 4, j); }
float iz(int end, int j) { return qvdatas.member_props(end == 1 ? 3 : 5, j); }

TEST(Properties, TaperLookupAndSectionConstant) {
  tapput(1.0f, 2.0f, 3.0f, 4.0f, 10.0f, 20.0f, 20.0f, 40.0f);
  struct C {
    float at, value;
  };
  for (const C c : {C{0.0f, 10.0f}, C{1.0f, 10.0f}, C{1.5f, 15.0f}, C{2.0f, 20.0f}, C{2.5f, 20.0f},
                    C{3.5f, 30.0f}, C{4.0f, 40.0f}, C{9.0f, 40.0f}}) {
    float v = 0, inertia = 0;
    taper(c.at, v, inertia, 2.0f);
    EXPECT_FLOAT_EQ(v, 2.0f * c.value) << c.at;
    EXPECT_FLOAT_EQ(inertia, 0.083f * c.value * c.value * c.value * 2.0f) << c.at;
  }
}

TEST(Properties, UniformLegHasEqualEnds) {
  test::crown_job();
  vesrel.fillet_height = 0.0f;
  vesrel.fillet_width = 0.0f;
  vesrel.critical_location.fill(0.0f);
  build();
  const float L = 1.2f, t = 0.2f;
  for (int j = 1; j <= 6; ++j) {
    SCOPED_TRACE(j);
    EXPECT_FLOAT_EQ(qvdatas.member_props(1, j), 1.0f);
    EXPECT_NEAR(ax(1, j), t * L, 1e-7);
    EXPECT_NEAR(ax(2, j), t * L, 1e-7);
    EXPECT_NEAR(iz(1, j), 0.083f * t * t * t * L, 1e-9);
    EXPECT_NEAR(iz(2, j), 0.083f * t * t * t * L, 1e-9);
  }
}

TEST(Properties, HaunchAndFilletTaperTheLeg) {
  // Leg 200 mm at the foot, 300 mm at the top with a 300 x 100 mm haunch;
  // fillet 150 x 100 mm.  The leg is 0.2 m thick up to the haunch's start
  // at 0.75 (= 1.05 - 0.3), rising to 0.3 at the fillet (1.05), then to
  // 0.3 + 0.1 at H = 1.2.  The haunch's start and the node midway up the
  // haunch are nodes of the model: up the leg the nodes stand at 0, 0.1875,
  // 0.375, 0.5625, 0.75 (node 5), 0.9, 1.05, 1.2 and 1.3, and no member
  // spans the haunch's start (the member from 0.525 to 0.7875 had tapered
  // over its whole length to 0.2125 where the leg stays 0.2 up to 0.75).
  test::crown_job();
  vesrel.leg_thickness_top = 300.0f;
  vesrel.haunch_height = 300.0f;
  vesrel.haunch_width = 100.0f;
  vesrel.critical_location.fill(0.0f);
  build();
  EXPECT_EQ(vesint.total_nodes, 27);
  EXPECT_EQ(vesnum.haunch_start(1), 5);
  EXPECT_EQ(vesnum.haunch_middle(1), 6);
  EXPECT_EQ(vesnum.haunch_middle(2), 22);
  EXPECT_EQ(vesnum.haunch_start(2), 23);
  const float up[] = {0.0f, 0.1875f, 0.375f, 0.5625f, 0.75f, 0.9f, 1.05f, 1.2f, 1.3f};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_NEAR(node_y(i), up[i - 1], 1e-5) << i;
    EXPECT_NEAR(node_y(28 - i), up[i - 1], 1e-5) << 28 - i;  // the right leg mirrors it
  }
  const float L = 1.2f;
  struct M {
    int member;
    float t_start, t_end;
  };
  const M legs[] = {{1, 0.2f, 0.2f},    {4, 0.2f, 0.2f},    {5, 0.2f, 0.25f},   {6, 0.25f, 0.3f},
                    {7, 0.3f, 0.4f},    {8, 0.4f, 0.4f},
                    // right leg, mirrored (members 19..26 run down)
                    {19, 0.4f, 0.4f},   {20, 0.4f, 0.3f},   {21, 0.3f, 0.25f},  {22, 0.25f, 0.2f},
                    {23, 0.2f, 0.2f},   {26, 0.2f, 0.2f}};
  for (const M& m : legs) {
    SCOPED_TRACE(m.member);
    EXPECT_NEAR(ax(1, m.member), m.t_start * L, 1e-5);
    EXPECT_NEAR(ax(2, m.member), m.t_end * L, 1e-5);
    EXPECT_NEAR(iz(1, m.member), 0.083f * m.t_start * m.t_start * m.t_start * L, 1e-6);
    EXPECT_NEAR(iz(2, m.member), 0.083f * m.t_end * m.t_end * m.t_end * L, 1e-6);
  }
  // Slab: t + fh = 0.35 at the corner, 0.2 between the fillets.
  EXPECT_NEAR(ax(1, 9), 0.35f * L, 1e-5);
  EXPECT_NEAR(ax(1, 13), 0.2f * L, 1e-5);
  EXPECT_NEAR(ax(2, 13), 0.2f * L, 1e-5);
}

// A box has no leg haunch: its outline, its members' sections and its
// critical locations take none, so a haunch width in the job moves
// nothing.  The box of the worked examples (legs 200 mm on centre lines
// 2.0 m apart, faces at 0.1 and 1.9 m, fillets 100 mm wide, slabs 200 mm)
// has its fillets end at 0.2 and 1.8 m on the top slab and the base, where
// their taper reaches the slab's own 0.2 m; with a 50 mm haunch width its
// fillet-end nodes stood at 0.25 and 1.75 m, 50 mm into the slab's own
// thickness, and the fillets' true ends had no node to read a moment at.
TEST(Properties, ABoxsFilletsEndWhereTheyAreBuiltWhateverTheHaunch) {
  const float L = 1.2f;
  for (const float hw : {0.0f, 50.0f}) {
    SCOPED_TRACE(hw);
    test::box_job();
    vesrel.haunch_width = hw;
    vesrel.haunch_height = 150.0f;
    vesrel.critical_location.fill(0.0f);
    vesrel.suppress_critical = 1;
    build();
    const auto& se = vesnum.side_end;
    const int n = vesint.total_nodes;
    const int k7 = vesnum.key_node(7), k8 = vesnum.key_node(8);
    EXPECT_NEAR(node_x(k7), 0.2f, 1e-5);
    EXPECT_NEAR(node_x(k8), 1.8f, 1e-5);
    EXPECT_NEAR(node_x(se(4) + 2), 1.8f, 1e-5);
    EXPECT_NEAR(node_x(n - 1), 0.2f, 1e-5);
    // The fillet's taper ends at the node: t + fh at the wall's face, the
    // slab's own 0.2 m from the fillet's end on.
    EXPECT_NEAR(ax(1, k7 - 1), (0.2f + 0.15f) * L, 1e-5);
    EXPECT_NEAR(ax(2, k7 - 1), 0.2f * L, 1e-5);
    EXPECT_NEAR(ax(1, k7), 0.2f * L, 1e-5);
    // The slab's nodes between the fillets are evenly spaced over 1.6 m.
    const float step = 1.6f / static_cast<float>(k8 - k7);
    for (int i = k7; i <= k8; ++i) EXPECT_NEAR(node_x(i), 0.2f + step * static_cast<float>(i - k7), 1e-5) << i;
  }
}

// A crown's, a crown on a base slab's and a U's legs, 175 mm at the foot
// (the U's free end) and 250 mm where the 100 mm fillets start, with a
// haunch 50 mm wide and 200 mm high below the fillets: the slab (the U's
// base) meets the legs' faces where they are 250 mm thick, 0.125 m from
// their centre lines, its fillets ending 0.1 m further in, symmetric about
// midspan.  The crown's left leg's outer face stands at x = -0.0875 (its
// foot's centre line at 0), its face at the top at 0.1625, the right face
// at -0.0875 + 1.8 + 0.5 - 0.25 = 1.9625; the U's base runs from its right
// leg's face at 1.925 to the left leg's at 0.125.  The haunch moved the
// fillets' nodes 50 mm in and the slab's taper with the left one only: the
// crown's right fillet-start node stood at 1.9125 on the slab's own 200 mm.
TEST(Properties, FilletsEndWhereTheyAreBuiltWhateverTheLegHaunch) {
  const float L = 1.2f;
  struct C {
    int alternate;  // -1 the crown, 1 the crown on a base slab, 0 the U
    int start, end;     // the key nodes of the fillets' ends at the walls
    int inner1, inner2;  // ... and at the fillets' far ends
    float face1, end1, end2, face2;  // their x coordinates, m
  };
  const C cases[] = {
      {-1, 4, 7, 5, 6, 0.1625f, 0.2625f, 1.8625f, 1.9625f},
      {1, 4, 7, 5, 6, 0.1625f, 0.2625f, 1.8625f, 1.9625f},
      {0, 8, 11, 9, 10, 1.925f, 1.825f, 0.225f, 0.125f},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.alternate);
    if (c.alternate < 0)
      test::crown_job();
    else
      test::u_job(c.alternate);
    vesrel.leg_thickness_bottom = 175.0f;
    vesrel.leg_thickness = 175.0f;
    vesrel.leg_thickness_top = 250.0f;
    vesrel.haunch_width = 50.0f;
    vesrel.haunch_height = 200.0f;
    vesrel.critical_location.fill(0.0f);
    vesrel.suppress_critical = 1;
    build();
    const int a = vesnum.key_node(c.start), b = vesnum.key_node(c.inner1);
    const int e = vesnum.key_node(c.inner2), z = vesnum.key_node(c.end);
    EXPECT_NEAR(node_x(a), c.face1, 1e-5);
    EXPECT_NEAR(node_x(b), c.end1, 1e-5);
    EXPECT_NEAR(node_x(e), c.end2, 1e-5);
    EXPECT_NEAR(node_x(z), c.face2, 1e-5);
    // The fillets taper from t + fh = 0.35 m at the walls' faces to the
    // slab's own 0.2 m at their ends, the same at both ends.
    EXPECT_NEAR(ax(2, a - 1), 0.35f * L, 1e-5);
    EXPECT_NEAR(ax(2, b - 1), 0.2f * L, 1e-5);
    EXPECT_NEAR(ax(1, b), 0.2f * L, 1e-5);
    EXPECT_NEAR(ax(1, e), 0.2f * L, 1e-5);
    EXPECT_NEAR(ax(2, z - 1), 0.35f * L, 1e-5);
    // The nodes between the fillets evenly over 1.8 - 2 x 0.1 = 1.6 m.
    const float step = 1.6f / static_cast<float>(e - b);
    for (int i = b; i <= e; ++i)
      EXPECT_NEAR(std::fabs(node_x(i) - node_x(b)), step * static_cast<float>(i - b), 1e-5) << i;
  }
}

TEST(Properties, DeckCountsPerConstructionCode) {
  // Crown: 6 leg members on side 1, 10 slab members, 22 members in all.
  const int base_cases = 3 * 22 + 46 * 10 + 116 * 6 + 234;
  struct C {
    float code;
    int layers;
    int loadings;
    int total;
  };
  const C cases[] = {
      {0.0f, 2, 59, base_cases},
      // m = 3, C = 18: 59 + 18 + 6; C(s + 3) + 2m(2a + 3) = 18 x 13 + 6 x 15.
      {1.0f, 2, 83, base_cases + 234 + 90},
      // the zero-fill stage skipped: C = (9 - 3) x 2 = 12.
      {1.0f, -2, 77, base_cases + 12 * 13 + 90},
      // own construction vehicle, no layers: m = 1, C = 3.
      {2.5f, 0, 64, base_cases + 3 * 13 + 2 * 15},
      // five layers, the most there are profiles for: m = 6, C = 36.
      {1.0f, 5, 107, base_cases + 36 * 13 + 12 * 15},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.layers);
    test::crown_job();
    vesrel.construction_layer_thickness() = c.code;
    vesint.construction_layers = c.layers;
    build();
    EXPECT_EQ(qvdatas.loading_count, c.loadings);
    EXPECT_EQ(qvdatas.total_cases, c.total);
    EXPECT_EQ(static_cast<int>(engine_listing_order(construction_plan()).size()), c.loadings);
  }
}

// The base of a box as built: t + fh from the corner to the wall's face,
// tapering to t over the fillet's width fw, then t; at every member end,
// by where the node stands.  Box of the worked examples (t 0.2, fillets
// 0.15 high and 0.1 wide, faces 0.1 from the corners), its critical
// locations placed.
TEST(Properties, BoxBaseSlabAsBuilt) {
  test::box_job();
  ASSERT_TRUE(setnum(vesint.unit_type));
  critilocset();
  ASSERT_TRUE(setcam(vesint.unit_type));
  ASSERT_TRUE(setpro(vesint.unit_type));
  const float L = 1.2f, t = 0.2f, fh = 0.15f, fw = 0.1f;
  const auto thickness = [&](float x) {
    const float from_face = std::fmin(x, 2.0f - x) - 0.1f;
    if (from_face <= 0.0f) return t + fh;
    return from_face >= fw ? t : t + fh * (1.0f - from_face / fw);
  };
  const int n = vesint.total_nodes;
  int beyond = 0;
  for (int j = vesnum.side_end(4); j <= n; ++j) {
    SCOPED_TRACE(j);
    const int a = qvdatas.member_nodes(1, j), b = qvdatas.member_nodes(2, j);
    EXPECT_NEAR(ax(1, j), thickness(node_x(a)) * L, 1e-5);
    EXPECT_NEAR(ax(2, j), thickness(node_x(b)) * L, 1e-5);
    if (thickness(node_x(a)) == t && thickness(node_x(b)) == t) ++beyond;
  }
  // Between the fillet ends: nb - 1 members, two of them ending on the
  // critical nodes at 0.354 and 1.646.
  EXPECT_EQ(beyond, vesint.nodes_base - 1);
}

// The U with a drop-on slab: its right leg mirrors its left, the fillet
// running from the base's top face to its end, so the members at equal
// heights have equal sections.
TEST(Properties, UWithADropOnSlabHasMirroredLegs) {
  test::u_job(0);
  vesrel.leg_thickness_bottom = 150.0f;
  vesrel.haunch_height = 300.0f;
  vesrel.haunch_width = 30.0f;
  ASSERT_TRUE(setnum(vesint.unit_type));
  critilocset();
  ASSERT_TRUE(setcam(vesint.unit_type));
  ASSERT_TRUE(setpro(vesint.unit_type));
  const auto& se = vesnum.side_end;
  // Left leg members 1 .. se(2) - 1 run up; the right leg's run down from
  // se(3), the mirror of member j being se(4) - j.
  ASSERT_EQ(se(4) - se(3), se(2) - 1);
  for (int j = 1; j < se(2); ++j) {
    SCOPED_TRACE(j);
    const int m = se(4) - j;
    EXPECT_NEAR(node_y(j), node_y(m + 1), 1e-5);
    EXPECT_NEAR(ax(1, j), ax(2, m), 1e-6);
    EXPECT_NEAR(ax(2, j), ax(1, m), 1e-6);
    EXPECT_NEAR(iz(1, j), iz(2, m), 1e-8);
  }
  // The foot of each leg: t + fw up to the base's top face.
  EXPECT_NEAR(ax(1, 1), (0.2f + 0.1f) * 1.2f, 1e-5);
  EXPECT_NEAR(ax(2, se(4) - 1), (0.2f + 0.1f) * 1.2f, 1e-5);
}

}  // namespace
}  // namespace vk
