// The three serviceability checks that run the analysis road themselves:
// fatigue of steel and concrete stress, fatigue of concrete shear, and crack
// control.  One driver skeleton serves all three: the check's own start,
// the analysis road over passes and fill depths, the envelope of the
// check's stored selection formed into local case 15, and the sheet.
//
// Modes: 0 a person at the screen (the envelope dialogs, the sheet and its
// follow-up menu until the user leaves; the fatigue checks show their
// notice first when the fill is deeper than 1.0 m), 1 silent (design-all:
// no dialog, the stored parameters and the stored envelope set), 2
// parameters only (the fatigue checks: the parameter panel, no analysis).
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

// The steel and concrete stress fatigue check and the crack-control check
// on their stored parameters and selection, then their automatic design,
// the sheet again and the work file written, as the menu's Exit does (the
// road's --auto-bars).
CheckEnd fatigue_auto_bars();
CheckEnd crack_control_auto_bars();

}  // namespace vk
