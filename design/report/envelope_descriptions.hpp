// The envelope descriptions file "envelope-descriptions.txt": the job's
// load cases, its stored envelopes and the envelopes each design check
// takes, written in the working directory and then printed or saved under
// a name the user chooses.
#pragma once

#include <ostream>

namespace vk {

// The file's lines; `saved` gives the header of the saved copy (a title
// and labels padded to 18 columns), otherwise the header for printing.
void write_envelope_descriptions(std::ostream& out, bool saved);

// 1 print: the file is written, then printed after the printer dialogs;
// 2 save a copy: the file is written, then the save dialog ("*.txt", in the
// user's job directory, proposing the name chosen last in this run, at
// first "envelope-descriptions.txt") and the copy onto the name chosen.
// False when the file could not be written (after a message).
bool envdescout(int mode);

}  // namespace vk
