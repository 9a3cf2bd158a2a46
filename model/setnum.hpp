// Node numbering of the frame model (record vesnum).
#pragma once

#include <string>

#include "records/job.hpp"

namespace vk {

// Numbers the model of the job's unit: vesint.total_nodes, vesnum (all but
// the sway flag) and getpre.slab_span.  Writes unit_type back unchanged.
// Node counts the arrays cannot hold are refused with a message (false),
// leaving the previous numbering in place.
bool setnum(int& unit_type);

// The cross offset of a leg's centre line (side 1 the left leg, 3 the
// right) at a side distance, as the numbering gives its nodes (a tapered
// leg or a haunch moves the centre line across); false, offset untouched,
// for units whose legs have none.
bool leg_offset(int side, float distance, float& offset);

// side_dist(i) = side_dist(i - 1) + step for i = first..last.
void putlen(float step, int first, int last);
void putlent(float step, int first, int last);

// The number of nodes the numbering would give the job's unit (its type,
// U-unit variant, node counts and fillets as the records hold them),
// numbering nothing.
long long numbered_node_total();

// Empty when the job's node and layer counts fit the model's arrays,
// otherwise the message that refuses them.
std::string model_limits_problem();

// Empty when the unit's fillets and haunches leave every member a straight
// length between them, otherwise the message that refuses the job, naming
// the dimensions as their dialog does.  Numbered regardless, the nodes
// between two fillets taller or wider than the member would run back over
// each other (a leg folded below its foot, a slab back towards its left
// end) and the frame analysed would be no unit at all; a leg haunch
// reaching below the foot of the leg would be cut short where it starts.
// The width test applies where the numbering places the fillets' ends: a
// crown's or box's top slab whose fillets are at least as wide as the
// span drops them, a base's never does.
std::string unit_shape_problem();

// The base slab stands on one spring per base node over its tributary
// length, so few base nodes lump the subgrade: on 5 a unit's corner
// moments come out up to 13 % low, its legs' 18 % and its base fillet
// ends' 28 %.  From this many nodes along the base the corner, leg, top
// slab and base moments (fillet ends, critical sections, midspan) of boxes
// 1.2 x 1.2 to 4.2 x 4.2 m and of U units lie within 2 % of a base of 65
// nodes (the README's table); new jobs and a unit changed to one with a
// base slab start at it, and a design on fewer is not shown to pass.
inline constexpr int fine_base_nodes = 17;

// The unit stands on a base slab of its own (a box, a U unit, a crown on a
// base slab), whose node count is vesint.nodes_base.
constexpr bool has_base_slab(UnitType t) { return t == UnitType::u || t == UnitType::box; }

// Largest node count of a model: the closing repeat of node 1 and the
// per-node job arrays (200) must still hold n + 1.
inline constexpr int max_model_nodes = 199;
// Construction fill steps are carried in seven earth and twelve traffic
// profiles, so at most five layers (six steps).
inline constexpr int max_construction_layers = 5;

}  // namespace vk
