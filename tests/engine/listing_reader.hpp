// The application's way of reading the engine listing back, for the
// result-table tests.
#pragma once

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran.hpp"

namespace vk::engine {

// The application's reader: tables found by the first seven characters of
// their heading, three lines skipped, rows read as free-format records.
struct Tables {
  std::vector<std::array<double, 4>> nodes;
  std::vector<std::array<double, 9>> members;
};

inline std::vector<Tables> read_back(const std::vector<std::string>& lines, int n, int m) {
  std::string text;
  for (const auto& s : lines) text += s + "\n";
  std::istringstream in(text);
  fio::ListReader rd(in);
  auto find = [&](std::string_view tag) {
    std::string s;
    while (rd.line(s))
      if (s.substr(0, 7) == tag) {
        for (int k = 0; k < 3; ++k)
          if (!rd.line(s)) return false;
        return true;
      }
    return false;
  };
  std::vector<Tables> out;
  while (find("  NODAL")) {
    Tables t;
    for (int i = 0; i < n; ++i) {
      std::array<double, 4> v{};
      if (!rd.read({&v[0], &v[1], &v[2], &v[3]})) return out;
      t.nodes.push_back(v);
    }
    if (!find("  INTER")) return out;
    for (int j = 0; j < m; ++j) {
      std::array<double, 9> v{};
      std::vector<double*> p;
      for (double& x : v) p.push_back(&x);
      if (!rd.read(p)) return out;
      t.members.push_back(v);
    }
    out.push_back(t);
  }
  return out;
}

}  // namespace vk::engine
