// The commands that move jobs between job files and the work file: a new
// job from the default design data, open (file dialog, recent-job list,
// start dialog), save and save as, and the recent-job list lastfiles.txt
// (file kind 5: one job path per 255-character line, newest first, at
// most ten).
//
// Job paths are the absolute host paths the file dialogs return.  Whether
// a chosen file is the work file, or a job already listed, is asked of the
// file itself (platform/host.hpp same_file), never of the text.  A chosen
// file is read before anything is copied: only a job read to its end
// becomes the work file, so a file that is not a job never costs the last
// one.
#pragma once

#include <string>
#include <vector>

#include "base/ftext.hpp"

namespace vk {

// The panel "Creating a new job" chooses the project type; its default
// design data become the work file and the job, with the project type
// chosen, the run date today and the default envelopes of the type.
// False (with a message naming the file) when the template is missing or
// cannot be read: the work file and the job are then as they were.
bool resetveskaroraw();

// Open: mode 1 the file dialog (*.ves in the job directory), mode 2 the
// recent-job list.  A missing or unreadable file is said and the choice
// comes again; the work file itself is not loaded again.  The job read
// becomes the work file with the path opened as its job path, and the main
// screen is drawn.  True when a job was opened.
bool getnewveskarofile(int mode);

// Opens a job file from the start dialog: mode 2 the name given, any other
// mode the file dialog.  As getnewveskarofile, except that mode 2 gives up
// (ok 0) on a file that is missing or cannot be read, and that choosing the
// work file reads it.  ok := 1 when a job was loaded, else 0.
void getnewveskarofilev6(int mode, Ftext<255>& name, int& ok);

// Save (mode 0; an untitled job asks for a name) or Save As (mode 1, the
// save dialog prefilled with the job path).  ".VES" is added to a name
// that does not end in ".VES" or ".ves" (asking before it replaces a file
// of the new name).  The work file is written with the new path and save
// date, then copied onto the job file, which then heads the recent-job
// list.  A file that cannot be written is said with its reason; the job
// path stays and Save As asks again.  True when the job was saved; a job
// saved whose recent-job list was not written (recent_list_fault) is
// saved all the same.
bool saveveskarofile(int mode);
// Why a name typed for a job file names no file, or empty when it names
// one: nothing, a folder ("." or "..", a path ending in a separator), or
// an extension without a name (".ves": a hidden file the status bar would
// show as "").
std::string names_no_job_file(std::string_view typed);

// Why the last save's recent-job list was not written, or empty: the
// list could not be read (it is left as it was, never written with the
// one job alone) or could not be written.
const std::string& recent_list_fault();

// Whether the job has changes that its job file does not hold, so that
// ending the program would leave them only in the work file: the work file
// differs from the job file (its job path line apart: a job file moved
// keeps the path it was saved under), or the job file cannot be read.  An
// untitled job has changes when it is new and never saved, or when the
// work file differs from what it held when the program took the job in
// hand (job_in_hand).  False before that: no job was loaded.
bool job_has_unsaved_changes();
// The program has its job (the start dialog loaded one): from here on
// job_has_unsaved_changes answers.
void job_in_hand();

// The recent-job list as a pop-up menu: name := the chosen path, ok := 1;
// ok := 0 when the list is missing, cannot be read (said) or nothing was
// chosen.
void get_from_list(Ftext<255>& name, int& ok);
// The recent-job list's paths, at most ten (none when it is missing or
// cannot be read).
std::vector<std::string> recent_jobs();
// Puts name at the top of the recent-job list (moving it up when listed).
// False, with a message, when the list could not be written, or exists
// but could not be read (then it is left as it was: written with the new
// entry alone it would lose the others).
bool savelist(const Ftext<255>& name);

}  // namespace vk
