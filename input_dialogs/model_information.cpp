/*
 * Sets the choices that shape the whole model: design standard, load distribution, design type,
 * unit type, left leg pressure and sway. The read-back stores the choices at once, then checks
 * that a changed unit still fits the node limits and takes the unit back if it does not. Node
 * total and shape are recorded before the dialog opens, because the steps after OK compare the old
 * model with the new one to bring sections and numbering into line. The job is saved last, once
 * the model is consistent again.
 */
#include "input_dialogs/model_information.hpp"

#include <algorithm>
#include <cmath>

#include "input_dialogs/cycle.hpp"
#include "input_dialogs/node_limits.hpp"
#include "job/ranges.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/vesnum.hpp"

namespace vk {

namespace {

constexpr std::string_view kTitle = "Model Information";

void fill(DialogRows& r) {
  const Vesint& I = vesint;
  r.text(1, "Design Standard", row_type::column_group_box);
  r.choice(2, "AS1597.2 (2013)", I.design_standard == 2, row_type::column_radio);
  r.choice(3, "AUSTROADS 1992", I.design_standard == 1, row_type::column_radio);
  // The own code has no visible choice: its row carries the job's 3.
  r.choice(4, "", I.design_standard == 3, row_type::column_radio);
  r.text(5, "Live Load Distribution", row_type::column_group_box);
  r.choice(6, "Code (pyramids)", I.ll_distribution == 1, row_type::column_radio);
  r.choice(7, "Boussinesq", I.ll_distribution == 2, row_type::column_radio);
  r.text(8, "Type of Design", row_type::column_group_box);
  r.choice(9, "Single Unit", I.design_type == 1, row_type::column_radio);
  r.choice(10, "External Unit", I.design_type == 2, row_type::column_radio);
  r.choice(11, "Internal Unit", I.design_type == 3, row_type::column_radio);
  r.choice(12, "All of the above", I.design_type == 4, row_type::column_radio);
  r.text(13, "Type of Unit", row_type::column_group_box);
  r.choice(14, "Crown Unit", I.unit() == UnitType::crown, row_type::column_radio);
  // Crown+Base and U + Top Slab are the same unit type; only alternate_unit, 1 or 0, tells them
  // apart.
  r.choice(15, "Crown+Base", I.unit() == UnitType::u && I.alternate_unit == 1, row_type::column_radio);
  r.choice(16, "U + Top Slab", I.unit() == UnitType::u && I.alternate_unit == 0, row_type::column_radio);
  r.choice(17, "Complete Box", I.unit() == UnitType::box, row_type::column_radio);
  r.choice(18, "Pin-jointed Box", I.unit() == UnitType::pin_jointed_box, row_type::column_radio);
  // Rounded rather than cut off, so a fraction held slightly below a whole percent does not show
  // one percent less.
  r.integer(19, "% horizontal pressure applied to left leg",
            static_cast<int>(std::lround(100.0f * vesrel.earth_pressure_factor(1))), row_type::field);
  r.text(20, "~", row_type::note);
  r.text(21, "The left leg earth pressure factor only", row_type::note);
  r.text(22, "applies for single units permitted to sway", row_type::note);
  r.text(23, "~", row_type::note);
  // The tick is the reverse of the stored flag: ticked means sway_restrained is 0.
  r.choice(24, "Unit is permitted to sway", vesnum.sway_restrained == 0, row_type::check_box);
  r.text(25, "OK", row_type::third_button);
  r.text(26, "Cancel", row_type::third_button);
}

// The radio choices in their order, each stored at once.
void store_choices(const ReadBack& b) {
  Vesint& I = vesint;
  if (b.on(2)) I.design_standard = 2;
  if (b.on(3)) I.design_standard = 1;
  // The hidden own-code row keeps its "1" whatever is picked: it counts
  // only when neither visible standard is on, so a job holding 3 can be
  // moved to a visible standard.
  if (b.on(4) && !b.on(2) && !b.on(3)) I.design_standard = 3;
  // Rows 9 to 12 map to design types 1 to 4, so Internal Unit in row 11 gives k = 2 and type 3.
  for (int k = 0; k < 4; ++k)
    if (b.on(9 + k)) I.design_type = 1 + k;
  if (b.on(6)) I.ll_distribution = 1;
  if (b.on(7)) I.ll_distribution = 2;
  if (b.on(14)) I.set_unit(UnitType::crown);
  if (b.on(15)) {
    I.set_unit(UnitType::u);
    I.alternate_unit = 1;
  } else {
    // Every unit other than Crown+Base resets the flag, so a 1 left from an earlier choice cannot
    // turn U + Top Slab back into Crown+Base.
    I.alternate_unit = 0;
  }
  if (b.on(16)) I.set_unit(UnitType::u);
  if (b.on(17)) I.set_unit(UnitType::box);
  if (b.on(18)) I.set_unit(UnitType::pin_jointed_box);
  vesnum.sway_restrained = b.on(24) ? 0 : 1;
}

}  // namespace

void getgeneral() {
  // Taken outside the read-back, so they describe the model as it was when the dialog opened,
  // however many passes follow.
  const long long total_before = numbered_node_total();
  const ModelShape shape_before = model_shape();
  InputCycle cycle(
      {.title = kTitle, .width = 180, .rows = 27, .default_type = "", .cancel_row = 26, .table = RowTable::panels});
  const auto accepted = cycle.run(fill, [](ReadBack& b, int) {
    // Marks the analysis in every read-back, whether or not a value changed.
    mustanal();
    // Unlike the totals above, these are taken anew in each pass, so a refused unit falls back to
    // the one held just before that pass.
    const int unit_before = vesint.unit_type, alternate_before = vesint.alternate_unit;
    const int base_nodes_before = vesint.nodes_base;
    store_choices(b);
    // Both values are compared because a move between Crown+Base and U + Top Slab leaves unit_type
    // the same.
    const bool unit_changed = vesint.unit_type != unit_before || vesint.alternate_unit != alternate_before;
    // A unit that now stands on a base slab starts with a base fine enough
    // for its design; one that already had a base keeps a finer one.
    if (unit_changed && has_base_slab(vesint.unit()))
      vesint.nodes_base = has_base_slab(unit_type_of(unit_before)) ? std::max(base_nodes_before, fine_base_nodes)
                                                                   : fine_base_nodes;
    // Checked after the base nodes are set, so the new base is counted. A refusal restores the
    // unit, its variant and the base nodes together and fails the pass; the standard, load
    // distribution, design type and sway just stored stay.
    if (unit_changed && !model_nodes_fit(kTitle)) {
      vesint.unit_type = unit_before;
      vesint.alternate_unit = alternate_before;
      vesint.nodes_base = base_nodes_before;
      b.fail();
    }
    const FieldRange& r = field_range("vesrel.earth_pressure_factor(1)");
    // Shown and typed as a percentage, stored as a fraction.
    int percent = 0;
    // The limits are kept as fractions and scaled to match the typed percentage: a limit of 0.5
    // would be checked as 50. The factor is written only when the number is accepted, so the 0
    // that percent starts from never reaches the record.
    if (b.integer(19, percent, static_cast<int>(std::lround(100.0 * r.lo)), static_cast<int>(std::lround(100.0 * r.hi))))
      vesrel.earth_pressure_factor(1) = static_cast<float>(percent) * 0.01f;
  });
  if (!accepted) return;
  // The total is counted again for the accepted unit, and the old total tells how far the earlier
  // sections reached.
  clear_sections_beyond(numbered_node_total(), total_before);
  renumber_model();
  sections_follow_shape(shape_before);
  baslodsave();
}

}  // namespace vk
