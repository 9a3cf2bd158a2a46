// The fatigue calculations against hand calculations made in float outside
// the program (each step rounded to float, as the job's reals are held).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "design/fatigue.hpp"
#include "design/fatigue_shear.hpp"
#include "design/moduli.hpp"
#include "tests/design/section_balance.hpp"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Relative agreement of a float result with its hand value.
::testing::AssertionResult Near(float got, double want) {
  if (std::isinf(want) && got == want) return ::testing::AssertionSuccess();
  const double tol = 1e-5 * std::fabs(want) + 1e-12;
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << want;
}

TEST(FatigueLimits, HighwayLimitsAgainstHandValues) {
  struct Case {
    int a160, m16;
    float route, span, fc, basic;
    double cycles_a160, cycles_m16, fc_max, range_a160, range_m16;
  };
  const Case cases[] = {
      // The worked highway example: 500 A160 and 100 M16 a lane a day on an
      // urban freeway (0.7), span 4.0 m, f'c 50; the A160 power term is
      // below 0.74, so its range is 0.74 x 150.
      {500, 100, 0.7f, 4.0f, 50, 150, 14000000.0, 700000.0, 18.0, 111.0, 212.77304077148438},
      // No A160 vehicles: no limit for them, the M16 range governs.
      {0, 3, 0.85f, 3.3f, 32, 150, 0.0, 28074.576171875, 14.399999618530273, kInf, 620.9347534179688},
      {20, 7, 0.3f, 1.7f, 25, 120, 240000.015625, 32212.529296875, 11.25, 243.11619567871094, 474.5172119140625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a160);
    const vk::HighwayFatigueLimits r = vk::highway_fatigue_limits(c.a160, c.m16, c.route, c.span, c.fc, c.basic);
    EXPECT_TRUE(Near(r.cycles_a160, c.cycles_a160));
    EXPECT_TRUE(Near(r.cycles_m16, c.cycles_m16));
    EXPECT_TRUE(Near(r.fc_max, c.fc_max));
    EXPECT_TRUE(Near(r.range_a160, c.range_a160));
    EXPECT_TRUE(Near(r.range_m16, c.range_m16));
  }
  // The worked example's governing limit is the smaller range.
  const vk::HighwayFatigueLimits r = vk::highway_fatigue_limits(500, 100, 0.7f, 4.0f, 50, 150);
  EXPECT_TRUE(Near(vk::governing_steel_limit(0, r.range_a160, r.range_m16, 0), 111.0));
  // Ten million vehicles a day: formed in float, no wrap.
  EXPECT_TRUE(Near(vk::highway_fatigue_limits(10000000, 0, 1.0f, 2.0f, 40, 150).cycles_a160, 4.0e11));
}

TEST(FatigueLimits, RailLimitsByTrackCategoryAndSpan) {
  struct Case {
    int category;
    float span;
    double per_train, cycles, range;
  };
  const Case cases[] = {
      {1, 2.5f, 60, 36000000.0, 111.0},  {1, 2.49f, 240, 144000000.0, 111.0},
      {2, 2.5f, 60, 6000000.0, 111.0},   {2, 2.49f, 240, 24000000.0, 111.0},
      {3, 2.5f, 60, 600000.0, 223.98033142089844}, {3, 2.49f, 240, 2400000.0, 141.1639862060547},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category * 100 + c.span);
    const vk::RailFatigueLimits r = vk::rail_fatigue_limits(c.category, c.span, 50);
    EXPECT_EQ(r.cycles_per_train, c.per_train);
    EXPECT_TRUE(Near(r.cycles, c.cycles));
    EXPECT_TRUE(Near(r.range, c.range));
    EXPECT_EQ(r.fc_max, 18.0f);
  }
}

TEST(FatigueLimits, RouteFactorsAndLabels) {
  EXPECT_EQ(vk::route_factor(2, 9.0f), 0.7f);
  EXPECT_EQ(vk::route_factor(5, 0.85f), 0.85f);
  EXPECT_EQ(vk::route_factor(7, 0.85f), 0.85f);
  EXPECT_EQ(vk::route_factor_label(4, 0), "0.3 [Urban roads]");
  EXPECT_EQ(vk::route_factor_label(5, 0.85f), "0.85 [User specified]");
  EXPECT_EQ(vk::route_factor_label(5, 12.0f), "**** [User specified]");
  EXPECT_EQ(vk::track_category_label(2), "Main freight line [100,000]");
}

