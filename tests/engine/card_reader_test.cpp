// The card reader on single cards: items checked against what the caller
// asks for, ranges, and lists read into pool arrays.
#include "engine/control/cards.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/control/messages.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "tests/support/temp_dir.hpp"

using namespace vk::engine;

namespace {

class CardReader : public ::testing::Test {
 protected:
  CardReader() {
    dir.write_system_file();
    reset_for_run();
    mvinit(0, 0);
    one.error_limit = 200;
    jstdel(';');
  }
  ~CardReader() override {
    vmretn();
    close_all_channels();
  }

  // Make `text` the current card, as the reader would after reading it.
  static void card(const std::string& text) {
    const std::string c = card_image(text);
    std::memcpy(pckqz.card, c.data(), 80);
    pckqz1.card_length = jlenrc();
    pckqz1.column = 1;
    pckqz1.statement_ended = 0;
    space1.card_error_marked = 0;
    one.error_count = 0;
    one.job_status = 0;
  }

  vk::test::TempDir dir;
};

// A map of `largest` external numbers where the listed ones are defined,
// with internal numbers 1, 2, 3 ... in the order given.
void make_map(int code, int largest, const std::vector<int>& defined) {
  mvdefn(code, largest, 0);
  for (int e = 1; e <= largest; ++e) mvput(kUndefinedNumber, code, 0, e);
  int internal = 0;
  for (int e : defined) mvput(++internal, code, 0, e);
}

std::vector<int> list_of(int code, int count) {
  std::vector<int> v;
  for (int k = 1; k <= count; ++k) v.push_back(mvget(code, 0, k));
  return v;
}

constexpr int kMap = cn::node_index;
constexpr int kList = cn::card_list;

struct ListCase {
  const char* text;
  int mode;
  std::vector<int> list;  // expected list (internal numbers)
  ListEnd end;
  int errors;
};

}  // namespace

TEST_F(CardReader, ItemsAgainstTheKindAskedFor) {
  struct Case {
    const char* text;
    int kind;
    int type;
    int failed;
    int errors;
  };
  const Case cases[] = {
      {"NODE", kind_word, item_word, 0, 0},
      {"NODE", kind_number, item_word, 1, 1},
      {"12", kind_word, item_number, 1, 1},
      {"12", kind_integer, item_number, 0, 0},
      {"2.5", kind_integer, item_number, 1, 2},   // 19 and 1
      {"3E10", kind_integer, item_number, 1, 1},  // 19 only: too large, not fractional
      {"1E400", kind_any, item_number, 1, 1},     // 19: never converted
      {"1-2", kind_any, item_bad_number, 1, 1},   // 4
      {"#", kind_any, item_bad_word, 1, 1},       // 3
      {";", kind_any, item_delimiter, 1, 1},      // 3: no reader takes it
      {"", kind_number, item_end, 1, 1},          // 5
      {"", kind_optional_number, item_end, 0, 0},
      {"$ X", kind_optional_word, item_end, 0, 0},
      {"- 5", kind_any, item_continuation, 1, 1},  // 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    card(c.text);
    int type = 0, failed = 0;
    jgtpar(type, c.kind, failed);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(one.error_count, c.errors);
  }
  card("$ X");
  int type = 0, failed = 0;
  jgtpar(type, kind_any, failed);
  EXPECT_EQ(pckqz1.statement_ended, 1);  // the next statement is read from this card
  jgtpar(type, kind_word, failed);
  EXPECT_EQ(std::string(pckqz.word, 1), "X");
  card("3E10");
  jgtpar(type, kind_integer, failed);
  EXPECT_EQ(pckqz1.integer, -9999);
}

