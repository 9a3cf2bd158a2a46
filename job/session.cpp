#include "job/session.hpp"

#include "base/text.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

void mustanal() {
  vesint.must_analyse = 1;
  vesint.analysis_state = 0;
}

void set_run_date() {
  Ftext<11> today;
  setdate(today);
  zelkgenstr.run_date() = today.view();
}

void startveskaro() {
  vesint.html_mode = 0;
  vesint.half_rail_impact = 0;
  startdrawing();
  switch (vesint.unit_type) {
    case 1: drawcrown(4.2f); break;
    case 2: drawushape(4.2f); break;
    case 3: drawbox(4.2f); break;
    case 4: drawlincr(4.2f); break;
    default: break;
  }
  drawdata(vesint.long_listing);
  enddrawing();
}

}  // namespace vk
