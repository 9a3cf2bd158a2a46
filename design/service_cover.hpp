// Whether the design sections cover every service moment of the
// serviceability checks that work a cracked section under a moment: crack
// width, reinforcement stress, the fatigue steel and concrete stresses and
// crack control's steel stress.  The sheets work their sections only, and
// the service moment at a node between them can load the bars more than at
// any section (a top slab's fillet end hogs two and more times as much as
// the critical section beside it), while the bending check's moments at no
// design section are set against the ultimate capacity alone, which the
// service limits may undercut.
//
// Per member group (each leg, the top slab, the base slab) with design
// sections, every node at the member's own thickness or within its fillets
// and haunches (nodes_to_check, design/moment_cover.hpp) that is no design
// section is worked as the sheet works a section, on each face that the
// service envelope loads (the inside face under its largest sagging
// moment, the outside face under its largest hogging one): the value of
// its cracked section on the depth and cover there, with the bars that
// may lie at the node (bars_at_node: those of the sections either side,
// within a fillet the corner's and the fillet end's, which of them runs
// through not being known) put there in turn, the
// worst kept (the largest against its limit).  A node whose value stands
// no further against its limit than that of one of the group's sections
// at the member's own thickness, worked with its own bars, is checked
// there (that section passing, so would the node; failing, it is named);
// a smaller moment on weaker bars is not.  A node whose mirror image is a
// design section standing as far against its limit with its own moment
// and axial tension is checked there (as large a moment is not enough:
// under a load on one side the node may carry a tension the section does
// not).  The sheet's own rule fails it: crack width and reinforcement
// stress at or over the job's limit, the fatigue stresses over the
// permitted range or value, crack control's stress over the limit of the
// bars put there (on the node's thickness and their spacing).  Crack
// control's bar area and spacing do not move with the moment: at the
// member's own thickness they are the sections' own.
#pragma once

#include <string>
#include <vector>

#include "design/bar_choice.hpp"

namespace vk {

// What a sheet sets against its limit.
enum ServiceValue : int {
  crack_width_value = 1,       // mm, against the job's limit
  steel_stress_value = 2,      // MPa, against the job's limit
  fatigue_steel_value = 3,     // MPa, against the permitted stress range
  fatigue_concrete_value = 4,  // MPa, against the permitted concrete stress
  crack_control_value = 5,     // MPa, against the bars' AS3600 stress limit
};

struct UncoveredService {
  std::string group;   // "the top slab"
  int node = 0;        // where the moment stands
  int face = 0;        // outside_face or inside_face
  int kind = 1;        // a ServiceValue
  float moment = 0;    // the face's service moment, kNm, signed
  float value = 0;     // its crack width or steel stress with the worst of the bars that may lie there
  int section = 0;     // the design section whose bars give it
  float limit = 0;     // the limit it is held to (crack control: of those bars there)
  bool exceeds() const;  // the sheet's rule: at or over the limit (kinds 1, 2), over it (3-5)
};

// The nodes, and the legs' points between nodes, of result case k (the
// envelope the check formed) whose value
// of `kind` fails with their group's sections' bars: per group the node
// and face of the largest value against its limit, in the order of the
// groups.  Groups without a design section are left to the rule that
// names them; a face no section of the group holds bars on is left to the
// sections' own rows, which fail.  Crack width and steel stress take the
// job's limits; the fatigue values take `limit` (the permitted range or
// concrete stress the sheet holds them to); crack control the limit of
// each section's bars at the node.
std::vector<UncoveredService> uncovered_service(int k, int kind);
std::vector<UncoveredService> uncovered_service(int k, int kind, float limit);

// The nodes section `section`'s bars reach (nodes_bars_reach) that case k
// loads on that face, each with its thickness, cover and moment there: what
// an automatic design of the section's bars must carry too.
std::vector<ReachedNode> nodes_reached(int section, int k);

// "the top slab's steel stress on the outside face, 165.3 MPa at node 9
// under -17.2 kNm, lies at no design section and is at or over the limit
// 140.0 MPa with the bars of section 10: the design is not shown to pass;
// add a design section at node 9 (Section > Select sections for design)";
// the fatigue values "exceed the permitted range" or "value", crack
// control's "exceeds the limit".
std::string uncovered_service_line(const UncoveredService& u);

}  // namespace vk
