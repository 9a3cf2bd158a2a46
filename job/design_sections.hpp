// The check list of design sections: the user marks the model nodes at
// which the design checks are made.  A node marked without reinforcement
// gets starting bars on both faces, so that every section can be designed
// at once.
#pragma once

#include "base/array1.hpp"
#include "base/array2.hpp"

namespace vk {

// The most design sections the checks take: more are warned of.
inline constexpr int kDesignSectionsChecked = 20;
// Starting reinforcement of a marked node: 9.0 mm bars, one per 150 mm of
// the unit's length and one more (worked in single precision).
inline constexpr float kStartingBarDiameter = 9.0f;
int starting_bar_count(float unit_length);

// The panel "Select sections for design" over nodes 1 to min(total, 200):
// nodes 1-100 on the first page, 101-200 on a second one reached and left
// by "Next nodes" and "Previous nodes" (the marks of the page not shown are
// kept), "De-select all" clearing both pages and showing the list again.
// On OK the marks become the flags, a marked node's faces without bars get
// the starting reinforcement, and more than 20 marks are warned of.
void setsection(int total, Array1<int, 200>& flags, Array2<float, 2, 200>& diameters, Array2<int, 2, 200>& counts,
                float length);

}  // namespace vk
