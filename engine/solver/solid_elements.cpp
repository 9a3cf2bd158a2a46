/*
 * Forms stiffness and strain matrices for solid elements from node coordinates and an elasticity
 * matrix D passed in by the caller. Each builder finds Cartesian shape function derivatives, turns
 * them into B and D B, and sums B^T D B over the volume. The prisms work in axes taken from their
 * own edges and turn K to global axes last, while the tetrahedron and the twenty-node solid
 * differentiate in global axes directly. Bad geometry or numbering is reported through flags in
 * the returned struct, to be tested before its matrices are used. No state is kept between calls.
 */
#include "engine/solver/solid_elements.hpp"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace vk::engine {

namespace {

// Column-major index with 0-based row and column, ld being the number of rows: at(1, 2, 6) is 1 +
// 6 * 2 = 13.
std::size_t at(int r, int c, int ld) { return static_cast<std::size_t>(r + ld * c); }

// B (6 x 3 nn) from the Cartesian derivatives of the shape functions.
void strain_matrix(const double* dx, const double* dy, const double* dz, int nn, double* b) {
  for (int i = 0; i < nn; ++i) {
    const int u = 3 * i, v = 3 * i + 1, w = 3 * i + 2;
    // The node's three columns are cleared first because only nine of their eighteen entries are
    // set below.
    for (int c = u; c <= w; ++c)
      for (int r = 0; r < 6; ++r) b[at(r, c, 6)] = 0;
    b[at(0, u, 6)] = dx[i];
    b[at(1, v, 6)] = dy[i];
    b[at(2, w, 6)] = dz[i];
    // The shear rows run xy, yz, zx. k3setd and bsrtrn rely on the same order, so a change here
    // must be made there and in k3tetr too.
    b[at(3, u, 6)] = dy[i], b[at(3, v, 6)] = dx[i];
    b[at(4, v, 6)] = dz[i], b[at(4, w, 6)] = dy[i];
    b[at(5, u, 6)] = dz[i], b[at(5, w, 6)] = dx[i];
  }
}

// D B (6 x n).
void stress_matrix(const std::array<double, 36>& d, const double* b, int n, double* db) {
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < 6; ++r) {
      double s = 0;
      for (int m = 0; m < 6; ++m) s += d[at(r, m, 6)] * b[at(m, c, 6)];
      db[at(r, c, 6)] = s;
    }
}

// K += f B^T D B at one point (upper triangle and diagonal; the lower is
// copied at the end).
void add_point(const std::array<double, 36>& d, const double* dx, const double* dy, const double* dz, int nn,
               double f, double* k) {
  // K is added to, so the caller must start from a zero matrix; the result structs do this through
  // their initialisers.
  const int n = 3 * nn;
  std::vector<double> b(static_cast<std::size_t>(6 * n)), db(b.size());
  strain_matrix(dx, dy, dz, nn, b.data());
  stress_matrix(d, b.data(), n, db.data());
  // Symmetry of D makes B^T D B symmetric, so half the products are enough. Until
  // copy_upper_to_lower runs, the lower triangle holds zeros.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) {
      double s = 0;
      for (int m = 0; m < 6; ++m) s += b[at(m, i, 6)] * db[at(m, j, 6)];
      k[at(i, j, n)] += f * s;
    }
}

void copy_upper_to_lower(double* k, int n) {
  for (int j = 0; j < n; ++j)
    for (int i = j + 1; i < n; ++i) k[at(i, j, n)] = k[at(j, i, n)];
}

// K <- T^T K T with the 3 x 3 rotation R on every diagonal block of T.
void turn_to_global(double* k, int nn, const std::array<double, 9>& r) {
  // The rows of R are the element axes, so R takes global displacements to local ones and K
  // becomes R^T Kij R for each node pair. Full rows of K are read, so the lower triangle must be
  // filled before this call.
  const int n = 3 * nn;
  // The half product needs its own store: writing it into k would overwrite entries that later
  // sums still read.
  std::vector<double> kt(static_cast<std::size_t>(n * n));
  // K T, block column by block column.
  for (int row = 0; row < n; ++row)
    for (int g = 0; g < nn; ++g)
      for (int c = 0; c < 3; ++c) {
        double s = 0;
        for (int m = 0; m < 3; ++m) s += k[at(row, 3 * g + m, n)] * r[at(m, c, 3)];
        kt[at(row, 3 * g + c, n)] = s;
      }
  // T^T (K T).
  for (int col = 0; col < n; ++col)
    for (int g = 0; g < nn; ++g)
      for (int c = 0; c < 3; ++c) {
        double s = 0;
        for (int m = 0; m < 3; ++m) s += r[at(m, c, 3)] * kt[at(3 * g + m, col, n)];
        k[at(3 * g + c, col, n)] = s;
      }
}

