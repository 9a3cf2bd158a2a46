// The shell's message boxes, status texts, caption and text windows as a
// user meets them: the box styles and answers, the caption after a job is
// drawn, the listing viewer on a missing file.
#include <gtest/gtest.h>

#include <cstdint>

#include "records/job.hpp"
#include "shell/analysis_type.hpp"
#include "shell/messages.hpp"
#include "shell/template_module.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(Questions, StylesFollowTheDefaultAnswer) {
  struct Case {
    const char* default_answer;
    int style;
  };
  const Case cases[] = {{"yes", kBoxYesNo}, {"Y", kBoxYesNo}, {"No", kBoxYesNoNoDefault}, {" ", kBoxYesNoNoDefault},
                        {"", kBoxYesNoNoDefault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.default_answer);
    test::ScriptedUi ui;
    ui.yes(false);
    EXPECT_FALSE(jyesno("Overwrite?", c.default_answer, "Saving"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].style, c.style);
    EXPECT_EQ(ui.messages[0].caption, "Saving");
  }
  test::ScriptedUi ui;
  ui.yes(true);
  EXPECT_TRUE(gyesno(-42, "y"));
  EXPECT_EQ(ui.messages[0].caption, "");
  EXPECT_EQ(ui.messages[0].text, "-42");
}

TEST(Questions, OverwriteAndSaveAnswerMinusOneOneOrZero) {
  struct Case {
    int button;  // 6 Yes, 7 No, 2 Cancel (or the box closed)
    int answer;
  };
  for (const Case c : {Case{kAnswerYes, -1}, Case{kAnswerNo, 1}, Case{kAnswerCancel, 0}}) {
    SCOPED_TRACE(c.button);
    for (bool save : {false, true}) {
      test::ScriptedUi ui;
      if (c.button == kAnswerCancel) ui.cancel();
      else ui.yes(c.button == kAnswerYes);
      int answer = 99;
      save ? questionsave(answer) : questionover(answer);
      EXPECT_EQ(answer, c.answer);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].caption, "Veskaro WARNING");
      EXPECT_EQ(ui.messages[0].text, save ? "Save changes to model?" : "Overwrite existing model?");
      EXPECT_EQ(ui.messages[0].style, kBoxYesNoCancel);
    }
  }
}

TEST(StatusTexts, CaptionAndFieldsFollowTheJobAndTheAnalysisType) {
  test::ScriptedUi ui;
  vesint.serviceability = 0;
  set_zelk_status("kN m", "JOB1", "Culvert under Main Road", "2.101");
  EXPECT_EQ(ui.window_caption, "VESKARO Version 2.101 : JOB1");
  EXPECT_EQ(ui.status_fields[3], "kN m ");
  EXPECT_EQ(ui.status_fields[4], "Culvert under Main Road");
  EXPECT_EQ(ui.status_fields[5], "Ultimate");
  // An empty file base still gives the whole fixed part of the caption.
  set_zelk_status("kN m", "", "", "2.1");
  EXPECT_EQ(ui.window_caption, "VESKARO Version 2.1   : ");

  vesint.serviceability = 1;
  set_analysis_status();
  EXPECT_EQ(ui.status_fields[5], "Service ");
  set_solution_status("FORMING STIFFNESS MATRIX", 7);
  EXPECT_EQ(ui.status_fields[4], "FORMING");
  set_solution_status("nothing", -3);
  EXPECT_EQ(ui.status_fields[4], "FORMING");
  vesint.serviceability = 0;
}

TEST(TextWindows, TheListingViewerNeedsItsFile) {
  test::TempDir dir;
  test::ScriptedUi ui;
  template_module.viewer_window = 0;
  scrollmessage("Listing", "VESKTEMP.OUT");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, "info");
  EXPECT_EQ(ui.messages[0].caption, "Could not find file");
  EXPECT_EQ(ui.messages[0].text, "VESKTEMP.OUT");
  EXPECT_EQ(template_module.viewer_window, 0u);

  dir.write("VESKTEMP.OUT", "listing\n");
  scrollmessage("Listing", "VESKTEMP.OUT");
  const std::uint32_t first = template_module.viewer_window;
  EXPECT_NE(first, 0u);
  // A second listing replaces the first viewer.
  scrollmessage("Listing", "VESKTEMP.OUT");
  EXPECT_NE(template_module.viewer_window, first);
  destroyscroll();
  EXPECT_EQ(template_module.viewer_window, 0u);
  destroyscroll();  // nothing open: nothing happens
  EXPECT_EQ(template_module.viewer_window, 0u);
}

TEST(SystemServices, CurrentDirectoryAndPictureFile) {
  test::TempDir dir;
  test::ScriptedUi ui;
  Ftext<255> here("unchanged");
  getcurrentdirectory(here);
  EXPECT_EQ(std::string(here.rtrim()), dir.path().string());
  int ok = 1;
  clipboard_diagram("main.bmp", ok);  // no window: nothing written
  EXPECT_EQ(ok, 0);
}

}  // namespace
}  // namespace vk
