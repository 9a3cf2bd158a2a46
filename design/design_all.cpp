#include "design/design_all.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/bar_choice.hpp"
#include "design/check_services.hpp"
#include "design/check_sheet.hpp"
#include "design/check_session.hpp"
#include "design/report/report_printer.hpp"
#include "design/report/report_viewers.hpp"
#include "design/report/posting.hpp"
#include "design/report/value_store.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/tables.hpp"
#include "job/files.hpp"
#include "model/design_groups.hpp"
#include "model/loading_order.hpp"
#include "model/vehicle_file.hpp"
#include "platform/file_kind.hpp"
#include "platform/host.hpp"
#include "design/sections.hpp"
#include "design/sheets.hpp"
#include "records/job.hpp"
#include "shell/analysis_type.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// One row a step, in the order of the run: the check run without dialogs,
// its please-wait text, its name in the findings, its report file, the
// text key the step's envelope caption is posted under (none for shear and
// concrete-shear fatigue), its button in the reports' panel and its report
// as the printer numbers them (concrete-shear fatigue 7, crack control 6).
struct Step {
  CheckEnd (*run)();
  const char* wait_text;
  const char* name;
  const char* file;
  const char* caption_key;
  const char* button;
  int print_kind;
  // The limit state the check works in (1 serviceability), said of it
  // when it ends before setting the analysis type.
  int serviceability;
  // The stems of the summary report's columns of the step's results.
  std::array<const char*, 12> stems;
};
constexpr Step kSteps[design_all_steps] = {
    {[] { return VK_CHECK_SERVICE(design)(1); }, "Processing design report", "bending", "Bending-Report.txt",
     "MVenv$", "Bending Report", 1, 0,
     {"M*SMin", "oMuin", "RFdMin", "NbMSin", "M*SMou", "oMuou", "RFdMou", "NbMSou"}},
    {[] { return VK_CHECK_SERVICE(design)(2); }, "Processing shear report", "shear", "Shear-Report.txt", nullptr,
     "Shear Report", 2, 0, {"V*SM", "oVu"}},
    {[] { return VK_CHECK_SERVICE(design)(3); }, "Processing crack width report", "crack width",
     "Crack-Width-Report.txt", "Cwenv$", "Crack Width Report", 3, 1, {"CWidin", "CWidou"}},
    {[] { return VK_CHECK_SERVICE(design)(4); }, "Processing reo stress report", "reinforcement stress",
     "Reo-Stress-Report.txt", "Reoenv$", "Reo Stress Report", 4, 1, {"RStrin", "RStrou"}},
    {[] { return fatiguecheck(1); }, "Processing fatigue (steel) report", "fatigue (steel/concrete stress)",
     "Fatigue-Report.txt", "Ftgenv$", "Fatigue Report - steel/concrete stress", 5, 1,
     {"fccfin", "fssfin", "fccfou", "fssfou"}},
    {[] { return fatiguecheckultimate(1); }, "Processing fatigue (shear) report", "fatigue (concrete shear)",
     "Fatigue-Report-Shear.txt", nullptr, "Fatigue Report - shear", 7, 0,
     {"Vfatin", "Vpfin", "Vfatou", "Vpfou"}},
    {[] { return crackcontrol(1); }, "Processing crack control report", "crack control", "Crack-Control-Report.txt",
     "Cconenv$", "Crack Control Report", 6, 1,
     {"RFacin", "RFcmin", "RFcrin", "RFcmax", "fstcin", "fstmcn", "RFacou", "RFcmou", "RFcrou", "RFmxou", "fstcou",
      "fstmcu"}},
};

}  // namespace

bool DesignAllResult::all_reported() const {
  for (CheckEnd e : ends)
    if (e != CheckEnd::reported) return false;
  return true;
}

