// Whether the design sections cover every moment of the envelope: a
// member's largest sagging or hogging moment may stand at a node that is
// no design section (the base slab's midspan of a box whose sections were
// chosen for another shape, the foot of a crown's leg between two
// sections).  The checks see only their sections, so a design could pass
// them all while the member carries more elsewhere.
//
// Per member group (each leg, the top slab, the base slab) and per sign,
// the moments at the group's nodes that are no design section (at the
// member's own thickness and within its fillets and haunches) are set
// against those of that sign at the
// group's design sections that stand at the member's own thickness (a
// section within a fillet or haunch carries more moment on more depth, and
// shows nothing of the member beyond it).  Each moment is taken over the
// factored capacity that the bars lying where it stands give on the depth
// there (its use of it): a section's own bars, those of the section at a
// node's mirror image, or at a node between sections the weaker of the
// bars either side, since which of them runs through is not known.  A node is checked by a section whose moment
// uses as much (the section passing, so does the node): a larger moment
// at a section with stronger bars, or on more depth, checks nothing at a
// node whose bars are weaker.  On a member of one thickness and one set
// of bars the uses compare as the moments do; on a tapered leg a smaller
// moment on a thinner depth may use more.  The node of the most use that
// no section checks is set against its capacity: over it the design is
// not shown to pass; within it the moment is covered and only said.  A
// node within a fillet stands on more depth than the sections beside it,
// but its moment can grow faster towards the corner than its depth (a long
// shallow fillet), and its bars can be the weaker of two sets.
//
// The neutral-axis depth ratio ku of a face rests on its bars and depth
// alone: at a node with the bars of a section on a depth no less than the
// section's it lies no deeper than the section's row shows.  What the rows
// do not show (a thinner node of a tapered leg, bars of a section whose
// own face is not in bending there) is named at the node.
#pragma once

#include <string>
#include <vector>

