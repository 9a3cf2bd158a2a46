// Scroll bars of a window and of the SCROLLBAR control, their drawing and
// mouse tracking, and ScrollWindowEx.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/win_internal.hpp"

namespace vk::win {

namespace detail {

struct Bar {
  bool set = false;
  int min = 0, max = 0;
  UINT page = 0;
  int pos = 0, track = 0;
  UINT disabled = ESB_ENABLE_BOTH;
};

struct ScrollBars {
  Bar bar[3];
  int tracking = -1;  // the bar the mouse holds
  ScrollPart part = ScrollPart::none;
  int grab = 0;  // where the thumb was taken, from its leading edge
  POINT last;    // the mouse while an arrow or the trough is held
};

}  // namespace detail

using namespace detail;

namespace {

constexpr int kMinThumb = 8;
// While an arrow or the trough is held its step repeats: first after
// 500 ms, then every 100 ms.  The timer's id lies beyond 32 bits, where no
// application id (an int) reaches.
static_assert(sizeof(std::uintptr_t) == 8);
constexpr std::uintptr_t kRepeatTimer = std::uintptr_t{0x5C5C} << 32;
constexpr UINT kFirstRepeat = 500, kRepeat = 100;

ScrollBars& bars_of(Window& w) {
  if (!w.scroll_bars) {
    w.scroll_bars = std::make_shared<ScrollBars>();
    // A window's own bars start with the range 0 to 100, a control's empty.
    for (int b : {SB_HORZ, SB_VERT}) w.scroll_bars->bar[b].max = 100;
  }
  return *w.scroll_bars;
}

DWORD bar_style(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

int max_pos(const Bar& b) {
  const long long m = static_cast<long long>(b.max) - std::max<long long>(static_cast<long long>(b.page) - 1, 0);
  return static_cast<int>(std::max<long long>(m, b.min));
}

void clamp_pos(Bar& b) { b.pos = std::clamp(b.pos, b.min, max_pos(b)); }

// A range that leaves nothing to scroll.
bool nothing_to_scroll(const Bar& b) {
  return b.max <= b.min || (b.page != 0 && static_cast<long long>(b.page) > static_cast<long long>(b.max) - b.min);
}

RECT offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
RECT intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void redraw(HWND h, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(h, nullptr, false);
  } else {
    paint_nonclient(h);
  }
}

// Shows or hides a window's own bar through its style (the client area
// changes), or a control through its visibility.
void show(HWND h, int bar, bool on) {
  Window* w = window(h);
  if (w == nullptr) return;
  if (bar == SB_CTL) {
    ShowWindow(h, on ? SW_SHOW : SW_HIDE);
    return;
  }
  const DWORD style = on ? (w->style | bar_style(bar)) : (w->style & ~bar_style(bar));
  if (style != w->style) SetWindowStyle(h, style | (w->visible ? WS_VISIBLE : 0));
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
  if (empty(r)) return;
  const HBRUSH b = CreateSolidBrush(colour);
  FillRect(dc, r, b);
  DeleteObject(b);
}

// A button's raised (or, pressed, flat sunken) edges round r.
void button(HDC dc, const RECT& r, bool pressed) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_3DSHADOW),
                 light = GetSysColor(COLOR_3DHILIGHT), dark = RGB(0, 0, 0);
  fill(dc, r, face);
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  if (pressed) {
    fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, shadow);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, shadow);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, shadow);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, shadow);
    return;
  }
  fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
  fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
  fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
  fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
  fill(dc, RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, shadow);
  fill(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, shadow);
}

