// A window's own scroll bars: their state, their geometry, the mouse on
// arrows, trough and thumb (driven by the input script), the bars of a
// child window drawn beside its client area, and ScrollWindowEx.
#include <gtest/gtest.h>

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

struct Seen {
  UINT message;
  int code, pos;
  LPARAM l;
};

class Scroll : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    reset_platform();
    set_exhausted_hook([](std::string_view t) { throw ScriptExhausted(std::string(t)); });
    WNDCLASS c;
    c.lpszClassName = "Bars";
    c.hbrBackground = GetStockObject(WHITE_BRUSH);
    c.lpfnWndProc = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_VSCROLL || m == WM_HSCROLL) seen.push_back(Seen{m, LOWORD(w), HIWORD(w), l});
      if (m == WM_SIZE) sizes.push_back(LOWORD(static_cast<std::uintptr_t>(l)));
      if (m == WM_LBUTTONDOWN) ++client_clicks;
      return DefWindowProcA(h, m, w, l);
    };
    RegisterClassA(c);
  }
  void TearDown() override { reset_platform(); }

  // Runs the script until it is used up.
  void run_script(const std::vector<std::string>& steps) {
    set_input_script(steps);
    MSG m;
    try {
      while (GetMessageA(m)) DispatchMessageA(m);
    } catch (const ScriptExhausted&) {
    }
  }
  std::vector<Seen> seen;
  std::vector<int> sizes;
  int client_clicks = 0;
};

TEST_F(Scroll, RangePageAndPositionAreKeptInsideEachOther) {
  const HWND h = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 400, 300, {}, {});
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 10;
  si.nPos = 95;
  // The last position shows the last page: 99 - 10 + 1.
  EXPECT_EQ(SetScrollInfo(h, SB_VERT, si, true), 90);
  EXPECT_EQ(SetScrollPos(h, SB_VERT, -5, true), 90);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
  SCROLLINFO out;
  ASSERT_TRUE(GetScrollInfo(h, SB_VERT, out));
  EXPECT_EQ(out.nMin, 0);
  EXPECT_EQ(out.nMax, 99);
  EXPECT_EQ(out.nPage, 10u);
  // A page wider than the range is cut to it.
  si.fMask = SIF_PAGE;
  si.nPage = 500;
  SetScrollInfo(h, SB_VERT, si, true);
  GetScrollInfo(h, SB_VERT, out);
  EXPECT_EQ(out.nPage, 100u);
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(h, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
  // A window without a horizontal bar has no information for it.
  EXPECT_FALSE(GetScrollInfo(h, SB_HORZ, out));
}

TEST_F(Scroll, AnEmptyRangeHidesTheBarAndWidensTheClientArea) {
  const HWND h = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 400, 300, {}, {});
  RECT c;
  GetClientRect(h, c);
  EXPECT_EQ(c.right, 383);
  SetScrollRange(h, SB_VERT, 0, 0, true);
  GetClientRect(h, c);
  EXPECT_EQ(c.right, 400);
  EXPECT_EQ(sizes.back(), 400);
  SetScrollRange(h, SB_VERT, 0, 50, true);
  GetClientRect(h, c);
  EXPECT_EQ(c.right, 383);
  // Asked to stay, the bar stays, disabled: no part answers the mouse.
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  si.nMax = 0;
  SetScrollInfo(h, SB_VERT, si, true);
  GetClientRect(h, c);
  EXPECT_EQ(c.right, 383);
  EXPECT_EQ(scroll_bar_look(h, SB_VERT).disabled, ESB_DISABLE_BOTH);
  ShowScrollBar(h, SB_BOTH, true);
  GetClientRect(h, c);
  EXPECT_EQ(c.bottom, 283);
  ShowScrollBar(h, SB_BOTH, false);
  GetClientRect(h, c);
  EXPECT_EQ(c.right, 400);
  EXPECT_EQ(c.bottom, 300);
}

