#include "results/program_hooks.hpp"

#include "job/engine_hooks.hpp"
#include "job/files.hpp"
#include "job/job_commands.hpp"
#include "job/settings.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "model/critilocset.hpp"
#include "model/setnum.hpp"
#include "results/envelope_defaults.hpp"
#include "results/envelope_preselect.hpp"
#include "shell/hooks.hpp"

namespace vk {

void install_program_hooks() {
  JobHooks h;
  // Reading a job numbers its model silently: a model that cannot be
  // numbered is said once, by the model build that needs it.
  h.number_model = [](int& unit_type) { return model_limits_problem().empty() && setnum(unit_type); };
  h.place_critical_sections = [] { critilocset(); };
  h.clear_envelope_selections = [](EnvelopeSets& sets) { zeroions(sets); };
  h.preset_envelope_selections = [](EnvelopeSets& sets, int rail_flag) { return presetions(sets, rail_flag); };
  h.load_default_envelopes = [] { enveldefault(7); };
  set_job_hooks(h);

  ShellHooks s;
  s.save_job = [] { return baslodsave(); };
  s.redraw_main_screen = [] { drawveskaro(); };
  s.choose_print_colour = [] { return allpensblack(); };
  s.draw_input_printout = [] { printinput(); };
  s.kind_path = [](std::string_view name, int kind) { return vk::kind_path(name, kind); };
  s.readbmt = [](std::string_view name, int& count, std::vector<std::array<float, 8>>& headers) {
    readbmt(name, count, headers);
  };
  set_shell_hooks(s);

  install_engine_hooks();
}

}  // namespace vk
