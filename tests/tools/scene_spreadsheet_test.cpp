// tessel-scene's spreadsheet operations, run as a process: a cell edited
// in a running dialog lands in the declared array, which the printout
// shows, a text column's as an int column's; the element readers refuse a
// row outside the array; the grid's row count.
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

// A text column over a text8 array: the edited cell lands in its element,
// blank-padded, the others stay; the grid counts the rows of its longest
// column when the dialog opens (none before); a text column refuses an
// array of numbers.
TEST(SceneSpreadsheet, ATextColumnAndTheRowCount) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var items dialog_t 4\n"
                      "var names text8 3 = \"Crown\",\"Leg\",\"Base\"\n"
                      "var data int 2 = 5,6\n"
                      "set_spreadsheet_parameters item=items(1) flags=536870912\n"
                      "set_spreadsheet_item_c item=items(2) data=names text=\"Part\"\n"
                      "set_spreadsheet_item_i item=items(3) data=data text=\"Load\"\n"
                      "set_dialog_item item=items(4) kind=1\n"
                      "call spreadsheet_rows item=items(1)\n"
                      "input key F2\n"
                      "input type Haunch\n"
                      "input key Return\n"
                      "input key Escape\n"
                      "input key Return\n"
                      "call dialog_box items=items title=\"Sheet\"\n"
                      "call spreadsheet_rows item=items(1)\n"
                      "call spreadsheet_rows item=items(3)\n"
                      "var c int 9\n"
                      "call set_spreadsheet_item_c item=items(2) data=c\n");
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  for (const char* text : {"> call spreadsheet_rows item=items(1)\n= 0\n",
                           "> call dialog_box items=items title=\"Sheet\"\n= 1\n",
                           "names(1) = \"Haunch\"\n",
                           "> call spreadsheet_rows item=items(1)\n= 3\n",
                           "> call spreadsheet_rows item=items(3)\n= 2\n",
                           "> call set_spreadsheet_item_c item=items(2) data=c\n= false\n"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  EXPECT_EQ(r.out.find("names(2) ="), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("names(3) ="), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("data("), std::string::npos) << r.out;
}

}  // namespace
