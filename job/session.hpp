// The job's session state between commands: the analysis marked out of
// date after an input change, and the return to the main screen that every
// run command and check makes when it ends.
#pragma once

namespace vk {

// Marks the analysis out of date.
void mustanal();

// The run date of the job identification lines: today's date (and
// blanks), as every redraw of the main screen sets it before a command
// runs; the report headers and the summary report show it.
void set_run_date();

// Ends a command: clears the HTML mode and the half rail impact, and
// redraws the main screen (the unit and its data sheet).
void startveskaro();

}  // namespace vk
