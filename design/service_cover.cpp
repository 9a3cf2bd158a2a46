#include "design/service_cover.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/check_sheet.hpp"
#include "design/crack.hpp"
#include "design/crack_control.hpp"
#include "design/fatigue.hpp"
#include "design/moment_cover.hpp"
#include "design/report_file.hpp"
#include "design/section_faces.hpp"
#include "design/sections.hpp"
#include "model/design_groups.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"

namespace vk {

namespace {

// The service moment on a face of a node in case k: the largest sagging
// moment on the inside face, the largest hogging one on the outside face.
float face_moment(int node, int face, int k) {
  const SectionMoments m = section_moments(qvdatas.case_moment()(1, node, k), qvdatas.case_moment()(2, node, k));
  return face == inside_face ? m.inside : m.outside;
}

bool holds_bars(int section, int face) {
  return vesint.bar_count(face, section) > 0 && vesint.bar_diameter(face, section) > 0.0f;
}

// The faces of `node` as the sheets take a section's, on the node's own
// thickness and cover, with section s's bars on `face` (the other bare).
SectionFaces faces_at(int node, int face, int section) {
  SectionFaces f;
  float D = 0.0f, d = 0.0f;
  getdepth(node, D, d);
  f.thickness = 1000.0f * D;
  f.unit_length = vesrel.unit_length;
  f.cover = cover_at(node);
  f.concrete_grade = vesint.concrete_grade;
  f.steel_grade = vesint.steel_grade;
  return with_face_bars(f, face, FaceBars{vesint.bar_count(face, section), vesint.bar_diameter(face, section)});
}

// A value of a face and the limit it is held to.
struct Held {
  float value = 0.0f, limit = 0.0f;
};

// The sheet's value of a face at `node` with section s's bars there,
// worked by the sheet's own routine.
Held value_with_bars(int node, int face, int section, float M, float tension, bool tension_with_moments, int kind,
                     float limit) {
  const SectionFaces f = faces_at(node, face, section);
  const FaceBars& bars = face == outside_face ? f.outside : f.inside;
  SectionMoments m;
  (face == outside_face ? m.outside : m.inside) = M;
  m.tension = tension;
  m.tension_with_moments = tension_with_moments;
  switch (kind) {
    case fatigue_steel_value:
    case fatigue_concrete_value: {
      const FatigueSection r = gatistress(f, m);
      const CrackedFace& c = face == outside_face ? r.outside : r.inside;
      return {std::fabs(kind == fatigue_steel_value ? c.steel_stress : c.concrete_stress), limit};
    }
    case crack_control_value: {
      const CrackControlSection r = crkistress(f, m, nullptr);
      const CrackControlFace& c = face == outside_face ? r.outside : r.inside;
      return {std::fabs(c.steel_stress), c.stress_limit};
    }
    default: break;
  }
  const float L = f.unit_length;
  float width = 0.0f, stress = 0.0f;
  ReportFile silent = ReportFile::none();
  workingcrack(f.concrete_grade, M / L, f.thickness, bars.diameter, static_cast<float>(bars.count) / L, f.cover,
               width, stress, bar_spacing(bars.count, bars.diameter, L, f.cover), kind, silent, tension / L);
  return {std::fabs(kind == crack_width_value ? width : stress), limit};
}

// How far a value stands against its limit, to keep the worst.
float against(const Held& h) { return h.limit > 0.0f ? h.value / h.limit : h.value; }

std::string fixed(float v, int decimals) { return std::string(trimmed(fio::f(v, 16, decimals))); }

}  // namespace

std::vector<ReachedNode> nodes_reached(int section, int k) {
  std::vector<ReachedNode> out;
  for (int face : {outside_face, inside_face})
    for (int node : nodes_bars_reach(section, face)) {
      if (!is_result_point(qvdatas, node)) continue;
      const float M = face_moment(node, face, k);
      if (M == 0.0f) continue;
      ReachedNode r;
      r.node = node;
      r.face = face;
      r.faces = faces_at(node, face, section);
      r.faces.outside = r.faces.inside = FaceBars{};
      r.faces.depth_outside = r.faces.depth_inside = 0.0f;
      (face == outside_face ? r.moments.outside : r.moments.inside) = M;
      r.moments.tension = case_tension(node, k);
      out.push_back(r);
    }
  return out;
}

bool UncoveredService::exceeds() const {
  if (kind == crack_width_value || kind == steel_stress_value) return !(std::fabs(value) < limit);
  return std::fabs(value) > limit;
}

std::vector<UncoveredService> uncovered_service(int k, int kind) {
  return uncovered_service(k, kind, kind == crack_width_value ? vesrel.max_crack_width : vesrel.max_steel_stress);
}

namespace {

// What each of a group's own-thickness sections holding bars on a face
// shows of it, as far as its value stands against its limit, with its
// moment a twentieth of a kNm larger (the reports' tenth): a node whose
// value, with the bars that lie there, stands no further is checked there,
// the section passing or failing as the node would.
std::array<float, 2> sections_held(const MemberGroup& g, int k, int kind, float limit) {
  std::array<float, 2> checked{0.0f, 0.0f};
  for (int node : nodes_at_own_thickness(g))
    if (node >= 1 && node <= 200 && is_design_section(node))
      for (int face : {outside_face, inside_face}) {
        const float M = face_moment(node, face, k);
        if (M == 0.0f || !holds_bars(node, face)) continue;
        const float slack = M > 0.0f ? 0.05f : -0.05f;
        const Held h = value_with_bars(node, face, node, M + slack, case_tension(node, k),
                                       case_tension_with_moments(node, k), kind, limit);
        checked[face - 1] = std::max(checked[face - 1], against(h));
      }
  return checked;
}

}  // namespace

std::vector<UncoveredService> uncovered_service(int k, int kind, float limit) {
  std::vector<UncoveredService> out;
  const std::vector<MemberGroup> groups = member_groups();
  // What each group's sections hold, face by face: a group's own nodes
  // are set against its own, a leg's points between nodes against the
  // other leg's as well.
  std::vector<std::array<float, 2>> held_by(groups.size(), std::array<float, 2>{0.0f, 0.0f});
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (!design_sections_of(groups[i]).empty()) held_by[i] = sections_held(groups[i], k, kind, limit);
  for (const MemberGroup& g : groups) {
    if (design_sections_of(g).empty()) continue;
    const std::array<float, 2>& checked = held_by[static_cast<std::size_t>(&g - groups.data())];
    UncoveredService worst;
    // Every node at no design section: at the member's own thickness,
    // and within its fillets and haunches (on the more depth there, with
    // the bars of the corner's section and the fillet end's); and the
    // legs' points between their nodes, where a leg's sagging peaks.
    for (int node : points_to_check(g)) {
      if (!is_result_point(qvdatas, node) || is_design_section(node)) continue;
      for (int face : {outside_face, inside_face}) {
        const float M = face_moment(node, face, k);
        if (M == 0.0f) continue;
        // The worst of the bars that may lie at the node.
        int by = 0;
        Held held;
        for (int s : bars_at_node(node, g, face)) {
          if (!holds_bars(s, face)) continue;
          const Held h = value_with_bars(node, face, s, M, case_tension(node, k), case_tension_with_moments(node, k),
                                         kind, limit);
          if (by == 0 || !(against(h) <= against(held))) {
            by = s;
            held = h;
          }
        }
        if (by == 0 || !(against(held) > checked[face - 1])) continue;
        // A section at the node's mirror image, whose bars the node holds,
        // checks it when its own value (its moment a twentieth of a kNm
        // larger) stands as far against its limit: as large a moment is
        // not enough, since under a load on one side the node may carry an
        // axial tension the section does not.
        if (const int image = mirror_node(node);
            image != 0 && image != node && is_design_section(image) && holds_bars(image, face)) {
          const float Mi = face_moment(image, face, k);
          if (Mi != 0.0f) {
            const float slack = Mi > 0.0f ? 0.05f : -0.05f;
            const Held at_image = value_with_bars(image, face, image, Mi + slack, case_tension(image, k),
                                                      case_tension_with_moments(image, k), kind, limit);
            if (!(against(at_image) < against(held))) continue;
          }
        }
        // A point between a leg's nodes has for its image the point at its
        // height on the other leg, never a section: it is checked, as its
        // image would be, by a section of the other leg that stands as far.
        if (const MemberGroup* other = image_group(node, groups); other != nullptr && other != &g)
          if (!(against(held) > held_by[static_cast<std::size_t>(other - groups.data())][face - 1])) continue;
        const UncoveredService found{g.name, node, face, kind, M, held.value, by, held.limit};
        if (!found.exceeds()) continue;
        // A later node or face is named for a larger value: of mirror
        // images the first.
        if (worst.node != 0 && !(against(held) > against({worst.value, worst.limit}) * 1.0001f)) continue;
        worst = found;
      }
    }
    if (worst.node != 0) out.push_back(worst);
  }
  return out;
}

std::string uncovered_service_line(const UncoveredService& u) {
  const bool width = u.kind == crack_width_value;
  // Held strictly past its limit (all but the crack width's and the
  // stress's "at or over"), a value is printed to as many decimals as tell
  // it from the limit.
  const bool at_or_over = u.kind == crack_width_value || u.kind == steel_stress_value;
  const int decimals = at_or_over ? (width ? 4 : 1) : fio::decimals_apart(u.value, u.limit, 16, 1, 3);
  const char* unit = width ? " mm" : " MPa";
  const char* quantity = "steel stress";
  const char* held = "is at or over the limit ";
  switch (u.kind) {
    case crack_width_value: quantity = "crack width"; break;
    case fatigue_steel_value:
      quantity = "fatigue steel stress";
      held = "exceeds the permitted range ";
      break;
    case fatigue_concrete_value:
      quantity = "fatigue concrete stress";
      held = "exceeds the permitted value ";
      break;
    case crack_control_value:
      quantity = "crack control steel stress";
      held = "exceeds the limit ";
      break;
    default: break;
  }
  return u.group + "'s " + quantity + " on the " + (u.face == inside_face ? "inside" : "outside") + " face, " +
         fixed(u.value, decimals) + unit + " at " + point_place(u.node) + " under " + (u.moment > 0.0f ? "+" : "") +
         fixed(u.moment, 1) + " kNm, lies at no design section and " + held + fixed(u.limit, decimals) + unit +
         " with the bars of section " + std::to_string(u.section) + ": the design is not shown to pass; " +
         section_advice(u.node);
}

}  // namespace vk
