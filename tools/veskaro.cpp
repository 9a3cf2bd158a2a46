// veskaro: the windowed program, in the current directory (its start-in
// directory).  On a display when DISPLAY is set, else headless (README).
#include <string>

#include "shell/program/ts_main.hpp"

int main(int argc, char** argv) {
  // The command line as one text, as the entry receives it.
  std::string line;
  for (int k = 1; k < argc; ++k) line += (k > 1 ? " " : "") + std::string(argv[k]);
  return vk::WinMain(line);
}
