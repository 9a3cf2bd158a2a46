// The card scanner, by tables: one card, its items in order.
#include "engine/control/scanner.hpp"

#include "base/text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <charconv>
#include <string>
#include <vector>

using namespace vk::engine;

namespace {

std::string card80(std::string s) {
  s.resize(80, ' ');
  return s;
}

struct Expect {
  int type;
  std::string word;  // for words (trimmed)
  double number;     // for numbers
  int end;           // last column of the item (0 = not checked)
};

std::vector<ScanItem> scan_all(const std::string& text) {
  const std::string c = card80(text);
  const int len = card_effective_length(c);
  std::vector<ScanItem> out;
  int col = 1;
  for (int guard = 0; guard < 40; ++guard) {
    ScanItem it = scan_item(c, len, col);
    out.push_back(it);
    if (it.type == item_end) break;
    col = it.next_column;
  }
  return out;
}

struct Case {
  const char* card;
  std::vector<Expect> items;  // the final end item is implied
};

const std::vector<Case> cases = {
    {"NODE 1 0.0 1.5E2", {{1, "NODE", 0, 4}, {2, "", 1, 6}, {2, "", 0.0, 10}, {2, "", 150.0, 16}}},
    {"12A 1E2E3", {{1, "12A", 0, 3}, {1, "1E2E3", 0, 9}}},
    {"1-2 5", {{3, "", 0, 3}, {2, "", 5, 5}}},
    {"1,2,,3", {{2, "", 1, 1}, {2, "", 2, 3}, {2, "", 3, 6}}},
    {"SOLVE $ FINISH", {{1, "SOLVE", 0, 5}, {1, "$", 0, 7}, {1, "FINISH", 0, 14}}},
    {"* A COMMENT CARD", {}},
    {"", {}},
    {"NODE 1 * 2 3", {{1, "NODE", 0, 4}, {2, "", 1, 6}}},
    {"1* X", {{1, "1*", 0, 2}, {1, "X", 0, 4}}},
    {"+ . -.5 +2. .25", {{2, "", 0, 1}, {2, "", 0, 3}, {2, "", -0.5, 7}, {2, "", 2, 11}, {2, "", 0.25, 15}}},
    {"1 -", {{2, "", 1, 1}, {6, "", 0, 3}}},
    {"1 - 5", {{2, "", 1, 1}, {6, "", 0, 3}, {2, "", 5, 5}}},
    {"1;2 ;", {{2, "", 1, 1}, {7, "", 0, 2}, {2, "", 2, 3}, {7, "", 0, 5}}},
    {"A;B", {{1, "A;B", 0, 3}}},
    {"5E-2 5E+1 2.5E1.7 1.2.3", {{2, "", 0.05, 4}, {2, "", 50, 9}, {2, "", 25, 17}, {3, "", 0, 23}}},
    {"1E-- 1E2-3", {{3, "", 0, 4}, {3, "", 0, 10}}},
    {"# 1#2 X", {{4, "", 0, 1}, {3, "", 0, 5}, {1, "X", 0, 7}}},
    {"(A) = /B", {{1, "(A)", 0, 3}, {1, "=", 0, 5}, {1, "/B", 0, 8}}},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {{1, "ABCDEFGHIJKLMNOPQRST", 0, 26}}},
    {"0.3 0E999 1E-999", {{2, "", 0.3, 3}, {2, "", 0.0, 9}, {2, "", 0.0, 16}}},
};

}  // namespace

TEST(Scanner, TableOfCards) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    const auto got = scan_all(c.card);
    ASSERT_EQ(got.size(), c.items.size() + 1);
    for (std::size_t k = 0; k < c.items.size(); ++k) {
      SCOPED_TRACE(k);
      const Expect& e = c.items[k];
      EXPECT_EQ(got[k].type, e.type);
      if (e.type == item_word) {
        EXPECT_EQ(got[k].word.rtrim(), e.word);
      }
      if (e.type == item_number) {
        EXPECT_EQ(got[k].number, e.number);
        EXPECT_FALSE(got[k].overflow);
      }
      if (e.end) {
        EXPECT_EQ(got[k].token_end, e.end);
      }
    }
    EXPECT_EQ(got.back().type, item_end);
  }
}

