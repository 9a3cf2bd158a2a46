#include "design/report/report_viewers.hpp"

#include <cstdint>
#include <string>

#include "design/report/report_printer.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/tables.hpp"
#include "job/files.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

struct Viewer {
  std::string_view window_title;
  std::string_view caption;
};

// By print kind.
constexpr Viewer kViewers[] = {
    {"Bending Design", "Bending Design Report:  Click OK after viewing"},
    {"Shear Design", "Shear Design Report:  Click OK after viewing"},
    {"Crack width check", "Crack width check  :  Click OK after viewing"},
    {"Reo stress report", "Reo stress report  :  Click OK after viewing"},
    {"Fatigue report", "Fatigue report  :  Click OK after viewing"},
    {"Crack control report", "Crack control report :  Click OK after viewing"},
    {"Fatigue report", "Fatigue report  :  Click OK after viewing"},
};

constexpr int kPrintRow = 1;

// The viewer's panel, in dialog units (a quarter of its font's average
// character): its caption, up to 46 characters, at four units each and a
// title bar's buttons beside it, so that a window manager's title bar
// holds "Click OK after viewing" whole (170 units, 383 pixels, showed twm
// "Crack width check  :  Click OK after viewi").
constexpr int kPanelWidth = 200;

}  // namespace

std::string_view report_window_title(int kind) {
  return kind >= 1 && kind <= 7 ? kViewers[kind - 1].window_title : std::string_view();
}

std::string_view report_viewer_caption(int kind) {
  return kind >= 1 && kind <= 7 ? kViewers[kind - 1].caption : std::string_view();
}

void viewreport(int kind, const std::vector<std::string>& failing) {
  if (kind < 1 || kind > 7) return;
  const std::string file = kind_path(report_file_name(kind), kind_work);
  for (;;) {
    std::uint32_t window = 0;
    displayhelpfile(file, report_window_title(kind), window);
    cadgetst3(&cadprs.prompt(1), 2);
    cadgetst3(&cadprs.answer(1), 2);
    cadprs.prompt(1) = "Print";
    cadprs.type(1) = row_type::small_button;
    cadprs.prompt(2) = "OK";
    cadprs.type(2) = row_type::small_button;
    const std::string_view caption = report_viewer_caption(kind);
    const int r = qvpgetinp(&cadprs.prompt(1), &cadprs.answer(1), 2, &cadprs.type(1), kPanelWidth, caption,
                            static_cast<int>(caption.size()));
    destroy_window(window);
    if (r != kPrintRow) return;
    printviewreport(kind, failing);
  }
}

void viewbending() { viewreport(1); }
void viewshear() { viewreport(2); }
void viewcrackwidth() { viewreport(3); }
void viewreostress() { viewreport(4); }
void viewfatigue() { viewreport(5); }
void viewcrackcontrol() { viewreport(6); }
void viewfatigueoo() { viewreport(7); }

void infodisplay() {
  cadgetst3(&cadprs.prompt(1), 3);
  cadgetst3(&cadprs.answer(1), 3);
  cadgetst4(&cadprs.type(1), 3, row_type::note);
  cadprs.prompt(1) = "Click <OK> after reviewing the results";
  cadprs.prompt(2) = "OK";
  cadprs.type(2) = row_type::small_button;
  qvpgetinp(&cadprs.prompt(1), &cadprs.answer(1), 3, &cadprs.type(1), 140, "Output Viewer", 13);
  destroyscroll();
}

}  // namespace vk
