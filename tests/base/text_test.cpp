#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "base/clock.hpp"
#include "base/fortran.hpp"
#include "base/text.hpp"

namespace vk {
namespace {

TEST(Strip, LengthsAndFirstPositions) {
  struct Case {
    std::string text;
    int n;
    int last;
    int first;
  } cases[] = {
      {padded("", 80), 80, 1, 1},        // all blank: 1, never 0
      {padded("AB", 80), 80, 2, 1},
      {padded("   X", 80), 80, 4, 4},
      {padded("AB", 80), 0, 1, 1},       // n = 0
      {padded(" a b ", 5), 5, 4, 2},
      {std::string("\tx"), 2, 2, 1},    // a tab is not a blank
      // Across the eight-at-a-time steps: the last character at each place
      // of a word, and a text of length not a multiple of eight.
      {padded("x", 17), 17, 1, 1},
      {padded(std::string(8, 'y'), 24), 24, 8, 1},
      {padded(std::string(9, 'y'), 24), 24, 9, 1},
      {padded(std::string(16, ' ') + "z", 23), 23, 17, 17},
      {padded("AB", 80), 9, 2, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(strip(c.text.data(), c.n), c.last) << "[" << c.text << "]";
    EXPECT_EQ(stripf(c.text.data(), c.n), c.first) << "[" << c.text << "]";
  }
}

TEST(WrappedAtBlanks, CutsAtTheLastBlankThatFits) {
  struct Case {
    std::string line;
    std::size_t width;
    std::string indent;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"aaa bbb ccc ddd", 10, "  ", {"aaa bbb", "  ccc ddd"}},
      {"aaa bbb ccc ddd", 15, "  ", {"aaa bbb ccc ddd"}},  // a line of the width itself
      {"aaa   bbb", 4, "", {"aaa", "bbb"}},                 // the blanks at a cut dropped
      {"abcdefghijkl", 5, "  ", {"abcde", "  fgh", "  ijk", "  l"}},
      {"", 5, "  ", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapped_at_blanks(c.line, c.width, c.indent), c.pieces) << c.line;
}

TEST(Search, FindsFromStart) {
  const std::string t = "a,b,c";
  EXPECT_EQ(search(t.data(), 5, 1, ','), 2);
  EXPECT_EQ(search(t.data(), 5, 3, ','), 4);
  EXPECT_EQ(search("abc", 3, 1, ','), 0);
  EXPECT_EQ(search(t.data(), 5, 6, ','), 0);
}

TEST(Squeeze, CardImageAndFields) {
  std::string card = padded("  WORD    SECOND   ", 127);
  card[99] = 'Z';  // past column 80: discarded
  strbla(card.data());
  EXPECT_EQ(card, padded("WORD SECOND ", 127));

  std::string t80 = padded(" A  B", 80);
  cstrbla(t80.data());
  EXPECT_EQ(t80, padded("A B", 80));

  std::string t45 = padded("   x   y   z", 45);
  cstrbla45(t45.data());
  EXPECT_EQ(t45, padded("x y z", 45));

  std::string nb = padded(" a b  c ", 80);
  noblank(nb.data());
  EXPECT_EQ(nb, padded("abc", 80));
}

TEST(Constr, UpperCasesLettersOnly) {
  std::string s = "abZ 09-xy";
  constr(s.data(), static_cast<int>(s.size()));
  EXPECT_EQ(s, "ABZ 09-XY");
  std::string t = "abc";
  constr(t.data(), 0);
  EXPECT_EQ(t, "abc");
}

TEST(Strzer, TrimsTrailingZerosAndKeepsPositionOne) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"  2.500", "  2.5  "},
      {"  0.000", "  0.   "},
      {"1.0E+08", "1.0E+08"},  // stops at the 8
      {"0000", "0   "},        // position 1 is never examined
      {"*****", "*    "},
  };
  for (auto c : cases) {
    strzer(c.in.data(), static_cast<int>(c.in.size()));
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(Real2String, PanelTexts) {
  struct Case {
    float x;
    const char* text;
  } cases[] = {
      {0.0f, "0."},         {2.0f, "2."},         {2.5f, "2.5"},      {-2.0f, "-2."},
      {0.005f, "0.005"},    {1.5e7f, "0.150E+08"}, {1.0e8f, "0.100E+09"}, {-2.0e6f, "*"},
      {123.456f, "123.456"}, {-0.0f, "0."},        {9999999.0f, "9999999."},
  };
  for (const auto& c : cases) {
    Ftext<45> t;
    real2string(c.x, t);
    EXPECT_EQ(t, Ftext<45>(c.text)) << c.x << " gave [" << t.rtrim() << "]";
  }
}

TEST(Integer2String, LeftJustified) {
  Ftext<45> t;
  integer2string(-45, t);
  EXPECT_EQ(t, Ftext<45>("-45"));
  integer2string(0, t);
  EXPECT_EQ(t, Ftext<45>("0"));
  integer2string(2147483647, t);
  EXPECT_EQ(t, Ftext<45>("2147483647"));
}

TEST(DateText, ElevenCharacters) {
  EXPECT_EQ(date_text(5, 5, 2017).str(), "05 May   17");
  EXPECT_EQ(date_text(1, 1, 2026).str(), "01 Jan   26");
  Ftext<11> today;
  setdate(today);
  EXPECT_EQ(today.at1(3), ' ');
  EXPECT_EQ(today.sub(7, 9), "   ");
  // The work file's save date reads the program's clock.
  set_clock([] { return ClockTime{2031, 12, 9, 23, 0, 0}; });
  setdate(today);
  set_clock({});
  EXPECT_EQ(today.str(), "09 Dec   31");
}

// The one month table serves both date forms: "Mon" and "MON".
TEST(Clock, MonthTableAndTexts) {
  const char* const caps[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int m = 1; m <= 12; ++m) {
    const ClockTime t{2000 + m, m, m, m, 2 * m, 59};
    EXPECT_EQ(date_dd_mon_yy(t), fio::i(m, 2, 2) + "-" + caps[m - 1] + "-" + fio::i(m, 2, 2)) << m;
    EXPECT_EQ(date_text(m, m, 2000 + m).sub(4, 6), MonthText(m)) << m;
  }
  EXPECT_EQ(time_hh_mm_ss(ClockTime{2026, 1, 1, 0, 7, 5}), "00:07:05");
}

// The clock's fields from a count of seconds and back, with the weekday:
// dates whose counts and weekdays are known independently.
TEST(Clock, SecondsDatesAndWeekdays) {
  struct Case {
    std::int64_t seconds;
    ClockTime t;
    const char* day;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0}, "Thu"},
      {-1, {1969, 12, 31, 23, 59, 59}, "Wed"},
      {946684800, {2000, 1, 1, 0, 0, 0}, "Sat"},
      {951782400 + 3723, {2000, 2, 29, 1, 2, 3}, "Tue"},
      {1772928000, {2026, 3, 8, 0, 0, 0}, "Sun"},
  };
  for (const Case& c : cases) {
    const ClockTime t = clock_time_at(c.seconds);
    EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second),
              std::make_tuple(c.t.year, c.t.month, c.t.day, c.t.hour, c.t.minute, c.t.second))
        << c.seconds;
    EXPECT_EQ(seconds_since_1970(c.t), c.seconds);
    EXPECT_EQ(DayText(day_of_week(c.t)), c.day) << c.seconds;
  }
}