// The cracked elastic section of one face.
TEST(FatigueSection, CrackedFaceAgainstHandValues) {
  struct Case {
    float fc, mw, D, db, bpm, cover, nfull;
    double asf, as, ec, m, k, j, z, fs, force, fconc;
  };
  const Case cases[] = {
      {40, 25.0f, 200, 16, 10.0f / 1.2f, 40, 10, 2000.0, 1666.6666259765625, 31975.3515625, 6.254817962646484,
       0.30807381868362427, 0.8973087072372437, 0.2273181974887848, 109.97799682617188, 183296.65625,
       7.828636646270752},
      // A hogging moment: the results' signs follow it; the workings give
      // the sizes (the face's bars are in tension either way).
      {50, -12.5f, 150, 12, 7.0f, 30, 7, 770.0, 770.0, 35749.53125, 5.594479084014893, 0.23970581591129303,
       0.920098066329956, 0.0807662084698677, -154.7677001953125, -119171.1328125, -8.722031593322754},
      {32, 40.0f, 250, 20, 5.0f, 50, 12, 3720.0, 1550.0, 28599.623046875, 6.993099212646484, 0.2855185568332672,
       0.9048271179199219, 0.26647159457206726, 150.10980224609375, 232670.1875, 8.577936172485352},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mw);
    vk::Workings w;
    const vk::CrackedFace r = vk::workingfati(c.fc, c.mw, c.D, c.db, c.bpm, c.cover, c.nfull, &w);
    EXPECT_TRUE(Near(r.steel_stress, c.fs));
    EXPECT_TRUE(Near(r.concrete_stress, c.fconc));
    const double want[] = {c.asf, c.as, c.ec, c.m, c.k, c.j, c.z, c.fs, c.force, c.fconc};
    ASSERT_EQ(w.lines().size(), 10u);
    for (int i = 0; i < 10; ++i)
      EXPECT_TRUE(Near(w.lines()[i].real, i < 7 ? want[i] : std::fabs(want[i]))) << w.lines()[i].label;
    const vk::CrackedFace silent = vk::workinggati(c.fc, c.mw, c.D, c.db, c.bpm, c.cover, c.nfull);
    EXPECT_EQ(silent.steel_stress, r.steel_stress);
  }
}

TEST(FatigueSection, FacesThatCannotBeFormedGive999) {
  vk::Workings w;
  // No bars, and a bar diameter of 0: no lines at all.
  EXPECT_EQ(vk::workingfati(40, 10, 200, 16, 0, 40, 0, &w).steel_stress, 999.0f);
  EXPECT_EQ(vk::workingfati(40, 10, 200, 0, 5, 40, 6, &w).concrete_stress, 999.0f);
  EXPECT_TRUE(w.lines().empty());
  // A cover of 300 on a 200 slab: the face is not analysed and says why.
  const vk::CrackedFace r = vk::workingfati(40, 10, 200, 16, 5, 300, 6, &w);
  EXPECT_EQ(r.steel_stress, 999.0f);
  EXPECT_EQ(r.concrete_stress, 999.0f);
  ASSERT_EQ(w.lines().size(), 1u);
  EXPECT_EQ(w.lines()[0].label, "Effective depth not positive");
  // A moment of 0 on a formed face: stresses 0, not 999.
  EXPECT_EQ(vk::workinggati(40, 0, 200, 16, 5, 40, 6).steel_stress, 0.0f);
}

vk::SectionFaces fatigue_fixture() {
  vk::SectionFaces s;
  s.thickness = 200;
  s.depth_outside = 152;
  s.depth_inside = 154;
  s.unit_length = 1.2f;
  s.cover = 40;
  s.concrete_grade = 40;
  s.steel_grade = 500;
  s.outside = {10, 16};
  s.inside = {8, 12};
  return s;
}

