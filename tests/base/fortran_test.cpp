#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "base/fortran.hpp"

namespace vk::fio {
namespace {

TEST(FormatF, RoundingSignAndOverflow) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int w, d;
    const char* out;
  } cases[] = {
      {1.25, 3, 1, "1.3"},          // exact tie: away from zero
      {-1.25, 4, 1, "-1.3"},
      {2.5, 2, 0, "3."},
      {0.125, 5, 2, " 0.13"},
      {0.15, 4, 1, " 0.1"},          // 0.1499999... is not a tie
      {static_cast<double>(0.15f), 4, 1, " 0.2"},  // 0.1500000059... as a float
      {-0.0004, 6, 3, " 0.000"},     // rounds to zero: no minus sign
      {-0.0, 5, 1, "  0.0"},
      {99.95, 5, 1, "100.0"},        // 99.9500000000000028...
      {999.95, 5, 1, "*****"},
      {0.5, 4, 3, ".500"},           // wider than the field with its zero...
      {-0.5, 5, 3, "-.500"},         // ...so the zero goes
      {-0.5, 4, 3, "****"},
      {inf, 6, 2, "******"},
      {std::nan(""), 4, 1, "****"},
      {123456.789, 16, 6, "   123456.789000"},
      {-1.0e-7, 16, 6, "        0.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(f(c.v, c.w, c.d), c.out) << c.v << " F" << c.w << "." << c.d;
}

TEST(FormatF, ScaleFactorShiftsTheExactDigits) {
  struct Case {
    double v;
    int w, d, k;
    const char* out;
  } cases[] = {
      {1234.5, 8, 4, -3, "  1.2345"},
      {1234567.89, 16, 4, -6, "          1.2346"},
      {1250.0, 6, 1, -3, "   1.3"},      // 1.25 exactly: a tie, away from zero
      {-1250.0, 6, 1, -3, "  -1.3"},
      {1249.9999999, 6, 1, -3, "   1.2"},  // just below the tie
      {0.375, 3, 0, 1, " 4."},
      {-0.0004, 6, 3, 3, "-0.400"},
      {-1.0e-7, 6, 3, 3, " 0.000"},      // rounds to zero: no minus sign
      {12345678.0, 8, 2, -3, "12345.68"},
      {12345678.0, 7, 2, -3, "*******"},
      {0.5, 6, 1, 0, "   0.5"},         // no scale: the plain form
  };
  for (const auto& c : cases)
    EXPECT_EQ(f(c.v, c.w, c.d, c.k), c.out) << c.v << " " << c.k << "PF" << c.w << "." << c.d;
}

TEST(FormatE, FortranFormWithLeadingZero) {
  struct Case {
    double v;
    int w, d;
    const char* out;
  } cases[] = {
      {1.5e7, 10, 3, " 0.150E+08"},
      {-24.0, 10, 3, "-0.240E+02"},
      {0.0, 10, 3, " 0.000E+00"},
      {-0.0, 10, 3, " 0.000E+00"},
      {0.15625, 9, 2, " 0.16E+00"},  // exact tie 0.15625 -> 0.16
      {9.9996, 10, 3, " 0.100E+02"}, // carry moves the exponent
      {1.0e-120, 10, 3, " 0.100-119"},
      {1.5e7, 7, 3, "*******"},
      {1.5e7, 8, 3, ".150E+08"},
  };
  for (const auto& c : cases) EXPECT_EQ(e(c.v, c.w, c.d), c.out) << c.v;
}

TEST(FormatI, WidthAndOverflow) {
  EXPECT_EQ(i(42, 6), "    42");
  EXPECT_EQ(i(-42, 3), "-42");
  EXPECT_EQ(i(-420, 3), "***");
  EXPECT_EQ(i(7, 3, 2), " 07");
  EXPECT_EQ(a("AB", 4), "  AB");
  EXPECT_EQ(a("ABCDEF", 4), "ABCD");
}

TEST(ParseReal, AcceptsFortranFormsRefusesTheRest) {
  struct Case {
    const char* t;
    bool ok;
    double v;
  } cases[] = {
      {"1", true, 1},       {"-1.5", true, -1.5},  {".5", true, 0.5},    {"5.", true, 5},
      {"1.5E3", true, 1500}, {"1.5d3", true, 1500}, {"2D-1", true, 0.2},   {"1.5+3", true, 1500},
      {"nan", false, 0},    {"inf", false, 0},     {"", false, 0},       {"1e999", false, 0},
      {"1.2.3", false, 0},  {"E5", false, 0},      {"-", false, 0},      {"1e", false, 0},
      {"0x10", false, 0},
  };
  for (const auto& c : cases) {
    auto v = parse_real(c.t);
    EXPECT_EQ(v.has_value(), c.ok) << c.t;
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.v) << c.t;
    }
  }
  EXPECT_FALSE(parse_int("3.0").has_value());
  EXPECT_FALSE(parse_int("99999999999").has_value());
  EXPECT_EQ(parse_int("-2147483648").value(), -2147483648LL);
}

