// The scroll-file store: line counts, reading forward and back over the
// buffer's boundaries, the way back to an early line, scratch files and the
// recount when a file changes within one second.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "toolkit/windows/scroll_file.hpp"

namespace vk::ts {
namespace {

class ScrollFile : public ::testing::Test {
 protected:
  void TearDown() override { FinishFile(nullptr, view); }
  void open(const std::string& text) {
    dir.write("view.txt", text);
    view.name = (dir.path() / "view.txt").string();
    ASSERT_EQ(CreateScrollFile(nullptr, view), 1);
  }
  std::string read_line() {
    char line[1024];
    const int n = ReadALine(nullptr, view, line, sizeof line);
    return n < 0 ? "<end>" : std::string(line, static_cast<std::size_t>(n));
  }
  test::TempDir dir;
  ScrollView view;
};

TEST_F(ScrollFile, CountsLinesAndTheLongest) {
  struct Case {
    std::string text;
    int lines, longest;
  } cases[] = {
      {"", 0, 0},
      {"ab\r\nabcdef\r\nabc\r\n", 3, 6},
      {"ab\r\nabcdef\r\nabc", 2, 6},          // the last line without CR LF is not counted
      {"a\xFF" "b\r\n\xFF\xFF\r\n", 2, 3},    // 0xFF is a character, not the end
      {"\r\n\r\n", 2, 0},
      {"ab\nabcdef\nabc\n", 3, 6},           // LF alone ends a line
      {"ab\rabcdef\r\nabc\n", 3, 6},        // so does a CR alone, and CR LF is one end
      {"a\tb\n\t\n", 2, 9},                 // a tab reaches the next multiple of 8
  };
  for (const Case& c : cases) {
    FinishFile(nullptr, view);
    view = ScrollView{};
    open(c.text);
    EXPECT_EQ(view.line_count, c.lines) << c.text;
    EXPECT_EQ(view.longest_line, c.longest) << c.text;
  }
}

TEST_F(ScrollFile, ReadsTheLastLineWithoutItsEndAndBytesOf255) {
  open("one\r\ntwo\xFF\r\nthree");
  EXPECT_EQ(read_line(), "one");
  EXPECT_EQ(read_line(), "two\xFF");
  EXPECT_EQ(view.current_line, 2);
  EXPECT_EQ(read_line(), "three");
  EXPECT_EQ(read_line(), "<end>");
  // Back from the end of the unended line: the line before it.
  EXPECT_EQ(RetreatALine(nullptr, view), 0);
  EXPECT_EQ(view.current_line, 1);
  EXPECT_EQ(read_line(), "two\xFF");
}

TEST_F(ScrollFile, StepsBackAcrossBufferBoundariesToTheSameLines) {
  // Lines of 1 to 130 characters: they span the 4096-byte blocks at
  // many different places.
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    std::string l(static_cast<std::size_t>(1 + (i * 37) % 130), static_cast<char>('a' + i % 26));
    l += std::to_string(i);
    lines.push_back(l);
    text += l + "\r\n";
  }
  ASSERT_GT(text.size(), 6u * 4096);
  open(text);
  EXPECT_EQ(view.line_count, 400);
  SetFileLine(nullptr, view, 399);
  EXPECT_EQ(read_line(), lines[399]);
  // Back one line at a time from the end, reading each forward again.
  for (int i = 398; i >= 0; --i) {
    ASSERT_EQ(RetreatALine(nullptr, view), 0) << i;
    ASSERT_EQ(RetreatALine(nullptr, view), 0) << i;
    ASSERT_EQ(view.current_line, i);
    ASSERT_EQ(read_line(), lines[static_cast<std::size_t>(i)]) << i;
  }
  RewindFile(nullptr, view);
  EXPECT_EQ(RetreatALine(nullptr, view), -1);
  EXPECT_EQ(view.current_line, 0);
}

TEST_F(ScrollFile, GoesBackToAnEarlyLineFromTheStart) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += "line " + std::to_string(i) + "\r\n";
  open(text);
  SetFileLine(nullptr, view, 500);
  EXPECT_EQ(view.current_line, 500);
  ScrollFileCounters& c = scroll_file_counters();
  c = ScrollFileCounters{};
  SetFileLine(nullptr, view, 30);
  EXPECT_EQ(c.rewinds, 1);
  EXPECT_EQ(c.retreats, 0);
  EXPECT_EQ(c.advances, 30);
  EXPECT_EQ(read_line(), "line 30");
  SetFileLine(nullptr, view, 500);
  c = ScrollFileCounters{};
  SetFileLine(nullptr, view, 490);
  EXPECT_EQ(c.rewinds, 0);
  EXPECT_EQ(c.retreats, 10);
  EXPECT_EQ(read_line(), "line 490");
  // Past the end: it stops at the last line end.
  SetFileLine(nullptr, view, 900);
  EXPECT_EQ(view.current_line, 600);
}

