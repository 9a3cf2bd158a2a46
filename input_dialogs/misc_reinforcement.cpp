/*
 * Edits the lap length, the distribution and fillet bars and a bar cut-off in the job record.
 * Spacings and lengths are typed into fields, while the two diameters are buttons that open a
 * separate selection and then return to the dialog. The work file is written only on OK, so until
 * then it still holds the values that Cancel brings back.
 */
#include "input_dialogs/misc_reinforcement.hpp"

#include "input_dialogs/cycle.hpp"
#include "input_dialogs/reinforcement.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"

namespace vk {

void inputdistrib() {
  // No copy of the answers is compared: every OK marks the analysis.
  InputCycle cycle({.title = "Miscellaneous Reo", .width = 150, .rows = 9, .default_type = "", .cancel_row = 8});
  for (;;) {
    const auto option = cycle.run(
        [](DialogRows& r) {
          r.real(1, "Minimum Lap Length (mm)", vesint.min_lap_length, row_type::field);
          r.real(2, "Distribution Bar diameter", vesint.distribution_bar_diameter, row_type::wide_value_button);
          r.real(3, "Distribution Bar Spacing (mm)", vesint.distribution_bar_spacing, row_type::field);
          r.real(4, "Fillet Bar diameter", vesint.fillet_bar_diameter, row_type::wide_value_button);
          r.real(5, "Fillet Bar Spacing (mm)", vesint.fillet_bar_spacing, row_type::field);
          r.real(6, "Bar C3 cut-off (fraction of span)", vesint.bar_cutoff, row_type::field);
          r.text(7, "OK", row_type::small_button);
          r.text(8, "Cancel", row_type::small_button);
        },
        [](ReadBack& b, int) {
          // Rows 2 and 4 are left out because they are buttons; their values change only through
          // selectdiameter below.
          b.real(1, vesint.min_lap_length, "vesint.min_lap_length");
          b.real(3, vesint.distribution_bar_spacing, "vesint.distribution_bar_spacing");
          b.real(5, vesint.fillet_bar_spacing, "vesint.fillet_bar_spacing");
          b.real(6, vesint.bar_cutoff, "vesint.bar_cutoff");
        });
    if (!option) return;
    if (*option == 2 || *option == 4) {
      float& diameter = *option == 2 ? vesint.distribution_bar_diameter : vesint.fillet_bar_diameter;
      // The selection works on a copy, so the record changes only when it ends with ok at 1. Even
      // then the new diameter is not final: a later Cancel undoes it.
      float chosen = diameter;
      int ok = 0;
      selectdiameter(chosen, ok);
      if (ok == 1) diameter = chosen;
      continue;
    }
    baslodsave();
    mustanal();
    return;
  }
}

}  // namespace vk
