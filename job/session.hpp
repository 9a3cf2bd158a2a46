// The job's session state between commands: the analysis marked out of
// date after an input change, and the return to the main screen that every
// run command and check makes when it ends.
#pragma once

namespace vk {

// Marks the analysis out of date.
void mustanal();

// Ends a command: clears the HTML mode and the half rail impact, and
// redraws the main screen (the unit and its data sheet).
void startveskaro();

}  // namespace vk
