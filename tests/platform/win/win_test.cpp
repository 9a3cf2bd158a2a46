// The platform stand-in under its headless backend: handles, errors, the
// clock and timers, painting, the input script, the pixel rules of the
// drawing calls, the call log and the message box.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::win {
namespace {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Win : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    unsetenv("TESSEL_CLOCK");
    unsetenv("TESSEL_SCREEN");
    reset_platform();
    set_exhausted_hook([](std::string_view title) { throw ScriptExhausted(std::string(title)); });
  }
  void TearDown() override { reset_platform(); }

  // A class whose procedure logs every message it is sent.
  HWND make_window(const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    if (!GetClassInfoA("Logged", nullptr)) {
      WNDCLASS c;
      c.lpszClassName = "Logged";
      c.hbrBackground = GetStockObject(WHITE_BRUSH);
      c.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        log.push_back(Seen{h, m, w, l});
        if (m == WM_DESTROY && quit_on_destroy) PostQuitMessage(0);
        return DefWindowProcA(h, m, w, l);
      };
      RegisterClassA(c);
    }
    return CreateWindowExA(0, "Logged", title, style, 0, 0, 400, 300, {}, {});
  }
  int count(UINT message) const {
    int n = 0;
    for (const Seen& s : log) n += s.message == message;
    return n;
  }
  // Runs the loop until the window is gone (a quit), the way a program does.
  void run() {
    MSG m;
    while (GetMessageA(m)) DispatchMessageA(m);
  }

  struct Seen { HWND h; UINT message; WPARAM w; LPARAM l; };
  std::vector<Seen> log;
  bool quit_on_destroy = true;
};

TEST_F(Win, StaleAndForeignIdsAreRefused) {
  const HWND w = make_window("One");
  ASSERT_TRUE(IsWindow(w));
  ASSERT_TRUE(DestroyWindow(w));
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(SetWindowTextA(w, "x"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // The slot is reused with a new generation: the old id stays refused.
  const HWND again = make_window("Two");
  EXPECT_NE(again.id, w.id);
  EXPECT_EQ(again.id & 0xFFFF, w.id & 0xFFFF);
  EXPECT_FALSE(IsWindow(w));

  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0);
  EXPECT_FALSE(DeleteObject(pen));
}

TEST_F(Win, LastErrorFromTheSystem) {
  const struct { int e; DWORD code; } table[] = {{ENOENT, 2}, {EACCES, 5}, {EEXIST, 80}, {ENOSPC, 112}, {0, 0}};
  for (const auto& c : table) EXPECT_EQ(error_from_errno(c.e), c.code) << c.e;
  test::TempDir dir;
  EXPECT_EQ(open_file((dir.path() / "missing").string(), O_RDONLY), -1);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  OSVERSIONINFO v;
  ASSERT_TRUE(GetVersionEx(v));
  EXPECT_EQ(v.platform, 2u);
  EXPECT_EQ(v.major, 5u);
  EXPECT_EQ(v.minor, 1u);
}

TEST_F(Win, VirtualClockAndTimersInOrder) {
  setenv("TESSEL_CLOCK", "2026-03-07 23:59:58", 1);
  reset_platform();
  const HWND w = make_window("Clock");
  SetTimer(w, 1, 300);
  SetTimer(w, 2, 200);
  log.clear();
  advance_clock(700);
  std::vector<std::pair<DWORD, WPARAM>> fired;
  for (const Seen& s : log)
    if (s.message == WM_TIMER) fired.emplace_back(0, s.w);
  // Due at 200 (2), 300 (1), 400 (2), 600 (1 and 2: 1 was set first).
  const std::vector<WPARAM> expected = {2, 1, 2, 1, 2};
  ASSERT_EQ(fired.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(fired[i].second, expected[i]) << i;
  EXPECT_EQ(GetTickCount(), 700u);
  SYSTEMTIME t;
  GetLocalTime(t);
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.day, 7);
  EXPECT_EQ(t.second, 58);
  EXPECT_EQ(t.milliseconds, 700);
  advance_clock(1300);
  GetLocalTime(t);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 8);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.day_of_week, 0);  // a Sunday
  EXPECT_TRUE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 1));
}

