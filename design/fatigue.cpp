#include "design/fatigue.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fortran.hpp"
#include "base/ftext.hpp"
#include "base/text.hpp"
#include "design/moduli.hpp"
#include "design/moment.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/prompts.hpp"
#include "job/ranges.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "shell/services.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The concrete stress limit of both project types.
float fatigue_fc_max(float concrete_grade) { return std::min(0.45f * concrete_grade, 18.0f); }

}  // namespace

float route_factor(int choice, float user_factor) {
  switch (choice) {
    case 1: return 1.0f;
    case 2: return 0.7f;
    case 3: return 0.5f;
    case 4: return 0.3f;
    default: return choice >= 5 ? user_factor : 1.0f;
  }
}

std::string route_factor_label(int choice, float user_factor) {
  switch (choice) {
    case 1: return "1.0 [Interstate freeway/highway]";
    case 2: return "0.7 [Urban freeway/highway]";
    case 3: return "0.5 [Rural roads]";
    case 4: return "0.3 [Urban roads]";
    default: break;
  }
  return fio::f(user_factor, 4, 2) + " [User specified]";
}

float track_base_cycles(int category) {
  switch (category) {
    case 1: return 600000.0f;
    case 2: return 100000.0f;
    case 3: return 10000.0f;
    default: return 0.0f;
  }
}

std::string track_category_label(int category) {
  switch (category) {
    case 1: return "Heavy haul [600,000]";
    case 2: return "Main freight line [100,000]";
    case 3: return "Branch line [10000]";
    default: return "";
  }
}

float permitted_stress_range(float basic, float cycles) {
  // Zero cycles: no fatigue limit for that vehicle.
  if (!(cycles > 0.0f)) return kInfinity;
  return basic * std::max(std::pow(2000000.0f / cycles, 0.333f), 0.74f);
}

HighwayFatigueLimits highway_fatigue_limits(int a160_per_day, int m16_per_day, float route, float span,
                                            float concrete_grade, float basic_stress_range) {
  HighwayFatigueLimits r;
  // The counts reach 1e7 a day: the products are formed in float, never in
  // integers, so they cannot wrap.
  r.cycles_a160 = static_cast<float>(a160_per_day) * 40000.0f * route;
  r.cycles_m16 = static_cast<float>(m16_per_day) * 20000.0f * route / std::sqrt(span);
  if (!std::isfinite(r.cycles_m16)) r.cycles_m16 = 0.0f;
  r.fc_max = fatigue_fc_max(concrete_grade);
  r.range_a160 = permitted_stress_range(basic_stress_range, r.cycles_a160);
  r.range_m16 = permitted_stress_range(basic_stress_range, r.cycles_m16);
  return r;
}

RailFatigueLimits rail_fatigue_limits(int track_category, float span, float concrete_grade) {
  RailFatigueLimits r;
  r.cycles_per_train = span >= 2.5f ? 60.0f : 240.0f;
  r.cycles = r.cycles_per_train * track_base_cycles(track_category);
  r.fc_max = fatigue_fc_max(concrete_grade);
  r.range = permitted_stress_range(150.0f, r.cycles);
  return r;
}

// ---- the parameter steps ------------------------------------------------------

namespace {

constexpr const char* kOn = "1";

bool row_on(const Ftext<45>& value) { return trimmed(value.view()) == kOn; }

// A stored choice that no radio row of the panel stands for: said once, as
// a typed value out of range is, and the check ends.
// Route factor choices from 5 on all take the user's factor.
bool choice_in_range(int value, int lo, int hi, const char* caption) {
  if (value >= lo && value <= hi) return true;
  const int shown_hi = hi == std::numeric_limits<int>::max() ? 5 : hi;
  errormessage(caption, "Range allowed is " + range_text(lo, shown_hi, caption));
  return false;
}

}  // namespace

