// The unit's dimensions as the frame model uses them: lengths in m, the
// thicknesses of the job (mm) divided by 1000.
#pragma once

#include "records/job.hpp"

namespace vk {

struct UnitDims {
  float H, W;    // internal height and width
  float tlb;     // leg at the foot
  float tk;      // leg
  float tl;      // leg at the top, with the haunch
  float ts;      // top slab
  float tb;      // base slab
  float fh, fw;  // fillet
  float hh, hw;  // haunch

  static UnitDims of_job() {
    const float mm = 1000.0f;
    return {vesrel.height,
            vesrel.width,
            vesrel.leg_thickness_bottom / mm,
            vesrel.leg_thickness / mm,
            vesrel.leg_thickness_top / mm,
            vesrel.top_slab_thickness / mm,
            vesrel.base_slab_thickness / mm,
            vesrel.fillet_height / mm,
            vesrel.fillet_width / mm,
            vesrel.haunch_height / mm,
            vesrel.haunch_width / mm};
  }
};

}  // namespace vk
