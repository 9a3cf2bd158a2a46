// The member groups of the unit (top slab, legs, base slab) and the design
// sections they hold: which part of the unit the design checks cover, and
// design sections placed afresh when the model of the unit changes shape.
#pragma once

#include <string>
#include <vector>

namespace vk {

// One member group on the numbering of the model: its name as a sentence
// takes it ("the top slab") and its nodes in order.  A corner node, which
// two groups share, belongs to neither: a section there checks the joint,
// not the member.
struct MemberGroup {
  std::string name;
  bool slab = false;
  std::vector<int> nodes;
};

// The groups of the job's unit on the numbering in vesnum: the left leg,
// the top slab, the right leg, and the base slab where the model has one.
std::vector<MemberGroup> member_groups();

// The members whose start the frame model releases in moment, in the
// deck's order: the pin-jointed box's slab at both its ends, the U's
// drop-on slab resting on the legs' free ends, and the crown's legs
// standing on a base slab (the left leg at its foot, the base at the
// right foot).  Empty for a unit without pinned joints.
std::vector<int> moment_released_members();

// Whether the joint at `node` is pinned: a member released in moment
// starts there, so no moment and no bar passes through it.
bool pinned_joint(int node);

// The groups that hold no design section (vesint.design_section), in the
// order above; empty when every group holds one.
std::vector<std::string> groups_without_design_section();

// "the base slab has no design section", "the left leg and the base slab
// have no design section"; empty when every group holds one.
std::string groups_without_design_section_text();

// A unit with a base slab modelled on fewer than fine_base_nodes base
// nodes, whose moments may then come out low: "the base slab is modelled
// too coarsely (5 nodes along the base, 17 needed; set them in the Section
// dialog, "Number of nodes along base")"; empty otherwise.
std::string coarse_base_text();

// What the design checks leave unshown, joined by "; ": the groups without
// a design section and a base too coarse; empty when there is neither.
std::string design_not_shown_text();

// The design sections of the job placed afresh for the unit as it now
// stands (the model numbered and its geometry built): every earlier mark
// and its bars cleared, a design section at each critical location the
// model gives and at the midspan of each slab, each with the starting
// reinforcement (both faces).  The nodes marked, in order; empty, with
// nothing changed, when the model cannot be numbered.
std::vector<int> place_design_sections_afresh();

}  // namespace vk