// The comparison is exact, so axes that differ from the global ones by a single rounding error
// still count as turned.
bool identity(const std::array<double, 9>& r) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (r[at(i, j, 3)] != (i == j ? 1.0 : 0.0)) return false;
  return true;
}

// Outer abscissa of the three-point Gauss rule on -1 to 1, paired in k4isop with weights 5/9, 8/9,
// 5/9.
constexpr double kGauss3 = 0.774596669241483;

}  // namespace

// nu must stay below 0.5, where 1 - 2 nu reaches zero and the division fails. For e = 1 and nu =
// 0.25, c is 0.75 / (1.25 * 0.5) = 1.2, the off-diagonal terms are 0.4 and the shear terms 0.4,
// which equals e / (2 (1 + nu)).
std::array<double, 36> k3setd(double e, double nu) {
  std::array<double, 36> d{};
  const double c = (1 - nu) * e / ((1 + nu) * (1 - 2 * nu));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d[at(i, j, 6)] = i == j ? c : c * nu / (1 - nu);
  for (int i = 3; i < 6; ++i) d[at(i, i, 6)] = c * 0.5 * (1 - 2 * nu) / (1 - nu);
  return d;
}

// The shape functions are linear, so B is constant and K is simply volume times B^T D B, with no
// integration points. Both triangles of K are filled directly.
Tetrahedron k3tetr(const double* x, const double* y, const double* z, const std::array<double, 36>& d) {
  Tetrahedron t;
  // The matrix of rows (1, x, y, z), inverted by Gauss-Jordan elimination.
  double a[16], inv[16] = {};
  for (int i = 0; i < 4; ++i) {
    a[at(i, 0, 4)] = 1, a[at(i, 1, 4)] = x[i], a[at(i, 2, 4)] = y[i], a[at(i, 3, 4)] = z[i];
    inv[at(i, i, 4)] = 1;
  }
  // The determinant is gathered as the product of the pivots, with a change of sign for each row
  // swap.
  double det = 1;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // The largest entry left in the column becomes the pivot, which limits rounding error and
    // avoids a zero pivot while another row can supply one.
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[at(r, col, 4)]) > std::fabs(a[at(pivot, col, 4)])) pivot = r;
    // No usable pivot means the four nodes lie in one plane. The volume and matrices then keep
    // their zeros.
    if (a[at(pivot, col, 4)] == 0.0) {
      t.ok = false;
      return t;
    }
    if (pivot != col) {
      det = -det;
      for (int c = 0; c < 4; ++c) std::swap(a[at(col, c, 4)], a[at(pivot, c, 4)]), std::swap(inv[at(col, c, 4)], inv[at(pivot, c, 4)]);
    }
    const double p = a[at(col, col, 4)];
    det *= p;
    for (int c = 0; c < 4; ++c) a[at(col, c, 4)] /= p, inv[at(col, c, 4)] /= p;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[at(r, col, 4)];
      for (int c = 0; c < 4; ++c) a[at(r, c, 4)] -= f * a[at(col, c, 4)], inv[at(r, c, 4)] -= f * inv[at(col, c, 4)];
    }
  }
  // The sign follows the node order and is kept in the result. Nodes at the origin and at unit
  // distance along x, y and z give det = 1 and a volume of 1/6; exchanging two of them gives -1/6.
  t.volume = det / 6.0;
  // Written as a negated test so that a NaN volume is rejected as well as a zero one.
  if (!(std::fabs(t.volume) > 0.0)) {
    t.ok = false;
    return t;
  }
  // Shape function i = (1, x, y, z) times column i of the inverse.
  for (int i = 0; i < 4; ++i) {
    const double dx = inv[at(1, i, 4)], dy = inv[at(2, i, 4)], dz = inv[at(3, i, 4)];
    const int u = 3 * i, v = 3 * i + 1, w = 3 * i + 2;
    t.b[at(0, u, 6)] = dx;
    t.b[at(1, v, 6)] = dy;
    t.b[at(2, w, 6)] = dz;
    t.b[at(3, u, 6)] = dy, t.b[at(3, v, 6)] = dx;
    t.b[at(4, v, 6)] = dz, t.b[at(4, w, 6)] = dy;
    t.b[at(5, u, 6)] = dz, t.b[at(5, w, 6)] = dx;
  }
  for (int c = 0; c < 12; ++c)
    for (int r = 0; r < 6; ++r) {
      double s = 0;
      for (int m = 0; m < 6; ++m) s += d[at(r, m, 6)] * t.b[at(m, c, 6)];
      t.db[at(r, c, 6)] = s;
    }
  // The absolute value keeps K from changing sign with the node order, so either numbering of a
  // tetrahedron is accepted.
  const double v = std::fabs(t.volume);
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) {
      double s = 0;
      for (int m = 0; m < 6; ++m) s += t.b[at(m, i, 6)] * t.db[at(m, j, 6)];
      t.k[at(i, j, 12)] = v * s;
    }
  return t;
}

