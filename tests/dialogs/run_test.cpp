// Panels run as the windowed program runs them: through the toolkit's port
// under the headless backend, answered by an input script and judged by
// what the dialog showed (the script's `controls` dump) and what came back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_support.hpp"
#include "dialogs/panels.hpp"
#include "job/small_panels.hpp"
#include "platform/win/win.hpp"
#include "platform/win/win_menu.hpp"
#include "shell/template_module.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/toolkit_ui.hpp"

namespace vk {
namespace {

// Runs panels against the toolkit's headless backend and checks both what was shown and what came
// back. The fixture makes its own port the current UI, with run_panel behind it, and TearDown
// restores the previous one and resets `template_module` before the base class closes down. A test
// queues its input steps with answer() before it opens a panel, because the panel call returns
// only after the steps have closed it. A `controls` step writes the dialog as it stands at that
// point, and dump() reads the text afterwards.
class PanelRun : public test::ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    port_.set_panel_runner(run_panel);
    previous_ = set_ui(&port_);
    template_module.dialog_scale = 67 * 1.1792453e-05f;
    template_module.background_colour(5) = 0xC8C8C8;
  }
  void TearDown() override {
    set_ui(previous_);
    template_module = TemplateModule{};
    ToolkitTest::TearDown();
  }
  // The lines the script's `controls` steps wrote so far.
  std::string dump() const { return dir_.read("controls.txt"); }
  static std::string controls() { return "controls controls.txt"; }

  test::TempDir dir_;
  tessel::ToolkitUi port_;
  UiPort* previous_ = nullptr;
};

// Ten rows, two of them hidden by blank prompts and one shown blank.
struct Rows {
  Ftext<45> prompt[10], value[10], type[10];
  Rows() {
    const char* p[] = {"Depth", "~", "Note", "", "", "Opt", "OK", "Spare", "Help", "Cancel"};
    const char* v[] = {"1.5", "999", "", "keep4", "keep5", "", "", "", "", ""};
    // Code 1 is shown as an edit field with its prompt beside it, 7 as text, 31 as a tick box and
    // 12 as a button. Rows 4 and 5 have codes too, but their blank prompts hide them.
    const char* t[] = {"1", "7", "7", "1", "4", "31", "12", "7", "12", "12"};
    for (int k = 0; k < 10; ++k) prompt[k] = p[k], value[k] = v[k], type[k] = t[k];
  }
  int show(int title_length = 5) { return qvpgetinp(prompt, value, 10, type, 200, "Layer", title_length); }
};

TEST_F(PanelRun, RowPanelShownAndAnsweredWithEnter) {
  Rows r;
  // The keys go to whatever has the focus: first the field, where ctrl+a makes the typed text
  // replace 1.5, then the tick box. Enter ends with OK, which is row 7 counted from 1.
  answer({controls(), "key ctrl+a", "type 2.25", "key tab", "key space", "key return"});
  EXPECT_EQ(r.show(), 7);
  EXPECT_EQ(r.value[0], "2.25");
  EXPECT_EQ(r.value[5], "1");
  EXPECT_EQ(r.value[3], "keep4");
  EXPECT_EQ(r.value[4], "keep5");
  EXPECT_EQ(r.value[1], "999");
  // The dump was taken before the first key, so it shows the old 1.5. Ids run from 1025 by kind of
  // control, not by row: field, tick box, texts, buttons. OK has id 1 but still uses up a number,
  // so Help is 1032.
  EXPECT_EQ(dump(),
            "window \"Layer\"\n"
            "control id=1025 class=edit x=5 y=5 w=36 h=12 text=\"1.5\" state=0\n"
            "control id=1026 class=static x=46 y=5 w=160 h=8 text=\"Depth\" state=0\n"
            "control id=1027 class=check x=5 y=23 w=160 h=12 text=\"Opt\" state=0\n"
            "control id=1028 class=static x=5 y=38 w=190 h=8 text=\"\" state=0\n"
            "control id=1029 class=static x=5 y=48 w=190 h=8 text=\"Note\" state=0\n"
            "control id=1030 class=static x=5 y=58 w=190 h=8 text=\"Spare\" state=0\n"
            "control id=1 class=button x=80 y=68 w=40 h=12 text=\"OK\" state=0\n"
            "control id=1032 class=button x=80 y=81 w=40 h=12 text=\"Help\" state=0\n"
            "control id=1033 class=button x=80 y=94 w=40 h=12 text=\"Cancel\" state=0\n");
}

