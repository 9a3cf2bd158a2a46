// The three critical positions of a vehicle on the top slab: the largest
// fixed-end moment, the largest simple-span moment and the largest end
// shear, found by moving the lead axle across the span in the vehicle's
// increment and evaluating each step on a single-span beam.  Everything
// works on getpre (the slab span L is getpre.slab_span).
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "records/getpre.hpp"

namespace vk {

// Point-load search: start 0 searches, else evaluates the one lead
// position.  Every axle's position per criterion goes to critical_position.
void lodpoi(float start);
// Spread-patch search: only the lead position per criterion is stored, in
// critical_position(p)(1).
void lodcon(float start);

// The searches pass over the positions at which no axle (no spread patch)
// is over the unit, whose criteria are all 0, so that their cost follows
// the unit and the axles, not the vehicle's length; the positions they
// find are those of stepping every position.  With `full` every position
// is stepped (for the tests that hold the two equal).
void set_full_position_sweep(bool full);
bool full_position_sweep();

void zerres();  // clears critical_position: the three positions only
void zertmp();  // clears span_moment
// The largest of span_moment 1..49 (signed).
void singet(float& result);
void poiput(int p, float lead);
void bscput(int p, float lead);

// Point load P at a on a span L: fixed-end moments, fixed-end shears, and
// the simple-span moments added into span_moment.
void pmomget(float P, float a, float L, float& m1, float& m2);
void pshrget(float P, float a, float L, float& q1, float& q2);
void psinmov(float P, float a, float L);
// Uniform load w over the length c from s on a span L.
void getfmom(float w, float c, float s, float L, float& largest, float& m2, float& m1);
void getshea(float w, float c, float s, float L, float& largest, float& q1, float& q2);
// The parts of a unit load on cell i (from 1) of the span L in the
// criteria cheres forms: the fixed-end moments at either end, the end
// shears and the simple-span moments at the 49 stations.
void cell_unit_parts(int i, float L, float& m1, float& m2, float& q1, float& q2, std::array<float, 49>& moments);
void sinmov(float w, float c, float s, float L);

// Cell loads of the spread patches for one lead position (cell length c).
void getcel(float lead, float c);
// The three criteria of the current cell loads.
void cheres(float& fem, float& ssm, float& shear);

// The best value of each criterion (fixed-end moment, simple-span moment,
// end shear) and the lead position that gave it; the first position sets
// all three, a later one only when strictly larger (ties keep the earlier).
struct CriterionBests {
  float value[3] = {0, 0, 0};
  float lead[3] = {0, 0, 0};
  bool first = true;
  // Which criteria changed, as bits 1, 2, 4.
  int offer(float fem, float ssm, float shear, float x) {
    const float v[3] = {fem, ssm, shear};
    int changed = 0;
    for (int p = 0; p < 3; ++p)
      if (first || v[p] > value[p]) {
        value[p] = v[p];
        lead[p] = x;
        changed |= 1 << p;
      }
    first = false;
    return changed;
  }
};

// Turns the axle spacings into cumulative offsets behind the lead axle and
// returns the last one.
float cumulate_axle_offsets();

// The actions of a vehicle position at the slab sections of
// getpre.section_at (each with its mirror L - x) on the single span whose
// ends the rest of the frame holds as getpre.end_restraint says: the end
// moments are those combinations of the fixed span's end actions, the section's
// moment the simple span's less the end moments' line between the ends, the
// shear the simple span's plus their difference over the span.  Value k of
// section s (from 0) is at 4 s + k: the shear, the sagging and the hogging
// moment, and the shear of the other sign (each positive), each the larger
// of the section and its mirror.  The vehicle cases are made symmetric, so
// a shear at the mirror counts at the section with its sign turned: the
// shear is the larger of the shear at the section and that at the mirror
// turned, the other sign's the larger of the shear at the section turned
// and that at the mirror.  Both signs are sought: near midspan the shear
// of the sign that the supports' does not take is a large part of the
// other (a heavy axle just before the section), and a symmetric case
// built from the positions of the larger alone reads it far short.
// After the sections, the points of the legs and the base
// (getpre.frame_point_*), four values each: the largest positive shear,
// positive moment, negative moment and negative shear (each positive) at
// the point under the load or its mirror image.
inline constexpr int section_criteria = 4;
// The criteria the searches hold: four for each slab section and each
// point of the legs and base (0 without a span).
int search_criteria_count();
// Whether value k of a section (0 to section_criteria - 1) is a shear, of
// either sign, rather than a moment.
inline constexpr bool shear_criterion(int k) { return k == 0 || k == 3; }
// Point loads P_j at a_j strictly inside the span.
void section_actions_point(float lead, float* values);
// Uniform patches of the spread loads, each axle's patch whole (as the deck
// writes them), cut to the span.
void section_actions_patches(float lead, float* values);
// Cells of a Boussinesq loading: intensity w[i] (kN/m) over cell i + 1,
// each of length c from the span's start, cut to the span.
void section_actions_cells(const float* w, float c, float* values);
// What a unit intensity over cell i (from 1, length c) gives at each point
// of the sections (the sections, then their mirrors): the moment and the
// shear before the criteria take their larger and magnitudes, so that a
// criterion is at most the larger over its two points of the sum over the
// cells of intensity times magnitude.  Returns the number of points.
int section_cell_unit_actions(int i, float c, double* moment, double* shear);
// The fixed span's end actions under a unit intensity over cell i (the
// upward force and the counterclockwise moment at A, the same at B), which
// the points of the legs and base take through their rows.
std::array<double, 4> cell_fixed_actions(int i, float c);
// A section's action within this share of its largest is taken as reached:
// where a section's action is of a size that matters, the span model's
// agree with the frame's to a few tenths of a per cent, so a position that
// falls this little short would change the vehicle case by less than the
// model can tell.
inline constexpr float section_covered = 0.998f;
// The criterion number stored in getpre.position_criterion for value k.
inline int section_criterion_number(int k) { return k + 1; }
// Positions 4 on, into getpre: for each section criterion k below `count`
// in turn (sections in order, then shear, sagging, hogging, other shear)
// whose best `best(k)` is above 0, unless a position already written (`written`, the
// values of positions 1 to 3 to begin with, then those stored here) gives
// the section within section_covered of it: `put(p, k)` stores it as
// position p and `values_of(p, k)` gives the values it then counts as
// written.
using SectionValues = std::array<float, section_criteria*(max_slab_sections + max_frame_points)>;
void store_section_positions(int count, std::vector<SectionValues> written, const std::function<float(int)>& best,
                             const std::function<void(int, int)>& put,
                             const std::function<SectionValues(int, int)>& values_of);

}  // namespace vk
