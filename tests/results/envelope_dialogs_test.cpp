// The envelope choosers on the scripted port: where their items stand for
// ranges of 30 and 70, what each button does, and which selections OK and
// Cancel leave in the job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/job.hpp"
#include "results/envelope_dialogs.hpp"
#include "results/envelope_preselect.hpp"
#include "results/envelopes.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

using test::ScriptedUi;

// Automatic ids: 1024 + the item's position.
int id(int position) { return 1024 + position; }

std::string at(const DialogItem& it) {
  return std::to_string(it.x.value_or(-1)) + "," + std::to_string(it.y.value_or(-1)) + " w" +
         std::to_string(it.width.value_or(-1));
}

class EnvelopeDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_system_file();
    vesint = Vesint{};
    for (int e = 1; e <= 100; ++e) zelkgenstr.envelope_name(e) = "Envelope number " + std::to_string(e);
    // Service sets: set 2 lists 1 and 3 (envelopes 71 and 73).
    dir.write("kind4/envelope_preselect_service_highway.def",
              "Service sets\n 3\nFirst service set\n2,4,\nSecond service set\n1,3,\nThird service set\n30,\n");
    dir.write("kind4/envelope_preselect_ultimate_highway.def",
              "Ultimate sets\n 2\nFirst ultimate set\n5,70,\nSecond ultimate set\n1,\n");
  }
  const Ftext<80>* ultimate() const { return &zelkgenstr.envelope_name(1); }
  const Ftext<80>* service() const { return &zelkgenstr.envelope_name(71); }
  static int selection(int set, int m) { return vesint.envelope_set.flag(set, m); }
  test::TempDir dir;
};

