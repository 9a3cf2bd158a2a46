#pragma once
// The in-plane elements of the plane stress and plane strain structures:
// the elasticity matrix, the constant-strain triangle and the rectangle
// with sides along X and Y.  Pure kernels over an element's coordinates;
// matrices are column-major, freedoms node by node (u then v).

#include <array>

namespace vk::engine {

// Elasticity matrix D (3 x 3): kind 1 plane stress, 2 plane strain, 3
// plate bending (moments to curvatures, through the thickness t).
std::array<double, 9> k2setd(int kind, double e, double nu, double t);

// An in-plane element's products: K (order 2 nn), the strain matrix B
// (3 x 2 nn: strains x, y and the engineering shear) and D B.
struct PlaneElement {
  int nn = 0;
  std::array<double, 64> k{};
  std::array<double, 24> b{};
  std::array<double, 24> db{};
  int order() const { return 2 * nn; }
};

// The three-node triangle, either numbering (x, y: three coordinates).
PlaneElement k2trin(const double* x, const double* y, const std::array<double, 9>& d, double t);
// The rectangle, node 1 at its lower-left corner, the others anticlockwise;
// stresses at its centre.
PlaneElement k2recn(const double* x, const double* y, const std::array<double, 9>& d, double t);

}  // namespace vk::engine
