// The envelope defaults files: a whole set of 100 stored envelopes per
// project type, kept in the working directory.
#pragma once

#include <ostream>

namespace vk {

// "envelopes_highway.def" for project type 0, "envelopes_railway.def"
// otherwise.
const char* envelope_defaults_file(int rail_flag);

// The stored envelopes as the defaults file holds them: a header line, then
// per envelope its name (80 characters), its 30 flags (13, 13 and 4 to a
// line, each a blank and a digit) and its 30 factors (the same with F7.3).
void write_envelope_defaults(std::ostream& out);

// The defaults file of the job's project type:
//   5 open it into the 100 stored envelopes, after the question "Overwrite
//     current settings" (No preselected); a missing file is an error
//     message;
//   6 save the 100 envelopes to it, after the question "Overwrite current
//     defaults" when it exists (No preselected);
//   7 open it silently when it exists (a new job); a damaged file is a
//     fault of the installation, said once per command
//     (shell/messages.hpp faultmessage), so the command reports a failure.
// A file is taken only when all 100 envelopes were read: a damaged one is
// reported with its line and changes nothing.  A slot named "Spare" gets
// all flags and factors 0.  The envelopes read are not written to the work
// file here.  True when the envelopes were read or the file written.
bool enveldefault(int mode);

}  // namespace vk
