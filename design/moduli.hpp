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

// The same section under its moment together with an axial tension: the
// bars take the moment and the tension, which the concrete cannot.  M is
// the moment's size in kNm per metre, N the tension in kN per metre acting
// at mid-depth D/2 (mm), d the bars' depth (mm).  With the concrete's
// compression C = b x fc / 2 at x/3 from the compression face and the
// bars' tension T = As n fc (d - x) / x, the neutral axis x balances
// T - C = N and C (D/2 - x/3) + T (d - D/2) = M; fs = T / As.  Where the
// tension stands so near the bars that no part of the section is in
// compression (M <= N (d - D/2)), the bars of the other face are taken at
// the compression face, which gives these bars their most:
// fs = (M + N D/2) / (As d), x = 0.  k = x / d and the effective modulus
// z = M / fs, so that M / z is the stress as for the section in bending
// alone, j = 1 - k/3 as there.  No tension (N <= 0) is the section in
// bending alone: a compression, which would relieve the bars, is never
// taken.
inline CrackedSection cracked_section(float grade, float steel_area, float d, float D, float M, float N) {
  CrackedSection c = cracked_section(grade, steel_area, d);
  if (!(N > 0.0f) || !(M > 0.0f) || !(steel_area > 0.0f) || !(d > 0.0f)) return c;
  const double m = 1.0e6 * static_cast<double>(M), t = 1.0e3 * static_cast<double>(N);
  const double as = steel_area, dd = d, h = 0.5 * static_cast<double>(D), n = c.modular_ratio, b = 1000.0;
  double x = 0.0, fs = 0.0;
  if (!(m > t * (dd - h))) {
    fs = (m + t * h) / (as * dd);
  } else {
    // Per unit of the concrete's stress: g(x) > 0 as x -> 0, g(kd) < 0.
    const auto g = [&](double y) {
      const double cc = 0.5 * b * y, tt = as * n * (dd - y) / y;
      return (tt - cc) * m - t * (cc * (h - y / 3.0) + tt * (dd - h));
    };
    double lo = 0.0, hi = static_cast<double>(c.k) * dd;
    for (int i = 0; i < 200 && hi - lo > 1e-12 * dd; ++i) {
      const double mid = 0.5 * (lo + hi);
      (g(mid) > 0.0 ? lo : hi) = mid;
    }
    x = 0.5 * (lo + hi);
    const double cc = 0.5 * b * x, tt = as * n * (dd - x) / x;
    const double fc = m / (cc * (h - x / 3.0) + tt * (dd - h));
    fs = n * fc * (dd - x) / x;
  }
  c.k = static_cast<float>(x / dd);
  c.j = 1.0f - c.k / 3.0f;
  c.z = static_cast<float>(static_cast<double>(M) / fs);
  return c;
}

// The concrete's stress (MPa) of a face whose bars carry `force` (N per
// metre, with the moment's sign) under `moment` (kNm per metre) and the
// axial tension N (kN per metre) of cs (above): the concrete's compression
// is what the bars' force leaves of the tension, C = T - N, over the depth
// x = k d, 2 C / (1000 x); with no compression zone (x = 0 under a
// tension) there is none.  Without a tension, 2 T / (1000 k d).
inline float cracked_concrete_stress(const CrackedSection& cs, float d, float moment, float force, float tension) {
  const bool tensioned = tension > 0.0f && moment != 0.0f;
  const float compression = tensioned ? std::copysign(std::fabs(force) - 1000.0f * tension, force) : force;
  return tensioned && cs.k == 0.0f ? 0.0f : 2.0f * compression / (cs.k * 1000.0f * d);
}

}  // namespace vk