// Both edges must have length, since each is divided by it, and they must be square to each other
// for the result to be a rotation: row 2 is built square to both, but rows 1 and 3 are taken as
// they come.
std::array<double, 9> k3tran(const double* x, const double* y, const double* z, int i, int j, int k, int l) {
  std::array<double, 9> r{};
  auto unit = [&](int a, int b, int row) {
    const double dx = x[b] - x[a], dy = y[b] - y[a], dz = z[b] - z[a];
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    r[at(row, 0, 3)] = dx / len, r[at(row, 1, 3)] = dy / len, r[at(row, 2, 3)] = dz / len;
  };
  unit(i, j, 0);
  unit(k, l, 2);
  // Row 2 = row 3 x row 1, normalised.
  const double a0 = r[at(2, 0, 3)], a1 = r[at(2, 1, 3)], a2 = r[at(2, 2, 3)];
  const double b0 = r[at(0, 0, 3)], b1 = r[at(0, 1, 3)], b2 = r[at(0, 2, 3)];
  const double c0 = a1 * b2 - a2 * b1, c1 = a2 * b0 - a0 * b2, c2 = a0 * b1 - a1 * b0;
  const double len = std::sqrt(c0 * c0 + c1 * c1 + c2 * c2);
  r[at(1, 0, 3)] = c0 / len, r[at(1, 1, 3)] = c1 / len, r[at(1, 2, 3)] = c2 / len;
  return r;
}

double k3al05(const double* x, const double* y, const double* z, int i, int j) {
  const double dx = x[j] - x[i], dy = y[j] - y[i], dz = z[j] - z[i];
  return 0.5 * std::sqrt(dx * dx + dy * dy + dz * dz);
}

