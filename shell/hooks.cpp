#include "shell/hooks.hpp"

#include <stdexcept>
#include <string>

namespace vk {
namespace {
ShellHooks g_hooks;
PictureHooks g_pictures;
}

void set_shell_hooks(const ShellHooks& hooks) { g_hooks = hooks; }
const ShellHooks& shell_hooks() { return g_hooks; }
void set_picture_hooks(const PictureHooks& hooks) { g_pictures = hooks; }
const PictureHooks& picture_hooks() { return g_pictures; }

void missing_shell_hook(const char* name) {
  throw std::logic_error(std::string("the shell's hook ") + name +
                         " was not installed (install_program_hooks, install_picture_hooks)");
}

}  // namespace vk
