#include "input_dialogs/session_options.hpp"

#include "input_dialogs/cycle.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"

namespace vk {

void sessionoptions() {
  InputCycle cycle({.title = "Session options", .width = 100, .rows = 4, .default_type = ""});
  cycle.run(
      [](DialogRows& r) {
        r.text(1, "Front screen", row_type::column_group);
        r.choice(2, "Full input list", vesint.long_listing == 1, row_type::radio_under_group);
        r.choice(3, "Short input list", vesint.long_listing == 0, row_type::radio_under_group);
        r.text(4, "OK", row_type::small_button);
      },
      [](ReadBack& b, int) {
        if (b.on(2)) vesint.long_listing = 1;
        if (b.on(3)) vesint.long_listing = 0;
      });
  baslodsave();
}

}  // namespace vk
