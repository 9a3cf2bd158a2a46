// The range controls: the trackbar (keys, pages in the channel, the thumb
// dragged, its ticks and drawing), the progress bar (range, position, step
// and its blocks) and the scroll-bar control's messages and keys.
#include "tests/platform/win/controls_fixture.hpp"

namespace vk::win::test {
namespace {

class RangeTest : public Controls {
 protected:
  // The request codes and high words the host was told, in order.
  std::vector<std::pair<int, int>> requests() const {
    std::vector<std::pair<int, int>> out;
    for (const Seen& s : seen)
      if (s.message == WM_HSCROLL || s.message == WM_VSCROLL) out.emplace_back(s.code, s.pos);
    return out;
  }
  UINT last_scroll_message() const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (it->message == WM_HSCROLL || it->message == WM_VSCROLL) return it->message;
    return 0;
  }
  // A trackbar at (10, 10), 120 x 30: its channel runs from client x 8 to
  // 111, so over the range 0 .. 103 a unit is a pixel.
  HWND trackbar(DWORD style, int min, int max, int pos) {
    track = make(TRACKBAR_CLASS, "", style, 10, 10, 120, 30, 60);
    SendMessageA(track, TBM_SETRANGEMIN, 0, min);
    SendMessageA(track, TBM_SETRANGEMAX, 0, max);
    SendMessageA(track, TBM_SETPOS, 1, pos);
    seen.clear();
    return track;
  }
  int pos() { return static_cast<int>(SendMessageA(track, TBM_GETPOS, 0, 0)); }
  HWND track;
};

constexpr int kMax = 2147483647;

TEST_F(RangeTest, TrackbarKeysStepAndStopAtTheEnds) {
  const struct Case {
    const char* what;
    DWORD style;
    int min, max, pos, page;
    const char* keys;
    int end;
    std::vector<std::pair<int, int>> told;
  } cases[] = {
      {"right a line", 0, 0, 10, 5, 4, "key right", 6, {{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}},
      {"up a line back", 0, 0, 10, 5, 4, "key up", 4, {{TB_LINEUP, 0}, {TB_ENDTRACK, 0}}},
      {"left at the start stays and tells only the release", 0, 0, 10, 0, 4, "key left", 0, {{TB_ENDTRACK, 0}}},
      {"next a page, then held at the end", 0, 0, 10, 5, 4, "key next next", 10,
       {{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}, {TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}},
      {"prior stops at the start", 0, 0, 10, 2, 4, "key prior", 0, {{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}},
      {"home", 0, -5, 10, 2, 4, "key home", -5, {{TB_TOP, 0}, {TB_ENDTRACK, 0}}},
      {"end", TBS_VERT, -5, 10, 2, 4, "key end", 10, {{TB_BOTTOM, 0}, {TB_ENDTRACK, 0}}},
      {"down on a vertical trackbar goes towards the end", TBS_VERT, 0, 10, 5, 4, "key down", 6,
       {{TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}}},
      {"a page from near the largest integer stops at it", 0, -kMax, kMax, kMax - 600, 1000, "key next", kMax,
       {{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}},
      {"a page from near the smallest stops at it", 0, -kMax - 1, kMax, -kMax, 1000, "key prior", -kMax - 1,
       {{TB_PAGEUP, 0}, {TB_ENDTRACK, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (track) DestroyWindow(track);
    trackbar(WS_TABSTOP | c.style, c.min, c.max, c.pos);
    SendMessageA(track, TBM_SETPAGESIZE, 0, c.page);
    SetFocus(track);
    run({c.keys});
    EXPECT_EQ(pos(), c.end);
    EXPECT_EQ(requests(), c.told);
    EXPECT_EQ(last_scroll_message(), (c.style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL);
  }
}

TEST_F(RangeTest, TrackbarRangeSizesAndTicks) {
  trackbar(TBS_AUTOTICKS, 0, 100, 0);
  // A new range gets a fifth of it as its page; the line is 1.
  EXPECT_EQ(SendMessageA(track, TBM_GETPAGESIZE, 0, 0), 20);
  EXPECT_EQ(SendMessageA(track, TBM_GETLINESIZE, 0, 0), 1);
  SendMessageA(track, TBM_SETRANGEMAX, 0, 50);
  EXPECT_EQ(SendMessageA(track, TBM_GETPAGESIZE, 0, 0), 10);
  // TBM_SETRANGE carries two 16-bit halves, the minimum low.
  SendMessageA(track, TBM_SETPOS, 0, 40);
  SendMessageA(track, TBM_SETRANGE, 1, MAKELPARAM(-3, 30));
  EXPECT_EQ(SendMessageA(track, TBM_GETRANGEMIN, 0, 0), -3);
  EXPECT_EQ(SendMessageA(track, TBM_GETRANGEMAX, 0, 0), 30);
  EXPECT_EQ(pos(), 30);
  // Ticks: both ends and every multiple of the frequency between.
  const struct Case {
    DWORD style;
    int min, max, frequency;
    LRESULT ticks;
  } cases[] = {
      {TBS_AUTOTICKS, 0, 100, 10, 11}, {TBS_AUTOTICKS, 0, 100, 30, 5}, {TBS_AUTOTICKS, 0, 100, 0, 2},
      {0, 0, 100, 10, 2},              {TBS_NOTICKS, 0, 100, 10, 0},   {TBS_AUTOTICKS, 7, 7, 1, 1},
      {TBS_AUTOTICKS, -kMax, kMax, 1, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    DestroyWindow(track);
    trackbar(c.style, c.min, c.max, 0);
    SendMessageA(track, TBM_SETTICFREQ, static_cast<WPARAM>(c.frequency), 0);
    EXPECT_EQ(SendMessageA(track, TBM_GETNUMTICS, 0, 0), c.ticks);
    settle();  // a range of every integer with a tick each draws without counting them
  }
}

TEST_F(RangeTest, TrackbarMouse) {
  // A click beside the thumb pages towards it; the release ends the move.
  trackbar(WS_TABSTOP, 0, 103, 0);
  SendMessageA(track, TBM_SETPAGESIZE, 0, 20);
  run({"click 110 20"});
  EXPECT_EQ(pos(), 20);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{TB_PAGEDOWN, 0}, {TB_ENDTRACK, 0}}));
  EXPECT_EQ(GetFocus(), track);

  // Held in the channel it pages every 100 ms after the first 500 until
  // the thumb reaches the pointer: 20, 40, 60, 80, 100.
  seen.clear();
  SendMessageA(track, TBM_SETPOS, 1, 0);
  PostMessageA(track, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 10));
  run({"wait 1000"});
  PostMessageA(track, WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
  settle();
  EXPECT_EQ(pos(), 100);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{
                            {TB_PAGEDOWN, 0}, {TB_PAGEDOWN, 0}, {TB_PAGEDOWN, 0}, {TB_PAGEDOWN, 0}, {TB_PAGEDOWN, 0},
                            {TB_ENDTRACK, 0}}));

  // The thumb dragged from its centre (client x 8 + 30) by 50 pixels.
  seen.clear();
  SendMessageA(track, TBM_SETPOS, 1, 30);
  RECT thumb;
  SendMessageA(track, TBM_GETTHUMBRECT, 0, ptr_param(&thumb));
  EXPECT_EQ(thumb, (RECT{33, 2, 44, 23}));
  run({"drag 48 20 98 25"});
  EXPECT_EQ(pos(), 80);
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{{TB_THUMBTRACK, 80}, {TB_THUMBPOSITION, 80}, {TB_ENDTRACK, 0}}));
  // Dragged past the end it stops there.
  seen.clear();
  run({"drag 98 20 300 20"});
  EXPECT_EQ(pos(), 103);
}

TEST_F(RangeTest, TrackbarPixels) {
  // On white, ticks below a pointed thumb; range 0 .. 103 puts value v at
  // client x 8 + v.
  ctl_brush = GetStockObject(WHITE_BRUSH);
  trackbar(TBS_AUTOTICKS, 0, 103, 50);
  SendMessageA(track, TBM_SETTICFREQ, 10, 0);
  settle();
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), face = RGB(192, 192, 192),
                 shadow = RGB(128, 128, 128);
  const struct Case {
    const char* what;
    int x, y;
    COLORREF colour;
  } cases[] = {
      {"the first tick", 8, 26, black},         {"a tick at 10", 18, 26, black},
      {"no tick at 15", 23, 26, white},         {"the last tick", 111, 26, black},
      {"nothing below the ticks", 18, 28, white}, {"the groove's top", 30, 10, shadow},
      {"its dark line", 30, 11, black},         {"its bottom", 30, 13, white},
      {"the thumb's face", 58, 8, face},        {"its left edge", 53, 8, white},
      {"its right edge", 63, 8, black},         {"inside it", 62, 8, shadow},
      {"its point", 58, 19, face},              {"the point's light edge", 55, 19, white},
      {"the point's dark edge", 61, 19, black}, {"beside the point", 54, 19, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pixel(track, c.x, c.y), c.colour);
  }
}

TEST_F(RangeTest, ProgressBar) {
  const HWND bar = make(PROGRESS_CLASS, "", 0, 10, 10, 100, 12, 70);
  auto get = [&] { return static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)); };
  auto w = [](int v) { return static_cast<WPARAM>(static_cast<std::uint32_t>(v)); };
  // A new bar runs 0 .. 100 in steps of 10.
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, 1, 0), 0);
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, 0, 0), 100);
  EXPECT_EQ(SendMessageA(bar, PBM_STEPIT, 0, 0), 0);
  EXPECT_EQ(get(), 10);
  const struct Case {
    const char* what;
    int min, max, pos, step;
    UINT message;
    int arg, end;
  } cases[] = {
      {"a position beyond the end stops at it", 0, 100, 0, 10, PBM_SETPOS, 150, 100},
      {"and before the start", 0, 100, 50, 10, PBM_SETPOS, -5, 0},
      {"a delta", 0, 100, 50, 10, PBM_DELTAPOS, 30, 80},
      {"a delta past the end", 0, 100, 90, 10, PBM_DELTAPOS, 30, 100},
      {"a step", 0, 100, 50, 30, PBM_STEPIT, 0, 80},
      {"a step past the end starts over", 0, 100, 90, 30, PBM_STEPIT, 0, 20},
      {"a step back before the start goes round from the end", 0, 100, 10, -30, PBM_STEPIT, 0, 80},
      {"a step in an empty range", 5, 5, 5, 3, PBM_STEPIT, 0, 5},
      {"a step at the largest integer", 0, kMax, kMax - 1, 10, PBM_STEPIT, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessageA(bar, PBM_SETRANGE32, w(c.min), c.max);
    SendMessageA(bar, PBM_SETPOS, w(c.pos), 0);
    SendMessageA(bar, PBM_SETSTEP, w(c.step), 0);
    ASSERT_EQ(get(), c.pos);
    SendMessageA(bar, c.message, w(c.arg), 0);
    EXPECT_EQ(get(), c.end);
  }
  // PBM_SETRANGE: two unsigned 16-bit halves; the old range comes back.
  SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 60000)), MAKELPARAM(0, 100));
  PBRANGE r;
  SendMessageA(bar, PBM_GETRANGE, 0, ptr_param(&r));
  EXPECT_EQ(r.iLow, 10);
  EXPECT_EQ(r.iHigh, 60000);
}

