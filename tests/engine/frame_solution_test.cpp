// Whole solutions of small frames against closed forms derived by hand:
// displacements, member end forces (member axes, forces the nodes exert on
// the member ends) and reactions.
#include "engine/solver/frame_solution.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/runtime/pool.hpp"
#include "engine/solver/fixed_end.hpp"
#include "engine/solver/load_vectors.hpp"
#include "frame_support.hpp"

namespace vk::engine {
namespace {

using test::FrameBuilder;
using test::released;
using test::member_load;
using test::nodal_load;

constexpr double E = 2.0e8;
constexpr double A = 0.1;
constexpr double I = 1.0e-3;
constexpr double EI = E * I;
// The flexibility terms carry the 32-bit 1/3: results agree to about 1e-7.
constexpr double kRel = 1.0e-6;

void near(double got, double want, double scale, const char* what) {
  EXPECT_NEAR(got, want, kRel * std::fabs(scale)) << what;
}

// A single member 1-2 along X, clamped at node 1: what node 2 is held in,
// the member's releases, one load and the closed-form results.
struct ClampedBeam {
  const char* name;
  double length;
  std::uint32_t releases;
  std::array<bool, 3> held;  // node 2 in X, Y, RZ
  LoadingRecord load;
  struct Check {
    double (test::Solved::*of)(int, int, int) const;  // displacement, end_force or reaction
    int at;                                           // node or member
    int component;
    double want;
    double tolerance;
    const char* what;
  };
  std::vector<Check> checks;
};

// The tolerance of a result of size scale.
double rel(double scale) { return kRel * std::fabs(scale); }

std::vector<ClampedBeam> clamped_beams() {
  constexpr auto d = &test::Solved::displacement;
  constexpr auto f = &test::Solved::end_force;
  constexpr auto r = &test::Solved::reaction;
  std::vector<ClampedBeam> cases;
  {
    const double L = 3.0, P = 12.0;
    cases.push_back({"cantilever, tip load", L, 0, {false, false, false}, nodal_load(2, {0, -P, 0}),
                     {{d, 2, 2, -P * L * L * L / (3 * EI), rel(P * L * L * L / EI), "tip deflection"},
                      {d, 2, 3, -P * L * L / (2 * EI), rel(P * L * L / EI), "tip rotation"},
                      {d, 1, 2, 0.0, rel(1e-12), "fixed node"},
                      {f, 1, 2, P, rel(P), "shear at A"},
                      {f, 1, 3, P * L, rel(P * L), "moment at A"},
                      {f, 1, 5, -P, rel(P), "shear at B"},
                      {f, 1, 6, 0.0, rel(P * L), "moment at B"},
                      {r, 1, 2, P, rel(P), "vertical reaction"},
                      {r, 1, 3, P * L, rel(P * L), "moment reaction"}}});
  }
  {
    const double L = 5.0, w = 8.0;
    cases.push_back({"propped cantilever, uniform load", L, 0, {false, true, false},
                     member_load(1, load_force, 2, shape_uniform, -w, 0, 0, whole_length),
                     {{r, 2, 2, 3 * w * L / 8, rel(w * L), "prop"},
                      {r, 1, 2, 5 * w * L / 8, rel(w * L), "clamp force"},
                      {r, 1, 3, w * L * L / 8, rel(w * L * L), "clamp moment"},
                      {d, 2, 3, w * L * L * L / (48 * EI), rel(w * L * L * L / EI), "rotation at the prop"},
                      {f, 1, 3, w * L * L / 8, rel(w * L * L), "member moment at A"},
                      {f, 1, 6, 0.0, rel(w * L * L), "member moment at B"}}});
  }
  {
    // The prop pulls the tip down: its reaction points the way of delta.
    const double L = 4.0, delta = -0.01;
    const double k3 = 3 * EI * std::fabs(delta);
    cases.push_back({"prescribed settlement of a prop", L, 0, {false, true, false},
                     nodal_load(2, {0, delta, 0}, true),
                     {{d, 2, 2, delta, 1e-14, "the settlement"},
                      {d, 2, 3, 1.5 * delta / L, rel(delta / L), "rotation at the prop"},
                      {r, 2, 2, 3 * EI * delta / (L * L * L), rel(k3 / (L * L * L)), "prop force"},
                      {r, 1, 3, -3 * EI * delta / (L * L), rel(k3 / (L * L)), "clamp moment"}}});
  }
  {
    // The member's end-B moment is released and node 2 holds its rotation
    // with RZS: the node is restrained, not unstable.
    const double L = 3.0, P = 7.0;
    cases.push_back({"released end moment held by a restraint", L, released(6), {false, false, true},
                     nodal_load(2, {0, -P, 0}),
                     {{d, 2, 2, -P * L * L * L / (3 * EI), rel(P * L * L * L / EI), "tip"},
                      {d, 2, 3, 0.0, 0.0, "rotation held exactly"}}});
  }
  return cases;
}

TEST(FrameSolution, ClampedBeamsAgainstClosedForms) {
  for (const ClampedBeam& c : clamped_beams()) {
    SCOPED_TRACE(c.name);
    FrameBuilder b(2, 1);
    b.node(1, 0, 0), b.node(2, c.length, 0);
    b.member(1, 2, E, A, I, c.releases);
    b.fix(1);
    b.restrain(2, c.held[0], c.held[1], c.held[2]);
    b.add(1, c.load);
    const test::Solved s = test::solved(b.build());
    ASSERT_EQ(s.job_status, 0);
    for (const ClampedBeam::Check& k : c.checks)
      EXPECT_NEAR((s.*k.of)(k.at, 1, k.component), k.want, k.tolerance) << k.what;
  }
}

TEST(FrameSolution, BeamOnTwoSprings) {
  const double L = 4.0, P = 10.0, k = 5.0e3;
  FrameBuilder b(3, 1);
  b.node(1, 0, 0), b.node(2, L / 2, 0), b.node(3, L, 0);
  b.member(1, 2, E, A, I);
  b.member(2, 3, E, A, I);
  b.restrain(1, true, false, false);
  b.spring(1, 0, k, 0);
  b.spring(3, 0, k, 0);
  b.add(1, nodal_load(2, {0, -P, 0}));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  near(s.displacement(1, 1, 2), -P / (2 * k), P / k, "spring settlement A");
  near(s.displacement(3, 1, 2), -P / (2 * k), P / k, "spring settlement B");
  near(s.displacement(2, 1, 2), -P / (2 * k) - P * L * L * L / (48 * EI), P / k, "midspan");
  near(s.displacement(1, 1, 3), -P * L * L / (16 * EI), P * L * L / EI, "end rotation");
  near(s.reaction(1, 1, 2), P / 2, P, "spring force A");
  near(s.reaction(3, 1, 2), P / 2, P, "spring force B");
}

TEST(FrameSolution, PinnedBasePortalUnderSwayAndGravity) {
  // Axially near-rigid members, so that the bending formulas hold.
  const double h = 4.0, span = 6.0, H = 20.0, w = 15.0;
  const double ic = 2.0e-3, ib = 3.0e-3, big_a = 1.0e3;
  FrameBuilder b(4, 2);
  b.node(1, 0, 0), b.node(2, 0, h), b.node(3, span, h), b.node(4, span, 0);
  b.member(1, 2, E, big_a, ic);
  b.member(2, 3, E, big_a, ib);
  b.member(4, 3, E, big_a, ic);
  b.restrain(1, true, true, false);
  b.restrain(4, true, true, false);
  b.add(1, nodal_load(2, {H, 0, 0}));
  b.add(2, member_load(2, load_force, 2, shape_uniform, -w, 0, 0, whole_length));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  // Sway: H/2 shear per column, knee moments H h / 2.
  const double sway = H * h * h / 12.0 * (span / (E * ib) + 2 * h / (E * ic));
  EXPECT_NEAR(s.displacement(2, 1, 1), sway, 1e-5 * sway);
  EXPECT_NEAR(s.displacement(3, 1, 1), sway, 1e-5 * sway);
  EXPECT_NEAR(s.reaction(1, 1, 1), -H / 2, 1e-5 * H);
  EXPECT_NEAR(s.reaction(4, 1, 2), H * h / span, 1e-5 * H);
  // Gravity: knee moment from compatibility of beam and column rotations.
  const double m = (w * span * span * span / (24 * E * ib)) / (span / (2 * E * ib) + h / (3 * E * ic));
  EXPECT_NEAR(s.reaction(1, 2, 1), m / h, 1e-5 * m);
  EXPECT_NEAR(s.reaction(4, 2, 1), -m / h, 1e-5 * m);
  EXPECT_NEAR(s.reaction(1, 2, 2), w * span / 2, 1e-6 * w * span);
  EXPECT_NEAR(std::fabs(s.end_force(2, 2, 3)), m, 1e-5 * m);
}

TEST(FrameSolution, InclinedFixedFixedMembersWithLoadAtTheJoint) {
  // Two collinear members at 3-4-5 slope, both ends fixed, a vertical load
  // at the middle node: perpendicular part as a fixed-fixed beam, axial part
  // shared by the two halves.
  const double half = 5.0, P = 30.0, c = 0.6, sn = 0.8;
  FrameBuilder b(3, 2);
  b.node(1, 0, 0), b.node(2, 3, 4), b.node(3, 6, 8);
  b.member(1, 2, E, A, I);
  b.member(2, 3, E, A, I);
  b.fix(1);
  b.fix(3);
  b.add(1, nodal_load(2, {0, -P, 0}));
  // Loading 2: a global vertical uniform load on member 1 only (record -4).
  const double w = 4.0;
  b.add(2, member_load(1, load_force, 2, shape_uniform, -w, 0, 0, whole_length, true));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  const double total = 2 * half;
  const double perp = -P * c;   // along local y = (-0.8, 0.6)... component of (0, -P)
  const double axial = -P * sn;  // along local x = (0.6, 0.8)
  const double v = perp * total * total * total / (192 * EI);
  const double u = axial * half / (2 * E * A);
  // Back to global: X = 0.6 u - 0.8 v, Y = 0.8 u + 0.6 v.
  near(s.displacement(2, 1, 1), c * u - sn * v, std::fabs(v), "X at the joint");
  near(s.displacement(2, 1, 2), sn * u + c * v, std::fabs(v), "Y at the joint");
  near(s.displacement(2, 1, 3), 0.0, std::fabs(v), "no rotation by symmetry");
  near(s.reaction(1, 1, 2) + s.reaction(3, 1, 2), P, P, "vertical equilibrium");
  // Loading 2: both ends of member 1 are not both fixed (node 2 is free),
  // but global equilibrium holds: the total vertical reaction is w L.
  near(s.reaction(1, 2, 2) + s.reaction(3, 2, 2), w * half, w * half, "vertical equilibrium 2");
  near(s.reaction(1, 2, 1) + s.reaction(3, 2, 1), 0.0, w * half, "horizontal equilibrium 2");
}

TEST(FrameSolution, MemberReleasedAtOneEndCarriesItsSpanAsSimplySupported) {
  // Cantilever 1-2, then 2-3 hinged at node 2 and pinned at 3: the uniform
  // load of the second member hangs half on the cantilever's tip.
  const double l1 = 2.0, l2 = 4.0, w = 6.0;
  FrameBuilder b(3, 1);
  b.node(1, 0, 0), b.node(2, l1, 0), b.node(3, l1 + l2, 0);
  b.member(1, 2, E, A, I);
  b.member(2, 3, E, A, I, released(3));
  b.fix(1);
  b.restrain(3, true, true, false);
  b.add(1, member_load(2, load_force, 2, shape_uniform, -w, 0, 0, whole_length));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  const double r = w * l2 / 2;
  near(s.displacement(2, 1, 2), -r * l1 * l1 * l1 / (3 * EI), r * l1 * l1 * l1 / EI, "tip of the cantilever");
  near(s.end_force(2, 1, 2), r, r, "hinge shear");
  near(s.end_force(2, 1, 3), 0.0, r * l1, "hinge moment");
  near(s.end_force(2, 1, 6), 0.0, r * l1, "pin moment");
  near(s.reaction(3, 1, 2), r, r, "pin");
  near(s.reaction(1, 1, 3), r * l1, r * l1, "clamp moment");
}

// int_0^L s^k / (a + c s) ds for k = 1, 2: in closed form for a strong
// taper, by composite Simpson in long double for a slight one (where the
// closed form cancels itself away).
double exact_integral(double a, double c, double L, int k) {
  if (c * L > 0.5 * a) {
    if (k == 1) return (c * L - a * std::log((a + c * L) / a)) / (c * c);
    return ((c * L) * (c * L) / 2 - a * c * L + a * a * std::log((a + c * L) / a)) / (c * c * c);
  }
  const int panels = 20000;
  const long double h = static_cast<long double>(L) / panels;
  auto f = [&](long double s) { return std::pow(s, static_cast<long double>(k)) / (a + c * s); };
  long double sum = f(0.0L) + f(static_cast<long double>(L));
  for (int i = 1; i < panels; ++i) sum += f(i * h) * (i % 2 ? 4.0L : 2.0L);
  return static_cast<double>(sum * h / 3.0L);
}

TEST(FrameSolution, TaperedCantileverAgainstTheExactIntegrals) {
  const double L = 3.0, P = 9.0;
  for (double ratio : {2.0, 1.0005}) {
    const double ia = I * ratio;  // clamp
    const double ib = I;          // tip
    FrameBuilder b(2, 1);
    b.node(1, 0, 0), b.node(2, L, 0);
    b.member(1, 2, E, A, I);
    MemberRow& r = b.m.members[0];
    r.kind = 2;
    r.end_a[5] = ia;
    r.end_b[5] = ib;
    b.fix(1);
    b.add(1, nodal_load(2, {0, -P, 0}));
    const test::Solved s = test::solved(b.build());
    ASSERT_EQ(s.job_status, 0);
    // s measured from the tip: I(s) = ib + (ia - ib) s / L.
    const double c = (ia - ib) / L;
    const double tol = ratio > 1.5 ? 1.0e-6 : 1.0e-9;
    const double v = P * exact_integral(ib, c, L, 2) / E;
    const double t = P * exact_integral(ib, c, L, 1) / E;
    EXPECT_NEAR(s.displacement(2, 1, 2), -v, tol * v) << ratio;
    EXPECT_NEAR(s.displacement(2, 1, 3), -t, tol * t) << ratio;
  }
}

// Two equal cantilevers of length L meeting at coincident nodes 2 and 3,
// coupled in X and Y (a hinge).
FrameBuilder coupled_pair(double L) {
  FrameBuilder b(4, 1);
  b.node(1, 0, 0), b.node(2, L, 0), b.node(3, L, 0), b.node(4, 2 * L, 0);
  b.member(1, 2, E, A, I);
  b.member(4, 3, E, A, I);
  b.fix(1);
  b.fix(4);
  b.couple(2, 3, test::coupled(1) | test::coupled(2));
  return b;
}

TEST(FrameSolution, CoupledPairSharesTheLoad) {
  // Each cantilever of the coupled pair takes half the load.
  const double L = 2.5, P = 40.0;
  FrameBuilder b = coupled_pair(L);
  b.add(1, nodal_load(2, {0, -P, 0}));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  const double v = (P / 2) * L * L * L / (3 * EI);
  EXPECT_NEAR(s.displacement(2, 1, 2), -v, 1e-4 * v);
  EXPECT_NEAR(s.displacement(3, 1, 2), -v, 1e-4 * v);
  const double t = (P / 2) * L * L / (2 * EI);
  EXPECT_NEAR(s.displacement(2, 1, 3), -t, 1e-4 * t);
  EXPECT_NEAR(s.displacement(3, 1, 3), t, 1e-4 * t);
}

TEST(FrameSolution, CouplingJoinsTheMemberStiffnessBetweenTheNodes) {
  // Nodes 2 and 3 are joined by a member and coupled in every freedom: the
  // pair moves as one node, and the member adds 12 EI / l2 of rotational
  // stiffness to the cantilever's tip.  The coupling terms add to the
  // member's block between the two nodes; they do not replace it.
  const double l1 = 3.0, l2 = 1.0, P = 10.0;
  FrameBuilder b(3, 1);
  b.node(1, 0, 0), b.node(2, l1, 0), b.node(3, l1 + l2, 0);
  b.member(1, 2, E, A, I);
  b.member(2, 3, E, A, I);
  b.fix(1);
  b.couple(2, 3, test::coupled(1) | test::coupled(2) | test::coupled(3));
  b.add(1, nodal_load(2, {0, -P, 0}));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  const double kvv = 12 * EI / (l1 * l1 * l1), kvt = -6 * EI / (l1 * l1), ktt = 4 * EI / l1 + 12 * EI / l2;
  const double det = kvv * ktt - kvt * kvt;
  const double v = -P * ktt / det;
  const double t = P * kvt / det;
  EXPECT_NEAR(s.displacement(2, 1, 2), v, 1e-3 * std::fabs(v));
  EXPECT_NEAR(s.displacement(3, 1, 2), v, 1e-3 * std::fabs(v));
  EXPECT_NEAR(s.displacement(2, 1, 3), t, 1e-3 * std::fabs(t));
  EXPECT_NEAR(s.displacement(3, 1, 3), t, 1e-3 * std::fabs(t));
}

TEST(FrameSolution, NodeCountBeyondTheOrderingIsRefused) {
  FrameBuilder b(max_ordering_nodes + 1, 1);
  const test::Solved s = test::solved(b.build());
  EXPECT_EQ(s.stop_code, stop_job_too_big);
  ASSERT_FALSE(s.listing.empty());
  EXPECT_EQ(s.listing.back(), "  JOB TOO BIG, RUN ABORTED");
}

TEST(FrameSolution, ProgressAndTimingLinesAbove199Nodes) {
  for (int nodes : {199, 200}) {
    FrameBuilder b(nodes, 1);
    for (int i = 1; i <= nodes; ++i) b.node(i, i, 0);
    for (int i = 1; i < nodes; ++i) b.member(i, i + 1, E, A, I);
    b.fix(1);
    b.add(1, nodal_load(nodes, {0, -1, 0}));
    b.m.messages_on = true;
    b.m.cpu_seconds = [] { return 1.25; };
    const test::Solved s = test::solved(b.build());
    ASSERT_EQ(s.job_status, 0);
    int progress = 0;
    for (const std::string& t : s.status) progress += t.find("NODES DONE =") != std::string::npos;
    EXPECT_EQ(progress, nodes == 200 ? 9 : 0) << nodes;
    if (nodes == 200) {
      EXPECT_NE(std::find(s.listing.begin(), s.listing.end(), "  TIME USED AFTER SOLVING    19 NODES       1.250 SEC."),
                s.listing.end());
      EXPECT_EQ(s.listing.back(), "  TIME USED FOR FORWARD SWEEP             1.250 SEC.");
    }
  }
}

TEST(FrameSolution, HingeChainIsReportedUnstable) {
  FrameBuilder b(3, 1);
  b.m.external_node = {10, 20, 30};
  b.node(1, 0, 0), b.node(2, 3, 0), b.node(3, 6, 0);
  b.member(1, 2, E, A, I, released(6));
  b.member(2, 3, E, A, I, released(3));
  b.restrain(1, true, true, false);
  b.restrain(3, true, true, false);
  b.add(1, nodal_load(2, {0, -5, 0}));
  const test::Solved s = test::solved(b.build());
  EXPECT_EQ(s.job_status, 7);
  const std::vector<std::string> want = {"", "", "  NODE NUMBER   20 UNSTABLE", "",
                                         "  POSSIBLY TOO MANY RELEASES AT THE NODE."};
  EXPECT_EQ(s.listing, want);
  ASSERT_FALSE(s.status.empty());
  EXPECT_EQ(s.status.back(), " ** ERROR ** UNSTABLE NODE =          20");
}

TEST(FrameSolution, PlaneTrussWithATieAndAHanger) {
  // A 3-4-5 truss, two freedoms a node: pinned at 3 (0, 0), on a roller at
  // 1 (6, 0), apex 2 (3, 4) under a load P down, the tie split at 4 (3, 0)
  // and a hanger from 4 to the apex.  The rafters carry 5P/8 in
  // compression, the tie 3P/8 in tension, the hanger nothing.  By virtual
  // work the apex sinks by (2 (5P/8)(5/8) 5 + 2 (3P/8)(3/8) 3) / EA and
  // moves (3P/8)(1/2) 6 / EA to the right, the tie's middle as far, and the
  // roller twice as far; the middle sinks with the apex.  The roller goes
  // first, so its elimination reaches the blocks of the free nodes.
  const double P = 24.0, EA = E * A;
  FrameBuilder b(4, 1, member_plane_truss);
  b.node(1, 6, 0), b.node(2, 3, 4), b.node(3, 0, 0), b.node(4, 3, 0);
  b.member(3, 2, E, A, I);
  b.member(2, 1, E, A, I);
  b.member(3, 4, E, A, I);
  b.member(4, 1, E, A, I);
  b.member(4, 2, E, A, I);
  b.restrain(3, true, true, false);
  b.restrain(1, false, true, false);
  b.add(1, nodal_load(2, {0, -P, 0}));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  const double rafter = 5 * P / 8, tie = 3 * P / 8;
  const double v = (2 * rafter * (5.0 / 8) * 5 + 2 * tie * (3.0 / 8) * 3) / EA;
  const double u = tie * 0.5 * 6 / EA;
  near(s.displacement(2, 1, 2), -v, v, "apex deflection");
  near(s.displacement(2, 1, 1), u, v, "apex sway");
  near(s.displacement(4, 1, 2), -v, v, "middle of the tie");
  near(s.displacement(4, 1, 1), u, v, "middle of the tie, along it");
  near(s.displacement(1, 1, 1), 2 * u, v, "roller");
  near(s.end_force(1, 1, 1), rafter, P, "rafter 3-2");
  near(s.end_force(2, 1, 1), rafter, P, "rafter 2-1");
  near(s.end_force(3, 1, 1), -tie, P, "tie 3-4");
  near(s.end_force(4, 1, 1), -tie, P, "tie 4-1");
  near(s.end_force(5, 1, 1), 0.0, P, "hanger");
  near(s.reaction(3, 1, 2), P / 2, P, "vertical reaction at the pin");
  near(s.reaction(1, 1, 2), P / 2, P, "vertical reaction at the roller");
  near(s.reaction(3, 1, 1), 0.0, P, "no horizontal reaction");
}

TEST(FrameSolution, InclinedPinJointedChainIsUnstableNotGarbage) {
  // Two collinear pin-ended bars on a slope: the middle node has no
  // stiffness across the line, only rounding.
  FrameBuilder b(3, 1);
  b.node(1, 0, 0), b.node(2, 4.247, 4.3), b.node(3, 8.494, 8.6);
  b.member(1, 2, E, A, I, released(3) | released(6));
  b.member(2, 3, E, A, I, released(3) | released(6));
  b.restrain(1, true, true, true);
  b.restrain(3, true, true, true);
  b.m.fixed_node_flags = {0, 0, 0};  // keep the ends in the store
  b.restrain(2, false, false, true);
  b.add(1, nodal_load(2, {1, 0, 0}));
  const test::Solved s = test::solved(b.build());
  EXPECT_EQ(s.job_status, 7);
}

TEST(FrameSolution, SpringNodesWithoutMembersAndTheirReactions) {
  // Node 1: springs only, solves to F / k.  Node 2: XS plus springs, with a
  // load on the restrained X: the reaction takes it once.
  const double k = 2.0e4;
  FrameBuilder b(2, 1);
  b.node(1, 0, 0), b.node(2, 1, 0);
  b.spring(1, k, 2 * k, 3 * k);
  b.restrain(2, true, false, false);
  b.spring(2, 0, k, k);
  b.add(1, nodal_load(1, {4, 6, 9}));
  b.add(1, nodal_load(2, {5, 3, 0}));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  EXPECT_NEAR(s.displacement(1, 1, 1), 4 / k, 1e-15);
  EXPECT_NEAR(s.displacement(1, 1, 2), 6 / (2 * k), 1e-15);
  EXPECT_NEAR(s.displacement(1, 1, 3), 9 / (3 * k), 1e-15);
  EXPECT_NEAR(s.displacement(2, 1, 2), 3 / k, 1e-15);
  EXPECT_NEAR(s.reaction(2, 1, 1), -5.0, 1e-12);
  EXPECT_NEAR(s.reaction(2, 1, 2), -3.0, 1e-12);
  EXPECT_NEAR(s.reaction(1, 1, 2), -6.0, 1e-12);
  // A later problem without those springs keeps no trace of them.
  FrameBuilder c(2, 1);
  c.node(1, 0, 0), c.node(2, 1, 0);
  c.member(1, 2, E, A, I);
  c.fix(1);
  c.add(1, nodal_load(2, {0, -1, 0}));
  const test::Solved t = test::solved(c.build());
  ASSERT_EQ(t.job_status, 0);
  EXPECT_FALSE(t.springs[1]);
  // A free node's row is the member forces there, the load undiminished.
  EXPECT_NEAR(t.reaction(2, 1, 2), -1.0, 1e-9);
}

TEST(FrameSolution, RigidEndOffsetCarriesLoadsAndForces) {
  // Cantilever of flexible length L with a rigid link e beyond its end B
  // to node 2 (offset along the member axis).
  const double L = 3.0, e = 0.5, P = 6.0, w = 4.0;
  FrameBuilder b(2, 2);
  b.node(1, 0, 0), b.node(2, L, 0);
  b.member(1, 2, E, A, I);
  b.fix(1);
  MemberOffsets off;
  off.global_axes = true;
  off.a_b[0] = e;
  b.m.member_offsets = {off};
  b.add(1, nodal_load(2, {0, -P, 0}));
  b.add(2, member_load(1, load_force, 2, shape_uniform, -w, 0, 0, whole_length));
  const test::Solved s = test::solved(b.build());
  ASSERT_EQ(s.job_status, 0);
  const double d1 = P * L * L * L / (3 * EI) + P * e * L * L / (2 * EI);
  const double t1 = P * L * L / (2 * EI) + P * e * L / EI;
  near(s.displacement(2, 1, 2), -(d1 + e * t1), d1, "node under the point load");
  near(s.displacement(2, 1, 3), -t1, t1, "rotation under the point load");
  near(s.end_force(1, 1, 5), -P, P, "shear at the member's end B");
  near(s.end_force(1, 1, 6), -P * e, P * e, "moment at the member's end B");
  near(s.end_force(1, 1, 3), P * (L + e), P * L, "moment at A");
  const double d2 = w * L * L * L * L / (8 * EI);
  const double t2 = w * L * L * L / (6 * EI);
  near(s.displacement(2, 2, 2), -(d2 + e * t2), d2, "node under the uniform load");
  near(s.displacement(2, 2, 3), -t2, t2, "rotation under the uniform load");
  near(s.end_force(1, 2, 6), 0.0, w * L * L, "free end");
  near(s.end_force(1, 2, 3), w * L * L / 2, w * L * L, "moment at A");
  near(s.reaction(1, 2, 2), w * L, w * L, "reaction");
}

// A member's own weight (BODY FORCES INCLUDED): a cantilever under its
// weight per length w = gamma A, tip deflection w L^4 / 8EI, reaction w L,
// fixed-end moment w L^2 / 2.
TEST(FrameSolution, CantileverUnderItsOwnWeight) {
  const double L = 4.0, gamma = 25.0;
  FrameBuilder b(2, 1);
  b.node(1, 0, 0), b.node(2, L, 0);
  b.member(1, 2, E, A, I);
  b.fix(1);
  b.m.member_body_forces = {{0.0, -gamma, 0.0, 0.0, 0.0, 0.0}};
  test::Frame m = b.build();
  for (LoadingRecord& r : m.loadings)
    if (r.code() == kLoadingEnd) r = end_record(1, 0, 0, 0.0);
  const test::Solved s = test::solved(m);
  ASSERT_EQ(s.job_status, 0);
  const double w = gamma * A;
  EXPECT_NEAR(s.displacement(2, 1, 2), -w * L * L * L * L / (8 * EI), 1e-6 * w * L * L * L * L / EI);
  EXPECT_NEAR(s.reaction(1, 1, 2), w * L, 1e-6 * w * L);
  EXPECT_NEAR(s.reaction(1, 1, 3), w * L * L / 2, 1e-6 * w * L * L);
  // The member end forces carry the weight's fixed-end part: all of it at
  // the clamp, nothing at the free end.
  EXPECT_NEAR(std::fabs(s.end_force(1, 1, 2)), w * L, 1e-6 * w * L);
  EXPECT_NEAR(std::fabs(s.end_force(1, 1, 3)), w * L * L / 2, 1e-6 * w * L * L);
  EXPECT_NEAR(s.end_force(1, 1, 5), 0.0, 1e-6 * w * L);
  EXPECT_NEAR(s.end_force(1, 1, 6), 0.0, 1e-6 * w * L * L);
}

// The load phase adds the members' body-force loads into the pool's
// body_force_vector, beside what the readers put there: for a horizontal
// prismatic member under w = -gamma A per length, w L / 2 and the end
// moments +-w L^2 / 12 at its nodes.
TEST(FrameSolution, MemberWeightGoesIntoThePoolsBodyForceVector) {
  const double L = 4.0, gamma = 25.0, preset = 1.5;
  FrameBuilder b(3, 1);
  b.node(1, 0, 0), b.node(2, L, 0);
  b.member(1, 2, E, A, I);
  b.fix(1);
  b.m.member_body_forces = {{0.0, -gamma, 0.0, 0.0, 0.0, 0.0}};
  b.m.body_force_vector.assign(9, 0.0);
  b.m.body_force_vector[7] = preset;  // node 3, Y: an element's share
  test::SolverPool pool;
  const FrameModel model = test::store(b.build());
  FrameSolution sol;
  ASSERT_TRUE(order(model, sol));
  k0stif(model, sol);
  frmrhs(model, sol);
  const double w = -gamma * A;
  const double want[9] = {0, w * L / 2, w * L * L / 12, 0, w * L / 2, -w * L * L / 12, 0, preset, 0};
  for (int k = 1; k <= 9; ++k)
    EXPECT_NEAR(vmget(cn::body_force_vector, 0, k), want[k - 1], 1e-12 * std::fabs(w * L * L)) << k;
}

// A member with rigid offsets given in member axes: the stiffness phase
// sends its offsets back turned to global axes (flag -1) with the
// transfers T(a_A), T(a_B) in the room after the seven leading values.
TEST(FrameSolution, OffsetTransfersGoIntoTheRoomOfTheEccentricities) {
  FrameBuilder b(2, 1);
  b.node(1, 0, 0), b.node(2, 3, 4);  // along (0.6, 0.8): member y = (-0.8, 0.6)
  b.member(1, 2, E, A, I);
  b.fix(1);
  MemberOffsets off;
  off.a_a[1] = 0.5;   // end A: 0.5 along member y
  off.a_b[0] = -1.0;  // end B: 1.0 back along member x
  b.m.member_offsets = {off};
  test::SolverPool pool;
  const FrameModel model = test::store(b.build());
  FrameSolution sol;
  ASSERT_TRUE(order(model, sol));
  k0stif(model, sol);
  const int h = cn::member_eccentricities;
  EXPECT_EQ(mvget(h, 1, 1), -1);
  const double global_a[3] = {-0.4, 0.3, 0.0}, global_b[3] = {-0.6, -0.8, 0.0};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(vmget(h, 1, 2 + c), global_a[c], 1e-15) << c;
    EXPECT_NEAR(vmget(h, 1, 5 + c), global_b[c], 1e-15) << c;
  }
  // Plane frame: T(a) is the identity with row 3 = (a2, -a1, 1).
  auto transfer = [](const double* a, int i, int j) {
    if (i == 2 && j == 0) return a[1];
    if (i == 2 && j == 1) return -a[0];
    return i == j ? 1.0 : 0.0;
  };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(vmget(h, 1, 8 + i + 3 * j), transfer(global_a, i, j), 1e-15) << i << " " << j;
      EXPECT_NEAR(vmget(h, 1, 17 + i + 3 * j), transfer(global_b, i, j), 1e-15) << i << " " << j;
    }
}

