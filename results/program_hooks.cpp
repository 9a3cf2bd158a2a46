#include "results/program_hooks.hpp"

#include "job/workfile.hpp"
#include "model/critilocset.hpp"
#include "model/setnum.hpp"
#include "results/envelope_preselect.hpp"

namespace vk {

void install_program_hooks() {
  JobHooks h;
  h.number_model = [](int& unit_type) { return setnum(unit_type); };
  h.place_critical_sections = [] { critilocset(); };
  h.clear_envelope_selections = [](EnvelopeSets& sets) { zeroions(sets); };
  h.preset_envelope_selections = [](EnvelopeSets& sets, int rail_flag) { return presetions(sets, rail_flag); };
  set_job_hooks(h);
}

}  // namespace vk
