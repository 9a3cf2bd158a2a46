// Fatigue of the main reinforcement (stress range) and of the concrete
// (compressive stress) under a fatigue envelope: the fatigue parameters of
// the project type, the cracked elastic section of one face, both faces of
// a design section, and the automatic increase of bar counts.
//
// Everything is computed in float, as the job's reals are held.
#pragma once

#include <span>
#include <string>

#include "design/bar_choice.hpp"
#include "design/section_faces.hpp"
#include "design/workings.hpp"

namespace vk {

// ---- fatigue parameters ------------------------------------------------------

// Route factor of a stored choice: 1 1.0, 2 0.7, 3 0.5, 4 0.3, 5 or more the
// user's factor.
float route_factor(int choice, float user_factor);
// Its label; the user's is "x,xx [User specified]" with the factor F4.2
// over the first four characters.
std::string route_factor_label(int choice, float user_factor);
// Base cycles of a railway track category 1-3 (0 for any other).
float track_base_cycles(int category);
// Labels of the three track categories.
std::string track_category_label(int category);

struct HighwayFatigueLimits {
  float cycles_a160 = 0;  // N(A160)
  float cycles_m16 = 0;   // N(M16)
  float fc_max = 0;       // MPa
  float range_a160 = 0;   // MPa; infinite (no limit) for zero cycles
  float range_m16 = 0;    // MPa; infinite (no limit) for zero cycles
};
HighwayFatigueLimits highway_fatigue_limits(int a160_per_day, int m16_per_day, float route, float span,
                                            float concrete_grade, float basic_stress_range);

struct RailFatigueLimits {
  float cycles_per_train = 0;  // 60 for a span of 2.5 m or more, else 240
  float cycles = 0;            // N(300LA)
  float fc_max = 0;            // MPa
  float range = 0;             // MPa; infinite (no limit) for zero cycles
};
RailFatigueLimits rail_fatigue_limits(int track_category, float span, float concrete_grade);

// The permitted steel stress range of a number of cycles: the basic range
// times max((2e6 / N)^0.333, 0.74).
float permitted_stress_range(float basic, float cycles);

// The parameter steps of the check from the job records.  Modes 1 (silent)
// and 2 (parameters only) show no panel: the stored values are read back
// as the panel's rows would be, and OK is answered.  A stored value outside
// its panel range shows its message once and cancels (ok = 0).  ok = 1
// writes the work file; the analysis is marked out of date in every case.
void fatin1(int& ok, float& cycles_a160, float& cycles_m16, float& fc_max, float& range_a160, float& range_m16,
            int mode);
void fatin2(int& ok, float& cycles_rail, float& fc_max, float& range_rail, int mode, float& cycles_per_train);

// ---- cracked elastic section -------------------------------------------------

// Steel and concrete stress of one face under a moment per metre (kNm/m,
// signed); 999 for both when the face has no bars, a bar diameter of 0, a
// zero lever arm or an effective depth that is not positive.
struct CrackedFace {
  float steel_stress = 999;     // fs, MPa
  float concrete_stress = 999;  // fc, MPa
  float area = 0;               // As, mm2 per metre
};

// workingfati: inputs f'c, moment per metre, D (mm), db (mm), bars per
// metre, cover (mm) and the bar count over the full width, and the axial
// tension per metre (kN) that goes with the moment; the workings go to w.
// workinggati is its silent twin.  A tension mostly eases the concrete:
// where it may not occur with the moment (tension_with_moment false: the
// least axial force of another envelope of a set, fill depth or pass, which
// bounds the one that occurs with it from above), the concrete stress is the largest under
// any tension from none to it (bending alone's, or a little more where a
// small tension raises it), and the workings give both.  The steel stress
// always takes the tension, which raises it.
CrackedFace workingfati(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                        float bars_per_metre, float cover, float bars_full_width, Workings* w, float tension = 0.0f,
                        bool tension_with_moment = true);
CrackedFace workinggati(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                        float bars_per_metre, float cover, float bars_full_width, float tension = 0.0f,
                        bool tension_with_moment = true);

// ---- one design section ----------------------------------------------------

struct FatigueSection {
  CrackedFace outside;
  CrackedFace inside;
};

// fatistress: both faces, the outside face first (moment M-), with their
// workings; gatistress its silent twin.
FatigueSection fatistress(const SectionFaces& s, SectionMoments m, Workings* w);
FatigueSection gatistress(const SectionFaces& s, SectionMoments m);

// The steel limit a row is checked against: the smaller highway range, or
// the rail range.
float governing_steel_limit(int rail_flag, float range_a160, float range_m16, float range_rail);

// The automatic design of one section: each face whose |fs| exceeds the
// limit gets the first bars that can be built and bring it within the
// limit (bar_choice.hpp: more bars, then larger diameters of the bar
// table); a face none reaches is left as it was (reached false).  A face
// whose effective depth is not positive gains nothing from bars and is
// left.
// The bars chosen bring within the limit too every node in `reached` on
// its face, worked on its own thickness with them.
AutoBars autofatigue_section(SectionFaces& s, SectionMoments m, float limit,
                             std::span<const ReachedNode> reached = {});

}  // namespace vk
