// The default highway job laid out in a start-in directory and read from
// its work file, for the tests that run the analysis road and the engine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/replace_file.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "shell/services.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {

class DefaultJob : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.install_data();
    file_kinds().reset();
    for (int kind = 1; kind <= 5; ++kind) std::filesystem::create_directories(kind_path(".", kind));
    ASSERT_TRUE(copyfile(kind_path("Default_Design_Data_Highway.def", kind_work), kind_path("veskaro.dat", kind_work)));
    ASSERT_TRUE(baslod(0, 0));
  }
  // A report file of the working directory, empty when there is none.
  static std::string report(const char* name) {
    std::string text;
    read_whole_file(kind_path(name, kind_work), text);
    return text;
  }
  TempDir dir_;
};

}  // namespace vk::test