namespace vk {

struct MemberGroup;

// Whether the group is a leg that tapers: a crown's or a U's leg whose
// width at the foot differs from its width at the top less the haunch.
bool member_tapers(const MemberGroup& g);

// The group's nodes at the member's own thickness: every member end there
// as thin as the thinnest member end of the group (a fillet or haunch
// thickens the ends within it; the node where it ends is at the member's
// thickness on both sides).  On a tapered leg, every member end there on the
// leg's own straight line between its foot and its top (to 0.05 %), the
// nodes within the fillet and the haunch standing off it.
std::vector<int> nodes_at_own_thickness(const MemberGroup& g);

// The nodes of group g that the rules for values at no design section
// work: every node of the group that a member has, at the member's own
// thickness and within its fillets and haunches, in order along the group.
// A corner belongs to no group: its moment stands on the joint, whose
// depth the frame's centre lines do not give, and only a section there
// checks it.
std::vector<int> nodes_to_check(const MemberGroup& g);

// nodes_to_check with the legs' interior points (records/qvdatas.hpp)
// between them, in order along the group: the points the bending check's
// rule for moments at no design section reads.  An interior point is no
// design section; its depth is its member's there (getdepth), its cover the
// leg's, its bars those a node between the same sections takes
// (bars_at_node), its mirror image the interior point at its height on the
// other leg.
std::vector<int> points_to_check(const MemberGroup& g);

// Where a finding stands, in words: "node 4", or for a leg's interior
// point "0.500 m up the left leg (between node 2 at 0.139 m and node 3 at
// 0.675 m)", heights above the frame's foot.
std::string point_place(int point);
// What puts a design section where a finding stands: at a node, "add a
// design section at node 4 (Section > Select sections for design)"; between
// a leg's nodes, a node there first.
std::string section_advice(int point);

// The group, with design sections, that holds the image of a leg's point
// between its nodes (the point at its height on the other leg); null for
// a node, or where the image lies in no such group; else one of `groups`.
const MemberGroup* image_group(int point, const std::vector<MemberGroup>& groups);

// The node at the mirror image of `node` about the unit's centre line (the
// middle of the nodes' extent across), 0 when no node stands there within
// a millimetre; of a leg's interior point, the interior point at its height
// on the other leg (0 when none).
int mirror_node(int node);

// The group's nodes that are design sections, in the group's order.
std::vector<int> design_sections_of(const MemberGroup& g);

// The design sections whose bars on `face` may lie at `node` of group g:
// a section's own; a node whose mirror image is a section, that
// section's (a symmetric unit is often given its sections on one side
// only); any other node, those of the nearest such nodes either side of
// it along the group, its corners included, that hold bars on the face
// (which of them runs through is not known, so a rule takes the weaker),
// or beyond the last that one's: within a fillet, the corner's section
// and the section at or beyond the fillet's end.  No bar runs across a
// pinned joint (pinned_joint, model/design_groups.hpp): a section there
// stands on the leg, and a slab beside it takes none of its bars.  Empty
// when there are none.
std::vector<int> bars_at_node(int node, const MemberGroup& g, int face);

// The nodes that are no design section (nodes_to_check: at their member's
// own thickness and within fillets and haunches), and the legs' points
// between their nodes (points_to_check), whose bars
// on `face` (bars_at_node) include section `section`'s,
// every design section counted as holding bars there (an automatic design
// gives each face bars, so a node takes the nearest sections either side
// however the design runs through them): the nodes its bars must carry
// besides itself.  Across every group, since a node takes the bars of a
// section at its mirror image wherever that stands.
std::vector<int> nodes_bars_reach(int section, int face);

struct UncoveredMoment {
  std::string group;      // "the base slab"
  int node = 0;           // where the moment stands (point_place puts it in words)
  bool sagging = true;    // inside face in tension (positive moment)
  float moment = 0;       // kNm, signed
  int section = 0;        // the group's design section at the member's own thickness whose moment of
                          // that sign uses most of its capacity; 0 when none of its sections is at
                          // that thickness
  float checked = 0;      // its moment, kNm, signed
  float capacity = 0;     // factored capacity of that face at the node with the bars that lie there, kNm
  // A line of the node's neutral axis rather than its moment: `ku` with the
  // bars of `section` on the node's depth, over ku_limit.
  bool neutral_axis = false;
  float ku = 0;
  bool exceeds() const;   // |moment| over the capacity; ku over its limit
};

// The moments of result case k (the envelope the bending check formed),
// at nodes and at the legs' points between nodes (points_to_check), that
// no own-thickness design section of their group and sign checks (nor,
// for a point between a leg's nodes, of the other leg's, through its
// image), one per group and sign at most, in the order of the groups; with
// the job's bars as they stand.  Groups without a design section are left
// to the rule that names them.
std::vector<UncoveredMoment> uncovered_moments(int k);

// The faces at no design section (nodes and the legs' points between
// them) whose neutral-axis depth ratio, with a
// set of the bars that lie there (bars_at_node) on the node's depth, is
// over ku_limit where no section's row holds it: per group and face the
// largest, as entries with `neutral_axis` set.  Result case k gives which
// faces are in bending.
std::vector<UncoveredMoment> uncovered_neutral_axes(int k);

// "the base slab's largest sagging moment, +78.9 kNm at node 31, lies at no
// design section (largest checked +24.0 at section 33) and exceeds the
// 49.1 kNm its sections' bars give there: the design is not shown to pass;
// add a design section at node 31 (Section > Select sections for design)",
// or for a covered one "..., lies at no design section (largest checked
// ...) and is covered by the 47.0 kNm its sections' bars give there"; where
// the group's sections hold no bars on that face, "... and its sections
// hold no bars on the inside face: the design is not shown to pass; ...";
// of a neutral axis "the left leg's neutral axis on the outside face at
// node 4, ku 0.452 under -60.1 kNm with the bars of section 2, lies at no
// design section and exceeds the limit 0.40 of a section without
// compression steel: the design is not shown to pass; add a design section
// at node 4 (Section > Select sections for design)".
std::string uncovered_moment_line(const UncoveredMoment& u);

}  // namespace vk
