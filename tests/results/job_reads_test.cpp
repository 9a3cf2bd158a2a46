// A multiple-fill combined-design job reads its work file, vehicle files and
// installation data once for all its runs: run twice that way, and once
// with every file read afresh before every run, it leaves the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "base/clock.hpp"
#include "base/replace_file.hpp"
#include "job/files.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "records/veslop.hpp"
#include "results/report_csv.hpp"
#include "results/result_titles.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

// What a road leaves: the last deck, and report.csv of the dead load, the
// fill and the traffic cases (the extremes over the depths and passes).
std::string road_files(const RoadSteps& steps, test::TempDir& dir, test::ScriptedUi& ui) {
  EXPECT_TRUE(baslod(0, 0));
  EXPECT_TRUE(analysis_road(steps));
  for (const auto& e : ui.errors()) ADD_FAILURE() << e;
  std::string files = dir.read("VESKTEMP.ZEL");
  for (const int k : {1, 2, 4, 5}) {
    std::ostringstream csv;
    savereportdata(csv, k, result_title(k), Ftext<40>(), "report.csv", 1);
    files += csv.str();
  }
  return files;
}

TEST(JobReads, ACombinedMultipleFillJobLeavesWhatFreshReadsLeave) {
  test::TempDir dir;
  test::ScriptedUi ui;
  set_clock([] { return ClockTime{2026, 3, 7, 9, 30, 0}; });
  dir.install_data();
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  ASSERT_TRUE(baslod(0, 0));
  veslop = {1, 1.0f, 2.0f, 0.5f};
  vesint.design_type = 4;
  ASSERT_TRUE(baslodsave());

  const RoadSteps once = program_road_steps();
  const std::string first = road_files(once, dir, ui);
  EXPECT_EQ(veslop_stores.fill_count, 3);
  const std::string second = road_files(once, dir, ui);

  // Every file read afresh: the job's files written again (unchanged)
  // before every read of the job, so that none is held from before.
  RoadSteps fresh = program_road_steps();
  fresh.baslod = [base = fresh.baslod, &dir](int pass, int multifill) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".dat" && ext != ".def" && ext != ".LOD" && ext != ".lod")) continue;
      std::string bytes;
      EXPECT_TRUE(read_whole_file(e.path().string(), bytes));
      EXPECT_TRUE(replace_file(e.path().string(), bytes));
    }
    return base(pass, multifill);
  };
  const std::string afresh = road_files(fresh, dir, ui);
  set_clock({});
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, afresh);
}

}  // namespace
}  // namespace vk
