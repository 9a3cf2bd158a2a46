// Whether the design sections cover every shear of the envelope: the shear
// check sees only its sections, the critical ones about an effective depth
// from the support faces and the midspans, while between them the capacity
// can fall faster than the shear (a capacity that takes the section's
// moment falls as the moment grows towards midspan), so a node beyond the
// critical section can carry more shear than its bars allow while every
// section passes.
//
// Per member group (each leg, the top slab, the base slab) with design
// sections, every node at the member's own thickness or within its fillets
// and haunches (nodes_to_check, design/moment_cover.hpp: on a tapered leg,
// its own thickness is its straight line from foot to top), and every
// interior point of a leg between them (points_to_check: the leg's sagging
// peaks between its nodes), that is no design section and lies at least as
// far from its nearer support face (gettosupportface) as the group's
// nearest critical shear section (or, in a group that has none, an
// effective depth) is worked as the shear check works a section: V* and
// the actions that act with it from case k, the capacity by the check's
// own routine (getallowshear, shear_depth, concrete_shear_capacity) with
// the bars that may lie at the node (bars_at_node, design/moment_cover.hpp:
// those of the nearest sections either side, or of the section at its
// mirror image) put there in turn, the weakest kept, since which of them
// runs through is not known.
// Nodes nearer the support than the critical section are left, as the
// shear check leaves them.  The fatigue check of concrete shear asks the
// same of its own limit (ShearLimit::fatigue): the permitted fatigue shear
// its sheet works (fatistressoo) from the same vuc, depth and bars.  A node whose mirror image is a design section
// is checked there when that section's own check comes as near its
// capacity (under a load on one side the node's actions may rest on
// another face or carry less compression); an interior point's image is
// an interior point, never a section, so none is excused so.  Over that capacity
// the design is not shown to pass; within it nothing is said.
#pragma once

#include <string>
#include <vector>

namespace vk {

// What a node's shear is set against: the shear check's capacity phi vuc
// w dv, or the fatigue check's permitted fatigue shear 0.54 vuc c1 dv w.
enum class ShearLimit { capacity, fatigue };

struct UncoveredShear {
  std::string group;   // "the top slab"
  int node = 0;        // where the shear stands: a node or a leg's interior point (point_place)
  float shear = 0;     // V*, kN
  float capacity = 0;  // the weakest capacity the bars that may lie at the node give there, kN
  ShearLimit limit = ShearLimit::capacity;
  bool exceeds() const;
};

// The shears of result case k over what the group's sections' bars give
// at their node, under shear code `code` (AS3600 factors `beta_option`),
// with the job's bars as they stand: per group the node of the largest
// excess (V* less the capacity), in the order of the groups.  Groups
// without a design section are left to the rule that names them.
std::vector<UncoveredShear> uncovered_shears(int k, int code, int beta_option,
                                             ShearLimit limit = ShearLimit::capacity);

// "the top slab's shear, 175.6 kN at node 17, lies at no design section and
// exceeds the 152.3 kN its sections' bars give there: the design is not
// shown to pass; add a design section at node 17 (Section > Select
// sections for design)"; at a leg's interior point its place and what puts
// a section there (point_place, section_advice: "..., 41.2 kN at 0.500 m up
// the left leg (between node 2 at 0.139 m and node 3 at 0.675 m), lies ...:
// the design is not shown to pass; add a node there through more nodes
// along the legs ..."); against the fatigue limit "the top slab's fatigue
// shear, 121.0 kN at node 15, lies at no design section and exceeds the
// permitted fatigue shear of 116.1 kN its sections' bars give there: ...".
std::string uncovered_shear_line(const UncoveredShear& u);

}  // namespace vk
