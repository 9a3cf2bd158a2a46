/*
 * Draws a concrete unit's cross-section and refreshes the figures that depend on it. draw_outline
 * picks the routine by unit type; each builds its contour in mm from vesrel, plots it, passes it
 * to calcvol, rebuilds the frame model, then plots the node chain and the test loads. The rebuild
 * must come before drawnodes, which reads the chain from qvdatas. A scale of 0 skips the plotting
 * alone: the weight and the model are still brought up to date.
 */
#include "pictures/outlines.hpp"

#include <algorithm>
#include <cmath>

#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "records/qvdatas.hpp"
#include "shell/dimensions.hpp"
#include "shell/drawing.hpp"
#include "shell/test_loads.hpp"

namespace vk::pictures {
namespace {

constexpr float kNodeCircle = 0.006f;

// The scale of a unit W by H drawn at size; 0 when it has no extent (it is
// then not drawn, so nothing infinite reaches the page).
float scale_of(float size, float W, float H) {
  const float m = std::max(W, H);
  // Written as a negated test so that a NaN extent, which fails the comparison, is turned away
  // along with zero and negative ones.
  if (!(m > 0.0f) || !std::isfinite(m)) return 0.0f;
  const float s = size / m;
  // A tiny but positive extent can still overflow the quotient to infinity, so the result is
  // tested as well.
  return std::isfinite(s) ? s : 0.0f;
}

// Move to the first point, draw through the others.
void polyline(const std::vector<Point>& p, float s) {
  for (std::size_t k = 0; k < p.size(); ++k) draw_plot(0.1f + s * p[k].x, 0.1f + s * p[k].y, k == 0 ? 3 : 2);
}

// a and b are a separate slab's width and thickness in metres, both 0 when the contour already
// holds all the concrete.
void weight_of(const std::vector<Point>& p, float a, float b) {
  std::vector<float> x, y;
  for (const Point& q : p) {
    x.push_back(q.x);
    y.push_back(q.y);
  }
  calcvol(x, y, a, b);
}

void rebuild_model() {
  int type = vesint.unit_type;
  setnum(type);
  setcam(type);
}

// The opening and the outer contour as one polygon, apart: joined end to
// start they would add the trapezoid under the joining line to the area.
std::vector<Point> apart(const std::vector<Point>& opening, const std::vector<Point>& outer) {
  std::vector<Point> all = opening;
  all.push_back({kContourSeparator, 0.0f});
  all.insert(all.end(), outer.begin(), outer.end());
  return all;
}

// Runs counter-clockwise from the lower left and repeats its first point, so polyline draws the
// closing side too.
std::vector<Point> rectangle(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// vesrel keeps width and height in metres but thicknesses, fillets and haunches in mm; only the
// first two go through here.
float mm(float metres) { return 1000.0f * metres; }

// A U unit's outline: the 13 crown points moved, the slab's rectangle, the
// weight with the slab, the model, the chain and the test loads.
void u_outline(float size, const std::vector<Point>& profile, const std::vector<Point>& slab, float W, float tbs,
               float H, float x_offset, float y_offset, float left) {
  const float s = scale_of(size, W, H);
  if (s > 0.0f) {
    set_newpen(lstpos.outline_pen());
    polyline(profile, s);
    polyline(slab, s);
  }
  // The slab is not in the contour but given by its dimensions: 2300 mm by 200 mm goes in as 2.3
  // and 0.2.
  weight_of(profile, W / 1000.0f, tbs / 1000.0f);
  rebuild_model();
  if (s > 0.0f) {
    drawnodes(s, x_offset, y_offset, size, 1);
    displayproof(s, W, H, size, left);
  }
}

}  // namespace

// Example: width 2, height 1.5, tt 150, tb 100, fillet 100 by 100, haunch 300 high and 50 wide. W
// is 2300 and the right inner face runs (2200, 0), (2200, 1100), (2150, 1400), (2050, 1500); the
// left mirrors it. Keep the order of the points: drawcrown picks P6 and P9 by index.
std::array<Point, 13> crown_profile() {
  const Vesrel& r = vesrel;
  const float w = mm(r.width), h = mm(r.height);
  const float tt = r.leg_thickness_top, tb = r.leg_thickness_bottom, ts = r.top_slab_thickness;
  const float fh = r.fillet_height, fw = r.fillet_width, hh = r.haunch_height, hw = r.haunch_width;
  const float W = w + 2.0f * tt;
  return {{{0, 0},
           {0, h + ts},
           {W, h + ts},
           {W, 0},
           {W - tb, 0},
           {W - tt + hw, h - fh - hh},
           {W - tt, h - fh},
           {W - tt - fw, h},
           {tt + fw, h},
           {tt, h - fh},
           {tt - hw, h - fh - hh},
           {tb, 0},
           {0, 0}}};
}

void drawcrown(float size) {
  const std::array<Point, 13> p = crown_profile();
  const float W = mm(vesrel.width) + 2.0f * vesrel.leg_thickness_top;
  const float h = mm(vesrel.height), H = h + vesrel.top_slab_thickness;
  const float s = scale_of(size, W, H);
  const std::vector<Point> outline(p.begin(), p.end());
  if (s > 0.0f) {
    const int pen = lstpos.outline_pen();
    set_newpen(pen);
    // P9 and P6 lie on the inner faces at the fillets' lower ends, the clear width apart; the
    // label is in metres.
    horizdimen(p[9].x, p[9].y, p[6].x, p[6].y, s, 0.0f, -0.3f, vesrel.width, 3, pen);
    const float x = p[9].x + 0.25f * (p[6].x - p[9].x);
    vertidimen(x, 0.0f, x, h, s, 0.0f, 0.0f, vesrel.height, 3, pen);
    polyline(outline, s);
  }
  weight_of(outline, 0.0f, 0.0f);
  rebuild_model();
  if (s > 0.0f) {
    drawnodes(s, 0.5f * vesrel.leg_thickness_bottom, 0.0f, size, 0);
    displayproof(s, W, H, size);
  }
}

void drawushape(float size) {
  if (vesint.alternate_unit != 0) {
    drawushapeialt(size);
  } else {
    drawushapeinor(size);
  }
}

void drawushapeinor(float size) {
  const float W = mm(vesrel.width) + 2.0f * vesrel.leg_thickness_top;
  const float hc = mm(vesrel.height) + vesrel.top_slab_thickness, tbs = vesrel.base_slab_thickness;
  std::vector<Point> turned;
  // Mirrored top to bottom, so the crown's slab becomes the floor: with hc 1700 the feet go to y
  // 1700 and a soffit at 1500 to 200.
  for (const Point& q : crown_profile()) turned.push_back({q.x, hc - q.y});
  u_outline(size, turned, rectangle(0.0f, hc, W, hc + tbs), W, tbs, hc + tbs, 0.5f * vesrel.leg_thickness_top,
            0.5f * vesrel.top_slab_thickness, 0.0f);
}

void drawushapeialt(float size) {
  const float W = mm(vesrel.width) + 2.0f * vesrel.leg_thickness_top;
  const float hc = mm(vesrel.height) + vesrel.top_slab_thickness, tbs = vesrel.base_slab_thickness;
  // Half the leg's taper, negative when the foot is thicker. With 150 at the top and 100 at the
  // foot the shift is 25, so the foot's centre lies at 25 + 50 = 75, the half top thickness passed
  // below as the chain's x offset.
  const float x0 = 0.5f * (vesrel.leg_thickness_top - vesrel.leg_thickness_bottom);
  std::vector<Point> moved;
  for (const Point& q : crown_profile()) moved.push_back({q.x + x0, q.y + tbs});
  // The test loads on the moved outline's faces, where they are typed from.
  u_outline(size, moved, rectangle(x0, 0.0f, x0 + W, tbs), W, tbs, hc + tbs, 0.5f * vesrel.leg_thickness_top, tbs, x0);
}

void drawbox(float size) {
  const float w = mm(vesrel.width), h = mm(vesrel.height);
  const float t = vesrel.leg_thickness, ts = vesrel.top_slab_thickness;
  const float fh = vesrel.fillet_height, fw = vesrel.fillet_width;
  const float W = w + 2.0f * t, H = h + 2.0f * ts;
  const float s = scale_of(size, W, H);
  // Clockwise, opposite to the outer rectangle, so the two contours have signed areas of opposite
  // sign; keep that when editing the points.
  const std::vector<Point> opening = {{t + fw, ts},          {t, ts + fh},          {t, ts + h - fh},
                                      {t + fw, ts + h},      {t + w - fw, ts + h},  {t + w, ts + h - fh},
                                      {t + w, ts + fh},      {t + w - fw, ts},      {t + fw, ts}};
  const std::vector<Point> outer = rectangle(0.0f, 0.0f, W, H);
  if (s > 0.0f) {
    set_newpen(lstpos.outline_pen());
    polyline(opening, s);
    polyline(outer, s);
  }
  weight_of(apart(opening, outer), 0.0f, 0.0f);
  rebuild_model();
  if (s > 0.0f) {
    drawnodes(s, 0.5f * t, 0.5f * ts, size, 1);
    displayproof(s, W, H, size);
  }
}

void drawlincr(float size) {
  const float w = mm(vesrel.width), h = mm(vesrel.height);
  const float t = vesrel.leg_thickness, ts = vesrel.top_slab_thickness;
  const float W = w + 2.0f * t, H = h + 2.0f * ts;
  const float s = scale_of(size, W, H);
  const std::vector<Point> outer = rectangle(0.0f, 0.0f, W, H);
  if (s > 0.0f) {
    set_newpen(lstpos.outline_pen());
    polyline(outer, s);
    // The joints between the slabs and the legs (no fillets).
    polyline({{0.0f, ts}, {W, ts}}, s);
    polyline({{0.0f, H - ts}, {W, H - ts}}, s);
    polyline({{t, ts}, {t, H - ts}}, s);
    polyline({{W - t, ts}, {W - t, H - ts}}, s);
  }
  weight_of(apart({{t, ts}, {t, H - ts}, {W - t, H - ts}, {W - t, ts}, {t, ts}}, outer), 0.0f, 0.0f);
  rebuild_model();
  if (s > 0.0f) {
    drawnodes(s, 0.5f * t, ts, size, 1);
    displayproof(s, W, H, size);
  }
}

void draw_outline(UnitType type, float size) {
  switch (type) {
    case UnitType::crown: drawcrown(size); break;
    case UnitType::u: drawushape(size); break;
    case UnitType::box: drawbox(size); break;
    case UnitType::pin_jointed_box: drawlincr(size); break;
    default: break;
  }
}

void drawnodes(float s, float x_offset, float y_offset, float size, int closed) {
  const int node_pen = lstpos.node_pen();
  set_newpen(node_pen);
  const int n = std::min(qvdatas.node_count, max_points);
  // Node 1 is plotted without a test below, so an empty model has to leave here.
  if (n < 1) return;
  auto X = [&](int i) { return 0.1f + s * (x_offset + 1000.0f * qvdatas.node_xy(1, i)); };
  auto Y = [&](int i) { return 0.1f + s * (y_offset + 1000.0f * qvdatas.node_xy(2, i)); };
  // The job's per-node flags hold 200 nodes.
  auto flag = [](const Array1<int, 200>& a, int i) { return i <= 200 ? a(i) : 0; };
  draw_plot(X(1), Y(1), 3);
  drawcircle(X(1), Y(1), kNodeCircle);
  // Node 1 gets no number, as the loop starts at 2, but still counts towards the 25 below.
  int designs = flag(vesint.design_section, 1) == 1 ? 1 : 0;
  for (int i = 2; i <= n; ++i) {
    const bool design = flag(vesint.design_section, i) == 1, critical = flag(vesint.critical_section, i) == 1;
    if (design || size > 6.0f || critical) {
      int pen = node_pen;
      // Critical wins over design: such a node takes the highlight pen and does not use up one of
      // the 25.
      if (critical) {
        pen = lstpos.highlight_pen();
      } else if (design) {
        ++designs;
        pen = designs <= 25 ? lstpos.moment_pen() : node_pen;
      }
      placeinteger(i, X(i) + 0.02f, Y(i) + 0.1f, pen, 8);
    }
    draw_plot(X(i), Y(i), 2);
    drawcircle(X(i), Y(i), kNodeCircle);
  }
  if (closed == 1) draw_plot(X(1), Y(1), 2);
}

}  // namespace vk::pictures
