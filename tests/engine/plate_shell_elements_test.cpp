// The plate-bending and flat shell elements as kernels: the polynomial
// kit, the check values of the rectangle, symmetry, the rigid-body states
// (3 for plates, 6 for shells) and the rank they leave, the energy of
// constant curvature against area x kT D k, and the rotation about the
// normal of the shells.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/solver/plane_elements.hpp"
#include "engine/solver/plate_elements.hpp"
#include "engine/solver/shell_elements.hpp"

namespace vk::engine {
namespace {

// Row k of K times r, for a K of order n (column-major).
std::vector<double> times(const double* k, int n, const std::vector<double>& r) {
  std::vector<double> out(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) out[static_cast<std::size_t>(i)] += k[i + n * j] * r[static_cast<std::size_t>(j)];
  return out;
}

double energy(const double* k, int n, const std::vector<double>& r) {
  const std::vector<double> kr = times(k, n, r);
  double s = 0;
  for (int i = 0; i < n; ++i) s += r[static_cast<std::size_t>(i)] * kr[static_cast<std::size_t>(i)];
  return s;
}

double largest_diagonal(const double* k, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(k[i + n * i]));
  return m;
}

// The rank of a symmetric matrix by elimination with full pivoting.
int rank(const double* k, int n) {
  std::vector<double> a(k, k + n * n);
  const double tol = 1e-9 * largest_diagonal(k, n);
  int r = 0;
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  for (int step = 0; step < n; ++step) {
    int pi = -1, pj = -1;
    double best = tol;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (!used[static_cast<std::size_t>(i)] && std::fabs(a[static_cast<std::size_t>(i + n * j)]) > best)
          best = std::fabs(a[static_cast<std::size_t>(i + n * j)]), pi = i, pj = j;
    if (pi < 0) break;
    used[static_cast<std::size_t>(pi)] = true;
    ++r;
    for (int i = 0; i < n; ++i) {
      if (i == pi) continue;
      const double f = a[static_cast<std::size_t>(i + n * pj)] / a[static_cast<std::size_t>(pi + n * pj)];
      for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(i + n * j)] -= f * a[static_cast<std::size_t>(pi + n * j)];
    }
    for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(pi + n * j)] = 0;
  }
  return r;
}

void expect_symmetric(const double* k, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) EXPECT_NEAR(k[i + n * j], k[j + n * i], 1e-12 * largest_diagonal(k, n)) << i << " " << j;
}

// A plate state w(x, y) with its slopes thetax = w,y and thetay = -w,x.
struct PlateState {
  double w, wx, wy;
};
using PlateField = PlateState (*)(double, double);

std::vector<double> plate_values(PlateField f, const double* x, const double* y, int nn) {
  std::vector<double> u;
  for (int i = 0; i < nn; ++i) {
    const PlateState s = f(x[i], y[i]);
    u.insert(u.end(), {s.w, s.wy, -s.wx});
  }
  return u;
}

TEST(PolynomialKit, ProductsAndCurvaturesAgreeWithTheirValues) {
  const double p[3] = {0.5, -1.25, 2.0}, q[3] = {-0.75, 0.3, 1.1};
  double quad[6], cubic[7];
  k2pomu(p, q, quad, 1);
  k2pomu(p, quad, cubic, 2);
  for (const auto& [x, y] : {std::pair{0.3, -0.7}, std::pair{1.2, 0.4}, std::pair{-2.0, 1.5}}) {
    const double lp = p[0] + p[1] * x + p[2] * y, lq = q[0] + q[1] * x + q[2] * y;
    EXPECT_NEAR(quad[0] + quad[1] * x + quad[2] * y + quad[3] * x * x + quad[4] * x * y + quad[5] * y * y, lp * lq, 1e-12);
    // The cubic keeps the terms of second degree and above of p p q.
    const double full = lp * lp * lq;
    const double low = (p[0] * quad[0]) + (p[0] * quad[1] + p[1] * quad[0]) * x + (p[0] * quad[2] + p[2] * quad[0]) * y;
    EXPECT_NEAR(cubic[0] * x * x + cubic[1] * x * y + cubic[2] * y * y + cubic[3] * x * x * y + cubic[4] * x * y * y +
                    cubic[5] * x * x * x + cubic[6] * y * y * y,
                full - low, 1e-12);
  }
  // -p,xx, -p,yy and -2 p,xy of x2 + 2 xy + 3 y2 + 4 x2y + 5 xy2 + 6 x3 + 7 y3.
  const double c[7] = {1, 2, 3, 4, 5, 6, 7};
  double out[3];
  k2podf(c, out, 1);
  EXPECT_EQ((std::vector<double>{out[0], out[1], out[2]}), (std::vector<double>{-2, -36, -8}));
  k2podf(c, out, 2);
  EXPECT_EQ((std::vector<double>{out[0], out[1], out[2]}), (std::vector<double>{-6, -10, -42}));
  k2podf(c, out, 3);
  EXPECT_EQ((std::vector<double>{out[0], out[1], out[2]}), (std::vector<double>{-4, -16, -20}));
  double a[3] = {1, 2, 3};
  k2poad(a, a, a, 3);
  k2poxk(a, 3, 0.5);
  EXPECT_EQ((std::vector<double>{a[0], a[1], a[2]}), (std::vector<double>{1, 2, 3}));
}

