// Node numbering and coordinates of each unit type against geometry worked
// out by hand from the unit's dimensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "jobs.hpp"
#include "model/critilocset.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/getpre.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

using test::node_x;
using test::node_y;

void build() {
  ASSERT_TRUE(setnum(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
}

TEST(Numbering, CrownOfTheWorkedExample) {
  test::crown_job();
  build();
  EXPECT_EQ(vesint.total_nodes, 23);
  EXPECT_EQ(qvdatas.node_count, 23);
  EXPECT_EQ(qvdatas.member_count, 22);
  EXPECT_EQ(qvdatas.result_node_count, 23);
  const int ends[] = {1, 7, 17, 23, 24};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(vesnum.side_end(k), ends[k - 1]) << k;

  // Legs: (H - fh)/(nl - 1) = 1.05/4 up to the fillet, then H and the slab
  // centre line H + t/2.  Slab: leg centre line, fillet, six spaces of
  // (W - 2 fw)/6, fillet, leg centre line.  Right leg mirrors the left.
  struct P {
    int node;
    float x, y;
  };
  const P expected[] = {
      {1, 0, 0},          {2, 0, 0.2625f},    {3, 0, 0.525f},     {4, 0, 0.7875f},   {5, 0, 1.05f},
      {6, 0, 1.2f},       {7, 0, 1.3f},       {8, 0.1f, 1.3f},    {9, 0.2f, 1.3f},   {10, 0.2f + 1.6f / 6, 1.3f},
      {12, 1.0f, 1.3f},   {15, 1.8f, 1.3f},   {16, 1.9f, 1.3f},   {17, 2.0f, 1.3f},  {18, 2.0f, 1.2f},
      {19, 2.0f, 1.05f},  {20, 2.0f, 0.7875f}, {22, 2.0f, 0.2625f}, {23, 2.0f, 0.0f},
  };
  // Before the critical sections move nodes: renumber without locations.
  vesrel.critical_location.fill(0.0f);
  build();
  for (const P& p : expected) {
    EXPECT_NEAR(node_x(p.node), p.x, 1e-5) << "node " << p.node;
    EXPECT_NEAR(node_y(p.node), p.y, 1e-5) << "node " << p.node;
  }
  for (int i = 1; i <= 23; ++i) EXPECT_EQ(vesint.critical_section(i), 0);
  EXPECT_FLOAT_EQ(getpre.slab_span, 2.0f);

  // Side codes: the last node of a side carries its negated code.
  EXPECT_EQ(qvdatas.node_side(1), 1);
  EXPECT_EQ(qvdatas.node_side(7), -1);
  EXPECT_EQ(qvdatas.node_side(8), 2);
  EXPECT_EQ(qvdatas.node_side(17), -2);
  EXPECT_EQ(qvdatas.node_side(18), 3);
  EXPECT_EQ(qvdatas.node_side(23), -3);
  EXPECT_EQ(qvdatas.side_members(1, 4), 0);
}

TEST(Numbering, CrownCriticalSectionsMoveTheNearestNodes) {
  test::crown_job();
  ASSERT_TRUE(setnum(vesint.unit_type));
  critilocset();
  // e = m + ts - c - d/2 = 0.1 + 0.2 - 0.04 - 0.006 = 0.254.
  const float loc[] = {1.246f, 0.454f, 0.454f, 1.746f, 0.0f, 0.0f};
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(vesrel.critical_location(k), loc[k - 1], 1e-5) << k;
  ASSERT_TRUE(setcam(vesint.unit_type));
  // Half the leg (0.1) off the slab locations; the top reference H + t =
  // 1.4 less the leg locations gives heights 0.154 and 0.946.
  struct M {
    int node;
    float x, y;
  };
  const M moved[] = {{2, 0, 0.154f}, {4, 0, 0.946f}, {10, 0.354f, 1.3f}, {14, 1.646f, 1.3f},
                     {20, 2.0f, 0.946f}, {22, 2.0f, 0.154f}};
  int count = 0;
  for (int i = 1; i <= 23; ++i) count += vesint.critical_section(i);
  EXPECT_EQ(count, 6);
  for (const M& m : moved) {
    EXPECT_EQ(vesint.design_section(m.node), 1) << m.node;
    EXPECT_EQ(vesint.critical_section(m.node), 1) << m.node;
    EXPECT_NEAR(node_x(m.node), m.x, 1e-5) << m.node;
    EXPECT_NEAR(node_y(m.node), m.y, 1e-5) << m.node;
  }
  // The side distance follows the move: up the left leg, down the right.
  EXPECT_NEAR(vesnum.side_dist(2), 0.154f, 1e-5);
  EXPECT_NEAR(vesnum.side_dist(22), 1.3f - 0.154f, 1e-5);
}

// The legs' critical locations lie an effective depth of the leg from its
// support faces, the slabs' one of the slab: a leg cover of 80 mm against
// the slab's 40 mm takes 40 mm off the legs' d (200 - 80 - 6 = 114 mm for
// 154 mm) and moves each leg location 40 mm towards its face; the slab
// and base locations stay.  Worked examples (fillets 150 high, 100 wide,
// 200 mm walls and slabs, 12 mm bars, W 1.8 m, H 1.2 m):
//   crown  leg 1 = ts + H - d = 1.4 - 0.114,  leg 2 = ts + m + d = 0.3 + 0.114;
//   box    leg 1 = ts + H - (m + d),           leg 2 = ts + m + d;
//   U with a drop-on slab  leg 1 = tbs + d,    leg 2 = tbs + H - m - d,
//                          its slab's tb + d and tb + W - d from the edge;
//   pin-jointed box        leg 1 = ts + H - d,  leg 2 = ts + d.
// The crown's leg nodes then stand at hr - location = 1.4 - 1.286 = 0.114
// and 1.4 - 0.414 = 0.986 m, mirrored on the right leg.
TEST(Numbering, TheLegsCriticalLocationsTakeTheLegCover) {
  struct Case {
    const char* unit;
    void (*job)();
    float on_cover[6], on_leg_cover[6];
  };
  const Case cases[] = {
      {"crown", test::crown_job, {1.246f, 0.454f, 0.454f, 1.746f, 0, 0}, {1.286f, 0.414f, 0.454f, 1.746f, 0, 0}},
      {"box", test::box_job, {1.146f, 0.454f, 0.454f, 1.746f, 0.454f, 1.746f},
       {1.186f, 0.414f, 0.454f, 1.746f, 0.454f, 1.746f}},
      {"U with a drop-on slab", [] { test::u_job(0); }, {0.354f, 1.146f, 0.354f, 1.846f, 0.454f, 1.746f},
       {0.314f, 1.186f, 0.354f, 1.846f, 0.454f, 1.746f}},
      // No fillets in its model: the slab's d from the legs' inner faces,
      // tl + ts - c - d/2 = 0.2 + 0.154; the legs' from their feet and tops,
      // leg 1 = ts + H - d, leg 2 = ts + d (heights d and H - d).
      {"pin-jointed box", test::pin_job, {1.246f, 0.354f, 0.354f, 1.846f, 0, 0},
       {1.286f, 0.314f, 0.354f, 1.846f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    for (float leg_cover : {40.0f, 80.0f}) {
      c.job();
      vesrel.leg_cover = leg_cover;
      ASSERT_TRUE(setnum(vesint.unit_type));
      critilocset();
      const float* loc = leg_cover == 40.0f ? c.on_cover : c.on_leg_cover;
      for (int k = 1; k <= 6; ++k) EXPECT_NEAR(vesrel.critical_location(k), loc[k - 1], 1e-5) << leg_cover << " " << k;
    }
  }
  // The crown's leg nodes move with them.
  test::crown_job();
  vesrel.leg_cover = 80.0f;
  ASSERT_TRUE(setnum(vesint.unit_type));
  critilocset();
  ASSERT_TRUE(setcam(vesint.unit_type));
  const float heights[][2] = {{2, 0.114f}, {4, 0.986f}, {20, 0.986f}, {22, 0.114f}};
  for (const auto& h : heights) {
    const int node = static_cast<int>(h[0]);
    EXPECT_EQ(vesint.critical_section(node), 1) << node;
    EXPECT_NEAR(node_y(node), h[1], 1e-5) << node;
  }
  EXPECT_NEAR(node_x(10), 0.354f, 1e-5);  // the slab's stay
  EXPECT_NEAR(node_x(14), 1.646f, 1e-5);
}

TEST(Numbering, CrownWithFilletAsWideAsTheSpanLosesTheFilletNodes) {
  test::crown_job();
  vesrel.fillet_width = 1800.0f;
  build();
  EXPECT_EQ(vesint.total_nodes, 21);
  // Slab nodes from the leg centre line (0.1) at W/(ns - 1) = 0.3.
  const int k4 = vesnum.key_node(4);
  for (int j = 1; j <= 5; ++j)
    EXPECT_NEAR(vesnum.side_dist(k4 + j), 0.1f + 0.3f * static_cast<float>(j), 1e-5) << j;
}

TEST(Numbering, BoxRing) {
  test::box_job();
  build();
  // n = 2 nl + ns + nb + 2f + 10.
  EXPECT_EQ(vesint.total_nodes, 36);
  EXPECT_EQ(qvdatas.member_count, 36);
  EXPECT_EQ(qvdatas.result_node_count, 37);
  EXPECT_EQ(vesnum.side_end(5), 37);
  EXPECT_FLOAT_EQ(vesnum.side_dist(1), 0.0f);
  EXPECT_NEAR(vesnum.side_dist(36), 1.8f + 0.1f, 1e-6);  // K19 = W + tk/2
  // Corners of the centre-line frame: W + tk wide, H + t high.
  EXPECT_NEAR(node_x(vesnum.side_end(2)), 0.0f, 1e-6);
  EXPECT_NEAR(node_y(vesnum.side_end(2)), 1.4f, 1e-6);
  EXPECT_NEAR(node_x(vesnum.side_end(3)), 2.0f, 1e-6);
  EXPECT_NEAR(node_y(vesnum.side_end(4)), 0.0f, 1e-6);
  EXPECT_NEAR(node_x(vesnum.side_end(4)), 2.0f, 1e-6);
  // The last member closes the ring on node 1, whose coordinates repeat.
  EXPECT_EQ(qvdatas.member_nodes(1, 36), 36);
  EXPECT_EQ(qvdatas.member_nodes(2, 36), 1);
  EXPECT_FLOAT_EQ(node_x(37), node_x(1));
  EXPECT_FLOAT_EQ(node_y(37), node_y(1));
  EXPECT_NEAR(node_x(36), 0.1f, 1e-5);  // W + tk - (W + tk/2)
  EXPECT_EQ(qvdatas.side_members(1, 4), vesnum.side_end(4));
  EXPECT_EQ(qvdatas.side_members(2, 4), 36);
}

TEST(Numbering, PinJointedBoxOnItsGrid) {
  test::pin_job();
  build();
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(vesnum.key_node(k), 4) << k;
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(vesnum.key_node(k), 9) << k;
  EXPECT_EQ(vesint.total_nodes, 12);
  EXPECT_EQ(qvdatas.member_count, 11);
  EXPECT_EQ(qvdatas.result_node_count, 13);
  // Legs at H/(nl - 1) = 0.4, slab at (W + tk)/(ns - 1) = 0.4, but for the
  // midspan: the even count puts no node there, and of the two nodes 0.2 m
  // either side the first, node 6, moves onto it.  The legs, each a simple
  // span between its pins, likewise: the lower of the two nodes either side
  // of their mid-height, 0.6 m, moves onto it (node 2, and node 11 on the
  // right leg).
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(node_x(i), 0.0f, 1e-6);
    EXPECT_NEAR(node_y(i), i == 2 ? 0.6f : 0.4f * static_cast<float>(i - 1), 1e-5);
  }
  EXPECT_NEAR(node_y(10), 0.8f, 1e-5);
  EXPECT_NEAR(node_y(11), 0.6f, 1e-5);
  EXPECT_NEAR(node_x(11), 2.0f, 1e-5);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_NEAR(node_x(4 + j), j == 2 ? 1.0f : 0.4f * static_cast<float>(j), 1e-5);
    EXPECT_NEAR(node_y(4 + j), 1.2f, 1e-6);
  }
  EXPECT_NEAR(node_x(12), 2.0f, 1e-5);
  EXPECT_NEAR(node_y(12), 0.0f, 1e-5);
}

TEST(Numbering, UnitsOnABaseCloseOnNodeOne) {
  for (int alternate : {0, 1}) {
    SCOPED_TRACE(alternate);
    test::u_job(alternate);
    build();
    const int n = vesint.total_nodes;
    // crown on a base slab: 2 nl + ns + 2f + nb + 2; U: 2 nl + ns + nb + 4.
    EXPECT_EQ(n, alternate == 1 ? 10 + 7 + 2 + 7 + 2 : 10 + 7 + 7 + 4);
    EXPECT_EQ(qvdatas.member_count, n);
    EXPECT_EQ(qvdatas.member_nodes(2, n), 1);
    // The base ends where node 1 stands, and its last node lies one base
    // spacing before it.
    EXPECT_NEAR(node_y(n), 0.0f, 1e-6);
    EXPECT_LT(node_x(n), node_x(vesnum.side_end(4)));
    EXPECT_GT(node_x(n), node_x(1));
    // Both feet on the base line, the legs W + tl apart.
    EXPECT_NEAR(node_x(vesnum.side_end(4)) - node_x(1), 2.0f, 1e-5);
  }
}

TEST(Numbering, RepeatsAndRefusals) {
  test::crown_job();
  build();
  const Vesnum first = vesnum;
  build();
  EXPECT_EQ(vesnum.side_dist, first.side_dist);
  EXPECT_EQ(vesnum.key_node, first.key_node);

  // More nodes than the arrays hold (also counts so large that their sum
  // would wrap round in int, as a damaged work file can hold), a single node
  // on a side, more than five construction layers, of either sign (the
  // least integer too, which has no negation in int): refused with a
  // message, nothing written.
  struct Case {
    int legs, slab, layers;
  };
  for (const Case c : {Case{100, 100, 0}, Case{2147483646, 7, 0}, Case{5, 2147483647, 0}, Case{1, 7, 0}, Case{5, 1, 0},
                       Case{5, 7, 6}, Case{5, 7, -6}, Case{5, 7, std::numeric_limits<int>::min()}}) {
    test::ScriptedUi ui;
    test::crown_job();
    vesint.nodes_legs = c.legs;
    vesint.nodes_slab = c.slab;
    vesint.construction_layers = c.layers;
    vesint.total_nodes = 7;
    EXPECT_FALSE(setnum(vesint.unit_type));
    EXPECT_FALSE(setcam(vesint.unit_type));
    EXPECT_EQ(ui.errors().size(), 1u);
    EXPECT_EQ(vesint.total_nodes, 7);
  }
}

// The base of a box is numbered from the right foot (se(4)) to the left:
// every base node's side distance is the base's length to it from there,
// the moved ones too, and the fillets end where they are built, fw from
// each face.  Box of the worked examples: the legs' centre lines 2.0 m
// apart, faces at 0.1 and 1.9, fillets 100 mm wide; the base locations
// 0.454 and 1.746 less half the leg give 0.354 and 1.646.
// Whether every side's nodes stand in order along it, each further from
// the side's start than the node before (the corner that starts a side
// holds the distance of the side before).
bool sides_in_order() {
  const int n = vesint.total_nodes;
  for (int k = 1; k <= 4; ++k) {
    const int first = vesnum.side_end(k), last = std::min(vesnum.side_end(k + 1), n);
    if (first + 1 <= last && !(vesnum.side_dist(first + 1) > 0.0f)) return false;
    for (int i = first + 2; i <= last; ++i)
      if (!(vesnum.side_dist(i) > vesnum.side_dist(i - 1))) return false;
  }
  return true;
}

// The least distance between two nodes numbered next to each other along
// a side.
float least_step() {
  const int n = vesint.total_nodes;
  float least = 1.0e9f;
  for (int k = 1; k <= 4; ++k) {
    const int first = vesnum.side_end(k), last = std::min(vesnum.side_end(k + 1), n);
    for (int i = first + 1; i <= last; ++i)
      least = std::min(least, std::fabs(vesnum.side_dist(i) - (i == first + 1 ? 0.0f : vesnum.side_dist(i - 1))));
  }
  return least;
}

// Fillets and haunches as large as each field allows, against the unit:
// the worked crown (H 1.2 m, W 1.8 m, fillets 150 high), as a box, a U and
// a crown on a base.  A leg keeps a straight length of at least 1 mm under
// its fillet (a box's between its two fillets: H - 2 fh), a slab between its
// fillets (W - 2 fw) where the numbering places them, and a haunch starts
// no lower than the foot (fh + hh <= H); a unit without is refused naming
// the fields, whose numbering would fold the member back on itself.
TEST(Numbering, FilletsAndHaunchesLargerThanTheUnitAreRefusedNamingTheFields) {
  struct Case {
    const char* name;
    void (*set)();
    std::string refusal;  // empty: numbered
    bool in_order;        // the numbering's sides, numbered regardless
  };
  const std::string legs = " with the Height (base to u/s) (m) 1.2: the legs keep no straight length beside their "
                           "fillets; the fillet height must be at most 1196 mm";
  const Case cases[] = {
      {"crown, a millimetre of leg a step", [] { vesrel.fillet_height = 1196.0f; }, "", true},
      {"crown, 1 mm of leg for 5 nodes", [] { vesrel.fillet_height = 1199.0f; },
       "Fillet height (mm) is 1199 with the Height (base to u/s) (m) 1.2: each leg keeps 1 mm of straight length "
       "beside its fillet for its 5 nodes, less than a millimetre between each two; the fillet height must be at "
       "most 1196 mm, or the Number of nodes along legs at most 2",
       true},
      {"crown, 2 mm of leg for 41 nodes",
       [] {
         vesrel.fillet_height = 1198.0f;
         vesint.nodes_legs = 41;
       },
       "Fillet height (mm) is 1198 with the Height (base to u/s) (m) 1.2: each leg keeps 2 mm of straight length "
       "beside its fillet for its 41 nodes, less than a millimetre between each two; the fillet height must be at "
       "most 1160 mm, or the Number of nodes along legs at most 3",
       true},
      {"crown, half a millimetre", [] { vesrel.fillet_height = 1199.5f; }, "Fillet height (mm) is 1199.5" + legs,
       true},
      {"crown, fillet the leg's height", [] { vesrel.fillet_height = 1200.0f; }, "Fillet height (mm) is 1200" + legs,
       false},
      {"crown, fillet past the foot", [] { vesrel.fillet_height = 1300.0f; }, "Fillet height (mm) is 1300" + legs,
       false},
      {"crown, haunch from the foot",
       [] {
         vesrel.haunch_height = 1050.0f;
         vesrel.haunch_width = 50.0f;
       },
       "", true},
      {"crown, haunch a millimetre a step from the foot",
       [] {
         vesrel.haunch_height = 1046.0f;
         vesrel.haunch_width = 50.0f;
       },
       "", true},
      {"crown, 3 mm of leg below its haunch for 5 nodes",
       [] {
         vesrel.haunch_height = 1047.0f;
         vesrel.haunch_width = 50.0f;
       },
       "Fillet height (mm) 150 and Leg haunch height (mm) 1047 with the Height (base to u/s) (m) 1.2: each leg keeps "
       "3 mm of straight length below its haunch for its 5 nodes, less than a millimetre between each two; the "
       "fillet and haunch heights together must be at most 1196 mm, or the Number of nodes along legs at most 4",
       true},
      {"crown, a haunch 2 mm high", [] {
         vesrel.haunch_height = 2.0f;
         vesrel.haunch_width = 50.0f;
       },
       "", true},
      {"crown, a haunch 1.5 mm high",
       [] {
         vesrel.haunch_height = 1.5f;
         vesrel.haunch_width = 50.0f;
       },
       "Leg haunch height (mm) is 1.5: the haunch's start, middle and end are nodes of the frame and need a "
       "millimetre between each two; the leg haunch height must be at least 2 mm, or 0 for none",
       true},
      {"crown, haunch below the foot",
       [] {
         vesrel.haunch_height = 1100.0f;
         vesrel.haunch_width = 50.0f;
       },
       "Fillet height (mm) 150 and Leg haunch height (mm) 1100 come to 1250 mm, more than the Height (base to u/s) "
       "(m) 1.2: the haunch would start below the foot of the legs; together they must be at most 1200 mm",
       true},
      {"crown, haunch height without a width", [] { vesrel.haunch_height = 1100.0f; }, "", true},
      {"crown, a millimetre of slab a step", [] { vesrel.fillet_width = 897.0f; }, "", true},
      {"crown, 1 mm of slab for 7 nodes", [] { vesrel.fillet_width = 899.5f; },
       "Fillet width (mm) is 899.5 with the Width between fillets (m) 1.8: the top slab keeps 1 mm of straight "
       "length between its fillets for its 7 nodes, less than a millimetre between each two; the fillet width must "
       "be at most 897 mm, or the Number of nodes along slab at most 2",
       true},
      {"crown, fillets meeting at midspan", [] { vesrel.fillet_width = 900.0f; },
       "Fillet width (mm) is 900 with the Width between fillets (m) 1.8: the fillets at either end leave the top "
       "slab no straight length between them; the fillet width must be at most 897 mm",
       false},
      {"crown, fillets overlapping", [] { vesrel.fillet_width = 1799.0f; },
       "Fillet width (mm) is 1799 with the Width between fillets (m) 1.8: the fillets at either end leave the top "
       "slab no straight length between them; the fillet width must be at most 897 mm",
       false},
      {"crown, fillet as wide as the span: none on the slab", [] { vesrel.fillet_width = 1800.0f; }, "", true},
      {"box, a millimetre a step between its fillets",
       [] {
         test::box_job();
         vesrel.fillet_height = 598.0f;
       },
       "", true},
      {"box, 1 mm between its fillets for 5 nodes",
       [] {
         test::box_job();
         vesrel.fillet_height = 599.5f;
       },
       "Fillet height (mm) is 599.5 with the Height (base to u/s) (m) 1.2: each leg keeps 1 mm of straight length "
       "between its fillets for its 5 nodes, less than a millimetre between each two; the fillet height must be at "
       "most 598 mm, or the Number of nodes along legs at most 2",
       true},
      {"box, 30 mm of base for 41 nodes",
       [] {
         test::box_job();
         vesrel.fillet_width = 885.0f;
         vesint.nodes_base = 41;
       },
       "Fillet width (mm) is 885 with the Width between fillets (m) 1.8: the base slab keeps 30 mm of straight "
       "length between its fillets for its 41 nodes, less than a millimetre between each two; the fillet width must "
       "be at most 880 mm, or the Number of nodes along base at most 31",
       true},
      // A haunch that reaches within a millimetre of the foot is no node of
      // the frame, and the leg's 19 nodes spread over the 10.8 mm beside the
      // fillet; a fillet low enough for them brings the 10 mm haunch's start
      // back above the foot, and then they must fit below it: 1200 - 10 - 18
      // = 1172 mm (1182 mm left 8 mm below the haunch and was refused again).
      {"crown, haunch to the foot, 10.8 mm beside the fillet for 19 nodes",
       [] {
         vesrel.fillet_height = 1189.2f;
         vesrel.haunch_height = 10.0f;
         vesrel.haunch_width = 50.0f;
         vesint.nodes_legs = 19;
       },
       "Fillet height (mm) is 1189.2 with the Height (base to u/s) (m) 1.2: each leg keeps 10.8 mm of straight "
       "length beside its fillet for its 19 nodes, less than a millimetre between each two; the fillet height must "
       "be at most 1172 mm, or the Number of nodes along legs at most 11",
       true},
      {"crown, haunch to the foot, the fillet told",
       [] {
         vesrel.fillet_height = 1172.0f;
         vesrel.haunch_height = 10.0f;
         vesrel.haunch_width = 50.0f;
         vesint.nodes_legs = 19;
       },
       "", true},
      // Both of a box's slabs keep the stretch between its fillets: the
      // count said is the one both must keep (the base's 20 left the
      // slab's 22 over the 19 mm's 20 nodes, and the job refused again).
      {"box, 19 mm of slab and base for 22 and 25 nodes",
       [] {
         test::box_job();
         vesrel.fillet_width = 890.5f;
         vesint.nodes_slab = 22;
         vesint.nodes_base = 25;
       },
       "Fillet width (mm) is 890.5 with the Width between fillets (m) 1.8: the base slab keeps 19 mm of straight "
       "length between its fillets for its 25 nodes, less than a millimetre between each two; the fillet width must "
       "be at most 888 mm, or the Number of nodes along base and the Number of nodes along slab each at most 20",
       true},
      {"box, 19 mm of slab and base for the 20 nodes each is told",
       [] {
         test::box_job();
         vesrel.fillet_width = 890.5f;
         vesint.nodes_slab = 20;
         vesint.nodes_base = 20;
       },
       "", true},
      {"box, fillets meeting",
       [] {
         test::box_job();
         vesrel.fillet_height = 600.0f;
       },
       "Fillet height (mm) is 600 with the Height (base to u/s) (m) 1.2: the fillets at the top and the foot of each "
       "leg leave it no straight length between them; the fillet height must be at most 598 mm",
       false},
      {"box, fillets meeting across both slabs",
       [] {
         test::box_job();
         vesrel.fillet_width = 900.0f;
       },
       "Fillet width (mm) is 900 with the Width between fillets (m) 1.8: the fillets at either end leave the top "
       "and base slabs no straight length between them; the fillet width must be at most 897 mm",
       false},
      {"box, fillet as wide as the span: the base keeps it",
       [] {
         test::box_job();
         vesrel.fillet_width = 1800.0f;
       },
       "Fillet width (mm) is 1800 with the Width between fillets (m) 1.8: the fillets at either end leave the base "
       "slab no straight length between them; the fillet width must be at most 897 mm",
       false},
      {"U, fillets meeting across the base",
       [] {
         test::u_job(0);
         vesrel.fillet_width = 900.0f;
       },
       "Fillet width (mm) is 900 with the Width between fillets (m) 1.8: the fillets at either end leave the base "
       "slab no straight length between them; the fillet width must be at most 897 mm",
       false},
      {"U, fillet the leg's height",
       [] {
         test::u_job(0);
         vesrel.fillet_height = 1200.0f;
       },
       "Fillet height (mm) is 1200" + legs, false},
      {"crown on a base, fillets meeting on the top slab",
       [] {
         test::u_job(1);
         vesrel.fillet_width = 900.0f;
       },
       "Fillet width (mm) is 900 with the Width between fillets (m) 1.8: the fillets at either end leave the top "
       "slab no straight length between them; the fillet width must be at most 897 mm",
       false},
      {"pin-jointed box, on its grid",
       [] {
         test::pin_job();
         vesrel.fillet_height = 1300.0f;
       },
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedUi ui;
    test::crown_job();
    c.set();
    EXPECT_EQ(unit_shape_problem(), c.refusal);
    ASSERT_TRUE(setnum(vesint.unit_type));
    if (vesint.unit_type != 4) {
      EXPECT_EQ(sides_in_order(), c.in_order);
      // What is numbered stands a millimetre apart, as the deck's tenths
      // of one can write it.
      if (c.refusal.empty()) {
        EXPECT_GE(least_step(), 0.001f - 1.0e-6f);
      }
    }
  }
}

// The largest fillet a refusal names, typed as the dialog takes it (to a
// thousandth of a millimetre, kept in single precision), is accepted, and a
// thousandth more is not.  Each stretch below is exactly a millimetre a
// step by hand: a box 299.6 mm wide under 100.3 mm fillets keeps 99 mm for
// the 99 steps of its 100 slab nodes; a crown 289.6 mm high under a 200.6 mm
// fillet keeps 89 mm for its 90 leg nodes; a U 127 mm high under a 13.3 mm
// fillet and a 34.7 mm haunch keeps 79 mm below the haunch for its 80 leg
// nodes.  100.3, 200.6, 13.3 and 34.7 are each a little over their decimal in
// single precision, so the stretch came to a few millionths of a millimetre
// short of its steps.
TEST(Numbering, TheLargestFilletARefusalNamesIsAcceptedWhenTyped) {
  struct Case {
    const char* name;
    void (*job)();
    float extra;  // mm added to the fillet the refusal names
    bool accepted;
  };
  const auto box = [] {
    test::box_job();
    vesrel.width = 0.2996f;
    vesint.nodes_slab = 100;
    vesrel.fillet_width = 100.3f;
  };
  const auto crown = [] {
    test::crown_job();
    vesrel.height = 0.2896f;
    vesint.nodes_legs = 90;
    vesrel.fillet_height = 200.6f;
  };
  const auto u = [] {
    test::u_job(0);
    vesrel.height = 0.127f;
    vesint.nodes_legs = 80;
    vesrel.fillet_height = 13.3f;
    vesrel.haunch_height = 34.7f;
    vesrel.haunch_width = 25.0f;
  };
  const Case cases[] = {
      {"box, slab fillets", box, 0.0f, true},      {"box, slab fillets a thousandth wider", box, 0.001f, false},
      {"crown, leg fillet", crown, 0.0f, true},    {"crown, leg fillet a thousandth higher", crown, 0.001f, false},
      {"U, fillet and haunch", u, 0.0f, true},     {"U, fillet a thousandth higher", u, 0.001f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScriptedUi ui;
    c.job();
    if (vesint.unit() == UnitType::box)
      vesrel.fillet_width += c.extra;
    else
      vesrel.fillet_height += c.extra;
    EXPECT_EQ(unit_shape_problem().empty(), c.accepted) << unit_shape_problem();
    if (!c.accepted) continue;
    ASSERT_TRUE(setnum(vesint.unit_type));
    EXPECT_GE(least_step(), 0.001f - 1.0e-6f);
  }
}

TEST(Numbering, BoxBaseNodesKeepTheirSideDistancesAndFillets) {
  for (int nodes_base : {7, 3}) {
    SCOPED_TRACE(nodes_base);
    test::ScriptedUi ui;
    test::box_job();
    vesint.nodes_base = nodes_base;
    ASSERT_TRUE(setnum(vesint.unit_type));
    critilocset();
    ASSERT_TRUE(setcam(vesint.unit_type));
    const auto& se = vesnum.side_end;
    const int n = vesint.total_nodes;
    const float right = node_x(se(4));
    ASSERT_NEAR(right, 2.0f, 1e-6);
    for (int i = se(4) + 1; i <= n; ++i) EXPECT_NEAR(vesnum.side_dist(i), right - node_x(i), 1e-5) << i;
    // Face and fillet end at each wall stay.
    EXPECT_NEAR(node_x(se(4) + 1), 1.9f, 1e-5);
    EXPECT_NEAR(node_x(se(4) + 2), 1.8f, 1e-5);
    EXPECT_NEAR(node_x(n - 1), 0.2f, 1e-5);
    EXPECT_NEAR(node_x(n), 0.1f, 1e-5);
    // The nodes run right to left.
    for (int i = se(4) + 1; i <= n; ++i) EXPECT_LT(node_x(i), node_x(i - 1)) << i;
    if (nodes_base == 7) {
      // Interior nodes 1.8 - j 1.6/6: 0.4667 moves to 0.354, 1.5333 to 1.646.
      EXPECT_NEAR(node_x(se(4) + 3), 1.646f, 1e-5);
      EXPECT_NEAR(node_x(n - 2), 0.354f, 1e-5);
      EXPECT_EQ(vesint.critical_section(se(4) + 3), 1);
      EXPECT_EQ(vesint.critical_section(n - 2), 1);
      EXPECT_TRUE(ui.messages.empty());
    } else {
      // One free node between the fillets: the first location takes it; the
      // second lies between it and the fillet's end, which stays, and is said
      // once with the count that gives it a node (4: free nodes at 1.267
      // and 0.733 m, one for each), though the model is built again.  The
      // midspan, 1.0 m, then has no node either: said once, with the count
      // that leaves one for it after both locations (5: 1.4, 1.0 and 0.6 m).
      ASSERT_TRUE(setcam(vesint.unit_type));
      EXPECT_NEAR(node_x(se(4) + 3), 0.354f, 1e-5);
      EXPECT_NEAR(node_x(se(4) + 2), 1.8f, 1e-5);
      ASSERT_EQ(ui.messages.size(), 2u);
      EXPECT_EQ(ui.messages[1].caption, "Midspan");
      EXPECT_EQ(ui.messages[1].text, "The base's midspan, 1.000 m, has no node: it lies between the base's node " +
                                         std::to_string(se(4) + 3) + " at 0.354 m and node " +
                                         std::to_string(se(4) + 2) +
                                         " at 1.800 m, neither of which can move onto it (a fillet's, haunch's or "
                                         "wall's end, or a node on a critical location), and its sagging moment is "
                                         "read at them; add base nodes: with 5 or more (Section, \"Number of nodes "
                                         "along base\") a node takes it.");
      EXPECT_EQ(ui.messages[0].caption, "Critical locations");
      EXPECT_EQ(ui.messages[0].text.rfind("Critical location 6, 1.646 m, lies between the base's node " +
                                              std::to_string(se(4) + 3) + " at 0.354 m and node " +
                                              std::to_string(se(4) + 2) + " at 1.800 m, neither of which",
                                          0),
                0u)
          << ui.messages[0].text;
      EXPECT_NE(ui.messages[0].text.find("add base nodes: with 4 or more (Section, \"Number of nodes along base\")"),
                std::string::npos)
          << ui.messages[0].text;
    }
    // The slab, numbered left to right, measures from its left corner.
    for (int i = se(2) + 1; i <= se(3); ++i) EXPECT_NEAR(vesnum.side_dist(i), node_x(i), 1e-5) << i;
    // The legs' fillets too end fh = 0.15 from the slabs' faces (0.1 and
    // 1.3 up the left leg).
    EXPECT_NEAR(node_y(3), 0.25f, 1e-5);
    EXPECT_NEAR(node_y(se(2) - 2), 1.15f, 1e-5);
  }
}

// A critical location is taken by the free node next to it that reaches it
// without passing a neighbour, whichever of the two that is: the
// pin-jointed box of the worked examples (3.2 m between the legs' centre
// lines, 7 slab nodes every 0.533 m, no fillet) keeps a crown's location 3
// of 0.454 m, 0.354 m from the leg's centre line, which the first free node
// (0.533 m) takes; the slab's nodes stay in order.  A position off the slab
// altogether is said once, however often the model is built.
TEST(Numbering, PositionTakenByTheFreeNodeNextToIt) {
  test::ScriptedUi ui;
  test::pin_job();
  vesint.nodes_slab = 7;
  vesrel.width = 3.0f;
  ASSERT_TRUE(setnum(vesint.unit_type));
  vesrel.critical_location.fill(0.0f);
  vesrel.critical_location(3) = 0.454f;
  ASSERT_TRUE(setcam(vesint.unit_type));
  const auto& se = vesnum.side_end;
  for (int i = se(2) + 1; i <= se(3); ++i) {
    const float want = i == se(2) + 1 ? 0.354f : 3.2f * static_cast<float>(i - se(2)) / 6.0f;
    EXPECT_NEAR(node_x(i), want, 1e-5) << i;
    EXPECT_EQ(vesint.critical_section(i), i == se(2) + 1 ? 1 : 0) << i;
  }
  EXPECT_EQ(vesint.design_section(se(2) + 1), 1);
  EXPECT_TRUE(ui.messages.empty());
  vesrel.critical_location(3) = 0.0f;
  vesrel.critical_location(4) = 3.5f;
  ASSERT_TRUE(setcam(vesint.unit_type));
  ASSERT_TRUE(setcam(vesint.unit_type));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, "info");
  EXPECT_EQ(ui.messages[0].text.rfind("Critical location 4, 3.400 m, lies outside the slab, which runs from 0.000 to "
                                      "3.200 m",
                                      0),
            0u)
      << ui.messages[0].text;
  EXPECT_NEAR(node_x(se(3) - 1), 3.2f * 5.0f / 6.0f, 1e-5);
}

// Two leg heights nearer the same free node: the pin-jointed box's legs
// (1.2 m, 4 nodes every 0.4 m) take heights of 0.7 and 0.9 m, the first on
// the node at 0.4 m, the second on the node at 0.8 m, rather than the first
// taking the node at 0.8 m and leaving the second without one; both legs
// alike.  The legs' mid-height, 0.6 m, is then left without a node, 0.1 m
// from the nearest: said once for both legs.
TEST(Numbering, TwoLocationsShareTheFreeNodesBetweenThem) {
  test::ScriptedUi ui;
  test::pin_job();
  vesrel.height = 1.2f;
  ASSERT_TRUE(setnum(vesint.unit_type));
  const float top = vesrel.height + vesrel.top_slab_thickness / 1000.0f;
  vesrel.critical_location.fill(0.0f);
  vesrel.critical_location(1) = top - 0.7f;
  vesrel.critical_location(2) = top - 0.9f;
  ASSERT_TRUE(setcam(vesint.unit_type));
  const auto& se = vesnum.side_end;
  EXPECT_NEAR(node_y(2), 0.7f, 1e-5);
  EXPECT_NEAR(node_y(3), 0.9f, 1e-5);
  EXPECT_NEAR(node_y(se(4) - 1), 0.7f, 1e-5);
  EXPECT_NEAR(node_y(se(4) - 2), 0.9f, 1e-5);
  for (int i : {2, 3, se(4) - 1, se(4) - 2}) EXPECT_EQ(vesint.critical_section(i), 1) << i;
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Midspan");
  EXPECT_EQ(ui.messages[0].text.rfind("The left leg's mid-height, 0.600 m, has no node: it lies between the left "
                                      "leg's node 1 at 0.000 m and node 2 at 0.700 m, neither of which can move onto it", 0), 0u)
      << ui.messages[0].text;
}

// A leg tapered from 150 mm at the foot to 250 mm at the top: its centre
// line leans 0.05 m over the 1.05 m up to the fillet, and a leg node moved
// onto a height (0.3 m) stays on it, on both legs (the feet 2.15 m apart).
TEST(Numbering, AMovedLegNodeKeepsToTheTaperedLegsCentreLine) {
  test::ScriptedUi ui;
  test::crown_job();
  vesrel.leg_thickness_bottom = 150.0f;
  vesrel.leg_thickness_top = 250.0f;
  ASSERT_TRUE(setnum(vesint.unit_type));
  vesrel.critical_location.fill(0.0f);
  vesrel.critical_location(1) = vesrel.height + vesrel.top_slab_thickness / 1000.0f - 0.3f;
  ASSERT_TRUE(setcam(vesint.unit_type));
  const float lean = 0.05f / 1.05f;
  ASSERT_NEAR(node_x(23), 2.15f, 1e-5);
  EXPECT_NEAR(node_y(2), 0.3f, 1e-6);
  EXPECT_NEAR(node_x(2), lean * 0.3f, 1e-6);
  EXPECT_NEAR(node_x(3), lean * 0.525f, 1e-6);  // one not moved
  EXPECT_NEAR(node_y(22), 0.3f, 1e-6);
  EXPECT_NEAR(node_x(22), 2.15f - lean * 0.3f, 1e-5);
  EXPECT_TRUE(ui.messages.empty());
}

// The crown of the worked examples: its slab's fillets end at 0.2 and 1.8 m
// from the left leg's centre line (nodes 9 and 15), the legs' faces stand
// at 0.1 and 1.9 (8 and 16), free nodes every 0.2667 m between.  Fillet
// ends, faces and corners never move: a position just past a fillet's end
// moves the free node beyond it; one within a millimetre of a kept node
// marks that node where it stands; one within the fillet, or between a
// kept node and a node another location took, is said, the latter with
// the slab node count that gives it a node.  The legs' heights likewise:
// one within the top fillet (above 1.05 m) is said, never marked on a
// lower node.
TEST(Numbering, LocationsNextToKeptNodes) {
  struct Case {
    const char* what;
    float loc3, loc4;  // from the edge; less half the leg (0.1) on the slab
    float loc1;        // from the top (1.4 m above the feet)
    int moved;         // the node on location 3, 0 for none
    float at;          // where it then stands
    const char* said;  // the start of the notice's reason, or ""
  };
  const Case cases[] = {
      {"just past the fillet's end", 0.315f, 0.0f, 0.0f, 10, 0.215f, ""},
      {"on the fillet's end", 0.3005f, 0.0f, 0.0f, 9, 0.2f, ""},
      {"within the fillet", 0.25f, 0.0f, 0.0f, 0, 0.0f,
       "Critical location 3, 0.150 m, lies within a fillet, haunch or wall, between the slab's node 8 at 0.100 m "
       "and node 9 at 0.200 m"},
      {"between the fillet's end and a taken node", 0.32f, 0.31f, 0.0f, 10, 0.22f,
       "Critical location 4, 0.210 m, lies between the slab's node 9 at 0.200 m and node 10 at 0.220 m"},
      {"a leg height within the top fillet", 0.0f, 0.0f, 0.3f, 0, 0.0f,
       "Critical location 1, 1.100 m, lies within a fillet, haunch or wall, between the left leg's node 5 at "
       "1.050 m and node 6 at 1.200 m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScriptedUi ui;
    test::crown_job();
    ASSERT_TRUE(setnum(vesint.unit_type));
    vesrel.critical_location.fill(0.0f);
    vesrel.critical_location(3) = c.loc3;
    vesrel.critical_location(4) = c.loc4;
    vesrel.critical_location(1) = c.loc1;
    ASSERT_TRUE(setcam(vesint.unit_type));
    for (const auto& [node, x] : {std::pair{8, 0.1f}, {9, 0.2f}, {15, 1.8f}, {16, 1.9f}})
      EXPECT_NEAR(node_x(node), x, 1e-6) << node;
    for (int i = 1; i < 23; ++i) EXPECT_EQ(vesint.critical_section(i), i == c.moved ? 1 : 0) << i;
    if (c.moved > 0) {
      EXPECT_NEAR(node_x(c.moved), c.at, 1e-6);
    }
    for (int i = 8; i < 17; ++i) EXPECT_LT(node_x(i), node_x(i + 1)) << i;
    for (int i = 1; i < 7; ++i) EXPECT_LT(node_y(i), node_y(i + 1)) << i;
    if (*c.said == '\0') {
      EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    } else {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text.rfind(c.said, 0), 0u) << ui.messages[0].text;
    }
  }
}

// A leg haunch (300 mm high, 100 wide, on legs 200 mm thick at the foot
// and 300 at the fillet) puts two nodes on each leg of a crown, a crown on a
// base slab and a U: where the haunch starts (the leg's own thickness
// ends), kept as a key node is, and one midway up the haunch.  The leg's
// counted nodes stand evenly from its free end to the haunch's start: on
// the 1.2 m leg with 150 mm fillets over 1.2 - 0.15 - 0.3 = 0.75 m.  A
// haunch without a width, or reaching down to the leg's end, adds none.
TEST(Numbering, ALegHaunchStartsAtANodeOfEachLeg) {
  struct C {
    const char* what;
    int alternate;  // -1 the crown, 1 the crown on a base slab, 0 the U
    int legs;
    float height, width;  // the haunch, mm
    int total;
    bool haunched;  // its start and middle nodes on each leg
  };
  const C cases[] = {
      {"crown", -1, 5, 300.0f, 100.0f, 2 * 5 + 7 + 2 + 4 + 4, true},
      {"crown, 9 leg nodes", -1, 9, 300.0f, 100.0f, 2 * 9 + 7 + 2 + 4 + 4, true},
      {"crown on a base slab", 1, 5, 300.0f, 100.0f, 2 * 5 + 7 + 2 + 7 + 2 + 4, true},
      {"U", 0, 5, 300.0f, 100.0f, 2 * 5 + 7 + 7 + 4 + 4, true},
      {"U, 9 leg nodes", 0, 9, 300.0f, 100.0f, 2 * 9 + 7 + 7 + 4 + 4, true},
      {"crown, a haunch without a width", -1, 5, 300.0f, 0.0f, 2 * 5 + 7 + 2 + 4, false},
      {"crown, a haunch down to the foot", -1, 5, 1050.0f, 100.0f, 2 * 5 + 7 + 2 + 4, false},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.alternate < 0)
      test::crown_job();
    else
      test::u_job(c.alternate);
    vesint.nodes_legs = c.legs;
    vesrel.leg_thickness_top = 300.0f;
    vesrel.haunch_height = c.height;
    vesrel.haunch_width = c.width;
    vesrel.critical_location.fill(0.0f);
    vesrel.suppress_critical = 1;
    EXPECT_EQ(numbered_node_total(), c.total);
    build();
    EXPECT_EQ(vesint.total_nodes, c.total);
    if (!c.haunched) {
      EXPECT_EQ(vesnum.haunch_start(1), 0);
      EXPECT_EQ(vesnum.haunch_start(2), 0);
      continue;
    }
    // Heights above the legs' free ends: the crown's feet at y = 0, the
    // U's legs standing on the base (its centre line at y = 0) with their
    // free ends up at H + t/2 = 1.3.
    const bool u = c.alternate == 0;
    const float foot = u ? 1.3f : 0.0f, sign = u ? -1.0f : 1.0f;
    const float own = 0.75f, step = own / static_cast<float>(c.legs - 1);
    for (int leg = 1; leg <= 2; ++leg) {
      SCOPED_TRACE(leg);
      const int a = vesnum.haunch_start(leg), m = vesnum.haunch_middle(leg);
      ASSERT_GT(a, 0);
      EXPECT_NEAR(node_y(a), foot + sign * own, 1e-5);
      EXPECT_NEAR(node_y(m), foot + sign * (own + 0.15f), 1e-5);
      EXPECT_EQ(std::abs(m - a), 1);
      // The counted nodes evenly from the free end to the haunch's start.
      const int end = leg == 1 ? (u ? vesnum.side_end(2) : 1) : (u ? vesnum.side_end(3) : vesnum.side_end(4));
      const int dir = a > end ? 1 : -1;
      EXPECT_EQ(std::abs(a - end), c.legs - 1);
      for (int j = 0; j < c.legs; ++j)
        EXPECT_NEAR(node_y(end + dir * j), foot + sign * step * static_cast<float>(j), 1e-5) << j;
    }
  }
}

}  // namespace
}  // namespace vk
