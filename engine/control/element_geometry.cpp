#include "engine/control/element_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vk::engine {

double v2delt(const double* x, const double* y) {
  return (y[0] - y[1]) * x[2] + (y[2] - y[0]) * x[1] + (y[1] - y[2]) * x[0];
}

namespace {

void v2swth(int* nodes, double* x, double* y, int i, int j) {
  std::swap(nodes[i], nodes[j]);
  std::swap(x[i], x[j]);
  std::swap(y[i], y[j]);
}

}  // namespace

bool v2crec(int* nodes, double* x, double* y) {
  // The tolerance is a 32-bit fraction, widened.
  const double t = static_cast<double>(0.005f) * std::max(std::fabs(x[0] - x[1]), std::fabs(x[0] - x[3]));
  // Start from the corner of lowest x + y: on an axis-parallel rectangle
  // it is the lower-left one whatever the numbering.
  int first = 0;
  for (int i = 1; i < 4; ++i)
    if (x[i] + y[i] < x[first] + y[first]) first = i;
  // Walk the corners in their cyclic order from there.
  int n[4];
  double xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    const int k = (first + i) % 4;
    n[i] = nodes[k], xs[i] = x[k], ys[i] = y[k];
  }
  // Clockwise numbering: the neighbours of corner 1 are exchanged.
  if (v2delt(xs, ys) < 0) v2swth(n, xs, ys, 1, 3);
  // Side 1-2 along X, side 1-4 along Y, opposite sides equal.
  const bool side12 = xs[1] - xs[0] >= t && std::fabs(ys[1] - ys[0]) < t;
  const bool side14 = std::fabs(xs[3] - xs[0]) < t && ys[3] - ys[0] >= t;
  const bool opposite = std::fabs((xs[2] - xs[3]) - (xs[1] - xs[0])) < t &&
                        std::fabs((ys[2] - ys[1]) - (ys[3] - ys[0])) < t && std::fabs(ys[2] - ys[3]) < t &&
                        std::fabs(xs[2] - xs[1]) < t;
  if (!(t > 0) || !side12 || !side14 || !opposite) return false;
  for (int i = 0; i < 4; ++i) nodes[i] = n[i], x[i] = xs[i], y[i] = ys[i];
  return true;
}

ShellRectangle shell_rectangle(const double* x, const double* y, const double* z) {
  auto dist = [&](int i, int j) {
    const double dx = x[i] - x[j], dy = y[i] - y[j], dz = z[i] - z[j];
    return dx * dx + dy * dy + dz * dz;
  };
  // The tolerance is a 32-bit fraction, widened.
  const double tol = static_cast<double>(1.0e-4f);
  const double d12 = dist(0, 1), d14 = dist(0, 3), d13 = dist(0, 2), d34 = dist(2, 3), d23 = dist(1, 2);
  ShellRectangle r;
  if (d12 == 0) r.failures.emplace_back("SIDE 1 HAS ZERO LENGTH");
  if (d14 == 0) r.failures.emplace_back("SIDE 2 HAS ZERO LENGTH");
  if (d13 == 0) r.failures.emplace_back("SIDE 3 HAS ZERO LENGTH");
  if (std::fabs(d12 - d34) > tol * d12) r.failures.emplace_back("SIDE 1 AND SIDE 3 UNEQUAL LENGTH");
  if (std::fabs(d14 - d23) > tol * d14) r.failures.emplace_back("SIDE 2 AND SIDE 4 UNEQUAL LENGTH");
  if (std::fabs(d13 - d12 - d23) > tol * d13) r.failures.emplace_back("ELEMENT NOT SQUARE");
  if (r.failures.empty()) r.area = std::sqrt(d12 * d23);
  return r;
}

double shell_triangle_area(const double* x, const double* y, const double* z) {
  const double axy = v2delt(x, y), axz = v2delt(x, z), ayz = v2delt(y, z);
  return 0.5 * std::sqrt(axy * axy + axz * axz + ayz * ayz);
}

double tetrahedron_volume(const double* x, const double* y, const double* z) {
  const double a[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
  const double b[3] = {x[2] - x[0], y[2] - y[0], z[2] - z[0]};
  const double c[3] = {x[3] - x[0], y[3] - y[0], z[3] - z[0]};
  return (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])) /
         6.0;
}

namespace {

double v2dsts(const double* x, const double* y, const double* z, int i, int j) {
  const double dx = x[j - 1] - x[i - 1], dy = y[j - 1] - y[i - 1], dz = z[j - 1] - z[i - 1];
  return dx * dx + dy * dy + dz * dz;
}

// Whether the angle at node j between nodes i and k is not a right angle
// within 0.02.
bool v2angl(const double* x, const double* y, const double* z, int i, int j, int k) {
  const double dik = v2dsts(x, y, z, i, k);
  return std::fabs(dik - v2dsts(x, y, z, i, j) - v2dsts(x, y, z, j, k)) > 0.02 * dik;
}

// Squared edges that agree with the first within 0.02 of it.
bool equal_edges(const double* x, const double* y, const double* z, const int (&pairs)[4][2], int count) {
  const double first = v2dsts(x, y, z, pairs[0][0], pairs[0][1]);
  for (int p = 1; p < count; ++p)
    if (std::fabs(v2dsts(x, y, z, pairs[p][0], pairs[p][1]) - first) > 0.02 * first) return false;
  return true;
}

}  // namespace

SolidCheck rectangular_prism(const double* x, const double* y, const double* z) {
  SolidCheck c;
  const int along[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  const int across[4][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};
  c.ok = equal_edges(x, y, z, along, 4) && equal_edges(x, y, z, across, 4);
  // Opposite corners share their mid-point: the sums of coordinates of
  // the diagonals 1-7 and 2-8 agree within 0.02 of the edge 4-8 (a length
  // against a length, whatever the units).
  const double off = std::fabs(x[0] + x[6] - x[1] - x[7]) + std::fabs(y[0] + y[6] - y[1] - y[7]) +
                     std::fabs(z[0] + z[6] - z[1] - z[7]);
  if (off > 0.02 * std::sqrt(v2dsts(x, y, z, 4, 8))) c.ok = false;
  if (v2angl(x, y, z, 4, 1, 2) || v2angl(x, y, z, 5, 1, 2) || v2angl(x, y, z, 5, 1, 4)) c.ok = false;
  c.volume = std::sqrt(v2dsts(x, y, z, 1, 2) * v2dsts(x, y, z, 1, 5) * v2dsts(x, y, z, 1, 4));
  return c;
}

SolidCheck triangular_prism(const double* x, const double* y, const double* z) {
  SolidCheck c;
  const int edges[4][2] = {{1, 4}, {2, 5}, {3, 6}, {0, 0}};
  c.ok = equal_edges(x, y, z, edges, 3);
  if (v2angl(x, y, z, 4, 1, 2) || v2angl(x, y, z, 4, 1, 3)) c.ok = false;
  c.volume = shell_triangle_area(x, y, z) * std::sqrt(v2dsts(x, y, z, 1, 4));
  return c;
}

}  // namespace vk::engine
