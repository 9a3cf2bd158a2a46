// The "ScrollBar" control's messages, keyboard and focus, around the
// drawing and mouse tracking it shares with a window's own bars
// (win_scroll.cpp): SBM_SETRANGE, SBM_SETPOS and their companions work on
// its SB_CTL state; with the focus the arrows, Prior, Next, Home and End
// ask the parent to scroll (the parent moves the bar, as with the mouse),
// and the thumb carries a dotted focus mark.  A press takes the focus
// when the control is a tab stop.
#include <algorithm>

#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_range.hpp"

namespace vk::win::detail {

namespace {

struct ScrollKeys {
  int key = 0;  // the key whose release ends the scroll
};
ControlRecords<ScrollKeys>& scroll_keys() {
  static ControlRecords<ScrollKeys> r;
  return r;
}

bool is_vertical(HWND h) { return scroll_bar_look(h, SB_CTL).vertical; }

void tell(HWND h, int code) {
  const HWND parent = GetParent(h);
  if (parent) SendMessageA(parent, is_vertical(h) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code), static_cast<LPARAM>(h.id));
}

int key_request(int vk) {
  switch (vk) {
    case VK_UP: case VK_LEFT: return SB_LINEUP;
    case VK_DOWN: case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return -1;
  }
}

void paint(HWND h) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(h, ps);
  RECT r;
  GetClientRect(h, r);
  const ScrollBarLook look = scroll_bar_look(h, SB_CTL);
  draw_scroll_bar(dc, r, look);
  if (GetFocus() == h) {
    const ScrollBarGeometry g = scroll_bar_geometry(r, look);
    if (g.thumb_size > 4) {
      const int a = g.thumb_start + 2, b = g.thumb_start + g.thumb_size - 2;
      draw_focus_rect(dc, look.vertical ? RECT{r.left + 2, r.top + a, r.right - 2, r.top + b}
                                        : RECT{r.left + a, r.top + 2, r.left + b, r.bottom - 2});
    }
  }
  EndPaint(h, ps);
}

LRESULT scroll_bar_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_NCDESTROY:
      scroll_keys().erase(h);
      return scroll_bar_control_proc(h, msg, w, l);
    case WM_PAINT:
      paint(h);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS: case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, false);
      return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(h) && (GetWindowStyle(h) & WS_TABSTOP) && GetFocus() != h) SetFocus(h);
      if (!IsWindow(h)) return 0;
      return scroll_bar_control_proc(h, msg, w, l);
    case WM_KEYDOWN: {
      const int code = key_request(static_cast<int>(w));
      if (code < 0 || !IsWindowEnabled(h)) return 0;
      auto k = scroll_keys().get(h);
      if (!k) k = scroll_keys().make(h);
      k->key = static_cast<int>(w);
      tell(h, code);
      return 0;
    }
    case WM_KEYUP: {
      auto k = scroll_keys().get(h);
      if (k && k->key != 0 && k->key == static_cast<int>(w)) {
        k->key = 0;
        tell(h, SB_ENDSCROLL);
      }
      return 0;
    }
    case SBM_SETPOS:
      return SetScrollPos(h, SB_CTL, wparam_int(w), l != 0);
    case SBM_GETPOS:
      return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE: case SBM_SETRANGEREDRAW: {
      const int before = GetScrollPos(h, SB_CTL);
      SetScrollRange(h, SB_CTL, wparam_int(w), lparam_int(l), msg == SBM_SETRANGEREDRAW);
      return before;
    }
    case SBM_GETRANGE:
      GetScrollRange(h, SB_CTL, reinterpret_cast<int*>(w), reinterpret_cast<int*>(l));
      return 0;
    case SBM_ENABLE_ARROWS:
      return EnableScrollBar(h, SB_CTL, static_cast<UINT>(w)) ? 1 : 0;
    case SBM_SETSCROLLINFO:
      return l != 0 ? SetScrollInfo(h, SB_CTL, *reinterpret_cast<const SCROLLINFO*>(l), w != 0) : 0;
    case SBM_GETSCROLLINFO:
      return l != 0 && GetScrollInfo(h, SB_CTL, *reinterpret_cast<SCROLLINFO*>(l)) ? 1 : 0;
    default:
      return scroll_bar_control_proc(h, msg, w, l);
  }
}

}  // namespace

void register_scroll_bar_class() {
  scroll_keys().clear();
  WNDCLASS c;
  c.lpszClassName = "ScrollBar";
  c.lpfnWndProc = scroll_bar_proc;
  RegisterClassA(c);
}

void register_range_classes() {
  register_trackbar_class();
  register_progress_class();
  register_scroll_bar_class();
}

}  // namespace vk::win::detail
