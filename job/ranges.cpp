#include "job/ranges.hpp"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "job/fill_depths.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

bool legs_with_fillet() { return vesint.unit() == UnitType::crown || vesint.unit() == UnitType::u; }
bool u_unit() { return vesint.unit() == UnitType::u; }
bool on_subgrade() { return vesint.unit() == UnitType::u || vesint.unit() == UnitType::box; }
bool pyramids() { return vesint.ll_distribution == 1; }
bool multiple_fills() { return veslop.multifill_flag == 1; }
bool trench() { return vesint.installation != 1; }

#define VK_REAL(rec, m) [] { return static_cast<double>(rec.m); }
#define VK_ELEM(rec, m, k) [] { return static_cast<double>(rec.m(k)); }

const FieldRange kRanges[] = {
    // Model information.
    {"Design Standard", "vesint.design_standard", 1, 3, VK_REAL(vesint, design_standard), nullptr},
    {"Live Load Distribution", "vesint.ll_distribution", 1, 2, VK_REAL(vesint, ll_distribution), nullptr},
    {"Type of Design", "vesint.design_type", 1, 4, VK_REAL(vesint, design_type), nullptr},
    {"Type of Unit", "vesint.unit_type", 1, 4, VK_REAL(vesint, unit_type), nullptr},
    {"% horizontal pressure applied to left leg (as a fraction)", "vesrel.earth_pressure_factor(1)", 0, 1,
     VK_ELEM(vesrel, earth_pressure_factor, 1), nullptr},
    // Unit dimensions.
    {"Height (base to u/s) (m)", "vesrel.height", 0.1, 100, VK_REAL(vesrel, height), nullptr},
    {"Width between fillets (m)", "vesrel.width", 0.1, 100, VK_REAL(vesrel, width), nullptr},
    {"Length (transverse to traffic) (m)", "vesrel.unit_length", 0.1, 100, VK_REAL(vesrel, unit_length), nullptr},
    {"Leg thickness at fillet (mm)", "vesrel.leg_thickness_top", 1, 1000, VK_REAL(vesrel, leg_thickness_top),
     legs_with_fillet},
    {"Leg thickness (mm)", "vesrel.leg_thickness_bottom", 1, 1000, VK_REAL(vesrel, leg_thickness_bottom), nullptr},
    {"Top slab thickness (mm)", "vesrel.top_slab_thickness", 1, 1000, VK_REAL(vesrel, top_slab_thickness), nullptr},
    {"Base slab thickness (mm)", "vesrel.base_slab_thickness", 0, 1000, VK_REAL(vesrel, base_slab_thickness), u_unit},
    {"Fillet height (mm)", "vesrel.fillet_height", 0, 1000, VK_REAL(vesrel, fillet_height), nullptr},
    {"Fillet width (mm)", "vesrel.fillet_width", 0, 1000, VK_REAL(vesrel, fillet_width), nullptr},
    {"Leg haunch height (mm)", "vesrel.haunch_height", 0, 1000, VK_REAL(vesrel, haunch_height), nullptr},
    {"Leg haunch width (mm)", "vesrel.haunch_width", 0, 1000, VK_REAL(vesrel, haunch_width), nullptr},
    // Section locations.
    {"Number of nodes along base", "vesint.nodes_base", 1, 100, VK_REAL(vesint, nodes_base), nullptr},
    {"Number of nodes along legs", "vesint.nodes_legs", 1, 100, VK_REAL(vesint, nodes_legs), nullptr},
    {"Number of nodes along slab", "vesint.nodes_slab", 1, 100, VK_REAL(vesint, nodes_slab), nullptr},
    // Material and capacity reduction factors.
    {"Density of concrete (kN/m3)", "vesrel.concrete_density", 0, 100, VK_REAL(vesrel, concrete_density), nullptr},
    {"Coeff. of subgrade reaction (kPa/mm)", "vesrel.subgrade_modulus", 1, 1000000, VK_REAL(vesrel, subgrade_modulus),
     on_subgrade},
    {"Concrete grade (MPa)", "vesint.concrete_grade", 10, 80, VK_REAL(vesint, concrete_grade), nullptr},
    {"Cover to reinforcement (mm)", "vesint.cover", 10, 300, VK_REAL(vesint, cover), nullptr},
    {"Leg cover (mm)", "vesrel.leg_cover", 10, 300, VK_REAL(vesrel, leg_cover), nullptr},
    {"Reinforcement grade (MPa)", "vesint.steel_grade", 230, 500, VK_REAL(vesint, steel_grade), nullptr},
    {"Minimum steel area (mm2/m)", "vesint.min_steel_area", 0, 1000000, VK_REAL(vesint, min_steel_area), nullptr},
    {"Maximum steel stress (MPa)", "vesrel.max_steel_stress", 0, 1000000, VK_REAL(vesrel, max_steel_stress), nullptr},
    {"Maximum crack width (mm)", "vesrel.max_crack_width", 0, 1000000, VK_REAL(vesrel, max_crack_width), nullptr},
    {"Capacity reduction factor: Moment", "vesrel.phi_moment", 0.1, 1, VK_REAL(vesrel, phi_moment), nullptr},
    {"Capacity reduction factor: Shear - AS3600 Cl 8.2.7", "vesrel.phi_shear(1)", 0.1, 1,
     VK_ELEM(vesrel, phi_shear, 1), nullptr},
    {"Capacity reduction factor: Shear - AS1597.2(1996)", "vesrel.phi_shear(2)", 0.1, 1, VK_ELEM(vesrel, phi_shear, 2),
     nullptr},
    {"Capacity reduction factor: Shear - AS1597.2(2013)AppH", "vesrel.phi_shear(3)", 0.1, 1,
     VK_ELEM(vesrel, phi_shear, 3), nullptr},
    {"Capacity reduction factor: Shear - AASHTO LRFD", "vesrel.phi_shear(4)", 0.1, 1, VK_ELEM(vesrel, phi_shear, 4),
     nullptr},
    // Impact and live-load surcharge.
    {"Maximum impact factor (Imax)", "vesrel.impact_max", 0, 100, VK_REAL(vesrel, impact_max), nullptr},
    {"Minimum impact factor (Imin)", "vesrel.impact_min", 0, 100, VK_REAL(vesrel, impact_min), nullptr},
    {"Other impact factor \"a\"", "vesrel.impact_a", 0, 100, VK_REAL(vesrel, impact_a), nullptr},
    {"Other impact factor \"b\"", "vesrel.impact_b", 0, 100, VK_REAL(vesrel, impact_b), nullptr},
    {"Fixed impact factor", "vesrel.user_impact_fixed", 0, 100, VK_REAL(vesrel, user_impact_fixed), nullptr},
    {"Maximum impact factor (Ihmax)", "vesrel.user_impact_max", 0, 100, VK_REAL(vesrel, user_impact_max), nullptr},
    {"Minimum impact factor (Ihmin)", "vesrel.user_impact_min", 0, 100, VK_REAL(vesrel, user_impact_min), nullptr},
    {"Other impact factor \"c\"", "vesrel.user_impact_c", 0, 100, VK_REAL(vesrel, user_impact_c), nullptr},
    {"Other impact factor \"d\"", "vesrel.user_impact_d", 0, 100, VK_REAL(vesrel, user_impact_d), nullptr},
    {"Impact factor for lane load #1", "vesrel.lane_impact(1)", 0, 2, VK_ELEM(vesrel, lane_impact, 1), nullptr},
    {"Impact factor for lane load #2", "vesrel.lane_impact(2)", 0, 2, VK_ELEM(vesrel, lane_impact, 2), nullptr},
    {"Maximum equivalent fill depth (m)", "vesrel.lls_max_fill", 0, 100, VK_REAL(vesrel, lls_max_fill), nullptr},
    {"Depth of constant fill (m)", "vesrel.lls_constant_fill", 0, 100, VK_REAL(vesrel, lls_constant_fill), nullptr},
    {"Cut-off depth (m)", "vesrel.lls_cutoff", 0, 100, VK_REAL(vesrel, lls_cutoff), nullptr},
    // Loading options.
    {"Number of design lanes", "vesint.design_lanes", 1, 5, VK_REAL(vesint, design_lanes), nullptr},
    {"Lateral compaction (kPa)", "vesrel.lateral_compaction", 0, 100, VK_REAL(vesrel, lateral_compaction), nullptr},
    {"Fill cutoff depth (m)", "vesrel.fill_cutoff_depth", 0, 100, VK_REAL(vesrel, fill_cutoff_depth), pyramids},
    {"Load spread factor (service)", "vesrel.spread_factor", 0.1, 10, VK_REAL(vesrel, spread_factor), pyramids},
    {"Load spread factor (ultimate)", "vesrel.spread_factor_ultimate", 0.01, 10,
     VK_REAL(vesrel, spread_factor_ultimate), pyramids},
    // Fill, installation and trench.
    {"Depth of fill (m)", "vesrel.fill_depth", 0, 100, VK_REAL(vesrel, fill_depth), nullptr},
    {"Density of fill (kN/m3)", "vesrel.fill_density", 0, 100, VK_REAL(vesrel, fill_density), nullptr},
    {"Internal friction angle phi (deg)", "vesrel.friction_angle", 5, 80, VK_REAL(vesrel, friction_angle), nullptr},
    {"Pressure coefficient at rest (ko)", "vesrel.earth_pressure_coefficient", 0.000001, 1000000,
     VK_REAL(vesrel, earth_pressure_coefficient), nullptr},
    // The dialog offers 0 to 5, but a stored negative count is a job of its
    // own: |n| layers without the stage at no fill, which the deck writer
    // and the listing reader both form.  Only more than five is impossible.
    {"Number of construction layers", "vesint.construction_layers", -5, 5, VK_REAL(vesint, construction_layers),
     nullptr},
    {"Lowest fill depth (m)", "veslop.fill_lowest", 0, 100, VK_REAL(veslop, fill_lowest), multiple_fills},
    {"Highest fill depth (m)", "veslop.fill_highest", 0, 100, VK_REAL(veslop, fill_highest), multiple_fills},
    {"Fill depth increment (m)", "veslop.fill_increment", 0.01, 100, VK_REAL(veslop, fill_increment),
     multiple_fills},
    {"Clearance to trench (m)", "vesrel.trench_clearance", 0, 800, VK_REAL(vesrel, trench_clearance), trench},
    // Lane loads, HLP impact, miscellaneous reinforcement.
    {"Lane load #1 (kN/m)", "vesrel.lane_load(1)", 0, 1000, VK_ELEM(vesrel, lane_load, 1), nullptr},
    {"Lane load #2 (kN/m)", "vesrel.lane_load(2)", 0, 1000, VK_ELEM(vesrel, lane_load, 2), nullptr},
    {"Impact factor for HLP", "vesrel.hlp_impact", 1, 100, VK_REAL(vesrel, hlp_impact), nullptr},
    {"Minimum Lap Length (mm)", "vesint.min_lap_length", 1, 1000, VK_REAL(vesint, min_lap_length), nullptr},
    {"Distribution Bar Spacing (mm)", "vesint.distribution_bar_spacing", 1, 1000,
     VK_REAL(vesint, distribution_bar_spacing), nullptr},
    {"Fillet Bar Spacing (mm)", "vesint.fillet_bar_spacing", 1, 1000, VK_REAL(vesint, fillet_bar_spacing), nullptr},
    {"Bar C3 cut-off (fraction of span)", "vesint.bar_cutoff", 0.1, 0.4, VK_REAL(vesint, bar_cutoff), nullptr},
    // Main reinforcement: a count and a diameter for each face of every
    // section slot, checked by the reinforcement dialogs only.
    {"Number of bars", "vesint.bar_count", 1, 1000, nullptr, nullptr},
    {"Bar diameter", "vesint.bar_diameter", 1, 1000, nullptr, nullptr},
    // Test loads: a force and a distance for each of the nine loads of the
    // ten groups, within the test-load dialog's bounds.
    {"Load (kN)", "vesrel.test_group_force", -1.0e12, 1.0e12, nullptr, nullptr},
    {"Distance (m)", "vesrel.test_group_distance", -1.0e12, 1.0e12, nullptr, nullptr},
    // A load case's temperature change (degrees), its dialog's own answer.
    {"Temperature change for frame members", "load case temperature", -99, 99, nullptr, nullptr},
};

