// Fuzz driver: the engine on a deck.  Each input is the deck VESKTEMP.ZEL
// of one in-process run of vk::zelk in a fresh working directory.  A run
// may end normally or stop; it may not crash, hang, or stop without a
// reason a person can act on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/clock.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/services.hpp"
#include "engine/zelk.hpp"
#include "platform/ui_port.hpp"
#include "tests/support/temp_dir.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    vk::headless_ui().echo = false;
    vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 9, 30, 0}; });
    return true;
  }();
  (void)quiet;
  vk::headless_ui().log.clear();
  vk::engine::clear_console_lines();
  vk::test::TempDir dir;
  dir.write_system_file();
  dir.write("kind4/PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
  dir.write("kind4/VESKTEMP.ZEL", std::string(reinterpret_cast<const char*>(data), size));
  const vk::ZelkOutcome out = vk::zelk();
  if (!out.normal && out.reason.empty()) {
    std::fprintf(stderr, "deck fuzz: a stop without a reason: %s\n", out.stop_text.c_str());
    std::abort();
  }
  return 0;
}
