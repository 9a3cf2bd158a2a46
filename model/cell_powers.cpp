#include "model/cell_powers.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VK_POWERS_X86 1
#endif

namespace vk {

namespace {

// x^y, y the float 3.3355f, in double: x = 2^k m, m in [1, 2), and m = c (1
// + r), c the sixteenth of [1, 2) that holds m, as the inverse `invc` of 20
// bits, so that r = m invc - 1 is exact (a 24-bit mantissa times a 20-bit
// one, near 1) and |r| is under 0.031.  Then x^y = 2^(k y) c^y (1 + r)^y:
// 2^(k y) as 2^(8 a y) 2^(b y), k + 24 = 8 a + b, and c^y tabled from long
// double (tables of 8 and 16, so that a vector of AVX-512 looks them up by
// a permutation), (1 + r)^y by its binomial series to r^8 (what is left
// under 2^-55).  The relative error of the double is a few units of 2^-53:
// the tables', the series' and the three products' roundings; an
// exhaustive comparison with long double over the range worked found it
// under 2^-50.
//
// The float is the one std::pow gives wherever the double stands farther
// from a float rounding midpoint than std::pow's own double before its
// rounding can stand from the true value, as then both round the same way.
// The libraries' common powf (log2 by a 16-entry table and a polynomial,
// then exp2 by a 32-entry table, in double) errs before rounding by at most
// about ln2 |t| 1.83 2^-33 (its log2's relative error carried through t = y
// log2 x) plus 1.69 2^-34 (its exp2's); the band taken is twice that plus
// 2^-40 for this double's own error, (2.54 |t| + 1.7) 2^-33 relative, |t|
// taken from above: log2 m lies between m - 1 and (m - 1) / ln2.  Within
// the band, std::pow decides.  Over the range worked the bound on |t| stays
// under 81.6, the band under 0.82 2^-25, so that the nearest midpoint is
// the one just above the double's truncation to float: the midpoint below
// a power of two stands 2^-25 below it.
constexpr int kLeastK = -24;  // 2^k over the range worked: k + 24 in [0, 48)
struct Tables {
  alignas(64) std::array<double, 16> invc, cy;
  alignas(64) std::array<double, 8> eights, ones;  // 2^(8 (a - 3) y), 2^(b y)
  std::array<double, 8> b;                         // (1 + r)^y = 1 + b0 r + b1 r^2 + ...
  Tables() {
    const long double y = kPowerLawExponent;
    for (std::size_t i = 0; i < 16; ++i) {
      const long double c = 1.0L + (static_cast<long double>(i) + 0.5L) / 16.0L;
      invc[i] = static_cast<double>(std::nearbyint(0x1p20L / c) * 0x1p-20L);
      cy[i] = static_cast<double>(std::pow(static_cast<long double>(invc[i]), -y));
    }
    for (int a = 0; a < 8; ++a) {
      eights[static_cast<std::size_t>(a)] = static_cast<double>(std::exp2(8.0L * (a - 3) * y));
      ones[static_cast<std::size_t>(a)] = static_cast<double>(std::exp2(a * y));
    }
    long double c = 1.0L;
    for (int k = 1; k <= 8; ++k) {
      c *= (y - (k - 1)) / k;
      b[static_cast<std::size_t>(k - 1)] = static_cast<double>(c);
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// The band per unit of the bound on |log2 x| (|t| = y |log2 x|), and its
// least.
constexpr double kY = kPowerLawExponent;
constexpr double kBandPerLog2 = 2.54 * 0x1p-33 * kY * (1.0 + 0x1p-20), kBandLeast = 1.7 * 0x1p-33;
constexpr double kOverLn2 = 1.4427;  // above 1 / ln2
// The double's bits below a float's mantissa, and a float's half unit.
constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1, kHalfFloat = std::uint64_t{1} << 28;

bool in_range(float x) { return x >= kPowerLawLeast && x < kPowerLawMost; }

// The estimate of x^y for x in range; the vector path does the same
// operations in the same order.
PowerLawEstimate estimate(const Tables& T, float x) {
  const std::uint32_t ix = std::bit_cast<std::uint32_t>(x);
  const std::size_t i = (ix >> 19) & 15;
  const std::int32_t k = static_cast<std::int32_t>(ix >> 23) - 127;
  const std::size_t ab = static_cast<std::size_t>(k - kLeastK);
  const double m = std::bit_cast<float>((ix & 0x7fffffu) | 0x3f800000u);
  const double r = m * T.invc[i] - 1.0;
  const auto& b = T.b;
  const double r2 = r * r, r4 = r2 * r2;
  const double series = (((1.0 + b[0] * r) + r2 * (b[1] + b[2] * r)) + r4 * ((b[3] + b[4] * r) + r2 * (b[5] + b[6] * r))) +
                        (r4 * r4) * b[7];
  const double z = ((T.eights[ab >> 3] * T.ones[ab & 7]) * T.cy[i]) * series;
  const double kd = k, lo = m - 1.0, hi = lo * kOverLn2;
  const double log2_most = std::max(std::fabs(kd + lo), std::fabs(kd + hi));
  PowerLawEstimate out;
  out.accurate = z;
  out.band = log2_most * kBandPerLog2 + kBandLeast;
  const double mid = std::bit_cast<double>((std::bit_cast<std::uint64_t>(z) & ~kBelowFloat) | kHalfFloat);
  out.decided = std::fabs(z - mid) > out.band * z;
  return out;
}

// The lanes left to std::pow, packed without a branch per lane and worked
// after each stretch.
struct Pending {
  static constexpr int kStretch = 256;
  std::array<int, kStretch + 16> at;
  std::array<float, kStretch + 16> x;
  int count = 0;
  int work(float* out) {
    for (int p = 0; p < count; ++p)
      out[at[static_cast<std::size_t>(p)]] = std::pow(x[static_cast<std::size_t>(p)], kPowerLawExponent);
    const int n = count;
    count = 0;
    return n;
  }
};

#if defined(VK_POWERS_X86)
__attribute__((target("avx512f"), always_inline)) inline __m512d splat8(double v) { return _mm512_set1_pd(v); }
// u + v r
__attribute__((target("avx512f"), always_inline)) inline __m512d pair8(__m512d r, double u, double v) {
  return _mm512_add_pd(_mm512_set1_pd(u), _mm512_mul_pd(_mm512_set1_pd(v), r));
}
// A table of sixteen by a permutation of its two halves.
__attribute__((target("avx512f"), always_inline)) inline __m512d table16(const std::array<double, 16>& t, __m512i at) {
  return _mm512_permutex2var_pd(_mm512_load_pd(t.data()), at, _mm512_load_pd(t.data() + 8));
}

// (AVX-512's operations in their masked forms with every lane taken and the
// others nought: the plain forms start from an undefined vector.)
constexpr __mmask8 kAll = 0xff;

__attribute__((target("avx2,avx512f"), always_inline)) inline __m512d estimate8(const Tables& T, __m256i ix, unsigned& decided) {
  const __m512i i = _mm512_maskz_cvtepu32_epi64(kAll, _mm256_and_si256(_mm256_srli_epi32(ix, 19), _mm256_set1_epi32(15)));
  const __m256i k = _mm256_sub_epi32(_mm256_srli_epi32(ix, 23), _mm256_set1_epi32(127));
  const __m512i ab = _mm512_maskz_cvtepu32_epi64(kAll, _mm256_sub_epi32(k, _mm256_set1_epi32(kLeastK)));
  const __m512d m = _mm512_maskz_cvtps_pd(kAll, _mm256_castsi256_ps(
      _mm256_or_si256(_mm256_and_si256(ix, _mm256_set1_epi32(0x7fffff)), _mm256_set1_epi32(0x3f800000))));
  const __m512d r = _mm512_sub_pd(_mm512_mul_pd(m, table16(T.invc, i)), _mm512_set1_pd(1.0));
  const auto c = splat8;
  const auto& b = T.b;
  const __m512d r2 = _mm512_mul_pd(r, r), r4 = _mm512_mul_pd(r2, r2);
  const __m512d series = _mm512_add_pd(
      _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(c(1.0), _mm512_mul_pd(c(b[0]), r)), _mm512_mul_pd(r2, pair8(r, b[1], b[2]))),
                    _mm512_mul_pd(r4, _mm512_add_pd(pair8(r, b[3], b[4]), _mm512_mul_pd(r2, pair8(r, b[5], b[6]))))),
      _mm512_mul_pd(_mm512_mul_pd(r4, r4), c(b[7])));
  const __m512d z = _mm512_mul_pd(
      _mm512_mul_pd(_mm512_mul_pd(_mm512_maskz_permutexvar_pd(kAll, _mm512_maskz_srli_epi64(kAll, ab, 3),
                                                              _mm512_load_pd(T.eights.data())),
                                  _mm512_maskz_permutexvar_pd(kAll, _mm512_and_si512(ab, _mm512_set1_epi64(7)),
                                                              _mm512_load_pd(T.ones.data()))),
                    table16(T.cy, i)),
      series);
  const __m512d kd = _mm512_maskz_cvtepi32_pd(kAll, k), lo = _mm512_sub_pd(m, c(1.0)), hi = _mm512_mul_pd(lo, c(kOverLn2));
  const __m512d log2_most = _mm512_maskz_max_pd(kAll, _mm512_abs_pd(_mm512_add_pd(kd, lo)), _mm512_abs_pd(_mm512_add_pd(kd, hi)));
  const __m512d band = _mm512_add_pd(_mm512_mul_pd(log2_most, c(kBandPerLog2)), c(kBandLeast));
  const __m512d mid = _mm512_castsi512_pd(
      _mm512_or_si512(_mm512_maskz_andnot_epi64(kAll, _mm512_set1_epi64(static_cast<long long>(kBelowFloat)),
                                                _mm512_castpd_si512(z)),
                      _mm512_set1_epi64(static_cast<long long>(kHalfFloat))));
  decided = _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(z, mid)), _mm512_mul_pd(band, z), _CMP_GT_OQ);
  return z;
}

// Sixteen floats at a time (two chains side by side), the last block
// filled out with ones; whole vectors loaded and stored (a vector read of
// what was just written float by float waits for the stores).  Block i's
// two halves into v and in[], and a bit per lane in the range worked.
__attribute__((target("avx2"), always_inline)) inline unsigned load16(const float* x, int i, int lanes, float* in, __m256* v) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  unsigned range = 0;
  for (int h = 0; h < 2; ++h) {
    const __m256i within = _mm256_cmpgt_epi32(_mm256_set1_epi32(lanes - 8 * h), lane);
    v[h] = lanes == 16 ? _mm256_loadu_ps(x + i + 8 * h)
                       : _mm256_blendv_ps(_mm256_set1_ps(1.0f), _mm256_maskload_ps(x + i + 8 * h, within),
                                          _mm256_castsi256_ps(within));
    _mm256_store_ps(in + 8 * h, v[h]);
    const __m256 ok = _mm256_and_ps(_mm256_cmp_ps(v[h], _mm256_set1_ps(kPowerLawLeast), _CMP_GE_OQ),
                                    _mm256_cmp_ps(v[h], _mm256_set1_ps(kPowerLawMost), _CMP_LT_OQ));
    range |= static_cast<unsigned>(_mm256_movemask_ps(ok)) << (8 * h);
  }
  return range;
}

