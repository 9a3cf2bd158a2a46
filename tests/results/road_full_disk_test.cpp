// The analysis road on a full disk: the engine's listing cannot be written,
// the road stops with the engine's own reason (not only a count check of a
// short listing), and the work file is left as it was; a directory that
// cannot be locked is not run in at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "results/road.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(RoadFullDisk, AListingThatDoesNotFitStopsTheRoadWithTheReason) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  const std::string work = dir.read("veskaro.dat");
  ASSERT_TRUE(baslod(0, 0));
  bool ok = true;
  {
    test::FileSizeLimit limit(200000);  // the deck fits, the listing does not
    ok = analysis_road(program_road_steps());
  }
  EXPECT_FALSE(ok);
  ASSERT_FALSE(ui.errors().empty());
  const std::string e = ui.errors().front();
  EXPECT_NE(e.find("WRITE ERROR ON VESKTEMP.OUT: " + std::string(std::strerror(EFBIG))), std::string::npos) << e;
  EXPECT_EQ(dir.read("veskaro.dat"), work);
}

// A directory the road cannot lock (its open for the lock meets EACCES) is
// never run in without it: the road is refused before it writes anything.
TEST(RoadFullDisk, ADirectoryThatCannotBeLockedIsNotAnalysed) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.install_data();
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  ASSERT_TRUE(baslod(0, 0));
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) names.push_back(e.path().string());
    return names;
  };
  const std::vector<std::string> before = files();
  fail_directory_lock_opens(EACCES);
  const bool ok = analysis_road(program_road_steps());
  fail_directory_lock_opens(0);
  EXPECT_FALSE(ok);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("cannot be opened for its lock (Permission denied); this one was not started"),
            std::string::npos)
      << ui.errors()[0];
  EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace vk
