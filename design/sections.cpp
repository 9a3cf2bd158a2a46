#include "design/sections.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "model/critilocset.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// Whether a member is one of the legs: the side code of its end node (a
// side's last node carries the side's code negated); the member that
// closes a ring back to node 1 is the base's.
bool member_on_leg(int m) {
  const int b = qvdatas.member_nodes(2, m);
  if (b == 1) return false;
  const int side = std::abs(qvdatas.node_side(b));
  return side == 1 || side == 3;
}

// The member whose section a node takes: the first member that has the
// node, start tested before end; at a corner, where a leg meets a slab,
// the leg's member, so that every corner of a unit is judged the same way
// (taking the first member there gave the left leg's top corner the leg's
// section and the right one the slab's); 0 when no member has the node.
int section_member(int node) {
  const auto& q = qvdatas;
  int first = 0;
  for (int m = 1; m <= q.member_count; ++m) {
    if (q.member_nodes(1, m) != node && q.member_nodes(2, m) != node) continue;
    if (member_on_leg(m)) return m;
    if (first == 0) first = m;
  }
  return first;
}

// The thickness at a node (m): the area at the node of its section member
// over the unit length.  False when no member has the node.
bool thickness_at(int node, float& D) {
  const auto& q = qvdatas;
  if (const InteriorPoint* p = interior_point(q, node)) {
    D = interior_area(*p) / vesrel.unit_length;
    return true;
  }
  const int m = section_member(node);
  if (m == 0) return false;
  D = (q.member_nodes(1, m) == node ? q.member_props(2, m) : q.member_props(4, m)) / vesrel.unit_length;
  return true;
}

// Effective depth (mm) of one face of a design section of thickness D (m).
float face_depth(float D, int face, int node) {
  return 1000.0f * D - (0.5f * point_bars(face, node).diameter + cover_at(node));
}

// The bars a PointBarsAt puts at its point (0 none), outside face first.
struct PutBars {
  int point = 0;
  std::array<FaceBars, 2> bars{};
};
PutBars put_bars;

// The distance between two faces lo < p < hi, 0 on or beyond them.
float between(float p, float lo, float hi) { return (lo < p && p < hi) ? std::min(p - lo, hi - p) : 0.0f; }

struct Faces {
  float lo, hi;
};

int side_of(int node) { return std::abs(qvdatas.node_side(node)); }
bool on_leg(int node) { return side_of(node) == 1 || side_of(node) == 3; }
float along(int node) { return on_leg(node) ? qvdatas.node_xy(2, node) : qvdatas.node_xy(1, node); }

// The slab span shortened by the fillet width at each end when the slab is
// supported at the joint of slab and fillet.
Faces inward(Faces f) {
  if (vesint.top_slab_support_location == 1) {
    f.lo += vesrel.fillet_width * 0.001f;
    f.hi -= vesrel.fillet_width * 0.001f;
  }
  return f;
}

void place(int node, Faces f, float& distance) { distance = between(along(node), f.lo, f.hi); }

}  // namespace

float interior_area(const InteriorPoint& p) {
  const auto& q = qvdatas;
  return (1.0f - p.t) * q.member_props(2, p.member) + p.t * q.member_props(4, p.member);
}

float cover_at(int node) {
  // An interior point lies on a leg member (between two of its nodes).
  if (interior_point(qvdatas, node) != nullptr) return legs_cover();
  const int m = section_member(node);
  return m != 0 && member_on_leg(m) ? legs_cover() : vesint.cover;
}

FaceBars point_bars(int face, int point) {
  if (point != 0 && point == put_bars.point) return put_bars.bars[face == inside_face ? 1 : 0];
  if (point < 1 || point > 200) return {};
  return {vesint.bar_count(face, point), vesint.bar_diameter(face, point)};
}

bool worked_as_section(int point) { return (point != 0 && point == put_bars.point) || is_design_section(point); }

PointBarsAt::PointBarsAt(int point, int section) : was_point_(put_bars.point), was_bars_(put_bars.bars) {
  // Read before the point is taken, so that a section's own bars are the
  // job's even where an earlier override stands at it.
  const std::array<FaceBars, 2> bars{point_bars(outside_face, section), point_bars(inside_face, section)};
  put_bars.point = point;
  put_bars.bars = bars;
}

PointBarsAt::~PointBarsAt() {
  put_bars.point = was_point_;
  put_bars.bars = was_bars_;
}

bool is_design_section(int node) {
  return node >= 1 && node <= 200 && node <= qvdatas.node_count && vesint.design_section(node) == 1;
}

std::vector<int> design_sections_outside_model() {
  std::vector<int> out;
  for (int node = std::max(qvdatas.node_count + 1, 1); node <= 200; ++node)
    if (vesint.design_section(node) == 1) out.push_back(node);
  return out;
}

