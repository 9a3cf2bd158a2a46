// The hooks through which the lower layers call the routines of the layers
// above them (see docs/ARCHITECTURE.md, "Floors").  Every program installs
// them once at start-up, before it reads a job.
#pragma once

namespace vk {

// Reading a job: the model's numbering (setnum) and the envelope selections
// (zeroions, presetions); saving a job: the critical sections (critilocset);
// setting the analysis type (shell/): the work-file writer (baslodsave).
void install_program_hooks();

}  // namespace vk
