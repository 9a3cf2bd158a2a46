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

std::string two_digits(int v) { return fio::i(v, 2, 2); }

}  // namespace

void set_clock(std::function<ClockTime()> clock) { g_clock = std::move(clock); }

ClockTime now_clock() { return g_clock ? g_clock() : system_clock_now(); }

std::string_view month_name(int month) {
  static constexpr std::string_view months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return months[static_cast<std::size_t>(((month + 11) % 12 + 12) % 12)];
}

std::string date_dd_mon_yy(const ClockTime& t) {
  std::string mon(month_name(t.month));
  for (char& c : mon) c = upper_case(c);
  return two_digits(t.day) + "-" + mon + "-" + two_digits(t.year % 100);
}

std::string time_hh_mm_ss(const ClockTime& t) {
  return two_digits(t.hour) + ":" + two_digits(t.minute) + ":" + two_digits(t.second);
}

}  // namespace vk
