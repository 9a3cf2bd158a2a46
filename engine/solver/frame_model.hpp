#pragma once
// What the solution phases of a frame problem read and write, as plain
// arrays indexed by internal node and member numbers (1-based through the
// accessors): the data the readers store (member rows, releases, offsets,
// supports, springs, couplings, loading records) and the result arrays the
// phases leave for the result tables (load vectors, member end forces,
// support loads, applied nodal loads).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/loading_records.hpp"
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

// One spring record: node and d spring constants in the node's own axes.
struct SpringRecord {
  int node = 0;
  int per_unit_area = 0;
  std::array<double, 6> k{};
};

struct FrameModel {
  int member_type = member_plane_frame;
  int element_type = 0;  // element structure type: 0 none, 5 solids, 1-4 plane, plate and shell
  int dimension = 2;
  int node_count = 0;
  int loading_count = 0;
  bool messages_on = false;
  bool debug = false;
  double coupling_factor = 1.0e5;
  bool print_couplings = false;  // option ICOUP: each coupling entry on the listing
  bool dump_store = false;       // option S2DUMP: the off-diagonal store through the pool dump
  bool dump_ordering = false;    // option AMAP: the ordering's arrays through the pool dump
  bool print_offsets = false;    // option PRTMOD: the rigid-offset trace of the member library
  // CPU seconds since the problem started, for the solver's timing lines
  // (none without it).
  std::function<double()> cpu_seconds;

  std::vector<int> external_node;    // internal -> external node number
  std::vector<int> external_member;  // internal -> external member number
  std::vector<MemberRow> members;
  std::vector<std::uint32_t> member_releases;
  std::vector<std::optional<MemberOffsets>> member_offsets;      // empty or one per member
  std::vector<std::array<double, 6>> member_body_forces;          // empty when no member has one
  std::vector<double> body_force_vector;                          // d per node; empty when absent
  std::vector<int> support_codes;                                 // 6-bit code per node
  std::vector<int> fixed_node_flags;                              // 1 = every freedom fixed
  std::vector<NodeAxes> node_axes;                                // empty or one per node
  std::vector<SpringRecord> springs;                              // record stream 33
  std::vector<std::vector<std::uint32_t>> node_couplings;         // empty or one list per node
  std::vector<LoadingRecord> loadings;  // record stream 45, title records included

  int dof() const { return member_dof(member_type); }
  int member_count() const { return static_cast<int>(members.size()); }
};

// Per-member products of the stiffness phase kept for the load and result
// phases, as the pool keeps them: `member_stiffness_rows` (43, one packed
// row per member: the 2d x 2d matrix in global axes, offsets included),
// `member_transforms` (53, secondary m = T_d of a member not along the
// global axes) and `member_unreleased_matrices` (57, secondary m = the
// packed member-axis matrix before condensation, for members that need it).
// The offset transfers of members with rigid offsets stay here.  Members
// are numbered from 1; matrices are read into the caller's buffers.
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
  const double* offset_transfer(int m, int end) const {
    const int i = o_at_.empty() ? -1 : o_at_[static_cast<std::size_t>(m - 1)];
    return i < 0 ? nullptr : o_.data() + static_cast<std::size_t>(i) * 2 * d_ * d_ + end * d_ * d_;
  }
  void set_transform(int m, const double* td) const;
  void set_unreleased(int m, const double* k) const;
  void set_offsets(int m, const double* ta, const double* tb);

 private:
  int members_ = 0;
  int d_ = 0;
  std::vector<int> o_at_;
  std::vector<double> o_;
};

// One member's matrices brought out of the pool for the load phase.
struct MemberInHand {
  std::array<double, 144> k{};
  std::array<double, 144> k_unreleased{};
  std::array<double, 36> td{};
  bool has_unreleased = false;
  bool has_td = false;
};

// Everything one solution leaves behind.
struct FrameSolution {
  static constexpr int load_vectors_codename = 5;
  int job_status = 0;  // 0 solved, 7 unstable node, 8 unstable member
  int stop_code = 0;   // a phase that stopped the problem (the listing says why)
  std::vector<std::string> listing;
  std::vector<std::string> status;  // status-line messages
  NodeOrdering ordering;
  BlockStore store;  // a face over the pool's stiffness store
  MemberStore members;
  int restart_position = 1;  // the last progress point; 99999 once solved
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

}  // namespace vk::engine
