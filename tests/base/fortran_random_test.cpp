// The formatter against the exact decimal expansion that the C library
// prints (tests/base/fortran_reference.hpp), byte for byte, over random
// values of every exponent, exact ties, overflow and negative zeros.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "base/fortran.hpp"
#include "tests/base/fortran_reference.hpp"

namespace vk::fio {
namespace {

// Values of the kinds a listing meets and the kinds that break formatters.
class Values {
 public:
  explicit Values(std::uint64_t seed) : rng_(seed) {}

  double next() {
    const int kind = static_cast<int>(rng_() % 6);
    double v = 0.0;
    switch (kind) {
      case 0: {  // any bit pattern: the whole exponent range, subnormals too
        do v = std::bit_cast<double>(rng_());
        while (!std::isfinite(v));
        break;
      }
      case 1: {  // an exact tie in some decimal place: odd / 2^j
        const auto n = static_cast<double>((rng_() % (1u << 24)) | 1u);
        v = std::ldexp(n, -static_cast<int>(rng_() % 40));
        break;
      }
      case 2: {  // a short decimal, as an engineer types it
        const auto n = static_cast<double>(rng_() % 2000000);
        v = n / std::pow(10.0, static_cast<double>(rng_() % 9));
        break;
      }
      case 3: {  // a listing's range of magnitudes
        std::uniform_real_distribution<double> mant(1.0, 10.0);
        v = mant(rng_) * std::pow(10.0, static_cast<double>(static_cast<int>(rng_() % 40) - 20));
        break;
      }
      case 4: {  // next to a power of ten, where the exponent carries
        const double p = std::pow(10.0, static_cast<double>(static_cast<int>(rng_() % 60) - 30));
        v = rng_() % 2 ? std::nextafter(p, 0.0) : std::nextafter(p, 1e300);
        if (rng_() % 3 == 0) v = p * (1.0 - 5e-4 * static_cast<double>(rng_() % 3));
        break;
      }
      default: {  // a float widened, as the job records hold them
        std::uniform_real_distribution<float> m(-1000.0f, 1000.0f);
        v = static_cast<double>(m(rng_));
        break;
      }
    }
    if (rng_() % 2) v = -v;
    return v;
  }
  int uniform(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1)); }

 private:
  std::mt19937_64 rng_;
};

TEST(FormatRandom, FixedFieldsMatchTheExactExpansion) {
  Values values(27);
  int checked = 0, ties = 0;
  for (int n = 0; n < 220000; ++n) {
    const double v = values.next();
    const int d = n % 4 == 0 ? values.uniform(0, 30) : values.uniform(0, 9);
    const int w = n % 4 == 1 ? values.uniform(0, 40) : 16;
    ties += reference::is_tie(std::fabs(v), d) ? 1 : 0;
    ASSERT_EQ(f(v, w, d), reference::f(v, w, d)) << std::hexfloat << v << " F" << w << "." << d;
    ++checked;
  }
  EXPECT_GE(checked, 200000);
  EXPECT_GE(ties, 1000);  // the rounding rule itself was exercised
}

TEST(FormatRandom, ExponentFieldsMatchTheExactExpansion) {
  Values values(2027);
  for (int n = 0; n < 220000; ++n) {
    const double v = values.next();
    const int d = n % 4 == 0 ? values.uniform(1, 24) : values.uniform(1, 8);
    const int w = n % 4 == 1 ? values.uniform(0, 32) : 10 + d;
    const int x = n % 8 == 2 ? values.uniform(0, 4) : 2;
    ASSERT_EQ(e(v, w, d, x), reference::e(v, w, d, x)) << std::hexfloat << v << " E" << w << "." << d << "E" << x;
  }
}

TEST(FormatRandom, ScaledFieldsAndIntegersMatch) {
  Values values(7);
  for (int n = 0; n < 20000; ++n) {
    const double v = values.next();
    const int d = values.uniform(0, 8), w = values.uniform(0, 30), k = values.uniform(-8, 8);
    ASSERT_EQ(f(v, w, d, k), reference::f(v, w, d, k)) << std::hexfloat << v << " " << k << "PF" << w << "." << d;
  }
  std::mt19937_64 rng(11);
  for (int n = 0; n < 200000; ++n) {
    const auto v = static_cast<long long>(rng()) >> (rng() % 64);
    const int w = static_cast<int>(rng() % 24);
    ASSERT_EQ(i(v, w), reference::i(v, w)) << v << " I" << w;
  }
  EXPECT_EQ(i(std::numeric_limits<long long>::min(), 20), reference::i(std::numeric_limits<long long>::min(), 20));
}

