// The routines of higher floors that the shell calls because its
// routines say so: the work-file writer (setting the analysis type), the
// main screen's drawing (a new main background), the print-colour
// question and the input printout (the print wrappers), and the host path
// of a file of a kind (the settings files).  The program
// installs them at start-up (install_program_hooks, results/); a hook
// left empty throws std::logic_error naming it rather than leave the job
// or a printout half done.
#pragma once

#include <string>
#include <string_view>

namespace vk {

struct ShellHooks {
  bool (*save_job)() = nullptr;             // baslodsave
  void (*redraw_main_screen)() = nullptr;   // drawveskaro
  int (*choose_print_colour)() = nullptr;   // allpensblack: 1 black only, 0 colour
  void (*draw_input_printout)() = nullptr;  // printinput
  std::string (*kind_path)(std::string_view name, int kind) = nullptr;  // qvfiles, as a host path
};
void set_shell_hooks(const ShellHooks& hooks);
const ShellHooks& shell_hooks();

// The hook's routine, or std::logic_error when it was not installed.
[[noreturn]] void missing_shell_hook(const char* name);
template <class F>
F shell_hook(F hook, const char* name) {
  if (hook == nullptr) missing_shell_hook(name);
  return hook;
}

}  // namespace vk
