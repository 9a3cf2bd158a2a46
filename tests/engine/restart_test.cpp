// RESTART runs end to end: a first run saves the engine state into
// ZELK.PLT at its plot step, a later run of a RESTART deck reloads it and
// prints the same results; a missing, empty, damaged or foreign ZELK.PLT is
// refused with a message, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/saved_state.hpp"
#include "engine/runtime/services.hpp"
#include "engine/zelk.hpp"
#include "portal_deck.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::engine {
namespace {

const std::string kPortal = portal_deck(" UNITS FORCE KN LENGTH M\n");

// The portal with PRINT NODES and PRINT MEMBERS lists.
std::string print_lists_deck() {
  std::string deck = kPortal;
  deck.insert(deck.find(" SOLVE"), " PRINT NODES 2 3\n PRINT MEMBERS 2\n");
  return deck;
}

const char* const kParams = "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n";

class Restart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write_system_file();
    vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 11, 0, 0}; });
  }
  void TearDown() override { vk::set_clock({}); }

  ZelkOutcome run(const std::string& deck, const std::string& params = kParams) {
    dir.write("kind4/PARAMS", params);
    dir.write("kind4/VESKTEMP.ZEL", deck);
    const ZelkOutcome out = vk::zelk();
    listing = lines(dir.read("kind4/VESKTEMP.OUT"));
    return out;
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  std::filesystem::path plt() const { return dir.path() / "kind4" / "ZELK.PLT"; }

  vk::test::TempDir dir;
  std::vector<std::string> listing;
};

// The result pages of a listing: from the first page header (or, with page
// ejects suppressed, the first table's title) to the time of the
// back-substitution.  The job line of a page header is masked: a run on a
// saved state has no JOB card ("Not Saved").
std::vector<std::string> result_pages(const std::vector<std::string>& listing) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : listing) {
    // A table's title, not the echo of the LOADING card.
    if (l.rfind("  ZELK 1.0", 0) == 0 || (l.rfind("   LOADING 1 BEAM LOAD", 0) == 0 && l.size() > 80)) in = true;
    if (l.rfind("  TIME FOR BACKSUB AND PRINTING", 0) == 0) break;
    if (in) out.push_back(l.rfind("  Job Name", 0) == 0 ? "  Job Name" : l);
  }
  return out;
}

std::vector<std::string> sums(const std::vector<std::string>& listing) {
  std::vector<std::string> out;
  for (const std::string& l : listing)
    if (l.rfind("   SUM", 0) == 0) out.push_back(l);
  return out;
}

