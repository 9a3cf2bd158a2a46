#include "shell/dimensions.hpp"

#include <algorithm>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "shell/drawing.hpp"

namespace vk {
namespace {

void text(const std::string& t, float x, float y, float angle, int points, int pen) {
  plottext(t, static_cast<int>(t.size()), x, y, angle, points, pen);
}

struct Ends {
  float x1, y1, x2, y2;
};

Ends ends(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset) {
  return {0.1f + x_offset + s * x1, 0.1f + y_offset + s * y1, 0.1f + x_offset + s * x2, 0.1f + y_offset + s * y2};
}

// The value at the line's middle, then the line, then its arrow heads.
void dimension(const Ends& e, float y_offset, float value, int decimals, int pen, float angle,
               void (*arrow)(float, float, float, int)) {
  const float tx = (e.x1 + e.x2) / 2.0f - 0.15f;
  const float ty = (e.y1 + e.y2) / 2.0f - 0.75f * y_offset;
  text(number_text(value, decimals), tx, ty, angle, 9, pen);
  draw_plot(e.x1, e.y1, 3);
  draw_plot(e.x2, e.y2, 2);
  arrow(e.x1, e.y1, 1.0f, 1);
  arrow(e.x2, e.y2, -1.0f, 1);
}

}  // namespace

std::string number_text(float value, int decimals) {
  return trimmed(fio::f(value, 10, std::clamp(decimals, 0, 9)));
}

std::string tagged_number_text(float value, int tag, int decimals) {
  std::string t = number_text(value, decimals);
  if (tag != 0) {
    t += '(';
    t += fio::i(tag, 2);
    t += ')';
  }
  return t;
}

void horizdimen(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float value,
                int decimals, int pen) {
  if (value == 0.0f) return;
  dimension(ends(x1, y1, x2, y2, s, x_offset, y_offset), y_offset, value, decimals, pen, 0.0f, horizarrow);
}

void vertidimen(float x1, float y1, float x2, float y2, float s, float x_offset, float y_offset, float value,
                int decimals, int pen) {
  if (value == 0.0f) return;
  dimension(ends(x1, y1, x2, y2, s, x_offset, y_offset), y_offset, value, decimals, pen, 90.0f, vertiarrow);
}

void arrow_head(float x, float y, float d, int tick, float length, float half_width, bool vertical) {
  // Along the line (a) and across it (b), in page units.
  auto to = [&](float a, float b) {
    if (vertical) {
      draw_plot(x + b, y + a, 2);
    } else {
      draw_plot(x + a, y + b, 2);
    }
  };
  draw_plot(x, y, 3);
  to(length * d, half_width);
  to(length * d, -half_width);
  to(0.0f, 0.0f);
  if (tick == 1) {
    to(0.0f, 2.0f * half_width);
    to(0.0f, -half_width);
  }
}

void horizarrow(float x, float y, float d, int tick) { arrow_head(x, y, d, tick, 0.2f, 0.05f, false); }

void vertiarrow(float x, float y, float d, int tick) { arrow_head(x, y, d, tick, 0.2f, 0.05f, true); }

void placenumber(float value, float x, float y, int tag, int decimals, int pen, int points, float angle) {
  if (value == 0.0f) return;
  text(tagged_number_text(value, tag, decimals), x, y, angle, points, pen);
}

void placeinteger(int n, float x, float y, int pen, int points) { text(trimmed(fio::i(n, 5)), x, y, 0.0f, points, pen); }

}  // namespace vk
