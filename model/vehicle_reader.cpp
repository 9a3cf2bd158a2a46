#include "model/vehicle_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "job/files.hpp"
#include "job/impacts.hpp"
#include "model/effective_width.hpp"
#include "model/top_slab_loads.hpp"
#include "model/vehicle_file.hpp"
#include "model/vehicle_positions.hpp"
#include "model/wheel_spread.hpp"
#include "platform/host.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

std::string vehicle_error;

// How the job applies a vehicle at the current fill depth: 1 axle point
// loads, 2 pyramid patches, 3 Boussinesq cells.  Profiles name the spread
// mode themselves (0: the job's).  At zero fill the Boussinesq pressure is
// zero everywhere but under a wheel, where it is 0/0: the wheels are spread
// by the pyramid rule with d = 0 instead.
int spread_mode(int profile_mode, float H) {
  if (vesint.design_standard == 1 && H < vesrel.fill_cutoff_depth) return 1;
  const int mode = profile_mode != 0 ? profile_mode : (vesint.ll_distribution == 1 ? 2 : 3);
  return mode == 3 && !(H > 0.0f) ? 2 : mode;
}

float spread_factor() {
  if (vesint.design_standard == 1) return vesrel.spread_factor;
  return vesint.serviceability == 0 ? vesrel.spread_factor_ultimate : vesrel.spread_factor;
}

// A vehicle file as parsed, with the bytes it was parsed from: the deck and
// the traffic profiles read the same few files again and again (a profile
// once per level), and a file whose bytes are unchanged parses the same.
struct ParsedVehicle {
  std::string text;
  bool ok = false;
  VehicleFileData data;
  std::string error;  // why the parse failed
};

// The whole of a file into `text` (its buffer reused); false when it cannot
// be opened or read.
bool read_bytes(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  text.clear();
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// The parse of the regular file at host path `path`, null when it cannot be
// read.  The file is read every time (a missing or unreadable one is never
// remembered); only the parse is spared while the bytes are those parsed.
const ParsedVehicle* parsed_vehicle(const std::string& path) {
  static std::map<std::string, ParsedVehicle> files;
  static std::string text;
  if (!read_bytes(path, text)) {
    files.erase(path);
    return nullptr;
  }
  ParsedVehicle& p = files[path];
  if (p.text.empty() || p.text != text) {
    p = ParsedVehicle{};
    p.text = text;
    p.ok = parse_vehicle_file(p.text, p.data, p.error, VehicleLimits::editor);
  }
  return &p;
}

// A vehicle file as named in the job: its name for messages and, once
// looked for, its parse (null when it cannot be read).
struct NamedVehicle {
  explicit NamedVehicle(const Ftext<255>& f) : file(f) {}
  const Ftext<255>& file;
  bool looked = false;
  std::string name;
  const ParsedVehicle* parsed = nullptr;
};

void find_vehicle(NamedVehicle& v) {
  if (v.looked) return;
  // A name without a directory is one of the vehicle library's.
  v.name = std::string(v.file.trimmed());
  const bool bare = v.name.find_first_of("\\/") == std::string::npos;
  const std::string path = bare ? kind_path(v.name, kind_vehicles) : host_path(v.name);
  if (std::filesystem::is_regular_file(path)) v.parsed = parsed_vehicle(path);
  v.looked = true;
}

// Puts the vehicle into getpre as it stands (lane reduction and effective
// width applied).  False with vehicle_error set when it cannot be used.
bool read_vehicle(const NamedVehicle& vehicle, float fill_depth) {
  const std::string& name = vehicle.name;
  if (vehicle.parsed == nullptr) {
    vehicle_error = name + ": the vehicle file does not exist";
    return false;
  }
  if (!vehicle.parsed->ok) {
    vehicle_error = name + ", " + vehicle.parsed->error;
    return false;
  }
  const VehicleFileData& d = vehicle.parsed->data;

  auto& g = getpre;
  const int na = d.axles, nt = d.wheels_total;
  g.increment = d.increment;
  g.axle_count = na;
  g.wheel_count = nt;
  g.vehicle_length = 0.0f;
  for (int j = 1; j <= na; ++j) {
    const auto i = static_cast<std::size_t>(j - 1);
    g.axle_load(j) = d.group_axle_loads[i] * d.lane_reduction;
    g.axle_spacing(j) = d.axle_spacings[i];
    g.vehicle_length += d.axle_spacings[i];
  }
  g.pad_width_1 = d.pad_width;
  g.pad_length_1 = d.pad_length;
  g.wheel_set_width = 0.0f;
  for (int w = 1; w <= nt; ++w) {
    g.wheel_spacing(w) = d.wheel_spacings_1[static_cast<std::size_t>(w - 1)];
    g.wheel_set_width += g.wheel_spacing(w);
  }
  for (int j = 1; j <= na; ++j) {
    g.pad_width(j) = g.ult_pad_width(j) = d.pad_width;
    g.pad_length(j) = g.ult_pad_length(j) = d.pad_length;
    for (int w = 1; w <= nt; ++w) {
      g.wheel_offset(w, j) = g.wheel_spacing(w);
      g.wheel_load(w, j) = d.wheel_loads[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(w - 1)];
    }
  }
  for (int j = 2; j <= d.offsets_read; ++j)
    for (int w = 1; w <= nt; ++w)
      g.wheel_offset(w, j) = d.wheel_spacings[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(w - 1)];
  float widest = d.pad_width;
  for (int j = 2; j <= d.pads_read; ++j) {
    const auto i = static_cast<std::size_t>(j - 1);
    g.pad_width(j) = g.ult_pad_width(j) = d.pad_widths[i];
    g.pad_length(j) = g.ult_pad_length(j) = d.pad_lengths[i];
    widest = std::max(widest, d.pad_widths[i]);
  }
  // The flag describes the file just read: a locomotive read earlier must
  // not give the next road vehicle the railway treatment.
  vesint.rail_vehicle = d.flag_read ? d.locomotive : 0;
  for (int j = 1; j <= d.ult_read; ++j) {
    const auto i = static_cast<std::size_t>(j - 1);
    if (vesint.serviceability == 0) {
      g.pad_width(j) = d.ult_pad_widths[i];
      g.pad_length(j) = d.ult_pad_lengths[i];
    } else {
      g.ult_pad_width(j) = d.ult_pad_widths[i];
      g.ult_pad_length(j) = d.ult_pad_lengths[i];
    }
  }
  g.special_impact = d.special_read ? d.special_impact : 0.4f;

  effectivemulti(widest, fill_depth);
  if (vesrel.effective_length_factor > 1.0f)
    for (int j = 1; j <= na; ++j) g.axle_load(j) *= vesrel.effective_length_factor;
  return true;
}

// Reads and factors a vehicle for the fill depth H (m); returns the spread
// mode (0 when the file could not be used) and the impact.  The depth stays
// in getpre for the searches that follow the read.
int read_and_factor(NamedVehicle& vehicle, float load_factor, int kind, int profile_mode, bool profile, float H,
                    float& impact) {
  vehicle_error.clear();
  getpre.spread_mode = 0;
  getpre.fill_depth = H;
  find_vehicle(vehicle);
  if (!read_vehicle(vehicle, H)) return 0;
  auto& g = getpre;
  const int mode = spread_mode(profile_mode, H);
  float divisor = 1.0f;
  if (mode == 1) {
    if (profile) {
      // Point loads over the wheels' contact area (a real: usual tyres
      // have less than 1 m2).
      divisor = static_cast<float>(g.wheel_count) * g.pad_width_1 * g.pad_length_1;
    } else {
      float n = 0.0f;
      getwon(n);
      divisor = n > 0.0f ? std::max(1.0f, std::trunc(static_cast<float>(g.wheel_count) / n)) : 1.0f;
    }
  } else if (mode == 2) {
    reconwr(g.axle_count, g.wheel_count, g.axle_load, g.axle_spacing, g.wheel_offset, H,
            g.spread_length, vesrel.unit_length, spread_factor(), g.pad_width, g.pad_length);
  }
  float I = 1.0f;
  impacts(I, kind, H);
  impact = I;
  for (int j = 1; j <= g.axle_count; ++j) g.axle_load(j) = I * load_factor * g.axle_load(j) / divisor;
  g.wheel_factor = I * load_factor;
  g.spread_mode = mode;
  return mode;
}

}  // namespace

