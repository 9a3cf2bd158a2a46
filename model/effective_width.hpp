// Effective width multiplier of a vehicle under a serviceability analysis:
// the unit length over the length across which the vehicle's load spreads.
#pragma once

#include "model/deck.hpp"

namespace vk {

// x: footprint dimension of the vehicle (m), under the given fill depth
// (m).  Sets vesrel.effective_length_factor (never below 1.0).
void effectivemulti(float x, float fill_depth);
// The deck comment carrying the multiplier, when it exceeds 1.0.
void outitmulti(Deck& deck);

}  // namespace vk