// Edges chosen by hand: ties at both ends of the integer path, the largest
// and smallest doubles, negative zero, overflow and the carry into the
// exponent.
TEST(FormatRandom, EdgesMatch) {
  const double inf = std::numeric_limits<double>::infinity();
  const double edges[] = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.05, 0.25, 1e-7, -4e-7, 5e-7, 9.5, 99.5, 999999.5,
                          0x1p-1074, -0x1p-1074, 0x1p-1022, std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(), 9.2233720368547758e18, 1.8446744073709552e19, 1e22,
                          1e23, 1e-20, 1.0e-120, 9.9995, 0.99995, 9.99949999, 0x1.fffffffffffffp52, 4503599627370495.5,
                          inf, -inf, std::nan("")};
  for (double v : edges) {
    for (int d = 0; d <= 30; ++d)
      for (int w : {0, 1, 2, 3, 5, 8, 10, 16, 24, 40}) {
        ASSERT_EQ(f(v, w, d), reference::f(v, w, d)) << v << " F" << w << "." << d;
        if (d >= 1) {
          ASSERT_EQ(e(v, w, d), reference::e(v, w, d)) << v << " E" << w << "." << d;
        }
      }
  }
}

// The buffer forms (put_*), which the listing writes its rows through,
// against the same exact reference: exactly w characters at the given place
// in a buffer that already holds text, nothing written before or after.
TEST(FormatRandom, BufferFormsMatchTheExactExpansion) {
  Values values(4242);
  std::mt19937_64 rng(77);
  constexpr std::size_t kLead = 5, kRoom = 64;
  auto into = [&](int w, auto put) {
    std::string buf(kLead + kRoom, '#');
    put(buf.data() + kLead);
    const std::size_t used = static_cast<std::size_t>(w > 0 ? w : 0);
    EXPECT_EQ(buf.substr(0, kLead), std::string(kLead, '#'));
    EXPECT_EQ(buf.substr(kLead + used), std::string(kRoom - used, '#'));
    return buf.substr(kLead, used);
  };
  for (int n = 0; n < 120000; ++n) {
    const double v = values.next();
    const int w = n % 3 == 0 ? values.uniform(0, 40) : 16;
    const int d = n % 5 == 0 ? values.uniform(0, 24) : values.uniform(0, 9);
    ASSERT_EQ(into(w, [&](char* o) { put_f(o, v, w, d); }), reference::f(v, w, d))
        << std::hexfloat << v << " F" << w << "." << d;
    if (n % 8 == 0) {
      const int k = values.uniform(-8, 8);
      ASSERT_EQ(into(w, [&](char* o) { put_f(o, v, w, d, k); }), reference::f(v, w, d, k))
          << std::hexfloat << v << " " << k << "PF" << w << "." << d;
    }
    const int de = values.uniform(1, 12), we = n % 3 == 0 ? values.uniform(0, 32) : 10 + de;
    const int x = n % 8 == 2 ? values.uniform(0, 4) : 2;
    ASSERT_EQ(into(we, [&](char* o) { put_e(o, v, we, de, x); }), reference::e(v, we, de, x))
        << std::hexfloat << v << " E" << we << "." << de << "E" << x;
    const auto iv = static_cast<long long>(rng()) >> (rng() % 64);
    const int wi = static_cast<int>(rng() % 24);
    ASSERT_EQ(into(wi, [&](char* o) { put_i(o, iv, wi); }), reference::i(iv, wi)) << iv << " I" << wi;
  }
  // Aw: right-justified, a longer text keeping its leftmost w characters.
  for (int w = -1; w <= 12; ++w)
    for (std::string_view t : {"", "A", "FORCE", "GLOBAL  REF"}) {
      const std::string want = w <= 0 ? std::string()
                               : t.size() >= static_cast<std::size_t>(w)
                                   ? std::string(t.substr(0, static_cast<std::size_t>(w)))
                                   : std::string(static_cast<std::size_t>(w) - t.size(), ' ') + std::string(t);
      EXPECT_EQ(into(w, [&](char* o) { put_a(o, t, w); }), want) << "A" << w << " '" << t << "'";
      EXPECT_EQ(a(t, w), want);
    }
}

