// The input language end to end: decks run through the engine entry, the
// listing read back line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/messages.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/zelk.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

using namespace vk::engine;

namespace {

// Keeps every status-line text, not only the last.
class StatusLog : public vk::test::ScriptedUi {
 public:
  void status(int field, std::string_view text) override {
    ScriptedUi::status(field, text);
    if (field == 4) texts.emplace_back(text);
  }
  bool saw(std::string_view fragment) const {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(fragment) != std::string::npos; });
  }
  std::vector<std::string> texts;
};

const char* kParams = "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n";

class Deck : public ::testing::Test {
 protected:
  Deck() {
    dir.write_system_file();
    vk::set_clock([] { return vk::ClockTime{2026, 12, 14, 9, 30, 0}; });
    reset_first_message_echo();
    clear_console_lines();
  }
  ~Deck() override { vk::set_clock({}); }

  vk::ZelkOutcome run(const std::string& deck, const std::string& params = kParams) {
    dir.write("kind4/PARAMS", params);
    dir.write("kind4/VESKTEMP.ZEL", deck);
    outcome = vk::zelk();
    listing = lines(dir.read("kind4/VESKTEMP.OUT"));
    return outcome;
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // Index of the first listing line that reads `line` (trailing blanks
  // aside), at or after `from`.
  int find(const std::string& line, int from = 0) const {
    for (int k = from; k < static_cast<int>(listing.size()); ++k) {
      std::string l = listing[static_cast<std::size_t>(k)];
      l.erase(l.find_last_not_of(' ') + 1);
      if (l == line) return k;
    }
    return -1;
  }
  int count_containing(const std::string& fragment) const {
    return static_cast<int>(std::count_if(listing.begin(), listing.end(), [&](const std::string& l) {
      return l.find(fragment) != std::string::npos;
    }));
  }
  // The lines that follow the echo of `card` (before the next card echo).
  std::vector<std::string> under(const std::string& card) const {
    std::vector<std::string> out;
    const int at = find("  " + card);
    if (at < 0) return out;
    for (int k = at + 1; k < static_cast<int>(listing.size()); ++k) {
      const std::string& l = listing[static_cast<std::size_t>(k)];
      const bool marker_line = l.size() == 82 && l.find_first_not_of("*' ") == std::string::npos;
      if (!marker_line && l.rfind("          ", 0) != 0) break;
      out.push_back(l);
    }
    return out;
  }

  vk::test::TempDir dir;
  StatusLog ui;
  vk::ZelkOutcome outcome;
  std::vector<std::string> listing;
};

std::string marker(int column) {
  std::string m(80, '*');
  m[static_cast<std::size_t>(column - 2)] = ' ';
  m[static_cast<std::size_t>(column - 1)] = '\'';
  m[static_cast<std::size_t>(column)] = ' ';
  return "  " + m;
}

// The smallest problem that passes the finish checks: a fixed cantilever
// with one loading.
const std::string kData =
    "NODE COORDINATES\n"
    "1 0. 0. SUPPORT\n"
    "2 1. 0.\n"
    "MEMBER INCIDENCES\n"
    "1 1 2 PRISMATIC AX 1. IZ 1.\n"
    "LOADING 1\n";

const std::string kGood =
    "HEADING A GOOD PROBLEM\n"
    "TYPE PLANE FRAME\n"
    "UNITS FORCE KN LENGTH M\n"
    "NUMBER OF NODES 2\n"
    "NUMBER OF MEMBERS 1\n"
    "NUMBER OF LOADINGS 1\n" +
    kData + "FINISH\n";

}  // namespace

