// Runs tessel-scene as a process on a scene text written into `dir`, under
// the headless backend with no input script or call log from outside.
// VK_SCENE_BIN names the runner (vk_scene_test in CMakeLists.txt).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/process.hpp"

namespace vk::test {

inline Ran scene(const std::filesystem::path& dir, const std::string& text) {
  std::ofstream(dir / "s.scene") << text;
  return run_process({VK_SCENE_BIN, "s.scene"}, dir, {"TESSEL_SCRIPT", "TESSEL_CALL_LOG", "TESSEL_BACKEND=headless"});
}

}  // namespace vk::test
