// Small jobs for the frame-model tests, set straight into the job records.
#pragma once

#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/support/crown_unit.hpp"

namespace vk::test {

// The crown of the worked examples: the test crown unit 1.8 m wide and
// 1.2 m high, 200 mm walls, fillets 150 mm high and 100 mm wide, no haunch,
// 5 nodes per leg, 7 on the slab and the base, 40 mm cover and 12 mm bars
// everywhere; nothing else of the job set.
inline void crown_job() {
  vesint = Vesint{};
  vesrel = Vesrel{};
  vesstr = Vesstr{};
  vesnum = Vesnum{};
  crown_unit(vesint, vesrel);
  vesint.nodes_base = 7;
  vesint.cover = 40.0f;
  for (int i = 1; i <= 200; ++i) {
    vesint.bar_diameter(1, i) = 12.0f;
    vesint.bar_diameter(2, i) = 12.0f;
  }
  vesrel.height = 1.2f;
  vesrel.width = 1.8f;
  vesrel.leg_thickness_bottom = 200.0f;
  vesrel.leg_thickness = 200.0f;
  vesrel.leg_thickness_top = 200.0f;
  vesrel.base_slab_thickness = 200.0f;
  vesrel.fillet_width = 100.0f;
  vesrel.concrete_density = 24.0f;
  vesrel.subgrade_modulus = 50.0f;
  vesrel.effective_length_factor = 1.0f;
  // Design values, within the ranges their dialogs allow; the model does
  // not read them.
  vesint.concrete_grade = 40.0f;
  vesint.steel_grade = 500.0f;
  vesrel.leg_cover = 40.0f;
  vesrel.phi_moment = 0.8f;
  vesrel.phi_shear.fill(0.7f);
  vesint.min_lap_length = 350.0f;
  vesint.distribution_bar_spacing = 300.0f;
  vesint.fillet_bar_spacing = 300.0f;
  vesint.bar_cutoff = 0.3f;
  vesrel.spread_factor = 1.2f;
  vesrel.spread_factor_ultimate = 1.2f;
  vesrel.friction_angle = 30.0f;
  vesrel.hlp_impact = 1.1f;
}

// Names the vehicles a job's loadings always read, where the job names
// none: the HLP/user vehicle a truck of the library, the two extra
// vehicles the zero-load vehicle (as in the starting jobs), the
// construction vehicle outside the standard pair the W80 wheel.
inline void library_vehicles() {
  if (vesstr.user_vehicle_file.is_blank()) vesstr.user_vehicle_file = "T44N1.LOD";
  if (vesstr.user_vehicle2_file.is_blank()) vesstr.user_vehicle2_file = "Null_vehicle.lod";
  if (vesstr.user_vehicle3_file.is_blank()) vesstr.user_vehicle3_file = "Null_vehicle.lod";
  if (vesstr.construction_vehicle_file.is_blank()) vesstr.construction_vehicle_file = "W8.LOD";
}

// A crown 3.6 x 2.4 m whose 300 mm slab deepens to 500 mm at its fillets,
// under 0.4 m of fill.
inline void deep_fillet_crown() {
  crown_job();
  vesrel.width = 3.6f;
  vesrel.height = 2.4f;
  vesrel.top_slab_thickness = 300.0f;
  vesrel.fillet_height = 200.0f;
  vesrel.fillet_width = 200.0f;
  vesrel.fill_depth = 0.4f;
}

inline void box_job() {
  crown_job();
  vesint.unit_type = 3;
}

inline void pin_job() {
  crown_job();
  vesint.unit_type = 4;
  vesint.pin_jointed = 1;
  vesint.nodes_legs = 4;
  vesint.nodes_slab = 6;
}

inline void u_job(int alternate) {
  crown_job();
  vesint.unit_type = 2;
  vesint.alternate_unit = alternate;
}

inline float node_x(int i) { return qvdatas.node_xy(1, i); }
inline float node_y(int i) { return qvdatas.node_xy(2, i); }

}  // namespace vk::test