namespace {

// text blank-padded to column from - 1, then field.
Ftext<45> at_column(std::string text, int from, const std::string& field) {
  text.resize(static_cast<std::size_t>(from - 1), ' ');
  return Ftext<45>(text + field);
}

// The rows of a parameter panel (row r at index r - 1).
struct ParameterRows {
  Ftext<45> prompt[23], value[23], type[23];
  Ftext<45>& p(int r) { return prompt[r - 1]; }
  Ftext<45>& v(int r) { return value[r - 1]; }
  Ftext<45>& t(int r) { return type[r - 1]; }
  bool on(int r) { return row_on(value[r - 1]); }
  void text_row(int r, const Ftext<45>& text) {
    p(r) = text;
    t(r) = row_type::note;
  }
  // Recalculate, OK and Cancel on rows first to first + 2.
  void buttons(int first, std::string_view code) {
    p(first) = "Recalculate";
    p(first + 1) = "OK";
    p(first + 2) = "Cancel";
    for (int r = first; r <= first + 2; ++r) t(r) = code;
  }
  // The analysis type of the concrete-shear check: its group heading on
  // row `group`, its two radio rows below.
  void shear_option(int group) {
    p(group) = "Analysis option for shear";
    t(group) = row_type::wide_group;
    p(group + 1) = "Ultimate (but serviceability load combs.)";
    p(group + 2) = "Serviceability";
    t(group + 1) = t(group + 2) = row_type::wide_radio;
    v(vesint.fatigue_shear_option == 1 ? group + 2 : group + 1) = kOn;
  }
};

}  // namespace

