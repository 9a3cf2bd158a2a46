// The elastic moduli of the working-stress (cracked section) calculations:
// the steel's, the concrete's from its grade, and their ratio.
#pragma once

#include <algorithm>
#include <cmath>

namespace vk {

inline constexpr float steel_modulus = 200000.0f;  // Es, MPa

// Ec = rho^1.5 * 0.043 * sqrt(f'c) for normal-weight concrete (rho = 2400
// kg/m3), taken as sqrt(f'c * rho^3) * 0.043: rho^3 is exact in a float.
inline constexpr float concrete_density_cubed = 2400.0f * 2400.0f * 2400.0f;

// Ec (MPa) of concrete of grade f'c (MPa); at least 1.
inline float concrete_modulus(float grade) {
  return std::max(1.0f, std::sqrt(grade * concrete_density_cubed) * 0.043f);
}

// n = Es / Ec.
inline float modular_ratio(float grade) { return steel_modulus / concrete_modulus(grade); }

}  // namespace vk
