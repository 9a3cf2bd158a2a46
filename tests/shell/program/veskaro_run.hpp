// `veskaro` run as a user runs it: in a start-in directory of an
// installation with the highway job as the work file (what `veskaro-road
// --setup` lays out), under the headless backend, driven by an input
// script, judged by its exit status, the files it leaves, what it drew
// (the call log) and its screenshots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {

class VeskaroRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.install_data();
    std::filesystem::create_directories(dir.path() / "jobs");
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  }
  Ran run(const std::vector<std::string>& script, const std::vector<std::string>& args = {}) {
    std::string text;
    for (const std::string& s : script) text += s + "\n";
    dir.write("script.txt", text);
    std::vector<std::string> argv{VK_VESKARO_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    const Ran r = run_process(argv, dir.path(),
                              {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CALL_LOG=calls.log",
                               "TESSEL_SCREEN", "TESSEL_CLOCK", "TESSEL_PRINT_DIR", "DISPLAY"});
    calls = dir.read("calls.log");
    return r;
  }
  bool drew(const std::string& text) const { return calls.find("\"" + text) != std::string::npos; }
  // The width of a screenshot the script took (PNG header).
  int shot_width(const std::string& file) const {
    const std::string png = dir.read(file);
    if (png.size() < 24) return 0;
    int w = 0;
    for (int k = 16; k < 20; ++k) w = w * 256 + static_cast<unsigned char>(png[static_cast<std::size_t>(k)]);
    return w;
  }

  TempDir dir;
  std::string calls;
};

}  // namespace vk::test
