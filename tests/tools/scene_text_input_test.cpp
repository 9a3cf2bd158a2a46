// tessel-scene's input line, message units and text marking, run as a
// process: a unit bound to a text window, a prompt left open and the
// line typed after it, a point turned into a file position, a section
// marked and read back in file order, and a marking made by a drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

TEST(SceneTextInput, AUnitsPromptALineTypedAndAMarking) {
  vk::test::TempDir dir;
  const vk::test::Ran r = vk::test::scene(dir.path(),
      "w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300\n"
      "t = call create_window title=\"Log\" paint_code=26624 pixel_width=300 pixel_height=200\n"
      "bind_message_unit unit=9 window=t title=\"Log\" stat=?\n"
      "ts_scroll_write unit=4 text=\"nobody\" stat=?\n"
      "ts_scroll_write unit=9 text=\"alpha\"\n"
      "ts_scroll_write unit=9 text=\"Name? \" advance=false\n"
      "var line text8\n"
      "input type Ann\n"
      "input key Return\n"
      "n = call ts_scroll_read unit=9 line=line size=8\n"
      "var l int\n"
      "var c int\n"
      "pixel_to_file_section window=t x=0 y=200 line=l column=c\n"
      "set_file_section window=t anchor_line=1 anchor_column=6 end_line=0 end_column=2\n"
      "var fl int\n"
      "var fc int\n"
      "var ll int\n"
      "var lc int\n"
      "get_file_section window=t first_line=fl first_column=fc last_line=ll last_column=lc\n"
      "cancel_drag_mark window=t\n"
      "get_file_section window=t first_line=fl first_column=fc last_line=ll last_column=lc\n"
      "capture_mouse_events window=t mask=131072 procedure=log\n"
      "input drag 0 2 150 20\n"
      "input close\n"
      "input close\n"
      "loop\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "> w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300\n"
      "= 65537\n"
      "w = 65537\n"
      "> t = call create_window title=\"Log\" paint_code=26624 pixel_width=300 pixel_height=200\n"
      "= 65538\n"
      "t = 65538\n"
      "> bind_message_unit unit=9 window=t title=\"Log\" stat=?\n"
      "= true\n"
      "stat = 0\n"
      "> ts_scroll_write unit=4 text=\"nobody\" stat=?\n"
      "stat = 65536\n"  // unit 4 is bound to nothing
      "> ts_scroll_write unit=9 text=\"alpha\"\n"
      "> ts_scroll_write unit=9 text=\"Name? \" advance=false\n"
      "> var line text8\n"
      "> input type Ann\n"
      "> input key Return\n"
      "> n = call ts_scroll_read unit=9 line=line size=8\n"
      "ts_control code=16640 wparam=13\n"
      "= 3\n"
      "line = \"Ann\"\n"
      "n = 3\n"
      "> var l int\n"
      "> var c int\n"
      "> pixel_to_file_section window=t x=0 y=200 line=l column=c\n"
      "c = 10\n"  // below the text: after the 9 characters of "Name? Ann"
      "l = 2\n"
      "> set_file_section window=t anchor_line=1 anchor_column=6 end_line=0 end_column=2\n"
      "= true\n"
      "> var fl int\n"
      "> var fc int\n"
      "> var ll int\n"
      "> var lc int\n"
      "> get_file_section window=t first_line=fl first_column=fc last_line=ll last_column=lc\n"
      "= true\n"
      "fc = 3\n"  // anchor (1, 6) after end (0, 2), from 0: read back in file order
      "fl = 1\n"
      "lc = 6\n"
      "ll = 2\n"
      "> cancel_drag_mark window=t\n"
      "> get_file_section window=t first_line=fl first_column=fc last_line=ll last_column=lc\n"
      "= false\n"
      "fc = 0\n"
      "fl = 0\n"
      "lc = 0\n"
      "ll = 0\n"
      "> capture_mouse_events window=t mask=131072 procedure=log\n"
      "> input drag 0 2 150 20\n"
      "> input close\n"
      "> input close\n"
      "> loop\n"
      "ts_control code=16641 wparam=13\n"
      "mouse_procedure event=131072 point=0,2 end=150,20 entity=65538 rectangle=0,2,150,20 keys=1\n";
  EXPECT_EQ(r.out, expected);
}

// A text window written through its scratch file and the scene left to end
// by itself (no loop, no close): the program exits 0 and the scratch file
// is gone from the temporary directory.
TEST(SceneTextInput, AScratchFileIsRemovedWhenTheProgramEnds) {
  vk::test::TempDir dir;
  const std::filesystem::path scratch = dir.path() / "scratch";
  std::filesystem::create_directory(scratch);
  const vk::test::Ran r = vk::test::scene(dir.path(),
      "w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300\n"
      "t = call create_window title=\"Log\" paint_code=26624 pixel_width=300 pixel_height=200\n"
      "bind_message_unit unit=9 window=t title=\"Log\"\n"
      "ts_scroll_write unit=9 text=\"alpha\"\n",
      {"TMPDIR=" + scratch.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(scratch));
}

}  // namespace
