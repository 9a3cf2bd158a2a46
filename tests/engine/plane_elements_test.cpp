// The plane stress and plane strain elements: their matrices against hand
// values, their geometry checks by table, and whole decks against closed
// forms (a patch of rectangles and triangles in uniform tension reproduces
// the uniform field exactly; a cantilever of rectangles against the
// independent computation of tests/engine/scripts/plane_cantilever.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "engine/control/element_geometry.hpp"
#include "engine/control/messages.hpp"
#include "engine/solver/plane_elements.hpp"
#include "engine/zelk.hpp"
#include "tests/engine/element_deck_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

double at(const PlaneElement& el, int i, int j) { return el.k[static_cast<std::size_t>(i + el.order() * j)]; }

// K r for the rigid-body states: two translations and a rotation.
void expect_rigid_bodies_free(const PlaneElement& el, const double* x, const double* y) {
  const int n = el.order();
  for (int state = 0; state < 3; ++state) {
    std::vector<double> r(static_cast<std::size_t>(n));
    for (int i = 0; i < el.nn; ++i) {
      r[static_cast<std::size_t>(2 * i)] = state == 0 ? 1.0 : state == 1 ? 0.0 : -y[i];
      r[static_cast<std::size_t>(2 * i + 1)] = state == 0 ? 0.0 : state == 1 ? 1.0 : x[i];
    }
    for (int i = 0; i < n; ++i) {
      double s = 0;
      for (int j = 0; j < n; ++j) s += at(el, i, j) * r[static_cast<std::size_t>(j)];
      EXPECT_NEAR(s, 0.0, 1e-9) << "state " << state << " row " << i;
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) EXPECT_DOUBLE_EQ(at(el, i, j), at(el, j, i));
}

TEST(PlaneElements, ElasticityByKind) {
  const auto s = k2setd(1, 1000.0, 0.25, 1.0);
  EXPECT_DOUBLE_EQ(s[0], 1000.0 / 0.9375);
  EXPECT_DOUBLE_EQ(s[3], 0.25 * 1000.0 / 0.9375);
  EXPECT_DOUBLE_EQ(s[8], 0.375 * 1000.0 / 0.9375);
  const auto p = k2setd(2, 1000.0, 0.25, 1.0);
  const double b = 0.75 * 1000.0 / (0.5 * 1.25);
  EXPECT_DOUBLE_EQ(p[0], b);
  EXPECT_DOUBLE_EQ(p[1], b / 3.0);
  EXPECT_DOUBLE_EQ(p[8], b * 0.5 / 1.5);
}

TEST(PlaneElements, RightTriangleHasTheTextbookStiffness) {
  // E 1, nu 0, t 1 on (0,0), (1,0), (0,1): K = A Bt D B with A = 1/2.
  const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
  const PlaneElement el = k2trin(x, y, k2setd(1, 1.0, 0.0, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(at(el, 0, 0), 0.75);
  EXPECT_DOUBLE_EQ(at(el, 0, 1), 0.25);
  EXPECT_DOUBLE_EQ(at(el, 2, 2), 0.5);
  EXPECT_DOUBLE_EQ(at(el, 3, 3), 0.25);
  expect_rigid_bodies_free(el, x, y);
  // The same triangle numbered clockwise: the matrix permuted, and its
  // strains keep their sign.
  const double xr[3] = {0, 0, 1}, yr[3] = {0, 1, 0};
  const PlaneElement rev = k2trin(xr, yr, k2setd(1, 1.0, 0.0, 1.0), 1.0);
  const int perm[6] = {0, 1, 4, 5, 2, 3};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(at(rev, perm[i], perm[j]), at(el, i, j));
  // u = x stretches along X in either numbering.
  double ex = 0, exr = 0;
  for (int i = 0; i < 3; ++i) {
    ex += el.b[static_cast<std::size_t>(3 * (2 * i))] * x[i];
    exr += rev.b[static_cast<std::size_t>(3 * (2 * i))] * xr[i];
  }
  EXPECT_DOUBLE_EQ(ex, 1.0);
  EXPECT_DOUBLE_EQ(exr, 1.0);
}

TEST(PlaneElements, RectangleCheckValues) {
  const double x1[4] = {0, 1, 1, 0}, y1[4] = {0, 0, 1, 1};
  const PlaneElement unit = k2recn(x1, y1, k2setd(1, 1.0, 0.0, 1.0), 1.0);
  for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(at(unit, i, i), 0.5);
  expect_rigid_bodies_free(unit, x1, y1);
  // a = 1.5, b = 0.5 (3 x 1), E 1000, nu 0.3, t 0.2.
  const double x[4] = {2, 5, 5, 2}, y[4] = {1, 1, 2, 2};
  const auto d = k2setd(1, 1000.0, 0.3, 0.2);
  const PlaneElement el = k2recn(x, y, d, 0.2);
  const double a = 1.5, b = 0.5, t = 0.2;
  EXPECT_NEAR(at(el, 0, 0), t * (d[0] * b / (3 * a) + d[8] * a / (3 * b)), 1e-10);
  EXPECT_NEAR(at(el, 1, 1), t * (d[4] * a / (3 * b) + d[8] * b / (3 * a)), 1e-10);
  EXPECT_NEAR(at(el, 0, 1), t * (d[3] + d[8]) / 4, 1e-10);
  expect_rigid_bodies_free(el, x, y);
  // Plane strain differs only through D.
  const PlaneElement ps = k2recn(x, y, k2setd(2, 1000.0, 0.3, 0.2), 0.2);
  const auto d2 = k2setd(2, 1000.0, 0.3, 0.2);
  EXPECT_NEAR(at(ps, 0, 0), t * (d2[0] * b / (3 * a) + d2[8] * a / (3 * b)), 1e-10);
}

// Every numbering of an axis-parallel rectangle, in either direction and
// from any corner, ends with node 1 at the lower left and the others
// anticlockwise; a rotated or skewed one fails.
TEST(PlaneElements, RectangleRenumbering) {
  const double cx[4] = {0, 2, 2, 0}, cy[4] = {0, 0, 1, 1};
  for (int start = 0; start < 4; ++start)
    for (int dir : {1, -1}) {
      int nodes[4];
      double x[4], y[4];
      for (int i = 0; i < 4; ++i) {
        const int k = ((start + dir * i) % 4 + 4) % 4;
        nodes[i] = 10 + k, x[i] = cx[k], y[i] = cy[k];
      }
      ASSERT_TRUE(v2crec(nodes, x, y)) << start << " " << dir;
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nodes[i], 10 + i);
        EXPECT_EQ(x[i], cx[i]);
        EXPECT_EQ(y[i], cy[i]);
      }
    }
  const double c = std::cos(10 * M_PI / 180), s = std::sin(10 * M_PI / 180);
  int nodes[4] = {1, 2, 3, 4};
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) x[i] = c * cx[i] - s * cy[i], y[i] = s * cx[i] + c * cy[i];
  EXPECT_FALSE(v2crec(nodes, x, y));
  double kx[4] = {0, 2, 2.5, 0.5}, ky[4] = {0, 0, 1, 1};
  EXPECT_FALSE(v2crec(nodes, kx, ky));
  // Crossed numbering.
  double qx[4] = {0, 2, 0, 2}, qy[4] = {0, 1, 1, 0};
  EXPECT_FALSE(v2crec(nodes, qx, qy));
  const double tx[3] = {0, 1, 0}, ty[3] = {0, 0, 1};
  EXPECT_DOUBLE_EQ(v2delt(tx, ty), 1.0);
}