TEST(FatigueSection, BothFacesWithTheirWorkingsInOrder) {
  vk::Workings w;
  const vk::FatigueSection r = vk::fatistress(fatigue_fixture(), vk::section_moments(-30, 18), &w);
  EXPECT_TRUE(Near(r.outside.steel_stress, -109.97798919677734));
  EXPECT_TRUE(Near(r.outside.concrete_stress, -7.828636169433594));
  EXPECT_TRUE(Near(r.inside.steel_stress, 143.13172912597656));
  EXPECT_TRUE(Near(r.inside.concrete_stress, 6.308152675628662));
  const auto& l = w.lines();
  ASSERT_EQ(l.size(), 4u + 10u + 1u + 4u + 10u);
  EXPECT_EQ(l[0].label, "Outside reinforcement, Moment = ");
  EXPECT_EQ(l[0].real, -30.0f);
  EXPECT_TRUE(Near(l[1].real, -24.999998092651367));
  EXPECT_EQ(l[2].kind, vk::WorkLine::Kind::integer);
  EXPECT_EQ(l[2].integer, 10);
  EXPECT_TRUE(Near(l[3].real, 8.333333015441895));
  EXPECT_EQ(l[4].label, "Steel area asmtf        = ");
  EXPECT_EQ(l[4].tail, "(full width)");
  EXPECT_EQ(l[14].kind, vk::WorkLine::Kind::blank);
  EXPECT_EQ(l[15].label, "Inside  reinforcement, Moment = ");
  EXPECT_EQ(l[28].label, "Concrete stress         = ");
}

// An axial tension the case holds at the section goes with each face's
// moment (kN over the unit length, per metre L = 1.2 as the moment): the
// steel stress is the cracked section's under both (moduli.hpp), and the
// workings name it.  The concrete's stress is that of the section's own
// balance: its compression 1000 x fc / 2 (x = k d) is the bars' force less
// the tension, and with it the moments about mid-depth of the concrete
// (lever D/2 - x/3) and of the bars (d - D/2) make up the moment, per
// metre, both faces.  Taken from the bars' force alone it read 21 % high
// here: 7.63 against 6.32 MPa on the inside face.
TEST(FatigueSection, AnAxialTensionGoesWithEachFace) {
  vk::SectionMoments m = vk::section_moments(-30, 18);
  m.tension = 24.0f;
  vk::Workings w;
  const vk::FatigueSection r = vk::fatistress(fatigue_fixture(), m, &w);
  const vk::CrackedSection out =
      vk::cracked_section(40.0f, 10.0f / 1.2f * 200.0f, 152.0f, 200.0f, 30.0f / 1.2f, 24.0f / 1.2f);
  const vk::CrackedSection in = vk::cracked_section(40.0f, 8.0f / 1.2f * 110.0f, 154.0f, 200.0f, 18.0f / 1.2f, 20.0f);
  EXPECT_FLOAT_EQ(r.outside.steel_stress, -25.0f / out.z);
  EXPECT_FLOAT_EQ(r.inside.steel_stress, 15.0f / in.z);
  EXPECT_GT(r.inside.steel_stress, 143.13172912597656);  // bending alone
  const struct {
    const vk::CrackedFace& face;
    double k, d, M;
  } faces[] = {{r.outside, out.k, 152.0, 25.0}, {r.inside, in.k, 154.0, 15.0}};
  for (const auto& f : faces) vk::test::expect_section_balances(f.face, f.k, f.d, 100.0, 20000.0, f.M);
  EXPECT_LT(r.inside.concrete_stress, 2.0f * r.inside.area * r.inside.steel_stress / (in.k * 1000.0f * 154.0f) * 0.98f);
  int named = 0;
  for (const vk::WorkLine& l : w.lines())
    if (l.label == "Axial tension per unit width  = ") {
      EXPECT_FLOAT_EQ(l.real, 20.0f);
      ++named;
    }
  EXPECT_EQ(named, 2);
}

