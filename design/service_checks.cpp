#include "design/service_checks.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "base/ftext.hpp"
#include "design/check_services.hpp"
#include "design/check_session.hpp"
#include "design/crack_sheet.hpp"
#include "design/fatigue.hpp"
#include "design/fatigue_sheets.hpp"
#include "design/report/report_viewers.hpp"
#include "design/report/value_store.hpp"
#include "design/sections.hpp"
#include "dialogs/notices.hpp"
#include "job/session.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "results/envelopes.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// The three drivers' own parts of the skeleton.
struct Skeleton {
  int set_kind = 0;
  int check = 0;                // the follow-up menu's check (5, 6, 7)
  std::string envelope_title;   // of the one-of-n envelope dialog
  std::string set_title;        // of the check list
  int* position = nullptr;      // the one-of-n choice, kept from run to run
  std::function<void()> auto_design;
  std::function<void()> view_report;
  bool shear_options = false;
  // Around the choice of the envelope set (the concrete-shear check
  // chooses it as a serviceability check).
  std::function<void()> before_set;
  std::function<void()> after_set;
  // The sheet of case 15; returns its rows.
  std::function<int(const Ftext<30>& title, const Ftext<40>& subtitle)> sheet;
};

// Steps 2 to 9 with a person at the screen (mode 0), or with the
// automatic design picked and then Exit (the road's --auto-bars).
CheckEnd run_attended(const Skeleton& k, Attendance how) {
  if (!VK_CHECK_SERVICE(analysis_road)() || !design_sections_fit_model()) return CheckEnd::ended;
  CheckSession s;
  s.check = k.check;
  s.first = first_service_envelope;
  s.set_kind = k.set_kind;
  s.envelope_title = k.envelope_title;
  s.set_title = k.set_title;
  s.position = k.position;
  s.before_set = k.before_set;
  s.after_set = k.after_set;
  s.sheet = [&k](bool) { return k.sheet(Ftext<30>("Design"), Ftext<40>()); };
  s.auto_design = k.auto_design;
  s.view_report = k.view_report;
  s.shear_options = k.shear_options;
  return run_check_session(s, how);
}

// Steps 2 to 8 of every serviceability check, silently.
CheckEnd run_skeleton(const Skeleton& k) {
  const Ftext<30> title("Design");
  if (!VK_CHECK_SERVICE(analysis_road)() || !design_sections_fit_model()) return CheckEnd::ended;

  // The envelope of the check's stored selection of serviceability
  // envelopes 71-100, formed into local case 15.
  const Ftext<40> subtitle;
  if (k.before_set) k.before_set();
  Array1<int, 30> flags;
  const bool chosen = VK_CHECK_SERVICE(envelope_sel_all_dia)(k.set_kind, flags);
  if (k.after_set) k.after_set();
  if (!chosen) return CheckEnd::ended;
  Array1<int, 100> selection;
  for (int m = 1; m <= 30; ++m) selection(70 + m) = flags(m);
  FormedEnvelope formed;
  if (!VK_CHECK_SERVICE(ultimates)(selection, formed)) {
    startveskaro();
    return CheckEnd::ended;
  }

  startdrawing();
  const int rows = k.sheet(title, subtitle);
  VK_CHECK_SERVICE(placecombinrep)(formed, 25, 3);
  startveskaro();
  return rows > 0 ? CheckEnd::reported : CheckEnd::no_sections;
}

// The fatigue parameters of the traffic kind; false when refused.
// cycles_a: N(A160), or the equivalent cycles per train of a rail job;
// cycles_m: N(M16), or N(300LA).
struct FatigueLimits {
  float range_a160 = 0, range_m16 = 0, range_rail = 0, fc_max = 0;
  float cycles_a = 0, cycles_m = 0;
};
bool fatigue_parameters(int traffic, int mode, FatigueLimits& lim) {
  int ok = 0;
  if (traffic == 1) {
    fatin1(ok, lim.cycles_a, lim.cycles_m, lim.fc_max, lim.range_a160, lim.range_m16, mode);
  } else {
    fatin2(ok, lim.cycles_m, lim.fc_max, lim.range_rail, mode, lim.cycles_a);
    lim.range_a160 = lim.range_m16 = lim.range_rail;
  }
  return ok == 1;
}

// The parameters as the summary report shows them (a rail job's one range
// under both range keys).
void post_fatigue_parameters(const FatigueLimits& lim) {
  putigspn("NoAcycls", lim.cycles_a);
  putigspn("NoMcycls", lim.cycles_m);
  putigspn("FspAfatg", lim.range_a160);
  putigspn("FspMfatg", lim.range_m16);
  putigspn("Fcmax", lim.fc_max);
}

