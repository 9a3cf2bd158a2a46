// The start dialog: how a run begins (a new job, the last job, a job file,
// one of the four jobs saved last, the About box, or leaving).
#pragma once

#include <array>

#include "base/ftext.hpp"

namespace vk {

// The first four lines of lastfiles.txt (job directory), blank where the
// file is missing or shorter.
void get_from_list4(std::array<Ftext<255>, 4>& names);

// The dialog once: choice 1 OK (name: the highlighted recent job), 2 the
// logo, 4 new job, 5 reload the last job, 6 open a job file, 7 exit, 8
// About; any other value when it was closed without a button.
void v6splash(int& choice, Ftext<255>& name);

// Shows the dialog until a job is loaded (run_state 1, the main screen
// drawn) or the user leaves (run_state 0, nothing drawn).  Escape and the
// close box leave as Exit does; the logo, OK on a blank entry and a load
// that failed show the dialog again.
void dialog_test(int& run_state);

}  // namespace vk