__attribute__((target("avx2"), always_inline)) inline void store16(float* out, int i, int lanes, const __m256* result) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  for (int h = 0; h < 2; ++h)
    if (lanes == 16)
      _mm256_storeu_ps(out + i + 8 * h, result[h]);
    else
      _mm256_maskstore_ps(out + i + 8 * h, _mm256_cmpgt_epi32(_mm256_set1_epi32(lanes - 8 * h), lane), result[h]);
}

// Eight doubles to a vector.  (The tables fetched before any vector work: a
// call out of it clears the vector registers' upper halves, every live one
// saved around it.)
__attribute__((target("avx2,avx512f"))) int powers_avx512(const float* x, float* out, int n) {
  const Tables& T = tables();
  Pending pending;
  int handed = 0;
  const __m512i sixteen = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int i = 0; i < n; i += 16) {
    const int lanes = std::min(16, n - i);
    alignas(32) float in[16];
    __m256 v[2], result[2];
    unsigned decided = load16(x, i, lanes, in, v), ok = 0;
    for (int h = 0; h < 2; ++h) {
      unsigned half = 0;
      result[h] = _mm512_maskz_cvtpd_ps(kAll, estimate8(T, _mm256_castps_si256(v[h]), half));
      ok |= half << (8 * h);
    }
    decided &= ok;
    store16(out, i, lanes, result);
    // The lanes left packed to the front of the pending arrays.
    const __mmask16 left = static_cast<__mmask16>(~decided & ((1u << lanes) - 1u));
    const __m512 both = _mm512_castpd_ps(
        _mm512_maskz_insertf64x4(kAll, _mm512_castps_pd(_mm512_castps256_ps512(v[0])), _mm256_castps_pd(v[1]), 1));
    _mm512_storeu_ps(&pending.x[static_cast<std::size_t>(pending.count)], _mm512_maskz_compress_ps(left, both));
    _mm512_storeu_si512(&pending.at[static_cast<std::size_t>(pending.count)],
                        _mm512_maskz_compress_epi32(left, _mm512_add_epi32(_mm512_set1_epi32(i), sixteen)));
    pending.count += std::popcount(static_cast<unsigned>(left));
    if (pending.count >= Pending::kStretch) handed += pending.work(out);
  }
  return handed + pending.work(out);
}

#endif

}  // namespace

int power_law_powers(const float* x, float* out, int n) {
#if defined(VK_POWERS_X86)
  static const bool avx512 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f");
  if (avx512) return powers_avx512(x, out, n);
#endif
  for (int i = 0; i < n; ++i) out[i] = std::pow(x[i], kPowerLawExponent);
  return n;
}

PowerLawEstimate power_law_estimate(float x) {
  if (!in_range(x)) return {};
  return estimate(tables(), x);
}

}  // namespace vk
