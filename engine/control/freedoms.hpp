// Freedom positions by structure type, and the bit codes of supports and
// member releases that are built from them.
#pragma once

namespace vk::engine {

// Position (1..6) of freedom k (1 X, 2 Y, 3 Z, 4 RX, 5 RY, 6 RZ) among a
// node's freedoms for the structure code; 0 when the type lacks it.  The
// same table serves supports, nodal loads, couplings and the data pages.
int freedom_position(int structure_code, int k);

// Position that a FORCE (kind 1) or MOMENT (kind 2) in direction 1 X,
// 2 Y, 3 Z acts on, by member type; 0 when the member type forbids it.
// Serves member loads, distortions and releases.
int member_direction_position(int member_type, int kind, int direction);

// Support code: bit value 2^(6-p) for position p.  Once any bit is set the
// positions above the freedoms per node are set too, so 63 is fully fixed.
inline int support_bit(int p) { return 1 << (6 - p); }
int complete_support_code(int code, int dof);

// The mask of release bit n of a 32-bit word, counted from the most significant bit
// (bit 1 = 2^31), as the release codes number them.
inline unsigned release_mask(int n) { return 1u << (32 - n); }
// The member-loads flag shares the release word: its least significant bit.
inline constexpr unsigned kMemberLoadsFlag = 1u;
// The release bits of a word, without the member-loads flag.
inline unsigned release_bits(unsigned word) { return word & ~kMemberLoadsFlag; }

}  // namespace vk::engine
