#include "design/fatigue.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fortran.hpp"
#include "base/ftext.hpp"
#include "base/text.hpp"
#include "design/moduli.hpp"
#include "job/prompts.hpp"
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
  errormessage(caption, "Range allowed is " + fio::i(lo, 8) + " to " + fio::i(shown_hi, 8));
  return false;
}

}  // namespace

void fatin1(int& ok, float& cycles_a160, float& cycles_m16, float& fc_max, float& range_a160, float& range_m16,
            int mode) {
  (void)mode;  // no mode shows the panel yet: every one answers OK
  ok = 0;
  if (!choice_in_range(vesint.route_factor_choice, 1, std::numeric_limits<int>::max(), "Route factor")) {
    mustanal();
    return;
  }
  const float rf = route_factor(vesint.route_factor_choice, vesrel.user_route_factor);
  const HighwayFatigueLimits lim =
      highway_fatigue_limits(vesint.fatigue_a160_per_day, vesint.fatigue_m16_per_day, rf, vesrel.width,
                             vesint.concrete_grade, vesrel.basic_stress_range);
  cycles_a160 = lim.cycles_a160;
  cycles_m16 = lim.cycles_m16;
  fc_max = lim.fc_max;
  range_a160 = lim.range_a160;
  range_m16 = lim.range_m16;

  // The panel's rows as they would be shown (row r at index r - 1), then
  // read back as after OK.
  Ftext<45> prompts[23];
  Ftext<45> values[23];
  const auto prompt = [&](int row) -> Ftext<45>& { return prompts[row - 1]; };
  const auto value = [&](int row) -> Ftext<45>& { return values[row - 1]; };
  prompt(1) = "Number of A160 vehicles / lane / day";
  integer2string(vesint.fatigue_a160_per_day, value(1));
  prompt(2) = "Number of M16 vehicles / lane / day";
  integer2string(vesint.fatigue_m16_per_day, value(2));
  const int stored = vesint.route_factor_choice >= 5 ? 5 : vesint.route_factor_choice;
  for (int c = 1; c <= 5; ++c) {
    prompt(3 + c) = route_factor_label(c, vesrel.user_route_factor);
    if (stored == c) value(3 + c) = kOn;
  }
  prompt(19) = "User specified route factor";
  real2string(vesrel.user_route_factor, value(19));
  prompt(20) = "Basic stress range";
  real2string(vesrel.basic_stress_range, value(20));
  prompt(22) = "Ultimate (but serviceability load combs.)";
  prompt(23) = "Serviceability";
  value(vesint.fatigue_shear_option == 1 ? 23 : 22) = kOn;

  // A stored value outside its range is shown once and ends the check: the
  // rows cannot change without a panel, so asking again would never end.
  int err = 0;
  int a160 = vesint.fatigue_a160_per_day;
  int m16 = vesint.fatigue_m16_per_day;
  float user = vesrel.user_route_factor;
  float basic = vesrel.basic_stress_range;
  gprom1(prompts, values, 1, a160, 0, 10000000, err);
  if (err == 0) gprom1(prompts, values, 2, m16, 0, 10000000, err);
  if (err == 0) gprom2(prompts, values, 19, user, 0.0f, 100.0f, err);
  if (err == 0) gprom2(prompts, values, 20, basic, 0.0f, 1000.0f, err);
  if (err == 0) {
    vesint.fatigue_a160_per_day = a160;
    vesint.fatigue_m16_per_day = m16;
    vesrel.user_route_factor = user;
    vesrel.basic_stress_range = basic;
    for (int c = 1; c <= 5; ++c)
      if (row_on(value(3 + c))) vesint.route_factor_choice = c;
    vesint.fatigue_shear_option = row_on(value(23)) ? 1 : 0;
    ok = 1;
    baslodsave();
  }
  mustanal();
}