TEST_F(Deck, MisspeltCommandIsIllegalParameterUnderItsCard) {
  run("HEADING T\nTYPE PLANE FRAME\nSUPORTS\nFINISH\n");
  const auto msg = under("SUPORTS");
  ASSERT_EQ(msg.size(), 2u);
  EXPECT_EQ(msg[0], marker(7));
  EXPECT_EQ(msg[1], "          ILLEGAL PARAMETER                                  (LAST COL SCANNED= 7)");
  EXPECT_EQ(count_containing("ILLEGAL PARAMETER"), 1);
  // The first message of the run is echoed on the console with its input line.
  const auto& console = console_lines();
  ASSERT_GE(console.size(), 3u);
  EXPECT_EQ(console[0], "SUPORTS ");
  EXPECT_EQ(console[2], "     ILLEGAL PARAMETER                                  (INPUT LINE =     3)");
}

TEST_F(Deck, IntegerWithAFractionGivesTwoMessagesUnderOneMarker) {
  run("HEADING T\nTYPE PLANE FRAME\nNUMBER OF NODES 2.5\nFINISH\n");
  const auto msg = under("NUMBER OF NODES 2.5");
  ASSERT_EQ(msg.size(), 3u);
  EXPECT_EQ(msg[0], marker(19));
  EXPECT_NE(msg[1].find("VALUE SPECIFIED IS INVALID"), std::string::npos);
  EXPECT_NE(msg[2].find("EXPECTED INTEGER - NUMBER HAS FRACTIONAL PART"), std::string::npos);
  EXPECT_EQ(msg[2].substr(60), " (LAST COL SCANNED=19)");
}

TEST_F(Deck, DeckWithoutFinishAndWithoutNodesStops1010) {
  run("HEADING T\nTYPE PLANE FRAME\n");
  EXPECT_FALSE(outcome.normal);
  EXPECT_EQ(outcome.stop_code, 1010);
  EXPECT_EQ(count_containing("PROBLEM SHOULD TERMINATE ON A FINISH CARD"), 1);
  EXPECT_TRUE(ui.saw("END OF INPUT FILE"));
  EXPECT_TRUE(ui.saw("NODE = 0, POSSIBLY NULL INPUT FILE"));
  EXPECT_TRUE(ui.saw("JOB ABORTED"));
}

TEST_F(Deck, DeckWithoutFinishWithNodesEndsAtTheEndOfInput) {
  run("HEADING T\nTYPE PLANE FRAME\nNUMBER OF NODES 2\n");
  EXPECT_FALSE(outcome.normal);
  EXPECT_EQ(outcome.stop_code, 0);
  EXPECT_EQ(count_containing("PROBLEM SHOULD TERMINATE ON A FINISH CARD"), 1);
  EXPECT_TRUE(ui.saw("END OF INPUT FILE"));
  EXPECT_FALSE(ui.saw("NODE = 0"));
}

TEST_F(Deck, ErrorLimitFromParamsAbortsTheJob) {
  run("HEADING T\nBAD1\nBAD2\nBAD3\nBAD4\nFINISH\n",
      std::string(kParams) + "PARAMS = NRRLMT\n3\n");
  EXPECT_FALSE(outcome.normal);
  ASSERT_FALSE(listing.empty());
  EXPECT_EQ(listing.back(), "  ***** ERROR LIMIT OF   3 REACHED, JOB ABORTED *****");
  EXPECT_EQ(find("  BAD4"), -1);  // nothing is read after the limit
  EXPECT_EQ(console_lines().back(), "  ***** ERROR LIMIT OF   3 REACHED, JOB ABORTED *****");
}

TEST_F(Deck, TenErrorsBeforeTheFirstHeadingEndTheJob) {
  std::string deck;
  for (int k = 0; k < 12; ++k) deck += "#\n";
  run(deck + kGood);
  EXPECT_FALSE(outcome.normal);
  EXPECT_EQ(listing.back(), "  ***** ERROR LIMIT OF  10 REACHED, JOB ABORTED *****");
  // Messages 21 and 22 once, then one message per card: 3 + 7 cards.
  EXPECT_EQ(count_containing("FIRST CARD MUST BE HEADING CARD"), 1);
  EXPECT_EQ(count_containing("NON-NUMERIC ERROR"), 8);
  EXPECT_EQ(find("  #"), find("  " + std::string(80, '*').replace(0, 1, "'").replace(1, 1, " ")) - 1);
}

