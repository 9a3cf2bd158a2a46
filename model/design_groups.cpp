#include "model/design_groups.hpp"

#include <cmath>

#include "job/design_sections.hpp"
#include "model/critilocset.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/vesnum.hpp"

namespace vk {

std::vector<MemberGroup> member_groups() {
  const auto& se = vesnum.side_end;
  const int n = vesint.total_nodes;
  if (n < 2 || se(5) != n + 1) return {};
  // Side k runs from se(k) to se(k + 1); node n + 1 is node 1 again.  The
  // fourth side is the base slab when it has nodes of its own.
  const bool base = se(5) - se(4) > 1;
  const char* const names[4] = {"the left leg", "the top slab", "the right leg", "the base slab"};
  std::vector<MemberGroup> groups;
  for (int k = 1; k <= (base ? 4 : 3); ++k) {
    MemberGroup g{names[k - 1], k % 2 == 0, {}};
    const int first = se(k), last = se(k + 1);
    for (int i = first; i <= last; ++i) {
      const int node = i == n + 1 ? 1 : i;
      // Corners: the ends of the top slab always, node 1 and the foot of
      // the right leg where a base slab joins them.
      const bool corner = (i == first && (k > 1 || base)) || (i == last && (k < 3 || base));
      if (!corner) g.nodes.push_back(node);
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

std::vector<int> moment_released_members() {
  const auto& se = vesnum.side_end;
  if (vesint.pin_jointed == 1) return {se(2), se(3)};
  if (vesint.unit() != UnitType::u) return {};
  if (vesint.alternate_unit == 1) return {1, se(4)};
  return {se(2), se(3)};
}

bool pinned_joint(int node) {
  for (int m : moment_released_members())
    if (m >= 1 && m <= qvdatas.member_count && qvdatas.member_nodes(1, m) == node) return true;
  return false;
}

std::vector<std::string> groups_without_design_section() {
  std::vector<std::string> bare;
  for (const MemberGroup& g : member_groups()) {
    bool held = false;
    for (int node : g.nodes) held = held || (node >= 1 && node <= 200 && vesint.design_section(node) == 1);
    if (!held) bare.push_back(g.name);
  }
  return bare;
}

std::string groups_without_design_section_text() {
  const std::vector<std::string> bare = groups_without_design_section();
  if (bare.empty()) return {};
  std::string text;
  for (std::size_t k = 0; k < bare.size(); ++k) {
    if (k > 0) text += k + 1 == bare.size() ? " and " : ", ";
    text += bare[k];
  }
  return text + (bare.size() == 1 ? " has" : " have") + " no design section";
}

std::string coarse_base_text() {
  if (!has_base_slab(vesint.unit()) || vesint.nodes_base >= fine_base_nodes) return {};
  return "the base slab is modelled too coarsely (" + std::to_string(vesint.nodes_base) + " node" +
         (vesint.nodes_base == 1 ? "" : "s") + " along the base, " + std::to_string(fine_base_nodes) +
         " needed; set them in the Section dialog, \"Number of nodes along base\")";
}

std::string design_not_shown_text() {
  const std::string groups = groups_without_design_section_text(), base = coarse_base_text();
  return groups.empty() ? base : base.empty() ? groups : groups + "; " + base;
}

namespace {

// The node of a slab nearest to the middle between its corners (the first
// of two equally near).
int midspan(const MemberGroup& g) {
  if (g.nodes.empty()) return 0;
  const auto x = [](int node) { return qvdatas.node_xy(1, node); };
  const int before = g.nodes.front() - 1, after = g.nodes.back() + 1 > vesint.total_nodes ? 1 : g.nodes.back() + 1;
  const float middle = 0.5f * (x(before < 1 ? vesint.total_nodes : before) + x(after));
  int best = 0;
  float gap = 0.0f;
  for (int node : g.nodes) {
    const float d = std::fabs(x(node) - middle);
    if (best == 0 || d < gap) {
      best = node;
      gap = d;
    }
  }
  return best;
}

void clear_bars(int node) {
  for (int face = 1; face <= 2; ++face) {
    vesint.bar_diameter(face, node) = 0.0f;
    vesint.bar_count(face, node) = 0;
  }
}

}  // namespace

std::vector<int> place_design_sections_afresh() {
  int type = vesint.unit_type;
  if (!model_limits_problem().empty() || !setnum(type)) return {};
  const int n = vesint.total_nodes;
  // Every node with the starting bars while the critical locations are
  // found: they depend on the largest bars of each side, which are then
  // the ones the marked sections keep, so the next save and model build
  // find the same nodes.
  const int count = starting_bar_count(vesrel.unit_length);
  for (int node = 1; node <= 200; ++node) {
    vesint.design_section(node) = 0;
    clear_bars(node);
    if (node > n) continue;
    for (int face = 1; face <= 2; ++face) {
      vesint.bar_diameter(face, node) = kStartingBarDiameter;
      vesint.bar_count(face, node) = count;
    }
  }
  critilocset();
  type = vesint.unit_type;
  if (!setcam(type)) return {};  // marks the nodes at the critical locations
  for (const MemberGroup& g : member_groups())
    if (g.slab)
      if (const int m = midspan(g); m > 0) vesint.design_section(m) = 1;
  std::vector<int> marked;
  for (int node = 1; node <= 200; ++node) {
    if (vesint.design_section(node) == 1)
      marked.push_back(node);
    else
      clear_bars(node);
  }
  return marked;
}

}  // namespace vk
