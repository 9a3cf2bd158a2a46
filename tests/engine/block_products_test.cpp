// The elimination's paired order-3 block products against the scalar
// products they stand for, bit for bit: every entry must come out exactly as
// the entry-by-entry sum (from 0.0, terms in ascending order, then
// subtracted) forms it, zeros' signs, subnormals and infinities included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/runtime/records.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/matrix.hpp"

namespace vk::engine {
namespace {

std::uint64_t bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Values of every kind the products can meet: ordinary ones over a wide
// range of magnitudes, zeros of both signs, subnormals, values whose
// products overflow and, when `infinities`, an occasional infinity.
struct Draw {
  std::mt19937_64 g{20261215};
  bool infinities = false;

  double operator()() {
    std::uniform_int_distribution<int> kind(0, 39);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    switch (kind(g)) {
      case 0:
      case 1:
        return 0.0;
      case 2:
      case 3:
        return -0.0;
      case 4:
        return u(g) * 1e-310;
      case 5:
        return std::numeric_limits<double>::denorm_min() * static_cast<double>(exponent(g));
      case 6:
        return u(g) * 1e200;
      case 7:
        if (infinities) return u(g) < 0.0 ? -HUGE_VAL : HUGE_VAL;
        return u(g);
      default:
        return std::ldexp(u(g), exponent(g));
    }
  }
  void fill(double* a, int n) {
    for (int i = 0; i < n; ++i) a[i] = (*this)();
  }
};

// The scalar products, written out as the elimination first formed them.
void scalar_subtract_product(const double* w, const double* x, double* t) {
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      double sum = 0.0;
      for (int q = 0; q < 3; ++q) sum += w[i + 3 * q] * x[q + 3 * j];
      t[i + 3 * j] -= sum;
    }
}

void scalar_subtract_column(const double* w, const double* g, double* f) {
  for (int i = 0; i < 3; ++i) {
    double sum = 0.0;
    for (int q = 0; q < 3; ++q) sum += w[i + 3 * q] * g[q];
    f[i] -= sum;
  }
}

void scalar_add_column(const double* b, const double* x, double* s) {
  for (int i = 0; i < 3; ++i) {
    double sum = 0.0;
    for (int q = 0; q < 3; ++q) sum += b[i + 3 * q] * x[q];
    s[i] += sum;
  }
}

void expect_same_bits(const double* want, const double* got, int n, int trial) {
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(bits(want[i]), bits(got[i])) << "trial " << trial << " entry " << i << ": " << want[i] << " against "
                                           << got[i];
}

TEST(BlockProducts, PairedProductsMatchTheScalarOnesBitForBit) {
  for (const bool infinities : {false, true}) {
    Draw draw;
    draw.infinities = infinities;
    for (int trial = 0; trial < 20000; ++trial) {
      double w[9], x[9], t[9];
      draw.fill(w, 9);
      draw.fill(x, 9);
      draw.fill(t, 9);
      // X and T lie in pool words: doubles at 4-byte alignment.
      std::vector<i32> words(1 + 18 + 18);
      std::memcpy(&words[1], x, sizeof x);
      std::memcpy(&words[19], t, sizeof t);
      double want[9];
      std::memcpy(want, t, sizeof t);
      scalar_subtract_product(w, x, want);
      const dense::Left3 left(w);
      dense::subtract_product3(left, &words[1], &words[19]);
      double got[9];
      std::memcpy(got, &words[19], sizeof got);
      expect_same_bits(want, got, 9, trial);
      // The operand is left as it was.
      EXPECT_EQ(std::memcmp(&words[1], x, sizeof x), 0);

      // One column of loads: f -= W g.
      double f[3];
      std::memcpy(f, t, sizeof f);
      std::memcpy(&words[19], f, sizeof f);
      scalar_subtract_column(w, x, f);
      dense::subtract_column3(left, x, &words[19]);
      std::memcpy(got, &words[19], sizeof f);
      expect_same_bits(f, got, 3, trial);

      // One column of the back-substitution: s += B x, x in words.
      double s[3];
      std::memcpy(s, t + 3, sizeof s);
      std::memcpy(got, s, sizeof s);
      std::memcpy(&words[1], x + 6, sizeof s);
      scalar_add_column(w, x + 6, s);
      dense::add_column3(left, &words[1], got);
      expect_same_bits(s, got, 3, trial);
    }
  }
}

TEST(BlockProducts, ZeroSumsKeepTheSignsOfTheScalarProduct) {
  // Each sum starts from +0.0, so products that are all -0.0 sum to +0.0
  // and a target of -0.0 stays -0.0; a subtraction of -0.0 from +0.0 too.
  const struct {
    double w, x, t;
  } cases[] = {{-0.0, 0.0, -0.0}, {-0.0, 0.0, 0.0}, {0.0, 0.0, -0.0}, {-0.0, -0.0, -0.0}, {1e-200, 1e-200, -0.0}};
  for (const auto& c : cases) {
    double w[9], x[9], t[9], want[9], got[9];
    for (int i = 0; i < 9; ++i) w[i] = c.w, x[i] = c.x, t[i] = c.t;
    std::memcpy(want, t, sizeof t);
    scalar_subtract_product(w, x, want);
    dense::subtract_product3(dense::Left3(w), x, t);
    std::memcpy(got, t, sizeof got);
    expect_same_bits(want, got, 9, 0);
  }
}

TEST(BlockProducts, TransposedProductIsTheMatrixKitsOne) {
  Draw draw;
  for (const int d : {1, 2, 3, 4, 6}) {
    for (int trial = 0; trial < 2000; ++trial) {
      double b[36], a[36], want[36], got[36];
      draw.fill(b, d * d);
      draw.fill(a, d * d);
      mattmu(d, d, d, b, d, a, d, want, d);
      if (d == 3) dense::transposed_product<3>(d, b, a, got);
      else if (d == 6) dense::transposed_product<6>(d, b, a, got);
      else dense::transposed_product<0>(d, b, a, got);
      expect_same_bits(want, got, d * d, trial);
    }
  }
}

}  // namespace
}  // namespace vk::engine
