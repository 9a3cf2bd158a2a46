// Every file a road writes, pinned byte for byte: each deck VESKTEMP.ZEL
// and listing VESKTEMP.OUT of every engine run, the work file after the
// road and report.csv of a few cases, for jobs whose runs differ from one
// another: several fill depths, the three passes of a combined design,
// construction stages (the stage depths in titles, impact factors and
// earth profiles), the Austroads surcharge and the railway's Table G4.
// The digests in golden/road_files.txt were taken when the vehicle
// loadings first carried their wheels (every other loading checked
// unchanged); a change that moves one byte of any file fails here and
// names the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

std::string hex_fnv1a(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Job {
  const char* key;  // the job's name in golden/road_files.txt
  const char* starting_job;
  void (*edit)();
};

void stages(int layers, float code) {
  vk::vesint.construction_layers = layers;
  vk::vesrel.construction_layer_thickness() = code;
}

// The files of one job's road in the order written: "job file digest",
// the files named deck1, listing1, deck2 ..., veskaro.dat, report<k>.
std::vector<std::string> road_files(const Job& job) {
  vk::test::TempDir dir;
  vk::test::ScriptedUi ui;
  dir.install_data();
  dir.write("veskaro.dat", dir.read(job.starting_job));
  std::vector<std::string> out;
  // VK_ROAD_FILES_KEEP=DIR keeps every file under DIR/<job>-<file>, so that
  // a change of digest can be read as a diff.
  const char* keep = std::getenv("VK_ROAD_FILES_KEEP");
  const auto add = [&](const std::string& file, std::string_view bytes) {
    out.push_back(std::string(job.key) + " " + file + " " + hex_fnv1a(bytes));
    if (keep != nullptr && *keep != '\0')
      std::ofstream(std::string(keep) + "/" + job.key + "-" + file, std::ios::binary) << bytes;
  };
  if (!vk::baslod(0, 0)) return out;
  job.edit();
  if (!vk::baslodsave() || !vk::baslod(0, 0)) return out;

  vk::RoadSteps steps = vk::program_road_steps();
  int decks = 0, listings = 0;
  const auto write_deck = steps.setzelk;
  steps.setzelk = [&](float depth) {
    const bool ok = write_deck(depth);
    const std::string deck = contents(vk::kind_path("VESKTEMP.ZEL", vk::kind_work));
    add("deck" + std::to_string(++decks), deck);
    return ok;
  };
  const auto engine = steps.zelk;
  steps.zelk = [&] {
    const vk::EngineOutcome outcome = engine();
    add("listing" + std::to_string(++listings), contents(vk::listing_path()));
    return outcome;
  };
  EXPECT_TRUE(vk::analysis_road(steps));
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  add("veskaro.dat", contents(vk::kind_path("veskaro.dat", vk::kind_work)));
  for (const int k : {2, 3, 6}) {
    std::ostringstream csv;
    vk::savereportdata(csv, k, vk::result_title(k), vk::Ftext<40>(), "report.csv", 1);
    const std::string text = csv.str();
    // The first record is the date and time of writing.
    add("report" + std::to_string(k), std::string_view(text).substr(text.find('\n') + 1));
  }
  return out;
}

TEST(RoadFiles, EveryDeckListingWorkFileAndReportAsBefore) {
  vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 9, 30, 5}; });
  // Highway: a combined design over the depths 0.5, 0.85, 1.2 and 1.25 m
  // (twelve runs), three stages of the standard pair.  Highway under the
  // Austroads standard: five stages under 2.35 m.  Railway over five depths
  // from 0.4 to 3.0 m, two stages without the one at no fill.
  const Job jobs[] = {
      {"combined", "Default_Design_Data_Highway.def",
       [] {
         vk::vesint.design_type = 4;
         vk::veslop = {1, 0.5f, 1.25f, 0.35f};
         stages(3, 1.0f);
       }},
      {"austroads", "Default_Design_Data_Highway.def",
       [] {
         vk::vesint.design_standard = 1;
         vk::vesrel.fill_depth = 2.35f;
         stages(5, 0.3f);
         // Stages outside the standard pair load the job's own vehicle.
         vk::vesstr.construction_vehicle_file = "T44N1.LOD";
       }},
      {"railway", "Default_Design_Data_Railway.def",
       [] {
         vk::veslop = {1, 0.4f, 3.0f, 0.65f};
         stages(-2, 0.5f);
         vk::vesstr.construction_vehicle_file = "T44N1.LOD";
       }},
  };
  std::vector<std::string> files;
  for (const Job& job : jobs) {
    const auto one = road_files(job);
    files.insert(files.end(), one.begin(), one.end());
  }
  std::vector<std::string> pinned;
  std::ifstream golden(std::string(VK_SOURCE_DIR) + "/tests/results/golden/road_files.txt");
  for (std::string line; std::getline(golden, line);)
    if (!line.empty() && line[0] != '#') pinned.push_back(line);
  ASSERT_FALSE(pinned.empty()) << "golden/road_files.txt not found";
  EXPECT_EQ(files, pinned);
  vk::set_clock({});
}

}  // namespace
