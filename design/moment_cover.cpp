#include "design/moment_cover.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/check_sheet.hpp"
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
// A leg's interior point has the one area its member has there.
std::vector<float> end_areas(int node) {
  const auto& q = qvdatas;
  if (const InteriorPoint* p = interior_point(q, node)) return {interior_area(*p)};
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

// One face at a node with the bars section `s` holds on that face, on the
// thickness at the node: its factored capacity and its neutral-axis depth
// ratio; both 0 when it holds none there.  The capacity under the axial
// tension (kN over the unit length) given, acting at mid-depth.
struct FaceAtNode {
  float capacity = 0.0f, ku = 0.0f;
};
FaceAtNode face_with(int node, int s, int face, float tension = 0.0f) {
  const int n = vesint.bar_count(face, s);
  const float db = vesint.bar_diameter(face, s);
  if (n <= 0 || db <= 0.0f) return {};
  float D = 0, d = 0;
  getdepth(node, D, d);
  const float depth = 1000.0f * D - (cover_at(node) + 0.5f * db);
  ReportFile silent = ReportFile::none();
  float Mu = 0, As = 0, ku = 0;
  getcapacity(depth, n, db, Mu, As, silent, &ku, 1000.0f * D, tension);
  return {vesrel.phi_moment * Mu, ku};
}
float capacity_with(int node, int s, int face, float tension = 0.0f) {
  return face_with(node, s, face, tension).capacity;
}
float ku_with(int node, int s, int face) { return face_with(node, s, face).ku; }

// Whether section `s` holds bars on the face.
bool holds_bars(int s, int face) { return vesint.bar_count(face, s) > 0 && vesint.bar_diameter(face, s) > 0.0f; }

// The design section at a node's mirror image about the unit's centre
// line, 0 when none stands there.
int mirror_section(int node) {
  const int image = mirror_node(node);
  return image != 0 && image != node && is_design_section(image) ? image : 0;
}

// The factored capacity of one face at a node of a group with the bars
// that lie there (bars_at_node), on the depth there, under the axial
// tension case `kase` holds there: the weakest of them.  0 when there are
// none to take.
float face_capacity_at(int node, const MemberGroup& g, int face, int kase) {
  const std::vector<int> bars = bars_at_node(node, g, face);
  const float tension = case_tension(node, kase);
  float weakest = 0;
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const float c = capacity_with(node, bars[k], face, tension);
    if (k == 0 || c < weakest) weakest = c;
  }
  return weakest;
}