CheckEnd with_rail_impact(int mode, CheckEnd (*driver)(int, int)) {
  if (vesint.rail_flag == 0) return driver(1, mode);
  vesint.half_rail_impact = 1;
  const CheckEnd end = driver(2, mode);
  vesint.half_rail_impact = 0;
  return end;
}

}  // namespace

namespace {

// Modes of the drivers: 0 a person, 1 silent, 2 parameters only, and the
// road's --auto-bars (silent, then the automatic design and Exit).
constexpr int kAutoBars = 3;

CheckEnd run(const Skeleton& k, int mode) {
  if (mode == 0) return run_attended(k, Attendance::person);
  if (mode == kAutoBars) return run_attended(k, Attendance::auto_bars);
  return run_skeleton(k);
}

// The fatigue notice of a fill deeper than 1.0 m, before a person's check.
// A multiple-fill run is judged by its shallowest depth: the notice would
// mislead where the run's shallow depths need the check.
void fatigue_notice(int mode) {
  const float shallowest =
      veslop.multifill_flag == 1 ? std::min(veslop.fill_lowest, veslop.fill_highest) : vesrel.fill_depth;
  if (mode == 0 && shallowest > 1.0f) nofatigueneeded();
}

}  // namespace

CheckEnd highwayfat(int traffic, int mode) {
  // The road re-reads the job from the work file: the type must be there.
  if (!VK_CHECK_SERVICE(setanalysisflag)(1)) return CheckEnd::ended;
  FatigueLimits lim;
  if (!fatigue_parameters(traffic, mode == kAutoBars ? 1 : mode, lim) || mode == 2) return CheckEnd::ended;
  // Only accepted parameters reach the report: the check does not run on
  // refused ones.
  if (vesint.html_mode == 1) post_fatigue_parameters(lim);
  static int position = 1;
  Skeleton k;
  k.set_kind = 4;
  k.check = 5;
  k.envelope_title = "in the Fatigue check (steel/concrete stress)";
  k.set_title = "Select combinations to include in Fatigue check";
  k.position = &position;
  k.sheet = [lim](const Ftext<30>& title, const Ftext<40>& subtitle) {
    return drawfatiguedesign(envelope_case, title, subtitle, lim.fc_max, lim.range_a160, lim.range_m16,
                             lim.range_rail);
  };
  k.auto_design = [lim] { autofatigue(envelope_case, lim.range_a160, lim.range_m16, lim.range_rail); };
  k.view_report = viewfatigue;
  return run(k, mode);
}

CheckEnd highwayfatoo(int traffic, int mode) {
  FatigueLimits lim;
  if (!fatigue_parameters(traffic, mode, lim) || mode == 2) return CheckEnd::ended;
  if (!VK_CHECK_SERVICE(setanalysisflag)(vesint.fatigue_shear_option)) return CheckEnd::ended;
  static int position = 1;
  Skeleton k;
  k.set_kind = 4;
  k.check = 7;
  k.envelope_title = "in the Fatigue check (concrete shear)";
  k.set_title = "Select combinations to include in Fatigue check";
  k.position = &position;
  k.before_set = [] { vesint.serviceability = 1; };
  k.after_set = [] { vesint.serviceability = vesint.fatigue_shear_option; };
  k.sheet = [](const Ftext<30>& title, const Ftext<40>& subtitle) {
    const int code = vesint.shear_code;
    const int beta = vesint.beta_option;
    return drawfatiguedesignoo(envelope_case, title, subtitle, code, beta);
  };
  k.view_report = viewfatigueoo;
  k.shear_options = true;
  return run(k, mode);
}

CheckEnd fatiguecheck(int mode) {
  fatigue_notice(mode);
  return with_rail_impact(mode, highwayfat);
}

CheckEnd fatiguecheckultimate(int mode) {
  fatigue_notice(mode);
  return with_rail_impact(mode, highwayfatoo);
}

CheckEnd crackcontrol(int mode) {
  if (!VK_CHECK_SERVICE(setanalysisflag)(1)) return CheckEnd::ended;
  static int position = 1;
  Skeleton k;
  k.set_kind = 5;
  k.check = 6;
  k.envelope_title = "for crack control";
  k.set_title = "Select combinations to include in Crack Control check";
  k.position = &position;
  k.sheet = [](const Ftext<30>& title, const Ftext<40>& subtitle) {
    return drawcrackdesign(envelope_case, title, subtitle);
  };
  k.auto_design = [] { autocrackdesign(envelope_case); };
  k.view_report = viewcrackcontrol;
  return run(k, mode);
}

CheckEnd fatigue_auto_bars() { return fatiguecheck(kAutoBars); }
CheckEnd crack_control_auto_bars() { return crackcontrol(kAutoBars); }

}  // namespace vk
