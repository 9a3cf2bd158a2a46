// Where the frame model's nodes lie (the node counts along each side), the
// top slab's shear support, and the tools reached from there: the critical
// shear locations, the choice of design sections and the list of distances
// between nodes.
#pragma once

namespace vk {

// "Section locations": the three node counts (1 to 100), the three tool
// buttons and the top slab shear support location.  A changed node count
// saves the job and ends the dialog (a pressed tool is then not acted on);
// otherwise a tool runs and the dialog comes back, and OK saves.  Counts
// whose model would have more nodes than the job records hold are refused;
// accepted ones renumber the model, and the design sections are placed
// afresh, with a notice (sections_follow_shape).
// Cancel reads the work file back.
void getsection();

// nodecoord.txt (file kind 3): for each node of the frame model the
// distance to the next node and to the shear support face of its member
// (mm), under two heading lines repeated after every 14 node lines;
// shown in the window "Node Data" until OK is pressed.
void displaycoords();

// The help text on horizontal pressures (horizhel.hlp, file kind 1) in the
// window "Horizontal pressures" until OK is pressed; the profile windows'
// Help buttons.
void horizhelp();

}  // namespace vk
