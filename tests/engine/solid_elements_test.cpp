// The solid elements as kernels: the constant-strain tetrahedron, the
// prisms (in their own axes, turned) and the twenty-node solid pass the
// rigid-body, rank, symmetry and constant-strain energy checks; the turn
// of six components is the tensor rotation.  Through the engine: a unit
// cube of six tetrahedra in uniform tension is exact, and its weight
// reaches the supports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "engine/control/messages.hpp"
#include "engine/solver/solid_elements.hpp"
#include "engine/zelk.hpp"
#include "tests/engine/element_deck_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

TEST(Tetrahedron, RigidBodiesUniformStrainAndVolume) {
  const double x[4] = {0.1, 2.0, 0.4, 0.3}, y[4] = {0.0, 0.3, 1.7, 0.2}, z[4] = {0.2, 0.1, 0.0, 1.4};
  const auto d = k3setd(1000.0, 0.3);
  const Tetrahedron t = k3tetr(x, y, z, d);
  ASSERT_TRUE(t.ok);
  const double ax = x[1] - x[0], ay = y[1] - y[0], az = z[1] - z[0], bx = x[2] - x[0], by = y[2] - y[0],
               bz = z[2] - z[0], cx = x[3] - x[0], cy = y[3] - y[0], cz = z[3] - z[0];
  EXPECT_NEAR(t.volume, (ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)) / 6, 1e-14);
  double largest = 0;
  for (double v : t.k) largest = std::max(largest, std::fabs(v));
  for (int state = 0; state < 6; ++state) {
    std::vector<double> u;
    for (int i = 0; i < 4; ++i) {
      double v[3] = {};
      if (state < 3) {
        v[state] = 1;
      } else {
        double w[3] = {};
        w[state - 3] = 1;
        v[0] = w[1] * z[i] - w[2] * y[i], v[1] = w[2] * x[i] - w[0] * z[i], v[2] = w[0] * y[i] - w[1] * x[i];
      }
      u.insert(u.end(), v, v + 3);
    }
    for (int r = 0; r < 12; ++r) {
      double s = 0;
      for (int c = 0; c < 12; ++c) s += t.k[static_cast<std::size_t>(r + 12 * c)] * u[static_cast<std::size_t>(c)];
      EXPECT_NEAR(s, 0.0, 1e-12 * largest) << state << " " << r;
    }
  }
  // u = 0.001 y + 0.002 x, v = 0.003 z, w = 0.004 z: the six strains.
  std::vector<double> u;
  for (int i = 0; i < 4; ++i) u.insert(u.end(), {0.002 * x[i] + 0.001 * y[i], 0.003 * z[i], 0.004 * z[i]});
  const double want[6] = {0.002, 0.0, 0.004, 0.001, 0.003, 0.0};
  for (int r = 0; r < 6; ++r) {
    double s = 0;
    for (int c = 0; c < 12; ++c) s += t.b[static_cast<std::size_t>(r + 6 * c)] * u[static_cast<std::size_t>(c)];
    EXPECT_NEAR(s, want[r], 1e-14) << r;
  }
  // Four points in a plane have no volume.
  const double flat[4] = {0, 0, 0, 0};
  EXPECT_FALSE(k3tetr(x, y, flat, d).ok);
}

// The number of pivots above 1e-9 of the largest in Gaussian elimination
// with full pivoting.
int rank_of(std::vector<double> a, int n) {
  double largest = 0;
  for (double v : a) largest = std::max(largest, std::fabs(v));
  std::vector<int> rows(static_cast<std::size_t>(n)), cols(static_cast<std::size_t>(n));
  int r = 0;
  for (; r < n; ++r) {
    int pr = -1, pc = -1;
    double best = 0;
    for (int i = r; i < n; ++i)
      for (int j = r; j < n; ++j)
        if (std::fabs(a[static_cast<std::size_t>(i + n * j)]) > best)
          best = std::fabs(a[static_cast<std::size_t>(i + n * j)]), pr = i, pc = j;
    if (best <= 1e-9 * largest) break;
    for (int j = 0; j < n; ++j) std::swap(a[static_cast<std::size_t>(r + n * j)], a[static_cast<std::size_t>(pr + n * j)]);
    for (int i = 0; i < n; ++i) std::swap(a[static_cast<std::size_t>(i + n * r)], a[static_cast<std::size_t>(i + n * pc)]);
    const double p = a[static_cast<std::size_t>(r + n * r)];
    for (int i = r + 1; i < n; ++i) {
      const double f = a[static_cast<std::size_t>(i + n * r)] / p;
      for (int j = r; j < n; ++j) a[static_cast<std::size_t>(i + n * j)] -= f * a[static_cast<std::size_t>(r + n * j)];
    }
  }
  return r;
}

