// The program's message loop and the one window procedure of every
// toolkit window, the pumping operations long commands use, the painting
// of windows and boxes by their paint codes, the application's command
// routine, and the end of a window.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/win.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

// Runs the loop until WM_QUIT; its exit code.
int tessel_loop();
// Handles what is pending (paints too) without waiting; false when a quit
// was met, which is posted again for the outer loop.
bool process_messages();
bool PROCESS_WINDOW_MESSAGES(HWND window);
bool IsQuitPending();
// Handles the pending keyboard messages.
bool WAIT_FOR_INPUT();

// Every loop hands a message first to the active modeless dialog, then to
// the accelerator table, and dispatches it only when neither took it.
// The dialog engine installs its filter here.
struct MessageFilters {
  std::function<bool(vk::win::MSG&)> modeless_dialog;
};
MessageFilters& message_filters();
void dispatch_message(vk::win::MSG& msg);

// The global hooks: called first with the message; nonzero: its result is
// the procedure's.
using WindowCallback = std::function<int(HWND, unsigned, std::uintptr_t, std::intptr_t, std::intptr_t&)>;
void set_window_callback(WindowCallback hook);
void remove_window_callback();
using DialogCallback = std::function<int(HWND, unsigned, std::uintptr_t, std::intptr_t, std::intptr_t&)>;
void set_dialog_callback(DialogCallback hook);
void remove_dialog_callback();
const DialogCallback& dialog_callback();

// The one window procedure of every toolkit window.
std::intptr_t TesselProc(HWND window, unsigned message, std::uintptr_t w, std::intptr_t l);

// The application's command routine: code, window, wparam, lparam; true
// when it handled the code.  None installed: the toolkit's defaults.
using ControlHook = std::function<bool(int, HWND, std::uintptr_t, std::intptr_t)>;
void set_ts_control(ControlHook hook);
bool ts_control(int code, HWND window, std::uintptr_t w, std::intptr_t l);

// Asks the window to close (WM_CLOSE); nothing for a null or all-ones id.
bool destroy_window(HWND window, int* stat = nullptr);
// The end of a window's record: its boxes, help window, toolbar, own
// bitmap and scroll file released and the record freed (the main window's
// stays readable).
void DeleteWindowData(HWND window);

std::intptr_t ProcessUserCommand(HWND window, unsigned message, std::uintptr_t w, std::intptr_t l);
void ProcessDestroyMsg(HWND window);
// The window that last got the focus or was resized.
HWND focus_window();
void reset_window_procedure();  // tests

// ---- painting --------------------------------------------------------------------------

// 1 when painted; 0 without a record, or (marked for a repaint) while a
// paint of the window is already running.
int PaintWindow(HWND window);
void PaintBox(std::uint32_t box, vk::win::HDC dc, const vk::win::PAINTSTRUCT& paint);
// The visible lines of a text view, one row of `line_height` pixels each.
void PaintScrollRect(vk::win::HDC dc, ScrollView& view, const vk::win::PAINTSTRUCT& paint, int line_height,
                     const vk::win::RECT& area);

}  // namespace vk::ts
