// Geometry of the frame model (model part of qvdatas) and the nodes moved
// onto the critical shear sections.
#pragma once

namespace vk {

// Coordinates, members, side codes and side members from vesnum; clears the
// critical marks and places the critical sections of the job.  False when
// the job's counts were refused by setnum.
bool setcam(int& unit_type);

// Move the slab node (setcritixu) or base node (setcritixl) nearest to the x
// position onto it; end 1 or 2 says from which end the position was measured.
// Location (1 to 6) is the job's critical location the position comes from:
// a position that would move the node onto or past a neighbour, or that
// lies off the side, moves nothing and is said once, naming it.
void setcritixu(float position, int end, int location);
void setcritixl(float position, int end, int location);
// The leg counterpart: height y (m) above the foot of the legs.
void setcritiy(float y);

}  // namespace vk
