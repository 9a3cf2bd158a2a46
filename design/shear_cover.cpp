#include "design/shear_cover.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/check_sheet.hpp"
#include "design/fatigue_shear.hpp"
#include "design/moment_cover.hpp"
#include "design/report_file.hpp"
#include "design/sections.hpp"
#include "design/shear.hpp"
#include "model/design_groups.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"

namespace vk {

namespace {

// A design section's bars put at a node for as long as this lives: the
// node made a design section holding section s's bars on both faces, so
// that the shear check's own routines work the node as they work that
// section (its depths, steel ratio and actions); the node's marks and bars
// put back after.
class SectionBarsAt {
 public:
  SectionBarsAt(int node, int section) : node_(node), was_section_(vesint.design_section(node)) {
    for (int face : {outside_face, inside_face}) {
      was_count_[face - 1] = vesint.bar_count(face, node);
      was_diameter_[face - 1] = vesint.bar_diameter(face, node);
      vesint.bar_count(face, node) = vesint.bar_count(face, section);
      vesint.bar_diameter(face, node) = vesint.bar_diameter(face, section);
    }
    vesint.design_section(node) = 1;
  }
  ~SectionBarsAt() {
    vesint.design_section(node_) = was_section_;
    for (int face : {outside_face, inside_face}) {
      vesint.bar_count(face, node_) = was_count_[face - 1];
      vesint.bar_diameter(face, node_) = was_diameter_[face - 1];
    }
  }
  SectionBarsAt(const SectionBarsAt&) = delete;
  SectionBarsAt& operator=(const SectionBarsAt&) = delete;