TEST_F(Win, PaintIsMadeLazilyFromInvalidRegions) {
  const HWND w = make_window("Paint");
  quit_on_destroy = false;
  MSG m;
  ASSERT_TRUE(PeekMessageA(m, {}, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  DispatchMessageA(m);
  EXPECT_FALSE(PeekMessageA(m, {}, PM_REMOVE));
  const RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
  InvalidateRect(w, &a, false);
  InvalidateRect(w, &b, false);
  RECT u;
  ASSERT_TRUE(GetUpdateRect(w, &u));
  EXPECT_EQ(u, (RECT{10, 5, 60, 20}));
  const int before = count(WM_PAINT);
  while (PeekMessageA(m, {}, PM_REMOVE)) DispatchMessageA(m);
  EXPECT_EQ(count(WM_PAINT), before + 1);  // two invalidations, one paint
  EXPECT_FALSE(GetUpdateRect(w, nullptr));
}

TEST_F(Win, ClientAreaHasOneSizeUnderEveryBackend) {
  const HWND w = make_window("Size");
  RECT c;
  GetClientRect(w, c);
  EXPECT_EQ(c, (RECT{0, 0, 400, 300}));  // frame and caption are the window manager's
  SetMenu(w, CreateMenu());
  SetWindowStyle(w, GetWindowStyle(w) | WS_VSCROLL);
  GetClientRect(w, c);
  EXPECT_EQ(c, (RECT{0, 0, 400 - 17, 300 - 20}));
}

TEST_F(Win, ScriptKeysReachTheFocusWindow) {
  const HWND w = make_window("Keys");
  set_input_script({"key ctrl+shift+r", "key F1 a", "close"});
  log.clear();
  run();
  std::vector<std::pair<UINT, WPARAM>> keys;
  for (const Seen& s : log)
    if (s.message == WM_KEYDOWN || s.message == WM_KEYUP || s.message == WM_CHAR) keys.emplace_back(s.message, s.w);
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'R'}, {WM_CHAR, 0x12},
      {WM_KEYUP, 'R'},          {WM_KEYUP, VK_SHIFT},   {WM_KEYUP, VK_CONTROL},
      {WM_KEYDOWN, VK_F1},      {WM_KEYUP, VK_F1},      {WM_KEYDOWN, 'A'},
      {WM_CHAR, 'a'},           {WM_KEYUP, 'A'}};
  EXPECT_EQ(keys, expected);
  EXPECT_FALSE(IsWindow(w));  // "close" is the window manager's close
}

TEST_F(Win, ExhaustedScriptNamesTheWindow) {
  make_window("Main Window");
  set_input_script({"wait 10"});
  try {
    run();
    FAIL() << "the loop returned";
  } catch (const ScriptExhausted& e) {
    EXPECT_EQ(std::string(e.what()), "Main Window");
  }
  EXPECT_EQ(GetTickCount(), 10u);
}

// A script wait of years costs what the timers due within it cost: the
// clock goes from one due timer to the next, each firing as often and in
// the order that stepping the clock a millisecond at a time would give
// (the order worked out here from the multiples of each period, the
// timer set first before the other at a tie), and the run goes on to the
// script's end.
TEST_F(Win, ALongWaitFiresTheTimersDueWithinIt) {
  const HWND w = make_window("Long");
  constexpr std::int64_t wait = 99999999999, first = 1000000000, second = 1500000000;
  SetTimer(w, 1, static_cast<UINT>(first));
  SetTimer(w, 2, static_cast<UINT>(second));
  set_input_script({"wait " + std::to_string(wait)});
  log.clear();
  EXPECT_THROW(run(), ScriptExhausted);
  std::vector<WPARAM> fired;
  for (const Seen& s : log)
    if (s.message == WM_TIMER) fired.push_back(s.w);
  std::vector<WPARAM> expected;
  for (std::int64_t a = first, b = second; a <= wait || b <= wait;) {
    if (a <= b && a <= wait) expected.push_back(1), a += first;
    else expected.push_back(2), b += second;
  }
  EXPECT_EQ(expected.size(), 99u + 66u);
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(wait));
}

