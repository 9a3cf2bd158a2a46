#include "design/stage_checks.hpp"

#include <algorithm>
#include <cmath>

#include "base/text.hpp"
#include "design/check_services.hpp"
#include "design/check_sheet.hpp"
#include "design/moment.hpp"
#include "design/moment_cover.hpp"
#include "design/report_file.hpp"
#include "design/section_faces.hpp"
#include "design/sections.hpp"
#include "design/shear.hpp"
#include "model/loading_order.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"

namespace vk {

std::vector<StageFindings> check_construction_stages() {
  std::vector<StageFindings> out;
  const ConstructionPlan plan = construction_plan();
  if (!plan.on) return out;
  ReportFile rep;
  rep.begin("Construction stages design report");
  rep.blank();
  const float L = vesrel.unit_length;
  // The stages the run forms (from the second where the layer count is
  // negative: its layers without the stage at no fill).
  for (int u = plan.first_stage(); u <= plan.last_stage(); ++u) {
    StageFindings s;
    s.stage = u;
    s.checked = VK_CHECK_SERVICE(stage_envelope)(u, s.name);
    rep.blank();
    rep.text("Construction stage " + std::to_string(u) + ": " + s.name);
    if (!s.checked) {
      rep.text("The stage's envelope was not formed: the stage is not checked");
      out.push_back(std::move(s));
      continue;
    }
    start_sheet_findings();
    SheetFindings& found = sheet_findings();
    for (int i = 1; i <= qvdatas.result_node_count; ++i) {
      if (!is_design_section(i)) continue;
      rep.section(i);
      const SectionMoments m =
          section_moments(qvdatas.case_moment()(1, i, envelope_case), qvdatas.case_moment()(2, i, envelope_case));
      float phi_out = 0, phi_in = 0, d_out = 0, d_in = 0, ku_out = 0, ku_in = 0;
      ReportFile silent = ReportFile::none();
      // The capacities under the stage's own tension at the section.
      const float tension = case_tension(i, envelope_case);
      momentcapacity(i, phi_out, phi_in, d_out, d_in, 0, m.outside, m.inside, L * vesint.min_steel_area, silent,
                     &ku_out, &ku_in, {}, tension);
      const ShearDepth sd = shear_depth(i, vesint.shear_code);
      // Each depth's and pass's shear of the stage against its own capacity.
      const ShearCheck check = check_shear_nowrite(i, envelope_case);
      const float V = check.V;
      const float shear_capacity = concrete_shear_capacity(sd, check.phi, check.vuc, L);
      if (tension > 0.0f && (m.inside != 0.0f || m.outside != 0.0f))
        rep.value("Axial tension per unit width = ", tension / L);
      rep.value("Inside face    M* = ", m.inside);
      rep.value("Factored capac.= ", phi_in);
      rep.value("Outside face   M* = ", m.outside);
      rep.value("Factored capac.= ", phi_out);
      rep.value("Design Shear = ", V);
      rep.value("Capacity = phi*vuc*w*d (kN) = ", shear_capacity);
      found.note_bars(i);
      found.compare(i, inside_face, "M*", m.inside, "capacity", phi_in, FindingRule::above, 1, "kNm");
      found.compare(i, outside_face, "M*", m.outside, "capacity", phi_out, FindingRule::above, 1, "kNm");
      // A face the stage bends is held to the neutral-axis limit as the
      // bending check holds it: the design envelope may leave that face
      // unbent, and its bars past the limit then fail under the stage alone.
      if (m.inside != 0.0f && fails(ku_in, ku_limit, FindingRule::above)) {
        rep.value("Inside face    ku = ", ku_in, "exceeds the limit of a section without compression steel");
        found.compare(i, inside_face, "ku", ku_in, "limit", ku_limit, FindingRule::above, 2, "");
      }
      if (m.outside != 0.0f && fails(ku_out, ku_limit, FindingRule::above)) {
        rep.value("Outside face   ku = ", ku_out, "exceeds the limit of a section without compression steel");
        found.compare(i, outside_face, "ku", ku_out, "limit", ku_limit, FindingRule::above, 2, "");
      }
      found.compare(i, 0, "V*", V, "capacity", shear_capacity, FindingRule::above, 1, "kN");
    }
    // A stage loads the unit otherwise than the design envelopes (a
    // vehicle on little fill): its largest moment of a member may stand at
    // a node no design section checks, as the bending check's may.
    found.moments = uncovered_moments(envelope_case);
    for (const UncoveredMoment& u : found.moments) {
      rep.blank();
      rep.text(as_sentence(uncovered_moment_line(u)));
    }
    s.findings = found;
    out.push_back(std::move(s));
  }
  start_sheet_findings();
  // What fails, as the design run's closing lines say it.
  std::vector<std::string> failing = stage_failure_lines(out);
  for (std::string& line : stage_moments_not_covered(out)) failing.push_back(std::move(line));
  if (!failing.empty()) rep.blank();
  for (const std::string& line : failing) rep.text(as_sentence(line));
  const bool written = rep.write(construction_report_name);
  for (StageFindings& s : out) s.findings.report_written = written;
  return out;
}

namespace {

std::string stage_named(const StageFindings& s) {
  return "construction stage " + std::to_string(s.stage) + (s.name.empty() ? std::string() : " (" + s.name + ")");
}

}  // namespace

std::vector<std::string> stage_moments_not_covered(const std::vector<StageFindings>& stages) {
  std::vector<std::string> out;
  for (const StageFindings& s : stages)
    for (const UncoveredMoment& u : s.findings.moments)
      if (u.exceeds()) out.push_back(stage_named(s) + ": " + uncovered_moment_line(u));
  return out;
}

bool stage_moment_not_covered(const std::vector<StageFindings>& stages) {
  return std::any_of(stages.begin(), stages.end(),
                     [](const StageFindings& s) { return s.findings.moment_not_covered(); });
}

std::vector<std::string> stage_failure_lines(const std::vector<StageFindings>& stages) {
  std::vector<std::string> out;
  for (const StageFindings& s : stages) {
    const std::string which = stage_named(s);
    if (!s.checked) {
      out.push_back(which + " was not checked: its envelope was not formed; the design is not shown to pass");
      continue;
    }
    for (std::string& line : failure_lines(which, s.findings)) out.push_back(std::move(line));
  }
  return out;
}

}  // namespace vk
