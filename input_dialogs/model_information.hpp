// The codes that decide what kind of job this is.
#pragma once

namespace vk {

// "Model Information" (27 rows in panels): design standard, live-load
// distribution, type of design, type of unit, the left leg's share of the
// horizontal earth pressure (%) and whether the unit may sway.  Every OK
// marks the analysis out of date.  A unit type whose frame model would
// have more nodes than the job records hold is refused (the previous type
// stays); once a new unit type (or node numbering) is accepted, the design
// sections are placed afresh for the new shape, with a notice
// (sections_follow_shape).  Cancel reads the work file back.
void getgeneral();

}  // namespace vk