TEST_F(CardReader, RangesAndLists) {
  make_map(kMap, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  mvdefn(kList, 12, 0);
  const ListCase cases[] = {
      {"1 TO 13 STEP 4", -3, {1, 5, 9, 13}, ListEnd::statement_ended, 0},
      {"10 TO 1 STEP -3", -3, {10, 7, 4, 1}, ListEnd::statement_ended, 0},
      {"10 TO 1", -3, {10}, ListEnd::statement_ended, 0},
      {"1 TO 10 STEP 4", -3, {}, ListEnd::failed, 1},  // 7
      {"1 TO 5 STEP 0", -3, {}, ListEnd::failed, 1},   // 9
      {"ALL BUT 3 5 TO 9", 0, {1, 2, 4, 10}, ListEnd::statement_ended, 0},
      {"2 4 6 X", 0, {2, 4, 6}, ListEnd::word_current, 0},
      {"12", 0, {}, ListEnd::failed, 1},               // 10: not defined
      {"21", 0, {}, ListEnd::failed, 1},               // 10: past the largest number
      {"3 TO 15", 0, {}, ListEnd::failed, 1},          // 2: range end not defined
      {"1 1 1 1 1 1 1 1 1 1 1 1 1", 0, {}, ListEnd::failed, 1},  // 36: the list array holds 12
      {"1 TO 13", -3, {}, ListEnd::failed, 1},                    // 36 within a range
      {"1 TO 10 1 2 3", 0, {}, ListEnd::failed, 1},               // 36 after a range
      {"3 ;", 0, {}, ListEnd::failed, 1},              // 3
      {"TO 5", 0, {}, ListEnd::failed, 1},             // 5: no range start
      {"X", 0, {}, ListEnd::failed, 1},                // 5: empty list
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.text);
    card(c.text);
    int count = 0;
    EXPECT_EQ(jgtlst(c.mode, kList, 10, count, kMap, 20), c.end);
    EXPECT_EQ(one.error_count, c.errors);
    if (c.end != ListEnd::failed) {
      EXPECT_EQ(list_of(kList, count), c.list);
    }
  }
}

TEST_F(CardReader, AllNeedsEveryCountedNumberDefined) {
  make_map(kMap, 20, {2, 4});
  mvdefn(kList, 5, 0);
  card("ALL");
  int count = 0;
  EXPECT_EQ(jgtlst(0, kList, 5, count, kMap, 20), ListEnd::failed);  // five counted, two defined
  EXPECT_EQ(one.error_count, 1);
  card("ALL");
  EXPECT_EQ(jgtlst(0, kList, 2, count, kMap, 20), ListEnd::statement_ended);
  EXPECT_EQ(list_of(kList, count), (std::vector<int>{1, 2}));
  // ALL over more numbers than the list array holds: message 36.
  make_map(kMap, 20, {1, 2, 3, 4, 5, 6, 7});
  card("ALL");
  EXPECT_EQ(jgtlst(0, kList, 7, count, kMap, 20), ListEnd::failed);
  EXPECT_EQ(one.error_count, 1);
}

TEST_F(CardReader, ListIntoArraysThatDoNotExistIsRefused) {
  card("1 2 3");
  int count = 0;
  EXPECT_EQ(jgtlst(0, kList, 3, count, kMap, 20), ListEnd::failed);  // neither array defined
  EXPECT_EQ(one.error_count, 1);
  EXPECT_EQ(mvpoin(kList), 0);
}

TEST(CardImage, WrittenInPlaceAsTheStringImage) {
  // Deck lines of every length around the 80 columns, with lower case,
  // blanks, tabs and bytes outside ASCII: the image written in place is the
  // string image, character for character.
  std::mt19937 rng(1215);
  for (int n = 0; n < 3000; ++n) {
    std::string line(rng() % 120, ' ');
    for (char& c : line) {
      const unsigned pick = rng() % 8;
      c = pick == 0 ? ' ' : pick == 1 ? '\t' : pick == 2 ? static_cast<char>(0x80 + rng() % 128)
                                                         : static_cast<char>(' ' + rng() % 95);
    }
    char card[80];
    std::memset(card, 'x', sizeof card);
    set_card_image(line, card);
    ASSERT_EQ(std::string(card, 80), card_image(line)) << line;
  }
}

TEST_F(CardReader, CardsReadFromTheDeckAreTheirImagesWithTheirLength) {
  // Deck lines of every length, blanks inside and at the end, lower case:
  // each card read is the line's image and its length is jlenrc's.
  std::mt19937 rng(853);
  std::vector<std::string> lines;
  std::string deck;
  for (int n = 0; n < 400; ++n) {
    std::string line(rng() % 100, ' ');
    for (char& c : line) c = rng() % 3 == 0 ? ' ' : "aZ1.-$*;bQ"[rng() % 10];
    if (n % 7 == 0) line += std::string(rng() % 30, ' ');
    lines.push_back(line);
    deck += line + "\n";
  }
  dir.write("deck", deck);
  ASSERT_EQ(channel(ch_deck).open((dir.path() / "deck").string(), false, false), 0);
  for (const std::string& line : lines) {
    jnwcd1();
    ASSERT_EQ(std::string(pckqz.card, 80), card_image(line)) << line;
    ASSERT_EQ(pckqz1.card_length, jlenrc()) << line;
  }
}
