// The paste routines' items, the colour codes and the dialog offset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/text.hpp"
#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/paste.hpp"
#include "dialogs/tables.hpp"
#include "job/small_panels.hpp"
#include "shell/template_module.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

// Checks what the paste routines leave in the shared panel tables: a row's label, value and type
// go to `panels` and its place and width to `panel`, while the routines ending in w use `panelsw`
// and `panelw`. These are globals, so the fixture blanks them before a test and no row carries
// over from the one before. The plain tests after it cover row presets, colour codes and the
// dialog offset, and run small dialogs against a scripted UI.
class Paste : public ::testing::Test {
 protected:
  void SetUp() override {
    cadgetst3(panels.label.data(), 300);
    cadgetst3(panels.value.data(), 300);
    cadgetst3(panels.type.data(), 300);
    cadgetst3w(panelsw.label.data(), 300);
    cadgetst3w(panelsw.value.data(), 300);
    cadgetst3w(panelsw.type.data(), 300);
    panel = PanelGeometry{};
    panelw = PanelGeometry{};
  }
};

TEST_F(Paste, WidthsRoundHalvesAwayInFourByteReals) {
  struct Case {
    int chars, field, text;
  };
  // (n + 1) x 3.71 + 2 (+ 7 at 30) and (n + 1) x 3.8: 11 x 3.71 = 40.81,
  // 31 x 3.71 = 115.01, 50 x 3.71 = 185.5 (rounds up), 11 x 3.8 = 41.8.
  for (const Case c : {Case{10, 43, 42}, Case{30, 122, 118}, Case{49, 188, 190}, Case{0, 6, 4}}) {
    pastechar(1, 2, "Name", 4, "abc", c.chars, 1);
    paneltext(1, 2, "Note", 4, 2);
    // At 30 characters the 7 takes the place of the 2: 115.01 + 7 = 122.01, so 122. At 49 the sum
    // is 185.5 + 2 = 187.5, which must go up to 188.
    EXPECT_EQ(panel.width(1), c.field) << c.chars;
    paneltext(1, 2, std::string(static_cast<std::size_t>(c.chars), 'x'), c.chars, 2);
    EXPECT_EQ(panel.width(2), c.text) << c.chars;
  }
}

TEST_F(Paste, ItemsTheRoutinesWrite) {
  panels.label(1) = "123456789";
  pastechar(7, 8, "Job", 3, "abcdef", 4, 1);
  // Exactly n characters of the label; the rest of the field kept.
  EXPECT_EQ(panels.label(1), "Job456789");
  EXPECT_EQ(panels.value(1), "abcd");
  EXPECT_EQ(panels.type(1), "1");
  EXPECT_EQ(panel.x(1), 7);
  EXPECT_EQ(panel.y(1), 8);

  pastereal(5, 6, "Depth", 5, 1.5f, 2, 34);
  pastereals(5, 6, "Depth", 5, 1.5f, 3, 34);
  pasteint(5, 6, "Count", 5, 12, 4, 30);
  pasteints(5, 6, "Count", 5, 12, 5, 30);
  Ftext<45> real, integer;
  real2string(1.5f, real);
  integer2string(12, integer);
  EXPECT_EQ(panels.value(2), real);
  EXPECT_EQ(panels.type(2), "1");
  EXPECT_EQ(panels.type(3), "13");
  EXPECT_EQ(panels.value(4), integer);
  EXPECT_EQ(panels.type(5), "13");
  EXPECT_EQ(panel.width(5), 30);

  // The number goes into both label and value, and stands one unit right of the x passed: 10
  // becomes 11.
  realtext(10, 11, 2.5f, 6, 40);
  real2string(2.5f, real);
  EXPECT_EQ(panel.x(6), 11);
  EXPECT_EQ(panels.label(6), real);
  EXPECT_EQ(panels.value(6), real);
  EXPECT_EQ(panels.type(6), "7");

  pasteradio(10, 12, "Left", 4, 7, 50);
  EXPECT_EQ(panel.x(7), 12);
  EXPECT_EQ(panels.type(7), "17");
  EXPECT_TRUE(panels.value(7).is_blank());
  pastegroup(10, 12, "Side", 4, 8, 90);
  EXPECT_EQ(panels.type(8), "18");

  // The value field of a frame carries its height: 40 is right-aligned in three places, while 1200
  // needs four and is written in full.
  pasteframe(5, 5, "Box", 3, 9, 100, 40);
  EXPECT_EQ(panels.value(9).sub(1, 3), " 40");
  EXPECT_EQ(panels.type(9), "16");
  pasteframe(5, 5, "Box", 3, 10, 100, 1200);
  EXPECT_EQ(panels.value(10), "1200");

  addbutton(5, 5, "OK", 2, "12", 11, 60);
  EXPECT_EQ(panels.type(11), "12");
  addbutton(5, 5, "Go", 2, "2", 12, 70);
  EXPECT_EQ(panels.type(12), "2");
  addbuttonw(5, 5, "Go", 2, "  ", 12, 70);
  EXPECT_TRUE(panelsw.type(12).is_blank());
  EXPECT_EQ(panelw.width(12), 70);
}

