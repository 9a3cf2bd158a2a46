#include "program/dispatcher.hpp"

#include "design/csv_export.hpp"
#include "design/design_all.hpp"
#include "design/design_command.hpp"
#include "design/service_checks.hpp"
#include "design/report/envelope_descriptions.hpp"
#include "design/report/summary_report.hpp"
#include "input_dialogs/dimensions.hpp"
#include "input_dialogs/fill.hpp"
#include "input_dialogs/impact_dialogs.hpp"
#include "input_dialogs/job_ident.hpp"
#include "input_dialogs/loading_options.hpp"
#include "input_dialogs/materials.hpp"
#include "input_dialogs/misc_reinforcement.hpp"
#include "input_dialogs/model_information.hpp"
#include "input_dialogs/reinforcement.hpp"
#include "input_dialogs/sections.hpp"
#include "input_dialogs/session_options.hpp"
#include "input_dialogs/test_loads.hpp"
#include "job/files.hpp"
#include "job/job_commands.hpp"
#include "job/session.hpp"
#include "job/settings.hpp"
#include "job/workfile.hpp"
#include "platform/ui_port.hpp"
#include "shell/analysis_type.hpp"
#include "pictures/drafting.hpp"
#include "program/line_styles_dialog.hpp"
#include "program/run_commands.hpp"
#include "program/vehicle_editor.hpp"
#include "shell/services.hpp"
#include "shell/template_module.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/services.hpp"

