#include "design/design_command.hpp"

#include "base/array1.hpp"
#include "base/ftext.hpp"
#include "design/page.hpp"
#include "design/sections.hpp"
#include "design/sheets.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/envelopes.hpp"
#include "shell/analysis_type.hpp"
#include "shell/services.hpp"

namespace vk {

DesignOutcome design(int check, int silent) { return design(check, silent, program_road_steps()); }

DesignOutcome design(int check, int silent, const RoadSteps& steps) {
  DesignOutcome outcome;
  if (check < design_bending || check > design_reo_stress) return outcome;
  if (silent != 1) {
    errormessage("Design", "The design dialogs are not in this build");
    return outcome;
  }
  const bool service = check == design_crack_width || check == design_reo_stress;
  // The road re-reads the job from the work file: the type must be there.
  if (!setanalysisflag(service ? 1 : 0)) return outcome;
  const int first = service ? first_service_envelope : 1;
  const int kind = check == design_crack_width    ? check_crack_width
                   : check == design_reo_stress   ? check_reinforcement_stress
                                                  : check_bending_shear;
  if (!analysis_road(steps) || !design_sections_fit_model()) return outcome;

  int n = 0, ok = 0;
  Array1<int, 70> chosen;
  envelope_sel_all_dia(n, ok, chosen, kind);
  if (ok == 0) return outcome;
  CaseFlags flags;
  CaseFactors factors;
  int vehicle_flag = 0;
  Ftext<180> caption;
  ultimates(ok, flags, factors, in_service_layer, vehicle_flag, title_design, caption, first, choice_all, envelope_case,
            selection_of(chosen, n));
  if (ok == 0) return outcome;

  const Ftext<30> title("Design");
  const Ftext<40> extra;
  startdrawing();
  switch (check) {
    case design_bending: outcome.sections = drawbendingdesign(envelope_case, title, extra, 0); break;
    case design_shear:
      outcome.sections = drawsheardesign(envelope_case, title, extra, vesint.shear_code, vesint.beta_option);
      break;
    case design_crack_width: outcome.sections = drawcrackstressdesign(envelope_case, title, extra, 1); break;
    default: outcome.sections = drawcrackstressdesign(envelope_case, title, extra, 2); break;
  }
  placecombinrep(&flags(1), &factors(1), vehicle_flag, 25, caption, choice_all);
  outcome.drawn = true;
  return outcome;
}

}  // namespace vk
