// The stacking order (SetWindowPos, GetWindow), the cursor and WM_SETCURSOR,
// palette realization on the true-colour display, and a held mouse: the
// input script's press, move and release, and the repeat of a held scroll
// arrow or trough on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win {
namespace {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WinPos : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    reset_platform();
    set_exhausted_hook([](std::string_view title) { throw ScriptExhausted(std::string(title)); });
  }
  void TearDown() override { reset_platform(); }

  HWND make(const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND parent = {},
            HCURSOR cursor = {}) {
    const std::string cls = "Plain" + std::to_string(cursor.id);
    if (!GetClassInfoA(cls, nullptr)) {
      WNDCLASS c;
      c.lpszClassName = cls;
      c.hCursor = cursor;
      c.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_VSCROLL) scrolls.push_back(LOWORD(w));
        if (m == WM_SETCURSOR) cursor_asked.push_back(h);
        if (m == WM_SETCURSOR && h == decides) {
          SetCursor(HCURSOR{static_cast<std::uint32_t>(IDC_HAND)});
          return 1;
        }
        return DefWindowProcA(h, m, w, l);
      };
      RegisterClassA(c);
    }
    return CreateWindowExA(0, cls, title, style, 0, 0, 400, 300, parent, {}, 0);
  }
  // The titles of the top-level windows, or of a parent's children, front first.
  static std::string order(HWND parent = {}) {
    std::string out;
    HWND h = parent ? GetWindow(parent, GW_CHILD) : HWND{};
    if (!parent) {
      for (HWND any : {GetActiveWindow()})
        if (any) h = GetWindow(any, GW_HWNDFIRST);
    }
    for (; h; h = GetWindow(h, GW_HWNDNEXT))
      if (IsWindowVisible(h)) out += GetWindowTextA(h);
    return out;
  }
  void run_script(std::vector<std::string> steps) {
    set_input_script(steps);
    MSG m;
    try {
      while (GetMessageA(m)) DispatchMessageA(m);
    } catch (const ScriptExhausted&) {
    }
  }

  std::vector<int> scrolls;
  std::vector<HWND> cursor_asked;
  HWND decides;
};

// ---- the stacking order ---------------------------------------------------------------------

