#pragma once
// What the solution phases of a frame problem read and write: the problem
// the readers store in the pool (member rows, releases, offsets, supports,
// springs, couplings, loading records), read through a typed face, and the
// faces over the arrays the phases make (member matrices, load vectors,
// member end forces, support loads, applied nodal loads).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/solver/block_store.hpp"
#include "engine/solver/member_stiffness.hpp"

namespace vk::engine {

// Rigid end offsets of a member: offset vectors (node minus member end,
// the input eccentricities with their sign reversed), in global axes or in
// member axes.
struct MemberOffsets {
  bool global_axes = false;
  double a_a[3] = {};
  double a_b[3] = {};
};

// Freedoms per node of an element structure type (0 when none).
inline int element_dof(int element_type) {
  switch (element_type) {
    case 1: case 2: return 2;
    case 3: case 5: return 3;
    case 4: return 6;
    default: return 3;
  }
}

// One element's row as the readers stored it: its node count, E, U, T,
// volume and its nodes (internal numbers) with their coordinates.
struct ElementRow {
  int number = 0;
  int nn = 0;
  double e = 0, nu = 0, t = 0, volume = 0;
  double bf[3] = {};  // body forces per unit volume, X Y Z
  int nodes[20] = {};
  double x[20] = {}, y[20] = {}, z[20] = {};
};

// One spring record of stream 33: node and d spring constants in the
// node's own axes.
struct SpringRecord {
  int node = 0;
  int per_unit_area = 0;
  std::array<double, 6> k{};
};

// A frame problem as the solution phases see it: the plain settings of the
// problem, and a typed face over what the readers left in the pool arrays
// and record streams 33 and 45 (nothing of it is copied; every accessor
// reads the pool where it lies, a value or a row at a time, and holds no
// address).  Nodes and members are internal numbers from 1.
struct FrameModel {
  int member_type = member_plane_frame;
  int element_type = 0;  // element structure type: 0 none, 5 solids, 1-4 plane, plate and shell
  int dimension = 2;
  int node_count = 0;
  int member_total = 0;
  int loading_count = 0;
  bool messages_on = false;
  bool debug = false;
  double coupling_factor = 1.0e5;
  bool print_couplings = false;  // option ICOUP: each coupling entry on the listing
  bool dump_store = false;       // option S2DUMP: the off-diagonal store through the pool dump
  bool dump_ordering = false;    // option AMAP: the ordering's arrays through the pool dump
  bool print_offsets = false;    // option PRTMOD: the rigid-offset trace of the member library
  bool element_forces = false;   // option ELMTFC: every element's nodal forces kept
  // CPU seconds since the problem started, for the solver's timing lines
  // (none without it).
  std::function<double()> cpu_seconds;

  int element_total = 0;        // elements of the problem
  int element_row_length = 0;   // 64-bit values in a row of `element_rows`

  // Freedoms per node, from the structure type: the element type's when
  // there are elements (the member types TYPE allows beside them have as
  // many), else the member type's.
  int dof() const { return element_type != 0 ? element_dof(element_type) : member_dof(member_type); }
  int member_count() const { return member_total; }

  // `node_numbers` (11) and `member_external_numbers` (15): the external
  // numbers (the internal ones for a problem without the map).
  int external_node(int i) const;
  int external_member(int m) const;
  // Row e of `element_rows` (33), released after the read.
  ElementRow element(int e) const;
  // Writes the volume an element's stiffness routine found into its row.
  void set_element_volume(int e, double volume) const;
  // Swaps the entries (node number and coordinates) of the element's nodes
  // a[i] and b[i] (0-based), i < count, in its row.
  void swap_element_nodes(int e, const int* a, const int* b, int count) const;
  int external_element(int e) const;
  // Secondary e of `element_axes` (51): the element's 3 x 3 rotation from
  // global to element axes (rows the element axes, stored by columns);
  // false for an element whose axes are the global ones.
  bool element_axes(int e, double* r) const;
  // Row m of `member_rows` (31); the block is released after the read.
  MemberRow member(int m) const;
  // Member m's end nodes (A, B) from its row, the pool left as `member`
  // leaves it.
  std::array<int, 2> member_ends(int m) const;
  // Member m's word of `member_releases` (55); 0 without the array.
  std::uint32_t release_word(int m) const;
  // Secondary m of `member_eccentricities` (105): false for a member
  // without rigid offsets.
  bool offsets(int m, MemberOffsets& out) const;
  // `member_body_forces` (69): row m, d values in global directions.
  bool has_member_body_forces() const;
  void member_body_force(int m, double* b) const;
  // `support_codes` (35): node i's 6-bit restraint code.
  int support_code(int i) const;
  // `fixed_node_flags` (37): every freedom of node i fixed.
  bool fixed(int i) const { return node_fixed(i); }
  // `node_axes` (101): whether some node has its own axes, and node i's.
  bool has_node_axes() const;
  bool node_axes(int i, NodeAxes& out) const { return read_node_axes(i, dof(), out); }
  // `node_couplings` (99): the number of entry words of node i (0 without
  // a list) and entry e of it.
  bool has_couplings() const;
  int coupling_count(int i) const;
  std::uint32_t coupling(int i, int e) const;
  // Releases every array of the problem that the accessors may have
  // brought in, at the end of a phase (they stay defined for the next).
  void release() const;
  // Record stream 33 from its start: f(spring) for every record.
  template <typename F>
  void each_spring(F&& f) const;
  // Record stream 45 from its start: f(record) for every loading record,
  // title records included.
  template <typename F>
  void each_loading_record(F&& f) const;
};

// Per-member products of the stiffness phase kept for the load and result
// phases, as the pool keeps them: `member_stiffness_rows` (43, one packed
// row per member: the 2d x 2d matrix in global axes, offsets included),
// `member_transforms` (53, secondary m = T_d of a member not along the
// global axes), `member_unreleased_matrices` (57, secondary m = the packed
// member-axis matrix before condensation, for members that need it) and,
// for a member with rigid offsets, the transfers T(a_A) and T(a_B) in the
// room after the seven leading values of its secondary of
// `member_eccentricities` (105).  Members are numbered from 1; matrices
// are read into the caller's buffers.
class MemberStore {
 public:
  static constexpr int stiffness_rows = 43;
  static constexpr int transforms = 53;
  static constexpr int unreleased_matrices = 57;

