// tessel-scene as a process: a scene's printed results, its screenshot,
// a scene whose input runs out stopping at once with exit code 3, and the
// lines it refuses.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/process.hpp"
#include "tests/tools/scene_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;
using vk::test::slurp;

using vk::test::scene;

TEST(TesselScene, CallsResultsAndChangedValues) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "w = call create_main_window title=\"Scene\" pixel_width=200 pixel_height=100\n"
                      "var u ups\n"
                      "var n int\n"
                      "var t text8 = \"Mixed\"\n"
                      "start_autopaint window=w ups=u\n"
                      "write_text ups=u text=\"Hello\" pixel_x=10 pixel_y=10 count=n\n"
                      "end_autopaint ups=u stat=?\n"
                      "call rgb red=300 green=0 blue=0 exact=true\n"
                      "upper_case text=t\n"
                      "input key n\n"
                      "call message_box text=\"Save \\\"it\\\"?\" title=\"VESKARO\" style=36\n"
                      "input shot shot.png\n"
                      "input key F2\n"
                      "input close\n"
                      "loop\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "> w = call create_main_window title=\"Scene\" pixel_width=200 pixel_height=100\n"
      "= 65537\n"
      "w = 65537\n"
      "> var u ups\n"
      "> var n int\n"
      "> var t text8 = \"Mixed\"\n"
      "> start_autopaint window=w ups=u\n"
      "u.autopaint_mode = 1\n"
      "u.type_tag = 1414745170\n"
      "u.window = 65537\n"
      "> write_text ups=u text=\"Hello\" pixel_x=10 pixel_y=10 count=n\n"  // recorded: no count
      "> end_autopaint ups=u stat=?\n"
      "stat = 0\n"
      "u.autopaint_mode = 0\n"
      "u.type_tag = 0\n"
      "> call rgb red=300 green=0 blue=0 exact=true\n"
      "= 255\n"
      "> upper_case text=t\n"
      "t = \"MIXED\"\n"
      "> input key n\n"
      "> call message_box text=\"Save \\\"it\\\"?\" title=\"VESKARO\" style=36\n"
      "= 7\n"
      "> input shot shot.png\n"
      "> input key F2\n"
      "> input close\n"
      "> loop\n"
      "ts_control code=16640 wparam=113\n"
      "ts_control code=16641 wparam=113\n";
  EXPECT_EQ(r.out, expected);
  const std::string png = slurp(dir.path() / "shot.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// A box waiting for input that no script will give: the run ends with code
// 3, saying that no script was given (with steps queued, that the script
// ran out).
TEST(TesselScene, ExhaustedInputStopsWithCode3) {
  vk::test::TempDir dir;
  Ran r = scene(dir.path(), "call message_box text=\"Waiting\" title=\"Question Box\" style=36\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err,
            "tessel: headless, with no input script (TESSEL_SCRIPT is not set), while waiting in Question Box\n");
  r = scene(dir.path(), "input wait 10\ncall message_box text=\"Waiting\" title=\"Question Box\" style=36\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "tessel: input script exhausted while waiting in Question Box\n");
}

// Menu item records built into the main window's bar, accelerator texts,
// the help of a highlighted item, a pop-up menu picked by keys and the
// bar by Alt, Down, Return: the pick reaches ts_control.
TEST(TesselScene, MenusAndAccelerators) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var m menu_item_t 4\n"
                      "var e int 3\n"
                      "set_menu_item item=m(1) text=\"&File\" help=\"File commands\" submenu=m(3:4)\n"
                      "set_menu_item item=m(2) text=\"&Help\" accelerator=\"CNTRL+H\" id=301\n"
                      "set_menu_item item=m(3) text=\"&Open\" help=\"Open a job\" accelerator=\"F5\" id=101\n"
                      "set_menu_item item=m(4) text=\"&Save\" id=102\n"
                      "w = call create_main_window title=\"Scene\" menu=m(1:2)\n"
                      "call finish_accelerator text=\"ctrl+shift+f12\" id=7 caption=\"Two\" position_code=3 entry=e stat=?\n"
                      "call finish_accelerator text=\"ALT+\" id=7 caption=\"Two\" position_code=3 entry=e stat=?\n"
                      "call find_accelerator entry=9,72,301\n"
                      "call OnMenuSelect window=w menu=0 wparam=8388709\n"
                      "call MenuHelpText\n"
                      "input key down\n"
                      "input key down\n"
                      "input key return\n"
                      "call pop_up_menu menu=m(3:4) pixel_x=100 pixel_y=100\n"
                      "input key alt\n"
                      "input key down\n"
                      "input key return\n"
                      "input close\n"
                      "loop\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected =
      "> var m menu_item_t 4\n"
      "> var e int 3\n"
      "> set_menu_item item=m(1) text=\"&File\" help=\"File commands\" submenu=m(3:4)\n"
      "m(1).flags = 16\n"
      "m(1).help = \"File commands\"\n"
      "m(1).text = \"&File\"\n"
      "m(1).type_tag = 1414745170\n"
      "> set_menu_item item=m(2) text=\"&Help\" accelerator=\"CNTRL+H\" id=301\n"
      "m(2).accelerator = \"CNTRL+H\"\n"
      "m(2).id = 301\n"
      "m(2).text = \"&Help\"\n"
      "m(2).type_tag = 1414745170\n"
      "> set_menu_item item=m(3) text=\"&Open\" help=\"Open a job\" accelerator=\"F5\" id=101\n"
      "m(3).accelerator = \"F5\"\n"
      "m(3).help = \"Open a job\"\n"
      "m(3).id = 101\n"
      "m(3).text = \"&Open\"\n"
      "m(3).type_tag = 1414745170\n"
      "> set_menu_item item=m(4) text=\"&Save\" id=102\n"
      "m(4).id = 102\n"
      "m(4).text = \"&Save\"\n"
      "m(4).type_tag = 1414745170\n"
      "> w = call create_main_window title=\"Scene\" menu=m(1:2)\n"
      "= 65537\n"
      "m(1).id = 65538\n"
      "m(1).menu_handle = 65537\n"
      "m(2).menu_handle = 65537\n"
      "m(3).menu_handle = 65538\n"
      "m(4).menu_handle = 65538\n"
      "w = 65537\n"
      "> call finish_accelerator text=\"ctrl+shift+f12\" id=7 caption=\"Two\" position_code=3 entry=e stat=?\n"
      "= true\n"
      "stat = 0\n"
      "e(1) = 13\n"
      "e(2) = 123\n"
      "e(3) = 7\n"
      "> call finish_accelerator text=\"ALT+\" id=7 caption=\"Two\" position_code=3 entry=e stat=?\n"
      "= false\n"
      "stat = 65536\n"
      "e(1) = 17\n"
      "e(2) = 0\n"
      "> call find_accelerator entry=9,72,301\n"
      "= 3\n"
      "> call OnMenuSelect window=w menu=0 wparam=8388709\n"
      "= 1\n"
      "> call MenuHelpText\n"
      "= \"Open a job\"\n"
      "> input key down\n"
      "> input key down\n"
      "> input key return\n"
      "> call pop_up_menu menu=m(3:4) pixel_x=100 pixel_y=100\n"
      "= 102\n"
      "> input key alt\n"
      "> input key down\n"
      "> input key return\n"
      "> input close\n"
      "> loop\n"
      "ts_control code=16641 wparam=13\n"
      "ts_control code=16641 wparam=13\n"
      "ts_control code=101 wparam=101\n";
  EXPECT_EQ(r.out, expected);
}

TEST(TesselScene, DialogItemsTheirFieldsAndValues) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "var items dialog_t 2\n"
                      "var t text8\n"
                      "var n int\n"
                      "set_dialog_item item=items(1) kind=15 value_text=\"3.25\" data_type=16\n"
                      "set_dialog_item item=items(2) kind=1\n"
                      "set_dialog_item item=items(2) text=\"Go\" keep=true\n"
                      "get_dialog_value items=items position=1 text=t\n"
                      "n = call updown_increment event_code=1023\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Every field a set-up changes prints, the untouched ones do not.
  for (const char* line : {"items(1).kind = 15\n", "items(1).value_text = \"3.25\"\n",
                           "items(1).format = \"(g13.5)\"\n", "items(1).data_type = 16\n",
                           "items(2).id = 1\n", "items(2).text = \"OK\"\n",
                           "> set_dialog_item item=items(2) text=\"Go\" keep=true\nitems(2).text = \"Go\"\n> get",
                           "t = \"3.25\"\n", "= -1\nn = -1\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("items(2).value_text"), std::string::npos);
}

// A wait of some three years in the script: the application's two
// repeating timers (every 1,000,000 s and 1,500,000 s) fire as often as
// they fall due in it, and the run goes on to its end.
TEST(TesselScene, ALongWaitFiresItsTimersAndGoesOn) {
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(),
                      "w = call create_main_window title=\"Main\" pixel_width=200 pixel_height=100\n"
                      "set_timer seconds=1000000 id=24576\n"
                      "set_timer seconds=1500000 id=24577\n"
                      "input wait 99999999999\n"
                      "input close\n"
                      "loop\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto fired = [&](const std::string& id) {
    const std::string line = "ts_control code=" + id + " wparam=" + id + "\n";
    std::size_t n = 0;
    for (std::size_t at = r.out.find(line); at != std::string::npos; at = r.out.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(fired("24576"), 99u);
  EXPECT_EQ(fired("24577"), 66u);
}

// A line the runner cannot take ends the run with status 2 and its number,
// whatever is wrong in it: nothing aborts, nothing is read past its
// number, no array grows past 10,000 elements nor text past 1,000
// characters.  The lines before it ran.
TEST(TesselScene, RefusedLinesNameTheirNumber) {
  struct Case {
    const char* scene;
    const char* message;
  };
  const Case cases[] = {
      {"var f text-inf = \"start\"\n", "line 1: bad text length -inf (1 to 1000)"},
      {"var t text1001\n", "line 1: bad text length 1001 (1 to 1000)"},
      {"var t text0\n", "line 1: bad text length 0 (1 to 1000)"},
      {"var m menu_item_t -1e30\n", "line 1: bad number of elements -1e30 (1 to 10000)"},
      {"var items dialog_t 99999999999\n", "line 1: bad number of elements 99999999999 (1 to 10000)"},
      {"var n int 10001\n", "line 1: bad number of elements 10001 (1 to 10000)"},
      {"var n int 0\n", "line 1: bad number of elements 0 (1 to 10000)"},
      {"var n int = 99999999999\n", "line 1: 1e+11 is out of the range of an integer (-2147483648 to 4294967295)"},
      {"var n int = 12abc\n", "line 1: bad number 12abc"},
      {"var r real = 1e39\n", "line 1: 1e+39 is out of the range of a real"},
      {"var d double = 1e400\n", "line 1: 1e400 is out of the range of a number"},
      {"var n int\nn = call rgb red=-1e30\n", "line 2: -1e+30 is out of the range of an integer (-2147483648 to 4294967295)"},
      {"call left_integer_text value=nan\n", "line 1: nan is out of the range of an integer (-2147483648 to 4294967295)"},
      {"call draw_polygon points=1,2,1e39\n", "line 1: 1e+39 is out of the range of a real"},
      {"call rgb red=x\n", "line 1: bad number x"},
      {"var m menu_item_t 2\nset_menu_item item=m(x) text=\"A\"\n", "line 2: bad element m(x)"},
      {"var n int 3\ncall julian_day date=n(2:)\n", "line 2: bad element n(2:)"},
      {"var n int 3\ncall julian_day date=n(0)\n", "line 2: bad element n(0)"},
      {"var t text8\ncall julian_day date=t\n", "line 2: t holds no numbers"},
      {"input\n", "line 1: no input step"},
      {"call rgb red=1 green\n", "line 1: green"},
      {"var\n", "line 1: bad declaration"},
      {"\n# a note\ncall no_such_operation\n", "line 3: unknown operation"},
      // A key the operation needs, missing (a silent 0 would index a panel).
      {"#scene\ncall addbutton x=1 y=2 caption=\"a\" n=3 code=\"b\" width=4\n", "line 2: missing key k="},
      {"call addbuttonw x=1 y=2 n=3 code=\"b\" k=1 width=4\n", "line 1: missing key caption="},
      {"call pasteframe x=1 y=2 caption=\"f\" n=3 k=1 width=40\n", "line 1: missing key height="},
  };
  for (const Case& c : cases) {
    vk::test::TempDir dir;
    const Ran r = scene(dir.path(), c.scene);
    EXPECT_EQ(r.status, 2) << c.scene;
    EXPECT_EQ(r.err, std::string("tessel-scene: ") + c.message + "\n") << c.scene;
  }
  // A result kept in an int is an integer, or the run stops there.
  vk::test::TempDir dir;
  const Ran r = scene(dir.path(), "n = call get_default_back_brush\nf = call rgb red=1e10\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("> n = call get_default_back_brush\n= "), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "tessel-scene: line 2: 1e+10 is out of the range of an integer (-2147483648 to 4294967295)\n");
}

// A scene file that cannot be read stops the runner with status 2 naming
// it: a missing one, and a folder (which ran as an empty scene, status 0).
TEST(TesselScene, AFileThatCannotBeReadIsNamed) {
  vk::test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  for (const auto& [name, said] : {std::pair<std::string, std::string>{"missing.scene", "cannot read missing.scene\n"},
                                   {"folder", "cannot read folder: it is a folder\n"}}) {
    const Ran r = vk::test::run_process({VK_SCENE_BIN, name}, dir.path(), {"TESSEL_SCRIPT", "TESSEL_BACKEND=headless"});
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_EQ(r.err, "tessel-scene: " + said);
  }
}

}  // namespace
