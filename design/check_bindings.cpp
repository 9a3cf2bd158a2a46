// The program's own routines behind the table of the serviceability
// checks and design-all.
#include <stdexcept>

#include "design/check_services.hpp"
#include "design/design_command.hpp"
#include "design/page.hpp"
#include "design/report_file.hpp"
#include "design/sections.hpp"
#include "design/shear.hpp"
#include "records/qvdatas.hpp"
#include "results/choosers.hpp"
#include "results/envelope_editor.hpp"
#include "results/envelopes.hpp"
#include "results/road.hpp"
#include "shell/analysis_type.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// design(check, 1) as a step of design-all.
CheckEnd design_check_silently(int check) {
  const DesignOutcome r = design(check, 1);
  if (!r.drawn) return CheckEnd::ended;
  return r.sections > 0 ? CheckEnd::reported : CheckEnd::no_sections;
}

bool write_report(const CheckReport& report) {
  ReportFile out;
  out.begin(report.title);
  for (const auto& [label, value] : report.extra_header) out.header_line(label, value);
  out.blank();
  for (const WorkLine& l : report.body.lines()) {
    switch (l.kind) {
      case WorkLine::Kind::blank: out.blank(); break;
      case WorkLine::Kind::text: out.text(l.label); break;
      case WorkLine::Kind::real: out.value(l.label, l.real, l.tail); break;
      case WorkLine::Kind::integer: out.integer(l.label, l.integer); break;
    }
  }
  return out.write(report.file);
}

bool select_service_set(int kind, Array1<int, 30>& flags) {
  int n = 0, ok = 0;
  Array1<int, 70> all;
  envelope_sel_all_dia(n, ok, all, kind);
  for (int m = 1; m <= 30; ++m) flags(m) = m <= n ? all(m) : 0;
  return ok == 1;
}

bool form_envelope(const Array1<int, 100>& selection, FormedEnvelope& formed) {
  if (!check_envelope_takes_loads(first_service_envelope, choice_all, selection)) return false;
  int ok = 0;
  ultimates(ok, formed.case_flags, formed.factors, in_service_layer, formed.vehicle_flag, title_design, formed.title,
            first_service_envelope, choice_all, envelope_case, selection);
  return ok == 1;
}

bool form_stage_envelope(int stage, std::string& name) {
  Ftext<40> extra;
  if (!selectconstr_row(stage, extra)) return false;
  name = std::string(extra.rtrim());
  EnvelopeFlags flags;
  EnvelopeFactors factors;
  int ok = 0, vehicle = 0;
  Ftext<80> title;
  ultimate_accepted(ok, flags, factors, stage, vehicle, title, nullptr);
  return ok == 1;
}

}  // namespace

CheckServices program_check_services() {
  CheckServices s;
  s.getalldepth = [](int node, float& d_out, float& d_in, float& D) { getalldepth(node, d_out, d_in, D); };
  s.getallowshearnowrite = [](int node, float& vuc, int k, float& phi) { getallowshearnowrite(node, vuc, k, phi); };
  s.shear_depth = [](int node, int code) { return shear_depth(node, code).dv; };
  s.write_report = write_report;
  s.placetext = [](std::string_view t, float x, int line) { placetext(t, x, line); };
  s.placetexty = [](std::string_view t, float x, float y) { placetexty(t, x, y); };
  s.placetextyh = [](std::string_view t, float x, float y) { placetextyh(t, x, y); };
  s.currenttime = [] {
    Ftext<32> text;
    int n = 0;
    currenttime(text, n);
    return std::string(text.view().substr(0, static_cast<std::size_t>(n)));
  };
  s.placesummary = [](const Ftext<30>& title, int k, float y, const Ftext<40>& caption, int shear_flag) {
    placesummary(title, k, y, caption, shear_flag);
  };
  s.placecombinrep = [](const FormedEnvelope& e, int n, int mode) {
    placecombinrep(&e.case_flags(1), &e.factors(1), e.vehicle_flag, n, e.title, mode);
  };
  s.setanalysisflag = [](int flag) { return setanalysisflag(flag); };
  s.envelope_sel_all_dia = select_service_set;
  s.ultimates = form_envelope;
  s.analysis_road = [] {
    // Every serviceability check's sheet is titled "Design".
    RoadSteps steps = program_road_steps();
    steps.read_caption = "Design";
    return analysis_road(steps);
  };
  s.design = design_check_silently;
  s.stage_envelope = form_stage_envelope;
  return s;
}

}  // namespace vk
