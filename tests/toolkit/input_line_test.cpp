// The keyboard input line of text windows and the message units: lines
// typed with Backspace, Escape and a full line, the prompt a line left
// open, the view scrolled so that the input row shows, characters kept
// from the application while the line is open, a window closed or a quit
// while it waits; units bound, written, read, renamed (never over a file
// that is there) and closed.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/text_windows.hpp"
#include "toolkit/windows/window_procedure.hpp"

namespace vk::test {
namespace {

using namespace vk::win;
namespace fs = std::filesystem;

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class InputLine : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_call_log_sink([this](const std::string& line) { log.push_back(line); });
    ts::set_ts_control([this](int code, HWND, std::uintptr_t w, std::intptr_t) {
      if (code == 0x4102) chars += static_cast<char>(w);
      return false;
    });
  }
  void TearDown() override {
    ts::set_ts_control({});
    ToolkitTest::TearDown();
  }
  // A text window on a file of n lines "line 0" ..., `visible` lines high.
  HWND text_window(int n, int visible, const std::string& file = "text.txt") {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
    dir.write(file, text);
    path = (dir.path() / file).string();
    tessel::WindowArgs a;
    a.title = "viewer";
    a.paint_code = 0x6800;
    a.scroll_file = path;
    a.pixel_width = 600;
    a.pixel_height = 400;
    const HWND h = tessel::create_window(a);
    r = ts::FindWindowData(h);
    ts::c_fix_window_size(h, 600, visible * r->line_height + 5);
    UpdateWindow(h);
    return h;
  }
  // A text window on a scratch file, for a message unit.
  HWND unit_window() {
    tessel::WindowArgs a;
    a.title = "messages";
    a.paint_code = 0x6800;
    a.pixel_width = 600;
    a.pixel_height = 400;
    const HWND h = tessel::create_window(a);
    r = ts::FindWindowData(h);
    UpdateWindow(h);
    return h;
  }
  std::vector<std::string> lines_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  TempDir dir;
  std::string path;
  ts::WindowData* r = nullptr;
  std::vector<std::string> log;
  std::string chars;
};

TEST_F(InputLine, EditsTheLineAndAppendsIt) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    int size;
    std::string line;
  };
  const Case cases[] = {
      {"return ends", {"type hello", "key Return"}, 80, "hello"},
      {"backspace erases", {"type abc", "key Back", "type d", "key Return"}, 80, "abd"},
      {"backspace on nothing", {"key Back", "type x", "key Return"}, 80, "x"},
      {"escape clears", {"type junk", "key Escape", "type ok", "key Return"}, 80, "ok"},
      {"an empty line", {"key Return"}, 80, ""},
      {"a full line ends", {"type abcdef"}, 3, "abc"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND h = text_window(2, 10, "case" + std::to_string(++n) + ".txt");
    answer(c.steps);
    std::string line;
    int stat = -1;
    EXPECT_EQ(ts::read_scroll_line(h, 0, line, c.size, &stat), static_cast<int>(c.line.size()));
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(file_text(path), "line 0\r\nline 1\r\n" + c.line + "\r\n");
    EXPECT_EQ(r->scroll.line_count, 3);
    EXPECT_FALSE(ts::input_line_open(h));
  }
  // What the full line left over reaches the application afterwards.
  EXPECT_EQ(chars, "");
  ts::process_messages();
  EXPECT_EQ(chars, "def");
}

TEST_F(InputLine, CharactersGoToTheLineNotTheApplication) {
  const HWND h = text_window(2, 10);
  answer({"type ab", "key Return", "type cd"});
  std::string line;
  EXPECT_EQ(ts::read_scroll_line(h, 0, line, 80), 2);
  EXPECT_EQ(chars, "");
  // The step left is taken by the next wait: its characters reach the application.
  MSG m;
  while (chars.size() < 2 && GetMessageA(m)) ts::dispatch_message(m);
  EXPECT_EQ(chars, "cd");
  EXPECT_FALSE(ts::input_line_open(h));
}

