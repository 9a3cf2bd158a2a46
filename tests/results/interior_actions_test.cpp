// The actions inside a member from its row of the member-force table:
// Hermite's cubic from the end values against the statics of members under
// loads linear along them (closed forms), a hand case worked from a leg's
// listing, and the reader putting them at the interior points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "listing_fixture.hpp"
#include "results/listing_reader.hpp"

namespace {

// A member of length L from a to b under a load q(s) = q0 + q1 s along its
// local y and a uniform axial load n per metre, with the start end's values
// (Na, Va, Ma) given: the end b's values by statics (the engine's sign:
// Va + Vb + Int q = 0, Ma + Mb + Vb L + Int s q = 0, Na + Nb + n L = 0),
// and the actions at x in the start end's sign:
// S(x) = Ma - Va x - q0 x^2/2 - q1 x^3/6, T(x) = Va + q0 x + q1 x^2/2,
// N(x) = Na + n x.
struct Loaded {
  double L, q0, q1, n, Na, Va, Ma;
  void ends(double (&a)[3], double (&b)[3]) const {
    a[0] = Na;
    a[1] = Va;
    a[2] = Ma;
    b[1] = -Va - q0 * L - q1 * L * L / 2;
    b[2] = -Ma - b[1] * L - q0 * L * L / 2 - q1 * L * L * L / 3;
    b[0] = -Na - n * L;
  }
  double S(double x) const { return Ma - Va * x - q0 * x * x / 2 - q1 * x * x * x / 6; }
  double T(double x) const { return Va + q0 * x + q1 * x * x / 2; }
  double N(double x) const { return Na + n * x; }
};

TEST(InteriorActions, HermiteIsExactUnderALinearLoad) {
  const double w = 12.5, L = 0.536;
  struct Case {
    const char* name;
    Loaded m;
  };
  const Case cases[] = {
      // Simply supported under w pushing the member in (q = -w): the
      // program's moment -S = w x (L - x)/2.
      {"simply supported, uniform", {L, -w, 0, 0, 0, w * L / 2, 0}},
      // Under a triangle rising to w at b: -S = w x (L^2 - x^2)/(6L).
      {"simply supported, triangle", {L, 0, -w / L, 0, 0, w * L / 6, 0}},
      // Both ends fixed under w: wL^2/12 hogging at the ends.
      {"fixed ends, uniform", {L, -w, 0, 0, 0, w * L / 2, w * L * L / 12}},
      // A start shear of the other sign, a load of both slopes, an axial load.
      {"general", {1.2, 2.0, -3.0, 4.0, 10.0, -0.7, -1.2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double a[3], b[3];
    c.m.ends(a, b);
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
      SCOPED_TRACE(t);
      const double x = t * c.m.L;
      const vk::MemberActions at = vk::interior_actions(a, b, c.m.L, t);
      EXPECT_NEAR(at.moment, c.m.S(x), 1e-12);
      EXPECT_NEAR(at.shear, c.m.T(x), 1e-12);
      EXPECT_NEAR(at.axial, c.m.N(x), 1e-12);
    }
  }
  // The closed forms themselves, in the program's sign (-S).
  double a[3], b[3];
  cases[0].m.ends(a, b);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.3).moment, w * 0.3 * L * 0.7 * L / 2, 1e-12);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.5).shear, 0.0, 1e-12);
  cases[1].m.ends(a, b);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.4).moment, w * 0.4 * L * (L * L - 0.16 * L * L) / (6 * L), 1e-12);
  cases[2].m.ends(a, b);
  EXPECT_NEAR(b[2], -w * L * L / 12, 1e-12);  // the far end's moment, its own sign
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.5).moment, w * L * L / 24, 1e-12);
}

