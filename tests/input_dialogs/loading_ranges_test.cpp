// Every range message of the loading dialogs, one table: the dialog, the
// row pressed, the row typed wrong, what comes next (Cancel, or a good
// value where the dialog has no Cancel), the box's caption and text.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "input_dialogs/fill.hpp"
#include "input_dialogs/impact_dialogs.hpp"
#include "input_dialogs/loading_options.hpp"
#include "input_dialogs/profile_windows.hpp"
#include "input_dialogs/test_loads.hpp"
#include "records/job.hpp"
#include "tests/input_dialogs/dialog_job.hpp"

namespace vk {
namespace {

using test::DialogJob;

TEST_F(DialogJob, EveryRangeMessageOfTheLoadingDialogs) {
  struct Case {
    const char* dialog;
    std::function<void()> run;
    int ok, row;
    std::string typed;
    int then;                            // the next step's row
    std::map<int, std::string> mended;  // and its values
    std::string caption, text;
  };
  const std::string r = "Range allowed is ";
  const auto standard = [] { vesint.design_standard = 1; getloading(); };
  const Case cases[] = {
      {"getmiscdyn1", getmiscdyn1, 18, 5, "100.5", 19, {}, "Maximum impact factor (Imax)",
       r + "0 to 100"},
      {"getmiscdyn1", getmiscdyn1, 18, 8, "-0.1", 19, {}, "Other impact factor \"b\"", r + "0 to 100"},
      {"getmiscdyn3", getmiscdyn3, 18, 7, "c", 19, {}, "Other impact factor \"c\"",
       "Invalid typing\nOther impact factor \"c\": \"c\" is not a number"},
      {"getmiscdyn3", getmiscdyn3, 18, 4, "101", 19, {}, "Fixed impact factor", r + "0 to 100"},
      {"getmiscdyn2", getmiscdyn2, 10, 2, "-1", 10, {{2, "1"}}, "Impact factor for lane load #2",
       r + "0 to 2"},
      {"getmisclls", getmisclls, 4, 1, "100.01", 5, {}, "Maximum equivalent fill depth (m)", r + "0 to 100 m"},
      {"vehiclelane", vehiclelane, 9, 2, "1000.5", 9, {{2, "0"}}, "lane load #2 (kN/m)", r + "0 to 1000 kN/m"},
      {"getloading2", getloading, 21, 1, "6", 21, {{1, "1"}}, "Number of design lanes", r + "1 to 5"},
      {"getloading2", getloading, 21, 22, "0.005", 21, {{22, "1"}}, "Load spread factor (ultimate)",
       r + "0.01 to 10"},
      {"getloading1", standard, 21, 6, "100.5", 21, {{6, "3"}}, "Fill cutoff depth (m)", r + "0 to 100 m"},
      {"getloading1", standard, 21, 11, "x", 21, {{11, "0"}}, "Depth of constant fill (m)",
       "Invalid typing\nDepth of constant fill (m): \"x\" is not a number"},
      {"getfill", getfill, 37, 14, "100.5", 38, {}, "Lowest fill depth (m)", r + "0 to 100 m"},
      {"getfill", getfill, 37, 15, "-1", 38, {}, "Highest fill depth (m)", r + "0 to 100 m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " row " + std::to_string(c.row));
    reread();
    ui.messages.clear();
    ui.panel(c.ok, {{c.row, c.typed}});
    ui.panel(c.then, c.mended);
    c.run();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, "error");
    EXPECT_EQ(caption(0), c.caption);
    EXPECT_EQ(ui.messages[0].text, c.text);
    EXPECT_TRUE(ui.script_done());
  }

  // A test load's value, under the load's caption, then Cancel and the
  // list left.
  reread();
  ui.messages.clear();
  ui.panel(10);
  ui.panel(23, {{19, "1e13"}});
  ui.panel(24);
  ui.panel(13);
  getmisctld();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(caption(0), "Distance to load on Right Leg #90");
  EXPECT_EQ(ui.messages[0].text, r + "-1E+12 to 1E+12");
}

}  // namespace
}  // namespace vk
