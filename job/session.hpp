// The job's session state between commands: the analysis marked out of
// date after an input change, and the return to the main screen that every
// command and check makes when it ends.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// Marks the analysis out of date.
void mustanal();

// Ends a command: clears the HTML mode, redraws the main screen
// (drawveskaro) and clears the half rail impact.
void startveskaro();

// The run date of the job identification lines: today's date (and
// blanks), as every redraw of the main screen sets it before a command
// runs; the report headers and the summary report show it.
void set_run_date();

// The main screen, dated today (set_run_date): the status bar and caption
// name the job (its file name without directory and extension, its
// project title), then the unit by its type at size 5.6 beside the full
// data sheet (long listing) or at 8.0 beside the short one.
void drawveskaro();

// The unit at 5.6 and the full data sheet on the page of an open print
// job, without starting or ending a picture.
void printinput();

// The job's file name as the status bar shows it: the part after the last
// backslash (or slash), up to the last full stop after it.
std::string job_file_base(std::string_view job_path);

}  // namespace vk
