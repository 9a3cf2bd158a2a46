// The global record qvdatas: the frame model of the current unit and the
// results read back from the engine.
//
// The model part (counts, coordinates, members, properties, the deck's
// loading count) is written by the model build; the results part (the local
// load cases, the construction sub-cases, the pressure profiles, the
// envelope of envelopes and the per-pass copies) by the listing reader and
// the result stores.
//
// Result sign: moments and shears of stored cases are in the program's sign
// (the engine's member-end sign negated); entry 1 of a pair is the minimum
// and entry 2 the maximum.  Axial forces are the largest magnitude, and
// beside them the least axial force with its sign (compression positive),
// which the shear capacity takes: tension lowers it.  The
// five case maxima are magnitudes, in the order horizontal deflection (mm),
// vertical deflection (mm), axial force, shear, moment.
#pragma once

#include <vector>

#include "base/arrayn.hpp"

namespace vk {

// Result points and nodes: 400 positions (a closed unit repeats node 1 at
// n + 1 and stores one more repeat at NN + 1).
inline constexpr int max_points = 400;
// Local load-case slots: 25 cases, 15 the ultimate and 16 the
// serviceability envelope, up to 30.
inline constexpr int case_slots = 30;
// The local case every envelope is formed into, which the drawings, the
// reports and the design checks read.
inline constexpr int envelope_case = 15;
inline constexpr int cons_slots = 45;     // 9 stages x 5 sub-cases
inline constexpr int earth_slots = 7;     // in service + 6 fill steps
inline constexpr int traffic_slots = 12;  // 4 vehicles, 6 fill steps, W80, A160

// Index of each of the five case maxima.
enum CaseMax : int { max_hdefl = 1, max_vdefl = 2, max_axial = 3, max_shear = 4, max_moment = 5 };

// One group of stored cases, K slots: moment and shear pairs, axial force
// per point, then the five maxima per slot.
template <int K>
struct CaseGroup {
  static constexpr int slots = K;
  ArrayN<float, 2, max_points, K> moment;
  ArrayN<float, 2, max_points, K> shear;
  ArrayN<float, max_points, K> axial;
  // The least axial force of the case with its sign, compression positive:
  // a tension where any loading (vehicle position, combination) pulls the
  // member, the least compression otherwise.  Never more compression than
  // the case has at its least.
  ArrayN<float, max_points, K> axial_least;
  ArrayN<float, K, 5> maxima;  // (slot, CaseMax)