std::string kNm(float v, bool sign, int decimals = 1) {
  std::string t(trimmed(fio::f(v, 12, decimals)));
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
  // An interior point's image is the point at its height on the other leg.
  if (const InteriorPoint* p = interior_point(q, node)) return p->image;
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

std::vector<int> design_sections_of(const MemberGroup& g) {
  std::vector<int> sections;
  for (int node : g.nodes)
    if (is_design_section(node)) sections.push_back(node);
  return sections;
}

namespace {

// Whether a node is one of some group's nodes (a corner is not).
bool in_some_group(int node, const std::vector<MemberGroup>& groups) {
  for (const MemberGroup& g : groups)
    if (std::find(g.nodes.begin(), g.nodes.end(), node) != g.nodes.end()) return true;
  return false;
}

// The node a member joins to `node` outside group g that belongs to no
// group: the corner beyond that end of the group; 0 when there is none.
int corner_beyond(int node, const MemberGroup& g, const std::vector<MemberGroup>& groups, int besides = 0) {
  const auto& q = qvdatas;
  for (int m = 1; m <= q.member_count; ++m) {
    const int a = q.member_nodes(1, m), b = q.member_nodes(2, m);
    const int other = a == node ? b : b == node ? a : 0;
    if (other == 0 || other == node || other == besides) continue;
    if (std::find(g.nodes.begin(), g.nodes.end(), other) != g.nodes.end()) continue;
    if (in_some_group(other, groups)) continue;
    // Across a pinned joint (the U's drop-on slab on the legs' free ends,
    // a crown's legs on its base slab, the pin-jointed box's slab) no bar
    // runs: a section there stands on the leg and holds the leg's bars
    // alone, none of the slab's.
    return pinned_joint(other) && g.slab ? 0 : other;
  }
  return 0;
}

// The group's nodes in order with the corners at its ends.
std::vector<int> with_corners(const MemberGroup& g) {
  std::vector<int> out;
  if (g.nodes.empty()) return out;
  const std::vector<MemberGroup> groups = member_groups();
  const int before = corner_beyond(g.nodes.front(), g, groups);
  const int after = corner_beyond(g.nodes.back(), g, groups, before);
  if (before != 0) out.push_back(before);
  out.insert(out.end(), g.nodes.begin(), g.nodes.end());
  if (after != 0) out.push_back(after);
  return out;
}

// bars_at_node, with every design section counted as holding bars on the
// face when `all_hold`, whether it holds them yet or not.
std::vector<int> bars_at_node_assuming(int node, const MemberGroup& g, int face, bool all_hold) {
  const auto source = [&](int n) { return is_design_section(n) ? n : mirror_section(n); };
  if (const int s = source(node); s != 0) return {s};
  const auto holding = [&](int n) {
    const int s = source(n);
    return s != 0 && (all_hold || holds_bars(s, face)) ? s : 0;
  };
  // The group's nodes with its corners: a section at a corner holds bars
  // that may run through the fillet beside it, as far as the next
  // section.
  const std::vector<int> line = with_corners(g);
  std::vector<int> bars;
  // A node searches from its neighbours; a leg's interior point, which has
  // no place in the line, from its member's ends themselves: back from the
  // one earlier along the group, forward from the later.
  auto back = line.end(), forward = line.end();
  if (const InteriorPoint* p = interior_point(qvdatas, node)) {
    auto a = std::find(line.begin(), line.end(), qvdatas.member_nodes(1, p->member));
    auto b = std::find(line.begin(), line.end(), qvdatas.member_nodes(2, p->member));
    if (a == line.end() || b == line.end()) return bars;
    if (b < a) std::swap(a, b);
    back = a + 1;
    forward = b;
  } else if (const auto at = std::find(line.begin(), line.end(), node); at != line.end()) {
    back = at;
    forward = at + 1;
  }
  if (back != line.end()) {
    for (auto it = back; it != line.begin();)
      if (const int s = holding(*--it); s != 0) {
        bars.push_back(s);
        break;
      }
    for (auto it = forward; it != line.end(); ++it)
      if (const int s = holding(*it); s != 0) {
        bars.push_back(s);
        break;
      }
  }
  return bars;
}

}  // namespace

std::vector<int> nodes_to_check(const MemberGroup& g) {
  std::vector<int> out;
  for (int node : g.nodes)
    if (node >= 1 && node <= 200 && !end_areas(node).empty()) out.push_back(node);
  return out;
}

std::vector<int> points_to_check(const MemberGroup& g) {
  const auto& q = qvdatas;
  const std::vector<int> nodes = nodes_to_check(g);
  std::vector<int> out;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    out.push_back(nodes[k]);
    if (k + 1 == nodes.size()) break;
    // The interior points of the member from this node to the next, nearest
    // this node first.
    const int a = nodes[k], b = nodes[k + 1];
    std::vector<const InteriorPoint*> between;
    for (const InteriorPoint& p : q.interior) {
      const int s = q.member_nodes(1, p.member), e = q.member_nodes(2, p.member);
      if ((s == a && e == b) || (s == b && e == a)) between.push_back(&p);
    }
    const auto from_a = [&](const InteriorPoint* p) { return q.member_nodes(1, p->member) == a ? p->t : 1.0f - p->t; };
    std::sort(between.begin(), between.end(),
              [&](const InteriorPoint* x, const InteriorPoint* y) { return from_a(x) < from_a(y); });
    for (const InteriorPoint* p : between) out.push_back(p->point);
  }
  return out;
}

