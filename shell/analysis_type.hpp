// The analysis type of the job (vesint.serviceability: 0 ultimate, 1
// serviceability): its status-bar text and its setting.  The AS1597 design
// road analyses, envelopes and checks under the type set here.
#pragma once

#include <string>

namespace vk {

// "Ultimate" or "Service " (with its trailing blank), by
// vesint.serviceability.
std::string getanflag();

// vesint.serviceability := flag (0 ultimate, 1 serviceability); status
// field 5 shows getanflag(); the work file is rewritten (the shell's
// save_job hook) so that the job keeps the type.  False when the work
// file could not be written (the writer has said why); the type is set
// all the same.
bool setanalysisflag(int flag);

}  // namespace vk
