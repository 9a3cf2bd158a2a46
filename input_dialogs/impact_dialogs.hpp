// The impact (dynamic load allowance) of the moving loads and the
// live-load surcharge profile: four small dialogs of the input cycle.
#pragma once

namespace vk {

// "Impact Options - standard vehicles": the impact option and Imax, Imin,
// a, b of I = Imax - a (H - b), not below Imin.
void getmiscdyn1();
// "Impact factors for distributed (lane) loads": the lane loads' own
// factors, beside the standard vehicles' factor at the job's fill depth.
// No Cancel: every ending reads both back, saves and marks the analysis.
void getmiscdyn2();
// "Impact Options - HLP/User vehicle": fixed or variable for each of the
// three user vehicles, the fixed factor and Ihmax, Ihmin, c, d.
void getmiscdyn3();
// "Live Load Surcharge Profile": the three surcharge depths.
void getmisclls();

}  // namespace vk