std::vector<int> bars_at_node(int node, const MemberGroup& g, int face) {
  return bars_at_node_assuming(node, g, face, false);
}

std::vector<int> nodes_bars_reach(int section, int face) {
  std::vector<int> out;
  for (const MemberGroup& g : member_groups()) {
    if (design_sections_of(g).empty()) continue;
    for (int node : points_to_check(g)) {
      if (is_design_section(node) || std::find(out.begin(), out.end(), node) != out.end()) continue;
      const std::vector<int> bars = bars_at_node_assuming(node, g, face, true);
      if (std::find(bars.begin(), bars.end(), section) != bars.end()) out.push_back(node);
    }
  }
  return out;
}

bool UncoveredMoment::exceeds() const { return neutral_axis ? ku > ku_limit : std::fabs(moment) > capacity; }

namespace {

// What a group's design sections check of one sign: the section whose
// moment uses most of its capacity among those at the member's own
// thickness that hold bars on the face, and that use.
struct SectionsCheck {
  bool by_use = false;  // some section holds bars on the face: moments compare by the capacity they use
  int section = 0;
  float moment = 0;     // its moment, kNm, signed
  float use = 0;        // |moment| over its capacity, or |moment| where no section holds bars
};

SectionsCheck sections_check(const MemberGroup& g, int k, bool sagging) {
  SectionsCheck c;
  const std::vector<int> sections = design_sections_of(g);
  const std::vector<int> own = nodes_at_own_thickness(g);
  const int face = sagging ? inside_face : outside_face;
  // Where no section of the group holds bars on the face there is no
  // capacity to take the moments over, and they compare as they stand.
  for (int s : sections) c.by_use = c.by_use || capacity_with(s, s, face) > 0.0f;
  for (int s : sections) {
    // A section within a fillet or haunch stands on more depth than
    // the member's own: its moment, however large, shows nothing of
    // what the bars carry where the member is at its own thickness.
    if (std::find(own.begin(), own.end(), s) == own.end()) continue;
    // Nor does a section without bars on the face (the bars' rule
    // names it) show what bars elsewhere carry.
    if (c.by_use && !(capacity_with(s, s, face) > 0.0f)) continue;
    const float m = signed_moment(s, k, sagging);
    const float v = c.by_use ? std::fabs(m) / capacity_with(s, s, face) : std::fabs(m);
    if (c.section == 0 || v > c.use) {
      c.section = s;
      c.moment = m;
      c.use = v;
    }
  }
  return c;
}

}  // namespace