TEST(Scanner, ColumnsFollowTheSeparatorSoMessagesPointAtTheItemEnd) {
  // The card reader reports column - 2: the last column of the last item.
  const std::string c = card80("SUPORTS");
  const ScanItem w = scan_item(c, card_effective_length(c), 1);
  EXPECT_EQ(w.next_column - 2, 7);
  // A number ended by the delimiter leaves the delimiter unread.
  const std::string d = card80("12;");
  const ScanItem n = scan_item(d, 4, 1);
  EXPECT_EQ(n.type, item_number);
  EXPECT_EQ(n.next_column, 3);
  // An item that runs to the card's end counts the end as one more column.
  const std::string full(80, '7');
  const ScanItem f = scan_item(full, 80, 80);
  EXPECT_EQ(f.next_column - 2, 80);
}

TEST(Scanner, OverflowIsFlaggedNeverConverted) {
  const std::string digits = "1" + std::string(400, '0');
  for (const std::string& text : {std::string("1E400"), std::string("-9E99999999999999999999"), digits}) {
    SCOPED_TRACE(text);
    const ScanItem it = scan_item(text, static_cast<int>(text.size()), 1);
    EXPECT_EQ(it.type, item_number);
    EXPECT_TRUE(it.overflow);
  }
  const std::string ok = "1.7976931348623157E308";
  EXPECT_FALSE(scan_item(ok, static_cast<int>(ok.size()), 1).overflow);
}

TEST(Scanner, EffectiveLengthCountsFourColumnGroups) {
  EXPECT_EQ(card_effective_length(card80("")), 0);
  EXPECT_EQ(card_effective_length(card80("A")), 4);
  EXPECT_EQ(card_effective_length(card80("ABCD")), 4);
  EXPECT_EQ(card_effective_length(card80("ABCDE")), 8);
  EXPECT_EQ(card_effective_length(std::string(80, 'X')), 80);
}

// ---- the scanner against the straightforward one it replaced -----------------

namespace reference {

using vk::is_digit;

// The scanner as first written: the number's parts gathered in strings, the
// effective length found by a scan from the first column.  The scanner now
// builds the number's text in place; it must give the same items.
bool is_separator(char c) { return c == ' ' || c == ','; }
bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_word_char(char c) {
  return c == '*' || c == '(' || c == ')' || c == '/' || c == '$' || c == '=';
}

// Column of the next blank or comma at or after col, or len + 1.
int next_separator(std::string_view card, int len, int col) {
  while (col <= len && !is_separator(card[static_cast<std::size_t>(col - 1)])) ++col;
  return col;
}

// An item that runs to the next separator: it ends before it, and the scan
// goes on past it (past the end of the card counts as one more column).
void run_to_separator(std::string_view card, int len, ScanItem& it) {
  const int sep = next_separator(card, len, it.token_start);
  it.token_end = sep - 1;
  it.next_column = sep + 1;
}

void make_word(std::string_view card, int len, ScanItem& it) {
  run_to_separator(card, len, it);
  it.type = item_word;
  it.word = card.substr(static_cast<std::size_t>(it.token_start - 1),
                        static_cast<std::size_t>(it.token_end - it.token_start + 1));
}

// The value of the digits written, correctly rounded.  Underflow reads as
// zero; overflow is flagged so that the number is refused, never used.
// magnitude is the decimal exponent of the leading digit.
double decimal_value(const std::string& text, long long magnitude, bool& overflow) {
  double v = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  overflow = false;
  if (r.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) {
      overflow = true;
      v = HUGE_VAL;
    } else {
      v = 0.0;
    }
  }
  if (!std::isfinite(v)) overflow = true;
  return v;
}

