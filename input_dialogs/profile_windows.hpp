// The panels the loading options dialog opens: the lane loads of the
// M1600 and S1600 vehicles, and the two windows of horizontal pressure
// profiles (earth and traffic) of an AS1597.2 or own-code job.  A window
// evaluates every profile it lists at its working fill depth into the
// job's profile fields, draws them side by side above a panel of one
// button per profile (each opening that profile's values), and, for a
// multiple-fill run, redraws at another depth of the run.  The working
// depth is the window's own: the job's fill depth is never changed.
#pragma once

#include <string_view>

#include "base/ftext.hpp"

namespace vk {

// "Vehicle + Lane combinations": the two lane loads (0 to 1000 kN/m) and
// the vehicles they go with (shown only).  No Cancel and no save: every
// button and closing reads the loads back, and marks the analysis.
void vehiclelane();

// The earth pressure window: in service at the working depth and each
// construction layer at its own fill.  title: its first 36 characters.
void selectearthprofile(std::string_view title);
// The traffic pressure window: T44, W80, A160, the HLP/user (or rail)
// vehicles, M1600 and S1600 at the working depth, and the construction
// vehicle on each construction layer when construction loading is on.  A
// missing vehicle file ends the evaluation after its panel; the window
// shows what was evaluated.
void selecttrafficprofile(std::string_view title);

// Prompt row k of cadprs := texts[k] (the captions of the rows after the
// first, k = 1..n): profile k's caption for the picture.
void posttocadpr(const Ftext<45>* texts, int n);

}  // namespace vk
