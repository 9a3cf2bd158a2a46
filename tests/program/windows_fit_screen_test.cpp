// Every command of the menu opened in turn in `veskaro` on a screen of
// 1024 x 768 and one of 1280 x 1024 pixels, headless, its dialogs walked
// by Return (each accepted as it stands, so that the next one opens): each
// window the command shows lies within the screen, so every control can be
// reached with the mouse.
#include <gtest/gtest.h>

#include <algorithm>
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

INSTANTIATE_TEST_SUITE_P(Screens, WindowsFitTheScreen, ::testing::Values("1024x768", "1280x1024"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name[4] = '_';  // 1024_768
                           return name;
                         });

}  // namespace
}  // namespace vk::test
