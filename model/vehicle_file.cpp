#include "model/vehicle_file.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

std::string values_line(const std::vector<float>& v) {
  std::string s;
  for (float x : v) s += " " + real_text(x);
  return s;
}

// A label the readers find by its line: 80 columns with the axle number
// right-aligned in the two columns after `prefix`.
std::string axle_label(const std::string& prefix, int axle, const std::string& suffix) {
  std::string s = prefix + fio::i(axle, 2) + suffix;
  s.resize(80, ' ');
  return s;
}

// Sum of the wheel spacings 2 to nw of axle j: the width of its wheel set.
float set_width(const VehicleRecord& v, int axle) {
  float w = 0.0f;
  for (int k = 2; k <= v.wheels; ++k) w += v.wheel_spacings(k, axle);
  return w;
}

// The share of an axle's load that wheel k of the group carries, times the
// wheels per axle: the accompanying lanes of a group carry less.
float wheel_share(int k, int vehicles) {
  if (vehicles == 1 || k <= 2) return 1.0f;
  return k <= 4 ? 0.8f : 0.4f;
}

}  // namespace

std::string vehicle_file_text(const VehicleRecord& v, std::string* refusal) {
  const int nv = v.vehicles, na = v.axles, nw = v.wheels;
  auto refuse = [&](const std::string& why) {
    if (refusal) *refusal = why;
    return std::string();
  };
  if (nv < 1 || nv > 100) return refuse("number of vehicles " + std::to_string(nv) + " (1 to 100)");
  if (na < 1 || na > 100) return refuse("number of axles " + std::to_string(na) + " (1 to 100)");
  if (nw < 1 || nv * nw > 100)
    return refuse("number of wheels " + std::to_string(nw) + " per axle (1 to 100 over the group)");
  const int nt = nv * nw;
  std::ostringstream o;
  o << ' ' << v.description.rtrim() << '\n';
  o << " Number of vehicles in this group\n";
  o << ' ' << nv << '\n';
  o << " Accompanying lane factors\n";
  std::vector<float> lf;
  float sum = 0.0f;
  for (int i = 1; i <= nv; ++i) {
    lf.push_back(v.lane_factors(i));
    sum += v.lane_factors(i);
  }
  o << values_line(lf) << '\n';
  o << " Vehicle Movement Increment; Lane Reduction Factor\n";
  o << values_line({v.increment, sum / static_cast<float>(nv)}) << '\n';
  o << " Number of axles; total number of wheels (sum of all vehicles)\n";
  o << ' ' << na << ' ' << nt << '\n';
  o << " Axle load (kN) for total vehicles; axles spacing (m)\n";
  for (int j = 1; j <= na; ++j)
    o << values_line({static_cast<float>(nv) * v.axle_loads(j), v.axle_spacings(j)}) << '\n';
  o << " Wheel Footprint Width & Length (m) on axle 1\n";
  o << values_line({v.pad_width, v.pad_length}) << '\n';
  o << " Wheel Spacing (m) on axle 1\n";
  for (int i = 1; i <= nv; ++i) {
    o << values_line({i == 1 ? 0.0f : v.separations(i)}) << '\n';
    for (int k = 2; k <= nw; ++k) o << values_line({v.wheel_spacings_1(k)}) << '\n';
  }
  o << " Vehicle separations (m)\n";
  std::vector<float> sep;
  for (int i = 1; i <= nv; ++i) sep.push_back(v.separations(i));
  o << values_line(sep) << '\n';
  o << " Individual wheel loads (for bousinesq only)\n";
  for (int j = 1; j <= na; ++j) {
    std::string line;
    for (int k = 1; k <= nt; ++k) {
      line += " " + fio::f(v.axle_loads(j) / static_cast<float>(nw) * wheel_share(k, nv), 8, 3);
      if (k % 12 == 0 || k == nt) {
        o << line << '\n';
        line.clear();
      }
    }
  }
  o << " Extra data for variable wheel data ************\n";
  const float w1 = set_width(v, 1);
  for (int j = 2; j <= na; ++j) {
    o << axle_label("Wheel Spacing (m) for axle ", j, " (first value is offset from front wheel)") << '\n';
    const float wj = set_width(v, j);
    for (int i = 1; i <= nv; ++i) {
      o << values_line({i == 1 ? v.wheel_spacings(1, j) : (w1 - wj) + v.separations(i)}) << '\n';
      for (int k = 2; k <= nw; ++k) o << values_line({v.wheel_spacings(k, j)}) << '\n';
    }
  }
  for (int j = 2; j <= na; ++j) {
    o << axle_label("Wheel footprint Width & Length (m) for axle ", j, "") << '\n';
    o << values_line({v.pad_widths(j), v.pad_lengths(j)}) << '\n';
  }
  o << " Is this a locomotive - 0(No), 1(Yes)\n";
  o << ' ' << v.locomotive << '\n';
  for (int j = 1; j <= na; ++j) {
    o << axle_label("UltWh footprint Width & Length (m) for axle ", j, "") << '\n';
    o << values_line({v.ult_pad_widths(j), v.ult_pad_lengths(j)}) << '\n';
  }
  o << " Special DLA\n";
  o << values_line({v.special_impact}) << '\n';
  return o.str();
}

