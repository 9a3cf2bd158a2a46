// The Results, Reports and Design commands as a user meets them in
// `veskaro` under the headless backend, driven by an input script, and
// judged against what `veskaro-road` writes for the same work file in the
// same directory: the files alike but for the dates the virtual clock
// gives; printouts read back from the PDF printer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/program/windowed_program.hpp"
#include "tests/support/report_csv_file.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// A text without the lines that begin with one of the prefixes (a date or
// time).
std::string without(const std::string& text, std::initializer_list<const char*> prefixes) {
  std::istringstream in(text);
  std::string out;
  for (std::string l; std::getline(in, l);) {
    bool dated = false;
    for (const char* p : prefixes) dated = dated || l.rfind(p, 0) == 0;
    if (!dated) out += l + "\n";
  }
  return out;
}

// A text without its line n (1-based): the work file's save date (line 5).
std::string drop_line(const std::string& text, int n) {
  std::istringstream in(text);
  std::string out;
  int k = 0;
  for (std::string l; std::getline(in, l);)
    if (++k != n) out += l + "\n";
  return out;
}
std::string undated_job(const std::string& text) { return drop_line(text, 5); }

// report.csv without its date line (the first) and its file name (the
// fourth: the file dialog gives the full path, the road the job directory
// as the installation names it), after checking that both name the file
// in the job directory.
std::string undated_csv(const std::string& text) {
  std::istringstream in(text);
  std::string out, l;
  for (int n = 1; std::getline(in, l); ++n) {
    if (n == 4) {
      EXPECT_NE(l.find("jobs/report.csv\""), std::string::npos) << l;
    }
    if (n != 1 && n != 4) out += l + "\n";
  }
  return out;
}

// A design report without its run date line.
std::string undated_report(const std::string& text) { return without(text, {"        Run Date : "}); }

// The page heads of a printed report: title and page number, in order.
// A head line is "TITLE - Page N" between white space (a form feed
// included), the title of capitals, blanks and hyphens, starting and
// ending with a capital.
constexpr std::string_view kWhite = " \t\r\f\v";
std::vector<std::pair<std::string, int>> page_heads(const std::string& pdf) {
  std::vector<std::pair<std::string, int>> out;
  std::istringstream in(pdf);
  for (std::string l; std::getline(in, l);) {
    const std::size_t first = l.find_first_not_of(kWhite), page = l.find("- Page");
    if (first == std::string::npos || page == std::string::npos || page == 0) continue;
    const std::size_t title_end = l.find_last_not_of(kWhite, page - 1);
    if (title_end == std::string::npos || title_end + 1 == page || title_end <= first) continue;
    const std::string title = l.substr(first, title_end + 1 - first);
    if (!std::isupper(static_cast<unsigned char>(title.front())) ||
        !std::isupper(static_cast<unsigned char>(title.back())) ||
        title.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ -") != std::string::npos)
      continue;
    const std::size_t digits = l.find_first_not_of(kWhite, page + 6);
    if (digits == std::string::npos || digits == page + 6) continue;
    const std::size_t after = l.find_first_not_of("0123456789", digits);
    if (after == digits || (after != std::string::npos && l.find_first_not_of(kWhite, after) != std::string::npos))
      continue;
    out.emplace_back(title, std::stoi(l.substr(digits, after - digits)));
  }
  return out;
}

class RunWindows : public WindowedProgram {
 protected:
  void use_job(const std::string& type) {
    dir.write("veskaro.dat", dir.read(type == "railway" ? "Default_Design_Data_Railway.def"
                                                        : "Default_Design_Data_Highway.def"));
  }
  // veskaro-road on the same directory.
  Ran road(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VK_ROAD_BIN, "."};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, dir.path());
  }
  // The windowed run from the reloaded work file to Exit.
  Ran windowed(std::vector<std::string> steps) {
    steps.insert(steps.begin(), "click_item 1029");
    // Exit asks about the changes the run made to the untitled job: No
    // leaves them in the work file (a run that changed nothing is not asked).
    steps.push_back("menu 16385");
    steps.push_back("button No");
    return run(steps, {});
  }
  // A line of the work file replaced (the first that starts with `label`),
  // or the line after a plain label.
  void set_work(const std::string& label, const std::string& value, bool after = false) {
    std::string text = dir.read("veskaro.dat");
    ASSERT_TRUE(edit_work_file(text, label, value, after)) << label;
    dir.write("veskaro.dat", text);
  }
  std::string pdf(const char* name) const { return pdf_text(dir.path() / (std::string(name) + ".pdf")); }
};

// ---- on both default jobs ----------------------------------------------------------------------

