// Horizontal pressure profiles of a leg: 11 pressures (kPa) at 11 levels from
// the top of the leg model down to its foot.  The earth profile is the at-rest
// pressure of the fill or the compaction pressure near the top where that is
// larger; a traffic profile is the vertical pressure of a vehicle in the fill
// turned horizontal with the earth pressure coefficient.
#pragma once

#include "base/ftext.hpp"
#include "model/deck_loads.hpp"
#include "records/job.hpp"

namespace vk {

// Leg model height: the height of the unit's top face above the foot of
// its leg model, where the profiles' depths start at the fill depth: the
// top slab counts once for crowns (on their feet or on a base slab) and
// pin-jointed boxes, one and a half times for boxes (their legs stand on
// the base slab's centre line), and a U's legs rise from its slab's centre
// line (half the slab) to carry the drop-on slab (its own thickness).
float leg_model_height();

// levels(i) = Hh - (i - 1) x 0.1 Hh: heights above the foot, top first.
void postdepths(Profile11& levels);

// One earth profile for fill depth D with level step s: at each level the
// larger of the at-rest pressure Ko gamma (D + z) and the compaction
// triangle, which rises from 0 at the top of the leg to `compaction` (kPa,
// the job's lateral compaction pressure) at 0.5 m and falls to 0 at 2 m.
void calceaprofile(Profile11& column, float depth, float step, float ko, float gamma, float compaction);
// Recomputes earth column k (1..7) of the profiles (the job's
// vesint.earth_profile, or a copy) for fill depth `depth`; the flag is not
// read.
void globalearthval(Array2<float, 11, 7>& profiles, int flag, float depth, int column);

// Traffic column k at fill depth D: status 0 done, 1 a vehicle file is
// missing or unreadable (the "Vehicle undefined" panel and an error saying
// why were shown).  The column keeps its values unless status is 0.  The
// construction columns (5..10) under the standard pair (code 1.0) take the
// larger of T44N1.LOD and W8.LOD, the pair the deck loads.
void calctrprofile(Profile11& column, float depth, int k, int mode, int& status);
// Recomputes traffic column k (1..12) of the profiles (the job's
// vesint.traffic_profile, or a copy); the set code is not read.
void globaltrafficval(Array2<float, 11, 12>& profiles, float depth, int column, int set_code, int mode,
                      int& status);

// The "Vehicle undefined" panel.
void novehiclemessage(const Ftext<80>& category, const Ftext<80>& file_name);

// A standard vehicle file name ("T44N .LOD") with the design-lane digit in
// its fifth column, resolved in the vehicle library.
Ftext<255> standard_vehicle_file(const char* name_with_blank);

}  // namespace vk