// x runs along edge 1-2 and z along edge 1-4, so y points across the triangle from side 1-2.
Prism k3trip(const double* x, const double* y, const double* z, const std::array<double, 36>& d) {
  Prism p;
  p.nn = 6;
  const std::array<double, 9> r = k3tran(x, y, z, 0, 1, 0, 3);
  // Local coordinates from the centre of the side face 1-2-5-4.
  const double o[3] = {0.25 * (x[0] + x[1] + x[3] + x[4]), 0.25 * (y[0] + y[1] + y[3] + y[4]),
                       0.25 * (z[0] + z[1] + z[3] + z[4])};
  // x and y of the triangle 1-2-3 (z is -h there: half the edge 1-4).
  double lx[3], ly[3];
  for (int i = 0; i < 3; ++i) {
    const double g[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
    lx[i] = r[at(0, 0, 3)] * g[0] + r[at(0, 1, 3)] * g[1] + r[at(0, 2, 3)] * g[2];
    ly[i] = r[at(1, 0, 3)] * g[0] + r[at(1, 1, 3)] * g[1] + r[at(1, 2, 3)] * g[2];
  }
  // Nodes 1 and 2 have y = 0 here, so the sign of node 3's y tells the sense of the numbering. A
  // negative value would make two_a, and with it the integration weights, negative.
  if (ly[2] < 0) {
    p.numbering_ok = false;
    return p;
  }
  const double h = k3al05(x, y, z, 0, 3);
  // Area coordinates L = (a + b x + c y) / (2 A) of the triangle 1-2-3.
  const double two_a = (lx[1] - lx[0]) * (ly[2] - ly[0]) - (lx[2] - lx[0]) * (ly[1] - ly[0]);
  double la[3], lb[3], lc[3];
  for (int i = 0; i < 3; ++i) {
    // j and k follow i cyclically. For the triangle (0,0), (1,0), (0,1), two_a is 1 and i = 0
    // gives a = 1, b = -1, c = -1, so L1 = 1 - x - y.
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    la[i] = (lx[j] * ly[k] - lx[k] * ly[j]) / two_a;
    lb[i] = (ly[j] - ly[k]) / two_a;
    lc[i] = (lx[k] - lx[j]) / two_a;
  }
  auto derivatives = [&](double px, double py, double pz, double* dx, double* dy, double* dz) {
    for (int i = 0; i < 3; ++i) {
      const double li = la[i] + lb[i] * px + lc[i] * py;
      // lo is 1 on the face z = -h and 0 on z = +h, and hi the reverse, so nodes 1 to 3 belong to
      // the lower face and 4 to 6 to the upper.
      const double lo = 0.5 * (1 - pz / h), hi = 0.5 * (1 + pz / h);
      dx[i] = lb[i] * lo, dy[i] = lc[i] * lo, dz[i] = -0.5 * li / h;
      dx[i + 3] = lb[i] * hi, dy[i + 3] = lc[i] * hi, dz[i + 3] = 0.5 * li / h;
    }
  };
  double dx[6], dy[6], dz[6];
  // B and D B at the centroid.
  derivatives((lx[0] + lx[1] + lx[2]) / 3, (ly[0] + ly[1] + ly[2]) / 3, 0.0, dx, dy, dz);
  strain_matrix(dx, dy, dz, 6, p.b.data());
  stress_matrix(d, p.b.data(), 18, p.db.data());
  // K exactly: the integrand is of second degree in x, y (the mid-points
  // of the triangle's sides) and in z (two Gauss points).
  const double area = 0.5 * two_a;
  p.volume = area * 2 * h;
  const double gz = h / std::sqrt(3.0);
  for (int side = 0; side < 3; ++side) {
    const int i = side, j = (side + 1) % 3;
    const double mx = 0.5 * (lx[i] + lx[j]), my = 0.5 * (ly[i] + ly[j]);
    for (const double pz : {-gz, gz}) {
      derivatives(mx, my, pz, dx, dy, dz);
      // Each mid-point carries a third of the area and each Gauss point half the height 2h. The
      // six weights add up to 2 * area * h, the volume.
      add_point(d, dx, dy, dz, 6, area / 3 * h, p.k.data());
    }
  }
  copy_upper_to_lower(p.k.data(), 18);
  p.axes = r;
  p.rotated = !identity(r);
  // Only K is turned; b and db stay in element axes, and axes is returned so that their strains
  // can be turned later.
  if (p.rotated) turn_to_global(p.k.data(), 6, r);
  return p;
}

// x runs from node 4 to node 1 and z from node 5 to node 1; y follows as z cross x and must agree
// with edge 1-2.
Prism k3recp(const double* x, const double* y, const double* z, const std::array<double, 36>& d) {
  Prism p;
  p.nn = 8;
  const double len12 = 2 * k3al05(x, y, z, 0, 1);
  const double dir[3] = {(x[1] - x[0]) / len12, (y[1] - y[0]) / len12, (z[1] - z[0]) / len12};
  const std::array<double, 9> r = k3tran(x, y, z, 3, 0, 4, 0);
  // With mirrored numbering edge 1-2 points against y and fails here. The tolerance of 0.01 on
  // each direction cosine lets slightly inexact coordinates through.
  for (int c = 0; c < 3; ++c)
    if (std::fabs(dir[c] - r[at(1, c, 3)]) >= 0.01) {
      p.numbering_ok = false;
      return p;
    }
  const double a = k3al05(x, y, z, 0, 3), b = k3al05(x, y, z, 0, 1), c = k3al05(x, y, z, 0, 4);
  // The signs follow the axes chosen above: node 1 is at (1, -1, 1), node 4 differs from it in xi,
  // node 2 in eta and node 5 in zeta.
  constexpr double kXi[8] = {1, 1, -1, -1, 1, 1, -1, -1};
  constexpr double kEta[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
  constexpr double kZeta[8] = {1, 1, 1, 1, -1, -1, -1, -1};
  auto derivatives = [&](double s, double t, double u, double* dx, double* dy, double* dz) {
    for (int i = 0; i < 8; ++i) {
      const double fs = 1 + kXi[i] * s, ft = 1 + kEta[i] * t, fu = 1 + kZeta[i] * u;
      // s, t and u run from -1 to 1, so x = a s and a derivative by x carries the factor 1 / a,
      // likewise b and c for y and z.
      dx[i] = kXi[i] / (8 * a) * ft * fu;
      dy[i] = kEta[i] / (8 * b) * fs * fu;
      dz[i] = kZeta[i] / (8 * c) * fs * ft;
    }
  };
  double dx[8], dy[8], dz[8];
  derivatives(0, 0, 0, dx, dy, dz);
  strain_matrix(dx, dy, dz, 8, p.b.data());
  stress_matrix(d, p.b.data(), 24, p.db.data());
  p.volume = 8 * a * b * c;
  // K exactly: two Gauss points along each axis.
  const double g = 1 / std::sqrt(3.0);
  for (const double s : {-g, g})
    for (const double t : {-g, g})
      for (const double u : {-g, g}) {
        derivatives(s, t, u, dx, dy, dz);
        // a * b * c is the Jacobian of the box and each Gauss weight is 1, so the eight points add
        // up to the volume 8abc.
        add_point(d, dx, dy, dz, 8, a * b * c, p.k.data());
      }
  copy_upper_to_lower(p.k.data(), 24);
  p.axes = r;
  p.rotated = !identity(r);
  if (p.rotated) turn_to_global(p.k.data(), 8, r);
  return p;
}

// For eight nodes the swap reverses z, for six it reverses the turn of the triangle; either one
// flips the side on which y falls. Any count other than 8 gets the six-node pairs.
SwapPairs prism_swaps(int nn) {
  SwapPairs s;
  if (nn == 8) {
    s.count = 4;
    for (int i = 0; i < 4; ++i) s.a[i] = i, s.b[i] = i + 4;
  } else {
    s.count = 2;
    s.a[0] = 1, s.b[0] = 2, s.a[1] = 4, s.b[1] = 5;
  }
  return s;
}

// A prism's axes can be passed as they are to turn its own components to global axes, since their
// rows are the old axes and their columns the new.
std::array<double, 36> bsrtrn(const std::array<double, 9>& a, int f) {
  std::array<double, 36> t{};
  auto c = [&](int i, int k) { return a[at(i, k, 3)]; };
  for (int k = 0; k < 3; ++k) {
    const int kn = (k + 1) % 3;
    for (int i = 0; i < 3; ++i) {
      const int in = (i + 1) % 3;
      t[at(k, i, 6)] = c(i, k) * c(i, k);
      // f moves the factor 2 between the two coupling blocks. For new x at 45 degrees between old
      // x and y, a unit xy shear gives a direct stress of 2 * 0.5 = 1 with f = 1, but a direct
      // strain of 0.5 with f = 2.
      t[at(k, 3 + i, 6)] = (3 - f) * c(i, k) * c(in, k);
      t[at(3 + k, i, 6)] = f * c(i, k) * c(i, kn);
      t[at(3 + k, 3 + i, 6)] = c(i, k) * c(in, kn) + c(in, k) * c(i, kn);
    }
  }
  return t;
}

namespace {

// The twenty nodes in (xi, eta, zeta).
constexpr double kIsoXi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
constexpr double kIsoEta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
constexpr double kIsoZeta[20] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};

// Shape functions, their Cartesian derivatives and det J at one point of the twenty-node solid.
struct IsoPoint {
  double n[20], dx[20], dy[20], dz[20];
  double det = 0;
};

IsoPoint iso_point(double s, double t, double u, const double* x, const double* y, const double* z) {
  IsoPoint p;
  double ds[20], dt[20], du[20];
  for (int i = 0; i < 20; ++i) {
    const double si = kIsoXi[i], ti = kIsoEta[i], ui = kIsoZeta[i];
    const double fs = 1 + s * si, ft = 1 + t * ti, fu = 1 + u * ui;
    // Corner nodes have no zero coordinate and each mid-edge node has exactly one, so the branches
    // after this one pick the axis along which the edge runs.
    if (si != 0 && ti != 0 && ui != 0) {
      const double sum = s * si + t * ti + u * ui;
      p.n[i] = 0.125 * fs * ft * fu * (sum - 2);
      ds[i] = 0.125 * si * ft * fu * (2 * s * si + t * ti + u * ui - 1);
      dt[i] = 0.125 * ti * fs * fu * (s * si + 2 * t * ti + u * ui - 1);
      du[i] = 0.125 * ui * fs * ft * (s * si + t * ti + 2 * u * ui - 1);
    } else if (si == 0) {
      p.n[i] = 0.25 * (1 - s * s) * ft * fu;
      ds[i] = -0.5 * s * ft * fu;
      dt[i] = 0.25 * (1 - s * s) * ti * fu;
      du[i] = 0.25 * (1 - s * s) * ft * ui;
    } else if (ti == 0) {
      p.n[i] = 0.25 * (1 - t * t) * fs * fu;
      ds[i] = 0.25 * (1 - t * t) * si * fu;
      dt[i] = -0.5 * t * fs * fu;
      du[i] = 0.25 * (1 - t * t) * fs * ui;
    } else {
      p.n[i] = 0.25 * (1 - u * u) * fs * ft;
      ds[i] = 0.25 * (1 - u * u) * si * ft;
      dt[i] = 0.25 * (1 - u * u) * fs * ti;
      du[i] = -0.5 * u * fs * ft;
    }
  }
  double j[9] = {};  // j[r + 3 c]: row r the derivative direction, column c the coordinate
  for (int i = 0; i < 20; ++i) {
    const double* dn[3] = {ds, dt, du};
    for (int r = 0; r < 3; ++r) {
      j[r] += dn[r][i] * x[i];
      j[r + 3] += dn[r][i] * y[i];
      j[r + 6] += dn[r][i] * z[i];
    }
  }
  auto J = [&](int r, int c) { return j[r + 3 * c]; };
  p.det = J(0, 0) * (J(1, 1) * J(2, 2) - J(1, 2) * J(2, 1)) - J(0, 1) * (J(1, 0) * J(2, 2) - J(1, 2) * J(2, 0)) +
          J(0, 2) * (J(1, 0) * J(2, 1) - J(1, 1) * J(2, 0));
  // The derivatives are left unset on this return, so callers must test det before reading dx, dy
  // or dz. The negated form catches NaN too.
  if (!(p.det > 0)) return p;
  // The inverse by cofactors.
  double inv[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Taking the indices cyclically gives each cofactor its sign without a separate factor, and
      // exchanging r and c supplies the transpose that the inverse needs.
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      inv[r + 3 * c] = (J(r1, c1) * J(r2, c2) - J(r1, c2) * J(r2, c1)) / p.det;
    }
  for (int i = 0; i < 20; ++i) {
    p.dx[i] = inv[0] * ds[i] + inv[3] * dt[i] + inv[6] * du[i];
    p.dy[i] = inv[1] * ds[i] + inv[4] * dt[i] + inv[7] * du[i];
    p.dz[i] = inv[2] * ds[i] + inv[5] * dt[i] + inv[8] * du[i];
  }
  return p;
}

}  // namespace

IsoSolid k4isop(const double* x, const double* y, const double* z, const std::array<double, 36>& d) {
  IsoSolid q;
  const double gp[3] = {-kGauss3, 0, kGauss3}, gw[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  bool first = true;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 3; ++c) {
        const IsoPoint p = iso_point(gp[a], gp[b], gp[c], x, y, z);
        // min_det starts at 0, which a positive det could never undercut, so the first point sets
        // it unconditionally.
        if (first || p.det < q.min_det) q.min_det = p.det;
        first = false;
        if (!(p.det > 0)) {
          q.ok = false;
          q.min_det = p.det;
          return q;
        }
        // The middle of the 27 Gauss points is the element centre, so its derivatives serve for
        // the stress recovery matrices as well.
        if (a == 1 && b == 1 && c == 1) {
          strain_matrix(p.dx, p.dy, p.dz, 20, q.b.data());
          stress_matrix(d, q.b.data(), 60, q.db.data());
        }
        const double f = p.det * gw[a] * gw[b] * gw[c];
        q.volume += f;
        // The shape functions add up to 1, so the weights add up to the volume, though single ones
        // may be negative: a box of volume 8 gives -1 at each corner and 4/3 at each mid-edge
        // node.
        for (int i = 0; i < 20; ++i) q.weights[static_cast<std::size_t>(i)] += f * p.n[i];
        add_point(d, p.dx, p.dy, p.dz, 20, f, q.k.data());
      }
  copy_upper_to_lower(q.k.data(), 60);
  // A distorted element can pass at the Gauss points and still fold at a node, so det J is tested
  // again here before the node's B is formed. A failure leaves K complete but ok false.
  for (int i = 0; i < 20; ++i) {
    const IsoPoint p = iso_point(kIsoXi[i], kIsoEta[i], kIsoZeta[i], x, y, z);
    if (!(p.det > 0)) {
      q.ok = false;
      q.min_det = p.det;
      return q;
    }
    strain_matrix(p.dx, p.dy, p.dz, 20, q.node_b[static_cast<std::size_t>(i)].data());
  }
  return q;
}

}  // namespace vk::engine