// The portal with page ejects suppressed; with pages, PRINT DECIMALS, a
// reaction threshold, SORT and a combination; and with print lists: what
// the saved state keeps of the problem's print settings shows in the
// reprinted pages.
TEST_F(Restart, RestartPrintsTheSavedSolutionAsTheUninterruptedRun) {
  for (const std::string& deck : {kPortal, pages_deck(), print_lists_deck()}) {
    SCOPED_TRACE(deck.substr(0, deck.find('\n')));
    std::filesystem::remove(plt());
    ASSERT_TRUE(run(deck).normal);
    const std::vector<std::string> uninterrupted = result_pages(listing);
    ASSERT_GT(uninterrupted.size(), 50u);

    // The plot step saves the state and ends the program.
    const ZelkOutcome saving = run(deck, std::string(kParams) + "PARAMS = SAVPLT\n");
    EXPECT_FALSE(saving.normal);
    EXPECT_EQ(saving.stop_code, 73);
    EXPECT_NE(saving.status.find(" ***** ZELK.PLT SAVED *****"), std::string::npos);
    EXPECT_EQ(result_pages(listing), uninterrupted);

    for (int again = 1; again <= 2; ++again) {  // a restart leaves the saved state as it was
      const ZelkOutcome restart = run(" RESTART\n");
      EXPECT_TRUE(restart.normal) << restart.stop_text << " / " << restart.status;
      EXPECT_EQ(std::count(listing.begin(), listing.end(), "0 THIS IS A RESTART RUN"), 1);
      EXPECT_EQ(result_pages(listing), uninterrupted) << "restart " << again;
    }
  }
  // The print lists held: node 2's row, not node 1's; member 2 only.
  const std::vector<std::string> lists = result_pages(listing);
  const auto has = [&](const std::string& line) { return std::count(lists.begin(), lists.end(), line) > 0; };
  EXPECT_TRUE(has("     2        0.005667       -0.000010       -0.001889"));
  EXPECT_FALSE(has("     1        0.000000        0.000000       -0.001889"));
  EXPECT_TRUE(has("     2     2          0.0000         20.0000          0.0000     3          0.0000         20.0000"
                  "          0.0000"));
  EXPECT_FALSE(has("     1     1         20.0000          0.0000          0.0000     2        -20.0000          0.0000"
                   "          0.0000"));
  // Statics of the portal, reprinted: 40 kN down on the beam, 15 kN along
  // +X on the left leg.
  ASSERT_EQ(run(kPortal, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  ASSERT_TRUE(run(" RESTART\n").normal);
  EXPECT_EQ(sums(listing), (std::vector<std::string>{"   SUM          0.0000         40.0000          0.0000",
                                                     "   SUM        -15.0000          0.0000          0.0000"}));
}

// The plot step by PARAMS: a plot switch saves and ends the program (0072),
// SAVPLT saves and ends it (0073) unless XYPLOT is Y, which goes on.
TEST_F(Restart, ThePlotStepSavesWhenPARAMSAsksForAPlotFile) {
  const struct {
    const char* params;
    bool saves;
    int stop_code;  // 0: a normal end
  } cases[] = {
      {"", false, 0},
      {"PRPLOT = Y\nCCPLOT = Y\n", false, 0},
      {"ASPLOT = Y\n", true, 72},
      {"HPPLOT = Y\n", true, 72},
      {"PARAMS = SAVPLT\n", true, 73},
      {"XYPLOT = Y\nPARAMS = SAVPLT\n", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    std::filesystem::remove(plt());
    const ZelkOutcome out = run(kPortal, std::string(kParams) + c.params);
    EXPECT_EQ(out.normal, c.stop_code == 0) << out.stop_text;
    EXPECT_EQ(out.stop_code, c.stop_code);
    const bool saved = std::any_of(remark_history().begin(), remark_history().end(), [](const std::string& r) {
      return r.find(" ***** ZELK.PLT SAVED *****") != std::string::npos;
    });
    EXPECT_EQ(saved, c.saves);
    if (c.saves) {
      EXPECT_TRUE(run(" RESTART\n").normal);
    }
  }
  // A restart run saves again at its own plot step, and the state it saves
  // reprints the same pages.
  ASSERT_EQ(run(kPortal, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  const std::vector<std::string> first = result_pages(listing);
  EXPECT_EQ(run(" RESTART\n", std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  EXPECT_EQ(result_pages(listing), first);
  ASSERT_TRUE(run(" RESTART\n").normal);
  EXPECT_EQ(result_pages(listing), first);
}

// The pen strokes of the state saved in ZELK.PLT (from, to, weight per
// stroke, blocks of 80, a zero node ending the list), reloaded as a later
// run would.  The file is also the reloading run's paging file, so it is
// put back as it was afterwards.
std::vector<std::array<int, 3>> saved_pen_strokes(const std::filesystem::path& plt) {
  std::vector<std::array<int, 3>> out;
  const std::filesystem::path kept = plt.string() + ".kept";
  std::filesystem::copy_file(plt, kept, std::filesystem::copy_options::overwrite_existing);
  reset_for_run();
  urload();
  if (mvpoin(cn::plot_strokes) != 0)
    for (int b = 1; b <= 100 && mvscdf(cn::plot_strokes, b) != 0; ++b)
      for (int w = 1; w + 2 <= mvlgt(cn::plot_strokes, b); w += 3) {
        const int from = mvget(cn::plot_strokes, b, w);
        if (from == 0) break;
        out.push_back({from, mvget(cn::plot_strokes, b, w + 1), mvget(cn::plot_strokes, b, w + 2)});
      }
  vmretn();
  close_all_channels();
  reset_for_run();
  std::filesystem::copy_file(kept, plt, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(kept);
  return out;
}

// The plot step strokes the portal's members before it saves; a RESTART
// brings the strokes back with the state, saves them again at its own plot
// step without stroking anew, and prints the same pages.
TEST_F(Restart, TheSavedPlotStateCarriesItsStrokes) {
  ASSERT_EQ(run(kPortal, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  const std::vector<std::string> pages = result_pages(listing);
  const std::vector<std::array<int, 3>> strokes = saved_pen_strokes(plt());
  EXPECT_EQ(strokes, (std::vector<std::array<int, 3>>{{1, 2, 10000}, {2, 3, 10000}, {3, 4, 10000}}));

  const ZelkOutcome resaved = run(" RESTART\n", std::string(kParams) + "PARAMS = SAVPLT\n");
  EXPECT_EQ(resaved.stop_code, 73) << resaved.stop_text << " / " << resaved.status;
  EXPECT_EQ(saved_pen_strokes(plt()), strokes);
  EXPECT_EQ(result_pages(listing), pages);
  const ZelkOutcome again = run(" RESTART\n");
  ASSERT_TRUE(again.normal) << again.stop_text;
  EXPECT_EQ(saved_pen_strokes(plt()), strokes);
  EXPECT_EQ(result_pages(listing), pages);
}

TEST_F(Restart, NewCombinationFormsResultsFromTheSavedSolution) {
  ASSERT_EQ(run(kPortal, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  const ZelkOutcome out = run(" NEW\n COMBINATION 1 BOTH LOADINGS\n 1 1.0 2 1.0\n FINISH\n");
  EXPECT_TRUE(out.normal) << out.stop_text << " / " << out.status;
  EXPECT_EQ(std::count(listing.begin(), listing.end(), "0 THIS IS A RUN PROCESSING SAVED OUTPUT"), 1);
  // The reactions of the sum are the sums of the two loadings' reactions.
  EXPECT_EQ(sums(listing), (std::vector<std::string>{"   SUM        -15.0000         40.0000          0.0000"}));
}

// A results-only run whose deck ends without FINISH saves its state at the
// end of the input, and the end of the deck keeps the file it has just
// saved: a later run reloads it.
TEST_F(Restart, TheEndOfAResultsOnlyRunSavesAndKeepsTheState) {
  ASSERT_EQ(run(kPortal, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  const ZelkOutcome out = run(" NEW\n COMBINATION 1 BOTH LOADINGS\n 1 1.0 2 1.0\n");
  EXPECT_EQ(out.stop_text, "END OF INPUT FILE");
  EXPECT_TRUE(std::any_of(remark_history().begin(), remark_history().end(), [](const std::string& r) {
    return r.find("*** ALL COMMON BLOCKS SAVED") != std::string::npos;
  }));
  ASSERT_TRUE(std::filesystem::exists(plt()));
  const ZelkOutcome again = run(" RESTART\n");
  EXPECT_TRUE(again.normal) << again.stop_text << " / " << again.status;
}

TEST_F(Restart, AStateSavedBeforeTheSolutionCannotBeResumed) {
  ASSERT_EQ(run(kPortal, std::string(kParams) + "SOLVE = N\nPARAMS = SAVPLT\n").stop_code, 73);
  const ZelkOutcome out = run(" RESTART\n");
  EXPECT_FALSE(out.normal);
  EXPECT_EQ(out.stop_text, "ZELK.PLT HOLDS NO COMPLETE SOLUTION TO RESTART FROM");
  EXPECT_EQ(std::count(listing.begin(), listing.end(), "0 ZELK.PLT HOLDS NO COMPLETE SOLUTION TO RESTART FROM"), 1);
}

// A ZELK.PLT that holds no saved state, or not one this program saved
// whole, stops the run with the paging file's read error and a line that
// says why; nothing of it reaches the engine.
TEST_F(Restart, MissingDamagedOrForeignSavedStatesAreRefused) {
  ASSERT_EQ(run(kPortal, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  std::string good;
  {
    std::ifstream in(plt(), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GE(good.size(), 2u * kPageBytes);
  std::int32_t header[2];
  std::memcpy(header, good.data(), sizeof header);
  const std::size_t saved_at = static_cast<std::size_t>(header[1] - 1) * kPageBytes;

  const std::string no_state = "0 ZELK.PLT HOLDS NO SAVED ENGINE STATE";
  const std::string damaged = "0 ZELK.PLT IS DAMAGED OR WAS NOT SAVED BY THIS PROGRAM";
  struct Case {
    const char* what;
    std::function<std::string(std::string)> file;  // empty result: no file
    std::string line;                              // empty: the read error alone
  } cases[] = {
      {"no ZELK.PLT", [](std::string) { return std::string(); }, no_state},
      {"header without a saved state",
       [](std::string f) {
         std::memset(f.data() + 4, 0, 4);
         return f;
       },
       no_state},
      {"saved record past the end of the file",
       [](std::string f) {
         const std::int32_t past = 131071;
         std::memcpy(f.data() + 4, &past, 4);
         return f;
       },
       damaged},
      {"a value of the saved record changed",
       [saved_at](std::string f) {
         f[saved_at + 4 * 2] ^= 0x01;  // one.node_count
         return f;
       },
       damaged},
      {"a codename of the saved record changed",
       [saved_at](std::string f) {
         f[saved_at + 4 * 90 + 3] ^= 0x10;  // control word of codename 1
         return f;
       },
       damaged},
      {"a foreign file", [](std::string f) { return std::string(f.size(), 'Z'); }, damaged},
      {"a file shorter than its header", [](std::string) { return std::string("ZELK"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(plt());
    const std::string content = c.file(good);
    if (!content.empty()) {
      std::ofstream out(plt(), std::ios::binary);
      out << content;
    }
    const ZelkOutcome out = run(" RESTART\n");
    EXPECT_FALSE(out.normal);
    EXPECT_EQ(out.stop_text, "  ERROR TRACE BACK");
    EXPECT_TRUE(std::any_of(remark_history().begin(), remark_history().end(), [](const std::string& r) {
      return r.find(" I/O ERROR, IOSTAT =     5") != std::string::npos;
    }));
    std::string last;
    for (const std::string& l : listing)
      if (!l.empty()) last = l;
    EXPECT_EQ(last, c.line.empty() ? "0 THIS IS A RESTART RUN" : c.line);
  }
  // A results-only run reloads the same way.
  std::filesystem::remove(plt());
  EXPECT_FALSE(run(" NEW\n COMBINATION 1 BOTH LOADINGS\n 1 1.0 2 1.0\n FINISH\n").normal);
  EXPECT_EQ(std::count(listing.begin(), listing.end(), no_state), 1);
}

}  // namespace
}  // namespace vk::engine

namespace vk::engine {
namespace {

// The portal with its loadings replaced by `loadings` (the first titled
// BEAM LOAD, where the result pages begin).
std::string portal_with(const std::string& loadings) {
  std::string deck = kPortal;
  const std::size_t from = deck.find(" LOADING 1");
  const std::size_t to = deck.find(" SOLVE");
  return deck.replace(from, to - from, loadings);
}

// A restart of a deck that ran normally prints the result pages of the run
// that saved it, whatever its loads: member loads of every shape running
// to the member's end (their echo reads the member's length from the saved
// member rows), body forces, nodal loads, distortions, combinations and
// envelopes.
TEST_F(Restart, EveryLoadKindRestartsWithTheSamePages) {
  const struct {
    const char* what;
    std::string loadings;
  } cases[] = {
      {"member loads and body forces",
       " LOADING 1 Beam load\n MEMBER LOADS GLOBAL\n    1 TO 3 FORCE Y BODYFORCE -0.240E+02\n"
       " LOADING 2 Side pressure\n MEMBER LOADS\n    1 FORCE Y TRAPE    -5.0000    -5.0000     0.0000     3.0000\n"},
      {"nodal loads and distortions",
       " LOADING 1 Beam load\n NODAL LOADS\n 2 FORCE X 10.\n 3 FORCE Y -10.\n"
       " LOADING 2 Set\n MEMBER DISTORTIONS\n 2 DIST Y 0.01\n"},
      {"a combination and envelopes",
       std::string(kPortalLoadings) + " COMBINATION 3 BOTH\n 1 1.4 2 1.7\n ENVELOPE 4 ONE ALWAYS\n -1 1.0 2 1.0\n"
                                      " ENVELOPE 5 EITHER\n 1 1.0 2 1.0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(plt());
    const std::string deck = portal_with(c.loadings);
    ASSERT_TRUE(run(deck).normal);
    const std::vector<std::string> uninterrupted = result_pages(listing);
    ASSERT_GT(uninterrupted.size(), 30u);
    ASSERT_EQ(run(deck, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
    const ZelkOutcome restart = run(" RESTART\n");
    EXPECT_TRUE(restart.normal) << restart.stop_text << " / " << restart.status;
    EXPECT_EQ(result_pages(listing), uninterrupted);
  }
}

// The envelope pages of a NEW ENVELOPE run on a saved state are those of
// the same envelope in the run that saved it.
TEST_F(Restart, NewEnvelopePrintsTheSameEnvelopePages) {
  auto envelope_pages = [](const std::vector<std::string>& l) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& s : l) {
      if (s.rfind("  INTERNAL MEMBER FORCES AT ENDS", 0) == 0 && s.size() > 60) in = true;  // a controlled pass
      if (s.rfind("  MEMB  NODE           AXIAL FORCE             SHEAR FORCE", 0) == 0) in = true;
      if (s.rfind("  TIME FOR BACKSUB AND PRINTING", 0) == 0) break;
      if (in) out.push_back(s);
    }
    return out;
  };
  const std::string deck =
      portal_with(std::string(kPortalLoadings) + " ENVELOPE 3 ONE ALWAYS\n -1 1.0 2 1.0\n");
  ASSERT_EQ(run(deck, std::string(kParams) + "PARAMS = SAVPLT\n").stop_code, 73);
  const std::vector<std::string> saved = envelope_pages(listing);
  ASSERT_GT(saved.size(), 20u);
  const ZelkOutcome out = run(" NEW\n ENVELOPE 3 ONE ALWAYS\n -1 1.0 2 1.0\n FINISH\n");
  EXPECT_TRUE(out.normal) << out.stop_text << " / " << out.status;
  EXPECT_EQ(envelope_pages(listing), saved);
}

}  // namespace
}  // namespace vk::engine
