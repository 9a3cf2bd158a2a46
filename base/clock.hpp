// The program's one clock and its date and time texts.  Everything that
// prints a date or time reads now_clock(): the engine's listing and status
// lines, report.csv, the work file's save date.  Tests and reproducible
// runs fix it with set_clock.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vk {

// Broken-down local time: month 1-12, day 1-31, hour 0-23.
struct ClockTime {
  int year, month, day, hour, minute, second;
};

// Replace the system clock; an empty function restores it.
void set_clock(std::function<ClockTime()> clock);
// The time now: the clock set, else the system's local time.
ClockTime now_clock();

// "Jan" .. "Dec" for month 1-12.
std::string_view month_name(int month);
// "dd-MON-yy", 9 characters ("07-MAR-26").
std::string date_dd_mon_yy(const ClockTime& t);
// "hh:mm:ss", 8 characters.
std::string time_hh_mm_ss(const ClockTime& t);

}  // namespace vk
