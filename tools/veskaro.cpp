// veskaro: the windowed program, in the current directory (its start-in
// directory).  On a display when DISPLAY is set, else headless (README).
#include <cstdio>
#include <string>

#include "program/ts_main.hpp"

namespace {

constexpr const char* usage_text =
    "usage: veskaro [--help]\n"
    "  The windowed program, run in its start-in directory (one laid out by\n"
    "  \"veskaro-road --setup DIR\"): its main window, the start dialog and the\n"
    "  menu.  With DISPLAY set it opens on that display; without one it runs\n"
    "  headless on the input script that TESSEL_SCRIPT names (see the README).\n"
    "  \"veskaro-road DIR\" gives the same analysis, envelopes, design checks\n"
    "  and reports without the window.\n"
    "Exit status: 0 the program was ended (File > Exit, the close box, Exit on\n"
    "the start dialog); 1 the job is open in another VESKARO (a window or\n"
    "veskaro-road holds its working directory) or that directory cannot be\n"
    "locked, and nothing was opened; 2 the display could not be opened;\n"
    "3 headless, the input script ran out (or none was given) while the\n"
    "program waited for input.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("%s", usage_text);
    return 0;
  }
  // The command line as one text, as the entry receives it.
  std::string line;
  for (int k = 1; k < argc; ++k) {
    if (k > 1) line += ' ';
    line += argv[k];
  }
  return vk::WinMain(line);
}
