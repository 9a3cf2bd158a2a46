#pragma once
// Member stiffness: the 2d x 2d matrix of a straight member, formed from
// the flexibility of end B with end A clamped, completed by equilibrium,
// with end releases condensed out, rotated to global axes and carried to
// the nodes through rigid end offsets.

#include <array>
#include <cstdint>
#include <stdexcept>

namespace vk::engine {

// An inconsistency that ends the run (the engine's abnormal
// end): thrown by the kernels, turned into the engine's fatal stop by the
// phase that called them.
struct AbnormalEnd : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Member structure types.
enum MemberType : int {
  member_plane_truss = 1,
  member_plane_frame = 2,
  member_grid = 3,
  member_space_frame = 4,
  member_space_truss = 5,
};

// Freedoms per node of a member structure type.
int member_dof(int member_type);
// The number of local components (of the six: 1 axial, 2 shear y, 3 shear
// z, 4 torsion, 5 moment y, 6 moment z) that make up the d freedoms, and
// their list in order.
int member_components(int member_type, int out[6]);

// The member row, typed: the fields of the 34 stored values that the
// solution phases read (positions in the stored row in the comments).
struct MemberRow {
  int number = 0;           // 1
  int node_a = 0;           // 2
  int node_b = 0;           // 3
  int kind = 1;             // 4: 2 tapered, other prismatic
  double e = 0.0;           // 5
  double g = 0.0;           // 6
  double temp = 0.0;        // 7: thermal coefficient
  double beta = 0.0;        // 8: radians
  double x[2] = {0, 0};     // 9, 10: X of A, X of B
  double y[2] = {0, 0};     // 11, 12
  double z[2] = {0, 0};     // 13, 14
  double end_a[6] = {};     // 15-20: AX AY AZ IX IY IZ at A
  double end_b[6] = {};     // 21-26: the same at B
  double length = 0.0;      // 27

  // From / into the row as `member_rows` stores it: 34 values (68 words),
  // the integers of positions 1 to 4 in the first word of their value.
  static MemberRow from_words(const std::int32_t* w);
  void to_words(std::int32_t* w) const;
};

// Release bit i (1 = most significant) of a member's release word.
inline bool release_bit(std::uint32_t word, int i) { return ((word >> (32 - i)) & 1u) != 0; }

using Mat3 = std::array<double, 9>;     // 3 x 3, column-major
using MatD = std::array<double, 36>;    // d x d, column-major, ld d
using Mat2D = std::array<double, 144>;  // 2d x 2d, column-major, ld 2d

// Member axes: R maps global components to local (row 1 = local x).
// dimension: coordinates taken for the direction (2 for plane structures).
Mat3 k1tran(const MemberRow& row, int member_type, int dimension);

// The action-transfer matrix T(a) of order `order` (3 or 6) for kind =
// member type - 1: forces stay, moments become M - a x F.  ld = order.
void k1trnx_transfer(double* out, int kind, const double a[3]);

struct MemberMatrices {
  int n = 0;                  // 2d
  Mat2D k{};                  // member matrix, global axes (after any offsets)
  bool rotated = false;       // T_d stored (member not along the global axes)
  MatD td{};                  // T_d, global to member axes
  bool has_unreleased = false;
  Mat2D k_unreleased{};       // member axes, before condensation (symmetric)
  bool unstable = false;      // several released freedoms with a singular block
};

// Forms member m's matrix in global axes (no offsets yet).
MemberMatrices k1stek(const MemberRow& row, std::uint32_t release_word, int member_type, int dimension);

// Condenses the released freedoms out of K (n x n, ld n, member axes).
// Returns false when several released freedoms have a singular block.
bool k1mrel(double* k, int n, std::uint32_t release_word);

// Rigid end offsets: a_a, a_b are the offset vectors (node minus member
// end); global_axes false when they are given in member axes (R turns them
// to global).  K (global) becomes blockdiag(T(a_A), T(a_B)) K blockdiag(...)';
// the transfer matrices are returned (d x d each) and the vectors turned to
// global axes in place.
void k1mecc(double* k, int member_type, bool global_axes, double a_a[3], double a_b[3], const Mat3& r, MatD& t_a,
            MatD& t_b);

}  // namespace vk::engine
