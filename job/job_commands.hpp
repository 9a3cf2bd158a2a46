// The job commands the start dialog and the menu's first commands need:
// a new job from the default design data, a job file opened from the start
// dialog, and the print-colour question of the print commands.
#pragma once

#include "base/ftext.hpp"

namespace vk {

// The panel "Creating a new job" chooses the project type; its default
// design data become the work file and the job.  False (with a message)
// when the template is missing or cannot be read: the work file and the
// job are then as they were.
bool resetveskaroraw();

// Opens a job file from the start dialog: mode 2 the name given, any other
// mode the file dialog (*.ves in the job directory).  A missing file is
// said in the box "Could not find file" (mode 2 gives up, the dialog asks
// again).  The file is read first; only a file read whole becomes the work
// file, with the path opened as the job's path, and the main screen is
// drawn.  ok := 1 when a job was loaded, else 0.
void getnewveskarofilev6(int mode, Ftext<255>& name, int& ok);

// The panel "Select print colour" ("Black only" or "Colour", the choice
// remembered for the run, Colour at first): 1 for black only, 0 for colour.
int allpensblack();

}  // namespace vk
