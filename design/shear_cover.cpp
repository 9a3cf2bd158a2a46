#include "design/shear_cover.hpp"

#include <algorithm>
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

float shear_at(int node, int k) { return design_shear(qvdatas.case_shear()(1, node, k), qvdatas.case_shear()(2, node, k)); }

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

// The shear and what it is set against at `node` with the bars now there
// (a section's own, or another's put there), worked as the shear check
// works a section: the governing grouping's shear and capacity, or against
// the fatigue limit its sheet's shear and permitted value.
struct Worked {
  float shear = 0.0f, capacity = 0.0f;
};
Worked work_at(int node, int k, int code, int beta_option, ShearLimit limit) {
  const ShearDepth sd = shear_depth(node, code);
  ReportFile silent = ReportFile::none();
  Worked w;
  if (limit == ShearLimit::fatigue) {
    // The fatigue limit rests on the shear check's vuc and depth, with c1
    // of the face in tension under the moment, as its sheet works it: each
    // grouping's own.
    const std::vector<ShearGrouping> groups = shear_groupings(node, k);
    std::vector<GroupingActions> actions;
    std::vector<float> vucs;
    for (const ShearGrouping& g : groups) {
      actions.push_back({g.actions.moment_min, g.actions.moment_max, g.actions.shear_min, g.actions.shear_max});
      vucs.push_back(grouping_vuc(node, code, g.actions, beta_option, silent));
    }
    const GroupingFatigueShear r = fatigue_shear_over_groupings(section_faces(node), actions, vucs, code,
                                                                vesint.shear_depth_option, sd.dv);
    w.shear = std::max(r.shears.inside, r.shears.outside);
    w.capacity = sd.d > 0.0f ? r.permitted.permitted_inside : 0.0f;
  } else {
    const ShearCheck check = check_shear(node, code, k, beta_option, silent);
    w.shear = check.V;
    w.capacity = concrete_shear_capacity(sd, check.phi, check.vuc, vesrel.unit_length);
  }
  return w;
}

// How much of its capacity a shear uses: a capacity that is not positive
// (or not a number) holds no shear.
float use_of(float shear, float capacity) {
  return capacity > 0.0f                           ? shear / capacity
         : shear > 0.0f || std::isnan(capacity) ? std::numeric_limits<float>::infinity()
                                                  : 0.0f;
}

// A design section at the node's mirror image checks the node when its own
// check uses as much of its capacity (with its shear a twentieth of a kN
// larger, the reports' tenth) as the node's uses with the bars there: the
// section then fails wherever the node would.  Not merely when it carries
// as large a shear and moment: under a load on one side the node's
// governing actions can rest on another face or carry less compression
// than the section's (a test load on one leg gives a slab node a little
// hogging, so its shear rests on the outside face's bars, while the
// section at its mirror only sags), and the node's capacity is then
// smaller though its shear and moment are not larger.
bool checked_at_mirror(int node, int k, int code, int beta_option, ShearLimit limit, float node_use) {
  const int image = mirror_node(node);
  if (image == 0 || image == node || !is_design_section(image)) return false;
  const Worked w = work_at(image, k, code, beta_option, limit);
  return !(use_of(w.shear + 0.05f, w.capacity) < node_use);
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
    // distance below); beyond it they are worked on their own depth.  A
    // leg's interior points are worked as its nodes are: the capacity of a
    // code that takes the moment falls as the moment grows, and the leg's
    // sagging peaks between its nodes.
    for (int node : points_to_check(g)) {
      if (!is_result_point(qvdatas, node) || is_design_section(node)) continue;
      const float distance = to_support_face(node);
      if (!(distance > 0.0f)) continue;
      // The shear checked: the envelope's, or against its capacity the
      // governing grouping's (check_shear), the bars' set nearest it.
      float V = shear_at(node, k);
      bool any = false;
      float weakest = 0.0f, nearest = 0.0f;
      for (int s : bars_at(node)) {
        const PointBarsAt bars(node, s);
        // Without a critical section of its own the group's shear is
        // checked from an effective depth off the support face.
        float D = 0.0f, d = 0.0f;
        getdepth(node, D, d);
        if (distance + 0.0005f < (critical > 0.0f ? critical : d)) continue;
        const Worked w = work_at(node, k, code, beta_option, limit);
        const float u = use_of(w.shear, w.capacity);
        if (!any || u > nearest || (u == nearest && w.shear > V)) {
          nearest = u;
          weakest = w.capacity;
          V = w.shear;
        }
        any = true;
      }
      if (!any || V <= weakest) continue;
      if (checked_at_mirror(node, k, code, beta_option, limit, nearest)) continue;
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
  const bool fatigue = u.limit == ShearLimit::fatigue;
  // Printed to as many decimals as tell the shear from what it exceeds.
  const int d = fio::decimals_apart(u.shear, u.capacity, 12, 1, 3);
  return u.group + (fatigue ? "'s fatigue shear, " : "'s shear, ") + kN(u.shear, d) + " kN at " + point_place(u.node) +
         ", lies at no design section and exceeds the " + (fatigue ? "permitted fatigue shear of " : "") +
         kN(u.capacity, d) + " kN its sections' bars give there: the design is not shown to pass; " +
         section_advice(u.node);
}

}  // namespace vk
