// The vehicle reader of the analysis: reads a vehicle file into getpre,
// factors its loads (lane reduction, effective width, impact, wheels on the
// unit), spreads its wheels through the fill and searches its critical
// positions; the same read at the profile levels gives the vertical
// pressure under the vehicle.  The routines stand in namespace wheels until
// the deck writer and the profiles take them over from their stand-ins.
#pragma once

#include <string>

#include "base/array1.hpp"
#include "base/ftext.hpp"
#include "model/deck.hpp"

namespace vk::wheels {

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

// Spread wheel loads of criterion p as trapezoidal cards.
void lodqve(Deck& deck, int p, float factor, int unit_type, int vehicle_kind, float impact);
// Boussinesq cells, with the impact comment; a vehicle read at zero fill
// was spread by the pyramid rule and is written as its patches.
void lodqvb(Deck& deck, int p, float factor, int unit_type, float impact);

}  // namespace vk::wheels

namespace vk {

// Why the last read of a vehicle file failed: the file and what was wrong,
// with the line where there is one.  Empty after a good read.
const std::string& last_vehicle_error();

}  // namespace vk