TEST_F(Deck, FailedProblemThenAGoodOneInTheSameDeckAndTheNextRun) {
  const std::string failed = "HEADING BAD\nTYPE PLANE FRAME\nSUPORTS\nFINISH\n";
  run(failed + kGood);
  EXPECT_TRUE(outcome.normal) << outcome.stop_text;
  EXPECT_EQ(one.job_status, 0);
  EXPECT_EQ(one.node_count, 2);
  EXPECT_EQ(std::string(title.text, 22), "HEADING A GOOD PROBLEM");
  EXPECT_EQ(count_containing("ILLEGAL PARAMETER"), 1);
  const auto first = listing;

  // A run that stops at the end of its deck, then a good run.
  run(failed);
  EXPECT_FALSE(outcome.normal);
  run(failed + kGood);
  EXPECT_TRUE(outcome.normal);
  EXPECT_EQ(listing, first);
}

// The message texts printed under a card, in order.
#define EXPECT_MESSAGES(card, ...)                                                     \
  do {                                                                                 \
    const std::vector<std::string> want = {__VA_ARGS__};                               \
    std::vector<std::string> got;                                                      \
    for (const std::string& l : under(card))                                           \
      if (l.rfind("          ", 0) == 0) got.push_back(l.substr(10, 50));              \
    for (std::string& g : got) g.erase(g.find_last_not_of(' ') + 1);                   \
    EXPECT_EQ(got, want) << card;                                                      \
  } while (0)

const std::string kControls =
    "HEADING T\nTYPE PLANE FRAME\nNUMBER OF NODES 2\nNUMBER OF MEMBERS 1\nNUMBER OF LOADINGS 1\n";

TEST_F(Deck, DataCardsGoOnlyToAnOpenSection) {
  run(kControls +
      "1 2 3\n"
      "NODE COORDINATES\n"
      "1 0. 0.\n"
      "PRINT NODES 1\n"
      "2 3 4\n"
      "MEMBER INCIDENCES\n"
      "PRINT MEMBERS 1\n"
      "3 4 5\n"
      "FINISH\n");
  EXPECT_MESSAGES("1 2 3", "DATA STATEMENT OUT OF PLACE");
  EXPECT_MESSAGES("1 0. 0.");
  EXPECT_MESSAGES("PRINT NODES 1");
  EXPECT_MESSAGES("2 3 4", "DATA STATEMENT OUT OF PLACE");
  EXPECT_MESSAGES("3 4 5", "DATA STATEMENT OUT OF PLACE");
  EXPECT_TRUE(outcome.normal || outcome.stop_text == "END OF INPUT FILE");
}

TEST_F(Deck, SectionsBeforeTheirNumbersAreMessagesNotPoolStops) {
  run("HEADING T\nTYPE PLANE FRAME\n"
      "NODE COORDINATES\n"
      "HEADING U\nTYPE PLANE FRAME\nNUMBER OF NODES 2\nNUMBER OF MEMBERS 1\n"
      "COUPLE\n"
      "MEMBER RELEASES\n"
      "1 START MZ\n"
      "PRINT NODES 1\n"
      "SUPPORTS\n"
      "FINISH\n");
  // Message 23 belongs to the problem given up, so it is issued before the
  // new problem starts and its HEADING card is echoed on the new page.
  EXPECT_MESSAGES("NODE COORDINATES", "NUMBER OF NODES CARD MISSING", "NUMBER OF MEMBERS CARD MISSING",
                  "FOLLOWING CARDS NOT VALIDATED - LOOK FOR HEADING",
                  "HEADING CARD FOUND - VALIDATION CONTINUES");
  EXPECT_MESSAGES("COUPLE", "COMMAND NOT AS EXPECTED");
  EXPECT_MESSAGES("MEMBER RELEASES", "COMMAND NOT AS EXPECTED");
  EXPECT_MESSAGES("1 START MZ", "THIS CARD MUST COME AFTER NUMBERS ARE DEFINED");
  EXPECT_MESSAGES("PRINT NODES 1", "THIS CARD MUST COME AFTER NUMBERS ARE DEFINED");
  EXPECT_MESSAGES("SUPPORTS", "COMMAND NOT AS EXPECTED");
  EXPECT_EQ(outcome.stop_text, "END OF INPUT FILE");
}

