#include "design/moment_cover.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/moment.hpp"
#include "design/report_file.hpp"
#include "design/section_faces.hpp"
#include "design/sections.hpp"
#include "model/design_groups.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"

namespace vk {

namespace {

// The areas (m2) of the member ends at a node; empty when no member has it.
std::vector<float> end_areas(int node) {
  const auto& q = qvdatas;
  std::vector<float> out;
  for (int m = 1; m <= q.member_count; ++m) {
    if (q.member_nodes(1, m) == node) out.push_back(q.member_props(2, m));
    if (q.member_nodes(2, m) == node) out.push_back(q.member_props(4, m));
  }
  return out;
}

// The moment of one sign at a node of case k: positive sagging (inside
// face), negative hogging (outside face), 0 when it has none of that sign.
float signed_moment(int node, int k, bool sagging) {
  const SectionMoments m = section_moments(qvdatas.case_moment()(1, node, k), qvdatas.case_moment()(2, node, k));
  return sagging ? m.inside : m.outside;
}

// A design section at the node's mirror image that carries as large a
// moment of that sign (to the reports' tenth of a kNm) checks the node: a
// symmetric unit is often given its sections on one side only.
bool checked_at_mirror(int node, int k, bool sagging, float m) {
  const int image = mirror_node(node);
  return image != 0 && image != node && is_design_section(image) &&
         std::fabs(signed_moment(image, k, sagging)) + 0.05f >= std::fabs(m);
}

// The factored capacity of one face on the thickness at a node with the
// weakest of the bars the group's design sections hold on that face (a
// section without bars there is named by the bars' rule and left out); 0
// when none holds any.
float face_capacity_at(int node, const std::vector<int>& sections, int face) {
  float D = 0, d = 0;
  getdepth(node, D, d);
  ReportFile silent = ReportFile::none();
  bool any = false;
  float weakest = 0;
  for (int s : sections) {
    const int n = vesint.bar_count(face, s);
    const float db = vesint.bar_diameter(face, s);
    if (n <= 0 || db <= 0.0f) continue;
    const float depth = 1000.0f * D - (cover_at(node) + 0.5f * db);
    float Mu = 0, As = 0;
    getcapacity(depth, n, db, Mu, As, silent);
    const float phiMu = vesrel.phi_moment * Mu;
    if (!any || phiMu < weakest) weakest = phiMu;
    any = true;
  }
  return any ? weakest : 0.0f;
}

std::string kNm(float v, bool sign) {
  std::string t(trimmed(fio::f(v, 12, 1)));
  if (sign && v > 0.0f) t = "+" + t;
  return t;
}

}  // namespace

bool member_tapers(const MemberGroup& g) {
  if (g.slab) return false;
  // Only the legs of a crown (on its footings or on a base slab) and of a U
  // taper: a box's and a pin-jointed box's legs keep the thickness at their
  // foot throughout.
  const UnitType t = vesint.unit();
  if (t != UnitType::crown && t != UnitType::u) return false;
  // The leg's own line runs from its width at the foot to its width at the
  // top less the haunch (the haunch thickens the leg above it).
  const float foot = vesrel.leg_thickness_bottom, top = vesrel.leg_thickness_top - vesrel.haunch_width;
  return std::fabs(top - foot) >= 0.5f;
}

namespace {

// The member's own line over a group: the area (m2) straight along the side
// distance, through `x0, a0` with gradient `slope`.
struct OwnLine {
  float x0 = 0, a0 = 0, slope = 0;
  float at(float x) const { return a0 + slope * (x - x0); }
};

// The gradient (m2 of area per m of side distance) of a tapered leg's own
// line: from its width at the free end to its width at the top less the
// haunch, over the leg's height below the fillet and the haunch, as the
// model tapers it; 0 where that height is none.
float own_gradient() {
  const float run = vesrel.height - 0.001f * (vesrel.fillet_height + vesrel.haunch_height);
  const float rise = 0.001f * std::fabs(vesrel.leg_thickness_top - vesrel.haunch_width - vesrel.leg_thickness_bottom) *
                     vesrel.unit_length;
  return run > 0.0f ? rise / run : 0.0f;
}

// The own line of a tapered member: the line of its members between two of
// its nodes whose areas change along the side distance at the leg's own
// gradient, to a hundredth of it (a fillet or a haunch thickens the leg at
// another, and a member that spans the haunch's start at one between);
// of several, all on that line, the longest.  False when none does (a leg
// of two nodes whose one member spans the haunch's start).
bool own_line(const MemberGroup& g, OwnLine& line) {
  const float expected = own_gradient();
  if (!(expected > 0.0f)) return false;
  const auto& q = qvdatas;
  bool found = false;
  float longest = 0;
  for (int m = 1; m <= q.member_count; ++m) {
    const int a = q.member_nodes(1, m), b = q.member_nodes(2, m);
    if (std::find(g.nodes.begin(), g.nodes.end(), a) == g.nodes.end() ||
        std::find(g.nodes.begin(), g.nodes.end(), b) == g.nodes.end())
      continue;
    const float xa = vesnum.side_dist(a), xb = vesnum.side_dist(b);
    const float length = std::fabs(xb - xa);
    if (!(length > 0.0f)) continue;
    const float slope = (q.member_props(4, m) - q.member_props(2, m)) / (xb - xa);
    if (std::fabs(std::fabs(slope) - expected) > 0.01f * expected) continue;
    if (!found || length > longest) {
      line = {xa, q.member_props(2, m), slope};
      longest = length;
      found = true;
    }
  }
  return found;
}

}  // namespace

std::vector<int> nodes_at_own_thickness(const MemberGroup& g) {
  std::vector<int> out;
  OwnLine line;
  if (member_tapers(g) && own_line(g, line)) {
    // A tapered member: the nodes whose every member end lies on its own
    // line, to the same 0.05 %; within a fillet or haunch a member end
    // stands off it (above it, or below its straight continuation where a
    // haunch rises more gently than the leg tapers).
    for (int node : g.nodes) {
      const std::vector<float> areas = end_areas(node);
      if (areas.empty()) continue;
      const float own = line.at(vesnum.side_dist(node));
      if (std::all_of(areas.begin(), areas.end(), [&](float a) { return std::fabs(a - own) <= own * 0.0005f; }))
        out.push_back(node);
    }
    return out;
  }
  float thinnest = 0;
  bool any = false;
  for (int node : g.nodes)
    for (float a : end_areas(node))
      if (!any || a < thinnest) {
        thinnest = a;
        any = true;
      }
  if (!any) return out;
  for (int node : g.nodes) {
    const std::vector<float> areas = end_areas(node);
    if (areas.empty()) continue;
    const bool own = std::all_of(areas.begin(), areas.end(), [&](float a) { return a <= thinnest * 1.0005f; });
    if (own) out.push_back(node);
  }
  return out;
}

int mirror_node(int node) {
  const auto& q = qvdatas;
  if (q.node_count < 1) return 0;
  float lo = q.node_xy(1, 1), hi = lo;
  for (int i = 2; i <= q.node_count; ++i) {
    lo = std::min(lo, q.node_xy(1, i));
    hi = std::max(hi, q.node_xy(1, i));
  }
  const float x = lo + hi - q.node_xy(1, node), y = q.node_xy(2, node);
  for (int i = 1; i <= q.node_count; ++i)
    if (std::fabs(q.node_xy(1, i) - x) < 0.001f && std::fabs(q.node_xy(2, i) - y) < 0.001f) return i;
  return 0;
}

bool UncoveredMoment::exceeds() const { return std::fabs(moment) > capacity; }

std::vector<UncoveredMoment> uncovered_moments(int k) {
  std::vector<UncoveredMoment> out;
  for (const MemberGroup& g : member_groups()) {
    std::vector<int> sections;
    for (int node : g.nodes)
      if (is_design_section(node)) sections.push_back(node);
    if (sections.empty()) continue;
    const std::vector<int> own = nodes_at_own_thickness(g);
    const bool tapers = member_tapers(g);
    for (bool sagging : {true, false}) {
      UncoveredMoment u;
      u.group = g.name;
      u.sagging = sagging;
      const int face = sagging ? inside_face : outside_face;
      // On a member of one thickness the moments compare as they stand; on
      // a tapered one each is taken over the capacity the weakest bars give
      // on the depth where it stands, so that a smaller moment on a thinner
      // depth is not passed over (where no section holds bars on the face
      // there is no capacity to take it over, and the moments compare).
      const bool by_use = tapers && face_capacity_at(sections.front(), sections, face) > 0.0f;
      const auto measure = [&](int node, float m) {
        if (!by_use) return std::fabs(m);
        // A depth that gives no capacity is used beyond any that does.
        const float c = face_capacity_at(node, sections, face);
        return c > 0.0f ? std::fabs(m) / c : (m != 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
      };
      float checked = 0, largest = 0;
      for (int s : sections) {
        // A section within a fillet or haunch stands on more depth than
        // the member's own: its moment, however large, shows nothing of
        // what the bars carry where the member is at its own thickness.
        if (std::find(own.begin(), own.end(), s) == own.end()) continue;
        const float m = signed_moment(s, k, sagging);
        const float v = measure(s, m);
        if (u.section == 0 || v > checked) {
          u.section = s;
          u.checked = m;
          checked = v;
        }
      }
      for (int node : own) {
        if (is_design_section(node)) continue;
        const float m = signed_moment(node, k, sagging);
        if (checked_at_mirror(node, k, sagging, m)) continue;
        const float v = measure(node, m);
        if (v > checked && v > largest) {
          u.node = node;
          u.moment = m;
          largest = v;
        }
      }
      if (u.node == 0) continue;
      u.capacity = face_capacity_at(u.node, sections, face);
      out.push_back(u);
    }
  }
  return out;
}

std::string uncovered_moment_line(const UncoveredMoment& u) {
  const std::string node = std::to_string(u.node);
  std::string line = u.group + "'s largest " + (u.sagging ? "sagging" : "hogging") + " moment, " +
                     kNm(u.moment, true) + " kNm at node " + node + ", lies at no design section (" +
                     (u.section == 0 ? std::string("none of its sections is at the member's own thickness")
                                     : "largest checked " + kNm(u.checked, true) + " at section " +
                                           std::to_string(u.section)) +
                     ") and ";
  const std::string not_shown =
      ": the design is not shown to pass; add a design section at node " + node + " (Section > Select sections for design)";
  // Sections placed afresh hold no bars until they are given some: no
  // capacity to name then, only the want of bars.
  if (u.capacity <= 0.0f)
    return line + "its sections hold no bars on the " + (u.sagging ? "inside" : "outside") + " face" + not_shown;
  if (u.exceeds()) return line + "exceeds the " + kNm(u.capacity, false) + " kNm its sections' bars give there" + not_shown;
  return line + "is covered by the " + kNm(u.capacity, false) + " kNm its sections' bars give there";
}

}  // namespace vk
