// The windowed program's start and end: the entry, the main routine and
// the main window's close query.
#pragma once

#include <string_view>

#include "platform/win/win.hpp"

namespace vk {

// The dialog scale of a main window w pixels wide: 800, 1024, 1152 and
// 1280 give the factors 108, 87, 80 and 67 with the sample scale 0.8, any
// other width 134 with 1.0; dialog_scale is the factor times
// 1.1792453e-05 (1 / 84800 as a 4-byte real).
struct DialogScale {
  float factor = 0, sample_scale = 0, scale = 0;
};
DialogScale dialog_scale_for(int width);

// The main window's close query (File > Exit, the close box, Alt+F4): when
// the job has changes its job file does not hold (job_has_unsaved_changes),
// "Save changes to model?" (questionsave): Yes saves the job (an untitled
// one through Save As) and ends the program once it is saved, No ends it
// with the work file as it is, Cancel (or a save not done) stays.  True
// when the program may end.  Opening another job asks the same first
// (true: the work file may take it).
bool shutdown_check();

// The start-up in its order (the trace file c.trb with "opened", version
// 2.101 of 05/05/2017, the line styles, the menu tree, the analysis out
// of date, the five status items, the maximised main window "VESKARO for
// Windows", the dialog scale from its width, the start dialog), then the
// toolkit's message loop until the main window is gone.  The command
// line is not read.  The result is the exit code, 0.
//
// Before all of it the program takes the lock of its working directory
// (DirectoryLock, the one the analysis road takes) and holds it until it
// ends: while another VESKARO (a window, or veskaro-road) holds it, an
// error box captioned kJobHeldCaption says "This job is open in another
// VESKARO ..." and the result is 1, the job not opened and nothing
// written.  A directory that cannot be locked (one that cannot be opened
// for reading) ends it the same way, under kJobNotLockedCaption, with
// the reason.
inline constexpr const char* kJobHeldCaption = "Job open in another VESKARO";
inline constexpr const char* kJobNotLockedCaption = "Job not opened";
int ts_main(std::string_view command_line);

// The main window as the start-up makes it: the five status items, the
// maximised window "VESKARO for Windows" with the menu bar (the menu
// records made before), the status bar, background brush 1 and the close
// query, and the dialog scale from its width.
win::HWND open_main_window();

// The entry: the command line copied into a blank-padded buffer of 1024
// characters (cut there), ts_main, then every file the program still
// holds closed.  The result is the process's exit code.
int WinMain(std::string_view command_line);

}  // namespace vk
