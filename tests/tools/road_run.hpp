#pragma once

// What the tests of veskaro-road as a process share: the road run with its
// arguments, how often a text stands in its output, and a stored envelope
// of the work file set.  The including
// test target defines VK_ROAD_BIN, the program's path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {

inline Ran road(const std::vector<std::string>& args) {
  std::vector<std::string> argv{VK_ROAD_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_process(argv);
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A job laid out from a default job in a directory of its own, its values
// set by label: a quoted label-and-value line takes the value after its
// comma, a bare label line the line after it.
struct LabelledJob {
  TempDir tmp;
  std::filesystem::path dir = tmp.path() / "job";
  LabelledJob(const char* type, const std::map<std::string, std::string>& values) {
    EXPECT_EQ(road({"--setup", dir.string(), type}).status, 0);
    set(values);
  }
  void set(const std::map<std::string, std::string>& values) const {
    std::vector<std::string> lines = lines_of(work());
    for (const auto& [label, value] : values) {
      bool found = false;
      for (std::size_t i = 0; i + 1 < lines.size() && !found; ++i) {
        const std::size_t at = lines[i].find(label);
        if (at == std::string::npos) continue;
        const std::size_t comma = lines[i].find("\", ", at);
        if (comma != std::string::npos) lines[i] = lines[i].substr(0, comma + 3) + value;
        else lines[i + 1] = " " + value;
        found = true;
      }
      EXPECT_TRUE(found) << label;
    }
    write(lines);
  }
  std::string work() const { return slurp(dir / "veskaro.dat"); }
  void write(const std::vector<std::string>& lines) const {
    std::ofstream out(dir / "veskaro.dat", std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
  }
  Ran run(std::vector<std::string> args) const {
    args.insert(args.begin(), dir.string());
    return road(args);
  }
};

inline int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The stored envelope in `slot` of the work file (20, 90: spare slots of
// both default jobs, an ultimate and a service one) := the given cases and
// factors, under `name`.
inline void store_envelope(const std::filesystem::path& work, const std::map<int, float>& cases, int slot = 20,
                           const std::string& name = "Test envelope") {
  std::istringstream in(slurp(work));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto head = std::find(lines.begin(), lines.end(), " Stored envelopes (x100)");
  ASSERT_NE(head, lines.end());
  const std::size_t at = static_cast<std::size_t>(head - lines.begin()) + 1 + static_cast<std::size_t>(slot - 1) * 7;
  ASSERT_LT(at + 6, lines.size());
  lines[at] = name;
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

// Section n's block of a design report, up to the next section.
inline std::string block(const std::string& report, int section) {
  const std::string head = "\n Section " + std::to_string(section) + "\n";
  const std::size_t b = report.find(head);
  if (b == std::string::npos) return {};
  const std::size_t e = report.find("\n Section ", b + head.size());
  return report.substr(b + head.size(), e == std::string::npos ? std::string::npos : e - b - head.size());
}

// Every number after `label` in a text, in order.
inline std::vector<double> all_after(const std::string& text, const std::string& label) {
  std::vector<double> out;
  for (std::size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1))
    out.push_back(std::strtod(text.c_str() + at + label.size(), nullptr));
  return out;
}

}  // namespace vk::test