// A crown leg's member under a unit rectangle of earth pressure (q = -1),
// as the listing prints it to four decimals: L = 0.1688, Ma = -0.3335,
// Va = 0.8193, Mb = 0.4575, Vb = -0.6505.  By statics at mid-member, in the
// program's sign: M = 0.3335 + 0.8193 x 0.0844 - 0.0844^2/2 = 0.39909 and
// V = -(0.8193 - 0.0844) = -0.7349.  Hermite reads 0.39906 and -0.7345: the
// listing's fourth decimal, which the shear (a slope) magnifies by 1.5/L.
TEST(InteriorActions, TheHandCase) {
  const double a[3] = {0.0, 0.8193, -0.3335}, b[3] = {0.0, -0.6505, 0.4575};
  const vk::MemberActions at = vk::interior_actions(a, b, 0.1688, 0.5);
  EXPECT_NEAR(-at.moment, 0.39909, 5e-5);
  EXPECT_NEAR(-at.shear, -0.7349, 5e-4);
  EXPECT_NEAR(-at.moment, 0.5 * (0.3335 + 0.4575) + 0.1688 / 8 * (0.8193 - 0.6505), 1e-12);
}

// The reader puts each interior point's values, in the start end's sign,
// at its index, from its own member's row; where the frame's layout is
// not known it evaluates none.
TEST(InteriorActions, TheReaderPutsThemAtTheirIndices) {
  vk::Frame f = vk::test::crown23();
  f.x.assign(24, 0.0f);
  f.y.assign(24, 0.0f);
  f.y[2] = 0.1688f;
  f.y[3] = 0.3376f;
  f.interior.push_back({25, 1, 1, 0.5f, 0.0844f, 0});
  f.interior.push_back({26, 2, 1, 0.25f, 0.2110f, 0});
  vk::test::LoadingTables t = vk::test::zero_loading(f);
  t.members[0] = {1, 2.0, 0.8193, -0.3335, 2, -1.5, -0.6505, 0.4575};
  t.members[1] = {2, 1.5, 0.6505, -0.4575, 3, -1.0, -0.4817, 0.5473};
  for (bool laid_out : {true, false}) {
    SCOPED_TRACE(laid_out);
    vk::Frame g = f;
    if (!laid_out) {
      g.x.clear();
      g.y.clear();
    }
    std::istringstream in(vk::test::displacement_table(t) + vk::test::member_table(t));
    vk::Listing lst(in, "VESKTEMP.OUT");
    vk::UnitCase& u = vk::anal.slot(1);
    u.fill(0.0f);
    int eof = 1;
    vk::readin(lst, g, u, eof, 1);
    ASSERT_EQ(eof, 0) << lst.failure();
    // Widened from zero: one entry of each pair holds the value.
    const auto moment = [&](int p) { return u(5, p) + u(6, p); };
    const auto shear = [&](int p) { return u(7, p) + u(8, p); };
    if (!laid_out) {
      for (int p : {25, 26}) {
        EXPECT_EQ(moment(p), 0.0f);
        EXPECT_EQ(shear(p), 0.0f);
        EXPECT_EQ(u(9, p), 0.0f);
      }
      continue;
    }
    EXPECT_NEAR(moment(25), -0.39906, 5e-5);
    EXPECT_NEAR(shear(25), 0.7345, 5e-4);
    EXPECT_NEAR(u(9, 25), 1.75, 1e-5);  // (2.0 + 1.5)/2
    const double a[3] = {1.5, 0.6505, -0.4575}, b[3] = {-1.0, -0.4817, 0.5473};
    const vk::MemberActions at = vk::interior_actions(a, b, 0.1688, 0.25);
    EXPECT_NEAR(moment(26), at.moment, 1e-5);
    EXPECT_NEAR(shear(26), at.shear, 1e-5);
    EXPECT_NEAR(u(9, 26), 1.375, 1e-5);
  }
}