// A table as the listing and the deck write it: rows of I, F and E fields
// built with Line (the buffer forms, fields narrow and wider than the fast
// path's room), each row equal to the reference's fields side by side,
// and every number field read back by list-directed reading and by Fw.d
// as the value its printed digits say (strtod on the reference's field).
TEST(FormatTable, RowsMatchTheReferenceAndReadBack) {
  const double inf = std::numeric_limits<double>::infinity();
  // Ties at the last decimal, negative zero and values that round to it,
  // overflow of the field, the carry into a new digit, and numbers not
  // finite.
  const double values[] = {0.0,     -0.0,     0.125,     -0.125,   2.5,        -2.5,      0.00005, -0.00004,
                           9.99995, -9.99995, 123456.78, 1e7,      -1234567.5, 99.99995, 0.5e-20, 1.0e300,
                           -1e-300, 4096.0,   0x1p-30,   -0x1p-40, inf,        -inf,      std::nan("")};
  struct Column {
    char kind;  // 'I', 'F', 'E'
    int w, d;
  };
  const Column columns[] = {{'I', 6, 0}, {'F', 12, 4}, {'F', 8, 3},  {'E', 12, 4}, {'F', 7, 0},
                            {'F', 3, 1}, {'I', 2, 0},  {'F', 70, 9}, {'E', 72, 30}, {'F', 16, 1}};
  int fields = 0, starred = 0;
  for (double v : values) {
    Line row;
    std::string want;
    std::vector<std::string> printed;
    for (const Column& c : columns) {
      std::string field;
      if (c.kind == 'I') {
        const long long n = std::isfinite(v) && std::fabs(v) < 9e18 ? static_cast<long long>(v) : -7;
        row.I(n, c.w);
        field = reference::i(n, c.w);
      } else if (c.kind == 'F') {
        row.F(v, c.w, c.d);
        field = reference::f(v, c.w, c.d);
      } else {
        row.E(v, c.w, c.d);
        field = reference::e(v, c.w, c.d);
      }
      want += field;
      printed.push_back(field);
      ++fields;
      starred += field.find('*') != std::string::npos ? 1 : 0;
    }
    ASSERT_EQ(row.s, want) << v;
    // Each field back, alone and from the row.
    std::size_t at = 0;
    for (std::size_t k = 0; k < printed.size(); ++k) {
      const std::string& field = printed[k];
      ASSERT_EQ(row.s.substr(at, field.size()), field);
      at += field.size();
      if (field.find('*') != std::string::npos) continue;
      // The value the digits say; an exponent of three digits stands
      // without its letter ("0.1000+301").
      const std::size_t sign = field.find_last_of("+-");
      const bool bare = sign != std::string::npos && sign > 0 && field[sign - 1] != 'E' && field[sign - 1] != ' ';
      const std::string digits = bare ? field.substr(0, sign) + 'E' + field.substr(sign) : field;
      const double exact = std::strtod(digits.c_str(), nullptr);
      const auto read = read_f(field, columns[k].d);
      ASSERT_TRUE(read.has_value()) << field;
      EXPECT_EQ(*read, exact) << field;
      double listed = 12345.0;
      ListReader r{std::string_view(field)};
      ASSERT_TRUE(r.read({&listed})) << field;
      EXPECT_EQ(listed, exact) << field;
      // A printed zero reads back without a sign.
      if (exact == 0.0) {
        EXPECT_FALSE(std::signbit(*read)) << field;
      }
    }
  }
  EXPECT_GE(starred, 20);  // overflow and the numbers not finite were met
  EXPECT_EQ(fields, static_cast<int>(std::size(values) * std::size(columns)));
}

}  // namespace
}  // namespace vk::fio