// padded fits a text to a field (cut or blank-filled); trimmed drops the
// blanks at both ends and keeps the inner ones and any other white space.
TEST(Text, PaddedAndTrimmed) {
  EXPECT_EQ(padded("ABC", 5), "ABC  ");
  EXPECT_EQ(padded("ABCDEFG", 4), "ABCD");
  EXPECT_EQ(padded("", 2), "  ");
  EXPECT_EQ(trimmed("  A B  "), "A B");
  EXPECT_EQ(trimmed("    "), "");
  EXPECT_EQ(trimmed("\tA "), "\tA");
  EXPECT_TRUE(is_digit('0') && is_digit('9') && !is_digit('a') && !is_digit(' '));
  EXPECT_EQ(upper_case('z'), 'Z');
  EXPECT_EQ(upper_case('1'), '1');
}

// The one trim family, each meaning the windowing side used to write for
// itself: which end goes, and which characters count there.
TEST(Text, TrimFamilyByEndAndCharacters) {
  using namespace std::string_literals;
  struct Case {
    std::string in;
    bool both_ends;
    Trim what;
    std::string out;
  };
  const Case cases[] = {
      // Both ends, blanks only (a name typed into a blank-padded field).
      {"  A B  ", true, Trim::blanks, "A B"},
      {"\tA\t", true, Trim::blanks, "\tA\t"},
      {"   ", true, Trim::blanks, ""},
      // Both ends, blanks and tabs (what a person typed in a dialog field).
      {" \t12\t ", true, Trim::blanks_tabs, "12"},
      {"\t a\tb \t", true, Trim::blanks_tabs, "a\tb"},
      {" \t\t ", true, Trim::blanks_tabs, ""},
      // Trailing blanks: leading ones and inner ones stay.
      {"  Title  ", false, Trim::blanks, "  Title"},
      {"Name\0  "s, false, Trim::blanks, "Name\0"s},
      {"", false, Trim::blanks, ""},
      // Trailing blanks and NULs: a field the platform terminated in place.
      {"C:\\dir\0\0  \0"s, false, Trim::blanks_nuls, "C:\\dir"},
      {" x \0y \0 "s, false, Trim::blanks_nuls, " x \0y"s},
      {"\0\0"s, false, Trim::blanks_nuls, ""},
  };
  for (const Case& c : cases) {
    const std::string got = c.both_ends ? trimmed(c.in, c.what) : std::string(rtrim(c.in, c.what));
    EXPECT_EQ(got, c.out) << "[" << c.in << "] both ends " << c.both_ends << " kind " << static_cast<int>(c.what);
  }
  // The free forms agree with the field's own.
  const Ftext<10> f("  x y");
  EXPECT_EQ(rtrim(f.view()), f.rtrim());
  EXPECT_EQ(trimmed(f.view()), f.trimmed());
}

