// The mouse cursor and the realizing of palettes.  Included by win.hpp.
//
// The cursor is one value for the whole display (the backend draws none;
// tests read it with GetCursor).  Before a mouse message reaches a window
// that does not hold the capture, the window is sent WM_SETCURSOR (wParam
// the window, lParam HTCLIENT and the mouse message); default processing
// asks a child's parent first, then shows the class cursor of the
// window under the mouse (wParam) when its class has one.
//
// The display is true colour: realizing a palette maps no entry, so
// RealizePalette answers 0; the call is written to the call log.
#pragma once

#include <istream>
#include <string>

#include "platform/win/win.hpp"

namespace vk::win {

constexpr int HTCLIENT = 1;

// Result: the cursor shown before.  The display starts with the arrow.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// The entries of the context's palette that changed in the system palette.
UINT RealizePalette(HDC dc);

namespace detail {
// WM_SETCURSOR before a mouse message (DispatchMessageA).
void set_cursor_before(const MSG& msg);
// Default processing of WM_SETCURSOR; true when the message was that.
bool cursor_default_proc(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result);
void reset_display();
// The input script's held mouse: "press X Y" puts the left button down at
// the active window's client point, "move X Y" moves the mouse (the button
// still down), "release" lets the button go where the mouse is.  Each goes
// to the window holding the capture, else to the deepest child under the
// point.  False when op is none of them; a bad step ends the run.
bool held_mouse_step(const std::string& op, std::istream& in);
}  // namespace detail

}  // namespace vk::win