namespace vk::fio {
namespace {

// The reader gives the correctly rounded value of every form a number may
// take, and refuses the same tokens, as the C library's strtod did.
TEST(ParseRandom, SameValuesAndRefusalsAsTheExactReader) {
  Values values(99);
  std::mt19937_64 rng(5);
  const char* forms[] = {"%.17g", "%.6e", "%.3f", "%g", "%.9E", "%+.4e", "%.0f", "%.12f"};
  char buf[512];
  for (int n = 0; n < 200000; ++n) {
    const double v = values.next();
    std::snprintf(buf, sizeof buf, forms[rng() % 8], v);
    std::string t = buf;
    switch (rng() % 6) {
      case 0: {  // a Fortran D exponent, or none before a signed exponent
        const auto p = t.find_first_of("eE");
        if (p != std::string::npos) {
          if (rng() % 2) t[p] = 'D';
          else if (p + 1 < t.size() && (t[p + 1] == '+' || t[p + 1] == '-')) t.erase(p, 1);
        }
        break;
      }
      case 1:  // a damaged token
        t[rng() % t.size()] = "x.,+-eE d"[rng() % 9];
        break;
      case 2:  // exponents past the range, both ways
        t = std::to_string(rng() % 1000) + (rng() % 2 ? "e-" : "e") + std::to_string(300 + rng() % 100);
        break;
      default:
        break;
    }
    const auto got = parse_real(t);
    const auto want = reference::parse_real(t);
    ASSERT_EQ(got.has_value(), want.has_value()) << t;
    if (got) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want)) << t;
    }
  }
  for (const char* t : {"1.", ".5", "+.5", "-0", "1e5000", "1e-5000", "0e99999999999", "1.5+3", "1.5d-3", "", "+",
                        "e5", "1e", "1.5.3", "nan", "inf", "0x1p3", "1,5", " 1", "4.9e-324", "2.4e-324", "1e-400"}) {
    const auto got = parse_real(t);
    const auto want = reference::parse_real(t);
    ASSERT_EQ(got.has_value(), want.has_value()) << t;
    if (got) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want)) << t;
    }
  }
}

// A fixed field as a card or a listing holds it: blanks anywhere, a sign,
// a point or none (d implied decimals), an exponent, too many digits,
// overflow, and damaged characters.
std::string random_field(std::mt19937_64& rng) {
  std::string t;
  const int kind = static_cast<int>(rng() % 8);
  if (kind == 0) return std::string(rng() % 12, ' ');
  if (rng() % 3 == 0) t += "+-"[rng() % 2];
  const int digits = static_cast<int>(rng() % (kind == 1 ? 25 : 12));
  const int point = rng() % 3 == 0 ? -1 : static_cast<int>(rng() % (digits + 1));
  for (int k = 0; k < digits; ++k) {
    if (k == point) t += '.';
    t += static_cast<char>('0' + (kind == 2 && rng() % 2 ? 9 : rng() % 10));
  }
  if (point == digits) t += '.';
  if (kind == 3 || kind == 4) {  // an exponent, sometimes past the range
    t += "eEdD"[rng() % 4];
    if (rng() % 2) t += "+-"[rng() % 2];
    t += std::to_string(kind == 4 ? 290 + rng() % 40 : rng() % 30);
  }
  if (kind == 5 && !t.empty()) t[rng() % t.size()] = "x.,+-eE\t*/"[rng() % 10];
  for (int b = static_cast<int>(rng() % 4); b > 0; --b)  // blanks anywhere, read as nothing
    t.insert(rng() % (t.size() + 1), 1, ' ');
  return t;
}

TEST(ParseRandom, FixedFieldsReadAsTheGeneralReaderReadThem) {
  std::mt19937_64 rng(11);
  for (int n = 0; n < 200000; ++n) {
    const std::string field = random_field(rng);
    const int d = static_cast<int>(rng() % 9);
    const auto got = read_f(field, d);
    const auto want = reference::read_f(field, d);
    ASSERT_EQ(got.has_value(), want.has_value()) << '"' << field << "\" d=" << d;
    if (got) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want))
          << '"' << field << "\" d=" << d;
    }
  }
  for (const char* t : {"", "   ", "-", " + ", "-0", "- 0.0", "1 2.5", "123", "1.", ".5", "999999999999999",
                        "9999999999999999", "1e400", "1 e-400", "12-3", "1,5", "\t1"}) {
    for (int d : {0, 2, 7, 30}) {
      const auto got = read_f(t, d);
      const auto want = reference::read_f(t, d);
      ASSERT_EQ(got.has_value(), want.has_value()) << '"' << t << "\" d=" << d;
      if (got) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want))
            << '"' << t << "\" d=" << d;
      }
    }
  }
}