void fatin1(int& ok, float& cycles_a160, float& cycles_m16, float& fc_max, float& range_a160, float& range_m16,
            int mode) {
  ok = 0;
  // Without a panel a stored choice that no radio row stands for cannot
  // change: it is said once and the check ends.
  if (mode != 2 && !choice_in_range(vesint.route_factor_choice, 1, std::numeric_limits<int>::max(), "Route factor")) {
    mustanal();
    return;
  }
  for (;;) {
    const float rf = route_factor(vesint.route_factor_choice, vesrel.user_route_factor);
    const HighwayFatigueLimits lim =
        highway_fatigue_limits(vesint.fatigue_a160_per_day, vesint.fatigue_m16_per_day, rf, vesrel.width,
                               vesint.concrete_grade, vesrel.basic_stress_range);
    cycles_a160 = lim.cycles_a160;
    cycles_m16 = lim.cycles_m16;
    fc_max = lim.fc_max;
    range_a160 = lim.range_a160;
    range_m16 = lim.range_m16;

    ParameterRows rows;
    rows.p(1) = "Number of A160 vehicles / lane / day";
    integer2string(vesint.fatigue_a160_per_day, rows.v(1));
    rows.t(1) = row_type::field;
    rows.p(2) = "Number of M16 vehicles / lane / day";
    integer2string(vesint.fatigue_m16_per_day, rows.v(2));
    rows.t(2) = row_type::field;
    rows.p(3) = "Route factor";
    rows.t(3) = row_type::wide_group;
    const int stored = vesint.route_factor_choice >= 5 ? 5 : vesint.route_factor_choice;
    for (int c = 1; c <= 5; ++c) {
      rows.p(3 + c) = route_factor_label(c, vesrel.user_route_factor);
      rows.t(3 + c) = row_type::wide_radio;
      if (stored == c) rows.v(3 + c) = kOn;
    }
    rows.text_row(9, "~");
    rows.text_row(10, at_column("Number of stress cycles - A160 =  ", 35, fio::e(lim.cycles_a160, 11, 5)));
    rows.text_row(11, at_column("Number of stress cycles -  M16 =  ", 35, fio::e(lim.cycles_m16, 11, 5)));
    rows.text_row(12, at_column("Maximum permitted concrete stress = ", 37, fio::f(lim.fc_max, 5, 2)));
    rows.text_row(13, at_column("Max perm. steel stress range (A160) = ", 39, fio::f(lim.range_a160, 5, 1)));
    rows.text_row(14, at_column("Max perm. steel stress range ( M16) = ", 39, fio::f(lim.range_m16, 5, 1)));
    rows.text_row(15, "~");
    rows.buttons(16, row_type::small_button);
    rows.p(19) = "User specified route factor";
    real2string(vesrel.user_route_factor, rows.v(19));
    rows.t(19) = row_type::field;
    rows.p(20) = "Basic stress range";
    real2string(vesrel.basic_stress_range, rows.v(20));
    rows.t(20) = row_type::field;
    rows.shear_option(21);

    // Only the parameters command shows the panel; the checks take the
    // stored values as OK would.
    const int answer = mode == 2 ? qvpgetinp(rows.prompt, rows.value, 23, rows.type, 170,
                                             "Fatigue parameters - highway", 28)
                                 : 17;
    if (answer != 16 && answer != 17) break;
    int err = 0;
    int a160 = vesint.fatigue_a160_per_day;
    int m16 = vesint.fatigue_m16_per_day;
    float user = vesrel.user_route_factor;
    float basic = vesrel.basic_stress_range;
    // Without a panel one message ends the check: the rows could never
    // change.  With one, each wrong value is said and the others kept.
    // The panel shown again gives the first refused row the focus.
    const auto read = [&](int row, auto&& reader) {
      if (mode != 2 && err != 0) return;
      int e = 0;
      reader(e);
      if (e != 0 && mode == 2) focus_refused_row(row);
      err += e;
    };
    read(1, [&](int& e) { gprom1(rows.prompt, rows.value, 1, a160, 0, 10000000, e); });
    read(2, [&](int& e) { gprom1(rows.prompt, rows.value, 2, m16, 0, 10000000, e); });
    read(19, [&](int& e) { gprom2(rows.prompt, rows.value, 19, user, 0.0f, 100.0f, e); });
    read(20, [&](int& e) { gprom2(rows.prompt, rows.value, 20, basic, 0.0f, 1000.0f, e); });
    if (mode == 2 || err == 0) {
      vesint.fatigue_a160_per_day = a160;
      vesint.fatigue_m16_per_day = m16;
      vesrel.user_route_factor = user;
      vesrel.basic_stress_range = basic;
      for (int c = 1; c <= 5; ++c)
        if (rows.on(3 + c)) vesint.route_factor_choice = c;
      vesint.fatigue_shear_option = rows.on(23) ? 1 : 0;
    }
    if (err != 0) {
      if (mode != 2) break;
      continue;
    }
    if (answer == 16) continue;
    ok = 1;
    baslodsave();
    break;
  }
  mustanal();
}

void fatin2(int& ok, float& cycles_rail, float& fc_max, float& range_rail, int mode, float& cycles_per_train) {
  ok = 0;
  if (mode == 1 && !choice_in_range(vesint.track_category, 1, 3, "Track Category [base cycles]")) {
    mustanal();
    return;
  }
  for (;;) {
    const RailFatigueLimits lim = rail_fatigue_limits(vesint.track_category, vesrel.width, vesint.concrete_grade);
    cycles_per_train = lim.cycles_per_train;
    cycles_rail = lim.cycles;
    fc_max = lim.fc_max;
    range_rail = lim.range;
    ParameterRows rows;
    rows.p(1) = "Track Category [base cycles]";
    rows.t(1) = row_type::wide_group;
    for (int c = 1; c <= 3; ++c) {
      rows.p(1 + c) = track_category_label(c);
      rows.t(1 + c) = row_type::wide_radio;
      if (vesint.track_category == c) rows.v(1 + c) = kOn;
    }
    rows.text_row(5, "~");
    rows.text_row(6, lim.cycles_per_train == 60.0f ? "Number of equivalent cycles per train = 60"
                                                   : "Number of equivalent cycles per train = 240");
    rows.text_row(7, at_column("Number of stress cycles - 300LA = ", 35, fio::e(lim.cycles, 11, 5)));
    rows.text_row(8, at_column("Maximum permitted concrete stress = ", 37, fio::f(lim.fc_max, 5, 2)));
    rows.text_row(9, at_column("Max perm. steel stress range (300LA) = ", 40, fio::f(lim.range, 5, 1)));
    rows.text_row(10, "~");
    rows.buttons(11, row_type::three_button_spread);
    rows.shear_option(14);
    const int answer =
        mode == 1 ? 12 : qvpgetinp(rows.prompt, rows.value, 17, rows.type, 170, "Fatigue parameters - rail", 25);
    if (answer != 11 && answer != 12) break;
    // The rail panel has no typed values: its radio rows give the
    // category and the shear option.
    for (int c = 1; c <= 3; ++c)
      if (rows.on(1 + c)) vesint.track_category = c;
    vesint.fatigue_shear_option = rows.on(16) ? 1 : 0;
    if (answer == 11) continue;
    ok = 1;
    baslodsave();
    break;
  }
  mustanal();
}

