// A stand-in start for the windowed program until its command driver
// exists: the main window with its status bar and no menu, a command
// routine that handles nothing, and the toolkit's loop.  Closing the main
// window ends the program with exit code 0.
#include <vector>

#include "tools/ts_main.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/tessel_windows.hpp"
#include "toolkit/toolkit_ui.hpp"
#include "toolkit/windows/window_record.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::shell {

int ts_main() {
  static tessel::ToolkitUi port;
  set_ui(&port);
  ts::set_ts_control([](int, win::HWND, std::uintptr_t, std::intptr_t) { return false; });
  // The date, the time on a 12-hour clock, the units, the job's name and
  // the analysis type.
  std::vector<tessel::StatusItem> items(5);
  tessel::set_status_item(items[0], 9);
  tessel::set_status_item(items[1], 5);
  tessel::set_status_item(items[2], 12, 0.15f, "kN m");
  tessel::set_status_item(items[3], 12, 0.6f, "Untitled");
  tessel::set_status_item(items[4], 12, 0.25f, "Ultimate");
  tessel::WindowArgs a;
  a.title = "VESKARO for Windows";
  a.show = win::SW_SHOWMAXIMIZED;
  a.status_items = items;
  int stat = 0;
  if (!tessel::create_main_window(a, &stat)) return 1;
  ts::tessel_loop();
  return 0;
}

}  // namespace vk::shell