// A window waiting for input that no script step gives: the run ends with
// code 3, saying that no script was given, or that the one given ran out.
TEST(WinDeath, ExhaustedScriptStopsTheRunWithCode3) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto wait_in_room = [](const std::vector<std::string>* script) {
    unsetenv("TESSEL_SCRIPT");
    reset_platform();
    if (script != nullptr) set_input_script(*script);
    WNDCLASS c;
    c.lpszClassName = "Plain";
    RegisterClassA(c);
    CreateWindowExA(0, "Plain", "Waiting Room", WS_VISIBLE, 0, 0, 100, 100, {}, {});
    MSG m;
    while (GetMessageA(m)) DispatchMessageA(m);
  };
  EXPECT_EXIT(wait_in_room(nullptr), ::testing::ExitedWithCode(3),
              "tessel: headless, with no input script \\(TESSEL_SCRIPT is not set\\), while waiting in Waiting Room");
  const std::vector<std::string> script{"wait 10"};
  EXPECT_EXIT(wait_in_room(&script), ::testing::ExitedWithCode(3),
              "tessel: input script exhausted while waiting in Waiting Room");
  // A wait reaching past the virtual clock's end (some 146 million years)
  // is a bad step, not an overflow of the count.
  const std::vector<std::string> endless{"wait 9223372036854775807"};
  EXPECT_EXIT(wait_in_room(&endless), ::testing::ExitedWithCode(3),
              "tessel: bad input script step: wait 9223372036854775807");
  // A step whose file cannot be written stops the run naming it (the run
  // went on as though the shot had been taken).
  for (const char* step : {"shot /nonexistent-folder/room.png", "controls /nonexistent-folder/room.txt",
                           "windows /nonexistent-folder/room.txt"}) {
    const std::vector<std::string> unwritable{"wait 10", step};
    const std::string file = std::string(step).substr(std::string(step).find(' ') + 1);
    EXPECT_EXIT(wait_in_room(&unwritable), ::testing::ExitedWithCode(3),
                "tessel: cannot write " + file + " for the input script step: " + step);
  }
}

TEST_F(Win, IdleHookPostsInput) {
  const HWND w = make_window("Idle");
  int calls = 0;
  set_idle_hook([&](HWND) {
    if (++calls == 1) PostMessageA(w, WM_CLOSE, 0, 0);
  });
  run();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(Win, ClicksAreInClientPixels) {
  const HWND w = make_window("Click");
  set_input_script({"click 15 25", "dclick 3 4", "close"});
  log.clear();
  run();
  std::vector<std::pair<UINT, LPARAM>> mouse;
  for (const Seen& s : log)
    if (s.message >= WM_LBUTTONDOWN && s.message <= WM_LBUTTONDBLCLK) mouse.emplace_back(s.message, s.l);
  const std::vector<std::pair<UINT, LPARAM>> expected = {
      {WM_LBUTTONDOWN, MAKELPARAM(15, 25)}, {WM_LBUTTONUP, MAKELPARAM(15, 25)},
      {WM_LBUTTONDOWN, MAKELPARAM(3, 4)},   {WM_LBUTTONUP, MAKELPARAM(3, 4)},
      {WM_LBUTTONDBLCLK, MAKELPARAM(3, 4)}, {WM_LBUTTONUP, MAKELPARAM(3, 4)}};
  EXPECT_EQ(mouse, expected);
  (void)w;
}

// Pixels of a 10 x 10 white bitmap after drawing, as rows of '.' and '#'
// (and 'o' for any other colour).
class Pixels : public Win {
 protected:
  void SetUp() override {
    Win::SetUp();
    dc = CreateCompatibleDC({});
    bitmap = CreateCompatibleBitmap(dc, 10, 10);
    SelectObject(dc, bitmap);
    const RECT all{0, 0, 10, 10};
    FillRect(dc, all, GetStockObject(WHITE_BRUSH));
  }
  std::string picture() {
    std::string out;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        out += c == 0xFFFFFF ? '.' : c == 0 ? '#' : 'o';
      }
      out += '\n';
    }
    return out;
  }
  HDC dc;
  HBITMAP bitmap;
};

