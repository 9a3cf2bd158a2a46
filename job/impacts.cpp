#include "job/impacts.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "records/job.hpp"

namespace vk {

namespace {

// The factor of the standard road vehicles under the job's design code.
// Under AS 1597.2 two statements of the factor are in circulation, 1 +
// max(0.1, 0.15 (2 - H)) and 1 + max(0.1, 0.4 - 0.15 H); until the
// standard's text settles it the second is taken: it is never the lighter
// (0.1 larger under 1.33 m, where the first reaches its floor, and larger
// by less from there to 2 m).
float standard_impact(float h) {
  if (vesint.design_standard == 2) return 1.0f + std::max(0.1f, 0.4f - 0.15f * h);
  float t = vesrel.impact_max - (h - vesrel.impact_b) * vesrel.impact_a;
  if (t < vesrel.impact_min) t = vesrel.impact_min;
  if (t > vesrel.impact_max) t = vesrel.impact_max;
  return t;
}

// The factor the job's own HLP and user-vehicle settings give; 0 or less
// when the settings in force (fixed factor, or Ihmax of the formula) are
// not set.
float user_settings_impact(float h) {
  if (vesint.fixed_impact == 1) return vesrel.user_impact_fixed;
  float t = vesrel.user_impact_max - (h - vesrel.user_impact_d) * vesrel.user_impact_c;
  if (t < vesrel.user_impact_min) t = vesrel.user_impact_min;
  if (t > vesrel.user_impact_max) t = vesrel.user_impact_max;
  return t;
}

}  // namespace

bool user_impact_given(float fill_depth) {
  if (vesint.rail_vehicle == 1) return true;
  const float t = user_settings_impact(fill_depth);
  return std::isfinite(t) && t > 0.0f;
}

void impacts(float& factor, int kind, float fill_depth) {
  const float h = fill_depth;
  if (kind == 3) {
    if (vesint.rail_vehicle == 1) {
      // Railway locomotives: the dynamic fraction falls to nothing at 2 m.
      float i = 0.0f;
      if (h >= 0.0f && h < 0.3f)
        i = 1.6f - 2.0f * h;
      else if (h <= 2.0f)
        i = (2.0f - h) * 0.5882353f;
      factor = vesint.half_rail_impact != 0 ? 1.0f + 0.5f * i : 1.0f + i;
      return;
    }
    // A factor of nothing would load the vehicle with nothing and the
    // design would pass against no live load: without settings of its
    // own the vehicle takes the standard vehicles' factor, never less
    // than its static load.
    factor = user_impact_given(h) ? user_settings_impact(h) : std::max(1.0f, standard_impact(h));
    return;
  }
  factor = standard_impact(h);
}

namespace {

// Proof test loads in kN; columns are fill depths 0, 1, ... 10 m.
// Vertical load by unit width 1.5, 1.8, 2.4, 3.0, 3.6, 4.2, 4.8 m.
constexpr float kVertical[7][11] = {
    {155, 86, 70, 79, 93, 109, 126, 144, 163, 182, 201},
    {160, 103, 84, 95, 112, 131, 152, 173, 196, 218, 241},
    {183, 138, 112, 127, 149, 175, 202, 231, 261, 291, 321},
    {214, 168, 141, 159, 186, 218, 253, 289, 326, 364, 401},
    {238, 193, 169, 190, 224, 262, 304, 347, 391, 436, 482},
    {274, 214, 195, 222, 261, 306, 354, 405, 456, 509, 562},
    {294, 231, 220, 254, 298, 349, 405, 462, 522, 582, 642}};
// The same with the fill embankment factor.
constexpr float kVerticalEmbankment[7][11] = {
    {155, 89, 82, 108, 140, 174, 209, 246, 282, 319, 356},
    {160, 106, 96, 123, 162, 203, 245, 289, 332, 377, 421},
    {183, 140, 124, 153, 199, 254, 310, 368, 427, 486, 545},
    {214, 171, 151, 184, 234, 297, 368, 440, 513, 587, 661},
    {239, 195, 179, 215, 270, 337, 416, 503, 591, 679, 768},
    {274, 217, 205, 247, 306, 379, 463, 558, 661, 764, 868},
    {294, 234, 230, 278, 342, 421, 511, 611, 722, 840, 959}};
// Horizontal load by unit height 0.9, 1.2, 1.5, 1.8, 2.4, 3.0, 3.6, 4.2 m.
constexpr float kHorizontal[8][11] = {
    {32, 28, 23, 26, 31, 36, 41, 47, 52, 58, 64},
    {43, 35, 31, 36, 42, 49, 56, 64, 71, 79, 86},
    {52, 43, 40, 46, 54, 63, 72, 81, 90, 100, 109},
    {61, 50, 49, 57, 67, 77, 88, 99, 110, 121, 133},
    {76, 67, 69, 80, 93, 107, 121, 136, 151, 166, 181},
    {91, 85, 90, 105, 121, 139, 157, 176, 194, 213, 232},
    {109, 106, 114, 132, 152, 173, 195, 218, 240, 263, 286},
    {128, 128, 139, 161, 185, 210, 236, 262, 288, 315, 342}};

// Row pair and fraction of a position p (1-based rows int(p), int(p) + 1).
struct Rows {
  int row = 1;
  float frac = 0.0f;
};

Rows rows_at(float p) {
  const int r = static_cast<int>(p);
  return {r, p - static_cast<float>(r)};
}

// Interpolate a table (1-based row pair, column pair) the way the tables
// are read: across rows in each column, then between the columns.
template <std::size_t R>
float interpolate(const float (&t)[R][11], Rows rows, int col, float f) {
  auto at = [&](int r, int c) { return t[r - 1][c - 1]; };
  const float a = at(rows.row, col) + (at(rows.row + 1, col) - at(rows.row, col)) * rows.frac;
  const float b = at(rows.row, col + 1) + (at(rows.row + 1, col + 1) - at(rows.row, col + 1)) * rows.frac;
  return a + (b - a) * f;
}

}  // namespace

void gettestlod(float fill_depth, float width, float height, int factor_flag, float& vertical, float& horizontal,
                int& err) {
  const float f_in = fill_depth, w_in = width, d_in = height;
  if (f_in < 0.0f || f_in > 10.0f || w_in < 1.5f || w_in > 4.8f || d_in < 0.9f || d_in > 4.2f) {
    vertical = 0.0f;
    horizontal = 0.0f;
    err = 1;
    return;
  }
  int col = 10;
  float f = 1.0f;
  if (!(std::abs(f_in - 10.0f) < 0.01f)) {
    const int whole = static_cast<int>(f_in);
    col = whole + 1;
    f = f_in - static_cast<float>(whole);
  }

  Rows w;
  if (w_in >= 1.5f && w_in < 1.8f)
    w = {1, (w_in - 1.5f) * 3.3333333f};
  else if (std::abs(w_in - 4.8f) < 0.01f)
    w = {6, 1.0f};
  else
    w = rows_at((w_in - 1.8f) * 1.6666666f + 2.0f);

  Rows d;
  if (d_in >= 0.9f && d_in < 1.8f)
    d = rows_at((d_in - 0.9f) * 3.3333333f + 1.0f);
  else if (std::abs(d_in - 4.2f) < 0.01f)
    d = {7, 1.0f};
  else
    d = rows_at((d_in - 1.8f) * 1.6666666f + 4.0f);

  vertical = factor_flag != 0 ? interpolate(kVerticalEmbankment, w, col, f) : interpolate(kVertical, w, col, f);
  horizontal = interpolate(kHorizontal, d, col, f);
}

}  // namespace vk
