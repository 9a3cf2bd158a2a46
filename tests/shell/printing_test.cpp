// The printing wrappers on the scripted port: which dialogs each printout
// asks, the black-only switch, the page frame, and the text printouts'
// calls.
#include <gtest/gtest.h>

#include "shell/drawing.hpp"
#include "shell/hooks.hpp"
#include "shell/printing.hpp"
#include "shell/template_module.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

int colour_questions = 0, printouts = 0, black_choice = 1;

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = shell_hooks();
    ShellHooks h = saved_;
    h.choose_print_colour = [] {
      ++colour_questions;
      return black_choice;
    };
    h.draw_input_printout = [] {
      ++printouts;
      // The input printout draws in black while black-only is on.
      EXPECT_EQ(template_module.all_pens_black, black_choice);
    };
    set_shell_hooks(h);
    colour_questions = printouts = 0;
    black_choice = 1;
    template_module.all_pens_black = 0;
  }
  void TearDown() override { set_shell_hooks(saved_); }
  ShellHooks saved_;
};

int count(const std::vector<DrawRecord>& calls, const std::string& op) {
  int n = 0;
  for (const DrawRecord& c : calls) n += c.op == op;
  return n;
}

TEST_F(Printing, ResultsAreFramedAndAskForColourOnlyInModeOne) {
  struct Case {
    int mode;
    bool accept;
    int ok, questions, black;
  };
  const Case cases[] = {{0, true, 1, 0, 0}, {1, true, 1, 1, 1}, {1, false, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.accept);
    SetUp();
    test::ScriptedUi ui;
    ui.printer(c.accept);
    int ok = -1;
    print_result(c.mode, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(colour_questions, c.questions);
    EXPECT_EQ(template_module.all_pens_black, c.black);
    ASSERT_EQ(ui.print_jobs.size(), 1u);
    EXPECT_EQ(ui.print_jobs[0].name, "Printing results");
    EXPECT_TRUE(ui.print_jobs[0].landscape);
    EXPECT_FALSE(ui.print_jobs[0].choose_font);
    // The frame comes at endprinting, over the picture drawn meanwhile.
    EXPECT_EQ(count(ui.drawing, "drawborder"), 0);
    cancelallin();
    EXPECT_EQ(template_module.all_pens_black, 0);
    if (ok == 1) {
      plottext("Project : P", 11, 0.1f, 8.5f, 0.0f, 10, 1);  // the head's top line
      endprinting();
      ASSERT_GE(ui.drawing.size(), 2u);
      EXPECT_EQ(ui.drawing.back().op, "drawborder");
      EXPECT_EQ(count(ui.drawing, "drawborder"), 1);
    }
  }
}

TEST_F(Printing, InputPrintoutRestoresTheColoursWhateverHappens) {
  {
    test::ScriptedUi ui;
    ui.printer(false);  // the printer dialog cancelled after "Black only"
    print_input(1);
    EXPECT_EQ(colour_questions, 1);
    EXPECT_EQ(printouts, 0);
    EXPECT_EQ(template_module.all_pens_black, 0);
    EXPECT_TRUE(ui.printing.empty());
  }
  {
    test::ScriptedUi ui;
    ui.printer(true);
    print_input(1);
    EXPECT_EQ(printouts, 1);
    EXPECT_EQ(template_module.all_pens_black, 0);
    ASSERT_EQ(ui.printing.size(), 2u);
    EXPECT_EQ(ui.printing[0].text, "Printing input");
    EXPECT_EQ(ui.printing[1].op, "endprinting");
    EXPECT_EQ(count(ui.drawing, "drawborder"), 1);
  }
  {
    test::ScriptedUi ui;
    ui.printer(true);
    black_choice = 0;
    print_model(0);  // no question, no input printout
    EXPECT_EQ(colour_questions, 2);
    EXPECT_EQ(printouts, 1);
    EXPECT_EQ(ui.printing.at(0).text, "Printing model");
  }
}

TEST_F(Printing, TextPrintoutsAskForTheFontAndCutTheirTexts) {
  test::ScriptedUi ui;
  ui.printer(false);
  int ok = -1;
  startprinting(ok);
  EXPECT_EQ(ok, 0);
  ui.printer(true);
  startprinting(ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(ui.print_jobs.at(1).name, "Printing Veskaro help");
  EXPECT_FALSE(ui.print_jobs.at(1).landscape);
  EXPECT_TRUE(ui.print_jobs.at(1).choose_font);
  printtext("BENDING REPORT   ", 17, 0.1f, 0.05f, 4);
  printtext("ignored", 0, 0.1f, 0.1f, 9);
  printtext("ignored", -5, 0.1f, 0.1f, 0);
  fonttext("Node 12    ", 7, 0.2f, 0.3f);
  ejectpage();
  endprinting();
  ASSERT_EQ(ui.printing.size(), 7u);
  EXPECT_EQ(ui.printing[1].text, "BENDING REPORT");
  EXPECT_EQ(ui.printing[1].style, 4);
  EXPECT_EQ(ui.printing[2].text, "");
  EXPECT_EQ(ui.printing[2].style, 9);
  EXPECT_EQ(ui.printing[3].text, "");
  EXPECT_EQ(ui.printing[4].op, "fonttext");
  EXPECT_EQ(ui.printing[4].text, "Node 12");
  EXPECT_EQ(ui.printing[5].op, "ejectpage");
  EXPECT_EQ(ui.printing[6].op, "endprinting");
}

TEST_F(Printing, TheLowerMessageBoxHoldsOneLine) {
  test::ScriptedUi ui;
  template_module.text_box = 0;
  c_print("Solving", 3);
  d_print("Done and more", 3, 4);
  close_cprint();
  EXPECT_EQ(template_module.text_box, 0u);
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_FLOAT_EQ(ui.boxes[0].y, 0.95f);
  std::vector<std::string> texts;
  for (const DrawRecord& c : ui.drawing)
    if (c.op == "c_print") texts.push_back(c.text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].size(), 80u);
  EXPECT_EQ(texts[1], "Done");
  EXPECT_EQ(count(ui.drawing, "destroy_box"), 2);  // the first box went when the second came
}

}  // namespace
}  // namespace vk
