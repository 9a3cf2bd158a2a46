// The global record anal: the unit load cases read from the engine listing,
// from which the earth-pressure, surcharge, fill and dead-load cases are
// superposed without further engine runs.
#pragma once

#include "base/arrayn.hpp"
#include "records/qvdatas.hpp"

namespace vk {

// Nine values per result point of one unit case, in the engine's sign:
// 1/2 horizontal displacement when positive / not positive (else 0, m),
// 3/4 vertical displacement likewise, 5/6 largest and smallest moment,
// 7/8 largest and smallest shear (each starting from 0), 9 the axial force
// of largest magnitude with its sign, compression positive.  Value 5 +
// value 6 is the point's single moment when both member ends agree (the
// same for shear).  The axial force keeps its sign because the superposed
// cases add unit cases: a leg in compression under one unit load and in
// tension under another carries their difference, not their sum.
inline constexpr int unit_values = 9;
inline constexpr int unit_slots = 26;

// One unit-case slot.
using UnitCase = ArrayN<float, unit_values, max_points>;

static_assert(sizeof(UnitCase) == unit_values * max_points * sizeof(float));

// Slots: 1 dead load, 2 unit load on the top slab, 3 left triangle,
// 4 left rectangle, 5 and 6 their mirror images (right side), 7 to 16 the
// ten surcharge slices of the left leg (top first), 17 to 26 their images.
struct Anal {
  UnitCase unit_case[unit_slots];
  UnitCase& slot(int s) { return unit_case[checked(s)]; }

 private:
  static int checked(int s);
};

inline int Anal::checked(int s) {
  if (s < 1 || s > unit_slots) throw std::out_of_range("unit case slot " + std::to_string(s) + " outside 1..26");
  return s - 1;
}

inline Anal anal;

}  // namespace vk
