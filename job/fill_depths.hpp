// The fill depths of a multiple-fill run as the profile windows and the
// pressure chooser list them: from the lowest depth in steps of the
// increment, always ending with the highest depth.
#pragma once

#include <span>

namespace vk {

// depths := the list, count := its length.  Empty when multiple fills are
// off or the increment is not above 0 (a hand-edited job: a zero or
// negative step would never reach the highest depth).  A step that lands
// within 0.01 m of the highest depth, or passes it, is replaced by it; with
// the lowest depth not below the highest the list is the two of them.
// Nothing is written past the end of depths: a list longer than it holds
// stops when it is full (the fill dialog keeps a job within 10 depths).
void fillowset(std::span<float> depths, int& count);

}  // namespace vk
