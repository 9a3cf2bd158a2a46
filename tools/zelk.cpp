// zelk: run the analysis engine once in the current directory, exactly as
// the program does: PARAMS there names the deck and the listing.  Prints
// the engine's last status text; exits 0 on a normal end, otherwise with
// the engine's stop code (1 for a stop without one), and after a stop its
// last line is the stop's reason ("zelk: cannot open ...").
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/runtime/channels.hpp"
#include "engine/zelk.hpp"
#include "job/engine_hooks.hpp"
#include "job/files.hpp"
#include "platform/host.hpp"
#include "platform/ui_port.hpp"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr,
                 "usage: %s\n"
                 "Runs the engine in the current directory: PARAMS names the deck (INPUT =)\n"
                 "and the listing (OUTPUT =).  Exit status: 0 on a normal end;\n"
                 "1 a stop without a code (PARAMS in error or missing, the deck missing, the\n"
                 "directory held by another run); 2 arguments on the command line; otherwise\n"
                 "the engine's stop code.\n",
                 argv[0]);
    return 2;
  }
  vk::install_engine_hooks();
  // Without a system file the engine's files are those of the working
  // directory: not worth a word unless one of them cannot be opened.
  std::error_code ec;
  const bool no_system_file = !std::filesystem::exists(vk::host_path("VESKARO.SYS"), ec);
  vk::headless_ui().echo = !no_system_file;
  vk::file_kinds().load();
  vk::headless_ui().echo = true;
  // A window or an analysis holds its job's directory for as long as it
  // reads the listing back after its own runs: a run here meanwhile would
  // replace the deck's listing under it.
  const std::string work_dir = vk::absolute_path(vk::kind_path(".", vk::kind_work));
  const vk::DirectoryLock lock(work_dir);
  if (lock.refused()) {
    std::fprintf(stderr,
                 "zelk: a VESKARO window or analysis holds %s (its job is open there); the engine was not run "
                 "and nothing was changed\n",
                 work_dir.c_str());
    return 1;
  }
  if (!lock.held()) {
    // Not held by another, yet not taken: a run could not keep a window or
    // an analysis from starting on the job beneath it.
    std::fprintf(stderr, "zelk: %s; the engine was not run and nothing was changed\n", lock.failure().c_str());
    return 1;
  }
  // Without PARAMS the engine makes an empty one and takes its default
  // names, the deck INPUT and the listing OUTPUT.  Where no deck INPUT is
  // there either, that run could only stop on the deck: the file lacking is
  // PARAMS, and a failed run leaves no file behind that was not there.
  const std::string params = vk::kind_path("PARAMS", vk::kind_work);
  if (!std::filesystem::is_regular_file(params, ec) &&
      !std::filesystem::is_regular_file(vk::kind_path("INPUT", vk::kind_work), ec)) {
    std::fprintf(stderr,
                 "zelk: PARAMS is missing from %s: it names the deck (INPUT =) and the listing (OUTPUT =); the "
                 "engine was not run and nothing was changed\n",
                 work_dir.c_str());
    return 1;
  }
  const vk::ZelkOutcome out = vk::zelk();
  for (const std::string& l : vk::engine::console_lines()) {
    std::fprintf(stderr, "%s\n", l.c_str());
    if (no_system_file && l.rfind("OPEN ERROR", 0) == 0)
      std::fprintf(stderr, "zelk: no VESKARO.SYS here; file names are looked for in %s\n",
                   std::filesystem::current_path(ec).c_str());
  }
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
