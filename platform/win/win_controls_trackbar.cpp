// The trackbar ("msctls_trackbar32"): a thumb moved along a channel over a
// range, with ticks beside it.  Keys step it by its line size (arrows),
// its page size (Prior, Next) or to an end (Home, End); a press in the
// channel beside the thumb steps it a page towards the pointer, again
// every 100 ms while the button is held, until the thumb reaches the
// pointer; the thumb itself is dragged.  Every move is told to the parent
// (win_range.hpp).  Positions and sizes are 32-bit; steps are worked in 64
// bits and stop at the ends of the range, so no step ever overflows.
#include <algorithm>
#include <cstdint>

#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_range.hpp"

namespace vk::win::detail {

namespace {

constexpr std::uintptr_t kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 500, kRepeat = 100;
// The thumb is 11 pixels along the channel; the channel's ends stand half
// a thumb and a margin in from the control's edges.
constexpr int kThumbWidth = 11, kHalf = kThumbWidth / 2, kEdge = 2, kChannelInset = kHalf + kEdge + 1;
constexpr int kTickGap = 2, kTickLength = 3, kMaxThumbLength = 21;

struct Trackbar {
  int min = 0, max = 100, pos = 0;
  int line = 1, page = 20, frequency = 1;
  int sel_start = 0, sel_end = 0;
  bool dragging = false;  // the thumb is held
  int paging = 0;         // the channel is held: -1 towards the start, +1 towards the end
  int grab = 0;           // where the thumb was taken, from its centre
  int pointer = 0;        // the pointer along the channel while paging
  int key = 0;            // the key whose release ends the move
};
ControlRecords<Trackbar>& trackbars() {
  static ControlRecords<Trackbar> r;
  return r;
}

bool vertical(HWND h) { return (GetWindowStyle(h) & TBS_VERT) != 0; }
int low_end(const Trackbar& t) { return std::min(t.min, t.max); }
int high_end(const Trackbar& t) { return std::max(t.min, t.max); }
int clamp_pos(const Trackbar& t, long long v) {
  return static_cast<int>(std::clamp<long long>(v, low_end(t), high_end(t)));
}
// The page a new range gets: a fifth of it, at least 1.
int default_page(const Trackbar& t) {
  const long long p = (static_cast<long long>(high_end(t)) - low_end(t)) / 5;
  return static_cast<int>(std::clamp<long long>(p, 1, 0x7FFFFFFF));
}

// The layout, along the channel and across it (x and y of a horizontal
// trackbar, y and x of a vertical one).
struct Layout {
  int along = 0, across = 0;
  int chan_start = 0, chan_end = 0;  // the thumb's centre runs from chan_start to chan_end - 1
  int thumb_start = 0, thumb_length = 0;
  bool ticks_before = false, ticks_after = false;
};

Layout layout(HWND h) {
  RECT r;
  GetClientRect(h, r);
  const DWORD style = GetWindowStyle(h);
  Layout l;
  l.along = vertical(h) ? r.bottom - r.top : r.right - r.left;
  l.across = vertical(h) ? r.right - r.left : r.bottom - r.top;
  if (!(style & TBS_NOTICKS)) {
    l.ticks_before = (style & (TBS_BOTH | TBS_TOP)) != 0;
    l.ticks_after = (style & TBS_BOTH) || !(style & TBS_TOP);
  }
  const int tick_room = kTickGap + kTickLength;
  l.thumb_start = kEdge + (l.ticks_before ? tick_room : 0);
  l.thumb_length = std::clamp(l.across - l.thumb_start - kEdge - (l.ticks_after ? tick_room : 0), 1, kMaxThumbLength);
  l.chan_start = kChannelInset;
  l.chan_end = std::max(l.along - kChannelInset, l.chan_start + 1);
  return l;
}

// The pixel along the channel of a position, and back.
int place_of(const Trackbar& t, const Layout& l, long long v) {
  const long long span = static_cast<long long>(t.max) - t.min;
  const long long room = l.chan_end - 1 - l.chan_start;
  if (span == 0 || room <= 0) return l.chan_start;
  const long long at = std::clamp<long long>(v, low_end(t), high_end(t)) - t.min;
  return l.chan_start + static_cast<int>((at * room * 2 + span) / (2 * span));
}
int position_at(const Trackbar& t, const Layout& l, int place) {
  const long long span = static_cast<long long>(t.max) - t.min;
  const long long room = l.chan_end - 1 - l.chan_start;
  if (room <= 0) return t.min;
  const long long at = std::clamp<long long>(place - l.chan_start, 0, room);
  const long long num = at * span * 2;
  const long long v = t.min + (num >= 0 ? (num + room) / (2 * room) : -((-num + room) / (2 * room)));
  return clamp_pos(t, v);
}

// A rectangle given along and across, in client pixels.
RECT oriented(HWND h, int a0, int a1, int c0, int c1) {
  return vertical(h) ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
}

void tell(HWND h, const Trackbar& t, int code) {
  const HWND parent = GetParent(h);
  if (!parent) return;
  const int pos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION ? t.pos : 0;
  SendMessageA(parent, vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), static_cast<LPARAM>(h.id));
}

// Moves to v (clamped) and tells the parent with the code; nothing when
// the position stays.
bool move_to(HWND h, Trackbar& t, long long v, int code) {
  const int next = clamp_pos(t, v);
  if (next == t.pos) return false;
  t.pos = next;
  InvalidateRect(h, nullptr, true);
  tell(h, t, code);
  return true;
}

// One page towards the pointer while the channel is held; false once the
// thumb has reached it.
bool page_towards_pointer(HWND h, Trackbar& t) {
  const Layout l = layout(h);
  const int at = place_of(t, l, t.pos);
  if (t.paging < 0 && t.pointer >= at - kHalf) return false;
  if (t.paging > 0 && t.pointer <= at + kHalf) return false;
  const long long step = t.paging < 0 ? -static_cast<long long>(t.page) : t.page;
  move_to(h, t, t.pos + step, t.paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
  return true;
}

void press(HWND h, Trackbar& t, LPARAM lp) {
  if (GetWindowStyle(h) & WS_TABSTOP) SetFocus(h);
  if (!IsWindow(h)) return;
  const Layout l = layout(h);
  const int a = vertical(h) ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
  const int c = vertical(h) ? GET_X_LPARAM(lp) : GET_Y_LPARAM(lp);
  const int at = place_of(t, l, t.pos);
  SetCapture(h);
  const bool on_thumb = !(GetWindowStyle(h) & TBS_NOTHUMB) && a >= at - kHalf && a <= at + kHalf &&
                        c >= l.thumb_start && c < l.thumb_start + l.thumb_length;
  if (on_thumb) {
    t.dragging = true;
    t.grab = a - at;
    InvalidateRect(h, nullptr, true);
    return;
  }
  t.paging = a < at ? -1 : 1;
  t.pointer = a;
  page_towards_pointer(h, t);
  if (IsWindow(h)) SetTimer(h, kRepeatTimer, kFirstRepeat);
}

void release(HWND h, Trackbar& t) {
  if (!t.dragging && t.paging == 0) return;
  const bool dragged = t.dragging;
  t.dragging = false;
  t.paging = 0;
  KillTimer(h, kRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, true);
  if (dragged) tell(h, t, TB_THUMBPOSITION);
  if (IsWindow(h)) tell(h, t, TB_ENDTRACK);
}

bool key_down(HWND h, Trackbar& t, int vk) {
  const long long pos = t.pos;
  switch (vk) {
    case VK_LEFT: case VK_UP: move_to(h, t, pos - t.line, TB_LINEUP); break;
    case VK_RIGHT: case VK_DOWN: move_to(h, t, pos + t.line, TB_LINEDOWN); break;
    case VK_PRIOR: move_to(h, t, pos - t.page, TB_PAGEUP); break;
    case VK_NEXT: move_to(h, t, pos + t.page, TB_PAGEDOWN); break;
    case VK_HOME: move_to(h, t, low_end(t), TB_TOP); break;
    case VK_END: move_to(h, t, high_end(t), TB_BOTTOM); break;
    default: return false;
  }
  return true;
}

// ---- drawing ------------------------------------------------------------------------

void paint_thumb(HWND h, HDC dc, const Layout& l, int at, bool pressed) {
  const COLORREF face = pressed ? GetSysColor(COLOR_3DHILIGHT) : GetSysColor(COLOR_BTNFACE);
  const COLORREF light = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW), dark = RGB(0, 0, 0);
  const int a0 = at - kHalf, a1 = at + kHalf + 1;
  const int c0 = l.thumb_start, c1 = l.thumb_start + l.thumb_length;
  // A pointed thumb when the ticks stand on one side only.
  const bool point_after = l.ticks_after && !l.ticks_before && l.thumb_length > kHalf + 4;
  const bool point_before = l.ticks_before && !l.ticks_after && l.thumb_length > kHalf + 4;
  const int b0 = point_before ? c0 + kHalf : c0, b1 = point_after ? c1 - kHalf : c1;
  fill_solid(dc, oriented(h, a0, a1, b0, b1), face);
  fill_solid(dc, oriented(h, a0, a0 + 1, b0, b1), light);
  fill_solid(dc, oriented(h, a1 - 1, a1, b0, b1), dark);
  fill_solid(dc, oriented(h, a1 - 2, a1 - 1, b0 + 1, b1 - 1), shadow);
  if (!point_before) fill_solid(dc, oriented(h, a0, a1 - 1, b0, b0 + 1), light);
  if (!point_after) {
    fill_solid(dc, oriented(h, a0, a1, b1 - 1, b1), dark);
    fill_solid(dc, oriented(h, a0 + 1, a1 - 1, b1 - 2, b1 - 1), shadow);
  }
  // The point: rows narrowing by a pixel on each side, their left edge
  // light and their right edge dark.
  for (int i = 1; i <= kHalf && (point_after || point_before); ++i) {
    const int c = point_after ? b1 - 1 + i : b0 - i;
    const int s = a0 + i, e = a1 - i;  // [s, e)
    fill_solid(dc, oriented(h, s, e, c, c + 1), face);
    fill_solid(dc, oriented(h, s, s + 1, c, c + 1), light);
    if (e - 1 > s) fill_solid(dc, oriented(h, e - 1, e, c, c + 1), dark);
    if (e - 2 > s) fill_solid(dc, oriented(h, e - 2, e - 1, c, c + 1), shadow);
  }
}

void paint_ticks(HWND h, HDC dc, const Trackbar& t, const Layout& l) {
  const DWORD style = GetWindowStyle(h);
  const COLORREF colour = IsWindowEnabled(h) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  std::vector<std::pair<int, int>> spans;  // across the control
  const int thumb_end = l.thumb_start + l.thumb_length;
  if (l.ticks_after) spans.emplace_back(thumb_end + kTickGap, thumb_end + kTickGap + kTickLength);
  if (l.ticks_before) spans.emplace_back(l.thumb_start - kTickGap - kTickLength, l.thumb_start - kTickGap);
  auto tick = [&](int a0, int a1) {
    for (const auto& [c0, c1] : spans) fill_solid(dc, oriented(h, a0, a1, c0, c1), colour);
  };
  tick(place_of(t, l, t.min), place_of(t, l, t.min) + 1);
  tick(place_of(t, l, t.max), place_of(t, l, t.max) + 1);
  if (!(style & TBS_AUTOTICKS) || t.frequency < 1) return;
  const long long span = static_cast<long long>(high_end(t)) - low_end(t);
  const long long inner = span > 1 ? (span - 1) / t.frequency : 0;
  if (inner <= 0) return;
  // More ticks than pixels: they fill the channel.
  if (inner >= l.chan_end - l.chan_start) {
    tick(l.chan_start, l.chan_end);
    return;
  }
  for (long long k = 1; k <= inner; ++k) {
    const int p = place_of(t, l, low_end(t) + k * t.frequency);
    tick(p, p + 1);
  }
}

void paint(HWND h, const Trackbar& t) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(h, ps);
  RECT r;
  GetClientRect(h, r);
  const HBRUSH back = control_colours(h, dc, WM_CTLCOLORSTATIC);
  FillRect(dc, r, back);
  const Layout l = layout(h);
  const DWORD style = GetWindowStyle(h);
  // The channel: a sunken groove through the thumb's middle; with a
  // selection range, wider, its inside white and the selection marked.
  const int mid = l.thumb_start + l.thumb_length / 2;
  const int half_width = (style & TBS_ENABLESELRANGE) ? 3 : 2;
  const RECT groove = oriented(h, l.chan_start - kEdge, l.chan_end + kEdge, mid - half_width, mid + half_width);
  draw_sunken_edge(dc, groove);
  if (style & TBS_ENABLESELRANGE) {
    fill_solid(dc, oriented(h, l.chan_start, l.chan_end, mid - 1, mid + 1), GetSysColor(COLOR_WINDOW));
    if (t.sel_end > t.sel_start)
      fill_solid(dc, oriented(h, place_of(t, l, t.sel_start), place_of(t, l, t.sel_end) + 1, mid - 1, mid + 1),
                 GetSysColor(COLOR_HIGHLIGHT));
  }
  paint_ticks(h, dc, t, l);
  if (!(style & TBS_NOTHUMB)) paint_thumb(h, dc, l, place_of(t, l, t.pos), t.dragging);
  if (GetFocus() == h) draw_focus_rect(dc, r);
  EndPaint(h, ps);
  draw_child_border(h);
}