TEST_F(Paste, ARadioButtonStandsTwoFurtherRightOnceMore) {
  // The shift is made twice: pasteradio turns 10 into 12 and the layout turns 12 into 14, so a
  // change to either moves the button.
  pasteradio(10, 12, "Left", 4, 1, 50);
  EXPECT_EQ(panel.x(1), 12);
  const std::vector<std::string> label{panels.label(1).str()}, value{panels.value(1).str()}, type{panels.type(1).str()};
  const std::vector<int> x{panel.x(1)}, y{panel.y(1)}, width{panel.width(1)};
  const PanelLayout lay = position_panel_layout(label, value, type, x, y, width, 1, 45, 200);
  ASSERT_EQ(lay.items.size(), 1u);
  EXPECT_EQ(lay.items[0].kind, 11);
  EXPECT_EQ(lay.items[0].x, 14);
  EXPECT_EQ(lay.items[0].width, 50);
}

TEST_F(Paste, TicksAreSetAndNeverCleared) {
  panels.value(1) = "1";
  // A state of 0 writes nothing, so the old "1" stays; the value must be blanked first to show an
  // empty box.
  pastedirec(5, 5, "On", 2, 0, 1);
  EXPECT_EQ(panels.value(1), "1");
  // State 2 ticks the box here, whereas pastecheck below leaves it blank for 2 and ticks it for 1.
  pastedirec(5, 5, "On", 2, 2, 2);
  EXPECT_EQ(panels.value(2), "1");
  pastecheck(5, 5, "On", 2, 2, 3, 80);
  EXPECT_TRUE(panels.value(3).is_blank());
  pastecheck(5, 5, "On", 2, 1, 4, 80);
  EXPECT_EQ(panels.value(4), "1");
  EXPECT_EQ(panels.type(4), "4");
  EXPECT_EQ(idirecdec(4), 1);
  EXPECT_EQ(idirecdec(3), 0);
  panels.value(5) = " 1";
  EXPECT_EQ(idirecdec(5), 0);
}