namespace vk {
namespace {

// File > New Job: the question first; the analysis is marked and the main
// screen redrawn whatever the answer.
void new_job_command() {
  int answer = 0;
  questionover(answer);
  if (answer == -1) new_job();
}

}  // namespace

const std::vector<Command>& command_table() {
  // code, last code, name, handler, argument, mustanal, redraw
  static const std::vector<Command> table = {
      {1, 1, "new_job", [](int) { new_job_command(); }, 0, true, true},
      {2, 3, "getnewveskarofile", [](int a) { getnewveskarofile(a); }, -1, true, true},
      {4, 5, "saveveskarofile", [](int a) { saveveskarofile(a); }, -4, false, false},
      {6, 6, "backgroundcolours", [](int) { backgroundcolours(); }, 0, false, false},
      {7, 7, "savesettings", [](int a) { savesettings(a); }, 0, false, false},
      {8, 8, "retrievesettings", [](int a) { retrievesettings(a); }, 0, false, false},
      {9, 9, "setpens", [](int) { setpens(); }, 0, false, true},
      {10, 10, "getjobident", [](int a) { getjobident(a); }, 0, false, true},
      {11, 11, "getgeneral", [](int) { getgeneral(); }, 0, false, true},
      {12, 12, "getgeometry", [](int) { getgeometry(); }, 0, false, true},
      {13, 13, "getsection", [](int) { getsection(); }, 0, false, true},
      {14, 14, "getmaterial", [](int) { getmaterial(); }, 0, false, true},
      {15, 15, "getloading", [](int) { getloading(); }, 0, false, true},
      {18, 18, "print_input", [](int a) { print_input(a); }, 1, false, false},
      {19, 19, "drawingstyles", [](int) { drawingstyles(); }, 0, false, true},
      {20, 20, "getmiscdyn1", [](int) { getmiscdyn1(); }, 0, false, true},
      {21, 21, "getmisclls", [](int) { getmisclls(); }, 0, false, true},
      {22, 22, "getmisctld", [](int) { getmisctld(); }, 0, false, true},
      {23, 38, "results", [](int a) { results(a); }, -22, false, false},
      {40, 40, "getmiscdyn2", [](int) { getmiscdyn2(); }, 0, false, true},
      {41, 41, "editvesvehicle", [](int a) { editvesvehicle(a); }, 1, false, false},
      {42, 42, "editvesvehicle", [](int a) { editvesvehicle(a); }, 0, false, false},
      // The factors dialog leaves the save to its command.
      {43, 43, "getfactors",
       [](int) {
         getfactors();
         baslodsave();
       },
       0, false, false},
      {44, 44, "saveincsv", [](int) { saveincsv(); }, 0, false, false},
      {45, 45, "getmiscdyn3", [](int) { getmiscdyn3(); }, 0, false, true},
      {46, 46, "fatiguecheck", [](int a) { fatiguecheck(a); }, 0, false, false},
      {47, 47, "crackcontrol", [](int a) { crackcontrol(a); }, 0, false, false},
      {48, 48, "fatiguecheckultimate", [](int a) { fatiguecheckultimate(a); }, 0, false, false},
      {86, 94, "results", [](int a) { results(a); }, -69, false, false},
      {138, 162, "reports", [](int a) { reports(a); }, -137, false, false},
      {163, 163, "displayoutput", [](int) { displayoutput(); }, 0, false, false},
      {164, 164, "htmreport", [](int) { htmreport(); }, 0, false, false},
      {165, 166, "envdescout", [](int a) { envdescout(a); }, -164, false, false},
      {167, 167, "fatiguecheck", [](int a) { fatiguecheck(a); }, 2, false, false},
      {253, 253, "getfill", [](int) { getfill(); }, 0, false, true},
      {254, 254, "sessionoptions", [](int) { sessionoptions(); }, 0, false, true},
      {255, 256, "design", [](int a) { design(a, 0); }, -254, false, false},
      {257, 257, "inputbardiam", [](int a) { inputbardiam(a); }, 0, false, true},
      {258, 259, "design", [](int a) { design(a, 0); }, -255, false, false},
      {260, 260, "draftingmodule", [](int) { pictures::draftingmodule(); }, 0, false, false},
      {261, 261, "inputdistrib", [](int) { inputdistrib(); }, 0, false, true},
      {262, 264, "helpoptions", [](int a) { helpoptions(a); }, -261, false, false},
      {265, 266, "setanalysisflag", [](int a) { setanalysisflag(a); }, -265, false, false},
      {267, 267, "designall", [](int a) { designall(a); }, 1, false, false},
  };
  return table;
}

const Command* find_command(const std::vector<Command>& table, int code) {
  for (const Command& c : table)
    if (code >= c.first && code <= c.last) return &c;
  return nullptr;
}

Dispatcher& program_dispatcher() {
  static Dispatcher d{command_table(), [] { mustanal(); }, [] { startveskaro(); }, [] { ts::beep(); }};
  return d;
}

bool dispatch(Dispatcher& d, int code, vk::win::HWND, std::uintptr_t wparam, std::intptr_t) {
  static bool running = false;
  if (code == kKeyDown) {
    template_module.last_key = static_cast<int>(wparam);
    return true;
  }
  const bool command = code < kFirstToolkitCode || code == kExitCommand;
  if (!command) return false;
  // Handlers are not re-entrant (one drawing context, one panel): a
  // command let through by a running handler is refused.
  if (running) {
    if (d.beep) d.beep();
    return true;
  }
  if (code == kExitCommand) return false;
  const Command* c = find_command(d.table, code);
  if (c == nullptr) {
    template_module.message_result = ui().message("default", "Command not yet implemented", 0);
    return true;
  }
  struct Running {
    Running() { running = true; }
    ~Running() { running = false; }
  } guard;
  // A fault said once per command may be said again by the next one.
  begin_command();
  c->handler(c->first == c->last ? c->argument : c->argument + code);
  if (c->mustanal && d.mustanal) d.mustanal();
  if (c->redraw && d.redraw) d.redraw();
  return true;
}

bool ts_control(int code, vk::win::HWND window, std::uintptr_t wparam, std::intptr_t lparam) {
  return dispatch(program_dispatcher(), code, window, wparam, lparam);
}

bool new_job() {
  tessel::module().item_gap = 8;
  if (!resetveskaroraw()) return false;
  // The job identification (getjobident(0)) is the JobID command's
  // handler.
  if (const Command* id = find_command(command_table(), 10)) id->handler(id->argument);
  return true;
}

}  // namespace vk
