#include "model/vehicle_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

#include "base/replace_file.hpp"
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
#include "shell/messages.hpp"

namespace vk {

namespace {

std::string vehicle_error;

// How the job applies a vehicle at the current fill depth: 1 axle point
// loads, 2 pyramid patches, 3 Boussinesq cells.  Profiles name the spread
// mode themselves (0: the job's).  Under fill shallower than the cells'
// spacing the wheels are spread by the pyramid rule instead (see
// cells_least_fill).
int spread_mode(int profile_mode, float H) {
  if (vesint.design_standard == 1 && H < vesrel.fill_cutoff_depth) return 1;
  const int mode = profile_mode != 0 ? profile_mode : (vesint.ll_distribution == 1 ? 2 : 3);
  // Half a millimetre's margin: a fill typed as deep as the spacing takes
  // the cells whatever the rounding of a sixth of the length.
  return mode == 3 && !(H > 0.0f && H + 0.0005f >= cells_least_fill()) ? 2 : mode;
}

// Said once a run of the program for the job's geometry: the job asks for
// Boussinesq cells and a depth it is analysed at is too shallow for them.
void cells_too_coarse() {
  char least[32];
  std::snprintf(least, sizeof least, "%.3f", static_cast<double>(cells_least_fill()));
  noticemessage("Wheel distribution",
                std::string("Fill shallower than ") + least +
                    " m is too thin for the Boussinesq distribution of the wheel loads: its pressure points lie " +
                    least +
                    " m apart (across the unit a sixth of its length, along the span a fiftieth of it), and "
                    "under thinner fill they would put on the top slab anything from a small part of a wheel's "
                    "load to several times it.  The wheels under such fill, or under none, are spread by "
                    "the pyramid rule instead.");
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

// The parse of the regular file at host path `path`, null when it cannot be
// read.  The file is read every time, once per job within a job (a missing
// or unreadable one is never remembered); only the parse is spared while
// the bytes are those parsed.
const ParsedVehicle* parsed_vehicle(const std::string& path) {
  static std::map<std::string, ParsedVehicle> files;
  static std::string text;
  if (!read_job_file(path, text)) {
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
  // Why there is no parse: no name, no such file, not a file, or a file
  // that cannot be read.
  std::string missing;
};

void find_vehicle(NamedVehicle& v) {
  if (v.looked) return;
  // A name without a directory is one of the vehicle library's.
  v.name = std::string(v.file.trimmed());
  const bool bare = v.name.find_first_of("\\/") == std::string::npos;
  const std::string path = bare ? kind_path(v.name, kind_vehicles) : host_path(v.name);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_regular_file(status)) v.parsed = parsed_vehicle(path);
  if (v.parsed != nullptr)
    v.missing.clear();
  else if (v.name.empty())
    v.missing = "no vehicle file is named (Loadings > Loading Options)";
  else if (!std::filesystem::exists(status))
    v.missing = v.name + ": the vehicle file does not exist";
  else if (!std::filesystem::is_regular_file(status))
    v.missing = v.name + ": " + absolute_path(path) + " is not a file";
  else
    v.missing = v.name + ": the vehicle file " + absolute_path(path) + " cannot be read";
  v.looked = true;
}

// One way of loading the lanes of a vehicle file: its first `lanes`
// vehicles side by side, each at its own accompanying lane factor.
struct LaneLoading {
  const ParsedVehicle* parsed = nullptr;
  int lanes = 0;
};

// The loadings whose most adverse the unit carries: every number of loaded
// lanes from 1 to the file's.  A library file of a lane family ("T44N3.LOD":
// the design-lane digit after the N) takes the fewer lanes from its
// siblings ("T44N1.LOD", "T44N2.LOD"), whose factors are those of that many
// lanes (a code may reduce every lane alike by their number); a sibling
// that cannot be read is left out.  Any other file takes its own first
// vehicles.  The named file's full group comes last.
std::vector<LaneLoading> lane_loadings(const NamedVehicle& v) {
  std::vector<LaneLoading> out;
  if (v.parsed == nullptr || !v.parsed->ok) return {{v.parsed, 0}};
  const int nv = v.parsed->data.vehicles;
  // The file's own name, after any directory the job gives.
  const std::size_t slash = v.name.find_last_of("\\/");
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  const std::string n = v.name.substr(at);
  const bool family = n.size() == 9 && (n[3] == 'N' || n[3] == 'n') && n[4] >= '2' && n[4] <= '9';
  if (family) {
    for (char digit = '1'; digit < n[4]; ++digit) {
      std::string sibling = v.name;
      sibling[at + 4] = digit;
      const std::string path = slash == std::string::npos ? kind_path(sibling, kind_vehicles) : host_path(sibling);
      if (!std::filesystem::is_regular_file(path)) continue;
      const ParsedVehicle* p = parsed_vehicle(path);
      if (p == nullptr || !p->ok) continue;
      // A sibling that loads as the named file or an earlier sibling (the
      // single wheel or axle applied once whatever the lanes) is the same
      // loading: read once.
      const auto body = [](const ParsedVehicle* f) { return std::string_view(f->text).substr(f->text.find('\n') + 1); };
      const bool same = body(p) == body(v.parsed) ||
                        std::any_of(out.begin(), out.end(), [&](const LaneLoading& l) { return body(l.parsed) == body(p); });
      if (!same) out.push_back({p, p->data.vehicles});
    }
  } else {
    for (int k = 1; k < nv; ++k) out.push_back({v.parsed, k});
  }
  out.push_back({v.parsed, nv});
  return out;
}

// Puts the first `lanes` vehicles of the file into getpre as they stand
// (lane factors and effective width applied): each vehicle's axle load
// times its own lane factor.  `shares` gets what each wheel carries of its
// axle's load when the lanes' factors differ, and is cleared when they are
// all alike.  False with vehicle_error set when it cannot be used.
bool read_vehicle(const NamedVehicle& vehicle, const LaneLoading& loading, float fill_depth,
                  std::vector<float>& shares) {
  const std::string& name = vehicle.name;
  if (loading.parsed == nullptr) {
    vehicle_error = vehicle.missing;
    return false;
  }
  if (!loading.parsed->ok) {
    vehicle_error = name + ", " + loading.parsed->error;
    return false;
  }
  const VehicleFileData& d = loading.parsed->data;

  auto& g = getpre;
  const int nv = d.vehicles, nw = d.wheels_total / nv, lanes = std::clamp(loading.lanes, 1, nv);
  const int na = d.axles, nt = lanes * nw;
  // The lanes' factors: the file's mean reduction is what older readers
  // applied to every wheel, and is not used.
  float lane_sum = 0.0f;
  bool alike = true;
  for (int i = 0; i < lanes; ++i) {
    lane_sum += d.lane_factors[static_cast<std::size_t>(i)];
    alike = alike && d.lane_factors[static_cast<std::size_t>(i)] == d.lane_factors[0];
  }
  shares.clear();
  if (!alike && lane_sum > 0.0f)
    for (int w = 0; w < nt; ++w)
      shares.push_back(d.lane_factors[static_cast<std::size_t>(w / nw)] / (static_cast<float>(nw) * lane_sum));
  g.increment = d.increment;
  g.axle_count = na;
  g.wheel_count = nt;
  g.vehicle_length = 0.0f;
  for (int j = 1; j <= na; ++j) {
    const auto i = static_cast<std::size_t>(j - 1);
    g.axle_load(j) = nv == 1 ? d.group_axle_loads[i] * lane_sum
                             : d.group_axle_loads[i] / static_cast<float>(nv) * lane_sum;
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

  // The effective width multiplier loads the wheels whichever way they
  // reach the slab: the axle loads of point loads and spread patches, the
  // wheel loads of the Boussinesq (or power-law) cells.
  effectivemulti(widest, fill_depth);
  if (vesrel.effective_length_factor > 1.0f)
    for (int j = 1; j <= na; ++j) {
      g.axle_load(j) *= vesrel.effective_length_factor;
      for (int w = 1; w <= nt; ++w) g.wheel_load(w, j) *= vesrel.effective_length_factor;
    }
  return true;
}

// Reads and factors one lane loading of a vehicle for the fill depth H
// (m); returns the spread mode (0 when the file could not be used) and the
// impact.  The depth stays in getpre for the searches that follow the read.
int read_and_factor(NamedVehicle& vehicle, const LaneLoading& loading, float load_factor, int kind,
                    int profile_mode, bool profile, float H, float& impact) {
  vehicle_error.clear();
  getpre.spread_mode = 0;
  getpre.fill_depth = H;
  std::vector<float> shares;
  if (!read_vehicle(vehicle, loading, H, shares)) return 0;
  auto& g = getpre;
  const int mode = spread_mode(profile_mode, H);
  if (!profile && mode == 2 && profile_mode == 0 && vesint.ll_distribution != 1)
    cells_too_coarse();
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
            g.spread_length, vesrel.unit_length, spread_factor(), g.pad_width, g.pad_length,
            shares.empty() ? nullptr : shares.data());
  }
  float I = 1.0f;
  impacts(I, kind, H);
  impact = I;
  for (int j = 1; j <= g.axle_count; ++j) g.axle_load(j) = I * load_factor * g.axle_load(j) / divisor;
  g.wheel_factor = I * load_factor;
  g.spread_mode = mode;
  return mode;
}

// The axles of a spread or point loading as getpre holds them after a read.
struct AxleSet {
  int count = 0;
  std::vector<float> load, spacing, spread;
  bool same_layout(const AxleSet& o) const { return count == o.count && spacing == o.spacing && spread == o.spread; }
  float largest() const { return load.empty() ? 0.0f : *std::max_element(load.begin(), load.end()); }
};

AxleSet axle_set() {
  AxleSet a;
  a.count = getpre.axle_count;
  for (int j = 1; j <= a.count; ++j) {
    a.load.push_back(getpre.axle_load(j));
    a.spacing.push_back(getpre.axle_spacing(j));
    a.spread.push_back(getpre.spread_mode == 2 ? getpre.spread_length(j) : 0.0f);
  }
  return a;
}

// Reads the vehicle for the most adverse number of loaded lanes.  Point
// loads and spread patches take at each axle (patch) the largest load of
// any lane count (the lane counts of one vehicle spread alike along the
// span; one that does not is taken whole when its largest load is the
// larger).  Returns the spread mode, getpre left as the read of the
// loading whose layout is kept, with the enveloped loads.  Boussinesq cells
// are enveloped by the caller, over `loadings`.
int read_most_adverse(NamedVehicle& vehicle, const std::vector<LaneLoading>& loadings, float load_factor, int kind,
                      int profile_mode, bool profile, float H, float& impact) {
  if (loadings.size() == 1) return read_and_factor(vehicle, loadings[0], load_factor, kind, profile_mode, profile, H, impact);
  AxleSet kept;
  std::size_t source = loadings.size();
  int mode = 0;
  for (std::size_t i = 0; i < loadings.size(); ++i) {
    float I = 1.0f;
    const int m = read_and_factor(vehicle, loadings[i], load_factor, kind, profile_mode, profile, H, I);
    if (m == 0) {
      if (i + 1 == loadings.size()) return 0;  // the named file itself
      continue;
    }
    mode = m;
    impact = I;
    if (m == 3) continue;
    AxleSet a = axle_set();
    if (source == loadings.size()) {
      kept = std::move(a);
      source = i;
    } else if (a.same_layout(kept)) {
      // The later read (the named file's full group last) is the one kept.
      for (std::size_t j = 0; j < a.load.size(); ++j) kept.load[j] = std::max(kept.load[j], a.load[j]);
      source = i;
    } else if (a.largest() > kept.largest()) {
      kept = std::move(a);
      source = i;
    }
  }
  if (mode == 3 || source == loadings.size()) return mode;
  if (source + 1 != loadings.size())
    mode = read_and_factor(vehicle, loadings[source], load_factor, kind, profile_mode, profile, H, impact);
  for (int j = 1; j <= kept.count; ++j) getpre.axle_load(j) = kept.load[static_cast<std::size_t>(j - 1)];
  return mode;
}

}  // namespace

const std::string& last_vehicle_error() { return vehicle_error; }

float cells_least_fill() {
  // The spacings as the search lays its cells out (cell_grid).
  return std::max(vesrel.unit_length * 0.16666667f, 0.02f * getpre.slab_span);
}

void readlo(const Ftext<255>& file, int& status, float load_factor, float, float start, int& point_loads,
            int vehicle_kind, float fill_depth, float& impact) {
  zerres();
  status = 1;
  point_loads = 0;
  impact = 1.0f;
  NamedVehicle vehicle(file);
  find_vehicle(vehicle);
  const std::vector<LaneLoading> loadings = lane_loadings(vehicle);
  const int mode =
      read_most_adverse(vehicle, loadings, load_factor, vehicle_kind, 0, false, fill_depth, impact);
  if (mode == 0) return;
  if (mode == 1) {
    lodpoi(start);
    point_loads = 1;
  } else if (mode == 2) {
    lodcon(start);
  } else if (loadings.size() == 1) {
    lodbsq();
  } else {
    // Each criterion's worst cells over every lane count and position.
    CriterionBests best;
    SectionCells sections;
    for (const LaneLoading& l : loadings) {
      float I = 1.0f;
      if (read_and_factor(vehicle, l, load_factor, vehicle_kind, 0, false, fill_depth, I) != 3) continue;
      lodbsq(best, sections);
    }
    sections.store();
  }
  status = 0;
}

void profilereadlo(const Ftext<255>& file, int& status, float load_factor, float, float, int& point_loads,
                   int vehicle_kind, const Array1<float, 11>& depths, Array1<float, 11>& pressures, int mode) {
  status = 1;
  point_loads = 0;
  // The file is read once for the eleven levels.
  NamedVehicle vehicle(file);
  find_vehicle(vehicle);
  const std::vector<LaneLoading> loadings = lane_loadings(vehicle);
  for (int i = 1; i <= 11; ++i) {
    float impact = 1.0f;
    const int used = read_most_adverse(vehicle, loadings, load_factor, vehicle_kind, mode, true, depths(i), impact);
    if (used == 0) return;
    float q = 0.0f;
    if (used == 3) {
      for (const LaneLoading& l : loadings) {
        if (loadings.size() > 1 &&
            read_and_factor(vehicle, l, load_factor, vehicle_kind, mode, true, depths(i), impact) != 3)
          continue;
        float largest = 0.0f;
        profilelodbsq(largest);
        q = std::max(q, largest);
      }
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
