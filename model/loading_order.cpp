/*
 * Reads the job's construction settings into a plan, expands a plan into the sequence of deck
 * loadings, and maps a pressure loading to its profile column. The sequence depends on the plan
 * alone, so callers agree on it only with equal plans.
 */
#include "model/loading_order.hpp"

#include "records/job.hpp"

namespace vk {

ConstructionPlan construction_plan() {
  ConstructionPlan p;
  // One value is both switch and selector: 0 is off, 0.5 is on with one vehicle, 1.0 is on with
  // the pair.
  const float code = vesrel.construction_layer_thickness();
  p.on = code > 0.0f;
  p.layers = vesint.construction_layers;
  p.standard_pair = code == 1.0f;
  return p;
}

std::vector<LoadingSlot> engine_listing_order(const ConstructionPlan& plan) {
  std::vector<LoadingSlot> out;
  auto one = [&](LoadingBlock b) { out.push_back({b, 1, 0, 0}); };
  auto many = [&](LoadingBlock b, int count) {
    for (int k = 1; k <= count; ++k) out.push_back({b, k, 0, 0});
  };
  one(LoadingBlock::dead_load);
  one(LoadingBlock::unit_top);
  one(LoadingBlock::unit_triangle_left);
  one(LoadingBlock::unit_rectangle_left);
  many(LoadingBlock::t44, 3);
  many(LoadingBlock::w80, 3);
  many(LoadingBlock::hlp, 3);
  one(LoadingBlock::transportation);
  many(LoadingBlock::test_group, 10);
  const int n = plan.layer_count();
  if (plan.on) {
    // Two layers with the pair add 3 x 2 x 3 = 18 loadings here; a count of -2 starts at one layer
    // and adds 12.
    for (int layers = plan.first_vehicle_layer(); layers <= n; ++layers)
      for (int pass = 1; pass <= (plan.standard_pair ? 2 : 1); ++pass)
        for (int pos = 1; pos <= 3; ++pos) out.push_back({LoadingBlock::construction, pos, layers, pass});
  }
  many(LoadingBlock::m1600, 3);
  many(LoadingBlock::s1600, 3);
  one(LoadingBlock::earth_service);
  if (plan.on)
    for (int layers = 0; layers <= n; ++layers) out.push_back({LoadingBlock::earth_step, 1, layers, 0});
  one(LoadingBlock::traffic_t44);
  one(LoadingBlock::traffic_hlp);
  one(LoadingBlock::traffic_m1600);
  one(LoadingBlock::traffic_s1600);
  if (plan.on)
    for (int layers = 0; layers <= n; ++layers) out.push_back({LoadingBlock::traffic_step, 1, layers, 0});
  many(LoadingBlock::unit_segment, 10);
  many(LoadingBlock::user2, 3);
  many(LoadingBlock::user3, 3);
  many(LoadingBlock::table_g4, 3);
  many(LoadingBlock::a160, 3);
  one(LoadingBlock::traffic_w80);
  one(LoadingBlock::traffic_a160);
  return out;
}

// Column 1 is the service profile, so the step without fill takes column 2 and five layers take
// column 7.
int earth_profile_column(const LoadingSlot& slot) {
  return slot.block == LoadingBlock::earth_step ? slot.fill_layers + 2 : 1;
}

// Steps with 0 to 5 layers take columns 5 to 10, between the fixed ones; 0 means the slot has no
// traffic column.
int traffic_profile_column(const LoadingSlot& slot) {
  switch (slot.block) {
    case LoadingBlock::traffic_t44: return 1;
    case LoadingBlock::traffic_hlp: return 2;
    case LoadingBlock::traffic_m1600: return 3;
    case LoadingBlock::traffic_s1600: return 4;
    case LoadingBlock::traffic_step: return slot.fill_layers + 5;
    case LoadingBlock::traffic_w80: return 11;
    case LoadingBlock::traffic_a160: return 12;
    default: return 0;
  }
}

}  // namespace vk