TEST_F(Pixels, LineToLeavesItsEndPixel) {
  MoveToEx(dc, 1, 1, nullptr);
  LineTo(dc, 5, 1);
  LineTo(dc, 5, 4);
  EXPECT_EQ(picture(),
            "..........\n"
            ".#####....\n"  // (1,1) to (4,1), then (5,1) to (5,3)
            ".....#....\n"
            ".....#....\n"
            "..........\n"
            "..........\n"
            "..........\n"
            "..........\n"
            "..........\n"
            "..........\n");
}

TEST_F(Pixels, RectangleRightAndBottomAreExclusive) {
  SelectObject(dc, GetStockObject(BLACK_PEN));
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  SelectObject(dc, grey);
  Rectangle(dc, 2, 2, 7, 6);
  EXPECT_EQ(picture(),
            "..........\n"
            "..........\n"
            "..#####...\n"
            "..#ooo#...\n"
            "..#ooo#...\n"
            "..#####...\n"
            "..........\n"
            "..........\n"
            "..........\n"
            "..........\n");
  const RECT r{0, 0, 3, 2};
  FillRect(dc, r, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(picture().substr(0, 22), "###.......\n###.......\n");
}

TEST_F(Pixels, NotMixInverts) {
  SetROP2(dc, R2_NOT);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 4, 0);
  MoveToEx(dc, 2, 0, nullptr);
  LineTo(dc, 6, 0);  // crosses the first line: pixels 2 and 3 back to white
  EXPECT_EQ(picture().substr(0, 10), "##..##....");
}

