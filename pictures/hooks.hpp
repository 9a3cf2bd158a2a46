// The pictures' routines that the floors below call by name through the
// shell's picture hooks (shell/hooks.hpp).
#pragma once

namespace vk {

// Installs the unit outlines and the input data sheet as the shell's
// picture hooks.  Every program installs them at start-up, with
// install_program_hooks().
void install_picture_hooks();

}  // namespace vk