  // Erases any earlier arrays and defines the stiffness rows and the
  // transforms' pointer array.
  void reset(int members, int d);
  void release() const;
  void read_stiffness(int m, double* k) const;
  void write_stiffness(int m, const double* k) const;
  // False (nothing written) for a member without one.
  bool transform(int m, double* td) const;
  bool unreleased(int m, double* k) const;
  bool offset_transfers(int m, double* t_a, double* t_b) const;
  void set_transform(int m, const double* td) const;
  void set_unreleased(int m, const double* k) const;
  // Sends member m's offsets back in global axes (flag -1) with both
  // transfers into its secondary of `member_eccentricities`.
  void set_offsets(int m, const MemberOffsets& global, const double* t_a, const double* t_b) const;

 private:
  int members_ = 0;
  int d_ = 0;
};

// One member's matrices brought out of the pool for the load phase.
struct MemberInHand {
  MemberRow row;
  std::array<double, 144> k{};
  std::array<double, 144> k_unreleased{};
  std::array<double, 36> td{};
  std::array<double, 36> t_a{};
  std::array<double, 36> t_b{};
  bool has_unreleased = false;
  bool has_td = false;
  bool has_offsets = false;
};

// Everything one solution leaves behind.
struct FrameSolution {
  static constexpr int load_vectors_codename = 5;
  int job_status = 0;  // 0 solved, 7 unstable node, 8 unstable member
  int stop_code = 0;   // a phase that stopped the problem (the listing says why)
  // A phase that ends the run: the stop's text (the listing says why).
  std::string stop_text;
  std::vector<std::string> listing;
  std::vector<std::string> status;  // status-line messages
  NodeOrdering ordering;
  BlockStore store;  // a face over the pool's stiffness store
  MemberStore members;
  int restart_position = 1;  // the last progress point; 99999 once solved
  // Consecutive positions of one structure eliminated as a group with the
  // wide products (the same numbers bit for bit); false eliminates every
  // position alone, as the tests' reference.  `grouped_positions` counts
  // the positions the last solution eliminated in groups.
  bool grouped_elimination = true;
  int grouped_positions = 0;
  int load_row_length = 0;                       // d L
  // `load_vectors` (codename 5): a pool row table, one row of d L values
  // per position (the displacements after the solver).
  void read_load_row(int position, double* row) const;
  void write_load_row(int position, const double* row) const;
  // `support_loads` (67): a pool row table, one row of d L values per node
  // (the reactions after back-substitution); `member_end_forces` (65): one
  // row of 2 d L + 2 values per member, the end nodes as integers in the
  // first words of values 1 and 2.
  static constexpr int support_loads_codename = 67;
  static constexpr int member_end_forces_codename = 65;
  int member_rows = 0;
  void read_support_row(int node, double* row) const;
  void write_support_row(int node, const double* row) const;
  void read_end_force_row(int member, double* row) const;
  void write_end_force_row(int member, const double* row) const;
  // Values first .. first+count-1 (0-based) of a row altered in place by
  // f(row), which may read and alter only those: they are given at their
  // places in the caller's buffer (a whole row long).  The pool is left as
  // reading the row and writing it back leave it.
  template <typename F>
  void update_load_row(int position, double* row, int first, int count, F&& f) const {
    mvbkio_update(load_vectors_codename, -position, row, load_row_length, store.positions(), first, count, f);
  }
  template <typename F>
  void update_support_row(int node, double* row, int first, int count, F&& f) const {
    mvbkio_update(support_loads_codename, -node, row, load_row_length, store.positions(), first, count, f);
  }
  template <typename F>
  void update_end_force_row(int member, double* row, int first, int count, F&& f) const {
    mvbkio_update(member_end_forces_codename, -member, row, 2 * load_row_length + 2, member_rows, first, count, f);
  }
  // `applied_nodal_loads` (77): a pointer array (made on the first load),
  // secondary i = node i's loads, d L values, made on its first load.
  static constexpr int applied_nodal_loads_codename = 77;
  std::vector<bool> springs;                     // nodes carrying a spring record
  double max_modified_diagonal = 0.0;

  // Displacement of freedom j (1-based) of node i in loading l.
  double displacement(int node, int l, int j) const;
  // Member end force of member m, loading l, component c (1..2d, end A then B).
  double end_force(int member, int l, int c) const;
  double reaction(int node, int l, int j) const;
};

template <typename F>
void FrameModel::each_spring(F&& f) const {
  trw33();
  for (;;) {
    SpringRecord s;
    double values[8] = {};
    int end = 0;
    tr33(s.node, values, end);
    if (end != 0) break;
    // The record is in hand: its block may page while f works.
    release_stream33();
    s.per_unit_area = one.per_unit_area;
    for (int j = 0; j < dof(); ++j) s.k[static_cast<std::size_t>(j)] = values[j];
    f(static_cast<const SpringRecord&>(s));
  }
  trw33();
}

template <typename F>
void FrameModel::each_loading_record(F&& f) const {
  each_record45(f);
}

}  // namespace vk::engine