// A tension mostly eases the concrete.  Where it may come from another
// fill depth or pass than the moment, it only bounds the one that occurs
// with the moment, and the concrete's stress is the largest under any
// tension from none to it: for the first case of the hand table above
// (25 kNm per metre, d 152 mm, D 200 mm) bending alone's 7.8286 MPa, for
// the inside face of the section below (15 kNm per metre, d 154 mm, 20 kN
// per metre) 6.32216 MPa at about 17 kN per metre, more than both bending
// alone's 6.30815 and that under the whole tension, 6.32172 (each found
// by hand: the section's balance solved outside the program, sampled at
// every 1/20000 of the tension).  The workings give the value under the
// tension beside it; the steel stress keeps the tension, which raises it.
// Where the tension occurs with the moment, or there is none, nothing
// changes.
TEST(FatigueSection, ATensionThatMayNotOccurWithTheMomentEasesNoConcrete) {
  const float fc = 40, mw = 25.0f, D = 200, db = 16, bpm = 10.0f / 1.2f, cover = 40, nfull = 10;
  const double bending_alone = 7.828636646270752, steel_alone = 109.97799682617188;
  const vk::CrackedFace with = vk::workinggati(fc, mw, D, db, bpm, cover, nfull, 60.0f, true);
  ASSERT_LT(with.concrete_stress, bending_alone * 0.99);  // the tension eases it
  ASSERT_GT(with.steel_stress, steel_alone);              // and raises the steel's
  const struct {
    float tension;
    bool with_moment;
    double concrete, steel;
    bool both_named;
  } cases[] = {
      {60.0f, true, with.concrete_stress, with.steel_stress, false},
      {60.0f, false, bending_alone, with.steel_stress, true},
      {0.0f, false, bending_alone, steel_alone, false},
      {0.0f, true, bending_alone, steel_alone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tension) + (c.with_moment ? " with" : " apart"));
    vk::Workings w;
    const vk::CrackedFace r = vk::workingfati(fc, mw, D, db, bpm, cover, nfull, &w, c.tension, c.with_moment);
    EXPECT_TRUE(Near(r.concrete_stress, c.concrete));
    EXPECT_TRUE(Near(r.steel_stress, c.steel));
    const vk::CrackedFace silent = vk::workinggati(fc, mw, D, db, bpm, cover, nfull, c.tension, c.with_moment);
    EXPECT_EQ(silent.concrete_stress, r.concrete_stress);
    int under = 0;
    float adopted = -1;
    for (const vk::WorkLine& l : w.lines()) {
      if (l.label == "Concrete stress under the tension = ") {
        ++under;
        EXPECT_TRUE(Near(l.real, with.concrete_stress));
      }
      if (l.label == "Concrete stress         = ") adopted = l.real;
    }
    EXPECT_EQ(under, c.both_named ? 1 : 0);
    EXPECT_TRUE(Near(adopted, c.concrete));
  }
  // Through a section's faces: the moments' flag reaches both faces.
  vk::SectionMoments m = vk::section_moments(-30, 18);
  m.tension = 24.0f;
  m.tension_with_moments = false;
  const vk::FatigueSection apart = vk::gatistress(fatigue_fixture(), m);
  m.tension_with_moments = true;
  const vk::FatigueSection with_both = vk::gatistress(fatigue_fixture(), m);
  // Outside, 25 kNm per metre: bending alone's 7.8286 is the larger.
  EXPECT_TRUE(Near(apart.outside.concrete_stress, -7.828636169433594));
  EXPECT_LT(std::fabs(with_both.outside.concrete_stress), 7.8286f);
  // Inside, 15 kNm per metre with 20 kN per metre: the tension raises the
  // concrete's stress over bending alone's 6.3082 to 6.3217, and a smaller
  // one raises it a little more.
  EXPECT_TRUE(Near(with_both.inside.concrete_stress, 6.321716523303213));
  EXPECT_TRUE(Near(apart.inside.concrete_stress, 6.322161467333969));
}

