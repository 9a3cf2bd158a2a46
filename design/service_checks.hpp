// The three serviceability checks that run the analysis road themselves:
// fatigue of steel and concrete stress, fatigue of concrete shear, and crack
// control.  One driver skeleton serves all three: the check's own start,
// the analysis road over passes and fill depths, the envelope of the
// check's stored selection formed into local case 15, and the sheet.
//
// Modes: 1 silent (design-all: no dialog, the stored parameters and the
// stored envelope set), 2 parameters only (the fatigue checks).  The
// interactive mode, with its envelope dialogs and follow-up menu, comes
// with the dialogs; until then mode 0 runs as the silent mode.
#pragma once

namespace vk {

// How a check ended.
enum class CheckEnd {
  reported,     // the sheet was drawn with its design sections
  no_sections,  // the sheet was drawn, but the job has no design sections
  ended,        // ended early: parameters refused or cancelled, the road or
                // the envelope failed, or parameters only
};

CheckEnd fatiguecheck(int mode);
CheckEnd fatiguecheckultimate(int mode);
CheckEnd crackcontrol(int mode);

// The fatigue drivers by traffic kind (1 highway, 2 rail).
CheckEnd highwayfat(int traffic, int mode);
CheckEnd highwayfatoo(int traffic, int mode);

}  // namespace vk
