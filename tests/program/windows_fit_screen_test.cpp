// Every command of the menu opened in turn in `veskaro` on a screen of
// 1024 x 768 and one of 1280 x 1024 pixels, headless, its dialogs walked
// by Return (each accepted as it stands, so that the next one opens): each
// window the command shows lies within the screen, so every control can be
// reached with the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "program/menu_tree.hpp"
#include "program/template_toolkit.hpp"
#include "tests/program/windowed_program.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The menu's commands, but those that leave the program or start another
// one (the browser with the user guide, the tutorial or the summary
// report).
std::vector<int> menu_commands() {
  tab_main_menu();
  std::vector<int> ids;
  for (int r = 1; r <= 128; ++r) {
    const tessel::MenuItem& m = template_toolkit.menu_items(r);
    if (m.id == 0 || m.submenu) continue;
    if (m.id == 16385 || m.id == 262 || m.id == 263 || m.id == 164) continue;
    if (std::find(ids.begin(), ids.end(), m.id) == ids.end()) ids.push_back(m.id);
  }
  return ids;
}

struct Seen {
  int command = 0;
  std::string faults;  // one line per window off the screen
  std::string windows;
};

// The command run in its own copy of the laid-out directory from the
// reloaded work file with Return pressed on every window it shows, the
// windows written before each key.  (No TempDir here: it moves the
// process's current directory, and these run side by side.)
Seen open_command(int command, const std::string& screen, const fs::path& dir) {
  std::string script = "click_item 1029\nmenu " + std::to_string(command) + "\n";
  for (int k = 0; k < 6; ++k) script += "windows w.txt\nkey return\n";
  script += "windows w.txt\n";
  std::ofstream(dir / "script.txt") << script;
  run_process({VK_VESKARO_BIN}, dir,
              {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CALL_LOG", "TESSEL_SCREEN=" + screen,
               "TESSEL_CLOCK", "TESSEL_PRINT_DIR", "DISPLAY"});
  Seen s;
  s.command = command;
  s.windows = slurp((dir / "w.txt").string());
  std::istringstream in(s.windows);
  int sw = 0, sh = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("screen ", 0) == 0) {
      std::sscanf(l.c_str(), "screen %dx%d", &sw, &sh);
      continue;
    }
    const std::size_t close = l.rfind('"');
    int x = 0, y = 0, w = 0, h = 0;
    if (close == std::string::npos || std::sscanf(l.c_str() + close + 1, "%d %d %d %d", &x, &y, &w, &h) != 4) continue;
    if (x < 0 || y < 0 || x + w > sw || y + h > sh) s.faults += l + "\n";
  }
  return s;
}

class WindowsFitTheScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowsFitTheScreen, EveryCommandsWindowsLieWithinIt) {
  const std::vector<int> ids = menu_commands();
  ASSERT_GT(ids.size(), 50u);
  TempDir base;
  base.write("veskaro.dat", slurp(fs::path(VK_SOURCE_DIR) / "data" / "Default_Design_Data_Highway.def"));
  std::vector<fs::path> dirs;
  for (int id : ids) {
    const fs::path d = base.path() / ("command-" + std::to_string(id));
    fs::create_directories(d / "jobs");
    fs::copy(fs::path(VK_SOURCE_DIR) / "data", d, fs::copy_options::recursive);
    fs::copy_file(base.path() / "veskaro.dat", d / "veskaro.dat");
    dirs.push_back(d);
  }
  std::vector<Seen> seen;
  // Four programs at a time.
  for (std::size_t at = 0; at < ids.size(); at += 4) {
    std::vector<std::future<Seen>> running;
    for (std::size_t k = at; k < std::min(at + 4, ids.size()); ++k)
      running.push_back(std::async(std::launch::async, open_command, ids[k], std::string(GetParam()), dirs[k]));
    for (auto& r : running) seen.push_back(r.get());
  }
  int windows = 0;
  for (const Seen& s : seen) {
    EXPECT_NE(s.windows.find("screen " + std::string(GetParam())), std::string::npos) << "command " << s.command;
    windows += static_cast<int>(std::count(s.windows.begin(), s.windows.end(), '\n'));
    EXPECT_EQ(s.faults, "") << "command " << s.command << " shows a window off the screen";
  }
  EXPECT_GT(windows, 3 * static_cast<int>(ids.size()));
}

// The window named `title` in a "windows" listing: x, y, width, height.
std::array<int, 4> rect_of(const std::string& listing, const std::string& title) {
  std::array<int, 4> r{-1, -1, 0, 0};
  const std::size_t at = listing.find("window \"" + title);
  if (at == std::string::npos) return r;
  const std::size_t close = listing.find('"', listing.find('"', at) + 1);
  std::sscanf(listing.c_str() + close + 1, "%d %d %d %d", &r[0], &r[1], &r[2], &r[3]);
  return r;
}

// On a screen of 1024 x 768 the panels put aside stand clear of what they
// are about: the results screen's panel below the summary lines (the text
// drawn at its place in the client area, below the 20-pixel menu bar, one
// text row high), and the report viewer's Print/OK panel above the
// viewer with room between for a window manager's title bar over the
// viewer (30 pixels).
TEST(PanelsBesideWhatTheyAreAbout, OnAScreenOf1024By768) {
  TempDir dir;
  fs::create_directories(dir.path() / "jobs");
  fs::copy(fs::path(VK_SOURCE_DIR) / "data", dir.path(), fs::copy_options::recursive);
  dir.write("veskaro.dat", slurp(fs::path(VK_SOURCE_DIR) / "data" / "Default_Design_Data_Highway.def"));
  auto run = [&](const std::string& steps) {
    std::ofstream(dir.path() / "script.txt") << "click_item 1029\n" << steps << "windows w.txt\nkey escape\n";
    run_process({VK_VESKARO_BIN}, dir.path(),
                {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CALL_LOG=calls.txt",
                 "TESSEL_SCREEN=1024x768", "TESSEL_CLOCK", "TESSEL_PRINT_DIR", "DISPLAY"});
    return slurp((dir.path() / "w.txt").string());
  };
  // Analysis > Graphs > Dead Load, the chooser's OK.
  const std::string graph = run("menu 23\nkey return\n");
  const std::array<int, 4> panel = rect_of(graph, "Select an option for this graph");
  ASSERT_GE(panel[1], 0) << graph;
  const std::string calls = slurp((dir.path() / "calls.txt").string());
  const std::size_t line = calls.find("\"Maximum leg shear =");
  ASSERT_NE(line, std::string::npos);
  const std::size_t start = calls.rfind("ExtTextOut ", line);
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(calls.c_str() + start, "ExtTextOut %d %d", &x, &y), 2);
  const int text_bottom = 20 + y + 16;
  EXPECT_GE(panel[1], text_bottom) << graph;
  // Design > Check bending on every envelope, then the report.
  const std::string report = run("menu 255\nbutton Envelope ALL\nbutton OK\nbutton View and print report\n");
  const std::array<int, 4> buttons = rect_of(report, "Bending Design Report:");
  const std::array<int, 4> viewer = rect_of(report, "Bending Design\"");
  ASSERT_GE(buttons[1], 0) << report;
  ASSERT_GE(viewer[1], 0) << report;
  EXPECT_LE(buttons[1] + buttons[3] + 30, viewer[1]) << report;
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowsFitTheScreen, ::testing::Values("1024x768", "1280x1024"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name[4] = '_';  // 1024_768
                           return name;
                         });

}  // namespace
}  // namespace vk::test
