// The program's one clock and its date and time texts.  Everything that
// prints a date or time reads now_clock(): the engine's listing and status
// lines, report.csv, the work file's save date, the windowed program's
// status bar.  Tests and reproducible runs fix it with set_clock; the
// windowing platform sets it to its own clock when it starts (the virtual
// clock of the headless backend, which TESSEL_CLOCK starts).
#pragma once

#include <cstdint>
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

// The moment `seconds` after 1970-01-01 00:00:00 as the clock's fields
// (proleptic Gregorian, no zone: the fields are whatever time the seconds
// count), and back.
ClockTime clock_time_at(std::int64_t seconds);
std::int64_t seconds_since_1970(const ClockTime& t);
// The day of the week, 0 Sunday .. 6 Saturday.
int day_of_week(const ClockTime& t);

// "Jan" .. "Dec" for month 1-12.
std::string_view MonthText(int month);
// "Sun" .. "Sat" for weekday 0-6.
std::string_view DayText(int weekday);
// "dd-MON-yy", 9 characters ("07-MAR-26").
std::string date_dd_mon_yy(const ClockTime& t);
// "hh:mm:ss", 8 characters.
std::string time_hh_mm_ss(const ClockTime& t);

}  // namespace vk
