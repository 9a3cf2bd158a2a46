// tessel-scene's panels: a row panel answered with Enter, a position panel
// built by the paste routines into the bound tables and closed by a
// button, a single entry asked again after its range message; each judged
// by the controls the script's `controls` steps saw and the values printed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/tools/scene_run.hpp"

namespace {

using vk::test::Ran;
using vk::test::scene;

TEST(ScenePanels, RowAndPositionPanelsAndASingleEntry) {
  vk::test::TempDir dir;
  // Each panel's input stands before the call that opens it. In the first, Return presses OK,
  // which is row 2, so o becomes 2. The paste calls name no table: they fill tab and geo, declared
  // just before them, at row k, and the panel call then reads those rows. Tab moves from the edit
  // field to the tick box, space ticks it, and item 1028 is Go in row 3, so o becomes 3. In the
  // last, 150 exceeds 100, so one Return dismisses the message before 50 is typed.
  const Ran r = scene(dir.path(),
                      "var o int\n"
                      "var p text45 3 = \"Depth\",\"OK\",\"Cancel\"\n"
                      "var v text45 3 = \"1.5\",\"\",\"\"\n"
                      "var t text45 3 = \"1\",\"12\",\"12\"\n"
                      "input controls c.txt\n"
                      "input key ctrl+a\n"
                      "input type 2.25\n"
                      "input key Return\n"
                      "qvpgetinp option=o prompt=p value=v n=3 type=t width=200 title=\"Test\" title_length=4\n"
                      "var tab panels\n"
                      "var geo panel\n"
                      "pastereal x=30 y=20 label=\"Depth\" n=5 value=1.5 k=1 width=34\n"
                      "pastecheck x=10 y=40 label=\"Tick\" n=4 state=0 k=2 width=50\n"
                      "addbutton x=5 y=60 caption=\"Go\" n=2 code=\"2\" k=3 width=40\n"
                      "addbutton x=60 y=60 caption=\"Cancel\" n=6 code=\"2\" k=4 width=40\n"
                      "input controls c.txt\n"
                      "input key tab\n"
                      "input key space\n"
                      "input click_item 1028\n"
                      "qvpgetpanel option=o label=tab.label value=tab.value n=4 left=0 type=tab.type width=200 "
                      "title=\"Bars\" title_length=4 height=80 x=geo.x y=geo.y item_width=geo.width\n"
                      "var c cadprs\n"
                      "var n int = 5\n"
                      "input key ctrl+a\n"
                      "input type 150\n"
                      "input key return\n"
                      "input controls c.txt\n"
                      "input key return\n"
                      "input key ctrl+a\n"
                      "input type 50\n"
                      "input key return\n"
                      "entersinglei prompt=\"Count\" prompt_len=5 value=n vmin=1 vmax=100\n"
                      "dialogoffset width=200\n");
  // A failed run ends the test here, since the printed values and c.txt would tell nothing more.
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  // The answer appears in c.answer(1) although entersinglei does not name c, so the declaration of
  // c has to stay in the script. The last entry gives only the leading digits of the offset.
  for (const char* line : {"= 2\no = 2\nv(1) = \"2.25\"\n", "tab.label(1) = \"Depth\"\n", "geo.x(1) = 30\n",
                           "= 3\no = 3\ntab.value(2) = \"1\"\n", "c.answer(1) = \"50\"\n", "n = 50\n",
                           "> dialogoffset width=200\n= 0.34198"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  // The three controls steps add to one file, so the whole text is compared: an extra control, a
  // changed id or another order fails. An edit field takes two ids, its own and its label's, which
  // puts the tick box at 1027 and Go at 1028; adding a control before them shifts the id the
  // script clicks.
  EXPECT_EQ(dir.read("c.txt"),
            "window \"Test\"\n"
            "control id=1025 class=edit x=5 y=5 w=36 h=12 text=\"1.5\" state=0\n"
            "control id=1026 class=static x=46 y=5 w=160 h=8 text=\"Depth\" state=0\n"
            "control id=1 class=button x=80 y=23 w=40 h=12 text=\"OK\" state=0\n"
            "control id=1028 class=button x=80 y=36 w=40 h=12 text=\"Cancel\" state=0\n"
            "window \"Bars\"\n"
            "control id=1025 class=edit x=30 y=20 w=34 h=11 text=\"1.5\" state=0\n"
            "control id=1026 class=static x=30 y=10 w=160 h=8 text=\"Depth\" state=0\n"
            "control id=1027 class=check x=10 y=40 w=140 h=11 text=\"Tick\" state=0\n"
            "control id=1028 class=button x=5 y=60 w=40 h=11 text=\"Go\" state=0\n"
            "control id=1029 class=button x=60 y=60 w=40 h=11 text=\"Cancel\" state=0\n"
            "window \"Count\"\n"
            "text \"Range allowed is 1 to 100\"\n"
            "button id=1 text=\"OK\"\n");
}

TEST(ScenePanels, AnExhaustedScriptStopsThePanel) {
  vk::test::TempDir dir;
  // No input step is given, so the panel opens with nothing to answer it.
  const Ran r = scene(dir.path(),
                      "var p text45 2 = \"Note\",\"OK\"\n"
                      "var t text45 2 = \"7\",\"12\"\n"
                      "var v text45 2\n"
                      "qvpgetinp prompt=p value=v n=2 type=t width=200 title=\"Wait\"\n");
  // The run has to end by itself with status 3 rather than hang, and the error text names the
  // panel by its title.
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("while waiting in Wait"), std::string::npos) << r.err;
}

}  // namespace