std::vector<int> DesignAllResult::failing_sections() const {
  std::vector<int> out;
  for (const SheetFindings& f : findings)
    for (const SectionFailure& s : f.failures) out.push_back(s.section);
  for (const StageFindings& st : stages)
    for (const SectionFailure& s : st.findings.failures) out.push_back(s.section);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

namespace {
DesignAllResult g_last;
int g_runs = 0;

// A construction stage that fails, a stage's moment at no design section
// over its sections' bars, or a stage not checked: said before the
// "Design reports" panel, which does not offer the stages' report, in the
// lines the road's closing verdict gives them, with where the stages'
// workings are.  Nothing when every stage passes or there is none.
void tell_failing_stages(const std::vector<StageFindings>& stages) {
  std::vector<std::string> lines = stage_failure_lines(stages);
  for (std::string& line : stage_moments_not_covered(stages)) lines.push_back(std::move(line));
  if (lines.empty()) return;
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + as_sentence(line) + ".";
  const std::string path = absolute_path(kind_path(construction_report_name, kind_work));
  const bool written = !stages.empty() && stages.front().findings.report_written;
  text += "\n" + (written ? "The workings of every stage are in " + path : not_written_line(path)) + ".";
  infomessage(kStagesCaption, text);
}
}  // namespace

const DesignAllResult& last_designall() { return g_last; }

int designall_runs() { return g_runs; }

std::vector<std::string> design_findings_lines(const DesignAllResult& r) {
  std::vector<std::string> out;
  // The faces without bars, once per section over every step.
  std::map<int, std::set<int>> bare;
  for (const SheetFindings& f : r.findings)
    for (const auto& [section, face] : f.bare) bare[section].insert(face);
  for (const auto& [section, faces] : bare) {
    const char* which = faces.size() == 2                ? "either face"
                        : faces.count(outside_face) != 0 ? "its outside face"
                                                         : "its inside face";
    out.push_back("design section " + std::to_string(section) + " has no bars on " + which +
                  ": its reports show 999 where a stress or crack width needs the bars and 0 where a capacity does");
  }
  for (int k = 1; k <= design_all_steps; ++k)
    for (std::string& line : failure_lines(kSteps[k - 1].name, r.findings[k - 1])) out.push_back(std::move(line));
  for (std::string& line : stage_failure_lines(r.stages)) out.push_back(std::move(line));
  for (std::string& line : covered_moment_lines(r.findings[0])) out.push_back(std::move(line));
  std::string uncovered = moments_not_covered_text(r.findings[0]);
  for (int step : kShearSteps)
    if (const std::string shears = shears_not_covered_text(r.findings[step - 1]); !shears.empty())
      uncovered += (uncovered.empty() ? "" : "; and ") + shears;
  for (const std::string& stage : stage_moments_not_covered(r.stages))
    uncovered += (uncovered.empty() ? "" : "; and ") + stage;
  for (int step : kServiceSteps)
    for (const UncoveredService& u : r.findings[step - 1].services)
      if (u.exceeds()) uncovered += (uncovered.empty() ? "" : "; and ") + uncovered_service_line(u);
  if (!r.stages_checked)
    if (std::string stages = construction_stages_line(); !stages.empty()) out.push_back(std::move(stages));
  const std::size_t failing = r.failing_sections().size();
  const std::string sections = failing == 1 ? "1 section fails" : std::to_string(failing) + " sections fail";
  int unreported = 0;
  // The checks that did not report, by name: the window's verdict box is
  // the only place a person reads which (the road's status lines say it
  // check by check).
  std::string unreported_names;
  for (std::size_t k = 0; k < r.ends.size(); ++k)
    if (r.ends[k] != CheckEnd::reported) {
      ++unreported;
      unreported_names += (unreported_names.empty() ? "" : ", ") + std::string(kSteps[k].name);
    }
  if (unreported == 0 && failing == 0 && !r.unchecked.empty()) {
    if (!uncovered.empty()) out.push_back(uncovered);
    out.push_back("no section fails, but " + r.unchecked + ": the design is not shown to pass");
  } else if (unreported == 0 && failing == 0 && !uncovered.empty())
    out.push_back("no section fails, but " + uncovered);
  else if (unreported == 0)
    out.push_back(failing == 0 ? "all sections pass"
                               : sections + (r.unchecked.empty() ? "" : "; " + r.unchecked) +
                                     (uncovered.empty() ? "" : "; " + uncovered));
  else
    out.push_back((failing == 0 ? std::string("no section fails") : sections) + " in the checks that reported, but " +
                  (unreported == 1 ? std::string("1 check did not report its") : std::to_string(unreported) +
                                                                                   " checks did not report their") +
                  " sections (" + unreported_names + "): the design is not shown to pass");
  return out;
}

std::vector<std::string> covered_moment_lines(const SheetFindings& f) {
  std::vector<std::string> out;
  for (const UncoveredMoment& u : f.moments)
    if (!u.exceeds()) out.push_back(uncovered_moment_line(u));
  return out;
}

namespace {

// The lines of the found moments or shears that exceed their bars, joined
// by "; and ".
template <typename Uncovered, typename Line>
std::string exceeding_text(const std::vector<Uncovered>& found, Line line) {
  std::string text;
  for (const Uncovered& u : found)
    if (u.exceeds()) text += (text.empty() ? "" : "; and ") + line(u);
  return text;
}

}  // namespace

std::string moments_not_covered_text(const SheetFindings& f) { return exceeding_text(f.moments, uncovered_moment_line); }

std::string shears_not_covered_text(const SheetFindings& f) { return exceeding_text(f.shears, uncovered_shear_line); }

std::string construction_stages_line() {
  const ConstructionPlan plan = construction_plan();
  if (!plan.on) return {};
  const int stages = plan.layer_count() + 1;
  return "the construction stages were not checked: the design checks take the loads in service only, while a "
         "stage before the fill is complete can carry larger actions; form each stage's envelope with the "
         "construction command (Analysis > Graphs > Construction, or veskaro-road DIR --case 8 --stage U, U = 1 to " +
         std::to_string(stages) + ")";
}

std::string user_vehicles_unchecked() {
  std::string out;
  for (int v : {2, 3}) {
    if (!user_vehicle_defined(v)) continue;
    const int kase = 20 + v;
    bool taken = false;
    // An envelope that names the vehicle at a load factor of nothing adds
    // nothing of it: the vehicle is taken only at a factor above 0.
    for (int e = 1; e <= EnvelopeSets::size(1) && !taken; ++e)
      taken = vesint.envelope_set.flag(1, e) == 1 && vesint.envelope_case_flag(kase, e) == 1 &&
              vesint.envelope_case_factor(kase, e) > 0.0f;
    if (taken) continue;
    const Ftext<255>& file = v == 2 ? vesstr.user_vehicle2_file : vesstr.user_vehicle3_file;
    out += (out.empty() ? "" : "; ") + std::string("user vehicle #") + std::to_string(v) + " (" +
           std::string(file.rtrim()) + ", local case " + std::to_string(kase) +
           ") lies in no envelope of the bending and shear checks' selection, so its wheel loads are not checked";
  }
  return out;
}

std::string design_all_step_name(int k) { return kSteps[k - 1].name; }
std::string design_all_report_file(int k) { return kSteps[k - 1].file; }

bool design_passes(const DesignAllResult& r) {
  return r.ran && r.all_reported() && r.failing_sections().empty() && r.unchecked.empty() && !r.moment_not_covered() &&
         !r.shear_not_covered() && !r.service_not_covered();
}

DesignVerdict whole_design_verdict() {
  DesignVerdict v;
  // The checks set the analysis type each takes; the job keeps the type
  // the automatic design left, as if the verdict had not been asked.
  const int type = vesint.serviceability;
  v.result = designall(1, false);
  if (vesint.serviceability != type) setanalysisflag(type);
  v.lines = bar_shortfalls();
  for (std::string& line : design_findings_lines(v.result)) v.lines.push_back(std::move(line));
  v.passes = design_passes(v.result) && bar_shortfalls().empty();
  if (design_passes(v.result) && !v.passes)
    v.lines.back() = "no section fails, but the automatic design could not give every face bars that pass: the "
                     "design is not shown to pass";
  return v;
}

DesignAllResult designall(int mode, bool panel, bool verdict) {
  // The job's input files are read once for all the checks (a check that
  // saves the work file has it read afresh).
  const JobReads job_reads;
  ++g_runs;
  DesignAllResult r;
  r.ran = true;
  shown_sheet() = 0;
  for (int k = 1; k <= design_all_steps; ++k) {
    if (k == 1)
      waitmessagetext(kSteps[0].wait_text);
    else
      updatewaitmessagetext(kSteps[k - 1].wait_text);
    if (mode == 0 && k > 1) vesint.html_mode = 1;
    start_sheet_findings();
    r.ends[k - 1] = kSteps[k - 1].run();
    // The caption of the envelope formed last, in either mode (the store
    // keeps its first 85 characters).  A step that ended early formed no
    // envelope of its own (the caption is another step's) and posted no
    // rows (the store holds an earlier report's, or 0): its caption and
    // cells say it was not checked, so that no value reads as its result.
    const bool reported = r.ends[k - 1] == CheckEnd::reported;
    if (kSteps[k - 1].caption_key)
      tputigsp(kSteps[k - 1].caption_key,
               reported ? vesstr.envelope_title.view() : std::string_view(kCaptionNotChecked));
    if (!reported) {
      for (const char* stem : kSteps[k - 1].stems)
        if (stem != nullptr) mark_rows_not_checked(stem);
      // The rows the other checks' tables count by are the bending sheet's.
      if (k == 1) post_design_section_rows();
    }
    r.findings[k - 1] = sheet_findings();
    r.serviceability[k - 1] = reported ? vesint.serviceability : kSteps[k - 1].serviceability;
    // The construction stages on the shear step's road (an ultimate
    // analysis): the next step runs its own road, so the stages' cases
    // copied over local cases 2-6 reach no other check.
    if (k == 2 && r.ends[1] == CheckEnd::reported) {
      r.stages = check_construction_stages();
      r.stages_checked = !r.stages.empty();
    }
  }
  waitmessageoff();
  // The sections the checks took, the model's critical ones included, and
  // the base they stand on.
  r.unchecked = design_not_shown_text();
  // A stage whose envelope was not formed is not checked.
  for (const StageFindings& st : r.stages)
    if (!st.checked)
      r.unchecked += (r.unchecked.empty() ? "" : "; ") + std::string("construction stage ") +
                     std::to_string(st.stage) + " was not checked";
  if (std::string vehicles = user_vehicles_unchecked(); !vehicles.empty())
    r.unchecked += (r.unchecked.empty() ? "" : "; ") + vehicles;
  g_last = r;
  if (mode == 1 && panel) {
    // The panel's reports cover only the sections there are: a part of the
    // unit without one is told before the panel, as after a single check.
    std::vector<UncoveredService> services;
    for (int step : kServiceSteps)
      services.insert(services.end(), r.findings[step - 1].services.begin(), r.findings[step - 1].services.end());
    std::vector<UncoveredShear> shears;
    for (int step : kShearSteps)
      shears.insert(shears.end(), r.findings[step - 1].shears.begin(), r.findings[step - 1].shears.end());
    tell_unchecked_groups(r.findings[0].moments, r.stages_checked, shears, services);
    tell_failing_stages(r.stages);
    // The reports show the workings, not which values fail: the verdict
    // the road prints is said before them.
    if (verdict) tell_design_verdict(kDesignVerdictCaption, design_findings_lines(r), design_passes(r));
    designallmessage();
  }
  return r;
}

std::string verdict_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + as_sentence(line) + ".";
  return text;
}