TEST_F(InputLine, TheInputRowIsScrolledIntoSightAndEchoed) {
  // 100 lines, 30 visible: the input row below line 100 is the 30th row
  // when the first line is 100 + 1 - 30 = 71 (from 0).
  const HWND h = text_window(100, 30);
  log.clear();
  answer({"type 42", "key Return"});
  std::string line;
  ASSERT_EQ(ts::read_scroll_line(h, 0, line, 80), 2);
  EXPECT_EQ(r->scroll.first_line, 71);
  EXPECT_EQ(r->scroll.line_count, 101);
  // Each state of the line drawn on row 29 (paints of the scrolled view
  // draw it again): "", "4", "42"; the caret under the next place until
  // the line ends, and the ended line drawn last, without it.
  const int top = 29 * r->line_height;
  const std::string row = "ExtTextOut 0 " + std::to_string(top) + " ";
  std::vector<std::string> echoes;
  std::size_t last_echo = 0, last_caret = 0;
  for (std::size_t k = 0; k < log.size(); ++k) {
    if (log[k].rfind(row, 0) == 0) {
      const std::string text = log[k].substr(log[k].find('"'));
      if (echoes.empty() || echoes.back() != text) echoes.push_back(text);
      last_echo = k;
    }
    if (log[k].rfind("StretchBlt", 0) == 0) last_caret = k;
  }
  EXPECT_EQ(echoes, (std::vector<std::string>{"\"\"", "\"4\"", "\"42\""}));
  EXPECT_LT(last_caret, last_echo);
  const std::vector<std::string> carets = lines_starting("StretchBlt");
  ASSERT_GE(carets.size(), 3u);
  const int border = GetSystemMetrics(SM_CYBORDER);
  for (const std::string& c : carets) {
    std::istringstream in(c);
    std::string name, rop;
    int x, y, w, hgt;
    in >> name >> x >> y >> w >> hgt;
    EXPECT_EQ(y, top + r->line_height - border);
    EXPECT_EQ(hgt, border);
    EXPECT_EQ(w, r->char_width);
    EXPECT_NE(c.find("0x00550009"), std::string::npos);  // inverted
  }
  // The caret moves on by the width of each character typed.
  std::istringstream a(carets.front()), b(carets.back());
  std::string n;
  int x0, x2;
  a >> n >> x0;
  b >> n >> x2;
  EXPECT_EQ(x0, 0);
  EXPECT_GT(x2, x0);
}

TEST_F(InputLine, AClosedWindowEndsTheLineWithNothingAppended) {
  const HWND h = text_window(2, 10);
  answer({"type ab", "close"});
  std::string line = "x";
  int stat = -1;
  EXPECT_EQ(ts::read_scroll_line(h, 0, line, 80, &stat), -1);
  EXPECT_EQ(line, "");
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(file_text(path), "line 0\r\nline 1\r\n");
}

TEST_F(InputLine, AQuitWhileWaitingEndsTheProgram) {
  tessel::WindowArgs m;
  m.title = "main";
  const HWND main = tessel::create_main_window(m);
  const HWND h = text_window(2, 10);
  PostQuitMessage(7);
  std::string line;
  try {
    ts::read_scroll_line(h, 0, line, 80);
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 7);
  }
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(ts::input_line_open(h));
}

TEST_F(InputLine, RefusesWhatIsNoTextWindow) {
  tessel::WindowArgs a;
  a.title = "plain";
  const HWND plain = tessel::create_window(a);
  std::string line;
  int stat = 0;
  EXPECT_EQ(ts::read_scroll_line(plain, 0, line, 80, &stat), -1);
  EXPECT_EQ(stat, ts::kInvalidArgument);
  EXPECT_EQ(ts::read_scroll_line(HWND{}, 0, line, 80, &stat), -1);
  EXPECT_EQ(stat, ts::kInvalidArgument);
  EXPECT_EQ(ts::read_scroll_line(HWND{4242}, 0, line, 80, &stat), -1);
  EXPECT_EQ(stat, ts::kInvalidArgument);
}

