// The up-down control ("msctls_updown32"): two arrow buttons that step a
// position within a range, usually beside an edit field (its buddy).  A
// step is first offered to the parent as UDN_DELTAPOS through WM_NOTIFY,
// which may refuse it; an accepted step moves the position (wrapping or
// stopping at the ends), writes it into the buddy with UDS_SETBUDDYINT and
// tells the parent with WM_VSCROLL (WM_HSCROLL for UDS_HORZ).  With
// UDS_ARROWKEYS the Up and Down keys in the buddy step it too.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/win_controls_internal.hpp"
#include "platform/win/win_internal.hpp"

namespace vk::win::detail {

namespace {

constexpr std::uintptr_t kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 500, kRepeat = 100;

struct UpDown {
  HWND buddy;
  int lower = 100, upper = 0;  // a new control runs from 100 at the bottom to 0 at the top
  int pos = 0;
  int base = 10;
  int pressed = 0;  // the half held down: +1 up (or right), -1 down (or left)
  bool mouse_down = false;
};
ControlRecords<UpDown>& updowns() {
  static ControlRecords<UpDown> r;
  return r;
}

DWORD ud_style(HWND h) { return GetWindowStyle(h); }
int low_end(const UpDown& u) { return std::min(u.lower, u.upper); }
int high_end(const UpDown& u) { return std::max(u.lower, u.upper); }

std::string format_int(const UpDown& u, int v, bool separators) {
  char buf[32];
  if (u.base == 16) {
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%d", v);
  std::string digits = buf;
  if (!separators) return digits;
  const bool negative = digits[0] == '-';
  if (negative) digits.erase(0, 1);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// The buddy's text as a number; false when it is not one.
bool read_buddy(const UpDown& u, int& v) {
  std::string t;
  for (char c : GetWindowTextA(u.buddy))
    if (c != ',' && c != ' ') t += c;
  if (t.empty()) return false;
  char* end = nullptr;
  const long r = std::strtol(t.c_str(), &end, u.base == 16 ? 16 : 10);
  if (end == t.c_str() || *end != '\0') return false;
  v = static_cast<int>(std::clamp<long>(r, -2147483647L - 1, 2147483647L));
  return true;
}

void write_buddy(HWND h, const UpDown& u) {
  if ((ud_style(h) & UDS_SETBUDDYINT) && IsWindow(u.buddy))
    SetWindowTextA(u.buddy, format_int(u, u.pos, !(ud_style(h) & UDS_NOTHOUSANDS)));
}

void tell_parent(HWND h, const UpDown& u, int code) {
  const HWND parent = GetParent(h);
  if (!parent) return;
  SendMessageA(parent, (ud_style(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, u.pos),
               static_cast<LPARAM>(h.id));
}

// One step up (+1) or down (-1).
void step(HWND h, int direction) {
  auto u = updowns().get(h);
  if (!u || !IsWindowEnabled(h)) return;
  if ((ud_style(h) & UDS_SETBUDDYINT) && IsWindow(u->buddy)) {
    int v;
    if (read_buddy(*u, v)) u->pos = v;
  }
  const int delta = u->upper >= u->lower ? direction : -direction;
  NMUPDOWN nm;
  nm.hdr.hwndFrom = h;
  nm.hdr.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID(h));
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = u->pos;
  nm.iDelta = delta;
  const HWND parent = GetParent(h);
  if (parent && SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, ptr_param(&nm)) != 0) return;  // refused
  if (!IsWindow(h)) return;
  const long long wanted = static_cast<long long>(u->pos) + nm.iDelta;
  int next;
  if (wanted > high_end(*u)) next = (ud_style(h) & UDS_WRAP) ? low_end(*u) : high_end(*u);
  else if (wanted < low_end(*u)) next = (ud_style(h) & UDS_WRAP) ? high_end(*u) : low_end(*u);
  else next = static_cast<int>(wanted);
  if (next != u->pos) {
    u->pos = next;
    write_buddy(h, *u);
  }
  if (IsWindow(h)) tell_parent(h, *u, SB_THUMBPOSITION);
}

// Places the control at the buddy's edge and narrows the buddy to make room.
void attach(HWND h, UpDown& u) {
  const DWORD style = ud_style(h);
  if (!IsWindow(u.buddy) || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  Window* bw = window(u.buddy);
  Window* me = window(h);
  if (bw == nullptr || me == nullptr || bw->parent != me->parent) return;
  int width = me->rect.right - me->rect.left;
  if (width <= 0) width = GetSystemMetrics(SM_CXVSCROLL);
  const RECT b = bw->rect;
  const int height = b.bottom - b.top;
  const int room = std::max(0, (b.right - b.left) - width);
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(u.buddy, b.left, b.top, room, height, true);
    MoveWindow(h, b.left + room, b.top, width, height, true);
  } else {
    MoveWindow(u.buddy, b.left + width, b.top, room, height, true);
    MoveWindow(h, b.left, b.top, width, height, true);
  }
}

void paint_updown(HWND h, const UpDown& u) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, ps);
  RECT r;
  GetClientRect(h, r);
  const bool horizontal = (ud_style(h) & UDS_HORZ) != 0;
  const bool enabled = IsWindowEnabled(h);
  const COLORREF arrow = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
  // The halves: the first is "down" (left, or bottom), the second "up".
  RECT halves[2];
  if (horizontal) {
    const int mid = (r.left + r.right) / 2;
    halves[0] = RECT{r.left, r.top, mid, r.bottom};
    halves[1] = RECT{mid, r.top, r.right, r.bottom};
  } else {
    const int mid = (r.top + r.bottom) / 2;
    halves[1] = RECT{r.left, r.top, r.right, mid};
    halves[0] = RECT{r.left, mid, r.right, r.bottom};
  }
  for (int k = 0; k < 2; ++k) {
    const RECT& hr = halves[k];
    const bool down = u.pressed == (k == 0 ? -1 : 1);
    fill_solid(dc, hr, GetSysColor(COLOR_BTNFACE));
    if (down) draw_pushed_edge(dc, hr);
    else draw_raised_edge(dc, hr);
    const int cx = (hr.left + hr.right) / 2 + (down ? 1 : 0), cy = (hr.top + hr.bottom) / 2 + (down ? 1 : 0);
    // A triangle of 1, 3 and 5 pixels pointing its way.
    for (int i = 0; i < 3; ++i) {
      const bool grows = horizontal ? k == 0 : k == 1;
      const int len = grows ? 1 + 2 * i : 5 - 2 * i;
      RECT line;
      if (horizontal) {
        const int x = cx - 1 + i;
        line = RECT{x, cy - len / 2, x + 1, cy + len / 2 + 1};
      } else {
        const int y = cy - 1 + i;
        line = RECT{cx - len / 2, y, cx + len / 2 + 1, y + 1};
      }
      fill_solid(dc, line, arrow);
    }
  }
  EndPaint(h, ps);
  draw_child_border(h);
}

LRESULT updown_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NCDESTROY) {
    updowns().erase(h);
    return 0;
  }
  auto ur = updowns().get(h);
  if (!ur) ur = updowns().make(h);
  UpDown& u = *ur;
  switch (msg) {
    case WM_CREATE:
      if (ud_style(h) & UDS_AUTOBUDDY) {
        const std::vector<HWND> kids = child_windows(GetParent(h));
        auto self = std::find(kids.begin(), kids.end(), h);
        if (self != kids.end() && self != kids.begin()) {
          u.buddy = *(self - 1);
          attach(h, u);
        }
      }
      return 0;
    case WM_GETDLGCODE:
      return (ud_style(h) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
      RECT r;
      GetClientRect(h, r);
      const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
      const int direction = (ud_style(h) & UDS_HORZ) ? (x < (r.left + r.right) / 2 ? -1 : 1)
                                                     : (y < (r.top + r.bottom) / 2 ? 1 : -1);
      u.pressed = direction;
      u.mouse_down = true;
      SetCapture(h);
      InvalidateRect(h, nullptr, true);
      step(h, direction);
      if (IsWindow(h)) SetTimer(h, kRepeatTimer, kFirstRepeat);
      return 0;
    }
    case WM_TIMER:
      if (w == kRepeatTimer) {
        if (u.mouse_down && u.pressed != 0) {
          SetTimer(h, kRepeatTimer, kRepeat);
          step(h, u.pressed);
        } else {
          KillTimer(h, kRepeatTimer);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (!u.mouse_down) return 0;
      u.mouse_down = false;
      u.pressed = 0;
      KillTimer(h, kRepeatTimer);
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, true);
      tell_parent(h, u, SB_ENDSCROLL);
      return 0;
    case WM_KEYDOWN:
      if ((ud_style(h) & UDS_ARROWKEYS) && (w == VK_UP || w == VK_DOWN)) {
        step(h, w == VK_UP ? 1 : -1);
        if (IsWindow(h)) tell_parent(h, u, SB_ENDSCROLL);
      }
      return 0;
    case UDM_SETRANGE:
      u.upper = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l)));
      u.lower = static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)));
      u.pos = std::clamp(u.pos, low_end(u), high_end(u));
      return 0;
    case UDM_SETRANGE32:
      u.lower = wparam_int(w);
      u.upper = lparam_int(l);
      u.pos = std::clamp(u.pos, low_end(u), high_end(u));
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(u.upper, u.lower);
    case UDM_GETRANGE32:
      if (w != 0) *reinterpret_cast<int*>(w) = u.lower;
      if (l != 0) *reinterpret_cast<int*>(l) = u.upper;
      return 0;
    case UDM_SETPOS: case UDM_SETPOS32: {
      const int old = u.pos;
      const int v = msg == UDM_SETPOS ? static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l))) : lparam_int(l);
      u.pos = std::clamp(v, low_end(u), high_end(u));
      write_buddy(h, u);
      return old;
    }
    case UDM_GETPOS: case UDM_GETPOS32: {
      bool error = false;
      if ((ud_style(h) & UDS_SETBUDDYINT) && IsWindow(u.buddy)) {
        int v;
        if (read_buddy(u, v)) u.pos = v;
        else error = true;
      }
      if (msg == UDM_GETPOS32) {
        if (l != 0) *reinterpret_cast<int*>(l) = error ? 1 : 0;
        return u.pos;
      }
      return MAKELRESULT(u.pos, error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
      const HWND old = u.buddy;
      u.buddy = HWND{static_cast<std::uint32_t>(w)};
      attach(h, u);
      return static_cast<LRESULT>(old.id);
    }
    case UDM_GETBUDDY:
      return static_cast<LRESULT>(u.buddy.id);
    case UDM_SETBASE: {
      if (w != 10 && w != 16) return 0;
      const int old = u.base;
      u.base = static_cast<int>(w);
      return old;
    }
    case UDM_GETBASE:
      return u.base;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint_updown(h, u);
      return 0;
    default:
      return DefWindowProcA(h, msg, w, l);
  }
}

}  // namespace

bool updown_buddy_key(HWND buddy, int vk) {
  if (vk != VK_UP && vk != VK_DOWN) return false;
  const HWND parent = GetParent(buddy);
  for (HWND c : child_windows(parent)) {
    auto u = updowns().get(c);
    if (!u || u->buddy != buddy || !(ud_style(c) & UDS_ARROWKEYS)) continue;
    step(c, vk == VK_UP ? 1 : -1);
    if (IsWindow(c)) tell_parent(c, *updowns().get(c), SB_ENDSCROLL);
    return true;
  }
  return false;
}

void register_updown_class() {
  updowns().clear();
  WNDCLASS c;
  c.lpszClassName = "msctls_updown32";
  c.lpfnWndProc = updown_proc;
  RegisterClassA(c);
}

}  // namespace vk::win::detail