void savecvehicle(VehicleRecord& v, int save_mode) {
  bool save_as = save_mode != 0 || v.file.is_blank();
  if (!save_as && std::filesystem::exists(host_path(v.file.rtrim()))) {
    if (!jyesno(v.file.rtrim(), "No", "Overwrite existing file ?")) return;
  }
  if (save_as) {
    Ftext<255> name = v.file;
    int ok = 0;
    get_output_file(name, "*.lod", ok, kind_path(".", kind_vehicles));
    if (ok != 1 || name.is_blank()) return;
    v.file = name;
  }
  std::string why;
  const std::string text = vehicle_file_text(v, &why);
  if (text.empty()) {
    errormessage("Vehicle not saved", std::string(v.file.rtrim()) + ": " + why);
    return;
  }
  const std::string path = host_path(v.file.rtrim());
  if (const Replaced written = replace_file(path, text); !written)
    errormessage("Vehicle not saved", "cannot write " + path + ": " + written.reason);
}

namespace {

// The file's lines, read by label and by list-directed record.
class VehicleLines {
 public:
  explicit VehicleLines(const std::string& text)
      : in_(text), r_([this](std::string& l) { return static_cast<bool>(std::getline(in_, l)); }) {}

  bool label() {
    std::string s;
    return r_.line(s);
  }
  bool line(std::string& s) { return r_.line(s); }
  bool floats(std::vector<float*> v) { return r_.read_floats(std::move(v)); }
  bool ints(std::vector<int*> v) { return r_.read_ints(std::move(v)); }
  // n values of one record, possibly over several lines.
  bool floats(std::vector<float>& out, int n) {
    out.assign(static_cast<std::size_t>(n), 0.0f);
    std::vector<float*> p;
    for (auto& x : out) p.push_back(&x);
    return r_.read_floats(p);
  }
  // n values, one a line.
  bool column(std::vector<float>& out, int n) {
    out.assign(static_cast<std::size_t>(n), 0.0f);
    for (auto& x : out)
      if (!r_.read_floats({&x})) return false;
    return true;
  }
  int line_number() const { return r_.line_number(); }

 private:
  std::istringstream in_;
  fio::ListReader r_;
};

}  // namespace

bool parse_vehicle_file(const std::string& text, VehicleFileData& d, std::string& error, int max_axles,
                        int max_wheels) {
  VehicleLines f(text);
  std::string what;
  auto fail = [&](const std::string& w) {
    error = "line " + std::to_string(f.line_number()) + ": " + w;
    return false;
  };
  d = VehicleFileData{};
  if (!f.line(d.description)) return fail("the description is missing");
  std::replace(d.description.begin(), d.description.end(), '\t', ' ');
  if (!d.description.empty() && d.description.front() == ' ') d.description.erase(0, 1);
  if (!f.label() || !f.ints({&d.vehicles})) return fail("the number of vehicles cannot be read");
  if (d.vehicles < 1 || d.vehicles > 100)
    return fail("number of vehicles " + std::to_string(d.vehicles) + " (1 to 100)");
  if (!f.label() || !f.floats(d.lane_factors, d.vehicles)) return fail("the lane factors cannot be read");
  if (!f.label() || !f.floats({&d.increment, &d.lane_reduction}))
    return fail("the increment and lane reduction factor cannot be read");
  if (!f.label() || !f.ints({&d.axles, &d.wheels_total}))
    return fail("the numbers of axles and wheels cannot be read");
  if (d.axles < 1 || d.axles > max_axles)
    return fail("number of axles " + std::to_string(d.axles) + " (1 to " + std::to_string(max_axles) + ")");
  if (d.wheels_total < 1 || d.wheels_total > max_wheels)
    return fail("number of wheels per axle " + std::to_string(d.wheels_total) + " (1 to " +
                std::to_string(max_wheels) + ")");
  const auto na = static_cast<std::size_t>(d.axles);
  const int nt = d.wheels_total;
  if (!f.label()) return fail("the axle loads are missing");
  d.group_axle_loads.resize(na);
  d.axle_spacings.resize(na);
  for (std::size_t j = 0; j < na; ++j)
    if (!f.floats({&d.group_axle_loads[j], &d.axle_spacings[j]}))
      return fail("the load and spacing of axle " + std::to_string(j + 1) + " cannot be read");
  if (!f.label() || !f.floats({&d.pad_width, &d.pad_length})) return fail("the pad of axle 1 cannot be read");
  if (!f.label() || !f.column(d.wheel_spacings_1, nt)) return fail("the wheel spacings of axle 1 cannot be read");
  if (!f.label() || !f.floats(d.separations, d.vehicles)) return fail("the vehicle separations cannot be read");
  if (!f.label()) return fail("the wheel loads are missing");
  d.wheel_loads.resize(na);
  for (std::size_t j = 0; j < na; ++j)
    if (!f.floats(d.wheel_loads[j], nt))
      return fail("the wheel loads of axle " + std::to_string(j + 1) + " cannot be read");

  // The optional part, as far as it goes.
  if (!f.label()) return true;
  d.wheel_spacings.resize(na);
  for (std::size_t j = 1; j < na; ++j) {
    if (!f.label() || !f.column(d.wheel_spacings[j], nt)) return true;
    d.offsets_read = static_cast<int>(j) + 1;
  }
  d.pad_widths.assign(na, 0.0f);
  d.pad_lengths.assign(na, 0.0f);
  for (std::size_t j = 1; j < na; ++j) {
    if (!f.label() || !f.floats({&d.pad_widths[j], &d.pad_lengths[j]})) return true;
    d.pads_read = static_cast<int>(j) + 1;
  }
  if (!f.label() || !f.ints({&d.locomotive})) return true;
  d.flag_read = true;
  d.ult_pad_widths.assign(na, 0.0f);
  d.ult_pad_lengths.assign(na, 0.0f);
  for (std::size_t j = 0; j < na; ++j) {
    if (!f.label() || !f.floats({&d.ult_pad_widths[j], &d.ult_pad_lengths[j]})) return true;
    d.ult_read = static_cast<int>(j) + 1;
  }
  if (!f.label() || !f.floats({&d.special_impact})) return true;
  d.special_read = true;
  return true;
}

