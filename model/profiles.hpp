// Pressure profiles of the legs kept up to date for the analysis, and the
// further pressures of the deck: the AS1597.2 vertical earth pressure and
// trench factors and the rail pressure of Table G4.
#pragma once

#include "model/deck_loads.hpp"

namespace vk {

// AS1597.2 jobs only: recomputes every traffic and earth profile.  cancel =
// 1 when a profile could not be computed and the run must stop.  The
// construction stage columns are computed only with construction on.  The
// please-wait message is shown meanwhile.
// fill_depth is the depth of the run (m); the stages take their share of it.
void dynamicprofile(float fill_depth, int& cancel);
void dynamictrafficprofile(float fill_depth, int& cancel);
void dynamicearthprofile(float fill_depth);

// AUSTROADS: the traffic profiles become the live-load surcharge profile
// under the given fill depth and its stages.
void llssubstitute(float fill_depth);
void llsglobaltrafficval(float depth, int column);
void llscalctrprofile(Profile11& profile, float top_depth, float level_step, float ko, float unit_height,
                      float fill_density, float constant_fill, float max_fill, float cutoff);

// Vertical earth pressure factor Fe (embankment) and trench factor Ft
// under the given fill depth.
void getvepfact(float fill_depth, float& fe, float& ft);
void calcucd(int ground_type, float fill, float bd, float& cd);

// Rail vertical pressure of Table G4 at a fill depth (kPa).
void calctrrailone(float depth, float& q);
void railintensity(float depth, float& service_single, float& service_multi, float& ultimate_single,
                   float& ultimate_multi);
void calctrrail(const Profile11& depths, Profile11& pressures);

// Profiles of the construction steps: one per stage depth (i = 0..n layers,
// ConstructionPlan::stage_depth), none when the count is negative.
int fill_step_count();

}  // namespace vk
