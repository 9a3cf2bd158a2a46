// Failures a run must report, never pass off as success: a full disk under
// the listing, a sequential scratch file, the paging file and the saved
// state (a file size limit stands in for the full disk: it stops root as
// well); a kernel's reason for its stop; the reason of a failed open.
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/saved_state.hpp"
#include "engine/runtime/streams.hpp"
#include "job/files.hpp"
#include "tests/engine/engine_fixture.hpp"
#include "tests/engine/portal_deck.hpp"
#include "tests/support/file_size_limit.hpp"

namespace vk::test {
namespace {

using namespace vk::engine;

const std::string kFull = std::strerror(EFBIG);

std::string portal() { return portal_deck(" UNITS FORCE KN LENGTH M\n"); }

TEST_F(EngineDir, AListingOnAFullDiskStopsWithTheFileAndTheReason) {
  deck(portal());
  const ZelkOutcome normal = run_with();
  ASSERT_TRUE(normal.normal) << normal.status;
  const std::size_t whole = listing().size();
  ASSERT_GT(whole, 8192u);

  ZelkOutcome out;
  {
    FileSizeLimit limit(4096);
    out = run_with();
  }
  EXPECT_FALSE(out.normal);
  EXPECT_NE(out.exit_code(), 0);
  const std::string text = "WRITE ERROR ON VESKTEMP.OUT: " + kFull;
  EXPECT_EQ(out.stop_text, text);
  EXPECT_NE(out.status.find(text), std::string::npos) << out.status;
  EXPECT_EQ(out.reason, "cannot write VESKTEMP.OUT: " + kFull);
  EXPECT_LE(listing().size(), 4096u);
  // The console block names the file and the reason.
  const auto& c = console_lines();
  ASSERT_GE(c.size(), 2u);
  EXPECT_EQ(c[c.size() - 2], "WRITE ERROR, FILE = VESKTEMP.OUT");
  EXPECT_EQ(c.back(), "REASON = " + kFull);
}

TEST_F(EngineDir, ASequentialScratchFileOnAFullDiskStops) {
  reset_for_run();
  params("");
  qvopen(ch_listing, "VESKTEMP.OUT", "UNK", "FOR", kind_work, true);
  const i32 d1[2] = {1, 2};
  const i32 d2[12] = {};
  std::string text;
  {
    FileSizeLimit limit(1000);
    try {
      for (int k = 0; k < 2000; ++k) tw45(1, k, d1, d2);
      listing_line("not reached");
    } catch (const EngineStop& stop) {
      text = stop.text;
    }
  }
  EXPECT_EQ(text, "WRITE ERROR ON LOADS.ZZZ: " + kFull);
  EXPECT_TRUE(showed(text));
  close_all_channels();
  EXPECT_NE(listing().find("0 " + text), std::string::npos);
}

TEST_F(EngineDir, TheSavedStateAndThePagingFileOnAFullDiskStopAndGo) {
  reset_for_run();
  mvinit(4000, 0);
  mvdefn(cn::node_x, 2 * 500, 0);
  for (int i = 1; i <= 500; ++i) vmput(0.5 * i, cn::node_x, 0, i);
  mvdefn(cn::node_index, 700, 0);
  for (int i = 1; i <= 700; ++i) mvput(i * 3, cn::node_index, 0, i);
  std::string text;
  {
    FileSizeLimit limit(2000);
    try {
      usavf();
    } catch (const EngineStop& stop) {
      text = stop.text;
    }
  }
  EXPECT_EQ(text, "WRITE ERROR ON ZELK.PLT: " + kFull);
  EXPECT_TRUE(showed(text));
  // Written in part, it holds nothing to resume: it is gone.
  EXPECT_FALSE(work_file_exists("ZELK.PLT"));
}

TEST_F(EngineDir, AKernelStopCarriesItsReasonToTheListingAndTheStatus) {
  // A member with IZ 1E38: its flexibility cannot be inverted.
  std::string d = portal();
  const std::string beam = "    2   2   3 START AX  0.200E+00 IZ  0.100E-02 END AX  0.200E+00 IZ  0.100E-02";
  d.replace(d.find(beam), beam.size(), "    2   2   3 START AX  0.200E+00 IZ  1E38 END AX  0.200E+00 IZ  1E38");
  deck(d);
  const ZelkOutcome out = run_with();
  EXPECT_FALSE(out.normal);
  EXPECT_EQ(out.exit_code(), 1);
  const std::string text = " ERROR TRACE-BACK: SINGULAR MEMBER FLEXIBILITY";
  EXPECT_EQ(out.stop_text, text);
  EXPECT_NE(out.status.find(text), std::string::npos) << out.status;
  EXPECT_NE(listing().find("\n0" + text + "\n"), std::string::npos);
  EXPECT_EQ(out.reason, "ERROR TRACE-BACK: SINGULAR MEMBER FLEXIBILITY (see the listing VESKTEMP.OUT)");
}

TEST_F(EngineDir, AFailedOpenGivesTheFileAndTheSystemsReason) {
  std::filesystem::create_directories(dir.path() / "kind4" / "VESKTEMP.OUT");
  deck(portal());
  const ZelkOutcome out = run_with();
  EXPECT_FALSE(out.normal);
  EXPECT_EQ(out.stop_text, "FORMAT = FOR");
  EXPECT_EQ(out.reason, std::string("cannot open VESKTEMP.OUT: ") + std::strerror(EISDIR));
  params("INPUT = VESKTEMP.ZEL\nSOLVE = MAYBE\n");
  const ZelkOutcome bad = zelk();
  EXPECT_EQ(bad.reason, "PARAMS line in error: SOLVE = MAYBE");
}

}  // namespace
}  // namespace vk::test
