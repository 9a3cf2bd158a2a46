// zelk: run the analysis engine once in the current directory, exactly as
// the program does: PARAMS there names the deck and the listing.  Prints
// the engine's last status text; exits 0 on a normal end, otherwise with
// the engine's stop code (1 for a stop without one), and after a stop its
// last line is the stop's reason ("zelk: cannot open ...").
#include <cstdio>
#include <string>

#include "engine/runtime/channels.hpp"
#include "engine/zelk.hpp"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr,
                 "usage: %s\n"
                 "Runs the engine in the current directory: PARAMS names the deck (INPUT =)\n"
                 "and the listing (OUTPUT =).  Exit status 0 on a normal end, else the stop code.\n",
                 argv[0]);
    return 2;
  }
  const vk::ZelkOutcome out = vk::zelk();
  for (const std::string& l : vk::engine::console_lines()) std::fprintf(stderr, "%s\n", l.c_str());
  std::printf("%s\n", out.status.c_str());
  if (!out.normal) {
    if (out.stop_code != 0)
      std::fprintf(stderr, "STOP %04d %s\n", out.stop_code, out.stop_text.c_str());
    else
      std::fprintf(stderr, "STOP %s\n", out.stop_text.c_str());
    // Last, the one line to act on.
    std::fprintf(stderr, "zelk: %s\n", out.reason.c_str());
  }
  return out.exit_code();
}
