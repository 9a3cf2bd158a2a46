// The position searches pass over the positions at which no axle is over
// the unit (and the Boussinesq search those whose wheels are all too far to
// matter); the decks and traffic profiles they give must be those of
// stepping every position, bit for bit: for every shipped vehicle and for
// vehicles whose axles or wheels are far apart (far enough that most
// positions load nothing), in the three ways wheels reach the top slab.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "jobs.hpp"
#include "model/critilocset.hpp"
#include "model/profiles.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "model/setzelk.hpp"
#include "model/vehicle_positions.hpp"
#include "records/job.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// How a configuration reaches the top slab.
struct Method {
  const char* name;
  int design_standard, ll_distribution, serviceability;
  float fill_depth;
};
const Method kMethods[] = {
    {"axle point loads", 1, 1, 0, 0.3f},
    {"spread pyramids", 2, 1, 0, 1.0f},
    {"Boussinesq cells", 1, 2, 1, 1.0f},
    {"power-law cells", 1, 2, 0, 2.5f},
};

// T44N2 with the spacing of its fourth axle changed.
std::string t44_spaced(const std::string& t44, const std::string& spacing) {
  std::string text = t44;
  const std::string from = " 192.0 3.0\n";
  text.replace(text.find(from), from.size(), " 192.0 " + spacing + "\n");
  return text;
}

// T44N2 with the second wheel of every axle the given distance across from
// the first (the wheel set as wide).
std::string t44_wide(const std::string& t44, const std::string& spacing) {
  std::string text = t44;
  for (std::size_t at = text.find(" 0.0\n 1.8\n"); at != std::string::npos; at = text.find(" 0.0\n 1.8\n", at + 1))
    text.replace(at, 11, " 0.0\n " + spacing + "\n");
  return text;
}

// A light axle far ahead of a heavy pair, and one that carries nothing:
// the positions before the heavy pair are reached find small or no bests.
std::string lead_far_ahead(const std::string& lead_load, const std::string& wheel, const std::string& spacing) {
  return " Light lead axle far ahead\n Number of vehicles in this group\n 1\n Accompanying lane factors\n 1.0\n"
         " Vehicle Movement Increment; Lane Reduction Factor\n 0.2 1.0\n"
         " Number of axles; total number of wheels (sum of all vehicles)\n 3 2\n"
         " Axle load (kN) for total vehicles; axles spacing (m)\n " + lead_load + " 0.0\n 120.0 " + spacing +
         "\n 120.0 1.2\n Wheel Footprint Width & Length (m) on axle 1\n 0.5 0.2\n Wheel Spacing (m) on axle 1\n"
         " 0.0\n 1.8\n Vehicle separations (m)\n 0.0\n Individual wheel loads (for bousinesq only)\n   " + wheel +
         "   " + wheel + "\n   60.000   60.000\n   60.000   60.000\n";
}

class PositionSweep : public testing::Test {
 protected:
  PositionSweep() {
    dir.install_data();
    test::crown_job();
    test::library_vehicles();
  }
  ~PositionSweep() override { set_full_position_sweep(false); }

  // The traffic profiles and the deck (or its refusal) for the vehicle file
  // as the HLP/user vehicle.
  std::string analysis(const std::string& file, const Method& m, bool full) {
    set_full_position_sweep(full);
    test::crown_job();
    vesstr.user_vehicle_file = file;
    test::library_vehicles();
    vesint.design_standard = m.design_standard;
    vesint.ll_distribution = m.ll_distribution;
    vesint.serviceability = m.serviceability;
    vesrel.fill_depth = m.fill_depth;
    vesrel.fill_cutoff_depth = 0.6f;
    std::string out;
    if (!(setnum(vesint.unit_type) && (critilocset(), setcam(vesint.unit_type)) && setpro(vesint.unit_type)))
      return "the model cannot be built";
    int cancel = 0;
    dynamicprofile(m.fill_depth, cancel);
    for (int d = 1; d <= 11; ++d)
      for (int k = 1; k <= 12; ++k) {
        char bits[32];
        std::snprintf(bits, sizeof bits, "%a ", static_cast<double>(vesint.traffic_profile(d, k)));
        out += bits;
      }
    out += "\n";
    try {
      out += write_deck(vesint.unit_type, m.fill_depth).joined();
    } catch (const std::exception& e) {
      out += std::string("refused: ") + e.what();
    }
    return out;
  }

  void expect_same(const std::string& file) {
    for (const Method& m : kMethods) {
      const std::string full = analysis(file, m, true);
      const std::string skipping = analysis(file, m, false);
      EXPECT_EQ(skipping, full) << file << ", " << m.name;
      EXPECT_NE(full.find("\n SOLVE\n"), std::string::npos) << file << ", " << m.name << ": " << full.substr(0, 300);
    }
  }

  test::TempDir dir;
  test::ScriptedUi ui;
};

TEST_F(PositionSweep, EveryShippedVehicleGivesTheFullSweepsDeck) {
  for (const auto& e : std::filesystem::directory_iterator(dir.path() / "vehicles")) {
    SCOPED_TRACE(e.path().filename().string());
    expect_same(e.path().filename().string());
  }
}

TEST_F(PositionSweep, FarSpacingsGiveTheFullSweepsDeck) {
  const std::string t44 = dir.read("vehicles/T44N2.LOD");
  int n = 0;
  for (const char* spacing : {"12.5", "60.0", "333.3", "849.9"}) {
    const std::string name = "FAR" + std::to_string(++n) + ".LOD";
    dir.write("vehicles/" + name, t44_spaced(t44, spacing));
    expect_same(name);
  }
  // Wheels far across the unit: the Boussinesq search steps across them.
  for (const char* spacing : {"25.0", "140.0"}) {
    const std::string name = "FAR" + std::to_string(++n) + ".LOD";
    dir.write("vehicles/" + name, t44_wide(t44, spacing));
    expect_same(name);
  }
  // A light or empty axle far ahead: a search meets its positions first.
  dir.write("vehicles/LEAD1.LOD", lead_far_ahead("2.0", "1.000", "150.0"));
  dir.write("vehicles/LEAD2.LOD", lead_far_ahead("0.0", "0.000", "150.0"));
  dir.write("vehicles/LEAD3.LOD", lead_far_ahead("0.001", "0.001", "40.0"));
  for (const char* name : {"LEAD1.LOD", "LEAD2.LOD", "LEAD3.LOD"}) expect_same(name);
}

}  // namespace
}  // namespace vk
