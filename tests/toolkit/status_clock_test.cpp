// The status bar's 12-hour clock (kind 5): the hours of midnight and noon
// read 12, never 0.
#include <cstdint>

#include "base/clock.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/status_bar.hpp"

namespace vk::test {
namespace {

using StatusClock = ToolkitTest;

TEST_F(StatusClock, TwelveHourTimeAroundMidnightAndNoon) {
  // The program's one clock, from 2000-01-01 00:00:00 on.
  std::int64_t now = 0;
  const std::int64_t start = seconds_since_1970(ClockTime{2000, 1, 1, 0, 0, 0});
  set_clock([&] { return clock_time_at(start + now / 1000); });
  struct Case {
    int hour, minute;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "12:00 AM"},  {0, 59, "12:59 AM"}, {1, 0, " 1:00 AM"},  {11, 59, "11:59 AM"},
      {12, 0, "12:00 PM"}, {12, 1, "12:01 PM"}, {13, 5, " 1:05 PM"}, {23, 59, "11:59 PM"},
  };
  for (const Case& c : cases) {
    now = (c.hour * 60 + c.minute) * std::int64_t{60000};
    ts::StatusField f;
    f.kind = 5;
    ts::SetDateTime(f);
    EXPECT_EQ(f.text, c.text) << c.hour << ":" << c.minute;
  }
  set_clock({});
}

}  // namespace
}  // namespace vk::test