TEST_F(RangeTest, ProgressBarPixels) {
  // 100 x 12: the bar inside a pixel of background is 98 long and 10
  // thick, so at half way 49 pixels are due, in blocks of 6 with gaps of
  // 2: [1, 7), [9, 15) ... [49, 55) (the last block whole).
  const COLORREF navy = RGB(0, 0, 128), face = RGB(192, 192, 192);
  const struct Case {
    const char* what;
    DWORD style;
    int x, y;
    COLORREF colour;
  } cases[] = {
      {"the margin", 0, 0, 5, face},        {"the first block", 0, 1, 5, navy},
      {"its last pixel", 0, 6, 5, navy},    {"the gap", 0, 7, 5, face},
      {"the gap's end", 0, 8, 5, face},     {"the next block", 0, 9, 5, navy},
      {"the last block", 0, 54, 5, navy},   {"after it", 0, 55, 5, face},
      {"below the bar", 0, 20, 11, face},   {"smooth up to 49", PBS_SMOOTH, 49, 5, navy},
      {"smooth ends there", PBS_SMOOTH, 50, 5, face}, {"smooth has no gap", PBS_SMOOTH, 7, 5, navy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HWND bar = make(PROGRESS_CLASS, "", c.style, 10, 10, 100, 12, 70);
    SendMessageA(bar, PBM_SETPOS, 50, 0);
    settle();
    EXPECT_EQ(pixel(bar, c.x, c.y), c.colour);
    DestroyWindow(bar);
  }
  // Vertical: from the bottom up; 100 high leaves 98, so 49 pixels at half.
  const HWND up = make(PROGRESS_CLASS, "", PBS_VERTICAL | PBS_SMOOTH, 10, 10, 12, 100, 71);
  SendMessageA(up, PBM_SETPOS, 50, 0);
  settle();
  EXPECT_EQ(pixel(up, 5, 98), navy);
  EXPECT_EQ(pixel(up, 5, 50), navy);
  EXPECT_EQ(pixel(up, 5, 49), face);
}

TEST_F(RangeTest, ScrollBarControlMessagesAndKeys) {
  const HWND bar = make("ScrollBar", "", SBS_HORZ | WS_TABSTOP, 10, 10, 200, 17, 80);
  SendMessageA(bar, SBM_SETRANGE, 10, 90);
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 50, 1), 10);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 50);
  int lo = 0, hi = 0;
  SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), ptr_param(&hi));
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 90);
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 200, 1), 50);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 90);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  EXPECT_EQ(SendMessageA(bar, SBM_GETSCROLLINFO, 0, ptr_param(&si)), 1);
  EXPECT_EQ(si.nMax, 90);

  // A press takes the focus; keys then ask the parent, which moves the bar.
  seen.clear();
  run({"click 15 18"});  // the left arrow
  EXPECT_EQ(GetFocus(), bar);
  run({"key right left prior next home end"});
  EXPECT_EQ(requests(), (std::vector<std::pair<int, int>>{
                            {SB_LINEUP, 0}, {SB_ENDSCROLL, 0},  // the click
                            {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0},
                            {SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}, {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0},
                            {SB_TOP, 0}, {SB_ENDSCROLL, 0}, {SB_BOTTOM, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(last_scroll_message(), WM_HSCROLL);
  EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

}  // namespace
}  // namespace vk::win::test
