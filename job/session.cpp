#include "job/session.hpp"

#include "base/text.hpp"
#include "job/version.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

void mustanal() {
  vesint.must_analyse = 1;
  vesint.analysis_state = 0;
}

namespace {
void draw_unit(float size) {
  switch (vesint.unit_type) {
    case 1: drawcrown(size); break;
    case 2: drawushape(size); break;
    case 3: drawbox(size); break;
    case 4: drawlincr(size); break;
    default: break;
  }
}
}  // namespace

std::string job_file_base(std::string_view job_path) {
  const std::string path = trimmed(job_path);
  const std::size_t slash = path.find_last_of("\\/");
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

void set_run_date() {
  Ftext<11> today;
  setdate(today);
  zelkgenstr.run_date() = today.view();
}

void drawveskaro() {
  set_run_date();
  Ftext<5> version;
  Ftext<10> date;
  putversion(version, 0, date);
  set_zelk_status("kN m", job_file_base(zelkgenstr.job_path.view()), trimmed(zelkgenstr.project_title().view()),
                  version.view());
  startdrawing();
  draw_unit(vesint.long_listing == 1 ? 5.6f : 8.0f);
  drawdata(vesint.long_listing);
  enddrawing();
}

void startveskaro() {
  vesint.html_mode = 0;
  drawveskaro();
  vesint.half_rail_impact = 0;
}

void printinput() {
  draw_unit(5.6f);
  drawdata(1);
}

}  // namespace vk