// A linear field u = G x (G row-major 3 x 3) at the nodes.
std::vector<double> linear_field(const double (&g)[9], const double* x, const double* y, const double* z, int nn) {
  std::vector<double> u;
  for (int i = 0; i < nn; ++i)
    for (int r = 0; r < 3; ++r) u.push_back(g[3 * r] * x[i] + g[3 * r + 1] * y[i] + g[3 * r + 2] * z[i]);
  return u;
}

// The strains of u = G x: ex, ey, ez, gxy, gyz, gzx.
std::array<double, 6> strains_of(const double (&g)[9]) {
  return {g[0], g[4], g[8], g[1] + g[3], g[5] + g[7], g[6] + g[2]};
}

// The checks every solid's matrix must pass: symmetric, no force for the
// six rigid-body states, rank 3 nn - 6, and for constant strain the
// energy u^T K u = V e^T D e.
void check_solid_matrix(const double* k, const double* x, const double* y, const double* z, int nn, double volume,
                        const std::array<double, 36>& d, const std::string& what) {
  const int n = 3 * nn;
  double largest = 0;
  for (int i = 0; i < n * n; ++i) largest = std::max(largest, std::fabs(k[i]));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j)
      ASSERT_NEAR(k[i + n * j], k[j + n * i], 1e-12 * largest) << what << " " << i << " " << j;
  const double rigid[6][9] = {{}, {}, {}, {0, -1, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, -1, 0, 1, 0},
                              {0, 0, 1, 0, 0, 0, -1, 0, 0}};
  for (int state = 0; state < 6; ++state) {
    std::vector<double> u = linear_field(rigid[state], x, y, z, nn);
    if (state < 3)
      for (int i = 0; i < nn; ++i)
        for (int c = 0; c < 3; ++c) u[static_cast<std::size_t>(3 * i + c)] = c == state ? 1.0 : 0.0;
    for (int r = 0; r < n; ++r) {
      double s = 0;
      for (int c = 0; c < n; ++c) s += k[r + n * c] * u[static_cast<std::size_t>(c)];
      EXPECT_NEAR(s, 0.0, 1e-10 * largest) << what << " state " << state << " row " << r;
    }
  }
  EXPECT_EQ(rank_of(std::vector<double>(k, k + n * n), n), n - 6) << what;
  const double g[9] = {0.003, 0.001, -0.002, 0.0005, -0.001, 0.004, 0.002, -0.0015, 0.0025};
  const std::vector<double> u = linear_field(g, x, y, z, nn);
  double energy = 0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) energy += u[static_cast<std::size_t>(r)] * k[r + n * c] * u[static_cast<std::size_t>(c)];
  const auto e = strains_of(g);
  double want = 0;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) want += e[static_cast<std::size_t>(r)] * d[static_cast<std::size_t>(r + 6 * c)] * e[static_cast<std::size_t>(c)];
  EXPECT_NEAR(energy, volume * want, 1e-10 * volume * want) << what;
}

// A point turned by the rotation of angles (a about z, then b about x) and
// moved: the prisms are checked in their own axes and turned.
struct Placement {
  double a, b, dx, dy, dz;
  void apply(double& x, double& y, double& z) const {
    const double x1 = std::cos(a) * x - std::sin(a) * y, y1 = std::sin(a) * x + std::cos(a) * y;
    const double y2 = std::cos(b) * y1 - std::sin(b) * z, z2 = std::sin(b) * y1 + std::cos(b) * z;
    x = x1 + dx, y = y2 + dy, z = z2 + dz;
  }
};

