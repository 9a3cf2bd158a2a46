// What a command changed in the work file, line by line, as a person reads
// it: the checks set the analysis type, and the model adds design sections
// at the critical locations, which the next save keeps.
#pragma once

#include <string>
#include <vector>

namespace vk {

// The differences between two texts of the work file, in file order: a
// changed line as "line N (label): old -> new", an added one as "line N
// added (label): new", a removed one as "line N removed (label): old" (N
// the line's number in `after`; for a removed line, in `before`).  The
// label names the record a line belongs to: the quoted label of a
// label-and-value line (whose value alone is shown), or else the nearest
// label line above it.  Empty when the texts hold the same lines.
std::vector<std::string> work_file_changes(const std::string& before, const std::string& after);

}  // namespace vk
