/*
 * Checks how a value list text file becomes table rows, how keys find their slots in those rows,
 * and how stored values turn into report text. Most tests write a small list into a temporary
 * directory, have it read into the global store, then put and get values by key and compare exact
 * slots, rows or texts. Number and text keys live in separate tables, and a key neither finds
 * resolves to slot 1. Since the store and the job record are globals shared by the tests, what a
 * test changes is put back or reset around it. The closing tests cover number formatting, which
 * depends on the store only where a slot's format code is looked up.
 */
#include "design/report/value_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/text.hpp"
#include "design/report/number_format.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// A start-in directory with the value list given.
struct ListFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  void SetUp() override {
    reset_report_store();
    dir.write_system_file();
  }
  void TearDown() override { reset_report_store(); }
  // Reads a list through the real reader. The flag starts at -1, so the check for 0 also proves
  // that the reader sets it. A failed ASSERT here leaves only this helper; the calling test
  // carries on.
  void list(const std::string& text) {
    dir.write("kind1/Veskaro_Parameter_List.txt", text);
    int flag = -1;
    readvaluelist(flag);
    ASSERT_EQ(flag, 0);
  }
};

TEST_F(ListFixture, ListLinesBecomeRowsAsTheirFieldsSay) {
  list("Unused,1,,,placeholder,\n"
       "CSpan,3,1E03,D2,Internal span,(-)\n"
       "Four,4,1E03,D2,only four commas\n"
       "Blank,6, 1E03,D2,scale with a blank,\n"
       "Lower,7,1E06,d2,format in lower case,\n"
       "Client$,2,1E03,D2,client name,(-)\n"
       "Five,5,,,first line for 5,\n"
       "Fiver,5,,D1,second line for 5,\n"
       "Ten,10,1E-3,E4,ten,\r\n"
       "\n"
       "Big,4001,,,outside the table,\n"
       "Word,x7,,,not a number,\n"
       "Far$,151,,,outside the texts,\n");
  // The count is the highest slot accepted, not the number of lines: seven number lines are taken,
  // the highest at slot 10. Slot 4001 does not raise it, just as text slot 151 leaves the text
  // count at 2.
  EXPECT_EQ(listvalue.num_count, 10);
  EXPECT_EQ(listvalue.text_count, 2);
  // slot 3: key, scale 1000, two decimals, description, the "(-)" mark
  EXPECT_EQ(listvalue.num_row(3).str(), padded("CSpan    1bInternal span#", 65));
  EXPECT_EQ(igsp("CSpan"), 3);
  EXPECT_EQ(zgsp(3), 1000.0f);
  EXPECT_EQ(igsp("Four"), 1);                          // four commas: ignored
  // Column 10 of a row holds the scale as a digit (1 for 1E03, 5 for 1E-3, 0 for a factor of 1)
  // and column 11 the format code (b for D2, d for E4, blank for whole numbers).
  EXPECT_EQ(listvalue.num_row(6).at1(10), '0');        // " 1E03": factor 1
  EXPECT_EQ(zgsp(6), 1.0f);
  EXPECT_EQ(listvalue.num_row(7).at1(11), ' ');        // "d2": whole numbers
  EXPECT_EQ(tigsp("Client$"), 2);                      // a text slot despite its scale
  EXPECT_EQ(igsp("Client$"), 1);
  EXPECT_EQ(listvalue.text_row(2).sub(10, 11), "0 ");
  EXPECT_EQ(listvalue.text_row(2).rtrim(), "Client$  0 client name");
  EXPECT_EQ(igsp("Fiver"), 5);                         // the second line for 5 holds
  EXPECT_EQ(igsp("Five"), 1);
  for (int s = 8; s <= 9; ++s) EXPECT_TRUE(listvalue.num_row(s).is_blank()) << s;
  EXPECT_EQ(listvalue.num_row(4).rtrim(), "");
  EXPECT_EQ(listvalue.num_row(10).sub(10, 11), "5d");  // CR dropped, E4 scientific
  EXPECT_EQ(igsp("Big"), 1);                           // outside 1-4000: skipped
  EXPECT_EQ(igsp("Word"), 1);                          // not a slot: skipped
  EXPECT_EQ(tigsp("Far$"), 1);                         // outside 1-150: skipped
}