// A caller's field takes the text cut to its length and blank-filled; the
// text may already lie in the field (a terminated field padded in place).
TEST(Text, PadIntoACallersField) {
  char field[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  pad_into(field, 5, "AB");
  EXPECT_EQ(std::string(field, 6), "AB   x");
  pad_into(field, 3, "LONGER");
  EXPECT_EQ(std::string(field, 6), "LON  x");
  char terminated[6] = {'a', 'b', '\0', 'z', 'z', 'z'};
  pad_into(terminated, 6, std::string_view(terminated));
  EXPECT_EQ(std::string(terminated, 6), "ab    ");
  pad_into(nullptr, 4, "no field");
  pad_into(field, 0, "no room");
  EXPECT_EQ(std::string(field, 6), "LON  x");
  // An empty view that holds no pointer (a default one) blanks the field.
  pad_into(field, 4, std::string_view());
  EXPECT_EQ(std::string(field, 6), "     x");
}

TEST(Ftext, PadsTruncatesAndComparesWhole) {
  Ftext<5> a("AB");
  EXPECT_EQ(a.str(), "AB   ");
  a = "ABCDEFG";
  EXPECT_EQ(a.str(), "ABCDE");
  EXPECT_TRUE(Ftext<5>("AB") == "AB");
  EXPECT_TRUE(Ftext<5>("AB") == "AB      ");
  EXPECT_FALSE(Ftext<5>("AB") == "ABC");
  EXPECT_FALSE(Ftext<5>("AB") == Ftext<5>(" AB"));
  EXPECT_EQ(Ftext<8>("  x y ").trimmed(), "x y");
}

}  // namespace
}  // namespace vk
