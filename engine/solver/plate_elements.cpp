#include "engine/solver/plate_elements.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

namespace vk::engine {

void k2poad(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] + b[i];
}

void k2poxk(double* a, int n, double s) {
  for (int i = 0; i < n; ++i) a[i] *= s;
}

void k2pomu(const double* p, const double* q, double* out, int kind) {
  if (kind == 2) {
    // (p0 + p1 x + p2 y)(q0 + q1 x + q2 y + q3 x2 + q4 xy + q5 y2), the
    // terms of second degree and above.
    const double r[7] = {p[0] * q[3] + p[1] * q[1],
                         p[0] * q[4] + p[1] * q[2] + p[2] * q[1],
                         p[0] * q[5] + p[2] * q[2],
                         p[1] * q[4] + p[2] * q[3],
                         p[1] * q[5] + p[2] * q[4],
                         p[1] * q[3],
                         p[2] * q[5]};
    for (int i = 0; i < 7; ++i) out[i] = r[i];
    return;
  }
  const double r[6] = {p[0] * q[0],          p[0] * q[1] + p[1] * q[0], p[0] * q[2] + p[2] * q[0],
                       p[1] * q[1],          p[1] * q[2] + p[2] * q[1], p[2] * q[2]};
  for (int i = 0; i < 6; ++i) out[i] = r[i];
}

void k2podf(const double* p, double* out, int variable) {
  // p = c0 x2 + c1 xy + c2 y2 + c3 x2y + c4 xy2 + c5 x3 + c6 y3.
  if (variable == 1) {
    out[0] = -2 * p[0], out[1] = -6 * p[5], out[2] = -2 * p[3];
  } else if (variable == 2) {
    out[0] = -2 * p[2], out[1] = -2 * p[4], out[2] = -6 * p[6];
  } else {
    out[0] = -2 * p[1], out[1] = -4 * p[3], out[2] = -4 * p[4];
  }
}

namespace {

std::size_t at(int r, int c, int ld) { return static_cast<std::size_t>(r + ld * c); }

// D B (3 x n) of a plate element.
void moments(PlateElement& el, const std::array<double, 9>& d) {
  const int n = el.order();
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < 3; ++r) {
      double v = 0;
      for (int q = 0; q < 3; ++q) v += d[at(r, q, 3)] * el.b[at(q, c, 3)];
      el.db[at(r, c, 3)] = v;
    }
}

}  // namespace

