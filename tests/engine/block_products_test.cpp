// The elimination's paired order-3 and order-6 block products against the
// scalar products they stand for, bit for bit: every entry must come out exactly as
// the entry-by-entry sum (from 0.0, terms in ascending order, then
// subtracted) forms it, zeros' signs, subnormals and infinities included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime/records.hpp"
#include "engine/solver/dense.hpp"
#include "engine/solver/matrix.hpp"
#include "engine/solver/panel_products.hpp"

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

// The scalar products of order d, written out as the elimination first
// formed them.
void scalar_subtract_product(int d, const double* w, const double* x, double* t) {
  for (int j = 0; j < d; ++j)
    for (int i = 0; i < d; ++i) {
      double sum = 0.0;
      for (int q = 0; q < d; ++q) sum += w[i + d * q] * x[q + d * j];
      t[i + d * j] -= sum;
    }
}

void scalar_subtract_column(int d, const double* w, const double* g, double* f) {
  for (int i = 0; i < d; ++i) {
    double sum = 0.0;
    for (int q = 0; q < d; ++q) sum += w[i + d * q] * g[q];
    f[i] -= sum;
  }
}

void scalar_add_column(int d, const double* b, const double* x, double* s) {
  for (int i = 0; i < d; ++i) {
    double sum = 0.0;
    for (int q = 0; q < d; ++q) sum += b[i + d * q] * x[q];
    s[i] += sum;
  }
}

void expect_same_bits(const double* want, const double* got, int n, int trial) {
  for (int i = 0; i < n; ++i)
    ASSERT_EQ(bits(want[i]), bits(got[i])) << "trial " << trial << " entry " << i << ": " << want[i] << " against "
                                           << got[i];
}

// The paired kernels of one order, as the elimination calls them.
template <int D, class Left>
struct PairedKernels {
  void (*product)(const Left&, const void*, void*);
  void (*subtract_column)(const Left&, const double*, void*);
  void (*add_column)(const Left&, const void*, double*);
};

template <int D, class Left>
void expect_paired_kernels_bit_for_bit(const PairedKernels<D, Left>& k) {
  constexpr int n = D * D;
  for (const bool infinities : {false, true}) {
    Draw draw;
    draw.infinities = infinities;
    for (int trial = 0; trial < 20000; ++trial) {
      double w[n], x[n], t[n];
      draw.fill(w, n);
      draw.fill(x, n);
      draw.fill(t, n);
      // X and T lie in pool words: doubles at 4-byte alignment.
      std::vector<i32> words(1 + 2 * n + 2 * n);
      i32* const xw = &words[1];
      i32* const tw = &words[1 + 2 * n];
      std::memcpy(xw, x, sizeof x);
      std::memcpy(tw, t, sizeof t);
      double want[n];
      std::memcpy(want, t, sizeof t);
      scalar_subtract_product(D, w, x, want);
      const Left left(w);
      k.product(left, xw, tw);
      double got[n];
      std::memcpy(got, tw, sizeof got);
      expect_same_bits(want, got, n, trial);
      // The operand is left as it was.
      EXPECT_EQ(std::memcmp(xw, x, sizeof x), 0);

      // One column of loads: f -= W g.
      double f[D];
      std::memcpy(f, t, sizeof f);
      std::memcpy(tw, f, sizeof f);
      scalar_subtract_column(D, w, x, f);
      k.subtract_column(left, x, tw);
      std::memcpy(got, tw, sizeof f);
      expect_same_bits(f, got, D, trial);

      // One column of the back-substitution: s += B x, x in words.
      double sum[D];
      std::memcpy(sum, t + D, sizeof sum);
      std::memcpy(got, sum, sizeof sum);
      std::memcpy(xw, x + n - D, sizeof sum);
      scalar_add_column(D, w, x + n - D, sum);
      k.add_column(left, xw, got);
      expect_same_bits(sum, got, D, trial);
    }
  }
}

TEST(BlockProducts, PairedProductsMatchTheScalarOnesBitForBit) {
  expect_paired_kernels_bit_for_bit(PairedKernels<3, dense::Left3>{
      dense::subtract_product3, dense::subtract_column3, dense::add_column3});
}

TEST(BlockProducts, PairedOrderSixProductsMatchTheScalarOnesBitForBit) {
  expect_paired_kernels_bit_for_bit(PairedKernels<6, dense::Left6>{
      dense::subtract_product6, [](const dense::Left6& w, const double* g, void* f) { dense::subtract_column6(w, g, f); },
      dense::add_column6});
}

TEST(BlockProducts, ZeroSumsKeepTheSignsOfTheScalarProduct) {
  // Each sum starts from +0.0, so products that are all -0.0 sum to +0.0
  // and a target of -0.0 stays -0.0; a subtraction of -0.0 from +0.0 too.
  const struct {
    double w, x, t;
  } cases[] = {{-0.0, 0.0, -0.0}, {-0.0, 0.0, 0.0}, {0.0, 0.0, -0.0}, {-0.0, -0.0, -0.0}, {1e-200, 1e-200, -0.0}};
  for (const auto& c : cases) {
    double w[36], x[36], t[36], want[36], got[36];
    for (int i = 0; i < 36; ++i) w[i] = c.w, x[i] = c.x, t[i] = c.t;
    std::memcpy(want, t, sizeof t);
    scalar_subtract_product(3, w, x, want);
    std::memcpy(got, t, sizeof(double) * 9);
    dense::subtract_product3(dense::Left3(w), x, got);
    expect_same_bits(want, got, 9, 0);
    std::memcpy(want, t, sizeof t);
    scalar_subtract_product(6, w, x, want);
    std::memcpy(got, t, sizeof t);
    dense::subtract_product6(dense::Left6(w), x, got);
    expect_same_bits(want, got, 36, 0);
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
      if (d == 3) dense::sqmtm<3>(d, b, a, got);
      else if (d == 6) dense::sqmtm<6>(d, b, a, got);
      else dense::sqmtm<0>(d, b, a, got);
      expect_same_bits(want, got, d * d, trial);
    }
  }
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

