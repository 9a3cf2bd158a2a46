#include "program/ts_main.hpp"

#include <span>
#include <string>
#include <vector>

#include "base/ftext.hpp"
#include "job/files.hpp"
#include "job/job_commands.hpp"
#include "job/session.hpp"
#include "job/settings.hpp"
#include "job/version.hpp"
#include "design/summary_steps.hpp"
#include "dialogs/panels.hpp"
#include "platform/host.hpp"
#include "platform/win/win.hpp"
#include "results/program_hooks.hpp"
#include "shell/colours.hpp"
#include "shell/services.hpp"
#include "pictures/hooks.hpp"
#include "program/dispatcher.hpp"
#include "program/menu_tree.hpp"
#include "program/program_ui.hpp"
#include "program/start_dialog.hpp"
#include "program/template_toolkit.hpp"
#include "shell/template_module.hpp"
#include "shell/trace.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/dialog.hpp"
#include "toolkit/windows/window_record.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk {

DialogScale dialog_scale_for(int width) {
  DialogScale s{134.0f, 1.0f, 0.0f};
  switch (width) {
    case 800: s = {108.0f, 0.8f, 0.0f}; break;
    case 1024: s = {87.0f, 0.8f, 0.0f}; break;
    case 1152: s = {80.0f, 0.8f, 0.0f}; break;
    case 1280: s = {67.0f, 0.8f, 0.0f}; break;
    default: break;
  }
  s.scale = s.factor * 1.1792453e-05f;
  return s;
}

bool shutdown_check() {
  if (!job_has_unsaved_changes()) return true;
  int answer = 0;
  questionsave(answer);
  if (answer == 1) return true;   // No: the work file keeps the changes
  if (answer == 0) return false;  // Cancel
  return saveveskarofile(0);      // Yes: an untitled job asks its name
}

namespace {

void status_items() {
  Array1<tessel::StatusItem, 5>& s = template_toolkit.status_items;
  tessel::set_status_item(s(1), 9, 0.0f);
  tessel::set_status_item(s(2), 5, 0.0f);
  tessel::set_status_item(s(3), 12, 0.1f, "kN m");
  // The job's field gives up some of its width so that the analysis
  // type, the last field, which takes what is left after the date and the
  // time, shows "Ultimate" or "Service" whole on a screen 1024 pixels wide.
  tessel::set_status_item(s(4), 12, 0.55f, "Untitled");
  tessel::set_status_item(s(5), 12, 0.1f, "Ultimate");
}

}  // namespace

int ts_main(std::string_view) {
  static ProgramUi port;
  // Panels are laid out by the panel engines and shown on the toolkit.
  port.set_panel_runner(run_panel);
  set_ui(&port);
  // The program's one clock is the platform's from its start on: a run
  // under a virtual clock (TESSEL_CLOCK) dates its job, its saves and its
  // reports by it.
  win::start_platform();
  install_program_hooks();
  install_picture_hooks();
  install_summary_report_steps();
  ts::set_ts_control([](int code, win::HWND w, std::uintptr_t wp, std::intptr_t lp) { return ts_control(code, w, wp, lp); });

  // One program per job: the work file and the engine's files in the
  // working directory are this program's for its whole run (an analysis
  // road run from the menu shares the hold).  The lock goes with the
  // process, so a program that was killed leaves none behind.
  const std::string work_dir = kind_path(".", kind_work);
  const DirectoryLock job_lock(work_dir);
  if (job_lock.refused()) {
    errormessage(kJobHeldCaption, "This job is open in another VESKARO: its working directory " +
                                      absolute_path(work_dir) +
                                      " is held by another window or analysis.  This program does not open it, so "
                                      "that neither overwrites the other's changes; close the other one first.");
    return 1;
  }
  if (!job_lock.failure().empty()) {
    errormessage(kJobNotLockedCaption, "This program holds its job's working directory while it runs, so that no other "
                                  "window or analysis overwrites its changes, but " +
                                      job_lock.failure() + ".  This program does not open the job.");
    return 1;
  }

  // Nothing reads the trace file: a start-in directory where it cannot be
  // made runs without it.
  open_trace("c.trb");
  trace_line("opened");
  Ftext<5> version("2.101");
  Ftext<10> date("05/05/2017");
  putversion(version, 1, date);
  getcolors(0);
  getdefaults(0);
  tab_main_menu();
  mustanal();
  const win::HWND main = open_main_window();

  int run_state = 1;
  dialog_test(run_state);
  if (run_state == 1) job_in_hand();
  if (run_state == 1) ts::tessel_loop();
  else ts::destroy_window(main);
  return 0;
}

win::HWND open_main_window() {
  status_items();
  tessel::WindowArgs a;
  a.title = "VESKARO for Windows";
  a.menu = std::span<tessel::MenuItem>(template_toolkit.menu_items.data(), 15);
  a.status_items = std::vector<tessel::StatusItem>(template_toolkit.status_items.begin(),
                                                  template_toolkit.status_items.end());
  a.background_brush = template_module.background_brush(1);
  a.show = 3;  // maximised
  a.close_procedure = [](win::HWND) { return shutdown_check(); };
  const win::HWND main = tessel::create_main_window(a);
  template_module.main_window = main.id;

  const DialogScale s = dialog_scale_for(ts::x_portion_to_pixel(1.0f, ts::Reference{.window = main}));
  template_module.dialog_factor = s.factor;
  template_module.sample_scale = s.sample_scale;
  template_module.dialog_scale = s.scale;
  // A help viewer that fails after its start's watch is reported on this
  // timer (and at the next command).
  ts::set_timer(1.0f, kViewerTimer);
  return main;
}

int WinMain(std::string_view command_line) {
  // Kept for the run, not read.
  static Ftext<1024> buffer;
  buffer = command_line.substr(0, 1024);
  const int code = ts_main(buffer.view());
  close_trace();
  return code;
}

}  // namespace vk
