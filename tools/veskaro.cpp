// veskaro: the windowed program, in the current directory (its start-in
// directory).  On a display when DISPLAY is set, else headless (README).
#include <cstdio>
#include <string>

#include "tools/ts_main.hpp"

namespace {

constexpr const char* usage_text =
    "usage: veskaro [--help]\n"
    "  The windowed program, run in its start-in directory (one laid out by\n"
    "  \"veskaro-road --setup DIR\").  With DISPLAY set its main window opens on\n"
    "  that display; without one it runs headless on the input script that\n"
    "  TESSEL_SCRIPT names (see the README).  Until the window's commands exist,\n"
    "  \"veskaro-road DIR\" gives the results headless.\n"
    "Exit status: 0 the main window was closed; 1 it could not be made; 2 a bad\n"
    "command line, or the display could not be opened; 3 the input script ran\n"
    "out (or none was given) while the program waited for input.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("%s", usage_text);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "veskaro: unknown argument %s\n%s", argv[1], usage_text);
    return 2;
  }
  return vk::shell::ts_main();
}