const std::string& last_vehicle_error() { return vehicle_error; }

void readlo(const Ftext<255>& file, int& status, float load_factor, float, float start, int& point_loads,
            int vehicle_kind, float fill_depth, float& impact) {
  zerres();
  status = 1;
  point_loads = 0;
  impact = 1.0f;
  NamedVehicle vehicle(file);
  const int mode = read_and_factor(vehicle, load_factor, vehicle_kind, 0, false, fill_depth, impact);
  if (mode == 0) return;
  if (mode == 1) {
    lodpoi(start);
    point_loads = 1;
  } else if (mode == 2) {
    lodcon(start);
  } else {
    lodbsq();
  }
  status = 0;
}

void profilereadlo(const Ftext<255>& file, int& status, float load_factor, float, float, int& point_loads,
                   int vehicle_kind, const Array1<float, 11>& depths, Array1<float, 11>& pressures, int mode) {
  status = 1;
  point_loads = 0;
  // The file is read once for the eleven levels.
  NamedVehicle vehicle(file);
  for (int i = 1; i <= 11; ++i) {
    float impact = 1.0f;
    const int used = read_and_factor(vehicle, load_factor, vehicle_kind, mode, true, depths(i), impact);
    if (used == 0) return;
    float q = 0.0f;
    if (used == 3) {
      profilelodbsq(q);
    } else {
      for (int j = 1; j <= getpre.axle_count; ++j) q = std::max(q, getpre.axle_load(j));
      if (used == 1) point_loads = 1;
      // Spread patches carry kN per metre along the span over the unit
      // length: over the unit length they are the mean pressure in kPa, as
      // the Boussinesq cells average theirs across it.
      if (used == 2) q /= vesrel.unit_length;
    }
    pressures(i) = q;
  }
  status = 0;
}

}  // namespace vk
