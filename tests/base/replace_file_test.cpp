// The one file writer: the target changes only when the whole new file is
// on the disk; any failure leaves it as it was, says why, and leaves no
// file beside it.
#include "base/replace_file.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace fs = std::filesystem;

// No side file of the target is left.
bool no_side_files(const std::string& target) {
  for (int k = 0; k < side_file_names; ++k)
    if (fs::symlink_status(side_file_name(target, k)).type() != fs::file_type::not_found) return false;
  return true;
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class ReplaceFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string target = (dir.path() / "veskaro.dat").string();
  void SetUp() override { dir.write("veskaro.dat", "the good file\n"); }
  void expect_untouched() {
    EXPECT_EQ(slurp(target), "the good file\n");
    EXPECT_TRUE(no_side_files(target));
  }
};

TEST_F(ReplaceFile, WholeContentsAndStreamedContentsReplaceTheTarget) {
  ASSERT_TRUE(replace_file(target, std::string_view("one\ntwo\n")));
  EXPECT_EQ(slurp(target), "one\ntwo\n");
  // More than the writer's buffer, streamed.
  const std::string big(200000, 'x');
  ASSERT_TRUE(replace_file(target, [&](std::ostream& out) {
    out << big << '\n';
    return true;
  }));
  EXPECT_EQ(slurp(target), big + "\n");
  EXPECT_FALSE(std::filesystem::exists(target + ".new"));
}

TEST_F(ReplaceFile, AFullDiskLeavesTheTargetAndGivesTheSystemsReason) {
  Replaced r;
  {
    test::FileSizeLimit limit(1000);
    r = replace_file(target, std::string(5000, 'y'));
  }
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.in_place);
  EXPECT_EQ(r.reason, std::strerror(EFBIG));
  expect_untouched();
}

// A user's file renamed into place has its folder flushed after the
// rename (a scratch file does not); a flush that fails is reported, never
// taken as a save done.
TEST_F(ReplaceFile, TheFolderIsFlushedAfterTheRename) {
  const int before = directory_syncs();
  ASSERT_TRUE(replace_file(target, std::string_view("one\n")));
  EXPECT_EQ(directory_syncs(), before + 1);
  ASSERT_TRUE(replace_file(target, std::string_view("two\n"), Durability::scratch));
  EXPECT_EQ(directory_syncs(), before + 1);
  fail_directory_syncs(EIO);
  const Replaced r = replace_file(target, std::string_view("three\n"));
  fail_directory_syncs(0);
  EXPECT_FALSE(r.written);
  EXPECT_NE(r.reason.find(std::strerror(EIO)), std::string::npos) << r.reason;
  EXPECT_NE(r.reason.find("folder could not be flushed"), std::string::npos) << r.reason;
  // The rename was done: the file holds the new contents, and says so.
  EXPECT_TRUE(r.in_place);
  EXPECT_EQ(slurp(target), "three\n");
  EXPECT_TRUE(no_side_files(target));
  EXPECT_EQ(directory_syncs(), before + 1);
  // A folder that cannot be opened for its flush cannot be flushed
  // either: the same failure, never a save done.
  fail_directory_opens(EIO);
  const Replaced unopened = replace_file(target, std::string_view("four\n"));
  fail_directory_opens(0);
  EXPECT_FALSE(unopened.written);
  EXPECT_TRUE(unopened.in_place);
  EXPECT_NE(unopened.reason.find("its folder could not be flushed to the disk (" + std::string(std::strerror(EIO)) + ")"),
            std::string::npos)
      << unopened.reason;
  EXPECT_EQ(directory_syncs(), before + 1);
}

TEST_F(ReplaceFile, AComposerThatGivesUpOrThrowsReplacesNothing) {
  const Replaced r = replace_file(target, [](std::ostream& out) {
    out << "half";
    return false;
  });
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(r.reason.empty());
  expect_untouched();
  EXPECT_THROW(replace_file(target,
                            [](std::ostream& out) -> bool {
                              out << "half";
                              throw std::runtime_error("stop");
                            }),
               std::runtime_error);
  expect_untouched();
}