TEST(Prisms, MatricesStrainsAndMirrorNumbering) {
  const auto d = k3setd(2000.0, 0.3);
  const Placement placements[] = {{0, 0, 0, 0, 0}, {0.5, 0, 1, 2, 3}, {0.3, -0.7, -1, 0.5, 2}};
  for (const Placement& pl : placements) {
    // A brick 2 x 1 x 0.5 numbered as the element wants it: node 1 at
    // (+x, -y, +z) of its centre, face 1-2-3-4 at +z.
    const double sx[8] = {1, 1, -1, -1, 1, 1, -1, -1}, sy[8] = {-1, 1, 1, -1, -1, 1, 1, -1},
                 sz[8] = {1, 1, 1, 1, -1, -1, -1, -1};
    double x[8], y[8], z[8];
    for (int i = 0; i < 8; ++i) {
      x[i] = 1.0 * sx[i], y[i] = 0.5 * sy[i], z[i] = 0.25 * sz[i];
      pl.apply(x[i], y[i], z[i]);
    }
    const Prism r = k3recp(x, y, z, d);
    ASSERT_TRUE(r.numbering_ok);
    EXPECT_NEAR(r.volume, 1.0, 1e-12);
    EXPECT_EQ(r.rotated, pl.a != 0 || pl.b != 0);
    check_solid_matrix(r.k.data(), x, y, z, 8, 1.0, d, "brick");
    // The faces given the other way round are refused; swapped, accepted.
    double mx[8], my[8], mz[8];
    for (int i = 0; i < 8; ++i) mx[i] = x[(i + 4) % 8], my[i] = y[(i + 4) % 8], mz[i] = z[(i + 4) % 8];
    EXPECT_FALSE(k3recp(mx, my, mz, d).numbering_ok);
    const SwapPairs sw = prism_swaps(8);
    for (int p = 0; p < sw.count; ++p)
      std::swap(mx[sw.a[p]], mx[sw.b[p]]), std::swap(my[sw.a[p]], my[sw.b[p]]), std::swap(mz[sw.a[p]], mz[sw.b[p]]);
    EXPECT_TRUE(k3recp(mx, my, mz, d).numbering_ok);

    // A right prism over the triangle (0,0) (1.5,0) (0.4,0.8), 0.6 long.
    double tx[6] = {0, 1.5, 0.4, 0, 1.5, 0.4}, ty[6] = {0, 0, 0.8, 0, 0, 0.8}, tz[6] = {0, 0, 0, 0.6, 0.6, 0.6};
    for (int i = 0; i < 6; ++i) pl.apply(tx[i], ty[i], tz[i]);
    const Prism t = k3trip(tx, ty, tz, d);
    ASSERT_TRUE(t.numbering_ok);
    EXPECT_NEAR(t.volume, 0.5 * 1.5 * 0.8 * 0.6, 1e-12);
    check_solid_matrix(t.k.data(), tx, ty, tz, 6, t.volume, d, "triangular prism");
    // Strains at the centre, in the prism's axes, turned to global ones
    // are the field's.
    const double g[9] = {0.003, 0.001, -0.002, 0.0005, -0.001, 0.004, 0.002, -0.0015, 0.0025};
    for (const Prism* p : {&r, &t}) {
      const int nn = p->nn;
      const double* px = nn == 8 ? x : tx;
      const double* py = nn == 8 ? y : ty;
      const double* pz = nn == 8 ? z : tz;
      const std::vector<double> u = linear_field(g, px, py, pz, nn);
      // u in the element's axes.
      std::vector<double> ul(u.size());
      for (int i = 0; i < nn; ++i)
        for (int r2 = 0; r2 < 3; ++r2)
          for (int q = 0; q < 3; ++q)
            ul[static_cast<std::size_t>(3 * i + r2)] += p->axes[static_cast<std::size_t>(r2 + 3 * q)] * u[static_cast<std::size_t>(3 * i + q)];
      double local[6] = {};
      for (int r2 = 0; r2 < 6; ++r2)
        for (int c = 0; c < 3 * nn; ++c) local[r2] += p->b[static_cast<std::size_t>(r2 + 6 * c)] * ul[static_cast<std::size_t>(c)];
      const auto turn = bsrtrn(p->axes, 2);
      const auto want = strains_of(g);
      for (int r2 = 0; r2 < 6; ++r2) {
        double s = 0;
        for (int c = 0; c < 6; ++c) s += turn[static_cast<std::size_t>(r2 + 6 * c)] * local[c];
        EXPECT_NEAR(s, want[static_cast<std::size_t>(r2)], 1e-13) << nn << " " << r2;
      }
    }
    // The triangle given clockwise is refused until nodes 2, 3 and 5, 6
    // change places.
    double cx[6], cy[6], cz[6];
    const int mirror[6] = {0, 2, 1, 3, 5, 4};
    for (int i = 0; i < 6; ++i) cx[i] = tx[mirror[i]], cy[i] = ty[mirror[i]], cz[i] = tz[mirror[i]];
    EXPECT_FALSE(k3trip(cx, cy, cz, d).numbering_ok);
  }
}