class PlaneDeck : public vk::test::ElementDeckRun {
 protected:
  // The rows "node value value" of the first table after `heading`.
  static std::map<int, std::pair<double, double>> table(const std::string& listing, const std::string& heading) {
    std::map<int, std::pair<double, double>> rows;
    std::istringstream in(listing.substr(listing.find(heading)));
    std::string line;
    std::getline(in, line);
    int blank_after_rows = 0;
    while (std::getline(in, line) && blank_after_rows == 0) {
      int n = 0;
      double a = 0, b = 0;
      char extra = 0;
      if (std::sscanf(line.c_str(), "%d %lf %lf %c", &n, &a, &b, &extra) == 3) rows[n] = {a, b};
      else if (!rows.empty()) ++blank_after_rows;
    }
    return rows;
  }
};

std::string head(int nodes, int elements, const std::string& type = "PLANE STRESS") {
  return " HEADING - PLANE ELEMENTS\n TYPE " + type +
         "\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES " + std::to_string(nodes) + "\n NUMBER OF ELEMENTS " +
         std::to_string(elements) +
         "\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n";
}

// A 3 x 1 strip: a 2 x 1 rectangle and two triangles (one given clockwise,
// one rectangle numbered from its upper right corner) under a uniform
// tension of 10 on its free end: u = s x / E and v = -nu s y / E exactly.
TEST_F(PlaneDeck, PatchOfRectanglesAndTrianglesIsExact) {
  const std::string deck = head(6, 3) +
                           " NODE COORDINATES\n"
                           "   1 0.0 0.0 SUPPORT\n   2 2.0 0.0\n   3 3.0 0.0\n"
                           "   4 0.0 1.0\n   5 2.0 1.0\n   6 3.0 1.0\n"
                           " SUPPORTS\n   4 XS\n"
                           " ELEMENT INCIDENCES\n"
                           "   1 5 4 1 2 RECT T 0.2 E 2000.0 U 0.25\n"
                           "   2 2 6 3 TRIA\n"
                           "   3 2 5 6\n"
                           " LOADING 1 TENSION\n NODAL LOADS\n   3 FORCE X 1.0\n   6 FORCE X 1.0\n"
                           " SOLVE\n FINISH\n";
  const std::string listing = run(deck);
  const auto u = table(listing, "NODAL DISTORTIONS");
  ASSERT_EQ(u.size(), 6u) << listing;
  const double s = 10.0, e = 2000.0, nu = 0.25;
  const std::map<int, std::pair<double, double>> xy = {{1, {0, 0}}, {2, {2, 0}}, {3, {3, 0}},
                                                       {4, {0, 1}}, {5, {2, 1}}, {6, {3, 1}}};
  for (const auto& [n, p] : xy) {
    EXPECT_NEAR(u.at(n).first, s * p.first / e, 5e-7) << n;
    EXPECT_NEAR(u.at(n).second, -nu * s * p.second / e, 5e-7) << n;
  }
  const auto r = table(listing, "REACTIONS AT SUPPORTS");
  EXPECT_NEAR(r.at(1).first, -1.0, 5e-5);
  EXPECT_NEAR(r.at(4).first, -1.0, 5e-5);
  EXPECT_NEAR(r.at(1).second, 0.0, 5e-5);
}