TEST_F(PanelRun, ButtonsCloseBoxAndEscape) {
  struct Case {
    const char* step;
    int option;
    const char* depth;
    const char* tick;
  };
  // A button copies the values back; closing or escaping shows them as
  // they were (a blank tick comes back "0").
  for (const Case c : {Case{"click_item 1032", 9, "3", "1"}, Case{"close", 10, "1.5", "0"},
                       Case{"key escape", 10, "1.5", "0"}}) {
    Rows r;
    // The same edits are made in each case, so the last step alone decides whether they are kept.
    // Closing and Escape both answer 10, Cancel's row.
    answer({"key ctrl+a", "type 3", "key tab", "key space", c.step});
    EXPECT_EQ(r.show(), c.option) << c.step;
    EXPECT_EQ(r.value[0], c.depth) << c.step;
    EXPECT_EQ(r.value[5], c.tick) << c.step;
    EXPECT_EQ(r.value[3], "keep4");
  }
}

TEST_F(PanelRun, TitleLengthZeroGivesABlankCaption) {
  Rows r;
  answer({controls(), "key escape"});
  r.show(0);
  EXPECT_EQ(dump().substr(0, dump().find('\n')), "window \"\"");
}

TEST_F(PanelRun, RadioButtonsInAGroupComeBackAsOneAndZero) {
  Ftext<45> prompt[5] = {"Side", "Left", "Right", "OK", "Cancel"}, value[5] = {"", "1", "", "", ""},
            type[5] = {"56", "55", "55", "12", "12"};
  // The first dump shows Left set; the second, added to the same file after the click, shows Right
  // set.
  answer({controls(), "click_item 1027", "controls controls.txt", "key return"});
  EXPECT_EQ(qvpgetinp(prompt, value, 5, type, 200, "Sides"), 4);
  EXPECT_EQ(value[1], "0");
  EXPECT_EQ(value[2], "1");
  EXPECT_EQ(value[0], "");  // a group box of code 56 copies nothing back
  // The buttons reach x = 77 and y = 32, so with 4 to spare the group ends at 81 and 36, that is 5
  // + 76 and 2 + 34.
  const std::string d = dump();
  // The group grows round its radio buttons (4 units to spare).
  EXPECT_NE(d.find("control id=1025 class=group x=5 y=2 w=76 h=34 text=\"Side\" state=0\n"
                   "control id=1026 class=radio x=7 y=13 w=70 h=8 text=\"Left\" state=1\n"
                   "control id=1027 class=radio x=7 y=24 w=70 h=8 text=\"Right\" state=0\n"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("text=\"Right\" state=1"), std::string::npos) << d;
}

TEST_F(PanelRun, PositionPanelEnterGivesZero) {
  Ftext<45> label[4] = {"Depth", "Tick", "Go", "Cancel"}, value[4] = {"3", "", "", ""},
            type[4] = {"1", "4", "2", "2"};
  // The places are used as given, with the prompt set 10 above its field, but the tick box comes
  // out 140 wide instead of 50.
  const int x[4] = {30, 10, 5, 60}, y[4] = {20, 40, 60, 60}, w[4] = {34, 50, 40, 40};
  answer({controls(), "key ctrl+a", "type 4", "key tab", "key space", "key return"});
  // Enter with the focus on the tick box picks no row, hence 0, yet the values are still copied
  // back. A clicked button gives its row, 3 for Go below.
  EXPECT_EQ(qvpgetpanel(label, value, 4, 0, type, 200, "Bars", 4, 80, x, y, w), 0);
  EXPECT_EQ(value[0], "4");
  EXPECT_EQ(value[1], "1");
  EXPECT_EQ(dump(),
            "window \"Bars\"\n"
            "control id=1025 class=edit x=30 y=20 w=34 h=11 text=\"3\" state=0\n"
            "control id=1026 class=static x=30 y=10 w=160 h=8 text=\"Depth\" state=0\n"
            "control id=1027 class=check x=10 y=40 w=140 h=11 text=\"Tick\" state=0\n"
            "control id=1028 class=button x=5 y=60 w=40 h=11 text=\"Go\" state=0\n"
            "control id=1029 class=button x=60 y=60 w=40 h=11 text=\"Cancel\" state=0\n");
  answer({"click_item 1028"});
  EXPECT_EQ(qvpgetpanel(label, value, 4, 0, type, 200, "Bars", 4, 80, x, y, w), 3);
}

TEST_F(PanelRun, FourOptionsOneBelowTheOther) {
  const std::vector<std::string> options = {"One", "Two", "Three", "Four"};
  // Enter presses the focused button, the first (the toolkit's IDOK, which
  // gives 4, comes only when no button has the focus).
  answer({controls(), "key return"});
  EXPECT_EQ(dialog4option(options), 1);
  // The step of 20 is the button height of 12 plus the item gap of 8.
  EXPECT_EQ(dump(),
            "window \"Select one of the options below\"\n"
            "control id=1025 class=button x=5 y=7 w=130 h=12 text=\"One\" state=0\n"
            "control id=1026 class=button x=5 y=27 w=130 h=12 text=\"Two\" state=0\n"
            "control id=1027 class=button x=5 y=47 w=130 h=12 text=\"Three\" state=0\n"
            "control id=1028 class=button x=5 y=67 w=130 h=12 text=\"Four\" state=0\n");
  answer({"click_item 1026"});
  EXPECT_EQ(dialog4option(options), 2);
  answer({"key escape"});
  EXPECT_EQ(dialog4option(options), 0);
}

TEST_F(PanelRun, PopUpMenuChosenAndDismissed) {
  tessel::WindowArgs main;
  main.title = "Main";
  tessel::create_main_window(main);
  win::RECT placed{};
  // pop_menu returns only once the menu is gone, so the hook notes the rectangle while it is open;
  // `placed` keeps the last one seen.
  win::set_idle_hook([&](win::HWND) {
    if (win::HWND p = win::menu_popup_window(0)) win::GetWindowRect(p, placed);
  });
  const std::vector<Ftext<70>> captions = {Ftext<70>("First job"), Ftext<70>("Second job")};
  answer({"key down", "key down", "key return"});
  EXPECT_EQ(pop_menu({31, 32}, captions, 1), 32);
  // At 0.98 of the 1280-wide screen, kept on it: against its right edge.
  EXPECT_EQ(placed.right, 1280);
  EXPECT_GT(placed.left, 1000);
  EXPECT_EQ(placed.top, 153);    // 0.15 of 1024
  answer({"key escape"});
  // Escape answers 0, which is none of the ids. With 0 as the last argument the menu starts at 0.1
  // of the screen width, 128 of 1280.
  EXPECT_EQ(pop_menu({31, 32}, captions, 0), 0);
  EXPECT_EQ(placed.left, 128);
}

TEST_F(PanelRun, AnOutOfRangeEntryIsAskedAgain) {
  int value = 5;
  // Enter on 150 brings up the range box, which `controls` writes and the next Enter closes; the
  // entry is then asked again and takes 50.
  answer({"key ctrl+a", "type 150", "key return", controls(), "key return", "key ctrl+a", "type 50", "key return"});
  entersinglei("Count", 5, value, 1, 100);
  EXPECT_EQ(value, 50);
  EXPECT_EQ(dump(),
            "window \"Count\"\n"
            "text \"Range allowed is 1 to 100\"\n"
            "button id=1 text=\"OK\"\n");
}

}  // namespace
}  // namespace vk