PlateElement k2trit(const double* xin, const double* yin, const std::array<double, 9>& d) {
  PlateElement el;
  el.nn = 3;
  // The centroid is the origin of every polynomial.
  const double xc = (xin[0] + xin[1] + xin[2]) / 3.0, yc = (yin[0] + yin[1] + yin[2]) / 3.0;
  double x[3], y[3], a[3], b[3], c[3];
  for (int i = 0; i < 3; ++i) x[i] = xin[i] - xc, y[i] = yin[i] - yc;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    a[i] = x[j] * y[k] - x[k] * y[j];
    b[i] = y[j] - y[k];
    c[i] = x[k] - x[j];
  }
  const double two_delta = a[0] + a[1] + a[2];
  const double area = 0.5 * two_delta;
  // Area coordinates Li and the products Pm = Lj Lk.
  double l[3][3], pr[3][6];
  for (int i = 0; i < 3; ++i) {
    l[i][0] = a[i] / two_delta, l[i][1] = b[i] / two_delta, l[i][2] = c[i] / two_delta;
  }
  for (int m = 0; m < 3; ++m) k2pomu(l[(m + 1) % 3], l[(m + 2) % 3], pr[m], 1);
  // T = L1 L2 L3 / 2.
  double t[7];
  k2pomu(l[2], pr[2], t, 2);
  k2poxk(t, 7, 0.5);
  // The rotation functions of each node, Nx then Ny; their curvature
  // forms kx, ky, kxy (linear forms) in the order Nx1, Ny1, Nx2, ...
  double kappa[6][3][3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    double fij[7], fik[7];
    k2pomu(l[i], pr[k], fij, 2);  // Li Li Lj
    k2poad(fij, t, fij, 7);
    k2pomu(l[i], pr[j], fik, 2);  // Li Li Lk
    k2poad(fik, t, fik, 7);
    double nx[7], ny[7];
    for (int q = 0; q < 7; ++q) {
      nx[q] = b[j] * fik[q] - b[k] * fij[q];
      ny[q] = c[j] * fik[q] - c[k] * fij[q];
    }
    for (int v = 0; v < 3; ++v) {
      k2podf(nx, kappa[2 * i][v], v + 1);
      k2podf(ny, kappa[2 * i + 1][v], v + 1);
    }
  }
  // Exact integrals over the triangle about its centroid.
  const double ixx = area / 12.0 * (x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const double iyy = area / 12.0 * (y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  const double ixy = area / 12.0 * (x[0] * y[0] + x[1] * y[1] + x[2] * y[2]);
  double kphi[36];
  for (int m = 0; m < 6; ++m) {
    double mom[3][3];  // the moment forms of function m
    for (int r = 0; r < 3; ++r)
      for (int q = 0; q < 3; ++q)
        mom[r][q] = d[at(r, 0, 3)] * kappa[m][0][q] + d[at(r, 1, 3)] * kappa[m][1][q] + d[at(r, 2, 3)] * kappa[m][2][q];
    for (int n = 0; n < 6; ++n) {
      double integrand[6] = {};
      for (int r = 0; r < 3; ++r) {
        double prod[6];
        k2pomu(mom[r], kappa[n][r], prod, 1);
        k2poad(integrand, prod, integrand, 6);
      }
      kphi[at(m, n, 6)] = integrand[0] * area + integrand[3] * ixx + integrand[4] * ixy + integrand[5] * iyy;
    }
  }
  // H: the element freedoms (w, thetax, thetay per node) to the relative
  // rotations (phix, phiy per node).
  double h[54] = {};
  for (int i = 0; i < 3; ++i) {
    h[at(2 * i, 3 * i + 1, 6)] = 1.0;
    h[at(2 * i + 1, 3 * i + 2, 6)] = 1.0;
    for (int n = 0; n < 3; ++n) {
      h[at(2 * i, 3 * n, 6)] = -c[n] / two_delta;
      h[at(2 * i + 1, 3 * n, 6)] = b[n] / two_delta;
    }
  }
  double kh[54];
  for (int col = 0; col < 9; ++col)
    for (int r = 0; r < 6; ++r) {
      double s = 0;
      for (int q = 0; q < 6; ++q) s += kphi[at(r, q, 6)] * h[at(q, col, 6)];
      kh[at(r, col, 6)] = s;
    }
  for (int col = 0; col < 9; ++col)
    for (int r = 0; r < 9; ++r) {
      double s = 0;
      for (int q = 0; q < 6; ++q) s += h[at(q, r, 6)] * kh[at(q, col, 6)];
      el.k[at(r, col, 9)] = s;
    }
  // Curvatures at the centroid: the constant terms of the forms.
  for (int col = 0; col < 9; ++col)
    for (int r = 0; r < 3; ++r) {
      double s = 0;
      for (int q = 0; q < 6; ++q) s += kappa[q][r][0] * h[at(q, col, 6)];
      el.b[at(r, col, 3)] = s;
    }
  moments(el, d);
  return el;
}

namespace {

// The twelve terms xi^p eta^q of the rectangle's deflection.
constexpr int kPx[12] = {0, 1, 0, 2, 1, 0, 3, 2, 1, 0, 3, 1};
constexpr int kPy[12] = {0, 0, 1, 0, 1, 2, 0, 1, 2, 3, 1, 3};

double power(double v, int p) { return p <= 0 ? 1.0 : std::pow(v, p); }

// The integral of xi^m over -1..1.
double span(int m) { return m % 2 != 0 ? 0.0 : 2.0 / (m + 1); }

// Inverts the n x n matrix a in place (Gauss-Jordan, partial pivoting).
void invert(double* a, int n) {
  double inv[144] = {};
  for (int i = 0; i < n; ++i) inv[at(i, i, n)] = 1.0;
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(a[at(r, col, n)]) > std::fabs(a[at(pivot, col, n)])) pivot = r;
    for (int c2 = 0; c2 < n; ++c2) {
      std::swap(a[at(col, c2, n)], a[at(pivot, c2, n)]);
      std::swap(inv[at(col, c2, n)], inv[at(pivot, c2, n)]);
    }
    const double p = a[at(col, col, n)];
    for (int c2 = 0; c2 < n; ++c2) a[at(col, c2, n)] /= p, inv[at(col, c2, n)] /= p;
    for (int r = 0; r < n; ++r) {
      if (r == col) continue;
      const double f = a[at(r, col, n)];
      if (f == 0.0) continue;
      for (int c2 = 0; c2 < n; ++c2) a[at(r, c2, n)] -= f * a[at(col, c2, n)], inv[at(r, c2, n)] -= f * inv[at(col, c2, n)];
    }
  }
  for (int i = 0; i < n * n; ++i) a[i] = inv[i];
}

}  // namespace

