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

class ReplaceFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string target = (dir.path() / "veskaro.dat").string();
  void SetUp() override { dir.write("veskaro.dat", "the good file\n"); }
  void expect_untouched() {
    EXPECT_EQ(slurp(target), "the good file\n");
    EXPECT_FALSE(std::filesystem::exists(target + ".new"));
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
  EXPECT_EQ(r.reason, std::strerror(EFBIG));
  expect_untouched();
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
  EXPECT_FALSE(std::filesystem::exists(d + ".new"));
  // A missing folder: nothing can be made beside the target.
  const Replaced m = replace_file((dir.path() / "no" / "file").string(), std::string_view("text"));
  EXPECT_FALSE(m.written);
  EXPECT_EQ(m.reason, std::strerror(ENOENT));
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
