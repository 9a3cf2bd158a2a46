// tessel-scene's range items: a dialog of a trackbar, a scroll bar, a
// progress bar and a horizontal up-down run by keys (the trackbar and the
// scroll bar page by their int_increment), then open modeless, its
// controls' positions read and the progress bar stepped.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

TEST(SceneRange, ADialogOfRangeItems) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var items dialog_t 5\n"
                      "set_dialog_item item=items(1) kind=24 state=5 int_min=0 int_max=10 int_increment=3 callback=log\n"
                      "set_dialog_item item=items(2) kind=26 state=50 int_min=0 int_max=100 int_increment=10\n"
                      "set_dialog_item item=items(3) kind=25 state=40 int_min=0 int_max=100 int_increment=25\n"
                      "set_dialog_item item=items(4) kind=23 state=2 int_min=0 int_max=9 flags=8388608\n"
                      "set_dialog_item item=items(5) kind=1\n"
                      "input key Next\n"
                      "input key Tab\n"
                      "input key Next\n"
                      "input key Return\n"
                      "call dialog_box items=items title=\"Ranges\"\n"
                      "d = call dialog_box items=items title=\"Ranges\" modeless=1\n"
                      "call range_position dialog=d id=1027\n"
                      "call step_progress dialog=d id=1027\n"
                      "call range_position dialog=d id=1027\n"
                      "call range_ticks dialog=d id=1025\n"
                      "call range_position dialog=d id=1025\n"
                      "call range_position dialog=d id=1028\n"
                      "call range_position dialog=d id=1\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // The dialog's handle depends on how many objects were made before it.
  std::string out = r.out;
  const std::string key = "callback dialog=";
  for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
    const std::size_t from = at + key.size(), to = out.find_first_not_of("0123456789", from);
    if (to != from && to != std::string::npos && out[to] == ' ') out.replace(from, to - from, "D");
  }
  for (const char* line : {
           // The trackbar's page (3) and its release reach its procedure.
           "callback dialog=D index=1 event=3\ncallback dialog=D index=1 event=8\n= 1\n",
           "items(1).state = 8\n", "items(2).event_code = 8\n", "items(2).state = 60\n",
           "> call range_position dialog=d id=1027\n= 40\n",
           "> call step_progress dialog=d id=1027\n= 40\n> call range_position dialog=d id=1027\n= 65\n",
           "> call range_ticks dialog=d id=1025\n= 5\n",  // 0, 3, 6, 9 and 10
           "> call range_position dialog=d id=1025\n= 8\n",
           "> call range_position dialog=d id=1028\n= 2\n",
           "> call range_position dialog=d id=1\n= none\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << r.out;
}

}  // namespace
