// How a fuzz driver ends on a failed assertion: it says what failed, keeps
// the input in <driver>-failure.txt in the directory the driver was started
// in (the drivers work in a temporary one) and aborts, as a crash would.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vk::fuzz {

inline const std::filesystem::path kStartDirectory = std::filesystem::current_path();

// The input being run; set at the start of each run.
inline std::string_view& current_input() {
  static std::string_view input;
  return input;
}

[[noreturn]] inline void fail(const char* driver, std::string_view what, const std::string& detail = "") {
  const std::filesystem::path kept = kStartDirectory / (std::string(driver) + "-failure.txt");
  std::ofstream(kept, std::ios::binary) << current_input();
  std::fprintf(stderr, "%s fuzz: %.*s%s%s (input kept in %s)\n", driver, static_cast<int>(what.size()), what.data(),
               detail.empty() ? "" : ": ", detail.c_str(), kept.c_str());
  std::abort();
}

}  // namespace vk::fuzz
