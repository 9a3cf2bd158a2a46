// The analysis road with the job reader, model build, deck writer and
// engine replaced by stand-ins: the stand-in engine writes a listing whose
// dead-load moment at mid-slab tells the fill depth and pass it ran for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "listing_fixture.hpp"
#include "model/loading_order.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "records/vesnum.hpp"
#include "results/road.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Engine {
  vk::Vesint saved_int;  // the job as the work file has it
  vk::Vesrel saved_rel;
  std::vector<std::pair<float, int>> runs;  // fill depth and type of design per engine run
  std::vector<float> job_depths;            // the job records' depth during each engine run
  float deck_depth = 0;                     // the depth the last deck was written for
  int stop_at_run = 0;                      // the engine stops on this run
  bool listing_on_stop = false;             // and has written a listing before it stopped
  std::string stop_status = "END OF DECK";  // the stop's own words
  int no_listing_at_run = 0;                // ends normally and writes nothing
  int short_listing_at_run = 0;             // one loading short
  int current_pass = 0;

  vk::RoadSteps steps() {
    vk::RoadSteps s;
    s.baslod = [this](int pass, int multifill) {
      const float depth = vk::vesrel.fill_depth;
      vk::vesint = saved_int;
      vk::vesrel = saved_rel;
      if (pass != 0) vk::vesint.design_type = pass;
      if (multifill == 1) vk::vesrel.fill_depth = depth;
      return true;
    };
    s.build_model = [] {
      const vk::Frame f = vk::test::crown23();
      vk::qvdatas.node_count = f.n;
      vk::qvdatas.member_count = f.m;
      vk::qvdatas.result_node_count = f.nn;
      vk::qvdatas.loading_count = 59;
      for (int k = 1; k <= 5; ++k) vk::vesnum.side_end(k) = f.se[static_cast<std::size_t>(k)];
      return true;
    };
    s.dynamicprofile = [](float) { return true; };
    s.setzelk = [this](float depth) {
      deck_depth = depth;
      return true;
    };
    s.zelk = [this] {
      runs.emplace_back(deck_depth, vk::vesint.design_type);
      job_depths.push_back(vk::vesrel.fill_depth);
      const int run = static_cast<int>(runs.size());
      if (run == stop_at_run) {
        if (listing_on_stop) std::ofstream(vk::listing_path()) << " END OF DECK\n";
        return vk::EngineOutcome{false, stop_status};
      }
      if (run == no_listing_at_run) return vk::EngineOutcome{true, ""};
      const vk::Frame f = vk::test::crown23();
      std::vector<vk::test::LoadingTables> loadings(run == short_listing_at_run ? 58 : 59,
                                                    vk::test::zero_loading(f));
      const int pass = saved_int.design_type == 4 ? vk::vesint.design_type : 0;
      loadings[0].members[11].ma = -(10.0 * deck_depth + pass);  // member 12 starts mid-slab
      std::ofstream(vk::listing_path()) << vk::test::write_listing(loadings);
      return vk::EngineOutcome{true, "ZELK COMPLETED"};
    };
    s.impact = [](float) { return 1.0f; };
    s.postdepths = [] { return std::array<float, 12>{}; };
    return s;
  }
};

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_system_file();
    vk::vesint = vk::Vesint{};
    vk::vesrel = vk::Vesrel{};
    vk::vesint.unit_type = 1;
    vk::vesint.design_type = 1;
    vk::vesint.design_standard = 2;
    vk::vesrel.fill_depth = 0.8f;
    vk::vesrel.fill_density = 20.0f;
    vk::vesrel.unit_length = 1.0f;
    vk::veslop = vk::Veslop{};
  }
  void job_saved() {
    engine.saved_int = vk::vesint;
    engine.saved_rel = vk::vesrel;
  }
  static float mid_slab(int j) { return vk::qvdatas.case_moment()(j, 12, 1); }

  vk::test::TempDir dir;
  vk::test::ScriptedUi ui;
  Engine engine;
};

