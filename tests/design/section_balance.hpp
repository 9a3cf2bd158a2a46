#pragma once
// A cracked face under a moment and an axial tension at mid-depth, checked
// by statics alone: the concrete's compression 1000 x fc / 2 over the
// neutral-axis depth x = k d (per metre) is the bars' force less the
// tension, and the moments of both about mid-depth make up the face's
// moment.
#include <gtest/gtest.h>

#include <cmath>

namespace vk::test {

// `face` has area (mm2 per metre), steel_stress and concrete_stress (MPa);
// d and half_depth in mm, tension in N per metre, moment in kNm per metre.
template <typename Face>
void expect_section_balances(const Face& face, double k, double d, double half_depth, double tension, double moment) {
  const double x = k * d, fc = std::fabs(face.concrete_stress);
  const double T = face.area * std::fabs(face.steel_stress), C = 500.0 * fc * x;
  EXPECT_NEAR(C, T - tension, 1e-4 * T) << d;
  EXPECT_NEAR(C * (half_depth - x / 3.0) + T * (d - half_depth), moment * 1e6, 1e-4 * moment * 1e6) << d;
}

}  // namespace vk::test
