// The windowed program has one clock: the platform's start setting
// (TESSEL_CLOCK) drives it, and the status bar and report.csv read the
// same time from it, across midnight too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/clock.hpp"
#include "platform/win/win.hpp"
#include "results/report_csv.hpp"
#include "toolkit/windows/status_bar.hpp"

namespace vk::test {
namespace {

std::string status_text(int kind) {
  ts::StatusField f;
  f.kind = kind;
  ts::SetDateTime(f);
  return f.text;
}

TEST(OneClock, StatusBarAndReportCsvReadTheSameTime) {
  setenv("TESSEL_CLOCK", "2026-03-07 23:59:58", 1);
  win::reset_platform();
  win::advance_clock(1500);  // 23:59:59.5
  EXPECT_EQ(status_text(9), " 7 Mar 2026");
  EXPECT_EQ(status_text(6), "23:59:59");
  EXPECT_EQ(report_date_time(), "07-MAR-26     23:59:59");
  win::advance_clock(1000);  // the next day, a Sunday
  EXPECT_EQ(status_text(10), "Sun  8 Mar 2026");
  EXPECT_EQ(status_text(6), "00:00:00");
  EXPECT_EQ(report_date_time(), "08-MAR-26     00:00:00");
  // A clock set for the whole program is the status bar's too.
  set_clock([] { return ClockTime{2031, 12, 9, 7, 5, 3}; });
  EXPECT_EQ(status_text(8), "Dec  9, 2031");
  EXPECT_EQ(report_date_time(), "09-DEC-31     07:05:03");
  unsetenv("TESSEL_CLOCK");
  win::reset_platform();
  set_clock({});
}

}  // namespace
}  // namespace vk::test
