#include "shell/test_loads.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fortran.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "shell/dimensions.hpp"
#include "shell/drawing.hpp"

namespace vk {

ShapeProperties shapeprop(const std::vector<float>& x, const std::vector<float>& y) {
  ShapeProperties p;
  const std::size_t n = std::min(x.size(), y.size());
  float largest = 0.0f;
  for (std::size_t i = 0; i < n; ++i) largest = std::max({largest, std::fabs(x[i]), std::fabs(y[i])});
  if (largest == 0.0f) return p;
  // Each segment's share is formed in double, the running sums kept in
  // float.
  float area = 0, qx = 0, qy = 0, ixx = 0, iyy = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (x[i - 1] <= kContourSeparator || x[i] <= kContourSeparator) continue;
    const double x0 = x[i - 1], y0 = y[i - 1], x1 = x[i], y1 = y[i];
    const double dx = x1 - x0, dy = y1 - y0;
    if (dx == 0.0 && dy == 0.0) continue;
    const double r = y0 * dx, t = dx * dy / 2.0;
    area += static_cast<float>((y0 + y1) * 0.5 * dx);
    qx += static_cast<float>(r * y0 / 2.0 + t * (2.0 * y0 + y1) / 3.0);
    qy += static_cast<float>(r * (x0 + x1) / 2.0 + t * (x0 + 2.0 * x1) / 3.0);
    ixx += static_cast<float>(r * y0 * y0 / 3.0 + t * dy * dy / 18.0 + t * (y0 + dy / 3.0) * (y0 + dy / 3.0));
    iyy += static_cast<float>(r * dx * dx / 12.0 + r * ((x0 + x1) / 2.0) * ((x0 + x1) / 2.0) + t * dx * dx / 18.0 +
                              t * (x0 + 2.0 * dx / 3.0) * (x0 + 2.0 * dx / 3.0));
  }
  // A polygon of no area divides by 1 for its centroid; its area stays
  // what it is.
  const float divisor = std::fabs(area) < 1.0e-19f ? 1.0f : area;
  const float ybar = qx / divisor;
  float xbar = qy / divisor;
  p.ybar = std::fabs(ybar) < 1.0e-4f ? 0.0f : ybar;
  if (std::fabs(xbar) < 1.0e-4f) xbar = 0.0f;
  p.xbar = xbar;
  p.ixx = std::fabs(ixx - divisor * ybar * ybar);
  p.iyy = std::fabs(iyy - divisor * xbar * xbar);
  p.area = std::fabs(area);
  return p;
}

void calcvol(const std::vector<float>& x, const std::vector<float>& y, float a, float b) {
  // Millimetres to metres; a contour separator stays one.
  std::vector<float> xm(x.size()), ym(y.size());
  for (std::size_t i = 0; i < x.size(); ++i) xm[i] = x[i] <= kContourSeparator ? x[i] : x[i] * 0.001f;
  for (std::size_t i = 0; i < y.size(); ++i) ym[i] = y[i] * 0.001f;
  const float area = shapeprop(xm, ym).area;
  lstpos.unit_weight = (a * b + area) * vesrel.unit_length * vesrel.concrete_density * 0.102041f;
}

void rescale(float x, float y, float& X, float& Y, float s) {
  X = s * x + 0.1f;
  Y = s * y + 0.1f;
}

void displayproof(float s, float width, float height, float size, float left) {
  if (vesint.test_loads_included == 0 || std::fabs(size - 5.6f) > 0.01f) return;
  const int pen = lstpos.test_load_pen();
  set_newpen(pen);
  for (int g = 1; g <= 10; ++g)
    for (int j = 1; j <= 9; ++j) {
      const int kind = j <= 3 ? 1 : j <= 6 ? 2 : 3;
      dispproof(kind, vesrel.test_group_force(j, g), vesrel.test_group_distance(j, g), s, width, height, pen,
                9 * (g - 1) + j, left);
    }
}

void dispproof(int kind, float force, float distance, float s, float width, float height, int pen, int label,
               float left) {
  if (force == 0.0f) return;
  const std::string text = std::string("T").append(fio::i(label, 2));
  const float d = 1000.0f * distance;
  float px = 0, py = 0;
  // The arrow head, the label, then the shaft from the point on the unit.
  auto label_at = [&](float x, float y, float angle) { plottext(text, 3, x, y, angle, 9, pen); };
  auto shaft = [&](float x, float y) {
    draw_plot(px, py, 3);
    draw_plot(x, y, 2);
  };
  switch (kind) {
    case 1:
      rescale(left, d, px, py, s);
      horizarrow(px + 0.5f, py, -1.0f, 0);
      label_at(px + 0.5f, py + 0.1f, 0.0f);
      shaft(px + 0.5f, py);
      break;
    case 2:
      rescale(left + d, height, px, py, s);
      vertiarrow(px, py, 1.0f, 0);
      label_at(px - 0.1f, py + 0.32f, 90.0f);
      shaft(px, py + 0.35f);
      break;
    case 3:
      rescale(left + width, d, px, py, s);
      horizarrow(px - 0.5f, py, 1.0f, 0);
      label_at(px - 0.7f, py + 0.1f, 0.0f);
      shaft(px - 0.5f, py);
      break;
    default:
      break;
  }
}

}  // namespace vk