TEST_F(WinPos, TopLevelOrderWithTopmostWindowsAlwaysInFront) {
  struct Step { char window; char after; };  // after: a window, or t top, b bottom, T topmost, N not topmost
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string order;
    std::string topmost;
  };
  const std::vector<Case> cases = {
      {"to the top", {{'A', 't'}}, "ACB", ""},
      {"to the bottom", {{'C', 'b'}}, "BAC", ""},
      {"behind a window", {{'C', 'A'}}, "BAC", ""},
      {"behind itself: no change", {{'B', 'B'}}, "CBA", ""},
      {"topmost stays in front of an activated window", {{'A', 'T'}, {'B', '!'}}, "ABC", "A"},
      {"a plain window to the top stops behind the topmost", {{'B', 'T'}, {'C', 't'}}, "BCA", "B"},
      {"a topmost window behind a plain one stops being topmost", {{'A', 'T'}, {'A', 'C'}}, "CAB", ""},
      {"a plain window behind a topmost one leads the plain ones", {{'A', 'T'}, {'B', 'A'}}, "ABC", "A"},
      {"not topmost: in front of the plain ones", {{'A', 'T'}, {'B', 'T'}, {'A', 'N'}}, "BAC", "B"},
      {"not topmost on a plain window changes nothing", {{'A', 'N'}}, "CBA", ""},
      {"the bottom ends topmost", {{'C', 'T'}, {'C', 'b'}}, "BAC", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_platform();
    const HWND a = make("A"), b = make("B"), cw = make("C");
    ASSERT_EQ(order(), "CBA");
    auto named = [&](char n) { return n == 'A' ? a : n == 'B' ? b : cw; };
    for (const Step& s : c.steps) {
      if (s.after == '!') {
        SetActiveWindow(named(s.window));
        continue;
      }
      const HWND after = s.after == 't' ? HWND_TOP : s.after == 'b' ? HWND_BOTTOM : s.after == 'T' ? HWND_TOPMOST
                         : s.after == 'N' ? HWND_NOTOPMOST : named(s.after);
      ASSERT_TRUE(SetWindowPos(named(s.window), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    }
    EXPECT_EQ(order(), c.order);
    std::string top;
    for (char n : std::string("ABC"))
      if (GetWindowExStyle(named(n)) & WS_EX_TOPMOST) top += n;
    EXPECT_EQ(top, c.topmost);
    RECT r;
    GetWindowRect(a, r);
    EXPECT_EQ(r, (RECT{0, 0, 400, 300}));  // neither moved nor sized
  }
}

TEST_F(WinPos, MovingSizingShowingAndActivating) {
  const HWND a = make("A"), b = make("B");
  ASSERT_EQ(GetActiveWindow(), b);
  // Without SWP_NOACTIVATE the window is activated, and still goes where asked.
  ASSERT_TRUE(SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(order(), "BA");
  // Moving and sizing without touching the order.
  ASSERT_TRUE(SetWindowPos(a, HWND_TOP, 10, 20, 100, 50, SWP_NOZORDER));
  RECT r;
  GetWindowRect(a, r);
  EXPECT_EQ(r, (RECT{10, 20, 110, 70}));
  EXPECT_EQ(order(), "BA");
  ASSERT_TRUE(SetWindowPos(a, HWND_TOP, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  GetWindowRect(a, r);
  EXPECT_EQ(r, (RECT{5, 6, 105, 56}));
  // Shown without the activation, hidden.
  const HWND hidden = make("H", WS_OVERLAPPEDWINDOW);
  ASSERT_TRUE(SetWindowPos(hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(hidden));
  EXPECT_EQ(GetActiveWindow(), a);
  ASSERT_TRUE(SetWindowPos(hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW));
  EXPECT_FALSE(IsWindowVisible(hidden));
  // Refusals: a stale window, a neighbour that is not a sibling.
  const HWND child = make("x", WS_CHILD | WS_VISIBLE, a);
  EXPECT_FALSE(SetWindowPos(HWND{0x70001}, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(SetWindowPos(b, child, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(order(), "BA");
}

TEST_F(WinPos, ChildrenInFrontAreHitFirstAndRepainted) {
  const HWND p = make("P");
  const HWND x = make("X", WS_CHILD | WS_VISIBLE, p), y = make("Y", WS_CHILD | WS_VISIBLE, p),
             z = make("Z", WS_CHILD | WS_VISIBLE, p);
  MoveWindow(x, 0, 0, 100, 100, false);
  MoveWindow(y, 50, 50, 100, 100, false);
  MoveWindow(z, 300, 200, 50, 50, false);
  EXPECT_EQ(order(p), "ZYX");  // the last made in front
  for (HWND h : {p, x, y, z}) ValidateRect(h, nullptr);
  ASSERT_TRUE(SetWindowPos(x, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(order(p), "XZY");
  // X and the sibling it overlaps are painted again, Z (apart) is not.
  RECT u;
  EXPECT_TRUE(GetUpdateRect(x, &u));
  EXPECT_TRUE(GetUpdateRect(y, &u));
  EXPECT_FALSE(GetUpdateRect(z, &u));
  ASSERT_TRUE(SetWindowPos(z, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(order(p), "XYZ");
  ASSERT_TRUE(SetWindowPos(x, y, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(order(p), "YXZ");
  EXPECT_EQ(GetWindow(y, GW_HWNDPREV), HWND{});
  EXPECT_EQ(GetWindow(x, GW_HWNDLAST), z);
  // A press where X and Y overlap reaches the one in front: now Y.
  run_script({"press 60 60", "release"});
  EXPECT_EQ(cursor_asked, (std::vector<HWND>{y, p, y, p}));
}

// ---- the cursor ------------------------------------------------------------------------------

TEST_F(WinPos, SetCursorAskedBeforeMouseMessages) {
  EXPECT_EQ(GetCursor().id, static_cast<std::uint32_t>(IDC_ARROW));
  const HWND p = make("P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {}, HCURSOR{static_cast<std::uint32_t>(IDC_CROSS)});
  const HWND c = make("C", WS_CHILD | WS_VISIBLE, p);  // its class names no cursor
  MoveWindow(c, 100, 100, 50, 50, false);
  // Over the parent: its class cursor.
  run_script({"move 10 10"});
  EXPECT_EQ(GetCursor().id, static_cast<std::uint32_t>(IDC_CROSS));
  // Over the child: the parent is asked first and declines, the child's
  // class has none: the cursor stays.
  SetCursor(HCURSOR{static_cast<std::uint32_t>(IDC_IBEAM)});
  cursor_asked.clear();
  run_script({"move 120 120"});
  EXPECT_EQ(cursor_asked, (std::vector<HWND>{c, p}));
  EXPECT_EQ(GetCursor().id, static_cast<std::uint32_t>(IDC_IBEAM));
  // A parent that decides for its children.
  decides = p;
  run_script({"move 120 120"});
  EXPECT_EQ(GetCursor().id, static_cast<std::uint32_t>(IDC_HAND));
  // Nobody is asked while a window holds the capture.
  cursor_asked.clear();
  SetCapture(c);
  run_script({"move 10 10"});
  EXPECT_TRUE(cursor_asked.empty());
  ReleaseCapture();
  EXPECT_EQ(SetCursor(HCURSOR{}).id, static_cast<std::uint32_t>(IDC_HAND));
}

TEST_F(WinPos, RealizingAPaletteOnTrueColourChangesNothingAndIsLogged) {
  std::vector<std::string> lines;
  set_call_log_sink([&](const std::string& l) { lines.push_back(l); });
  const HWND a = make("A");
  const HDC dc = GetDC(a);
  EXPECT_EQ(RealizePalette(dc), 0u);
  ReleaseDC(a, dc);
  EXPECT_EQ(lines, std::vector<std::string>{"RealizePalette"});
}

// ---- a held arrow or trough --------------------------------------------------------------------

TEST_F(WinPos, HeldArrowRepeatsOnlyWhileTheMouseStaysOnIt) {
  const HWND a = make("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL);
  const RECT bar = scroll_bar_rect(a, SB_VERT);
  const std::string arrow = std::to_string(bar.left + 8) + " " + std::to_string(bar.bottom - 8);
  struct Case { const char* name; std::vector<std::string> steps; int line_downs; };
  const std::vector<Case> cases = {
      {"a click steps once", {"press " + arrow, "release"}, 1},
      // Repeats after 500 ms and then every 100 ms: at 500 ... 1000.
      {"held for a second", {"press " + arrow, "wait 1000", "release"}, 7},
      {"the mouse off the arrow stops the repeat, back on it goes on",
       {"press " + arrow, "wait 600", "move 100 100", "wait 400", "move " + arrow, "wait 200", "release"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scrolls.clear();
    run_script(c.steps);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(std::count(scrolls.begin(), scrolls.end(), SB_LINEDOWN), c.line_downs);
    EXPECT_EQ(scrolls.back(), SB_ENDSCROLL);
    // Released: the clock moving on brings no more.
    const std::size_t n = scrolls.size();
    advance_clock(1000);
    EXPECT_EQ(scrolls.size(), n);
  }
}

TEST_F(WinPos, HeldTroughPagesUntilTheThumbReachesTheMouse) {
  std::vector<int> pages;
  WNDCLASS k;
  k.lpszClassName = "Pager";
  k.lpfnWndProc = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_VSCROLL && LOWORD(w) == SB_PAGEDOWN) {
      SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 10, true);
      pages.push_back(GetScrollPos(h, SB_VERT));
    }
    return DefWindowProcA(h, m, w, l);
  };
  RegisterClassA(k);
  const HWND a = CreateWindowExA(0, "Pager", "A", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, 0, 0, 400, 300, {}, {});
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 100;
  si.nPage = 10;
  si.nPos = 0;
  SetScrollInfo(a, SB_VERT, si, false);
  const RECT bar = scroll_bar_rect(a, SB_VERT);
  const POINT mouse{bar.left + 8, bar.top + (bar.bottom - bar.top) * 3 / 4};
  run_script({"press " + std::to_string(mouse.x) + " " + std::to_string(mouse.y), "wait 3000", "release"});
  ASSERT_GE(pages.size(), 2u);
  // The last page brought the thumb under the mouse, the one before had not.
  auto under = [&](int pos) {
    SetScrollPos(a, SB_VERT, pos, false);
    return scroll_bar_hit(bar, scroll_bar_look(a, SB_VERT), mouse) == ScrollPart::thumb;
  };
  EXPECT_TRUE(under(pages.back()));
  EXPECT_FALSE(under(pages[pages.size() - 2]));
  EXPECT_LT(pages.back(), 90);  // it stopped before the end of the range
}

}  // namespace
}  // namespace vk::win