LRESULT trackbar_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCDESTROY) {
    trackbars().erase(h);
    return 0;
  }
  auto tr = trackbars().get(h);
  if (!tr) tr = trackbars().make(h);
  Trackbar& t = *tr;
  auto redraw = [&](WPARAM flag) {
    if (flag != 0) InvalidateRect(h, nullptr, true);
  };
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS: case WM_KILLFOCUS: case WM_ENABLE:
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_KEYDOWN:
      if (IsWindowEnabled(h) && key_down(h, t, static_cast<int>(w))) t.key = static_cast<int>(w);
      return 0;
    case WM_KEYUP:
      if (t.key != 0 && static_cast<int>(w) == t.key) {
        t.key = 0;
        tell(h, t, TB_ENDTRACK);
      }
      return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled(h) && !t.dragging && t.paging == 0) press(h, t, l);
      return 0;
    case WM_MOUSEMOVE: {
      const int a = vertical(h) ? GET_Y_LPARAM(l) : GET_X_LPARAM(l);
      if (t.dragging) move_to(h, t, position_at(t, layout(h), a - t.grab), TB_THUMBTRACK);
      else if (t.paging != 0) t.pointer = a;
      return 0;
    }
    case WM_LBUTTONUP:
      release(h, t);
      return 0;
    case WM_TIMER:
      if (w == kRepeatTimer) {
        if (t.paging != 0 && page_towards_pointer(h, t)) SetTimer(h, kRepeatTimer, kRepeat);
        else KillTimer(h, kRepeatTimer);
      }
      return 0;
    case TBM_GETPOS: return t.pos;
    case TBM_GETRANGEMIN: return t.min;
    case TBM_GETRANGEMAX: return t.max;
    case TBM_SETPOS:
      t.pos = clamp_pos(t, lparam_int(l));
      redraw(w);
      return 0;
    case TBM_SETRANGE: case TBM_SETRANGEMIN: case TBM_SETRANGEMAX:
      if (msg == TBM_SETRANGE) {
        t.min = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l)));
        t.max = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)));
      } else {
        (msg == TBM_SETRANGEMIN ? t.min : t.max) = lparam_int(l);
      }
      t.pos = clamp_pos(t, t.pos);
      t.page = default_page(t);
      redraw(w);
      return 0;
    case TBM_SETPAGESIZE: case TBM_SETLINESIZE: {
      int& size = msg == TBM_SETPAGESIZE ? t.page : t.line;
      const int old = size;
      size = lparam_int(l);
      return old;
    }
    case TBM_GETPAGESIZE: return t.page;
    case TBM_GETLINESIZE: return t.line;
    case TBM_SETTICFREQ:
      t.frequency = wparam_int(w);
      InvalidateRect(h, nullptr, true);
      return 0;
    case TBM_GETNUMTICS: {
      if (GetWindowStyle(h) & TBS_NOTICKS) return 0;
      const long long span = static_cast<long long>(high_end(t)) - low_end(t);
      if (span == 0) return 1;
      long long n = 2;
      if ((GetWindowStyle(h) & TBS_AUTOTICKS) && t.frequency >= 1 && span > 1) n += (span - 1) / t.frequency;
      return static_cast<LRESULT>(std::min<long long>(n, 0x7FFFFFFF));
    }
    case TBM_SETSEL:
      t.sel_start = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l)));
      t.sel_end = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)));
      redraw(w);
      return 0;
    case TBM_SETSELSTART: t.sel_start = lparam_int(l); redraw(w); return 0;
    case TBM_SETSELEND: t.sel_end = lparam_int(l); redraw(w); return 0;
    case TBM_GETSELSTART: return t.sel_start;
    case TBM_GETSELEND: return t.sel_end;
    case TBM_CLEARSEL: t.sel_start = t.sel_end = 0; redraw(w); return 0;
    case TBM_GETTHUMBRECT: case TBM_GETCHANNELRECT: {
      RECT* out = reinterpret_cast<RECT*>(l);
      if (out == nullptr) return 0;
      const Layout lay = layout(h);
      const int mid = lay.thumb_start + lay.thumb_length / 2;
      if (msg == TBM_GETCHANNELRECT) {
        *out = oriented(h, lay.chan_start - kEdge, lay.chan_end + kEdge, mid - 2, mid + 2);
      } else {
        const int at = place_of(t, lay, t.pos);
        *out = oriented(h, at - kHalf, at + kHalf + 1, lay.thumb_start, lay.thumb_start + lay.thumb_length);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(h, t);
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

}  // namespace

void register_trackbar_class() {
  trackbars().clear();
  WNDCLASS c;
  c.lpszClassName = TRACKBAR_CLASS;
  c.lpfnWndProc = trackbar_proc;
  RegisterClassA(c);
}

}  // namespace vk::win::detail
