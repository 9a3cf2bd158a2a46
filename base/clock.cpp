/*
 * Turns a clock reading into calendar fields, second counts and fixed-width texts. now_clock asks
 * the function held in g_clock when there is one and the system otherwise, so one set_clock call
 * redirects later readings. Conversions go through a day number counted from 1970-01-01, and the
 * two civil-date helpers are inverses that hold for dates before 1970 too.
 */
#include "base/clock.hpp"

#include <ctime>

#include "base/fortran.hpp"
#include "base/text.hpp"

namespace vk {
namespace {

std::function<ClockTime()> g_clock;

ClockTime system_clock_now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// At least two digits, zero-filled: 7 gives "07"; a value too wide, such as 100, gives "**", so
// the width holds.
std::string two_digits(int v) { return fio::i(v, 2, 2); }

constexpr std::int64_t kDay = 86400;

// Days from 1970-01-01 of a civil date, and the date of a day number.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // The year is taken to start in March, which puts the leap day last; January and February count
  // with the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t days, int& y, int& m, int& d) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The divisions take out the leap days before dividing by 365; without the last term, day 146096
  // of an era would give year 400, not 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

void set_clock(std::function<ClockTime()> clock) { g_clock = std::move(clock); }

ClockTime now_clock() { return g_clock ? g_clock() : system_clock_now(); }

ClockTime clock_time_at(std::int64_t seconds) {
  std::int64_t days = seconds / kDay, rest = seconds % kDay;
  // Division truncates toward zero, so -1 leaves rest -1; borrowing a day gives 23:59:59 on
  // 1969-12-31.
  if (rest < 0) {
    rest += kDay;
    --days;
  }
  ClockTime t{};
  civil_from_days(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::int64_t seconds_since_1970(const ClockTime& t) {
  return days_from_civil(t.year, t.month, t.day) * kDay + t.hour * 3600 + t.minute * 60 + t.second;
}

int day_of_week(const ClockTime& t) {
  // 1970-01-01 was a Thursday (4).
  const std::int64_t days = days_from_civil(t.year, t.month, t.day);
  // 11 is Thursday's 4 plus 7, which keeps the sum positive for earlier days: day -1 gives 10 % 7
  // = 3, Wednesday.
  return static_cast<int>(((days % 7) + 11) % 7);
}

std::string_view DayText(int weekday) {
  static constexpr std::string_view days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return days[static_cast<std::size_t>((weekday % 7 + 7) % 7)];
}

std::string_view MonthText(int month) {
  static constexpr std::string_view months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Out-of-range months wrap instead of indexing outside the table: 0 gives "Dec", 13 "Jan".
  return months[static_cast<std::size_t>(((month + 11) % 12 + 12) % 12)];
}

std::string date_dd_mon_yy(const ClockTime& t) {
  std::string mon(MonthText(t.month));
  for (char& c : mon) c = upper_case(c);
  return two_digits(t.day) + "-" + mon + "-" + two_digits(t.year % 100);
}

std::string time_hh_mm_ss(const ClockTime& t) {
  return two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second);
}

}  // namespace vk
