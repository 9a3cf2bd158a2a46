// tessel-scene's toolbar operations, run as a process: a toolbar built on
// the main window from the standard strips, the drawing area below it, a
// record never set up, the refusal on a scrolling secondary window, a
// click reaching ts_control and the tooltips shown by `hover`.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

TEST(SceneToolbar, BuiltClickedAndHovered) {
  vk::test::TempDir dir;
  std::ofstream(dir.path() / "view.txt") << "one\ntwo\n";
  const Ran r = scene(dir.path(),
                      "var tb toolbar_t 3\n"
                      "w = call create_main_window title=\"Main\" pixel_width=400 pixel_height=300 paint_code=2\n"
                      "set_toolbar_item item=tb(1) tool_bitmap=standard(3) image=1 command=101 tooltip=\"Cut\"\n"
                      "set_toolbar_item item=tb(2) tool_bitmap=standard(3) image=9 command=102 tooltip=\"Save\"\n"
                      "call update_toolbar_item item=tb(3) tooltip=\"x\" stat=?\n"
                      "set_toolbar_item item=tb(3) tool_bitmap=standard(4) image=4 command=103 tooltip=\"Details\"\n"
                      "set_toolbar items=tb bitmap_size=16,15 stat=?\n"
                      "call toolbar\n"
                      "update_toolbar_item item=tb(2) tooltip=\"Save the job\"\n"
                      "update_toolbar_item item=tb(3) state=0\n"
                      "v = call create_window title=\"Viewer\" paint_code=26624 pixel_width=200 pixel_height=100 scroll_file=\"view.txt\" toolbar=tb stat=?\n"
                      "call toolbar window=v\n"
                      "show_tooltips\n"
                      "input close\n"  // the viewer, made last and so active
                      "input hover 101\n"
                      "input wait 600\n"
                      "input hover 102\n"
                      "input wait 600\n"
                      "input click 36 13\n"
                      "input click 60 13\n"
                      "input close\n"
                      "loop\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  for (const char* text : {
           // A record never set up is refused.
           "> call update_toolbar_item item=tb(3) tooltip=\"x\" stat=?\nstat = 65536\n",
           // Image 1 of the small standard strip is picture 0; the view strip follows its 15.
           "> set_toolbar items=tb bitmap_size=16,15 stat=?\nstat = 0\n",
           "tb(3).position = 3\n",
           "standard(4).first_index = 15\n",
           "> call toolbar\n= height 28, area 0 28 400 300, buttons 101:0:4 102:8:4 103:18:4\n",
           // A disabled button; a secondary window with scrolling refuses a toolbar.
           "> update_toolbar_item item=tb(3) state=0\ntb(3).state = 0\n",
           "> call toolbar window=v\n= none\n",
           // Hovered: each tooltip from its record, the changed one as changed.
           "tooltip \"Cut\"\ntooltip \"Save the job\"\nts_control code=102 wparam=102\n",
       })
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  const std::size_t viewer = r.out.find("> v = call create_window");
  ASSERT_NE(viewer, std::string::npos);
  EXPECT_EQ(r.out.find("stat = 65536\n", viewer), r.out.find("\nstat = ", viewer) + 1) << r.out;
  // The disabled button sent nothing.
  EXPECT_EQ(r.out.find("code=103"), std::string::npos) << r.out;
}

}  // namespace
