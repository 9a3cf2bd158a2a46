// The vehicle reader of the analysis: reads a vehicle file into getpre,
// factors its loads (lane reduction, effective width, impact, wheels on the
// unit), spreads its wheels through the fill and searches its critical
// positions; the same read at the profile levels gives the vertical
// pressure under the vehicle.  The deck writer and the traffic profiles
// read every vehicle through it; its wheel cards are in top_slab_loads.hpp.
#pragma once

#include <string>

#include "base/array1.hpp"
#include "base/ftext.hpp"

namespace vk {

// status 0 read, 1 not read (missing or unreadable: last_vehicle_error()
// says why); point_loads 1 when applied as axle point loads; start 0
// searches the critical positions, else the one lead position to use;
// fill_depth the depth (m) of the run or stage the vehicle is read for.
void readlo(const Ftext<255>& file, int& status, float load_factor, float unused, float start, int& point_loads,
            int vehicle_kind, float fill_depth, float& impact);

// Vertical pressure (kPa) under the vehicle at each of the 11 depths: mode
// 2 pyramid, 3 Boussinesq.  status 0 computed, 1 missing or unreadable.
void profilereadlo(const Ftext<255>& file, int& status, float load_factor, float unused1, float unused2,
                   int& point_loads, int vehicle_kind, const Array1<float, 11>& depths, Array1<float, 11>& pressures, int mode);

// The shallowest fill (m) under which Boussinesq (and power-law) cells
// carry a wheel: the spacing of their pressure points, a sixth of the unit
// length across it and a fiftieth of the slab's span along it.  Under
// fill shallower than that a wheel's pressure is a spike narrower than
// the points' spacing: the points put on the slab anything from a small
// part of the wheel's load to several times it (55 times under 0.01 m,
// 3.3 times under 0.05 m on a unit 1.2 m long; within 3 % of what they
// give under deeper fill once the fill is as deep as the spacing), so the
// reader spreads the wheels by the pyramid rule there, as under no fill.
float cells_least_fill();

// Why the last read of a vehicle file failed: the file and what was wrong,
// with the line where there is one.  Empty after a good read.
const std::string& last_vehicle_error();

}  // namespace vk