TEST(ReadFixed, ImpliedDecimalsAndBlanks) {
  EXPECT_DOUBLE_EQ(read_f("   12.5", 3).value(), 12.5);
  EXPECT_DOUBLE_EQ(read_f("  1234", 2).value(), 12.34);
  EXPECT_DOUBLE_EQ(read_f("      ", 2).value(), 0.0);
  EXPECT_DOUBLE_EQ(read_f(" -0.1E+02", 3).value(), -10.0);
  EXPECT_FALSE(read_f(" ***** ", 2).has_value());
  EXPECT_EQ(read_i("   -17").value(), -17);
}

TEST(ListReader, SeparatorsRepeatsSpansAndRecords) {
  std::istringstream in(
      " 1, 2.5D1  3*7\r\n"
      "  4 5 extra ignored? no, new record below\n"
      " 10\n"
      " 20 /\n"
      " 8 bad\n");
  ListReader r(in);
  double a = 0, b = 0, c = 0, d = 0, e = 0;
  ASSERT_TRUE(r.read({&a, &b, &c, &d, &e}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 25);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(e, 7);
  // A new read starts on the next line and may span lines.
  int p = 0, q = 0;
  ASSERT_TRUE(r.read_ints({&p, &q}));
  EXPECT_EQ(p, 4);
  EXPECT_EQ(q, 5);
  int s = 0, t = -1;
  ASSERT_TRUE(r.read_ints({&s}));
  EXPECT_EQ(s, 10);
  ASSERT_TRUE(r.read_ints({&s, &t}));  // slash ends the read: t unchanged
  EXPECT_EQ(s, 20);
  EXPECT_EQ(t, -1);
  EXPECT_FALSE(r.read_ints({&s, &t}));
  EXPECT_EQ(r.bad_token(), "bad");
  EXPECT_EQ(r.line_number(), 5);
  EXPECT_FALSE(r.read_ints({&s}));  // end of file
}

// For records of a fixed number of values: what a read leaves on its last
// line, a repeat with values left and a comma inside a number are told;
// a closing comma, a slash and trailing blanks are not.
TEST(ListReader, OverfullRecordsAreTold) {
  struct Case {
    const char* text;
    int count;
    bool commas_separate;
    const char* told;  // a part of the answer; "" for none
  };
  const Case cases[] = {
      {" 1.5\n", 1, false, ""},
      {" 1.5   \n", 1, false, ""},
      {" 1.5,\n", 1, false, ""},
      {" 1.5 /  anything\n", 1, false, ""},
      {"0,1,0,\n", 3, true, ""},
      {" 1 2\n 3\n", 3, false, ""},  // a record over two lines
      {" 1,5\n", 1, false, "\"1,5\" holds a comma inside a number, which is not read as a decimal point; write 1.5"},
      {" 1,5\n", 2, false, "\"1,5\" holds a comma inside a number"},
      {" -12,75E1 3\n", 2, false, "a decimal point; write -12.75E1"},
      {" 1.0 2.0 3.0\n", 1, false, "more values than the 1 value this field takes (\"2.0 3.0\" is left over)"},
      {" 1 2\n 3 4\n", 3, false, "more values than the 3 values this field takes (\"4\" is left over)"},
      {" 3*2\n", 2, false, "a repeat count gives more values than the 2 values this field takes"},
      {"0,1,0,1\n", 3, true, "(\"1\" is left over)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ListReader r{std::string_view(c.text)};
    std::vector<double> v(static_cast<std::size_t>(c.count));
    ASSERT_TRUE(r.read(v.data(), c.count));
    const std::string told = r.overfull(c.count, c.commas_separate);
    if (*c.told == '\0') EXPECT_EQ(told, "");
    else EXPECT_NE(told.find(c.told), std::string::npos) << told;
  }
}

// The advice to write a point for the comma is given only where that
// gives a number; elsewhere the comma is told without it.
TEST(ListReader, CommaAdviceOnlyWhereItGivesANumber) {
  const struct {
    const char* text;
    int count;
    const char* number;  // the token told
    const char* advice;  // "" for none
  } cases[] = {
      {" 1,5\n", 1, "1,5", "1.5"},
      {" 48.0 0.0,1\n", 2, "0.0,1", ""},
      {" 2.5E1,5\n", 1, "2.5E1,5", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ListReader r{std::string_view(c.text)};
    std::vector<double> v(static_cast<std::size_t>(c.count));
    ASSERT_TRUE(r.read(v.data(), c.count));
    const std::string told = r.overfull(c.count, false);
    const std::string said =
        "\"" + std::string(c.number) + "\" holds a comma inside a number, which is not read as a decimal point";
    EXPECT_EQ(told, *c.advice ? said + "; write " + c.advice : said);
  }
}

TEST(ListReader, NullValuesKeepItems) {
  std::istringstream in("1,,3\n,5\n");
  ListReader r(in);
  int a = 0, b = 99, c = 0;
  ASSERT_TRUE(r.read_ints({&a, &b, &c}));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 99);
  EXPECT_EQ(c, 3);
  int x = 42, y = 0;
  ASSERT_TRUE(r.read_ints({&x, &y}));
  EXPECT_EQ(x, 42);
  EXPECT_EQ(y, 5);
}

// One formatted READ over the given lines.  Kinds: I an int item, R a real
// item, A a text item.  Values come back in order (text items as their
// length, with the text in `texts`).
struct FormattedResult {
  ReadStatus status;
  std::vector<double> values;
  std::vector<std::string> texts;
  int lines_used;
  std::string bad;
};

FormattedResult read_with(const char* fmt, const std::vector<std::string>& lines, const char* kinds) {
  std::string why;
  auto format = Format::parse(fmt, &why);
  EXPECT_TRUE(format.has_value()) << fmt << ": " << why;
  if (!format) return {ReadStatus::bad_format, {}, {}, 0, {}};
  std::size_t next = 0;
  FormattedReader r(*format, [&](std::string& s) {
    if (next == lines.size()) return false;
    s = lines[next++];
    return true;
  });
  const std::string k(kinds);
  std::vector<int> ints(k.size(), -99);
  std::vector<double> reals(k.size(), -99);
  std::vector<std::string> texts(k.size());
  std::vector<ReadTarget> targets;
  for (std::size_t j = 0; j < k.size(); ++j) {
    if (k[j] == 'I') targets.emplace_back(&ints[j]);
    else if (k[j] == 'R') targets.emplace_back(&reals[j]);
    else targets.emplace_back(&texts[j]);
  }
  FormattedResult out{r.read(targets), {}, {}, static_cast<int>(next), r.bad_field()};
  for (std::size_t j = 0; j < k.size(); ++j) {
    if (k[j] == 'I') out.values.push_back(ints[j]);
    else if (k[j] == 'R') out.values.push_back(reals[j]);
    else {
      out.values.push_back(static_cast<double>(texts[j].size()));
      out.texts.push_back(texts[j]);
    }
  }
  return out;
}

TEST(FormattedRead, DescriptorsRecordsAndReversion) {
  struct Case {
    const char* fmt;
    std::vector<std::string> lines;
    const char* kinds;
    std::vector<double> want;
    int lines_used;
  } cases[] = {
      {"(I5,2F10.4)", {"    7       1.5     -2.25"}, "IRR", {7, 1.5, -2.25}, 1},
      // implied decimals when the field has no point
      {"(I3,F6.2)", {"  4  1234"}, "IR", {4, 12.34}, 1},
      {"(2(I4,1X),F8.3)", {"  11   22      3.5"}, "IIR", {11, 22, 3.5}, 1},
      // T to column 11, then TL back ten columns
      {"(T11,I5,TL10,I5)", {"    1    2    3"}, "II", {3, 2}, 1},
      {"(TR5,I5)", {"    1    2"}, "I", {2}, 1},
      {"(I5/I5)", {"    1", "    2"}, "II", {1, 2}, 2},
      // reversion to the beginning: one item per line
      {"(I5)", {"    1", "    2", "    3"}, "III", {1, 2, 3}, 3},
      // reversion to the last top-level group
      {"(I5,(2I3))", {"    1  2  3", "  4  5"}, "IIIII", {1, 2, 3, 4, 5}, 2},
      // ... with its repeat count
      {"(I2,2(I3))", {" 1  2  3", "  4  5", "  6"}, "IIIIII", {1, 2, 3, 4, 5, 6}, 3},
      // a short line reads as blanks: zero
      {"(I5,F10.2)", {"    9"}, "IR", {9, 0}, 1},
      // kP divides by 10^k unless the field has its own exponent
      {"(2PF10.2)", {"    1234.5"}, "R", {12.345}, 1},
      {"(2PF10.2)", {"    1.5E+2"}, "R", {150}, 1},
      {"(-1PF6.2)", {"  1234"}, "R", {123.4}, 1},
      // and stays in force across reversion
      {"(1PF5.1)", {"  2.5", " 10.0"}, "RR", {0.25, 1.0}, 2},
      {"(E12.4,D12.4)", {"  0.1500E+03 -2.5000D-01"}, "RR", {150, -0.25}, 1},
      {"(E10.3E2,F5.1)", {" 0.150E+08  2.5"}, "RR", {1.5e7, 2.5}, 1},
      {"(G5.0,G8.2)", {"   12    3.25"}, "IR", {12, 3.25}, 1},
      // blanks inside a field: ignored, or zeros under BZ
      {"(I5)", {"  1 2"}, "I", {12}, 1},
      {"(BZ,I5)", {"  1 2"}, "I", {102}, 1},
      {"(BZ,I3,BN,I3)", {" 1  1 "}, "II", {10, 1}, 1},
      // lower case and blanks (which do not count: "I3 2F5.1" would be I32)
      {"( i3, 2f5.1 )", {"  1  1.0  2.0"}, "IRR", {1, 1.0, 2.0}, 1},
      // a comma may be left out where nothing else can be meant
      {"(I3F5.1/1X,I2)", {"  1  1.0", " 22"}, "IRI", {1, 1.0, 22}, 2},
      // items used up: reading ends at ":", else goes on to the next data
      // descriptor, taking the "/" on its way
      {"(I3,:,/,I3)", {"  7", "  8"}, "I", {7}, 1},
      {"(I3,/,I3)", {"  7", "  8"}, "I", {7}, 2},
      {"(SP,I3,SS,I3,S)", {" -1  2"}, "II", {-1, 2}, 1},
      {"(A4,I3)", {"ABCD 12"}, "AI", {4, 12}, 1},
      {"(I2,A)", {" 5REST"}, "IA", {5, 4}, 1},
      {"(I3)", {" 12\r"}, "I", {12}, 1},
      {"(X,I2)", {"912"}, "I", {12}, 1},
  };
  for (const auto& c : cases) {
    const FormattedResult r = read_with(c.fmt, c.lines, c.kinds);
    EXPECT_EQ(r.status, ReadStatus::ok) << c.fmt;
    ASSERT_EQ(r.values.size(), c.want.size()) << c.fmt;
    for (std::size_t j = 0; j < c.want.size(); ++j) EXPECT_DOUBLE_EQ(r.values[j], c.want[j]) << c.fmt << " item " << j;
    EXPECT_EQ(r.lines_used, c.lines_used) << c.fmt;
  }
  EXPECT_EQ(read_with("(A4,I3)", {"ABCD 12"}, "AI").texts[0], "ABCD");
}

TEST(FormattedRead, FailuresAreReportedNotGuessed) {
  struct Case {
    const char* fmt;
    std::vector<std::string> lines;
    const char* kinds;
    ReadStatus status;
    const char* bad;
  } cases[] = {
      {"(I5)", {"  1.5"}, "I", ReadStatus::bad_value, "  1.5"},
      {"(F5.1)", {" 1,5 "}, "R", ReadStatus::bad_value, " 1,5 "},
      {"(I5)", {" ABC "}, "I", ReadStatus::bad_value, " ABC "},
      {"(I12)", {" 99999999999"}, "I", ReadStatus::bad_value, " 99999999999"},
      {"(I5)", {}, "I", ReadStatus::end, ""},
      {"(I5/I5)", {"    1"}, "II", ReadStatus::end, ""},
      {"(I5)", {"    1"}, "II", ReadStatus::end, ""},
      // a descriptor that does not suit its item
      {"(F5.1)", {"  1.0"}, "I", ReadStatus::bad_format, ""},
      {"(I5)", {"    1"}, "R", ReadStatus::bad_format, ""},
      {"(A5)", {"    1"}, "R", ReadStatus::bad_format, ""},
      {"(F5.1)", {"    1"}, "A", ReadStatus::bad_format, ""},
      // no data descriptor at all
      {"(1X)", {"    1", "    2"}, "I", ReadStatus::bad_format, ""},
  };
  for (const auto& c : cases) {
    const FormattedResult r = read_with(c.fmt, c.lines, c.kinds);
    EXPECT_EQ(r.status, c.status) << c.fmt;
    EXPECT_EQ(r.bad, c.bad) << c.fmt;
  }

  const char* refused[] = {"I5",     "(I5",    "(F10)",     "(I0)",  "(3HABC)", "('A',I5)", "(Q5)",
                           "(I5)X",  "(+2X)",  "(L5)",      "(2T5)", "(E10.)",  "(0I5)",    "(BX)",
                           "(2:)",   "(I5,",   "(-P,F5.1)", "()X",   "(T)"};
  for (const char* f : refused) {
    std::string why;
    EXPECT_FALSE(Format::parse(f, &why).has_value()) << f;
    EXPECT_FALSE(why.empty()) << f;
  }
  // Repeat counts that would expand beyond reason are refused, not allocated.
  EXPECT_FALSE(Format::parse("(1000(1000(1000I1)))").has_value());
}

TEST(ListReader, ReadsFromALineSource) {
  // Two readers over one source: the second goes on where the first stopped.
  std::vector<std::string> lines{"1 2.5", "3", "4 5"};
  std::size_t next = 0;
  auto source = [&](std::string& s) {
    if (next == lines.size()) return false;
    s = lines[next++];
    return true;
  };
  double a = 0, b = 0, c = 0;
  ListReader first(source);
  ASSERT_TRUE(first.read({&a, &b, &c}));
  EXPECT_EQ(c, 3);
  int p = 0;
  double q = 0;
  ListReader second(source);
  ASSERT_TRUE(second.read_items({&p, &q}));
  EXPECT_EQ(p, 4);
  EXPECT_EQ(q, 5);
  // Mixed items: an integer item refuses a real value.
  std::istringstream in("2.5 1\n");
  ListReader third(in);
  EXPECT_FALSE(third.read_items({&p, &q}));
  EXPECT_EQ(third.bad_token(), "2.5");
}

TEST(Shortest, ReadsBackAsTheSameFloat) {
  EXPECT_EQ(shortest(0.1f), "0.1");
  EXPECT_EQ(shortest(123.45f), "123.45");
  EXPECT_EQ(shortest(-2.5f), "-2.5");
  EXPECT_EQ(shortest(-0.0f), "0");
  EXPECT_EQ(shortest(1.0e7f), "10000000");
  EXPECT_EQ(shortest(std::numeric_limits<float>::infinity()), "*");
  EXPECT_EQ(shortest(std::numeric_limits<float>::quiet_NaN()), "*");
  for (float v : {0.333f, 1.0f / 3.0f, 3.14159f, 1.3824e10f, 1.0e-6f, 65504.25f}) {
    EXPECT_EQ(std::strtof(shortest(v).c_str(), nullptr), v) << shortest(v);
  }
}

}  // namespace
}  // namespace vk::fio
