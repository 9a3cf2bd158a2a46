// Text windows: painting the visible lines of their file, scrolling by the
// scroll bars' requests, the scroll position and range operations, lines
// written to a window, and the guard against a paint inside a paint.
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/scroll_file.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::test {
namespace {

using namespace vk::win;

class TextWindow : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_call_log_sink([this](const std::string& line) { log.push_back(line); });
  }
  // A file of n lines "line 0" ... and a window showing it with the given
  // paint code, sized so that `visible` lines fit its client area.
  HWND text_window(int n, int visible, int code = 0x6800, const std::string& file = "text.txt") {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return window_on(text, visible, code, file);
  }
  // A window showing the text written to the file.
  HWND window_on(const std::string& text, int visible, int code = 0x6800, const std::string& file = "text.txt") {
    dir.write(file, text);
    tessel::WindowArgs a;
    a.title = "viewer";
    a.paint_code = code;
    a.scroll_file = (dir.path() / file).string();
    a.pixel_width = 600;
    a.pixel_height = 400;
    const HWND h = tessel::create_window(a);
    r = ts::FindWindowData(h);
    // Whole lines and a few pixels over.
    ts::c_fix_window_size(h, 600, visible * r->line_height + 5);
    UpdateWindow(h);
    return h;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const std::string& l : log)
      if (l.rfind("ExtTextOut", 0) == 0) {
        const auto q = l.find('"');
        out.push_back(l.substr(q + 1, l.size() - q - 2));
      }
    return out;
  }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : log) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  void repaint(HWND h) {
    log.clear();
    InvalidateRect(h, nullptr, true);
    UpdateWindow(h);
  }
  TempDir dir;
  ts::WindowData* r = nullptr;
  std::vector<std::string> log;
};

TEST_F(TextWindow, ShowsTheVisibleLinesFromTheFirstLine) {
  const HWND h = text_window(100, 30);
  EXPECT_EQ(r->scroll.line_count, 100);
  EXPECT_EQ(r->scroll.visible_lines, 30);
  ts::set_scroll_position(h, 0, 11, {});
  repaint(h);
  const std::vector<std::string> t = texts();
  ASSERT_EQ(t.size(), 30u);
  EXPECT_EQ(t.front(), "line 10");
  EXPECT_EQ(t.back(), "line 39");
  int lo = -1, hi = -1;
  GetScrollRange(h, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 10);
}

// A report as the design checks write it (LF ends), one with CR LF ends
// and one with tabs: one row per line, the ends drawn as nothing, a tab as
// the blanks to the next multiple of 8 columns, the bars over every line
// and the longest row as it is shown.
TEST_F(TextWindow, OneRowPerLineWhateverItsEndWithTabsExpanded) {
  for (const char* end : {"\n", "\r\n"}) {
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "line\t" + std::to_string(i) + "\tend" + end;
    const HWND h = window_on(text, 20, 0x6800, "report.txt");
    repaint(h);
    std::vector<std::string> t = texts();
    ASSERT_EQ(t.size(), 20u) << "end " << (end[0] == '\r' ? "CR LF" : "LF");
    EXPECT_EQ(t.front(), "line    1       end");
    EXPECT_EQ(t.back(), "line    20      end");
    EXPECT_EQ(r->scroll.line_count, 300);
    EXPECT_EQ(r->scroll.longest_line, 19);  // "line" to 8, "300" to 16, "end"
    ts::set_scroll_position(h, 0, 40, {});
    repaint(h);
    t = texts();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front(), "line    40      end");
    int lo = -1, hi = -1;
    GetScrollRange(h, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 299);
    DestroyWindow(h);
  }
}

TEST_F(TextWindow, TextWithoutAScrollBarBitPaintsNothing) {
  const HWND h = text_window(10, 30, 0x800);
  repaint(h);
  EXPECT_TRUE(texts().empty());
}

