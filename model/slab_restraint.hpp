// How the rest of the frame holds the ends of the top slab: the slab's end
// moments as multiples of the fixed-end moments of a load on it, for the
// single-span model of the vehicle searches.
#pragma once

#include <array>

namespace vk {

// G (row-major, 2 x 2): the hogging end moments (m_A, m_B) of the slab of
// the model built by setnum, setcam and setpro, under a load whose fixed-end
// moments are (F_A, F_B), are m_A = G0 F_A - G1 F_B, -m_B = G2 F_A - G3 F_B
// (the moments counterclockwise, the fixed-end ones of the span held at
// both ends).  The slab is taken as a prismatic span of its middle
// section's stiffness between its end nodes; the legs, the base and the
// supports as the deck models them (springs under a closed unit, pins under
// an open one, the releases and the sway restraint), each member prismatic
// at the mean of its end sections, condensed onto the slab's end
// rotations.  Zero where the slab rests on pins (the U's drop-on slab, the
// pin-jointed box), the identity where the rest of the frame cannot be
// solved.
std::array<double, 4> slab_end_restraint(int unit_type);

}  // namespace vk