// A free-format record of such fields (the fixed columns of the work file
// and the listing, or anything else) reads each value as parse_real does,
// stops at the first token it cannot read and names it.
TEST(ParseRandom, ListRecordsReadTokenByToken) {
  std::mt19937_64 rng(12);
  for (int n = 0; n < 20000; ++n) {
    const int count = 1 + static_cast<int>(rng() % 30);
    std::vector<std::string> tokens;
    std::string text;
    for (int k = 0; k < count; ++k) {
      std::string t = random_field(rng);
      std::erase(t, ' ');
      std::erase_if(t, [](char c) { return c == ',' || c == '/' || c == '\t' || c == '*'; });
      if (t.empty()) t.push_back('0');
      tokens.push_back(t);
      // A comma before the first value would be a null value.
      text += (k == 0 ? " " : rng() % 5 == 0 ? "\n" : rng() % 4 == 0 ? " , " : " ") + t;
    }
    std::istringstream in(text + "\n");
    ListReader r(in);
    std::vector<double> got(static_cast<std::size_t>(count), -1.0);
    const bool ok = r.read(got.data(), count);
    std::size_t bad = tokens.size();
    for (std::size_t k = 0; k < tokens.size() && bad == tokens.size(); ++k) {
      const auto want = reference::parse_real(tokens[k]);
      if (!want) {
        bad = k;
        break;
      }
      ASSERT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(*want)) << text;
    }
    ASSERT_EQ(ok, bad == tokens.size()) << text;
    if (!ok) {
      ASSERT_EQ(r.bad_token(), tokens[bad]) << text;
    }
  }
}

// The reals reader's own pass over plain decimals against the general
// reader (read_items: each token found, then parsed) over records with
// every separator, null values, repeats, slashes and bad tokens: the same
// values, the same refusals and bad token, and the same place to go on.
TEST(ParseRandom, RealsReadAsTheGeneralReaderReadsThem) {
  std::mt19937_64 rng(13);
  const char* seps[] = {" ", "  ", "\t", ",", " , ", ",,", "\n", " /", "\n\n "};
  const char* odd[] = {"2*1.5", "3*", "*", "1*-2", "0*4", "2*x", "1.5e3", "abc", "1d2", "-", ".", "+.5", "1..2"};
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int tokens = static_cast<int>(rng() % 40);
    for (int k = 0; k < tokens; ++k) {
      if (k > 0 || rng() % 8 == 0) text += seps[rng() % (rng() % 4 == 0 ? 9 : 3)];
      if (rng() % 10 == 0) {
        text += odd[rng() % 13];
      } else {
        std::string t = random_field(rng);
        std::erase(t, ' ');
        text += t;
      }
    }
    text += rng() % 2 ? "\n" : "";
    const int count = 1 + static_cast<int>(rng() % 20);
    std::istringstream a_in(text), b_in(text);
    ListReader a(a_in), b(b_in);
    for (int record = 0; record < 3; ++record) {
      std::vector<double> got(static_cast<std::size_t>(count), -7.0), want(got);
      std::vector<ReadTarget> targets;
      for (double& w : want) targets.emplace_back(&w);
      const bool a_ok = a.read(got.data(), count);
      const bool b_ok = b.read_items(targets);
      ASSERT_EQ(a_ok, b_ok) << text;
      ASSERT_EQ(a.bad_token(), b.bad_token()) << text;
      ASSERT_EQ(a.line_number(), b.line_number()) << text;
      for (int k = 0; k < count; ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got[static_cast<std::size_t>(k)]),
                  std::bit_cast<std::uint64_t>(want[static_cast<std::size_t>(k)]))
            << text;
    }
  }
}

// Every form a real token takes (signs, leading zeros, no digits before
// or after the point, 1 to 22 digits, E, D and letterless exponents with
// or without leading zeros, near and past the range, digits next to 2^53,
// damaged text) against strtod: the exact paths (the digits and a power
// of ten, both exact doubles, in one rounding) and the general one give
// the same bits and refuse the same tokens.
std::string random_real_text(std::mt19937_64& rng) {
  std::string t;
  if (rng() % 3 == 0) t += "+-"[rng() % 2];
  if (rng() % 6 == 0) t += std::string(rng() % 4, '0');
  if (rng() % 10 == 0) {
    const std::uint64_t near = (std::uint64_t{1} << 53) - 3 + rng() % 7;  // 2^53 - 3 to 2^53 + 3
    t += std::to_string(rng() % 2 ? near : near * 10 + rng() % 10);
  } else {
    const int digits = static_cast<int>(rng() % (rng() % 4 == 0 ? 23 : 17));
    const int point = rng() % 4 == 0 ? -1 : static_cast<int>(rng() % (digits + 1));
    for (int k = 0; k < digits; ++k) {
      if (k == point) t += '.';
      t += static_cast<char>('0' + (rng() % 5 == 0 ? 9 : rng() % 10));
    }
    if (point == digits) t += '.';
  }
  switch (rng() % 4) {
    case 0:
      break;
    default: {
      const int form = static_cast<int>(rng() % 6);
      if (form < 5) t += "eEdD"[form % 4];
      const bool sign = form == 5 || rng() % 2;  // no letter: the sign is the exponent's mark
      if (sign) t += "+-"[rng() % 2];
      if (rng() % 5 == 0) t += std::string(rng() % 3, '0');
      const int range = static_cast<int>(rng() % 8);
      const std::uint64_t e = range == 0 ? 290 + rng() % 50 : range == 1 ? rng() % 100000 : rng() % 45;
      if (rng() % 50 != 0) t += std::to_string(e);  // rarely no exponent digits
      break;
    }
  }
  if (rng() % 20 == 0 && !t.empty()) t[rng() % t.size()] = "x.,+-eEdD 0:/"[rng() % 13];
  return t;
}

