// The numbering of the frame model: key nodes, side ends, the distance of
// every node along its side and the sideways offset of the leg centre line.
// Sides are 1 left leg, 2 top slab, 3 right leg, 4 base.
#pragma once

#include "base/array1.hpp"

namespace vk {

struct Vesnum {
  int member_node_a = 0;         // 1 after setnum; the listing reader reuses it
  Array1<int, 19> key_node;      // K1..K19
  // Where a leg haunch starts (the leg's own thickness ends) on the left
  // leg (1) and the right leg (2), and the node midway up each haunch; 0
  // where the unit has none.  The haunch's start is kept where it stands,
  // as a key node is; the node midway up it is free to move onto a
  // critical location within the haunch.
  Array1<int, 2> haunch_start;
  Array1<int, 2> haunch_middle;
  Array1<int, 5> side_end;       // side k runs from side_end(k) to side_end(k+1)
  Array1<float, 400> side_dist;  // m along the node's side
  Array1<float, 400> cross_offset;  // m, leg nodes only
  int sway_restrained = 0;       // 1: the deck restrains sway; set by the job reader
};

extern Vesnum vesnum;

}  // namespace vk