// ---- message units ----------------------------------------------------------------------------

TEST_F(InputLine, AUnitWritesPromptsAndReadsInItsWindow) {
  const HWND h = unit_window();
  int stat = 0;
  ts::ts_scroll_write(9, "lost", true, &stat);
  EXPECT_EQ(stat, ts::kInvalidArgument);  // not bound yet
  ASSERT_TRUE(ts::bind_message_unit(9, h, 0, "Unit 9", &stat));
  EXPECT_EQ(ts::FindMessageUnitData(9)->title, "Unit 9");
  const std::string scratch = r->scroll.name;
  EXPECT_EQ(fs::path(scratch).filename().string().rfind("tmp", 0), 0u);
  ts::ts_scroll_write(9, "first", true, &stat);
  ts::ts_scroll_write(9, "Value? ", false, &stat);
  EXPECT_EQ(r->scroll.line_count, 1);  // the prompt's line is open
  answer({"type 42", "key Return"});
  std::string line;
  EXPECT_EQ(ts::ts_scroll_read(9, line, 80, &stat), 2);
  EXPECT_EQ(line, "42");
  EXPECT_EQ(file_text(scratch), "first\r\nValue? 42\r\n");
  EXPECT_EQ(r->scroll.line_count, 2);
  // The echo showed the prompt before the text typed.
  bool echoed = false;
  for (const std::string& l : lines_starting("ExtTextOut")) echoed |= l.find("\"Value? 4\"") != std::string::npos;
  EXPECT_TRUE(echoed);
  ts::C_CLOSE_MESSAGE_UNIT(9);
  ts::ts_scroll_write(9, "late", true, &stat);
  EXPECT_EQ(stat, ts::kInvalidArgument);
  EXPECT_EQ(ts::FindMessageUnitData(9), nullptr);
}

TEST_F(InputLine, RenamingAUnitsFileKeepsItAndNeverReplacesAFile) {
  const HWND h = unit_window();
  ASSERT_TRUE(ts::bind_message_unit(3, h, 0, "log"));
  ts::ts_scroll_write(3, "kept");
  const std::string scratch = r->scroll.name;
  int stat = 0;
  ts::change_message_unit(4, (dir.path() / "x.txt").string(), &stat);
  EXPECT_EQ(stat, ts::kInvalidArgument);  // unit 4 is not bound
  // A file already there stays as it was.
  dir.write("there.txt", "precious\r\n");
  ts::change_message_unit(3, (dir.path() / "there.txt").string(), &stat);
  EXPECT_EQ(stat, static_cast<int>(ERROR_FILE_EXISTS));
  EXPECT_EQ(file_text((dir.path() / "there.txt").string()), "precious\r\n");
  EXPECT_TRUE(fs::exists(scratch));
  // A new name: the text moves there and outlives the window.
  const std::string named = (dir.path() / "messages.txt").string();
  ts::change_message_unit(3, named, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_FALSE(fs::exists(scratch));
  ts::ts_scroll_write(3, "more");
  ts::destroy_window(h);
  ts::process_messages();
  EXPECT_EQ(file_text(named), "kept\r\nmore\r\n");
}

TEST_F(InputLine, ABoxBoundToAUnitShowsItsOutput) {
  tessel::WindowArgs m;
  m.title = "main";
  m.pixel_width = 400;
  m.pixel_height = 300;
  const HWND main = tessel::create_main_window(m);
  tessel::BoxDefinition d;
  d.paint_code = 0x6800;
  d.y = 0.5f;
  d.height = 0.5f;
  const std::uint32_t box = tessel::define_box(main, d);
  ASSERT_NE(box, 0u);
  ASSERT_TRUE(ts::bind_message_unit(5, {}, box, "box"));
  ts::ts_scroll_write(5, "to the box");
  EXPECT_EQ(ts::find_box(box)->scroll.line_count, 1);
  EXPECT_EQ(file_text(ts::find_box(box)->scroll.name), "to the box\r\n");
}

}  // namespace
}  // namespace vk::test