// Six components turned as tensors: T(f = 1) s is R^T S R for stresses,
// T(f = 2) the same for strains with engineering shears.
TEST(Prisms, SixComponentTurnIsTheTensorRotation) {
  const double c = std::cos(0.4), s = std::sin(0.4), cb = std::cos(-1.1), sb = std::sin(-1.1);
  // a(i, k): old axis i against new axis k, a rotation about z then x.
  const double rz[9] = {c, -s, 0, s, c, 0, 0, 0, 1}, rx[9] = {1, 0, 0, 0, cb, -sb, 0, sb, cb};  // row-major
  double m[9] = {};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      for (int q = 0; q < 3; ++q) m[3 * i + k] += rz[3 * i + q] * rx[3 * q + k];
  std::array<double, 9> a{};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) a[static_cast<std::size_t>(i + 3 * k)] = m[3 * i + k];
  const double t[3][3] = {{5, 2, -1}, {2, -3, 4}, {-1, 4, 7}};
  const int pi[6] = {0, 1, 2, 0, 1, 2}, pj[6] = {0, 1, 2, 1, 2, 0};
  for (const int f : {1, 2}) {
    const auto tr = bsrtrn(a, f);
    double v[6];
    for (int r = 0; r < 6; ++r) v[r] = t[pi[r]][pj[r]] * (r >= 3 && f == 2 ? 2 : 1);
    for (int r = 0; r < 6; ++r) {
      double got = 0;
      for (int q = 0; q < 6; ++q) got += tr[static_cast<std::size_t>(r + 6 * q)] * v[q];
      double want = 0;  // sum over i, j of a(i, k) a(j, l) t(i, j)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) want += m[3 * i + pi[r]] * m[3 * j + pj[r]] * t[i][j];
      if (r >= 3 && f == 2) want *= 2;
      EXPECT_NEAR(got, want, 1e-12) << f << " " << r;
    }
  }
}

// The twenty-node solid: the cube of side 2 has det J = 1, volume 8 and
// node shares -1 at the corners and 4/3 at the mid-edges, and holds pure
// bending exactly; a curved one
// passes the matrix checks and its strains are exact at every node for a
// linear field; its faces swapped turn det J negative.
TEST(IsoparametricSolid, CubeCurvedElementAndSwappedFaces) {
  const double xi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
  const double eta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
  const double zeta[20] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
  const auto d = k3setd(1000.0, 0.2);
  const auto cube = std::make_unique<IsoSolid>(k4isop(xi, eta, zeta, d));
  ASSERT_TRUE(cube->ok);
  EXPECT_NEAR(cube->min_det, 1.0, 1e-12);
  EXPECT_NEAR(cube->volume, 8.0, 1e-12);
  for (int i = 0; i < 20; ++i) {
    const bool corner = xi[i] != 0 && eta[i] != 0 && zeta[i] != 0;
    EXPECT_NEAR(cube->weights[static_cast<std::size_t>(i)], corner ? -1.0 : 4.0 / 3.0, 1e-12) << i + 1;
  }
  check_solid_matrix(cube->k.data(), xi, eta, zeta, 20, 8.0, d, "cube");
  // Stretched, sheared and with bowed mid-edge nodes.
  double x[20], y[20], z[20];
  for (int i = 0; i < 20; ++i) {
    x[i] = 1.5 * xi[i] + 0.2 * eta[i] + 3, y[i] = 0.8 * eta[i] + 0.1 * zeta[i], z[i] = 0.6 * zeta[i] - 0.1 * xi[i];
    if (xi[i] == 0) y[i] += 0.08 * eta[i];
    if (eta[i] == 0) z[i] += 0.05;
  }
  const auto curved = std::make_unique<IsoSolid>(k4isop(x, y, z, d));
  ASSERT_TRUE(curved->ok);
  check_solid_matrix(curved->k.data(), x, y, z, 20, curved->volume, d, "curved");
  double weights = 0;
  for (double w : curved->weights) weights += w;
  EXPECT_NEAR(weights, curved->volume, 1e-12);
  const double g[9] = {0.003, 0.001, -0.002, 0.0005, -0.001, 0.004, 0.002, -0.0015, 0.0025};
  const std::vector<double> u = linear_field(g, x, y, z, 20);
  const auto want = strains_of(g);
  for (int q = 0; q <= 20; ++q) {
    const double* b = q < 20 ? curved->node_b[static_cast<std::size_t>(q)].data() : curved->b.data();
    for (int r = 0; r < 6; ++r) {
      double s = 0;
      for (int c = 0; c < 60; ++c) s += b[r + 6 * c] * u[static_cast<std::size_t>(c)];
      EXPECT_NEAR(s, want[static_cast<std::size_t>(r)], 1e-13) << q + 1 << " " << r;
    }
  }
  // Pure bending about z on the cube: u = -k x y, v = k (x^2 + nu (y^2 -
  // z^2)) / 2, w = k nu y z, a quadratic field the element holds exactly:
  // strains -k y along x and nu k y across at every node, energy
  // E k^2 (8 / 3).
  {
    const double kappa = 0.01, nu = 0.2;
    std::vector<double> ub;
    for (int i = 0; i < 20; ++i)
      ub.insert(ub.end(), {-kappa * xi[i] * eta[i], 0.5 * kappa * (xi[i] * xi[i] + nu * (eta[i] * eta[i] - zeta[i] * zeta[i])),
                           kappa * nu * eta[i] * zeta[i]});
    for (int q = 0; q < 20; ++q) {
      const double want_b[6] = {-kappa * eta[q], nu * kappa * eta[q], nu * kappa * eta[q], 0, 0, 0};
      for (int r = 0; r < 6; ++r) {
        double v = 0;
        for (int c = 0; c < 60; ++c) v += cube->node_b[static_cast<std::size_t>(q)][static_cast<std::size_t>(r + 6 * c)] * ub[static_cast<std::size_t>(c)];
        EXPECT_NEAR(v, want_b[r], 1e-15) << q + 1 << " " << r;
      }
    }
    double energy = 0;
    for (int r = 0; r < 60; ++r)
      for (int c = 0; c < 60; ++c)
        energy += ub[static_cast<std::size_t>(r)] * cube->k[static_cast<std::size_t>(r + 60 * c)] * ub[static_cast<std::size_t>(c)];
    EXPECT_NEAR(energy, 1000.0 * kappa * kappa * 8.0 / 3.0, 1e-12);
  }
  double sx[20], sy[20], sz[20];
  for (int i = 0; i < 20; ++i) {
    const int j = i < 8 ? i + 12 : i >= 12 ? i - 12 : i;
    sx[i] = x[j], sy[i] = y[j], sz[i] = z[j];
  }
  const auto swapped = std::make_unique<IsoSolid>(k4isop(sx, sy, sz, d));
  EXPECT_FALSE(swapped->ok);
  EXPECT_LT(swapped->min_det, 0.0);
}

