// The small panels on the row table: single values entered until they are
// in range, an array of reals edited, the paged pickers; and a command-line
// run that meets a panel only a person could answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.hpp"
#include "dialogs/tables.hpp"
#include "job/small_panels.hpp"
#include "platform/ui_port.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

TEST(SmallPanels, AnIntegerOutOfRangeIsAskedAgain) {
  test::ScriptedUi ui;
  ui.panel(2, {{1, "150"}});
  ui.panel(2, {{1, "50"}});
  int value = 7;
  entersinglei("Count of bars", 5, value, 1, 100);
  EXPECT_EQ(value, 50);
  ASSERT_EQ(ui.panels.size(), 2u);
  const PanelCall& p = ui.panels[0];
  EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Enter new value ");
  EXPECT_EQ(p.prompts[0], "Count");
  EXPECT_EQ(p.values[0], "7");
  EXPECT_EQ(p.types[0], "1");
  EXPECT_EQ(p.prompts[1], "OK");
  EXPECT_EQ(p.types[1], "12");
  EXPECT_EQ(ui.errors(), std::vector<std::string>{"Range allowed is 1 to 100"});
  EXPECT_TRUE(ui.script_done());
}

TEST(SmallPanels, RealsAndTexts) {
  test::ScriptedUi ui;
  ui.panel(2, {{1, "x"}});
  ui.panel(2, {{1, "2.5"}});
  float value = 1.0f;
  entersingler("Depth", 5, value, 0.0f, 10.0f);
  EXPECT_EQ(value, 2.5f);
  EXPECT_EQ(ui.errors(), std::vector<std::string>{"Invalid typing\nDepth: \"x\" is not a number"});

  ui.panel(2, {{1, "new name"}});
  Ftext<45> text("old");
  entersinglet("Name", 4, text);
  EXPECT_EQ(text, "new name");
  EXPECT_EQ(ui.panels.back().types[0], "10");
  EXPECT_EQ(ui.panels.back().title.substr(0, 16), "Enter new data  ");

  ui.panel(2, {{1, std::string(80, 'w') + "tail"}});
  Ftext<80> wide("old");
  entersingletw("Name", 4, wide);
  EXPECT_EQ(wide, std::string(80, 'w'));
  EXPECT_EQ(ui.panels.back().kind, PanelCall::Kind::wide);
}

TEST(SmallPanels, ArrayPromptsAndTheRepeatAfterARangeError) {
  test::ScriptedUi ui;
  ui.panel(4, {{2, "2000000"}});
  ui.panel(4, {{2, "5"}});
  float values[3] = {1.0f, 2.0f, 3.0f};
  editcarray(Ftext<85>("Axle loads"), values, 3, Ftext<7>("Axle"), 6);
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_EQ(values[1], 5.0f);
  EXPECT_EQ(values[2], 3.0f);
  ASSERT_EQ(ui.panels.size(), 2u);
  const PanelCall& p = ui.panels[0];
  // The row number right-justified in columns 6 to 8.
  EXPECT_EQ(p.prompts[0], "Axle   1");
  EXPECT_EQ(p.prompts[2], "Axle   3");
  EXPECT_EQ(p.prompts[3], "OK");
  EXPECT_EQ(p.types[3], "12");
  EXPECT_EQ(p.n, 4);
  EXPECT_EQ(p.title.substr(0, static_cast<std::size_t>(p.title_length)), "Axle loads");
  EXPECT_EQ(ui.errors().size(), 1u);
  // The second showing starts from the values read so far.
  EXPECT_EQ(ui.panels[1].values[1], "2.");
}

TEST(SmallPanels, MoreValuesThanTheTableHoldsAreRefused) {
  test::ScriptedUi ui;
  std::vector<float> values(23, 1.0f);
  editcarray(Ftext<85>("Loads"), values.data(), 23, Ftext<7>("Load"), 6);
  EXPECT_TRUE(ui.panels.empty());
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("23"), std::string::npos);
}

std::vector<Ftext<45>> names(int n) {
  std::vector<Ftext<45>> out;
  for (int k = 1; k <= n; ++k) out.emplace_back("Name " + std::to_string(k));
  return out;
}