TEST_F(EnvelopeDialogs, OneOfNPlacesItsItemsByColumns) {
  struct Case {
    int n;
    int width;
    std::vector<std::string> places;  // item 1, 25, 26, n, then Select and Open default set
  };
  const Case cases[] = {
      {30, 390, {"5,5 w180", "5,197 w180", "190,5 w180", "190,37 w180", "190,50 w30", "190,65 w65"}},
      // Three columns packed to fit 1024 pixels: 149 units apart.
      {70, 453, {"5,5 w147", "5,197 w147", "154,5 w147", "303,157 w147", "303,170 w28", "303,185 w65"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const ItemDialogCall d = envelope_sel_dialog(ultimate(), c.n, 7, "in the results");
    ASSERT_EQ(d.items.size(), static_cast<std::size_t>(c.n + 6));
    const auto item = [&](int p) { return d.items[static_cast<std::size_t>(p - 1)]; };
    EXPECT_EQ(at(item(1)), c.places[0]);
    EXPECT_EQ(at(item(25)), c.places[1]);
    EXPECT_EQ(at(item(26)), c.places[2]);
    EXPECT_EQ(at(item(c.n)), c.places[3]);
    EXPECT_EQ(at(item(c.n + 1)), c.places[4]);
    EXPECT_EQ(at(item(c.n + 5)), c.places[5]);
    EXPECT_EQ(item(c.n + 3).text, "Envelope ALL");
    EXPECT_EQ(item(c.n + 6).text, "Save as default set");
    EXPECT_EQ(item(7).state, 1);
    EXPECT_EQ(item(8).state, 0);
    EXPECT_EQ(item(7).kind, 11);
    EXPECT_EQ(item(7).font, DialogItem::Font::arial8);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.y, 15);
    EXPECT_EQ(d.title, "Select an envelope to include in the results");
  }
}

TEST_F(EnvelopeDialogs, OneOfNAnswers) {
  ScriptedUi ui;
  struct Case {
    int answer;
    int choice;
  };
  // The six buttons in order; closing, Escape and Enter are Cancel.
  const Case cases[] = {{id(31), 1}, {id(32), 2}, {id(33), 3}, {id(34), 4}, {id(35), 5},
                        {id(36), 6}, {2, 4},      {1, 4}};
  for (const Case& c : cases) {
    int position = 4, choice = 0;
    ui.items(c.answer, {{12, "1"}, {4, "0"}});
    envelope_sel(service(), 30, position, choice, "in the Crack Width check");
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(position, 12);
  }
  // No radio button set keeps the position.
  int position = 4, choice = 0;
  ui.items(id(31), {{4, "0"}});
  envelope_sel(service(), 30, position, choice, "x");
  EXPECT_EQ(position, 4);
}

TEST_F(EnvelopeDialogs, CheckListPlacesItsItems) {
  Array1<int, 70> flags;
  flags(2) = 1;
  const std::vector<Ftext<80>> sets = {"Set one", "Set two", "Set three"};
  struct Case {
    int n;
    std::vector<std::string> places;  // Clear, frame, caption, marker, set 1, set 3, Help, Help line
  };
  const Case cases[] = {
      // 25 a column for 30: the last column at 190, its last row at 45.
      {30, {"190,245 w30", "190,90 w160", "193,87 w90", "192,119 w10", "202,105 w138", "202,131 w138",
            "252,149 w38", "190,170 w160"}},
      // 30 a column for 70: the third column at 303 holds 61-70, the
      // sets' panel 145 units wide to keep within the screen.
      {70, {"303,295 w28", "303,140 w145", "306,137 w90", "305,169 w10", "315,155 w123", "315,181 w123",
            "365,199 w38", "303,220 w145"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const ItemDialogCall d = envelope_sel_all_all_dialog(ultimate(), c.n, flags, sets, 2, 1, "Title");
    const auto item = [&](int p) { return d.items[static_cast<std::size_t>(p - 1)]; };
    const int n = c.n;
    ASSERT_EQ(d.items.size(), static_cast<std::size_t>(n + 4 + 3 + 3 + 3));
    EXPECT_EQ(at(item(n + 1)), c.places[0]);
    EXPECT_EQ(item(n + 3).text, "OK");
    EXPECT_EQ(at(item(n + 5)), c.places[1]);
    EXPECT_EQ(item(n + 5).kind, 21);
    EXPECT_EQ(item(n + 5).height, 13 * 6);
    EXPECT_EQ(at(item(n + 6)), c.places[2]);
    EXPECT_EQ(item(n + 6).font, DialogItem::Font::arial10_bold);
    // The red ">>" beside the marked set (2).
    EXPECT_EQ(at(item(n + 7)), c.places[3]);
    EXPECT_EQ(item(n + 7).text, ">>");
    EXPECT_EQ(item(n + 7).text_colour, 0x0000FFu);
    EXPECT_EQ(item(n + 7).font, DialogItem::Font::arial12_bold);
    EXPECT_EQ(at(item(n + 8)), c.places[4]);
    EXPECT_EQ(at(item(n + 10)), c.places[5]);
    // The marked set's button has the border and the focus.
    EXPECT_EQ(item(n + 9).flags, 0x400000u | 0x20000000u);
    EXPECT_EQ(item(n + 8).flags, 0u);
    EXPECT_EQ(at(item(n + 11)), c.places[6]);
    EXPECT_EQ(item(n + 11).text, "Help");
    EXPECT_EQ(at(item(n + 12)), c.places[7]);
    EXPECT_EQ(item(n + 13).text, "User/Rail vehicle has been analysed with 0.5DLA");
    EXPECT_EQ(item(n + 13).text_colour, 0x0000FFu);
    EXPECT_EQ(item(2).state, 1);
    EXPECT_EQ(item(3).state, 0);
    EXPECT_EQ(d.width, n <= 30 ? 390 : 453);
    EXPECT_EQ(d.title, "Title");
  }
  // Without the note flag there is no note.
  EXPECT_EQ(envelope_sel_all_all_dialog(service(), 30, flags, sets, 1, 0, "T").items.size(), 30u + 12u);
}

TEST_F(EnvelopeDialogs, ClearAndIncludeAllShowTheListAgain) {
  ScriptedUi ui;
  Array1<int, 70> flags;
  flags(3) = 1;
  int choice = 9;
  const int n = 30;
  ui.items(id(n + 2));            // Include all
  ui.items(id(n + 1), {{5, "1"}});  // Clear (a tick made before it goes too)
  ui.items(id(n + 3), {{4, "1"}});  // OK
  envelope_sel_all_all(service(), n, choice, flags, {}, 1, 0, "T");
  EXPECT_EQ(choice, 1);
  ASSERT_EQ(ui.item_dialogs.size(), 3u);
  EXPECT_EQ(ui.item_dialogs[1].items[29].state, 1);  // all ticked
  EXPECT_EQ(ui.item_dialogs[2].items[2].state, 0);   // none ticked
  for (int m = 1; m <= n; ++m) EXPECT_EQ(flags(m), m == 4 ? 1 : 0) << m;
  // Without sets: no marker and no set buttons; Help follows the frame's
  // caption.
  EXPECT_EQ(ui.item_dialogs[0].items[static_cast<std::size_t>(n + 6)].text, "Help");
  struct Case {
    int answer;
    int choice;
  };
  for (const Case& c : {Case{id(n + 4), 0}, Case{2, -1}, Case{id(n + 7), 2}}) {
    ScriptedUi again;
    again.items(c.answer);
    envelope_sel_all_all(service(), n, choice, flags, {}, 1, 0, "T");
    EXPECT_EQ(choice, c.choice);
  }
}

TEST_F(EnvelopeDialogs, SetButtonsReplaceTheTicksAndMoveTheMarker) {
  vesint.serviceability = 1;
  vesint.envelope_set.flag(2, 30) = 1;  // crack width remembers 100 alone
  ScriptedUi ui;
  Array1<int, 70> flags;
  int choice = 0;
  const int n = 30;
  // Sets at items n+8 .. n+10: press set 2 (1,3,), then OK.
  ui.items(id(n + 9));
  ui.items(id(n + 3));
  envelope_sel_all(service(), n, choice, flags, check_crack_width, "Select combinations to include in the Crack Width check");
  EXPECT_EQ(choice, 1);
  ASSERT_EQ(ui.item_dialogs.size(), 2u);
  // Shown first with the kind's own selection and set 2 (the kind) marked.
  EXPECT_EQ(ui.item_dialogs[0].items[29].state, 1);
  EXPECT_EQ(ui.item_dialogs[0].items[static_cast<std::size_t>(n + 8)].flags, 0x400000u | 0x20000000u);
  // Then the set's list: envelopes 71 and 73.
  const ItemDialogCall& second = ui.item_dialogs[1];
  for (int m = 1; m <= n; ++m) EXPECT_EQ(second.items[static_cast<std::size_t>(m - 1)].state, m == 1 || m == 3 ? 1 : 0);
  EXPECT_EQ(second.items[static_cast<std::size_t>(n + 6)].y, ui.item_dialogs[0].items[static_cast<std::size_t>(n + 6)].y);
  // OK stored the crack width selection and the most recent service one.
  for (int m = 1; m <= n; ++m) {
    EXPECT_EQ(selection(2, m), m == 1 || m == 3 ? 1 : 0) << m;
    EXPECT_EQ(selection(7, m), m == 1 || m == 3 ? 1 : 0) << m;
  }
}

TEST_F(EnvelopeDialogs, OKStoresAndCancelDoesNot) {
  // Kind -> the set it stores and its size under its analysis type.
  struct Case {
    int kind;
    int serviceability;
    int set;
    int recent;
    int n;
  };
  const Case cases[] = {{check_bending_shear, 0, 1, 6, 70},
                        {check_crack_width, 1, 2, 7, 30},
                        {check_reinforcement_stress, 1, 3, 7, 30},
                        {check_fatigue, 1, 4, 7, 30},
                        {check_crack_control, 1, 5, 7, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    vesint.envelope_set.clear();
    vesint.serviceability = c.serviceability;
    const Ftext<80>* names = c.n == 70 ? ultimate() : service();
    Array1<int, 70> flags;
    int choice = 0;
    ScriptedUi ui;
    ui.items(id(c.n + 4), {{2, "1"}});  // Cancel
    envelope_sel_all(names, c.n, choice, flags, c.kind, "T");
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(selection(c.set, 2), 0);
    ui.items(id(c.n + 3), {{2, "1"}});  // OK
    envelope_sel_all(names, c.n, choice, flags, c.kind, "T");
    EXPECT_EQ(selection(c.set, 2), 1);
    EXPECT_EQ(selection(c.recent, 2), 1);
    // The kind's set is the one marked.
    const std::size_t first_set = static_cast<std::size_t>(c.n + 7);
    const int sets = c.n == 70 ? 2 : 3;
    for (int k = 1; k <= sets; ++k)
      EXPECT_EQ(ui.item_dialogs[0].items[first_set + static_cast<std::size_t>(k - 1)].flags != 0, k == c.kind) << k;
  }
  // Results and reports: only the most recent selection, from the marker
  // given; Cancel stores nothing.
  vesint.envelope_set.clear();
  vesint.serviceability = 0;
  vesint.envelope_set.flag(6, 5) = 1;
  Array1<int, 70> flags;
  int choice = 0;
  ScriptedUi ui;
  ui.items(id(74), {{1, "1"}});
  envelope_sel_allo(ultimate(), 70, choice, flags, 1, "Select combinations to include");
  EXPECT_EQ(selection(6, 1), 0);
  ui.items(id(73), {{1, "1"}});
  envelope_sel_allo(ultimate(), 70, choice, flags, 1, "Select combinations to include");
  EXPECT_EQ(ui.item_dialogs[0].items[4].state, 1);
  EXPECT_EQ(selection(6, 1), 1);
  EXPECT_EQ(selection(6, 5), 1);
  EXPECT_EQ(selection(1, 1), 0);
}

TEST_F(EnvelopeDialogs, AMissingPreselectionFileGivesNoSetButtons) {
  std::filesystem::remove(dir.path() / "kind4/envelope_preselect_service_highway.def");
  vesint.serviceability = 1;
  ScriptedUi ui;
  Array1<int, 70> flags;
  int choice = 0;
  // The frame's items end with Help and its line: OK is at 33 as always.
  ui.items(id(33), {{7, "1"}});
  envelope_sel_all(service(), 30, choice, flags, check_fatigue, "T");
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(selection(4, 7), 1);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("envelope_preselect_service_highway.def"), std::string::npos);
  EXPECT_EQ(ui.messages[0].caption, "envelope_preselect_service_highway.def");
  const std::vector<DialogItem>& items = ui.item_dialogs[0].items;
  EXPECT_EQ(items.size(), 30u + 4u + 2u + 2u);
  EXPECT_EQ(items[36].text, "Help");
}

// A preselection file that is empty or ends before its sets is named at
// the line it lacks (each once named the line before: "line 0" for the
// empty one), and no set is read from it.
TEST_F(EnvelopeDialogs, APreselectionFileEndingEarlyNamesTheLineItLacks) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"", ", line 1: the file is empty"},
      {"Service sets\n 3\nFirst service set\n2,4,\nSecond service set\n", ", line 6: the file ends before set 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    dir.write("kind4/envelope_preselect_service_highway.def", c.text);
    PreselectSets sets;
    EXPECT_FALSE(read_preselect_sets("envelope_preselect_service_highway.def", sets));
    EXPECT_NE(sets.fault.find(std::string("envelope_preselect_service_highway.def") + c.says), std::string::npos)
        << sets.fault;
    EXPECT_TRUE(sets.lists.empty());
  }
}

}  // namespace
}  // namespace vk
