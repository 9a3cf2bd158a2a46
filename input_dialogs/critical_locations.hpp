// The positions at which the shear checks report, and the fixed impact
// factor of HLP vehicles.
#pragma once

namespace vk {

// "Critical locations": the two leg points (m from the top surface) and
// the two or four slab points (m from the edge; the second pair only for
// U units, the others store the first pair again), within limits from the
// current dimensions, and whether their automatic calculation is
// suppressed.  A point below the smallest meaningful one is stored as 0.
// Cancel reads the work file back.
void setcritisect();

// "Impact for HLP": the factor (1 to 100), and a button that sets it to
// 1.64 - 0.2 (H - 0.3) for the fill depth H, at least 1.
void hlpimpactpanel();

}  // namespace vk
