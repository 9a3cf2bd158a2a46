// Design-all: every design check in turn without interaction, each from
// its stored envelope set (and the stored fatigue parameters), so that all
// seven report files are written from one run.  A check that ends early
// does not stop the run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "design/findings.hpp"
#include "design/service_checks.hpp"
#include "design/stage_checks.hpp"

namespace vk {

inline constexpr int design_all_steps = 7;
// The steps that work service moments at no design section
// (design/service_cover.hpp): crack width, reinforcement stress, fatigue
// of steel and concrete, crack control.
inline constexpr int kServiceSteps[] = {3, 4, 5, 7};
// The steps that check the shears at no design section (design/shear_cover.hpp):
// shear against its capacity, concrete shear against its fatigue limit.
inline constexpr int kShearSteps[] = {2, 6};

// What each step did, in the order of the steps: how it ended and what its
// sheet found (nothing for a step that ended before its sheet).
struct DesignAllResult {
  bool ran = false;  // false: no design-all run yet
  std::array<CheckEnd, design_all_steps> ends{};
  std::array<SheetFindings, design_all_steps> findings{};
  // The analysis type each step ran under (vesint.serviceability as the
  // step left it: 0 ultimate, 1 serviceability).
  std::array<int, design_all_steps> serviceability{};
  // What the checks left out: "the base slab has no design section", a
  // base slab modelled too coarsely (coarse_base_text), or empty when every
  // member group of the unit held a design section on a base fine enough.
  std::string unchecked;
  // The construction stages set against the sections (after the shear
  // step, on its road's results); stages_checked false when they were not
  // (the job has none, or the shear step ended before its sheet).
  bool stages_checked = false;
  std::vector<StageFindings> stages;
  bool all_reported() const;
  // The design sections that fail in at least one step or construction
  // stage, in order.
  std::vector<int> failing_sections() const;
  // The bending step, or a construction stage, found a moment at no design
  // section over what the sections' bars give there.
  bool moment_not_covered() const { return findings[0].moment_not_covered() || stage_moment_not_covered(stages); }
  // The shear step, or the fatigue check of concrete shear, found a shear
  // at no design section over what the sections' bars give there.
  bool shear_not_covered() const {
    for (int step : kShearSteps)
      if (findings[step - 1].shear_not_covered()) return true;
    return false;
  }
  // A service step (crack width, reinforcement stress, fatigue of steel and
  // concrete, crack control) found a node at no design section over its
  // limit with its sections' bars.
  bool service_not_covered() const {
    for (int step : kServiceSteps)
      if (findings[step - 1].service_not_covered()) return true;
    return false;
  }
};

// The result of the design-all run made last (the report command's
// included).
const DesignAllResult& last_designall();

// How many design-all runs this process has made.
int designall_runs();

// What a run without the sheets on a screen says of a design-all result:
// one line per design section with a face without bars, one line per step
// and failing section (failure_lines), then "N sections fail", "all
// sections pass", or, when a step did not report its sections, the count
// of failing sections in the steps that did and of the steps that did not.
// "All sections pass" needs a design section in every member group of the
// unit: a group without one is named instead ("no section fails, but the
// base slab has no design section: the design is not shown to pass").
// A moment at no design section is said too: one line each when its
// sections' bars cover it; over them, the closing line cannot say "all
// sections pass" and names it instead ("no section fails, but the base
// slab's largest sagging moment, ... : the design is not shown to pass
// ...").  A shear at no design section over what its sections' bars give
// there is named the same way (uncovered_shear_line), after the moments
// (the shear check's, then the fatigue check's of concrete shear), and
// after it a service value at no design section over its limit
// (uncovered_service_line: crack width, reinforcement stress, fatigue,
// crack control, in the order of the steps).
// A job with construction layers gets one line per stage and
// failing section (stage_failure_lines), or, when the stages were not
// checked, the line that says so (construction_stages_line), before the
// closing one.
std::vector<std::string> design_findings_lines(const DesignAllResult& r);

// Of a bending sheet's findings: the lines of the moments at no design
// section that its sections' bars cover, and the moments they do not
// cover joined by "; and " (empty when there are none).
std::vector<std::string> covered_moment_lines(const SheetFindings& f);
std::string moments_not_covered_text(const SheetFindings& f);
// Of a shear sheet's findings: the shears at no design section its
// sections' bars do not cover joined by "; and " (empty when none).
std::string shears_not_covered_text(const SheetFindings& f);

// A job with construction loadings: the design checks' envelopes take the
// loads in service only (no envelope takes the construction case), so the
// stages, which before the fill is complete can carry larger actions, are
// not checked by them.  The line that says so, naming the construction
// command; empty for a job without construction layers.
std::string construction_stages_line();

// A user vehicle the job defines (#2, #3) that no envelope of the bending
// and shear checks' selection takes at a load factor above 0 (a job whose
// stored envelopes predate them, or name the vehicle at a factor of 0): the
// text naming it, which leaves the design not shown to pass; empty when
// every defined user vehicle is taken.
std::string user_vehicles_unchecked();

// The name of step k (1-7) and the report file it writes.
std::string design_all_step_name(int k);
std::string design_all_report_file(int k);

// The caption of the notice design-all shows in the window, before the
// "Design reports" panel, when a construction stage fails, a stage's
// moment at no design section exceeds its sections' bars or a stage was
// not checked: the stages' lines of the closing verdict
// (stage_failure_lines, stage_moments_not_covered) and where
// Construction-Stages-Report.txt is.
inline constexpr const char* kStagesCaption = "Construction stages not shown to pass";

// The caption of the box design-all shows in the window after those
// notices and before the "Design reports" panel: the whole design's
// verdict, the lines veskaro-road --design prints (design_findings_lines),
// "Design checks: all sections pass" or "Design checks: not shown to pass"
// as design_passes says.  The panel's reports hold the workings, not which
// values fail; the box says them.
inline constexpr const char* kDesignVerdictCaption = "Design checks";

// The envelope caption the summary report shows for a check that ended
// early.
inline constexpr const char* kCaptionNotChecked = "not checked: the check ended early (see the design verdict)";

// The lines of a verdict as a box shows them: each a sentence of its own,
// one a line.
std::string verdict_text(const std::vector<std::string>& lines);
// The box of a verdict: "<when>: all sections pass" or "<when>: not shown
// to pass" over verdict_text(lines); nothing when there are no lines.
void tell_design_verdict(std::string_view when, const std::vector<std::string>& lines, bool passes);

// designall(mode): mode 1 from the menu, 0 while the HTML report is built
// (the HTML mode set again before each of steps 2-7).  In both modes the
// caption of the envelope formed last is posted after the bending, crack
// width, reinforcement stress, fatigue and crack-control steps ("MVenv$",
// "Cwenv$", "Reoenv$", "Ftgenv$", "Cconenv$"); a step that ended early
// posts kCaptionNotChecked instead and marks its columns' rows not checked
// (`mark_rows_not_checked`), so that the report shows neither another
// step's envelope nor an earlier report's values or zeros as its
// results.  The steps' texts show in
// the please-wait dialog; in mode 1 the "Design reports" panel follows.
// `panel` false leaves out what mode 1 shows after the run (the notice of
// unchecked parts, the construction stages' notice and the "Design
// reports" panel).  `verdict` (the window's command) adds, with the panel,
// the box of the whole design's verdict before it (kDesignVerdictCaption);
// veskaro-road prints the same lines itself.
DesignAllResult designall(int mode, bool panel = true, bool verdict = false);

// Whether a design-all result shows the design to pass: every check
// reported its sections, none fails, every member group of the unit holds
// a design section and no moment or shear at no design section exceeds
// its bars.
bool design_passes(const DesignAllResult& r);

// The whole design's verdict as the design checks give it at once, which
// is how an automatic design of one check ends (the road's --auto-bars,
// the window's Auto-select): design-all run afresh in mode 1 without its
// panel (the analysis type the checks set is put back as it stood, so
// that the job is left as the automatic design left it), then the lines a
// headless run prints of it (design_findings_lines),
// after the faces the automatic design could not give bars that pass
// (bar_shortfalls), which leave the design not shown to pass.
struct DesignVerdict {
  DesignAllResult result;
  std::vector<std::string> lines;
  bool passes = false;
};
DesignVerdict whole_design_verdict();

// The "Design reports" panel of the run made last: a button per report
// (its viewer), "Print all" (the run's verdict on a page of its own, then
// every report, in one job) and Cancel, shown again after every choice
// until Cancel or closing.  A report that run did
// not write is not offered as its own: its button says so in an
// information box captioned with its viewer's title, and "Print all"
// prints that line in its place.
void designallmessage();

// The print kind of design-all's step k (1-7).
int design_all_print_kind(int k);

}  // namespace vk