TEST_F(ReplaceFile, ATargetThatCannotBeReplacedStaysAsItWas) {
  // A directory in the way of the rename: the system's reason comes back.
  std::filesystem::create_directory(dir.path() / "dir");
  std::filesystem::create_directory(dir.path() / "dir" / "inside");
  const std::string d = (dir.path() / "dir").string();
  const Replaced r = replace_file(d, std::string_view("text"));
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.reason.empty());
  EXPECT_TRUE(std::filesystem::is_directory(d));
  EXPECT_TRUE(no_side_files(d));
  // A missing folder: nothing can be made beside the target.
  const Replaced m = replace_file((dir.path() / "no" / "file").string(), std::string_view("text"));
  EXPECT_FALSE(m.written);
  EXPECT_EQ(m.reason, std::strerror(ENOENT));
}

// A link planted at a side name is never written through: with links at
// every side name the target is refused and the files they name are
// untouched; with one name free the target is replaced there and stays a
// file of its own.
TEST_F(ReplaceFile, ALinkAtASideNameIsNeverFollowed) {
  dir.write("precious", "not to be touched\n");
  const std::string precious = (dir.path() / "precious").string();
  const std::string through = (dir.path() / "made through a link").string();
  for (int k = 0; k < side_file_names; ++k)
    fs::create_symlink(k % 2 == 0 ? precious : through, side_file_name(target, k));  // odd: dangling
  const Replaced r = replace_file(target, std::string_view("new\n"));
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.reason, std::strerror(EEXIST));
  EXPECT_EQ(slurp(target), "the good file\n");
  EXPECT_EQ(slurp(precious), "not to be touched\n");
  EXPECT_FALSE(fs::exists(through));
  for (int k = 0; k < side_file_names; ++k) EXPECT_TRUE(fs::is_symlink(side_file_name(target, k))) << k;

  // One name freed, far down the list.
  fs::remove(side_file_name(target, 57));
  ASSERT_TRUE(replace_file(target, std::string_view("new\n")));
  EXPECT_EQ(slurp(target), "new\n");
  EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular);
  EXPECT_EQ(slurp(precious), "not to be touched\n");
  EXPECT_FALSE(fs::exists(through));
  EXPECT_FALSE(fs::exists(fs::symlink_status(side_file_name(target, 57))));
}

// The new file has the mode of the file it replaces; a new target has the
// usual one (0666 less the umask).
TEST_F(ReplaceFile, TheTargetKeepsItsMode) {
  const mode_t umask_was = ::umask(027);
  for (const mode_t mode : {0600, 0640, 0644, 0660, 0444, 0700}) {
    ::chmod(target.c_str(), mode);
    ASSERT_TRUE(replace_file(target, std::string_view("kept mode\n"))) << std::oct << mode;
    EXPECT_EQ(mode_of(target), mode) << std::oct << mode;
    EXPECT_EQ(slurp(target), "kept mode\n");
  }
  const std::string fresh = (dir.path() / "fresh.csv").string();
  ASSERT_TRUE(replace_file(fresh, std::string_view("new\n")));
  EXPECT_EQ(mode_of(fresh), 0640u);
  ::umask(umask_was);
}

