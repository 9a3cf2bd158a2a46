// Text marking: points turned into file lines and columns, a section
// marked and read back in file order, marking by a drag (shown inverted,
// only the changed rows touched, the picture back as it was when the
// marking goes), the view scrolling while the mouse is below the text and
// its timer, a marking in a box naming the box, and moving rectangles.
#include <array>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/marking.hpp"
#include "toolkit/windows/mouse.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::test {
namespace {

using namespace vk::win;

class Marking : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_call_log_sink([this](const std::string& line) { log.push_back(line); });
  }
  // A window on a file of n lines "line 0" ..., `visible` lines high.
  HWND text_window(int n, int visible) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
    dir.write("text.txt", text);
    tessel::WindowArgs a;
    a.title = "viewer";
    a.paint_code = 0x6800;
    a.scroll_file = (dir.path() / "text.txt").string();
    a.pixel_width = 300;
    a.pixel_height = 200;
    const HWND h = tessel::create_window(a);
    r = ts::FindWindowData(h);
    ts::c_fix_window_size(h, 300, visible * r->line_height + 5);
    UpdateWindow(h);
    return h;
  }
  // The width of a text in the window's font.
  int width(HWND h, const std::string& text) {
    const HDC dc = GetDC(h);
    const HGDIOBJ old = SelectObject(dc, HGDIOBJ{r->font});
    SIZE s{};
    GetTextExtentPoint32A(dc, text, s);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return s.cx;
  }
  // The client area's pixels, every other one.
  std::vector<COLORREF> picture(HWND h) {
    RECT c;
    GetClientRect(h, c);
    const HDC dc = GetDC(h);
    std::vector<COLORREF> out;
    for (int y = c.top; y < c.bottom; y += 2)
      for (int x = c.left; x < c.right; x += 2) out.push_back(GetPixel(dc, x, y));
    ReleaseDC(h, dc);
    return out;
  }
  COLORREF pixel(HWND h, int x, int y) {
    const HDC dc = GetDC(h);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }
  int right(HWND h) {
    RECT c;
    GetClientRect(h, c);
    return c.right;
  }
  void send(HWND h, UINT m, int x, int y, WPARAM keys) { SendMessageA(h, m, keys, MAKELPARAM(x, y)); }
  int inverted() const {
    int n = 0;
    for (const std::string& l : log) n += l.rfind("StretchBlt", 0) == 0 && l.find("0x00550009") != std::string::npos;
    return n;
  }
  std::array<int, 4> section(HWND h, std::uint32_t box = 0) {
    std::array<int, 4> s{};
    ts::get_file_section(h, box, &s[0], &s[1], &s[2], &s[3]);
    return s;
  }
  TempDir dir;
  ts::WindowData* r = nullptr;
  std::vector<std::string> log;
};

TEST_F(Marking, PointsBecomeFileLinesAndColumns) {
  const HWND h = text_window(100, 20);
  const int lh = r->line_height;
  ts::set_scroll_position(h, 0, 11, {});  // the first line shown is line 11 (from 1)
  const int before_e = width(h, "lin");    // "line 13": the place after "lin" ...
  const int after_e = width(h, "line");    // ... and after "line"
  struct Case {
    const char* name;
    int x, y, line, column;
  };
  const Case cases[] = {
      {"row 0, left edge", 0, 1, 11, 1},
      {"row 2, just left of the middle of e", (before_e + after_e) / 2 - 1, 2 * lh + 3, 13, 4},
      {"row 2, at the middle of e", (before_e + after_e + 1) / 2, 2 * lh + 3, 13, 5},
      {"beyond the end of the line", right(h) - 10, 2 * lh, 13, 8},  // "line 12" has 7 characters
      {"above the area", 0, -3, 10, 1},
      {"the last row", 0, 19 * lh, 30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int line = 0, column = 0, stat = -1;
    ts::pixel_to_file_section(h, 0, c.x, c.y, &line, &column, &stat);
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.column);
  }
  // Below the last line of a short file: the end of its last line.
  const HWND s = text_window(3, 20);
  int line = 0, column = 0;
  ts::pixel_to_file_section(s, 0, 10, 15 * lh, &line, &column);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(column, 7);  // after the 6 characters of "line 2"
  int stat = 0;
  ts::pixel_to_file_section(HWND{}, 0, 0, 0, &line, &column, &stat);
  EXPECT_EQ(stat, ts::kInvalidArgument);
}

