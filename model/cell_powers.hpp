// The power law's r^2 raised to its exponent, x^3.3355f, for many cells at
// once, each the very float std::pow(x, 3.3355f) gives.
#pragma once

namespace vk {

// The exponent of the power law's r^2.
inline constexpr float kPowerLawExponent = 3.3355f;

// Which way power_law_powers works: the best the processor has, AVX-512 (8
// doubles to a vector; its best when it has it), AVX2 (4 doubles to a
// vector), or one at a time.
enum class PowerLawPath { best, avx512, avx2, single };

// out[i] = std::pow(x[i], kPowerLawExponent) bit for bit, i < n (x and out
// may be the same array), by `path` (one at a time where the processor
// lacks it).  Returns how many were handed to std::pow.
int power_law_powers(const float* x, float* out, int n, PowerLawPath path = PowerLawPath::best);

// What power_law_powers works from for one x: x^e in double, its relative
// error under 2^-40 (`accurate`), and whether its rounding to float is
// decided, that is, x lies in the range worked and the double stands
// farther from a float rounding midpoint than any accurate powf can err
// (`decided`); `band` is that distance, relative.
struct PowerLawEstimate {
  double accurate = 0.0;
  double band = 0.0;
  bool decided = false;
};
PowerLawEstimate power_law_estimate(float x);

// The x worked (the rest go to std::pow): [kPowerLawLeast, kPowerLawMost).
inline constexpr float kPowerLawLeast = 0x1p-24f, kPowerLawMost = 0x1p24f;

}  // namespace vk
