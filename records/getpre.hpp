// The vehicle currently read for the analysis with its three critical
// positions.  The frame model sets the slab span; the vehicle reader fills
// the rest.  A failed read leaves the earlier vehicle's axles and loads in
// place with the critical positions cleared.
#pragma once

#include "base/array1.hpp"
#include "base/array2.hpp"

namespace vk {

// The slab sections (each with its mirror across midspan) and the points
// of the legs and the base (member ends, each under the vehicle and its
// mirror image) a search also places the vehicle for, and the positions it
// may write: the three of the span criteria, then up to four per section
// or point (shear, sagging, hogging, and the shear of the other sign; at a
// point of the legs or base, each sign of its shear and moment).
inline constexpr int max_slab_sections = 12;
inline constexpr int max_frame_points = 48;
inline constexpr int max_slab_fem_steps = 1024;
inline constexpr int max_vehicle_positions = 3 + 4 * (max_slab_sections + max_frame_points);

struct Getpre {
  // Spacing of axle j behind axle j - 1 (m); the searches make it the
  // cumulative offset of axle j behind the lead axle.
  Array1<float, 50> axle_spacing;
  // The nt wheel-spacing values of axle 1 as read (m).
  Array1<float, 20> wheel_spacing;
  // Load of axle (group) j: kN for point loads, kN per metre along the span
  // over the unit length for spread loads.
  Array1<float, 50> axle_load;
  Array1<float, 50> spread_length;  // m, along the span, of the patch of axle (group) j
  Array2<float, 20, 50> wheel_load;  // kN, wheel w of axle j as read
  float pad_width_1 = 0.0f;          // m, footprint of axle 1 as read
  float pad_length_1 = 0.0f;
  float increment = 0.0f;  // m, movement of the lead axle
  float slab_span = 0.0f;  // m, side distance of the end of the top slab
  int axle_count = 0;      // at most 50
  int wheel_count = 0;     // wheels per axle over all vehicles of the group, at most 20
  float wheel_set_width = 0.0f;  // m, sum of the wheel spacings of axle 1
  float vehicle_length = 0.0f;   // m, sum of the axle spacings
  Array1<float, 50> cell_load;   // the 50 cells along the span (kN/m for patches, kPa for Boussinesq)
  Array1<float, 50> span_moment;  // simple-span moments at 0.02 k L, k = 1..49
  // Criterion p = 1 largest fixed-end moment, 2 largest simple-span moment,
  // 3 largest end shear: position of axle j from the left end of the span
  // (point loads), the lead-axle position in element 1 (spread patches), or
  // the cell pressure times the unit length of cell j (Boussinesq).
  // Positions 4 to position_count are those found for the slab sections
  // (point loads and spread patches), stored the same way.
  Array1<Array1<float, 50>, max_vehicle_positions> critical_position;
  // The positions the search found: 3, plus one for each section criterion
  // a position governs that no earlier position already takes.
  int position_count = 3;
  // Of each position from 4: the criterion (1 shear, 2 sagging, 3
  // hogging, 4 the shear of the other sign; at a point of the legs or base
  // 1 positive shear, 2 positive moment, 3 negative moment, 4 negative
  // shear) and the section's distance along the span (m), or the node of
  // the legs' or base's point (0 for a slab section).
  Array1<int, max_vehicle_positions> position_criterion;
  Array1<float, max_vehicle_positions> position_section;
  Array1<int, max_vehicle_positions> position_node;
  // The sections of the top slab, at most half the span along it (m); each
  // stands for itself and its mirror L - x, as the vehicle cases are made
  // symmetric.  Set by the deck writer from the model; none: the three
  // positions only.
  int section_count = 0;
  Array1<float, max_slab_sections> section_at;
  // 1 where the section's mirror image is no node of the slab (a node
  // beside the midspan on an even count): the symmetric case reads nothing
  // there, so the section stands for itself alone, wherever it lies.
  Array1<int, max_slab_sections> section_alone;
  // How the rest of the frame holds the slab's ends: the end moments of a
  // load from the actions of the span held fixed (slab_end_restraint).
  Array1<float, 8> end_restraint;
  // The points of the legs and the base the searches place the vehicle
  // for (frame_point_rows): each the end of a member at a node, with the
  // moment and shear there (in the sign the results read a node's values:
  // the engine's at a member's start, turned at its end) as rows on the
  // fixed span's end actions, under the load (rows 1-4 moment, 5-8 shear)
  // and under its mirror image (9-12, 13-16).  None under a unit whose
  // slab carries no moment into the rest of the frame and no base.
  int frame_point_count = 0;
  Array1<int, max_frame_points> frame_point_node;
  Array2<float, 16, max_frame_points> frame_point_rows;
  // The top slab held fixed at its end nodes where its section varies
  // along it (fillets, haunches): at slab_fem_steps + 1 points evenly along
  // the span, the hogging end moments at the left and right ends under a
  // unit point load there (rows 1, 2) and their integrals from the left
  // end (rows 3, 4), for the searches' span (slab_fixed_end_table).  No
  // steps where the slab is prismatic: the beam formulas.
  int slab_fem_steps = 0;
  Array2<double, 4, max_slab_fem_steps + 1> slab_fem;
  float fill_depth = 0.0f;             // m, the fill depth H the vehicle was read for
  float fill_square = 0.0f;            // m2, H^2 of the Boussinesq search
  Array2<float, 20, 50> wheel_offset;  // m, wheel spacing w of axle j; lateral positions after the search
  Array1<float, 50> pad_width;         // m, footprint of axle j used for spreading
  Array1<float, 50> pad_length;
  Array1<float, 50> ult_pad_width;  // m, ultimate footprint of axle j
  Array1<float, 50> ult_pad_length;
  float special_impact = 0.0f;  // special dynamic load allowance of the file

  // How the vehicle read last is applied: 1 axle point loads, 2 pyramid
  // patches, 3 Boussinesq cells (0 nothing read).  A Boussinesq job at zero
  // fill spreads by the pyramid rule, so the deck writer asks here.
  int spread_mode = 0;
  // Factor on the wheel loads of the Boussinesq cells: the impact times the
  // load factor, as the other modes carry on their axle loads.
  float wheel_factor = 1.0f;
};

extern Getpre getpre;

}  // namespace vk
