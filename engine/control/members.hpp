// Member data: incidence cards with their property clauses, property cards
// for lists of members, member records of a READ file, and the member row
// that the ordering, stiffness, load and result phases read.
#pragma once

#include <cstring>

#include "engine/runtime/records.hpp"

namespace vk::engine {

// One member row: 34 64-bit float slots (68 words) in `member_rows`.
// Integer slots hold the integer in their first word.
struct StoredMemberRow {
  double slot[34] = {};

  static constexpr int kSlots = 34;

  i32 int_at(int s) const {
    i32 v;
    std::memcpy(&v, &slot[s - 1], sizeof v);
    return v;
  }
  void set_int(int s, i32 v) {
    slot[s - 1] = 0;
    std::memcpy(&slot[s - 1], &v, sizeof v);
  }

  i32 number() const { return int_at(1); }
  i32 start_node() const { return int_at(2); }
  i32 end_node() const { return int_at(3); }
  i32 form() const { return int_at(4); }  // 0 none, 1 prismatic, 2 tapered
  double& e() { return slot[4]; }
  double& g() { return slot[5]; }
  double& temp() { return slot[6]; }
  double& beta() { return slot[7]; }
  // Coordinate c (1 X, 2 Y, 3 Z) of end k (1 start, 2 end).
  double& coord(int c, int k) { return slot[8 + 2 * (c - 1) + (k - 1)]; }
  // Section value p (1 AX .. 6 IZ) of end k (1 start, 2 end).
  double& section(int k, int p) { return slot[14 + 6 * (k - 1) + (p - 1)]; }
  double& length() { return slot[26]; }
  double& typm() { return slot[33]; }
  double section(int k, int p) const { return slot[14 + 6 * (k - 1) + (p - 1)]; }
  double length() const { return slot[26]; }
};

// Read and write row `member` of `member_rows`.
StoredMemberRow read_member_row(int member);
void write_member_row(int member, const StoredMemberRow& row);

// The readers themselves (v4mdat, v4mprp, v4mdsi) are declared with the
// other data readers in readers.hpp.
void v4aaaa();

}  // namespace vk::engine
