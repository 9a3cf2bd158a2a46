#pragma once
// The plate-bending elements (three freedoms per node: the deflection w,
// thetax = dw/dy and thetay = -dw/dx): the triangle built from cubic
// polynomials in area coordinates, and the rectangle with sides along X
// and Y.  Pure kernels over an element's coordinates; matrices are
// column-major, freedoms node by node.  Curvatures are kx = -w,xx,
// ky = -w,yy, kxy = -2 w,xy; moments D k with D of kind 3 (k2setd).

#include <array>

namespace vk::engine {

// Polynomials in x and y: a linear form holds 3 coefficients (1, x, y), a
// quadratic form 6 (1, x, y, x2, xy, y2), a cubic form the 7 that carry
// curvature (x2, xy, y2, x2y, xy2, x3, y3).
// out = a + b over n coefficients (out may be a or b).
void k2poad(const double* a, const double* b, double* out, int n);
// a = s a over n coefficients.
void k2poxk(double* a, int n, double s);
// kind 2: p linear, q quadratic, out the cubic form of the product; any
// other kind: p and q linear, out their quadratic product.
void k2pomu(const double* p, const double* q, double* out, int kind);
// The linear form of a cubic form's curvature: variable 1 -p,xx, 2 -p,yy,
// 3 or more -2 p,xy.
void k2podf(const double* p, double* out, int variable);

// A plate element's products: K (order 3 nn), the curvature matrix B
// (3 x 3 nn) at the element's centre and D B.
struct PlateElement {
  int nn = 0;
  std::array<double, 144> k{};
  std::array<double, 36> b{};
  std::array<double, 36> db{};
  int order() const { return 3 * nn; }
};

// The triangle; its nodes anticlockwise (x, y: three coordinates).
PlateElement k2trit(const double* x, const double* y, const std::array<double, 9>& d);
// The rectangle, node 1 at its lower-left corner, the others anticlockwise:
// the exact stiffness of the twelve-term cubic deflection.
PlateElement k2rect(const double* x, const double* y, const std::array<double, 9>& d);

}  // namespace vk::engine