PlateElement k2rect(const double* x, const double* y, const std::array<double, 9>& d) {
  PlateElement el;
  el.nn = 4;
  const double a = std::fabs(x[1] - x[0]) * 0.5, b = std::fabs(y[2] - y[0]) * 0.5;
  const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  // In the natural coordinates xi = x/a, eta = y/b the freedoms are scaled
  // to (w, b thetax = w,eta, a thetay = -w,xi): every entry of the fit is
  // a small integer.
  double cm[144];
  for (int i = 0; i < 4; ++i)
    for (int t = 0; t < 12; ++t) {
      const int p = kPx[t], q = kPy[t];
      cm[at(3 * i, t, 12)] = power(sx[i], p) * power(sy[i], q);
      cm[at(3 * i + 1, t, 12)] = q == 0 ? 0.0 : q * power(sx[i], p) * power(sy[i], q - 1);
      cm[at(3 * i + 2, t, 12)] = p == 0 ? 0.0 : -p * power(sx[i], p - 1) * power(sy[i], q);
    }
  invert(cm, 12);
  // Curvatures of term t: kx = -w,xx, ky = -w,yy, kxy = -2 w,xy, each a
  // coefficient times xi^px eta^py.
  struct Mono {
    double c = 0;
    int px = 0, py = 0;
  };
  Mono kap[12][3];
  for (int t = 0; t < 12; ++t) {
    const int p = kPx[t], q = kPy[t];
    kap[t][0] = {-p * (p - 1) / (a * a), p - 2, q};
    kap[t][1] = {-q * (q - 1) / (b * b), p, q - 2};
    kap[t][2] = {-2.0 * p * q / (a * b), p - 1, q - 1};
  }
  double ka[144];
  for (int s = 0; s < 12; ++s)
    for (int t = 0; t < 12; ++t) {
      double v = 0;
      for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3; ++q) {
          const Mono& u = kap[s][r];
          const Mono& w = kap[t][q];
          if (u.c == 0.0 || w.c == 0.0 || d[at(r, q, 3)] == 0.0) continue;
          v += d[at(r, q, 3)] * u.c * w.c * span(u.px + w.px) * span(u.py + w.py);
        }
      ka[at(s, t, 12)] = v * a * b;
    }
  // K = S C^-T Ka C^-1 S with S the scaling of the freedoms.
  double tmp[144];
  for (int col = 0; col < 12; ++col)
    for (int r = 0; r < 12; ++r) {
      double v = 0;
      for (int q = 0; q < 12; ++q) v += ka[at(r, q, 12)] * cm[at(q, col, 12)];
      tmp[at(r, col, 12)] = v;
    }
  const double scale[3] = {1.0, b, a};
  for (int col = 0; col < 12; ++col)
    for (int r = 0; r < 12; ++r) {
      double v = 0;
      for (int q = 0; q < 12; ++q) v += cm[at(q, r, 12)] * tmp[at(q, col, 12)];
      el.k[at(r, col, 12)] = v * scale[r % 3] * scale[col % 3];
    }
  // Symmetric to the last bit.
  for (int col = 0; col < 12; ++col)
    for (int r = col + 1; r < 12; ++r) el.k[at(r, col, 12)] = el.k[at(col, r, 12)];
  // Curvatures at the centre.
  for (int i = 0; i < 4; ++i) {
    el.b[at(2, 3 * i, 3)] = -sx[i] * sy[i] / (a * b);
    el.b[at(1, 3 * i + 1, 3)] = -sy[i] / (4 * b);
    el.b[at(2, 3 * i + 1, 3)] = sx[i] / (4 * a);
    el.b[at(0, 3 * i + 2, 3)] = sx[i] / (4 * a);
    el.b[at(2, 3 * i + 2, 3)] = -sy[i] / (4 * b);
  }
  moments(el, d);
  return el;
}

}  // namespace vk::engine
