#include "design/bar_choice.hpp"

#include <algorithm>
#include <cmath>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/crack_control.hpp"
#include "design/moment.hpp"
#include "design/report_file.hpp"

namespace vk {

namespace {

constexpr float kBarTable[] = {8, 9, 10, 12, 16, 20, 24, 28, 32, 36};
constexpr float kLeastGap = 25.0f;
// Lengths are worked in float: a gap a micrometre short of the rule is
// taken as met.
constexpr float kSlack = 1e-3f;

std::vector<std::string> g_shortfalls;

std::string whole(float v) { return std::to_string(std::lround(v)); }

std::string bars_text(FaceBars b) {
  return std::to_string(b.count) + " N" + std::string(trimmed(fio::i(std::lround(b.diameter), 4)));
}

}  // namespace

std::span<const float> bar_table() { return kBarTable; }

float least_clear_gap(float db) { return std::max(db, kLeastGap); }

float clear_gap(int n, float db, float unit_length, float cover) {
  const float run = 1000.0f * unit_length - 2.0f * cover - db;
  return n <= 1 ? run : run / static_cast<float>(n - 1) - db;
}

bool bars_buildable(FaceBars b, float unit_length, float cover) {
  if (!(b.diameter > 0.0f) || b.count < 1) return false;
  const float gap = clear_gap(b.count, b.diameter, unit_length, cover);
  if (b.count == 1) return gap >= 0.0f;
  return gap + kSlack >= least_clear_gap(b.diameter);
}

int most_bars(float db, float unit_length, float cover) {
  if (!bars_buildable({1, db}, unit_length, cover)) return 0;
  const float run = 1000.0f * unit_length - 2.0f * cover - db;
  int n = 1 + static_cast<int>(std::floor((run + kSlack) / (db + least_clear_gap(db))));
  // The floor of a float quotient may land one either side.
  while (n > 1 && !bars_buildable({n, db}, unit_length, cover)) --n;
  while (bars_buildable({n + 1, db}, unit_length, cover)) ++n;
  return n;
}

SectionFaces with_bars_at(const ReachedNode& r, FaceBars b) { return with_face_bars(r.faces, r.face, b); }

bool meets_minimum_rules(const SectionFaces& s, int face) {
  // The check's own figures: the moments play no part in area or spacing.
  const CrackControlSection r = crkistress(s, SectionMoments{}, nullptr);
  const CrackControlFace& f = face == 1 ? r.outside : r.inside;
  return !(f.area < f.min_area) && !(f.spacing > r.max_spacing);
}

bool within_neutral_axis_limit(const SectionFaces& s, int face) {
  const FaceBars& b = face == 1 ? s.outside : s.inside;
  const float d = face == 1 ? s.depth_outside : s.depth_inside;
  if (b.count < 1 || !(b.diameter > 0.0f) || !(d > 0.0f)) return true;
  ReportFile silent = ReportFile::none();
  float Mu = 0, ku = 0;
  calcmomentcapac(static_cast<float>(b.count) * bar_area(b.diameter), s.concrete_grade, s.steel_grade, d, Mu, ku,
                  1000.0f * s.unit_length, silent);
  return !(ku > ku_limit);
}

std::optional<FaceBars> chosen_bars(FaceBars present, float unit_length, float cover,
                                    const std::function<bool(FaceBars)>& passes) {
  if (passes(present)) return present;
  // One bar more of the face's own diameter at a time.
  if (present.diameter > 0.0f) {
    const int most = most_bars(present.diameter, unit_length, cover);
    for (int n = std::max(present.count + 1, 1); n <= most; ++n)
      if (passes({n, present.diameter})) return FaceBars{n, present.diameter};
  }
  // Then each larger diameter of the table from one bar up.
  for (float db : kBarTable) {
    if (present.diameter > 0.0f && !(db > present.diameter + 0.05f)) continue;
    const int most = most_bars(db, unit_length, cover);
    for (int n = 1; n <= most; ++n)
      if (passes({n, db})) return FaceBars{n, db};
  }
  return std::nullopt;
}

AutoBars choose_section_bars(SectionFaces& s, const std::function<std::array<bool, 2>(const SectionFaces&)>& evaluate,
                             const std::function<bool(const SectionFaces&, int face)>& gains,
                             std::span<const ReachedNode> reached) {
  AutoBars r;
  r.evaluations = 1;
  const std::array<bool, 2> first = evaluate(s);
  for (int k = 0; k < 2; ++k) {
    const int face = k == 0 ? 1 : 2;
    if (first[k] || !gains(s, face)) continue;
    FaceBars& bars = k == 0 ? s.outside : s.inside;
    float& depth = k == 0 ? s.depth_outside : s.depth_inside;
    const FaceBars present = bars;
    const float depth_present = depth;
    const auto take = [&](FaceBars b) {
      bars = b;
      depth = depth_present - 0.5f * (b.diameter - present.diameter);
    };
    const std::optional<FaceBars> chosen = chosen_bars(present, s.unit_length, s.cover, [&](FaceBars b) {
      // The present bars failed above.
      if (b.count == present.count && b.diameter == present.diameter) return false;
      take(b);
      // Bars the crack control check would refuse on area or spacing, or
      // steel the bending check would refuse, are no answer to this one.
      if (!meets_minimum_rules(s, face) || !within_neutral_axis_limit(s, face)) return false;
      for (const ReachedNode& n : reached)
        if (n.face == face && !within_neutral_axis_limit(with_bars_at(n, b), face)) return false;
      ++r.evaluations;
      return evaluate(s)[static_cast<std::size_t>(k)];
    });
    take(chosen ? *chosen : present);
    (k == 0 ? r.outside_reached : r.inside_reached) = chosen.has_value();
  }
  return r;
}

void note_bar_shortfall(int section, int face, std::string_view check, FaceBars present, float unit_length,
                        float cover, const SectionFaces* faces) {
  const float largest = kBarTable[std::size(kBarTable) - 1];
  const FaceBars most{most_bars(largest, unit_length, cover), largest};
  std::string line = "section " + std::to_string(section) + ", " + (face == 1 ? "outside" : "inside") +
                     " face: no bar of the table passes " + std::string(check) +
                     " at a clear spacing of at least the bar diameter and 25 mm";
  const float d = faces ? (face == 1 ? faces->depth_outside : faces->depth_inside) : 0.0f;
  if (most.count > 0 && d > 0.0f &&
      !within_neutral_axis_limit(with_face_bars(*faces, face, most), face)) {
    // The steel the limit allows, by the yielding stress block (the limit
    // lies below the balanced ratio of every steel grade offered).
    const float fc = faces->concrete_grade;
    const float gamma = stress_block_gamma(fc);
    const float keeps = ku_limit * 0.85f * fc * gamma * 1000.0f * d / faces->steel_grade;
    line += " within the neutral-axis limit ku " + std::string(trimmed(fio::f(ku_limit, 12, 2)));
    if (present.count > 0 && present.diameter > 0.0f && !within_neutral_axis_limit(*faces, face)) {
      // The face's own bars are past the limit: the design tries no fewer
      // bars of their size and no smaller size, so the sets within the
      // limit it never tried may serve; where none does, depth is wanted.
      line += " (its own " + bars_text(present) + ", " +
              whole(static_cast<float>(present.count) * bar_area(present.diameter) / unit_length) +
              " mm2/m, are past it: on its " + whole(d) + " mm effective depth no more than " + whole(keeps) +
              " mm2/m keeps it; an automatic design tries no fewer bars of their size and no smaller size, so "
              "fewer or smaller bars, set by hand, may serve, else the section wants more depth or compression "
              "steel)";
    } else {
      line += " (on its " + whole(d) + " mm effective depth no more than " + whole(keeps) +
              " mm2/m keeps it, and that is not enough: the section wants more depth or compression steel)";
    }
  } else if (most.count > 0)
    line += " (the most it gives, " + bars_text(most) + " at " + whole(clear_gap(most.count, largest, unit_length, cover)) +
            " mm clear, " + whole(static_cast<float>(most.count) * bar_area(largest) / unit_length) +
            " mm2/m, is not enough)";
  line += "; its bars were left as they were (" +
          (present.diameter > 0.0f && present.count > 0 ? bars_text(present) : std::string("none")) + ")";
  g_shortfalls.push_back(std::move(line));
}

const std::vector<std::string>& bar_shortfalls() { return g_shortfalls; }
void start_bar_shortfalls() { g_shortfalls.clear(); }

}  // namespace vk