  float& hdefl(int k) { return maxima(k, max_hdefl); }
  float& vdefl(int k) { return maxima(k, max_vdefl); }
  float& axial_max(int k) { return maxima(k, max_axial); }
  float& shear_max(int k) { return maxima(k, max_shear); }
  float& moment_max(int k) { return maxima(k, max_moment); }
  float hdefl(int k) const { return maxima(k, max_hdefl); }
  float vdefl(int k) const { return maxima(k, max_vdefl); }
  float axial_max(int k) const { return maxima(k, max_axial); }
  float shear_max(int k) const { return maxima(k, max_shear); }
  float moment_max(int k) const { return maxima(k, max_moment); }
};

// The case being formed, in the engine's sign: (1,i) largest, (2,i)
// smallest; displacements in m.  The axial force is the largest magnitude
// of an enveloped case, or the signed sum (compression positive) while a
// case is superposed from unit cases; storing the case keeps its magnitude.
// axial_least is the signed least (compression positive) once a value
// was taken at the point (axial_held 1), the signed sum of a superposed
// case.
struct CurCase {
  ArrayN<float, 2, max_points> dx;
  ArrayN<float, 2, max_points> dy;
  ArrayN<float, 2, max_points> moment;
  ArrayN<float, 2, max_points> shear;
  ArrayN<float, max_points> axial;
  ArrayN<float, max_points> axial_least;
  ArrayN<int, max_points> axial_held;
};

// Envelope of several envelopes: layer 1 the extreme, layer 2 the number of
// the governing envelope (kept as a real).
// axial_least is the least over the envelopes posted (posted of them).
struct MultiEnv {
  ArrayN<float, 2, max_points, 2> moment;
  ArrayN<float, 2, max_points, 2> shear;
  ArrayN<float, max_points, 2> axial;
  ArrayN<float, 2, 5> maxima;  // (layer, CaseMax)
  ArrayN<float, max_points> axial_least;
  int posted = 0;
};

// The passes a combined design keeps: the single, external and internal
// unit (passes 1 to 3, slots 0 to 2) and, in slot 3, the external unit's
// results mirrored about the unit's centre line: a precast unit may stand
// at either end of a row, so the external unit's loads act at either end.
inline constexpr int pass_slots = 4;
inline constexpr int mirrored_external_slot = 3;

// Per-pass copies of a combined design.
struct PassStore {
  CaseGroup<case_slots> cases[pass_slots];
  MultiEnv multi_env[pass_slots];
  CaseGroup<earth_slots> earth[pass_slots];
  CaseGroup<traffic_slots> traffic[pass_slots];
  // The construction stages' sub-cases of each pass (slots as above, kept
  // on the heap: the stages' cases are the largest group): a stage's
  // envelope is formed on each pass's own cases and profiles, never on
  // cases merged over the passes, which pair one pass's earth pressure
  // with another's surcharge.  Empty until a combined run posts a pass.
  std::vector<CaseGroup<cons_slots>> cons;
};

// The actions of one point of a part (program sign, kN and kNm); the
// axial force the least with its sign, compression positive.
struct PointActions {
  float moment_min = 0, moment_max = 0;
  float shear_min = 0, shear_max = 0;
  float axial = 0;
};

// One part of the envelope formed last into local case 15: one stored
// envelope formed alone, on the results of one pass of a combined design
// (or on the results as analysed: the passes combined, or the job's one
// pass) at one fill depth (or the job's single depth).
struct ConcurrentPart {
  int pass = 0;      // 0 the results as analysed, else pass store slot + 1
  int fill = 0;      // 0 a single depth, else the fill slot (1-10)
  int envelope = 0;  // the stored envelope, 1-100
  // Point p at [p - 1]: points 1 to NN, then the legs' interior points
  // up to the last (carried_last), NN + 1 empty.
  std::vector<PointActions> at;
};

// Case 15 takes each action's extreme over the envelopes of a set, the
// passes of a combined design and the fill depths of a multiple-fill job,
// so a capacity worked from its actions may pair a shear with an axial
// force or a moment that never occur with it.  The parts keep what each
// envelope, pass and depth gives alone, so that a capacity that depends
// on the actions can be worked from actions that occur together too.
// `formed` holds only while case 15 is the envelope the parts were taken
// from.
struct ConcurrentActions {
  bool formed = false;
  std::vector<ConcurrentPart> parts;
};

// A point inside a leg member at which the results are carried as at a
// node: the leg's moment peaks between its nodes under the earth's
// pressure, where the nodes alone would read it low.  The points stand at
// the same heights on both legs (so that a point's mirror image is a
// point), take the indices after NN + 1 (so that nothing that lists,
// draws or numbers the nodes meets them) and never reach the engine: the
// listing reader evaluates them from their member's end forces, loading by
// loading.
struct InteriorPoint {
  int point = 0;      // its index in the point arrays: NN + 2 on
  int member = 0;     // the member it lies on
  int side = 0;       // 1 the left leg, 3 the right leg
  float t = 0.0f;     // fraction along the member from its start node
  float height = 0.0f;  // m above the frame's foot (node 1)
  int image = 0;      // the point at the same height on the other leg, 0 none
};

// A concentrated force the deck puts inside a leg member (a test load),
// as its card gives it to the engine: the loading it belongs to (the
// deck's order, from 1), the member, the distance along the member from
// its start node, and the force in the member's own axes (along it, and
// across it: local y, a quarter turn anticlockwise from the member's
// direction).  Under it the member's moment is no longer one cubic, so the
// reader takes the force's own share apart before it interpolates
// between the member's ends (listing_reader, `interior_actions`).
struct MemberPointForce {
  int loading = 0;
  int member = 0;
  double at = 0.0;      // m from the member's start node
  double along = 0.0;   // kN along the member (local x)
  double across = 0.0;  // kN across it (local y)
};

struct Qvdatas {
  // ---- model part ----
  int node_count = 0;
  ArrayN<float, 2, max_points> node_xy;
  int member_count = 0;
  ArrayN<int, 2, max_points> member_nodes;
  ArrayN<float, 5, max_points> member_props;
  ArrayN<int, 2, 4> side_members;
  int loading_count = 0;
  int total_cases = 0;
  ArrayN<int, max_points> node_side;
  // The interior points of the leg members, the left leg's by rising
  // height, then the right leg's; built with the coordinates (node_xy and
  // node_side hold them at their indices too), empty until then.
  std::vector<InteriorPoint> interior;
  // The concentrated forces of the deck last written on the leg members,
  // loading by loading (its test loads); rebuilt with every deck.
  std::vector<MemberPointForce> leg_point_forces;