 private:
  int node_;
  int was_section_;
  std::array<int, 2> was_count_{};
  std::array<float, 2> was_diameter_{};
};

float shear_at(int node, int k) { return design_shear(qvdatas.case_shear()(1, node, k), qvdatas.case_shear()(2, node, k)); }

float moment_at(int node, int k) {
  return std::max(std::fabs(qvdatas.case_moment()(1, node, k)), std::fabs(qvdatas.case_moment()(2, node, k)));
}

float to_support_face(int node) {
  float distance = 0.0f;
  gettosupportface(node, distance);
  return distance;
}

// The distance (m) from its support face of the group's critical shear
// section nearest a support face; 0 when the group has none off the faces.
float critical_distance(const MemberGroup& g) {
  float least = 0.0f;
  for (int node : g.nodes) {
    if (node < 1 || node > 200 || vesint.critical_section(node) != 1) continue;
    const float distance = to_support_face(node);
    if (distance > 0.0f && (least == 0.0f || distance < least)) least = distance;
  }
  return least;
}

// A design section at the node's mirror image with as large a shear and
// as large a moment (to the reports' tenth) checks the node: the shear
// check there takes the same actions, the capacity no larger.
bool checked_at_mirror(int node, int k) {
  const int image = mirror_node(node);
  return image != 0 && image != node && is_design_section(image) &&
         shear_at(image, k) + 0.05f >= shear_at(node, k) && moment_at(image, k) + 0.05f >= moment_at(node, k);
}

// Whether a design section holds bars on either face (the shear check's
// steel ratio takes the face in tension, the lesser where the moment
// takes both signs).
bool holds_bars(int section) {
  for (int face : {outside_face, inside_face})
    if (vesint.bar_count(face, section) > 0 && vesint.bar_diameter(face, section) > 0.0f) return true;
  return false;
}

std::string kN(float v, int decimals = 1) { return std::string(trimmed(fio::f(v, 12, decimals))); }

}  // namespace

bool UncoveredShear::exceeds() const { return !(std::fabs(shear) <= capacity); }

std::vector<UncoveredShear> uncovered_shears(int k, int code, int beta_option, ShearLimit limit) {
  std::vector<UncoveredShear> out;
  const float L = vesrel.unit_length;
  for (const MemberGroup& g : member_groups()) {
    const std::vector<int> all = design_sections_of(g);
    if (all.empty()) continue;
    // A section without bars is named by the bars' rule: its bars (none)
    // stand for no bars that run anywhere, unless no section holds any.
    std::vector<int> barred;
    for (int s : all)
      if (holds_bars(s)) barred.push_back(s);
    // The sections whose bars may lie at a node (bars_at_node, on either
    // face: the capacity takes the face in tension there); where none
    // does, the group's.
    const auto bars_at = [&](int node) {
      std::vector<int> at;
      for (int face : {outside_face, inside_face})
        for (int s : bars_at_node(node, g, face))
          if (holds_bars(s) && std::find(at.begin(), at.end(), s) == at.end()) at.push_back(s);
      return !at.empty() ? at : !barred.empty() ? barred : all;
    };
    const float critical = critical_distance(g);
    UncoveredShear worst;
    worst.group = g.name;
    worst.limit = limit;
    // Within a fillet or haunch the nodes lie nearer the support than the
    // critical section, and are left as the shear check leaves them (the
    // distance below); beyond it they are worked on their own depth.
    for (int node : nodes_to_check(g)) {
      if (node > 200 || is_design_section(node)) continue;
      const float distance = to_support_face(node);
      if (!(distance > 0.0f) || checked_at_mirror(node, k)) continue;
      // The shear checked: the envelope's, or against its capacity the
      // governing grouping's (check_shear), the bars' set nearest it.
      float V = shear_at(node, k);
      bool any = false;
      float weakest = 0.0f, nearest = 0.0f;
      for (int s : bars_at(node)) {
        const SectionBarsAt bars(node, s);
        // Without a critical section of its own the group's shear is
        // checked from an effective depth off the support face.
        float D = 0.0f, d = 0.0f;
        getdepth(node, D, d);
        if (distance + 0.0005f < (critical > 0.0f ? critical : d)) continue;
        const ShearDepth sd = shear_depth(node, code);
        ReportFile silent = ReportFile::none();
        float shear = 0.0f, capacity = 0.0f;
        if (limit == ShearLimit::fatigue) {
          // The fatigue limit rests on the shear check's vuc and depth,
          // with c1 of the face in tension under the moment, as its sheet
          // works it: each grouping's own.
          const std::vector<ShearGrouping> groups = shear_groupings(node, k);
          std::vector<GroupingActions> actions;
          std::vector<float> vucs;
          for (const ShearGrouping& g : groups) {
            actions.push_back({g.actions.moment_min, g.actions.moment_max, g.actions.shear_min, g.actions.shear_max});
            vucs.push_back(grouping_vuc(node, code, g.actions, beta_option, silent));
          }
          const GroupingFatigueShear r = fatigue_shear_over_groupings(section_faces(node), actions, vucs, code,
                                                                      vesint.shear_depth_option, sd.dv);
          shear = std::max(r.shears.inside, r.shears.outside);
          capacity = sd.d > 0.0f ? r.permitted.permitted_inside : 0.0f;
        } else {
          const ShearCheck check = check_shear(node, code, k, beta_option, silent);
          shear = check.V;
          capacity = concrete_shear_capacity(sd, check.phi, check.vuc, L);
        }
        // A capacity that is not a number is not shown to hold.
        const float u = capacity > 0.0f                           ? shear / capacity
                        : shear > 0.0f || std::isnan(capacity) ? std::numeric_limits<float>::infinity()
                                                                 : 0.0f;
        if (!any || u > nearest || (u == nearest && shear > V)) {
          nearest = u;
          weakest = capacity;
          V = shear;
        }
        any = true;
      }
      if (!any || V <= weakest) continue;
      // A later node is named for an excess larger by the reports' tenth:
      // of mirror images the first.
      if (worst.node == 0 || !(V - weakest <= worst.shear - worst.capacity + 0.05f)) {
        worst.node = node;
        worst.shear = V;
        worst.capacity = weakest;
      }
    }
    if (worst.node != 0) out.push_back(worst);
  }
  return out;
}

std::string uncovered_shear_line(const UncoveredShear& u) {
  const std::string node = std::to_string(u.node);
  const bool fatigue = u.limit == ShearLimit::fatigue;
  // Printed to as many decimals as tell the shear from what it exceeds.
  const int d = fio::decimals_apart(u.shear, u.capacity, 12, 1, 3);
  return u.group + (fatigue ? "'s fatigue shear, " : "'s shear, ") + kN(u.shear, d) + " kN at node " + node +
         ", lies at no design section and exceeds the " + (fatigue ? "permitted fatigue shear of " : "") +
         kN(u.capacity, d) + " kN its sections' bars give there: the design is not shown to pass; add a design section "
         "at node " + node + " (Section > Select sections for design)";
}

}  // namespace vk