#undef VK_REAL
#undef VK_ELEM

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The unit a prompt ends with, in parentheses or brackets ("(kN/m3)",
// "[m]"), among the units the dialogs use; empty for any other ending
// ("(Imax)", "(ko)").
std::string unit_of(std::string_view prompt) {
  const std::string p = trimmed(prompt);
  if (p.empty() || (p.back() != ')' && p.back() != ']')) return {};
  const std::size_t open = p.rfind(p.back() == ')' ? '(' : '[');
  if (open == std::string::npos) return {};
  std::string unit = p.substr(open + 1, p.size() - open - 2);
  // "(m from edge)": the unit and what the value is measured from.
  if (const std::size_t blank = unit.find(' '); blank != std::string::npos) unit.resize(blank);
  for (const char* known : {"m", "mm", "kN", "kN/m", "kN/m2", "kN/m3", "kPa", "kPa/mm", "MPa", "deg", "mm2/m", "mm2"})
    if (unit == known) return " " + unit;
  return {};
}

// An end of a range: plain decimals, a power of ten only past what a
// line can show ("1E+12"): the fewest digits that read back as the bound.
std::string plain(float v) {
  if (std::fabs(static_cast<double>(v)) < 1e9) return fio::shortest(v);
  for (int d = 1; d <= 9; ++d) {
    // "-0.1234E+13" becomes "-1.234E+12".
    const std::string t = trimmed(fio::e(v, 20, d));
    const auto back = fio::parse_real(t);
    if (!back || static_cast<float>(*back) != v) continue;
    const std::size_t point = t.find('.'), exp = t.find('E');
    if (point == std::string::npos || exp == std::string::npos) break;
    const std::string sign = t.substr(0, point > 0 && t[point - 1] == '0' ? point - 1 : point);
    const std::string digits = t.substr(point + 1, exp - point - 1);
    const int power = std::stoi(t.substr(exp + 1)) - 1;
    std::string shown = sign;
    shown += digits.front();
    if (digits.size() > 1) {
      shown += '.';
      shown.append(digits, 1);
    }
    shown += "E+";
    shown += std::to_string(power);
    return shown;
  }
  return trimmed(fio::e(v, 20, 9));
}

}  // namespace

