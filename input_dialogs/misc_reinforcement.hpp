// The miscellaneous reinforcement: laps, distribution and fillet bars, the
// cut-off of bar C3.
#pragma once

namespace vk {

// "Miscellaneous Reo": the minimum lap length, the distribution and fillet
// bars (diameter through selectdiameter, spacing) and the cut-off of bar
// C3 (0.1 to 0.4 of the span).  Every OK saves the job and marks the
// analysis out of date; Cancel reads the work file back.
void inputdistrib();

}  // namespace vk