// An arrow button; direction 0 up, 1 down, 2 left, 3 right.
void arrow(HDC dc, const RECT& r, int direction, bool pressed, bool disabled) {
  button(dc, r, pressed);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int size = std::min(w, h);
  const int rows = std::max((size - 8) / 2, 1);
  const int shift = pressed ? 1 : 0;
  const int cx = r.left + w / 2 + shift, cy = r.top + h / 2 + shift;
  const COLORREF c = disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
  for (int i = 0; i < rows; ++i) {
    // Row i of the triangle, from its point: 2i + 1 pixels across.
    switch (direction) {
      case 0: fill(dc, RECT{cx - i, cy - rows / 2 + i, cx + i + 1, cy - rows / 2 + i + 1}, c); break;
      case 1: fill(dc, RECT{cx - i, cy + (rows - 1) / 2 - i, cx + i + 1, cy + (rows - 1) / 2 - i + 1}, c); break;
      case 2: fill(dc, RECT{cx - rows / 2 + i, cy - i, cx - rows / 2 + i + 1, cy + i + 1}, c); break;
      default: fill(dc, RECT{cx + (rows - 1) / 2 - i, cy - i, cx + (rows - 1) / 2 - i + 1, cy + i + 1}, c); break;
    }
  }
}

// A rectangle of the bar from offsets a..b along it.
RECT along(const RECT& bar, bool vertical, int a, int b) {
  return vertical ? RECT{bar.left, bar.top + a, bar.right, bar.top + b} : RECT{bar.left + a, bar.top, bar.left + b, bar.bottom};
}

Bar* bar_state(HWND h, int bar) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return nullptr; }
  if (bar < SB_HORZ || bar > SB_CTL) { SetLastError(ERROR_INVALID_PARAMETER); return nullptr; }
  return &bars_of(*w).bar[bar];
}

void notify(HWND h, int bar, int code, int pos) {
  const bool vertical = scroll_bar_look(h, bar).vertical;
  const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  const WPARAM wp = MAKEWPARAM(code, pos);
  if (bar == SB_CTL) {
    SendMessageA(GetParent(h), msg, wp, static_cast<LPARAM>(h.id));
  } else {
    SendMessageA(h, msg, wp, 0);
  }
}

// The mouse on a bar, in the coordinates its rectangle is given in.
void track(HWND h, int bar, UINT msg, POINT pt) {
  Window* w = window(h);
  if (w == nullptr) return;
  ScrollBars& sb = bars_of(*w);
  const RECT r = scroll_bar_rect(h, bar);
  const ScrollBarLook look = scroll_bar_look(h, bar);
  const int a = look.vertical ? pt.y - r.top : pt.x - r.left;
  if (sb.tracking < 0) {
    if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONDBLCLK) return;
    const ScrollPart part = scroll_bar_hit(r, look, pt);
    if (part == ScrollPart::none) return;
    sb.tracking = bar;
    sb.part = part;
    sb.last = pt;
    SetCapture(h);
    Bar& b = sb.bar[bar];
    b.track = b.pos;
    if (part == ScrollPart::thumb) {
      sb.grab = a - scroll_bar_geometry(r, look).thumb_start;
    } else {
      const int code = part == ScrollPart::line_up ? SB_LINEUP
                       : part == ScrollPart::line_down ? SB_LINEDOWN
                       : part == ScrollPart::page_up ? SB_PAGEUP : SB_PAGEDOWN;
      redraw(h, bar);
      notify(h, bar, code, 0);
      if (IsWindow(h)) SetTimer(h, kRepeatTimer, kFirstRepeat);  // repeated while held
    }
    return;
  }
  if (sb.tracking != bar) return;
  if (msg == WM_MOUSEMOVE) sb.last = pt;
  if (msg == WM_MOUSEMOVE && sb.part == ScrollPart::thumb) {
    const int pos = scroll_bar_position(r, look, a - sb.grab);
    if (pos != sb.bar[bar].track) {
      sb.bar[bar].track = pos;
      redraw(h, bar);
      notify(h, bar, SB_THUMBTRACK, pos);
    }
  } else if (msg == WM_LBUTTONUP) {
    const ScrollPart part = sb.part;
    const int pos = sb.bar[bar].track;
    if (GetCapture() == h) ReleaseCapture();
    KillTimer(h, kRepeatTimer);
    // Still tracking while the release is told: GetScrollInfo gives the
    // whole 32-bit position where the message carries 16 bits.
    if (part == ScrollPart::thumb) notify(h, bar, SB_THUMBPOSITION, pos);
    w = window(h);
    if (w == nullptr) return;
    w->scroll_bars->tracking = -1;
    w->scroll_bars->part = ScrollPart::none;
    notify(h, bar, SB_ENDSCROLL, 0);
    if (IsWindow(h)) redraw(h, bar);
  }
}

}  // namespace