void tell_design_verdict(std::string_view when, const std::vector<std::string>& lines, bool passes) {
  if (lines.empty()) return;
  infomessage(std::string(when) + (passes ? ": all sections pass" : ": not shown to pass"), verdict_text(lines));
}

int design_all_print_kind(int k) { return kSteps[k - 1].print_kind; }

void designallmessage() {
  constexpr int kRows = 16, kPrintAll = 14;
  const char* const notes[] = {"The system has now created a complete", "set of design reports based on the",
                               "currently active set of parameters for", "the option being checked.",
                               "Click on the button to view the report."};
  std::array<bool, design_all_steps> written{};
  for (int k = 1; k <= design_all_steps; ++k) written[k - 1] = g_last.findings[k - 1].report_written;
  for (;;) {
    cadgetst3(&cadprs.prompt(1), kRows);
    cadgetst3(&cadprs.answer(1), kRows);
    cadgetst3(&cadprs.type(1), kRows);
    for (int k = 1; k <= design_all_steps; ++k) cadprs.prompt(k) = kSteps[k - 1].button;
    for (int r = 8; r <= 12; ++r) {
      cadprs.prompt(r) = notes[r - 8];
      cadprs.type(r) = row_type::note;
    }
    cadprs.prompt(13) = "~";
    cadprs.type(13) = row_type::note;
    cadprs.prompt(kPrintAll) = "Print all";
    cadprs.type(kPrintAll) = row_type::small_button;
    cadprs.prompt(15) = "Cancel";
    cadprs.type(15) = row_type::small_button;
    const int r = qvpgetinp(&cadprs.prompt(1), &cadprs.answer(1), kRows, &cadprs.type(1), 150, "Design reports", 14);
    if (r >= 1 && r <= design_all_steps) {
      const int kind = design_all_print_kind(r);
      // A report left by an earlier run must not pass for this run's.
      if (written[r - 1])
        viewreport(kind, failure_lines(kSteps[r - 1].name, g_last.findings[r - 1]));
      else
        infomessage(report_window_title(kind), not_written_line(report_file_name(kind)));
      continue;
    }
    if (r == kPrintAll) {
      printallreports(written, design_findings_lines(g_last));
      continue;
    }
    return;
  }
}

}  // namespace vk
