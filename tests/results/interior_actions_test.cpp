// The actions inside a member from its row of the member-force table:
// Hermite's cubic from the end values against the statics of members under
// loads linear along them (closed forms), a hand case worked from a leg's
// listing, and the reader putting them at the interior points.
#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
