// Shear capacity of a slab strip without shear reinforcement: the allowable
// concrete shear stress vuc (MPa) of one design section under the job's
// shear code, the capacity reduction factor that belongs to the code, the
// tensile steel of the section and the shear depth.
//
// Codes (vesint.shear_code): 1 AS3600 Cl 8.2.7, 2 AS1597.2 (1996), 3
// AS1597.2 (2013) Appendix H, 4 and any other value AASHTO LRFD.  Every
// step is in float with the constants as written.
//
// A face whose effective depth is not positive is not analysed: the
// workings say "Effective depth not positive" and vuc is 0.
#pragma once

#include "design/report_file.hpp"

namespace vk {

// The largest design shear of a node: max(0, |Vmin|, |Vmax|).
float design_shear(float vmin, float vmax);

// vuc and phi of design section `node` for result case k, writing every
// step to `out`.  For case 15 formed from several envelopes, passes of a
// combined design or fill depths (qvdatas.concurrent), a code whose vuc
// takes the section's actions adopts the least of the vuc from case 15's
// actions and those from each envelope's, pass's and depth's own (and each
// grouping of them a narrower run would form), the governing one said in
// the workings: the capacity is then never above one from actions that
// occur together, nor above a narrower run's.
void getallowshear(int node, int code, float& vuc, int k, float& phi, int beta_option, ReportFile& out);
// The same with vesint.shear_code and vesint.beta_option, writing nothing.
void getallowshearnowrite(int node, float& vuc, int k, float& phi);

// The larger of the two faces' steel areas, n pi db^2 / 4 (mm^2 over the
// unit length, pi = 3.14159).
void steelarea(int node, float& As);
// The larger face ratio A / (1000 L d), at most 0.02; a face whose depth
// is not positive is left out (0 when both are).
void steelperc(int node, float& p);

// The depths of the shear capacity of a design section (mm): d the smaller
// face depth, depth08 = 800 D, dv the shear depth: for codes 2 and 3 by
// vesint.shear_depth_option (1 max(0.8D, d), 2 0.8D, otherwise d), for the
// other codes d.  The one rule every capacity (sheet, fatigue, CSV) uses.
struct ShearDepth {
  float d = 0;
  float depth08 = 0;
  float dv = 0;
};
ShearDepth shear_depth(int node, int code);
// The concrete's shear capacity phi vuc w dv (kN) of a section w (m) long
// at depth sd; none where the effective depth is not positive (not
// analysed).
inline float concrete_shear_capacity(const ShearDepth& sd, float phi, float vuc, float w) {
  return sd.d > 0.0f ? phi * vuc * w * sd.dv : 0.0f;
}

}  // namespace vk
