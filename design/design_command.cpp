/*
 * Runs one design check on the job and ends with its sheet drawn from the envelope case, either
 * through a dialog session or silently. The design overloads converge on the one that takes road
 * steps, which hands a dialog run to attended and otherwise calls form_check_envelope and then
 * draw_sheet. Both routes set the analysis type, run the road and test the sections against the
 * model, in that order, before an envelope is used. The shared job records carry the shear options
 * from the dialog to the sheet.
 */
#include "design/design_command.hpp"

#include <algorithm>
#include <string>

#include "base/array1.hpp"
#include "base/ftext.hpp"
#include "design/check_session.hpp"
#include "design/page.hpp"
#include "design/report/report_viewers.hpp"
#include "design/sections.hpp"
#include "design/sheets.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "job/workfile.hpp"
#include "results/choosers.hpp"
#include "results/envelopes.hpp"
#include "shell/analysis_type.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

const char* check_name(DesignCheck check) {
  switch (check) {
    case DesignCheck::bending: return "Bending check";
    case DesignCheck::shear: return "Shear check";
    case DesignCheck::crack_width: return "Crack Width check";
    // Stands for reo_stress; design refuses numbers outside 1 to 4 before a check gets here.
    default: return "Reo Stress check";
  }
}

// Bending and shear give the same kind, so both ask envelope_sel_all_dia for the same selection;
// the two service checks have one each.
int check_kind(DesignCheck check) {
  return check == DesignCheck::crack_width   ? check_crack_width
         : check == DesignCheck::reo_stress  ? check_reinforcement_stress
                                       : check_bending_shear;
}

bool service_check(DesignCheck check) { return check == DesignCheck::crack_width || check == DesignCheck::reo_stress; }

// The road of a check whose sheet is titled "Design".
RoadSteps titled(RoadSteps steps) {
  steps.read_caption = "Design";
  return steps;
}

// The check's sheet of local case 15 (bending may choose the bars); its
// rows.
int draw_sheet(DesignCheck check, int bending_mode) {
  const Ftext<30> title("Design");
  const Ftext<40> extra;
  switch (check) {
    case DesignCheck::bending: return drawbendingdesign(envelope_case, title, extra, bending_mode);
    // The shear options are read from the job records at each drawing, so a redraw uses their
    // current values.
    case DesignCheck::shear: return drawsheardesign(envelope_case, title, extra, vesint.shear_code, vesint.beta_option);
    // Crack width and reinforcement stress share one drawing routine; the last argument, 1 or 2,
    // tells them apart.
    case DesignCheck::crack_width: return drawcrackstressdesign(envelope_case, title, extra, 1);
    default: return drawcrackstressdesign(envelope_case, title, extra, 2);
  }
}

// Each early return hands back the default outcome: nothing drawn, 0 sections.
DesignOutcome attended(DesignCheck check, Attendance how, const RoadSteps& steps) {
  DesignOutcome outcome;
  const bool service = service_check(check);
  if (!setanalysisflag(service ? 1 : 0)) return outcome;
  if (check == DesignCheck::shear && how == Attendance::person) {
    int ok = 0;
    selectshearcode(ok);
    if (ok == 0) return outcome;
    // Saved before the road runs, because the road re-reads the job from the work file and would
    // otherwise lose the options just chosen.
    baslodsave();
  }
  if (!analysis_road(titled(steps)) || !design_sections_fit_model()) return outcome;
  // The one-of-n choice of each check, kept for the run.
  static int positions[static_cast<int>(DesignCheck::reo_stress) + 1] = {1, 1, 1, 1, 1};
  CheckSession s;
  s.check = static_cast<int>(check);
  s.first = service ? first_service_envelope : 1;
  s.set_kind = check_kind(check);
  s.envelope_title = std::string("in the ") + check_name(check);
  s.set_title = std::string("Select combinations to include in the ") + check_name(check);
  // Indexed directly by the check's number, hence five elements for numbers up to 4.
  s.position = &positions[static_cast<int>(check)];
  // -1 means no sheet was drawn. A sheet with no sections sets 0, which gives drawn true and
  // sections 0; a session left before any sheet gives drawn false and sections 0.
  int rows = -1;
  // Captures rows by reference, so each redraw overwrites the count.
  s.sheet = [&](bool auto_select) { return rows = draw_sheet(check, auto_select ? 1 : 0); };
  s.auto_by_sheet = check == DesignCheck::bending;
  switch (check) {
    case DesignCheck::bending: s.view_report = viewbending; break;
    case DesignCheck::shear:
      s.view_report = viewshear;
      s.viewer_on_4 = true;
      s.shear_options = true;
      break;
    case DesignCheck::crack_width: s.view_report = viewcrackwidth; break;
    default: s.view_report = viewreostress; break;
  }
  const CheckEnd end = run_check_session(s, how);
  outcome.drawn = rows >= 0;
  outcome.sections = std::max(rows, 0);
  (void)end;
  return outcome;
}

}  // namespace

