// The frame model of a unit with a leg haunch against its outline: the
// legs' outer and inner faces, found from each leg node's place and its
// member's thickness, stand where the outline draws them (at the foot,
// along the leg, at the haunch's start, at the fillet), and the slab meets
// the legs' faces and ends its fillets where the outline does.  The width
// at the top of the leg is the leg's thickness at the fillet, the haunch
// within it (the job file holds it less the haunch width and a read adds
// it back).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "pictures/outlines.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"
#include "tests/support/crown_unit.hpp"

namespace vk::pictures {
namespace {

struct Pt {
  double x, y;
};

// x of the polyline a-b-c at height y (the points in rising or falling y).
double x_at(const std::array<Pt, 3>& p, double y) {
  for (int k = 0; k < 2; ++k) {
    const Pt a = p[static_cast<std::size_t>(k)], b = p[static_cast<std::size_t>(k + 1)];
    const double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    if (y >= lo - 1e-3 && y <= hi + 1e-3 && hi > lo) return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
  }
  return -1e9;
}

// The default highway crown (W 2.4 m, H 1.5 m, legs 175 mm at the foot,
// slab 200 mm, fillets 150 x 150 mm) with a 300 x 75 mm haunch as the job
// file gives it (175 mm at the top of the leg plus the haunch: 250 mm at
// the fillet, 2.9 m over the legs); a crown on a base slab and a U with a
// drop-on slab with 250 x 60 mm (235 mm at the fillet).  Node 1 is drawn
// half the leg's thickness there in from the outline's left edge, the
// outline of the crown on a base slab moved by half the legs' difference
// and stood on its base slab, the U's turned upside down.
TEST(LegFaces, TheFrameStandsWhereTheOutlineDrawsTheUnit) {
  struct C {
    const char* unit;
    int type, alternate;
    float tt, hh, hw;
  } const cases[] = {{"crown", 1, 0, 250, 300, 75},
                     {"crown on a base slab", 2, 1, 235, 250, 60},
                     {"U with a drop-on slab", 2, 0, 235, 250, 60}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.unit);
    vesint = Vesint{};
    vesrel = Vesrel{};
    qvdatas = Qvdatas{};
    test::crown_unit(vesint, vesrel);
    vesint.unit_type = c.type;
    vesint.alternate_unit = c.alternate;
    vesint.nodes_base = 7;
    vesrel.leg_thickness_top = c.tt;
    vesrel.haunch_height = c.hh;
    vesrel.haunch_width = c.hw;
    int t = c.type;
    ASSERT_TRUE(setnum(t));
    ASSERT_TRUE(setcam(t));
    ASSERT_TRUE(setpro(t));
    const double tt = c.tt, tb = vesrel.leg_thickness_bottom, ts = vesrel.top_slab_thickness;
    const double tbs = vesrel.base_slab_thickness, hc = 1000.0 * vesrel.height + ts;
    const bool u = c.type == 2 && c.alternate == 0, on_base = c.type == 2 && c.alternate == 1;
    // The outline's points as drawn, and where node 1 is drawn.
    std::vector<Pt> P;
    for (const Point& q : crown_profile()) {
      if (u)
        P.push_back({q.x, hc - q.y});
      else if (on_base)
        P.push_back({q.x + 0.5 * (tt - tb), q.y + tbs});
      else
        P.push_back({q.x, q.y});
    }
    const Pt origin = u ? Pt{0.5 * tt, 0.5 * ts} : on_base ? Pt{0.5 * tt, tbs} : Pt{0.5 * tb, 0.0};
    const auto at = [&](int i) {
      return Pt{origin.x + 1000.0 * qvdatas.node_xy(1, i), origin.y + 1000.0 * qvdatas.node_xy(2, i)};
    };
    // Outline width: 2.4 m + 2 tt.
    EXPECT_NEAR(P[2].x - P[1].x, 2400.0 + 2.0 * tt, 0.01);
    const std::array<Pt, 3> left_inner = {P[11], P[10], P[9]}, right_inner = {P[4], P[5], P[6]};
    const auto& se = vesnum.side_end;
    const double L = vesrel.unit_length;
    int looked = 0;
    // Each leg node between the free end and the fillet: left leg nodes
    // take the member leaving them, right leg nodes the member arriving.
    for (int side : {1, 3}) {
      const int first = side == 1 ? 1 : se(3) + 1, last = side == 1 ? se(2) - 1 : se(4);
      for (int i = first; i <= last; ++i) {
        const Pt n = at(i);
        const std::array<Pt, 3>& inner = side == 1 ? left_inner : right_inner;
        const double face = x_at(inner, n.y);
        if (face < -1e8) continue;  // within the fillet or the base
        const double D = 1000.0 * (side == 1 ? qvdatas.member_props(2, i) : qvdatas.member_props(4, i - 1)) / L;
        SCOPED_TRACE("node " + std::to_string(i) + " at height " + std::to_string(n.y));
        if (side == 1) {
          EXPECT_NEAR(n.x - D / 2.0, P[0].x, 0.05);
          EXPECT_NEAR(n.x + D / 2.0, face, 0.05);
        } else {
          EXPECT_NEAR(n.x + D / 2.0, P[3].x, 0.05);
          EXPECT_NEAR(n.x - D / 2.0, face, 0.05);
        }
        ++looked;
      }
    }
    EXPECT_GE(looked, 12);
    // The slab (the U's base) meets the legs' faces at the fillet and ends
    // its fillets where the outline does: its first and last nodes within
    // the span are the faces (P9, P6), the next the fillets' ends (P8, P7).
    const int a = u ? se(4) : se(2), b = u ? se(5) - 1 : se(3);
    std::vector<double> xs;
    for (int i = a; i <= b; ++i) xs.push_back(at(i).x);
    if (u) xs.push_back(at(1).x);  // the base closes on node 1
    std::sort(xs.begin(), xs.end());
    ASSERT_GE(xs.size(), 6u);
    EXPECT_NEAR(xs[1], P[9].x, 0.05);
    EXPECT_NEAR(xs[2], P[8].x, 0.05);
    EXPECT_NEAR(xs[xs.size() - 3], P[7].x, 0.05);
    EXPECT_NEAR(xs[xs.size() - 2], P[6].x, 0.05);
    // The vehicles' span: the frame's slab between the legs' centre lines
    // where it meets them (the U's drop-on slab between the free ends').
    const double centres = u ? 2400.0 + 2.0 * tt - tb : 2400.0 + tt;
    EXPECT_NEAR(1000.0 * getpre.slab_span, centres, 0.05);
    EXPECT_NEAR(at(se(3)).x - at(se(2)).x, centres, 0.05);
  }
}

}  // namespace
}  // namespace vk::pictures
