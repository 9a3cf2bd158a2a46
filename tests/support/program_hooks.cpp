// Every test program that reads or saves a job installs the program's
// hooks at start-up, as the program itself does.
#include "results/program_hooks.hpp"
#include "pictures/hooks.hpp"

namespace {
const bool installed = [] {
  vk::install_program_hooks();
  vk::install_picture_hooks();
  return true;
}();
}  // namespace
