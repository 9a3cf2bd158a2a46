// Failures reported by status word or error box, and the toolkit's small
// text and memory services.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::test {
namespace {

using namespace vk::ts;

// Fixture with error boxes turned on. A test that expects a box queues its answer first and then
// reads what was shown from boxes; a failure given a status word must leave boxes empty.
class Errors : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    set_self_diagnose(1);
  }
};

TEST_F(Errors, BoxTexts) {
  const std::string thirty(30, 'm');
  // The two letters show where the cut falls: of 120 characters 108 are kept, all 100 of the first
  // letter and 8 of the second.
  const std::string long120 = std::string(100, 'a') + std::string(20, 'b');
  struct Case {
    const char* message;
    int kind;  // 0 system failure (last error 5), 1 with code 5, 2 no code
    std::string text;
  };
  // The code is appended before the text is cut to 108 characters, which is why a long message
  // loses it while a short one keeps it. A null message is shown as the word NULL.
  const Case cases[] = {
      {thirty.c_str(), 0, thirty + "#00000005 ... Continue?"},
      {thirty.c_str(), 1, thirty + "#00000005 ... Continue?"},
      {thirty.c_str(), 2, thirty + " ... Continue?"},
      {long120.c_str(), 2, long120.substr(0, 108) + " ... Continue?"},
      {long120.c_str(), 0, long120.substr(0, 108) + " ... Continue?"},  // the code is cut away
      {nullptr, 0, "NULL#00000005 ... Continue?"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    answer({"key Return"});  // Yes: the operation goes on
    // Set right before the call, since the first kind of report reads the last error and any call
    // in between could change it.
    vk::win::SetLastError(5);
    if (c.kind == 0) TesselStat(nullptr, c.message);
    if (c.kind == 1) TesselStat1(nullptr, c.message, 5);
    if (c.kind == 2) TesselStat2(nullptr, c.message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].title, "Error diagnosed by Tessel");
    // The low four bits of a message box style hold the choice of buttons; the mask leaves out
    // icon and other flags.
    EXPECT_EQ(boxes[0].style & 0xF, vk::win::MB_YESNO);
  }
}

TEST_F(Errors, StatusWordTakesTheCodeAndShowsNoBox) {
  int stat = -1;
  vk::win::SetLastError(5);
  // The code is both returned and stored in the status word.
  EXPECT_EQ(TesselStat(&stat, "failed"), 5u);
  EXPECT_EQ(stat, 5);
  // A status of 0 means success, so a failure with no last error has to be given another value.
  vk::win::SetLastError(0);
  TesselStat(&stat, "failed");
  EXPECT_EQ(stat, kInvalidArgument);  // a failure that left no code
  TesselStat1(&stat, "chooser", 0x3003);
  EXPECT_EQ(stat, 0x3003);
  TesselStat2(&stat, "argument");
  EXPECT_EQ(stat, kInvalidArgument);
  // InitStat clears the word and returns the same pointer, so it can be used within an expression.
  EXPECT_EQ(*InitStat(&stat), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Errors, SilentWithoutSelfDiagnose) {
  // With diagnosis off and no status word, a failure passes without a trace on the screen.
  set_self_diagnose(0);
  TesselStat(nullptr, "nothing shown");  // no script: a box would stop the test
  TESSELERROR1("nothing", 3);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Errors, NoEndsTheProgramWithCode4) {
  answer({"key n"});
  try {
    // Answering No ends the program, which arrives here as a ProgramEnd exception. Reaching FAIL()
    // would mean the call had returned to its caller.
    TesselStat2(nullptr, "bad");
    FAIL();
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 4);
  }
}

