#pragma once
// The flat shell elements (six freedoms per node: u, v, w, thetax,
// thetay, thetaz): in the element's own plane the in-plane element and
// the plate element superposed, a small stiffness for the rotation about
// the normal, and the result turned to global axes.  Pure kernels.

#include <array>

namespace vk::engine {

struct ShellElement {
  int nn = 0;
  std::array<double, 576> k{};  // order 6 nn, global axes
  // Stress recovery in element axes: the in-plane strain matrix (3 x 2 nn)
  // and D times it, then the curvature matrix (3 x 3 nn) and the moments.
  std::array<double, 24> membrane_b{}, membrane_db{};
  std::array<double, 36> plate_b{}, plate_db{};
  // Rotation from global to element axes (rows the element axes, stored
  // by columns); `rotated` false when it is the identity.
  bool rotated = false;
  std::array<double, 9> axes{};
  int order() const { return 6 * nn; }
};

// The triangle (x, y, z: three nodes) and the rectangle (four nodes, sides
// 1-2 and 1-4 at a right angle) of thickness t.
ShellElement k2tril(const double* x, const double* y, const double* z, double e, double nu, double t);
ShellElement k2recl(const double* x, const double* y, const double* z, double e, double nu, double t);

}  // namespace vk::engine
