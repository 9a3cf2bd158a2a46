#include "engine/solver/solid_elements.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

namespace vk::engine {

namespace {

std::size_t at(int r, int c, int ld) { return static_cast<std::size_t>(r + ld * c); }

}  // namespace

std::array<double, 36> k3setd(double e, double nu) {
  std::array<double, 36> d{};
  const double c = (1 - nu) * e / ((1 + nu) * (1 - 2 * nu));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) d[at(i, j, 6)] = i == j ? c : c * nu / (1 - nu);
  for (int i = 3; i < 6; ++i) d[at(i, i, 6)] = c * 0.5 * (1 - 2 * nu) / (1 - nu);
  return d;
}

Tetrahedron k3tetr(const double* x, const double* y, const double* z, const std::array<double, 36>& d) {
  Tetrahedron t;
  // The matrix of rows (1, x, y, z), inverted by Gauss-Jordan elimination.
  double a[16], inv[16] = {};
  for (int i = 0; i < 4; ++i) {
    a[at(i, 0, 4)] = 1, a[at(i, 1, 4)] = x[i], a[at(i, 2, 4)] = y[i], a[at(i, 3, 4)] = z[i];
    inv[at(i, i, 4)] = 1;
  }
  double det = 1;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[at(r, col, 4)]) > std::fabs(a[at(pivot, col, 4)])) pivot = r;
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
  t.volume = det / 6.0;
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
  const double v = std::fabs(t.volume);
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i) {
      double s = 0;
      for (int m = 0; m < 6; ++m) s += t.b[at(m, i, 6)] * t.db[at(m, j, 6)];
      t.k[at(i, j, 12)] = v * s;
    }
  return t;
}

}  // namespace vk::engine
