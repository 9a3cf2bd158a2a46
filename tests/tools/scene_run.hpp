// Runs tessel-scene as a process on a scene text written into `dir`, under
// the headless backend with no input script or call log from outside.
// VK_SCENE_BIN names the runner (vk_scene_test in CMakeLists.txt); `env`
// sets or removes more variables, as run_process does.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"

namespace vk::test {

inline Ran scene(const std::filesystem::path& dir, const std::string& text, const std::vector<std::string>& env = {}) {
  std::ofstream(dir / "s.scene") << text;
  std::vector<std::string> all{"TESSEL_SCRIPT", "TESSEL_CALL_LOG", "TESSEL_BACKEND=headless"};
  all.insert(all.end(), env.begin(), env.end());
  return run_process({VK_SCENE_BIN, "s.scene"}, dir, all);
}

}  // namespace vk::test
