// The elastic moduli of the working-stress (cracked section) calculations:
// the steel's, the concrete's from its grade, and their ratio; and the
// cracked section they give, with its lever arm.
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

// A cracked rectangular section, one metre wide, with one layer of tension
// steel, by the transformed section: p = As / (1000 d); the neutral axis at
// k d with k = sqrt((n p)^2 + 2 n p) - n p; the lever arm j d with
// j = 1 - k / 3; the effective modulus z = j As d 1e-6, so that a moment
// in kNm per metre over z is the steel stress in MPa.
struct CrackedSection {
  float modular_ratio = 0.0f;  // n
  float steel_ratio = 0.0f;    // p
  float k = 0.0f;
  float j = 0.0f;
  float z = 0.0f;
};

// For concrete of grade f'c (MPa), steel area As (mm^2 per metre) and depth
// to the steel d (mm, positive).
inline CrackedSection cracked_section(float grade, float steel_area, float d) {
  CrackedSection c;
  c.modular_ratio = modular_ratio(grade);
  c.steel_ratio = steel_area / (1000.0f * d);
  const float np = c.modular_ratio * c.steel_ratio;
  c.k = std::sqrt(np * np + 2.0f * np) - np;
  c.j = 1.0f - c.k / 3.0f;
  c.z = c.j * steel_area * d * 0.000001f;
  return c;
}

}  // namespace vk
