// The fill depths of a multiple-fill run as the profile windows and the
// pressure chooser list them: from the lowest depth in steps of the
// increment, always ending with the highest depth.
#pragma once

#include <span>
#include <string>

namespace vk {

// depths := the list, count := its length.  Empty when multiple fills are
// off or the increment is not above 0 (a hand-edited job: a zero or
// negative step would never reach the highest depth).  A step that lands
// within 0.01 m of the highest depth, or passes it, is replaced by it; with
// the lowest depth not below the highest the list is the two of them.
// Nothing is written past the end of depths: a list longer than it holds
// stops when it is full (the fill dialog keeps a job within 10 depths).
void fillowset(std::span<float> depths, int& count);

// The depth after `depth` in a multiple-fill run: one increment on, or the
// highest depth where that step lands within 0.01 m of it or passes it, so
// that the road, the counts and the lists above take the same depths (a
// range of 0.3 to 3.0 m by 0.3 m is ten depths, though ten single-precision
// steps fall a hair short of 3.0).
float next_fill_depth(float depth);

// The number of fill depths the analysis road makes of the job's multiple
// fill range (from the lowest by next_fill_depth until the highest is
// reached); 0 when multiple fills are off or the increment is not above 0.
int multifill_depth_count();

// Why the job's multiple fill range cannot be analysed whole, or empty: a
// range whose highest depth lies below its lowest, or that makes more fill
// depths than a run holds (fill_slots).  The road refuses such a job
// rather than analyse fewer depths than asked.
std::string multifill_range_fault();

}  // namespace vk
