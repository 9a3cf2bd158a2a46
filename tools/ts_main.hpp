// The windowed program's start: installs the program's port and command
// routine, opens the main window and runs the message loop; the result is
// the program's exit code.
#pragma once

namespace vk::shell {

int ts_main();

}  // namespace vk::shell