TEST(FatigueSection, SectionActionsFromTheCase) {
  const vk::SectionMoments both = vk::section_moments(-12, 7);
  EXPECT_EQ(both.inside, 7.0f);
  EXPECT_EQ(both.outside, -12.0f);
  const vk::SectionMoments sagging = vk::section_moments(3, 9);
  EXPECT_EQ(sagging.inside, 9.0f);
  EXPECT_EQ(sagging.outside, 0.0f);
  const vk::SectionShears v = vk::section_shears(-40, 25);
  EXPECT_EQ(v.inside, 25.0f);
  EXPECT_EQ(v.outside, 40.0f);
  EXPECT_EQ(vk::section_shears(5, 9).outside, 0.0f);
}

TEST(AutoFatigue, RaisesFailingFacesAndStopsAt101Evaluations) {
  // Within the limit: one evaluation, nothing changes.
  vk::SectionFaces s = fatigue_fixture();
  EXPECT_EQ(vk::autofatigue_section(s, vk::section_moments(-30, 18), 150.0f).evaluations, 1);
  EXPECT_EQ(s.outside.count, 10);
  EXPECT_EQ(s.inside.count, 8);
  // A stress exactly at the limit passes.
  s = fatigue_fixture();
  const vk::FatigueSection at = vk::gatistress(s, vk::section_moments(-30, 18));
  EXPECT_EQ(vk::autofatigue_section(s, vk::section_moments(-30, 18), std::fabs(at.inside.steel_stress)).evaluations, 1);
  // The inside face (143.1) fails a limit of 111: bars are added to it only,
  // until its stress is within the limit.
  s = fatigue_fixture();
  const int n = vk::autofatigue_section(s, vk::section_moments(-30, 18), 111.0f).evaluations;
  EXPECT_EQ(s.outside.count, 10);
  EXPECT_GT(s.inside.count, 8);
  EXPECT_EQ(n, s.inside.count - 8 + 1);
  EXPECT_LE(std::fabs(vk::gatistress(s, vk::section_moments(-30, 18)).inside.steel_stress), 111.0f);
  // A face without bars gets at least one.
  s = fatigue_fixture();
  s.outside.count = 0;
  vk::autofatigue_section(s, vk::section_moments(-1, 1), 150.0f);
  EXPECT_GE(s.outside.count, 1);
  // A limit that no bars of the table can meet: both faces left as they
  // were, and said.
  s = fatigue_fixture();
  const vk::AutoBars none = vk::autofatigue_section(s, vk::section_moments(-30, 18), 0.001f);
  EXPECT_FALSE(none.outside_reached);
  EXPECT_FALSE(none.inside_reached);
  EXPECT_EQ(s.outside.count, 10);
  EXPECT_EQ(s.outside.diameter, 16.0f);
  EXPECT_EQ(s.inside.count, 8);
  EXPECT_EQ(s.inside.diameter, 12.0f);
  // A face whose effective depth is not positive is left as it is.
  s = fatigue_fixture();
  s.cover = 250;
  EXPECT_EQ(vk::autofatigue_section(s, vk::section_moments(-30, 18), 150.0f).evaluations, 1);
  EXPECT_EQ(s.inside.count, 8);
}

// ---- concrete shear -------------------------------------------------------------

