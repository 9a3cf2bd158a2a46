#pragma once
// The solid elements (three freedoms per node: u, v, w): the elasticity
// of an isotropic solid and the constant-strain tetrahedron.  Pure
// kernels; matrices column-major, freedoms node by node.  Strains are
// ex, ey, ez and the engineering shears gxy, gyz, gzx.

#include <array>

namespace vk::engine {

// D (6 x 6) of an isotropic solid.
std::array<double, 36> k3setd(double e, double nu);

struct Tetrahedron {
  bool ok = true;  // a volume that is not 0
  double volume = 0;
  std::array<double, 144> k{};          // order 12
  std::array<double, 72> b{}, db{};     // 6 x 12
};

Tetrahedron k3tetr(const double* x, const double* y, const double* z, const std::array<double, 36>& d);

}  // namespace vk::engine
