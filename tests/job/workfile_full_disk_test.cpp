// A work file saved onto a full disk: the save fails with the system's
// reason and the work file on the disk is left exactly as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "job/workfile.hpp"
#include "records/job.hpp"
#include "shell/messages.hpp"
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

// Every check of a design run saves the job: a work file that cannot take
// the save (a full disk, a value its line cannot hold) is said once per
// command, naming the file by its whole path, and again in the next.
TEST(WorkFileFullDisk, ASaveThatFailsIsSaidOncePerCommand) {
  struct Case {
    const char* what;
    bool full_disk;
    const char* said;
  };
  const Case cases[] = {
      {"full disk", true, "the work file could not be written"},
      {"a flag that is no digit", false, "the flag of load case 1 in stored envelope 1 is 12, not a single digit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.install_data();
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    ASSERT_TRUE(baslod(0, 0));
    const std::string before = dir.read("veskaro.dat");
    if (!c.full_disk) vesint.envelope_case_flag(1, 1) = 12;
    begin_command();
    {
      test::FileSizeLimit limit(c.full_disk ? 100 : RLIM_INFINITY);
      for (int save = 0; save < 3; ++save) EXPECT_FALSE(baslodsave());
    }
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find(c.said), std::string::npos) << ui.errors()[0];
    EXPECT_NE(ui.errors()[0].find((dir.path() / "veskaro.dat").string()), std::string::npos) << ui.errors()[0];
    EXPECT_EQ(command_faults().size(), 1u);
    // The next command says it again.
    begin_command();
    {
      test::FileSizeLimit limit(c.full_disk ? 100 : RLIM_INFINITY);
      EXPECT_FALSE(baslodsave());
    }
    EXPECT_EQ(ui.errors().size(), 2u);
    EXPECT_EQ(dir.read("veskaro.dat"), before);
  }
}

}  // namespace
}  // namespace vk
