// Fuzz driver: a vehicle file through the analysis reader and the deck
// writer of the default highway job.  Each input is the job's HLP/user
// vehicle file; the job's traffic profiles and deck are made with it in
// the three ways its wheels reach the top slab (spread pyramids,
// Boussinesq cells, axle point loads under a shallow fill).
//
// A refused file must be named with its line (a deck value that no card
// can hold, with the vehicle's file), and leave the job in memory
// and the work file on the disk as they were.  An accepted file must give
// a deck of finite numbers in which every loading of the vehicle loads the
// unit, unless the file's own loads are nil.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/replace_file.hpp"
#include "job/workfile.hpp"
#include "model/profiles.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/setzelk.hpp"
#include "model/vehicle_file.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"
#include "shell/messages.hpp"
#include "tests/fuzz/fuzz_failure.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

constexpr const char* kVehicle = "FUZZ.LOD";

[[noreturn]] void fail(const char* what, const std::string& detail = "") { vk::fuzz::fail("vehicle", what, detail); }

struct Baseline {
  vk::test::TempDir dir;
  vk::JobImage job;
  std::string workfile;
  Baseline() {
    vk::headless_ui().echo = false;
    dir.install_data();
    // The standard vehicles, which every profile and deck reads beside the
    // file under test, become the one-wheel null vehicle: the time goes to
    // the file under test.
    const std::string null_vehicle = dir.read("vehicles/Null_vehicle.lod");
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "vehicles"))
      dir.write("vehicles/" + e.path().filename().string(), null_vehicle);
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    if (!vk::baslod(0, 0)) fail("the default job does not read");
    vk::vesstr.user_vehicle_file = kVehicle;
    job = vk::JobImage::current();
    workfile = dir.read("veskaro.dat");
  }
};

// How a configuration changes the default job.
struct Config {
  const char* name;
  int design_standard;
  int ll_distribution;
  float fill_depth;
};
const Config kConfigs[] = {
    {"spread pyramids", 2, 1, 1.0f},
    {"Boussinesq cells", 1, 2, 3.5f},
    {"axle point loads", 1, 1, 0.5f},
};

bool has_non_finite(const std::string& line) {
  std::string low;
  for (char c : line) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return low.find("nan") != std::string::npos || low.find("inf") != std::string::npos;
}

// The loadings of the HLP/user vehicle: each one's card lines.
std::vector<std::vector<std::string>> hlp_loadings(const std::vector<std::string>& deck) {
  std::vector<std::vector<std::string>> out;
  bool in = false;
  for (const std::string& l : deck) {
    if (l.rfind(" LOADING", 0) == 0) {
      in = l.rfind(" LOADING HLP Load", 0) == 0;
      if (in) out.emplace_back();
      continue;
    }
    if (in) out.back().push_back(l);
  }
  return out;
}

// A force card with a number other than zero.
bool loads_the_unit(const std::vector<std::string>& cards) {
  for (const std::string& l : cards) {
    const std::size_t at = l.find("FORCE Y");
    if (at == std::string::npos) continue;
    const char* p = l.c_str() + at + 7;
    while (*p != '\0') {
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      if (end == p) {
        ++p;
        continue;
      }
      if (v != 0.0) return true;
      p = end;
    }
  }
  return false;
}

// The job as a refused vehicle must leave it: all but what a run
// recomputes whatever its vehicles (the earth profiles, the traffic
// profiles of the other vehicles) and the fields a vehicle read sets.
vk::JobImage input_part(vk::JobImage job) {
  job.i.earth_profile.fill(0.0f);
  for (int d = 1; d <= 11; ++d)
    for (int k = 1; k <= 12; ++k)
      if (k != 2) job.i.traffic_profile(d, k) = 0.0f;
  job.i.rail_vehicle = 0;
  job.i.fixed_impact = 0;
  job.r.effective_length_factor = 0.0f;
  return job;
}

// What the person at the screen was told in a box.
std::vector<std::string> messages(const vk::HeadlessUi& ui) {
  std::vector<std::string> out;
  for (const std::string& l : ui.log)
    if (l.rfind("ERROR", 0) == 0 || l.rfind("MESSAGE", 0) == 0 || l.rfind("INFO", 0) == 0) out.push_back(l);
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find('\n', b);
    if (e == std::string::npos) e = text.size();
    out.push_back(text.substr(b, e - b));
    b = e + 1;
  }
  return out;
}

