// Notices shown as one-button row panels, for the commands and checks
// that meet their case, and the project type as a flag.  Each returns on
// OK, Enter or closing and changes nothing.
#pragma once

namespace vk {

// "Fatigue check warning": no fatigue check is needed under more than 1 m
// of fill (shown by the fatigue checks before they run).
void nofatigueneeded();
// "Impact factors for AS1597.2 (2013)": that code takes no lane loads, so
// they need no impact factors.
void noimpactneeded();
// flag := the project type (0 highway, 1 single-line rail, 2 multi-line).
void getisthisrail(int& flag);

}  // namespace vk
