#include <gtest/gtest.h>

#include "job/prompts.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

struct RealCase {
  const char* answer;
  float vmin, vmax;
  int err;
  float value;          // value afterwards (starts at -7)
  const char* message;  // "" for none
};

TEST(Gprom2, ReadsChecksAndReports) {
  const RealCase cases[] = {
      {"5", 0, 5, 0, 5, ""},
      {"  2.5 , 9", 0, 5, 0, 2.5f, ""},  // first value taken
      {"abc", 0, 5, 1, -7, "Invalid typing\nFill depth (m): \"abc\" is not a number"},
      {"", 0, 5, 1, -7, "Invalid typing\nFill depth (m): no number was typed"},
      {"nan", -1e30f, 1e30f, 1, -7, "Invalid typing\nFill depth (m): \"nan\" is not a number"},
      {"inf", -1e30f, 1e30f, 1, -7, "Invalid typing\nFill depth (m): \"inf\" is not a number"},
      {"1,5", 0, 5, 1, -7, "Invalid typing\nFill depth (m): \"1,5\" is not a number"},  // decimal comma
      {"1e400", 0, 5, 1, -7, "Invalid typing\nFill depth (m): \"1e400\" is not a number"},
      {"5.01", 0, 5, 1, -7, "Range allowed is 0 to 5 m"},
      {"1e20", 0, 1000, 1, -7, "Range allowed is 0 to 1000 m"},
      // Bounds that no float holds exactly: the decimal typed is within.
      {"0.1", 0.1f, 3, 0, 0.1f, ""},
      {"0.3", 0.3f, 1, 0, 0.3f, ""},
      {"0.0999", 0.1f, 3, 1, -7, "Range allowed is 0.1 to 3 m"},
      {"1.0000001", 0.1f, 1, 1, -7, "Range allowed is 0.1 to 1 m"},
      {"1e39", 0, 1e38f, 1, -7, "Range allowed is 0 to 1E+38 m"},  // beyond any float
      {"0.4", 0.1f, 0.4f, 0, 0.4f, ""},
  };
  for (const auto& c : cases) {
    test::ScriptedUi ui;
    Ftext<45> prompts[2] = {"Fill depth (m)", "OK"};
    Ftext<45> answers[2] = {c.answer, ""};
    float v = -7;
    int err = -1;
    gprom2(prompts, answers, 1, v, c.vmin, c.vmax, err);
    EXPECT_EQ(err, c.err) << c.answer;
    EXPECT_EQ(v, c.value) << c.answer;
    if (*c.message) {
      ASSERT_EQ(ui.messages.size(), 1u) << c.answer;
      EXPECT_EQ(ui.messages[0].caption, Ftext<45>("Fill depth (m)").str());
      EXPECT_EQ(ui.messages[0].text, c.message);
    } else {
      EXPECT_TRUE(ui.messages.empty()) << c.answer;
    }
  }
}

TEST(Gprom1, RoundsHalvesAwayAndChecksIntegerRange) {
  struct Case {
    const char* answer;
    int err, value;
    const char* message;
  } cases[] = {
      {"2.6", 0, 3, ""},
      {"2.5", 0, 3, ""},
      {"-2.5", 0, -3, ""},
      {"150", 1, -7, "Range allowed is -10 to 100"},
      {"1e20", 1, -7, "Range allowed is -10 to 100"},
      {"x", 1, -7, "Invalid typing\nCount: \"x\" is not a number"},
  };
  for (const auto& c : cases) {
    test::ScriptedUi ui;
    Ftext<45> prompts[1] = {"Count"};
    Ftext<45> answers[1] = {c.answer};
    int v = -7, err = -1;
    gprom1(prompts, answers, 1, v, -10, 100, err);
    EXPECT_EQ(err, c.err) << c.answer;
    EXPECT_EQ(v, c.value) << c.answer;
    if (*c.message) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text, c.message);
    }
  }
}

TEST(Caprom, WideRowsUseTheirFirst45Characters) {
  test::ScriptedUi ui;
  Ftext<85> prompts[1] = {"Wide prompt"};
  Ftext<85> answers[1];
  answers[0].at1(46) = '1';  // beyond column 45: not read
  answers[0].at1(47) = '2';
  float v = 1;
  int err = 0;
  caprom2(prompts, answers, 1, v, 0, 100, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(ui.messages.at(0).text, "Invalid typing\nWide prompt: no number was typed");
  answers[0] = "12";
  int iv = 0;
  caprom1(prompts, answers, 1, iv, 0, 100, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(iv, 12);
}

TEST(Gprom3, CaptionFromArgument) {
  test::ScriptedUi ui;
  float v = 4;
  int err = 0;
  gprom3("Cover (mm)", "abc", 0, v, 0, 100, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(v, 4);
  EXPECT_EQ(ui.messages.at(0).caption, Ftext<45>("Cover (mm)").str());
  gprom3w(Ftext<85>("Wide"), Ftext<85>("30"), 0, v, 0, 100, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(v, 30);
}

}  // namespace
}  // namespace vk