TEST_F(Scroll, TheThumbTakesItsShareOfTheTrack) {
  // A bar 17 wide and 200 long: arrows of 17, a track of 166 from 17.
  const RECT bar{0, 0, 17, 200};
  struct Case {
    int min, max;
    UINT page;
    int pos;
    int thumb_start, thumb_size;
  } cases[] = {
      {0, 99, 10, 0, 17, 16},     // 166 x 10 / 100 = 16.6: 16
      {0, 99, 10, 90, 167, 16},   // the last position: the end of the track
      {0, 99, 10, 45, 92, 16},    // half way: 17 + 150 / 2
      {0, 9999, 1, 0, 17, 8},     // never thinner than 8
      {0, 99, 0, 99, 166, 17},    // no page: a square thumb
      {5, 5, 0, 5, 17, 0},        // nothing to scroll: no thumb
  };
  for (const Case& c : cases) {
    ScrollBarLook look;
    look.min = c.min;
    look.max = c.max;
    look.page = c.page;
    look.pos = c.pos;
    const ScrollBarGeometry g = scroll_bar_geometry(bar, look);
    EXPECT_EQ(g.arrow, 17);
    EXPECT_EQ(g.track_start, 17);
    EXPECT_EQ(g.track_end, 183);
    EXPECT_EQ(g.thumb_start, c.thumb_start) << c.max << " " << c.pos;
    EXPECT_EQ(g.thumb_size, c.thumb_size) << c.max << " " << c.pos;
    if (g.thumb_size != 0) {
      EXPECT_EQ(scroll_bar_position(bar, look, g.thumb_start), std::max(c.pos, c.min));
    }
  }
  // A bar too short for its arrows shares its length between them.
  ScrollBarLook look;
  look.max = 10;
  const ScrollBarGeometry g = scroll_bar_geometry(RECT{0, 0, 17, 20}, look);
  EXPECT_EQ(g.arrow, 10);
  EXPECT_EQ(g.thumb_size, 0);
  EXPECT_EQ(scroll_bar_hit(RECT{0, 0, 17, 20}, look, POINT{5, 3}), ScrollPart::line_up);
  EXPECT_EQ(scroll_bar_hit(RECT{0, 0, 17, 20}, look, POINT{5, 15}), ScrollPart::line_down);
}

TEST_F(Scroll, TheMouseOnArrowsTroughAndThumbScrolls) {
  const HWND h = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 400,
                                 300, {}, {});
  // Client 383 x 283; the vertical bar at x 383-399, y 0-282: arrows of
  // 17, a track from 17 to 266 (249), a thumb of 249 x 10 / 100 = 24.
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMax = 99;
  si.nPage = 10;
  SetScrollInfo(h, SB_VERT, si, true);
  SetScrollInfo(h, SB_HORZ, si, true);
  run_script({"click 390 5", "click 390 278", "click 390 200", "drag 390 29 390 129", "click 5 290", "click 100 100"});
  // The drag moves the thumb 100 of its 225 pixels of room: position
  // 100 x 90 / 225 = 40.
  const std::vector<std::pair<UINT, int>> want = {
      {WM_VSCROLL, SB_LINEUP},      {WM_VSCROLL, SB_ENDSCROLL},      {WM_VSCROLL, SB_LINEDOWN},
      {WM_VSCROLL, SB_ENDSCROLL},   {WM_VSCROLL, SB_PAGEDOWN},       {WM_VSCROLL, SB_ENDSCROLL},
      {WM_VSCROLL, SB_THUMBTRACK},  {WM_VSCROLL, SB_THUMBPOSITION},  {WM_VSCROLL, SB_ENDSCROLL},
      {WM_HSCROLL, SB_LINEUP},      {WM_HSCROLL, SB_ENDSCROLL}};
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].message, want[i].first) << i;
    EXPECT_EQ(seen[i].code, want[i].second) << i;
    EXPECT_EQ(seen[i].l, 0) << i;
  }
  EXPECT_EQ(seen[6].pos, 40);
  EXPECT_EQ(seen[7].pos, 40);
  // Only the click inside the client area reached the window as a click.
  EXPECT_EQ(client_clicks, 1);
  EXPECT_FALSE(GetCapture());
}

TEST_F(Scroll, DisabledArrowsAndBarsDoNotAnswer) {
  const HWND h = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 400, 300, {}, {});
  SetScrollRange(h, SB_VERT, 0, 99, true);
  EnableScrollBar(h, SB_VERT, ESB_DISABLE_LTUP);
  run_script({"click 390 5", "click 390 295"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].code, SB_LINEDOWN);
  seen.clear();
  EnableScrollBar(h, SB_VERT, ESB_DISABLE_BOTH);
  run_script({"click 390 295", "click 390 100"});
  EXPECT_TRUE(seen.empty());
}

TEST_F(Scroll, TheBarIsDrawnInButtonColoursWithoutEnteringTheCallLog) {
  std::vector<std::string> log;
  set_call_log_sink([&](const std::string& line) { log.push_back(line); });
  const HWND h = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 400, 300, {}, {});
  SCROLLINFO si;
  si.nMax = 99;
  si.nPage = 50;
  SetScrollInfo(h, SB_VERT, si, true);
  const HBITMAP pic = scroll_bar_picture(h, SB_VERT);
  ASSERT_TRUE(pic);
  SIZE size;
  GetBitmapSize(pic, size);
  EXPECT_EQ(size.cx, 17);
  EXPECT_EQ(size.cy, 300);
  const HDC dc = CreateCompatibleDC({});
  SelectObject(dc, pic);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));    // the arrow's light edge
  EXPECT_EQ(GetPixel(dc, 16, 16), RGB(0, 0, 0));        // its dark edge
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(192, 192, 192));    // its face
  EXPECT_EQ(GetPixel(dc, 8, 7), RGB(0, 0, 0));          // the point of the triangle
  // Track 17-283 (266), thumb 133 from 17: the trough lies below it.
  EXPECT_EQ(GetPixel(dc, 8, 100), RGB(192, 192, 192));
  EXPECT_EQ(GetPixel(dc, 8, 200), RGB(224, 224, 224));
  DeleteDC(dc);
  DeleteObject(pic);
  for (const std::string& line : log) EXPECT_EQ(line.rfind("FillRect", 0), std::string::npos) << line;
  EXPECT_FALSE(scroll_bar_picture(h, SB_HORZ));
}

