// "Fill, installation and trench data": the fill over the unit and its
// properties, Ko (with a button that derives it from the friction angle),
// the construction layers, the controls of a multiple-fill-depth run and
// the installation with its ground type, as a position panel of 40 items.
#pragma once

namespace vk {

// The Fill command.  OK stores every answer, saves the job and marks the
// analysis out of date; Cancel (or closing) reads the work file back, so
// nothing of this dialog stays, a Ko made with the button included.
void getfill();

}  // namespace vk
