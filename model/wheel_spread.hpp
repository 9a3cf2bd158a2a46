// Wheels through the fill: how many wheels of an axle stand on the unit
// length, and the pyramid rule that spreads each wheel pad by d = k H across
// and along the span, merging the patches that overlap.
#pragma once

#include "base/array1.hpp"
#include "base/array2.hpp"

namespace vk {

// The number of wheels of axle 1 (getpre: wheel_count, wheel_spacing,
// pad_width_1) that fit on the unit length, with the part of a wheel that
// stands over its edge.
void getwon(float& n);

// Rebuilds the loads for pyramid spreading with d = k H: across the unit
// each axle keeps what its patches put on the unit length where it takes
// the most: every group of touching patches (its share spread uniformly
// over its width) its part within that length, never less than the
// largest group's share on the unit (with a lone wheel's neighbours
// counted as the existing rule counts them); along the span the pads become groups of
// overlapping pads, which replace the axles (na, loads, spacings and spread
// lengths are updated).  The loads become kN per metre along the span over
// the unit length.  `shares` (nt values, summing to 1) is what each wheel
// of an axle carries of its load when the lanes of a group are loaded
// unequally: the unit then takes the group of touching patches that puts
// the most on it.  Null: every wheel an equal share.  One wheel alone
// spreads to its pad width + d across and its pad length + d along.
void reconwr(int& na, int nt, Array1<float, 50>& load, Array1<float, 50>& spacing,
             const Array2<float, 20, 50>& offsets, float H, Array1<float, 50>& spread, float L, float k,
             const Array1<float, 50>& pad_width, const Array1<float, 50>& pad_length, const float* shares = nullptr);

// Along-span pads: pad j runs from c_j - d/2 - pad_length(j)/2 for a length
// pad_length(j) + d (c_j the running sum of the spacings); starts and
// lengths out.
void assemblepadz(const Array1<float, 50>& spacing, int na, const Array1<float, 50>& pad_length,
                  Array1<float, 50>& pad_start, Array1<float, 50>& pad_span, float d);
// Groups the pads in order: a pad starting before the end of the current
// group joins it.  Out: the group count, each group's start and end and
// summed load.
void padzgroup(const Array1<float, 50>& pad_start, const Array1<float, 50>& pad_span, int na,
               const Array1<float, 50>& load, int& groups, Array1<float, 50>& group_start,
               Array1<float, 50>& group_end, Array1<float, 50>& group_load);

}  // namespace vk
