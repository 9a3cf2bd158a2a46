#include "model/effective_width.hpp"

#include "records/job.hpp"

namespace vk {

void effectivemulti(float x, float fill_depth) {
  float factor = 1.0f;
  if (vesint.rail_vehicle != 1 && vesint.serviceability != 0) {
    const float d = 1.45f * fill_depth + x + 0.3f * vesrel.width;
    // A distribution length of zero (no fill, no footprint, no width) gives
    // no multiplier rather than a division by zero.
    factor = (d > vesrel.unit_length || !(d > 0.0f)) ? 1.0f : vesrel.unit_length / d;
  }
  vesrel.effective_length_factor = factor;
}

void outitmulti(Deck& deck) {
  if (vesrel.effective_length_factor > 1.0f)
    deck.text("* Using effective width multiplier ", vesrel.effective_length_factor, "effective width multiplier");
}

}  // namespace vk