std::string range_text(float lo, float hi, std::string_view prompt) {
  return plain(lo) + " to " + plain(hi) + unit_of(prompt);
}

std::string range_text(int lo, int hi, std::string_view prompt) {
  return std::to_string(lo) + " to " + std::to_string(hi) + unit_of(prompt);
}

std::span<const FieldRange> job_field_ranges() { return kRanges; }

const FieldRange& field_range(std::string_view member) {
  for (const FieldRange& f : kRanges)
    if (member == f.member) return f;
  throw std::logic_error("no range for " + std::string(member));
}

std::string first_value_out_of_range() {
  for (const FieldRange& f : kRanges) {
    if (f.value == nullptr || (f.shown != nullptr && !f.shown())) continue;
    // The dialogs compare in single precision: 0.4 typed is 0.4f stored,
    // and must meet the end 0.4 of its range.
    const double v = f.value();
    if (v >= static_cast<float>(f.lo) && v <= static_cast<float>(f.hi)) continue;
    return std::string(f.prompt) + " is " + number(v) + "; its range is " +
           range_text(static_cast<float>(f.lo), static_cast<float>(f.hi), f.prompt);
  }
  // The bars of each design section.  A face without bars holds 0 of
  // diameter 0 (as the model places a section); no dialog gives a negative
  // count or diameter, which the checks would work into a negative steel
  // area and a negative capacity that a moment of the same sign "passes".
  const FieldRange& count = field_range("vesint.bar_count");
  const FieldRange& diameter = field_range("vesint.bar_diameter");
  for (int node = 1; node <= 200; ++node) {
    if (vesint.design_section(node) != 1) continue;
    for (int face = 1; face <= 2; ++face) {
      const std::string where =
          std::string(" (") + (face == 1 ? "outside" : "inside") + " face of the design section at node " +
          std::to_string(node) + ")";
      const int n = vesint.bar_count(face, node);
      if (n != 0 && (n < count.lo || n > count.hi))
        return std::string(count.prompt) + where + " is " + std::to_string(n) + "; its range is " +
               range_text(static_cast<int>(count.lo), static_cast<int>(count.hi), count.prompt) + ", or 0 for no bars";
      const double d = vesint.bar_diameter(face, node);
      if (d != 0 && !(d >= static_cast<float>(diameter.lo) && d <= static_cast<float>(diameter.hi)))
        return std::string(diameter.prompt) + where + " is " + number(d) + "; its range is " +
               range_text(static_cast<float>(diameter.lo), static_cast<float>(diameter.hi), diameter.prompt) +
               ", or 0 for no bars";
    }
  }
  // The test loads of every group, taken in or not, as the test-load
  // dialog checks all nine loads of a group it accepts, each named as the
  // dialog labels it.
  static constexpr const char* kStems[9] = {"Left Leg  #", "Left Leg  #", "Left Leg  #", "Top Slab  #", "Top Slab  #",
                                            "Top Slab  #", "Right Leg #", "Right Leg #", "Right Leg #"};
  const FieldRange& load = field_range("vesrel.test_group_force");
  const FieldRange& distance = field_range("vesrel.test_group_distance");
  for (int g = 1; g <= 10; ++g) {
    for (int j = 1; j <= 9; ++j) {
      for (const FieldRange* f : {&load, &distance}) {
        const double v = f == &load ? vesrel.test_group_force(j, g) : vesrel.test_group_distance(j, g);
        if (v >= static_cast<float>(f->lo) && v <= static_cast<float>(f->hi)) continue;
        return std::string(f->prompt) + " of " + kStems[j - 1] + fio::i((g - 1) * 9 + j, 2) + " in test-load group " +
               std::to_string(g) + " is " + number(v) + "; its range is " +
               range_text(static_cast<float>(f->lo), static_cast<float>(f->hi), f->prompt);
      }
    }
  }
  // Each value may lie in its range while the range of fill depths they
  // make cannot be analysed whole.
  return multifill_range_fault();
}

}  // namespace vk
