// Vehicle files for the analysis: the reader that places a vehicle at its
// critical positions, the vertical fill pressures a vehicle produces, and
// the wheel-load cards of spread wheels.  Until the vehicle reader is part
// of the program, vehicle_reader_available() is false, every read reports
// "not read", and the callers say so instead of applying a zero live load.
#pragma once

#include "base/ftext.hpp"
#include "model/deck.hpp"
#include "model/deck_loads.hpp"

namespace vk {

bool vehicle_reader_available();

// Reads a vehicle file for the deck loading under the given fill depth (m;
// a construction stage's own): status 0 read, 1 not read; point_loads 1 when
// the vehicle is applied as axle point loads (0: spread wheels); impact the
// vehicle's impact factor.
void readlo(const Ftext<255>& file, int& status, float load_factor, float unused1, float unused2,
            int& point_loads, int vehicle_kind, float fill_depth, float& impact);

// Vertical pressure (kPa) of a vehicle at the given depths in the fill.
// status 0 computed, 1 the file does not exist, 2 the vehicle reader is not
// available in this build (pressures untouched).
void profilereadlo(const Ftext<255>& file, int& status, float load_factor, float unused1, float unused2,
                   int& point_loads, int vehicle_kind, const Profile11& depths, Profile11& pressures, int mode);

// Spread wheel loads of criterion p as trapezoidal cards: pyramid patches
// and Boussinesq cells.
void lodqve(Deck& deck, int p, float factor, int unit_type, int vehicle_kind, float impact);
void lodqvb(Deck& deck, int p, float factor, int unit_type);

}  // namespace vk