TEST(ParseRandom, EveryFormReadsAsStrtodReadsIt) {
  std::mt19937_64 rng(2727);
  int read = 0, refused = 0, exponents = 0;
  for (int n = 0; n < 250000; ++n) {
    const std::string t = random_real_text(rng);
    const auto got = parse_real(t);
    const auto want = reference::parse_real(t);
    ASSERT_EQ(got.has_value(), want.has_value()) << '"' << t << '"';
    if (got) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want)) << '"' << t << '"';
      ++read;
      exponents += t.find_first_of("eEdD") != std::string::npos ? 1 : 0;
    } else {
      ++refused;
    }
  }
  EXPECT_GE(read, 150000);
  EXPECT_GE(exponents, 80000);
  EXPECT_GE(refused, 5000);
  // The edges of the exact paths, one past them and the round-to-even
  // cases beside 2^53 and 10^22.
  const std::string long_digits(120, '9'), long_zeros = std::string(100, '0') + "1e-100";
  for (const std::string t : {"9007199254740992", "9007199254740993", "9007199254740993e22", "9007199254740991e-22",
                        "1e22", "1e23", "1e-22", "1e-23", "123456789012345e22", "1e37", "1e38", "12e36", "3e-324",
                        "2.4703282292062328e-324", "1.7976931348623157e308", "1.7976931348623159e308",
                        "0.000000000000000000000000000001e30", "00000000000000000000001", "-0.0e-400", "-0d0",
                        "1.e5", ".5d-3", "+.5+2", "5.-2", "5.e", "5e+", ".e5", "12345678901234567890123e-3",
                        long_digits.c_str(), long_zeros.c_str()}) {
    const auto got = parse_real(t);
    const auto want = reference::parse_real(t);
    ASSERT_EQ(got.has_value(), want.has_value()) << '"' << t << '"';
    if (got) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(*want)) << '"' << t << '"';
    }
  }
}

// A reader over a text in memory reads the same lines, values, refusals
// and line numbers as one over a stream of the same text: CR LF and LF
// endings, empty lines, a last line without its LF, reads that run over
// lines and whole lines taken between them.
TEST(ParseRandom, TextInMemoryReadsAsTheStream) {
  std::mt19937_64 rng(31);
  const char* pieces[] = {" 1.5", " -2", "  0.250", ",", " 3*1", " /", " x", " 1e3", "\t7", "   ", " 1.2.3"};
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int lines = static_cast<int>(rng() % 8);
    for (int l = 0; l < lines; ++l) {
      const int items = static_cast<int>(rng() % 6);
      for (int k = 0; k < items; ++k) text += pieces[rng() % (rng() % 5 == 0 ? 11 : 3)];
      if (l + 1 < lines || rng() % 2) text += rng() % 3 == 0 ? "\r\n" : "\n";
    }
    std::istringstream stream(text);
    ListReader a(stream), b{std::string_view(text)};
    for (int step = 0; step < 6; ++step) {
      if (rng() % 3 == 0) {
        std::string la;
        std::string_view lb;
        ASSERT_EQ(a.line(la), b.line(lb)) << text;
        ASSERT_EQ(la, std::string(lb)) << text;
      } else {
        const int count = 1 + static_cast<int>(rng() % 5);
        std::vector<double> ga(static_cast<std::size_t>(count), -3.0), gb(ga);
        ASSERT_EQ(a.read(ga.data(), count), b.read(gb.data(), count)) << text;
        ASSERT_EQ(a.bad_token(), b.bad_token()) << text;
        for (int k = 0; k < count; ++k)
          ASSERT_EQ(std::bit_cast<std::uint64_t>(ga[static_cast<std::size_t>(k)]),
                    std::bit_cast<std::uint64_t>(gb[static_cast<std::size_t>(k)]))
              << text;
      }
      ASSERT_EQ(a.line_number(), b.line_number()) << text;
    }
  }
}

}  // namespace
}  // namespace vk::fio
