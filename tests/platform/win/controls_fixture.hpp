// A parent window that records what its controls tell it, and runs input
// scripts against them under the headless backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "tests/platform/win/dialog_watch.hpp"

namespace vk::win::test {

// One message the parent received.
struct Seen {
  UINT message = 0;
  int id = 0;      // the control id (WM_COMMAND, WM_NOTIFY) or 0
  int code = 0;    // the notification code, or the scroll request
  std::uint32_t from = 0;  // the control's window id
  int pos = 0;     // WM_NOTIFY of an up-down: the position; scrolls: the high word
  int delta = 0;
};

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    unsetenv("TESSEL_CLOCK");
    unsetenv("TESSEL_SCREEN");
    reset_platform();
    set_exhausted_hook([](std::string_view) { throw ScriptDone("done"); });
    WNDCLASS c;
    c.lpszClassName = "ControlHost";
    c.hbrBackground = GetStockObject(WHITE_BRUSH);
    c.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) { return host_proc(h, m, w, l); };
    RegisterClassA(c);
    host = CreateWindowExA(0, "ControlHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, {}, {});
  }
  void TearDown() override { reset_platform(); }

  HWND make(std::string_view cls, std::string_view text, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, host, {}, id);
  }

  // Runs the loop over the script's steps until they are all taken.
  void run(const std::vector<std::string>& steps) {
    set_input_script(steps);
    try {
      MSG m;
      while (GetMessageA(m)) DispatchMessageA(m);
    } catch (const ScriptDone&) {
    }
  }
  // Dispatches what is queued and paints, without taking script steps.
  void settle() { run({}); }

  std::vector<Seen> commands() const {
    std::vector<Seen> out;
    for (const Seen& s : seen)
      if (s.message == WM_COMMAND) out.push_back(s);
    return out;
  }
  std::vector<int> codes_of(int id) const {
    std::vector<int> out;
    for (const Seen& s : seen)
      if ((s.message == WM_COMMAND || s.message == WM_NOTIFY) && s.id == id) out.push_back(s.code);
    return out;
  }

  COLORREF pixel(HWND control, int x, int y) {
    HDC dc = GetDC(control);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(control, dc);
    return c;
  }

  static std::string text_of(HWND h) {
    char buf[512] = {};
    SendMessageA(h, WM_GETTEXT, sizeof buf, ptr_param(buf));
    return buf;
  }

  HWND host;
  std::vector<Seen> seen;
  // What the host answers: a brush to WM_CTLCOLOR* (0: nothing) with
  // a text colour, and to an up-down's UDN_DELTAPOS.
  HBRUSH ctl_brush;
  COLORREF ctl_text = 0;
  LRESULT refuse_delta = 0;
  std::vector<UINT> colour_questions;
  std::function<void(const Seen&)> on_command;

 private:
  LRESULT host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
      case WM_COMMAND: {
        Seen s{m, LOWORD(w), static_cast<std::int16_t>(HIWORD(w)), static_cast<std::uint32_t>(l), 0, 0};
        seen.push_back(s);
        if (on_command) on_command(s);
        return 0;
      }
      case WM_NOTIFY: {
        const auto* n = reinterpret_cast<const NMUPDOWN*>(l);
        seen.push_back(Seen{m, static_cast<int>(n->hdr.idFrom), n->hdr.code, n->hdr.hwndFrom.id, n->iPos, n->iDelta});
        return refuse_delta;
      }
      case WM_VSCROLL: case WM_HSCROLL:
        seen.push_back(Seen{m, 0, LOWORD(w), static_cast<std::uint32_t>(l), static_cast<std::int16_t>(HIWORD(w)), 0});
        return 0;
      case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN: case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORSCROLLBAR:
        colour_questions.push_back(m);
        if (!ctl_brush) return 0;
        SetTextColor(HDC{static_cast<std::uint32_t>(w)}, ctl_text);
        SetBkMode(HDC{static_cast<std::uint32_t>(w)}, TRANSPARENT);
        return static_cast<LRESULT>(ctl_brush.id);
      case WM_LBUTTONDOWN:
        seen.push_back(Seen{m, 0, 0, 0, GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        return 0;
      default:
        return DefWindowProcA(h, m, w, l);
    }
  }
};

}  // namespace vk::win::test
