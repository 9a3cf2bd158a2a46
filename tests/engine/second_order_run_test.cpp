/*
 * Exercises resust, the step between two cycles of a second-order analysis, on hand-made results
 * for four nodes and two loadings. The fixture fills the records, opens the channels in a
 * temporary directory and writes one iterate record per node. Each test then sets order2 and calls
 * resust, which puts the target loading's displacements behind the coordinates in those records.
 * What it did is read back from order2, the last remark, the files or the EngineStop it throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/solver/result_run.hpp"
#include "engine/zelk.hpp"
#include "tests/engine/hand_results.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

struct CycleFixture : ::testing::Test {
  test::TempDir dir;
  HandResults arrays;

  void SetUp() override {
    reset_for_run();
    set_result_arrays(&arrays);
    one.node_count = 4;
    one.loading_count = 2;
    one.member_type = 2;
    one.dof_per_node = 3;
    one.dimension = 2;
    dir.write("deck.zel", "HEADING\n");
    ASSERT_EQ(channel(ch_deck).open((dir.path() / "deck.zel").string(), false, false), 0);
    ASSERT_EQ(channel(ch_listing).open((dir.path() / "listing.out").string(), true, true), 0);
    ASSERT_EQ(channel(ch_scratch5).open((dir.path() / "ITERATES.SCR").string(), true, true), 0);
    // The node readers' first cycle: the coordinates.
    for (int i = 1; i <= 4; ++i) {
      const double v[5] = {2.0 * i, 1.0, 0.0, 0.0, 0.0};
      // Five reals are ten four-byte words, hence the 10. Node 3 gets x = 6.0, with zeros where
      // the displacements will go.
      ASSERT_TRUE(channel(ch_scratch5).write_record(i, kIterateRecordBytes, reinterpret_cast<const i32*>(v), 10));
    }
  }
  void TearDown() override {
    close_all_channels();
    // The pointer to the fixture's own arrays is withdrawn before they are destroyed.
    set_result_arrays(nullptr);
    reset_for_run();
  }
  std::vector<double> record(int i) {
    double v[5] = {};
    EXPECT_TRUE(channel(ch_scratch5).read_record(i, kIterateRecordBytes, reinterpret_cast<i32*>(v), 10));
    return std::vector<double>(v, v + 5);
  }
};

TEST_F(CycleFixture, StepResubstitutesTheTargetAndEmptiesTheListing) {
  order2.target = 2;
  order2.cycles = 3;
  listing_line("LISTING OF THE FIRST CYCLE");
  resust();
  EXPECT_EQ(order2.cycle, 1);
  EXPECT_EQ(order2.cycles, 3);
  EXPECT_FLOAT_EQ(order2.largest_translation, 0.008f);
  EXPECT_NE(last_remark().find("MAXIMUM RESUBSTITUTED NODE DISPLACEMENT =     0.0080"), std::string::npos);
  // Loading 2 of node 3: x 0.006, y -0.0006; the coordinates stay in front.
  const auto r3 = record(3);
  EXPECT_EQ(r3[0], 6.0);
  EXPECT_EQ(r3[1], 1.0);
  EXPECT_DOUBLE_EQ(r3[2], 0.006);
  EXPECT_DOUBLE_EQ(r3[3], -0.0006);
  EXPECT_EQ(r3[4], 0.0);
  // The listing of the next cycle starts from an empty file.
  listing_line("SECOND");
  // Closing the channel gets its text into the file before the file is read.
  channel(ch_listing).close();
  EXPECT_EQ(dir.read("listing.out"), "SECOND\n");
}

TEST_F(CycleFixture, ToleranceStopsWhenTheChangeIsSmall) {
  order2.target = 1;
  // A negative count asks for cycles until the change is within that percentage, here 5. Once it
  // is, cycles becomes the number of the cycle reached, 2, so that it equals cycle.
  order2.cycles = -5;
  order2.max_cycles = 10;
  resust();  // nothing to compare with yet
  EXPECT_EQ(order2.cycles, -5);
  resust();  // the same translations again: 0 % change
  EXPECT_EQ(order2.cycle, 2);
  EXPECT_EQ(order2.cycles, 2);
  EXPECT_NE(last_remark().find("END CYCLE - DISPLACEMENT WITHIN  5 %"), std::string::npos);
}

TEST_F(CycleFixture, AMissingTargetStopsTheRun) {
  order2.target = 3;  // only two loadings
  order2.cycles = 2;
  try {
    resust();
    FAIL() << "no stop";
  } catch (const EngineStop& s) {
    EXPECT_NE(s.text.find("ABORT 2ND ORDER ANALYSIS - NON EXISTENT LOAD/COMBINATION"), std::string::npos);
  }
  one.member_type = 3;  // a grid cannot bend second-order
  // Loading 1 exists, so this stop can only come from the structure type.
  order2.target = 1;
  EXPECT_THROW(resust(), EngineStop);
  EXPECT_NE(last_remark().find("INVALID STRUCTURE TYPE"), std::string::npos);
}

}  // namespace
}  // namespace vk::engine
