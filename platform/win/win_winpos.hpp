// A window's place in the stacking order, its position and size and its
// showing in one call (SetWindowPos), and walking the order (GetWindow).
// Included by win.hpp.
//
// Top-level windows stand front first, the topmost ones (WS_EX_TOPMOST)
// always in front of the others; a parent's children stand in their own
// order, the child in front painted last and hit first.
#pragma once

#include "platform/win/win.hpp"

namespace vk::win {

constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// The stacking places that are not windows.  Window ids carry a nonzero
// generation in their high 16 bits, so these never name a window.
inline const HWND HWND_TOP{0};
inline const HWND HWND_BOTTOM{1};
inline const HWND HWND_TOPMOST{0xFFFFFFFFu};
inline const HWND HWND_NOTOPMOST{0xFFFFFFFEu};

constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOREDRAW = 0x0008,
               SWP_NOACTIVATE = 0x0010, SWP_SHOWWINDOW = 0x0040, SWP_HIDEWINDOW = 0x0080;

// Places the window behind insert_after (a sibling: another top-level
// window, or a child of the same parent) or at one of the places above;
// moves and sizes it unless SWP_NOMOVE or SWP_NOSIZE; shows or hides it;
// activates a top-level window unless SWP_NOACTIVATE.  A topmost window
// put behind a window that is not topmost, or at the bottom, stops being
// topmost; a window that is not topmost put behind a topmost one stands
// at the front of the others.  False (and the last error) for a stale
// window or a neighbour that is not a sibling.
bool SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);

constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5;
// The window in front (first), behind it (next) ..., of the window's own
// siblings; GW_CHILD the child in front.  Null when there is none.
HWND GetWindow(HWND window, UINT command);
DWORD GetWindowExStyle(HWND window);

namespace detail {
// Puts the topmost windows back in front of the others, each group in its
// order (after anything brought a window to the front).
void keep_topmost_in_front();
}  // namespace detail

}  // namespace vk::win
