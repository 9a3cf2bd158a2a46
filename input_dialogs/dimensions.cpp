#include "input_dialogs/dimensions.hpp"

#include <array>
#include <cmath>

#include "input_dialogs/cycle.hpp"
#include "input_dialogs/node_limits.hpp"
#include "input_dialogs/reinforcement.hpp"
#include "job/workfile.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

bool legs_with_fillet(UnitType t) { return t == UnitType::crown || t == UnitType::u; }

std::array<float, 8> thicknesses() {
  const Vesrel& r = vesrel;
  return {r.leg_thickness_top,  r.leg_thickness_bottom, r.top_slab_thickness, r.base_slab_thickness,
          r.fillet_height,      r.fillet_width,         r.haunch_height,      r.haunch_width};
}

const char* leg_prompt(UnitType t, int alternate) {
  if (t == UnitType::crown || (t == UnitType::u && alternate != 0)) return "Leg thickness at bottom (mm)";
  if (t == UnitType::u) return "Leg thickness at top (mm)";
  return "Leg thickness (mm)";
}

const char* slab_prompt(UnitType t, int alternate) {
  if (t == UnitType::u) return alternate != 0 ? "Top slab thickness(mm)" : "Base slab thickness (mm)";
  if (t == UnitType::box) return "Top and bottom slab thickness (mm)";
  return "Top slab thickness (mm)";
}

void fill(DialogRows& r) {
  const UnitType t = vesint.unit();
  const int alt = vesint.alternate_unit;
  r.real(1, "Height (base to u/s) (m)", vesrel.height);
  r.real(2, "Width between fillets (m)", vesrel.width);
  r.real(3, "Length (transverse to traffic) (m)", vesrel.unit_length);
  r.text(4, "Dummy", row_type::spacer);
  if (legs_with_fillet(t)) r.real(5, "Leg thickness at fillet (mm)", vesrel.leg_thickness_top);
  r.real(6, leg_prompt(t, alt), vesrel.leg_thickness_bottom);
  r.text(7, "Dummy", row_type::spacer);
  r.real(8, slab_prompt(t, alt), vesrel.top_slab_thickness);
  if (t == UnitType::u)
    r.real(9, alt != 0 ? "Base slab thickness (mm)" : "Drop-on slab thickness (mm)", vesrel.base_slab_thickness);
  r.text(10, "Dummy", row_type::spacer);
  r.real(11, "Fillet height (mm)", vesrel.fillet_height);
  r.real(12, "Fillet width (mm)", vesrel.fillet_width);
  r.text(13, "Dummy", row_type::spacer);
  r.real(14, "Leg haunch height (mm)", vesrel.haunch_height);
  r.real(15, "Leg haunch width (mm)", vesrel.haunch_width);
  r.text(16, "OK", row_type::third_button);
  r.text(17, "Cancel", row_type::third_button);
}

// Rows that are not shown are not read: their fields keep their values.
// Fillets narrower than the opening and a leg haunch each put nodes on the
// model: dimensions that would take it past the node limit are refused and
// put back as they were.
void read_back(ReadBack& b, int) {
  const UnitType t = vesint.unit();
  const Vesrel kept = vesrel;
  const long long total_before = numbered_node_total();
  b.real(1, vesrel.height, "vesrel.height");
  b.real(2, vesrel.width, "vesrel.width");
  b.real(3, vesrel.unit_length, "vesrel.unit_length");
  if (legs_with_fillet(t)) b.real(5, vesrel.leg_thickness_top, "vesrel.leg_thickness_top");
  b.real(6, vesrel.leg_thickness_bottom, "vesrel.leg_thickness_bottom");
  b.real(8, vesrel.top_slab_thickness, "vesrel.top_slab_thickness");
  if (t == UnitType::u) b.real(9, vesrel.base_slab_thickness, "vesrel.base_slab_thickness");
  b.real(11, vesrel.fillet_height, "vesrel.fillet_height");
  b.real(12, vesrel.fillet_width, "vesrel.fillet_width");
  b.real(14, vesrel.haunch_height, "vesrel.haunch_height");
  b.real(15, vesrel.haunch_width, "vesrel.haunch_width");
  if (numbered_node_total() > total_before && !model_nodes_fit("Veskaro unit dimensions")) {
    vesrel = kept;
    b.fail();
  }
}

// Every main-bar count, both faces of all 200 slots, times the ratio of
// the lengths, to the nearest integer (halves away from zero).
void rescale_bar_counts(float ratio) {
  for (int& n : vesint.bar_count) n = static_cast<int>(std::lround(static_cast<float>(n) * ratio));
}

}  // namespace

void getgeometry() {
  // Remembered when the dialog opens: a length or thickness accepted in a
  // pass where another row failed is still a change.
  const float length_before = vesrel.unit_length;
  const std::array<float, 8> before = thicknesses();
  const ModelShape shape_before = model_shape();
  InputCycle cycle({.title = "Veskaro unit dimensions", .width = 160, .rows = 20, .compare = 17, .cancel_row = 17});
  if (!cycle.run(fill, read_back)) return;

  if (std::fabs(vesrel.unit_length - length_before) > 0.1f && length_before > 0.0f) {
    infomessage("WARNING - Length of unit has changed", "The number of reinforcing bars has been modified");
    rescale_bar_counts(vesrel.unit_length / length_before);
  }
  vesrel.leg_thickness = vesrel.leg_thickness_bottom;
  const std::array<float, 8> after = thicknesses();
  for (std::size_t k = 0; k < after.size(); ++k)
    if (after[k] > before[k]) {
      dimensionchanged();
      break;
    }
  cycle.mark_if_changed();
  // The fillets decide whether the model has fillet nodes.
  renumber_model();
  sections_follow_shape(shape_before);
  baslodsave();
}

void dimensionchanged() {
  const int option = show_rows({.title = "Dimension change notification", .width = 146, .rows = 16,
                                .default_type = row_type::note},
                               [](DialogRows& r) {
                                 r.text(1, "You have increased one or more of the");
                                 r.text(2, "member thicknesses which may reduce");
                                 r.text(3, "the amount of reinforcement needed.");
                                 r.text(4, "~");
                                 r.text(5, "Normally the automatic bar selection");
                                 r.text(6, "functions cannot reduce the bar areas,");
                                 r.text(7, "only increase them.");
                                 r.text(8, "~");
                                 r.text(9, "Click <Re-set main reinforcement> to");
                                 r.text(10, "re-specify the reinforcement with the");
                                 r.text(11, "auto-adjust function modified to increase");
                                 r.text(12, "or reduce the numbers of bars.");
                                 r.text(13, "~");
                                 r.text(14, "Re-set main reinforcement", row_type::margin_button);
                                 r.answer(14) = "15";
                                 r.text(15, "OK", row_type::small_button);
                               });
  if (option == 14) inputbardiam(1);
}

}  // namespace vk