TEST_F(ListFixture, SlotsBetweenDefinedOnesAreBlankRows) {
  list("A,1,,,,\nB,2,,,,\nC,3,,,,\nD,10,,,,\n");
  EXPECT_EQ(listvalue.num_count, 10);
  for (int s = 4; s <= 9; ++s) EXPECT_TRUE(listvalue.num_row(s).is_blank()) << s;
  EXPECT_EQ(igsp("D"), 10);
  // A read of another list starts afresh.
  list("E,2,,,,\n");
  EXPECT_EQ(listvalue.num_count, 2);
  EXPECT_EQ(igsp("D"), 1);
}

TEST_F(ListFixture, ValuesAreStoredRawAndReadScaled) {
  list("Unused,1,,,,\nCSpan,3,1E03,D2,span,\nTslab,4,,,top slab,\n");
  // putigspn stores the number as given, while getigsp multiplies by the slot's scale and putigsp
  // divides by it. With 1E03, a stored 2.5 reads as 2500, and putting 2500 stores 2.5 again.
  putigspn("CSpan", 2.5f);
  EXPECT_EQ(rpsextender.value(3), 2.5f);
  EXPECT_EQ(getigsp("CSpan"), 2500.0f);
  putigsp("CSpan", 2500.0f);
  EXPECT_EQ(rpsextender.value(3), 2.5f);
  int slot = 0;
  putigspnloc("Tslab", 200.0f, slot);
  EXPECT_EQ(slot, 4);
  // A key the list lacks lands in slot 1 and reads back from slot 1.
  putigspn("Nowhere", 7.0f);
  // Slot 1 is shared by unknown keys, so a value put under one missing key is read back under
  // another. That is why most lists here give slot 1 to an unused entry.
  EXPECT_EQ(rpsextender.value(1), 7.0f);
  EXPECT_EQ(getigsp("Elsewhere"), 7.0f);
  EXPECT_EQ(rpsextender.value(3), 2.5f);
  EXPECT_EQ(igsp(""), 1);
  EXPECT_EQ(igsp("        "), 1);
  Ftext<65> row;
  // Slot 40 lies past the last row, 4: the caller gets a blank row and a factor of 1, so scaling
  // by it changes nothing.
  float f = 0;
  getigspstr(40, row, f);
  EXPECT_TRUE(row.is_blank());
  EXPECT_EQ(f, 1.0f);
}

TEST_F(ListFixture, KeysCountOnEightCharactersWithApostropheAsBackquote) {
  list("Unused,1,,,,\nM`SMin01,2,,,backquoted,\nLongKey1,3,,,eight,\nfccfin10,4,,,row 10,\nDEF,5,,,plain,\n");
  EXPECT_EQ(igsp("M'SMin01"), 2);
  EXPECT_EQ(igsp("M`SMin01"), 2);
  // Letters past the eighth character are dropped, so this still finds LongKey1. A cut that falls
  // inside a number is refused instead, as with fccfin100 below, whose first eight characters
  // would name row 10.
  EXPECT_EQ(igsp("LongKey1andmore"), 3);
  EXPECT_EQ(igsp("fccfin10"), 4);
  // Row 100 is not row 10: a number cut by the width resolves to no slot.
  EXPECT_EQ(igsp("fccfin100"), 1);
  // The part up to the underscore is skipped before the lookup; a key without an underscore is
  // looked up whole.
  EXPECT_EQ(defigsp("DEF_fccfin10"), 4);
  EXPECT_EQ(defigsp("DEF"), 5);
}

TEST_F(ListFixture, TextsAreCutTo85AndFormattedNumbersStoredAsText) {
  list("Unused$,1,,,,\nFileNme$,2,,,file,\nFssrang$,3,,,range,\n");
  const std::string path(100, 'p');
  tputigsp("FileNme$", path);
  Ftext<85> t;
  tgetigsp("FileNme$", t);
  EXPECT_EQ(t.view(), std::string(85, 'p'));
  tputigspout("Fssrang$", 152.5f, ' ');
  tgetigsp("Fssrang$", t);
  EXPECT_EQ(t.rtrim(), "153");
  tputigsp("Missing$", "into slot 1");
  EXPECT_EQ(psextender.text(1).rtrim(), "into slot 1");
}

