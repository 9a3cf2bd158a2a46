#include "shell/hooks.hpp"

#include <stdexcept>
#include <string>

namespace vk {
namespace {
ShellHooks g_hooks;
}

void set_shell_hooks(const ShellHooks& hooks) { g_hooks = hooks; }
const ShellHooks& shell_hooks() { return g_hooks; }

void missing_shell_hook(const char* name) {
  throw std::logic_error(std::string("the shell's hook ") + name + " was not installed (install_program_hooks)");
}

}  // namespace vk
