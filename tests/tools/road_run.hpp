#pragma once

// What the tests of veskaro-road as a process share: the road run with its
// arguments, how often a text stands in its output, and a stored envelope
// of the work file set.  The including
// test target defines VK_ROAD_BIN, the program's path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"

namespace vk::test {

inline Ran road(const std::vector<std::string>& args) {
  std::vector<std::string> argv{VK_ROAD_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv);
}

inline int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The stored envelope 20 of the work file (a spare slot of both default
// jobs) := the given cases and factors.
inline void store_envelope(const std::filesystem::path& work, const std::map<int, float>& cases) {
  std::istringstream in(slurp(work));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto head = std::find(lines.begin(), lines.end(), " Stored envelopes (x100)");
  ASSERT_NE(head, lines.end());
  const std::size_t at = static_cast<std::size_t>(head - lines.begin()) + 1 + 19 * 7;  // slot 20
  lines[at] = "Test envelope";
  const int from[] = {1, 14, 27}, to[] = {13, 26, 30};
  for (int g = 0; g < 3; ++g) {
    std::string flags, factors;
    for (int k = from[g]; k <= to[g]; ++k) {
      const auto c = cases.find(k);
      flags += c == cases.end() ? " 0" : " 1";
      char buf[16];
      std::snprintf(buf, sizeof buf, " %7.3f", c == cases.end() ? 0.0 : static_cast<double>(c->second));
      factors += buf;
    }
    lines[at + 1 + static_cast<std::size_t>(g)] = flags;
    lines[at + 4 + static_cast<std::size_t>(g)] = factors;
  }
  std::ofstream out(work, std::ios::binary);
  for (const std::string& l : lines) out << l << '\n';
}

}  // namespace vk::test
