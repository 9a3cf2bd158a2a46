#include <gtest/gtest.h>

#include "design/check_sheet.hpp"
#include "design/moment.hpp"
#include "design/sections.hpp"
#include "model/critilocset.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/vesnum.hpp"
#include "tests/design/design_fixture.hpp"
#include "tests/support/crown_unit.hpp"

namespace vk {
namespace {

// The test crown unit afresh, every record cleared, 8 N12 on each face of
// every node.
void crown_with_eight_n12() {
  vesint = Vesint{};
  vesrel = Vesrel{};
  vesnum = Vesnum{};
  qvdatas = Qvdatas{};
  test::crown_unit(vesint, vesrel);
  for (int i = 1; i <= 200; ++i)
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, i) = 8;
      vesint.bar_diameter(face, i) = 12;
    }
}

// The job's model numbered, its critical locations placed, built.
bool modelled() {
  int type = vesint.unit_type;
  if (!setnum(type)) return false;
  critilocset();
  return setcam(type) && setpro(type);
}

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

// Mirrored sections of a symmetric unit are judged the same way: the crown
// of the default job (175 mm legs, 200 mm slab, fillets 150 x 150, 23
// nodes, corners 7 and 17) with the legs' cover 80 mm against the slab's
// 30 mm, every node a design section with 8 N12 on each face.  Each corner
// takes the leg's section: D = 175 + 150 = 325 mm, d = 325 - 80 - 6 =
// 239 mm (taking the slab's at the right corner gave it 350 mm on 30 mm,
// d = 314 mm, against 239 at the left).  With As = 8 x 110 = 880 mm2 (the
// N12's nominal area), b = 1200 mm, f'c 40, fsy 500:
//   phi Mu = 0.8 As fsy d (1 - 0.6 As fsy / (b d f'c)) = 82.19 kNm;
// at midspan (node 12) d = 200 - 30 - 6 = 164 mm, phi Mu = 55.79 kNm.
TEST(MirroredSections, ASymmetricCrownGetsMirroredDepthsCoversAndCapacities) {
  test::ScriptedUi ui;
  test::record_outlines();
  crown_with_eight_n12();
  vesrel.leg_cover = 80;
  vesint.concrete_grade = 40;
  vesint.steel_grade = 500;
  vesrel.phi_moment = 0.8f;
  ASSERT_TRUE(modelled());
  const int n = qvdatas.node_count;
  ASSERT_EQ(n, 23);
  ASSERT_EQ(vesnum.side_end(2), 7);
  ASSERT_EQ(vesnum.side_end(3), 17);
  for (int i = 1; i <= n; ++i) vesint.design_section(i) = 1;
  struct Section {
    float D, d_out, d_in, cover, out, in;
  };
  const auto section = [](int node) {
    Section s{};
    getalldepth(node, s.d_out, s.d_in, s.D);
    s.cover = cover_at(node);
    float d_out = 0, d_in = 0;
    ReportFile none = ReportFile::none();
    momentcapacity(node, s.out, s.in, d_out, d_in, 0, 0.0f, 0.0f, 0.0f, none);
    return s;
  };
  for (int i = 1; i <= n / 2 + 1; ++i) {
    SCOPED_TRACE(i);
    const Section a = section(i), b = section(n + 1 - i);
    EXPECT_NEAR(a.D, b.D, 1e-3f);
    EXPECT_NEAR(a.d_out, b.d_out, 1e-3f);
    EXPECT_NEAR(a.d_in, b.d_in, 1e-3f);
    EXPECT_EQ(a.cover, b.cover);
    EXPECT_NEAR(a.out, b.out, 1e-3f);
    EXPECT_NEAR(a.in, b.in, 1e-3f);
  }
  for (int corner : {7, 17}) {
    const Section c = section(corner);
    EXPECT_NEAR(c.D, 325.0f, 1e-3f) << corner;
    EXPECT_EQ(c.cover, 80.0f) << corner;
    EXPECT_NEAR(c.d_out, 239.0f, 1e-3f) << corner;
    EXPECT_NEAR(c.out, 82.19f, 0.01f) << corner;
  }
  const Section mid = section(12);
  EXPECT_EQ(mid.cover, 30.0f);
  EXPECT_NEAR(mid.d_in, 164.0f, 1e-3f);
  EXPECT_NEAR(mid.in, 55.79f, 0.01f);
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
      // crown: legs from the base to H - fh; the slab between the legs'
      // faces at the top, tt - tb/2 = 0.125 and 2.125 from the left foot's
      // centre line (the haunch lies below the fillet, on the leg)
      {1, 2, 1, 0.5f, 0.5f},
      {1, 2, -3, 1.85f, 0.05f},
      {1, 2, 1, 0.0f, 0.0f},
      {1, 2, 1, 1.95f, 0.0f},
      {1, 2, 2, 0.5f, 0.375f},
      {1, 1, 2, 0.5f, 0.275f},
      {1, 2, 2, 2.0f, 0.125f},
      {1, 1, 2, 2.0f, 0.025f},
      // U: legs from t/2 + fh to H + t/2; the drop-on slab (side 2) never
      // shifts, between the legs' free ends' faces tb - tt/2 = 0.05 and
      // W + 1.5 tt - tb = 2.15 from the left leg's centre line at the base
      {2, 2, 3, 1.0f, 0.8f},
      {2, 2, 2, 0.5f, 0.45f},
      {2, 1, 2, 0.5f, 0.45f},
      {2, 2, 2, 2.0f, 0.15f},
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
  // Node 2 on side c.side at c.at along it: its distance to the support face.
  const auto check = [](const Case& c, const char* unit) {
    vesint.unit_type = c.type;
    vesint.top_slab_support_location = c.location;
    qvdatas.node_side(2) = c.side;
    const bool leg = c.side == 1 || c.side == -1 || c.side == 3 || c.side == -3;
    qvdatas.node_xy(leg ? 2 : 1, 2) = c.at;
    float distance = -7;
    gettosupportface(2, distance);
    EXPECT_NEAR(distance, c.distance, 1e-6) << unit << " type " << c.type << " location " << c.location << " side "
                                            << c.side << " at " << c.at;
  };
  for (const Case& c : cases) check(c, "");
  // A crown on a base slab is a crown: its legs stand on their feet, its
  // slab meets the legs' faces as the crown's, its base spans between the
  // feet's inner faces, tb/2 = 0.075 and Lb - tb/2 = 2.175 (Lb = W + 2 tt
  // - tb = 2.25), with no fillet.
  vesint.unit_type = 2;
  vesint.alternate_unit = 1;
  const Case crown_on_base[] = {
      {2, 2, 1, 0.2f, 0.2f},
      {2, 2, 3, 1.85f, 0.05f},
      {2, 1, 2, 0.5f, 0.275f},
      {2, 1, 2, 2.0f, 0.025f},
      {2, 1, 4, 0.5f, 0.425f},
      {2, 2, 4, 2.0f, 0.175f},
  };
  // A U whose legs widen upwards, 200 mm at the base and 250 mm at their
  // free ends: the drop-on slab's faces at tb - tt/2 = 0.15 and
  // W + 1.5 tt - tb = 2.05.
  const Case widening[] = {{2, 2, 2, 0.5f, 0.35f}, {2, 2, 2, 2.0f, 0.05f}};
  for (const Case& c : crown_on_base) check(c, "crown on a base");
  vesint.alternate_unit = 0;
  vesrel.leg_thickness_bottom = 250;
  for (const Case& c : widening) check(c, "widening legs");
  vesint.unit_type = 5;
  float untouched = -7;
  gettosupportface(2, untouched);
  EXPECT_EQ(untouched, -7.0f);
}