// A target that is a symbolic link: the file it names is replaced (through
// a chain of links, relative or absolute), the links stay links.  A link
// that names no file yet makes it; a loop of links is refused.
TEST_F(ReplaceFile, ATargetThatIsALinkIsWrittenThrough) {
  dir.write("jobs/real.dat", "old\n");
  const std::string real = (dir.path() / "jobs" / "real.dat").string();
  ::chmod(real.c_str(), 0600);
  const std::string first = (dir.path() / "first").string();
  const std::string second = (dir.path() / "second").string();
  fs::create_symlink("jobs/real.dat", second);  // relative to its folder
  fs::create_symlink(second, first);            // absolute
  ASSERT_TRUE(replace_file(first, std::string_view("through\n")));
  EXPECT_TRUE(fs::is_symlink(first));
  EXPECT_TRUE(fs::is_symlink(second));
  EXPECT_EQ(slurp(real), "through\n");
  EXPECT_EQ(mode_of(real), 0600u);
  EXPECT_TRUE(no_side_files(first));
  EXPECT_TRUE(no_side_files(real));

  const std::string dangling = (dir.path() / "dangling").string();
  fs::create_symlink("jobs/later.dat", dangling);
  ASSERT_TRUE(replace_file(dangling, std::string_view("made\n")));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(slurp((dir.path() / "jobs" / "later.dat").string()), "made\n");

  const std::string loop = (dir.path() / "loop").string();
  fs::create_symlink("loop", loop);
  const Replaced r = replace_file(loop, std::string_view("never\n"));
  EXPECT_FALSE(r.written);
  EXPECT_EQ(r.reason, std::strerror(ELOOP));
  EXPECT_TRUE(fs::is_symlink(loop));
  EXPECT_TRUE(no_side_files(loop));
}

// What a user who is not the superuser may not write is refused with the
// system's reason: a read-only file, a file in a folder they may not
// write.  A file of mode 0600 they own is replaced and keeps its mode.  The
// cases run in a child process as that user (the tests may run as root:
// the child then becomes "nobody").
TEST_F(ReplaceFile, WhatTheUserMayNotWriteIsRefused) {
  const bool root = ::geteuid() == 0;
  const uid_t user = root ? 65534 : ::geteuid();
  const gid_t group = root ? 65534 : ::getegid();
  ::chmod(dir.path().c_str(), 0755);
  const fs::path own = dir.path() / "own";
  const fs::path locked = dir.path() / "locked";
  dir.write("own/work.dat", "work\n");
  dir.write("own/readonly.dat", "read only\n");
  dir.write("locked/job.dat", "job\n");
  const std::string work = (own / "work.dat").string(), readonly = (own / "readonly.dat").string(),
                    job = (locked / "job.dat").string();
  ::chmod(work.c_str(), 0600);
  ::chmod(readonly.c_str(), 0444);
  ::chmod(job.c_str(), 0666);
  ::chmod(own.c_str(), 0755);
  ::chmod(locked.c_str(), 0555);  // root's (or, not root, the owner's without w)
  struct Unlock {
    std::string path;
    ~Unlock() { ::chmod(path.c_str(), 0755); }  // so that the directory can go
  } unlock{locked.string()};
  if (root) {
    for (const std::string& p : {own.string(), work, readonly, job}) ASSERT_EQ(::chown(p.c_str(), user, group), 0) << p;
  }

  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string said;
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)) {
      said = "cannot become the user\n";
    } else if (const int probe = ::open(readonly.c_str(), O_WRONLY); probe >= 0) {
      ::close(probe);
      said = "privileged\n";  // rights beyond the file's mode: nothing to show
    } else {
      for (const std::string& p : {work, readonly, job}) {
        const Replaced r = replace_file(p, std::string_view("replaced\n"));
        said += (r.written ? "written|" : "refused|") + r.reason + "\n";
      }
    }
    const ssize_t put = ::write(pipe_fds[1], said.data(), said.size());
    ::_exit(put == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  std::string said;
  char block[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], block, sizeof block)) > 0;) said.append(block, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_NE(said, "cannot become the user\n");
  if (said == "privileged\n") GTEST_SKIP() << "this user may write a read-only file";
  const std::string denied = std::strerror(EACCES);
  EXPECT_EQ(said, "written|\nrefused|" + denied + "\nrefused|" + denied + "\n");
  EXPECT_EQ(slurp(work), "replaced\n");
  EXPECT_EQ(mode_of(work), 0600u);
  EXPECT_EQ(slurp(readonly), "read only\n");
  EXPECT_EQ(mode_of(readonly), 0444u);
  EXPECT_EQ(slurp(job), "job\n");
  for (const std::string& p : {work, readonly, job}) EXPECT_TRUE(no_side_files(p)) << p;
}

