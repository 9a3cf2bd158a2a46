// The parameter file: keywords, names, switches, POOL, options, second-order
// requests, and the start-up stops.
#include <string>

#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "shell/trace.hpp"
#include "tests/engine/engine_fixture.hpp"

namespace vk::test {
namespace {

using engine::ccparm;
using engine::iofile;
using engine::order2;

class Params : public EngineDir {
 protected:
  // Read PARAMS alone, as the start-up does; false when it stopped.
  bool read(const std::string& text) {
    params(text);
    engine::reset_for_run();
    try {
      engine::qvntcd();
      return true;
    } catch (const engine::EngineStop& s) {
      stop = s;
      return false;
    }
  }
  static std::string name(int k) {
    std::string s(iofile.entry(k));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  engine::EngineStop stop;
};

TEST_F(Params, NamesSwitchesAndPoolByKeyword) {
  struct Case {
    const char* text;
    const char* input;
    const char* output;
    int solve;
    int pool;
  };
  const Case cases[] = {
      {"INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n", "VESKTEMP.ZEL", "VESKTEMP.OUT", 0, 0},
      {"input = vesktemp.zel\r\noutput=vesktemp.out\r\n", "VESKTEMP.ZEL", "VESKTEMP.OUT", 0, 0},
      {"SOLVE = YES\n", "INPUT", "OUTPUT", 1, 0},
      {"SOLVE = N\n", "INPUT", "OUTPUT", -1, 0},
      {"SOLVE = Y\nSOLVE =\n", "INPUT", "OUTPUT", 1, 0},
      {"POOL = 17\n", "INPUT", "OUTPUT", 0, 15},
      {"POOL = 7502000\n", "INPUT", "OUTPUT", 0, 07502000},
      {"\n   \nLIST1\nDECK1\nPLOT1\nSOLVE=N\n", "DECK1", "LIST1", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(read(c.text));
    EXPECT_EQ(name(2), c.input);
    EXPECT_EQ(name(1), c.output);
    EXPECT_EQ(ccparm.solve_switch, c.solve);
    EXPECT_EQ(ccparm.pool_words, c.pool);
  }
  // Plain lines name OUTPUT, INPUT and PLOT in that order, 7 characters each.
  ASSERT_TRUE(read("OUTFILE.LIS\nINFILE\n"));
  EXPECT_EQ(name(1), "OUTFILE");
  EXPECT_EQ(name(2), "INFILE");
}

TEST_F(Params, ErrorsStopBeforeTheListingIsTouched) {
  struct Case {
    const char* text;
    const char* stop;  // the qvnerr text
  };
  const std::string names = "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n";
  const Case cases[] = {
      {"FRED = 1\n", "FRED   =1"},
      {"SOLVE = X\n", "SOLVE  =X"},
      {"SOLVEIT = Y\n", "SOLVEIT=Y"},
      {"NOTIME\n", "NOTIME =NOTIME"},  // a plain line after the keyword lines
      {"2ND ORD = LOAD 0/5\n", "2ND ORD=LOAD 0/5"},
      {"2ND ORD = FRED 1/5\n", "2ND ORD=FRED 1/5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clear_trace_lines();
    deck("HEADING\n");
    dir.write("kind4/VESKTEMP.OUT", "an earlier listing\n");
    const ZelkOutcome out = run_with(c.text);
    EXPECT_FALSE(out.normal);
    EXPECT_EQ(out.stop_text, c.stop);
    EXPECT_EQ(out.exit_code(), 1);
    EXPECT_TRUE(showed("ERROR IN PARAMS FILE DEFINITION:-"));
    EXPECT_EQ(listing(), "an earlier listing\n");
    ASSERT_FALSE(trace_lines().empty());
    EXPECT_EQ(trace_lines().back().substr(0, 1 + std::string(c.stop).size()), std::string(" ") + c.stop);
  }
  // A fourth plain line before any keyword line.
  EXPECT_FALSE(read("A\nB\nC\nD\n" + names));
  EXPECT_EQ(stop.text, "D      =D");
}

TEST_F(Params, PoolIsOctalAndItsSizeFollowsTheRequest) {
  EXPECT_FALSE(read("POOL = 19\n"));
  EXPECT_EQ(stop.text, "OCTAL VALUE EXPECTED FOR \"POOL=...\"");
  EXPECT_TRUE(showed("OCTAL VALUE EXPECTED FOR \"POOL=...\""));

  // Requested total -> pool length: 140 and 2,000,140 give the default.
  struct Case {
    int total;
    int length;
  };
  for (const Case c : {Case{0, 2000000}, Case{140, 2000000}, Case{141, 1}, Case{1000, 860},
                       Case{2000139, 1999999}, Case{2000140, 2000000}}) {
    engine::reset_for_run();
    engine::mvinit(c.total, 0);
    EXPECT_EQ(engine::mvpool.length, c.length) << c.total;
    EXPECT_EQ(engine::mvcont.ntop, c.length + 140);
    EXPECT_EQ(engine::mvcont.nlow, 141);
  }
}

TEST_F(Params, OptionListAndSwitchWords) {
  ASSERT_TRUE(read("PARAMS = NOTIME\nDEBUGGING\nSAVSTS\n\nBATCH\nSOLVE = Y\n"));
  EXPECT_EQ(engine::option_slot(1), "NOTIME    ");
  EXPECT_EQ(engine::option_slot(2), "DEBUGG    ");  // kept to 6 characters
  EXPECT_EQ(engine::option_slot(3), "SAVSTS    ");
  EXPECT_EQ(engine::option_slot(4), "BATCH     ");
  EXPECT_EQ(engine::option_slot(5), "          ");
  EXPECT_EQ(engine::intcom.word[8], 1);               // SAVSTS is switch word 9
  EXPECT_EQ(engine::intcom.word[1], 0);               // DEBUGG is not DEBUG
  EXPECT_EQ(engine::iparam("BATCH", 5), 4);
  EXPECT_EQ(engine::iparam("NOTIMEX", 6), 1);
  EXPECT_EQ(engine::iparam("LATE", 4), 0);
}

TEST_F(Params, SecondOrderRequests) {
  ASSERT_TRUE(read("2ND ORD = LOAD 3/5\n"));
  EXPECT_EQ(order2.target, 3);
  EXPECT_EQ(order2.cycles, 5);
  EXPECT_EQ(std::string(engine::orders.name, 20), "LOAD 3              ");
  EXPECT_TRUE(showed("SECOND ORDER ANALYSIS   5 CYCLES ON LOAD 3"));
  EXPECT_TRUE(work_file_exists("../kind3/ITERATES.SCR"));

  ASSERT_TRUE(read("2ND ORD = COMB 2/-5/10\n"));
  EXPECT_EQ(order2.target, -2);
  EXPECT_EQ(order2.cycles, -5);
  EXPECT_EQ(order2.max_cycles, 10);
  EXPECT_TRUE(showed("SECOND ORDER ANALYSIS ON COMB 2 - RESOLUTION   5 %"));
}

TEST_F(Params, MissingParamsIsCreatedEmptyAndTheDefaultDeckIsMissing) {
  const ZelkOutcome out = zelk();
  EXPECT_TRUE(work_file_exists("PARAMS"));
  EXPECT_EQ(dir.read("kind4/PARAMS"), "");
  EXPECT_FALSE(out.normal);
  EXPECT_TRUE(showed("INPUT FILE MAY NOT EXIST"));
  EXPECT_EQ(out.stop_text, "FORMAT = FOR");
  EXPECT_EQ(out.exit_code(), 1);
  const auto& con = engine::console_lines();
  ASSERT_EQ(con.size(), 5u);
  EXPECT_EQ(con[0], "OPEN ERROR, FILE = INPUT");
  EXPECT_EQ(con[2], "LOGICAL UNIT =   11");
  EXPECT_EQ(con[4], "STATUS = OLD");
  EXPECT_FALSE(work_file_exists("OUTPUT"));  // the listing is never opened
}

// PARAMS naming the deck as the listing too is refused before anything is
// opened: the deck stays as it was, and the reason points to no listing,
// since none was written.
TEST_F(Params, OneFileNamedTwiceIsRefusedWithoutPointingToAListing) {
  deck("HEADING\n");
  params("INPUT = VESKTEMP.ZEL\nOUTPUT = vesktemp.zel\n");
  const ZelkOutcome out = zelk();
  EXPECT_FALSE(out.normal);
  EXPECT_NE(out.reason.find("OUTPUT AND INPUT NAME ONE FILE: VESKTEMP.ZEL"), std::string::npos) << out.reason;
  EXPECT_EQ(out.reason.find("see the listing"), std::string::npos) << out.reason;
  EXPECT_EQ(dir.read("kind4/VESKTEMP.ZEL"), "HEADING\n");
}

TEST_F(Params, NamesMatchFilesWhateverTheirCase) {
  deck("HEADING\n", "Vesktemp.Zel");
  run_with();
  EXPECT_FALSE(showed("INPUT FILE MAY NOT EXIST"));
  EXPECT_NE(listing().find("*****"), std::string::npos);  // the banner
}

}  // namespace
}  // namespace vk::test
