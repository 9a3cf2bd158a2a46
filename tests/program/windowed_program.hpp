// The windowed program as a user starts it: `veskaro` in a start-in
// directory of the installation with the highway job as the work file
// (what `veskaro-road --setup` lays out), under the headless backend,
// driven by an input script.  VK_VESKARO_BIN names the program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {

// pdftotext (poppler-utils) as PATH finds it; "" after a failure when it
// is not installed.
inline std::string pdftotext_tool() {
  std::string tool;
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
  for (std::string d; std::getline(path, d, ':');)
    if (tool.empty() && std::filesystem::exists(std::filesystem::path(d) / "pdftotext"))
      tool = (std::filesystem::path(d) / "pdftotext").string();
  EXPECT_FALSE(tool.empty()) << "pdftotext (poppler-utils) is not installed";
  return tool;
}

// The text of a PDF as pdftotext reads it, laid out as on its pages, or
// with -bbox each word with its box.
inline std::string pdf_text(const std::filesystem::path& pdf, const char* mode = "-layout") {
  const std::string tool = pdftotext_tool();
  if (tool.empty()) return {};
  const Ran r = run_process({tool, mode, pdf.string(), "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// The value of attribute `name` ("name=\"value\"") of the element that
// starts at `at` (a word or page of pdftotext -bbox).
inline std::string attribute(const std::string& text, std::size_t at, const std::string& name) {
  const std::size_t end = text.find('>', at);
  const std::size_t key = text.find(" " + name + "=\"", at);
  if (key == std::string::npos || key > end) return "";
  const std::size_t from = key + name.size() + 3;
  return text.substr(from, text.find('"', from) - from);
}

class WindowedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.install_data();
    std::filesystem::create_directories(dir.path() / "jobs");
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  }
  // The script's steps, one a line; the drawing calls are left in `calls`.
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
  // A text drawn on a window while the script ran.
  bool drew(const std::string& text) const { return calls.find("\"" + text) != std::string::npos; }

  TempDir dir;
  std::string calls;
};

}  // namespace vk::test
