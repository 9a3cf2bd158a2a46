// Decks of the frame types the program never writes (space frame, grid),
// the plane frame's settlements, temperatures, distortions and projected
// loads, nodal couplings, and plate and shell strips, run through the
// engine and held to closed forms worked by hand; and the card longer than
// its 80 columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/element_deck_run.hpp"

namespace vk::engine {
namespace {

using Lines = std::vector<std::vector<double>>;

class ClosedFormDeck : public test::ElementDeckRun {
 protected:
  // The numeric lines of the `nth` table (from 0) whose heading line holds
  // `heading`: every number of each line, up to the first line that is not
  // one once lines have begun.  A space frame's member prints two lines.
  static Lines lines(const std::string& listing, const std::string& heading, int nth = 0) {
    Lines out;
    std::size_t at = std::string::npos;
    for (int k = 0; k <= nth; ++k) {
      at = listing.find(heading, at == std::string::npos ? 0 : at + 1);
      if (at == std::string::npos) return out;
    }
    std::istringstream in(listing.substr(at));
    std::string line;
    std::getline(in, line);
    for (std::vector<double> v; std::getline(in, line);) {
      if (!test::line_numbers(line, v) || v.empty()) {
        if (!out.empty()) break;
        continue;
      }
      out.push_back(v);
    }
    return out;
  }
  // The row of `node` in the nth displacement (or reaction) table: its
  // values after the node number.
  static std::vector<double> row(const Lines& table, int node) {
    for (const auto& l : table)
      if (!l.empty() && static_cast<int>(l[0]) == node) return {l.begin() + 1, l.end()};
    return {};
  }
};

constexpr const char* kDisplacements = "\n  NODAL DISTORTIONS";
constexpr const char* kMemberForces = "INTERNAL MEMBER FORCES AT ENDS";
constexpr const char* kReactions = "REACTIONS AT SUPPORTS";

std::string head(const std::string& type, int nodes, int members, int loadings, const std::string& counts = "") {
  return " HEADING CLOSED FORMS\n TYPE " + type + "\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES " +
         std::to_string(nodes) + "\n" + (members > 0 ? " NUMBER OF MEMBERS " + std::to_string(members) + "\n" : "") +
         counts + " NUMBER OF LOADINGS " + std::to_string(loadings) +
         "\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n";
}

// The listing prints lengths with 6 decimals and forces with 4.
void near6(double got, double want, const char* what) { EXPECT_NEAR(got, want, 1.5e-6) << what; }
void near4(double got, double want, const char* what) { EXPECT_NEAR(got, want, 1.5e-4) << what; }

// An L of two members in the X-Y plane clamped at node 1: 1-2 along X (3 m),
// 2-3 along Y (2 m).  A load P down Z at the tip bends both members about
// their local y axes and twists the first by P x 2; a load P along X bends
// the second about its local z, and the first axially and about z.
TEST_F(ClosedFormDeck, SpaceFrameLCantileverBendsAndTwists) {
  const double E = 2e8, nu = 0.3, G = E / (2 * (1 + nu)), A = 0.01, J = 2e-5, Iy = 1e-5, Iz = 3e-5;
  const double L1 = 3.0, L2 = 2.0, P = 10.0;
  const std::string listing = run(head("SPACE FRAME", 3, 2, 2) +
                                  " NODE COORDINATES\n"
                                  "   1 0.0 0.0 0.0 SUPPORT\n   2 3.0 0.0 0.0\n   3 3.0 2.0 0.0\n"
                                  " MEMBER INCIDENCES\n"
                                  "   1 1 2 PRISMATIC AX 0.01 IX 2E-5 IY 1E-5 IZ 3E-5 E 2E8 U 0.3\n"
                                  "   2 2 3\n"
                                  " LOADING 1 OUT OF PLANE\n NODAL LOADS\n   3 FORCE Z -10.0\n"
                                  " LOADING 2 IN PLANE\n NODAL LOADS\n   3 FORCE X 10.0\n"
                                  " SOLVE\n FINISH\n");
  {
    // Out of plane: the tip deflection is the sum of both cantilevers'
    // bending and the first member's twist carried over the second's length.
    const std::vector<double> tip = row(lines(listing, kDisplacements, 0), 3);
    const std::vector<double> knee = row(lines(listing, kDisplacements, 0), 2);
    ASSERT_EQ(tip.size(), 6u);
    ASSERT_EQ(knee.size(), 6u);
    const double twist = P * L2 * L1 / (G * J);
    near6(tip[2], -(P * L1 * L1 * L1 / (3 * E * Iy) + P * L2 * L2 * L2 / (3 * E * Iy) + twist * L2), "tip Z");
    near6(knee[2], -P * L1 * L1 * L1 / (3 * E * Iy), "knee Z");
    near6(knee[3], -twist, "knee rotation about X");
    near6(knee[4], P * L1 * L1 / (2 * E * Iy), "knee rotation about Y");
    near6(tip[3], -twist - P * L2 * L2 / (2 * E * Iy), "tip rotation about X");
    // Member 1 at node 1: shear z P, torsion P L2, moment about y -P L1;
    // the support gives the same in global axes (local = global here).
    const Lines forces = lines(listing, kMemberForces, 0);
    ASSERT_EQ(forces.size(), 4u);
    near4(forces[0][4], P, "member 1 shear z at node 1");
    near4(forces[0][5], P * L2, "member 1 torsion at node 1");
    near4(forces[0][6], -P * L1, "member 1 moment y at node 1");
    near4(forces[2][6], -P * L2, "member 2 moment y at node 2");
    const std::vector<double> r = row(lines(listing, kReactions, 0), 1);
    ASSERT_EQ(r.size(), 6u);
    near4(r[2], P, "reaction Z");
    near4(r[3], P * L2, "reaction moment X");
    near4(r[4], -P * L1, "reaction moment Y");
  }
  {
    // In plane: member 2 bends about z as a cantilever, member 1 carries P
    // axially and the constant moment P L2, whose end rotation swings the
    // tip along X by L2.
    const std::vector<double> tip = row(lines(listing, kDisplacements, 1), 3);
    ASSERT_EQ(tip.size(), 6u);
    const double rotation = P * L2 * L1 / (E * Iz);
    near6(tip[0], P * L2 * L2 * L2 / (3 * E * Iz) + rotation * L2 + P * L1 / (E * A), "tip X");
    near6(tip[1], -P * L2 * L1 * L1 / (2 * E * Iz), "tip Y");
    near6(tip[5], -rotation - P * L2 * L2 / (2 * E * Iz), "tip rotation about Z");
    const std::vector<double> r = row(lines(listing, kReactions, 1), 1);
    ASSERT_EQ(r.size(), 6u);
    near4(r[0], -P, "reaction X");
    near4(r[5], P * L2, "reaction moment Z");
  }
}

// The same L as a grid with a spring under the tip.  Without releases the
// tip takes P / (k + 1/f), f the L's tip flexibility; with member 2's
// bending released at node 2 a uniform load on member 2 parts half to the
// spring and half to the tip of member 1, which then carries no torsion.
TEST_F(ClosedFormDeck, GridLOnASpringWithAndWithoutARelease) {
  const double E = 2e8, nu = 0.3, G = E / (2 * (1 + nu)), J = 2e-5, Iy = 1e-5;
  const double L1 = 3.0, L2 = 2.0, P = 10.0, k = 500.0, w = 4.0;
  auto deck = [](const std::string& releases) {
    return head("PLANE GRID", 3, 2, 2) +
           " NODE COORDINATES\n   1 0.0 0.0 SUPPORT\n   2 3.0 0.0\n   3 3.0 2.0\n"
           " SUPPORTS\n   3 KZ 500.0\n"
           " MEMBER INCIDENCES\n   1 1 2 PRISMATIC IX 2E-5 IY 1E-5 E 2E8 U 0.3\n   2 2 3\n" +
           releases +
           " LOADING 1 POINT\n NODAL LOADS\n   3 FORCE Z -10.0\n"
           " LOADING 2 SPAN\n MEMBER LOADS\n   2 FORCE Z UNIFORM -4.0\n"
           " SOLVE\n FINISH\n";
  };
  {
    const std::string listing = run(deck(""));
    const double f = L1 * L1 * L1 / (3 * E * Iy) + L2 * L2 * L2 / (3 * E * Iy) + L2 * L2 * L1 / (G * J);
    const double tip = -P / (k + 1 / f);
    const std::vector<double> d = row(lines(listing, kDisplacements, 0), 3);
    ASSERT_EQ(d.size(), 3u);
    near6(d[0], tip, "tip Z");
    const std::vector<double> spring = row(lines(listing, kReactions, 0), 3);
    ASSERT_EQ(spring.size(), 3u);
    near4(spring[0], -k * tip, "spring force");
    const std::vector<double> r = row(lines(listing, kReactions, 0), 1);
    ASSERT_EQ(r.size(), 3u);
    const double carried = P + k * tip;  // what the clamp takes
    near4(r[0], carried, "clamp Z");
    near4(r[1], carried * L2, "clamp moment X");
    near4(r[2], -carried * L1, "clamp moment Y");
  }
  {
    const std::string listing = run(deck(" MEMBER RELEASES\n   2 START MOMENT Y\n"));
    // The point load at the tip goes wholly into the spring.
    near6(row(lines(listing, kDisplacements, 0), 3).at(0), -P / k, "tip Z, point load");
    near6(row(lines(listing, kDisplacements, 0), 2).at(0), 0.0, "knee Z, point load");
    const double half = w * L2 / 2;
    const std::vector<double> knee = row(lines(listing, kDisplacements, 1), 2);
    ASSERT_EQ(knee.size(), 3u);
    near6(knee[0], -half * L1 * L1 * L1 / (3 * E * Iy), "knee Z, span load");
    near6(knee[1], 0.0, "knee rotation X: no torsion");
    near6(knee[2], half * L1 * L1 / (2 * E * Iy), "knee rotation Y");
    near6(row(lines(listing, kDisplacements, 1), 3).at(0), -half / k, "tip Z, span load");
    const Lines forces = lines(listing, kMemberForces, 1);
    ASSERT_EQ(forces.size(), 2u);
    near4(forces[0][2], half, "member 1 shear at node 1");
    near4(forces[0][3], 0.0, "member 1 torsion");
    near4(forces[0][4], -half * L1, "member 1 moment at node 1");
    near4(forces[1][4], 0.0, "member 2 moment at its released end");
    near4(forces[1][2], half, "member 2 shear at node 2");
    near4(forces[1][6], half, "member 2 shear at node 3");
  }
}

// Two cantilevers of 3 m, clamped at their far ends, meet at coincident
// nodes 2 and 3 which COUPLE ties together.  Tied in X and Y they form a
// pin: each cantilever takes half of a load P at the joint, which sinks
// (P/2) L^3 / 3EI and turns (P/2) L^2 / 2EI either way.  Tied in every
// freedom (ALL, or X Y RZ) they are one clamped beam of 2L with P at its
// middle: P (2L)^3 / 192EI, end moments P (2L) / 8.  X is the freedom in
// the sign bit of the coupling word, so the cases name it in each spelling.
TEST_F(ClosedFormDeck, CoupledNodesMoveTogetherInTheirFreedoms) {
  const double E = 2e8, I = 1e-3, L = 3.0, P = 10.0;
  struct Case {
    const char* words;
    bool pin;
  } const cases[] = {{"X Y", true}, {"Y X", true}, {"ALL", false}, {"X Y RZ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    const std::string listing = run(head("PLANE FRAME", 4, 2, 1) +
                                    " NODE COORDINATES\n   1 0.0 0.0 SUPPORT\n   2 3.0 0.0\n   3 3.0 0.0\n"
                                    "   4 6.0 0.0 SUPPORT\n"
                                    " MEMBER INCIDENCES\n   1 1 2 PRISMATIC AX 0.1 IZ 1E-3 E 2E8\n   2 3 4\n"
                                    " COUPLE\n   2 3 " + c.words + "\n"
                                    " LOADING 1 AT THE JOINT\n NODAL LOADS\n   2 FORCE Y -10.0\n SOLVE\n FINISH\n");
    ASSERT_NE(listing.find("*****    0 ERROR(S)/    0 WARNING(S)*****"), std::string::npos);
    const Lines d = lines(listing, kDisplacements, 0);
    const std::vector<double> a = row(d, 2), b = row(d, 3);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    const double sink = c.pin ? -(P / 2) * L * L * L / (3 * E * I) : -P * 8 * L * L * L / (192 * E * I);
    const double turn = c.pin ? (P / 2) * L * L / (2 * E * I) : 0.0;
    near6(a[1], sink, "node 2 Y");
    near6(b[1], sink, "node 3 Y");
    near6(a[2], -turn, "node 2 rotation");
    near6(b[2], turn, "node 3 rotation");
    const std::vector<double> r1 = row(lines(listing, kReactions, 0), 1);
    ASSERT_EQ(r1.size(), 3u);
    near4(r1[1], P / 2, "clamp 1 Y");
    near4(r1[2], c.pin ? P / 2 * L : P * 2 * L / 8, "clamp 1 moment");
  }
}

// Plane frame: a middle support of two clamped spans settles; the far end
// of the second span is turned; a clamped bar is heated and a cantilever
// beside it grows freely; an inclined member takes loads per unit of
// projected length; a clamped member is given a distortion.
TEST_F(ClosedFormDeck, PlaneFrameSettlementRotationTemperatureDistortionAndProjection) {
  const double EI = 2e8 * 1e-4, EA = 2e8 * 0.01, alpha = 1.2e-5, dT = 30.0;
  const std::string listing =
      run(head("PLANE FRAME", 9, 5, 5) +
          " NODE COORDINATES\n"
          "   1 0.0 0.0 SUPPORT\n   2 4.0 0.0\n   3 8.0 0.0\n"
          "   4 0.0 -3.0 SUPPORT\n   5 5.0 -3.0 SUPPORT\n   6 0.0 -5.0 SUPPORT\n   7 4.0 -5.0\n"
          "   8 13.0 4.0\n   9 10.0 0.0\n"
          " SUPPORTS\n   2 YS\n   3 XS YS RZS\n   9 XS YS\n   8 YS\n"
          " MEMBER INCIDENCES\n"
          "   1 1 2 PRISMATIC AX 0.01 IZ 1E-4 E 2E8\n   2 2 3\n"
          "   3 4 5 TEMP 1.2E-5\n   4 6 7\n"
          "   5 9 8 TEMP 0.0\n"
          " LOADING 1 SETTLEMENT\n PRESCRIBED DISPLACEMENTS\n   2 DISP Y -0.01\n"
          " LOADING 2 END TURNED\n PRESCRIBED DISPLACEMENTS\n   3 ROTA Z 0.002\n"
          " LOADING 3 HEATED\n TEMPERATURE CHANGE 30.0\n"
          " LOADING 4 PROJECTED\n MEMBER LOADS GLOBAL PROJECTED\n   5 FORCE Y UNIFORM -10.0\n"
          "   5 FORCE X UNIFORM 2.0\n"
          " LOADING 5 DISTORTION\n MEMBER DISTORTIONS\n   3 DIST Y 0.01\n"
          " SOLVE\n FINISH\n");
  {
    // Settlement d of the middle support: by symmetry node 2 does not turn,
    // so each span is a clamped beam whose end moves d: V = 12EId/L^3 and
    // M = 6EId/L^2 at both ends.
    const double d = -0.01, L = 4.0;
    near6(row(lines(listing, kDisplacements, 0), 2).at(2), 0.0, "middle rotation");
    const Lines f = lines(listing, kMemberForces, 0);
    ASSERT_GE(f.size(), 2u);
    near4(f[0][3], -12 * EI * d / (L * L * L), "shear at node 1");
    near4(f[0][4], -6 * EI * d / (L * L), "moment at node 1");
    near4(f[0][8], -6 * EI * d / (L * L), "moment at node 2");
    near4(row(lines(listing, kReactions, 0), 2).at(1), 24 * EI * d / (L * L * L), "middle support");
  }
  {
    // End 3 turned by t: node 2 turns by -t/4 (its two spans' 4EI/L against
    // the carry-over 2EI/L t), and the end moment is 4EI/L t + 2EI/L (-t/4).
    const double t = 0.002, L = 4.0;
    near6(row(lines(listing, kDisplacements, 1), 2).at(2), -t / 4, "middle rotation");
    near6(row(lines(listing, kDisplacements, 1), 3).at(2), t, "turned end");
    near4(row(lines(listing, kReactions, 1), 3).at(2), 4 * EI / L * t - 2 * EI / L * t / 4, "end moment");
  }
  {
    // The clamped bar pushes on its nodes with EA alpha dT; the cantilever
    // grows alpha dT L; the member with no coefficient stays at rest.
    const Lines f = lines(listing, kMemberForces, 2);
    ASSERT_EQ(f.size(), 5u);
    near4(f[2][2], EA * alpha * dT, "bar's axial force at its start (compression)");
    near4(f[2][6], -EA * alpha * dT, "bar's axial force at its end");
    near4(f[3][2], 0.0, "cantilever's axial force");
    near6(row(lines(listing, kDisplacements, 2), 7).at(0), alpha * dT * 4.0, "cantilever's growth");
    near6(row(lines(listing, kDisplacements, 2), 8).at(0), 0.0, "member without a coefficient");
  }
  {
    // Member 9-8 (3 across, 4 up) on a pin and a roller: 10 per metre of
    // its 3 m width downwards halves between the supports; 2 per metre of
    // its 4 m height along X goes to the pin, its moment 8 x 2 about the
    // pin to the roller 3 m away.
    const double down = 10.0 * 3.0, across = 2.0 * 4.0;
    const std::vector<double> pin = row(lines(listing, kReactions, 3), 9);
    const std::vector<double> roller = row(lines(listing, kReactions, 3), 8);
    ASSERT_EQ(pin.size(), 3u);
    ASSERT_EQ(roller.size(), 3u);
    near4(pin[0], -across, "pin X");
    near4(pin[1], down / 2 - across * 2.0 / 3.0, "pin Y");
    near4(roller[1], down / 2 + across * 2.0 / 3.0, "roller Y");
    near4(roller[0], 0.0, "roller X");
  }
  {
    // A distortion d across the clamped bar 4-5 (5 m) is the settlement -d
    // of its end: the nodes push with 12EId/L^3 and 6EId/L^2.
    const double d = 0.01, L = 5.0;
    const Lines f = lines(listing, kMemberForces, 4);
    ASSERT_EQ(f.size(), 5u);
    near4(f[2][3], 12 * EI * d / (L * L * L), "shear at node 4");
    near4(f[2][4], 6 * EI * d / (L * L), "moment at node 4");
    near4(f[2][8], 6 * EI * d / (L * L), "moment at node 5");
    near6(row(lines(listing, kDisplacements, 4), 2).at(1), 0.0, "nothing else moves");
  }
}

// A point load in a PROJECTED section is a force, not an intensity: it
// keeps its size, and only its distance, given along the global axis across
// the load, is turned into a distance along the member.  Member 1-2 runs 3
// across and 4 up (5 long) on a pin and a roller; each loading's reactions
// follow from moments about the pin, so the load's size shows in its sum.
TEST_F(ClosedFormDeck, ProjectedPointLoadsKeepTheirSize) {
  const std::string listing =
      run(head("PLANE FRAME", 2, 1, 2) +
          " NODE COORDINATES\n   1 0.0 0.0\n   2 3.0 4.0\n"
          " SUPPORTS\n   1 XS YS\n   2 YS\n"
          " MEMBER INCIDENCES\n   1 1 2 PRISMATIC AX 0.01 IZ 1E-4 E 2E8\n"
          " LOADING 1 DOWN AT 1.5 ACROSS\n MEMBER LOADS GLOBAL PROJECTED\n   1 FORCE Y CONCENTRATED -10.0 1.5\n"
          " LOADING 2 ALONG X AT 2 UP\n MEMBER LOADS GLOBAL PROJECTED\n   1 FORCE X CONCENTRATED 4.0 2.0\n"
          " SOLVE\n FINISH\n");
  struct Case {
    const char* what;
    double pin_x, pin_y, roller_y;
  };
  const Case cases[] = {
      // 10 down at x = 1.5 of the 3 m span: half to each support.
      {"10 kN down at 1.5 m across", 0.0, 5.0, 5.0},
      // 4 along X at y = 2: the pin takes -4 in X; the couple 4 x 2 is
      // carried by the supports 3 m apart, 8/3 each way.
      {"4 kN along X at 2 m up", -4.0, -8.0 / 3.0, 8.0 / 3.0},
  };
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(cases[k].what);
    const Lines r = lines(listing, kReactions, k);
    const std::vector<double> pin = row(r, 1), roller = row(r, 2);
    ASSERT_EQ(pin.size(), 3u);
    ASSERT_EQ(roller.size(), 3u);
    near4(pin[0], cases[k].pin_x, "pin X");
    near4(pin[1], cases[k].pin_y, "pin Y");
    near4(roller[1], cases[k].roller_y, "roller Y");
  }
}

// A TRAPEZOIDAL card on a list of members in a PROJECTED section runs its
// intensity in one straight line along the members' projections laid end
// to end, LA on the first member's and LB on the last's.  Two members of 5 m
// rise 4 m over 3 m each from a pin to a roller on the Y axis's side; the
// load per metre across runs from -2 to -8, so its size and centroid give
// the roller's share by moments about the pin.
TEST_F(ClosedFormDeck, ProjectedTrapezoidRunsAlongAChainOfProjections) {
  const std::string listing =
      run(head("PLANE FRAME", 3, 2, 2) +
          " NODE COORDINATES\n   1 0.0 0.0\n   2 3.0 4.0\n   3 6.0 8.0\n"
          " SUPPORTS\n   1 XS YS\n   3 YS\n"
          " MEMBER INCIDENCES\n   1 1 2 PRISMATIC AX 0.01 IZ 1E-4 E 2E8\n   2 2 3\n"
          " LOADING 1 FROM 1 M ACROSS TO 2.5 M ACROSS THE SECOND\n MEMBER LOADS GLOBAL PROJECTED\n"
          "   1 2 FORCE Y TRAPEZOIDAL -2.0 -8.0 1.0 2.5\n"
          " LOADING 2 THE WHOLE CHAIN\n MEMBER LOADS GLOBAL PROJECTED\n"
          "   1 2 FORCE Y TRAPEZOIDAL -2.0 -8.0\n"
          " SOLVE\n FINISH\n");
  struct Case {
    const char* what;
    double from, to;  // across, from the pin
  };
  const Case cases[] = {{"x 1 to 5.5", 1.0, 5.5}, {"x 0 to 6", 0.0, 6.0}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(cases[k].what);
    const double span = cases[k].to - cases[k].from;
    const double total = (2.0 + 8.0) / 2 * span;
    const double centroid = cases[k].from + span * (2.0 + 2 * 8.0) / (3 * (2.0 + 8.0));
    const Lines r = lines(listing, kReactions, k);
    const std::vector<double> pin = row(r, 1), roller = row(r, 3);
    ASSERT_EQ(pin.size(), 3u);
    ASSERT_EQ(roller.size(), 3u);
    near4(roller[1], total * centroid / 6.0, "roller Y");
    near4(pin[1], total - total * centroid / 6.0, "pin Y");
    near4(pin[0], 0.0, "pin X");
  }
  // A chain whose first member stands across the load has no projected
  // length there: a start beyond it lies outside that member.
  const std::string refused =
      run(head("PLANE FRAME", 3, 2, 1) +
          " NODE COORDINATES\n   1 0.0 0.0\n   2 0.0 4.0\n   3 3.0 8.0\n"
          " SUPPORTS\n   1 XS YS\n   3 YS\n"
          " MEMBER INCIDENCES\n   1 1 2 PRISMATIC AX 0.01 IZ 1E-4 E 2E8\n   2 2 3\n"
          " LOADING 1 FROM 1 M ACROSS\n MEMBER LOADS GLOBAL PROJECTED\n"
          "   1 2 FORCE Y TRAPEZOIDAL -2.0 -8.0 1.0\n"
          " SOLVE\n FINISH\n",
          false);
  EXPECT_NE(refused.find("LOAD ON MEMBER OUTSIDE SPAN OF MEMBER"), std::string::npos);
}

// An ENVELOPE card may name loading 0, which stands for no loading: the
// pairs written after it still enter the envelope.  A cantilever 2 m long
// takes 10 kN down (loading 1) or 4 kN up (loading 2) at its tip; at the
// clamp the shear is 10 or -4 and the moment 20 or -8, so 1.5 times the
// first and 3 times the second give 15 and -12, 30 and -24.
TEST_F(ClosedFormDeck, EnvelopePairsAfterALoadingZeroStillCount) {
  const std::string listing =
      run(head("PLANE FRAME", 2, 1, 2) +
          " NODE COORDINATES\n   1 0.0 0.0 SUPPORT\n   2 2.0 0.0\n"
          " MEMBER INCIDENCES\n   1 1 2 PRISMATIC AX 0.01 IZ 1E-4 E 2E8\n"
          " LOADING 1 DOWN\n NODAL LOADS\n   2 FORCE Y -10.0\n"
          " LOADING 2 UP\n NODAL LOADS\n   2 FORCE Y 4.0\n"
          " ENVELOPE 3 WITH A LOADING 0 AMONG ITS PAIRS\n   1 1.5 0 1.0 2 3.0\n"
          " SOLVE\n FINISH\n");
  const Lines f = lines(listing, kMemberForces, 2);
  ASSERT_GE(f.size(), 1u);
  ASSERT_EQ(f[0].size(), 8u);
  // Member, node, then the maximum and minimum of axial force, shear and
  // moment (3 decimals).
  EXPECT_NEAR(f[0][4], 15.0, 1.5e-3) << "largest shear";
  EXPECT_NEAR(f[0][5], -12.0, 1.5e-3) << "least shear";
  EXPECT_NEAR(f[0][6], 30.0, 1.5e-3) << "largest moment";
  EXPECT_NEAR(f[0][7], -24.0, 1.5e-3) << "least moment";
  // The factor list names what the envelope takes.
  EXPECT_NE(listing.find("                            2      3.0000"), std::string::npos);
}

// A strip 4 m long and 1 m wide, clamped along x = 0, of plate elements or
// of flat shells standing in the X-Z plane.  With Poisson's ratio 0 it is a
// beam: the rectangles' cubic edges give a tip line load's PL^3/3EI at the
// nodes exactly and the moment P (L - x) per metre at each centroid; the
// triangles come within a fraction of a per cent.  A pressure over the
// plate's whole area reaches the clamp whole and tends to qL^4/8EI.
std::string strip(const std::string& type, int nx, int ny, bool triangles, bool standing) {
  auto num = [&](int i, int j) { return j * (nx + 1) + i + 1; };
  const int elements = nx * ny * (triangles ? 2 : 1);
  std::string s = head(type, (nx + 1) * (ny + 1), 0, 2, " NUMBER OF ELEMENTS " + std::to_string(elements) + "\n") +
                  " NODE COORDINATES\n";
  char card[200];
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      const double x = 4.0 * i / nx, v = 1.0 * j / ny;
      if (standing)
        std::snprintf(card, sizeof card, "   %d %.6f 0.0 %.6f%s\n", num(i, j), x, v, i == 0 ? " SUPPORT" : "");
      else
        std::snprintf(card, sizeof card, "   %d %.6f %.6f%s\n", num(i, j), x, v, i == 0 ? " SUPPORT" : "");
      s += card;
    }
  s += " ELEMENT INCIDENCES\n";
  int e = 1;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = num(i, j), b = num(i + 1, j), c = num(i + 1, j + 1), d = num(i, j + 1);
      const char* values = e == 1 ? " E 1E7 U 0.0 T 0.2" : "";
      if (triangles) {
        std::snprintf(card, sizeof card, "   %d %d %d %d TRIA%s\n   %d %d %d %d TRIA\n", e, a, b, c, values, e + 1, a, c, d);
        e += 2;
      } else {
        std::snprintf(card, sizeof card, "   %d %d %d %d %d RECT%s\n", e, a, b, c, d, values);
        e += 1;
      }
      s += card;
    }
  // 6 kN along the tip edge, shared as the edge's linear interpolation does.
  s += " LOADING 1 TIP LINE LOAD\n NODAL LOADS\n";
  for (int j = 0; j <= ny; ++j) {
    std::snprintf(card, sizeof card, "   %d FORCE %s %.8f\n", num(nx, j), standing ? "Y" : "Z",
                  -6.0 / ny * (j == 0 || j == ny ? 0.5 : 1.0));
    s += card;
  }
  if (standing)
    s += " LOADING 2 NONE\n";
  else
    s += " LOADING 2 PRESSURE\n ELEMENT LOADS\n   1 TO " + std::to_string(elements) + " X UNIFORM -2.0\n";
  return s + " SOLVE\n FINISH\n";
}

