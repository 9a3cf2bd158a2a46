// The power law's r^2 raised to its exponent, x^3.3355f, for many cells at
// once, each the very float std::pow(x, 3.3355f) gives.
#pragma once

namespace vk {

// The exponent of the power law's r^2.
inline constexpr float kPowerLawExponent = 3.3355f;

// out[i] = std::pow(x[i], kPowerLawExponent) bit for bit, i < n (x and out
// may be the same array): eight at a time under AVX-512 when the processor
// has it (chosen at run time), else std::pow one at a time (four doubles
// to a vector under AVX2, or the same double one at a time, cost more than
// the library's powf).  Returns how many were handed to std::pow.
int power_law_powers(const float* x, float* out, int n);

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