bool design_sections_fit_model() {
  const std::vector<int> outside = design_sections_outside_model();
  if (outside.empty()) return true;
  std::string list;
  for (std::size_t k = 0; k < outside.size(); ++k) {
    if (k > 0) list += k + 1 == outside.size() ? " and " : ", ";
    list += std::to_string(outside[k]);
  }
  faultmessage("Design sections not in the model",
               std::string(outside.size() == 1 ? "The job's design section " : "The job's design sections ") + list +
                   (outside.size() == 1 ? " is not a node" : " are not nodes") +
                   " of this unit's frame model (nodes 1 to " + std::to_string(qvdatas.node_count) +
                   "): the design checks end early rather than leave them out.  Set the design sections again "
                   "for this unit.");
  return false;
}

void getdepth(int node, float& D, float& d) {
  D = 1.0f;
  d = 1.0f;
  if (!thickness_at(node, D)) return;
  if (worked_as_section(node)) {
    const float db = std::max(point_bars(outside_face, node).diameter, point_bars(inside_face, node).diameter);
    d = D - (cover_at(node) + 0.5f * db) * 0.001f;
  } else {
    d = D - cover_at(node) * 0.001f;
  }
}

void getsidedepth(int node, float& d_outside, float& d_inside) {
  d_outside = 1.0f;
  d_inside = 1.0f;
  float D = 1.0f;
  if (!thickness_at(node, D) || !worked_as_section(node)) return;
  d_outside = face_depth(D, outside_face, node);
  d_inside = face_depth(D, inside_face, node);
}

void getalldepth(int node, float& d_outside, float& d_inside, float& D) {
  d_outside = 1.0f;
  d_inside = 1.0f;
  D = 1.0f;
  if (!thickness_at(node, D) || !worked_as_section(node)) return;
  d_outside = face_depth(D, outside_face, node);
  d_inside = face_depth(D, inside_face, node);
  D = 1000.0f * D;
}

void gettosupportface(int node, float& distance) {
  switch (vesint.unit()) {
    case UnitType::crown: support1(node, distance); break;
    case UnitType::u: support2(node, distance); break;
    case UnitType::box: support3(node, distance); break;
    case UnitType::pin_jointed_box: support4(node, distance); break;
    default: break;
  }
}

// The slab meets the legs' faces where the leg is its full thickness at
// the top, the haunch lying below the fillet on the leg (tt from the legs'
// outer faces, as the unit is drawn and its critical locations placed);
// a crown on a base slab stands on its feet, whose inner faces bound the
// base's span (the base has no fillets).
void support1(int node, float& distance) {
  const auto& r = vesrel;
  if (on_leg(node)) return place(node, {0.0f, r.height - r.fillet_height * 0.001f}, distance);
  if (side_of(node) == 4) {
    const float lo = r.leg_thickness_bottom * 0.0005f;
    return place(node, {lo, lo + r.width + (r.leg_thickness_top - r.leg_thickness_bottom) / 500.0f}, distance);
  }
  const float lo = r.leg_thickness_top * 0.001f - r.leg_thickness_bottom * 0.0005f;
  place(node, inward({lo, lo + r.width}), distance);
}

void support2(int node, float& distance) {
  const auto& r = vesrel;
  // A crown on a base slab is a crown: its legs stand on their feet and
  // meet the slab under its fillets.
  if (vesint.alternate_unit == 1) return support1(node, distance);
  if (on_leg(node)) {
    return place(node,
                 {r.top_slab_thickness * 0.0005f + r.fillet_height * 0.001f, r.height + r.top_slab_thickness * 0.0005f},
                 distance);
  }
  if (side_of(node) == 2) {
    // The drop-on slab rests on the legs' free ends, tb thick, whose inner
    // faces stand tb - tt/2 from the legs' centre lines at the base (the
    // outer faces are upright), whether the legs narrow or widen upwards.
    const float tb = r.leg_thickness_bottom, tt = r.leg_thickness_top;
    const float lo = (tb - (tt - tb)) * 0.0005f;
    return place(node, {lo, lo + r.width + (tt - tb) / 500.0f}, distance);
  }
  const float lo = r.leg_thickness_top * 0.0005f;
  place(node, inward({lo, lo + r.width}), distance);
}

void support3(int node, float& distance) {
  const auto& r = vesrel;
  if (on_leg(node)) {
    const float t = r.top_slab_thickness * 0.0005f;
    return place(node, {t + r.fillet_height * 0.001f, t + r.height - r.fillet_height * 0.001f}, distance);
  }
  const float lo = r.leg_thickness * 0.0005f;
  place(node, inward({lo, lo + r.width}), distance);
}

void support4(int node, float& distance) {
  const auto& r = vesrel;
  if (on_leg(node)) return place(node, {0.0f, r.height}, distance);
  const float lo = r.leg_thickness * 0.0005f;
  place(node, {lo, lo + r.width}, distance);
}

}  // namespace vk
