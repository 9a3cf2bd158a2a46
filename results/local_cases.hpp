// Local load cases from the engine listing.
//
// analyse turns the listing of one engine run into the unit cases of anal
// and the results part of qvdatas: the 25 local load cases, the
// construction sub-cases and the earth and traffic pressure profiles.  The
// listing holds one displacement table and one member-force table per deck
// loading, in the deck's order; analyse reads them strictly in that order.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <vector>

#include "model/loading_order.hpp"
#include "results/listing_reader.hpp"

namespace vk {

// The job values that the superposition reads (lengths in m unless said).
struct AnalyseJob {
  int design_standard = 0;      // vesint.design_standard
  int design_type = 1;          // 1 single, 2 external, 3 internal (the pass), 4 combined
  int alternate_unit = 0;       // vesint.alternate_unit
  bool pin_jointed = false;     // a pin-jointed box (read as an open frame, kind 1)
  bool held_at_top = false;     // the deck holds the top of the left leg sideways (pin-jointed, sway restrained)
  ConstructionPlan construction;  // construction_plan(): the stages and their fill depths
  float fill_depth = 0;         // H
  float fill_density = 0;       // gamma, kN/m3
  float unit_length = 0;        // L
  float height = 0;             // h
  float top_slab_mm = 0;        // t, mm
  float base_slab_mm = 0;       // tb, mm
  float ko = 0;                 // earth pressure coefficient
  float surcharge_depth = 0;    // S: vesrel.basic_case_factor(3)
  float lateral_compaction = 0;  // c, kPa
  float left_fraction = 0;      // f: vesrel.earth_pressure_factor(1)
  float lls_max_fill = 0, lls_constant_fill = 0, lls_cutoff = 0;  // Dmax, Dc, Dcut
  std::array<float, 12> levels{};  // postdepths, levels[1..11], top first
  // Impact factor of standard vehicles at a fill depth (impacts, kind 1).
  std::function<float(float depth)> impact;
};

// Check that the listing holds, in order, one displacement table of n rows
// and one member-force table of m rows per loading, and no other table
// under those tags.  False with the reason in why.  (Listing::check_tables
// on its own text; the road checks with the listing it then reads.)
bool check_listing_tables(const std::string& text, const Frame& f, int loadings, std::string& why);

// Read the listing (positioned at its first line) into anal and qvdatas,
// loading by loading in the deck's order.  False on a read failure; the
// reason is kept by the listing.
bool analyse(Listing& lst, const Frame& f, int kind, const AnalyseJob& job, const std::vector<LoadingSlot>& order);

// Superpose local case k into qvdatas.cur_case (cleared by the caller) for
// k = 1, 2, 3, 6, 8, 9, 17, 18, 19, 20 at the job's fill depth.
void process(int k, const Frame& f, int kind, float factor, const AnalyseJob& job);

// Working sums of the superposition: per point dx, dy, moment, shear, axial.
using WorkSum = ArrayN<float, 5, max_points>;
void setin(const UnitCase& u, float a, int n);
void addin(const WorkSum& t, int n);
void maxin(const WorkSum& t, int n);
void adtemp(WorkSum& t, const UnitCase& u, float a, int n);
void adtempblo(WorkSum& t, const UnitCase& u, float a, int n);
// Surcharge line load on slice j (1 to 10) of the leg.
float getllsval(const std::array<float, 12>& levels, int j, float dbot, const AnalyseJob& job);
// Local case 6 := traffic profile 1 (Austroads standard).
void llstoloc6();

// Clear the current case.
void clear_cur_case();
// Read R loadings of the listing, each widening the envelope of the
// current case (with both signs of every shear and moment when
// `both_signs`).  False on a read failure.
bool read_enveloped(Listing& lst, const Frame& f, int kind, int r, bool both_signs);
// Store the current case into slot s of a group (mirror and profile rules
// as for local cases, sub-cases and profiles).
template <int K>
void store_case(CaseGroup<K>& g, int s, const Frame& f, int kind, bool symmetrise, bool profile);

// Clear local case 21 and the construction sub-cases: they are formed only
// later (substitution step) or only for some stages, and must never carry
// over from an earlier job or run.
void clear_carried_cases();

}  // namespace vk
