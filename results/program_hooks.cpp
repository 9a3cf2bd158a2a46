#include "results/program_hooks.hpp"

#include "job/workfile.hpp"
#include "model/critilocset.hpp"
#include "model/setnum.hpp"
#include "results/envelope_preselect.hpp"
#include "shell/analysis_type.hpp"

namespace vk {

void install_program_hooks() {
  JobHooks h;
  // Reading a job numbers its model silently: a model that cannot be
  // numbered is said once, by the model build that needs it.
  h.number_model = [](int& unit_type) { return model_limits_problem().empty() && setnum(unit_type); };
  h.place_critical_sections = [] { critilocset(); };
  h.clear_envelope_selections = [](EnvelopeSets& sets) { zeroions(sets); };
  h.preset_envelope_selections = [](EnvelopeSets& sets, int rail_flag) { return presetions(sets, rail_flag); };
  set_job_hooks(h);
  set_job_save_hook([] { return baslodsave(); });
}

}  // namespace vk