TEST_F(Errors, LogLinesGoToTheSelfDiagnoseFileFromItsStart) {
  // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
  // literal.
  char dir[] = "/tmp/tsselfXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string old = std::filesystem::current_path();
  // The log is opened by a bare file name, so the test works inside its own directory and goes
  // back before removing it.
  std::filesystem::current_path(dir);
  {
    std::ofstream older("ts_self.tmp");
    // Longer than both new lines together, so if the file were opened without emptying it, a tail
    // of x would remain.
    older << std::string(300, 'x');  // an older, longer log
  }
  set_self_diagnose(0x4001);
  TESSELERROR1("first", 5);
  TESSELERROR1("second", 0x10000);
  // Has to come before the file is read, so that the lines are in it.
  reset_error_state();  // closes the log
  std::ifstream in("ts_self.tmp");
  std::stringstream s;
  s << in.rdbuf();
  // The code is set right-aligned in nine columns after the #, and each line ends with CR LF.
  EXPECT_EQ(s.str(), "Error diagnosed by Tessel: first#      0x5\r\nError diagnosed by Tessel: second#  0x10000\r\n");
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

TEST_F(Errors, GlobalTextBlocks) {
  GlobalBlock b = c_alloc_global(100);
  // 90 characters fit into the 100 bytes, so the size stays. The next 20 do not, and the block
  // grows by 1024 to 1124. The result is assigned back each time because an append returns the
  // block to go on with.
  b = c_append_global(b, std::string(90, 'a'), false);
  EXPECT_EQ(global_size(b), 100u);
  b = c_append_global(b, std::string(20, 'b') + "   ", false);
  EXPECT_EQ(global_size(b), 1124u);
  free_global(b);
  // Appending to no block gives 0 back instead of making a new one.
  EXPECT_EQ(c_append_global(0, "x", true), 0u);

  struct Case { std::string text; std::vector<std::pair<std::string, int>> lines; };
  // A line break at the very end still opens one more line of length 0; only after that does -1
  // say that the text is used up.
  const Case cases[] = {
      {"ab\r\nc", {{"ab", 2}, {"c", 1}, {"", -1}}},
      {"ab\r\n", {{"ab", 2}, {"", 0}, {"", -1}}},
  };
  for (const Case& c : cases) {
    GlobalBlock g = c_alloc_global(16);
    AppendGlobal(g, c.text);
    // Carries the place reached from one call to the next, so it must start at 0 for each block.
    int position = 0;
    for (const auto& [text, length] : c.lines) {
      char line[8];
      EXPECT_EQ(c_get_line_from_global(g, line, sizeof line, position), length) << c.text;
      if (length > 0) {
        EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), text);
      }
    }
    free_global(g);
  }
}

TEST_F(Errors, AllocatingNothingNeverStops) {
  int stat = 0;
  // Asking for 0 bytes gives a null pointer without counting as a failure: the status stays 0.
  EXPECT_EQ(sure_block_alloc(&stat, 0), nullptr);
  EXPECT_EQ(stat, 0);
  // The caller owns the block and gives it back with std::free.
  std::free(sure_block_alloc(nullptr, 16));
}

TEST_F(Errors, TextConversion) {
  EXPECT_EQ(trimmed_length("AB  ", 4), 2);
  EXPECT_EQ(trimmed_length("    ", 4), 0);
  char a[] = "AB  ";
  EXPECT_EQ(terminate_text(a, 4), 2);
  // The terminator replaces the first trailing blank and the rest of the field stays as it was;
  // padding then turns it back into blanks.
  EXPECT_EQ(std::memcmp(a, "AB\0 ", 4), 0);
  pad_text(a, 4);
  EXPECT_EQ(std::string(a, 4), "AB  ");
  // A full field keeps every character: its length goes with it.
  char full[] = "ABCD";
  EXPECT_EQ(terminate_text(full, 4), 4);
  EXPECT_EQ(std::string(full, 4), "ABCD");
  pad_text(full, 4);
  EXPECT_EQ(std::string(full, 4), "ABCD");
  TextCopy blank = make_terminated_copy("   ", 3);
  EXPECT_EQ(blank.text, "");
  EXPECT_EQ(blank.length, 0);
  char field[6];
  copy_to_padded("XYZ", field, 6);
  EXPECT_EQ(std::string(field, 6), "XYZ   ");
  // A text too long for the field is cut at 6 characters, and no terminator is written.
  copy_to_padded("ABCDEFGH", field, 6);
  EXPECT_EQ(std::string(field, 6), "ABCDEF");
}