TEST_F(Deck, CountsAndValuesThatCannotBeHeld) {
  run("HEADING T\nTYPE PLANE FRAME\n"
      "NUMBER OF NODES 16384\n"
      "NUMBER OF NODES 99999999999\n"
      "NUMBER OF NODES 1E400\n"
      "NUMBER OF MEMBERS 2 LARGEST NUMBER 40000\n"
      "NUMBER OF NODES ;\n"
      "NUMBER OF LOADINGS 1001\n"
      "NUMBER OF NODES 16383\n"
      "FINISH\n");
  EXPECT_MESSAGES("NUMBER OF NODES 16384", "NUMBER USED IS OUT OF ALLOWABLE RANGE");
  EXPECT_MESSAGES("NUMBER OF NODES 99999999999", "VALUE SPECIFIED IS INVALID");
  EXPECT_MESSAGES("NUMBER OF NODES 1E400", "VALUE SPECIFIED IS INVALID");
  EXPECT_MESSAGES("NUMBER OF MEMBERS 2 LARGEST NUMBER 40000", "NUMBER USED IS OUT OF ALLOWABLE RANGE");
  EXPECT_MESSAGES("NUMBER OF NODES ;", "NON-NUMERIC ERROR");
  EXPECT_MESSAGES("NUMBER OF LOADINGS 1001", "NO. OF LOADGS LIMITED TO 3000/DOF (500 TYPE UNKN.)");
  EXPECT_EQ(one.node_count, 16383);
  EXPECT_EQ(two.largest_node, 16883);
  EXPECT_EQ(one.member_count, 2);
  EXPECT_EQ(two.largest_member, 502);
}

