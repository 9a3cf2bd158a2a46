// tessel-scene's window-behaviour operations, run as a process: the
// stacking order, the cursor after a command, the dialog hook taking OK
// and the dialog editor's question.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

void expect_lines(const Ran& r, std::initializer_list<const char*> lines) {
  for (const char* line : lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n---\n" << r.out;
}

TEST(SceneWindowBehaviour, OrderCursorHooksAndTheEditor) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "m = call create_main_window title=\"Main\" pixel_width=500 pixel_height=400\n"
                      "a = call create_window title=\"A\" pixel_width=300 pixel_height=200\n"
                      "b = call create_window title=\"B\" pixel_width=300 pixel_height=200\n"
                      "call window_order\n"
                      "call set_window_order window=b insert_after=bottom stat=?\n"
                      "call window_order\n"
                      "call set_window_order window=b insert_after=a\n"
                      "call set_window_order window=12345 insert_after=top stat=?\n"
                      "send_command command=768 window=a\n"
                      "call get_cursor\n"
                      "call send_message window=a message=783\n"
                      "var items dialog_t 2\n"
                      "set_dialog_item item=items(1) kind=1\n"
                      "set_dialog_item item=items(2) kind=2\n"
                      "set_dialog_callback message=273 wparam=1 answer=1\n"
                      "input click_item 1\n"
                      "input key Escape\n"
                      "call dialog_box items=items title=\"Hooked\"\n"
                      "remove_dialog_callback\n"
                      "set_dialog_editor on=1\n"
                      "input key Return\n"
                      "input click_item 1\n"
                      "input click_item 2\n"
                      "call dialog_box items=items title=\"Edited\"\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  expect_lines(r, {"> call window_order\n= \"B\" \"A\" \"Main\"\n",
                   "> call set_window_order window=b insert_after=bottom stat=?\n= 1\nstat = 0\n"
                   "> call window_order\n= \"A\" \"Main\" \"B\"\n",
                   "> call set_window_order window=12345 insert_after=top stat=?\n= 0\nstat = 1400\n",
                   // After the command: the class cursor, the arrow.
                   "> call get_cursor\n= 32512\n",
                   // No palette of its own, none shared on true colour.
                   "> call send_message window=a message=783\n= 0\n",
                   // The hook sees both commands and takes OK; Escape ends with 2.
                   "dialog_callback window=", " message=273 wparam=1\n", " message=273 wparam=2\n",
                   "> call dialog_box items=items title=\"Hooked\"\n", "= 2\n",
                   // Yes to the editor: the copy runs twice, OK and then Cancel, whose
                   // result it is (the states it leaves are those of the run before).
                   "> call dialog_box items=items title=\"Edited\"\n= 2\n"});
}

}  // namespace