TEST_F(ClosedFormDeck, PlateAndShellStripsAreCantilevers) {
  const double EI = 1e7 * 1.0 * 0.2 * 0.2 * 0.2 / 12, P = 6.0, L = 4.0, q = 2.0;
  struct Case {
    const char* type;
    int nx, ny;
    bool triangles, standing;
    double tip_tolerance;    // of the tip line load's deflection
    double udl_tolerance;    // of the pressure's, relative
  } const cases[] = {
      {"PLATE BENDING", 4, 1, false, false, 1.5e-6, 0.03},
      {"PLATE BENDING", 16, 4, false, false, 1.5e-6, 0.002},
      {"PLATE BENDING", 8, 2, true, false, 2e-5, 0.01},
      {"PLATE BENDING", 16, 4, true, false, 1e-5, 0.003},
      {"SHELL", 8, 2, false, true, 1.5e-6, 0},
      {"SHELL", 8, 2, true, true, 2e-5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.triangles ? " triangles " : " rectangles ") + std::to_string(c.nx));
    const std::string listing = run(strip(c.type, c.nx, c.ny, c.triangles, c.standing));
    const Lines d1 = lines(listing, kDisplacements, 0);
    const int column = c.standing ? 1 : 0;  // Y of a shell, W of a plate
    double tip = 0;
    for (int j = 0; j <= c.ny; ++j) tip += row(d1, j * (c.nx + 1) + c.nx + 1).at(column) / (c.ny + 1);
    EXPECT_NEAR(tip, -P * L * L * L / (3 * EI), c.tip_tolerance) << "tip line load";
    double clamp = 0;
    for (const auto& r : lines(listing, kReactions, 0)) clamp += r.at(1 + column);
    EXPECT_NEAR(clamp, P, 1e-4) << "clamp";
    if (!c.triangles && !c.standing) {
      // Moment per metre at the centroids of the first column of elements.
      const double x = L / c.nx / 2;
      const Lines m = lines(listing, "BENDING MOMENTS AT CENTROID", 0);
      ASSERT_FALSE(m.empty());
      near4(m[0].at(1), P * (L - x), "Mx of element 1");
      near4(m[0].at(2), 0.0, "My of element 1");
      near4(m[0].at(3), 0.0, "Mxy of element 1");
    }
    if (c.udl_tolerance > 0) {
      const Lines d2 = lines(listing, kDisplacements, 1);
      double udl = 0;
      for (int j = 0; j <= c.ny; ++j) udl += row(d2, j * (c.nx + 1) + c.nx + 1).at(0) / (c.ny + 1);
      const double want = -q * L * L * L * L / (8 * EI);
      EXPECT_NEAR(udl, want, c.udl_tolerance * std::fabs(want)) << "pressure";
      double total = 0;
      for (const auto& r : lines(listing, kReactions, 1)) total += r.at(1);
      EXPECT_NEAR(total, q * L * 1.0, 1e-4) << "pressure reaches the clamp";
    }
  }
}

