/*
 * Keeps the design sections in step with the frame model's node numbering and refuses a model with
 * too many nodes. A dialog takes model_shape before its change and hands it to
 * sections_follow_shape afterwards, which numbers the model again, compares the two shapes and
 * places the sections afresh only when they differ. The functions work on the job's shared vesint
 * and vesnum records.
 */
#include "input_dialogs/node_limits.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "job/workfile.hpp"
#include "model/design_groups.hpp"
#include "model/setnum.hpp"
#include "records/job.hpp"
#include "records/vesnum.hpp"
#include "shell/services.hpp"

namespace vk {

bool model_nodes_fit(std::string_view caption) {
  const long long n = numbered_node_total();
  if (n <= max_model_nodes) return true;
  errormessage(caption, "The frame model would have " + std::to_string(n) + " nodes; at most " +
                            std::to_string(max_model_nodes) + " are allowed");
  return false;
}

void clear_sections_beyond(long long total, long long total_before) {
  if (total >= total_before) return;
  // A fall from 60 nodes to 52 clears nodes 53 to 200, so nothing is left on a number that a
  // later, larger model could use again. A negative total counts as 0 and clears from node 1.
  for (long long i = std::max(total, 0LL) + 1; i <= 200; ++i) {
    const int node = static_cast<int>(i);
    vesint.design_section(node) = 0;
    for (int face = 1; face <= 2; ++face) {
      vesint.bar_diameter(face, node) = 0.0f;
      vesint.bar_count(face, node) = 0;
    }
  }
}

void renumber_model() { job_hooks().number_model(vesint.unit_type); }

ModelShape model_shape() {
  renumber_model();
  ModelShape s;
  // The U variant counts only for a U unit.
  s.unit_type = static_cast<int>(vesint.unit_type);
  // A variant left over from an earlier U unit must not make two equal shapes compare as
  // different.
  s.alternate_unit = vesint.unit() == UnitType::u ? vesint.alternate_unit : 0;
  s.total_nodes = vesint.total_nodes;
  for (int k = 1; k <= 5; ++k) s.side_end[static_cast<std::size_t>(k - 1)] = vesnum.side_end(k);
  for (int k = 1; k <= 19; ++k) s.key_node[static_cast<std::size_t>(k - 1)] = vesnum.key_node(k);
  for (int k = 1; k <= 2; ++k) s.haunch_start[static_cast<std::size_t>(k - 1)] = vesnum.haunch_start(k);
  return s;
}

bool sections_follow_shape(const ModelShape& before) {
  const ModelShape now = model_shape();
  // The model has been renumbered by now, even when false is returned.
  if (now == before) return false;
  const std::vector<int> nodes = place_design_sections_afresh();
  if (nodes.empty()) return false;
  std::string list;
  for (std::size_t k = 0; k < nodes.size(); ++k) list += (k == 0 ? "" : ", ") + std::to_string(nodes[k]);
  const bool type_changed = now.unit_type != before.unit_type || now.alternate_unit != before.alternate_unit;
  infomessage(kSectionsAfreshCaption,
              std::string(type_changed ? "The unit type has changed" : "The model's nodes are numbered afresh") +
                  ", so the design sections chosen for the earlier shape would stand elsewhere on this one. They "
                  "are placed afresh: a design section at each critical location and at the midspan of each slab "
                  "(nodes " + list + "), each with starting reinforcement. Refine them with \"Select sections for "
                  "design\" in the Section dialog.");
  return true;
}

}  // namespace vk