int reference_effective_length(std::string_view card) {
  const int n = static_cast<int>(card.size() < 80 ? card.size() : 80);
  int last = 0;
  for (int c = 1; c <= n; ++c)
    if (card[static_cast<std::size_t>(c - 1)] != ' ') last = c;
  return (last + 3) / 4 * 4;
}
ScanItem reference_scan(std::string_view card, int len, int column, char delimiter, char terminator) {
  ScanItem it;
  if (len > static_cast<int>(card.size())) len = static_cast<int>(card.size());
  if (column < 1) column = 1;
  auto at = [&](int c) { return card[static_cast<std::size_t>(c - 1)]; };

  int col = column;
  while (col <= len && is_separator(at(col))) ++col;
  if (col > len) {  // nothing left on the card
    it.type = item_end;
    it.next_column = col;
    it.token_start = it.token_end = col;
    return it;
  }

  const char c = at(col);
  it.token_start = col;
  it.token_end = col;

  if (c == delimiter) {
    it.type = item_delimiter;
    it.next_column = col + 1;
    return it;
  }
  if (c == terminator) {
    // The rest of the card is a comment; the scanner stays on the terminator
    // so that every later request of this card also sees the end.
    it.type = item_end;
    it.next_column = col;
    return it;
  }
  if (is_letter(c) || is_word_char(c)) {
    make_word(card, len, it);
    return it;
  }
  if (!(is_digit(c) || c == '+' || c == '-' || c == '.')) {
    it.type = item_bad_word;
    run_to_separator(card, len, it);
    return it;
  }

  // A number: sign, digits, point, digits, E, sign, digits.
  int pos = col;
  if (c == '-' && (pos + 1 > len || is_separator(at(pos + 1)))) {
    it.type = item_continuation;
    it.next_column = pos + 2;
    return it;
  }
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    ++pos;
  }
  bool seen_point = false, in_exponent = false, exponent_point = false;
  bool exponent_sign_allowed = false;
  int exponent_sign = 1;
  std::string mantissa, exponent;
  for (; pos <= len; ++pos) {
    const char ch = at(pos);
    if (is_separator(ch)) {
      it.token_end = pos - 1;
      it.next_column = pos + 1;
      break;
    }
    if (ch == delimiter) {  // the delimiter stays for the next call
      it.token_end = pos - 1;
      it.next_column = pos;
      break;
    }
    if (is_digit(ch)) {
      if (!in_exponent) {
        mantissa += ch;
      } else if (!exponent_point) {
        exponent += ch;
      }
      exponent_sign_allowed = false;
      continue;
    }
    if (ch == '.') {
      if (in_exponent) {
        exponent_point = true;  // a fraction of the exponent is ignored
        exponent_sign_allowed = false;
        continue;
      }
      if (seen_point) {
        it.type = item_bad_number;
        run_to_separator(card, len, it);
        return it;
      }
      seen_point = true;
      mantissa += '.';
      continue;
    }
    if (ch == 'E' && !in_exponent) {
      in_exponent = true;
      exponent_sign_allowed = true;
      continue;
    }
    if ((ch == '+' || ch == '-') && exponent_sign_allowed) {
      exponent_sign = ch == '-' ? -1 : 1;
      exponent_sign_allowed = false;
      continue;
    }
    if (ch == terminator || is_letter(ch) || is_word_char(ch)) {
      make_word(card, len, it);
      return it;
    }
    it.type = item_bad_number;  // a second sign, or a foreign character
    run_to_separator(card, len, it);
    return it;
  }
  if (pos > len) {
    it.token_end = len;
    it.next_column = len + 2;
  }
  if (it.token_end < it.token_start) it.token_end = it.token_start;

  it.type = item_number;
  // A lone sign or point is the number 0, and a zero mantissa stays zero
  // whatever its exponent.
  if (mantissa.find_first_of("123456789") == std::string::npos) {
    it.number = 0.0;
    return it;
  }
  std::string text = (negative ? "-" : "") + mantissa;
  if (text.back() == '.') text.pop_back();
  long long exp_value = 0;  // saturated: only its size class matters here
  for (char d : exponent) exp_value = exp_value > 100000000 ? exp_value : exp_value * 10 + (d - '0');
  if (!exponent.empty()) text += (exponent_sign < 0 ? "e-" : "e") + exponent;
  const std::size_t lead = mantissa.find_first_of("123456789");
  const std::size_t point = mantissa.find('.');
  const long long lead_pos = point == std::string::npos || lead < point
                                 ? static_cast<long long>((point == std::string::npos ? mantissa.size() : point) - lead) - 1
                                 : -static_cast<long long>(lead - point);
  const long long magnitude = lead_pos + exponent_sign * exp_value;
  it.number = decimal_value(text, magnitude, it.overflow);
  return it;
}


}  // namespace reference