// A U's drop-on slab rests on the legs' free ends: its critical shear
// sections stand an effective depth of the slab, tbs - c - db/2, from the
// legs' inner faces there, which gettosupportface measures.  By hand (12 mm
// bars, 30 mm cover): the highway U's 150 mm slab on 175 mm legs d = 0.114
// m; on legs 350 mm thick the same; a 200 mm slab on legs 200 mm at the
// base widening to 250 mm at their free ends d = 0.164 m.  On legs thinner
// than the 100 mm bearing centred on the pin, d from the bearing's edge.
TEST(CriticalSections, TheDropOnSlabsStandAnEffectiveDepthFromTheLegsFreeEnds) {
  struct Case {
    const char* unit;
    float leg_base, leg_free_end, slab, d;
  };
  const Case cases[] = {
      {"highway U", 175, 175, 150, 0.114f},
      {"thick legs", 350, 350, 150, 0.114f},
      {"legs widening upwards", 200, 250, 200, 0.164f},
      // 80 mm at the free end: the bearing's edge, 50 mm past the pin, lies
      // 10 mm beyond the leg's face, and the section d beyond that.
      {"legs thinner than the bearing", 200, 80, 150, 0.124f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    crown_with_eight_n12();
    vesint.unit_type = 2;
    vesint.alternate_unit = 0;
    vesrel.leg_thickness_top = c.leg_base;
    vesrel.leg_thickness_bottom = c.leg_free_end;
    vesrel.leg_thickness = c.leg_free_end;
    vesrel.base_slab_thickness = c.slab;
    vesrel.leg_cover = 30;
    ASSERT_TRUE(modelled());
    int found = 0;
    for (int node = vesnum.side_end(2) + 1; node < vesnum.side_end(3); ++node) {
      if (vesint.critical_section(node) != 1) continue;
      ++found;
      float distance = -1;
      gettosupportface(node, distance);
      EXPECT_NEAR(distance, c.d, 1e-4f) << "node " << node;
    }
    EXPECT_EQ(found, 2);
  }
}

}  // namespace
}  // namespace vk
