// The Design command: the analysis road, the envelope of the check's
// remembered selection formed into local case 15, and the check's sheet
// with its report file and combination line.
#pragma once

#include "base/ftext.hpp"
#include "results/envelopes.hpp"
#include "results/road.hpp"

namespace vk {

// The checks by the number the menu passes to design(check, silent).
enum class DesignCheck : int {
  bending = 1,
  shear = 2,
  crack_width = 3,
  reo_stress = 4,
};

// What a design run ended with: whether the sheet was drawn, and the
// number of design sections it reported (0: the job has none, and the
// message has been shown).
struct DesignOutcome {
  bool drawn = false;
  int sections = 0;
};

// design(check, silent).  Bending and shear are ultimate checks, crack
// width and reinforcement stress serviceability ones; the analysis type is
// set (and the work file rewritten) first.
//  - silent 1, the run of design-all, without dialogs: the whole road,
//    every envelope of the check's remembered selection enveloped, one
//    sheet drawn;
//  - silent 0, from the menu: the shear options first (the shear check;
//    Cancel ends it, OK rewrites the work file), the road, the envelope
//    dialogs, the sheet and its follow-up menu until the user leaves.
// drawn and sections tell of the last sheet.
// A number other than 1 to 4 draws nothing.
DesignOutcome design(int check, int silent);
DesignOutcome design(DesignCheck check, int silent);
// The same over the given road steps (tests).
DesignOutcome design(int check, int silent, const RoadSteps& steps);

// What design(check, 1) does before its sheet: the analysis type set, the
// road, and the envelope of the check's remembered selection formed into
// local case 15 (its flags, factors and caption given back); false when a
// step failed or was refused.
bool form_check_envelope(DesignCheck check, const RoadSteps& steps, CaseFlags& flags, CaseFactors& factors,
                         int& vehicle_flag, Ftext<180>& caption);
// The same over the program's road (the road's export after the design
// checks, which holds the bending and shear checks' envelope).
bool form_check_envelope(DesignCheck check);

// The bending check of the stored selection, its automatic choice of bars,
// the sheet again and the work file written, as the menu's Exit does (the
// road's --auto-bars bending).
DesignOutcome design_auto_bars(const RoadSteps& steps);

}  // namespace vk
