// What the dialogs that change the frame model's node total (the node
// counts, the unit type) hold it to.
#pragma once

#include <array>
#include <string_view>

namespace vk {

// False, after an error box under the caption, when the frame model of the
// job's unit type and node counts would have more nodes than the job
// records hold ("The frame model would have NNN nodes; at most 199 are
// allowed").
bool model_nodes_fit(std::string_view caption);

// When a change has lowered the node total from total_before to total:
// the design sections on nodes beyond it cleared, with their bar data
// (those on the remaining nodes stay on their numbers).
void clear_sections_beyond(long long total, long long total_before);

// The frame model numbered again as the job reader numbers it (silently),
// so that the node total the work file keeps and the critical sections its
// save places follow the dimensions, node counts and unit type just
// accepted, as they will after the next read.
void renumber_model();

// The shape of the frame model as the job numbers it: the unit type, its
// U variant and the node numbering (total, side ends, key nodes, the legs'
// haunches' starts).
struct ModelShape {
  int unit_type = 0;
  int alternate_unit = 0;
  int total_nodes = 0;
  std::array<int, 5> side_end{};
  std::array<int, 19> key_node{};
  std::array<int, 2> haunch_start{};
  bool operator==(const ModelShape&) const = default;
};
// The shape of the model of the job's records, numbered afresh.
ModelShape model_shape();

// After a dialog has changed the unit type or renumbered the model: when
// the shape differs from `before`, the design sections chosen for the
// earlier shape are placed afresh (place_design_sections_afresh) and a
// notice captioned kSectionsAfreshCaption says so, names the nodes and
// points at "Select sections for design".  True when they were placed.
inline constexpr const char* kSectionsAfreshCaption = "Design sections placed afresh";
bool sections_follow_shape(const ModelShape& before);

}  // namespace vk
