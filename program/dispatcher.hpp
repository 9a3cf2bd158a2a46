// The command dispatcher: every menu pick, accelerator and key of the
// toolkit's windows reaches ts_control as a code, and one table says what
// each code runs.
//
// Adding a command is one row in command_table() (dispatcher.cpp): the
// code (or the first and last of a range), the handler's name, the
// handler, its argument (for a range, added to the code) and whether
// mustanal and the main screen's redraw (startveskaro) follow it.  A code
// without a row shows the box "Command not yet implemented".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/win.hpp"

namespace vk {

struct Command {
  int first = 0, last = 0;  // the codes the row serves
  const char* name = "";    // the handler's name
  std::function<void(int)> handler;
  int argument = 0;         // for a range: argument + code
  bool mustanal = false;    // the analysis marked out of date after it
  bool redraw = false;      // the main screen redrawn after it
};

// The program's table, one row per command (in code order).
const std::vector<Command>& command_table();

// The dispatcher as ts_control runs it; tests replace its parts.
struct Dispatcher {
  std::vector<Command> table;
  std::function<void()> mustanal, redraw;
  std::function<void()> beep;  // a command refused while another runs
};
Dispatcher& program_dispatcher();

// The toolkit's codes of its own and the key codes.
constexpr int kKeyDown = 0x4100, kExitCommand = 0x4001, kFirstToolkitCode = 0x2000;
// The repeating timer of the main window on which a help viewer's late
// failure is reported (report_late_viewers) when no command runs.
constexpr int kViewerTimer = 0x6001;

// code, the window, wparam and lparam of the message; true when handled.
//  - 0x4100 (a key going down): template_module.last_key := wparam.
//  - 16385 (File > Exit): false, so that the toolkit closes the main window.
//  - a code of the table: its handler, then mustanal and the redraw as the
//    row says.
//  - any other code below 0x2000: the box "Command not yet implemented"
//    titled "default" (its button in template_module.message_result).
//  - kViewerTimer: the late viewers' failures reported, unless a handler
//    runs (its panel stays alone); before each command too.
//  - the toolkit's other codes (help, the tool command, key up,
//    characters, timers): false, so that the toolkit's defaults run.
// While a handler runs (it may let messages through), every command is
// refused with a beep and answered true; keys are still stored.
bool dispatch(Dispatcher& d, int code, vk::win::HWND window, std::uintptr_t wparam, std::intptr_t lparam);
bool ts_control(int code, vk::win::HWND window, std::uintptr_t wparam, std::intptr_t lparam);

// The row serving a code, or null.
const Command* find_command(const std::vector<Command>& table, int code);

// The File > New Job road: the item gap 8, a new job from the default
// design data (resetveskaroraw), then the job identification (the JobID
// command's row, when it has one).  True when a job was loaded.
bool new_job();

}  // namespace vk
