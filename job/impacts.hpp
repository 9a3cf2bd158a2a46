// Impact (dynamic load) factors and proof test loads.
#pragma once

namespace vk {

// The impact factor by which a vehicle's wheel loads are multiplied under
// the given fill depth (m): kind 3 for the HLP, user and railway vehicles,
// any other value for the standard road vehicles.  An HLP or user vehicle
// whose settings give no factor (the fixed factor, or Ihmax of the formula,
// left at 0) takes the standard vehicles' factor at that depth, at least 1.
void impacts(float& factor, int kind, float fill_depth);

// Whether the HLP and user-vehicle settings in force (vesint.fixed_impact
// chooses the fixed factor or the formula) give a factor of their own at
// the fill depth (m); a locomotive always has one.
bool user_impact_given(float fill_depth);

// Vertical and horizontal proof test loads (kN) for a unit of the given
// width and height (m) under the fill depth (m), interpolated in the
// built-in tables; factor_flag non-zero takes the vertical table with the
// fill embankment factor.  err := 1 (and both loads 0) when an input lies
// outside the tables; err is left as it was otherwise.
void gettestlod(float fill_depth, float width, float height, int factor_flag, float& vertical, float& horizontal,
                int& err);

}  // namespace vk