// The integral of f over [a, b] by three Gauss points: exact for the
// polynomials of degree 5 that a linear load times a cubic influence is.
template <class F>
double gauss3(F f, double a, double b) {
  const double h = (b - a) / 2, m = (a + b) / 2, g = std::sqrt(0.6);
  return h * (5.0 / 9.0 * f(m - h * g) + 8.0 / 9.0 * f(m) + 5.0 / 9.0 * f(m + h * g));
}

// One member clamped at both ends along a skew line in space, so that its
// end forces are the fixed-end forces of its load alone: a partial
// trapezoid across it, a partial trapezoid along global Z, a point load and
// a torque, and a partial axial load.  Each end force is the load times the
// clamped beam's influence line, and the reactions sum to the load.
TEST_F(ClosedFormDeck, SkewClampedSpaceMemberTakesItsFixedEndForces) {
  const std::string listing = run(head("SPACE FRAME", 2, 1, 4) +
                                  " NODE COORDINATES\n   1 0.0 0.0 0.0 SUPPORT\n   2 3.0 1.0 2.0 SUPPORT\n"
                                  " MEMBER INCIDENCES\n   1 1 2 PRISMATIC AX 0.01 IX 2E-5 IY 1E-5 IZ 3E-5 E 2E8 U 0.3\n"
                                  " LOADING 1 LOCAL Y\n MEMBER LOADS LOCAL\n   1 FORCE Y TRAPEZOIDAL 2.0 6.0 0.5 2.5\n"
                                  " LOADING 2 GLOBAL Z\n MEMBER LOADS GLOBAL\n   1 FORCE Z TRAPEZOIDAL -5.0 -1.0 1.0 3.0\n"
                                  " LOADING 3 POINT AND TORQUE\n MEMBER LOADS\n   1 FORCE Z CONCENTRATED 7.0 1.2\n"
                                  "   1 MOMENT X CONCENTRATED 3.0 2.0\n"
                                  " LOADING 4 AXIAL\n MEMBER LOADS\n   1 FORCE X UNIFORM 3.0 1.0\n"
                                  " SOLVE\n FINISH\n");
  const double L = std::sqrt(14.0);
  // Member axes: x along the member, z = x cross global Y, y = z cross x.
  const double x[3] = {3 / L, 1 / L, 2 / L};
  const double zn = std::sqrt(x[2] * x[2] + x[0] * x[0]);
  const double z[3] = {-x[2] / zn, 0.0, x[0] / zn};
  const double y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  // The clamped beam's end actions for a load q per metre across it on
  // [a, b]: shears and moments of the nodes on the member, for a load along
  // +y (moments about z) or along +z (moments about y, of the other sign).
  struct Ends {
    double shear_a, moment_a, shear_b, moment_b;
  };
  auto clamped = [L](auto q, double a, double b) {
    return Ends{-gauss3([&](double s) { return q(s) * (L - s) * (L - s) * (L + 2 * s); }, a, b) / (L * L * L),
                -gauss3([&](double s) { return q(s) * s * (L - s) * (L - s); }, a, b) / (L * L),
                -gauss3([&](double s) { return q(s) * s * s * (3 * L - 2 * s); }, a, b) / (L * L * L),
                gauss3([&](double s) { return q(s) * s * s * (L - s); }, a, b) / (L * L)};
  };
  auto member = [&](int loading) {
    const Lines f = lines(listing, kMemberForces, loading);
    EXPECT_EQ(f.size(), 2u);
    return f;
  };
  auto reaction_sum = [&](int loading, int c) {
    double s = 0;
    for (const auto& r : lines(listing, kReactions, loading)) s += r.at(1 + c);
    return s;
  };
  {
    auto q = [](double s) { return 2.0 + (6.0 - 2.0) * (s - 0.5) / 2.0; };
    const Ends e = clamped(q, 0.5, 2.5);
    const Lines f = member(0);
    near4(f[0][3], e.shear_a, "shear y at A");
    near4(f[0][7], e.moment_a, "moment z at A");
    near4(f[1][2], e.shear_b, "shear y at B");
    near4(f[1][6], e.moment_b, "moment z at B");
    for (int c = 0; c < 3; ++c) near4(reaction_sum(0, c), -8.0 * y[c], "reactions balance the load");
  }
  {
    // Along global Z: its parts across the member are z[2] and y[2] times
    // the load, each a clamped beam's; along the member, x[2] times it.
    auto q = [](double s) { return -5.0 + (-1.0 + 5.0) * (s - 1.0) / 2.0; };
    const Ends across_y = clamped([&](double s) { return y[2] * q(s); }, 1.0, 3.0);
    const Ends across_z = clamped([&](double s) { return z[2] * q(s); }, 1.0, 3.0);
    const Lines f = member(1);
    near4(f[0][3], across_y.shear_a, "shear y at A");
    near4(f[0][7], across_y.moment_a, "moment z at A");
    near4(f[0][4], across_z.shear_a, "shear z at A");
    near4(f[0][6], -across_z.moment_a, "moment y at A");
    near4(f[1][3], across_z.shear_b, "shear z at B");
    near4(f[1][5], -across_z.moment_b, "moment y at B");
    near4(f[0][2], -gauss3([&](double s) { return x[2] * q(s) * (L - s) / L; }, 1.0, 3.0), "axial at A");
    near4(reaction_sum(1, 2), 6.0, "reactions balance the load");
    near4(reaction_sum(1, 0), 0.0, "no X");
  }
  {
    // 7 kN along z at 1.2 m, and a torque of 3 about x at 2 m shared by the
    // ends in inverse proportion to their distances.
    const double a = 1.2, b = L - a;
    const Lines f = member(2);
    near4(f[0][4], -7.0 * b * b * (3 * a + b) / (L * L * L), "shear z at A");
    near4(f[0][6], 7.0 * a * b * b / (L * L), "moment y at A");
    near4(f[1][5], -7.0 * a * a * b / (L * L), "moment y at B");
    near4(f[0][5], -3.0 * (L - 2.0) / L, "torque at A");
    near4(f[1][4], -3.0 * 2.0 / L, "torque at B");
    for (int c = 0; c < 3; ++c) near4(reaction_sum(2, c), -7.0 * z[c], "reactions balance the load");
  }
  {
    // 3 per metre along the member from 1 m to its end.
    const Lines f = member(3);
    near4(f[0][2], -3.0 * (L - 1.0) * (L - 1.0) / (2 * L), "axial at A");
    near4(f[1][1], -3.0 * (L - 1.0) * (L + 1.0) / (2 * L), "axial at B");
    for (int c = 0; c < 3; ++c) near4(reaction_sum(3, c), -3.0 * (L - 1.0) * x[c], "reactions balance the load");
  }
}

