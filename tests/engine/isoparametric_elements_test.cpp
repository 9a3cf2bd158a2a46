// The eight-node isoparametric quadrilateral: the square of side 2 (det J
// 1, area 4t), the body-force shares of a rectangle (-1/12 at corners,
// +1/3 at mid-sides), rigid bodies and a uniform strain on a distorted
// element, a clockwise numbering refused; and whole decks: a cantilever of
// two elements under an end couple is exact (the quadratic field of pure
// bending), mid-side nodes made where missing, one beyond NUMBER OF NODES
// refused with message 10, the Jacobian message.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "engine/control/messages.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/solver/isoparametric_elements.hpp"
#include "engine/solver/plane_elements.hpp"
#include "engine/zelk.hpp"
#include "tests/engine/element_deck_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

// Corner, mid-side, corner, ... from (x0, y0), anticlockwise, of a
// rectangle w x h.
void rectangle(double x0, double y0, double w, double h, double* x, double* y) {
  const double s[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, e[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) x[i] = x0 + w * (s[i] + 1) / 2, y[i] = y0 + h * (e[i] + 1) / 2;
}

TEST(IsoparametricQuadrilateral, SquareAreaBodyForceSharesAndNumbering) {
  double x[8], y[8];
  rectangle(0, 0, 2, 2, x, y);
  const auto d = k2setd(1, 1000.0, 0.25, 1.0);
  const IsoQuad q = k2isqn(x, y, d, 0.3);
  ASSERT_TRUE(q.ok);
  EXPECT_NEAR(q.min_det, 1.0, 1e-14);
  EXPECT_NEAR(q.volume, 4 * 0.3, 1e-12);
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(q.weights[static_cast<std::size_t>(i)] / q.volume, i % 2 == 0 ? -1.0 / 12 : 1.0 / 3, 1e-12) << i;
  // Clockwise: the same nodes in the reverse order.
  double xr[8], yr[8];
  for (int i = 0; i < 8; ++i) xr[i] = x[(8 - i) % 8], yr[i] = y[(8 - i) % 8];
  EXPECT_FALSE(k2isqn(xr, yr, d, 0.3).ok);
}

TEST(IsoparametricQuadrilateral, RigidBodiesAndUniformStrainOnADistortedElement) {
  // Straight sides, corners of a general quadrilateral, mid-side nodes at
  // the middles.
  const double cx[4] = {0.0, 3.0, 2.6, 0.4}, cy[4] = {0.0, 0.4, 2.2, 1.8};
  double x[8], y[8];
  for (int c = 0; c < 4; ++c) {
    x[2 * c] = cx[c], y[2 * c] = cy[c];
    x[2 * c + 1] = (cx[c] + cx[(c + 1) % 4]) / 2, y[2 * c + 1] = (cy[c] + cy[(c + 1) % 4]) / 2;
  }
  const auto d = k2setd(2, 1000.0, 0.3, 1.0);
  const IsoQuad q = k2isqn(x, y, d, 1.0);
  ASSERT_TRUE(q.ok);
  double largest = 0;
  for (double v : q.k) largest = std::max(largest, std::fabs(v));
  for (int state = 0; state < 3; ++state) {
    std::vector<double> u(16);
    for (int i = 0; i < 8; ++i) {
      u[static_cast<std::size_t>(2 * i)] = state == 0 ? 1 : state == 1 ? 0 : -y[i];
      u[static_cast<std::size_t>(2 * i + 1)] = state == 0 ? 0 : state == 1 ? 1 : x[i];
    }
    for (int r = 0; r < 16; ++r) {
      double s = 0;
      for (int c = 0; c < 16; ++c) s += q.k[static_cast<std::size_t>(r + 16 * c)] * u[static_cast<std::size_t>(c)];
      EXPECT_NEAR(s, 0.0, 1e-10 * largest) << state << " " << r;
    }
  }
  // u = 0.002 x + 0.001 y, v = 0.003 y: the strains at the centre and at
  // every node.
  std::vector<double> u(16);
  for (int i = 0; i < 8; ++i) u[static_cast<std::size_t>(2 * i)] = 0.002 * x[i] + 0.001 * y[i], u[static_cast<std::size_t>(2 * i + 1)] = 0.003 * y[i];
  auto strains = [&](const std::array<double, 48>& b) {
    std::vector<double> e(3, 0.0);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 16; ++c) e[static_cast<std::size_t>(r)] += b[static_cast<std::size_t>(r + 3 * c)] * u[static_cast<std::size_t>(c)];
    return e;
  };
  const std::vector<double> want = {0.002, 0.003, 0.001};
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(strains(q.b)[static_cast<std::size_t>(r)], want[static_cast<std::size_t>(r)], 1e-15);
  for (const auto& b : q.node_b)
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(strains(b)[static_cast<std::size_t>(r)], want[static_cast<std::size_t>(r)], 1e-14);
}

using IsoDeck = vk::test::ElementDeckRun;

