// What the dialogs that change the frame model's node total (the node
// counts, the unit type) hold it to.
#pragma once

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

}  // namespace vk
