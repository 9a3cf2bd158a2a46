// The panel engines' layouts as data: each case a small row table and the
// items it must make (kind, x, y, width, text), worked out by hand from
// the passes; then the position panel's code table, and the answers and
// copied-back values of both engines and their wrappers under a scripted
// port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "shell/template_module.hpp"
#include "tests/support/scripted_ui.hpp"

namespace vk {
namespace {

// One panel row as text. The type is the row's numeric code written as a string, because the
// layout takes its codes as text columns beside the prompts and values.
struct Row {
  std::string prompt, value, type;
};
// The part of a DialogItem that the layout cases check, in the order kind, x, y, width, text.
// Edits and frames are expected with empty text, since an edit's content travels in value_text
// instead.
struct Expected {
  int kind, x, y, width;
  std::string text;
};

// Turns the rows into one of the parallel columns the engine takes. The pointer to member picks
// the field, so the three columns come from the same loop and stay index for index in step.
std::vector<std::string> column(const std::vector<Row>& rows, std::string Row::*field, int width) {
  std::vector<std::string> out;
  for (const Row& r : rows) {
    std::string s = r.*field;
    // The resize pads a short text with blanks and also cuts a longer one, so the entries of a
    // column come out exactly `width` characters long.
    s.resize(static_cast<std::size_t>(width), ' ');
    out.push_back(s);
  }
  return out;
}

// Lays out a table without any port. The row count is taken from the table itself, and a width of
// 0 is passed on as it is, so the engine's own choice of width can be tested.
PanelLayout lay_out(const std::vector<Row>& rows, int width, int charw = 45) {
  return row_panel_layout(column(rows, &Row::prompt, charw), column(rows, &Row::value, charw),
                          column(rows, &Row::type, charw), static_cast<int>(rows.size()), charw, width);
}

// Writes the items one to a line, so that a failed comparison prints a readable list. A position
// or width the layout left unset shows as -99, which keeps it from passing for a number that was
// worked out. Ids, heights, states, fonts and colours are not part of this text and need checks of
// their own.
std::string shown(const PanelLayout& lay) {
  std::string out;
  for (const DialogItem& it : lay.items)
    out += std::to_string(it.kind) + " " + std::to_string(it.x.value_or(-99)) + "," + std::to_string(it.y.value_or(-99)) +
           " w" + std::to_string(it.width.value_or(-99)) + " \"" + it.text + "\"\n";
  return out;
}

// Must write exactly the same format as the overload for PanelLayout: the tests compare the two
// strings, so a change to one has to be made in the other.
std::string shown(const std::vector<Expected>& items) {
  std::string out;
  for (const Expected& e : items)
    out += std::to_string(e.kind) + " " + std::to_string(e.x) + "," + std::to_string(e.y) + " w" +
           std::to_string(e.width) + " \"" + e.text + "\"\n";
  return out;
}

// The name is printed when the case fails; width is the panel width handed to the layout, from
// which centred and full-width items are worked out.
struct LayoutCase {
  const char* name;
  int width;
  std::vector<Row> rows;
  std::vector<Expected> items;
};

// Kinds: 1 default button, 8 group, 9 button, 11 radio, 12 check, 15 edit,
// 20 static, 21 frame.
const std::vector<LayoutCase>& cases() {
  // Example, "two text entries": A has its prompt at 2 and its edit 12 lower at 14; the line then
  // advances 28, so B stands at 30 and 42, and the OK button at 30 + 28 = 58. The button is 40
  // wide and centred, x = (200 - 40) / 2 = 80; at width 165 the same sum gives 62 in whole
  // numbers. Items are listed in the order the passes make them, which need not be the row order.
  static const std::vector<LayoutCase> c = {
      {"two headings: the second one line lower by one more", 200,
       {{"Head1", "", "54"}, {"Head2", "", "54"}, {"OK", "", "12"}},
       {{20, 5, 2, 190, "Head1"}, {20, 5, 13, 190, "Head2"}, {1, 80, 25, 40, "OK"}}},
      {"one text entry: the line advances 30", 200,
       {{"Name", "abc", "10"}, {"OK", "", "12"}},
       {{20, 5, 2, 160, "Name"}, {15, 5, 14, 190, ""}, {1, 80, 32, 40, "OK"}}},
      {"two text entries: 28 each", 200,
       {{"A", "", "10"}, {"B", "", "10"}, {"OK", "", "12"}},
       {{20, 5, 2, 160, "A"}, {15, 5, 14, 190, ""}, {20, 5, 30, 160, "B"}, {15, 5, 42, 190, ""},
        {1, 80, 58, 40, "OK"}}},
      {"14 then 13: one line, two fields", 200,
       {{"Left", "1", "14"}, {"Right", "2", "13"}, {"OK", "", "12"}},
       {{15, 5, 7, 36, ""}, {20, 46, 7, 160, "Left"}, {15, 100, 7, 36, ""}, {20, 141, 7, 160, "Right"},
        {1, 80, 25, 40, "OK"}}},
      {"a first field of code 1 starts 3 lower; 40 is 40 wide", 200,
       {{"Depth", "1", "1"}, {"Cover", "2", "40"}},
       {{15, 5, 5, 36, ""}, {20, 46, 5, 160, "Depth"}, {15, 5, 17, 40, ""}, {20, 46, 17, 160, "Cover"}}},
      {"three 17 rows: a pair, then one; no OK row: the first is the default", 200,
       {{"A", "", "17"}, {"B", "", "17"}, {"C", "", "17"}},
       {{1, 51, 2, 30, "A"}, {9, 119, 2, 30, "B"}, {9, 51, 15, 30, "C"}}},
      {"12, 1, 54 in table order show as 54, 1, 12", 200,
       {{"OK", "", "12"}, {"Depth", "", "1"}, {"Title", "", "54"}},
       {{20, 5, 2, 190, "Title"}, {15, 5, 14, 36, ""}, {20, 46, 14, 160, "Depth"}, {1, 80, 32, 40, "OK"}}},
      {"OK and Cancel of code 12: centred, 13 apart", 200,
       {{"OK", "", "12"}, {"Cancel", "", "12"}},
       {{1, 80, 2, 40, "OK"}, {9, 80, 15, 40, "Cancel"}}},
      {"no OK row: the first button of pass 20 is the default", 200,
       {{"Yes", "", "2"}, {"No", "", "2"}},
       {{1, 65, 5, 70, "Yes"}, {9, 65, 18, 70, "No"}}},
      {"groups of radio buttons in two columns, the third 2 lower", 200,
       {{"G1", "", "56"}, {"a", "", "55"}, {"b", "", "55"}, {"G2", "", "56"}, {"c", "1", "55"}, {"G3", "", "56"},
        {"d", "", "55"}, {"OK", "", "12"}},
       {{8, 5, 2, 70, "G1"}, {11, 7, 13, 70, "a"}, {11, 7, 24, 70, "b"}, {8, 90, 2, 80, "G2"},
        {11, 92, 13, 80, "c"}, {8, 5, 37, 70, "G3"}, {11, 7, 48, 70, "d"}, {1, 80, 61, 40, "OK"}}},
      {"a radio button before any group stands in the left column", 200,
       {{"lone", "", "55"}, {"G1", "", "56"}},
       {{11, 7, 2, 70, "lone"}, {8, 5, 13, 70, "G1"}}},
      {"6, 5, 9, 8, 33 and 32 rows: groups, two columns level, a heading group", 200,
       {{"Grp", "", "6"}, {"r1", "", "5"}, {"r2", "", "5"}, {"L", "", "9"}, {"l1", "", "8"}, {"R", "", "9"},
        {"r3", "", "8"}, {"S", "", "33"}, {"s1", "", "32"}, {"OK", "", "12"}},
       {{8, 5, 2, 190, "Grp"}, {11, 7, 13, 185, "r1"}, {11, 7, 25, 185, "r2"}, {8, 5, 37, 70, "L"},
        {11, 7, 48, 70, "l1"}, {8, 100, 37, 70, "R"}, {11, 102, 48, 70, "r3"}, {8, 25, 59, 100, "S"},
        {11, 27, 70, 100, "s1"}, {1, 80, 84, 40, "OK"}}},
      {"33 and 9 share one flag: a 9 after a 33 goes right", 200,
       {{"S", "", "33"}, {"X", "", "9"}, {"x1", "", "8"}, {"T", "", "33"}, {"OK", "", "12"}},
       {{8, 25, 2, 100, "S"}, {8, 100, 2, 70, "X"}, {11, 102, 13, 70, "x1"}, {8, 25, 24, 100, "T"},
        {1, 80, 39, 40, "OK"}}},
      {"second and later 6 rows 3 apart; a 5 row first adds 2", 200,
       {{"r", "", "5"}, {"G1", "", "6"}, {"G2", "", "6"}},
       {{11, 7, 4, 185, "r"}, {8, 5, 16, 190, "G1"}, {8, 5, 30, 190, "G2"}}},
      {"a row of radio buttons: 23 starts a column at the row's top (W 100: 20 wide)", 100,
       {{"a", "", "22"}, {"b", "", "22"}, {"c", "1", "23"}, {"d", "", "22"}, {"OK", "", "12"}},
       {{11, 17, 4, 20, "a"}, {11, 17, 14, 20, "b"}, {11, 42, 4, 20, "c"}, {11, 42, 14, 20, "d"},
        {1, 30, 44, 40, "OK"}}},
      {"radio buttons in columns are no wider than the column step, so none lies over another", 200,
       {{"a", "", "22"}, {"b", "1", "23"}, {"c", "", "23"}, {"OK", "", "12"}},
       {{11, 17, 4, 25, "a"}, {11, 42, 4, 25, "b"}, {11, 67, 4, 25, "c"}, {1, 80, 34, 40, "OK"}}},
      {"a row of check boxes: the lowest box sets the line", 200,
       {{"p", "", "47"}, {"q", "", "47"}, {"r", "", "48"}, {"OK", "", "12"}},
       {{12, 15, 4, 20, "p"}, {12, 15, 14, 20, "q"}, {12, 40, 4, 20, "r"}, {1, 80, 34, 40, "OK"}}},
      {"margins of 58 rows; a margin that is no integer is 5", 200,
       {{"Wide", "10", "58"}, {"Def", "abc", "58"}},
       {{1, 10, 2, 180, "Wide"}, {9, 5, 15, 190, "Def"}}},
      {"W odd: 165 halves to 82", 165,
       {{"L", "", "42"}, {"R", "", "42"}, {"OK", "", "12"}},
       {{20, 5, 2, 72, "L"}, {20, 87, 2, 72, "R"}, {1, 62, 12, 40, "OK"}}},
      {"a frame line, value-captioned buttons, a check box", 200,
       {{"Line", "", "36"}, {"Pick", "Go", "3"}, {"Box", "1", "31"}},
       {{12, 5, 2, 160, "Box"}, {21, 5, 17, 190, ""}, {9, 5, 23, 44, "Go"}, {20, 52, 25, 160, "Pick"}}},
      {"three buttons a line (20) and four a line (37)", 240,
       {{"a", "", "20"}, {"b", "", "20"}, {"c", "", "20"}, {"d", "", "37"}, {"OK", "", "37"}},
       {{9, 44, 5, 32, "a"}, {9, 104, 5, 32, "b"}, {9, 164, 5, 32, "c"}, {9, 0, 21, 60, "d"},
        {1, 60, 21, 60, "OK"}}},
      {"a wide button 18 above the line; 52 rows always plain", 200,
       {{"OK", "", "52"}, {"Wide", "", "28"}, {"Note", "", "7"}},
       {{9, 105, -16, 165, "Wide"}, {20, 5, 2, 190, "Note"}, {9, 5, 21, 190, "OK"}}},
  };
  return c;
}

// The comparison covers the whole list, so a missing, extra or reordered item fails as surely as a
// misplaced one. EXPECT lets the remaining cases run after a failure.
TEST(RowPanelLayout, PassesPlaceRowsAsWorkedOutByHand) {
  for (const LayoutCase& c : cases()) {
    const PanelLayout lay = lay_out(c.rows, c.width);
    EXPECT_EQ(shown(lay), shown(c.items)) << c.name;
  }
}

TEST(RowPanelLayout, IdsColoursFontsAndOwners) {
  // The dialog colour is shared module state. A value that is neither red nor black shows which
  // items took it; it goes back to 0 at the end of the test.
  template_module.dialog_text_colour = 0x123456;
  const PanelLayout lay = lay_out({{"Red", "200", "7"},
                                   {"Plain", "999", "7"},
                                   {"Odd", "2x0", "7"},
                                   {"Arial", "", "43"},
                                   {"Depth", "1.5", "1"},
                                   {"OK", "", "12"},
                                   {"Ignored", "", "99"}},
                                  200);
  // Seven rows make seven items: Depth makes two, an edit and its prompt, and the row of code 99
  // makes none. ASSERT is used because the lines below index into the list.
  ASSERT_EQ(lay.items.size(), 7u);
  // Pass 7 first (edit, prompt), then 18, 19, 28.
  EXPECT_EQ(lay.items[0].kind, 15);
  // The column was padded to 45 characters, so this also checks that the edit is given its value
  // without the trailing blanks.
  EXPECT_EQ(lay.items[0].value_text, "1.5");
  EXPECT_EQ(lay.items[0].font, DialogItem::Font::system);
  EXPECT_FALSE(lay.items[0].coloured);
  EXPECT_EQ(lay.items[1].text_colour, 0x123456u);
  EXPECT_EQ(lay.items[2].text_colour, 0x0000FFu);  // "200": red
  EXPECT_EQ(lay.items[3].text_colour, 0x123456u);  // "999"
  EXPECT_EQ(lay.items[4].text_colour, 0u);         // not a code: black
  EXPECT_EQ(lay.items[5].font, DialogItem::Font::arial10);
  EXPECT_EQ(lay.items[6].kind, 1);
  EXPECT_EQ(lay.items[6].id, 1);
  EXPECT_FALSE(lay.items[6].coloured);  // push buttons get no brush
  // Ids follow the item's place, not its row: 1024 plus the place counted from 1, here 1024 + 5 =
  // 1029. The default button is the exception and takes id 1.
  EXPECT_EQ(lay.items[4].id, 1029);
  // The owner list runs parallel to the items and holds row numbers counted from 1. Row 5 (Depth)
  // comes first and twice, because its pass runs before that of the static texts. Answers and
  // values find their way back to rows through such a mapping.
  EXPECT_EQ(lay.owner, (std::vector<int>{5, 5, 1, 2, 3, 4, 6}));
  // This is an item number counted from 1, whereas ok_row below is a row number: the OK button is
  // item 7 but row 6.
  EXPECT_EQ(lay.default_button, 7);
  EXPECT_EQ(lay.ok_row, 6);
  template_module.dialog_text_colour = 0;
}

TEST(RowPanelLayout, WideRowsAndAZeroWidth) {
  // With 85-character columns the prompt beside an edit is 295 wide, where the 45-character cases
  // above have 160.
  const PanelLayout wide = lay_out({{"Name", "", "1"}}, 300, 85);
  EXPECT_EQ(wide.items[1].width, 295);
  // No width given: 200 for 45 characters, 300 for 85.
  EXPECT_EQ(lay_out({{"Note", "", "7"}}, 0).items[0].width, 190);
  // The static keeps a margin of 5 on both sides, so 300 - 10 = 290, as 200 - 10 = 190 above.
  EXPECT_EQ(lay_out({{"Note", "", "7"}}, 0, 85).items[0].width, 290);
}

// ---- answers and values through a scripted port --------------------------------------------------

struct Table {
  // The columns are held by value and can be changed, because cad_getinp writes the panel's values
  // back into them and the tests then read them from here.
  std::vector<std::string> prompt, value, type;
};
// Pads to 45 characters, the same column width that the calls of cad_getinp below pass on; the two
// have to agree.
Table table(const std::vector<Row>& rows) {
  return {column(rows, &Row::prompt, 45), column(rows, &Row::value, 45), column(rows, &Row::type, 45)};
}

// Go stands before OK and has the same code 12, yet id 1 must answer row 4: the OK row is the
// default, not the first button. Id 1028 is item 4, which is Go in row 3. Id 2 (closing) and ids
// that belong to no item, such as 77 and 2000, answer 999.
TEST(RowPanelRun, AnswersTranslateToRows) {
  const std::vector<Row> rows = {{"Depth", "1.5", "1"},  {"Opt", "", "31"}, {"Go", "", "12"},
                                 {"OK", "", "12"},       {"Cancel", "", "12"}};
  struct Answer {
    int toolkit;
    int row;
  };
  // Items: 1 edit, 2 prompt, 3 check, 4 Go, 5 OK (kind 1), 6 Cancel.
  for (const Answer a : {Answer{1, 4}, Answer{2, 999}, Answer{1028, 3}, Answer{1030, 5}, Answer{1027, 2},
                         Answer{77, 999}, Answer{2000, 999}}) {
    test::ScriptedUi ui;
    ui.items(a.toolkit);
    // Built afresh for each answer, since a run may change the value column.
    Table t = table(rows);
    EXPECT_EQ(cad_getinp("T", t.prompt, t.value, t.type, 10, 0, 45, 200, 0, ui), a.row) << a.toolkit;
  }
}

// Id 1 can arrive though no item carries it, because a button of code 52 is a plain one. With no
// OK row to fall back on the answer is 0, which is no row number and also differs from the 999 of
// a closed panel.
TEST(RowPanelRun, EnterWithoutDefaultOrOkRowIsZero) {
  test::ScriptedUi ui;
  ui.items(1);
  Table t = table({{"Note", "", "7"}, {"Go", "", "52"}});
  EXPECT_EQ(cad_getinp("T", t.prompt, t.value, t.type, 4, 0, 45, 200, 0, ui), 0);
  // An OK row that makes no default button (pass 30) is still the answer.
  ui.items(1);
  Table u = table({{"Note", "", "7"}, {"OK", "", "52"}});
  EXPECT_EQ(cad_getinp("T", u.prompt, u.value, u.type, 4, 0, 45, 200, 0, ui), 2);
}

TEST(RowPanelRun, ValuesComeBackPerCode) {
  // The script gives the answering id and then pairs of item number, counted from 1, and the text
  // that item holds when the panel ends. Item 3 is Depth's edit and item 2 is Name's, so the pairs
  // follow the passes and not the rows.
  test::ScriptedUi ui;
  // 1 static, 2 edit (code 10, pass 6); 3 edit, 4 prompt; 5 check; 6 group, 7 radio; 8 static; 9 OK.
  ui.items(1, {{3, "2.25"}, {2, "new text"}, {5, "1"}, {7, "0"}});
  Table t = table({{"Depth", "1.5", "1"},
                   {"Name", "old", "10"},
                   {"Tick", "", "31"},
                   {"G", "junk", "33"},
                   {"r", "1", "32"},
                   {"Note", "200", "7"},
                   {"OK", "", "12"}});
  EXPECT_EQ(cad_getinp("T", t.prompt, t.value, t.type, 14, 0, 45, 200, 0, ui), 7);
  // The blank after the text is part of the check: the new value must be padded again, with
  // nothing of the old one left behind it.
  EXPECT_EQ(t.value[0].substr(0, 5), "2.25 ");
  EXPECT_EQ(t.value[1].substr(0, 9), "new text ");
  EXPECT_EQ(t.value[2].substr(0, 2), "1 ");
  EXPECT_EQ(t.value[3].substr(0, 2), "0 ");  // a 33 group box comes back "0"
  EXPECT_EQ(t.value[4].substr(0, 2), "0 ");
  EXPECT_EQ(t.value[5].substr(0, 4), "200 ");  // a static keeps its colour code
  // Copying back must keep the fixed column width, as a caller works with 45-character entries.
  EXPECT_EQ(t.value[0].size(), 45u);
  // The frame: centred by the dialog offset, 15 units down, W wide.
  const ItemDialogCall& call = ui.item_dialogs.at(0);
  EXPECT_EQ(call.y, 15);
  EXPECT_EQ(call.width, 200);
  EXPECT_FLOAT_EQ(call.x, dialogoffset(200));
  // The gap and the default height are handed to the port with the items; the position panel's
  // default height is 11, not 12.
  EXPECT_EQ(call.item_gap, 4);
  EXPECT_EQ(call.default_item_height, 12);
}

// The flag puts the panel aside, below the page head of the screen it
// belongs to: at the left edge (1), or at the right edge (2: a left edge
// at the main window's right one, brought back on screen where it is
// placed, and below a result screen's summary lines, which on a screen
// 1024 pixels wide reach the right edge).
TEST(RowPanelRun, ClosedValuesComeBackAsShownAndTheFlagPutsThePanelAside) {
  // The x and y are where the panel's frame must be placed for that flag, not the place of an
  // item.
  struct Case {
    int flag;
    float x;
    int y;
  };
  for (const Case c : {Case{1, 0.0f, 105}, Case{2, 1.0f, 76}}) {
    test::ScriptedUi ui;
    ui.items(2);
    Table t = table({{"Tick", "", "31"}, {"On", "1", "4"}, {"OK", "", "12"}});
    // Nothing is scripted for the items, so they end as they were shown. Closing answers 999 but
    // still copies values back: the blank Tick becomes "0" and On keeps its "1".
    EXPECT_EQ(cad_getinp("T", t.prompt, t.value, t.type, 6, 0, 45, 200, c.flag, ui), 999);
    EXPECT_EQ(t.value[0].substr(0, 2), "0 ");
    EXPECT_EQ(t.value[1].substr(0, 2), "1 ");
    EXPECT_EQ(ui.item_dialogs.at(0).x, c.x);
    EXPECT_EQ(ui.item_dialogs.at(0).y, c.y);
  }
}

// ---- the wrappers' compaction and translation ------------------------------------------------------

PanelCall call_of(const std::vector<Row>& rows, PanelCall::Kind kind = PanelCall::Kind::row) {
  // Builds the call as a caller would, with texts of their natural length rather than padded
  // columns. The title length of 5 covers the whole of "Title", so the tests that leave it alone
  // see the full title.
  PanelCall c;
  c.kind = kind;
  c.n = static_cast<int>(rows.size());
  c.width = 200;
  c.title = "Title";
  c.title_length = 5;
  for (const Row& r : rows) {
    c.prompts.push_back(r.prompt);
    c.values.push_back(r.value);
    c.types.push_back(r.type);
  }
  return c;
}

// Rows 4 and 5 have blank prompts and drop out, so the engine sees eight rows. Id 1032 is item 8,
// Help, which is the seventh row left and must be reported as option 9 of the caller's table.
// Closing with id 2 answers 10, the same as pressing Cancel, and not the engine's 999.
TEST(Wrappers, BlankPromptsAreSkippedAndRowsMappedBack) {
  std::vector<Row> rows = {{"Depth", "1.5", "1"}, {"~", "999", "7"}, {"Note", "", "7"}, {"", "keep", "1"},
                           {"", "keep too", "4"}, {"Opt", "", "31"},  {"OK", "", "12"},   {"Spare", "", "7"},
                           {"Help", "", "12"},    {"Cancel", "", "12"}};
  struct Answer {
    int toolkit, option;
  };
  // Items: 1 edit, 2 prompt, 3 check (Opt), 4 "" static, 5 Note, 6 Spare, 7 OK, 8 Help, 9 Cancel.
  for (const Answer a : {Answer{1032, 9}, Answer{1, 7}, Answer{2, 10}, Answer{1033, 10}}) {
    test::ScriptedUi ui;
    ui.items(a.toolkit, {{1, "2"}});
    PanelCall c = call_of(rows);
    EXPECT_EQ(run_panel(c, ui), a.option);
    // Unlike the engine's columns, the caller's values come back without padding.
    EXPECT_EQ(c.values[0], "2");
    // The skipped rows must keep their values, which shows that values are mapped back by the
    // original row and not by the place in the shortened table.
    EXPECT_EQ(c.values[3], "keep");
    EXPECT_EQ(c.values[4], "keep too");
    EXPECT_EQ(c.values[5], "0");
    EXPECT_EQ(c.values[1], "999");
    // The tilde row shows blank; the blank rows are not there.
    const auto& items = ui.item_dialogs.at(0).items;
    // Eight rows remain and Depth makes two items, hence nine.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[3].text, "");
    // The row panel's title reaches the port padded to 45 characters: 5 of text and 40 blanks.
    EXPECT_EQ(ui.item_dialogs.at(0).title, std::string("Title") + std::string(40, ' '));
  }
}

// Under the length rule the title is cut to the given count: 0 leaves it blank, 3 gives "Tit", and
// 90, more than there is, gives it whole. The whole rule ignores the length, and the undefined
// rule puts a fixed text in its place. The tilde switch decides whether a "~" prompt is shown
// blank or as it stands.
TEST(Wrappers, TitleRulesAndTheTildeRule) {
  struct Case {
    PanelCall::Title rule;
    int length;
    bool tilde;
    std::string title, prompt;
  };
  for (const Case& k : {Case{PanelCall::Title::length, 0, true, "", ""}, Case{PanelCall::Title::length, 3, true, "Tit", ""},
                        Case{PanelCall::Title::length, 90, true, "Title", ""},
                        Case{PanelCall::Title::whole, 0, false, "Title", "~"},
                        Case{PanelCall::Title::undefined, 5, false, "heading undefined", "~"}}) {
    test::ScriptedUi ui;
    ui.items(2);
    PanelCall c = call_of({{"~", "", "7"}, {"OK", "", "12"}});
    c.title_rule = k.rule;
    c.title_length = k.length;
    c.tilde = k.tilde;
    run_panel(c, ui);
    // Trailing blanks are taken off before comparing, because the title may arrive padded.
    std::string t = ui.item_dialogs.at(0).title;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    EXPECT_EQ(t, k.title);
    EXPECT_EQ(ui.item_dialogs.at(0).items.at(0).text, k.prompt);
  }
}

TEST(Wrappers, ItemCounts) {
  // Six rows; codes 1, 3 and 10 make two items apiece, which adds three, and the row of code 49
  // makes none, which takes one off: 8.
  EXPECT_EQ(row_panel_item_count({"1", "3", "7", "49", "12", "10"}, 45), 6 + 3 - 1);
  EXPECT_EQ(position_panel_item_count({"Depth", "", "X", "Y", "Z"}, {"1", "1", "11", "7", "99"}), 2 + 1 + 2 + 1);
}

// ---- the position panel ------------------------------------------------------------------------

struct Item {
  // Here a row brings its own place and width, so nothing depends on passes or on a running line.
  std::string label, value, type;
  int x, y, width;
};

// The counterpart of call_of for the position panel: it also fills the places, the widths and a
// panel height. The title length of 3 is shorter than "Items" on purpose, so that the cut shows.
PanelCall position_call(const std::vector<Item>& items, int width) {
  PanelCall c;
  c.kind = PanelCall::Kind::position;
  c.n = static_cast<int>(items.size());
  c.width = width;
  c.height = 150;
  c.title = "Items";
  c.title_length = 3;
  for (const Item& it : items) {
    c.prompts.push_back(it.label);
    c.values.push_back(it.value);
    c.types.push_back(it.type);
    c.xs.push_back(it.x);
    c.ys.push_back(it.y);
    c.widths.push_back(it.width);
  }
  return c;
}

// The code may override the place and width in the table. Opt is a radio button moved 2 right,
// from 10 to 12; Tick is 140 wide, not 50; OK is 60, not 99, and a plain button. Depth's label
// stands 10 above its edit, at 100. Pick's button is 44 wide, with its prompt at 5 + 44 + 3 = 52
// and 2 lower. A "~" label on an edit makes no label item, and the row without a label is left
// out.
TEST(PositionPanel, CodeTable) {
  const std::vector<Item> items = {{"Opt", "1", "5", 10, 20, 33},     {"Grp", "", "6", 10, 5, 33},
                                   {"Tick", "", "4", 10, 40, 50},     {"~", "2.5", "1", 30, 60, 34},
                                   {"~", "", "7", 5, 80, 100},        {"Box", "  40", "16", 5, 90, 150},
                                   {"Depth", "3", "1", 30, 110, 34},  {"OK", "", "12", 5, 130, 99},
                                   {"", "skipped", "1", 0, 0, 0},     {"Pick", "Go", "3", 5, 140, 9},
                                   {"Cancel", "", "2", 100, 130, 50}};
  // The two widths lie on either side of a step: at 200 the radio button and the group are 160
  // wide, at 201 they are 181.
  for (const int width : {200, 201}) {
    test::ScriptedUi ui;
    ui.items(2);
    PanelCall c = position_call(items, width);
    EXPECT_EQ(run_panel(c, ui), 11);
    const ItemDialogCall& d = ui.item_dialogs.at(0);
    const int choice = width == 200 ? 160 : 181;
    const std::vector<Expected> expected = {
        {11, 12, 20, choice, "Opt"}, {8, 10, 5, choice, "Grp"}, {12, 10, 40, 140, "Tick"},
        {15, 30, 60, 34, ""},        {20, 5, 80, 100, "~"},     {21, 5, 90, 150, "Box"},
        {15, 30, 110, 34, ""},       {20, 30, 100, 160, "Depth"}, {9, 5, 130, 60, "OK"},
        {9, 5, 140, 44, "Go"},       {20, 52, 142, 160, "Pick"},  {9, 100, 130, 50, "Cancel"}};
    // Wraps the items the port received in a layout, so that the same text form can be compared.
    PanelLayout got;
    got.items = d.items;
    EXPECT_EQ(shown(got), shown(expected)) << width;
    // A frame takes its height from its value, and the leading blanks in "  40" do no harm.
    EXPECT_EQ(d.items[5].height, 40);
    EXPECT_EQ(d.items[0].state, 1);
    // Cut to three characters and, unlike the row panel's title, not padded.
    EXPECT_EQ(d.title, "Ite");
    EXPECT_EQ(d.y, -5);
    EXPECT_EQ(d.height, 150);
    EXPECT_EQ(d.default_item_height, 11);
    // Every item but the edits on the dialog brush in the dialog colour.
    for (const DialogItem& it : d.items) EXPECT_EQ(it.coloured, it.kind != 15);
  }
}

// Neither button is a default one, so id 1 answers 0. Id 1029 is item 5, Go: the fourth row left
// after the blank one is dropped, but option 5 of the caller's table. The values are copied back
// whichever way the panel ends, also when it is closed with id 2.
TEST(PositionPanel, AnswersAndValues) {
  const std::vector<Item> items = {{"Depth", "3", "1", 30, 20, 34}, {"Tick", "", "4", 10, 40, 50},
                                   {"", "keep", "1", 0, 0, 0},      {"r", "1", "17", 5, 60, 50},
                                   {"Go", "", "2", 5, 80, 40},      {"Cancel", "", "2", 60, 80, 40}};
  struct Answer {
    int toolkit, option;
  };
  // Items: 1 edit, 2 label, 3 check, 4 radio, 5 Go, 6 Cancel.
  for (const Answer a : {Answer{1, 0}, Answer{2, 6}, Answer{1029, 5}, Answer{1027, 2}}) {
    test::ScriptedUi ui;
    ui.items(a.toolkit, {{1, "4.5"}, {3, "1"}, {4, "0"}});
    PanelCall c = position_call(items, 200);
    EXPECT_EQ(run_panel(c, ui), a.option) << a.toolkit;
    EXPECT_EQ(c.values[0], "4.5");
    EXPECT_EQ(c.values[1], "1");
    EXPECT_EQ(c.values[2], "keep");
    EXPECT_EQ(c.values[3], "0");
  }
}

// "abc" gives no height, and the layout must leave the field unset rather than store a 0, so that
// the panel's default item height can apply.
TEST(PositionPanel, AFrameWithoutAnIntegerKeepsItsDefaultHeight) {
  const std::vector<std::string> label{"Box"}, value{"abc"}, type{"16"};
  const std::vector<int> at{5}, width{50};
  // The layout is called directly with unpadded one-row columns; `at` serves as both x and y.
  const PanelLayout lay = position_panel_layout(label, value, type, at, at, width, 1, 45, 200);
  EXPECT_FALSE(lay.items.at(0).height.has_value());
}

}  // namespace
}  // namespace vk
