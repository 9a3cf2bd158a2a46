// The Design command: the analysis road, the envelope of the check's
// remembered selection formed into local case 15, and the check's sheet
// with its report file and combination line.
#pragma once

#include "results/road.hpp"

namespace vk {

enum DesignCheck : int {
  design_bending = 1,
  design_shear = 2,
  design_crack_width = 3,
  design_reo_stress = 4,
};

// What a design run ended with: whether the sheet was drawn, and the
// number of design sections it reported (0: the job has none, and the
// message has been shown).
struct DesignOutcome {
  bool drawn = false;
  int sections = 0;
};

// design(check, 1): the run of design-all, without dialogs: the whole road,
// every envelope of the check's remembered selection enveloped, one sheet
// drawn.  Bending and shear are ultimate checks, crack width and
// reinforcement stress serviceability ones; the analysis type is set (and
// the work file rewritten) first.  The interactive run (silent 0) comes
// with the dialogs: it is refused with a message.
DesignOutcome design(int check, int silent);
// The same over the given road steps (tests).
DesignOutcome design(int check, int silent, const RoadSteps& steps);

}  // namespace vk