// A couple M = 0.6 at the free end (linear stress over the depth, whose
// consistent loads are the two corner forces): u = -M x y / (E I),
// v = M x^2 / (2 E I) + nu M y^2 / (2 E I), exactly.
TEST_F(IsoDeck, CantileverUnderAnEndCoupleIsExact) {
  const std::string plain =
      " HEADING - EIGHT-NODE CANTILEVER\n TYPE PLANE STRESS\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 13\n"
      " NUMBER OF ELEMENTS 2\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
      " NODE COORDINATES\n"
      "   1 0 -0.5\n   2 1 -0.5\n   3 2 -0.5\n   4 3 -0.5\n   5 4 -0.5\n"
      "   6 0 0.0\n   7 2 0.0\n   8 4 0.0\n"
      "   9 0 0.5\n  10 1 0.5\n  11 2 0.5\n  13 4 0.5\n"
      " SUPPORTS\n   1 XS\n   6 XS YS\n   9 XS\n"
      " ELEMENT INCIDENCES\n"
      "   1 1 2 3 7 11 10 9 6 ISOQ T 0.1 E 1000.0 U 0.3\n"
      "   2 3 4 5 8 13 12 11 7\n"
      " LOADING 1 COUPLE\n NODAL LOADS\n   5 FORCE X 0.6\n  13 FORCE X -0.6\n SOLVE\n FINISH\n";
  const std::string listing = run(plain);
  // Node 12, missing from the coordinates, is made at (3, 0.5).
  const auto u = table(listing, "NODAL DISTORTIONS");
  ASSERT_EQ(u.size(), 13u) << listing;
  const double m = 0.6, ei = 1000.0 * 0.1 / 12.0, nu = 0.3;
  const double xy[13][2] = {{0, -0.5}, {1, -0.5}, {2, -0.5}, {3, -0.5}, {4, -0.5}, {0, 0}, {2, 0},
                            {4, 0},    {0, 0.5},  {1, 0.5},  {2, 0.5},  {3, 0.5}, {4, 0.5}};
  for (int n = 1; n <= 13; ++n) {
    const double x = xy[n - 1][0], y = xy[n - 1][1];
    EXPECT_NEAR(u.at(n)[0], -m * x * y / ei, 2e-5) << n;
    EXPECT_NEAR(u.at(n)[1], m * x * x / (2 * ei) + nu * m * y * y / (2 * ei), 2e-5) << n;
  }
  EXPECT_NE(listing.find("  TOTAL VOLUME OF ISOPARAMETRIC ELEMENTS = 0.400000E+00"), std::string::npos) << listing;
  // The stresses at the nodes: node 11 (2, 0.5) in both elements, node 9
  // in the first only; sigma x = -M y / I, nothing across.
  const double top = -m * 0.5 / (0.1 / 12.0);
  for (const auto& [node, elements] : std::map<int, std::vector<int>>{{11, {1, 2}}, {9, {1}}}) {
    const int internal = mvget(cn::node_index, 0, node);
    ASSERT_EQ(mvlgt(cn::nodal_stresses, internal), 2 * 4 * static_cast<int>(elements.size())) << node;
    for (std::size_t k = 0; k < elements.size(); ++k) {
      EXPECT_EQ(vmget(cn::nodal_stresses, internal, 1 + 4 * static_cast<int>(k)), elements[k]) << node;
      EXPECT_NEAR(vmget(cn::nodal_stresses, internal, 2 + 4 * static_cast<int>(k)), top, 1e-6) << node;
      EXPECT_NEAR(vmget(cn::nodal_stresses, internal, 3 + 4 * static_cast<int>(k)), 0.0, 1e-6) << node;
      EXPECT_NEAR(vmget(cn::nodal_strains, internal, 2 + 4 * static_cast<int>(k)), top / 1000.0, 1e-9) << node;
    }
  }
}

// A uniform pressure on the two elements: the supports carry p x area
// (the area the stiffness routine found); their own weight likewise.
TEST_F(IsoDeck, PressureAndWeightReachTheSupports) {
  const std::string deck =
      " HEADING - EIGHT-NODE LOADS\n TYPE PLANE STRESS\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 13\n"
      " NUMBER OF ELEMENTS 2\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 2\n"
      " NODE COORDINATES\n"
      "   1 0 -0.5 SUPPORT\n   2 1 -0.5\n   3 2 -0.5\n   4 3 -0.5\n   5 4 -0.5\n"
      "   6 0 0.0 SUPPORT\n   7 2 0.0\n   8 4 0.0\n"
      "   9 0 0.5 SUPPORT\n  10 1 0.5\n  11 2 0.5\n  12 3 0.5\n  13 4 0.5\n"
      " ELEMENT INCIDENCES\n"
      "   1 1 2 3 7 11 10 9 6 ISOQ T 0.1 E 1000.0 U 0.3 BFY -25.0\n"
      "   2 3 4 5 8 13 12 11 7\n"
      " LOADING 1 PRESSURE\n ELEMENT LOADS\n   1 2 V UNIFORM -2.0\n"
      " LOADING 2 WEIGHT\n BODY FORCES INCLUDED\n SOLVE\n FINISH\n";
  const std::string listing = run(deck);
  const std::size_t second = listing.find("REACTIONS AT SUPPORTS", listing.find("REACTIONS AT SUPPORTS") + 1);
  ASSERT_NE(second, std::string::npos) << listing;
  double first_sum = 0, second_sum = 0;
  for (const auto& [n, v] : table(listing, "REACTIONS AT SUPPORTS")) first_sum += v[1];
  for (const auto& [n, v] : table(listing.substr(second), "REACTIONS AT SUPPORTS")) second_sum += v[1];
  EXPECT_NEAR(first_sum, 2.0 * 4.0, 1e-4) << listing;
  EXPECT_NEAR(second_sum, 25.0 * 0.4, 1e-4) << listing;
}

