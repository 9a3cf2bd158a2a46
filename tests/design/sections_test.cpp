#include <gtest/gtest.h>

#include "design/check_sheet.hpp"
#include "design/moment.hpp"
#include "design/sections.hpp"
#include "tests/design/design_fixture.hpp"

namespace vk {
namespace {

class Sections : public ::testing::Test {
 protected:
  void SetUp() override { test::set_design_model(); }
};

TEST_F(Sections, ThicknessIsThatOfTheMemberArrivingAtTheNode) {
  float D = 0, d = 0;
  getdepth(2, D, d);  // member 1 ends here (0.24), member 2 starts here (0.36)
  EXPECT_FLOAT_EQ(D, 0.2f);
  EXPECT_FLOAT_EQ(d, 0.162f);  // cover and half the larger bar (16 mm)
  getdepth(1, D, d);           // node 1: the start of member 1
  EXPECT_FLOAT_EQ(D, 0.25f);
  EXPECT_FLOAT_EQ(d, 0.22f);  // not a design section: the cover only
  getdepth(3, D, d);
  EXPECT_FLOAT_EQ(D, 0.3f);
  EXPECT_FLOAT_EQ(d, 0.27f);
}

TEST_F(Sections, UnusedAndNonDesignNodesGiveOnes) {
  float D = 0, d = 0, a = 0, b = 0;
  qvdatas.node_count = 4;
  getdepth(4, D, d);
  EXPECT_EQ(D, 1.0f);
  EXPECT_EQ(d, 1.0f);
  getsidedepth(3, a, b);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  getalldepth(3, a, b, D);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(D, 0.3f);  // metres away from a design section
  getalldepth(2, a, b, D);
  EXPECT_FLOAT_EQ(a, 162.0f);
  EXPECT_FLOAT_EQ(b, 164.0f);
  EXPECT_FLOAT_EQ(D, 200.0f);  // millimetres at a design section
  getsidedepth(2, a, b);
  EXPECT_FLOAT_EQ(a, 162.0f);
  EXPECT_FLOAT_EQ(b, 164.0f);
}

// The leg cover is the cover of the legs' faces.  Node 2 made the top of a
// leg (member 1, whose thickness it takes, runs up the leg), node 3 on the
// slab; a leg cover of 80 mm against the slab's 30 mm.  Outside face 12 N16
// (200 mm2 each) over b = 1200 mm, f'c 40, fsy 500, D = 200 mm:
//   d = 200 - 80 - 8 = 112 mm,
//   Mu = As fsy d (1 - 0.6 As fsy / (b d f'c))
//      = 2400 x 500 x 112 x (1 - 0.6 x 1.2e6 / (1200 x 112 x 40)) = 116.40 kNm,
//   phi Mu = 0.8 x 116.40 = 93.12 kNm (141.12 on the 30 mm cover, d = 162).
TEST_F(Sections, LegCoverIsTheCoverOfTheLegsFacesInTheChecks) {
  qvdatas.node_side(1) = 1;
  qvdatas.node_side(2) = -1;
  qvdatas.node_side(3) = 2;
  vesint.design_section(3) = 1;
  vesint.bar_count(1, 3) = 12;
  vesint.bar_diameter(1, 3) = 16;
  const auto capacity = [](int node) {
    float out = 0, in = 0, d_out = 0, d_in = 0;
    ReportFile none = ReportFile::none();
    momentcapacity(node, out, in, d_out, d_in, 0, 0.0f, 0.0f, 0.0f, none);
    return out;
  };
  vesrel.leg_cover = 30;
  EXPECT_NEAR(capacity(2), 141.12f, 0.01f);
  vesrel.leg_cover = 80;
  EXPECT_EQ(cover_at(2), 80.0f);
  EXPECT_EQ(cover_at(3), 30.0f);
  float a = 0, b = 0, D = 0, d = 0;
  getsidedepth(2, a, b);
  EXPECT_FLOAT_EQ(a, 112.0f);
  EXPECT_FLOAT_EQ(b, 114.0f);
  getdepth(2, D, d);
  EXPECT_FLOAT_EQ(d, 0.112f);
  EXPECT_NEAR(capacity(2), 93.12f, 0.01f);
  EXPECT_EQ(section_faces(2).cover, 80.0f);  // crack control, fatigue
  // The slab keeps its cover: the member from node 2 to node 3 is 0.36 m2
  // over 1.2 m at node 3, D = 300 mm, d = 300 - 30 - 8 = 262 mm.
  getsidedepth(3, a, b);
  EXPECT_FLOAT_EQ(a, 262.0f);
  EXPECT_EQ(section_faces(3).cover, 30.0f);
}

TEST_F(Sections, TheRepeatNodeOfARingIsNoDesignSection) {
  vesint.design_section(4) = 1;  // left over past the model's nodes
  EXPECT_TRUE(is_design_section(2));
  EXPECT_FALSE(is_design_section(4));
  EXPECT_FALSE(is_design_section(0));
}

TEST_F(Sections, SupportFacesOfEachUnitType) {
  vesrel.height = 2.0f;
  vesrel.width = 2.0f;
  vesrel.top_slab_thickness = 200;
  vesrel.fillet_height = 100;
  vesrel.fillet_width = 100;
  vesrel.haunch_width = 50;
  vesrel.leg_thickness_bottom = 150;
  vesrel.leg_thickness = 150;
  vesrel.leg_thickness_top = 200;
  struct Case {
    int type, location, side;
    float at, distance;
  };
  const Case cases[] = {
      // crown: legs from the base to H - fh, slab from (hw + tt) - tb/2 over W
      {1, 2, 1, 0.5f, 0.5f},
      {1, 2, -3, 1.85f, 0.05f},
      {1, 2, 1, 0.0f, 0.0f},
      {1, 2, 1, 1.95f, 0.0f},
      {1, 2, 2, 0.5f, 0.325f},
      {1, 1, 2, 0.5f, 0.225f},
      {1, 1, 2, 2.0f, 0.075f},
      // U: legs from t/2 + fh to H + t/2; the U's side 2 never shifts
      {2, 2, 3, 1.0f, 0.8f},
      {2, 2, 2, 0.5f, 0.45f},
      {2, 1, 2, 0.5f, 0.45f},
      {2, 2, 4, 0.5f, 0.4f},
      {2, 1, 4, 0.5f, 0.3f},
      // box: legs between the fillets, slabs between the leg centres
      {3, 2, 1, 1.9f, 0.1f},
      {3, 2, 2, 0.5f, 0.425f},
      {3, 1, -2, 0.5f, 0.325f},
      {3, 1, 4, 0.5f, 0.325f},
      // pin-jointed box: no fillet shift
      {4, 2, 3, 1.5f, 0.5f},
      {4, 2, 2, 0.5f, 0.425f},
      {4, 1, 2, 0.5f, 0.425f},
  };
  for (const Case& c : cases) {
    vesint.unit_type = c.type;
    vesint.top_slab_support_location = c.location;
    qvdatas.node_side(2) = c.side;
    const bool leg = c.side == 1 || c.side == -1 || c.side == 3 || c.side == -3;
    qvdatas.node_xy(leg ? 2 : 1, 2) = c.at;
    float distance = -7;
    gettosupportface(2, distance);
    EXPECT_NEAR(distance, c.distance, 1e-6) << "type " << c.type << " location " << c.location << " side " << c.side
                                            << " at " << c.at;
  }
  vesint.unit_type = 5;
  float untouched = -7;
  gettosupportface(2, untouched);
  EXPECT_EQ(untouched, -7.0f);
}

}  // namespace
}  // namespace vk
