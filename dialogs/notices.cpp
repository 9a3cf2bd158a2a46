#include "dialogs/notices.hpp"

#include <initializer_list>
#include <string_view>

#include "dialogs/panels.hpp"
#include "dialogs/tables.hpp"
#include "records/job.hpp"

namespace vk {
namespace {

// Rows of static lines (an empty text: a blank row, not shown), then the
// OK button centred alone.
void notice(std::string_view title, int width, int n, std::initializer_list<std::string_view> lines) {
  cadgetst3(cadprs.prompt.data(), n);
  cadgetst3(cadprs.answer.data(), n);
  cadgetst4(cadprs.type.data(), n, "7");
  int row = 0;
  for (std::string_view line : lines) cadprs.prompt(++row) = line;
  cadprs.prompt(++row) = "OK";
  cadprs.type(row) = "12";
  qvpgetinp(cadprs.prompt.data(), cadprs.answer.data(), n, cadprs.type.data(), width, title,
            static_cast<int>(title.size()));
}

}  // namespace

void nofatigueneeded() {
  notice("Fatigue check warning", 135, 7,
         {"For the AS1597 code, there is no need", "to check for fatigue if the depth of", "fill is greater than 1m.",
          "", "~"});
}

void noimpactneeded() {
  notice("Impact factors for AS1597.2 (2013)", 135, 9,
         {"~", "Lane loads are not required in the", "AS1597.2(2013) code and so there is",
          "no need to specify impact factors", "for them.", "", "~"});
}

void getisthisrail(int& flag) { flag = vesint.rail_flag; }

}  // namespace vk
