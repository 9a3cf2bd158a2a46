// Window behaviour beside the window procedure: a window's place in the
// stacking order, the cursors (the wait cursor over a window whose command
// runs, the drag cursor while a drag is under way), and the palette a
// window realizes when it comes to the front.
#pragma once

#include <cstdint>

#include "platform/win/win.hpp"

namespace vk::ts {

// One SetWindowPos with insert_after as the stacking neighbour (a window,
// or HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST); the window keeps
// its position, size and activation.  False and "Unable to SET_WINDOW_ORDER"
// when it fails.
bool set_window_order(vk::win::HWND window, vk::win::HWND insert_after, int* stat = nullptr);

// ---- cursors ------------------------------------------------------------------------------

// The wait cursor (loaded once).
vk::win::HCURSOR hour_glass();
// The cursor that goes with the busy state: the wait cursor when it is a
// window, else the class cursor of the window (or the main window; the
// arrow when the class names none).
void show_busy_cursor(vk::win::HWND state, vk::win::HWND window);
// WM_SETCURSOR of a toolkit window: the drag cursor while the window shows
// one, the wait cursor while a command of the window runs, else default
// processing.
vk::win::LRESULT toolkit_set_cursor(vk::win::HWND window, vk::win::WPARAM w, vk::win::LPARAM l);
// A drag of the window was confirmed: its drag cursor (when it has one)
// replaces the cursor, which is kept to be given back.
void show_drag_cursor(vk::win::HWND window);
// The drag ended: the kept cursor comes back.
void end_drag_cursor();
vk::win::HWND drag_cursor_window();

// ---- palettes ------------------------------------------------------------------------------

// WM_QUERYNEWPALETTE: the window's own palette (its bitmap's), else the
// shared one, is realized; when entries changed or the own palette carries
// its changed mark, every toolkit window using the same palette is
// repainted with erasing, and the mark is cleared.  Result: the entries
// realized (none on this true-colour display).
vk::win::LRESULT QueryNewPalette(vk::win::HWND window);

void reset_window_behaviour();  // tests

}  // namespace vk::ts