void opencvehicle(VehicleRecord& v) {
  const std::string path = host_path(v.file.rtrim());
  std::string text;
  if (!std::filesystem::is_regular_file(path) || !read_whole_file(path, text)) {
    errormessage("Error - vehicle file not found - check that the directory is valid", v.file.rtrim());
    v.description.blank();
    return;
  }
  VehicleFileData d;
  std::string error;
  if (!parse_vehicle_file(text, d, error, 100, 100) || d.wheels_total / d.vehicles < 1) {
    if (error.empty()) error = "fewer wheels than vehicles";
    errormessage("Error - vehicle file unreadable", std::string(v.file.rtrim()) + ", " + error);
    return;
  }
  const int nv = d.vehicles, na = d.axles, nt = d.wheels_total, nw = nt / nv;
  v.description = d.description;
  v.vehicles = nv;
  for (int i = 1; i <= nv; ++i) v.lane_factors(i) = d.lane_factors[static_cast<std::size_t>(i - 1)];
  v.increment = d.increment;
  v.axles = na;
  v.wheels = nw;
  for (int j = 1; j <= na; ++j) {
    v.axle_loads(j) = d.group_axle_loads[static_cast<std::size_t>(j - 1)] / static_cast<float>(nv);
    v.axle_spacings(j) = d.axle_spacings[static_cast<std::size_t>(j - 1)];
  }
  v.pad_width = d.pad_width;
  v.pad_length = d.pad_length;
  for (int k = 1; k <= nw; ++k) v.wheel_spacings_1(k) = d.wheel_spacings_1[static_cast<std::size_t>(k - 1)];
  for (int i = 1; i <= nv; ++i) v.separations(i) = i == 1 ? 0.0f : d.separations[static_cast<std::size_t>(i - 1)];
  v.special_impact = 0.4f;
  for (int j = 1; j <= na; ++j) {
    v.pad_widths(j) = v.ult_pad_widths(j) = d.pad_width;
    v.pad_lengths(j) = v.ult_pad_lengths(j) = d.pad_length;
    for (int k = 1; k <= nw; ++k) {
      v.wheel_spacings(k, j) = v.wheel_spacings_1(k);
      v.wheel_loads(k, j) = d.wheel_loads[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k - 1)];
    }
  }
  for (int j = 2; j <= d.offsets_read; ++j)
    for (int k = 1; k <= nw; ++k)
      v.wheel_spacings(k, j) = d.wheel_spacings[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(k - 1)];
  for (int j = 2; j <= d.pads_read; ++j) {
    v.pad_widths(j) = v.ult_pad_widths(j) = d.pad_widths[static_cast<std::size_t>(j - 1)];
    v.pad_lengths(j) = v.ult_pad_lengths(j) = d.pad_lengths[static_cast<std::size_t>(j - 1)];
  }
  if (d.flag_read) v.locomotive = d.locomotive;
  for (int j = 1; j <= d.ult_read; ++j) {
    v.ult_pad_widths(j) = d.ult_pad_widths[static_cast<std::size_t>(j - 1)];
    v.ult_pad_lengths(j) = d.ult_pad_lengths[static_cast<std::size_t>(j - 1)];
  }
  if (d.special_read) v.special_impact = d.special_impact;
}

}  // namespace vk