TEST(FatigueShear, PermittedShearAgainstHandValues) {
  struct Case {
    float db, n, L, D, dm;
    int code, option;
    float vuc;
    double dv, c1, c1b, per_metre, full;
  };
  const Case cases[] = {
      // The bars at their nominal areas: N12 110, N16 200, N20 310 mm^2.
      // Code 3: option 1 takes max(0.8 D, d) = 160, option 3 takes d = 150;
      // 100 x 2000 / (160 x 1200) = 1.0417, capped at 1.
      {16, 10, 1.2f, 200, 150, 3, 1, 0.95f, 160, 1.0416666666666667, 1.0, 82.08, 98.496},
      {16, 10, 1.2f, 200, 150, 3, 3, 0.95f, 150, 1.1111111111111112, 1.0, 76.95, 92.34},
      // Code 1 ignores the depth option: 100 x 660 / (140 x 1000) = 0.47143,
      // its cube root 0.77828, 0.54 x 0.7 x 0.77828 x 140.
      {12, 6, 1.0f, 180, 140, 1, 1, 0.7f, 140, 0.4714285714285714, 0.7782849515768355, 41.18683963744614,
       41.18683963744614},
      {20, 40, 1.0f, 200, 150, 2, 2, 0.8f, 160, 7.75, 1.0, 69.12, 69.12},
      // Code 5 is taken as code 4: d.
      {20, 40, 1.0f, 200, 150, 5, 1, 0.8f, 150, 8.266666666666667, 1.0, 64.8, 64.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.option);
    vk::ShearFaceInput in;
    in.concrete_grade = 40;
    in.thickness = c.D;
    in.bar_diameter = c.db;
    in.bars_per_metre = c.n / c.L;
    in.cover = 30;
    in.unit_length = c.L;
    in.bars_full_width = c.n;
    in.shear_code = c.code;
    in.depth_option = c.option;
    in.little_d = c.dm;
    in.shear_depth = static_cast<float>(c.dv);
    in.vuc = c.vuc;
    EXPECT_TRUE(Near(in.shear_depth, c.dv));
    vk::Workings w;
    EXPECT_TRUE(Near(vk::workingfatioo(in, &w), c.full));
    const auto find = [&](const std::string& label) {
      for (const auto& l : w.lines())
        if (l.label == label) return l.real;
      ADD_FAILURE() << "no line " << label;
      return 0.0f;
    };
    EXPECT_TRUE(Near(find("c1 =100*asmtf/(d*zlvesk)="), c.c1));
    EXPECT_TRUE(Near(find("c1 = min(c1**0.3,1.)    = "), c.c1b));
    EXPECT_TRUE(Near(find("fatv=.54*vuc*c1*d       = "), c.per_metre));
  }
}

TEST(FatigueShear, SteelRatioOneEighthGivesHalf) {
  // 100 Asf / (1000 L dv) = 0.125 with dv 160, L 1: Asf = 200.
  vk::ShearFaceInput in;
  in.bar_diameter = std::sqrt(200.0f * 4.0f / 3.14159f);
  in.bars_full_width = 1;
  in.bars_per_metre = 1;
  in.unit_length = 1;
  in.shear_code = 1;
  in.little_d = 160;
  in.shear_depth = 160;
  in.vuc = 1;
  vk::Workings w;
  EXPECT_TRUE(Near(vk::workingfatioo(in, &w), 0.54 * 0.5 * 160));
}

TEST(FatigueShear, FacesWithoutBarsOrDepthPermitNothing) {
  vk::ShearFaceInput in;
  in.thickness = 200;
  in.unit_length = 1;
  in.shear_code = 3;
  in.depth_option = 3;
  in.little_d = 150;
  in.shear_depth = 150;
  in.vuc = 0.9f;
  vk::Workings w;
  EXPECT_EQ(vk::workingfatioo(in, &w), 0.0f);  // no bars: c1 = 0
  EXPECT_EQ(w.lines().front().label, "0.8 * Section thickness = ");
  in.bar_diameter = 16;
  in.bars_per_metre = 5;
  in.bars_full_width = 5;
  // A face without effective depth permits nothing, whatever shear depth
  // its option gives: 0.8 D = 140 of a 175 mm leg stays positive, and
  // AS1597.2 (1996)'s vuc 0.17 sqrt(40) = 1.0752 needs no depth, yet the
  // shear check gives such a section no capacity.  (With d = 140 the same
  // face would permit 0.54 x 1.0752 x (100 x 1000 / 140000)^(1/3) x 140.)
  struct Case {
    int code, option;
    float d, dv, vuc;
  };
  const Case cases[] = {
      {2, 1, -3, 140, 1.0751745f}, {2, 2, 0, 140, 1.0751745f}, {3, 1, -3, 140, 0.0f},
      {2, 3, -20, -20, 1.0751745f}, {1, 1, -20, -20, 0.0f}, {4, 1, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.option);
    in.thickness = 175;
    in.shear_code = c.code;
    in.depth_option = c.option;
    in.little_d = c.d;
    in.shear_depth = c.dv;
    in.vuc = c.vuc;
    w.clear();
    EXPECT_EQ(vk::workingfatioo(in, &w), 0.0f);
    EXPECT_EQ(w.lines().back().label, "Effective depth not positive");
  }
  in.little_d = 140;
  in.shear_depth = 140;
  in.vuc = 1.0751745f;
  EXPECT_TRUE(Near(vk::workingfatioo(in, nullptr), 0.54 * 1.0751745 * std::cbrt(100.0 * 1000 / 140000) * 140));
}

