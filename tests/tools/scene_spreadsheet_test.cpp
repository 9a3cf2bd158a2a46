// tessel-scene's spreadsheet operations, run as a process: a cell edited
// in a running dialog lands in the declared array, which the printout
// shows; the element readers refuse a row outside the array.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

TEST(SceneSpreadsheet, AnEditedCellLandsInTheBoundArray) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var items dialog_t 3\n"
                      "var data int 3 = 5,6,7\n"
                      "var v int\n"
                      "set_spreadsheet_parameters item=items(1) flags=536870912\n"
                      "set_spreadsheet_item_i item=items(2) data=data text=\"Load\"\n"
                      "set_dialog_item item=items(3) kind=1\n"
                      "input key F2\n"
                      "input type 77\n"
                      "input key Return\n"
                      "input key Escape\n"
                      "input key Return\n"
                      "call dialog_box items=items title=\"Sheet\"\n"
                      "ts_get_element_i item=items(2) row=1 value=v\n"
                      "ts_get_element_i item=items(2) row=4 value=v\n"
                      "call spreadsheet_scroll_proc window=0 code=6 position=3\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  for (const char* text : {"> call dialog_box items=items title=\"Sheet\"\n= 1\n",
                           "data(1) = 77\n",
                           "> ts_get_element_i item=items(2) row=1 value=v\n= true\nv = 77\n",
                           "> ts_get_element_i item=items(2) row=4 value=v\n= false\n",
                           "> call spreadsheet_scroll_proc window=0 code=6 position=3\n= 1\n"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  // The other elements stay as they were.
  EXPECT_EQ(r.out.find("data(2) ="), std::string::npos) << r.out;
}

}  // namespace
