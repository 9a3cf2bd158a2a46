// The order of the loadings of the engine deck.  The deck writer writes them
// in this order and the listing reader reads their tables back in this
// order; neither checks titles, so this table is the one place where the
// order and the count are decided.
#pragma once

#include <algorithm>
#include <vector>

namespace vk {

enum class LoadingBlock {
  dead_load,            // unit case: self weight
  unit_top,             // unit case: unit load on top
  unit_triangle_left,   // unit case: triangle on the left leg
  unit_rectangle_left,  // unit case: rectangle on the left leg
  t44,                  // three vehicle positions each
  w80,
  hlp,
  transportation,  // one loading
  test_group,      // ten groups
  construction,    // per fill step: three positions, twice with the standard pair
  m1600,           // three positions each, with the lane load
  s1600,
  earth_service,  // horizontal earth pressure in service
  earth_step,     // one per construction fill step
  traffic_t44,
  traffic_hlp,
  traffic_m1600,
  traffic_s1600,
  traffic_step,  // one per construction fill step
  unit_segment,  // ten unit pressures on tenths of the left leg
  user2,         // three positions each
  user3,
  table_g4,
  a160,
  traffic_w80,
  traffic_a160,
};

struct LoadingSlot {
  LoadingBlock block;
  // Position 1..3 for vehicles; group or segment 1..10; otherwise 1.
  int index = 1;
  // Construction, earth and traffic steps: layers of fill in place (0..n);
  // the fill over the unit is ConstructionPlan::stage_depth of them.
  int fill_layers = 0;
  // Construction: 1 the construction vehicle, 2 the second vehicle of the
  // standard pair.
  int pass = 0;
};

// Construction loadings of a job: on when the construction value of the
// basic load cases is positive; the value 1.0 asks for the standard pair of
// vehicles; a negative layer count skips the stage without fill.
struct ConstructionPlan {
  bool on = false;
  int layers = 0;  // signed, as the job holds it
  bool standard_pair = false;

  int layer_count() const { return layers < 0 ? -layers : layers; }
  int first_vehicle_layer() const { return layers < 0 ? 1 : 0; }
  // The stages the run forms, stage L with L - 1 layers in place: 1 to
  // |n| + 1, from 2 when the count is negative, at most the six that the
  // stage chooser and the stage checks hold.
  int first_stage() const { return first_vehicle_layer() + 1; }
  int last_stage() const { return std::min(layer_count() + 1, 6); }
  // The fill over the unit at the stage with fill_layers layers in place,
  // of a job under the given full depth: each layer a share of it.  Stage
  // titles, profiles, impact factors and the stage cases all take it.
  float stage_depth(int fill_layers, float full_depth) const {
    return static_cast<float>(fill_layers) * (full_depth / static_cast<float>(std::max(layer_count(), 1)));
  }
};

ConstructionPlan construction_plan();  // from the job records

std::vector<LoadingSlot> engine_listing_order(const ConstructionPlan& plan);

// Profile column of an earth or traffic pressure loading (1..7, 1..12).
int earth_profile_column(const LoadingSlot& slot);
int traffic_profile_column(const LoadingSlot& slot);

}  // namespace vk
