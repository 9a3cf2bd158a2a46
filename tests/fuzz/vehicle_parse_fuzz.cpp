// Fuzz driver: a vehicle file through the parse alone, under both limits
// (the editor's record and the analysis reader's ranges), with no job, no
// profile and no deck, so that it runs thousands of inputs a second beside
// the whole-pipeline vehicle driver.
//
// A parse refused names its line; a value refused for its range is given
// with its field and the range's ends.  The analysis reader's limits are
// the stricter: what they take the record's limits take too, with the same
// values.  A file taken under them holds counts, the increment, the pads
// and every value inside the editor's ranges.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "model/vehicle_file.hpp"
#include "tests/fuzz/fuzz_failure.hpp"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
  vk::fuzz::fail("vehicle_parse", what, detail);
}

using R = vk::VehicleEditorRanges;

// A refusal with the file's own text taken out: what a refusal quotes
// of the file (text left over on a line, say) may hold any words.
std::string own_words(const std::string& why) {
  const auto first = why.find('"'), last = why.rfind('"');
  return first == std::string::npos || last == first ? why : why.substr(0, first) + why.substr(last + 1);
}

bool within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

void check_values(const std::vector<float>& values, double lo, double hi, const char* what) {
  for (float v : values)
    if (!within(v, lo, hi)) fail("a value taken lies outside its range", what);
}

void check_taken(const vk::VehicleFileData& d) {
  if (d.vehicles < 1 || d.vehicles > R::max_vehicles) fail("a count of vehicles outside the range was taken");
  if (d.axles < 1 || d.axles > R::max_axles) fail("a count of axles outside the range was taken");
  const int per = d.vehicles > 1 ? R::max_wheels_side_by_side : R::max_wheels;
  if (d.wheels_total < d.vehicles || d.wheels_total > per * d.vehicles || d.wheels_total % d.vehicles != 0)
    fail("a count of wheels outside the range was taken");
  if (!within(d.increment, R::increment_min, R::increment_max)) fail("an increment outside the range was taken");
  if (!within(d.pad_width, R::pad_min, R::pad_max) || !within(d.pad_length, R::pad_min, R::pad_max))
    fail("a pad outside the range was taken");
  const auto na = static_cast<std::size_t>(d.axles), nt = static_cast<std::size_t>(d.wheels_total);
  if (d.group_axle_loads.size() != na || d.axle_spacings.size() != na || d.wheel_loads.size() != na ||
      d.wheel_spacings_1.size() != nt || d.lane_factors.size() != static_cast<std::size_t>(d.vehicles))
    fail("the values taken do not match the counts");
  check_values(d.lane_factors, 0.0, R::value_max, "lane factor");
  check_values(d.group_axle_loads, 0.0, R::value_max * d.vehicles, "axle load");
  check_values(d.axle_spacings, 0.0, R::value_max, "axle spacing");
  check_values(d.separations, 0.0, R::value_max, "separation");
  check_values(d.wheel_spacings_1, -R::value_max, R::value_max, "wheel spacing of axle 1");
  for (const auto& w : d.wheel_loads) {
    if (w.size() != nt) fail("the wheel loads do not match the counts");
    check_values(w, 0.0, R::value_max, "wheel load");
  }
  for (int j = 2; j <= d.pads_read; ++j) {
    const auto k = static_cast<std::size_t>(j - 1);
    if (!within(d.pad_widths[k], R::pad_min, R::pad_max) || !within(d.pad_lengths[k], R::pad_min, R::pad_max))
      fail("a pad of a further axle outside the range was taken");
  }
  if (d.flag_read && d.locomotive != 0 && d.locomotive != 1) fail("a locomotive flag other than 0 or 1 was taken");
}

bool same(const vk::VehicleFileData& a, const vk::VehicleFileData& b) {
  return a.description == b.description && a.vehicles == b.vehicles && a.lane_factors == b.lane_factors &&
         a.increment == b.increment && a.lane_reduction == b.lane_reduction && a.axles == b.axles &&
         a.wheels_total == b.wheels_total && a.group_axle_loads == b.group_axle_loads &&
         a.axle_spacings == b.axle_spacings && a.wheel_spacings_1 == b.wheel_spacings_1 &&
         a.separations == b.separations && a.wheel_loads == b.wheel_loads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::fuzz::current_input() = std::string_view(reinterpret_cast<const char*>(data), size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  vk::VehicleFileData analysis, record;
  std::string why_analysis, why_record;
  vk::VehicleValueFault fault;
  const bool taken = vk::parse_vehicle_file(text, analysis, why_analysis, vk::VehicleLimits::editor, &fault);
  const bool held = vk::parse_vehicle_file(text, record, why_record, vk::VehicleLimits::record);
  for (const auto& [ok, why] : {std::pair{taken, why_analysis}, std::pair{held, why_record}})
    if (!ok && why.rfind("line ", 0) != 0) fail("a refusal does not name its line", why);
  if (!taken && own_words(why_analysis).find(" is outside ") != std::string::npos && fault.field.empty() &&
      own_words(why_analysis).find("number of") == std::string::npos)
    fail("a value refused for its range is not given with its field", why_analysis);
  if (!fault.field.empty() && (fault.value.empty() || fault.low.empty() || fault.high.empty()))
    fail("a value refused for its range lacks its value or range", why_analysis);
  if (taken) {
    if (!held) fail("the record's limits refuse a file the analysis reader takes", why_record);
    if (!same(analysis, record)) fail("the two limits read a file taken by both differently");
    check_taken(analysis);
  }
  return 0;
}