TEST_F(TextWindow, PageDownMovesByOneLessThanThePageAndBottomShowsTheLastLineFirst) {
  const HWND h = text_window(500, 40);
  SendMessageA(h, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(r->scroll.first_line, 39);
  SendMessageA(h, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(r->scroll.first_line, 0);
  // One line moves the bits; a page repaints.
  log.clear();
  SendMessageA(h, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(count("ScrollWindowEx 0 -" + std::to_string(r->line_height)), 1);
  log.clear();
  SendMessageA(h, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(count("ScrollWindowEx"), 0);
  EXPECT_EQ(r->scroll.first_line, 40);
  SendMessageA(h, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(r->scroll.first_line, 499);
  SendMessageA(h, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(r->scroll.first_line, 499);
  SendMessageA(h, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(r->scroll.first_line, 0);
  // The thumb, from the input script.
  set_input_script({"scroll v thumb 123"});
  MSG m;
  while (r->scroll.first_line == 0 && GetMessageA(m)) ts::dispatch_message(m);
  EXPECT_EQ(r->scroll.first_line, 123);
  EXPECT_EQ(GetScrollPos(h, SB_VERT), 123);
}

TEST_F(TextWindow, TheMouseOnTheWindowsOwnBarScrollsIt) {
  const HWND h = text_window(500, 40);
  RECT c;
  GetClientRect(h, c);
  // The down arrow at the bottom of the vertical bar, right of the client
  // area; then the trough below the thumb.
  set_input_script({"click " + std::to_string(c.right + 8) + " " + std::to_string(c.bottom - 5),
                    "click " + std::to_string(c.right + 8) + " " + std::to_string(c.bottom - 40)});
  try {
    ts::tessel_loop();
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(r->scroll.first_line, 1 + 39);
}

TEST_F(TextWindow, AThumbLetGoPastSixteenBitsScrollsToTheRightLine) {
  const HWND h = text_window(50, 10);
  ts::set_scroll_range(h, 0, 100000, {}, {}, {});
  RECT c;
  GetClientRect(h, c);
  const std::string x = std::to_string(c.right + 8);
  // The thumb (17 high at the top of the track, from y 17) dragged past
  // the bottom of the bar.
  set_input_script({"drag " + x + " 25 " + x + " " + std::to_string(c.bottom + 100)});
  try {
    ts::tessel_loop();
  } catch (const ScriptExhausted&) {
  }
  EXPECT_EQ(r->scroll.first_line, 99999);
}

TEST_F(TextWindow, AProportionalFontRepaintsInsteadOfMovingColumns) {
  const HWND h = text_window(50, 10);
  std::string wide(300, 'w');
  ts::write_scroll_line(h, 0, wide);
  log.clear();
  SendMessageA(h, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(r->scroll.first_column, 1);
  EXPECT_EQ(count("ScrollWindowEx"), 1);
  LOGFONT lf;
  lf.lfHeight = 16;
  lf.lfFaceName = "Arial";
  ts::RedefineArgs a;
  a.font = CreateFontIndirectA(lf).id;
  a.repaint = false;
  ts::c_redefine_window(h, a);
  ASSERT_TRUE(r->scroll.flags & 0x40);
  log.clear();
  SendMessageA(h, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(r->scroll.first_column, 2);
  EXPECT_EQ(count("ScrollWindowEx"), 0);
}

TEST_F(TextWindow, FirstLineMinusOneShowsTheLastFullPage) {
  const HWND h = text_window(100, 30);
  r->scroll.first_line = -1;
  r->scroll.flags |= 0x10;
  repaint(h);
  EXPECT_EQ(r->scroll.first_line, 70);
  EXPECT_EQ(texts().back(), "line 99");
  const HWND shorter = text_window(10, 30, 0x6800, "short.txt");
  r->scroll.first_line = -1;
  r->scroll.flags |= 0x10;
  repaint(shorter);
  EXPECT_EQ(r->scroll.first_line, 0);
  EXPECT_EQ(texts().front(), "line 0");
}

TEST_F(TextWindow, PositionAndRangeOperations) {
  const HWND h = text_window(100, 20);
  int stat = 0;
  ts::set_scroll_position(h, 0, 500, 1, &stat);
  EXPECT_EQ(stat, 0);
  int line = 0, column = 0;
  ts::get_scroll_position(h, 0, &line, &column);
  EXPECT_EQ(line, 100);
  EXPECT_EQ(column, 1);
  int lines = 0, visible = 0;
  ts::get_scroll_range(h, 0, &lines, nullptr, &visible, nullptr);
  EXPECT_EQ(lines, 100);
  EXPECT_EQ(visible, 20);
  ts::set_scroll_position({}, 0, 1, {}, &stat);
  EXPECT_EQ(stat, 0x10000);
  ts::get_scroll_position(HWND{4242}, 0, &line, &column, &stat);
  EXPECT_EQ(stat, 0x10000);
  ts::write_scroll_line(h, 0, "more", &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(r->scroll.line_count, 101);
}

TEST_F(TextWindow, WrittenLinesGoToAScratchFileAndTheEndIsShown) {
  setenv("TMPDIR", dir.path().c_str(), 1);
  tessel::WindowArgs a;
  a.title = "log";
  a.paint_code = 0x6800;
  const HWND h = tessel::create_window(a);
  r = ts::FindWindowData(h);
  const std::string scratch = r->scroll.name;
  EXPECT_EQ(std::filesystem::path(scratch).parent_path(), dir.path());
  const int visible = r->scroll.visible_lines > 0 ? r->scroll.visible_lines : 10;
  for (int i = 0; i < visible + 5; ++i) ts::write_scroll_line(h, 0, "entry " + std::to_string(i));
  EXPECT_EQ(r->scroll.line_count, visible + 5);
  EXPECT_EQ(r->scroll.first_line, r->scroll.line_count - r->scroll.visible_lines);
  repaint(h);
  EXPECT_EQ(texts().back(), "entry " + std::to_string(visible + 4));
  int stat = 0;
  const HWND plain = tessel::create_window(tessel::WindowArgs{});
  ts::write_scroll_line(plain, 0, "x", &stat);
  EXPECT_EQ(stat, 0x10000);
  // The scratch file goes with its window.
  DestroyWindow(h);
  EXPECT_FALSE(std::filesystem::exists(scratch));
  unsetenv("TMPDIR");
}

TEST_F(TextWindow, DeletedLinesLeaveTheNamedFileAsItWas) {
  const HWND h = text_window(10, 5);
  const std::string named = r->scroll.name;
  int stat = 0;
  ts::delete_scroll_lines(h, 0, 5, 3, &stat);
  EXPECT_EQ(stat, 0x10000);  // backward
  ts::delete_scroll_lines(h, 0, 3, 5, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(r->scroll.line_count, 7);
  EXPECT_TRUE(r->scroll.flags & 0x20);
  EXPECT_NE(r->scroll.name, named);
  EXPECT_EQ(dir.read("text.txt").substr(0, 16), "line 0\r\nline 1\r\n");
  repaint(h);
  const std::vector<std::string> t = texts();
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[1], "line 1");
  EXPECT_EQ(t[2], "line 5");
  // Deleting again from the scratch copy replaces it; the old one goes.
  const std::string scratch = r->scroll.name;
  ts::delete_scroll_lines(h, 0, 1, 1, &stat);
  EXPECT_EQ(r->scroll.line_count, 6);
  EXPECT_FALSE(std::filesystem::exists(scratch));
  tessel::WindowArgs plain;
  plain.title = "plain";
  ts::delete_scroll_lines(tessel::create_window(plain), 0, 1, 2, &stat);
  EXPECT_EQ(stat, 0x10000);  // no scroll file
}

TEST_F(TextWindow, APaintInsideAPaintIsRefusedAndDoneAgainAfter) {
  int paints = 0, refused = -1;
  tessel::WindowArgs a;
  a.title = "painted";
  a.paint_procedure = [&](ts::Ups& u) {
    ++paints;
    // As if a message box shown from the paint let another paint through.
    if (paints == 1) refused = ts::PaintWindow(HWND{u.window});
  };
  const HWND h = tessel::create_window(a);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(GetUpdateRect(h, nullptr));  // painted again once this one is over
  UpdateWindow(h);
  EXPECT_EQ(paints, 2);
  EXPECT_FALSE(GetUpdateRect(h, nullptr));
}

TEST_F(TextWindow, DebugMessagesGoToTheirOwnTextWindow) {
  setenv("TMPDIR", dir.path().c_str(), 1);
  tessel::ts_write_debug("first\nsecond\n  third  ");
  const HWND h = GetActiveWindow();
  EXPECT_EQ(GetWindowTextA(h), "Tessel messages");
  r = ts::FindWindowData(h);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->scroll.line_count, 3);
  repaint(h);
  const std::vector<std::string> t = texts();
  ASSERT_GE(t.size(), 3u);
  EXPECT_EQ(t[2], "  third");
  tessel::ts_write_debug("more");
  EXPECT_EQ(r->scroll.line_count, 4);
  // A quit among the pending messages ends the program normally.
  PostQuitMessage(0);
  try {
    tessel::ts_write_debug("last", "Y");
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 0);
  }
  unsetenv("TMPDIR");
}

}  // namespace
}  // namespace vk::test
