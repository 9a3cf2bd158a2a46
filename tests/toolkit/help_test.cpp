// Help requests: the marks on windows, the refused requests, the position
// record, and an HTML help file opened with the desktop's opener.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/help.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using namespace vk::ts;

// Fixture with a main window, which stands in when a help request names no window. Only the
// WinHelp and HtmlHelp lines of the call log are kept, so the tests can compare the whole of calls
// without the noise of window creation.
class Help : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_self_diagnose(1);
    win::set_call_log_sink([this](const std::string& line) {
      if (line.rfind("WinHelp", 0) == 0 || line.rfind("HtmlHelp", 0) == 0) calls.push_back(line);
    });
    tessel::WindowArgs a;
    a.title = "VESKARO for Windows";
    main = tessel::create_main_window(a);
  }
  win::HWND main;
  std::vector<std::string> calls;
};

TEST_F(Help, RequestsMarkTheWindowAndOnlyHtmlFilesOpen) {
  struct Case {
    const char* name;
    std::optional<int> command;
    std::optional<std::string> key;
    std::optional<char> key_char;
    int stat;
    bool marked;
    const char* call;  // "" when no viewer is asked
  };
  // The mark and the status are separate results. Command 0x203 is refused after the window was
  // marked, the multi-key request without its character before, and an unknown command marks the
  // window and reports no error although no viewer is asked. The log shows commands in decimal:
  // 0x201 is 513.
  const Case cases[] = {
      {"help on help", {}, {}, {}, 0, true, "WinHelp \"veskaro.hlp\" 4"},
      {"contents of a .hlp", 3, {}, {}, 0, true, "WinHelp \"veskaro.hlp\" 3"},
      {"position through the wrong call", 0x203, {}, {}, kInvalidArgument, true, ""},
      {"multi-key without its character", 0x201, std::string("loads"), {}, kInvalidArgument, false, ""},
      {"multi-key", 0x201, std::string("loads"), 'L', 0, true, "WinHelp \"veskaro.hlp\" 513"},
      {"unknown command", 77, {}, {}, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the mark left by the previous case; the log is cleared afterwards so that the stop
    // itself is not counted.
    stop_win_help();
    calls.clear();
    int stat = -1;
    // The result is false even where the status is 0, so a caller must read stat to learn of an
    // error. The blanks after the file name are trimmed before the viewer is asked.
    EXPECT_FALSE(start_win_help({}, std::string("veskaro.hlp  "), c.command, {}, c.key, c.key_char, &stat));
    EXPECT_EQ(stat, c.stat);
    EXPECT_EQ(help_marked(main), c.marked);
    EXPECT_EQ(calls, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }
}

TEST_F(Help, ThePositionRecord) {
  struct Case {
    std::optional<std::array<int, 2>> position, size;
    std::optional<std::string> name;
    HelpWindowInfo info;
  };
  // Without a size the window reaches to 1024 in both directions: 1024 - 800 = 224 and 1024 - 900
  // = 124. The four letters of "main" raise the record's size from 28 to 32, its trailing blanks
  // not counted.
  const Case cases[] = {
      {{}, {}, {}, {28, 64, 64, 512, 512, 5, ""}},
      {std::array<int, 2>{800, 900}, {}, {}, {28, 800, 900, 224, 124, 5, ""}},
      {std::array<int, 2>{10, 20}, std::array<int, 2>{300, 200}, std::string("main  "), {32, 10, 20, 300, 200, 5, "main"}},
  };
  for (const Case& c : cases) {
    const HelpWindowInfo i = help_window_info(c.position, c.size, c.name);
    EXPECT_EQ(std::tie(i.size, i.x, i.y, i.width, i.height, i.show, i.name),
              std::tie(c.info.size, c.info.x, c.info.y, c.info.width, c.info.height, c.info.show, c.info.name));
  }
  int stat = -1;
  // Sends 515, which is 0x203, the command that start_win_help refuses. The viewer is asked, yet
  // the status still reports a failure.
  EXPECT_FALSE(set_win_help({}, std::array<int, 2>{800, 900}, {}, {}, &stat));
  EXPECT_EQ(stat, kInvalidArgument);
  EXPECT_EQ(calls, std::vector<std::string>{"WinHelp \"connect.hlp\" 515"});
}

TEST_F(Help, DestroyingAMarkedWindowStopsWinHelp) {
  tessel::WindowArgs a;
  a.title = "Results";
  const win::HWND w = tessel::create_window(a);
  EXPECT_FALSE(START_HTML_HELP(w, std::string("veskaro.chm")));
  EXPECT_TRUE(help_marked(w));
  // Cleared after the help request, so that only what destroying the window sends is compared.
  calls.clear();
  destroy_window(w);
  EXPECT_EQ(calls, std::vector<std::string>{"WinHelp \"\" 2"});  // WinHelp's quit, not HTML Help's close
  EXPECT_FALSE(START_HTML_HELP({}, std::string("veskaro.chm"), 99));
  STOP_HTML_HELP();
  EXPECT_FALSE(help_marked(main));
  // The toolkit's help command.
  win::SendMessageA(main, win::WM_COMMAND, 0x4002, 0);
  EXPECT_TRUE(help_marked(main));
}

TEST_F(Help, AnHtmlFileOpensWithTheDesktopsOpener) {
  TempDir dir;
  fs::create_directories(dir.path() / "bin");
  fs::create_directories(dir.path() / "helpfiles");
  // The request below spells this path with a backslash and other letter case, so it opens only if
  // the separator is turned and the name matched without regard to case.
  std::ofstream(dir.path() / "helpfiles" / "Index.htm") << "<p>help</p>";
  const fs::path opener = dir.path() / "bin" / "xdg-open";
  // Stands in for the desktop's opener and writes down its arguments. It writes to another name
  // and renames at the end, so once the file opened exists it is complete.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                           "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n";
  fs::permissions(opener, fs::perms::owner_all, fs::perm_options::add);
  // Copied into a string, since setenv may invalidate the pointer getenv returned. The old value
  // is put back right after the request, before any check.
  const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", ((dir.path() / "bin").string() + ":" + saved_path).c_str(), 1);
  int stat = -1;
  const bool shown = START_HTML_HELP({}, std::string("HELPFILES\\index.HTM"), {}, {}, {}, &stat);
  setenv("PATH", saved_path.c_str(), 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(stat, 0);
  const fs::path opened = dir.path() / "bin" / "opened";
  // The opener runs as a process of its own and may finish later, so the test waits for its file,
  // at most 1000 times 10 ms, or about 10 seconds.
  for (int i = 0; i < 1000 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(opened);
  std::string line;
  std::getline(in, line);
  // The opener gets the name as it stands on disk, not as it was asked for.
  EXPECT_EQ(line, "helpfiles/Index.htm");
}

}  // namespace
}  // namespace vk::test
