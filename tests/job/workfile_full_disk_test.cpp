// A work file saved onto a full disk: the save fails with the system's
// reason and the work file on the disk is left exactly as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "job/workfile.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(WorkFileFullDisk, ASaveThatDoesNotFitLeavesTheWorkFileAndSaysWhy) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  ASSERT_TRUE(baslod(0, 0));
  const std::string before = dir.read("veskaro.dat");
  ASSERT_GT(before.size(), 200u);
  bool saved = true;
  {
    test::FileSizeLimit limit(100);
    saved = baslodsave();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(dir.read("veskaro.dat"), before);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "veskaro.dat.new"));
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find(std::strerror(EFBIG)), std::string::npos) << ui.errors()[0];
  // With room again the same save goes through.
  EXPECT_TRUE(baslodsave());
}

}  // namespace
}  // namespace vk
