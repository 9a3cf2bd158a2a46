#include "job/workfile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "job/files.hpp"
#include "platform/host.hpp"
#include "records/vesnum.hpp"
#include "shell/services.hpp"
#include "shell/trace.hpp"

namespace vk {

namespace {
JobHooks installed_hooks;

const JobHooks& hooks() {
  const JobHooks& h = installed_hooks;
  if (!h.number_model || !h.place_critical_sections || !h.clear_envelope_selections ||
      !h.preset_envelope_selections)
    throw std::logic_error("the job layer's hooks were not installed (install_program_hooks)");
  return h;
}
}  // namespace

void set_job_hooks(const JobHooks& h) { installed_hooks = h; }

namespace {

constexpr const char* kVersionLine = "\"TEMPORARY FILE for AUSTROADS SOLUTION\",2.50";

constexpr const char* kGeneralLabels[] = {
    "  Design standard  (1=AUSTROADS  2=SAA)   ", "  Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)",
    "  Type of Design (1=ONE 2=EXT 3=INT 4=ALL)", "  Type of Struct (1=MONOLITHIC  2=DROPIN) ",
    "  Number of design lanes                  ", "  Type of LL distrn (1=CODE 2=BOUSSINESQ) "};
constexpr const char* kGeometryLabels[] = {
    "  Veskaro height (base-u/s) m", "  Length (trans to traffic) m", "  Width  (inside of legs)   m",
    "  Width at bottom of leg (mm)", "  Thickness of leg       (mm)", "  Width at top of leg    (mm)",
    "  Thickness of top slab  (mm)", "  Thickns of dropin panel(mm)", "  Height of fillet       (mm)",
    "  Width of fillet        (mm)", "  Height of leg haunch   (mm)", "  Width of leg haunch    (mm)"};
constexpr const char* kSectionLabels[] = {"  Total number of sections   ", "  Number of nodes along base ",
                                          "  Number of nodes along legs ", "  Number of nodes along slab "};
constexpr const char* kMaterialLabels[] = {"  Depth of fill (m)          ", "  Density of fill  (kN/m3)   ",
                                           "  Density of concrete (kN/m3)", "  Coeff of subgrade reaction ",
                                           "  Earth pressure coef at rest"};
constexpr const char* kImpactLabels[] = {"  Max. impact factor (Imax)          ", "  Min. impact factor                 ",
                                         "  Other Impact Factors  I=Imax-a(H-b)"};
constexpr const char* kLlsLabels[] = {"  Max. equiv. fill depth (m) ", "  Depth of constant fill (m) ",
                                      "  Cut-off depth          (m) "};
constexpr const char* kEnvelopeSetLabels[] = {
    "Envelope set for bending&shear design", "Envelope set for crack width design",
    "Envelope set for resostress design",    "Envelope set for fatigue design",
    "Envelope set for crack control design", "Most recent ultimate envelope",
    "Most recent serv envelope"};

std::string trimmed(std::string s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// A real in the fewest digits that read back as the same float.
std::string real_text(float v) {
  const double a = std::fabs(static_cast<double>(v));
  auto same = [v](const std::string& s) {
    auto back = fio::parse_real(s);
    return back && static_cast<float>(*back) == v;
  };
  if (a == 0.0) return "0.0";
  if (a >= 1e-3 && a < 1e9) {
    for (int d = 1; d <= 12; ++d) {
      std::string s = trimmed(fio::f(v, 40, d));
      if (same(s)) return s;
    }
  }
  for (int d = 1; d <= 9; ++d) {
    std::string s = trimmed(fio::e(v, 40, d));
    if (same(s)) return s;
  }
  return trimmed(fio::e(v, 40, 9));
}

std::string int_text(long long v) { return trimmed(fio::i(v, 20)); }

// The file being written, line by line.
class Writer {
 public:
  // A fixed-form line, from column 1.
  void fixed(std::string_view t) {
    s_ += t;
    s_ += '\n';
  }
  // A free-format line: the leading blank, then the content.
  void free(std::string_view t) {
    s_ += ' ';
    fixed(t);
  }
  void heading(std::string_view t) { free("\"" + std::string(t) + "\""); }
  void values(const std::vector<std::string>& v) {
    std::string t;
    for (const auto& x : v) t += (t.empty() ? "" : " ") + x;
    free(t);
  }
  void label_value(std::string_view label, const std::vector<std::string>& v) {
    std::string t = "\"" + std::string(label) + "\",";
    for (const auto& x : v) t += " " + x;
    free(t);
  }
  void quoted(std::string_view label, std::string_view text) {
    free("\"" + std::string(label) + "\",\"" + std::string(text) + "\"");
  }
  // A plain label followed by a value line.
  void labelled(std::string_view label, const std::vector<std::string>& v) {
    free(label);
    values(v);
  }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

std::string flag_line(const int* flags, int n) {
  std::string t;
  for (int k = 0; k < n; ++k) {
    t += static_cast<char>('0' + flags[k]);
    t += ',';
  }
  return t;
}

// Flags of 13, 13 and 4 values, each a blank and one digit; factors the
// same with a blank and an F7.3 field.
void write_envelope_columns(Writer& w, const int* flags, const float* factors) {
  const int from[] = {0, 13, 26}, to[] = {13, 26, 30};
  for (int g = 0; g < 3; ++g) {
    std::string t;
    for (int k = from[g]; k < to[g]; ++k) t += " " + fio::i(flags[k], 1);
    w.fixed(t);
  }
  for (int g = 0; g < 3; ++g) {
    std::string t;
    for (int k = from[g]; k < to[g]; ++k) t += " " + fio::f(factors[k], 7, 3);
    w.fixed(t);
  }
}

bool digit_flag(int v) { return v >= 0 && v <= 9; }

// Values that their line form cannot hold; empty when all can be written.
std::string unwritable() {
  for (int e = 1; e <= 100; ++e)
    for (int j = 1; j <= 30; ++j) {
      if (!digit_flag(vesint.envelope_case_flag(j, e)))
        return "the flag of load case " + std::to_string(j) + " in stored envelope " + std::to_string(e) +
               " is " + std::to_string(vesint.envelope_case_flag(j, e)) + ", not a single digit";
      if (!envelope_factor_fits(vesint.envelope_case_factor(j, e)))
        return "the load factor of load case " + std::to_string(j) + " in stored envelope " + std::to_string(e) +
               " is " + real_text(vesint.envelope_case_factor(j, e)) + ", outside -99.999 to 999.999";
    }
  for (int k = 1; k <= EnvelopeSets::set_count; ++k)
    for (int m = 1; m <= EnvelopeSets::size(k); ++m)
      if (!digit_flag(vesint.envelope_set.flag(k, m)))
        return "a flag of the envelope selection \"" + std::string(kEnvelopeSetLabels[k - 1]) + "\" is not a single digit";
  if (vesint.test_load_count < 0 || vesint.test_load_count > 9)
    return "the number of test loads is " + std::to_string(vesint.test_load_count) + ", outside 0 to 9";
  return {};
}

std::string compose() {
  Writer w;
  const Vesint& I = vesint;
  const Vesrel& R = vesrel;
  const Vesstr& S = vesstr;
  auto r = [](float v) { return real_text(v); };
  auto n = [](long long v) { return int_text(v); };

  w.fixed(kVersionLine);
  for (int k = 1; k <= 8; ++k) w.fixed(zelkgenstr.job_ident(k).view());
  w.fixed(zelkgenstr.job_path.rtrim());

  w.heading("GENERAL DATA");
  const int design_type = vesnum.sway_restrained == 1 ? -I.design_type : I.design_type;
  const int general[] = {I.design_standard, I.unit_type, design_type, I.structure_type, I.design_lanes,
                         I.ll_distribution};
  for (int k = 0; k < 6; ++k) w.label_value(kGeneralLabels[k], {n(general[k])});

  w.heading("GEOMETRY DATA");
  const float geometry[] = {R.height, R.unit_length, R.width, R.leg_thickness_bottom, R.leg_thickness,
                            R.leg_thickness_top - R.haunch_width, R.top_slab_thickness, R.base_slab_thickness,
                            R.fillet_height, R.fillet_width, R.haunch_height, R.haunch_width};
  for (int k = 0; k < 12; ++k) w.label_value(kGeometryLabels[k], {r(geometry[k])});

  w.heading("SECTION DATA");
  const int section[] = {I.total_nodes, I.nodes_base, I.nodes_legs, I.nodes_slab};
  for (int k = 0; k < 4; ++k) w.label_value(kSectionLabels[k], {n(section[k])});

  w.heading("MATERIAL PROPERTIES");
  const float material[] = {R.fill_depth, R.fill_density, R.concrete_density, R.subgrade_modulus,
                            R.earth_pressure_coefficient};
  for (int k = 0; k < 5; ++k) w.label_value(kMaterialLabels[k], {r(material[k])});

  w.heading("LOADING DATA");
  w.label_value("  Number of basic load cases ", {n(10)});
  w.label_value("  No. of constrn fill layers ", {n(I.construction_layers)});
  w.quoted("  Name of constrn load file  ", S.construction_vehicle_file.rtrim());
  w.quoted("  Name of HLP/USER load file ", S.user_vehicle_file.rtrim());
  w.label_value("  Lateral compaction  (kPa)  ", {r(R.lateral_compaction)});
  w.label_value("  Fill cutoff depth   (m)    ", {r(R.fill_cutoff_depth)});
  w.label_value("  Pyramid spread factor      ", {r(R.spread_factor)});
  w.heading("  Basic load cases & factors ");
  for (int k = 1; k <= 10; ++k)
    w.free("\"" + S.basic_case_name(k).str() + "\", " + r(R.basic_case_factor(k)));

  w.heading("DYNAMIC IMPACT");
  w.label_value("  Impact Opt (1=AUST 2=SAA 3=RAILWAY)", {n(I.impact_option)});
  w.label_value(kImpactLabels[0], {r(R.impact_max)});
  w.label_value(kImpactLabels[1], {r(R.impact_min)});
  w.label_value(kImpactLabels[2], {r(R.impact_a), r(R.impact_b)});

  w.heading("AUSTROADS LLS PROFILE");
  w.label_value(kLlsLabels[0], {r(R.lls_max_fill)});
  w.label_value(kLlsLabels[1], {r(R.lls_constant_fill)});
  w.label_value(kLlsLabels[2], {r(R.lls_cutoff)});

  w.heading("TEST LOAD DATA");
  w.label_value("  Number of test loads       ", {n(I.test_load_count)});
  w.label_value("  Include in analysis? 1=YES ", {n(I.test_loads_included)});
  w.heading("  Test load (kN) & dist (m)  ");
  for (int k = 1; k <= I.test_load_count; ++k)
    w.values({n(k), r(R.test_load_force(k)), r(R.test_load_distance(k))});

  int count = 0;
  for (int node = 1; node <= 200; ++node) count += I.design_section(node) == 1 ? 1 : 0;
  vesint.design_section_count = count;
  w.labelled("Number 0f Design Sections", {n(count)});
  for (int node = 1; node <= 200; ++node)
    if (I.design_section(node) == 1)
      w.values({n(node), n(I.bar_count(1, node)), r(I.bar_diameter(1, node)), n(I.bar_count(2, node)),
                r(I.bar_diameter(2, node))});

  auto profiles = [&](const char* label, int count, auto& table) {
    w.labelled(label, {n(count)});
    for (int p = 1; p <= count; ++p) {
      w.values({r(table(1, p)), r(table(2, p)), r(table(3, p)), r(table(4, p))});
      w.values({r(table(5, p)), r(table(6, p)), r(table(7, p)), r(table(8, p))});
      w.values({r(table(9, p)), r(table(10, p)), r(table(11, p))});
    }
  };
  profiles("Number of horizontal earth pressure profiles", 7, I.earth_profile);
  profiles("Number of horizontal traffic pressure profiles", 10, I.traffic_profile);

  w.labelled("Concrete Grade", {r(I.concrete_grade)});
  w.labelled("Cover to reinforcement", {r(I.cover)});
  w.labelled("Reinforcement Grade", {r(I.steel_grade)});

  w.free("Stored envelopes (x100)");
  for (int e = 1; e <= 100; ++e) {
    w.fixed(zelkgenstr.envelope_name(e).view());
    write_envelope_columns(w, I.envelope_case_flag.column(e), I.envelope_case_factor.column(e));
  }

  w.labelled("Session option listing (1=longlist,0=shortlist)", {n(I.long_listing)});
  for (int k = 1; k <= 2; ++k) {
    const std::string m = std::to_string(k);
    w.labelled("Impact factor - lane component of vehicle+lane load " + m, {r(R.lane_impact(k))});
    w.free("Name of Vehicle+lane load " + m + " vehicle");
    w.fixed(S.lane_vehicle_name(k).view());
    w.labelled("Value of lane load (kN/m) " + m, {r(R.lane_load(k))});
  }
  w.labelled("Moment capacity reduction factor", {r(R.phi_moment)});
  w.labelled("Shear capacity reduction factor - AUSTROADS", {r(R.phi_shear(1))});
  w.labelled("Shear code option", {n(I.shear_code)});
  w.labelled("Minimum steel area permitted", {r(I.min_steel_area)});
  w.labelled("Support for top slab (1=end of haunch, 2=top of leg)", {n(I.top_slab_support_location)});
  w.labelled("Limit AUSTROADS shear to minimum of 0.17 sqrt(fdc)", {n(I.vuc_limit_flag)});
  w.labelled("Shear capacity reduction factor - AS 1597.2(1996)", {r(R.phi_shear(2))});
  w.labelled("Shear capacity reduction factor - AS 1597.2(2013)", {r(R.phi_shear(3))});
  w.labelled("Shear capacity reduction factor - AASHTO LRFD", {r(R.phi_shear(4))});

  // Records that older files lack.
  w.labelled("Horizontal earth pressure factors", {r(R.earth_pressure_factor(1)), r(R.earth_pressure_factor(2))});
  w.free("Multiple Test Loads");
  for (int k = 1; k <= 10; ++k) {
    w.fixed(S.test_group_name(k).view());
    w.values({n(I.test_group_count(k))});
    for (int j = 1; j <= 9; ++j) w.values({n(j), r(R.test_group_force(j, k)), r(R.test_group_distance(j, k))});
  }
  w.labelled("Distribution steel diameter", {r(I.distribution_bar_diameter)});
  w.labelled("Distribution steel spacing", {r(I.distribution_bar_spacing)});
  w.labelled("Minimum lap length", {r(I.min_lap_length)});
  w.labelled("Bar C4 steel diameter", {r(I.fillet_bar_diameter)});
  w.labelled("Bar C4 steel spacing", {r(I.fillet_bar_spacing)});
  w.labelled("Bar Cutoff", {r(I.bar_cutoff)});
  w.labelled("Maximum stress limit", {r(R.max_steel_stress)});
  w.labelled("Maximum crack width", {r(R.max_crack_width)});
  w.labelled("Cover in leg", {r(R.leg_cover)});
  w.labelled("Alternate unit flag", {n(I.alternate_unit)});
  w.labelled("Multiple fill flags (TOVRA only)", {n(veslop.multifill_flag), r(veslop.fill_lowest),
                                                  r(veslop.fill_highest), r(veslop.fill_increment)});
  w.labelled("Impact factor for HLP vehicles", {r(R.hlp_impact)});
  hooks().place_critical_sections();
  w.labelled("Critical locations", {r(R.critical_location(1)), r(R.critical_location(2)),
                                    r(R.critical_location(3)), r(R.critical_location(4))});
  w.values({r(R.critical_location(5)), r(R.critical_location(6))});
  w.labelled("Suppress auto-calc of critical locations", {n(R.suppress_critical)});
  w.labelled("Impact factors for HLP/User vehicle",
             {r(R.user_impact_max), r(R.user_impact_min), r(R.user_impact_c), r(R.user_impact_d)});
  w.values({n(R.user_impact_indicator), r(R.user_impact_fixed)});
  w.free("Date job was last saved");
  w.fixed(S.save_date.view());
  w.labelled("Depth flag for Shear Calc, 1=max(.8D,d), 2=.8D 3=d", {n(I.shear_depth_option)});
  w.labelled("Analysis flag for AS1597 (0=Ultimate, 1=Service)", {n(I.serviceability)});
  w.labelled("Angle of internal friction (deg)", {r(R.friction_angle)});
  w.labelled("Parameters related to trench installation", {n(I.installation), n(I.ground_type), r(R.trench_clearance)});
  w.values({n(I.compacted_fill)});
  w.labelled("Pyramid definitions for Ultimate", {r(R.spread_factor_ultimate), r(R.spread_ultimate_second)});
  w.labelled("Rail Flag - 0=no, 1=single line, 2=multiline", {n(I.rail_flag)});
  w.free("User vehicle #2");
  w.fixed(S.user_vehicle2_file.view());
  w.free("User vehicle #3");
  w.fixed(S.user_vehicle3_file.view());
  w.labelled("Fatigue variables - highway",
             {n(I.fatigue_a160_per_day), n(I.fatigue_m16_per_day), n(I.route_factor_choice)});
  w.labelled("Track categort - railway", {n(I.track_category)});
  w.labelled("User route factor and stress base", {r(R.user_route_factor), r(R.basic_stress_range)});
  w.labelled("Impact indicators for user vehicles 2 & 3", {n(R.user_impact_indicator2), n(R.user_impact_indicator3)});
  w.labelled("Analysis type for fatigue shear (0=Ult,1=Serv)", {n(I.fatigue_shear_option)});
  const EnvelopeSets& sets = I.envelope_set;
  const int* set_data[] = {sets.bending_shear.data(), sets.crack_width.data(), sets.reinforcement_stress.data(),
                           sets.fatigue.data(), sets.crack_control.data(), sets.recent_ultimate.data(),
                           sets.recent_service.data()};
  for (int k = 1; k <= EnvelopeSets::set_count; ++k) {
    w.free(kEnvelopeSetLabels[k - 1]);
    w.fixed(flag_line(set_data[k - 1], EnvelopeSets::size(k)));
  }
  w.labelled("Factor flag for AS3600 shear", {n(I.beta_option)});
  return w.str();
}

// ---- reading ----------------------------------------------------------------

void store(WorkFileReader& in, const std::vector<FieldRef>& items, const std::vector<double>& got) {
  for (std::size_t k = 0; k < items.size(); ++k) {
    const double v = got[k];
    if (items[k].i) {
      if (v != std::floor(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        in.fail("an integer was expected, " + real_text(static_cast<float>(v)) + " was found");
      *items[k].i = static_cast<int>(v);
    } else {
      if (std::fabs(v) > std::numeric_limits<float>::max()) in.fail("a value is too large");
      *items[k].f = static_cast<float>(v);
    }
  }
}

void read_items(WorkFileReader& in, fio::ListReader& r, const std::vector<FieldRef>& items) {
  std::vector<double> got(items.size(), 0.0);
  std::vector<double*> ptrs;
  for (auto& g : got) ptrs.push_back(&g);
  if (!r.read(ptrs)) {
    if (!r.bad_token().empty()) in.fail("\"" + r.bad_token() + "\" is not a number");
    in.fail("the record ends before its values");
  }
  store(in, items, got);
}

std::string after_first_comma(const std::string& line) {
  const std::size_t c = line.find(',');
  return c == std::string::npos ? line : line.substr(c + 1);
}

}  // namespace

bool envelope_factor_fits(double factor) {
  return std::isfinite(factor) && fio::f(factor, 7, 3).find('*') == std::string::npos;
}

void WorkFileReader::fail(const std::string& what, bool unreadable) const {
  throw WorkFileError{r_.line_number(), what, unreadable};
}

std::string WorkFileReader::line() {
  std::string s;
  if (!r_.line(s)) fail("the file ends here");
  return s;
}

void WorkFileReader::skip(int lines) {
  for (int k = 0; k < lines; ++k) line();
}

void WorkFileReader::record(std::initializer_list<FieldRef> items) {
  read_items(*this, r_, std::vector<FieldRef>(items));
}

void WorkFileReader::record(const std::vector<FieldRef>& items) { read_items(*this, r_, items); }

void WorkFileReader::labelled(std::initializer_list<FieldRef> items) {
  skip();
  record(items);
}

JobImage JobImage::current() {
  return {vesint, vesrel, vesstr, zelkgenstr.job_ident, zelkgenstr.job_path, zelkgenstr.envelope_name, veslop,
          vesnum.sway_restrained};
}

void JobImage::install() const {
  vesint = i;
  vesrel = r;
  vesstr = s;
  zelkgenstr.job_ident = ident;
  zelkgenstr.job_path = path;
  zelkgenstr.envelope_name = envelope_name;
  veslop = lop;
  vesnum.sway_restrained = sway;
}

void read_after_comma(WorkFileReader& in, const std::string& line, std::initializer_list<FieldRef> items) {
  std::istringstream text(after_first_comma(line));
  fio::ListReader r(text);
  read_items(in, r, std::vector<FieldRef>(items));
}

void basii(WorkFileReader& in, int heading, std::initializer_list<int*> values) {
  if (heading == 1) in.skip();
  for (int* v : values) read_after_comma(in, in.line(), {*v});
}

void basir(WorkFileReader& in, int heading, std::initializer_list<float*> values) {
  if (heading == 1) in.skip();
  for (float* v : values) read_after_comma(in, in.line(), {*v});
}

void basis(WorkFileReader& in, int heading, std::initializer_list<Ftext<255>*> texts) {
  if (heading == 1) in.skip();
  for (Ftext<255>* t : texts) {
    // The whole line is taken, so a long name is never cut short.
    const std::string line = in.line();
    t->blank();
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const std::size_t open = line.find('"', comma + 1);
    if (open == std::string::npos) continue;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) continue;
    *t = std::string_view(line).substr(open + 1, close - open - 1);
  }
}

void basid(WorkFileReader& in, int n, Array1<Ftext<32>, 10>& names, Array1<float, 10>& values) {
  in.skip();
  for (int k = 1; k <= n; ++k) {
    const std::string line = in.line();
    const std::size_t comma = line.find(',');
    const std::size_t open = line.find('"');
    if (comma == std::string::npos || open == std::string::npos || open > comma)
      in.fail("a basic load case line must hold its name in quotation marks and a comma");
    const std::size_t close = line.rfind('"', comma);
    names(k) = close > open ? std::string_view(line).substr(open + 1, close - open - 1) : std::string_view();
    read_after_comma(in, line, {values(k)});
  }
  for (int k = 1; k <= 10; ++k)
    if (k != 5) values(k) = 1.0f;
}

void basit(WorkFileReader& in, float& a, float& b, float& c, float& d) {
  read_after_comma(in, in.line(), {a});
  read_after_comma(in, in.line(), {b});
  read_after_comma(in, in.line(), {c, d});
}

void zeroprooflo_into(Vesstr& s, Vesint& i, Vesrel& r) {
  for (int k = 1; k <= 10; ++k) {
    s.test_group_name(k) = "UnTitled";
    i.test_group_count(k) = 0;
  }
  r.test_group_force.fill(0.0f);
  r.test_group_distance.fill(0.0f);
}

void zeroprooflo() { zeroprooflo_into(vesstr, vesint, vesrel); }

namespace {

void check_range(WorkFileReader& in, int v, int lo, int hi, const std::string& what) {
  if (v < lo || v > hi)
    in.fail(what + " is " + std::to_string(v) + "; it must lie in " + std::to_string(lo) + " to " +
                std::to_string(hi),
            false);
}

void check_envelope(WorkFileReader& in, const JobImage& j, int e) {
  for (int c = 1; c <= 30; ++c) {
    if (!digit_flag(j.i.envelope_case_flag(c, e)))
      in.fail("stored envelope " + std::to_string(e) + " has a flag that is not a single digit", false);
    if (!envelope_factor_fits(j.i.envelope_case_factor(c, e)))
      in.fail("stored envelope " + std::to_string(e) + " has a load factor outside -99.999 to 999.999", false);
  }
}

void clear_envelope(JobImage& j, int e) {
  for (int c = 1; c <= 30; ++c) {
    j.i.envelope_case_flag(c, e) = 0;
    j.i.envelope_case_factor(c, e) = 0.0f;
  }
}

void read_envelopes(WorkFileReader& in, JobImage& j, int v100) {
  const int stored = v100 < 110 ? 11 : (v100 < 250 ? 36 : 100);
  const int cases = v100 < 200 ? 13 : 30;
  for (int e = 1; e <= 100; ++e) {
    j.envelope_name(e) = "Spare";
    clear_envelope(j, e);
  }
  for (int e = 1; e <= stored; ++e) {
    in.text(j.envelope_name(e));
    std::vector<FieldRef> flags, factors;
    for (int c = 1; c <= cases; ++c) {
      flags.emplace_back(j.i.envelope_case_flag(c, e));
      factors.emplace_back(j.i.envelope_case_factor(c, e));
    }
    in.record(flags);
    in.record(factors);
    check_envelope(in, j, e);
    if (v100 >= 200 && j.envelope_name(e) == "Spare") clear_envelope(j, e);
  }
  if (v100 < 250) {
    // The older layouts kept the serviceability envelopes at 27-36.
    for (int e = 27; e <= 36; ++e) {
      const int to = e + 44;
      j.envelope_name(to) = j.envelope_name(e);
      for (int c = 1; c <= 30; ++c) {
        j.i.envelope_case_flag(c, to) = j.i.envelope_case_flag(c, e);
        j.i.envelope_case_factor(c, to) = j.i.envelope_case_factor(c, e);
      }
      j.envelope_name(e) = "Spare";
      clear_envelope(j, e);
    }
  }
}

template <int P>
void read_profiles(WorkFileReader& in, Array2<float, 11, P>& table, const char* what) {
  in.skip();
  int count = 0;
  in.record({count});
  check_range(in, count, 0, P, std::string("the number of ") + what + " profiles");
  for (int p = 1; p <= count; ++p) {
    in.record({table(1, p), table(2, p), table(3, p), table(4, p)});
    in.record({table(5, p), table(6, p), table(7, p), table(8, p)});
    in.record({table(9, p), table(10, p), table(11, p)});
  }
}

// Line 1 up to the fourth shear capacity reduction factor.
void read_mandatory(WorkFileReader& in, JobImage& j, int design_type, const Ftext<255>& null_vehicle) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  Vesstr& S = j.s;

  // The version is compared in hundredths, never as a float.
  const std::string first = in.line();
  if (first.find(',') == std::string::npos) in.fail("the first line holds no format version");
  double version = 0.0;
  {
    std::istringstream text(after_first_comma(first));
    fio::ListReader r(text);
    if (!r.read({&version})) in.fail("the format version cannot be read");
  }
  const long long v100 = std::llround(version * 100.0);

  for (int k = 1; k <= 200; ++k) {
    I.design_section(k) = 0;
    I.bar_diameter(1, k) = I.bar_diameter(2, k) = 0.0f;
    I.bar_count(1, k) = I.bar_count(2, k) = 0;
  }
  I.distribution_bar_diameter = 12;
  I.distribution_bar_spacing = 300;
  I.fillet_bar_diameter = 12;
  I.fillet_bar_spacing = 300;
  I.min_lap_length = 350;
  I.bar_cutoff = 0.3f;
  R.max_steel_stress = 140;
  R.max_crack_width = 0.25f;

  for (int k = 1; k <= 8; ++k) in.text(j.ident(k));
  in.text(j.path);

  basii(in, 1, {&I.design_standard, &I.unit_type, &I.design_type, &I.structure_type, &I.design_lanes,
                &I.ll_distribution});
  // The sway flag travels as the sign of the type of design.
  j.sway = I.design_type < 0 ? 1 : 0;
  if (I.design_type < 0) I.design_type = -I.design_type;
  if (design_type != 0) I.design_type = design_type;

  basir(in, 1, {&R.height, &R.unit_length, &R.width, &R.leg_thickness_bottom, &R.leg_thickness,
                &R.leg_thickness_top, &R.top_slab_thickness, &R.base_slab_thickness, &R.fillet_height,
                &R.fillet_width, &R.haunch_height, &R.haunch_width});
  basii(in, 1, {&I.total_nodes, &I.nodes_base, &I.nodes_legs, &I.nodes_slab});
  basir(in, 1, {&R.fill_depth, &R.fill_density, &R.concrete_density, &R.subgrade_modulus,
                &R.earth_pressure_coefficient});
  basii(in, 1, {&I.basic_case_count});
  check_range(in, I.basic_case_count, 0, 10, "the number of basic load cases");
  basii(in, 0, {&I.construction_layers});
  // Each construction layer has an earth profile and a traffic fill step.
  check_range(in, I.construction_layers < 0 ? -I.construction_layers : I.construction_layers, 0, 5,
              "the number of construction fill layers");
  basis(in, 0, {&S.construction_vehicle_file, &S.user_vehicle_file});
  if (S.user_vehicle_file.is_blank()) S.user_vehicle_file = "T44N1.LOD";
  S.user_vehicle2_file = null_vehicle;
  S.user_vehicle3_file = null_vehicle;

  basir(in, 0, {&R.lateral_compaction, &R.fill_cutoff_depth, &R.spread_factor});
  for (int k = 1; k <= 10; ++k) {
    S.basic_case_name(k).blank();
    R.basic_case_factor(k) = 0.0f;
  }
  basid(in, I.basic_case_count, S.basic_case_name, R.basic_case_factor);
  if (I.basic_case_count < 9) {
    // Older files lack the two vehicle-plus-lane cases.  Their values are
    // 1.0 as every case but the fifth reads back, so that this job gives
    // the same values on every later read.
    S.basic_case_name(9) = "AUSTROADS M16";
    S.basic_case_name(10) = "AUSTROADS S16";
    R.basic_case_factor(9) = 1.0f;
    R.basic_case_factor(10) = 1.0f;
    I.basic_case_count = 10;
  }

  basii(in, 1, {&I.impact_option});
  basit(in, R.impact_max, R.impact_min, R.impact_a, R.impact_b);
  basir(in, 1, {&R.lls_max_fill, &R.lls_constant_fill, &R.lls_cutoff});
  basii(in, 1, {&I.test_load_count});
  check_range(in, I.test_load_count, 0, 9, "the number of test loads");
  basii(in, 0, {&I.test_loads_included});

  in.skip();
  R.test_load_force.fill(0.0f);
  R.test_load_distance.fill(0.0f);
  for (int k = 1; k <= I.test_load_count; ++k) {
    float index = 0;
    in.record({index, R.test_load_force(k), R.test_load_distance(k)});
  }
  if (I.test_load_count == 0) I.test_load_count = 9;

  R.fillet_height = std::max(R.fillet_height, 10.0f);
  R.fillet_width = std::max(R.fillet_width, 10.0f);
  R.leg_thickness_bottom = R.leg_thickness;
  R.leg_thickness_top = R.leg_thickness_top + R.haunch_width;
  I.pin_jointed = I.unit_type == 4 ? 1 : 0;

  in.labelled({I.design_section_count});
  check_range(in, I.design_section_count, 0, 200, "the number of design sections");
  for (int k = 1; k <= I.design_section_count; ++k) {
    int node = 0, count1 = 0, count2 = 0;
    float dia1 = 0, dia2 = 0;
    in.record({node, count1, dia1, count2, dia2});
    check_range(in, node, 1, 200, "a design-section node");
    I.design_section(node) = 1;
    I.bar_count(1, node) = count1;
    I.bar_diameter(1, node) = dia1;
    I.bar_count(2, node) = count2;
    I.bar_diameter(2, node) = dia2;
  }

  // Profiles the file does not hold are cleared, never kept from the job
  // read before.
  I.earth_profile.fill(0.0f);
  I.traffic_profile.fill(0.0f);
  read_profiles(in, I.earth_profile, "earth pressure");
  read_profiles(in, I.traffic_profile, "traffic pressure");

  in.labelled({I.concrete_grade});
  in.labelled({I.cover});
  R.leg_cover = I.cover;
  in.labelled({I.steel_grade});

  in.skip();
  read_envelopes(in, j, static_cast<int>(std::clamp<long long>(v100, -1, 100000)));

  in.labelled({I.long_listing});
  for (int k = 1; k <= 2; ++k) {
    in.labelled({R.lane_impact(k)});
    in.skip();
    in.text(S.lane_vehicle_name(k));
    in.labelled({R.lane_load(k)});
  }
  in.labelled({R.phi_moment});
  in.labelled({R.phi_shear(1)});
  in.labelled({I.shear_code});
  in.labelled({I.min_steel_area});
  in.labelled({I.top_slab_support_location});
  in.labelled({I.vuc_limit_flag});
  for (int k = 2; k <= 4; ++k) {
    in.labelled({R.phi_shear(k)});
  }
}

void optional_defaults(JobImage& j) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  R.earth_pressure_factor(1) = 1.0f;
  R.earth_pressure_factor(2) = 1.0f;
  I.alternate_unit = 0;
  j.lop = Veslop{};
  R.hlp_impact = 1.1f;
  R.critical_location.fill(0.0f);
  R.suppress_critical = 0;
  R.user_impact_indicator = R.user_impact_indicator2 = R.user_impact_indicator3 = 1;
  R.user_impact_fixed = 1.1f;
  R.user_impact_max = 1.644f;
  R.user_impact_min = 1.1f;
  R.user_impact_c = 0.2f;
  R.user_impact_d = 0.3f;
  j.s.save_date.blank();
  I.shear_depth_option = 1;
  I.serviceability = 0;
  R.friction_angle = 30;
  I.installation = 1;
  I.ground_type = 1;
  I.compacted_fill = 1;
  I.rail_flag = 0;
  I.fatigue_a160_per_day = 500;
  I.fatigue_m16_per_day = 5000;
  I.route_factor_choice = 1;
  I.track_category = 2;
  I.fatigue_shear_option = 0;
  R.user_route_factor = 0.5f;
  R.basic_stress_range = 150;
  R.trench_clearance = 0.15f;
  R.spread_factor_ultimate = 1.15f;
  R.spread_ultimate_second = 0;
  I.beta_option = 0;
  zeroprooflo_into(j.s, I, R);
}

// The records that older files lack; the first that is missing or cannot
// be read ends the reading, and later fields keep their defaults.
void read_optional(WorkFileReader& in, JobImage& j) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  Vesstr& S = j.s;
  in.labelled({R.earth_pressure_factor(1), R.earth_pressure_factor(2)});
  in.skip();
  for (int k = 1; k <= 10; ++k) {
    in.text(S.test_group_name(k));
    in.record({I.test_group_count(k)});
    check_range(in, I.test_group_count(k), 0, 9, "the number of loads in test-load group " + std::to_string(k));
    for (int t = 1; t <= 9; ++t) {
      float index = 0;
      in.record({index, R.test_group_force(t, k), R.test_group_distance(t, k)});
    }
  }
  float* reals[] = {&I.distribution_bar_diameter, &I.distribution_bar_spacing, &I.min_lap_length,
                    &I.fillet_bar_diameter, &I.fillet_bar_spacing, &I.bar_cutoff, &R.max_steel_stress,
                    &R.max_crack_width, &R.leg_cover};
  for (float* v : reals) {
    in.labelled({*v});
  }
  in.labelled({I.alternate_unit});
  in.labelled({j.lop.multifill_flag, j.lop.fill_lowest, j.lop.fill_highest, j.lop.fill_increment});
  in.labelled({R.hlp_impact});
  in.labelled({R.critical_location(1), R.critical_location(2), R.critical_location(3), R.critical_location(4)});
  in.record({R.critical_location(5), R.critical_location(6)});
  in.labelled({R.suppress_critical});
  in.labelled({R.user_impact_max, R.user_impact_min, R.user_impact_c, R.user_impact_d});
  in.record({R.user_impact_indicator, R.user_impact_fixed});
  in.skip();
  in.text(S.save_date);
  in.labelled({I.shear_depth_option});
  in.labelled({I.serviceability});
  in.labelled({R.friction_angle});
  in.labelled({I.installation, I.ground_type, R.trench_clearance});
  in.record({I.compacted_fill});
  in.labelled({R.spread_factor_ultimate, R.spread_ultimate_second});
  in.labelled({I.rail_flag});
  if (I.rail_flag != 0) hooks().preset_envelope_selections(I.envelope_set, I.rail_flag);
  in.skip();
  in.text(S.user_vehicle2_file);
  in.skip();
  in.text(S.user_vehicle3_file);
  in.labelled({I.fatigue_a160_per_day, I.fatigue_m16_per_day, I.route_factor_choice});
  in.labelled({I.track_category});
  in.labelled({R.user_route_factor, R.basic_stress_range});
  in.labelled({R.user_impact_indicator2, R.user_impact_indicator3});
  in.labelled({I.fatigue_shear_option});
  for (int k = 1; k <= EnvelopeSets::set_count; ++k) {
    in.skip();
    // Read into scratch: a set line that cannot be read leaves the
    // selection as it was.
    Array1<int, 70> got;
    std::vector<FieldRef> items;
    for (int m = 1; m <= EnvelopeSets::size(k); ++m) items.emplace_back(got(m));
    in.record(items);
    for (int m = 1; m <= EnvelopeSets::size(k); ++m) {
      if (!digit_flag(got(m)))
        in.fail(std::string("the envelope selection \"") + kEnvelopeSetLabels[k - 1] + "\" holds a flag that is not a single digit", false);
      I.envelope_set.flag(k, m) = got(m);
    }
  }
  in.labelled({I.beta_option});
}

void report(const std::string& path, const std::string& what) {
  errormessage("Job not read", path + ": " + what + ".  The job in memory is kept as it was.");
}

std::string work_file_path() {
  masfil.work_file = "veskaro.dat";
  if (!qvfiles(masfil.work_file, kind_work)) return {};
  return host_path(masfil.work_file.rtrim());
}

}  // namespace

bool baslod(int design_type, int keep_fill) {
  // Resolve every name first: the first resolve reads the system file.
  const std::string path = work_file_path();
  Ftext<255> null_vehicle("Null_vehicle.lod");
  qvfiles(null_vehicle, kind_vehicles);
  if (path.empty()) {
    report("veskaro.dat", "the work file cannot be named");
    return false;
  }

  auto j = std::make_unique<JobImage>();
  *j = JobImage::current();
  hooks().clear_envelope_selections(j->i.envelope_set);
  hooks().preset_envelope_selections(j->i.envelope_set, j->i.rail_flag);
  const float fill_before = j->r.fill_depth;

  std::ifstream file(path, std::ios::binary);
  if (!file) {
    report(path, "the work file cannot be opened");
    return false;
  }
  WorkFileReader in(file, path);
  try {
    read_mandatory(in, *j, design_type, null_vehicle);
  } catch (const WorkFileError& e) {
    report(path, "line " + std::to_string(e.line) + ": " + e.what);
    return false;
  }
  optional_defaults(*j);
  try {
    read_optional(in, *j);
  } catch (const WorkFileError& e) {
    if (!e.unreadable) {
      report(path, "line " + std::to_string(e.line) + ": " + e.what);
      return false;
    }
  }
  if (j->s.save_date.is_blank()) j->s.save_date = "N/A";
  if (keep_fill == 1) j->r.fill_depth = fill_before;

  j->install();
  hooks().number_model(vesint.unit_type);
  return true;
}

bool baslodsave() {
  trace_line("in " + std::string(vesstr.construction_vehicle_file.rtrim()));
  const std::string path = work_file_path();
  if (path.empty()) return false;
  const std::string refused = unwritable();
  if (!refused.empty()) {
    errormessage("Job not saved", path + ": " + refused + ".  The work file is left as it was.");
    return false;
  }
  const std::string text = compose();

  // Written beside the work file and renamed over it, so that a failed or
  // shorter save never leaves a half-written file or stale lines.
  const Replaced saved = replace_file(path, text);
  const bool ok = saved.written;
  if (!ok)
    errormessage("Job not saved", path + ": the work file could not be written (" + saved.reason +
                                      ").  It is left as it was.");
  return ok;
}

}  // namespace vk