class BothJobs : public RunWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(BothJobs, DeadLoadGraphSavedAtAllNodesAsTheRoadWritesIt) {
  use_job(GetParam());
  const Ran r = windowed({"menu 23", "button OK", "button Save results at all nodes to file", "key return",
                          "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(drew("Dead Load"));
  const std::string window = dir.read("jobs/report.csv");
  ASSERT_EQ(road({"--case", "1"}).status, 0);
  EXPECT_EQ(undated_csv(window), undated_csv(dir.read("jobs/report.csv")));
}

// The results chooser of the graphs on the smallest screen: every control
// lies within the dialog (controls in dialog units, 9/4 pixels a unit
// across), and the window is as wide as its caption in a title bar's bold
// face (some 160 pixels for "Select results to display") with a window
// manager's buttons beside it (openbox's icon and three buttons, 109
// pixels, and margins): 95 units (214 pixels) cut both.
TEST_F(RunWindows, TheGraphsChooserHoldsItsControlsAndItsCaption) {
  const Ran r = run({"click_item 1029", "menu 23", "windows w.txt", "controls c.txt", "button Cancel", "menu 16385"},
                    {});
  ASSERT_EQ(r.status, 0) << r.err;
  int width = 0;
  {
    std::istringstream in(dir.read("w.txt"));
    for (std::string l; std::getline(in, l);)
      if (l.rfind("window \"Select results to display\" ", 0) == 0) {
        int x = 0, y = 0, h = 0;
        ASSERT_EQ(std::sscanf(l.c_str() + l.rfind('"') + 1, "%d %d %d %d", &x, &y, &width, &h), 4) << l;
        EXPECT_GE(x, 0);
        EXPECT_LE(x + width, 1024);
      }
  }
  EXPECT_GE(width, 160 + 109 + 16);
  std::istringstream in(dir.read("c.txt"));
  int controls = 0;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("control ", 0) != 0) continue;
    int x = 0, w = 0;
    ASSERT_EQ(std::sscanf(l.c_str() + l.find(" x="), " x=%d y=%*d w=%d", &x, &w), 2) << l;
    EXPECT_LE((x + w) * 9 / 4, width) << l;
    ++controls;
  }
  EXPECT_EQ(controls, 6);
}

