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

}  // namespace
}  // namespace vk::fio
