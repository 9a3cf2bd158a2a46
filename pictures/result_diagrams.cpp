#include "pictures/result_diagrams.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/text.hpp"
#include "design/page.hpp"
#include "design/report_page.hpp"
#include "design/sections.hpp"
#include "job/session.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "shell/dimensions.hpp"
#include "shell/drawing.hpp"
#include "shell/label_board.hpp"
#include "shell/sheet_texts.hpp"

namespace vk::pictures {
namespace {

constexpr float kNodeCircle = 0.006f;

// The cases of one value: dead load, fill, horizontal earth pressure,
// surcharge, compaction, transportation, test loads and the one-sided
// earth pressures and surcharges.
bool one_valued(int k) {
  for (int c : {1, 2, 3, 6, 9, 10, 11, 17, 18, 19, 20})
    if (k == c) return true;
  return false;
}

int design_flag(int i) { return i >= 1 && i <= 200 ? vesint.design_section(i) : 0; }

void page_head() {
  const Zelkgenstr& g = zelkgenstr;
  // A text of the head ends before the next on its line (a long title
  // ran under it); one at the page's edge is left to it.
  twotext_before("Project : ", g.project_title().view(), 0.1f, 0, 6.0f);
  twotext_before("Job : ", g.job_title().view(), 6.0f, 0, 9.2f);
  placetext(head_time(), 9.2f, 0);
  twotext_before("Comment : ", g.comment1().view(), 0.1f, 1, 4.0f);
  twotext_before("Comment : ", g.comment2().view(), 4.0f, 1, 8.0f);
  twotext("Designer : ", g.designer().view(), 8.0f, 1);
  twotext_before("File : ", shown_job_path(g.job_path.view()).substr(0, 80), 0.1f, 2, 8.0f, true);
  twotexth("Analysis type :", vesint.serviceability != 0 ? "Serviceability" : "Ultimate      ", 8.0f, 2,
           lstpos.highlight_pen());
}

struct PagePoint {
  float x, y;
};

// The values and tags of result point i in a diagram.
void values_of(int diagram, int i, int k, bool extremes, float a[2], int e[2]) {
  const Qvdatas& q = qvdatas;
  e[0] = e[1] = 0;
  switch (diagram) {
    case 0:
    case 1: {
      const auto& v = diagram == 0 ? q.cases.moment : q.cases.shear;
      const auto& env = diagram == 0 ? q.multi_env.moment : q.multi_env.shear;
      a[0] = v(1, i, k);
      a[1] = v(2, i, k);
      settozero(a[0], a[1], k);
      if (extremes) {
        e[0] = static_cast<int>(env(1, i, 2));
        e[1] = static_cast<int>(env(2, i, 2));
      }
      break;
    }
    case 2: {
      float D = 0, d = 0;
      // A ring's repeat point is node 1, whose member no section names.
      getdepth(i == q.node_count + 1 ? 1 : i, D, d);
      const float M = std::max(std::fabs(q.cases.moment(1, i, k)), std::fabs(q.cases.moment(2, i, k)));
      const float V = std::max(std::fabs(q.cases.shear(1, i, k)), std::fabs(q.cases.shear(2, i, k)));
      a[0] = 0.0f;
      a[1] = V * d != 0.0f ? std::min(3.0f, M / (V * d)) : 3.0f;
      break;
    }
    default:
      a[0] = 0.0f;
      a[1] = q.cases.axial(i, k);
      if (extremes) e[1] = static_cast<int>(q.multi_env.axial(i, 2));
      break;
  }
}

// The point offset towards the inside of the unit on its side.
ProfilePoint on_side(int side, const PagePoint& p, const float a[2], const int e[2], float f, int label, int node) {
  ProfilePoint r;
  for (int c = 0; c < 2; ++c) {
    const float o = f * a[c];
    r.x[c] = p.x + (side == 1 ? o : side == 3 ? -o : 0.0f);
    r.y[c] = p.y + (side == 2 ? -o : side == 4 ? o : 0.0f);
    r.value[c] = a[c];
    r.tag[c] = e[c];
  }
  r.label = label;
  r.node = node;
  return r;
}

// The labels' size in points.
constexpr int kLabelPoints = 9;
// Half the sides of the box a node's circle takes: its radius is 0.3 % of
// the drawing area's width, 0.0315 page units across, and as many pixels
// upward, which on a screen 2.5 times as wide as its drawing area is high
// is 0.064 page units.
constexpr float kNodeBoxX = 0.035f, kNodeBoxY = 0.07f;

// The part of the page the diagrams' labels may take: above the legend,
// below the summary's and the caption's lines, inside the page's edges.
bool& graph_panel_held() {
  static bool held = false;
  return held;
}

PageBox label_page() { return {0.05f, 0.5f, 10.45f, 7.0f}; }
// The column of the combination's factors at the left (from y 6.0 down,
// a line of 0.3 a case).
PageBox factor_column() { return {0.0f, 0.0f, 1.3f, 6.25f}; }

struct Segment {
  float x1, y1, x2, y2;
};

// The points of a side a diagram draws: for all but the moment the legs
// leave out their corner point (1-based, first and last).
void drawn_range(int n, int diagram, int side, int& first, int& last) {
  first = 1;
  last = n;
  if (diagram != 0) {
    if (side == 1) last = n - 1;
    if (side == 3) first = 2;
  }
}

// The lines of one side of a diagram: each curve, then the ordinates
// joining them.
std::vector<Segment> profile_segments(const std::vector<ProfilePoint>& points, int diagram, int side) {
  std::vector<Segment> out;
  const int n = static_cast<int>(points.size());
  if (n < 2) return out;
  int first = 1, last = n;
  drawn_range(n, diagram, side, first, last);
  for (int c = 0; c < 2; ++c)
    for (int i = first + 1; i <= last; ++i) {
      const ProfilePoint& a = points[static_cast<std::size_t>(i - 2)];
      const ProfilePoint& b = points[static_cast<std::size_t>(i - 1)];
      out.push_back({a.x[c], a.y[c], b.x[c], b.y[c]});
    }
  for (int i = first; i <= last; ++i) {
    const ProfilePoint& p = points[static_cast<std::size_t>(i - 1)];
    out.push_back({p.x[0], p.y[0], p.x[1], p.y[1]});
  }
  return out;
}

struct PlacedLabel {
  float value, x, y, angle;
  int tag;
};

// The values of a diagram at its design sections placed on the board:
// each beside its curve point on the side of the member its curve lies
// (one each side where the two values differ in sign), running upward on
// the slabs (flat where there is no room for that); the larger values
// first, a corner's value once.  A value
// with no clear place is not drawn (it is in the saved results).
std::vector<PlacedLabel> place_labels(LabelBoard& board, const std::vector<ProfilePoint> (&sides)[4], int diagram) {
  struct Want {
    float value, x, y, angle, nx, ny;
    int tag, node, curve;
    float reach;
  };
  std::vector<Want> want;
  for (int side = 1; side <= 4; ++side) {
    const std::vector<ProfilePoint>& points = sides[side - 1];
    const int n = static_cast<int>(points.size());
    if (n < 2) continue;
    int first = 1, last = n;
    drawn_range(n, diagram, side, first, last);
    // Where each labelled point stands along the member: a label is moved
    // along it at most halfway to the next labelled point, so that it
    // stands no nearer another labelled point than its own (a fillet end's
    // value beside the corner would read as the corner's).
    auto along = [&](const ProfilePoint& p) { return side == 2 || side == 4 ? p.x[0] : p.y[0]; };
    std::vector<std::pair<float, int>> marks;
    for (int i = first; i <= last; ++i) {
      const ProfilePoint& p = points[static_cast<std::size_t>(i - 1)];
      if (p.label == 1) marks.push_back({along(p), p.node});
    }
    auto reach_of = [&](const ProfilePoint& p) {
      float r = LabelBoard::kMaxAlong;
      for (const auto& [u, node] : marks)
        if (node != p.node) r = std::min(r, 0.5f * std::fabs(u - along(p)));
      return r;
    };
    // The direction towards the inside of the unit, in which a positive
    // value's curve lies.
    const float ix = side == 1 ? 1.0f : side == 3 ? -1.0f : 0.0f;
    const float iy = side == 2 ? -1.0f : side == 4 ? 1.0f : 0.0f;
    const float angle = side == 2 || side == 4 ? 90.0f : 0.0f;
    for (int i = first; i <= last; ++i) {
      const ProfilePoint& p = points[static_cast<std::size_t>(i - 1)];
      if (p.label != 1) continue;
      for (int c = 0; c < 2; ++c) {
        if (p.value[c] == 0.0f || !std::isfinite(p.value[c])) continue;
        const float s = p.value[c] > 0.0f ? 1.0f : -1.0f;
        want.push_back({p.value[c], p.x[c], p.y[c], angle, s * ix, s * iy, p.tag[c], p.node, c, reach_of(p)});
      }
    }
  }
  std::stable_sort(want.begin(), want.end(),
                   [](const Want& a, const Want& b) { return std::fabs(a.value) > std::fabs(b.value); });
  std::vector<PlacedLabel> out;
  std::vector<std::pair<int, int>> done;
  for (const Want& w : want) {
    const std::pair<int, int> key{w.node, w.curve};
    if (std::find(done.begin(), done.end(), key) != done.end()) continue;
    const std::string text = tagged_number_text(w.value, w.tag, 1);
    // A slab's label with no room running upward (above the top slab the
    // summary lines are near) lies flat; one with no room beyond its curve
    // (near the page's edge) lies on the member's side of its curve point.
    struct Try {
      float angle, side;
    };
    std::vector<Try> tries{{w.angle, 1.0f}};
    if (w.angle != 0.0f) tries.push_back({0.0f, 1.0f});
    tries.push_back({w.angle, -1.0f});
    if (w.angle != 0.0f) tries.push_back({0.0f, -1.0f});
    float angle = w.angle;
    std::optional<LabelPlace> at;
    for (const Try& t : tries) {
      angle = t.angle;
      at = board.place(text, kLabelPoints, angle, w.x, w.y, t.side * w.nx, t.side * w.ny, w.reach);
      if (at) break;
    }
    if (!at) continue;
    done.push_back(key);
    out.push_back({w.value, at->x, at->y, angle, w.tag});
  }
  return out;
}

// "Display :" and the words of the diagrams shown.
std::string legend(int show_moment, int show_shear, int show_ratio, int show_axial) {
  std::string t = padded("Display : Moment  Shear  Moment/Shear ratio  Axial force", 80);
  auto blank = [&](int from, int to) { std::fill(t.begin() + from - 1, t.begin() + to, ' '); };
  if (show_moment == 0) blank(11, 17);
  if (show_shear == 0) blank(19, 24);
  if (show_ratio == 0) blank(26, 44);
  if (show_axial == 0) blank(46, 56);
  cstrbla(t.data());
  return t.substr(0, static_cast<std::size_t>(strip(t.data(), 80)));
}

}  // namespace

void settozero(float a1, float& a2, int k) {
  if (std::fabs(a1 - a2) <= 0.1f && k >= 1 && k <= 20 && one_valued(k)) a2 = 0.0f;
}

void drawresultbase(int k, const Ftext<30>& title, std::string_view, std::string_view,
                    const Ftext<40>& summary_caption, int show_moment, int show_shear, int show_ratio,
                    int show_axial, int extremes) {
  k = std::min(k, 30);
  if (k == 16) k = 15;
  page_head();
  // The head's third line holds the file's name at the left: the summary
  // goes one line below it rather than over it.
  placesummary(title, k, text_line_y(3), summary_caption, show_shear);

  // The chain fitted into the page on a copy: the model keeps its metres.
  const int n = std::clamp(qvdatas.result_node_count, 0, max_points);
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 1; i <= n; ++i) {
    const float x = qvdatas.node_xy(1, i), y = qvdatas.node_xy(2, i);
    xmin = i == 1 ? x : std::min(xmin, x);
    xmax = i == 1 ? x : std::max(xmax, x);
    ymin = i == 1 ? y : std::min(ymin, y);
    ymax = i == 1 ? y : std::max(ymax, y);
  }
  const float extent = std::max(xmax - xmin, ymax - ymin);
  // A chain of no extent has no scale: only the page head, the summary
  // and the legend are drawn.
  const bool fits = n >= 1 && extent > 0.0f && std::isfinite(extent);
  std::vector<PagePoint> page(static_cast<std::size_t>(n) + 1);
  if (fits) {
    const float v = 4.5f / extent;
    const float x0 = 5.25f - (xmax + xmin) * v / 2.0f, y0 = 3.25f - (ymax + ymin) * v / 2.0f;
    for (int i = 1; i <= n; ++i)
      page[static_cast<std::size_t>(i)] = {x0 + v * qvdatas.node_xy(1, i), y0 + v * qvdatas.node_xy(2, i)};

    float ratio = 0.0f;
    getmvratio(k, ratio);
    struct Diagram {
      int show, pen;
      float largest;
    };
    const Diagram diagrams[4] = {{show_moment, lstpos.moment_pen(), qvdatas.case_moment_max(k)},
                                 {show_shear, lstpos.shear_pen(), qvdatas.case_shear_max(k)},
                                 {show_ratio, lstpos.ratio_pen(), ratio},
                                 {show_axial, lstpos.axial_pen(), qvdatas.case_axial_max(k)}};
    // Every diagram's curves first: the labels are then placed clear of
    // all the lines on the page, each diagram's after the one before.
    struct Shown {
      int diagram, pen;
      std::vector<ProfilePoint> sides[4];
    };
    std::vector<Shown> shown;
    // The right leg's foot ends the base's list: a corner only where a
    // base slab runs on from it.
    bool has_base = false;
    for (int i = 1; i <= n; ++i) has_base = has_base || qvdatas.node_side(i) == 4;
    for (int diagram = 0; diagram < 4; ++diagram) {
      const Diagram& d = diagrams[diagram];
      if (d.show == 0 || d.largest == 0.0f || !std::isfinite(d.largest)) continue;
      Shown s{diagram, d.pen, {}};
      const float f = 1.2f / d.largest;
      // Each side's list holds every result point of the side and the
      // corner it shares with the next.
      for (int i = 1; i <= n; ++i) {
        float a[2];
        int e[2];
        values_of(diagram, i, k, extremes == 1, a, e);
        const int code = qvdatas.node_side(i);
        // A ring's base ends at the repeat of node 1, the left foot's
        // corner, which is node 1 to its label.
        const bool ring_end = code == 4 && i == qvdatas.node_count + 1;
        const int node = ring_end ? 1 : i;
        // The moment at a corner is labelled too: it is the largest hogging
        // of the members meeting there, and a design section's label beside
        // it (the fillet's end) would otherwise read as the corner's.
        const bool corner = code == -1 || code == -2 || (code == -3 && has_base) || ring_end;
        const int label = diagram == 0 && corner ? 1 : design_flag(node);
        const PagePoint& p = page[static_cast<std::size_t>(i)];
        if (code >= 1 && code <= 4) s.sides[code - 1].push_back(on_side(code, p, a, e, f, label, node));
        if (code <= -1 && code >= -3) {
          s.sides[-code - 1].push_back(on_side(-code, p, a, e, f, label, i));
          s.sides[-code].push_back(on_side(-code + 1, p, a, e, f, label, i));
        }
      }
      shown.push_back(std::move(s));
    }
    LabelBoard board(label_page());
    board.add_box(factor_column());
    if (graph_panel_held()) board.add_box({kGraphPanelLeft, kGraphPanelBottom, 10.5f, 8.5f});
    for (const Shown& s : shown)
      for (int side = 1; side <= 4; ++side)
        for (const Segment& l : profile_segments(s.sides[side - 1], s.diagram, side)) board.add_line(l.x1, l.y1, l.x2, l.y2);
    for (int i = 1; i <= n; ++i) {
      const PagePoint& p = page[static_cast<std::size_t>(i)];
      if (i > 1) {
        const PagePoint& q = page[static_cast<std::size_t>(i - 1)];
        board.add_line(q.x, q.y, p.x, p.y);
      }
      board.add_box({p.x - kNodeBoxX, p.y - kNodeBoxY, p.x + kNodeBoxX, p.y + kNodeBoxY});
    }
    for (const Shown& s : shown) {
      set_newpen(s.pen);
      for (int side = 1; side <= 4; ++side) drawprofile(s.sides[side - 1], s.diagram, side, s.pen);
      for (const PlacedLabel& l : place_labels(board, s.sides, s.diagram))
        placenumber(l.value, l.x, l.y, l.tag, 1, s.pen, kLabelPoints, l.angle);
    }

    set_newpen(lstpos.node_pen());
    for (int i = 1; i <= n; ++i) {
      const PagePoint& p = page[static_cast<std::size_t>(i)];
      draw_plot(p.x, p.y, i == 1 ? 3 : 2);
      drawcircle(p.x, p.y, kNodeCircle);
    }
  }
  placetexty(legend(show_moment, show_shear, show_ratio, show_axial), 0.1f, 0.4f);
}

void drawprofile(const std::vector<ProfilePoint>& points, int diagram, int side, int) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return;
  int first = 1, last = n;
  drawn_range(n, diagram, side, first, last);
  for (int c = 0; c < 2; ++c) {
    int code = 3;
    for (int i = first; i <= last; ++i) {
      const ProfilePoint& p = points[static_cast<std::size_t>(i - 1)];
      draw_plot(p.x[c], p.y[c], code);
      code = 2;
    }
  }
  for (int i = first; i <= last; ++i) {
    const ProfilePoint& p = points[static_cast<std::size_t>(i - 1)];
    draw_plot(p.x[0], p.y[0], 3);
    draw_plot(p.x[1], p.y[1], 2);
  }
}

GraphPanelArea::GraphPanelArea() { graph_panel_held() = true; }
GraphPanelArea::~GraphPanelArea() { graph_panel_held() = false; }

}  // namespace vk::pictures