// A member under a linear load q(s) = q0 + q1 s and concentrated forces
// (across P at xi, along H at xi) as well: the far end's values by statics
// (Va + Vb + Int q + Sum P = 0, Ma + Mb + Vb L + Int s q + Sum P xi = 0,
// Na + Nb + n L + Sum H = 0), and the actions at x in the start end's sign:
// S(x) = Ma - Va x - q0 x^2/2 - q1 x^3/6 - Sum P (x - xi)+,
// T(x) = Va + q0 x + q1 x^2/2 + Sum P [x > xi], N(x) = Na + n x + Sum H [x > xi];
// at x = xi the values before the force and beyond it.
struct Forced {
  Loaded m;
  std::vector<vk::MemberPointForce> forces;
  void ends(double (&a)[3], double (&b)[3]) const {
    m.ends(a, b);
    for (const vk::MemberPointForce& p : forces) {
      b[0] -= p.along;
      b[1] -= p.across;
      b[2] -= -p.across * m.L + p.across * p.at;  // -(Vb's share) L - P xi
    }
  }
  // beyond: whether a force standing at x counts.
  double S(double x) const {
    double v = m.S(x);
    for (const vk::MemberPointForce& p : forces) v -= p.across * std::max(0.0, x - p.at);
    return v;
  }
  double T(double x, bool beyond) const {
    double v = m.T(x);
    for (const vk::MemberPointForce& p : forces)
      if (x > p.at || (beyond && x == p.at)) v += p.across;
    return v;
  }
  double N(double x, bool beyond) const {
    double v = m.N(x);
    for (const vk::MemberPointForce& p : forces)
      if (x > p.at || (beyond && x == p.at)) v += p.along;
    return v;
  }
};

TEST(InteriorActions, ExactUnderConcentratedForcesInsideTheMember) {
  const double L = 0.536, F = 50.0;
  struct Case {
    const char* name;
    Forced m;
  };
  const auto force = [](double at, double along, double across) { return vk::MemberPointForce{1, 1, at, along, across}; };
  const Case cases[] = {
      // A leg's test load pushing it in (local y -F on the left leg),
      // simply supported: the program's moment -S peaks at F a b / L.
      {"mid-member", {{L, 0, 0, 0, 0, F / 2, 0}, {force(L / 2, 0, -F)}}},
      {"near the end", {{L, 0, 0, 0, 0, F * 0.04, 0}, {force(0.96 * L, 0, -F)}}},
      {"near the start", {{L, 0, 0, 0, 0, F * 0.97, 0}, {force(0.03 * L, 0, -F)}}},
      // At the member's start: its row carries the force, the start's shear
      // is the one before it.
      {"at the start node", {{L, 0, 0, 0, 0, 3.0, 1.5}, {force(0.0, 0, -F)}}},
      // Under earth pressure too, two forces, a share along the member, an
      // axial load and end moments.
      {"with a linear load and two forces",
       {{L, -12.5, 4.0, 0.7, 20.0, 31.0, -2.5}, {force(0.2, 8.2, -49.3), force(0.45, -3.0, 20.0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double a[3], b[3];
    c.m.ends(a, b);
    std::vector<const vk::MemberPointForce*> forces;
    for (const vk::MemberPointForce& p : c.m.forces) forces.push_back(&p);
    for (double t : {0.0, 0.02, 0.1, 0.25, 0.373134328358, 0.5, 0.6, 0.8, 0.95, 1.0}) {
      SCOPED_TRACE(t);
      const double x = t * L;
      const vk::MemberActionsAround at = vk::interior_actions(a, b, L, t, forces);
      EXPECT_NEAR(at.before.moment, c.m.S(x), 1e-9);
      EXPECT_NEAR(at.beyond.moment, c.m.S(x), 1e-9);
      // Within 0.05 mm of a force the point stands at it (the card's last
      // decimal): before and beyond it.
      bool at_force = false;
      for (const vk::MemberPointForce& p : c.m.forces) at_force = at_force || std::fabs(x - p.at) <= 0.5e-4;
      const double before = at_force ? x - 1e-9 : x, beyond = at_force ? x + 1e-9 : x;
      EXPECT_NEAR(at.before.shear, c.m.T(before, false), 1e-7);
      EXPECT_NEAR(at.beyond.shear, c.m.T(beyond, true), 1e-7);
      EXPECT_NEAR(at.before.axial, c.m.N(before, false), 1e-7);
      EXPECT_NEAR(at.beyond.axial, c.m.N(beyond, true), 1e-7);
    }
  }
  // By hand, mid-member, simply supported: F L/4 = 6.7 kNm sagging at the
  // load, half of it a quarter along.  The cubic through the ends alone
  // (no end moments, slopes F/2 either way) reads half of it at the load,
  // F L/8, and 3 F L/32 = 2.5125 a quarter along, where 3.35 stands.
  double a[3], b[3];
  cases[0].m.ends(a, b);
  std::vector<const vk::MemberPointForce*> one{&cases[0].m.forces[0]};
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.5, one).before.moment, F * L / 4, 1e-9);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.25, one).before.moment, F * L / 8, 1e-9);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.5, one).before.shear, -F / 2, 1e-9);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.5, one).beyond.shear, F / 2, 1e-9);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.5).moment, F * L / 8, 1e-9);
  EXPECT_NEAR(-vk::interior_actions(a, b, L, 0.25).moment, 3 * F * L / 32, 1e-9);
}