TEST_F(Paste, TickedRealsAndTheirReading) {
  // Pair n takes rows 2n - 1 and 2n: pair 2 has its tick box in row 3 and its number in row 4.
  // Reading it back needs the same n.
  localdreal(2, "Fill", 1, 12.5f, 40);
  EXPECT_EQ(panel.x(3), 44);
  EXPECT_EQ(panel.width(3), 100);
  EXPECT_EQ(panels.type(3), "4");
  EXPECT_EQ(panels.value(3), "1");
  EXPECT_EQ(panel.x(4), 5);
  EXPECT_EQ(panel.y(4), 40);
  EXPECT_EQ(panel.width(4), 34);
  EXPECT_EQ(panels.label(4), "~");

  test::ScriptedUi ui;
  struct Case {
    const char* text;
    float value;
    int error;
  };
  // The error flag is set on a bad value and never cleared by a good one.
  int error = 0;
  // A refused text leaves the caller's value alone, so "abc" and "1500" both keep 250. The 7 is
  // accepted, yet the flag stays 1 from the cases before it; a caller can read several fields and
  // test the flag once.
  for (const Case c : {Case{"250", 250.0f, 0}, Case{"abc", 250.0f, 1}, Case{"1500", 250.0f, 1}, Case{"7", 7.0f, 1}}) {
    panels.value(4) = c.text;
    int ticked = 0;
    float value = 250.0f;
    unlocaldreal(2, ticked, value, error);
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  ASSERT_EQ(ui.errors().size(), 2u);
  EXPECT_EQ(ui.errors()[0], "Invalid typing\nFill: \"abc\" is not a number");

  localdrealw(1, "Wide", 0, 3.0f, 10);
  panelsw.value(2) = "8";
  // `ticked` starts at 5 so that a 0 must come from the call. The number is read even with the box
  // unticked.
  int ticked = 5, werror = 0;
  float value = 0;
  unlocaldrealw(1, ticked, value, werror);
  EXPECT_EQ(ticked, 0);
  EXPECT_EQ(value, 8.0f);
  EXPECT_EQ(werror, 0);
}

TEST(Tables, PresetsOfTheRowTable) {
  Ftext<45> rows[12];
  cadgetst4(rows, 12, "34");
  for (const auto& r : rows) EXPECT_EQ(r.view(), "3" + std::string(44, ' '));
  cadgetst3(rows, 12);
  for (const auto& r : rows) EXPECT_TRUE(r.is_blank());
}

TEST(RailError, ShowsItsBox) {
  test::ScriptedUi ui;
  railerror();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Invalid selection");
  EXPECT_EQ(ui.messages[0].text, "This load case not valid for railway design");
}

TEST(ColourCodes, DigitsToIntensities) {
  template_module.dialog_text_colour = 0x00AB12CD;
  struct Case {
    const char* code;
    std::uint32_t colour;
  };
  // The digits are red, green and blue, red in the lowest byte: 0 gives 00, 1 gives 7F, 2 and
  // above give FF, so "390" becomes 0x00FFFF. "999" and a blank or empty code give the dialog text
  // colour, and a fourth character is ignored.
  for (const Case c : {Case{"000", 0}, Case{"200", 0x0000FF}, Case{"111", 0x7F7F7F}, Case{"020", 0x00FF00},
                       Case{"002", 0xFF0000}, Case{"999", 0xAB12CD}, Case{"   ", 0xAB12CD}, Case{"", 0xAB12CD},
                       Case{"a12", 0}, Case{"2 0", 0}, Case{"390", 0x00FFFF}, Case{"2001", 0x0000FF}}) {
    EXPECT_EQ(igetstandardcolour(c.code), c.colour) << c.code;
  }
  template_module.dialog_text_colour = 0;
}

TEST(DialogOffset, CentresByTheScale) {
  const float saved = template_module.dialog_scale;
  struct Case {
    float factor;
    int width;
    double offset;
  };
  // 0.5 - W x factor / 84800.
  for (const Case c : {Case{87, 200, 0.5 - 200.0 * 87 / 84800}, Case{67, 140, 0.5 - 140.0 * 67 / 84800},
                       Case{134, 300, 0.5 - 300.0 * 134 / 84800}, Case{108, 0, 0.5}}) {
    // The constant is 1 / 84800 to float precision; 200 x 87 / 84800 = 0.2052, which leaves an
    // offset of 0.2948.
    template_module.dialog_scale = c.factor * 1.1792453e-05f;
    EXPECT_NEAR(dialogoffset(c.width), c.offset, 1e-6) << c.factor << " " << c.width;
  }
  template_module.dialog_scale = 87 * 1.1792453e-05f;
  EXPECT_NEAR(dialogoffset(200), 0.2948, 5e-5);
  template_module.dialog_scale = saved;
}

TEST(DialogFourOptions, AnswersAndTheClosedDialog) {
  const std::vector<std::string> options = {"One", "Two", "Three", "Four"};
  struct Case {
    int toolkit, choice;
  };
  // Item ids count from 1025, so 1026 is the second option. Id 1, the toolkit's OK, answers 4, and
  // id 2, its Cancel, answers 0.
  for (const Case c : {Case{1, 4}, Case{1026, 2}, Case{1025, 1}, Case{2, 0}}) {
    test::ScriptedUi ui;
    ui.items(c.toolkit);
    EXPECT_EQ(dialog4option(options, ui), c.choice) << c.toolkit;
    const ItemDialogCall& d = ui.item_dialogs.at(0);
    EXPECT_EQ(d.title, "Select one of the options below");
    EXPECT_EQ(d.width, 140);
    EXPECT_EQ(d.y, 15);
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.item_gap, 8);
    ASSERT_EQ(d.items.size(), 4u);
    EXPECT_EQ(d.items[2].text, "Three");
    EXPECT_EQ(d.items[2].x, 5);
    EXPECT_FALSE(d.items[2].y.has_value());
    EXPECT_EQ(d.items[2].width, 130);
  }
}

}  // namespace
}  // namespace vk