// The engine's last progress text goes once the run has ended: the status
// bar's job field names the job again before the graph is drawn.
TEST_F(RunWindows, TheStatusBarNamesTheJobAgainOnceTheRunHasEnded) {
  const Ran r = windowed({"menu 23", "button OK", "button Save results at all nodes to file", "key return",
                          "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t stored = calls.find("--- STORING RESULTS\"");
  ASSERT_NE(stored, std::string::npos);
  const std::size_t graph = calls.find("\"Dead Load", stored);
  ASSERT_NE(graph, std::string::npos);
  // The job field is drawn with the project title in between.
  const std::string between = calls.substr(stored, graph - stored);
  EXPECT_NE(between.find("] \"A suitable project title\"\n"), std::string::npos) << between.substr(0, 2000);
}

TEST_P(BothJobs, EnvelopeOfEnvelopesAsTheRoadFormsIt) {
  use_job(GetParam());
  const Ran r = windowed({"menu 37", "button Envelope ALL", "button OK", "button OK",
                          "button Save results at all nodes to file", "key return", "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string window = dir.read("jobs/report.csv");
  EXPECT_NE(window.find("\"Envelope of envelopes"), std::string::npos);
  ASSERT_EQ(road({"--case", "15", "--envelope", "all"}).status, 0);
  EXPECT_EQ(undated_csv(window), undated_csv(dir.read("jobs/report.csv")));
}

// The bending check through Envelope ALL writes the report design-all
// writes; its automatic choice of bars, with more steel asked for than any
// face holds, gives the counts of --auto-bars, and on Exit the window says
// the whole design's verdict as --auto-bars closes.
TEST_P(BothJobs, BendingThroughEnvelopeAllAndItsAutoSelectAsTheRoad) {
  use_job(GetParam());
  Ran r = windowed({"menu 255", "button Envelope ALL", "button OK", "button Exit"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string window = dir.read("Bending-Report.txt");
  // 3: a section fails a check, as the sheets show.
  ASSERT_NE(road({"--design"}).status, 1);
  EXPECT_EQ(undated_report(window), undated_report(dir.read("Bending-Report.txt")));

  use_job(GetParam());
  set_work(" Minimum steel area permitted", " 1000.0", true);
  const std::string job = dir.read("veskaro.dat");
  std::vector<std::string> steps = {"menu 255", "button Envelope ALL", "button OK", "button Auto-select number of bars"};
  // The bars chosen carry the moments at the nodes they reach too (the
  // railway job's node 11, between the critical section and the midspan,
  // sags more than the critical section), so no moment at a node is left
  // over its bars and the sheet's menu comes back without a notice.
  for (const char* step : {"button Exit", "controls verdict.txt", "key return"}) steps.push_back(step);
  r = windowed(steps);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string window_job = dir.read("veskaro.dat");
  const std::string window_report = dir.read("Bending-Report.txt");
  const std::string verdict = dir.read("verdict.txt");
  dir.write("veskaro.dat", job);
  r = road({"--auto-bars", "bending"});
  ASSERT_NE(r.status, 1) << r.err;
  // The box: passing or not as the road's exit status, and the road's
  // closing line in it.
  EXPECT_NE(verdict.find(r.status == 0 ? "Design after Auto-select: all sections pass"
                                       : "Design after Auto-select: not shown to pass"),
            std::string::npos)
      << verdict;
  std::string closing = r.out.substr(0, r.out.size() - 1);
  closing = closing.substr(closing.rfind('\n') + 1 + std::string("veskaro-road: ").size());
  // The controls' record quotes a text, its quotes and backslashes escaped.
  std::string recorded;
  for (char c : closing.substr(1)) {
    if (c == '"' || c == '\\') recorded += '\\';
    recorded += c;
  }
  EXPECT_NE(verdict.find(recorded), std::string::npos) << closing << "\n" << verdict;
  EXPECT_NE(window_job, job);
  // The save date aside, the work files alike.
  EXPECT_EQ(undated_job(window_job), undated_job(dir.read("veskaro.dat")));
  EXPECT_EQ(undated_report(window_report), undated_report(dir.read("Bending-Report.txt")));
  EXPECT_NE(window_report.find(" Number of bars = 11"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(DefaultJobs, BothJobs, ::testing::Values("highway", "railway"));

// ---- the highway job ---------------------------------------------------------------------------

// The editor's OK stores the envelope in the work file, and the envelope
// then formed is the road's of that file.
TEST_F(RunWindows, EditedEnvelopeAsTheRoadFormsIt) {
  const Ran r = windowed({"menu 37", "button ULS 1.2DL+1.25FILL+1.5HEP+1.8(S1600+LLS)", "button Edit",
                          "controls editor.txt", "button [DL]- Dead Load", "button OK", "button Select", "button OK",
                          "button Save results at all nodes to file", "key return", "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string editor = dir.read("editor.txt");
  EXPECT_NE(editor.find("window \"Load envelope\""), std::string::npos) << editor;
  EXPECT_NE(editor.find("text=\"[DL]- Dead Load\" state=1"), std::string::npos) << editor;
  const std::string window = dir.read("jobs/report.csv");
  EXPECT_NE(dir.read("veskaro.dat"), dir.read("Default_Design_Data_Highway.def"));
  ASSERT_EQ(road({"--case", "15", "--envelope", "2"}).status, 0);
  EXPECT_EQ(undated_csv(window), undated_csv(dir.read("jobs/report.csv")));
  // Without dead load the envelope is not the stored one of the default
  // job.
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  ASSERT_EQ(road({"--case", "15", "--envelope", "2"}).status, 0);
  EXPECT_NE(undated_csv(window), undated_csv(dir.read("jobs/report.csv")));
}

// Every row of the editor stores its tick and factor into its own load
// case: each shown case ticked and given a factor of its number plus
// 0.125 (which the work file keeps exactly), the hidden entries (CONST,
// 14-16, 26-30) left as they were, at zero.
// Stored envelope slot 2 of a work file: its three lines of flags, then
// its three of factors (none when the file has no such slot).
std::vector<std::string> stored_slot2(const std::string& work) {
  std::istringstream in(work);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const auto head = std::find(lines.begin(), lines.end(), " Stored envelopes (x100)");
  if (head == lines.end()) return {};
  const std::size_t at = static_cast<std::size_t>(head - lines.begin()) + 1 + 7;
  if (at + 6 >= lines.size()) return {};
  return {lines.begin() + static_cast<std::ptrdiff_t>(at + 1), lines.begin() + static_cast<std::ptrdiff_t>(at + 7)};
}

TEST_F(RunWindows, EveryEditorRowStoresItsOwnCase) {
  const int shown[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23, 24, 25};
  std::vector<std::string> steps = {"menu 37", "button ULS 1.2DL+1.25FILL+1.5HEP+1.8(S1600+LLS)", "button Edit"};
  for (int k : shown) {
    // Envelope 2 ticks DL, FILL, HEP, LLS and S1600; the tab order is the
    // cases' order, tick then factor.
    if (k != 1 && k != 2 && k != 3 && k != 6 && k != 13) steps.push_back("key space");
    char factor[16];
    std::snprintf(factor, sizeof factor, "%g", k + 0.125);
    for (const std::string& step : {std::string("key Tab"), "type " + std::string(factor), std::string("key Tab")})
      steps.push_back(step);
  }
  for (const char* step : {"button OK", "button Cancel"}) steps.push_back(step);
  const Ran r = windowed(steps);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> slot = stored_slot2(dir.read("veskaro.dat"));
  ASSERT_EQ(slot.size(), 6u);
  std::istringstream flags(slot[0] + slot[1] + slot[2]);
  std::istringstream factors(slot[3] + " " + slot[4] + " " + slot[5]);
  for (int k = 1; k <= 30; ++k) {
    const bool row = std::find(std::begin(shown), std::end(shown), k) != std::end(shown);
    int flag = -1;
    double value = -1;
    ASSERT_TRUE(flags >> flag) << k;
    ASSERT_TRUE(factors >> value) << k;
    EXPECT_EQ(flag, row ? 1 : 0) << "case " << k;
    EXPECT_DOUBLE_EQ(value, row ? k + 0.125 : 0.0) << "case " << k;
  }
}

// A factor refused in the editor: after its box the editor is back with
// that factor focused, so the correction typed lands there and the factors
// typed before it stay (it came back with the first tick focused: the
// correction went nowhere and the bad factor was refused again).  Two
// refused: the first takes the focus.  The bounds: 0 and 999.999 kept as
// typed, 1000 refused.
TEST_F(RunWindows, ARefusedEditorFactorIsCorrectedWhereItStands) {
  struct Case {
    const char* what;
    std::vector<std::string> typed;
    double dl, fill;
  };
  const Case cases[] = {
      {"FILL refused",
       {"key Tab", "type 1.3", "key Tab", "key Tab", "type 1,35", "button OK", "button OK", "type 1.35"},
       1.3, 1.35},
      {"both refused",
       {"key Tab", "type x", "key Tab", "key Tab", "type 2000", "button OK", "button OK", "button OK", "type 0",
        "key Tab", "key Tab", "type 999.999"},
       0.0, 999.999},
      {"FILL at 1000",
       {"key Tab", "type 1.2", "key Tab", "key Tab", "type 1000", "button OK", "button OK", "type 999.999"},
       1.2, 999.999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::vector<std::string> steps = {"menu 37", "button ULS 1.2DL+1.25FILL+1.5HEP+1.8(S1600+LLS)", "button Edit"};
    steps.insert(steps.end(), c.typed.begin(), c.typed.end());
    for (const char* step : {"button OK", "button Cancel"}) steps.push_back(step);
    const Ran r = windowed(steps);
    // Each case said, also when one run stops.
    if (r.status != 0) {
      ADD_FAILURE() << r.err;
      continue;
    }
    const std::vector<std::string> slot = stored_slot2(dir.read("veskaro.dat"));
    ASSERT_EQ(slot.size(), 6u);
    std::istringstream factors(slot[3] + " " + slot[4] + " " + slot[5]);
    double dl = -1, fill = -1;
    ASSERT_TRUE(factors >> dl >> fill);
    EXPECT_DOUBLE_EQ(dl, c.dl);
    EXPECT_DOUBLE_EQ(fill, c.fill);
  }
}

// The construction stage's panel likewise: a factor refused, then its
// correction typed at once lands in it (the panel came back with the first
// tick focused, the correction went nowhere and "1,7" stood).
TEST_F(RunWindows, ARefusedStageFactorIsCorrectedWhereItStands) {
  set_work(" \"  No. of constrn fill layers \", ", "2");
  set_work(" \"Construction layer thickness (m)\", ", "1.0");
  const Ran r = windowed({"menu 30", "button Construction layer 2 (  0.5m)", "key Tab", "type 1.3", "key Tab",
                          "key Tab", "type 1,7", "button OK", "button OK", "type 1.75", "controls stage.txt",
                          "key escape"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> edits;
  std::istringstream in(dir.read("stage.txt"));
  for (std::string l; std::getline(in, l);)
    if (l.find("class=edit") != std::string::npos) edits.push_back(l.substr(l.find("text=")));
  ASSERT_GE(edits.size(), 2u) << dir.read("stage.txt");
  EXPECT_EQ(edits[0].rfind("text=\"1.3\"", 0), 0u) << edits[0];
  EXPECT_EQ(edits[1].rfind("text=\"1.75\"", 0), 0u) << edits[1];
}

// A construction stage with its panel accepted, and an AS1597 pressure
// profile, as the road's --stage and --pressure give them.
TEST_F(RunWindows, ConstructionStageAndPressureProfileAsTheRoad) {
  set_work(" \"  No. of constrn fill layers \", ", "2");
  set_work(" \"Construction layer thickness (m)\", ", "1.0");
  Ran r = windowed({"menu 30", "button Construction layer 2 (  0.5m)", "controls stage.txt", "button OK", "button OK",
                    "button Save results at all nodes to file", "key return", "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string stage = dir.read("stage.txt");
  EXPECT_NE(stage.find("text=\"W80 Vehicle (Inc. Impact)\" state=1"), std::string::npos) << stage;
  std::string window = dir.read("jobs/report.csv");
  EXPECT_NE(window.find("\"Construction layer 2 (  0.5m)"), std::string::npos);
  ASSERT_EQ(road({"--case", "8", "--stage", "2"}).status, 0);
  EXPECT_EQ(undated_csv(window), undated_csv(dir.read("jobs/report.csv")));

  fs::remove(dir.path() / "jobs" / "report.csv");  // no question of replacing it
  r = windowed({"menu 36", "button W80 - (fill =   1.0m)", "button OK", "button Save results at all nodes to file",
                "key return", "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  window = dir.read("jobs/report.csv");
  ASSERT_EQ(road({"--case", "14", "--pressure", "10"}).status, 0);
  EXPECT_EQ(undated_csv(window), undated_csv(dir.read("jobs/report.csv")));
}

// A report page of an envelope saved at the design sections; Reports comes
// back to its envelope dialog after each answer.
TEST_F(RunWindows, ReportPageOfAnEnvelopeSavedAtTheSections) {
  const Ran r = windowed({"menu 152", "button Select", "controls menu.txt",
                          "button Save results at section nodes to file", "key return", "button OK",
                          "controls again.txt", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("menu.txt").rfind("window \"Select an option for this report\"", 0), 0u);
  EXPECT_EQ(dir.read("again.txt").rfind("window \"Select an envelope to include in the report\"", 0), 0u);
  const std::string csv = dir.read("jobs/report.csv");
  EXPECT_NE(csv.find("\"Ultimate envelope [ 1]"), std::string::npos);
  EXPECT_TRUE(drew("Load envelope [ 1]"));
}

// The check list's Help opens the help page in the browser the system file
// names.
TEST_F(RunWindows, CheckListHelpOpensItsPage) {
  dir.write("browser.sh", "#!/bin/sh\necho \"$@\" > opened.txt\n");
  fs::permissions(dir.path() / "browser.sh", fs::perms::owner_all);
  std::string sys = dir.read("VESKARO.SYS");
  sys.replace(sys.find("/usr/bin/xdg-open"), 17, (dir.path() / "browser.sh").string());
  dir.write("VESKARO.SYS", sys);
  const Ran r = windowed({"menu 37", "button Envelope ALL", "button Help", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() / "helpfiles" / "Veskaro-Help-3-4-Envelope-Sets.htm"));
  // The browser runs on its own: it is given a few seconds to say so.
  for (int k = 0; k < 100 && !fs::exists(dir.path() / "opened.txt"); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(dir.read("opened.txt").find("helpfiles/Veskaro-Help-3-4-Envelope-Sets.htm"), std::string::npos);
}

TEST_F(RunWindows, FatigueParametersRecalculatedAndKept) {
  const Ran r = windowed({"menu 167", "controls before.txt", "button 0.5 [Rural roads]", "button Recalculate",
                          "controls after.txt", "button OK"});
  ASSERT_EQ(r.status, 0) << r.err;
  // 500 A160 a day: 500 x 40000 x 1.0, then x 0.5.
  EXPECT_NE(dir.read("before.txt").find("Number of stress cycles - A160 =  0.20000E+08"), std::string::npos);
  EXPECT_NE(dir.read("after.txt").find("Number of stress cycles - A160 =  0.10000E+08"), std::string::npos);
  const std::string job = dir.read("veskaro.dat");
  EXPECT_NE(job.find(" Fatigue variables - highway\n 500 5000 3\n"), std::string::npos);
}

// Design-all's wait texts, its reports panel, a viewer printed from its
// Print button, and Print all: the pages and their heads read from the PDF.
TEST_F(RunWindows, DesignReportsViewedAndPrinted) {
  // The default job's notice first (its top slab's fillet end, node 9,
  // takes more than the range of steel stress in fatigue), then the
  // verdict's box.
  Ran r = windowed({"menu 267", "button OK", "button OK", "button Bending Report", "controls viewer.txt", "button Print", "button OK",
                    "button OK", "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* text : {"Processing design report", "Processing shear report", "Processing crack width report",
                           "Processing reo stress report", "Processing fatigue (steel) report",
                           "Processing fatigue (shear) report", "Processing crack control report"})
    EXPECT_TRUE(drew(text)) << text;
  // The viewer's caption whole: a title is not cut to the panel's
  // 45-character rows.
  EXPECT_NE(dir.read("viewer.txt").find("window \"Bending Design Report:  Click OK after viewing\""),
            std::string::npos);
  std::vector<std::pair<std::string, int>> heads = page_heads(pdf("Bending-Report"));
  ASSERT_FALSE(heads.empty());
  for (std::size_t p = 0; p < heads.size(); ++p) {
    EXPECT_EQ(heads[p].first, "BENDING REPORT");
    EXPECT_EQ(heads[p].second, static_cast<int>(p) + 1);
  }
  // 42 lines on the first page, 44 on the others.  A line goes on below
  // where the page is too narrow for it: A4 less 5 mm either side is 200
  // mm, 566.9 points, 94 characters of the 10-point fixed-pitch font (6
  // points each), and the lines under the first start two blanks in.
  std::istringstream report(dir.read("Bending-Report.txt"));
  int lines = 0;
  for (std::string line; std::getline(report, line);) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    ++lines;
    for (std::size_t width = 94; line.size() > width; width = 92) {
      const std::size_t cut = line.rfind(' ', width);
      line = line.substr(line.find_first_not_of(' ', cut));
      ++lines;
    }
  }
  ASSERT_GT(lines, 42);
  EXPECT_EQ(static_cast<int>(heads.size()), 1 + (lines - 42 + 43) / 44);
  // The report's closing lines whole on paper, each beyond the page's
  // width.
  const std::string printed = pdf("Bending-Report");
  EXPECT_NE(printed.find("is covered by the"), std::string::npos) << printed;

  r = windowed({"menu 267", "button OK", "button OK", "button Print all", "button OK", "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string all = pdf("Design reports");
  heads = page_heads(all);
  // The run's verdict first, then every report heads its pages, in the
  // order of the steps, the pages numbered on.
  ASSERT_FALSE(heads.empty());
  EXPECT_EQ(heads[0].first, "DESIGN VERDICT");
  const std::vector<std::string> order = {"DESIGN VERDICT", "BENDING REPORT", "SHEAR REPORT", "CRACK WIDTH REPORT",
                                          "REINFORCEMENT STRESS", "FATIGUE REPORT", "FATIGUE REPORT- ULTIMATE",
                                          "CRACK CONTROL REPORT"};
  std::size_t at = 0;
  for (std::size_t p = 0; p < heads.size(); ++p) {
    EXPECT_EQ(heads[p].second, static_cast<int>(p) + 1);
    while (at < order.size() && heads[p].first != order[at]) ++at;
    EXPECT_LT(at, order.size()) << heads[p].first;
  }
  EXPECT_EQ(at, order.size() - 1);
  std::size_t stars = 0;
  for (std::size_t k = all.find(std::string(80, '*')); k != std::string::npos; k = all.find(std::string(80, '*'), k + 1))
    ++stars;
  EXPECT_EQ(stars, 7u);
}

TEST_F(RunWindows, DetailedResultsAndEnvelopeDescriptionsPrinted) {
  const Ran r = windowed({"menu 163", "controls viewer.txt", "button OK", "menu 165", "button OK", "button OK"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("viewer.txt").find("window \"Output Viewer\""), std::string::npos);
  EXPECT_NE(dir.read("viewer.txt").find("text=\"Click <OK> after reviewing the results\""), std::string::npos);
  // The listing's lines on the screen.
  EXPECT_TRUE(drew(" ---00:00:00  --- ZELK INITIATED"));
  const std::string text = pdf("envelope-descriptions");
  EXPECT_EQ(page_heads(text).at(0), std::make_pair(std::string("ENVELOPE DESCRIPTION DATA"), 1));
  EXPECT_NE(text.find("Basic ultimate load combinations"), std::string::npos);
}

// The graph and an envelope printed on landscape pages inside the frame,
// with the envelope's combination.
TEST_F(RunWindows, GraphsPrintedOnALandscapePage) {
  const Ran r = windowed({"menu 37", "button Select", "button OK", "button Print current diagram", "button OK",
                          "controls colour.txt", "button OK", "button Exit"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("colour.txt").find("window \"Select print colour\""), std::string::npos);
  const std::string text = pdf("Printing results");
  EXPECT_NE(text.find("Load envelope [ 1]"), std::string::npos) << text;
  EXPECT_NE(text.find("1.2* DL"), std::string::npos) << text;
  // A4 turned: 297 mm across, 210 mm down.
  EXPECT_NE(dir.read("Printing results.pdf").find("MediaBox [ 0 0 841.889764 595.275591 ]"), std::string::npos);
}

// A printed page's words as `pdftotext -bbox` reads them: their text and
// box in points, with the page (1-based) and its size.
struct Word {
  int page = 0;
  double page_width = 0, page_height = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string text;
};
// The number of `name="..."` in the tag at `l`, or nothing.
std::optional<double> attribute(const std::string& l, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = l.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + key.size(), to = l.find('"', from);
  if (to == std::string::npos || to == from || l.find_first_not_of("0123456789.", from) != to) return std::nullopt;
  return std::stod(l.substr(from, to - from));
}
std::vector<Word> pdf_words(const fs::path& pdf) {
  std::vector<Word> words;
  const std::string bbox = pdf_text(pdf, "-bbox");
  std::istringstream in(bbox);
  Word at;
  for (std::string l; std::getline(in, l);) {
    if (l.find("<page ") != std::string::npos) {
      const std::optional<double> width = attribute(l, "width"), height = attribute(l, "height");
      if (!width || !height) continue;
      ++at.page;
      at.page_width = *width;
      at.page_height = *height;
    } else if (const std::size_t tag = l.find("<word "); tag != std::string::npos) {
      const std::optional<double> x0 = attribute(l, "xMin"), y0 = attribute(l, "yMin"), x1 = attribute(l, "xMax"),
                                  y1 = attribute(l, "yMax");
      const std::size_t text = l.find('>', tag), end = l.find("</word>", tag);
      if (!x0 || !y0 || !x1 || !y1 || text == std::string::npos || end == std::string::npos || end < text) continue;
      Word w = at;
      w.x0 = *x0;
      w.y0 = *y0;
      w.x1 = *x1;
      w.y1 = *y1;
      w.text = l.substr(text + 1, end - text - 1);
      words.push_back(w);
    }
  }
  return words;
}

// The printer's margin in points: 59 of its dots at 300 to the inch,
// just under 5 mm.
constexpr double kMarginPoints = 59 * 72.0 / 300;

// A report printed from its viewer: the job and its file named after the
// report, its text readable (at least 8 points high, as the 10-point
// fixed-pitch font first offered is) and inside the margins, each page
// headed by the report's title.
TEST_F(RunWindows, APrintedReportIsReadableInsideTheMargins) {
  const Ran r = windowed({"menu 267", "button OK", "button OK", "button Bending Report", "button Print", "button OK",
                          "button OK", "button OK", "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Word> words = pdf_words(dir.path() / "Bending-Report.pdf");
  ASSERT_GT(words.size(), 100u);
  int heads = 0, pages = 0;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const Word& w = words[k];
    pages = std::max(pages, w.page);
    EXPECT_GE(w.y1 - w.y0, 8.0) << w.text << " on page " << w.page;
    EXPECT_GE(w.x0, kMarginPoints - 0.01) << w.text;
    EXPECT_GE(w.y0, kMarginPoints - 0.01) << w.text;
    EXPECT_LE(w.x1, w.page_width - kMarginPoints + 0.01) << w.text;
    EXPECT_LE(w.y1, w.page_height - kMarginPoints + 0.01) << w.text;
    if (w.text == "BENDING" && k + 1 < words.size() && words[k + 1].text == "REPORT") ++heads;
  }
  EXPECT_GT(pages, 1);
  EXPECT_EQ(heads, pages);
}

// The first page of a PDF drawn in grey at 72 dots to the inch (poppler's
// pdftoppm, beside pdftotext): a row of pixels each, 0 black to 255 white.
std::vector<std::vector<int>> pdf_grey_rows(const fs::path& pdf) {
  std::vector<std::vector<int>> rows;
  const std::string tool = pdftotext_tool();
  if (tool.empty()) return rows;
  const fs::path out = pdf.parent_path() / "page";
  const Ran r = run_process({(fs::path(tool).parent_path() / "pdftoppm").string(), "-gray", "-r", "72", "-f", "1", "-l",
                             "1", "-singlefile", pdf.string(), out.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream in(slurp(out.string() + ".pgm"));
  std::string magic;
  int width = 0, height = 0, top = 0;
  in >> magic >> width >> height >> top;
  in.get();
  if (magic != "P5" || top != 255) return rows;
  for (int y = 0; y < height; ++y) {
    std::vector<int>& row = rows.emplace_back();
    for (int x = 0; x < width; ++x) row.push_back(in.get());
  }
  return rows;
}

// A printed diagram's head: every line inside the page, none drawn over
// another (the file's line and the summary below it apart), the time at
// its right inside the frame, and the frame's top edge drawn whole over
// the head's first line.
TEST_F(RunWindows, APrintedDiagramKeepsItsHeadLinesApartOnThePage) {
  const Ran r = windowed({"menu 37", "button Select", "button OK", "button Print current diagram", "button OK",
                          "button OK", "button Exit"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Word> words = pdf_words(dir.path() / "Printing results.pdf");
  std::vector<const Word*> head;
  for (const Word& w : words)
    if (w.y0 < 100) head.push_back(&w);
  for (const char* text : {"Project", "Comment", "File", "Designer", "Ultimate", "Horizontal"})
    EXPECT_TRUE(std::any_of(head.begin(), head.end(), [&](const Word* w) { return w->text == text; })) << text;
  for (const Word* a : head) {
    EXPECT_GE(a->x0, 0.0) << a->text;
    EXPECT_GE(a->y0, 0.0) << a->text;
    EXPECT_LE(a->x1, a->page_width) << a->text;
    EXPECT_LE(a->y1, a->page_height) << a->text;
    for (const Word* b : head)
      if (a < b && a->x0 < b->x1 && b->x0 < a->x1 && a->y0 < b->y1 && b->y0 < a->y1)
        ADD_FAILURE() << "\"" << a->text << "\" and \"" << b->text << "\" drawn over each other";
  }
  // The time whole ("hh:mm:ss") and inside the frame, which stands at the
  // printable area's right edge.
  const auto is_time = [](const std::string& t) {
    if (t.size() != 8 || t[2] != ':' || t[5] != ':') return false;
    for (std::size_t k : {0u, 1u, 3u, 4u, 6u, 7u})
      if (t[k] < '0' || t[k] > '9') return false;
    return true;
  };
  const auto clock = std::find_if(head.begin(), head.end(), [&](const Word* w) { return is_time(w->text); });
  ASSERT_NE(clock, head.end());
  EXPECT_LT((*clock)->x1, (*clock)->page_width - kMarginPoints) << (*clock)->text;
  // The frame's top edge: the first row with a dark pixel is dark across
  // the printable width (no text background drawn over it).
  const std::vector<std::vector<int>> rows = pdf_grey_rows(dir.path() / "Printing results.pdf");
  ASSERT_FALSE(rows.empty());
  for (const std::vector<int>& row : rows) {
    const auto dark = std::count_if(row.begin(), row.end(), [](int v) { return v < 128; });
    if (dark == 0) continue;
    const double printable = static_cast<double>(row.size()) - 2 * kMarginPoints;
    EXPECT_GT(static_cast<double>(dark), 0.98 * printable) << dark << " dark pixels of " << row.size();
    break;
  }
}

// File > Print all data on screen, printed: no word of the sheet drawn over
// another (the save date stood half a line under the run date, over it
// and the designer; the critical nodes' note ran over the end of the
// design sections' one).
TEST_F(RunWindows, PrintAllDataDrawsNoWordOverAnother) {
  const Ran r = windowed({"menu 18", "key return", "key return"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Word> words = pdf_words(dir.path() / "Printing input.pdf");
  ASSERT_GT(words.size(), 100u);
  for (const char* text : {"Save", "critical", "sections", "Designer", "Run"})
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.text == text; })) << text;
  for (std::size_t i = 0; i < words.size(); ++i)
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const Word &a = words[i], &b = words[j];
      if (a.page == b.page && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
        ADD_FAILURE() << "\"" << a.text << "\" and \"" << b.text << "\" drawn over each other";
    }
}

// The refusals before any run: the boxes, and nothing analysed.
TEST_F(RunWindows, CasesTheJobWasNotAnalysedForAreRefused) {
  Ran r = windowed({"menu 25", "controls box1.txt", "button OK", "menu 30", "controls box2.txt", "button OK"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("box1.txt"),
            "window \"Invalid selection\"\ntext \"Design standard not set to Australian Code\"\nbutton id=1 text=\"OK\"\n");
  EXPECT_EQ(dir.read("box2.txt"),
            "window \"Invalid selection\"\ntext \"Model not analysed for construction loading\"\nbutton id=1 text=\"OK\"\n");
  set_work(" \"  Design standard  (1=AUSTROADS  2=SAA)   \", ", "1");
  r = windowed({"menu 36", "controls box3.txt", "button OK"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("box3.txt"),
            "window \"Invalid selection\"\ntext \"Design standard not set to AS1597\"\nbutton id=1 text=\"OK\"\n");
  EXPECT_FALSE(fs::exists(dir.path() / "VESKTEMP.OUT"));
}

// ---- the three faults mended -----------------------------------------------------------------------

// Closing the shear options after moving a radio button is Cancel: the
// command ends and the job keeps its code.
TEST_F(RunWindows, ClosingTheShearOptionsLeavesTheJob) {
  const std::string job = dir.read("veskaro.dat");
  const Ran r = windowed({"menu 256", "button AASHTO LRFD (12.10.4.2.5)", "close"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(undated_job(dir.read("veskaro.dat")), undated_job(job));
  EXPECT_FALSE(fs::exists(dir.path() / "Shear-Report.txt"));
}

// The editor and the construction panel closed: each is left as CANCEL
// leaves it, shown once.
TEST_F(RunWindows, ClosingTheEditorOrTheConstructionPanelIsCancel) {
  set_work(" \"  No. of constrn fill layers \", ", "2");
  set_work(" \"Construction layer thickness (m)\", ", "1.0");
  const std::string job = dir.read("veskaro.dat");
  const Ran r = windowed({"menu 37", "button Edit", "key escape", "controls after_editor.txt", "button Cancel",
                          "menu 30", "button Construction layer 2 (  0.5m)", "controls stage.txt", "close"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("after_editor.txt").rfind("window \"Select an envelope to include in the results\"", 0), 0u);
  EXPECT_EQ(dir.read("stage.txt").rfind("window \"Load envelopes for construction layer 2\"", 0), 0u);
  EXPECT_EQ(undated_job(dir.read("veskaro.dat")), undated_job(job));
}

// A check that ends early leaves the report of an earlier run: the panel
// says so in place of showing it, and Print all prints that line.
TEST_F(RunWindows, ReportsNotWrittenByTheRunAreNotOffered) {
  set_work(" Fatigue variables - highway", " 20000000 5000 1", true);
  dir.write("Fatigue-Report.txt", "Fatigue report of another job\n");
  const Ran r = windowed({"menu 267", "button OK", "button OK", "button OK", "button Fatigue Report - steel/concrete stress",
                          "controls info.txt", "button OK", "button Print all", "button OK", "button OK",
                          "button Cancel"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("info.txt"), "window \"Fatigue report\"\ntext \"Fatigue-Report.txt was not written by this "
                                  "design run\"\nbutton id=1 text=\"OK\"\n");
  const std::string text = pdf("Design reports");
  EXPECT_NE(text.find("Fatigue-Report.txt was not written by this design run"), std::string::npos);
  EXPECT_NE(text.find("Fatigue-Report-Shear.txt was not written by this design run"), std::string::npos);
  EXPECT_EQ(text.find("another job"), std::string::npos);
  EXPECT_EQ(dir.read("Fatigue-Report.txt"), "Fatigue report of another job\n");
}

// No check reports (every envelope set cleared, and a basic stress range
// outside its range ends both fatigue checks): Print all's one page is the
// verdict's, the seven lines saying which reports were not written under
// it, no page headed by a report it does not hold.
TEST_F(RunWindows, PrintAllWithNoReportWrittenIsTheVerdictsPage) {
  const auto none = [](int n) {
    std::string flags;
    for (int k = 0; k < n; ++k) flags += "0,";
    return flags;
  };
  set_work(" Envelope set for bending&shear design", none(70), true);
  for (const char* set : {" Envelope set for crack width design", " Envelope set for resostress design",
                          " Envelope set for fatigue design", " Envelope set for crack control design"})
    set_work(set, none(30), true);
  set_work(" User route factor and stress base", " 0.5 5000.0", true);
  // Four checks without envelopes, the stress range twice, crack control,
  // then the verdict.
  std::vector<std::string> steps{"menu 267"};
  steps.insert(steps.end(), 7, "button OK");
  for (const char* s : {"controls verdict.txt", "button OK", "button Print all", "button OK", "button OK",
                        "button Cancel"})
    steps.push_back(s);
  const Ran r = windowed(steps);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("verdict.txt").rfind("window \"Design checks: not shown to pass\"", 0), 0u);
  const std::string text = pdf("Design reports");
  EXPECT_EQ(page_heads(text), (std::vector<std::pair<std::string, int>>{{"DESIGN VERDICT", 1}})) << text;
  for (const char* file : {"Bending-Report.txt", "Shear-Report.txt", "Crack-Width-Report.txt", "Reo-Stress-Report.txt",
                           "Fatigue-Report.txt", "Fatigue-Report-Shear.txt", "Crack-Control-Report.txt"})
    EXPECT_NE(text.find(std::string(file) + " was not written by this design run"), std::string::npos) << file;
}

}  // namespace
}  // namespace vk::test