using SolidDeck = vk::test::ElementDeckRun;

// Node i + 1 at the corner (bit 0, bit 1, bit 2) of the unit cube; six
// tetrahedra around the diagonal from node 1 to node 8, some given in the
// mirror order (the input turns them).
std::string cube(const std::string& loading) {
  std::ostringstream d;
  d << " HEADING - CUBE OF TETRAHEDRA\n TYPE THREE DIMENSIONAL\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 8\n"
       " NUMBER OF ELEMENTS 6\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
       " NODE COORDINATES\n";
  for (int i = 0; i < 8; ++i) d << "   " << i + 1 << " " << (i & 1) << " " << ((i >> 1) & 1) << " " << ((i >> 2) & 1) << "\n";
  d << " SUPPORTS\n   1 XS YS ZS\n   3 XS ZS\n   5 XS YS\n   7 XS\n"
       " ELEMENT INCIDENCES\n"
       "   1 1 2 4 8 TETR E 1000.0 U 0.25 BFZ -24.0\n   2 1 6 2 8\n   3 1 4 3 8\n   4 1 3 7 8\n   5 1 5 6 8\n   6 1 7 5 8\n"
    << loading << " SOLVE\n FINISH\n";
  return d.str();
}

TEST_F(SolidDeck, CubeOfTetrahedraInTensionIsExact) {
  // A stress of 6 on the face x = 1: its triangles (2 4 8) and (2 6 8)
  // give each corner a third of their areas.
  const std::string listing = run(cube(" LOADING 1 TENSION\n NODAL LOADS\n   2 FORCE X 2.0\n   4 FORCE X 1.0\n"
                                       "   6 FORCE X 1.0\n   8 FORCE X 2.0\n"));
  const auto u = table(listing, "NODAL DISTORTIONS");
  ASSERT_EQ(u.size(), 8u) << listing;
  for (int i = 0; i < 8; ++i) {
    const double x = i & 1, y = (i >> 1) & 1, z = (i >> 2) & 1;
    EXPECT_NEAR(u.at(i + 1)[0], 6.0 * x / 1000.0, 1e-6) << i + 1;
    EXPECT_NEAR(u.at(i + 1)[1], -0.25 * 6.0 * y / 1000.0, 1e-6) << i + 1;
    EXPECT_NEAR(u.at(i + 1)[2], -0.25 * 6.0 * z / 1000.0, 1e-6) << i + 1;
  }
  EXPECT_NE(listing.find("TOTAL VOLUME FOR ELEMENTS = 0.100000E+01"), std::string::npos) << listing;
}

TEST_F(SolidDeck, WeightReachesTheSupports) {
  const std::string listing = run(cube(" LOADING 1 WEIGHT\n BODY FORCES INCLUDED\n"));
  double z = 0;
  for (const auto& [n, v] : table(listing, "REACTIONS AT SUPPORTS")) z += v[2];
  EXPECT_NEAR(z, 24.0, 1e-4) << listing;
}

