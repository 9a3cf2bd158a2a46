#include "input_dialogs/sections.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "design/sections.hpp"
#include "input_dialogs/critical_locations.hpp"
#include "input_dialogs/cycle.hpp"
#include "input_dialogs/node_limits.hpp"
#include "job/design_sections.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "model/setnum.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

constexpr std::string_view kTitle = "Section locations";
// The buttons of the dialog's tools.
constexpr int kCritical = 4, kDesignSections = 5, kDistances = 6;

std::array<int, 3> node_counts() { return {vesint.nodes_base, vesint.nodes_legs, vesint.nodes_slab}; }

void set_node_counts(const std::array<int, 3>& n) {
  vesint.nodes_base = n[0];
  vesint.nodes_legs = n[1];
  vesint.nodes_slab = n[2];
}

void fill(DialogRows& r) {
  r.integer(1, "Number of nodes along base", vesint.nodes_base);
  r.integer(2, "Number of nodes along legs", vesint.nodes_legs);
  r.integer(3, "Number of nodes along slab", vesint.nodes_slab);
  r.text(kCritical, "Specify critical locations for shear", kButtonRow);
  r.text(kDesignSections, "Select sections for design", kButtonRow);
  r.text(kDistances, "Display distances between nodes", kButtonRow);
  r.text(7, "Top slab shear support location", row_type::wide_group);
  r.choice(8, "At joint between Top slab and fillet", vesint.top_slab_support_location == 1, row_type::wide_radio);
  r.choice(9, "At joint between Face of leg and fillet", vesint.top_slab_support_location == 2, row_type::wide_radio);
  r.text(10, "~", row_type::note);
  r.text(11, "Note : The Top slab shear support location is", row_type::note);
  r.text(12, "used in the shear check in AS3600 Cl 8.2.7", row_type::note);
  r.text(13, "to calculate Beta3 = 2*Do/Av.", row_type::note);
  r.text(14, "It is not used in checks to the other codes.", row_type::note);
  r.text(15, "~", row_type::note);
  r.text(16, "OK", row_type::foot_third_button);
  r.text(17, "Cancel", row_type::foot_third_button);
}

void read_back(ReadBack& b, int) {
  // The support location is stored at once, also in a pass that shows the
  // dialog again, so that a count refused does not take the choice back
  // (Cancel reads the work file back).  It alone does not mark the
  // analysis: the comparison covers the counts only.
  if (b.on(8)) vesint.top_slab_support_location = 1;
  if (b.on(9)) vesint.top_slab_support_location = 2;
  const std::array<int, 3> before = node_counts();
  b.integer(1, vesint.nodes_base, "vesint.nodes_base");
  b.integer(2, vesint.nodes_legs, "vesint.nodes_legs");
  b.integer(3, vesint.nodes_slab, "vesint.nodes_slab");
  if (node_counts() != before && !model_nodes_fit(kTitle)) {
    set_node_counts(before);
    b.fail();
  }
}

// The heading lines of the node list.
constexpr std::string_view kHeadings =
    " " "              DISTANCES\n"
    " " "  Node -> Node    Node -> Shear Support\n";

std::string node_line(int i) {
  const float dx = qvdatas.node_xy(1, i + 1) - qvdatas.node_xy(1, i);
  const float dy = qvdatas.node_xy(2, i + 1) - qvdatas.node_xy(2, i);
  const long long between = std::lround(1000.0f * std::sqrt(dx * dx + dy * dy));
  float to_support = 0.0f;
  gettosupportface(i, to_support);
  const long long support = std::lround(1000.0f * to_support);
  const std::string line = fio::i(i, 3) + "->" + fio::i(i + 1, 3) + " = " + fio::i(between, 4) +
                           std::string(8, ' ') + fio::i(i, 3) + " -> " + fio::i(support, 4);
  return padded(line, 55);
}

// A text file in its window until OK is pressed on a one-button panel.
void show_until_ok(const std::string& path, std::string_view window_title, std::string_view panel_title) {
  std::uint32_t window = 0;
  displayhelpfile(path, window_title, window);
  show_rows({.title = panel_title, .width = 170, .rows = 1},
            [](DialogRows& r) { r.text(1, "OK", row_type::small_button); });
  if (window != 0) ui().close_window(window);
}

}  // namespace

void getsection() {
  // A count changed in this dialog, even in a pass where another row
  // failed, leaves the model the tools would act on out of date.
  const std::array<int, 3> at_open = node_counts();
  const long long total_before = numbered_node_total();
  const ModelShape shape_before = model_shape();
  InputCycle cycle({.title = kTitle, .width = 160, .rows = 18, .compare = 4, .cancel_row = 17});
  for (;;) {
    const auto option = cycle.run(fill, read_back);
    if (!option) return;
    cycle.mark_if_changed();
    if (node_counts() != at_open) {
      clear_sections_beyond(numbered_node_total(), total_before);
      renumber_model();
      sections_follow_shape(shape_before);
      baslodsave();
      return;
    }
    switch (*option) {
      case kDesignSections:
        fullscreenveskaro();
        setsection(vesint.total_nodes, vesint.design_section, vesint.bar_diameter, vesint.bar_count,
                   vesrel.unit_length);
        mustanal();
        startveskaro();
        break;
      case kDistances:
        fullscreenveskaro();
        displaycoords();
        break;
      case kCritical:
        setcritisect();
        break;
      default:
        baslodsave();
        return;
    }
  }
}

void displaycoords() {
  const std::string path = kind_path("nodecoord.txt", kind_settings);
  std::string text = "\n";
  text += kHeadings;
  for (int i = 1; i <= qvdatas.node_count - 1; ++i) {
    text += node_line(i) + "\n";
    if (i % 14 == 0) text += kHeadings;
  }
  const Replaced written = replace_file(path, text);
  if (!written.written) {
    errormessage("Node Data", path + ": the node list could not be written (" + written.reason + ").");
    return;
  }
  show_until_ok(path, "Node Data", "Node data (mm)");
}

void horizhelp() { show_until_ok(kind_path("horizhel.hlp", kind_program), "Horizontal pressures", "Click OK to continue"); }

}  // namespace vk
