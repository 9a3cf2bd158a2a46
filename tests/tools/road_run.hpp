#pragma once

// What the tests of veskaro-road as a process share: the road run with its
// arguments, and how often a text stands in its output.  The including
// test target defines VK_ROAD_BIN, the program's path.

#include <cstddef>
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

}  // namespace vk::test
