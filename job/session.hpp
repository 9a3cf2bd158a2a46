// The job's session state between commands: the analysis marked out of
// date after a change, the main screen that every command and dialog
// returns to, the unit drawn alone or on a printed page, and the job
// identification's starting lines.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// Marks the analysis out of date (must analyse, state 0).
void mustanal();

// The envelope in memory (the results' local case 15) against the job:
// results_formed says it was just formed from the job as it stands;
// results_current is false until then and again after any mustanal, so
// that a command that writes the envelope out can refuse results the job
// has changed under (a fill, a dimension, another job opened).
void results_formed();
bool results_current();

// Ends a command: clears the HTML mode, redraws the main screen
// (drawveskaro) and clears the half rail impact.
void startveskaro();

// The run date of the job identification lines: today's date (and
// blanks), as every redraw of the main screen sets it before a command
// runs; the report headers and the summary report show it.
void set_run_date();

// The main screen, dated today (set_run_date), with "kN m" the units line:
// the status bar and caption name the job (job_file_base of its path, its
// trimmed project title, the version); then the unit by its type at size
// 5.6 beside the full data sheet (long listing) or at 8.0 beside the short
// one, as the main window's new picture.
void drawveskaro();

// The status bar's job field back to the job's trimmed project title (and
// the analysis type beside it), as the main screen shows it: an engine run
// that ended normally leaves no progress text of its own behind.
void show_job_status();

// The unit alone at 8.0 as the main window's picture (no data sheet).
void fullscreenveskaro();

// The unit at 5.6 and the full data sheet on the page of an open print
// job, without starting or ending a picture.
void printinput();

// The identification lines 1-6 of a fresh job: placeholders for title,
// job and designer, today's date and two blank comments.
void resetjobident();

// The job's path as the user reads it (captions, printed "File :" lines):
// an untitled job's eight-underscore marker is left out, so the template's
// "________Untitled" reads "Untitled".
std::string_view shown_job_path(std::string_view job_path);

// The job's file name as the status bar shows it: the part of its shown
// path after the last backslash or slash, up to the last full stop after it.
std::string job_file_base(std::string_view job_path);

// True for an untitled job: its path begins with eight underscores.
bool untitled_job(std::string_view job_path);

// The analysis roads that gave up (a job refused by its checks, a model,
// deck or engine run that failed) since the program started: a window
// command during which the count grew did not do what it was asked, and
// leaves the work file as it found it.
void note_road_failed();
long road_failures();

}  // namespace vk
