// Every file a road writes, pinned byte for byte: each deck VESKTEMP.ZEL
// and listing VESKTEMP.OUT of every engine run, the work file after the
// road and report.csv of a few cases, for jobs whose runs differ from one
// another: several fill depths, the three passes of a combined design,
// construction stages (the stage depths in titles, impact factors and
// earth profiles), the Austroads surcharge and the railway's Table G4.
// The digests were taken from the program before the fill depth became an
// argument of the deck writer and the profiles; a change that moves one
// byte of any file fails here and names the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/services.hpp"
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
  const char* name;
  const char* starting_job;
  void (*edit)();
  // "deck1", "listing1", ... in the order written, then "veskaro.dat" and
  // "report<k>", each with its digest.
  std::vector<std::pair<std::string, std::string>> files;
};

void stages(int layers, float code) {
  vk::vesint.construction_layers = layers;
  vk::vesrel.construction_layer_thickness() = code;
}

// The files of one job's road, named and digested.
std::vector<std::pair<std::string, std::string>> road_files(const Job& job) {
  vk::test::TempDir dir;
  vk::test::ScriptedUi ui;
  dir.install_data();
  dir.write("veskaro.dat", dir.read(job.starting_job));
  std::vector<std::pair<std::string, std::string>> out;
  if (!vk::baslod(0, 0)) return out;
  job.edit();
  if (!vk::baslodsave() || !vk::baslod(0, 0)) return out;

  vk::RoadSteps steps = vk::program_road_steps();
  int decks = 0, listings = 0;
  const auto write_deck = steps.setzelk;
  steps.setzelk = [&](float depth) {
    const bool ok = write_deck(depth);
    const std::string deck = contents(vk::kind_path("VESKTEMP.ZEL", vk::kind_work));
    out.emplace_back("deck" + std::to_string(++decks), hex_fnv1a(deck));
    return ok;
  };
  const auto engine = steps.zelk;
  steps.zelk = [&] {
    const vk::EngineOutcome outcome = engine();
    out.emplace_back("listing" + std::to_string(++listings), hex_fnv1a(contents(vk::listing_path())));
    return outcome;
  };
  EXPECT_TRUE(vk::analysis_road(steps));
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  out.emplace_back("veskaro.dat", hex_fnv1a(contents(vk::kind_path("veskaro.dat", vk::kind_work))));
  for (const int k : {2, 3, 6}) {
    std::ostringstream csv;
    vk::savereportdata(csv, k, vk::result_title(k), vk::Ftext<40>(), "report.csv", 1);
    const std::string text = csv.str();
    // The first record is the date and time of writing.
    out.emplace_back("report" + std::to_string(k), hex_fnv1a(text.substr(text.find('\n') + 1)));
  }
  return out;
}

TEST(RoadFiles, EveryDeckListingWorkFileAndReportAsBefore) {
  vk::engine::set_engine_clock([] { return vk::engine::ClockTime{2026, 12, 14, 9, 30, 5}; });
  const Job jobs[] = {
      {"highway, combined design over four depths, three stages of the standard pair",
       "Default_Design_Data_Highway.def",
       [] {
         vk::vesint.design_type = 4;
         vk::veslop = {1, 0.5f, 1.25f, 0.35f};
         stages(3, 1.0f);
       },
       {
        {"deck1", "72065a783c667c9"}, {"listing1", "3c13cad2f2aa548f"},
        {"deck2", "c1e05bf2a3a6f3f7"}, {"listing2", "2bd30a4432ed8ed7"},
        {"deck3", "36ead69efd0edd0a"}, {"listing3", "63417b23567ac4c7"},
        {"deck4", "58f8ab12079636f5"}, {"listing4", "f928e25966be3351"},
        {"deck5", "301077aee026a0f"}, {"listing5", "e2411ad0faa397aa"},
        {"deck6", "982d8084538f1856"}, {"listing6", "22d1e70a347b3798"},
        {"deck7", "ab8749484e26acb6"}, {"listing7", "369d8ac88624fd3f"},
        {"deck8", "79733cc1f3b7d94c"}, {"listing8", "c68fcdcda7415a93"},
        {"deck9", "8668b970b9add3e5"}, {"listing9", "d47755345e0fc4e3"},
        {"deck10", "4d9384770fcc3d17"}, {"listing10", "cc4829244cc40172"},
        {"deck11", "5a4a27187cd61b4"}, {"listing11", "d7d4fc99519f6aca"},
        {"deck12", "adbf05a2d6686d80"}, {"listing12", "2ce83635301643a1"},
        {"veskaro.dat", "f70dffc2e75e2910"}, {"report2", "29a3ae5a5b7591bf"},
        {"report3", "1f55c22a58d1f5c3"}, {"report6", "bbb1c41f1f9db94e"}}},
      {"highway, Austroads, five stages under 2.35 m", "Default_Design_Data_Highway.def",
       [] {
         vk::vesint.design_standard = 1;
         vk::vesrel.fill_depth = 2.35f;
         stages(5, 0.3f);
       },
       {
        {"deck1", "7ae34cc485b611c5"}, {"listing1", "a29d1aed28bfdbd3"},
        {"veskaro.dat", "d79739d1dcc273bf"}, {"report2", "dfd7996ec2e6c2c"},
        {"report3", "80fdbb713abf335c"}, {"report6", "5acc5ade82b143e9"}}},
      {"railway over five depths, two stages without the one at no fill", "Default_Design_Data_Railway.def",
       [] {
         vk::veslop = {1, 0.4f, 3.0f, 0.65f};
         stages(-2, 0.5f);
       },
       {
        {"deck1", "b00ed5fac384eaa6"}, {"listing1", "c8cf07ea1ff8f190"},
        {"deck2", "7ddc97879929df33"}, {"listing2", "5887274fba7cbdaf"},
        {"deck3", "96d801cb4ebcf913"}, {"listing3", "4180ffab82206b0c"},
        {"deck4", "7ec7f9f26e4c8352"}, {"listing4", "b03cf3403d4905e5"},
        {"deck5", "5dbce6c1309e69f1"}, {"listing5", "ab300341820195d5"},
        {"veskaro.dat", "8f53a5b53f7e8861"}, {"report2", "ad996594c312c5fc"},
        {"report3", "9d45794e01d2e58e"}, {"report6", "119beb3ae2c8bb38"}}},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    const auto files = road_files(job);
    EXPECT_EQ(files, job.files);
  }
  vk::engine::set_engine_clock({});
}

}  // namespace