// The debug traces (PRTMOD for rigid offsets, ICOUP for couplings) only
// write to the listing: the answer is the same to the last bit.
TEST(FrameSolution, DebugTracesLeaveTheAnswerAlone) {
  const double L = 2.5, P = 40.0;
  FrameBuilder b = coupled_pair(L);
  MemberOffsets off;  // in member axes: the trace shows them turned to global
  off.a_b[0] = 0.25;
  b.m.member_offsets = {off, std::nullopt};
  b.add(1, nodal_load(2, {0, -P, 0}));
  const test::Frame plain = b.build();
  test::Frame traced = plain;
  traced.print_offsets = true;
  traced.print_couplings = true;
  const test::Solved s = test::solved(plain);
  const test::Solved t = test::solved(traced);
  ASSERT_EQ(s.job_status, 0);
  ASSERT_EQ(t.job_status, 0);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(s.displacement(i, 1, j), t.displacement(i, 1, j));
  auto count = [&](const test::Solved& r, const std::string& head) {
    return std::count_if(r.listing.begin(), r.listing.end(),
                         [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  };
  for (const char* head : {"  IEC,EC ", "  EK", "  DIRTNC", "  TL", " MEK"}) {
    EXPECT_EQ(count(t, head), 1) << head;
    EXPECT_EQ(count(s, head), 0) << head;
  }
  // Node 2's entry (partner 3) and node 3's (partner 2): two lines each.
  EXPECT_EQ(count(t, "  IWD,I,J ="), 4);
  EXPECT_EQ(count(s, "  IWD,I,J ="), 0);
}

// Many loadings make a load row longer than half a paging record, so the
// load vectors hold one row per secondary: a cantilever chain carrying tip
// load l P in loading l deflects l P L^3 / 3EI, in a pool that holds
// everything and in one small enough to page and compact.
TEST(FrameSolution, LoadRowsLongerThanHalfARecord) {
  const int loadings = 40;  // 3 x 40 values: 241 words a row
  const double L = 4.0, P = 2.0;
  FrameBuilder b(5, loadings);
  for (int i = 1; i <= 5; ++i) b.node(i, (i - 1) * L / 4, 0);
  for (int i = 1; i <= 4; ++i) b.member(i, i + 1, E, A, I);
  b.fix(1);
  for (int l = 1; l <= loadings; ++l) b.add(l, nodal_load(5, {0, -l * P, 0}));
  const test::Frame frame = b.build();
  for (const int pool : {0, 140 + 2000}) {
    const test::Solved s = test::solved(frame, pool);
    ASSERT_EQ(s.job_status, 0) << pool;
    for (int l = 1; l <= loadings; ++l) {
      near(s.displacement(5, l, 2), -l * P * L * L * L / (3 * EI), l * P * L * L * L / EI, "tip deflection");
      near(s.reaction(1, l, 3), l * P * L, l * P * L, "clamp moment");
    }
  }
}

}  // namespace
}  // namespace vk::engine