TEST(FatigueShear, EachFaceHasItsOwnShearAndPermittedValue) {
  // Bars only on the inside face: the outside face permits nothing, the
  // inside face what its own bars give.
  vk::SectionFaces s = fatigue_fixture();
  s.outside = {0, 16};
  vk::Workings w;
  const vk::FatigueShearSection r =
      vk::fatistressoo(s, vk::section_moments(-30, 18), vk::section_shears(-40, 25), 1, 3, 152.0f, 0.8f, &w);
  EXPECT_EQ(w.lines()[0].label, "Outside face ");
  EXPECT_EQ(w.lines()[1].real, 40.0f);  // V- with the outside face
  bool inside_seen = false;
  float inside_face = 0;
  for (std::size_t i = 0; i + 1 < w.lines().size(); ++i) {
    if (w.lines()[i].label == "Inside face ") {
      inside_seen = true;
      EXPECT_EQ(w.lines()[i + 1].real, 25.0f);  // V+ with the inside face
    }
    if (inside_seen && w.lines()[i].label == "                   fatv = ") inside_face = w.lines()[i].real;
  }
  EXPECT_TRUE(inside_seen);
  EXPECT_GT(inside_face, 0.0f);
  // The moment takes both signs: which face a shear finds in tension is
  // not known, so both shears take the lesser face's value.
  EXPECT_EQ(r.permitted_outside, 0.0f);
  EXPECT_EQ(r.permitted_inside, 0.0f);
  EXPECT_EQ(w.lines().back().label, "Permitted for V- and V+ = ");
  EXPECT_EQ(w.lines().back().tail, "(the lesser face: the moment takes either sign)");
}

// The face in tension is the one the moment puts in tension, whatever the
// shear's sign: a sagging moment puts the inside face's bars to both
// shears, a hogging one the outside face's; a mirrored section (the same
// moment, the shears' signs swapped) rates alike.
TEST(FatigueShear, TheMomentDecidesTheFaceInTension) {
  vk::SectionFaces s = fatigue_fixture();
  s.outside = {4, 12};
  s.inside = {8, 16};
  const auto permitted = [&](float mmin, float mmax, float vmin, float vmax) {
    return vk::fatistressoo(s, vk::section_moments(mmin, mmax), vk::section_shears(vmin, vmax), 3, 3, 152.0f,
                            0.8f, nullptr);
  };
  // Each face alone: sagging only, hogging only.
  const vk::FatigueShearSection sag = permitted(5, 18, -40, 25);
  const vk::FatigueShearSection hog = permitted(-30, -5, -40, 25);
  EXPECT_EQ(sag.permitted_outside, sag.permitted_inside);
  EXPECT_EQ(hog.permitted_outside, hog.permitted_inside);
  EXPECT_GT(sag.permitted_inside, hog.permitted_inside);  // 8 N16 inside, 4 N12 outside
  // The inside face's value by hand: c1 = (100 x 8 x 200 / (152 x 1000
  // L))^(1/3), at most 1 (N16 at its nominal 200 mm^2), fatv = 0.54 vuc c1
  // dv L.
  const float L = s.unit_length;
  const double c1 = std::min(1.0, std::cbrt(100.0 * 8 * 200 / (152.0 * 1000 * L)));
  EXPECT_NEAR(sag.permitted_inside, 0.54 * 0.8 * c1 * 152.0 * L, 1e-3);
  // Both signs: the lesser, for both shears.
  const vk::FatigueShearSection both = permitted(-30, 18, -40, 25);
  EXPECT_EQ(both.permitted_outside, hog.permitted_outside);
  EXPECT_EQ(both.permitted_inside, hog.permitted_outside);
  // The mirrored section: the same moments, the shears reversed.
  for (const auto& [mmin, mmax] : {std::pair{5.0f, 18.0f}, std::pair{-30.0f, -5.0f}, std::pair{-30.0f, 18.0f}}) {
    const vk::FatigueShearSection a = permitted(mmin, mmax, -40, 25);
    const vk::FatigueShearSection b = permitted(mmin, mmax, -25, 40);
    EXPECT_EQ(a.permitted_outside, b.permitted_inside);
    EXPECT_EQ(a.permitted_inside, b.permitted_outside);
  }
  // Equal bars on both faces: nothing to choose, no line added.
  s.outside = s.inside;
  vk::Workings w;
  const vk::FatigueShearSection same =
      vk::fatistressoo(s, vk::section_moments(5, 18), vk::section_shears(-40, 25), 3, 3, 152.0f, 0.8f, &w);
  EXPECT_EQ(same.permitted_outside, same.permitted_inside);
  EXPECT_NE(w.lines().back().label, "Permitted for V- and V+ = ");
}

