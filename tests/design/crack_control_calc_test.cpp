// Crack control against hand calculations made in float outside the
// program.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "design/crack_control.hpp"
#include "design/check_sheet.hpp"
#include "design/moduli.hpp"
#include "tests/design/design_fixture.hpp"
#include "tests/design/section_balance.hpp"

namespace {

::testing::AssertionResult Near(float got, double want) {
  if (std::isinf(want) && got == want) return ::testing::AssertionSuccess();
  const double tol = 1e-5 * std::fabs(want) + 1e-12;
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << want;
}

TEST(CrackControl, StressLimitByBarDiameterThicknessAndSpacing) {
  struct Case {
    float db, D, s;
    double l1, l2, l3, adopted;
    const char* tag;
  };
  const Case cases[] = {
      // 20 mm bars take the larger formula whatever D is.
      {20, 200, 240, 241.73828125, 208.0, 400.0, 241.73828125, "[760-173ln(bd)] "},
      // 16 mm bars: the smaller formula up to D = 300, the larger beyond.
      {16, 300, 300, 263.9248962402344, 160.0, 400.0, 263.9248962402344, "[580-114*ln(bd)]"},
      {16, 301, 300, 280.3421630859375, 160.0, 400.0, 280.3421630859375, "[760-173*ln(bd)]"},
      // A 300 mm section as its thickness reads back from the frame's member
      // area over some unit lengths (area / L a rounding over 300 mm) is 300
      // mm: the smaller formula.
      {16, std::nextafter(300.0f, 301.0f), 300, 263.9248962402344, 160.0, 400.0, 263.9248962402344,
       "[580-114*ln(bd)]"},
      {16, 300.01f, 300, 280.3421630859375, 160.0, 400.0, 280.3421630859375, "[760-173*ln(bd)]"},
      // A spacing of 0: limit 2 = 400, capped by 0.8 fsy.
      {24, 160, 0, 210.1966552734375, 400.0, 400.0, 400.0, "[760-173ln(bd)] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.D);
    vk::Workings w;
    const vk::StressLimit r = vk::as3600tsslim(c.db, c.D, c.s, 500, &w);
    EXPECT_TRUE(Near(r.limit1, c.l1));
    EXPECT_TRUE(Near(r.limit2, c.l2));
    EXPECT_TRUE(Near(r.limit3, c.l3));
    EXPECT_TRUE(Near(r.adopted, c.adopted));
    EXPECT_EQ(r.tag, c.tag);
    ASSERT_EQ(w.lines().size(), 5u);
    EXPECT_EQ(w.lines()[0].label, "AS3600   limit 1 = ");
    EXPECT_EQ(w.lines()[0].tail, c.tag);
    EXPECT_EQ(w.lines()[1].tail, " 400.-.8*spac");
    EXPECT_EQ(w.lines()[4].label, "  Adopted limit  = ");
  }
  // A bar diameter of 0: limit 1 has no bound, 0.8 fsy is adopted.
  const vk::StressLimit none = vk::as3600tsslim(0, 200, 0, 450, nullptr);
  EXPECT_TRUE(std::isinf(none.limit1));
  EXPECT_EQ(none.adopted, 360.0f);
}

// A slab 300 mm thick over a unit 1.73 m long: its thickness reads back
// from the member's area (0.3 x 1.73 m2) over the length a rounding over
// 300 mm, and its 16 mm bars keep the limit 580 - 114 ln(16) = 263.92 MPa
// of a section no thicker than 300 mm, not 760 - 173 ln(16) = 280.34 (five
// bars 413.5 mm apart: limit 2 is 69.2).
TEST(CrackControl, ASectionOf300mmReadBackFromTheFrameTakesTheThinLimit) {
  vk::test::set_design_model();
  vk::vesrel.unit_length = 1.73f;
  vk::qvdatas.member_props(4, 1) = 0.3f * 1.73f;
  vk::vesint.bar_count(1, 2) = 5;
  vk::vesint.bar_diameter(1, 2) = 16;
  const vk::SectionFaces s = vk::section_faces(2);
  EXPECT_GT(s.thickness, 300.0f);
  EXPECT_LT(s.thickness, 300.001f);
  const vk::CrackControlSection r = vk::crkistress(s, vk::SectionMoments{}, nullptr);
  EXPECT_TRUE(Near(r.outside.stress_limit, 580.0 - 114.0 * std::log(16.0)));
}

vk::SectionFaces crack_fixture() {
  vk::SectionFaces s;
  s.thickness = 180;
  s.depth_outside = 142;
  s.depth_inside = 144;
  s.unit_length = 1.0f;
  s.cover = 30;
  s.concrete_grade = 40;
  s.steel_grade = 500;
  s.outside = {6, 16};
  s.inside = {5, 12};
  return s;
}

// An axial tension the case holds at the section goes with each face's
// moment: the steel stress is the cracked section's under both (moduli.hpp,
// per metre: L = 1 here), held to the same limit; area and spacing as
// before.
TEST(CrackControl, AnAxialTensionGoesWithEachFace) {
  vk::SectionMoments m = vk::section_moments(-20, 12);
  m.tension = 30.0f;
  vk::Workings w;
  const vk::CrackControlSection r = vk::crkistress(crack_fixture(), m, &w);
  const vk::CrackControlSection alone = vk::crkistress(crack_fixture(), vk::section_moments(-20, 12), nullptr);
  const vk::CrackedSection out = vk::cracked_section(40.0f, 6.0f * 200.0f, 142.0f, 180.0f, 20.0f, 30.0f);
  const vk::CrackedSection in = vk::cracked_section(40.0f, 5.0f * 110.0f, 144.0f, 180.0f, 12.0f, 30.0f);
  EXPECT_FLOAT_EQ(r.outside.steel_stress, -20.0f / out.z);
  EXPECT_FLOAT_EQ(r.inside.steel_stress, 12.0f / in.z);
  EXPECT_GT(r.inside.steel_stress, alone.inside.steel_stress);
  EXPECT_LT(r.outside.steel_stress, alone.outside.steel_stress);
  EXPECT_EQ(r.inside.stress_limit, alone.inside.stress_limit);
  EXPECT_EQ(r.inside.area, alone.inside.area);
  EXPECT_EQ(r.outside.spacing, alone.outside.spacing);
  // The concrete's stress balances the section: its compression 1000 x fc
  // / 2 (x = k d) is the bars' force less the tension, and the moments
  // about mid-depth (D/2 = 90 mm) of both make up the face's moment.
  const struct {
    const vk::CrackControlFace& face;
    double k, d, M;
  } faces[] = {{r.outside, out.k, 142.0, 20.0}, {r.inside, in.k, 144.0, 12.0}};
  for (const auto& f : faces) vk::test::expect_section_balances(f.face, f.k, f.d, 90.0, 30000.0, f.M);
  int named = 0;
  for (const vk::WorkLine& l : w.lines()) named += l.label == "Axial tension per unit width  = " ? 1 : 0;
  EXPECT_EQ(named, 2);
}

TEST(CrackControl, SectionAgainstHandValues) {
  vk::Workings w;
  const vk::CrackControlSection r = vk::crkistress(crack_fixture(), vk::section_moments(-20, 12), &w);
  EXPECT_EQ(r.max_spacing, 300.0f);
  EXPECT_TRUE(Near(r.outside.spacing, 184.8000030517578));
  EXPECT_TRUE(Near(r.outside.stress_limit, 263.9248962402344));
  EXPECT_TRUE(Near(r.outside.min_area, 346.3362121582031));
  EXPECT_TRUE(Near(r.outside.area, 1200.0));
  EXPECT_TRUE(Near(r.outside.steel_stress, -129.2891845703125));
  EXPECT_TRUE(Near(r.outside.concrete_stress, -7.901543140411377));
  EXPECT_TRUE(Near(r.inside.spacing, 232.0));
  EXPECT_TRUE(Near(r.inside.stress_limit, 296.72064208984375));
  EXPECT_TRUE(Near(r.inside.min_area, 341.5260009765625));
  EXPECT_TRUE(Near(r.inside.area, 550.0));
  EXPECT_TRUE(Near(r.inside.steel_stress, 162.10597229003906));
  // Workings: blank, two moment lines, five limit lines, nine section
  // lines, six summary lines; per face.
  const auto& l = w.lines();
  ASSERT_EQ(l.size(), 2u * (1 + 2 + 5 + 9 + 6));
  EXPECT_EQ(l[0].kind, vk::WorkLine::Kind::blank);
  EXPECT_EQ(l[1].label, "Outside reinforcement , Moment = ");
  EXPECT_EQ(l[1].tail, "kNm");
  EXPECT_EQ(l[2].label, std::string(31, ' ') + "= ");
  EXPECT_EQ(l[2].tail, "kNm/m");
  EXPECT_EQ(l[24].label, "Inside reinforcement , Moment = ");
  EXPECT_EQ(l[25].label, std::string(30, ' ') + "= ");
  EXPECT_EQ(l[17].label, "Bar area provided    = ");
  EXPECT_EQ(l[22].label, "Max. stress allowed  = ");
}

TEST(CrackControl, MaximumSpacingAndFacesWithoutBars) {
  vk::SectionFaces s = crack_fixture();
  s.thickness = 120;
  EXPECT_EQ(vk::crkistress(s, {}, nullptr).max_spacing, 240.0f);
  s.thickness = 200;
  EXPECT_EQ(vk::crkistress(s, {}, nullptr).max_spacing, 300.0f);
  // No bars: area 0, stress 999, spacing 0, nothing written for the section.
  s = crack_fixture();
  s.inside = {0, 12};
  vk::Workings w;
  const vk::CrackControlSection r = vk::crkistress(s, vk::section_moments(-20, 12), &w);
  EXPECT_EQ(r.inside.area, 0.0f);
  EXPECT_EQ(r.inside.steel_stress, 999.0f);
  EXPECT_EQ(r.inside.spacing, 0.0f);
  EXPECT_FALSE(vk::crack_face_passes(r.inside, r.max_spacing));
}

// One 24 mm bar across a unit 1.2 m long: its neighbour is the same bar of
// the next unit, 1200 mm away, over the 300 mm allowed (2D = 320); limit 2
// = 400 - 0.8 x 1200 = -560, so the diameter's limit 760 - 173 ln 24 =
// 210.197 MPa is adopted.  Taking the spacing as 0 passed the spacing and
// allowed 400 MPa.
TEST(CrackControl, ALoneBarFailsTheSpacing) {
  vk::SectionFaces s = crack_fixture();
  s.thickness = 160;
  s.unit_length = 1.2f;
  s.outside = {1, 24};
  s.depth_outside = 160 - 30 - 12;
  const vk::CrackControlSection r = vk::crkistress(s, vk::section_moments(-5, 0), nullptr);
  EXPECT_EQ(r.max_spacing, 300.0f);
  EXPECT_TRUE(Near(r.outside.spacing, 1200.0));
  EXPECT_TRUE(Near(r.outside.stress_limit, 210.19668734980542));
  EXPECT_FALSE(vk::crack_face_passes(r.outside, r.max_spacing));
  // The automatic design gives the face bars at a spacing within it.
  vk::SectionFaces t = s;
  vk::autocrackdesign_section(t, vk::section_moments(-5, 0));
  const vk::CrackControlSection after = vk::crkistress(t, vk::section_moments(-5, 0), nullptr);
  EXPECT_GT(t.outside.count, 1);
  EXPECT_TRUE(vk::crack_face_passes(after.outside, after.max_spacing));
}

TEST(CrackControl, ValuesAtTheirLimitsPass) {
  vk::CrackControlFace f;
  f.area = 300;
  f.min_area = 300;
  f.spacing = 240;
  f.steel_stress = -250;
  f.stress_limit = 250;
  EXPECT_TRUE(vk::crack_face_passes(f, 240));
  f.spacing = 240.01f;
  EXPECT_FALSE(vk::crack_face_passes(f, 240));
}

TEST(CrackControl, DepthNotPositiveIsNotAnalysed) {
  vk::SectionFaces s = crack_fixture();
  s.cover = 200;
  s.depth_outside = -28;
  s.depth_inside = -26;
  vk::Workings w;
  const vk::CrackControlSection r = vk::crkistress(s, vk::section_moments(-20, 12), &w);
  EXPECT_EQ(r.outside.steel_stress, 999.0f);
  EXPECT_TRUE(std::isinf(r.outside.min_area));
  bool said = false;
  for (const auto& l : w.lines()) said = said || l.label == "Effective depth not positive";
  EXPECT_TRUE(said);
  // The automatic design adds nothing to such faces.
  EXPECT_EQ(vk::autocrackdesign_section(s, vk::section_moments(-20, 12)).evaluations, 1);
  EXPECT_EQ(s.outside.count, 6);
}

TEST(CrackControl, AutomaticDesign) {
  // Passing section: one evaluation.
  vk::SectionFaces s = crack_fixture();
  EXPECT_EQ(vk::autocrackdesign_section(s, vk::section_moments(-20, 12)).evaluations, 1);
  // Spacing too wide on the inside face (2 bars over 1 m): bars are added
  // until the spacing is within 300.
  s = crack_fixture();
  s.inside.count = 2;
  vk::autocrackdesign_section(s, vk::section_moments(-20, 12));
  const vk::CrackControlSection r = vk::crkistress(s, vk::section_moments(-20, 12), nullptr);
  EXPECT_TRUE(vk::crack_face_passes(r.inside, r.max_spacing));
  EXPECT_EQ(s.inside.count, 5);  // 4 bars: 309.3 mm; 5 bars: 232 mm
  EXPECT_EQ(s.outside.count, 6);
  // A face that no bars of the table bring to pass: left as it was.
  s = crack_fixture();
  s.steel_grade = 1;  // a limit of 0.8 MPa
  const vk::AutoBars none = vk::autocrackdesign_section(s, vk::section_moments(-20, 12));
  EXPECT_FALSE(none.outside_reached);
  EXPECT_FALSE(none.inside_reached);
  EXPECT_EQ(s.outside.count, 6);
  EXPECT_EQ(s.inside.count, 5);
}

}  // namespace