// A block 2 x 1 x 1 on a grid of nodes 1 + ix + 3 iy + 6 iz, held on
// its symmetry planes x = 0, y = 0, z = 0 and pulled by a stress of 6 on
// x = 2 (a quarter of the face's force at each of its corners).
std::string block(const std::string& elements, int count, const std::string& loading = "") {
  std::ostringstream d;
  d << " HEADING - SOLID BLOCK\n TYPE THREE DIMENSIONAL\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 12\n"
       " NUMBER OF ELEMENTS " << count << "\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n"
       " NUMBER OF LOADINGS 1\n NODE COORDINATES\n";
  for (int n = 0; n < 12; ++n) d << "   " << n + 1 << " " << n % 3 << " " << (n / 3) % 2 << " " << n / 6 << "\n";
  d << " SUPPORTS\n   1 XS YS ZS\n   2 YS ZS\n   3 YS ZS\n   4 XS ZS\n   5 ZS\n   6 ZS\n"
       "   7 XS YS\n   8 YS\n   9 YS\n  10 XS\n"
       " ELEMENT INCIDENCES\n" << elements;
  if (loading.empty())
    d << " LOADING 1 TENSION\n NODAL LOADS\n   3 FORCE X 1.5\n   6 FORCE X 1.5\n   9 FORCE X 1.5\n  12 FORCE X 1.5\n";
  else
    d << loading;
  d << " SOLVE\n FINISH\n";
  return d.str();
}

// Uniform tension: u = 6 x / E, v = -nu 6 y / E, w = -nu 6 z / E at
// every node, a stress of 6 along x alone in every element (turned back
// from the axes of the prisms that have their own; the listing gives it in
// MPa, 0.006), strains 6000 and -1500 micro; the face x = 0 takes -6.
void expect_centroid_tension(const std::string& listing, int elements) {
  const auto s = SolidDeck::table(listing, "STRESSES AT CENTROID");
  const auto e = SolidDeck::table(listing, "STRAINS AT CENTROID");
  ASSERT_EQ(s.size(), static_cast<std::size_t>(elements)) << listing;
  ASSERT_EQ(e.size(), static_cast<std::size_t>(elements)) << listing;
  for (int el = 1; el <= elements; ++el) {
    const std::vector<double>& sv = s.at(el);
    const std::vector<double>& ev = e.at(el);
    ASSERT_GE(sv.size(), 6u) << el;
    ASSERT_GE(ev.size(), 6u) << el;
    EXPECT_NEAR(sv[0], 0.006, 1e-9) << el;
    const double strains[6] = {6000, -1500, -1500, 0, 0, 0};
    for (int c = 0; c < 6; ++c) {
      if (c > 0) {
        EXPECT_NEAR(sv[static_cast<std::size_t>(c)], 0.0, 1e-9) << el << " " << c;
      }
      EXPECT_NEAR(ev[static_cast<std::size_t>(c)], strains[c], 1e-3) << el << " " << c;
    }
  }
}

void expect_uniform_tension(const std::string& listing, int elements) {
  const auto u = SolidDeck::table(listing, "NODAL DISTORTIONS");
  ASSERT_EQ(u.size(), 12u) << listing;
  for (int n = 0; n < 12; ++n) {
    const double x = n % 3, y = (n / 3) % 2, z = n / 6;
    EXPECT_NEAR(u.at(n + 1)[0], 6.0 * x / 1000.0, 1e-7) << n + 1;
    EXPECT_NEAR(u.at(n + 1)[1], -0.25 * 6.0 * y / 1000.0, 1e-7) << n + 1;
    EXPECT_NEAR(u.at(n + 1)[2], -0.25 * 6.0 * z / 1000.0, 1e-7) << n + 1;
  }
  // The rows of the loaded nodes held in Y or Z carry their own load in X
  // (a supported node's row is the sum of what acts on it).
  double rx = 0;
  for (const auto& [n, v] : SolidDeck::table(listing, "REACTIONS AT SUPPORTS"))
    if ((n - 1) % 3 == 0) rx += v[0];
  EXPECT_NEAR(rx, -6.0, 1e-5);
  expect_centroid_tension(listing, elements);
}

// Two bricks, both numbered the mirror way round (the first with its
// faces given the other way from the one the element wants, the second
// bottom face then top face anticlockwise): each is refused and taken again
// with its faces swapped, the second then in axes of its own.
const char* const kBricks =
    "   1 2 5 4 1 8 11 10 7 RECP E 1000.0 U 0.25\n"
    "   2 2 3 6 5 8 9 12 11\n";

TEST_F(SolidDeck, BricksInTensionAreExactWithAMirrorNumberedOne) {
  expect_uniform_tension(run(block(kBricks, 2)), 2);
}