TEST_F(ScrollFile, CountsAgainWhenTheFileChangesWithinOneSecond) {
  open("a\r\nb\r\n");
  EXPECT_EQ(view.line_count, 2);
  EXPECT_EQ(UpdateFileStats(view), 0);
  // The same size and the same second: the nanoseconds tell.
  dir.write("view.txt", "c\r\nd\r\n");
  struct stat st;
  ASSERT_EQ(::stat(view.name.c_str(), &st), 0);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
  ASSERT_EQ(::utimensat(AT_FDCWD, view.name.c_str(), times, 0), 0);
  EXPECT_EQ(UpdateFileStats(view), 1);
  EXPECT_EQ(view.line_count, 2);
  // A longer file with the modification time put back: the size tells.
  dir.write("view.txt", "c\r\nd\r\ne\r\n");
  ASSERT_EQ(::stat(view.name.c_str(), &st), 0);
  times[1].tv_sec = static_cast<time_t>(view.file_time / 1000000000);
  times[1].tv_nsec = static_cast<long>(view.file_time % 1000000000);
  ASSERT_EQ(::utimensat(AT_FDCWD, view.name.c_str(), times, 0), 0);
  CloseAFile(nullptr, view);
  ASSERT_EQ(EnsureFile(nullptr, view), 1);
  EXPECT_EQ(UpdateFileStats(view), 1);
  EXPECT_EQ(view.line_count, 3);
}

TEST_F(ScrollFile, ScratchFilesLiveInTheTemporaryDirectoryUntilFinished) {
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", dir.path().c_str(), 1);
  ScrollView scratch;
  ASSERT_EQ(CreateScrollFile(nullptr, scratch), 1);
  const std::filesystem::path name = scratch.name;
  EXPECT_EQ(name.parent_path(), dir.path());
  EXPECT_EQ(name.filename().string().rfind("tmp", 0), 0u);
  EXPECT_TRUE(scratch.flags & 0x20);
  struct stat st;
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // private
  EXPECT_TRUE(AppendScrollLine(nullptr, scratch, "first"));
  EXPECT_TRUE(AppendScrollLine(nullptr, scratch, "second"));
  EXPECT_EQ(UpdateFileStats(scratch), 1);
  EXPECT_EQ(scratch.line_count, 2);
  FinishFile(nullptr, scratch);
  EXPECT_FALSE(std::filesystem::exists(name));
  // One left open goes when the program ends.
  ScrollView left;
  ASSERT_EQ(CreateScrollFile(nullptr, left), 1);
  const std::filesystem::path left_name = left.name;
  remove_scratch_files();
  EXPECT_FALSE(std::filesystem::exists(left_name));
  CloseAFile(nullptr, left);
  // A named file stays.
  open("x\r\n");
  const std::string named = view.name;
  FinishFile(nullptr, view);
  EXPECT_TRUE(std::filesystem::exists(named));
  if (before) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

TEST_F(ScrollFile, ALineLongerThanTheRowGoesOnInTheNextRow) {
  open(std::string(1500, 'x') + "\r\nshort\r\n");
  char row[1024];
  EXPECT_EQ(ReadALine(nullptr, view, row, sizeof row), 1023);
  EXPECT_EQ(view.current_line, 0);
  EXPECT_EQ(ReadALine(nullptr, view, row, sizeof row), 477);
  EXPECT_EQ(view.current_line, 1);
  EXPECT_EQ(read_line(), "short");
}

}  // namespace
}  // namespace vk::ts