// The one-call reader gives what the stream reader gives, whatever the
// file's size and line ends.
TEST(ReadWholeFile, GivesTheBytesTheStreamReaderGives) {
  test::TempDir dir;
  std::string large;
  for (int k = 0; large.size() < 3000000; ++k) large += "  " + std::to_string(k) + "  1.2345E+01\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short", "one line\n"},
      {"crlf", "line one\r\nline two\r\n"},
      {"unterminated", "no end of line"},
      {"nul bytes", std::string("a\0b\0", 4)},
      {"one buffer exactly", std::string(65536, 'z')},
      {"large", large},
  };
  for (const auto& c : cases) {
    const std::string path = (dir.path() / c.name).string();
    dir.write(c.name, c.bytes);
    std::string text = "left over";
    ASSERT_TRUE(read_whole_file(path, text)) << c.name;
    EXPECT_EQ(text, slurp(path)) << c.name;
    EXPECT_EQ(text, c.bytes) << c.name;
  }
}

TEST(ReadWholeFile, AFileThatCannotBeReadLeavesTheTextAsItWas) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "a directory");
  for (const char* name : {"missing", "a directory"}) {
    std::string text = "kept";
    EXPECT_FALSE(read_whole_file((dir.path() / name).string(), text)) << name;
    EXPECT_EQ(text, "kept") << name;
  }
}

// Within a job the files are read once; a file the program replaces is
// read afresh, and nothing outlives the job.
TEST(JobReads, AJobSeesTheBytesItReadFirstUntilTheProgramReplacesAFile) {
  test::TempDir dir;
  dir.write("veskaro.dat", "first\n");
  dir.write("T44.LOD", "vehicle\n");
  const std::string work = (dir.path() / "veskaro.dat").string();
  const std::string vehicle = (dir.path() / "T44.LOD").string();
  const std::string deck = (dir.path() / "VESKTEMP.ZEL").string();
  std::string text;
  ASSERT_TRUE(read_job_file(work, text));
  dir.write("veskaro.dat", "changed outside\n");
  ASSERT_TRUE(read_job_file(work, text));
  EXPECT_EQ(text, "changed outside\n");  // no job: read every time
  {
    const JobReads job;
    ASSERT_TRUE(read_job_file(work, text));
    ASSERT_TRUE(read_job_file(vehicle, text));
    dir.write("veskaro.dat", "changed again\n");
    dir.write("T44.LOD", "changed vehicle\n");
    {
      const JobReads inner;  // a nested scope shares the job's files
      ASSERT_TRUE(read_job_file(work, text));
      EXPECT_EQ(text, "changed outside\n");
    }
    ASSERT_TRUE(read_job_file(vehicle, text));
    EXPECT_EQ(text, "vehicle\n");
    // A scratch file of a run changes no input of the job.
    ASSERT_TRUE(replace_file(deck, std::string_view("deck\n"), Durability::scratch));
    EXPECT_EQ(slurp(deck), "deck\n");
    ASSERT_TRUE(read_job_file(vehicle, text));
    EXPECT_EQ(text, "vehicle\n");
    // The program replacing a file, named in another way: that file is
    // read afresh, the others are not.
    ASSERT_TRUE(replace_file((dir.path() / "." / "veskaro.dat").string(), std::string_view("saved\n")));
    ASSERT_TRUE(read_job_file(work, text));
    EXPECT_EQ(text, "saved\n");
    ASSERT_TRUE(read_job_file(vehicle, text));
    EXPECT_EQ(text, "vehicle\n");
    // A file that cannot be read is not remembered as missing.
    const std::string later = (dir.path() / "later.LOD").string();
    text = "kept";
    EXPECT_FALSE(read_job_file(later, text));
    EXPECT_EQ(text, "kept");
    dir.write("later.LOD", "here now\n");
    ASSERT_TRUE(read_job_file(later, text));
    EXPECT_EQ(text, "here now\n");
  }
  dir.write("veskaro.dat", "after the job\n");
  ASSERT_TRUE(read_job_file(work, text));
  EXPECT_EQ(text, "after the job\n");
}

}  // namespace
}  // namespace vk
