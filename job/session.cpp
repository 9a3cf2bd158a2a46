#include "job/session.hpp"

#include "base/text.hpp"
#include "job/version.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

// Today as the identification lines hold it: the 11-character date, the
// rest of the line blank.
Ftext<80> today_line() {
  Ftext<11> today;
  setdate(today);
  return Ftext<80>(today.view());
}

}  // namespace

bool untitled_job(std::string_view job_path) { return job_path.substr(0, 8) == "________"; }

namespace {
// Changes that put the analysis out of date, and their count when the
// envelope in memory was last formed (none formed yet: -1).
long g_analysis_changes = 0;
long g_formed_at = -1;
}  // namespace

void mustanal() {
  vesint.must_analyse = 1;
  vesint.analysis_state = 0;
  ++g_analysis_changes;
}

void results_formed() { g_formed_at = g_analysis_changes; }

bool results_current() { return g_formed_at == g_analysis_changes; }

std::string_view shown_job_path(std::string_view job_path) {
  return untitled_job(job_path) ? job_path.substr(8) : job_path;
}

std::string job_file_base(std::string_view job_path) {
  const std::string path(shown_job_path(job_path));
  const std::size_t slash = path.find_last_of("\\/");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  if (dot != std::string::npos) file.resize(dot);
  return trimmed(file);
}

void set_run_date() { zelkgenstr.run_date() = today_line(); }

void show_job_status() {
  const std::string title(trimmed(zelkgenstr.project_title().view()));
  set_solution_status(title.data(), static_cast<int>(title.size()));
}

void drawveskaro() {
  set_run_date();
  zelkgenstr.job_ident(8) = "kN m";
  Ftext<5> version;
  Ftext<10> date;
  putversion(version, 0, date);
  set_zelk_status("kN m", job_file_base(zelkgenstr.job_path.view()), trimmed(zelkgenstr.project_title().view()),
                  version.view());
  startdrawing();
  draw_unit_outline(vesint.long_listing == 1 ? 5.6f : 8.0f);
  drawdata(vesint.long_listing);
  enddrawing();
}

void startveskaro() {
  vesint.html_mode = 0;
  drawveskaro();
  vesint.half_rail_impact = 0;
}

void fullscreenveskaro() {
  startdrawing();
  draw_unit_outline(8.0f);
  enddrawing();
}

void printinput() {
  draw_unit_outline(5.6f);
  drawdata(1);
}

void resetjobident() {
  zelkgenstr.project_title() = "A suitable project title";
  zelkgenstr.job_title() = "A suitable job description";
  zelkgenstr.designer() = "Your name or initials";
  set_run_date();
  zelkgenstr.comment1().blank();
  zelkgenstr.comment2().blank();
}

namespace {
long g_road_failures = 0;
}  // namespace

void note_road_failed() { ++g_road_failures; }
long road_failures() { return g_road_failures; }

}  // namespace vk