// ---- state ----------------------------------------------------------------------------------

int SetScrollInfo(HWND h, int bar, const SCROLLINFO& info, bool redraw_now) {
  Bar* b = bar_state(h, bar);
  if (b == nullptr) return 0;
  b->set = true;
  if (info.fMask & SIF_RANGE) {
    b->min = info.nMin;
    b->max = info.nMax;
  }
  if (info.fMask & SIF_PAGE) b->page = info.nPage;
  const long long span = std::max<long long>(static_cast<long long>(b->max) - b->min + 1, 0);
  if (static_cast<long long>(b->page) > span) b->page = static_cast<UINT>(span);
  if (info.fMask & SIF_POS) b->pos = info.nPos;
  clamp_pos(*b);
  const int pos = b->pos;
  if (bar != SB_CTL && (info.fMask & (SIF_RANGE | SIF_PAGE))) {
    if (nothing_to_scroll(*b)) {
      if (info.fMask & SIF_DISABLENOSCROLL) {
        b->disabled = ESB_DISABLE_BOTH;
      } else {
        show(h, bar, false);
        return pos;
      }
    } else {
      if (b->disabled == ESB_DISABLE_BOTH && (info.fMask & SIF_DISABLENOSCROLL)) b->disabled = ESB_ENABLE_BOTH;
      show(h, bar, true);
    }
  }
  if (redraw_now) redraw(h, bar);
  return pos;
}

bool GetScrollInfo(HWND h, int bar, SCROLLINFO& info) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  if (bar < SB_HORZ || bar > SB_CTL) { SetLastError(ERROR_INVALID_PARAMETER); return false; }
  const Bar& b = bars_of(*w).bar[bar];
  if (bar != SB_CTL && !b.set && !(w->style & bar_style(bar))) return false;
  if (info.fMask & SIF_RANGE) { info.nMin = b.min; info.nMax = b.max; }
  if (info.fMask & SIF_PAGE) info.nPage = b.page;
  if (info.fMask & SIF_POS) info.nPos = b.pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = w->scroll_bars->tracking == bar ? b.track : b.pos;
  return true;
}

bool SetScrollRange(HWND h, int bar, int min, int max, bool redraw_now) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = min;
  si.nMax = max;
  if (bar_state(h, bar) == nullptr) return false;
  SetScrollInfo(h, bar, si, redraw_now);
  return true;
}

bool GetScrollRange(HWND h, int bar, int* min, int* max) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(h, bar, si)) si = SCROLLINFO{SIF_RANGE, 0, 0, 0, 0, 0};
  if (min) *min = si.nMin;
  if (max) *max = si.nMax;
  return IsWindow(h);
}

int SetScrollPos(HWND h, int bar, int pos, bool redraw_now) {
  Bar* b = bar_state(h, bar);
  if (b == nullptr) return 0;
  const int before = b->pos;
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(h, bar, si, redraw_now);
  return before;
}

int GetScrollPos(HWND h, int bar) {
  Bar* b = bar_state(h, bar);
  return b ? b->pos : 0;
}

