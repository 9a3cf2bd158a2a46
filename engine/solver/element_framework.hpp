#pragma once
// Helpers every member and element routine of the stiffness phase shares:
// direction cosines and normalised cross products written as rows of a
// 3 x 3 matrix stored by columns, and factored node values added into a
// node vector array of the pool (d entries per node).

namespace vk::engine {

struct FrameModel;
struct FrameSolution;

// The unit vector from point a to point b over `dimension` coordinates (2
// or 3); a point's coordinates are `stride` values apart.  The result goes
// to out[0], out[3] and out[6] (one row of a 3 x 3 matrix stored by
// columns); a plane problem gets 0 as its third component.
void k0dcos(const double* a, const double* b, double* out, int stride, int dimension);

// The normalised cross product a x b; a, b and out are each read or written
// with stride 3 (rows of 3 x 3 matrices stored by columns).  out may not
// overlap a or b.
void k0norm(const double* a, const double* b, double* out);

// Adds factored node values into the node vector array of codename h (d
// 64-bit values per node): for each component c from `first` to `last`
// (1-based) whose factor factors[c - 1] is not 0, and each list entry i
// (node p = nodes[i]), factors[c - 1] * values[i] is added to value
// (p - 1) d + c.  Nothing happens when the array is not defined.
void k0stbf(int h, const int* nodes, const double* factors, const double* values, int first, int last, int nn, int d);

// The element libraries the stiffness phase runs after the members when an
// element structure type is set: solids (type 5) and the plane, plate and
// shell elements (types 1 to 4).
void k2stif(const FrameModel& model, FrameSolution& sol);
void k3stif(const FrameModel& model, FrameSolution& sol);

// Back-substitution of the plane, plate, shell and solid elements: each
// element's nodal forces K u (its global matrix times the global
// displacements) added into the support rows of its nodes (so reactions
// balance the loads), and kept in `element_nodal_forces` (103, k d x L
// per element) with the option ELMTFC; its stresses D B u per loading into
// `element_stresses` (61) with the strains B u in `element_strains` (63),
// from the displacements in the element's axes.  A row holds 3 values per
// loading (a solid's 6: x, y, z and the shears xy, yz, zx); a shell's row the 3 in-plane values of every loading, then the
// 3 bending values (moments per unit length, curvatures) of every loading.
void element_results(const FrameModel& model, FrameSolution& sol);

}  // namespace vk::engine
