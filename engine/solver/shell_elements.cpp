#include "engine/solver/shell_elements.hpp"

#include <cmath>
#include <cstddef>

#include "engine/solver/plane_elements.hpp"
#include "engine/solver/plate_elements.hpp"

namespace vk::engine {

namespace {

std::size_t at(int r, int c, int ld) { return static_cast<std::size_t>(r + ld * c); }

// The fraction of the bending rotations' stiffness given to the rotation
// about the normal: a 32-bit 1.0E-5, widened.
constexpr double kNormalFraction = static_cast<double>(1.0e-5f);

void unit(double* v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int i = 0; i < 3; ++i) v[i] /= n;
}

void cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The element axes from the local x direction and a second direction in
// the element's plane; its y is made square to x when `square` is set.
void set_axes(ShellElement& el, const double* ex, const double* second, bool square) {
  double x[3] = {ex[0], ex[1], ex[2]}, y[3] = {second[0], second[1], second[2]}, z[3];
  unit(x);
  unit(y);
  cross(x, y, z);
  unit(z);
  if (square) {
    cross(z, x, y);
    unit(y);
  }
  for (int c = 0; c < 3; ++c) {
    el.axes[at(0, c, 3)] = x[c];
    el.axes[at(1, c, 3)] = y[c];
    el.axes[at(2, c, 3)] = z[c];
  }
  // Element axes equal to the global ones to the last bit need no turn;
  // any other, however close, is turned.
  el.rotated = false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (el.axes[at(r, c, 3)] != (r == c ? 1.0 : 0.0)) el.rotated = true;
}

// The membrane and plate matrices placed, the normal rotation added and
// the whole turned to global axes.
void assemble(ShellElement& el, const PlaneElement& m, const PlateElement& p, double coupling) {
  const int nn = el.nn, n = 6 * nn;
  for (int i = 0; i < nn; ++i)
    for (int j = 0; j < nn; ++j) {
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) el.k[at(6 * i + a, 6 * j + b, n)] = m.k[at(2 * i + a, 2 * j + b, 2 * nn)];
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) el.k[at(6 * i + 2 + a, 6 * j + 2 + b, n)] = p.k[at(3 * i + a, 3 * j + b, 3 * nn)];
    }
  const double v = kNormalFraction * (el.k[at(3, 3, n)] + el.k[at(4, 4, n)]);
  for (int i = 0; i < nn; ++i)
    for (int j = 0; j < nn; ++j) el.k[at(6 * i + 5, 6 * j + 5, n)] = i == j ? v : coupling * v;
  for (int i = 0; i < 6 * nn; ++i) {
    el.membrane_b[static_cast<std::size_t>(i)] = m.b[static_cast<std::size_t>(i)];
    el.membrane_db[static_cast<std::size_t>(i)] = m.db[static_cast<std::size_t>(i)];
  }
  for (int i = 0; i < 9 * nn; ++i) {
    el.plate_b[static_cast<std::size_t>(i)] = p.b[static_cast<std::size_t>(i)];
    el.plate_db[static_cast<std::size_t>(i)] = p.db[static_cast<std::size_t>(i)];
  }
  if (!el.rotated) return;
  // K = Tt K T with T the block diagonal of the 3 x 3 axes: each 3 x 3
  // block Kij becomes Rt Kij R.
  const auto& r = el.axes;
  std::array<double, 576> out{};
  for (int bi = 0; bi < 2 * nn; ++bi)
    for (int bj = 0; bj < 2 * nn; ++bj) {
      double kr[9];
      for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) {
          double s = 0;
          for (int q = 0; q < 3; ++q) s += el.k[at(3 * bi + a, 3 * bj + q, n)] * r[at(q, c, 3)];
          kr[at(a, c, 3)] = s;
        }
      for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) {
          double s = 0;
          for (int q = 0; q < 3; ++q) s += r[at(q, a, 3)] * kr[at(q, c, 3)];
          out[at(3 * bi + a, 3 * bj + c, n)] = s;
        }
    }
  el.k = out;
}

// The node coordinates in element axes.
void local_coordinates(const ShellElement& el, const double* x, const double* y, const double* z, double* xl,
                       double* yl) {
  for (int i = 0; i < el.nn; ++i) {
    if (!el.rotated) {
      xl[i] = x[i], yl[i] = y[i];
      continue;
    }
    const auto& r = el.axes;
    xl[i] = r[at(0, 0, 3)] * x[i] + r[at(0, 1, 3)] * y[i] + r[at(0, 2, 3)] * z[i];
    yl[i] = r[at(1, 0, 3)] * x[i] + r[at(1, 1, 3)] * y[i] + r[at(1, 2, 3)] * z[i];
  }
}

}  // namespace

ShellElement k2tril(const double* x, const double* y, const double* z, double e, double nu, double t) {
  ShellElement el;
  el.nn = 3;
  const double ex[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
  const double e3[3] = {x[2] - x[0], y[2] - y[0], z[2] - z[0]};
  set_axes(el, ex, e3, true);
  double xl[3], yl[3];
  local_coordinates(el, x, y, z, xl, yl);
  const PlaneElement m = k2trin(xl, yl, k2setd(1, e, nu, t), t);
  const PlateElement p = k2trit(xl, yl, k2setd(3, e, nu, t));
  assemble(el, m, p, -0.5);
  return el;
}

ShellElement k2recl(const double* x, const double* y, const double* z, double e, double nu, double t) {
  ShellElement el;
  el.nn = 4;
  const double ex[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
  const double e4[3] = {x[3] - x[0], y[3] - y[0], z[3] - z[0]};
  set_axes(el, ex, e4, false);
  double xl[4], yl[4];
  local_coordinates(el, x, y, z, xl, yl);
  const PlaneElement m = k2recn(xl, yl, k2setd(1, e, nu, t), t);
  const PlateElement p = k2rect(xl, yl, k2setd(3, e, nu, t));
  assemble(el, m, p, -1.0 / 3.0);
  return el;
}

}  // namespace vk::engine
