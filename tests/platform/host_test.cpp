#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "base/replace_file.hpp"
#include "platform/host.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

TEST(CopyFile, ReportsFailureAndReplacesTarget) {
  test::TempDir dir;
  dir.write("a.txt", "new");
  dir.write("b.txt", "old and longer");
  std::string why;
  EXPECT_TRUE(copy_file_checked("a.txt", "b.txt", &why));
  EXPECT_EQ(dir.read("b.txt"), "new");
  EXPECT_FALSE(copy_file_checked("missing.txt", "c.txt", &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(copy_file_checked("a.txt", "no/such/dir/c.txt", &why));
}

TEST(Spawn, RefusesWhatCannotStart) {
  std::string why;
  EXPECT_FALSE(spawn_detached({"/no/such/program"}, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(spawn_detached({}, &why));
  EXPECT_FALSE(is_executable_file("/etc/hostname-not-here"));
  EXPECT_TRUE(is_executable_file("/bin/sh"));
}

namespace fs = std::filesystem;

// Saves that were stopped left a side file at every side name of the work
// file, one of them a link to a file elsewhere.  Without the directory
// lock none is touched (another save may be writing one); the first save
// under the lock removes them all, the link itself and not the file it
// names, and then writes.  Held again later, a new one is removed too.
// The lock is taken or said not to be: a directory that cannot be opened
// for it (an injected EACCES; one that does not exist) is neither held nor
// refused as held by another, and says why; a directory this process holds
// already shares the hold whatever an open would meet.
TEST(DirectoryLock, ADirectoryThatCannotBeOpenedIsNotLockedAndSaysWhy) {
  test::TempDir dir;
  {
    const DirectoryLock free(dir.path().string());
    EXPECT_TRUE(free.held());
    EXPECT_TRUE(free.failure().empty());
  }
  fail_directory_lock_opens(EACCES);
  {
    const DirectoryLock denied(dir.path().string());
    EXPECT_FALSE(denied.held());
    EXPECT_FALSE(denied.refused());
    EXPECT_EQ(denied.failure(),
              "the directory " + dir.path().string() + " cannot be opened for its lock (Permission denied)");
  }
  fail_directory_lock_opens(0);
  const DirectoryLock missing((dir.path() / "missing").string());
  EXPECT_FALSE(missing.held());
  EXPECT_NE(missing.failure().find("(No such file or directory)"), std::string::npos) << missing.failure();
  const DirectoryLock outer(dir.path().string());
  ASSERT_TRUE(outer.held());
  fail_directory_lock_opens(EIO);
  const DirectoryLock inner(dir.path().string());
  fail_directory_lock_opens(0);
  EXPECT_TRUE(inner.held());
}

TEST(DirectoryLock, SideFilesLeftByStoppedSavesAreRemovedUnderIt) {
  test::TempDir dir;
  dir.write("work/veskaro.dat", "the job\n");
  dir.write("elsewhere/precious", "not to be touched\n");
  const std::string target = (dir.path() / "work" / "veskaro.dat").string();
  const fs::path precious = dir.path() / "elsewhere" / "precious";
  const auto plant = [&] {
    for (int k = 0; k < side_file_names; ++k) {
      if (k == 42) fs::create_symlink(precious, side_file_name(target, k));
      else dir.write("work/" + fs::path(side_file_name(target, k)).filename().string(), "half a save");
    }
  };
  plant();
  EXPECT_FALSE(replace_file(target, std::string_view("unlocked\n")).written);
  EXPECT_TRUE(fs::is_symlink(side_file_name(target, 42)));
  EXPECT_TRUE(fs::exists(side_file_name(target, 99)));
  {
    const DirectoryLock lock((dir.path() / "work").string());
    ASSERT_FALSE(lock.refused());
    const Replaced r = replace_file(target, std::string_view("saved\n"));
    ASSERT_TRUE(r.written) << r.reason;
    EXPECT_EQ(dir.read("work/veskaro.dat"), "saved\n");
    for (int k = 0; k < side_file_names; ++k)
      EXPECT_FALSE(fs::exists(fs::symlink_status(side_file_name(target, k)))) << k;
    EXPECT_EQ(dir.read("elsewhere/precious"), "not to be touched\n");
  }
  // A side name that cannot be removed (a directory) is named.
  fs::create_directory(side_file_name(target, 7));
  dir.write("work/veskaro.dat.new", "half a save");
  {
    const DirectoryLock lock((dir.path() / "work").string());
    const Replaced r = replace_file(target, std::string_view("again\n"));
    EXPECT_FALSE(r.written);
    EXPECT_NE(r.reason.find(side_file_name(target, 7) + " left by an earlier save that was stopped cannot be removed"),
              std::string::npos)
        << r.reason;
    EXPECT_EQ(dir.read("work/veskaro.dat"), "saved\n");
  }
}

// The job directory lies outside the held one: the side files that
// stopped saves left there (a job file's and the recent-job list's, every
// side name taken) are removed by the first save of each while the
// program holds its own directory, and none is touched without the hold.
TEST(DirectoryLock, SideFilesInTheJobDirectoryAreRemovedUnderIt) {
  test::TempDir dir;
  dir.write("work/veskaro.dat", "the job\n");
  dir.write("jobs/unitA.ves", "the old job\n");
  const std::string job = (dir.path() / "jobs" / "unitA.ves").string();
  const std::string list = (dir.path() / "jobs" / "lastfiles.txt").string();
  for (const std::string& target : {job, list})
    for (int k = 0; k < side_file_names; ++k)
      dir.write("jobs/" + fs::path(side_file_name(target, k)).filename().string(), "half a save");
  EXPECT_FALSE(replace_file(job, std::string_view("unlocked\n")).written);
  EXPECT_EQ(dir.read("jobs/unitA.ves"), "the old job\n");
  {
    const DirectoryLock lock((dir.path() / "work").string());
    ASSERT_FALSE(lock.refused());
    for (const std::string& target : {job, list}) {
      const Replaced r = replace_file(target, std::string_view("saved\n"));
      ASSERT_TRUE(r.written) << r.reason;
      for (int k = 0; k < side_file_names; ++k) EXPECT_FALSE(fs::exists(side_file_name(target, k))) << k;
    }
  }
  EXPECT_EQ(dir.read("jobs/unitA.ves"), "saved\n");
  std::size_t left = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "jobs")) ++left;
  EXPECT_EQ(left, 2u);  // the job file and the list
}

}  // namespace
}  // namespace vk