// int_c^d P(x) / (alpha + gamma x) dx in closed form: P (coefficients from
// the constant up) divided by the linear factor, the quotient integrated as
// a polynomial and the remainder as a logarithm.
double poly_over_linear(std::vector<double> p, double alpha, double gamma, double c, double d) {
  double sum = 0.0;
  for (std::size_t k = p.size() - 1; k >= 1; --k) {
    const double q = p[k] / gamma;  // the quotient's x^(k-1) term
    p[k - 1] -= q * alpha;
    sum += q * (std::pow(d, static_cast<double>(k)) - std::pow(c, static_cast<double>(k))) / static_cast<double>(k);
  }
  return sum + p[0] / gamma * std::log((alpha + gamma * d) / (alpha + gamma * c));
}

// A plane member whose second moment runs linearly from the start's to the
// end's (and its area likewise), clamped at both ends, and the same member
// pinned at its start: the end actions of its member loads from the
// flexibility of the member freed at its start, every integral in closed
// form.  The tapered members of the program's decks (fillets, haunches,
// tapered legs) carry every kind of load the deck writes: a uniform load,
// a trapezoid over part of the member (a card for each member: on a list
// of members a trapezoid runs on along them), a point load and its own
// weight.
TEST_F(ClosedFormDeck, TaperedMemberTakesItsEndActionsFromTheExactFlexibility) {
  const double L = 2.0, E = 3.0e7, a0 = 0.2, a1 = 0.4, i0 = 6.0e-4, i1 = 4.0e-3, g = -25.0;
  const std::string taper = " TAPERED START AX 0.2 IZ 6.0E-4 END AX 0.4 IZ 4.0E-3 E 3.0E7\n";
  const std::string listing =
      run(head("PLANE FRAME", 4, 2, 5) + " NODE COORDINATES\n   1 0.0 0.0 SUPPORT\n   2 2.0 0.0 SUPPORT\n"
          "   3 0.0 1.0\n   4 2.0 1.0 SUPPORT\n SUPPORTS\n   3 XS YS\n MEMBER INCIDENCES\n   1 1 2" + taper +
          "   2 3 4" + taper + " LOADING 1 UNIFORM\n MEMBER LOADS\n   1 2 FORCE Y UNIFORM -12.0\n"
          " LOADING 2 PART TRAPEZOID\n MEMBER LOADS\n   1 FORCE Y TRAPEZOIDAL -20.0 -5.0 0.3 1.4\n"
          "   2 FORCE Y TRAPEZOIDAL -20.0 -5.0 0.3 1.4\n"
          " LOADING 3 POINT\n MEMBER LOADS\n   1 2 FORCE Y CONCENTRATED -30.0 0.7\n"
          " LOADING 4 OWN WEIGHT\n MEMBER LOADS GLOBAL\n   1 2 FORCE Y BODYFORCE -25.0\n"
          " LOADING 5 ONE TRAPEZOID ALONG BOTH\n MEMBER LOADS\n   1 2 FORCE Y TRAPEZOIDAL -20.0 -5.0 0.3 1.4\n"
          " SOLVE\n FINISH\n");
  // The loads: trapezoids q0 + q1 s on [a, b] and point loads p at a.
  struct Piece {
    double q0, q1, a, b;
  };
  struct Case {
    std::vector<Piece> pieces[2];  // on members 1 and 2
    double point, at;
  };
  auto trapezoid = [](double wa, double wb, double a, double b) {
    const double q1 = (wb - wa) / (b - a);
    return Piece{wa - q1 * a, q1, a, b};
  };
  // On the list "1 2" the trapezoid runs on from member 1 into member 2:
  // one straight line over 1.7 m of the first and 1.4 m of the second.
  const double joint = -20.0 + 15.0 * 1.7 / 3.1;
  const Case cases[] = {
      {{{trapezoid(-12.0, -12.0, 0.0, L)}, {trapezoid(-12.0, -12.0, 0.0, L)}}, 0.0, 0.0},
      {{{trapezoid(-20.0, -5.0, 0.3, 1.4)}, {trapezoid(-20.0, -5.0, 0.3, 1.4)}}, 0.0, 0.0},
      {{{}, {}}, -30.0, 0.7},
      // its weight: the area runs linearly too
      {{{trapezoid(g * a0, g * a1, 0.0, L)}, {trapezoid(g * a0, g * a1, 0.0, L)}}, 0.0, 0.0},
      {{{trapezoid(-20.0, joint, 0.3, L)}, {trapezoid(joint, -5.0, 0.0, 1.4)}}, 0.0, 0.0},
  };
  const double gamma = (i1 - i0) / L;
  // int_c^d x^k M(x) / (E I(x)) dx with M a polynomial in x.
  auto flex = [&](std::vector<double> m, int k, double c, double d) {
    m.insert(m.begin(), static_cast<std::size_t>(k), 0.0);
    return poly_over_linear(m, i0, gamma, c, d) / E;
  };
  const double fvv = flex({1.0}, 2, 0, L), fvm = -flex({1.0}, 1, 0, L), fmm = flex({1.0}, 0, 0, L);
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(testing::Message() << "loading " << n + 1);
    const Case& cs = cases[n];
    const Lines f = lines(listing, kMemberForces, n);
    ASSERT_EQ(f.size(), 2u);
    for (int m = 0; m < 2; ++m) {
      SCOPED_TRACE(m == 0 ? "clamped" : "pinned at its start");
      // Freed at its start, the member carries M(x) = sum (s - x) q ds over
      // the loads left of x; its start moves dv = -int x M / EI and turns
      // dm = int M / EI.
      double dv = 0, dm = 0, total = 0, first_moment = 0;
      for (const Piece& p : cs.pieces[m]) {
        const std::vector<double> inside = {-p.q0 * p.a * p.a / 2 - p.q1 * p.a * p.a * p.a / 3,
                                            p.q0 * p.a + p.q1 * p.a * p.a / 2, -p.q0 / 2, -p.q1 / 6};
        const double r0 = p.q0 * (p.b - p.a) + p.q1 * (p.b * p.b - p.a * p.a) / 2;
        const double r1 = p.q0 * (p.b * p.b - p.a * p.a) / 2 + p.q1 * (p.b * p.b * p.b - p.a * p.a * p.a) / 3;
        dv -= flex(inside, 1, p.a, p.b) + flex({r1, -r0}, 1, p.b, L);
        dm += flex(inside, 0, p.a, p.b) + flex({r1, -r0}, 0, p.b, L);
        total += r0, first_moment += r1;
      }
      if (cs.point != 0.0) {
        dv -= flex({cs.at * cs.point, -cs.point}, 1, cs.at, L);
        dm += flex({cs.at * cs.point, -cs.point}, 0, cs.at, L);
        total += cs.point, first_moment += cs.at * cs.point;
      }
      // The start's shear and moment that close its movements: both for the
      // clamped member, the shear alone for the pinned one.
      const double det = fvv * fmm - fvm * fvm;
      const double v = m == 0 ? -(fmm * dv - fvm * dm) / det : -dv / fvv;
      const double mo = m == 0 ? -(fvv * dm - fvm * dv) / det : 0.0;
      near4(f[m][3], v, "shear at the start");
      near4(f[m][4], mo, "moment at the start");
      near4(f[m][7], -(v + total), "shear at the end");
      near4(f[m][8], -(mo - L * v + first_moment - L * total), "moment at the end");
    }
  }
}

