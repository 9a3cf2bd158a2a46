// How the rest of the frame holds the ends of the top slab: the slab's end
// moments as multiples of the fixed-end moments of a load on it, for the
// single-span model of the vehicle searches.
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace vk {

// The slab's end moments (counterclockwise) under a load on it are G F, F
// the actions of the span held fixed at both ends, in the order: the
// upward force and the counterclockwise moment at the left end (A), the
// same at the right end (B).  Returned are the two rows of G that give the
// end moments: entries 0-3 the moment at A, 4-7 the moment at B.  G = S (k
// + S)^-1 on the slab's end freedoms (vertical displacement and rotation at
// each end), k the slab's own stiffness between its end nodes (a prismatic
// span of its middle section, or where its section varies the span as its
// members give it), S the rest of the frame as the deck models it (springs
// under a closed unit, pins under an open one, the releases and the sway
// restraint; each member's second moment linear between its ends', as the
// engine takes a tapered member's; the slab's axial stiffness holding its
// ends together) condensed onto those freedoms.  Zero where the slab rests
// on pins (the U's drop-on slab, the pin-jointed box), the fixed span's
// where the rest of the frame cannot be solved.
std::array<double, 8> slab_end_restraint(int unit_type);

// A point of the legs or the base: the end of a member at a node, with its
// moment and shear (in the sign the results read a node's values: the
// engine's at the member's start, turned at its end) as rows on the fixed
// span's end actions f (the upward force and the counterclockwise moment
// at A, the same at B), from the same model of the rest of the frame; the
// slab continuous with the legs as the span above, or on pins handing on
// its simple-span reactions.
struct FramePoint {
  int node = 0;
  std::array<double, 4> moment{}, shear{};
};
// The points of the legs and the base on the left half of the unit (the
// vehicle cases are made symmetric), those at nodes `first` holds first,
// at most max_frame_points; none under a pin-jointed box (its legs take
// the slab's load as axial force alone) or where the frame cannot be
// solved.
std::vector<FramePoint> frame_point_rows(int unit_type, const std::function<bool(int)>& first);

// The top slab held fixed at its end nodes, where its second moment varies
// along it (each member's linear between its ends', as the engine takes a
// tapered member's): at steps + 1 points evenly along the span L, the
// hogging end moments at the left and right ends under a unit point load
// there (rows 0, 1; by the end rotations of the simple span, the
// flexibility integrals by the trapezoidal rule) and their integrals from
// the left end (rows 2, 3).  Empty where the slab is prismatic (the beam
// formulas are exact) or its members cannot be read.
std::array<std::vector<double>, 4> slab_fixed_end_table(int steps);

}  // namespace vk
