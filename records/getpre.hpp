// The vehicle currently read for the analysis with its three critical
// positions.  The frame model sets the slab span; the vehicle reader fills
// the rest.
#pragma once

#include "base/array1.hpp"

namespace vk {

struct Getpre {
  float slab_span = 0.0f;  // m, side distance of the end of the top slab
  int axle_count = 0;
  Array1<float, 50> axle_load;  // kN (point loads) or kN/m (spread loads)
  // Criterion p = 1 largest fixed-end moment, 2 largest simple-span moment,
  // 3 largest end shear: position of axle j from the left end of the span
  // (point loads), or the lead-axle position in element 1 (spread loads).
  Array1<Array1<float, 50>, 3> critical_position;
};

extern Getpre getpre;

}  // namespace vk
