// The power law's powers many at a time against std::pow, bit for bit, and
// the double they round from against long double.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/cell_powers.hpp"

namespace vk {
namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Every 4099th float of the range worked, a run of consecutive floats
// about the r^2 of a cell under 1.6 m of fill, and the ends of the range
// and the floats on either side of them, out of place and in place, in
// rows of uneven lengths: each equals std::pow's float bit for bit.  The
// double is within 2^-40 of the long double power wherever it decides,
// and wherever std::pow's float is not the true power's nearest, the
// double has left the float to std::pow.
TEST(PowerLawPowers, EqualTheLibrarysPowBitForBit) {
  std::vector<float> x;
  const std::uint32_t lo = bits(kPowerLawLeast), hi = bits(kPowerLawMost);
  for (std::uint32_t b = lo; b < hi; b += 4099) x.push_back(std::bit_cast<float>(b));
  for (std::uint32_t b = bits(2.56f); b < bits(2.56f) + 20000; ++b) x.push_back(std::bit_cast<float>(b));
  for (const float end : {kPowerLawLeast, kPowerLawMost})
    for (int d = -2; d <= 2; ++d) x.push_back(std::bit_cast<float>(bits(end) + static_cast<std::uint32_t>(d)));
  const long double y = kPowerLawExponent;
  int decided = 0, misrounded = 0;
  for (const float v : x) {
    const PowerLawEstimate e = power_law_estimate(v);
    const float lib = std::pow(v, kPowerLawExponent);
    const long double exact = std::pow(static_cast<long double>(v), y);
    if (!e.decided) continue;
    ++decided;
    ASSERT_LE(std::fabs(static_cast<long double>(e.accurate) - exact) / exact, 0x1p-40L) << v;
    if (static_cast<float>(exact) != lib) ++misrounded;
  }
  EXPECT_EQ(misrounded, 0);
  EXPECT_GT(decided, static_cast<int>(x.size()) / 2);
  for (const int row : {1, 7, 8, 9, 16, 17, 50, 1000}) {
    std::vector<float> out(x.size()), in_place = x;
    for (std::size_t at = 0; at < x.size(); at += static_cast<std::size_t>(row)) {
      const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(row), x.size() - at));
      const int handed = power_law_powers(&x[at], &out[at], n);
      ASSERT_TRUE(handed >= 0 && handed <= n);
      power_law_powers(&in_place[at], &in_place[at], n);
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
      const std::uint32_t want = bits(std::pow(x[i], kPowerLawExponent));
      ASSERT_EQ(bits(out[i]), want) << x[i] << " row " << row;
      ASSERT_EQ(bits(in_place[i]), want) << x[i] << " row " << row;
    }
  }
}

// What lies outside the range worked goes to std::pow as it is: nought,
// negatives, the smallest floats, infinities and NaN among cells.
TEST(PowerLawPowers, OutsideTheRangeIsTheLibrarysPow) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> x = {0.0f, -0.0f, -2.0f, 1e-30f, std::numeric_limits<float>::denorm_min(), 0x1p-25f,
                                0x1p25f, 3e38f, inf, -inf, nan, 2.0f, 1.0f, 0.5f, 9.0f};
  std::vector<float> out(x.size());
  power_law_powers(x.data(), out.data(), static_cast<int>(x.size()));
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float want = std::pow(x[i], kPowerLawExponent);
    if (std::isnan(want))
      EXPECT_TRUE(std::isnan(out[i])) << x[i];
    else
      EXPECT_EQ(bits(out[i]), bits(want)) << x[i];
  }
  EXPECT_FALSE(power_law_estimate(nan).decided);
  EXPECT_FALSE(power_law_estimate(0x1p24f).decided);
  // 2^3.3355 = 8 e^(0.3355 ln 2) = 10.094517...
  EXPECT_NEAR(power_law_estimate(2.0f).accurate, 10.0945172, 1e-6);
}

}  // namespace
}  // namespace vk