// The cantilever of two rectangles, tip load 20: the displacements of the
// independent computation (tests/engine/scripts/plane_cantilever.py), and
// reactions that balance the load and its moment.
TEST_F(PlaneDeck, CantileverOfRectangles) {
  const std::string deck = head(6, 2) +
                           " NODE COORDINATES\n"
                           "   1 0.0 0.0 SUPPORT\n   2 2.0 0.0\n   3 4.0 0.0\n"
                           "   4 0.0 1.0 SUPPORT\n   5 2.0 1.0\n   6 4.0 1.0\n"
                           " ELEMENT INCIDENCES\n"
                           "   1 1 2 5 4 RECT T 0.2 E 2000.0 U 0.2 TO 2\n"
                           " LOADING 1 TIP\n NODAL LOADS\n   3 FORCE Y -10.0\n   6 FORCE Y -10.0\n"
                           " SOLVE\n FINISH\n";
  const std::string listing = run(deck);
  EXPECT_NE(listing.find("  \"GENERATED\"     2    2    3    6    5"), std::string::npos) << listing;
  const auto u = table(listing, "NODAL DISTORTIONS");
  const std::map<int, std::pair<double, double>> want = {{2, {-0.664615, -1.569231}}, {3, {-0.886154, -4.910769}},
                                                         {5, {0.664615, -1.569231}}, {6, {0.886154, -4.910769}}};
  for (const auto& [n, p] : want) {
    EXPECT_NEAR(u.at(n).first, p.first, 1.5e-6) << n;
    EXPECT_NEAR(u.at(n).second, p.second, 1.5e-6) << n;
  }
  const auto r = table(listing, "REACTIONS AT SUPPORTS");
  EXPECT_NEAR(r.at(1).second + r.at(4).second, 20.0, 1e-4);
  EXPECT_NEAR(r.at(1).first, 80.0, 1e-4);  // moment 20 x 4 over the lever arm 1
  EXPECT_NEAR(r.at(4).first, -80.0, 1e-4);
}

