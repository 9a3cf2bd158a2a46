#include "design/findings.hpp"

#include <algorithm>
#include <cmath>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/sections.hpp"
#include "records/job.hpp"

namespace vk {

bool fails(float value, float limit, FindingRule rule) {
  switch (rule) {
    case FindingRule::above: return fails_limit(value, limit, LimitRule::above);
    case FindingRule::below: return fails_limit(value, limit, LimitRule::below);
    case FindingRule::at_or_over: return !(std::fabs(value) < limit);
  }
  return true;
}

void SheetFindings::compare(int section, int face, std::string_view what, float value, std::string_view limit_name,
                            float limit, FindingRule rule, int decimals, std::string_view unit) {
  if (!fails(value, limit, rule)) return;
  if (failures.empty() || failures.back().section != section) failures.push_back({section, {}});
  failures.back().values.push_back(
      {face, std::string(what), value, std::string(limit_name), limit, rule, decimals, std::string(unit)});
}

void SheetFindings::note_bars(int section) {
  float d_outside = 0, d_inside = 0, D = 0;
  getalldepth(section, d_outside, d_inside, D);
  for (int face : {outside_face, inside_face}) {
    const float db = vesint.bar_diameter(face, section);
    if (vesint.bar_count(face, section) == 0 || db == 0.0f) {
      bare.emplace_back(section, face);
    } else if (!((face == outside_face ? d_outside : d_inside) > 0.0f)) {
      shallow.push_back({section, face,
                         "no effective depth (cover " + fio::shortest(cover_at(section)) + " mm and half its " +
                             fio::shortest(db) + " mm bars in a " + fio::shortest(std::round(D * 10.0f) / 10.0f) +
                             " mm section)"});
    }
  }
}

bool SheetFindings::moment_not_covered() const {
  return std::any_of(moments.begin(), moments.end(), [](const UncoveredMoment& u) { return u.exceeds(); });
}

bool SheetFindings::shear_not_covered() const {
  return std::any_of(shears.begin(), shears.end(), [](const UncoveredShear& u) { return u.exceeds(); });
}

bool SheetFindings::service_not_covered() const {
  return std::any_of(services.begin(), services.end(), [](const UncoveredService& u) { return u.exceeds(); });
}

SheetFindings& sheet_findings() {
  static SheetFindings findings;
  return findings;
}

void start_sheet_findings() { sheet_findings() = SheetFindings{}; }

namespace {

std::string number(float v, int decimals, std::string_view unit) {
  std::string s = decimals > 0 || !std::isfinite(v) || std::fabs(v) > 2.0e9f ? trimmed(fio::f(v, 24, decimals))
                                                                             : std::to_string(std::lround(v));
  if (!unit.empty()) {
    s += ' ';
    s += unit;
  }
  return s;
}

const char* relation(FindingRule rule) {
  switch (rule) {
    case FindingRule::above: return "exceeds";
    case FindingRule::below: return "is below";
    case FindingRule::at_or_over: return "is at or over";
  }
  return "";
}

const char* face_name(int face) { return face == outside_face ? "outside face" : "inside face"; }

}  // namespace

std::vector<std::string> failure_lines(std::string_view check, const SheetFindings& f) {
  std::vector<std::string> out;
  for (const SectionFailure& s : f.failures) {
    std::vector<std::string> parts;
    std::vector<int> bare_said;
    std::vector<int> shallow_said;
    for (const FailingValue& v : s.values) {
      // A face without effective depth has no value of its own to show.
      const auto shallow = std::find_if(f.shallow.begin(), f.shallow.end(), [&](const SheetFindings::Shallow& h) {
        return v.face != 0 && h.section == s.section && h.face == v.face;
      });
      if (shallow != f.shallow.end()) {
        if (std::find(shallow_said.begin(), shallow_said.end(), v.face) == shallow_said.end()) {
          shallow_said.push_back(v.face);
          parts.push_back(std::string(face_name(v.face)) + " has " + shallow->why);
        }
        continue;
      }
      // A face without bars fails on every value it has: its first one
      // stands for them all.
      const bool bare =
          v.face != 0 && std::find(f.bare.begin(), f.bare.end(), std::pair{s.section, v.face}) != f.bare.end();
      if (bare && std::find(bare_said.begin(), bare_said.end(), v.face) != bare_said.end()) continue;
      if (bare) bare_said.push_back(v.face);
      // A value that fails strictly past its limit is printed to as many
      // more decimals (up to three) as tell the two apart: "477 is below
      // its minimum 477" reads as a pass.  They are told apart by size, as
      // they are compared: a hogging M* of -55.83 kNm over its 55.79
      // differs from it in its sign alone at one decimal.
      const int decimals = v.rule == FindingRule::at_or_over
                               ? v.decimals
                               : fio::decimals_apart(std::fabs(v.value), std::fabs(v.limit), 24, v.decimals, 3);
      // A minimum without bound (a section too thin to leave its bars any
      // effective depth, where no area is enough) has no number to print:
      // the formatter's field of asterisks would stand in the sentence.
      const std::string limit = v.rule == FindingRule::below && std::isinf(v.limit) && v.limit > 0.0f
                                    ? ", which no " + v.what + " meets: the section leaves its bars no effective depth"
                                    : " " + number(v.limit, decimals, v.unit);
      parts.push_back((v.face == 0 ? std::string() : std::string(face_name(v.face)) + " ") + v.what + " " +
                      number(v.value, decimals, v.unit) + " " + relation(v.rule) + " its " + v.limit_name + limit +
                      (bare ? " (no bars)" : ""));
    }
    std::string line = std::string(check) + ": section " + std::to_string(s.section) + " fails: ";
    for (std::size_t k = 0; k < parts.size(); ++k) line += (k > 0 ? "; " : "") + parts[k];
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace vk
