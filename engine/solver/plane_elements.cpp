#include "engine/solver/plane_elements.hpp"

#include <cmath>

namespace vk::engine {

std::array<double, 9> k2setd(int kind, double e, double nu, double t) {
  std::array<double, 9> d{};
  double b = 0, d12 = 0, d33 = 0;
  if (kind == 2) {
    b = (1 - nu) * e / ((1 - 2 * nu) * (1 + nu));
    d12 = b * nu / (1 - nu);
    d33 = b * (1 - 2 * nu) / (2 * (1 - nu));
  } else {
    b = kind == 3 ? e * t * t * t / (12 * (1 - nu * nu)) : e / (1 - nu * nu);
    d12 = b * nu;
    d33 = b * (1 - nu) * 0.5;
  }
  d[0] = b, d[4] = b;
  d[3] = d12, d[1] = d12;
  d[8] = d33;
  return d;
}

namespace {

// D B (3 x n) and K = s Bt (D B) (n x n) for a B of n columns.
void products(PlaneElement& el, const std::array<double, 9>& d, double s) {
  const int n = el.order();
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < 3; ++r) {
      double v = 0;
      for (int q = 0; q < 3; ++q) v += d[static_cast<std::size_t>(r + 3 * q)] * el.b[static_cast<std::size_t>(q + 3 * c)];
      el.db[static_cast<std::size_t>(r + 3 * c)] = v;
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double v = 0;
      for (int q = 0; q < 3; ++q)
        v += el.b[static_cast<std::size_t>(q + 3 * i)] * el.db[static_cast<std::size_t>(q + 3 * j)];
      el.k[static_cast<std::size_t>(i + n * j)] = s * v;
    }
}

}  // namespace

PlaneElement k2trin(const double* x, const double* y, const std::array<double, 9>& d, double t) {
  PlaneElement el;
  el.nn = 3;
  double a[3], b[3], c[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    a[i] = x[j] * y[k] - x[k] * y[j];
    b[i] = y[j] - y[k];
    c[i] = x[k] - x[j];
  }
  const double two_area = std::fabs(a[0] + a[1] + a[2]);
  const double area = 0.5 * two_area;
  // The sign of the derivatives follows the numbering: an element numbered
  // clockwise has every b and c reversed, which B must keep.
  const double s = (a[0] + a[1] + a[2]) < 0 ? -1.0 : 1.0;
  for (int i = 0; i < 3; ++i) {
    const double bi = s * b[i] / two_area, ci = s * c[i] / two_area;
    el.b[static_cast<std::size_t>(0 + 3 * (2 * i))] = bi;
    el.b[static_cast<std::size_t>(1 + 3 * (2 * i + 1))] = ci;
    el.b[static_cast<std::size_t>(2 + 3 * (2 * i))] = ci;
    el.b[static_cast<std::size_t>(2 + 3 * (2 * i + 1))] = bi;
  }
  products(el, d, t * area);
  return el;
}

PlaneElement k2recn(const double* x, const double* y, const std::array<double, 9>& d, double t) {
  PlaneElement el;
  el.nn = 4;
  const double a = std::fabs(x[1] - x[0]) * 0.5;
  const double b = std::fabs(y[2] - y[0]) * 0.5;
  // B at the centre, from the bilinear shape functions.
  const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const double dx = sx[i] / (4 * a), dy = sy[i] / (4 * b);
    el.b[static_cast<std::size_t>(0 + 3 * (2 * i))] = dx;
    el.b[static_cast<std::size_t>(1 + 3 * (2 * i + 1))] = dy;
    el.b[static_cast<std::size_t>(2 + 3 * (2 * i))] = dy;
    el.b[static_cast<std::size_t>(2 + 3 * (2 * i + 1))] = dx;
  }
  products(el, d, 0);  // D B; K is integrated exactly below
  // K = t ∫∫ Bt D B over the rectangle, in closed form for the bilinear
  // field Ni = (1 + si x/a)(1 + ti y/b)/4: over the rectangle
  // ∫∫ Ni,x Nj,x = si sj b/(4a) (1 + ti tj/3), ∫∫ Ni,y Nj,y likewise with
  // a and b exchanged, and ∫∫ Ni,x Nj,y = si tj/4.
  const double d11 = d[0], d22 = d[4], d12 = d[3], d33 = d[8];
  const int n = 8;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double xx = sx[i] * sx[j] * (b / (4 * a)) * (1 + sy[i] * sy[j] / 3.0);
      const double yy = sy[i] * sy[j] * (a / (4 * b)) * (1 + sx[i] * sx[j] / 3.0);
      const double xy = sx[i] * sy[j] / 4.0;  // ∫∫ Ni,x Nj,y
      const double yx = sy[i] * sx[j] / 4.0;  // ∫∫ Ni,y Nj,x
      const std::size_t uu = static_cast<std::size_t>(2 * i + n * (2 * j));
      const std::size_t uv = static_cast<std::size_t>(2 * i + n * (2 * j + 1));
      const std::size_t vu = static_cast<std::size_t>(2 * i + 1 + n * (2 * j));
      const std::size_t vv = static_cast<std::size_t>(2 * i + 1 + n * (2 * j + 1));
      el.k[uu] = t * (d11 * xx + d33 * yy);
      el.k[vv] = t * (d22 * yy + d33 * xx);
      el.k[uv] = t * (d12 * xy + d33 * yx);
      el.k[vu] = t * (d12 * yx + d33 * xy);
    }
  return el;
}

}  // namespace vk::engine
