// System services: the status line, clock texts, packing and lookup; and
// the phase timing lines with the page eject.
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/timing.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::test {
namespace {

using namespace vk::engine;

class Services : public EngineDir {
 protected:
  void SetUp() override { engine::reset_for_run(); }
};

TEST_F(Services, StatusLineAndNotime) {
  remark("READING INPUT", 13);
  const std::string expected = std::string(" ---09:30:05  --- READING INPUT") + std::string(98 - 31, ' ');
  EXPECT_EQ(last_remark(), expected);
  EXPECT_EQ(ui.status_fields[4], expected);
  remark("ABCDEFGH", -3);
  EXPECT_EQ(last_remark().substr(0, 18), " ---09:30:05  --- ");
  EXPECT_EQ(last_remark().find_first_not_of(' ', 18), std::string::npos);

  displa("NODES DONE =", 12, 1234);
  EXPECT_EQ(last_remark().substr(18, 40), "NODES DONE =" + std::string(21, ' ') + "   1234");

  const std::string shown = ui.status_fields[4];
  set_text(ccparm.option_list[0], "NOTIME");
  remark("SOLVING EQUATIONS", 17);
  EXPECT_EQ(ui.status_fields[4], shown);  // the status bar keeps its text
}

TEST_F(Services, ClockTexts) {
  vk::set_clock([] { return vk::ClockTime{2026, 3, 7, 23, 59, 58}; });
  EXPECT_EQ(fgettm(), "07-MAR-26 23:59:58" + std::string(12, ' '));
  EXPECT_EQ(pdate(), "07-MAR-26 ");
  EXPECT_EQ(ptime(), "23:59:58  ");
  EXPECT_EQ(ixtime(), "23:59:58  ");
  EXPECT_EQ(psecnd(), 86398.0f);
  const double start = ixscnd(0.0);
  vk::set_clock([] { return vk::ClockTime{2026, 3, 8, 0, 0, 2}; });
  EXPECT_EQ(ixscnd(start), 2.0 - 86398.0);  // across midnight: negative
}

TEST_F(Services, Packing) {
  i32 a[3] = {0, 0, 0};
  putbt1(a, 32);
  putbt1(a, 33);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(static_cast<std::uint32_t>(a[1]), 0x80000000u);
  EXPECT_EQ(igtbit(a, 32), 1);
  EXPECT_EQ(igtbit(a, 31), 0);
  putbt0(a, 33);
  EXPECT_EQ(a[1], 0);

  // 3-bit fields: 10 a word in bits 31 to 2; the two low bits unused.
  i32 f[2] = {0, 0};
  for (int n = 1; n <= 11; ++n) stor(f, n, 3, n);
  EXPECT_EQ(iunpck(f, 1, 3), 1);
  EXPECT_EQ(iunpck(f, 10, 3), 2);  // 10 in 3 bits
  EXPECT_EQ(iunpck(f, 11, 3), 3);  // word 2, first field
  EXPECT_EQ(f[0] & 3, 0);
  EXPECT_EQ(static_cast<std::uint32_t>(f[1]) >> 29, 3u);
  stor(f, 1, 3, 7);
  EXPECT_EQ(iunpck(f, 2, 3), 2);  // the neighbours stay

  i32 c[2] = {0, 0};
  putcha(c, 5, 63);
  putcha(c, 2, 1);
  EXPECT_EQ(static_cast<std::uint32_t>(c[1]), 0xFCu << 24);
  EXPECT_EQ(static_cast<std::uint32_t>(c[0]), 0x04u << 16);
  EXPECT_EQ(igtcha(c, 5), 63);
  int w = 0, p = 0;
  lenwd.chars_per_word = 4;
  ithcha(6, w, p);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(p, 2);

  EXPECT_EQ(inot6(-1), 0x03FFFFFF);
  EXPECT_EQ(lindex("ABCDEF", 6, "CDE", 3), 3);
  EXPECT_EQ(lindex("ABC", 3, "ABCD", 4), 0);
  EXPECT_EQ(lindex("ABCDEF", 4, "DEF", 3), 0);
}

// Console prompting: jprom1 asks again until the reply is a number (a
// word, a decimal comma, a number a REAL cannot hold are none), a blank
// reply takes the default; each prompt is the text, a blank and the
// default in square brackets, on channel 2 after one blank.
TEST_F(Services, NumberPromptRepeatsUntilANumber) {
  struct Case {
    std::vector<std::string> replies;
    float expected;
    int prompts;
  };
  const Case cases[] = {
      {{"2.5"}, 2.5f, 1},
      {{"        "}, 0.75f, 1},
      {{"ABC", "1,5", "1E99", "-4E2"}, -400.0f, 4},
      {{"  12  "}, 12.0f, 1},
  };
  for (const Case& c : cases) {
    engine::clear_console_lines();
    std::size_t next = 0;
    set_console_input([&](std::string& line) {
      if (next >= c.replies.size()) return false;
      line = c.replies[next++];
      return true;
    });
    float reply = -1.0f;
    jprom1("SCALE FACTOR ?", 14, 0.75f, reply);
    EXPECT_EQ(reply, c.expected) << c.replies.front();
    EXPECT_EQ(next, c.replies.size());
    // 21 characters, written to the end of their 4-column group.
    const std::vector<std::string> expected(static_cast<std::size_t>(c.prompts), " SCALE FACTOR ? [0.75]   ");
    EXPECT_EQ(console_lines(), expected) << c.replies.front();
  }
  set_console_input({});
}

class Timing : public EngineDir {
 protected:
  void SetUp() override {
    engine::reset_for_run();
    params("");
    qvopen(ch_listing, "VESKTEMP.OUT", "UNK", "FOR", 4, true);
    set_text(prline.text, "  HEADER");
    one.messages_on = 1;
    time.at(10) = 9 * 3600 + 30 * 60;  // started at 09:30:00, the clock says 09:30:05
  }
  std::string lines() {
    close_all_channels();
    return listing();
  }
};

TEST_F(Timing, WholeProblemLineWithStatistics) {
  mvcont.reads = 3;
  mvcont.writes = 4;
  mvcont.next_record = 12;
  time.at(7) = 1.0;
  time.at(8) = 2.0 * time.at(7);  // as the run sequence sets them
  uptime(7);
  const std::string expected = "\f" + std::string(126, ' ') + "\n" + std::string(57, ' ') +
                               "DYNAMIC POOL I/O STATISTICS TO DATE\n\n" + std::string(54, ' ') +
                               " READ  WRITE REWRIT REORG  CHECKS NEXREC\n\n" +
                               "  TIME FOR WHOLE PROBLEM        =      1.00 SEC.          3      4      0     0       0     12\n";
  EXPECT_EQ(lines(), expected);
}

TEST_F(Timing, PhaseLinesAndTheirSwitches) {
  uptime(1);
  EXPECT_EQ(time.at(2), 5.0);
  one.messages_on = 0;
  uptime(2);
  EXPECT_EQ(time.at(3), 5.0);  // recorded, not printed
  one.messages_on = 1;
  one.page_eject_off = 1;
  putbt1(&one.print_options, 3);
  uptime(7);  // the heading after three empty lines, no form feed
  EXPECT_EQ(lines(), "\n  TIME FOR VALIDATING INPUT     =      5.00 SEC.\n\n\n\n" + std::string(57, ' ') +
                         "DYNAMIC POOL I/O STATISTICS TO DATE\n\n" + std::string(54, ' ') +
                         " READ  WRITE REWRIT REORG  CHECKS NEXREC\n\n" +
                         "  TIME FOR WHOLE PROBLEM        =      0.00 SEC.          0      0      0     0       0      0\n");
}

TEST_F(Timing, NotimeRecordsNothing) {
  set_text(ccparm.option_list[0], "NOTIME");
  uptime(1);
  EXPECT_EQ(time.at(2), 0.0);
  EXPECT_EQ(lines(), "");
}

TEST_F(Timing, PageEjectSuppressed) {
  unewpg();
  one.page_eject_off = 1;
  unewpg();
  EXPECT_EQ(lines(), "\f  HEADER" + std::string(118, ' ') + "\n");
}

}  // namespace
}  // namespace vk::test