TEST_F(Road, MultipleFillsAnalyseEachDepthAndKeepTheLargest) {
  vk::veslop = {1, 1.0f, 2.0f, 0.3f};
  job_saved();
  ASSERT_TRUE(vk::analysis_road(engine.steps())) << (ui.errors().empty() ? "" : ui.errors()[0]);
  const float depths[] = {1.0f, 1.3f, 1.6f, 1.9f, 2.0f};
  ASSERT_EQ(engine.runs.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(engine.runs[i].first, depths[i], 1e-5) << i;
  EXPECT_EQ(vk::veslop_stores.fill_count, 5);
  // The depths go to the steps; the job records keep the job's throughout.
  EXPECT_EQ(engine.job_depths, std::vector<float>(5, 0.8f));
  EXPECT_NEAR(mid_slab(1), 20.0f, 1e-4);
  EXPECT_NEAR(mid_slab(2), 20.0f, 1e-4);
  EXPECT_NEAR(vk::veslop_stores.fill_store[0].moment(1, 12, 1), 10.0f, 1e-4);
  EXPECT_EQ(vk::vesrel.fill_depth, 0.8f);  // the job's own depth again
}

TEST_F(Road, TenFillDepthsAtMost) {
  vk::veslop = {1, 1.0f, 10.0f, 0.5f};
  job_saved();
  ASSERT_TRUE(vk::analysis_road(engine.steps()));
  ASSERT_EQ(engine.runs.size(), 10u);
  EXPECT_NEAR(engine.runs.back().first, 5.5f, 1e-5);
  EXPECT_EQ(vk::veslop_stores.fill_count, 10);
}

TEST_F(Road, CombinedDesignRunsThreePassesPerDepthIntoOneSlot) {
  vk::vesint.design_type = 4;
  vk::veslop = {1, 1.0f, 1.5f, 0.5f};
  job_saved();
  ASSERT_TRUE(vk::analysis_road(engine.steps()));
  ASSERT_EQ(engine.runs.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(engine.runs[i].second, static_cast<int>(i % 3) + 1);
    EXPECT_NEAR(engine.runs[i].first, i < 3 ? 1.0f : 1.5f, 1e-6);
  }
  EXPECT_EQ(vk::veslop_stores.fill_count, 2);
  // Per depth the passes give 10d + 1 .. 10d + 3; over depths the larger
  // magnitude wins entry by entry.
  EXPECT_NEAR(vk::veslop_stores.fill_store[0].moment(1, 12, 1), 11.0f, 1e-4);
  EXPECT_NEAR(vk::veslop_stores.fill_store[0].moment(2, 12, 1), 13.0f, 1e-4);
  EXPECT_NEAR(mid_slab(1), 16.0f, 1e-4);
  EXPECT_NEAR(mid_slab(2), 18.0f, 1e-4);
  EXPECT_EQ(vk::vesint.design_type, 4);  // the job's own type of design returns
}

TEST_F(Road, AnEngineStopEndsTheRunNamingTheListingAndLeavesTheJob) {
  // The listing is named (by a path that opens from anywhere) only when the
  // stopped engine wrote one.
  const std::string listing = std::filesystem::absolute(vk::listing_path()).lexically_normal().string();
  for (const bool written : {true, false}) {
    SCOPED_TRACE(written);
    vk::vesint.design_type = 4;
    job_saved();
    engine.runs.clear();
    engine.stop_at_run = 2;
    engine.listing_on_stop = written;
    ui.messages.clear();
    EXPECT_FALSE(vk::analysis_road(engine.steps()));
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find("\"END OF DECK\""), std::string::npos) << ui.errors()[0];
    EXPECT_EQ(ui.errors()[0].find(listing) != std::string::npos, written) << ui.errors()[0];
    EXPECT_EQ(ui.errors()[0].find("says why") != std::string::npos, written) << ui.errors()[0];
    EXPECT_EQ(vk::vesint.design_type, 4);
    EXPECT_EQ(vk::vesrel.fill_depth, 0.8f);
  }
}

TEST_F(Road, AStopOnWritingTheListingNeverSendsTheUserToIt) {
  // The listing that could not be written is cut short of the stop's
  // reason: it is named as cut, and the reason is the message's own.
  const std::string listing = std::filesystem::absolute(vk::listing_path()).lexically_normal().string();
  job_saved();
  engine.stop_at_run = 1;
  engine.listing_on_stop = true;
  engine.stop_status = "WRITE ERROR ON VESKTEMP.OUT: No space left on device";
  EXPECT_FALSE(vk::analysis_road(engine.steps()));
  ASSERT_EQ(ui.errors().size(), 1u);
  const std::string said = ui.errors()[0];
  EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
  EXPECT_EQ(said.find("says why"), std::string::npos) << said;
  EXPECT_NE(said.find(listing + " could not be written whole"), std::string::npos) << said;
}

TEST_F(Road, AListingFromAnEarlierRunIsNeverRead) {
  job_saved();
  ASSERT_TRUE(vk::analysis_road(engine.steps()));
  ASSERT_TRUE(std::filesystem::exists(vk::listing_path()));
  engine.no_listing_at_run = 2;
  EXPECT_FALSE(vk::analysis_road(engine.steps()));
  ASSERT_EQ(ui.errors().size(), 1u);
  // Said once: the caption, not the caption again in the text.
  EXPECT_EQ(ui.messages.back().caption, "Error during read");
  EXPECT_EQ(ui.errors()[0].find("Error during read"), std::string::npos) << ui.errors()[0];
  EXPECT_NE(ui.errors()[0].find("the engine wrote no listing"), std::string::npos);
  // A command that shows a graph or sheet captions it with its title.
  vk::RoadSteps titled = engine.steps();
  titled.read_caption = "Dead Load";
  engine.no_listing_at_run = static_cast<int>(engine.runs.size()) + 1;
  EXPECT_FALSE(vk::analysis_road(titled));
  EXPECT_EQ(ui.messages.back().caption, "Dead Load");
  EXPECT_EQ(ui.errors().back().rfind("Error during read: ", 0), 0u) << ui.errors().back();
}

TEST_F(Road, AListingShortOfALoadingIsRefusedBeforeReading) {
  job_saved();
  engine.short_listing_at_run = 1;
  EXPECT_FALSE(vk::analysis_road(engine.steps()));
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("58 complete loadings, 59 expected"), std::string::npos) << ui.errors()[0];
}

TEST_F(Road, CaseTwentyOneAndTheStagesStartEmptyInEveryRun) {
  job_saved();
  vk::qvdatas.case_moment()(2, 12, 21) = 5.0f;
  vk::qvdatas.cons_cases.moment(1, 12, 3) = -4.0f;
  ASSERT_TRUE(vk::analysis_road(engine.steps()));
  EXPECT_EQ(vk::qvdatas.case_moment()(2, 12, 21), 0.0f);
  EXPECT_EQ(vk::qvdatas.cons_cases.moment(1, 12, 3), 0.0f);
  EXPECT_NEAR(mid_slab(1), 8.0f, 1e-5);  // plain run: the job's own depth
}

}  // namespace