TEST_F(Errors, SmallServices) {
  char t[8] = "zzzzzzz";
  // The size counts the terminator: 1 leaves room for nothing else, and 5 for four characters.
  copy_terminated(t, "abcdefghij", 1);
  EXPECT_EQ(t[0], '\0');
  copy_terminated(t, "abcdefghij", 5);
  EXPECT_EQ(std::string(t), "abcd");
  const unsigned char x = 0x80, y = 0x7F;
  // Bytes compare as unsigned, so 128 is above 127; as signed values 0x80 would be -128 and the
  // result would turn round.
  EXPECT_EQ(compare_bytes(&x, &y, 1), 1);
  EXPECT_EQ(compare_bytes(&x, &y, 0), 0);
  // The fourth value, 600, must not shift the time: the hour stays 13. The day of the week is left
  // at 0, not worked out from the date.
  TimeValues v{{2017, 5, 4, 600, 13, 30, 0, 0}};
  vk::win::SYSTEMTIME st;
  time_values_to_system_time(v, st);
  EXPECT_EQ(st.year, 2017);
  EXPECT_EQ(st.day, 4);
  EXPECT_EQ(st.hour, 13);
  EXPECT_EQ(st.minute, 30);
  EXPECT_EQ(st.day_of_week, 0);
  char msg[30];
  io_status_message(5, msg, 30);
  // The message has 21 characters and is filled with 9 blanks to the full 30, without a
  // terminator.
  EXPECT_EQ(std::string(msg, 30), "I/O Error. IOSTAT = 5         ");
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// A stream the program keeps open for its whole run (as the trace file is).
std::ofstream& kept_open() {
  // A static is destroyed only in an orderly exit, so the buffered line reaches the file only if
  // the program's end runs that step.
  static std::ofstream s;
  return s;
}

TEST(ErrorsDeath, TheProgramsEndFlushesAndClosesItsFiles) {
  // This style runs the test program again for the child, which repeats the lines before the death
  // statement. The fixed file name below therefore gives parent and child the same path.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string file = (std::filesystem::temp_directory_path() / "vk_end_program_test.txt").string();
  EXPECT_EXIT(
      {
        ts::set_exit_hook({});
        kept_open().open(file);
        kept_open() << "last line, not yet flushed\n";
        ts::end_program(4);
      },
      ::testing::ExitedWithCode(4), "");
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "last line, not yet flushed");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// Leaves self-diagnosis as the base fixture sets it, since the wrappers tested here are each given
// a status word.
class ErrorWrappers : public ToolkitTest {};

TEST_F(ErrorWrappers, BrushesCursorsMetricsFiles) {
  int stat = -1;
  // With all choices left out the result is a solid white brush, also entered in the toolkit's
  // object data.
  const std::uint32_t brush = ts::create_brush({}, {}, {}, &stat);
  EXPECT_EQ(stat, 0);
  win::LOGBRUSH lb;
  ASSERT_TRUE(win::GetLogBrush(win::HGDIOBJ{brush}, lb));
  EXPECT_EQ(lb.lbColor, 0xFFFFFFu);
  EXPECT_EQ(lb.lbStyle, static_cast<unsigned>(win::BS_SOLID));
  ASSERT_NE(ts::FindObjectData(brush), nullptr);
  EXPECT_EQ(ts::FindObjectData(brush)->type, win::OBJ_BRUSH);

  // With neither a name nor a number there is nothing to load, so the handle is 0 and the argument
  // is refused.
  EXPECT_EQ(ts::low_load_cursor({}, {}, &stat), 0u);
  EXPECT_EQ(stat, ts::kInvalidArgument);
  EXPECT_EQ(ts::get_system_metrics(win::SM_CYCAPTION, &stat), 0);  // the window manager's
  EXPECT_EQ(stat, ts::kInvalidArgument);
  EXPECT_EQ(ts::get_system_metrics(win::SM_CXSCREEN, &stat), 1280);
  EXPECT_EQ(stat, 0);

  // The process id keeps test programs running side by side out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("vk_wrappers_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
  std::ofstream(a) << "new";
  std::ofstream(b) << "old";
  // Trailing blanks are trimmed from the file name before it is used.
  EXPECT_TRUE(ts::copy_file(a + "   ", b, {}, &stat));  // no overwrite argument: replaced
  EXPECT_EQ(stat, 0);
  // An explicit false forbids replacing, so the existing target makes the copy fail.
  EXPECT_FALSE(ts::copy_file(a, b, false, &stat));
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_EXISTS));
  EXPECT_FALSE(ts::delete_file((dir / "missing").string(), &stat));
  EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_NOT_FOUND));
  EXPECT_TRUE(ts::delete_file(b, &stat));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vk::test