struct PlateCase {
  const char* name;
  int nn;
  double x[4], y[4];
};

const PlateCase kPlates[] = {
    {"triangle", 3, {0.2, 2.3, 0.9}, {-0.4, 0.1, 1.7}},
    {"right triangle", 3, {0, 1, 0}, {0, 0, 1}},
    {"rectangle", 4, {1, 4, 4, 1}, {2, 2, 3.5, 3.5}},
};

PlateElement plate(const PlateCase& c, const std::array<double, 9>& d) {
  return c.nn == 3 ? k2trit(c.x, c.y, d) : k2rect(c.x, c.y, d);
}

double area(const PlateCase& c) {
  if (c.nn == 4) return (c.x[1] - c.x[0]) * (c.y[2] - c.y[1]);
  return 0.5 * ((c.x[1] - c.x[0]) * (c.y[2] - c.y[0]) - (c.x[2] - c.x[0]) * (c.y[1] - c.y[0]));
}

TEST(PlateElements, RigidBodiesRankSymmetryAndConstantCurvature) {
  const auto d = k2setd(3, 2.0e5, 0.3, 0.12);
  for (const PlateCase& c : kPlates) {
    SCOPED_TRACE(c.name);
    const PlateElement el = plate(c, d);
    const int n = el.order();
    expect_symmetric(el.k.data(), n);
    const double scale = largest_diagonal(el.k.data(), n);
    for (PlateField f : {PlateField{[](double, double) { return PlateState{1, 0, 0}; }},
                         PlateField{[](double x, double) { return PlateState{x, 1, 0}; }},
                         PlateField{[](double, double y) { return PlateState{y, 0, 1}; }}}) {
      for (double v : times(el.k.data(), n, plate_values(f, c.x, c.y, c.nn))) EXPECT_NEAR(v, 0.0, 1e-10 * scale);
    }
    EXPECT_EQ(rank(el.k.data(), n), n - 3);
    // Constant curvatures kx, ky, kxy = 1 in turn: u K u = area kT D k,
    // and the curvature matrix gives them back.
    const PlateField fields[3] = {[](double x, double) { return PlateState{-x * x / 2, -x, 0}; },
                                  [](double, double y) { return PlateState{-y * y / 2, 0, -y}; },
                                  [](double x, double y) { return PlateState{-x * y / 2, -y / 2, -x / 2}; }};
    for (int k = 0; k < 3; ++k) {
      const std::vector<double> u = plate_values(fields[k], c.x, c.y, c.nn);
      EXPECT_NEAR(energy(el.k.data(), n, u), area(c) * d[static_cast<std::size_t>(4 * k)], 1e-9 * d[0]) << k;
      for (int r = 0; r < 3; ++r) {
        double kr = 0;
        for (int j = 0; j < n; ++j) kr += el.b[static_cast<std::size_t>(r + 3 * j)] * u[static_cast<std::size_t>(j)];
        EXPECT_NEAR(kr, r == k ? 1.0 : 0.0, 1e-10) << k << " " << r;
      }
    }
  }
}

TEST(PlateElements, RectangleCheckValuesAndTheTriangleMoved) {
  const auto d = k2setd(3, 1000.0, 0.25, 0.2);
  const double x[4] = {0, 3, 3, 0}, y[4] = {0, 0, 1, 1};
  const PlateElement el = k2rect(x, y, d);
  const double a = 1.5, b = 0.5, d11 = d[0], d22 = d[4], d12 = d[3], d33 = d[8];
  const double f = 60 * a * b;
  EXPECT_NEAR(el.k[0], (60 * d11 * b * b / (a * a) + 60 * d22 * a * a / (b * b) + 30 * d12 + 84 * d33) / f, 1e-10);
  EXPECT_NEAR(el.k[1 + 12 * 1], (80 * d22 * a * a + 32 * d33 * b * b) / f, 1e-10);
  EXPECT_NEAR(el.k[2 + 12 * 2], (80 * d11 * b * b + 32 * d33 * a * a) / f, 1e-10);
  // The triangle moved in its plane keeps its matrix.
  const double tx[3] = {0.2, 2.3, 0.9}, ty[3] = {-0.4, 0.1, 1.7};
  const double mx[3] = {10.2, 12.3, 10.9}, my[3] = {4.6, 5.1, 6.7};
  const PlateElement t1 = k2trit(tx, ty, d), t2 = k2trit(mx, my, d);
  for (int i = 0; i < 81; ++i) EXPECT_NEAR(t1.k[static_cast<std::size_t>(i)], t2.k[static_cast<std::size_t>(i)], 1e-9);
}