// The reader takes each loading's own forces, by the order of the
// listing's member-force tables: a force recorded for loading 2 on member 2
// changes that loading's points on member 2 alone.
TEST(InteriorActions, TheReaderTakesEachLoadingsOwnForces) {
  vk::Frame f = vk::test::crown23();
  f.x.assign(24, 0.0f);
  f.y.assign(24, 0.0f);
  f.y[2] = 0.139f;
  f.y[3] = 0.675f;
  f.interior.push_back({25, 1, 1, 0.5f, 0.0695f, 0});
  f.interior.push_back({26, 2, 1, 0.5f, 0.407f, 0});
  f.point_forces.push_back({2, 2, 0.268, 0.0, -50.0});
  // Member 2, simply supported under the force at its middle.
  vk::test::LoadingTables t = vk::test::zero_loading(f);
  t.members[0] = {1, 0.0, 25.0, 0.0, 2, 0.0, -25.0, 3.475};
  t.members[1] = {2, 0.0, 25.0, 0.0, 3, 0.0, 25.0, 0.0};
  std::istringstream in(vk::test::title_block(1) + vk::test::displacement_table(t) + vk::test::member_table(t) +
                        vk::test::title_block(2) + vk::test::displacement_table(t) + vk::test::member_table(t));
  vk::Listing lst(in, "VESKTEMP.OUT");
  for (int loading = 1; loading <= 2; ++loading) {
    SCOPED_TRACE(loading);
    vk::UnitCase& u = vk::anal.slot(1);
    u.fill(0.0f);
    int eof = 1;
    vk::readin(lst, f, u, eof, 1);
    ASSERT_EQ(eof, 0) << lst.failure();
    EXPECT_EQ(lst.member_tables(), loading);
    const auto moment = [&](int p) { return u(5, p) + u(6, p); };
    // Member 1's row is the same in both loadings, and no force is on it.
    EXPECT_NEAR(moment(25), -25.0 * 0.0695, 1e-4);
    // Member 2 at its middle: the cubic through its row alone reads
    // F L/8 = 3.35; under the force the moment is F L/4 = 50 x 0.536/4 =
    // 6.7 sagging, -6.7 in the start end's sign, and the shear is +25
    // before the force and -25 beyond it.
    if (loading == 1) {
      EXPECT_NEAR(moment(26), -3.35, 1e-4);
    } else {
      EXPECT_NEAR(moment(26), -6.7, 1e-4);
      EXPECT_NEAR(u(7, 26), 25.0, 1e-4);
      EXPECT_NEAR(u(8, 26), -25.0, 1e-4);
    }
  }
}

}  // namespace