std::vector<UncoveredMoment> uncovered_moments(int k) {
  std::vector<UncoveredMoment> out;
  const std::vector<MemberGroup> groups = member_groups();
  // What each group's sections check, of each sign (sagging first): a
  // group's own nodes are set against its own, a leg's points between
  // nodes against the other leg's as well.
  std::vector<std::array<SectionsCheck, 2>> checks(groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (!design_sections_of(groups[i]).empty())
      checks[i] = {sections_check(groups[i], k, true), sections_check(groups[i], k, false)};
  for (const MemberGroup& g : groups) {
    if (design_sections_of(g).empty()) continue;
    const auto& group_checks = checks[static_cast<std::size_t>(&g - groups.data())];
    for (bool sagging : {true, false}) {
      UncoveredMoment u;
      u.group = g.name;
      u.sagging = sagging;
      const int face = sagging ? inside_face : outside_face;
      // Each moment is taken over the capacity the bars that lie where it
      // stands give on the depth there: a section's own, a node's those of
      // the sections either side.  A node is checked by a section whose
      // moment uses as much of its capacity (the section passing, the node
      // does too), not by a larger moment over stronger bars or more depth:
      // on a member of one thickness and one set of bars this is the
      // larger moment, on a tapered one the moment on the thinner depth
      // may use more.
      const SectionsCheck& own = group_checks[sagging ? 0 : 1];
      const bool by_use = own.by_use;
      u.section = own.section;
      u.checked = own.moment;
      const float checked = own.use;
      const auto measure = [&](int node, float m) {
        if (!by_use) return std::fabs(m);
        // A depth or bars that give no capacity are used beyond any that
        // do.
        const float c = face_capacity_at(node, g, face, k);
        return c > 0.0f ? std::fabs(m) / c : (m != 0.0f ? std::numeric_limits<float>::infinity() : 0.0f);
      };
      float largest = 0;
      // Every node at no design section: at the member's own thickness and
      // within its fillets and haunches (on the more depth there, with the
      // bars of the sections either side, the corner's among them); and
      // the leg's points between its nodes, where its sagging under the
      // earth's pressure peaks.
      for (int node : points_to_check(g)) {
        if (is_design_section(node)) continue;
        const float m = signed_moment(node, k, sagging);
        const float v = measure(node, m);
        // A section at the node's mirror image, whose bars the node holds,
        // checks it when it uses as much of its capacity (its moment a
        // twentieth of a kNm larger, the reports' tenth): as large a moment
        // of that sign is not enough, since under a load on one side the
        // node may carry an axial tension the section does not, and the
        // same bars then hold less there.
        // The twentieth rounds a moment the section carries: a section not
        // bent on the face, on bars that give nothing there, passes its own
        // check with nothing to carry, and so checks no node (the slack
        // alone would read as a moment over no capacity, used beyond any).
        if (const int image = mirror_section(node); image != 0) {
          const float at = std::fabs(signed_moment(image, k, sagging));
          const bool bare = by_use && at == 0.0f && !(face_capacity_at(image, g, face, k) > 0.0f);
          if (!(measure(image, bare ? 0.0f : at + 0.05f) < v)) continue;
        }
        // A point between a leg's nodes has for its image the point at its
        // height on the other leg, never a section: it is checked, as its
        // image would be, by a section of the other leg that uses as much
        // of its capacity.  Otherwise, where sections stand on one leg only,
        // the other leg's point would be named for the excess its image's
        // section already shows failing in its own row.
        if (const MemberGroup* other = image_group(node, groups); other != nullptr && other != &g) {
          const SectionsCheck& there = checks[static_cast<std::size_t>(other - groups.data())][sagging ? 0 : 1];
          if (there.section != 0 && there.by_use == by_use && !(there.use < v)) continue;
        }
        if (v > checked && v > largest) {
          u.node = node;
          u.moment = m;
          largest = v;
        }
      }
      if (u.node == 0) continue;
      u.capacity = face_capacity_at(u.node, g, face, k);
      out.push_back(u);
    }
  }
  return out;
}

std::vector<UncoveredMoment> uncovered_neutral_axes(int k) {
  std::vector<UncoveredMoment> out;
  for (const MemberGroup& g : member_groups()) {
    if (design_sections_of(g).empty()) continue;
    for (bool sagging : {true, false}) {
      const int face = sagging ? inside_face : outside_face;
      UncoveredMoment worst;
      for (int node : points_to_check(g)) {
        if (is_design_section(node)) continue;
        const float m = signed_moment(node, k, sagging);
        if (m == 0.0f) continue;
        for (int s : bars_at_node(node, g, face)) {
          const float ku = ku_with(node, s, face);
          if (!(ku > ku_limit)) continue;
          // The section's own row holds it where its face is in bending
          // and its neutral axis, on its own depth, lies as deep: more
          // depth at the node only raises the axis.
          if (signed_moment(s, k, sagging) != 0.0f && ku_with(s, s, face) >= ku) continue;
          // Of places as deep, the one under the largest moment is named:
          // the first met may stand under a token moment, and the two legs
          // meet theirs from opposite ends.
          if (worst.node != 0 && (ku < worst.ku || (ku == worst.ku && !(std::fabs(m) > std::fabs(worst.moment)))))
            continue;
          worst.group = g.name;
          worst.node = node;
          worst.sagging = sagging;
          worst.moment = m;
          worst.section = s;
          worst.neutral_axis = true;
          worst.ku = ku;
        }
      }
      if (worst.node != 0) out.push_back(worst);
    }
  }
  return out;
}

std::string point_place(int point) {
  const auto& q = qvdatas;
  const InteriorPoint* p = interior_point(q, point);
  if (p == nullptr) return "node " + std::to_string(point);
  const auto metres = [](float v) { return std::string(trimmed(fio::f(v, 12, 3))) + " m"; };
  const auto up = [&](int n) { return q.node_xy(2, n) - q.node_xy(2, 1); };
  int lo = q.member_nodes(1, p->member), hi = q.member_nodes(2, p->member);
  if (up(hi) < up(lo)) std::swap(lo, hi);
  const std::string leg = p->side == 1 ? "the left leg" : "the right leg";
  return metres(p->height) + " up " + leg + " (between node " + std::to_string(lo) + " at " + metres(up(lo)) +
         " and node " + std::to_string(hi) + " at " + metres(up(hi)) + ")";
}

std::string section_advice(int point) {
  if (interior_point(qvdatas, point) == nullptr)
    return "add a design section at node " + std::to_string(point) + " (Section > Select sections for design)";
  return "add a node there through more nodes along the legs (Section, \"Number of nodes along legs\") and a "
         "design section at it (Section > Select sections for design)";
}

const MemberGroup* image_group(int point, const std::vector<MemberGroup>& groups) {
  const InteriorPoint* p = interior_point(qvdatas, point);
  if (p == nullptr || p->image == 0) return nullptr;
  const InteriorPoint* image = interior_point(qvdatas, p->image);
  if (image == nullptr) return nullptr;
  const int a = qvdatas.member_nodes(1, image->member), b = qvdatas.member_nodes(2, image->member);
  for (const MemberGroup& g : groups)
    if (std::find(g.nodes.begin(), g.nodes.end(), a) != g.nodes.end() &&
        std::find(g.nodes.begin(), g.nodes.end(), b) != g.nodes.end())
      return design_sections_of(g).empty() ? nullptr : &g;
  return nullptr;
}

std::string uncovered_moment_line(const UncoveredMoment& u) {
  const std::string place = point_place(u.node);
  if (u.neutral_axis)
    return u.group + "'s neutral axis on the " + (u.sagging ? "inside" : "outside") + " face at " + place +
           ", ku " + std::string(trimmed(fio::f(u.ku, 12, 3))) + " under " + kNm(u.moment, true) +
           " kNm with the bars of section " + std::to_string(u.section) +
           ", lies at no design section and exceeds the limit " + std::string(trimmed(fio::f(ku_limit, 12, 2))) +
           " of a section without compression steel: the design is not shown to pass; " + section_advice(u.node);
  // A moment named as exceeding its capacity is printed, with it, to as
  // many decimals as tell the two apart.
  const int d = u.capacity > 0.0f && u.exceeds() ? fio::decimals_apart(std::fabs(u.moment), u.capacity, 12, 1, 3) : 1;
  std::string line = u.group + "'s largest " + (u.sagging ? "sagging" : "hogging") + " moment, " +
                     kNm(u.moment, true, d) + " kNm at " + place + ", lies at no design section (" +
                     (u.section == 0 ? std::string("none of its sections is at the member's own thickness")
                                     : "largest checked " + kNm(u.checked, true) + " at section " +
                                           std::to_string(u.section)) +
                     ") and ";
  const std::string not_shown = ": the design is not shown to pass; " + section_advice(u.node);
  // Sections placed afresh hold no bars until they are given some: no
  // capacity to name then, only the want of bars.
  if (u.capacity <= 0.0f)
    return line + "its sections hold no bars on the " + (u.sagging ? "inside" : "outside") + " face" + not_shown;
  if (u.exceeds()) return line + "exceeds the " + kNm(u.capacity, false, d) + " kNm its sections' bars give there" + not_shown;
  return line + "is covered by the " + kNm(u.capacity, false) + " kNm its sections' bars give there";
}

}  // namespace vk
