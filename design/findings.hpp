// What a design sheet finds failing at its design sections, so that a run
// without the sheets on a screen can say it: the values the reports mark
// as failing, by the rule that makes a value red in the summary report (an
// action over its capacity, a stress over its permitted value, an area
// under its minimum), and for the crack width and reinforcement stress
// sheets, which post nothing, by their own comparison with the job's
// limits (a value at or over the limit is highlighted); and the faces
// without bars, whose values the sheets show as placeholders (999, a
// capacity of 0).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/moment_cover.hpp"
#include "design/shear_cover.hpp"
#include "design/report/posting.hpp"
#include "design/service_cover.hpp"

namespace vk {

// above and below as LimitRule (design/report/posting.hpp); at_or_over
// fails unless |value| < limit.
enum class FindingRule { above, below, at_or_over };
bool fails(float value, float limit, FindingRule rule);

struct FailingValue {
  int face = 0;      // outside_face, inside_face, or 0 for the section as a whole
  std::string what;  // "M*"
  float value = 0;
  std::string limit_name;  // "capacity"
  float limit = 0;
  FindingRule rule = FindingRule::above;
  int decimals = 1;  // as the sheet shows the value
  std::string unit;
};

struct SectionFailure {
  int section = 0;
  std::vector<FailingValue> values;
};

struct SheetFindings {
  std::vector<SectionFailure> failures;     // the failing sections, in row order
  std::vector<std::pair<int, int>> bare;    // (section, face) of the faces without bars
  // The faces whose bars lie at or beyond the section's far face (cover
  // and half the bar at least the thickness), with what says so: every
  // value of theirs is a stand-in (a capacity of 0, a stress of 999, a
  // minimum area no area meets), not a number to read.
  struct Shallow {
    int section, face;
    std::string why;  // "no effective depth (cover 300 mm and half its 12 mm bars in a 200 mm section)"
  };
  std::vector<Shallow> shallow;
  bool report_written = false;              // the sheet's report file was written
  // The bending sheet's moments larger than any of their group's design
  // sections carry (design/moment_cover.hpp); those over their capacity
  // leave the design not shown to pass, as do its neutral axes too deep at
  // no design section (entries with neutral_axis set).
  std::vector<UncoveredMoment> moments;
  bool moment_not_covered() const;
  // The shear sheet's shears at no design section over what the group's
  // sections' bars give there (design/shear_cover.hpp): each leaves the
  // design not shown to pass.
  std::vector<UncoveredShear> shears;
  bool shear_not_covered() const;
  // A service sheet's nodes at no design section (crack width,
  // reinforcement stress, fatigue steel and concrete stress, crack control
  // stress) whose value fails with the group's sections' bars
  // (design/service_cover.hpp): each leaves the design not shown to pass.
  std::vector<UncoveredService> services;
  bool service_not_covered() const;

  // One value of a section's row (of one face, or 0) against its limit;
  // kept when it fails.
  void compare(int section, int face, std::string_view what, float value, std::string_view limit_name, float limit,
               FindingRule rule, int decimals, std::string_view unit);
  // The faces of a design section that the job gives no bars (a count or a
  // diameter of 0), and those whose bars leave it no effective depth.
  void note_bars(int section);
};

// The findings of the sheet drawn last: every sheet starts them afresh.
SheetFindings& sheet_findings();
void start_sheet_findings();

// One line per failing section of a check: "<check>: section n fails: inside
// face M* 125.1 kNm exceeds its capacity 55.8 kNm; ...".  Of a face without
// bars only the first failing value is said, marked "(no bars)"; a face
// without effective depth is said to have none, in place of its values.
std::vector<std::string> failure_lines(std::string_view check, const SheetFindings& f);

}  // namespace vk
