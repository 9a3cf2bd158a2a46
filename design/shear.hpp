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

#include <string>
#include <vector>

#include "design/report_file.hpp"
#include "records/qvdatas.hpp"

namespace vk {

// The largest design shear of a node: max(0, |Vmin|, |Vmax|).
float design_shear(float vmin, float vmax);

// vuc and phi of design section `node` for result case k, writing every
// step to `out`.  For case 15 formed from several envelopes, passes of a
// combined design or fill depths (qvdatas.concurrent), a code whose vuc
// takes the section's actions adopts the least of the vuc from case 15's
// actions and those from each envelope's, pass's and depth's own (and each
// grouping of them a narrower run would form), the governing one said in
// the workings: a capacity never above one from actions that occur
// together, against whatever shear.  The shear check itself pairs each
// grouping's shear with its own capacity (check_shear).  The steel is the tension face's
// for the moment's signs of the actions each vuc is worked from
// (shear_steel_face); the workings name it.
void getallowshear(int node, int code, float& vuc, int k, float& phi, int beta_option, ReportFile& out);
// The same with vesint.shear_code and vesint.beta_option, writing nothing.
void getallowshearnowrite(int node, float& vuc, int k, float& phi);

// The actions of one grouping that occur together at a node (as far as
// the stored results tell), and the grouping's name ("envelope 1, fill
// depth 3 m"; empty for result case k's own actions).
struct ShearGrouping {
  std::string name;
  PointActions actions;
};
// The groupings whose shears a check of result case k at the node sets
// each against the capacity of its own actions.  For case 15 formed from
// several envelopes, passes of a combined design or fill depths
// (qvdatas.concurrent): each envelope alone at each depth, on each pass's
// own results where a combined design's passes were formed alone (their
// merged results pair one unit's actions with another's), else on the
// results as analysed.  Otherwise, or where no part holds the node, the
// case's own actions alone.
std::vector<ShearGrouping> shear_groupings(int node, int k);
// vuc of a code from a grouping's actions (the steel of the face in
// tension under its moment), writing every step to `out`.
float grouping_vuc(int node, int code, const PointActions& a, int beta_option, ReportFile& out);
// The design shear of a grouping: max(0, |Vmin|, |Vmax|).
float grouping_shear(const PointActions& a);

// The shear check of a design section: each grouping's design shear
// against the concrete capacity of its own actions (shear_groupings); the
// grouping nearest its capacity (the largest V* / vuc) governs, so the
// section fails when any grouping fails.  V is the governing grouping's
// design shear, vuc and phi its capacity's; with one grouping, V is result
// case k's and vuc its actions' (getallowshear).  The workings name the
// governing grouping with its actions.
struct ShearCheck {
  float V = 0;    // kN
  float vuc = 0;  // MPa
  float phi = 0;
  std::string grouping;  // the governing grouping's name; empty: case k's own actions
};
ShearCheck check_shear(int node, int code, int k, int beta_option, ReportFile& out);
// The same with vesint.shear_code and vesint.beta_option, writing nothing.
ShearCheck check_shear_nowrite(int node, int k);

// The steel a section's shear capacity rests on is the longitudinal
// tension reinforcement: the face in tension under the moment that occurs
// with the shear, never the better-reinforced face for the other.  The
// moment's signs over the actions a capacity is worked from tell it: the
// inside face (2) where the moment only sags (program sign positive, as
// the bending check pairs them), the outside face (1) where it only hogs,
// and 0 where it takes both signs or none, when the face whose steel gives
// the lesser capacity is taken.
int shear_steel_face(float m_min, float m_max);
// The face steelarea (code 1) or steelperc (the other codes) takes for
// `face` (1, 2, or 0 the lesser; the outside on a tie).
int steel_face_taken(int node, int face, int code);
// The steel area of `face` (1 outside, 2 inside, 0 the lesser of the two),
// n bars at their nominal area (bar_area: N12 110 mm^2 ..., as the bending
// check takes them), mm^2 over the unit length.
void steelarea(int node, float& As, int face);
// The ratio A / (1000 L d) of `face` (as steelarea) with the face's own
// effective depth, at most 0.02; 0 for a face whose depth is not positive.
void steelperc(int node, float& p, int face);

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