TEST_F(Marking, ASectionIsReadBackInFileOrder) {
  const HWND h = text_window(10, 8);
  EXPECT_EQ(section(h), (std::array<int, 4>{0, 0, 0, 0}));  // nothing marked
  // Anchor after the end: read back from the end to the anchor.
  ASSERT_TRUE(ts::set_file_section(h, 0, ts::FileSection{4, 3, 1, 2}));
  EXPECT_EQ(section(h), (std::array<int, 4>{2, 3, 5, 3}));
  int stat = 0;
  ts::cancel_drag_mark(HWND{777}, &stat);
  EXPECT_EQ(stat, ts::kInvalidArgument);
  ts::cancel_drag_mark(h, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(section(h), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(Marking, MarkingIsShownInvertedAndGoesWithoutATrace) {
  const HWND h = text_window(10, 8);
  const int lh = r->line_height;
  const std::vector<COLORREF> plain = picture(h);
  // Lines 2 to 4 (from 0): "line 2" from its third character, all of
  // "line 3" and the right of the area, "line 4" up to its fifth.
  ASSERT_TRUE(ts::set_file_section(h, 0, ts::FileSection{2, 2, 4, 5}));
  EXPECT_EQ(inverted(), 3);  // one rectangle a row
  const int x2 = width(h, "li"), x5 = width(h, "line ");
  EXPECT_NE(pixel(h, x2 + 1, 2 * lh + 1), plain[0]);     // inside, on the background
  const int edge = right(h) - 3;
  EXPECT_EQ(pixel(h, edge, 4 * lh + 1), plain[0]);        // right of the last line's end
  EXPECT_NE(pixel(h, edge, 3 * lh + 1), plain[0]);        // a middle row to the edge
  EXPECT_EQ(pixel(h, x5 + 2, 4 * lh + 1), plain[0]);      // after the end column
  // A paint draws the text again and the marking over it.
  InvalidateRect(h, nullptr, true);
  UpdateWindow(h);
  EXPECT_NE(pixel(h, edge, 3 * lh + 1), plain[0]);
  ts::cancel_drag_mark(h);
  EXPECT_EQ(picture(h), plain);
}

TEST_F(Marking, ADragMarksTextAndOnlyChangedRowsAreInverted) {
  const HWND h = text_window(10, 8);
  const int lh = r->line_height;
  const std::vector<COLORREF> plain = picture(h);
  std::vector<ts::MouseEvent> events;
  ts::capture_mouse_events(h, [&](ts::MouseEvent& e) { events.push_back(e); }, ts::kMouseLeftMark);
  const int x = right(h) - 10;                               // beyond the lines' ends
  send(h, WM_LBUTTONDOWN, 0, lh + 2, MK_LBUTTON);            // line 1, column 0
  send(h, WM_MOUSEMOVE, x, 3 * lh + 2, MK_LBUTTON);          // line 3, its end
  EXPECT_EQ(section(h), (std::array<int, 4>{2, 1, 4, 6}));
  log.clear();
  send(h, WM_MOUSEMOVE, x, 5 * lh + 2, MK_LBUTTON);          // on to line 5
  // Rows 3 (its rest to the edge), 4 and 5: three rectangles, rows 1 and 2 untouched.
  EXPECT_EQ(inverted(), 3);
  send(h, WM_LBUTTONUP, x, 5 * lh + 2, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, static_cast<int>(ts::kMouseLeftMark));
  EXPECT_EQ(events[0].entity, h);
  EXPECT_EQ(events[0].rectangle, (std::array<int, 4>{0, lh + 2, x, 5 * lh + 2}));
  // The marking stays after the button is up, and a new press takes it away.
  EXPECT_EQ(section(h), (std::array<int, 4>{2, 1, 6, 6}));
  EXPECT_EQ(GetCapture(), HWND{});
  send(h, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  send(h, WM_LBUTTONUP, 10, 10, 0);
  EXPECT_EQ(section(h), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(picture(h), plain);
}

TEST_F(Marking, BelowTheTextTheViewScrollsOnItsTimer) {
  const HWND h = text_window(100, 10);
  const int lh = r->line_height;
  ts::capture_mouse_events(h, nullptr, ts::kMouseLeftMark);
  send(h, WM_LBUTTONDOWN, 0, 2, MK_LBUTTON);
  send(h, WM_MOUSEMOVE, 10, 12 * lh, MK_LBUTTON);  // below the 10 rows
  EXPECT_EQ(r->scroll.first_line, 1);
  advance_clock(100);
  ts::process_messages();
  EXPECT_EQ(r->scroll.first_line, 2);
  for (int i = 0; i < 3; ++i) {
    advance_clock(100);
    ts::process_messages();
  }
  EXPECT_EQ(r->scroll.first_line, 5);
  // The end follows the line under the mouse: row 12 below line 5, line 18 (from 1).
  EXPECT_EQ(section(h)[2], 18);
  // Back inside the text: no more scrolling.
  send(h, WM_MOUSEMOVE, 0, 3 * lh + 1, MK_LBUTTON);
  advance_clock(500);
  ts::process_messages();
  EXPECT_EQ(r->scroll.first_line, 5);
  send(h, WM_LBUTTONUP, 0, 3 * lh + 1, 0);
  EXPECT_EQ(section(h), (std::array<int, 4>{1, 1, 9, 0}));  // up to column 0 of line 8: nothing of it
}

TEST_F(Marking, AMarkingInABoxNamesTheBox) {
  tessel::WindowArgs m;
  m.title = "main";
  m.pixel_width = 400;
  m.pixel_height = 300;
  const HWND main = tessel::create_main_window(m);
  dir.write("box.txt", "alpha\r\nbeta\r\ngamma\r\n");
  tessel::BoxDefinition d;
  d.scroll_file = (dir.path() / "box.txt").string();
  d.x = 0.5f;  // the right half: from 0.5 to the right edge
  d.width = 1.0f;
  d.border = 0;
  const std::uint32_t box = tessel::define_box(main, d);
  UpdateWindow(main);
  const ts::BoxData& b = *ts::find_box(box);
  std::vector<ts::MouseEvent> events;
  ts::capture_mouse_events(main, [&](ts::MouseEvent& e) { events.push_back(e); }, ts::kMouseLeftMark);
  send(main, WM_LBUTTONDOWN, b.inner.left, b.inner.top + 1, MK_LBUTTON);
  send(main, WM_MOUSEMOVE, b.inner.left + 200, b.inner.top + b.line_height + 1, MK_LBUTTON);
  send(main, WM_LBUTTONUP, b.inner.left + 200, b.inner.top + b.line_height + 1, 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].entity, HWND{box});
  EXPECT_EQ(section(main, box), (std::array<int, 4>{1, 1, 2, 4}));  // to the end of "beta"
}

TEST_F(Marking, ARectangleTheProcedureNamesIsMoved) {
  const HWND h = text_window(3, 8);
  const std::vector<COLORREF> plain = picture(h);
  std::vector<ts::MouseEvent> events;
  std::array<int, 4> answer_rect{10, 10, 50, 30};
  ts::capture_mouse_events(h, [&](ts::MouseEvent& e) {
    events.push_back(e);
    if (events.size() == 1) e.rectangle = answer_rect;
  }, ts::kMouseLeftMovingRectangle);
  send(h, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  send(h, WM_MOUSEMOVE, 40, 30, MK_LBUTTON);
  send(h, WM_MOUSEMOVE, 60, 45, MK_LBUTTON);
  send(h, WM_LBUTTONUP, 60, 45, 0);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, static_cast<int>(ts::kMouseLeftMovingRectangle));  // the question
  EXPECT_EQ(events[0].point, (std::array<int, 2>{20, 20}));
  EXPECT_EQ(events[1].event, static_cast<int>(ts::kMouseLeftMovingRectangle));  // the answer
  EXPECT_EQ(events[1].rectangle, (std::array<int, 4>{50, 35, 90, 55}));        // moved by (40, 25)
  EXPECT_EQ(picture(h), plain);  // the figure drawn in XOR and taken away
  int drawn = 0;
  for (const std::string& l : log) drawn += l.rfind("Rectangle", 0) == 0;
  EXPECT_EQ(drawn, 4);  // drawn at each move, taken away at the next and at the end

  // No rectangle in the answer: the drag ends and nothing is reported.
  events.clear();
  answer_rect = {5, 5, 5, 9};
  send(h, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  send(h, WM_MOUSEMOVE, 40, 30, MK_LBUTTON);
  EXPECT_EQ(GetCapture(), HWND{});
  send(h, WM_LBUTTONUP, 40, 30, 0);
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace vk::test
