// The routines of other parts of the design layer and of the envelopes that
// the fatigue, crack-control and design-all drivers call: the section
// depths and the concrete shear stress, the report file writer, the page
// texts and summaries of a sheet, the analysis type, the envelope of a
// stored selection, the analysis road and the four design checks of the
// Design command.  The drivers reach them through this one table, which the
// program fills at start-up (bind_check_services) and a test fills with its
// own; an entry left empty throws std::logic_error naming it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/array1.hpp"
#include "base/ftext.hpp"
#include "design/service_checks.hpp"
#include "design/workings.hpp"

namespace vk {

// A check's report file in the working directory: its title record, the
// report header (with any further header lines in the header's layout),
// and the body; rewritten whole.
struct CheckReport {
  std::string file;
  std::string title;
  std::vector<std::pair<std::string, std::string>> extra_header;  // label (18 characters), value
  Workings body;
};

// The envelope formed into local case 15 for a sheet's combination line.
struct FormedEnvelope {
  Array1<int, 25> case_flags;
  Array1<float, 25> factors;
  int vehicle_flag = 0;
  Ftext<180> title;
};

struct CheckServices {
  // getalldepth: the effective depths of both faces and the thickness, mm,
  // of a design section.
  std::function<void(int node, float& d_outside, float& d_inside, float& thickness)> getalldepth;
  // getallowshearnowrite: vuc (MPa) and phi of the job's shear code at a
  // node for a result case.
  std::function<void(int node, float& vuc, int kase, float& phi)> getallowshearnowrite;
  // The shear depth dv (mm) of a design section under a shear code: the
  // one rule of every shear capacity.
  std::function<float(int node, int code)> shear_depth;
  // Writes a whole report file; false (after its message) when it could not.
  std::function<bool(const CheckReport& report)> write_report;
  // The page: a text on a numbered line, a text at (x, y) in the text pen
  // or the highlight pen, a label and value in a pen on a numbered line.
  std::function<void(std::string_view text, float x, int line)> placetext;
  std::function<void(std::string_view text, float x, float y)> placetexty;
  std::function<void(std::string_view text, float x, float y)> placetextyh;
  // The date and time text of a page head.
  std::function<std::string()> currenttime;
  std::function<void(const Ftext<30>& title, int kase, float y, const Ftext<40>& caption, int shear_flag)>
      placesummary;
  std::function<void(const FormedEnvelope& envelope, int n, int mode)> placecombinrep;
  // setanalysisflag: the analysis type, its status field, the work file;
  // false when the work file could not be written (the check then ends,
  // since its road re-reads the job from there).
  std::function<bool(int flag)> setanalysisflag;
  // The remembered selection of a check kind over the serviceability
  // envelopes 71-100 (entry m is envelope 70 + m); false when refused.
  std::function<bool(int kind, Array1<int, 30>& flags)> envelope_sel_all_dia;
  // The envelope of the selected envelopes (selection over 1-100) into
  // local case 15; false when nothing was formed.
  std::function<bool(const Array1<int, 100>& selection, FormedEnvelope& formed)> ultimates;
  // The analysis road over passes and fill depths; false when the check
  // must end.
  std::function<bool()> analysis_road;
  // design(check, 1): bending 1, shear 2, crack width 3, reinforcement
  // stress 4, silently.
  std::function<CheckEnd(int check)> design;
  // Construction stage u (as the stage chooser numbers it) into local
  // case 15, its sub-cases into local cases 2-6 and the construction panel
  // accepted as it first shows; name := the chooser's row.  False when the
  // job has no such stage or its envelope was refused.
  std::function<bool(int stage, std::string& name)> stage_envelope;
};

// The table in force: the program's own routines until a test replaces
// entries.
CheckServices& check_services();
// The program's own routines (what check_services() starts as).
CheckServices program_check_services();

// Entry `name` of the table in force; std::logic_error naming it when it
// was left empty.
[[noreturn]] void check_service_missing(const char* name);
template <typename F>
const F& bound_service(const F& f, const char* name) {
  if (!f) check_service_missing(name);
  return f;
}
#define VK_CHECK_SERVICE(name) ::vk::bound_service(::vk::check_services().name, #name)

}  // namespace vk
