#include <gtest/gtest.h>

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