// Four triangular prisms, two of them given clockwise (each is turned
// on its own), two with axes turned 45 degrees from the global ones.
TEST_F(SolidDeck, TriangularPrismsInTensionAreExactWithTwoMirrorNumbered) {
  const std::string elements =
      "   1 1 2 5 7 8 11 TRIP E 1000.0 U 0.25\n"
      "   2 1 4 5 7 10 11\n"
      "   3 2 6 3 8 12 9\n"
      "   4 2 6 5 8 12 11\n";
  const std::string listing = run(block(elements, 4));
  expect_uniform_tension(listing, 4);
  EXPECT_NE(listing.find("TOTAL VOLUME FOR ELEMENTS = 0.200000E+01"), std::string::npos) << listing;
}

TEST_F(SolidDeck, PrismWeightReachesTheSupports) {
  const std::string listing =
      run(block("   1 1 2 5 7 8 11 TRIP E 1000.0 U 0.25 BFZ -3.0\n   2 1 4 5 7 10 11\n"
                "   3 2 3 6 5 8 9 12 11 RECP\n", 3, " LOADING 1 WEIGHT\n BODY FORCES INCLUDED\n"));
  double z = 0;
  for (const auto& [n, v] : table(listing, "REACTIONS AT SUPPORTS")) z += v[2];
  EXPECT_NEAR(z, 3.0 * 2.0, 1e-5) << listing;
}

