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

}  // namespace
}  // namespace vk
