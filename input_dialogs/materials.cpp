/*
 * Two dialogs edit the design values held in the shared job records, each through an input cycle
 * with one function that fills the rows and another that reads them back. Row numbers tie the two
 * functions together, so a row must keep its number in both. The read-back writes straight into
 * the records, which is why each dialog needs a way to undo on Cancel: the materials come back
 * from the work file, while the capacity factors are restored from copies taken at the start.
 */
#include "input_dialogs/materials.hpp"

#include "input_dialogs/cycle.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

// Used by both the fill and the read-back, so that row 2 is read only when it was shown.
bool on_subgrade() { return vesint.unit() == UnitType::u || vesint.unit() == UnitType::box; }

}  // namespace

void getmaterial() {
  InputCycle cycle({.title = "Material properties", .width = 170, .rows = 13, .compare = 12, .cancel_row = 13});
  const auto accepted = cycle.run(
      [](DialogRows& r) {
        r.real(1, "Density of concrete (kN/m3)", vesrel.concrete_density);
        if (on_subgrade()) r.real(2, "Coeff. of subgrade reaction (kPa/mm)", vesrel.subgrade_modulus);
        r.text(3, "dummy", row_type::spacer);
        r.real(4, "Concrete grade (MPa)", vesint.concrete_grade);
        r.real(5, "Cover to reinforcement (mm)", vesint.cover);
        // The cover of the legs' faces; the cover above serves the slabs.
        r.real(6, "Cover in leg (mm)", vesrel.leg_cover);
        r.real(7, "Reinforcement grade (MPa)", vesint.steel_grade);
        r.real(8, "Minimum steel area (mm2/m)", vesint.min_steel_area);
        r.real(10, "Maximum steel stress (MPa)", vesrel.max_steel_stress);
        r.real(11, "Maximum crack width (mm)", vesrel.max_crack_width);
        r.text(12, "OK", row_type::foot_third_button);
        r.text(13, "Cancel", row_type::foot_third_button);
      },
      [](ReadBack& b, int) {
        b.real(1, vesrel.concrete_density, "vesrel.concrete_density");
        if (on_subgrade()) b.real(2, vesrel.subgrade_modulus, "vesrel.subgrade_modulus");
        b.real(4, vesint.concrete_grade, "vesint.concrete_grade");
        b.real(5, vesint.cover, "vesint.cover");
        b.real(6, vesrel.leg_cover, "vesrel.leg_cover");
        b.real(7, vesint.steel_grade, "vesint.steel_grade");
        b.real(8, vesint.min_steel_area, "vesint.min_steel_area");
        b.real(10, vesrel.max_steel_stress, "vesrel.max_steel_stress");
        b.real(11, vesrel.max_crack_width, "vesrel.max_crack_width");
      });
  // Nothing is saved after Cancel, and the cycle has already put the records back from the work
  // file.
  if (!accepted) return;
  cycle.mark_if_changed();
  baslodsave();
}

void getfactors() {
  // Taken before the cycle runs, since the read-back overwrites the factors in place.
  const float moment_before = vesrel.phi_moment;
  const auto shear_before = vesrel.phi_shear;
  // Cancel does not read the work file here, so the copies above are the only way back.
  InputCycle cycle({.title = "Capacity reduction factors", .width = 150, .rows = 7, .compare = 7, .cancel_row = 7,
                    .cancel_reads_work_file = false});
  const auto accepted = cycle.run(
      [](DialogRows& r) {
        r.real(1, "Moment", vesrel.phi_moment);
        r.real(2, "Shear - AS3600 Cl 8.2.7", vesrel.phi_shear(1));
        r.real(3, "Shear - AS1597.2(1996)", vesrel.phi_shear(2));
        r.real(4, "Shear - AS1597.2(2013)AppH", vesrel.phi_shear(3));
        r.real(5, "Shear - AASHTO LRFD", vesrel.phi_shear(4));
        r.text(6, "OK", row_type::third_button);
        r.text(7, "Cancel", row_type::third_button);
      },
      [](ReadBack& b, int) {
        // Each factor is stored as soon as it is accepted, whatever becomes of the others. If the
        // moment factor is changed and a shear factor is then refused, the new moment factor is
        // already in the record when the dialog shows again.
        b.real(1, vesrel.phi_moment, "vesrel.phi_moment");
        b.real(2, vesrel.phi_shear(1), "vesrel.phi_shear(1)");
        b.real(3, vesrel.phi_shear(2), "vesrel.phi_shear(2)");
        b.real(4, vesrel.phi_shear(3), "vesrel.phi_shear(3)");
        b.real(5, vesrel.phi_shear(4), "vesrel.phi_shear(4)");
      });
  if (!accepted) {
    // Values accepted in a failed pass would otherwise reach the work file
    // through the save the menu command makes after this dialog.
    vesrel.phi_moment = moment_before;
    vesrel.phi_shear = shear_before;
    return;
  }
  // Reached only after OK. The job is left unsaved here, so a new caller has to save it as the
  // menu command does.
  cycle.mark_if_changed();
}

}  // namespace vk
