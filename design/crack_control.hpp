// Crack control of AS3600 clause 9.4 at a design section: per face the
// steel area provided against the minimum area, the bar spacing against the
// maximum spacing, and the service steel stress of the cracked section
// against the stress limit of clause 9.4.1; and the automatic increase of
// bar counts until every face passes.  Computed in float.
#pragma once

#include <span>
#include <string>

#include "design/bar_choice.hpp"
#include "design/section_faces.hpp"
#include "design/workings.hpp"

namespace vk {

// as3600tsslim: the steel stress limit of a bar diameter db (mm), a
// thickness D (mm) and a spacing s (mm) for a steel grade fsy.
struct StressLimit {
  float limit1 = 0;  // from the bar diameter (infinite for db = 0)
  float limit2 = 0;  // 400 - 0.8 s
  float limit3 = 0;  // 0.8 fsy
  float adopted = 0; // min(max(limit1, limit2), limit3)
  std::string tag;   // the formula of limit 1
};
StressLimit as3600tsslim(float bar_diameter, float thickness, float spacing, float steel_grade, Workings* w);

// workingcrki: the cracked elastic section of one face; the area is formed
// for every face (0 without bars), the stresses are 999 when they cannot be
// formed, and the workings are written only when they were.  An axial
// tension per metre (kN) goes with the moment into the cracked section.
struct CrackFace {
  float steel_stress = 999;     // fs, MPa
  float concrete_stress = 999;  // MPa
  float area = 0;               // As, mm2 per metre
};
CrackFace workingcrki(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                      float bars_per_metre, float cover, Workings* w, float tension = 0.0f);

// One face of a section as the sheet shows it.
struct CrackControlFace {
  float steel_stress = 999;     // fs (999 when not formed)
  float concrete_stress = 999;
  float area = 0;               // As provided, mm2 per metre
  float spacing = 0;            // s, mm (bar_spacing: a unit length for one bar, 0 for none)
  float min_area = 0;           // mm2 per metre (infinite when d is not positive)
  float stress_limit = 0;       // MPa
  float depth = 0;              // d, mm
};
struct CrackControlSection {
  CrackControlFace outside;
  CrackControlFace inside;
  float max_spacing = 0;  // min(2 D, 300)
};

// crkistress: both faces, the outside face first (moment M-); workings to w
// when it is not null.
CrackControlSection crkistress(const SectionFaces& s, SectionMoments m, Workings* w);

// True when a face passes all three tests (values equal to their limits
// pass).
bool crack_face_passes(const CrackControlFace& f, float max_spacing);

// The automatic design of one section: each failing face gets the first
// bars that can be built and pass (bar_choice.hpp: more bars, then larger
// diameters of the bar table); a face none reaches is left as it was
// (reached false).  A face whose effective depth is not positive gains
// nothing from bars and is left.
// The bars chosen keep the steel stress within the limit of those bars at
// every node in `reached` on its face too, worked on its own thickness.
AutoBars autocrackdesign_section(SectionFaces& s, SectionMoments m, std::span<const ReachedNode> reached = {});

}  // namespace vk