TEST_F(Scroll, AChildWindowsBarsAreDrawnBesideItsClientArea) {
  const HWND top = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, {}, {});
  const HWND child = CreateWindowExA(0, "Bars", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 50, 40, 100, 120, top, {}, 7);
  SetScrollRange(child, SB_VERT, 0, 10, true);
  UpdateWindow(top);
  UpdateWindow(child);
  const HDC dc = GetDC(top);
  // The child's client area is 83 wide: its bar runs from x 133 to 149.
  EXPECT_EQ(GetPixel(dc, 133, 40), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 136, 43), RGB(192, 192, 192));
  EXPECT_EQ(GetPixel(dc, 140, 100), RGB(224, 224, 224));
  ReleaseDC(top, dc);
  // A click on it, in the parent's coordinates, scrolls the child.
  run_script({"click 140 157"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].code, SB_LINEDOWN);
}

TEST_F(Scroll, ScrollWindowMovesTheBitsAndInvalidatesWhatItUncovers) {
  std::vector<std::string> log;
  set_call_log_sink([&](const std::string& line) { log.push_back(line); });
  const HWND h = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, {}, {});
  UpdateWindow(h);
  HDC dc = GetDC(h);
  for (int y = 0; y < 100; ++y) {
    const HBRUSH b = CreateSolidBrush(RGB(y, 0, 0));
    FillRect(dc, RECT{0, y, 200, y + 1}, b);
    DeleteObject(b);
  }
  RECT update;
  EXPECT_EQ(ScrollWindowEx(h, 0, -10, nullptr, nullptr, &update, SW_INVALIDATE | SW_ERASE), SIMPLEREGION);
  EXPECT_EQ(update, (RECT{0, 90, 200, 100}));
  EXPECT_EQ(GetPixel(dc, 50, 0), RGB(10, 0, 0));
  EXPECT_EQ(GetPixel(dc, 50, 89), RGB(99, 0, 0));
  EXPECT_EQ(GetPixel(dc, 50, 95), RGB(95, 0, 0));  // uncovered: left as it was until painted
  RECT pending;
  ASSERT_TRUE(GetUpdateRect(h, &pending));
  EXPECT_EQ(pending, (RECT{0, 90, 200, 100}));
  ValidateRect(h, nullptr);
  // Sideways inside a part of the area, without invalidating.
  const RECT part{0, 0, 100, 50};
  EXPECT_EQ(ScrollWindowEx(h, 20, 0, &part, nullptr, &update, 0), SIMPLEREGION);
  EXPECT_EQ(update, (RECT{0, 0, 20, 50}));
  EXPECT_FALSE(GetUpdateRect(h, nullptr));
  // Further than the area: all of it is uncovered.
  EXPECT_EQ(ScrollWindowEx(h, 0, 300, nullptr, nullptr, &update, SW_INVALIDATE), SIMPLEREGION);
  EXPECT_EQ(update, (RECT{0, 0, 200, 100}));
  EXPECT_EQ(ScrollWindowEx(h, 0, 0, nullptr, nullptr, &update, SW_INVALIDATE), NULLREGION);
  EXPECT_EQ(ScrollWindowEx(HWND{12345}, 0, 5, nullptr, nullptr, nullptr, 0), ERROR_REGION);
  ReleaseDC(h, dc);
  int moves = 0;
  for (const std::string& line : log) moves += line.rfind("ScrollWindowEx", 0) == 0;
  EXPECT_EQ(moves, 4);
}

TEST_F(Scroll, TheControlNotifiesItsParentWithItsHandle) {
  WNDCLASS c;
  c.lpszClassName = "TestScrollBar";
  c.lpfnWndProc = scroll_bar_control_proc;
  RegisterClassA(c);
  const HWND top = CreateWindowExA(0, "Bars", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, {}, {});
  const HWND bar = CreateWindowExA(0, "TestScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 17, 100, top, {}, 10);
  // A control's range starts empty.
  int lo = -1, hi = -1;
  GetScrollRange(bar, SB_CTL, &lo, &hi);
  EXPECT_EQ(hi, 0);
  SetScrollRange(bar, SB_CTL, 0, 20, true);
  run_script({"click 18 105"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_VSCROLL));
  EXPECT_EQ(seen[0].code, SB_LINEDOWN);
  EXPECT_EQ(seen[0].l, static_cast<LPARAM>(bar.id));
}

}  // namespace
}  // namespace vk::win
