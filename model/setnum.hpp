// Node numbering of the frame model (record vesnum).
#pragma once

#include <string>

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

// Largest node count of a model: the closing repeat of node 1 and the
// per-node job arrays (200) must still hold n + 1.
inline constexpr int max_model_nodes = 199;
// Construction fill steps are carried in seven earth and twelve traffic
// profiles, so at most five layers (six steps).
inline constexpr int max_construction_layers = 5;

}  // namespace vk
