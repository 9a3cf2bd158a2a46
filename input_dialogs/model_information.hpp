// The codes that decide what kind of job this is.
#pragma once

namespace vk {

// "Model Information" (27 rows in panels): design standard, live-load
// distribution, type of design, type of unit, the left leg's share of the
// horizontal earth pressure (%) and whether the unit may sway.  Every OK
// marks the analysis out of date.  A unit type whose frame model would
// have more nodes than the job records hold is refused (the previous type
// stays); once accepted, design sections beyond a lowered node total are
// cleared.  Cancel reads the work file back.
void getgeneral();

}  // namespace vk
