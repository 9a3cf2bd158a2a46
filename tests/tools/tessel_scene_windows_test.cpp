// tessel-scene with boxes, a text window and the toolkit's loop: the
// box's rectangles, lines written and the scroll position clamped to
// them, and the loop ending when the main window closes; a window's
// rectangle on the screen and its drawing area.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

TEST(TesselSceneWindows, BoxesTextWindowsAndTheLoop) {
  vk::test::TempDir dir;
  std::ofstream(dir.path() / "s.scene")
      << "w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300\n"
         "b = call define_box window=w x=0.25 width=0.75 border=0\n"
         "call get_box_rectangles box=b\n"
         "destroy_box box=b\n"
         "t = call create_window title=\"Viewer\" paint_code=26624\n"
         "write_scroll_line window=t text=\"one\"\n"
         "write_scroll_line window=t text=\"two\"\n"
         "var n int\n"
         "get_scroll_range window=t lines=n\n"
         "var line int\n"
         "set_scroll_position window=t line=9 stat=?\n"
         "get_scroll_position window=t line=line\n"
         "input close\n"
         "input close\n"
         "loop\n";
  const vk::test::Ran r = vk::test::run_process({VK_SCENE_BIN, "s.scene"}, dir.path(),
                                                {"TESSEL_SCRIPT", "TESSEL_CALL_LOG", "TESSEL_BACKEND=headless"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "> w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300\n"
      "= 65537\n"
      "w = 65537\n"
      "> b = call define_box window=w x=0.25 width=0.75 border=0\n"
      "= 1\n"
      "b = 1\n"
      "> call get_box_rectangles box=b\n"
      "= outer 100,0,300,300 inner 100,0,300,300\n"  // 400 x 0.25 and 400 x 0.75, rounded
      "> destroy_box box=b\n"
      "b = 0\n"
      "> t = call create_window title=\"Viewer\" paint_code=26624\n"
      "= 65538\n"
      "t = 65538\n"
      "> write_scroll_line window=t text=\"one\"\n"
      "> write_scroll_line window=t text=\"two\"\n"
      "> var n int\n"
      "> get_scroll_range window=t lines=n\n"
      "n = 2\n"
      "> var line int\n"
      "> set_scroll_position window=t line=9 stat=?\n"
      "stat = 0\n"
      "> get_scroll_position window=t line=line\n"
      "line = 2\n"
      "> input close\n"
      "> input close\n"
      "> loop\n";
  EXPECT_EQ(r.out, expected);
}

// get_rect: flags=1 the whole window where it stands on the screen (a
// window placed at half the screen's width and a quarter of its height:
// 1280 x 0.5, 1024 x 0.25), else the drawing area (the main window's less
// its status bar), a box's inner rectangle, and a window that is none.
TEST(TesselSceneWindows, WindowRectangles) {
  vk::test::TempDir dir;
  std::ofstream(dir.path() / "s.scene")
      << "w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300\n"
         "set_status_bar kinds=5 widths=1\n"
         "var r int 4\n"
         "call get_rect window=w flags=1 rect=r\n"
         "call get_rect window=w\n"
         "t = call create_window title=\"Side\" x=0.5 y=0.25 pixel_width=200 pixel_height=100\n"
         "call get_rect window=t flags=1\n"
         "call get_rect window=t\n"
         "b = call define_box window=w x=0.25 width=0.5 border=0\n"
         "call get_rect box=b\n"
         "call get_rect window=99 stat=?\n";
  const vk::test::Ran r = vk::test::run_process({VK_SCENE_BIN, "s.scene"}, dir.path(),
                                                {"TESSEL_SCRIPT", "TESSEL_CALL_LOG", "TESSEL_BACKEND=headless",
                                                 "TESSEL_SCREEN"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* text : {"> call get_rect window=w flags=1 rect=r\n= 0,0,400,300\nr(3) = 400\nr(4) = 300\n",
                           "> call get_rect window=w\n= 0,0,400,278\n",
                           "> call get_rect window=t flags=1\n= 640,256,840,356\n",
                           "> call get_rect window=t\n= 0,0,200,100\n",
                           "> call get_rect box=b\n= 100,0,200,278\n",
                           "> call get_rect window=99 stat=?\n= 0,0,0,0\nstat = 65536\n"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
}

}  // namespace
