// The hooks through which the lower layers call the routines of the layers
// above them (see docs/ARCHITECTURE.md, "Floors").  Every program installs
// them once at start-up, before it reads a job.
#pragma once

namespace vk {

// Reading a job: the model's numbering (setnum), the automatic critical
// locations (critilocset) and the envelope selections (zeroions,
// presetions); saving a job: the critical locations (critilocset).
// The shell (shell/hooks.hpp): the work-file writer (baslodsave, setting
// the analysis type), the main screen (drawveskaro, a new background), the
// print colour (allpensblack) and the input printout (printinput) of the
// print wrappers, the file kinds (kind_path, the settings files) and the
// stored drawings (readbmt, read_bmt).  The engine (engine/runtime/
// host_hooks.hpp): its files, status line and trace (install_engine_hooks).
void install_program_hooks();

}  // namespace vk