// ---- cracked elastic section ----------------------------------------------------

CrackedFace workingfati(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                        float bars_per_metre, float cover, float bars_full_width, Workings* w, float tension,
                        bool tension_with_moment) {
  CrackedFace r;
  if (bar_diameter == 0.0f || bars_per_metre == 0.0f) return r;
  const float d = thickness - cover - 0.5f * bar_diameter;
  if (!(d > 0.0f)) {
    if (w) w->text(kDepthNotPositive);
    return r;
  }
  const float ab = bar_area(bar_diameter);
  const float as = ab * bars_per_metre;
  const float asf = ab * bars_full_width;
  r.area = as;
  const float ec = concrete_modulus(concrete_grade);
  // The bars take a tension of the actions with the moment; a compression,
  // which would relieve them, is left out.
  const bool tensioned = tension > 0.0f && moment_per_metre != 0.0f;
  const CrackedSection cs = cracked_section(concrete_grade, as, d, thickness, std::fabs(moment_per_metre), tension);
  const float m = cs.modular_ratio, k = cs.k, j = cs.j, z = cs.z;
  if (w) {
    if (tensioned) w->real("Axial tension per unit width  = ", tension);
    w->real("Steel area asmtf        = ", asf, "(full width)");
    w->real("Steel area asmt         = ", as, "(per metre)");
    w->real("Concrete modulus E      = ", ec);
    w->real("Modular ratio           = ", m);
    w->real("k                       = ", k);
    w->real("j                       = ", j);
    w->real("Effective z             = ", z);
  }
  if (z == 0.0f) return r;
  const float fs = moment_per_metre / z;
  const float force = as * fs;
  const float under_tension = cracked_concrete_stress(cs, d, moment_per_metre, force, tension);
  float fc = under_tension;
  // A tension that may belong to another envelope, depth or pass than the moment
  // bounds the one that does from above only: the concrete's stress is the
  // largest under any tension from none to it (it rises a little with a
  // small tension on a shallow lever, then falls), so that no depth's or
  // pass's own pairing can exceed it.
  bool widened = false;
  if (tensioned && !tension_with_moment) {
    const auto at = [&](float t) {
      const CrackedSection c = cracked_section(concrete_grade, as, d, thickness, std::fabs(moment_per_metre), t);
      if (c.z == 0.0f) return 0.0f;
      const float v = cracked_concrete_stress(c, d, moment_per_metre, as * (moment_per_metre / c.z), t);
      return std::isfinite(v) ? v : 0.0f;
    };
    const auto keep = [&](float v) {
      if (std::fabs(v) > std::fabs(fc)) {
        fc = v;
        widened = true;
      }
    };
    keep(at(0.0f));
    // Its one peak over the range, by golden section.
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double lo = 0.0, hi = tension;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = std::fabs(at(static_cast<float>(x1))), f2 = std::fabs(at(static_cast<float>(x2)));
    for (int i = 0; i < 60 && hi - lo > 1e-6 * tension; ++i) {
      if (f1 < f2) {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + g * (hi - lo);
        f2 = std::fabs(at(static_cast<float>(x2)));
      } else {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - g * (hi - lo);
        f1 = std::fabs(at(static_cast<float>(x1)));
      }
    }
    keep(at(static_cast<float>(0.5 * (lo + hi))));
  }
  if (std::isfinite(fs) && std::isfinite(fc)) {
    r.steel_stress = fs;
    r.concrete_stress = fc;
  }
  if (w) {
    // Sizes: the moment's sign names the face, whose bars are in tension.
    w->real("Calculated steel stress = ", std::fabs(r.steel_stress));
    w->real("Calculated steel force  = ", std::fabs(force), "(per metre)");
    if (widened) w->real("Concrete stress under the tension = ", std::fabs(under_tension));
    w->real("Concrete stress         = ", std::fabs(r.concrete_stress),
            widened ? "(the largest under a tension from none to this one, which may be another envelope's, fill depth's or pass's)"
                    : "");
  }
  return r;
}