bool ShowScrollBar(HWND h, int bar, bool on) {
  if (window(h) == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  if (bar == SB_BOTH) {
    show(h, SB_HORZ, on);
    show(h, SB_VERT, on);
  } else if (bar >= SB_HORZ && bar <= SB_CTL) {
    show(h, bar, on);
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

bool EnableScrollBar(HWND h, UINT bar, UINT arrows) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return false; }
  if (bar > static_cast<UINT>(SB_BOTH)) { SetLastError(ERROR_INVALID_PARAMETER); return false; }
  for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
    if (!(static_cast<int>(bar) == b || (bar == static_cast<UINT>(SB_BOTH) && b != SB_CTL))) continue;
    bars_of(*w).bar[b].disabled = arrows & ESB_DISABLE_BOTH;
    redraw(h, b);
  }
  return true;
}

// ---- geometry and drawing --------------------------------------------------------------------

ScrollBarGeometry scroll_bar_geometry(const RECT& r, const ScrollBarLook& look) {
  ScrollBarGeometry g;
  const int length = look.vertical ? r.bottom - r.top : r.right - r.left;
  const int thickness = look.vertical ? r.right - r.left : r.bottom - r.top;
  g.length = std::max(length, 0);
  g.arrow = std::max(std::min(thickness, g.length / 2), 0);
  g.track_start = g.arrow;
  g.track_end = g.length - g.arrow;
  const int track = g.track_end - g.track_start;
  g.thumb_start = g.track_start;
  Bar b;
  b.min = look.min;
  b.max = look.max;
  b.page = look.page;
  if (look.disabled == ESB_DISABLE_BOTH || look.max <= look.min || track < kMinThumb) return g;
  const long long span = static_cast<long long>(look.max) - look.min + 1;
  int size = look.page != 0 ? static_cast<int>(static_cast<long long>(track) * look.page / span) : thickness;
  size = std::min(std::max(size, kMinThumb), track);
  g.thumb_size = size;
  const long long steps = static_cast<long long>(max_pos(b)) - look.min;
  if (steps > 0) {
    const long long at = std::clamp<long long>(static_cast<long long>(look.pos) - look.min, 0, steps);
    g.thumb_start += static_cast<int>(((track - size) * at * 2 + steps) / (2 * steps));
  }
  return g;
}

ScrollPart scroll_bar_hit(const RECT& r, const ScrollBarLook& look, POINT p) {
  if (!inside(r, p) || look.disabled == ESB_DISABLE_BOTH) return ScrollPart::none;
  const ScrollBarGeometry g = scroll_bar_geometry(r, look);
  const int a = look.vertical ? p.y - r.top : p.x - r.left;
  if (a < g.track_start) return (look.disabled & ESB_DISABLE_LTUP) ? ScrollPart::none : ScrollPart::line_up;
  if (a >= g.track_end) return (look.disabled & ESB_DISABLE_RTDN) ? ScrollPart::none : ScrollPart::line_down;
  if (look.max <= look.min) return ScrollPart::none;
  if (g.thumb_size == 0) return a < (g.track_start + g.track_end) / 2 ? ScrollPart::page_up : ScrollPart::page_down;
  if (a < g.thumb_start) return ScrollPart::page_up;
  if (a < g.thumb_start + g.thumb_size) return ScrollPart::thumb;
  return ScrollPart::page_down;
}

int scroll_bar_position(const RECT& r, const ScrollBarLook& look, int thumb_start) {
  const ScrollBarGeometry g = scroll_bar_geometry(r, look);
  Bar b;
  b.min = look.min;
  b.max = look.max;
  b.page = look.page;
  const int room = g.track_end - g.track_start - g.thumb_size;
  const long long steps = static_cast<long long>(max_pos(b)) - look.min;
  if (room <= 0 || steps <= 0) return look.min;
  const long long at = std::clamp(thumb_start - g.track_start, 0, room);
  return static_cast<int>(look.min + (at * steps * 2 + room) / (2 * room));
}

