// A working directory for one engine test: a temporary start-in directory
// with a system file (the engine's files go to kind4/ and kind3/), a
// scripted UI, a fixed engine clock, and helpers for PARAMS, the deck and
// the listing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/clock.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/zelk.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {

class EngineDir : public ::testing::Test {
 protected:
  EngineDir() {
    dir.write_system_file();
    vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 9, 30, 5}; });
    engine::clear_console_lines();
  }
  ~EngineDir() override {
    engine::close_all_channels();
    vk::set_clock({});
  }

  void params(const std::string& text) const { dir.write("kind4/PARAMS", text); }
  void deck(const std::string& text, const std::string& name = "VESKTEMP.ZEL") const {
    dir.write("kind4/" + name, text);
  }
  std::string listing(const std::string& name = "VESKTEMP.OUT") const { return dir.read("kind4/" + name); }
  bool work_file_exists(const std::string& name) const {
    return std::filesystem::exists(dir.path() / "kind4" / name);
  }
  // A run whose PARAMS names the usual deck and listing.
  ZelkOutcome run_with(const std::string& extra_params = "") const {
    params("INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n" + extra_params);
    return zelk();
  }
  // Did the run show this status text (after the time stamp)?
  static bool showed(std::string_view text) {
    for (const std::string& r : engine::remark_history())
      if (r.size() >= 18 && r.compare(18, text.size(), text) == 0) return true;
    return false;
  }

  TempDir dir;
  ScriptedUi ui;
};

}  // namespace vk::test
