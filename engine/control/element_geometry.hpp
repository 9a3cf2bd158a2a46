// Geometry checks of a plane element whose nodes are all known: the area
// its shape gives, and the node order the element routines expect.  Pure
// functions over the element's coordinates, so they are tested by tables.
#pragma once

#include <string>
#include <vector>

namespace vk::engine {

// Twice the signed area of the triangle of the first three points
// (positive when they run anticlockwise).
double v2delt(const double* x, const double* y);

// The axis-parallel rectangle test.  nodes, x and y hold four entries;
// they are put into the order: node 1 at the corner of lower x and lower y,
// the others anticlockwise.  Returns false (nothing reordered that a caller
// may rely on) when the four points are no rectangle with sides along X and
// Y: a side from node 1 along X and one along Y, the opposite sides equal,
// within 0.005 of the larger x extent from node 1.
bool v2crec(int* nodes, double* x, double* y);

// The rectangle test of a shell element, in space: the texts of its
// failures (none for a rectangle) and, when it passes, its area.
struct ShellRectangle {
  std::vector<std::string> failures;
  double area = 0;
};
ShellRectangle shell_rectangle(const double* x, const double* y, const double* z);

// The area of a triangle in space: half the length of the vector of its
// doubled areas projected on the three coordinate planes.
double shell_triangle_area(const double* x, const double* y, const double* z);

// The signed volume of the tetrahedron of the first four points: the
// determinant of its edge vectors from point 1, over 6.
double tetrahedron_volume(const double* x, const double* y, const double* z);

// The checks of the prisms: the edges that must be equal agree within
// 0.02 (squared lengths, relative), the corners that must be right angles
// are within 0.02, and the volume their edges give.
//  - rectangular prism (faces 1-2-3-4 and 5-6-7-8, node i + 4 opposite
//    node i): edges 1-2, 3-4, 5-6, 7-8 alike, edges 1-5, 2-6, 3-7, 4-8
//    alike, the diagonals 1-7 and 2-8 meet, right angles at node 1; volume
//    the product of the edges from node 1;
//  - triangular prism (triangle 1-2-3, node i + 3 above node i): edges
//    1-4, 2-5, 3-6 alike, right angles at node 1 between 4 and 2 and
//    between 4 and 3; volume the triangle's area times the edge 1-4.
struct SolidCheck {
  bool ok = true;
  double volume = 0;
};
SolidCheck rectangular_prism(const double* x, const double* y, const double* z);
SolidCheck triangular_prism(const double* x, const double* y, const double* z);

}  // namespace vk::engine
