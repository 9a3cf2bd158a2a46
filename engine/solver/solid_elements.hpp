#pragma once
// The solid elements (three freedoms per node: u, v, w): the elasticity
// of an isotropic solid, the constant-strain tetrahedron, the right
// triangular prism, the rectangular prism and the twenty-node
// isoparametric solid, and the turn of six strain or stress components
// between axes.  Pure kernels; matrices column-major, freedoms node by
// node.  Strains are ex, ey, ez and the engineering shears gxy, gyz, gzx.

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

// Element axes from two edges: row 1 the unit vector from node i to node
// j, row 3 the unit vector from node k to node l, row 2 row 3 x row 1
// normalised (rows of a 3 x 3 matrix stored by columns; 0-based nodes).
std::array<double, 9> k3tran(const double* x, const double* y, const double* z, int i, int j, int k, int l);

// Half the distance between nodes i and j (0-based).
double k3al05(const double* x, const double* y, const double* z, int i, int j);

// A prism: K in global axes, and B and D B at its centre in its own axes
// (the strains of its own axes; `bsrtrn` turns them).  `numbering_ok`
// false: the nodes run the mirror way round and the element must be
// formed again with its two faces swapped.
struct Prism {
  bool numbering_ok = true;
  int nn = 0;
  double volume = 0;
  std::array<double, 576> k{};         // order 3 nn (at most 24)
  std::array<double, 144> b{}, db{};   // 6 x 3 nn
  bool rotated = false;                // its axes are not the global ones
  std::array<double, 9> axes{};        // rows: its x, y, z in global axes
};

// The six-node right triangular prism: triangle 1-2-3, node i + 3 above
// node i.  Rejected when node 3 lies on the negative side of its y axis
// (swap nodes 2 and 3, 5 and 6).
Prism k3trip(const double* x, const double* y, const double* z, const std::array<double, 36>& d);

// The eight-node rectangular prism: face 1-2-3-4, node i + 4 opposite node
// i.  Rejected when the edge 1-2 does not run along its y axis (swap
// nodes 1 and 5, 2 and 6, 3 and 7, 4 and 8).
Prism k3recp(const double* x, const double* y, const double* z, const std::array<double, 36>& d);

// The node pairs the retry of a rejected prism of nn nodes swaps (0-based),
// count pairs.
struct SwapPairs {
  int count = 0;
  int a[4] = {}, b[4] = {};
};
SwapPairs prism_swaps(int nn);

// T (6 x 6) turning six components from old axes to new ones; a(i, k)
// (a[i + 3 k]) is the cosine between old axis i and new axis k.  f = 1
// turns stresses, f = 2 strains with engineering shears.
std::array<double, 36> bsrtrn(const std::array<double, 9>& a, int f);

// The twenty-node isoparametric solid: serendipity shape functions, 3 x 3
// x 3 Gauss points.  Nodes 1 to 8 round the face zeta = +1 from (-1, -1),
// 9 to 12 the mid-edges at zeta = 0, 13 to 20 round the face zeta = -1.
struct IsoSolid {
  bool ok = true;                      // det J > 0 at every point
  double min_det = 0;                  // the det J that failed (or the least)
  double volume = 0;
  std::array<double, 3600> k{};        // order 60
  std::array<double, 360> b{}, db{};   // 6 x 60 at the centre
  std::array<std::array<double, 360>, 20> node_b{};  // B at each node, by node
  std::array<double, 20> weights{};    // the integral of Ni over the element
};
IsoSolid k4isop(const double* x, const double* y, const double* z, const std::array<double, 36>& d);

}  // namespace vk::engine
