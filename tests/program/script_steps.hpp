// Input-script steps of the windowed program's tests: a dialog field typed
// over, and scripts joined.
#pragma once

#include <string>
#include <vector>

namespace vk::test {

using Script = std::vector<std::string>;

// A field typed over: clicked, its text selected from the end to the
// start, typed.
inline Script field(int id, const std::string& text) {
  return {"click_item " + std::to_string(id), "key end", "key shift+home", "type " + text};
}

inline Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace vk::test
