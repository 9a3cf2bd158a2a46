// The cursor and palette realization of the display.
#include "platform/win/win_backend.hpp"
#include "platform/win/win_internal.hpp"

namespace vk::win {

using namespace detail;

namespace {
HCURSOR& current() {
  static HCURSOR cursor{static_cast<std::uint32_t>(IDC_ARROW)};
  return cursor;
}

// The input script's mouse between "press" and "release": the point in
// the active window's client coordinates.
struct HeldMouse {
  bool down = false;
  POINT at;
};
HeldMouse& held() {
  static HeldMouse h;
  return h;
}

void post_mouse(UINT msg, WPARAM keys) {
  const HWND a = GetActiveWindow();
  if (!a) return;
  POINT pt = held().at;
  HWND t;
  if (const HWND c = GetCapture()) {
    ClientToScreen(a, pt);
    ScreenToClient(c, pt);
    t = c;
  } else {
    t = child_at(a, pt);
  }
  PostMessageA(t, msg, keys, MAKELPARAM(pt.x, pt.y));
}
}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR before = current();
  current() = cursor;
  return before;
}
HCURSOR GetCursor() { return current(); }

UINT RealizePalette(HDC dc) {
  (void)dc;
  log_call("RealizePalette");
  return 0;  // true colour: no entry of the system palette changes
}

namespace detail {

void set_cursor_before(const MSG& m) {
  if (m.message < WM_MOUSEMOVE || m.message > WM_MBUTTONDBLCLK || GetCapture()) return;
  SendMessageA(m.hwnd, WM_SETCURSOR, static_cast<WPARAM>(m.hwnd.id), MAKELPARAM(HTCLIENT, static_cast<int>(m.message)));
}

bool cursor_default_proc(HWND h, UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
  if (msg != WM_SETCURSOR) return false;
  result = 1;
  // A parent may decide for its children.
  if ((GetWindowStyle(h) & WS_CHILD) && GetParent(h) && SendMessageA(GetParent(h), WM_SETCURSOR, w, l) != 0) return true;
  // The class cursor of the window under the mouse (wParam), whoever decides.
  const HWND under{static_cast<std::uint32_t>(w)};
  const HCURSOR c = LOWORD(static_cast<std::uintptr_t>(l)) == HTCLIENT ? GetClassCursor(IsWindow(under) ? under : h) : HCURSOR{};
  if (c) SetCursor(c);
  else if (LOWORD(static_cast<std::uintptr_t>(l)) != HTCLIENT) SetCursor(HCURSOR{static_cast<std::uint32_t>(IDC_ARROW)});
  else result = 0;
  return true;
}

void reset_display() {
  current() = HCURSOR{static_cast<std::uint32_t>(IDC_ARROW)};
  held() = HeldMouse{};
}

bool held_mouse_step(const std::string& op, std::istream& in) {
  HeldMouse& m = held();
  if (op == "press" || op == "move") {
    POINT pt;
    if (!(in >> pt.x >> pt.y)) return false;
    m.at = pt;
    if (op == "press") m.down = true;
    post_mouse(op == "press" ? WM_LBUTTONDOWN : WM_MOUSEMOVE, m.down ? MK_LBUTTON : 0);
    return true;
  }
  if (op == "release") {
    m.down = false;
    post_mouse(WM_LBUTTONUP, 0);
    return true;
  }
  return false;
}

}  // namespace detail

}  // namespace vk::win
