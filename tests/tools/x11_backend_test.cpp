// The X11 backend asked for where no display can be opened: the run ends
// at the first platform call with the message and exit code 2.
#include <gtest/gtest.h>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

#include <fstream>

namespace {

TEST(X11Backend, NoDisplayEndsTheRunWithCode2) {
  vk::test::TempDir dir;
  std::ofstream(dir.path() / "s.scene") << "w = call create_main_window title=\"Main\"\n";
  // The message names the display asked for.
  const struct {
    const char* display;
    const char* says;
  } cases[] = {{"DISPLAY", "tessel: cannot open display: DISPLAY is not set\n"},
               {"DISPLAY=:99999", "tessel: cannot open display \":99999\"\n"}};
  for (const auto& c : cases) {
    const vk::test::Ran r = vk::test::run_process({VK_SCENE_BIN, "s.scene"}, dir.path(),
                                                  {"TESSEL_BACKEND=x11", c.display, "TESSEL_SCRIPT", "TESSEL_CALL_LOG"});
    EXPECT_EQ(r.status, 2) << c.display;
    EXPECT_EQ(r.err, c.says) << c.display;
  }
}

}  // namespace
