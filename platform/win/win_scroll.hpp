// Scroll bars: a window's own (WS_HSCROLL, WS_VSCROLL, drawn by us in the
// strips the client area leaves free) and the state and drawing that the
// SCROLLBAR control class shares with them (SB_CTL), and ScrollWindowEx.
//
// A bar is pressed, dragged and released with the mouse: the arrows give
// SB_LINEUP/SB_LINEDOWN, the trough SB_PAGEUP/SB_PAGEDOWN, the thumb
// SB_THUMBTRACK while it moves and SB_THUMBPOSITION where it is let go, and
// every release ends with SB_ENDSCROLL.  A window's own bars notify the
// window (lParam 0), a control notifies its parent (lParam its id).
#pragma once

#include "platform/win/win.hpp"

namespace vk::win {

constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
constexpr DWORD SBS_HORZ = 0, SBS_VERT = 1;  // SCROLLBAR control styles
constexpr UINT SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8,
               SIF_TRACKPOS = 0x10, SIF_ALL = 0x17;
constexpr UINT ESB_ENABLE_BOTH = 0, ESB_DISABLE_LTUP = 1, ESB_DISABLE_RTDN = 2, ESB_DISABLE_BOTH = 3;
constexpr UINT SW_SCROLLCHILDREN = 0x1, SW_INVALIDATE = 0x2, SW_ERASE = 0x4;
constexpr int ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2;

struct SCROLLINFO {
  UINT fMask = SIF_ALL;
  int nMin = 0, nMax = 0;
  UINT nPage = 0;
  int nPos = 0, nTrackPos = 0;
};

// The window's own bars (SB_HORZ, SB_VERT) or a SCROLLBAR control (SB_CTL).
// An empty range (nMax <= nMin, or a page wider than the range) hides a
// window's own bar, unless SIF_DISABLENOSCROLL asks for it to stay,
// disabled.  Result: the position now.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO& info, bool redraw);
bool GetScrollInfo(HWND window, int bar, SCROLLINFO& info);
bool SetScrollRange(HWND window, int bar, int min, int max, bool redraw);
bool GetScrollRange(HWND window, int bar, int* min, int* max);
// Result: the previous position.
int SetScrollPos(HWND window, int bar, int pos, bool redraw);
int GetScrollPos(HWND window, int bar);
// SB_BOTH for both of a window's bars.  Showing or hiding a window's own
// bar changes its client area (WM_SIZE).
bool ShowScrollBar(HWND window, int bar, bool show);
bool EnableScrollBar(HWND window, UINT bar, UINT arrows);

// Moves the bits of the client rectangle `scroll` (all of it when null),
// clipped by `clip`, by (dx, dy); the part uncovered is returned in
// `update` and, with SW_INVALIDATE, invalidated (erased with SW_ERASE).  A
// pending update region inside the rectangle moves with the bits.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, RECT* update,
                   UINT flags);

// ---- drawing, shared with the SCROLLBAR control ----------------------------

// The parts of a bar, in their order along it.
enum class ScrollPart { none, line_up, page_up, thumb, page_down, line_down };

struct ScrollBarLook {
  bool vertical = true;
  int min = 0, max = 0;
  UINT page = 0;
  int pos = 0;
  UINT disabled = ESB_ENABLE_BOTH;  // ESB_ bits; both: a disabled bar
  ScrollPart pressed = ScrollPart::none;
};

// Where the parts lie along the bar (offsets from its top or left edge).
struct ScrollBarGeometry {
  int length = 0, arrow = 0;          // the whole bar and each arrow
  int track_start = 0, track_end = 0; // between the arrows
  int thumb_start = 0, thumb_size = 0;  // thumb_size 0: no thumb shown
};
ScrollBarGeometry scroll_bar_geometry(const RECT& bar, const ScrollBarLook& look);
ScrollPart scroll_bar_hit(const RECT& bar, const ScrollBarLook& look, POINT point);
// The position a thumb whose leading edge stands at `thumb_start` shows.
int scroll_bar_position(const RECT& bar, const ScrollBarLook& look, int thumb_start);

// Draws a bar into the rectangle of a device context: arrows, trough and
// thumb in the button colours, a pressed part sunken.
void draw_scroll_bar(HDC dc, const RECT& bar, const ScrollBarLook& look);

// The look of a window's own bar or of a control (vertical from SBS_VERT).
ScrollBarLook scroll_bar_look(HWND window, int bar);
// The rectangle of a window's own bar in its client coordinates (right of
// or below the client area), or a control's client rectangle; empty when
// the bar is not shown.
RECT scroll_bar_rect(HWND window, int bar);

// The procedure of the SCROLLBAR control class: paints through
// draw_scroll_bar and tracks the mouse as a window's own bars do.
LRESULT scroll_bar_control_proc(HWND control, UINT message, WPARAM w, LPARAM l);

// A picture of a window's own bar as a new bitmap of the bar's size (the
// caller deletes it); a null bitmap when the bar is not shown.  Top-level
// windows' bars lie outside the client store, so tests look at them here.
HBITMAP scroll_bar_picture(HWND window, int bar);

}  // namespace vk::win
