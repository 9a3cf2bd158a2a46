// The unit's overall dimensions and member thicknesses.
#pragma once

namespace vk {

// "Veskaro unit dimensions": height, width and length (m), the leg, slab,
// fillet and haunch thicknesses (mm), the rows and prompts by unit type.
// Once accepted: a length changed by more than 0.1 m from the one the
// dialog opened with scales every main-bar count by the ratio (after the
// warning box); leg_thickness follows the bottom leg thickness; a member
// thicker than when the dialog opened brings up dimensionchanged; then the
// analysis is marked out of date if an answer changed, and the job saved.
// Fillets put in or taken out renumber the model: the design sections are
// then placed afresh, with a notice (sections_follow_shape).
// Cancel reads the work file back.
void getgeometry();

// "Dimension change notification": a thicker member may need fewer bars;
// "Re-set main reinforcement" opens inputbardiam with reset 1.
void dimensionchanged();

}  // namespace vk