TEST_F(ListFixture, RedMarkWrapsTheValue) {
  list("Unused,1,,,,\nV*SM01,2,,,shear,\n");
  Ftext<50> out;
  // The output is wider than the number because the tags need room: 21 characters before and 7
  // after a text of up to 20 make 48, within the 50.
  makeitred(Ftext<20>("12.5"), out, 2);
  EXPECT_EQ(out.view(), padded("12.5", 50));
  ipsextender.red_flag(2) = 1;
  makeitred(Ftext<20>("12.5"), out, 2);
  EXPECT_EQ(out.rtrim(), "<FONT COLOR=\"FF0000\">12.5</FONT>");
  zeroredit();
  EXPECT_EQ(ipsextender.red_flag(2), 0);
}

// Every key found where a scan of the rows, first row first, finds it:
// a key given twice, a slot given twice (the later line holds it), a key
// on a row past another of its slot, keys the list lacks.
TEST_F(ListFixture, KeysAreFoundAtTheFirstRowThatHoldsThem) {
  // Slot 6 is given twice, so Over replaces Moved there and Moved survives only at slot 9. Twice
  // stands at slots 4 and 2; the lower slot wins although its line comes later.
  list("Twice,4,,,first of two,\n"
       "Twice,2,,,second of two,\n"
       "Moved,6,,,taken over,\n"
       "Over,6,,,holds slot 6,\n"
       "Moved,9,,,where it lives,\n"
       "Name$,3,,,text,\n"
       "Name$,5,,,text again,\n"
       "Bob's,7,,,apostrophe,\n");
  // The plain reference that the real lookup must agree with: cut the key to eight characters,
  // turn apostrophes into backquotes, compare from row 1 up to the count, and give 1 on a miss.
  auto scan = [](std::string_view key, int count, auto& rows) {
    Ftext<8> k(key);
    for (int i = 1; i <= 8; ++i)
      if (k.at1(i) == '\'') k.at1(i) = '`';
    for (int s = 1; s <= count; ++s)
      if (rows(s).sub(1, 8) == k.view()) return s;
    return 1;
  };
  // Each key is tried in both tables, so number keys also test a miss among the texts and Name$ a
  // miss among the numbers. In "Twice   x" the x is the ninth character and drops out, leaving
  // Twice.
  for (const char* key : {"Twice", "Moved", "Over", "Bob's", "Bob`s", "Missing", "Name$", "Twice   x"}) {
    EXPECT_EQ(igsp(key), scan(key, listvalue.num_count, listvalue.num_row)) << key;
    EXPECT_EQ(tigsp(key), scan(key, listvalue.text_count, listvalue.text_row)) << key;
  }
  EXPECT_EQ(igsp("Twice"), 2);
  EXPECT_EQ(igsp("Moved"), 9);
  EXPECT_EQ(igsp("Over"), 6);
  EXPECT_EQ(tigsp("Name$"), 3);
  // A list taken from a copy is looked up as the list read.
  const Listvalue kept = listvalue;
  // Emptying the store first shows that the later hits come from set_value_list and not from the
  // list read before.
  reset_report_store();
  EXPECT_EQ(igsp("Moved"), 1);
  set_value_list(kept);
  EXPECT_EQ(igsp("Moved"), 9);
  EXPECT_EQ(tigsp("Name$"), 3);
}