void draw_scroll_bar(HDC dc, const RECT& r, const ScrollBarLook& look) {
  if (empty(r)) return;
  const ScrollBarGeometry g = scroll_bar_geometry(r, look);
  const bool v = look.vertical;
  const bool off = look.disabled == ESB_DISABLE_BOTH;
  arrow(dc, along(r, v, 0, g.arrow), v ? 0 : 2, look.pressed == ScrollPart::line_up,
        off || (look.disabled & ESB_DISABLE_LTUP) || look.max <= look.min);
  arrow(dc, along(r, v, g.length - g.arrow, g.length), v ? 1 : 3, look.pressed == ScrollPart::line_down,
        off || (look.disabled & ESB_DISABLE_RTDN) || look.max <= look.min);
  const COLORREF trough = RGB(224, 224, 224), pressed = RGB(0, 0, 0);
  if (g.thumb_size == 0) {
    fill(dc, along(r, v, g.track_start, g.track_end), trough);
    return;
  }
  const int t0 = g.thumb_start, t1 = g.thumb_start + g.thumb_size;
  fill(dc, along(r, v, g.track_start, t0), look.pressed == ScrollPart::page_up ? pressed : trough);
  fill(dc, along(r, v, t1, g.track_end), look.pressed == ScrollPart::page_down ? pressed : trough);
  button(dc, along(r, v, t0, t1), false);
}

ScrollBarLook scroll_bar_look(HWND h, int bar) {
  ScrollBarLook look;
  Window* w = window(h);
  if (w == nullptr || bar < SB_HORZ || bar > SB_CTL) return look;
  const ScrollBars& sb = bars_of(*w);
  const Bar& b = sb.bar[bar];
  look.vertical = bar == SB_VERT || (bar == SB_CTL && (w->style & SBS_VERT));
  look.min = b.min;
  look.max = b.max;
  look.page = b.page;
  look.pos = sb.tracking == bar && sb.part == ScrollPart::thumb ? b.track : b.pos;
  look.disabled = b.disabled;
  if (!IsWindowEnabled(h)) look.disabled = ESB_DISABLE_BOTH;
  if (sb.tracking == bar) look.pressed = sb.part;
  return look;
}

