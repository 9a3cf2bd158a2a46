// The construction stages against the design sections: each stage's
// ultimate envelope (the construction panel's factors as the construction
// command first shows them) set against the bending capacities of the
// sections' bars and their shear capacities, as the design envelopes are.
// A stage before the fill is complete can carry larger actions than the
// unit in service.
#pragma once

#include <string>
#include <vector>

#include "design/findings.hpp"

namespace vk {

inline constexpr const char* construction_report_name = "Construction-Stages-Report.txt";

struct StageFindings {
  int stage = 0;         // as the stage chooser numbers it
  std::string name;      // the chooser's row, "Stage 1 - no fill ..."
  bool checked = false;  // false: the stage's envelope was not formed
  SheetFindings findings;
};

// Every stage of a job with construction layers (none otherwise), each
// formed into local case 15 in turn (its sub-cases copied into local cases
// 2-6, as the stage chooser does): the analysis road's results must be
// those of an ultimate analysis.  Writes the workings to
// Construction-Stages-Report.txt.
std::vector<StageFindings> check_construction_stages();

// One line per stage and failing section ("construction stage 1 (Stage 1
// ...): section 10 fails: inside face M* 141.4 kNm exceeds its capacity
// 90.2 kNm"), and one per stage that was not formed.
std::vector<std::string> stage_failure_lines(const std::vector<StageFindings>& stages);

// A stage's moment at no design section over what its group's sections'
// bars give there (design/moment_cover.hpp), one line per stage and
// moment: "construction stage 1 (...): the top slab's largest hogging
// moment, -46.8 kNm at node 9, lies at no design section (largest checked
// -33.3 at section 10) and exceeds the 42.2 kNm its sections' bars give
// there: the design is not shown to pass; add a design section at node 9
// (...)"; such a moment leaves the design not shown to pass.
std::vector<std::string> stage_moments_not_covered(const std::vector<StageFindings>& stages);
bool stage_moment_not_covered(const std::vector<StageFindings>& stages);

}  // namespace vk