// Text rectangles at the ends of int: the sizes and positions are worked
// without overflow, a measured rectangle is held at INT_MAX instead of
// wrapping round to the far side, and a text far off the target draws
// nothing on it.
TEST_F(Pixels, FarOffTextRectanglesHoldTheirEdgesAtTheEndsOfInt) {
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetricsA(dc, tm));
  RECT measured{INT_MAX - 3, INT_MAX - 3, INT_MAX - 2, INT_MAX - 2};
  EXPECT_EQ(DrawTextA(dc, "Culvert", measured, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(measured.right, INT_MAX);
  EXPECT_EQ(measured.bottom, INT_MAX);
  const std::string blank = picture();
  struct Case {
    RECT rect;
    UINT format;
  };
  const Case cases[] = {
      {{INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE},
      {{INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP},
      {{INT_MAX - 5, INT_MIN, INT_MAX, INT_MAX}, DT_WORDBREAK},
      {{INT_MIN, INT_MAX - 5, INT_MAX, INT_MAX}, DT_RIGHT | DT_WORDBREAK | DT_NOCLIP},
  };
  for (const Case& c : cases) {
    RECT r = c.rect;
    EXPECT_GT(DrawTextA(dc, "Culvert\nunit", r, c.format), 0) << c.format;
    EXPECT_EQ(picture(), blank) << c.format;
  }
}

TEST_F(Win, CallLogHasOneLinePerCall) {
  test::TempDir dir;
  const std::string file = (dir.path() / "calls.log").string();
  setenv("TESSEL_CALL_LOG", file.c_str(), 1);
  reset_platform();
  unsetenv("TESSEL_CALL_LOG");
  const HWND w = make_window("Log");
  HDC dc = GetDC(w);
  MoveToEx(dc, 3, 4, nullptr);
  LineTo(dc, 30, 40);
  ExtTextOutA(dc, 5, 6, 0, nullptr, "say \"hi\"");
  MessageBeep(0);
  ReleaseDC(w, dc);
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "MoveToEx 3 4\nLineTo 30 40\nExtTextOut 5 6 \"say \\\"hi\\\"\"\nMessageBeep 0\n");
}

TEST_F(Win, FontsAreLiberationWithTableMetrics) {
  HDC dc = GetDC({});
  auto metrics = [&](const char* face, int height) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfFaceName = face;
    HFONT f = CreateFontIndirectA(lf);
    HGDIOBJ old = SelectObject(dc, f);
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetricsA(dc, tm));
    SIZE wide, narrow;
    GetTextExtentPoint32A(dc, "WWWW", wide);
    GetTextExtentPoint32A(dc, "iiii", narrow);
    SelectObject(dc, old);
    DeleteObject(f);
    return std::make_tuple(tm, wide.cx, narrow.cx);
  };
  // Courier New maps to the fixed-pitch face; Arial and an unknown face to
  // the proportional one, with the same metrics.
  auto [mono, mw, mn] = metrics("Courier New", -13);
  EXPECT_EQ(mw, mn);
  EXPECT_EQ(mono.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  auto [sans, sw, sn] = metrics("Arial", -13);
  EXPECT_GT(sw, sn);
  EXPECT_EQ(sans.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH);
  auto [other, ow, on] = metrics("Wingdings", -13);
  EXPECT_EQ(ow, sw);
  EXPECT_EQ(other.tmHeight, sans.tmHeight);
  // Liberation Sans: usWinAscent 1854, usWinDescent 434 of 2048 units, at
  // a 13-pixel em: 11.77 and 2.75 pixels.
  EXPECT_EQ(sans.tmAscent, 12);
  EXPECT_EQ(sans.tmDescent, 3);
  EXPECT_EQ(sans.tmHeight, 15);
  EXPECT_EQ(sans.tmInternalLeading, 2);
  ReleaseDC({}, dc);
}

TEST_F(Win, MessageBoxButtonsAndKeys) {
  const HWND owner = make_window("Owner");
  struct Case { UINT style; std::vector<std::string> script; int result; };
  const Case cases[] = {
      {MB_OK, {"key Return"}, IDOK},
      {MB_OK, {"key Escape"}, IDOK},
      {MB_YESNO, {"key Return"}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {"key Return"}, IDNO},
      {MB_YESNO, {"key n"}, IDNO},
      {MB_YESNO, {"key Tab", "key Space"}, IDNO},
      {MB_YESNO, {"key Escape", "close", "click_item 7"}, IDNO},  // no way out but a button
      {MB_YESNOCANCEL, {"key Escape"}, IDCANCEL},
      {MB_OKCANCEL, {"close"}, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {"key r"}, IDRETRY},
  };
  for (const Case& c : cases) {
    set_input_script(c.script);
    bool disabled = false;
    set_idle_hook([&](HWND) { disabled = disabled || !IsWindowEnabled(owner); });
    EXPECT_EQ(MessageBoxA(owner, "Question?", "Title", c.style), c.result) << c.style;
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
  }
  set_idle_hook({});
  set_input_script({});
  try {
    MessageBoxA(owner, "Stuck", "Box Title", MB_YESNO);
    FAIL();
  } catch (const ScriptExhausted& e) {
    EXPECT_EQ(std::string(e.what()), "Box Title");
  }
}

// A short text under its caption: the box is as wide as the caption in a
// title bar's bold face with the title bar's furniture beside it, so that
// a window manager's title bar does not cut it.  twm puts two buttons of
// 17 pixels beside a caption; openbox (its default theme, on Xvfb) puts
// the window's icon and three buttons (iconify, maximise, close) and their
// margins, 109 pixels of a 223-pixel box, beside it, and cut "Basic stress
// range" (the box of a fatigue check's basic stress range out of its
// range) to "Basic st... s range" in a box as wide as twm needed.
TEST_F(Win, AMessageBoxIsAsWideAsItsCaption) {
  struct Case {
    const char* caption;
    const char* text;
  };
  const Case cases[] = {{"Top and bottom slab thickness (mm)", "Range allowed is 1 to 1000 mm"},
                        {"Basic stress range", "Range allowed is 0 to 1000"}};
  const HWND owner = make_window("Owner");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfWeight = 700;
    lf.lfFaceName = "Arial";
    const HFONT bold = CreateFontIndirectA(lf);
    HDC dc = GetDC({});
    SelectObject(dc, bold);
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, c.caption, r, DT_SINGLELINE | DT_CALCRECT);
    ReleaseDC({}, dc);
    DeleteObject(bold);
    ASSERT_GT(r.right, 100);
    int width = 0;
    set_idle_hook([&](HWND) {
      const HWND box = GetActiveWindow();
      RECT w;
      if (box && box != owner && GetWindowRect(box, w)) width = w.right - w.left;
    });
    set_input_script({"key Return"});
    EXPECT_EQ(MessageBoxA(owner, c.text, c.caption, MB_OK), IDOK);
    set_idle_hook({});
    set_input_script({});
    // twm's two buttons and margins, and openbox's icon, three buttons and
    // margins with a few pixels to spare.
    EXPECT_GE(width, r.right + 2 * 17 + 8);
    EXPECT_GE(width, r.right + 109 + 16);
  }
}