TEST(SmallPanels, PickerPagesOfTwenty) {
  test::ScriptedUi ui;
  const auto list = names(25);
  ui.panel(22);              // Next
  ui.panel(21);              // Previous
  ui.panel(22);              // Next
  ui.panel(23, {{2, "1"}});  // item 24, OK
  int current = 3;
  tabgetoption(current, 25, list.data(), Ftext<45>("Pick one"));
  EXPECT_EQ(current, 24);
  ASSERT_EQ(ui.panels.size(), 4u);
  // More than 20 items: the first page starts at the current item.
  EXPECT_EQ(ui.panels[0].prompts[0], "Name 3");
  EXPECT_EQ(ui.panels[0].values[0], "1");
  EXPECT_EQ(ui.panels[0].types[0], "5");
  EXPECT_EQ(ui.panels[0].prompts[20], "Previous");
  EXPECT_EQ(ui.panels[0].prompts[21], "Next");
  EXPECT_EQ(ui.panels[0].prompts[22], "OK");
  EXPECT_EQ(ui.panels[0].types[22], "2");
  EXPECT_EQ(ui.panels[0].title, "Pick one" + std::string(37, ' '));
  EXPECT_EQ(ui.panels[0].kind, PanelCall::Kind::option_menu);
  // Next: 20 further; at the end no Next.
  EXPECT_EQ(ui.panels[1].prompts[0], "Name 23");
  EXPECT_EQ(ui.panels[1].prompts[3], "");
  EXPECT_EQ(ui.panels[1].prompts[21], "");
  EXPECT_EQ(ui.panels[2].prompts[0], "Name 3");
}

TEST(SmallPanels, PickerPagesOfTenNumbered) {
  test::ScriptedUi ui;
  const auto list = names(12);
  ui.panel(12);              // Next
  ui.panel(13, {{2, "1"}});  // item 12, OK
  int current = 1;
  cadgetoption(current, 12, list.data(), Ftext<45>("Pick"), 0);
  EXPECT_EQ(current, 12);
  EXPECT_EQ(ui.panels[0].prompts[0], " 1. Name 1");
  EXPECT_EQ(ui.panels[0].prompts[10], "");  // no Previous on the first page
  EXPECT_EQ(ui.panels[0].prompts[11], "Next");
  EXPECT_EQ(ui.panels[1].prompts[0], "11. Name 11");
  EXPECT_EQ(ui.panels[1].prompts[10], "Previous");
  EXPECT_EQ(ui.panels[1].prompts[12], "OK");

  // Fewer than 10 items start at item 1; a current item past the list is
  // brought back to its last.
  ui.panel(13);
  current = 40;
  cadgetoption(current, 5, list.data(), Ftext<45>("Pick"), 3);
  EXPECT_EQ(current, 5);
  EXPECT_EQ(ui.panels.back().prompts[0], " 4. Name 1");
  EXPECT_EQ(ui.panels.back().values[4], "1");
  ui.panel(23);
  current = 0;
  const auto long_list = names(25);  // the picker reads every one of its 25 names
  tabgetoption(current, 25, long_list.data(), Ftext<45>("Pick"));
  EXPECT_EQ(current, 1);
  EXPECT_EQ(ui.panels.back().prompts[0], "Name 1");
}

TEST(HeadlessPanels, AnswerClosedAndStopAPanelThatWouldSpin) {
  HeadlessUi& h = headless_ui();
  h.echo = false;
  // In range: shown once, closed, the value kept.
  int value = 50;
  entersinglei("Count", 5, value, 1, 100);
  EXPECT_EQ(value, 50);
  // Out of range: closing changes nothing, so the run stops.
  value = 150;
  try {
    entersinglei("Count", 5, value, 1, 100);
    FAIL() << "the panel was shown for ever";
  } catch (const NeedsPerson& e) {
    EXPECT_STREQ(e.what(), "panel \"Enter new value\" needs an answer that only a person can give");
  }
  EXPECT_EQ(value, 150);
  // Item dialogs and menus answer closed.
  ItemDialogCall d;
  d.title = "Items";
  d.items.resize(1);
  d.items[0].value_text = "kept";
  EXPECT_EQ(h.item_dialog(d), 2);
  EXPECT_EQ(d.items[0].value_text, "kept");
  EXPECT_EQ(h.pop_menu({1, 2}, {"a", "b"}, 1), 0);
}

}  // namespace
}  // namespace vk