  // ---- results part ----
  CurCase cur_case;
  CaseGroup<case_slots> cases;  // group A: the local load cases
  CaseGroup<cons_slots> cons_cases;
  CaseGroup<earth_slots> earth_cases;
  CaseGroup<traffic_slots> traffic_cases;
  MultiEnv multi_env;
  int result_node_count = 0;
  PassStore pass_store;
  // The current results are the envelope of a combined design's
  // passes (set when they are combined, cleared when an analysis starts).
  bool passes_combined = false;
  ConcurrentActions concurrent;

  // Group A (the stored cases) under the flat names the result routines
  // use: case_moment for cases.moment, case_hdefl(k) for cases.hdefl(k) ...
  ArrayN<float, 2, max_points, case_slots>& case_moment() { return cases.moment; }
  ArrayN<float, 2, max_points, case_slots>& case_shear() { return cases.shear; }
  ArrayN<float, max_points, case_slots>& case_axial() { return cases.axial; }
  float& case_hdefl(int k) { return cases.hdefl(k); }
  float& case_vdefl(int k) { return cases.vdefl(k); }
  float& case_axial_max(int k) { return cases.axial_max(k); }
  float& case_shear_max(int k) { return cases.shear_max(k); }
  float& case_moment_max(int k) { return cases.moment_max(k); }
};

// Every point the result stores carry besides the closed unit's repeat at
// NN + 1, in order: points 1 to NN, then the interior points.
template <typename F>
void for_each_carried(const Qvdatas& q, F f) {
  for (int i = 1; i <= q.result_node_count; ++i) f(i);
  for (const InteriorPoint& p : q.interior) f(p.point);
}

// The highest index the result stores carry values at besides NN + 1: the
// last interior point, NN without them.
inline int carried_last(const Qvdatas& q) {
  return q.interior.empty() ? q.result_node_count : q.interior.back().point;
}

// The interior point at index p, null where p is none (a node, NN + 1 or
// out of range).
inline const InteriorPoint* interior_point(const Qvdatas& q, int p) {
  for (const InteriorPoint& i : q.interior)
    if (i.point == p) return &i;
  return nullptr;
}

// Whether the results hold values of their own at p: a node 1 to NN or an
// interior point.
inline bool is_result_point(const Qvdatas& q, int p) {
  return (p >= 1 && p <= q.result_node_count) || interior_point(q, p) != nullptr;
}

// One record for the whole run; defined here so that the model build and the
// result reading share it without naming each other's libraries.
inline Qvdatas qvdatas;

}  // namespace vk