// The loads the file itself gives to a method: the axle loads to point
// loads and spread patches, each lane's share at its accompanying lane
// factor (the most adverse number of lanes is kept, so the vehicle loads
// nothing only when every factor is nil), the wheel loads to Boussinesq
// cells as they stand; nil below what a deck card shows.
bool file_loads(const std::string& text, bool boussinesq) {
  vk::VehicleFileData d;
  std::string error;
  if (!vk::parse_vehicle_file(text, d, error, vk::VehicleLimits::editor)) return false;
  double factors = 0.0;
  for (float f : d.lane_factors) factors += f;
  const double share = d.vehicles > 1 ? factors / d.vehicles : factors;
  double axles = 0.0, wheels = 0.0;
  for (float a : d.group_axle_loads) axles += static_cast<double>(a) * share;
  for (const auto& axle : d.wheel_loads)
    for (float w : axle) wheels += w;
  return (boussinesq ? wheels : axles) > 1.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Baseline base;
  vk::fuzz::current_input() = std::string_view(reinterpret_cast<const char*>(data), size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  base.dir.write(std::string("vehicles/") + kVehicle, text);
  for (const Config& c : kConfigs) {
    // A port of its own per run: what one run showed does not carry over.
    vk::HeadlessUi ui;
    ui.echo = false;
    vk::set_ui(&ui);
    vk::begin_command();
    base.job.install();
    vk::vesint.design_standard = c.design_standard;
    // Outside AS1597.2 the M1600 and S1600 carry their lane loads, as a run
    // without them says.
    if (c.design_standard != 2) {
      vk::vesrel.lane_load(1) = 6.0f;
      vk::vesrel.lane_load(2) = 24.0f;
    }
    vk::vesint.ll_distribution = c.ll_distribution;
    vk::vesrel.fill_depth = c.fill_depth;
    if (!(vk::setnum(vk::vesint.unit_type) && vk::setcam(vk::vesint.unit_type) && vk::setpro(vk::vesint.unit_type)))
      fail("the default job's model cannot be built", c.name);
    std::filesystem::remove(base.dir.path() / "VESKTEMP.ZEL");
    const vk::JobImage before = vk::JobImage::current();
    int cancel = 0;
    vk::dynamicprofile(c.fill_depth, cancel);
    bool written = false;
    if (cancel == 0) {
      int unit = vk::vesint.unit_type;
      written = vk::setzelk(unit, c.fill_depth);
    }
    const std::vector<std::string> log = messages(ui);
    if (!written) {
      if (log.empty()) fail("a deck was refused without a message", c.name);
      // A file the reader refuses is named with its line; loads it took
      // that no card can hold are named with the file.
      bool read_refused = false;
      for (const std::string& m : log) {
        const bool deck_value = m.rfind("ERROR Engine deck:", 0) == 0;
        if (m.find(kVehicle) == std::string::npos || (!deck_value && m.find("line ") == std::string::npos))
          fail("a refusal does not name the file and its line", m);
        read_refused = read_refused || !deck_value;
      }
      if (std::filesystem::exists(base.dir.path() / "VESKTEMP.ZEL")) fail("a refused vehicle left a deck", c.name);
      // (A deck value refused comes after the profiles were rightly made.)
      if (read_refused && !(input_part(vk::JobImage::current()) == input_part(before))) fail("a refused vehicle changed the job in memory", c.name);
    } else {
      if (!log.empty()) fail("a written deck came with a message", log.front());
      std::string deck;
      if (!vk::read_whole_file((base.dir.path() / "VESKTEMP.ZEL").string(), deck)) fail("the deck cannot be read");
      const std::vector<std::string> lines = lines_of(deck);
      for (const std::string& l : lines)
        if (has_non_finite(l)) fail("a deck line holds a number that is not finite", l);
      const auto hlp = hlp_loadings(lines);
      if (hlp.empty()) fail("the deck has no loading of the HLP/user vehicle", c.name);
      if (file_loads(text, c.ll_distribution == 2))
        for (const auto& cards : hlp)
          if (!loads_the_unit(cards)) fail("a loading of a vehicle with loads carries none", c.name);
    }
    if (base.dir.read("veskaro.dat") != base.workfile) fail("the work file changed", c.name);
    vk::set_ui(&vk::headless_ui());
  }
  base.job.install();
  return 0;
}
