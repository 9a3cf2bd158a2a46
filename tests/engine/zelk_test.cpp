// The engine entry: run sequence decisions, the outcome of a stop, the
// lock, and runs that leave nothing behind for the next one.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "engine/runtime/pool.hpp"
#include "engine/solver/phases.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::test {
namespace {

TEST(SolveDecision, ParamsOverTheSolveCommand) {
  struct Case {
    int params;  // PARAMS SOLVE: 1 Y, -1 N, 0 not given
    int card;    // SOLVE command in the problem
    bool solve;
  };
  for (const Case c : {Case{0, 0, false}, Case{0, 1, true}, Case{-1, 0, false}, Case{-1, 1, false},
                       Case{1, 0, true}, Case{1, 1, true}})
    EXPECT_EQ(engine::solve_requested(c.params, c.card), c.solve) << c.params << " " << c.card;
}

// A deck whose only problem does not validate.
const char* const kFailingDeck = "HEADING ENGINE FRAME TEST\nFROBNICATE THE FRAME\nFINISH\n";

TEST_F(EngineDir, AProblemInErrorIsNeverSolved) {
  deck(kFailingDeck);
  for (const char* p : {"", "SOLVE = YES\n"}) {
    SCOPED_TRACE(p);
    run_with(p);
    EXPECT_TRUE(showed("ZELK INITIATED"));
    EXPECT_TRUE(showed("READING INPUT"));
    EXPECT_FALSE(showed("OPTIMIZING NODE NUMBERING"));
    EXPECT_FALSE(engine::channel(engine::ch_listing).is_open());
    EXPECT_FALSE(engine::channel(engine::ch_deck).is_open());
  }
}

TEST_F(EngineDir, TwoRunsOfOneDeckGiveIdenticalListings) {
  deck(kFailingDeck);
  const ZelkOutcome first = run_with();
  const std::string a = listing();
  ASSERT_FALSE(a.empty());
  // A run with other options, another pool size and a second-order request
  // in between must leave nothing behind.
  run_with("PARAMS = CHWDSZ\n6\n6\nDEBUG\nMVIOPR\nPOOL = 1000\n2ND ORD = LOAD 1/3\nSOLVE = Y\n");
  EXPECT_NE(listing(), a);
  const ZelkOutcome second = run_with();
  EXPECT_EQ(listing(), a);
  EXPECT_EQ(second.normal, first.normal);
  EXPECT_EQ(second.status, first.status);
  EXPECT_EQ(engine::lenwd.bits_per_word, 32);
}

TEST_F(EngineDir, ChwdszPrintsTheWordGeometry) {
  deck("HEADING\n");
  run_with("PARAMS = CHWDSZ\n6\n5\n");
  EXPECT_NE(listing().find("  LBYTE =     6    NBYTE =     5\n"), std::string::npos);
  EXPECT_EQ(engine::lenwd.bits_per_word, 30);
}

TEST_F(EngineDir, ASecondRunInTheSameDirectoryIsRefused) {
  deck("HEADING\n");
  params("INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
  dir.write("kind4/VESKTEMP.OUT", "the running engine's listing\n");
  // Another engine holds the directory (its lock on PARAMS).
  const int fd = ::open((dir.path() / "kind4" / "PARAMS").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const ZelkOutcome refused = zelk();
  EXPECT_FALSE(refused.normal);
  EXPECT_EQ(refused.stop_text, "ZELK ALREADY RUNNING IN THIS DIRECTORY");
  EXPECT_EQ(refused.exit_code(), 1);
  EXPECT_EQ(listing(), "the running engine's listing\n");
  EXPECT_EQ(ui.status_fields[4], "ZELK ALREADY RUNNING IN THIS DIRECTORY");
  ::close(fd);
  EXPECT_NE(zelk().stop_text, "ZELK ALREADY RUNNING IN THIS DIRECTORY");
}

TEST_F(EngineDir, AStopUnwindsClosesTheFilesAndKeepsTheListing) {
  deck("HEADING\n");
  params("INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
  // A pool misuse in the middle of a run, as an engine routine would make it.
  engine::reset_for_run();
  ZelkOutcome out;
  try {
    engine::qvinit();
    engine::mvinit(0, 0);
    engine::mvget(9, 0, 1);
    ADD_FAILURE() << "the pool returned from an undefined array";
  } catch (const engine::EngineStop& s) {
    out.normal = false;
    out.stop_text = s.text;
  }
  engine::close_all_channels();
  EXPECT_EQ(out.stop_text, "  ERROR TRACE-BACK");
  const std::string l = listing();
  EXPECT_NE(l.find("        ERROR IN DYNAMIC ARRAY ALLOCATIONS - ARRAY NOT DEFINED FOR GET CALL\n"), std::string::npos);
  EXPECT_NE(l.find("    INDEX      =            9"), std::string::npos);
  EXPECT_FALSE(work_file_exists("ZELK.PLT"));
}

TEST(ZelkOutcomeExit, CodesFitAProcessStatus) {
  struct Case {
    bool normal;
    int code;
    int exit;
  };
  for (const Case c : {Case{true, 0, 0}, Case{false, 0, 1}, Case{false, 1010, 1010 % 256}, Case{false, 71, 71},
                       Case{false, 2222, 2222 % 256}, Case{false, 512, 1}}) {
    ZelkOutcome o;
    o.normal = c.normal;
    o.stop_code = c.code;
    EXPECT_EQ(o.exit_code(), c.exit) << c.code;
  }
}

}  // namespace
}  // namespace vk::test
