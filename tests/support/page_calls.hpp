// The drawing calls a test port recorded, read back as a picture in page
// units: the texts of plottext with their place, angle, size and pen, the
// lines the pen plotter drew (each with the pen selected then), and the
// circles.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui_port.hpp"

namespace vk::test {

struct PageText {
  std::string text;  // as drawn, its trailing blanks too
  // The text without its trailing blanks.
  std::string trimmed() const { return text.substr(0, text.find_last_not_of(' ') + 1); }
  float x, y, angle;
  int points, pen;
};

struct PageLine {
  float x1, y1, x2, y2;
  int pen;  // the line style of the last set_newpen (-1 before any)
};

struct PageCircle {
  float x, y, r;
  int pen;
};

struct PagePicture {
  std::vector<PageText> texts;
  std::vector<PageLine> lines;
  std::vector<PageCircle> circles;

  // The first text that reads `t` (trailing blanks aside); null when
  // there is none.
  // Whether some text reads `t`; fit for a picture not held.
  bool has_text(const std::string& t) const { return static_cast<const PagePicture&>(*this).text(t) != nullptr; }
  // Held pictures only: a pointer into a temporary would dangle.
  const PageText* text(const std::string& t) const&& = delete;
  const PageText* text(const std::string& t) const& {
    const std::string want = t.substr(0, t.find_last_not_of(' ') + 1);
    for (const PageText& p : texts)
      if (p.trimmed() == want) return &p;
    return nullptr;
  }
  // Whether a line joins the two points (either way round) within tol.
  bool has_line(float x1, float y1, float x2, float y2, float tol = 1e-4f) const {
    for (const PageLine& l : lines) {
      auto near = [&](float a, float b) { return std::fabs(a - b) <= tol; };
      if ((near(l.x1, x1) && near(l.y1, y1) && near(l.x2, x2) && near(l.y2, y2)) ||
          (near(l.x1, x2) && near(l.y1, y2) && near(l.x2, x1) && near(l.y2, y1)))
        return true;
    }
    return false;
  }
};

inline PagePicture page_picture(const std::vector<DrawRecord>& calls) {
  PagePicture p;
  float px = 0, py = 0;
  int pen = -1;
  for (const DrawRecord& c : calls) {
    const auto& a = c.args;
    if (c.op == "set_newpen") {
      pen = static_cast<int>(a[0]);
    } else if (c.op == "draw_plot") {
      const float x = static_cast<float>(a[0]), y = static_cast<float>(a[1]);
      if (static_cast<int>(a[2]) != 3) p.lines.push_back({px, py, x, y, pen});
      px = x;
      py = y;
    } else if (c.op == "drawcircle") {
      p.circles.push_back({static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]), pen});
    } else if (c.op == "plottext") {
      p.texts.push_back({c.text, static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]),
                         static_cast<int>(a[3]), static_cast<int>(a[4])});
    }
  }
  return p;
}

}  // namespace vk::test