void fatin2(int& ok, float& cycles_rail, float& fc_max, float& range_rail, int mode, float& cycles_per_train) {
  (void)mode;  // no mode shows the panel yet: every one answers OK
  ok = 0;
  if (!choice_in_range(vesint.track_category, 1, 3, "Track Category [base cycles]")) {
    mustanal();
    return;
  }
  const RailFatigueLimits lim = rail_fatigue_limits(vesint.track_category, vesrel.width, vesint.concrete_grade);
  cycles_per_train = lim.cycles_per_train;
  cycles_rail = lim.cycles;
  fc_max = lim.fc_max;
  range_rail = lim.range;
  // The rail panel has no typed values: its radio rows keep the stored
  // category and shear option.
  ok = 1;
  baslodsave();
  mustanal();
}

// ---- cracked elastic section ----------------------------------------------------

CrackedFace workingfati(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                        float bars_per_metre, float cover, float bars_full_width, Workings* w) {
  CrackedFace r;
  if (bar_diameter == 0.0f || bars_per_metre == 0.0f) return r;
  const float d = thickness - cover - 0.5f * bar_diameter;
  if (!(d > 0.0f)) {
    if (w) w->text(kDepthNotPositive);
    return r;
  }
  const float ab = bar_diameter * bar_diameter * 3.14159f * 0.25f;
  const float as = ab * bars_per_metre;
  const float asf = ab * bars_full_width;
  r.area = as;
  const float ec = concrete_modulus(concrete_grade);
  const float m = modular_ratio(concrete_grade);
  const float p = as / (1000.0f * d);
  const float mp = m * p;
  const float k = std::sqrt(mp * mp + 2.0f * m * p) - mp;
  const float j = 1.0f - k / 3.0f;
  const float z = j * as * d * 0.000001f;
  if (w) {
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
  const float fc = 2.0f * force / (k * 1000.0f * d);
  if (std::isfinite(fs) && std::isfinite(fc)) {
    r.steel_stress = fs;
    r.concrete_stress = fc;
  }
  if (w) {
    w->real("Calculated steel stress = ", r.steel_stress);
    w->real("Calculated steel force  = ", force, "(per metre)");
    w->real("Concrete stress         = ", r.concrete_stress);
  }
  return r;
}

CrackedFace workinggati(float concrete_grade, float moment_per_metre, float thickness, float bar_diameter,
                        float bars_per_metre, float cover, float bars_full_width) {
  return workingfati(concrete_grade, moment_per_metre, thickness, bar_diameter, bars_per_metre, cover,
                     bars_full_width, nullptr);
}

// ---- one design section ----------------------------------------------------------

namespace {

CrackedFace fatigue_face(const SectionFaces& s, const FaceBars& bars, float moment, bool inside, Workings* w) {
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
  return workingfati(s.concrete_grade, moment / l, s.thickness, bars.diameter, n / l, s.cover, n, w);
}

}  // namespace

FatigueSection fatistress(const SectionFaces& s, SectionMoments m, Workings* w) {
  FatigueSection r;
  r.outside = fatigue_face(s, s.outside, m.outside, false, w);
  r.inside = fatigue_face(s, s.inside, m.inside, true, w);
  return r;
}

FatigueSection gatistress(const SectionFaces& s, SectionMoments m) { return fatistress(s, m, nullptr); }

float governing_steel_limit(int rail_flag, float range_a160, float range_m16, float range_rail) {
  return rail_flag == 0 ? std::min(range_a160, range_m16) : range_rail;
}

int autofatigue_section(SectionFaces& s, SectionMoments m, float limit) {
  const auto depth_ok = [&](const FaceBars& b) { return s.thickness - s.cover - 0.5f * b.diameter > 0.0f; };
  int evaluations = 0;
  for (;;) {
    const FatigueSection r = gatistress(s, m);
    ++evaluations;
    bool rose = false;
    if (std::fabs(r.inside.steel_stress) > limit && depth_ok(s.inside)) {
      ++s.inside.count;
      rose = true;
    }
    if (std::fabs(r.outside.steel_stress) > limit && depth_ok(s.outside)) {
      ++s.outside.count;
      rose = true;
    }
    if (!rose || evaluations >= 101) return evaluations;
  }
}

}  // namespace vk