namespace {

void expect_same_item(const ScanItem& a, const ScanItem& b) {
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.token_start, b.token_start);
  EXPECT_EQ(a.token_end, b.token_end);
  EXPECT_EQ(a.next_column, b.next_column);
  EXPECT_EQ(a.word.view(), b.word.view());
  EXPECT_EQ(std::bit_cast<std::uint64_t>(a.number), std::bit_cast<std::uint64_t>(b.number)) << a.number << " " << b.number;
  EXPECT_EQ(a.overflow, b.overflow);
}

// Every item of the card, from each starting column, with the given
// delimiter and terminator.
void compare_card(const std::string& card, int len, char delimiter, char terminator) {
  for (int start = 1; start <= len + 2; ++start) {
    int col = start;
    for (int guard = 0; guard < 90; ++guard) {
      const ScanItem got = scan_item(card, len, col, delimiter, terminator);
      const ScanItem want = reference::reference_scan(card, len, col, delimiter, terminator);
      SCOPED_TRACE(card + " from " + std::to_string(col));
      expect_same_item(got, want);
      if (::testing::Test::HasFailure()) return;
      if (want.type == item_end || want.next_column <= col) break;
      col = want.next_column;
    }
  }
}

}  // namespace

TEST(Scanner, RandomCardsGiveTheItemsOfTheStraightforwardScanner) {
  // Cards drawn from the characters that matter to numbers, with words,
  // separators, the delimiter and terminator and foreign characters among
  // them; some long runs of digits for overflow and underflow.
  const std::string alphabet = "0123456789000999..++--EEE  ,,;*$AZ()/=#a\x80\xff";
  std::mt19937 rng(20261215);
  for (int n = 0; n < 4000; ++n) {
    std::string card;
    const int length = static_cast<int>(rng() % 81);
    while (static_cast<int>(card.size()) < length) {
      const unsigned pick = rng() % 20;
      if (pick == 0) {
        card += std::string(rng() % 40 + 1, static_cast<char>('0' + rng() % 10));  // a long run of digits
      } else if (pick == 1) {
        card += "E" + std::string(rng() % 2 ? "-" : "+") + std::to_string(rng() % 400);
      } else {
        card += alphabet[rng() % alphabet.size()];
      }
    }
    card.resize(80, ' ');
    const int len = card_effective_length(card);
    ASSERT_EQ(len, reference::reference_effective_length(card)) << card;
    const bool other_marks = n % 5 == 0;
    compare_card(card, len, other_marks ? '#' : ';', other_marks ? '$' : '*');
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(Scanner, TextsLongerThanACardScanAsBefore) {
  for (const std::string& text : {"1" + std::string(300, '0') + "E-290", "0." + std::string(200, '0') + "1E+150",
                                  "-" + std::string(120, '9') + "." + std::string(120, '9'),
                                  std::string(150, '1') + "E" + std::string(100, '1')}) {
    SCOPED_TRACE(text.substr(0, 40));
    const int len = static_cast<int>(text.size());
    expect_same_item(scan_item(text, len, 1), reference::reference_scan(text, len, 1, ';', '*'));
  }
}

// The items a deck is made of, plain decimals above all, each against the
// straightforward scanner: signs, a zero with a minus sign, a point first
// or last, 15 and 16 digits, the delimiter or the card's end right after
// the number, and a number run into a word or an exponent.
TEST(Scanner, DeckItemsGiveTheItemsOfTheStraightforwardScanner) {
  for (const char* text : {"    7 FORCE Y TRAPE   -31.4866   -31.4866     0.0250     0.0865",
                           " 1 TO   22 FORCE Y BODYFORCE -0.250E+02", "-0.0000 +0.000 -0 0. .5 -.5 5. +.25",
                           "123456789012345 1234567890123456 0.00000000000001 1.000000000000001",
                           "1.5;2.5; -3.25;;4", "12.5* comment 7", "1.2.3 1.5-3 7E 8A 9.0E1", "00012.50 -000.000",
                           "                                                                      -12345.678"}) {
    const std::string card = card80(text);
    const int len = card_effective_length(card);
    compare_card(card, len, ';', '*');
    compare_card(card, 80, ';', '*');
  }
}
