// Geometry of the frame model (model part of qvdatas) and the nodes moved
// onto the critical shear sections.
#pragma once

namespace vk {

// Coordinates, members, side codes and side members from vesnum; clears the
// critical marks and places the critical sections of the job, then a node
// at the midspan of the top slab and of the base slab where an even node
// count put none there (the nearer free node moves onto it); last, the
// legs' interior points (qvdatas.interior), cleared first.  False when
// the job's counts were refused by setnum.
bool setcam(int& unit_type);

// Apply one critical location to the slab (setcritixu), the base
// (setcritixl) or both legs (setcritiy, a height above the legs' feet):
// the free node next to the position that reaches it without passing a
// neighbour moves onto it (the nearer of two; on a tie the one towards the
// end the position is measured from, end 1 the left); the ends of sides,
// walls' faces and fillets' and haunches' ends never move.  Location (1 to
// 6) is the job's critical location the position comes from: one that no
// node can take moves nothing and is said once, naming why and, where more
// nodes would take it, the count that would.  setcam places a side's
// locations together, so that the count allows for those before it.
void setcritixu(float position, int end, int location);
void setcritixl(float position, int end, int location);
void setcritiy(float y, int location);

// Where the job's critical location k (1 to 6) stands in the model, the
// position setcam places it at (and records in vesint.critical_position):
// a leg's (1, 2) as a height above the legs' foot, the slab's (3, 4) and
// the base's (5, 6) as x.  0 where the job sets none.
float critical_location_coordinate(int location);

}  // namespace vk