bool form_check_envelope(DesignCheck check, const RoadSteps& steps, CaseFlags& flags, CaseFactors& factors,
                         int& vehicle_flag, Ftext<180>& caption) {
  const bool service = service_check(check);
  // The road re-reads the job from the work file: the type must be there.
  if (!setanalysisflag(service ? 1 : 0)) return false;
  const int first = service ? first_service_envelope : 1;
  const int kind = check_kind(check);
  if (!analysis_road(titled(steps)) || !design_sections_fit_model()) return false;
  int n = 0, ok = 0;
  Array1<int, 70> chosen;
  envelope_sel_all_dia(n, ok, chosen, kind);
  if (ok == 0) return false;
  const EnvelopeSelection selection = selection_of(chosen, n);
  if (!check_envelope_takes_loads(first, choice_all, selection)) return false;
  // ok is reused here: it held the selection's answer and now takes the result of forming the
  // envelope.
  ultimates(ok, flags, factors, in_service_layer, vehicle_flag, title_design, caption, first, choice_all, envelope_case,
            selection);
  return ok != 0;
}

bool form_check_envelope(DesignCheck check) {
  CaseFlags flags;
  CaseFactors factors;
  int vehicle_flag = 0;
  Ftext<180> caption;
  return form_check_envelope(check, program_road_steps(), flags, factors, vehicle_flag, caption);
}

DesignOutcome design(int check, int silent) { return design(check, silent, program_road_steps()); }
DesignOutcome design(DesignCheck check, int silent) { return design(static_cast<int>(check), silent); }

DesignOutcome design_auto_bars(const RoadSteps& steps) { return attended(DesignCheck::bending, Attendance::auto_bars, steps); }

DesignOutcome design(int number, int silent, const RoadSteps& steps) {
  DesignOutcome outcome;
  // Tested before the cast, since attended indexes its array of positions with this number; 0 or 5
  // returns with nothing drawn.
  if (number < static_cast<int>(DesignCheck::bending) || number > static_cast<int>(DesignCheck::reo_stress))
    return outcome;
  const DesignCheck check = static_cast<DesignCheck>(number);
  if (silent != 1) return attended(check, Attendance::person, steps);
  CaseFlags flags;
  CaseFactors factors;
  int vehicle_flag = 0;
  Ftext<180> caption;
  if (!form_check_envelope(check, steps, flags, factors, vehicle_flag, caption)) return outcome;

  // Started only once the envelope is formed, so a refused run returns before any drawing begins.
  startdrawing();
  // Mode 0 draws the bending sheet without the automatic choice of bars.
  outcome.sections = draw_sheet(check, 0);
  placecombinrep(&flags(1), &factors(1), vehicle_flag, 25, caption, choice_all);
  outcome.drawn = true;
  return outcome;
}

}  // namespace vk