// A mesh mixing an eight-node element with a rectangle: the nodes they
// share hold the values of the eight-node element alone, the element that
// has them.
TEST_F(IsoDeck, NodalValuesCountOnlyTheElementsThatHaveThem) {
  const std::string listing = run(
      " HEADING - MIXED MESH\n TYPE PLANE STRESS\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 10\n"
      " NUMBER OF ELEMENTS 2\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
      " NODE COORDINATES\n   1 0 0 SUPPORT\n   2 1 0\n   3 2 0\n   4 2 1\n   5 2 2\n   6 1 2\n   7 0 2\n   8 0 1\n"
      "   9 3 0\n  10 3 2\n SUPPORTS\n   7 XS\n"
      " ELEMENT INCIDENCES\n   1 1 2 3 4 5 6 7 8 ISOQ E 1000.0 U 0.0\n   2 3 9 10 5 RECT\n"
      " LOADING 1 PULL\n NODAL LOADS\n   9 FORCE X 1.0\n  10 FORCE X 1.0\n SOLVE\n FINISH\n");
  // A slot is the element's number (a real) and 3 values; a slot no
  // element filled keeps 0 and is left out of the tables.
  const auto numbers_at = [](int node) {
    std::vector<double> out;
    const int internal = mvget(cn::node_index, 0, node);
    if (mvscdf(cn::nodal_stresses, internal) == 0) return out;
    for (int k = 0; 2 * 4 * k < mvlgt(cn::nodal_stresses, internal); ++k)
      if (const double e = vmget(cn::nodal_stresses, internal, 1 + 4 * k); e != 0.0) out.push_back(e);
    return out;
  };
  for (const int node : {3, 5, 4}) EXPECT_EQ(numbers_at(node), std::vector<double>{1.0}) << node << listing;
  EXPECT_TRUE(numbers_at(9).empty());
}

// Card checks: a mid-side node beyond NUMBER OF NODES (message 10, no
// node made), a clockwise element (the Jacobian message, job status 8).
TEST_F(IsoDeck, MidSideBeyondTheCountAndClockwiseNumbering) {
  const std::string base =
      " HEADING - EIGHT-NODE CHECKS\n TYPE PLANE STRESS\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 8 LARGEST NUMBER 20\n"
      " NUMBER OF ELEMENTS 1\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
      " NODE COORDINATES\n   1 0 0 SUPPORT\n   2 1 0\n   3 2 0\n   4 2 1\n   5 2 2 SUPPORT\n   6 1 2\n   7 0 2\n";
  const std::string missing = run(base + " ELEMENT INCIDENCES\n   1 1 2 3 4 5 6 7 8 ISOQ\n"
                                         " LOADING 1 L\n NODAL LOADS\n   3 FORCE X 1.0\n SOLVE\n FINISH\n");
  // Node 8 is made: seven given, eight allowed.  With all eight given a
  // missing node 12 does not fit.
  EXPECT_NE(missing.find(" 0 ERROR(S)"), std::string::npos) << missing;
  const std::string too_many =
      run(base + "   8 0 1\n ELEMENT INCIDENCES\n   1 1 2 3 4 5 6 7 12 ISOQ\n FINISH\n", false);
  EXPECT_NE(too_many.find(message_text(10)), std::string::npos) << too_many;
  const std::string clockwise = run(base + "   8 0 1\n ELEMENT INCIDENCES\n   1 1 8 7 6 5 4 3 2 ISOQ\n"
                                           " LOADING 1 L\n NODAL LOADS\n   3 FORCE X 1.0\n SOLVE\n FINISH\n",
                                    false);
  EXPECT_NE(clockwise.find("  ERROR IN SPECIFICATION OF ELEMENT    1 (INPUT ORDER), DETERMINANT OF JACOBIAN NEGATIVE OR 0"),
            std::string::npos)
      << clockwise;
  EXPECT_NE(clockwise.find("  WRONG ORDER OF NUMBERING OR UNACCEPTABLE GEOMETRY"), std::string::npos);
  // More than eight loadings with isoparametric elements: message 60.
  std::string nine = base + " ELEMENT INCIDENCES\n   1 1 2 3 4 5 6 7 8 ISOQ\n FINISH\n";
  nine.replace(nine.find("NUMBER OF LOADINGS 1"), 20, "NUMBER OF LOADINGS 9");
  const std::string many = run(nine, false);
  EXPECT_NE(many.find(message_text(60)), std::string::npos) << many;
}

}  // namespace
}  // namespace vk::engine