// Status 1 goes with Tbase for units 1 and 4, and with Hheight and Hwidth for unit 4 only. DcrVM01
// gives 2 and the remaining cases 0. "Tbas" shows that a shortened key does not match.
TEST(ValueStore, BlankRule) {
  struct Case {
    int unit;
    const char* key;
    int status;
  } cases[] = {{1, "Tbase", 1},   {3, "Tbase", 0},   {2, "Tbase", 0},   {4, "Tbase", 1},
               {4, "Hheight", 1}, {4, "Hwidth", 1},  {3, "Hheight", 0}, {1, "Hwidth", 0},
               {1, "DcrVM01", 2}, {3, "Tslab", 0},   {1, "Tbas", 0}};
  const int saved = vesint.unit_type;
  for (const Case& c : cases) {
    vesint.unit_type = c.unit;
    int status = -1;
    isitblankifzero(c.key, status);
    EXPECT_EQ(status, c.status) << c.key << " unit " << c.unit;
  }
  vesint.unit_type = saved;
}

TEST(ValueStore, MissingListShowsTheBoxAndSetsTheFlag) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.write_system_file();
  // A leftover count is planted so that the 0 checked below proves a failed read empties the list.
  listvalue.num_count = 3;
  int flag = 0;
  readvaluelist(flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(listvalue.num_count, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Loading parameters for report");
  EXPECT_EQ(ui.messages[0].text, "ERROR - unable to find list file");
}

// ---- number texts -----------------------------------------------------------

TEST(NumberFormat, CodesAsTheValueListNamesThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Codes a, b, c, e and f give 1 to 5 decimals in that order; d is left out because it means
  // scientific form. An unknown code, capital D included, gives a blank text, a value that is not
  // finite gives "#####", and -0.4 rounds to 0 without a minus sign.
  struct Case {
    float v;
    char code;
    const char* text;
  } cases[] = {
      {0.5f, ' ', "1"},          {-2.5f, ' ', "-3"},        {1999.4f, ' ', "1999"},
      {152.5f, ' ', "153"},      {-0.4f, ' ', "0"},         {2.345f, 'b', "2.35"},
      {250.0f, 'a', "250.0"},    {0.25f * 1000, 'a', "250.0"},
      {1.0f / 3, 'c', "0.333"},  {2.0f / 3, 'e', "0.6667"}, {-1.0f / 3, 'f', "-0.33333"},
      {1234.6f, 'd', "1.2350E+03"}, {-0.00123f, 'd', "-1.2300E-03"}, {0.0f, 'd', "0.0000E+00"},
      {0.5f, 'd', "5.0000E-01"},  {12.0f, 'd', "1.2000E+01"}, {1.0f, 'd', "1.0000E+00"},
      {5.0f, 'x', ""},           {5.0f, 'D', ""},
      {nan, ' ', "#####"},       {inf, 'b', "#####"},       {-inf, 'd', "#####"},
      // Ties decided by the float's exact value: 0.125 is a true tie (away
      // from zero); 2.345f and 8.345f lie above their ties, 2.675f and
      // 1.015f below theirs.
      {0.125f, 'b', "0.13"},     {-0.125f, 'b', "-0.13"},   {2.675f, 'b', "2.67"},
      {1.015f, 'b', "1.01"},     {8.345f, 'b', "8.35"},
  };
  for (const Case& c : cases) {
    // The text starts out filled, so the blank expected for an unknown code proves that the old
    // content is overwritten.
    Ftext<20> t("junk");
    gformatval(c.v, t, c.code);
    EXPECT_EQ(t.rtrim(), c.text) << c.v << " '" << c.code << "'";
  }
}

TEST(NumberFormat, NaninfitAndTheSlotsCode) {
  for (const char* s : {"NaN", "-Infinity", "inf", "+INF"}) {
    Ftext<20> t(s);
    naninfit(t);
    EXPECT_EQ(t.rtrim(), "#####") << s;
  }
  Ftext<20> t("12.5");
  naninfit(t);
  EXPECT_EQ(t.rtrim(), "12.5");
  reset_report_store();
  listvalue.num_count = 2;
  // The row is written straight into the table, with b in column 11. That is enough here because
  // gformatni is given a slot number and no key is looked up.
  listvalue.num_row(2) = "Key      0b";
  gformatni(2, 2.345f, t);
  EXPECT_EQ(t.rtrim(), "2.35");
  gformatni(9, 2.5f, t);  // no row: a whole number
  EXPECT_EQ(t.rtrim(), "3");
  reset_report_store();
}

}  // namespace
}  // namespace vk