// Counts read from a deck are checked from below as well as above: a
// negative count (down to the smallest integer a card can hold) is message
// 10 and leaves the count unset, so nothing is ever sized from it.
TEST_F(Deck, NegativeAndHugeCountsOneCardEach) {
  struct Row {
    const char* card;
    const char* message;
  };
  const Row rows[] = {
      {"NUMBER OF LOADINGS -2147483648", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF LOADINGS -1", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF LOADINGS 2147483647", "VALUE SPECIFIED IS INVALID"},
      {"NUMBER OF LOADINGS 900000000", "NO. OF LOADGS LIMITED TO 3000/DOF (500 TYPE UNKN.)"},
      {"NUMBER OF LOADINGS 2 TOTAL CASES -5", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF NODES -700000000", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF NODES -2147483648", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF NODES 2147483647", "VALUE SPECIFIED IS INVALID"},
      {"NUMBER OF NODES 900000000", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF MEMBERS -700000000", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF MEMBERS 900000000", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF MEMBERS 3 LARGEST NUMBER -9", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF ELEMENTS -700000000", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
      {"NUMBER OF ELEMENTS -1", "NUMBER USED IS OUT OF ALLOWABLE RANGE"},
  };
  for (const Row& r : rows) {
    run(std::string("HEADING T\nTYPE PLANE FRAME\n") + r.card + "\nFINISH\n");
    EXPECT_MESSAGES(r.card, r.message);
    EXPECT_GE(one.loading_count, 0) << r.card;
    EXPECT_GE(one.node_count, 0) << r.card;
    EXPECT_GE(one.member_count, 0) << r.card;
    EXPECT_GE(one.element_count, 0) << r.card;
    EXPECT_GE(two.largest_member, 0) << r.card;
    EXPECT_GE(two.load_row_length, 0) << r.card;
    EXPECT_GE(two.node_freedoms, 0) << r.card;
  }
  // A count of 2 with a total given keeps both.
  run("HEADING T\nTYPE PLANE FRAME\nNUMBER OF LOADINGS 2 TOTAL CASES 5\nFINISH\n");
  EXPECT_MESSAGES("NUMBER OF LOADINGS 2 TOTAL CASES 5");
  EXPECT_EQ(one.loading_count, 2);
  EXPECT_EQ(aenblk.total_cases, 5);
}

TEST_F(Deck, TypeCommandTable) {
  struct Row {
    const char* card;
    int member, element, dof, dimension, code;
    const char* message;
  };
  const Row rows[] = {
      {"TYPE PLANE FRAME", 2, 0, 3, 2, 2, ""},
      {"TYPE PLANE STRAIN PLANE TRUSS", 1, 2, 2, 2, 1, ""},
      {"TYPE SPACE FRAME SHELL", 4, 4, 6, 3, 4, ""},
      {"TYPE SHELL SPACE FRAME", 4, 4, 6, 3, 4, ""},
      {"TYPE PLANE STRESS PLANE FRAME", 0, 0, 3, 0, 0, "INVALID COMBINATION OF TYPES"},
      {"TYPE PLANE FRAME PLANE GRID", 0, 0, 3, 0, 0, "REDUNDANT DEFINITION - ALREADY SPECIFIED"},
      {"TYPE GRID", 0, 0, 0, 0, 0, "COMMAND NOT AS EXPECTED"},
  };
  for (const Row& r : rows) {
    run(std::string("HEADING T\n") + r.card + "\nFINISH\n");
    SCOPED_TRACE(r.card);
    EXPECT_EQ(one.member_type, r.member);
    EXPECT_EQ(one.element_type, r.element);
    EXPECT_EQ(one.dof_per_node, r.dof);
    EXPECT_EQ(one.dimension, r.dimension);
    if (*r.message) {
      EXPECT_MESSAGES(r.card, r.message);
    } else {
      EXPECT_EQ(two.structure_code, r.code);
      EXPECT_EQ(seg.section_given[0], 1);
    }
  }
  run("HEADING T\nTYPE PLANE FRAME\nFINISH\n");
  EXPECT_EQ(two.end_vector_length, 6);
  EXPECT_EQ(two.block_words, 9);
  EXPECT_EQ(two.member_matrix_words, 36);
  EXPECT_EQ(two.submatrix_words, 10);
}

TEST_F(Deck, ListingControlsAndUnits) {
  run("HEADING T\n"
      "PRINT DECIMALS LENGTH 12 PLACES FORCE 3\n"
      "PRINT PAGE LIMIT 10\n"
      "PRINTER PAGE EJECT SUPPRESSED\n"
      "SUMMARY ALL BUT REACTIONS\n"
      "ECHO LOADS OFF\n"
      "UNITS LENGTH MM FORCE N\n"
      "TYPE PLANE FRAME\nNUMBER OF NODES 2\nNUMBER OF MEMBERS 1\nNUMBER OF LOADINGS 1\n" +
          kData + "SOLVE $ FINISH\n",
      std::string(kParams) + "SOLVE = N\n");
  EXPECT_EQ(one.print_decimals[0], 9);
  EXPECT_EQ(one.print_decimals[1], 3);
  EXPECT_EQ(one.print_decimals[2], -1);
  EXPECT_EQ(one.page_length, 20);
  EXPECT_EQ(one.page_eject_off, 1);
  EXPECT_EQ(static_cast<unsigned>(one.print_options), 0x20000000u);
  EXPECT_EQ(static_cast<unsigned>(one.summary_items), ~0x00700000u);
  EXPECT_EQ(aenplt.load_echo, 0);
  EXPECT_EQ(unit1.length_factor, static_cast<double>(0.001f));
  EXPECT_EQ(unit1.force_factor, 1.0);
  EXPECT_EQ(one.solve_card, 1);
  EXPECT_EQ(one.problem_open, 0);  // FINISH after the "$" was read
  EXPECT_TRUE(outcome.normal);

  run("HEADING T\nECHO OFF\nINPUT DATA SUPPRESSED\nJUNK\nFINISH\n");
  EXPECT_MESSAGES("ECHO OFF", "PARAMETER NOT AS EXPECTED OR INSUFFICIENT PARAMS");
  EXPECT_EQ(find("  JUNK"), -1);  // cards after INPUT DATA SUPPRESSED are not echoed
  EXPECT_EQ(count_containing("ILLEGAL PARAMETER"), 1);  // their messages are
}

TEST_F(Deck, SectionNeedsMetricUnitsAndWarnsOtherwise) {
  run("HEADING T\nTYPE PLANE FRAME\nNUMBER OF NODES 2\nNUMBER OF MEMBERS 1\nNUMBER OF LOADINGS 1\n"
      "UNITS LENGTH FT\nSECTION STEERC\n" + kData + "FINISH\n",
      std::string(kParams) + "SOLVE = N\n");
  EXPECT_EQ(unit1.length_factor, 0.0);
  EXPECT_MESSAGES("SECTION STEERC", "NOT SI UNITS, RECORD IGNORED");
  EXPECT_EQ(one.error_count, 0);  // a warning: the problem stays good
  EXPECT_EQ(one.warning_count, 1);
  EXPECT_TRUE(outcome.normal);

  run("HEADING T\nUNITS LENGTH M FORCE KN\nSECTION STEERC\nFINISH\n", std::string(kParams) + "SOLVE = N\n");
  EXPECT_EQ(unit1.length_factor, 1.0);
  EXPECT_EQ(unit1.force_factor, 1000.0);
  EXPECT_EQ(space1.properties_in_force[1], 199999995904.0 / 1000.0);
}

// A full input page starts the next with its header; a run that asks for
// second-order cycles puts the analysis line (squeezed, cut at 66
// characters, the running cycle 0 while the input is read) under it.
TEST_F(Deck, AFullInputPageStartsANewOneWithItsHeader) {
  std::string deck = "HEADING T\nPRINT DATA\nPRINT PLOT\n";
  for (int k = 0; k < 70; ++k) deck += "SORT\n";
  const struct {
    const char* params;
    const char* under_header;  // trailing blanks dropped
  } cases[] = {
      {"", "  SORT"},
      {"2ND ORD = LOAD 1/2\n", " SECOND ORDER ANALYSIS OF LOAD 1 - RESULTS AFTER 0 CYCLES"},
      {"2ND ORD = COMB 12/-5/40\n", " SECOND ORDER ANALYSIS OF COMB 12 - RESULTS AFTER 0 CYCLES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    run(deck + "FINISH\n", std::string(kParams) + "SOLVE = N\n" + c.params);
    EXPECT_EQ(static_cast<unsigned>(one.print_options), 0xC0000000u);  // bits 1 and 2
    int pages = 0;
    for (std::size_t k = 0; k < listing.size(); ++k) {
      const std::string& l = listing[k];
      // The input pages (the data pages of PRINT DATA follow them).
      if (l.empty() || l[0] != '\f' || l.find("INPUT PAGE") == std::string::npos) continue;
      ++pages;
      if (pages == 2) {
        // The date from column 77, then the time and the page number.
        EXPECT_EQ(l.substr(1, 76), std::string(76, ' '));
        EXPECT_EQ(l.substr(77, 38), "14-DEC-26   09:30:00    INPUT PAGE   2");
        ASSERT_LT(k + 1, listing.size());
        std::string next = listing[k + 1];
        EXPECT_LE(next.size(), 67u);
        next.erase(next.find_last_not_of(' ') + 1);
        EXPECT_EQ(next, c.under_header);
      }
    }
    EXPECT_EQ(pages, 2);
  }
}

// NODE OFFSET copies the nodes of the current partition, moved by the
// offsets; copies past NUMBER OF NODES end the command with message 10.
// MEMBER OFFSET copies the members onto the shifted nodes; in a problem in
// error, whose member cards store no rows, the copies get their numbers
// only (never a pool stop on a row that was not stored).
TEST_F(Deck, OffsetsCopyNodesAndMembers) {
  const struct {
    int nodes;
    int copies;
    std::vector<std::string> offset_messages;
  } cases[] = {
      {20, 10, {}},
      {15, 5, {"NUMBER USED IS OUT OF ALLOWABLE RANGE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nodes);
    std::string deck = "HEADING T\nTYPE PLANE FRAME\nNUMBER OF NODES " + std::to_string(c.nodes) +
                       "\nNUMBER OF MEMBERS 6\nNUMBER OF LOADINGS 1\nPRINT DATA\nNODE COORDINATES\n";
    for (int k = 1; k <= 10; ++k) deck += std::to_string(k) + " " + std::to_string(k) + ". 0.\n";
    deck += "NODE OFFSET 100 0.0 5.0\nMEMBER INCIDENCES\n1 1 2 PRISMATIC AX 1. IZ 1.\n2 2 3\n3 3 4\n"
            "MEMBER OFFSET 10 1 1\nFINISH\n";
    run(deck, std::string(kParams) + "SOLVE = N\n");
    std::vector<std::string> got;
    for (const std::string& l : under("NODE OFFSET 100 0.0 5.0"))
      if (l.rfind("          ", 0) == 0) got.push_back(l.substr(10, 50));
    for (std::string& g : got) g.erase(g.find_last_not_of(' ') + 1);
    EXPECT_EQ(got, c.offset_messages);
    // The data page lists every copy 5.0 above the node it copies.
    for (int k = 1; k <= 10; ++k) {
      const std::string copy = vk::fio::i(100 + k, 8) + vk::fio::f(k, 17, 4) + "         5.0000";
      EXPECT_EQ(find(copy) >= 0, k <= c.copies) << copy;
    }
    const bool in_error = !c.offset_messages.empty();
    EXPECT_EQ(find("  \"GENERATED\"     11     2     3") >= 0, !in_error);
    EXPECT_EQ(find("  \"GENERATED\"     13     4     5") >= 0, !in_error);
    EXPECT_EQ(count_containing("DYNAMIC ARRAY"), 0);
    EXPECT_GE(find("  FINISH"), 0);
  }
}

// NODE SPACING sets the rule of the nodes generated along a line: with
// geometric ratio 2 over three intervals the steps are 1/7, 2/7 and 4/7.
TEST_F(Deck, NodeSpacingRulesOfAGeneratedLine) {
  const struct {
    const char* spacing;
    double length;
    double x[3];  // nodes 2, 3 and 4
  } cases[] = {
      {"NODE SPACING EQUAL", 6.0, {2.0, 4.0, 6.0}},
      {"NODE SPACING GEOMETRIC 2.0", 7.0, {1.0, 3.0, 7.0}},
      {"NODE SPACING ARITHMETIC 1.0 1.0", 6.0, {1.0, 3.0, 6.0}},
      {"NODE SPACING LIST 1.0 2.0 3.0", 6.0, {1.0, 3.0, 6.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spacing);
    run("HEADING T\nTYPE PLANE FRAME\nNUMBER OF NODES 4\nNUMBER OF MEMBERS 1\nNUMBER OF LOADINGS 1\nPRINT DATA\n"
        "NODE COORDINATES\n" + std::string(c.spacing) + "\n1 0. 0. TO 4 X " + vk::fio::f(c.length, 4, 1) +
            " 0.\nFINISH\n",
        std::string(kParams) + "SOLVE = N\n");
    EXPECT_MESSAGES(c.spacing);
    for (int k = 0; k < 3; ++k) {
      const std::string row = vk::fio::i(k + 2, 8) + vk::fio::f(c.x[k], 17, 4) + "         0.0000";
      EXPECT_GE(find(row), 0) << row;
    }
  }
}
