#include "model/vehicle_file.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

std::string values_line(const std::vector<float>& v) {
  std::string s;
  for (float x : v) {
    s += ' ';
    s += real_text(x);
  }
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
  // The first vehicle's separation is 0 whatever the record holds: both
  // readers take it so.
  std::vector<float> sep;
  for (int i = 1; i <= nv; ++i) sep.push_back(i == 1 ? 0.0f : v.separations(i));
  o << values_line(sep) << '\n';
  o << " Individual wheel loads (for bousinesq only)\n";
  for (int j = 1; j <= na; ++j) {
    std::string line;
    for (int k = 1; k <= nt; ++k) {
      line += ' ';
      // Each vehicle of a group: its wheels share its axle load times its own
      // lane factor, as the analysis reader loads the lanes.  A vehicle alone
      // keeps its whole axle load on its wheels, as it always has.
      const float share = nv == 1 ? 1.0f : v.lane_factors((k - 1) / nw + 1);
      const float load = v.axle_loads(j) / static_cast<float>(nw) * share;
      const std::string field = fio::f(load, 8, 3);
      // Its field holds 9999.999: asterisks would leave the file unreadable
      // by the analysis, and the editor's refusal would name no value.
      if (field.find('*') != std::string::npos)
        return refuse("the load of wheel " + std::to_string(k) + " of axle " + std::to_string(j) + " would be " +
                      fio::shortest(load) + " kN (its axle's load over " + std::to_string(nw) +
                      (nw == 1 ? " wheel" : " wheels") + (nv == 1 ? "" : ", at its lane's factor") +
                      "), more than the 9999.999 kN a wheel load's field holds");
      line += field;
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

bool savecvehicle(VehicleRecord& v, int save_mode) {
  // A file the analysis would refuse is never written: said here, before
  // the question or the dialog, rather than at the next analysis.
  if (const std::string why = vehicle_record_refusal(v); !why.empty()) {
    errormessage("Vehicle not saved", why);
    return false;
  }
  bool save_as = save_mode != 0 || v.file.is_blank();
  if (!save_as && std::filesystem::exists(host_path(v.file.rtrim()))) {
    if (!jyesno(v.file.rtrim(), "No", "Overwrite existing file ?")) return false;
  }
  if (save_as) {
    Ftext<255> name = v.file;
    int ok = 0;
    get_output_file(name, "*.lod", ok, kind_path(".", kind_vehicles));
    if (ok != 1 || name.is_blank()) return false;
    v.file = name;
  }
  const std::string path = host_path(v.file.rtrim());
  if (const Replaced written = replace_file(path, vehicle_file_text(v)); !written) {
    errormessage("Vehicle not saved", "cannot write " + path + ": " + written.reason);
    return false;
  }
  return true;
}

namespace {

// A value for a message, as the file gives it (the shortest text that
// reads back as the same float).
std::string shown(float v) {
  char b[32];
  const auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

// A range's end for a message.
std::string bound(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.10g", v);
  return b;
}

// The file's lines, read by label and by list-directed record, each value
// held to its range as it is read: the first value outside names its line
// and field in `error`.
class VehicleLines {
 public:
  VehicleLines(const std::string& text, bool ranges, std::string& error, VehicleValueFault* fault)
      : in_(text), r_([this](std::string& l) {
          const bool got = static_cast<bool>(std::getline(in_, l));
          ran_out_ = ran_out_ || !got;
          return got;
        }),
        ranges_(ranges), error_(error), fault_(fault) {}

  bool label() {
    std::string s;
    return r_.line(s);
  }
  bool line(std::string& s) { return r_.line(s); }
  bool ints(std::vector<int*> v) {
    const int n = static_cast<int>(v.size());
    return r_.read_ints(std::move(v)) && whole(n);
  }
  // The values of one record (possibly over several lines), each held to
  // [lo, hi] and named by field(k) when it is not.  False with `error`
  // empty when the record cannot be read.
  template <typename Field>
  bool floats(const std::vector<float*>& v, double lo, double hi, const Field& field) {
    if (!r_.read_floats(v, lines_) || !whole(static_cast<int>(v.size()))) return false;
    for (std::size_t k = 0; k < v.size(); ++k)
      if (!within(*v[k], lo, hi, lines_[k], field(k))) return false;
    return true;
  }
  template <typename Field>
  bool floats(std::vector<float>& out, int n, double lo, double hi, const Field& field) {
    out.assign(static_cast<std::size_t>(n), 0.0f);
    std::vector<float*> p;
    for (auto& x : out) p.push_back(&x);
    return floats(p, lo, hi, field);
  }
  // A record of values with ranges of their own: read, then each held
  // with held(), which names the line value k stood on.
  bool floats(std::vector<float*> v) {
    const int n = static_cast<int>(v.size());
    return r_.read_floats(std::move(v), lines_) && whole(n);
  }
  bool held(float v, std::size_t k, double lo, double hi, const std::string& field) {
    return within(v, lo, hi, lines_[k], field);
  }
  // A count or flag on the line just read, held to [lo, hi].
  bool count(int v, int lo, int hi, const std::string& field) {
    if (!ranges_ || (v >= lo && v <= hi)) return true;
    return outside(r_.line_number(), {field, std::to_string(v), std::to_string(lo), std::to_string(hi)});
  }
  int line_number() const { return r_.line_number(); }
  bool refused() const { return !error_.empty(); }
  // Whether a read has asked for a line past the file's last.
  bool ran_out() const { return ran_out_; }

 private:
  // Every record of the file holds a fixed number of values: a line that
  // holds more, or a comma inside a number, is refused, never misread.
  bool whole(int count) {
    overfull_ = r_.overfull(count);
    if (overfull_.empty()) return true;
    error_ = "line " + std::to_string(r_.line_number()) + ": " + overfull_;
    return false;
  }

 public:
  // Why the last record was refused as holding more than it takes.
  const std::string& overfull() const { return overfull_; }

 private:
  std::string overfull_;

  // Outside the editor's ranges only when they are held to (a NaN is
  // outside every range).
  bool within(float v, double lo, double hi, int line, const std::string& field) {
    if (!ranges_ || (v >= lo && v <= hi)) return true;
    return outside(line, {field, shown(v), bound(lo), bound(hi)});
  }
  bool outside(int line, VehicleValueFault f) {
    error_ = "line " + std::to_string(line) + ": " + f.field + " " + f.value + " is outside " + f.low + " to " + f.high;
    if (fault_) *fault_ = std::move(f);
    return false;
  }

  std::istringstream in_;
  bool ran_out_ = false;
  fio::ListReader r_;
  bool ranges_;
  std::string& error_;
  VehicleValueFault* fault_;
  std::vector<int> lines_;
};

std::string axle_field(const char* what, std::size_t axle) { return std::string(what) + " of axle " + std::to_string(axle + 1); }

}  // namespace

bool parse_vehicle_file(const std::string& text, VehicleFileData& d, std::string& error, VehicleLimits limits,
                        VehicleValueFault* fault) {
  const bool editor = limits == VehicleLimits::editor;
  error.clear();
  if (fault) *fault = VehicleValueFault{};
  VehicleLines f(text, editor, error, fault);
  auto fail = [&](const std::string& w) {
    // A file that ends early is named at the line it lacks.
    if (!f.refused() && f.ran_out())
      error = f.line_number() == 0 ? std::string("line 1: the file is empty")
                                   : "line " + std::to_string(f.line_number() + 1) + ": " + w +
                                         ": the file ends before this line";
    else if (!f.refused())
      error = "line " + std::to_string(f.line_number()) + ": " + w;
    else if (!f.overfull().empty())
      error = "line " + std::to_string(f.line_number()) + ": " + w + ": " + f.overfull();
    return false;
  };
  using R = VehicleEditorRanges;
  const int max_vehicles = editor ? R::max_vehicles : 100;
  const int max_axles = editor ? R::max_axles : 100;
  d = VehicleFileData{};
  if (!f.line(d.description)) return fail("the description is missing");
  std::replace(d.description.begin(), d.description.end(), '\t', ' ');
  if (!d.description.empty() && d.description.front() == ' ') d.description.erase(0, 1);
  if (!f.label() || !f.ints({&d.vehicles})) return fail("the number of vehicles cannot be read");
  // The counts bound every read that follows, so they are held whatever
  // the limits.
  if (d.vehicles < 1 || d.vehicles > max_vehicles)
    return fail("number of vehicles " + std::to_string(d.vehicles) + " is outside 1 to " + std::to_string(max_vehicles));
  const auto nv = static_cast<std::size_t>(d.vehicles);
  if (!f.label() || !f.floats(d.lane_factors, d.vehicles, 0.0, R::value_max, [](std::size_t i) {
        return "lane factor of vehicle " + std::to_string(i + 1);
      }))
    return fail("the lane factors cannot be read");
  if (!f.label() || !f.floats({&d.increment, &d.lane_reduction}))
    return fail("the increment and lane reduction factor cannot be read");
  if (!f.held(d.increment, 0, R::increment_min, R::increment_max, "movement increment") ||
      !f.held(d.lane_reduction, 1, 0.0, R::value_max, "lane reduction factor"))
    return false;
  if (!f.label() || !f.ints({&d.axles, &d.wheels_total})) return fail("the numbers of axles and wheels cannot be read");
  if (d.axles < 1 || d.axles > max_axles)
    return fail("number of axles " + std::to_string(d.axles) + " is outside 1 to " + std::to_string(max_axles));
  const int nt = d.wheels_total;
  if (editor) {
    // The editor asks for the wheels per axle of one vehicle: the file
    // holds them times the vehicles.
    const int per = d.vehicles > 1 ? R::max_wheels_side_by_side : R::max_wheels;
    if (nt % d.vehicles != 0 || nt < d.vehicles || nt > per * d.vehicles) {
      std::string range = std::to_string(d.vehicles) + " to " + std::to_string(per * d.vehicles);
      if (d.vehicles > 1)
        range += " in steps of " + std::to_string(d.vehicles) + " (1 to " + std::to_string(per) + " wheels per vehicle)";
      return fail("number of wheels per axle " + std::to_string(nt) + " over the group is outside " + range);
    }
  } else if (nt < 1 || nt > 100) {
    return fail("number of wheels per axle " + std::to_string(nt) + " is outside 1 to 100");
  } else if (nt < d.vehicles) {
    // Every vehicle of the group has a wheel on each axle: the columns below
    // are read vehicle by vehicle.
    return fail("number of wheels per axle " + std::to_string(nt) + " over the group is fewer than the " +
                std::to_string(d.vehicles) + " vehicles");
  }
  const auto na = static_cast<std::size_t>(d.axles);
  const std::size_t nw = static_cast<std::size_t>(nt) / nv;
  if (!f.label()) return fail("the axle loads are missing");
  d.group_axle_loads.resize(na);
  d.axle_spacings.resize(na);
  // Per axle the group's load (every vehicle's) and the spacing.
  const double group_max = R::value_max * static_cast<double>(d.vehicles);
  for (std::size_t j = 0; j < na; ++j) {
    if (!f.floats({&d.group_axle_loads[j], &d.axle_spacings[j]}))
      return fail("the load and spacing of axle " + std::to_string(j + 1) + " cannot be read");
    if (!f.held(d.group_axle_loads[j], 0, 0.0, group_max, axle_field("load", j)) ||
        !f.held(d.axle_spacings[j], 1, 0.0, R::value_max, axle_field("spacing", j)))
      return false;
  }
  // False with `error` empty when the pads cannot be read.
  const auto pad = [&](float& w, float& l, std::size_t j, const std::string& kind) {
    return f.floats({&w, &l}) && f.held(w, 0, R::pad_min, R::pad_max, kind + axle_field("pad width", j)) &&
           f.held(l, 1, R::pad_min, R::pad_max, kind + axle_field("pad length", j));
  };
  if (!f.label() || !pad(d.pad_width, d.pad_length, 0, "")) return fail("the pad of axle 1 cannot be read");
  // A wheel-spacing column of an axle: per vehicle its first value, then
  // the spacings of its further wheels.  On axle 1 the first vehicle's
  // first value is the reference (0) and a further vehicle's its
  // separation; on a further axle they are the offsets of its wheels.
  const auto column = [&](std::vector<float>& out, std::size_t j) {
    out.assign(static_cast<std::size_t>(nt), 0.0f);
    for (std::size_t k = 0; k < out.size(); ++k) {
      const bool first = k % nw == 0;
      double lo = 0.0, hi = R::value_max;
      if (first && j == 0 && k == 0) hi = 0.0;
      else if (first && j > 0) lo = -R::value_max;
      if (!f.floats({&out[k]}, lo, hi, [&](std::size_t) {
            return "wheel spacing " + std::to_string(k + 1) + " of axle " + std::to_string(j + 1);
          }))
        return false;
    }
    return true;
  };
  if (!f.label() || !column(d.wheel_spacings_1, 0)) return fail("the wheel spacings of axle 1 cannot be read");
  if (!f.label() || !f.floats(d.separations, d.vehicles, 0.0, R::value_max, [](std::size_t i) {
        return "separation of vehicle " + std::to_string(i + 1);
      }))
    return fail("the vehicle separations cannot be read");
  if (!f.label()) return fail("the wheel loads are missing");
  d.wheel_loads.resize(na);
  for (std::size_t j = 0; j < na; ++j) {
    if (!f.floats(d.wheel_loads[j], nt, 0.0, R::value_max, [&](std::size_t k) {
          return "load of wheel " + std::to_string(k + 1) + " of axle " + std::to_string(j + 1);
        }))
      return fail("the wheel loads of axle " + std::to_string(j + 1) + " cannot be read");
    // The analysis takes the axle loads for point loads and spread patches
    // and the wheel loads for Boussinesq cells: an axle loaded one way and
    // not the other would load the unit by one method and silently not at
    // all by the other.
    const auto& w = d.wheel_loads[j];
    const bool wheels = std::any_of(w.begin(), w.end(), [](float x) { return x > 0.0f; });
    if (editor && wheels != (d.group_axle_loads[j] > 0.0f))
      return fail("the wheel loads of axle " + std::to_string(j + 1) + (wheels ? " are not all 0" : " are all 0") +
                  " but its load is " + shown(d.group_axle_loads[j]));
  }

  // The optional part, as far as it can be read; a value read there is
  // held to its range all the same.
  const auto optional_end = [&] { return !f.refused(); };
  if (!f.label()) return true;
  d.wheel_spacings.resize(na);
  for (std::size_t j = 1; j < na; ++j) {
    if (!f.label() || !column(d.wheel_spacings[j], j)) return optional_end();
    d.offsets_read = static_cast<int>(j) + 1;
  }
  d.pad_widths.assign(na, 0.0f);
  d.pad_lengths.assign(na, 0.0f);
  for (std::size_t j = 1; j < na; ++j) {
    if (!f.label() || !pad(d.pad_widths[j], d.pad_lengths[j], j, "")) return optional_end();
    d.pads_read = static_cast<int>(j) + 1;
  }
  if (!f.label() || !f.ints({&d.locomotive})) return optional_end();
  if (!f.count(d.locomotive, 0, 1, "locomotive flag")) return false;
  d.flag_read = true;
  d.ult_pad_widths.assign(na, 0.0f);
  d.ult_pad_lengths.assign(na, 0.0f);
  for (std::size_t j = 0; j < na; ++j) {
    if (!f.label() || !pad(d.ult_pad_widths[j], d.ult_pad_lengths[j], j, "ultimate ")) return optional_end();
    d.ult_read = static_cast<int>(j) + 1;
  }
  if (!f.label() || !f.floats({&d.special_impact})) return optional_end();
  d.special_read = true;
  return true;
}

std::string vehicle_record_refusal(const VehicleRecord& v) {
  std::string why;
  const std::string text = vehicle_file_text(v, &why);
  if (text.empty()) return "A vehicle file cannot hold it: " + why;
  VehicleFileData d;
  VehicleValueFault fault;
  if (parse_vehicle_file(text, d, why, VehicleLimits::editor, &fault)) {
    // The deck holds the lead wheel's position, which runs past the whole
    // vehicle and the unit's span, in a field of six characters: a vehicle
    // longer than that field less the widest span is refused by the
    // analysis at the deck, once a far axle sets the position.
    const auto metres = [](double v) {
      char b[32];
      std::snprintf(b, sizeof b, "%.7g", v);
      return std::string(b);
    };
    double offset = 0.0;
    for (std::size_t j = 0; j < d.axle_spacings.size(); ++j) {
      offset += d.axle_spacings[j];
      if (offset > VehicleEditorRanges::vehicle_length_max)
        return "Spacing of axle " + std::to_string(j + 1) + " is " + metres(d.axle_spacings[j]) + "; it puts the axle " +
               metres(offset) + " m behind the first, and every axle must lie within " +
               metres(VehicleEditorRanges::vehicle_length_max) + " m of it";
    }
    return {};
  }
  if (fault.field.empty()) {
    // The file has no line yet to name.
    if (const std::size_t colon = why.find(": "); why.rfind("line ", 0) == 0 && colon != std::string::npos)
      why.erase(0, colon + 2);
    return "The analysis would refuse it: " + why;
  }
  fault.field[0] = upper_case(fault.field[0]);
  return fault.field + " is " + fault.value + "; it must lie in " + fault.low + " to " + fault.high;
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
  if (!parse_vehicle_file(text, d, error, VehicleLimits::record) || d.wheels_total / d.vehicles < 1) {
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

namespace vk {

bool user_vehicle_defined(int v) {
  const Ftext<255>& file = v == 2 ? vesstr.user_vehicle2_file : vesstr.user_vehicle3_file;
  std::string name(file.rtrim());
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  name = trimmed(name);
  if (name.empty()) return false;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name != "null_vehicle.lod";
}

}  // namespace vk