// A text taller than the screen leaves room for: wrapped across the
// screen first, and where that is not enough, scrolled in a pane with a
// vertical scroll bar that the keys move, so that the box with its caption
// and buttons lies on the screen and no line is out of reach.
TEST_F(Win, AMessageBoxTallerThanTheScreenScrollsItsText) {
  const HWND owner = make_window("Owner");
  const SIZE screen = screen_size();
  // Wider than five eighths of the screen, narrower than the screen.
  const std::string line =
      "Reinforcement stress: section 12 fails: inside face steel stress 2181.9 MPa is at or over its limit 140.0 MPa; "
      "outside face steel stress 3060.7 MPa is at or over its limit 140.0 MPa.";
  struct Case {
    const char* what;
    int lines;
    bool wide;  // wrapped across the screen
    bool pane;
  };
  for (const Case& c : {Case{"a few lines", 3, false, false}, Case{"lines that fit once wider", 36, true, false},
                        Case{"more lines than the screen holds", 200, true, true}}) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (int k = 0; k < c.lines; ++k) text += (k ? "\n" : "") + line;
    RECT box{};
    int panes = 0, page = 0, range = 0, first = -1, last = -1, back = -1;
    set_idle_hook([&](HWND) {
      const HWND active = GetActiveWindow();
      if (!active || active == owner || !GetWindowRect(active, box)) return;
      for (HWND child : child_windows(active)) {
        if (!(GetWindowStyle(child) & WS_VSCROLL)) continue;
        ++panes;
        SCROLLINFO si;
        GetScrollInfo(child, SB_VERT, si);
        page = static_cast<int>(si.nPage);
        range = si.nMax + 1;
        (first < 0 ? first : last < 0 ? last : back) = si.nPos;
      }
    });
    set_input_script(c.pane ? std::vector<std::string>{"key End", "key Home", "key Return"}
                            : std::vector<std::string>{"key Return"});
    EXPECT_EQ(MessageBoxA(owner, text, "Design checks: not shown to pass", MB_OK | MB_ICONASTERISK), IDOK);
    set_idle_hook({});
    set_input_script({});
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, screen.cy);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, screen.cx);
    EXPECT_EQ(box.right - box.left > screen.cx * 5 / 8, c.wide) << box.right - box.left << " of " << screen.cx << "x" << screen.cy;
    EXPECT_EQ(panes > 0, c.pane);
    if (!c.pane) continue;
    EXPECT_GT(range, page);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, range - page);  // End: the last line in sight
    EXPECT_EQ(back, 0);             // Home
  }
}

TEST_F(Win, ScreenshotOfTheClientArea) {
  test::TempDir dir;
  make_window("Shot");
  const std::string file = (dir.path() / "shot.png").string();
  set_input_script({"shot " + file, "close"});
  run();
  std::ifstream in(file, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

}  // namespace
}  // namespace vk::win