// A card is 80 columns: a line that runs past them is read to column 80 and
// says so under its echo with a warning, so that a number cut in two is not
// taken without a word.  A line of exactly 80 columns, and a comment that
// runs on, say nothing.
TEST_F(ClosedFormDeck, LinePastTheCardIsReadToColumn80WithAWarning) {
  // Column 80 falls inside "0.25": the card reads Poisson's ratio 0.2.
  const std::string member = std::string("   1 1 2 PRISMATIC AX 0.01 IZ 1E-4 E 2E8") + std::string(35, ' ') + "U 0.25";
  ASSERT_EQ(member.size(), 81u);
  ASSERT_EQ(member.substr(75, 5), "U 0.2");
  struct Case {
    std::string card;
    int warnings;
  } const cases[] = {
      {member, 1},
      {member.substr(0, 80), 0},
      {"   1 1 2 PRISMATIC AX 0.01 IZ 1E-4 E 2E8 * a note that runs on past the card's eightieth column", 0},
  };
  for (const Case& c : cases) {
    const std::string listing = run(head("PLANE FRAME", 2, 1, 1) +
                                        " NODE COORDINATES\n   1 0.0 0.0 SUPPORT\n   2 3.0 0.0\n"
                                        " MEMBER INCIDENCES\n" +
                                        c.card +
                                        "\n LOADING 1 TIP\n NODAL LOADS\n   2 FORCE Y -10.0\n SOLVE\n FINISH\n",
                                    true);
    SCOPED_TRACE(c.card);
    EXPECT_NE(listing.find("*****    0 ERROR(S)/    " + std::to_string(c.warnings) + " WARNING(S)*****"),
              std::string::npos);
    const std::size_t at = listing.find("TOO MANY PARAMETERS - EXTRA ONES IGNORED           (LAST COL SCANNED=80)");
    EXPECT_EQ(at != std::string::npos, c.warnings == 1);
    // The card is read as cut and solved: P L^3 / 3EI.
    near6(row(lines(listing, kDisplacements), 2).at(1), -10.0 * 27.0 / (3 * 2e8 * 1e-4), "tip");
  }
}

}  // namespace
}  // namespace vk::engine