CrackedFace workinggati(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                        float bars_per_metre, float cover, float bars_full_width, float tension,
                        bool tension_with_moment) {
  return workingfati(concrete_grade, moment_per_metre, thickness, bar_diameter, bars_per_metre, cover,
                     bars_full_width, nullptr, tension, tension_with_moment);
}

// ---- one design section ----------------------------------------------------------

namespace {

CrackedFace fatigue_face(const SectionFaces& s, const FaceBars& bars, float moment, float tension,
                         bool tension_with_moment, bool inside, Workings* w) {
  const float l = s.unit_length;
  const float n = static_cast<float>(bars.count);
  if (w) {
    if (inside) {
      w->blank();
      w->real("Inside  reinforcement, Moment = ", moment);
    } else {
      w->real("Outside reinforcement, Moment = ", moment);
    }
    w->real("Moment per unit width         = ", moment / l);
    w->integer("Bars for full width           = ", bars.count);
    w->real("Bars per unit width           = ", n / l);
  }
  return workingfati(s.concrete_grade, moment / l, s.thickness, bars.diameter, n / l, s.cover, n, w, tension / l,
                     tension_with_moment);
}

}  // namespace

FatigueSection fatistress(const SectionFaces& s, SectionMoments m, Workings* w) {
  FatigueSection r;
  r.outside = fatigue_face(s, s.outside, m.outside, m.tension, m.tension_with_moments, false, w);
  r.inside = fatigue_face(s, s.inside, m.inside, m.tension, m.tension_with_moments, true, w);
  return r;
}

FatigueSection gatistress(const SectionFaces& s, SectionMoments m) { return fatistress(s, m, nullptr); }

float governing_steel_limit(int rail_flag, float range_a160, float range_m16, float range_rail) {
  return rail_flag == 0 ? std::min(range_a160, range_m16) : range_rail;
}

AutoBars autofatigue_section(SectionFaces& s, SectionMoments m, float limit, std::span<const ReachedNode> reached) {
  return choose_section_bars(
      s,
      [&](const SectionFaces& t) {
        const FatigueSection r = gatistress(t, m);
        std::array<bool, 2> pass{!(std::fabs(r.outside.steel_stress) > limit),
                                 !(std::fabs(r.inside.steel_stress) > limit)};
        // The bars tried carry the nodes they reach as well.
        for (const ReachedNode& n : reached) {
          const bool outside = n.face == 1;
          const FatigueSection at = gatistress(with_bars_at(n, outside ? t.outside : t.inside), n.moments);
          const float fs = outside ? at.outside.steel_stress : at.inside.steel_stress;
          if (std::fabs(fs) > limit) pass[outside ? 0 : 1] = false;
        }
        return pass;
      },
      [](const SectionFaces& t, int face) {
        const FaceBars& b = face == 1 ? t.outside : t.inside;
        return t.thickness - t.cover - 0.5f * b.diameter > 0.0f;
      },
      reached);
}

}  // namespace vk