TEST(FatigueShear, CodeNames) {
  EXPECT_EQ(vk::shear_code_name(3), "AS1597.2 (2013) Appendix H");
  EXPECT_EQ(vk::beta_option_text(2), "Calculate B2 && set B3 =");
}

}  // namespace

// Each grouping's fatigue shears against the permitted shear of its own
// vuc: 0.54 vuc c1 dv L with c1 = (100 As / (dv 1000 L))^(1/3).  A 200 mm
// slab 1.2 m long with 10 N12 (1100 mm^2) on each face at 30 mm cover, dv
// 164 mm: c1 = (100 x 1100 / (164 x 1200))^(1/3) = 0.8237382, permitted
// 0.54 x 0.8237382 x 164 x 1.2 = 87.54030 vuc kN.  The grouping nearest
// its permitted shear governs, never the largest shear against the least
// vuc (100 kN against 43.77 failed the second table row, where each
// grouping passes on its own).
TEST(FatigueShearGroupings, EachGroupingAgainstItsOwnPermittedShear) {
  vk::SectionFaces s;
  s.thickness = 200;
  s.depth_outside = s.depth_inside = 164;
  s.unit_length = 1.2f;
  s.cover = 30;
  s.concrete_grade = 40;
  s.steel_grade = 500;
  s.outside = s.inside = vk::FaceBars{10, 12.0f};
  const double per_vuc = 0.54 * std::cbrt(100.0 * 1100.0 / (164.0 * 1200.0)) * 164.0 * 1.2;
  EXPECT_NEAR(per_vuc, 87.54030, 1e-4);
  struct Row {
    const char* name;
    std::vector<vk::GroupingActions> groups;
    std::vector<float> vucs;
    std::size_t governs;
    float outside, inside;  // the governing grouping's V- and V+
    bool passes;
  };
  const Row rows[] = {
      // 100 / 87.54 = 1.142 against 60 / 43.77 = 1.371: the second fails.
      {"the smaller shear governs", {{-5, 10, -100, 20}, {-5, 10, -60, 30}}, {1.0f, 0.5f}, 1, 60, 30, false},
      // 80 / 87.54 = 0.914 against 30 / 43.77 = 0.685: both pass.
      {"each passes", {{-5, 10, -80, 20}, {-5, 10, -30, 10}}, {1.0f, 0.5f}, 0, 80, 20, true},
      // A vuc of nothing holds no shear: of the two alike, the larger shear.
      {"no capacity", {{-5, 10, -20, 0}, {-5, 10, -40, 0}}, {0.0f, 0.0f}, 1, 40, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const vk::GroupingFatigueShear g = vk::fatigue_shear_over_groupings(s, r.groups, r.vucs, 3, 0, 164.0f);
    EXPECT_EQ(g.governing, r.governs);
    EXPECT_EQ(g.shears.outside, r.outside);
    EXPECT_EQ(g.shears.inside, r.inside);
    const double permitted = per_vuc * r.vucs[r.governs];
    EXPECT_TRUE(Near(g.permitted.permitted_outside, permitted));
    EXPECT_TRUE(Near(g.permitted.permitted_inside, permitted));
    EXPECT_EQ(std::max(g.shears.outside, g.shears.inside) <= g.permitted.permitted_outside, r.passes);
  }
}