// Body forces: the reactions carry the weight 25 x volume and its moment.
// ELEMENT PROPERTIES gives element 3 a new thickness (volume = area x the
// new T, not the old volume x T) and the body forces in force (none), whose
// share replaces the share it spread before.
TEST_F(PlaneDeck, BodyForcesReachTheReactions) {
  const std::string deck = head(6, 3) +
                           " NODE COORDINATES\n"
                           "   1 0.0 0.0 SUPPORT\n   2 2.0 0.0\n   3 4.0 0.0\n"
                           "   4 0.0 1.0 SUPPORT\n   5 2.0 1.0\n   6 4.0 1.0\n"
                           " ELEMENT INCIDENCES\n"
                           "   1 1 2 5 4 RECT T 0.2 E 2000.0 U 0.2 BFY -25.0\n"
                           "   2 2 3 6 TRIA T 0.5\n"
                           "   3 6 5 2\n"
                           " ELEMENT PROPERTIES\n   3 T 0.3\n"
                           " LOADING 1 WEIGHT\n BODY FORCES INCLUDED\n SOLVE\n FINISH\n";
  const std::string listing = run(deck);
  EXPECT_NE(listing.find("TOTAL VOLUME FOR ELEMENTS = 0.120000E+01"), std::string::npos) << listing;
  const auto r = table(listing, "REACTIONS AT SUPPORTS");
  // 25 x (0.4 + 0.5); element 3 now carries no body force.
  EXPECT_NEAR(r.at(1).second + r.at(4).second, 22.5, 1e-4);
  // Weights 10 at x = 1 and 12.5 at x = 10/3 over the lever arm 1.
  EXPECT_NEAR(r.at(1).first, 10.0 + 12.5 * 10.0 / 3.0, 1e-4);
}

// Generation with STEP, upward and downward: three unit squares of a strip
// either way, each echoed, total volume 3 x 0.5.
TEST_F(PlaneDeck, GeneratedElementsFollowTheirStep) {
  for (const std::string card : {"   1 1 2 6 5 RECT T 0.5 TO 3 STEP 1 1 1 1 1",
                                 "   3 3 4 8 7 RECT T 0.5 TO 1 STEP -1 -1 -1 -1 -1"}) {
    const std::string deck = head(8, 3) +
                             " NODE COORDINATES\n"
                             "   1 0 0 SUPPORT\n   2 1 0\n   3 2 0\n   4 3 0\n"
                             "   5 0 1 SUPPORT\n   6 1 1\n   7 2 1\n   8 3 1\n"
                             " ELEMENT INCIDENCES\n" +
                             card + "\n FINISH\n";
    const std::string listing = run(deck);
    EXPECT_NE(listing.find("  \"GENERATED\"     2    2    3    7    6"), std::string::npos) << listing;
    EXPECT_NE(listing.find("TOTAL VOLUME FOR ELEMENTS = 0.150000E+01"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" 0 ERROR(S)"), std::string::npos) << listing;
  }
}

// The input checks of the element cards: one card per case, with its
// message; the elements after it are still read.
TEST_F(PlaneDeck, CardChecksGiveTheirMessages) {
  struct Case {
    std::string card;
    int message;  // the message number; its text must be in the listing
  };
  const Case cases[] = {
      {"   1 1 2 3 4 TRIA", 49},         {"   1 1 2 3 4 RECP", 35},     {"   1 1 2 7 4 RECT", 50},
      {"   1 1 2 3 TRIA BFZ 2.0", 52},   {"   1 1 2 3 4 RECT E 0.0", 19}, {"   1 1 2 3 4 RECT U 1.5", 19},
      {"   1 1 2 5 TRIA", 51},           {"   1 1 2 3 4", 48},          {"   1 1 2 3 4 5 6 ISOT", 70},
  };
  for (const Case& c : cases) {
    const std::string deck = head(7, 1) +
                             " NODE COORDINATES\n   1 0 0 SUPPORT\n   2 2 0\n   3 2 1\n   4 0 1\n"
                             "   5 4 0\n   6 4 1\n   7 2.3 1.2\n"
                             " ELEMENT INCIDENCES\n" +
                             c.card + "\n FINISH\n";
    const std::string listing = run(deck, false);
    EXPECT_NE(listing.find(message_text(c.message)), std::string::npos) << c.card << "\n" << listing;
    EXPECT_EQ(listing.find(" 0 ERROR(S)"), std::string::npos) << c.card;
  }
}

}  // namespace
}  // namespace vk::engine