RECT scroll_bar_rect(HWND h, int bar) {
  Window* w = window(h);
  if (w == nullptr) return RECT{};
  const RECT c = client_rect(*w);
  if (bar == SB_CTL) return c;
  if (bar == SB_VERT && (w->style & WS_VSCROLL))
    return RECT{c.right, 0, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
  if (bar == SB_HORZ && (w->style & WS_HSCROLL))
    return RECT{0, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  return RECT{};
}

HBITMAP scroll_bar_picture(HWND h, int bar) {
  const RECT r = scroll_bar_rect(h, bar);
  if (empty(r) || bar == SB_CTL) return {};
  const HBITMAP bitmap = CreateCompatibleBitmap({}, r.right - r.left, r.bottom - r.top);
  const HDC dc = CreateCompatibleDC({});
  const HGDIOBJ old = SelectObject(dc, bitmap);
  ++P().quiet_calls;
  draw_scroll_bar(dc, offset(r, -r.left, -r.top), scroll_bar_look(h, bar));
  --P().quiet_calls;
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// ---- the mouse and the control --------------------------------------------------------------

namespace detail {

bool scroll_bar_input(const MSG& m) {
  Window* w = window(m.hwnd);
  if (w == nullptr) return false;
  if (!(w->style & (WS_HSCROLL | WS_VSCROLL)) && !w->scroll_bars) return false;
  const POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
  if (w->scroll_bars && w->scroll_bars->tracking >= 0 && w->scroll_bars->tracking != SB_CTL) {
    track(m.hwnd, w->scroll_bars->tracking, m.message, pt);
    return true;
  }
  if (!(w->style & (WS_HSCROLL | WS_VSCROLL))) return false;
  if (GetCapture() == m.hwnd) return false;  // a captured mouse is the window's own, wherever it is
  const RECT c = client_rect(*w);
  if (inside(c, pt)) return false;
  for (int bar : {SB_VERT, SB_HORZ}) {
    if (inside(scroll_bar_rect(m.hwnd, bar), pt)) {
      track(m.hwnd, bar, m.message, pt);
      return true;
    }
  }
  // The corner between two bars, or beyond: non-client, nothing there.
  const int cx = c.right + ((w->style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int cy = c.bottom + ((w->style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  return pt.x >= 0 && pt.y >= 0 && pt.x < cx && pt.y < cy;
}

bool scroll_bar_timer(const MSG& m) {
  if (m.message != WM_TIMER || m.wParam != kRepeatTimer) return false;
  Window* w = window(m.hwnd);
  if (w == nullptr || !w->scroll_bars || w->scroll_bars->tracking < 0 || w->scroll_bars->part == ScrollPart::thumb ||
      w->scroll_bars->part == ScrollPart::none) {
    KillTimer(m.hwnd, kRepeatTimer);
    return true;
  }
  const ScrollBars& sb = *w->scroll_bars;
  const int bar = sb.tracking;
  const ScrollPart part = sb.part;
  SetTimer(m.hwnd, kRepeatTimer, kRepeat);
  // Only while the mouse stays on the part held: paging stops when the
  // thumb has come under the mouse.
  if (scroll_bar_hit(scroll_bar_rect(m.hwnd, bar), scroll_bar_look(m.hwnd, bar), sb.last) != part) return true;
  const int code = part == ScrollPart::line_up ? SB_LINEUP
                   : part == ScrollPart::line_down ? SB_LINEDOWN
                   : part == ScrollPart::page_up ? SB_PAGEUP : SB_PAGEDOWN;
  notify(m.hwnd, bar, code, 0);
  return true;
}

void paint_nonclient(HWND h) {
  Window* w = window(h);
  if (w == nullptr || !(w->style & WS_CHILD) || !(w->style & (WS_HSCROLL | WS_VSCROLL))) return;
  if (!IsWindowVisible(h)) return;
  const int border = (w->style & WS_BORDER) ? 1 : 0;
  const int ox = w->rect.left + border, oy = w->rect.top + border;
  const HWND parent = w->parent;
  const HDC dc = GetDC(parent);
  ++P().quiet_calls;
  for (int bar : {SB_HORZ, SB_VERT}) {
    const RECT r = scroll_bar_rect(h, bar);
    if (!empty(r)) draw_scroll_bar(dc, offset(r, ox, oy), scroll_bar_look(h, bar));
  }
  if ((w->style & WS_HSCROLL) && (w->style & WS_VSCROLL)) {
    const RECT c = client_rect(*w);
    fill(dc, offset(RECT{c.right, c.bottom, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom + GetSystemMetrics(SM_CYHSCROLL)}, ox, oy),
         GetSysColor(COLOR_BTNFACE));
  }
  --P().quiet_calls;
  ReleaseDC(parent, dc);
}

}  // namespace detail

LRESULT scroll_bar_control_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(h, ps);
      RECT r;
      GetClientRect(h, r);
      draw_scroll_bar(dc, r, scroll_bar_look(h, SB_CTL));
      EndPaint(h, ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, false);
      return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_LBUTTONUP:
      track(h, SB_CTL, msg, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

// ---- moving the bits ------------------------------------------------------------------------

int ScrollWindowEx(HWND h, int dx, int dy, const RECT* scroll, const RECT* clip, RECT* update, UINT flags) {
  Window* w = window(h);
  if (w == nullptr) { SetLastError(ERROR_INVALID_WINDOW_HANDLE); return ERROR_REGION; }
  const RECT c = client_rect(*w);
  RECT area = scroll ? intersect(*scroll, c) : c;
  if (clip) area = intersect(area, *clip);
  log_call("ScrollWindowEx " + std::to_string(dx) + " " + std::to_string(dy) + " " + std::to_string(area.left) + " " +
           std::to_string(area.top) + " " + std::to_string(area.right) + " " + std::to_string(area.bottom));
  if (update) *update = RECT{};
  if (empty(area)) return NULLREGION;
  const int width = area.right - area.left, height = area.bottom - area.top;
  // The bits inside the area move; what comes from outside it is left.
  int ox = 0, oy = 0;
  const HWND top = top_level(h, &ox, &oy);
  Window* tw = window(top);
  if (tw != nullptr && tw->surface != nullptr && (dx != 0 || dy != 0) && std::abs(dx) < width && std::abs(dy) < height) {
    cairo_surface_flush(tw->surface);
    unsigned char* data = cairo_image_surface_get_data(tw->surface);
    const int stride = cairo_image_surface_get_stride(tw->surface);
    const RECT s = intersect(offset(area, ox, oy),
                             RECT{0, 0, cairo_image_surface_get_width(tw->surface), cairo_image_surface_get_height(tw->surface)});
    if (!empty(s)) {
      const int sw = s.right - s.left, sh = s.bottom - s.top;
      std::vector<std::uint32_t> copy(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
      for (int y = 0; y < sh; ++y)
        std::memcpy(&copy[static_cast<std::size_t>(y) * static_cast<std::size_t>(sw)],
                    data + static_cast<std::size_t>(s.top + y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(s.left) * 4,
                    static_cast<std::size_t>(sw) * 4);
      for (int y = 0; y < sh; ++y) {
        const int from_y = y - dy;
        if (from_y < 0 || from_y >= sh) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(s.top + y) * static_cast<std::size_t>(stride)) + s.left;
        for (int x = 0; x < sw; ++x) {
          const int from_x = x - dx;
          if (from_x >= 0 && from_x < sw) row[x] = copy[static_cast<std::size_t>(from_y) * static_cast<std::size_t>(sw) + static_cast<std::size_t>(from_x)];
        }
      }
      cairo_surface_mark_dirty(tw->surface);
    }
  }
  // What the move uncovered: a strip for a move along one axis, else the
  // whole area.
  RECT uncovered{};
  if (dx != 0 || dy != 0) {
    if (std::abs(dx) >= width || std::abs(dy) >= height || (dx != 0 && dy != 0)) uncovered = area;
    else if (dy > 0) uncovered = RECT{area.left, area.top, area.right, area.top + dy};
    else if (dy < 0) uncovered = RECT{area.left, area.bottom + dy, area.right, area.bottom};
    else if (dx > 0) uncovered = RECT{area.left, area.top, area.left + dx, area.bottom};
    else uncovered = RECT{area.right + dx, area.top, area.right, area.bottom};
  }
  // A pending update inside the area moves with the bits (kept as one
  // bounding rectangle, so it grows to hold both places).
  if (w->has_invalid && !empty(intersect(w->invalid, area))) {
    const RECT moved = intersect(offset(intersect(w->invalid, area), dx, dy), area);
    if (!empty(moved))
      w->invalid = RECT{std::min(w->invalid.left, moved.left), std::min(w->invalid.top, moved.top),
                        std::max(w->invalid.right, moved.right), std::max(w->invalid.bottom, moved.bottom)};
  }
  if (flags & SW_SCROLLCHILDREN) {
    for (HWND child : std::vector<HWND>(w->children)) {
      Window* cw = window(child);
      if (cw == nullptr) continue;
      MoveWindow(child, cw->rect.left + dx, cw->rect.top + dy, cw->rect.right - cw->rect.left, cw->rect.bottom - cw->rect.top, false);
    }
  }
  if (update) *update = uncovered;
  if (empty(uncovered)) return NULLREGION;
  if (flags & SW_INVALIDATE) InvalidateRect(h, &uncovered, (flags & SW_ERASE) != 0);
  return SIMPLEREGION;
}

}  // namespace vk::win