// The wide product of a group against the slot products it stands for:
// members g = 0, 1, ... each subtract W_g X_gb from every target block T_b
// in turn, and every entry must come out as the scalar products leave it,
// bit for bit, whatever the number of blocks (the vectors' tails) and the
// values (zeros' signs, subnormals, overflow, infinities).
template <int D>
void expect_panel_bit_for_bit(int width) {
  constexpr int n = D * D;
  for (const bool infinities : {false, true}) {
    Draw draw;
    draw.infinities = infinities;
    std::mt19937 shape(7);
    for (int trial = 0; trial < 400; ++trial) {
      const int members = 1 + static_cast<int>(shape() % 6);
      const int blocks = 1 + static_cast<int>(shape() % 9);
      std::vector<double> w(static_cast<std::size_t>(members) * n);
      std::vector<double> x(static_cast<std::size_t>(members) * blocks * n);
      std::vector<double> t(static_cast<std::size_t>(blocks) * n);
      draw.fill(w.data(), static_cast<int>(w.size()));
      draw.fill(x.data(), static_cast<int>(x.size()));
      draw.fill(t.data(), static_cast<int>(t.size()));
      std::vector<double> want = t;
      for (int g = 0; g < members; ++g)
        for (int b = 0; b < blocks; ++b)
          scalar_subtract_product(D, &w[static_cast<std::size_t>(g) * n],
                                  &x[(static_cast<std::size_t>(g) * blocks + b) * n], &want[static_cast<std::size_t>(b) * n]);
      // The lines: RT(i, D b + j) = T_b(i, j); PT_g(q, D b + j) = X_gb(q, j).
      const std::size_t len = static_cast<std::size_t>(D) * blocks;
      const std::size_t lr = len + dense::panel_pad;
      const std::size_t lp = len + dense::panel_pad;
      std::vector<double> rt(D * lr, 0.0);
      std::vector<double> pt(static_cast<std::size_t>(members) * D * lp, 0.0);
      for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < D; ++i)
          for (int j = 0; j < D; ++j) {
            rt[i * lr + D * b + j] = t[static_cast<std::size_t>(b) * n + i + D * j];
            for (int g = 0; g < members; ++g)
              pt[(static_cast<std::size_t>(g) * D + i) * lp + D * b + j] =
                  x[(static_cast<std::size_t>(g) * blocks + b) * n + i + D * j];
          }
      if (!dense::subtract_panel_at<D>(width, members, w.data(), n, pt.data(), D * lp, lp, rt.data(), lr,
                                       static_cast<int>(len)))
        return;  // no such vectors here
      std::vector<double> got(t.size());
      for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < D; ++i)
          for (int j = 0; j < D; ++j) got[static_cast<std::size_t>(b) * n + i + D * j] = rt[i * lr + D * b + j];
      expect_same_bits(want.data(), got.data(), static_cast<int>(got.size()), trial);
    }
  }
}

// Sums of zero products keep the scalar signs in the panels too: each sum
// starts from +0.0 (a sum started from its first product would leave -0.0
// and turn a target of -0.0 into +0.0).
template <int D>
void expect_panel_zero_signs(int width) {
  constexpr int n = D * D;
  const struct {
    double w, x, t;
  } cases[] = {{-0.0, 0.0, -0.0}, {-0.0, 0.0, 0.0}, {0.0, 0.0, -0.0}, {-0.0, -0.0, -0.0}, {1e-200, -1e-200, -0.0}};
  for (const auto& c : cases) {
    const int members = 2, blocks = 3;
    const std::size_t len = static_cast<std::size_t>(D) * blocks, lr = len + dense::panel_pad;
    std::vector<double> w(static_cast<std::size_t>(members) * n, c.w);
    std::vector<double> pt(static_cast<std::size_t>(members) * D * lr, c.x);
    std::vector<double> rt(D * lr, c.t);
    double x[n], want[n];
    for (int i = 0; i < n; ++i) x[i] = c.x, want[i] = c.t;
    for (int g = 0; g < members; ++g) scalar_subtract_product(D, &w[static_cast<std::size_t>(g) * n], x, want);
    if (!dense::subtract_panel_at<D>(width, members, w.data(), n, pt.data(), D * lr, lr, rt.data(), lr,
                                     static_cast<int>(len)))
      return;
    for (int i = 0; i < D; ++i)
      for (std::size_t p = 0; p < len; ++p)
        ASSERT_EQ(bits(want[0]), bits(rt[i * lr + p])) << c.w << " " << c.x << " " << c.t;
  }
}

TEST(BlockProducts, GroupPanelsMatchTheSlotProductsBitForBit) {
  // Every width this processor has (the one the solver runs at is the
  // widest), each against the scalar products.
  EXPECT_TRUE(dense::panel_width() == 2 || dense::panel_width() == 4 || dense::panel_width() == 8);
  for (const int width : {2, 4, 8}) {
    SCOPED_TRACE("vector width " + std::to_string(width));
    expect_panel_bit_for_bit<3>(width);
    expect_panel_bit_for_bit<6>(width);
    expect_panel_zero_signs<3>(width);
    expect_panel_zero_signs<6>(width);
  }
}

}  // namespace
}  // namespace vk::engine
