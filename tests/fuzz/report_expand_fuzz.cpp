// Fuzz driver: a report template and a value list through the expansion
// alone: the list read, a fixed set of values and texts posted, the
// template expanded in memory.  No job, no checks and no file written, so
// that it runs thousands of inputs a second beside the whole-report
// driver.  An input is the template, then a line "@@VALUES@@" and the value
// list; an input without that line is the template alone, with the shipped
// value list.
//
// No text posted may reach the expansion unescaped, no number that is not
// finite may be written, and a template that ends inside a block is said
// to (the line its block starts on), one that does not is not.
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "design/report/posting.hpp"
#include "design/report/summary_report.hpp"
#include "design/report/value_store.hpp"
#include "platform/ui_port.hpp"
#include "tests/fuzz/fuzz_failure.hpp"
#include "tests/fuzz/report_checks.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

constexpr const char* kMarkup = "<vkjob a=\"1\">";

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
  vk::fuzz::fail("report_expand", what, detail);
}

struct Baseline {
  vk::test::TempDir dir;
  std::string shipped_list;
  // The shipped list as read: most inputs are a template alone, and reading
  // the same 700 lines again for each tests nothing new.
  vk::Listvalue shipped_rows;
  Baseline() {
    vk::headless_ui().echo = false;
    dir.install_data();
    shipped_list = dir.read("Veskaro_Parameter_List.txt");
    vk::reset_report_store();
    int flag = 0;
    vk::readvaluelist(flag);
    if (flag != 0) fail("the shipped value list does not read");
    shipped_rows = vk::listvalue;
  }
};

// Numbers of every kind and texts of markup, under keys of the shipped list
// and of the seeds' lists (a key the list lacks goes to slot 1).
void post_values() {
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3.0e38f, -1.5f, 0.0f, 1.0e-39f,
                          123456.7f};
  const char* stems[] = {"Node", "oMuin", "oVu", "fccfin", "DcrVM", "Vpfin", "RFacin"};
  for (int r = 1; r <= 12; ++r)
    for (std::size_t s = 0; s < std::size(stems); ++s)
      vk::putigspn(vk::numbered_key(stems[s], r), values[(s + static_cast<std::size_t>(r)) % std::size(values)]);
  const char* keys[] = {"NumDesgn", "Fcmax", "CSpan", "Tbase", "Bound", "x"};
  for (std::size_t k = 0; k < std::size(keys); ++k) vk::putigspn(keys[k], values[k % std::size(values)]);
  vk::tputigspout("MVenv$", std::numeric_limits<float>::quiet_NaN(), '2');
  vk::tputigspout("Cwenv$", inf, 'E');
  const std::string markup = kMarkup;
  const char* texts[] = {"Project$", "JobName$", "Comnt1$", "Comnt2$", "Designer$", "Unused$"};
  for (const char* t : texts) vk::tputigsp(t, markup + "&amp; \"q\" </td>");
}

}  // namespace

using vk::fuzz::ends_inside_block;
using vk::fuzz::writes_non_finite;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Baseline base;
  const auto [tpl, list] = vk::fuzz::take_report_input(data, size, base.shipped_list);
  vk::headless_ui().log.clear();
  vk::reset_report_store();
  if (list == base.shipped_list) {
    vk::set_value_list(base.shipped_rows);
  } else {
    base.dir.write("Veskaro_Parameter_List.txt", list);
    int flag = 0;
    vk::readvaluelist(flag);
    if (flag != 0) fail("a value list that is there was not read");
  }
  post_values();
  std::istringstream in(tpl);
  const vk::TemplateExpansion x = vk::expand_template(in, 2);
  if ((x.open_block_line != 0) != ends_inside_block(tpl)) fail("a block left open is not said, or one closed is");
  if (tpl.find("vkjob") == std::string::npos && x.text.find("<vkjob") != std::string::npos)
    fail("a text posted reached the expansion unescaped");
  if (writes_non_finite(x.text, tpl, list)) fail("the expansion writes a number that is not finite", x.text.substr(0, 400));
  return 0;
}
