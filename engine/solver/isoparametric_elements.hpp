#pragma once
// The eight-node isoparametric quadrilateral of the plane stress and plane
// strain structures: serendipity shape functions, 3 x 3 Gauss points.
// Nodes in the element's order: corner, mid-side, corner, ... counter-
// clockwise from (-1, -1).  A pure kernel; matrices column-major.

#include <array>

namespace vk::engine {

struct IsoQuad {
  bool ok = true;                      // det J > 0 at every point
  std::array<double, 256> k{};         // order 16, freedoms u, v per node
  std::array<double, 48> b{}, db{};    // strains at the centre (3 x 16) and D B
  std::array<std::array<double, 48>, 8> node_b{};  // B at each node, by node
  std::array<double, 8> weights{};     // the integral of t Ni over the element
  double volume = 0;                   // area x t
  double min_det = 0;                  // the smallest det J met
};

IsoQuad k2isqn(const double* x, const double* y, const std::array<double, 9>& d, double t);

}  // namespace vk::engine
