// What the back-substitution keeps of each element besides its centroid
// stresses: its nodal forces (PARAMS ELMTFC) and, for elements whose
// library stored strain matrices at the nodes, its strains and stresses at
// each of its nodes (the node stress data the node tables print).
//
// Node stress data: per node a secondary of one slot per element meeting
// there (node_element_counts), each slot the element's number (as a real)
// then its c values per loading; a slot no element filled keeps 0.  An
// element without nodal matrices fills no slot, so the node tables list
// and average only the elements that have values at the node.
#pragma once

namespace vk::engine {

// Defines the arrays before the elements are visited: the node stress data
// when nodal_stress_matrices exists, the nodal forces with ELMTFC.
// `c` values per loading.
void begin_element_recovery(int element_count, int node_count, int c, int loadings);

// Keeps element e's nodal forces F (n rows, one column per loading,
// column-major) with ELMTFC.
void keep_nodal_forces(int e, const double* f, int n, int loadings);

// Element e's strains B_q U and stresses S B_q U at each node q that has a
// nodal matrix (secondary (e - 1) M + q of nodal_stress_matrices, M =
// 4 (c - 1); S from nodal_smoothing_matrices), U its displacements (n rows,
// one column per loading).  A node without a free slot is an abnormal end.
void bdbnsb(int e, const int* nodes, int nn, const double* u, int n, int c, int loadings);

// Releases what the visits brought in.
void end_element_recovery();

}  // namespace vk::engine