// A brick sheared by under 1 degree passes the input's right-angle test
// but neither numbering suits the element: the run ends naming it.  A
// brick whose corners are jumbled is message 50 at its card.
TEST_F(SolidDeck, PrismNumberingRefusedTwiceEndsTheRun) {
  std::ostringstream d;
  d << " HEADING - SKEWED BRICK\n TYPE THREE DIMENSIONAL\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 8\n"
       " NUMBER OF ELEMENTS 1\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
       " NODE COORDINATES\n";
  // Node 1 at the origin, 1 -> 2 = (0.015, 1, 0), 1 -> 4 = (1, 0, 0),
  // 1 -> 5 = (0, 0, 1).
  const double e2[3] = {0.015, 1, 0}, e4[3] = {1, 0, 0}, e5[3] = {0, 0, 1};
  const int mix[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int i = 0; i < 8; ++i) {
    d << "   " << i + 1;
    for (int c = 0; c < 3; ++c) d << " " << mix[i][0] * e2[c] + mix[i][1] * e4[c] + mix[i][2] * e5[c];
    d << "\n";
  }
  d << " SUPPORTS\n   1 XS YS ZS\n   2 XS YS ZS\n   4 XS YS ZS\n   5 XS YS ZS\n"
       " ELEMENT INCIDENCES\n   7 1 2 3 4 5 6 7 8 RECP\n"
       " LOADING 1 L\n NODAL LOADS\n   7 FORCE X 1.0\n SOLVE\n FINISH\n";
  const std::string listing = run(d.str(), false);
  EXPECT_FALSE(outcome.normal);
  EXPECT_NE(listing.find("\n  ERROR IN SPECIFICATION OF ELEMENT    7\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("NODAL DISTORTIONS"), std::string::npos);

  const std::string jumbled = run(block("   1 2 5 4 1 11 8 10 7 RECP\n", 1), false);
  EXPECT_NE(jumbled.find(message_text(50)), std::string::npos) << jumbled;
}

// The twenty-node cube of side 2 from its eight corners (the mid-edge
// nodes made by the input), held on its symmetry planes and pulled by a
// stress of 6 on x = 2 through the face's consistent loads (corners -1/12,
// mid-edges 1/3 of the force): exact, at the centre and at every node;
// its weight reaches the supports.
std::string iso_cube(const std::string& loading) {
  const int xi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
  const int eta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
  const int zeta[20] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
  std::ostringstream d;
  d << " HEADING - TWENTY-NODE CUBE\n TYPE THREE DIMENSIONAL\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 20\n"
       " NUMBER OF ELEMENTS 1\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
       " NODE COORDINATES\n";
  for (int i = 0; i < 20; ++i)
    if (xi[i] != 0 && eta[i] != 0 && zeta[i] != 0)
      d << "   " << i + 1 << " " << 1 + xi[i] << " " << 1 + eta[i] << " " << 1 + zeta[i] << "\n";
  d << " ELEMENT INCIDENCES\n   1";
  for (int i = 1; i <= 20; ++i) d << " " << i;
  d << " ISOP -\n   E 1000.0 U 0.25 BFZ -2.0\n SUPPORTS\n";
  for (int i = 0; i < 20; ++i) {
    std::string codes;
    if (xi[i] == -1) codes += " XS";
    if (eta[i] == -1) codes += " YS";
    if (zeta[i] == -1) codes += " ZS";
    if (!codes.empty()) d << "   " << i + 1 << codes << "\n";
  }
  d << loading << " SOLVE\n FINISH\n";
  return d.str();
}

TEST_F(SolidDeck, TwentyNodeCubeInTensionIsExactAndItsWeightReachesTheSupports) {
  const std::string listing = run(iso_cube(" LOADING 1 TENSION\n NODAL LOADS\n   3 FORCE X -2.0\n   5 FORCE X -2.0\n"
                                           "  15 FORCE X -2.0\n  17 FORCE X -2.0\n   4 FORCE X 8.0\n  10 FORCE X 8.0\n"
                                           "  11 FORCE X 8.0\n  16 FORCE X 8.0\n"));
  EXPECT_NE(listing.find(" 0 ERROR(S)"), std::string::npos) << listing;
  const auto u = table(listing, "NODAL DISTORTIONS");
  ASSERT_EQ(u.size(), 20u) << listing;
  const int xi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
  const int eta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
  const int zeta[20] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int i = 0; i < 20; ++i) {
    EXPECT_NEAR(u.at(i + 1)[0], 6.0 * (1 + xi[i]) / 1000.0, 1e-7) << i + 1;
    EXPECT_NEAR(u.at(i + 1)[1], -1.5 * (1 + eta[i]) / 1000.0, 1e-7) << i + 1;
    EXPECT_NEAR(u.at(i + 1)[2], -1.5 * (1 + zeta[i]) / 1000.0, 1e-7) << i + 1;
  }
  EXPECT_NE(listing.find("TOTAL VOLUME OF ISOPARAMETRIC ELEMENTS = 0.800000E+01"), std::string::npos) << listing;
  expect_centroid_tension(listing, 1);
  // At every node of the element the same stress.
  const auto nodes = table(listing, "STRESSES AT NODES");
  ASSERT_EQ(nodes.size(), 20u) << listing;
  for (const auto& [n, v] : nodes) {
    ASSERT_GE(v.size(), 7u) << n;
    EXPECT_NEAR(v[1], 0.006, 1e-9) << n;  // after the element's number
    for (int c = 2; c < 7; ++c) EXPECT_NEAR(v[static_cast<std::size_t>(c)], 0.0, 1e-9) << n << " " << c;
  }

  const std::string weight = run(iso_cube(" LOADING 1 WEIGHT\n BODY FORCES INCLUDED\n"));
  double z = 0;
  for (const auto& [n, v] : table(weight, "REACTIONS AT SUPPORTS")) z += v[2];
  EXPECT_NEAR(z, 2.0 * 8.0, 1e-3) << weight;  // twelve rows printed to 4 decimals
}

// The input checks of the solid cards on the block's twelve nodes, one
// card per case with its message: a rectangular prism whose corners are
// jumbled or whose far face is shifted, a triangular prism whose edges
// along its axis differ or that leans, a twenty-node element whose made
// mid-edge node would pass NUMBER OF NODES, a plane shape on a solid.
TEST_F(SolidDeck, CardChecksGiveTheirMessages) {
  struct Case {
    std::string nodes, card;
    int message;
  };
  const std::string grid = [] {
    std::ostringstream d;
    for (int n = 0; n < 12; ++n) d << "   " << n + 1 << " " << n % 3 << " " << (n / 3) % 2 << " " << n / 6 << "\n";
    return d.str();
  }();
  const Case cases[] = {
      {grid, "   1 2 5 4 1 11 8 10 7 RECP", 50},
      {grid + "  13 0.5 1 1\n", "   1 2 3 6 5 8 9 13 11 RECP", 50},
      {grid + "  13 1 0 1.2\n", "   1 1 2 5 7 13 11 TRIP", 50},
      {grid + "  13 0.3 0 1\n  14 1.3 0 1\n  15 1.3 1 1\n", "   1 1 2 5 13 14 15 TRIP", 50},
      {grid, "   1 1 2 3 4 RECT", 35},
      {grid, "   1 1 2 5 4 TRIA", 35},
      {grid,
       "   1 7 13 8 14 11 15 10 16 17 18 19 20 1 21 2 22 5 23 4 24 ISOP", 10},
  };
  for (const Case& c : cases) {
    std::ostringstream d;
    d << " HEADING - SOLID CARDS\n TYPE THREE DIMENSIONAL\n UNITS FORCE KN LENGTH M\n NUMBER OF NODES 15\n"
         " NUMBER OF ELEMENTS 1\n PRINTER PAGE EJECT SUPPRESSED\n PRINTER PLOT SUPPRESSED\n NUMBER OF LOADINGS 1\n"
         " NODE COORDINATES\n" << c.nodes << " ELEMENT INCIDENCES\n" << c.card << "\n FINISH\n";
    const std::string listing = run(d.str(), false);
    EXPECT_NE(listing.find(message_text(c.message)), std::string::npos) << c.card << "\n" << listing;
    EXPECT_EQ(listing.find(" 0 ERROR(S)"), std::string::npos) << c.card;
  }
}

}  // namespace
}  // namespace vk::engine
