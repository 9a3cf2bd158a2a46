#include "shell/label_board.hpp"

#include <algorithm>
#include <cmath>

namespace vk {
namespace {

// Liberation Sans in font units (2048 to the em): the advances of the
// characters a number label is made of, the widest character of the font
// for any other, and the cell's ascent and descent.
constexpr float kEm = 2048.0f, kWidest = 2079.0f, kAscent = 1854.0f, kDescent = 434.0f;

float advance(char c) {
  if (c >= '0' && c <= '9') return 1139.0f;
  switch (c) {
    case '-':
    case '(':
    case ')':
      return 682.0f;
    case '.':
    case ' ':
      return 569.0f;
    case '*':
      return 797.0f;
    case '+':
      return 1196.0f;
    default:
      return kWidest;
  }
}

// The em of a font of `points` on the screen, in pixels.
float em_pixels(int points) { return static_cast<float>(std::max(points, 0)) * 96.0f / 72.0f; }

// Pixels of the drawing area as page units across and up.
constexpr float kAcross = 10.5f / kLabelAreaWidth, kUp = 8.5f / kLabelAreaHeight;

bool turned(float angle) { return std::fabs(angle - 90.0f) < 1.0f; }

// Whether the segment crosses or touches the box (Liang-Barsky).
bool crosses(float x1, float y1, float x2, float y2, const PageBox& b) {
  float t0 = 0.0f, t1 = 1.0f;
  const float dx = x2 - x1, dy = y2 - y1;
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {x1 - b.x0, b.x1 - x1, y1 - b.y0, b.y1 - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0f) {
      if (q[k] < 0.0f) return false;
      continue;
    }
    const float r = q[k] / p[k];
    if (p[k] < 0.0f) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  return t0 <= t1;
}

// The search's offsets (across, along) in steps, nearest first: a step
// along the member costs one and a half across it.
struct Offset {
  int across, along;
};
const std::vector<Offset>& offsets() {
  static const std::vector<Offset> list = [] {
    std::vector<Offset> o;
    const int na = static_cast<int>(std::lround(LabelBoard::kMaxAcross / LabelBoard::kStep));
    const int nt = static_cast<int>(std::lround(LabelBoard::kMaxAlong / LabelBoard::kStep));
    for (int a = 0; a <= na; ++a)
      for (int t = -nt; t <= nt; ++t) o.push_back({a, t});
    std::stable_sort(o.begin(), o.end(), [](const Offset& p, const Offset& q) {
      const int cp = 2 * p.across + 3 * std::abs(p.along), cq = 2 * q.across + 3 * std::abs(q.along);
      if (cp != cq) return cp < cq;
      if (std::abs(p.along) != std::abs(q.along)) return std::abs(p.along) < std::abs(q.along);
      return p.along > q.along;
    });
    return o;
  }();
  return list;
}

}  // namespace

float label_text_pixels(std::string_view text, int points) {
  const float em = em_pixels(points);
  float w = 0.0f;
  for (char c : text) w += std::ceil(advance(c) * em / kEm);
  return w;
}

float text_pixels(std::string_view text, int points) {
  // Liberation Sans's advances of the characters 32 (blank) to 126 (~).
  static constexpr float kAdvances[95] = {
      569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
      1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
      2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
      1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
      682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
      1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
  const float em = em_pixels(points);
  float w = 0.0f;
  for (char c : text) {
    const int k = static_cast<unsigned char>(c) - 32;
    w += std::ceil((k >= 0 && k < 95 ? kAdvances[k] : kWidest) * em / kEm);
  }
  return w;
}

float label_cell_pixels(int points) {
  const float em = em_pixels(points);
  return std::ceil(kAscent * em / kEm) + std::ceil(kDescent * em / kEm);
}

PageBox label_box(std::string_view text, int points, float angle, float x, float y) {
  const float along = label_text_pixels(text, points), cell = label_cell_pixels(points);
  if (turned(angle)) return {x, y, x + cell * kAcross, y + along * kUp};
  return {x, y - cell * kUp, x + along * kAcross, y};
}

void LabelBoard::add_line(float x1, float y1, float x2, float y2) { lines_.push_back({x1, y1, x2, y2}); }

void LabelBoard::add_box(const PageBox& box) { boxes_.push_back(box); }

bool LabelBoard::clear(const PageBox& box) const {
  if (box.x0 < page_.x0 || box.x1 > page_.x1 || box.y0 < page_.y0 || box.y1 > page_.y1) return false;
  const PageBox wide{box.x0 - kGap, box.y0 - kGap, box.x1 + kGap, box.y1 + kGap};
  for (const PageBox& b : boxes_)
    if (wide.overlaps(b)) return false;
  for (const Line& l : lines_) {
    if (std::max(l.x1, l.x2) < wide.x0 || std::min(l.x1, l.x2) > wide.x1 || std::max(l.y1, l.y2) < wide.y0 ||
        std::min(l.y1, l.y2) > wide.y1)
      continue;
    if (crosses(l.x1, l.y1, l.x2, l.y2, wide)) return false;
  }
  return true;
}

std::optional<LabelPlace> LabelBoard::place(std::string_view text, int points, float angle, float px, float py,
                                            float nx, float ny, float reach) {
  if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
  const PageBox at0 = label_box(text, points, angle, 0.0f, 0.0f);
  const float w = at0.x1 - at0.x0, h = at0.y1 - at0.y0;
  // The box's half extent across the member, and the member's direction.
  const float half_across = 0.5f * (std::fabs(nx) * w + std::fabs(ny) * h);
  const float tx = -ny, ty = nx;
  for (const Offset& o : offsets()) {
    const float a = 2.0f * kGap + half_across + kStep * static_cast<float>(o.across);
    const float t = kStep * static_cast<float>(o.along);
    if (std::fabs(t) > reach + 1e-6f) continue;
    const float cx = px + nx * a + tx * t, cy = py + ny * a + ty * t;
    const PageBox b{cx - 0.5f * w, cy - 0.5f * h, cx + 0.5f * w, cy + 0.5f * h};
    if (!clear(b)) continue;
    boxes_.push_back(b);
    // plottext's point: the top-left corner of the text as drawn.
    if (turned(angle)) return LabelPlace{b.x0, b.y0};
    return LabelPlace{b.x0, b.y1};
  }
  return std::nullopt;
}

}  // namespace vk
