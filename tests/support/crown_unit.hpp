// The crown unit that the test jobs start from: its general data, shape,
// node counts, fill and installation, set straight into the job records.
#pragma once

#include "records/job.hpp"

namespace vk::test {

// The unit of the default design data: a crown of 2.4 m span and 1.5 m
// height, 175 mm legs, a 200 mm slab, fillets 150 mm by 150 mm, under 1 m
// of compacted fill in an embankment, designed to AS1597.2 (2013) as a
// single unit in one lane.  Callers override what differs.
inline void crown_unit(Vesint& I, Vesrel& R) {
  I.design_standard = 2;  // AS1597.2 (2013)
  I.unit_type = 1;        // crown unit
  I.design_type = 1;      // single unit
  I.design_lanes = 1;
  I.ll_distribution = 1;  // spread pyramids of the code

  R.height = 1.5f;
  R.unit_length = 1.2f;
  R.width = 2.4f;
  R.leg_thickness = 175;
  R.leg_thickness_bottom = 175;
  R.leg_thickness_top = 175;
  R.top_slab_thickness = 200;
  R.base_slab_thickness = 150;
  R.fillet_height = 150;
  R.fillet_width = 150;

  I.nodes_base = 17;
  I.nodes_legs = 5;
  I.nodes_slab = 7;

  R.fill_depth = 1.0f;
  R.fill_density = 20.0f;
  R.concrete_density = 25.0f;
  R.subgrade_modulus = 20.0f;
  R.earth_pressure_coefficient = 0.5f;
  R.basic_case_factor.fill(1.0f);
  R.construction_layer_thickness() = 0.0f;
  R.earth_pressure_factor.fill(1.0f);
  I.cover = 30;

  I.installation = 1;  // embankment
  I.ground_type = 1;
  I.compacted_fill = 1;
  R.trench_clearance = 0.15f;
}

}  // namespace vk::test
