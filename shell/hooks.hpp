// The routines of higher floors that the shell calls because its
// routines say so (the pictures' hooks below are the second table): the work-file writer (setting the analysis type), the
// main screen's drawing (a new main background), the print-colour
// question and the input printout (the print wrappers), and the host path
// of a file of a kind (the settings files).  The program
// installs them at start-up (install_program_hooks, results/); a hook
// left empty throws std::logic_error naming it rather than leave the job
// or a printout half done.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "records/job.hpp"

namespace vk {

struct ShellHooks {
  bool (*save_job)() = nullptr;             // baslodsave
  void (*redraw_main_screen)() = nullptr;   // drawveskaro
  int (*choose_print_colour)() = nullptr;   // allpensblack: 1 black only, 0 colour
  void (*draw_input_printout)() = nullptr;  // printinput
  std::string (*kind_path)(std::string_view name, int kind) = nullptr;  // qvfiles, as a host path
  // readbmt: a stored drawing of the kind-1 directory read and plotted;
  // count := its segments' header count, headers their eight values each.
  void (*readbmt)(std::string_view name, int& count, std::vector<std::array<float, 8>>& headers) = nullptr;
};
void set_shell_hooks(const ShellHooks& hooks);
const ShellHooks& shell_hooks();

// The pictures that the job commands and the design sheets draw and that
// stand on the pictures' floor (pictures/), which reads the model,
// the results and the design sections: the unit outlines and the input
// data sheet.  install_picture_hooks() (pictures/) installs them.
struct PictureHooks {
  // The outline of a unit of the type (drawcrown, drawushape, drawbox,
  // drawlincr), size the page length of its larger overall dimension.
  void (*draw_unit_outline)(UnitType type, float size) = nullptr;
  void (*drawdata)(int listing) = nullptr;
};
void set_picture_hooks(const PictureHooks& hooks);
const PictureHooks& picture_hooks();

// The hook's routine, or std::logic_error when it was not installed.
[[noreturn]] void missing_shell_hook(const char* name);
template <class F>
F shell_hook(F hook, const char* name) {
  if (hook == nullptr) missing_shell_hook(name);
  return hook;
}

}  // namespace vk