// Shell states: a translation or a rotation of the whole element.
std::vector<double> rigid_shell(int state, const double* x, const double* y, const double* z, int nn) {
  std::vector<double> u;
  for (int i = 0; i < nn; ++i) {
    double v[6] = {};
    if (state < 3) {
      v[state] = 1;
    } else {
      double w[3] = {};
      w[state - 3] = 1;
      const double r[3] = {x[i], y[i], z[i]};
      v[0] = w[1] * r[2] - w[2] * r[1];
      v[1] = w[2] * r[0] - w[0] * r[2];
      v[2] = w[0] * r[1] - w[1] * r[0];
      for (int c = 0; c < 3; ++c) v[3 + c] = w[c];
    }
    u.insert(u.end(), v, v + 6);
  }
  return u;
}

TEST(ShellElements, RigidBodiesRankAndTheNormalRotation) {
  struct Case {
    const char* name;
    int nn;
    double x[4], y[4], z[4];
  } const cases[] = {
      {"flat triangle", 3, {0, 2, 0.5}, {0, 0, 1.5}, {0, 0, 0}},
      {"inclined triangle", 3, {0.1, 2, 0.7}, {0.3, 0.5, 1.5}, {0, 0.8, -0.6}},
      {"flat rectangle", 4, {0, 2, 2, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}},
      // 2 x 1 in the plane through X turned 30 degrees about X
      {"inclined rectangle", 4, {0, 2, 2, 0}, {0, 0, 0.8660254037844386, 0.8660254037844386}, {0, 0, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShellElement el = c.nn == 3 ? k2tril(c.x, c.y, c.z, 2.0e5, 0.3, 0.1) : k2recl(c.x, c.y, c.z, 2.0e5, 0.3, 0.1);
    const int n = el.order();
    expect_symmetric(el.k.data(), n);
    const double scale = largest_diagonal(el.k.data(), n);
    for (int s = 0; s < 6; ++s)
      for (double v : times(el.k.data(), n, rigid_shell(s, c.x, c.y, c.z, c.nn))) EXPECT_NEAR(v, 0.0, 1e-9 * scale) << s;
    // Beside the six rigid-body states one more costs nothing: the same
    // rotation about the normal at every node with no translation, since
    // the normal rotations are coupled only among themselves (a flat mesh
    // needs a support that holds it).
    EXPECT_EQ(rank(el.k.data(), n), n - 7);
    const bool flat = c.z[0] == 0 && c.z[1] == 0 && c.z[2] == 0;
    EXPECT_EQ(el.rotated, !flat);
  }
  // A plane tilted by half a degree is turned: its elements keep their
  // membrane action.
  const double t = std::tan(0.5 * M_PI / 180);
  const double x[4] = {0, 2, 2, 0}, y[4] = {0, 0, 1, 1}, z[4] = {0, 0, t, t};
  EXPECT_TRUE(k2recl(x, y, z, 2.0e5, 0.3, 0.1).rotated);
  EXPECT_TRUE(k2tril(x, y, z, 2.0e5, 0.3, 0.1).rotated);
  // In the X-Y plane, node 1 to node 2 along +X: the theta-z block is v
  // on the diagonal and -v/2 (triangle) or -v/3 (rectangle) between
  // nodes, v = 1.0E-5 (32-bit) times the first node's two bending terms.
  for (int nn : {3, 4}) {
    const Case& c = cases[nn == 3 ? 0 : 2];
    const ShellElement el = nn == 3 ? k2tril(c.x, c.y, c.z, 2.0e5, 0.3, 0.1) : k2recl(c.x, c.y, c.z, 2.0e5, 0.3, 0.1);
    const int n = el.order();
    const double v = static_cast<double>(1.0e-5f) * (el.k[3 + n * 3] + el.k[4 + n * 4]);
    for (int i = 0; i < nn; ++i)
      for (int j = 0; j < nn; ++j)
        EXPECT_DOUBLE_EQ(el.k[static_cast<std::size_t>(6 * i + 5 + n * (6 * j + 5))],
                         i == j ? v : (nn == 3 ? -0.5 : -1.0 / 3.0) * v);
  }
}

}  // namespace
}  // namespace vk::engine
