// The command-line tools as a new user meets them: zelk on a deck in a
// directory of its own, veskaro-road on a laid-out job, edited, damaged or
// run twice at once.  Each case runs the built commands as processes.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.hpp"
#include "platform/host.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::finish_process;
using vk::test::Ran;
using vk::test::run_process;
using vk::test::slurp;
using vk::test::start_process;

void put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

Ran run(const std::vector<std::string>& argv, const fs::path& cwd) { return run_process(argv, cwd); }

Ran zelk(const fs::path& dir) { return run({VK_ZELK_BIN}, dir); }
Ran road(const std::vector<std::string>& args, const fs::path& cwd) {
  std::vector<std::string> argv{VK_ROAD_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv, cwd);
}

// A two-member frame: a vertical member from (0,0) to (0,1) and a
// horizontal one to (1,1), pinned at both ends, with the given loadings.
std::string frame_deck(int loadings, const std::string& loads) {
  return " HEADING - ZERO LOADS\n"
         " TYPE PLANE FRAME\n"
         " UNITS FORCE KN LENGTH M\n"
         " NUMBER OF NODES      3\n"
         " NUMBER OF MEMBERS      2\n"
         " PRINTER PAGE EJECT SUPPRESSED\n"
         " PRINTER PLOT SUPPRESSED\n"
         " NUMBER OF LOADINGS " +
         std::to_string(loadings) + " TOTAL CASES " + std::to_string(loadings) +
         "\n"
         " NODE COORDINATES\n"
         "   1  0.0000  0.0000\n"
         "   2  0.0000  1.0000\n"
         "   3  1.0000  1.0000\n"
         " SUPPORTS\n"
         "    1 XS YS\n"
         "    3 XS YS\n"
         " MEMBER INCIDENCE\n"
         "    1   1   2 PRISMATIC AX  0.200E+00 IZ  0.100E-02 E 30E6\n"
         "    2   2   3 PRISMATIC AX  0.200E+00 IZ  0.100E-02\n" +
         loads + " SOLVE\n FINISH\n";
}

// The loadings with zero loads in them, and the same loadings without them.
// A projected load on the vertical member (a projection of no length) and
// a load over no length are zero loads too.
const char* const kZeroLoads =
    " LOADING 1 A\n MEMBER LOADS GLOBAL\n    1 FORCE Y TRAPE 0 0 0 0.5\n"
    " LOADING 2 B\n MEMBER LOADS GLOBAL\n    2 FORCE Y TRAPE 0 0 0 0.5\n"
    " LOADING 3 C\n MEMBER LOADS GLOBAL\n    1 TO 2 FORCE Y BODYFORCE 0.0\n"
    " LOADING 4 D\n MEMBER LOADS GLOBAL\n    1 TO 2 FORCE Y BODYFORCE -25\n    1 FORCE Y TRAPE 0 0 0 0.5\n"
    " LOADING 5 E\n MEMBER LOADS GLOBAL PROJECTED\n    1 TO 2 FORCE Y UNIFORM -10 0.0 1.0\n"
    " LOADING 6 F\n MEMBER LOADS\n    1 FORCE Y TRAPE -5 -10 1.0\n    2 FORCE X UNIFORM 4\n";
const char* const kWithoutThem =
    " LOADING 1 A\n"
    " LOADING 2 B\n"
    " LOADING 3 C\n"
    " LOADING 4 D\n MEMBER LOADS GLOBAL\n    1 TO 2 FORCE Y BODYFORCE -25\n"
    " LOADING 5 E\n MEMBER LOADS GLOBAL PROJECTED\n    2 FORCE Y UNIFORM -10 0.0 1.0\n"
    " LOADING 6 F\n MEMBER LOADS\n    2 FORCE X UNIFORM 4\n";

// The result tables of a listing: every line after the input echo, without
// the echo of each loading's loads, the times and blank lines.
std::vector<std::string> result_lines(const std::string& listing) {
  std::vector<std::string> out;
  std::istringstream in(listing);
  std::string line;
  bool results = false;
  bool echo = false;  // the echo of a loading's loads
  while (std::getline(in, line)) {
    if (line.find("ERROR(S)/") != std::string::npos) results = true;
    if (line.rfind("   LOADING ", 0) == 0) echo = false;
    if (line.find("MEMBER LOADS  (") != std::string::npos) echo = true;
    if (!results || echo || line.find_first_not_of(' ') == std::string::npos ||
        line.find("---") != std::string::npos || line.find("TIME") != std::string::npos)
      continue;
    out.push_back(line);
  }
  return out;
}

fs::path zero_load_dir(const vk::test::TempDir& tmp, const std::string& name, const std::string& deck) {
  const fs::path d = tmp.path() / name;
  put(d / "VESKTEMP.ZEL", deck);
  put(d / "PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\n");
  return d;
}

TEST(ZeroLoads, SolveLikeTheDeckWithoutThemAndPrintOnlyNumbers) {
  vk::test::TempDir tmp;
  const fs::path with = zero_load_dir(tmp, "with", frame_deck(6, kZeroLoads));
  const fs::path without = zero_load_dir(tmp, "without", frame_deck(6, kWithoutThem));
  const Ran a = zelk(with);
  const Ran b = zelk(without);
  ASSERT_EQ(a.status, 0) << a.out << a.err;
  ASSERT_EQ(b.status, 0) << b.out << b.err;
  // No system file here: a run that finds its files says nothing of it.
  EXPECT_EQ(a.err.find("ERROR"), std::string::npos) << a.err;
  const std::vector<std::string> got = result_lines(slurp(with / "VESKTEMP.OUT"));
  const std::vector<std::string> want = result_lines(slurp(without / "VESKTEMP.OUT"));
  ASSERT_GT(want.size(), 60u);
  EXPECT_EQ(got, want);
  int numbers = 0;
  for (const std::string& l : got) {
    if (l.find("ERROR(S)/") != std::string::npos) continue;
    EXPECT_EQ(l.find('*'), std::string::npos) << l;
    std::istringstream words(l);
    std::string w;
    while (words >> w) {
      char* end = nullptr;
      const double v = std::strtod(w.c_str(), &end);
      if (end == w.c_str() || *end != '\0') continue;
      EXPECT_TRUE(std::isfinite(v)) << l;
      ++numbers;
    }
  }
  EXPECT_GT(numbers, 100);
}

// The work file's value after a label, replaced.
void set_job_value(const fs::path& work, const std::string& label, const std::string& value) {
  std::istringstream in(slurp(work));
  std::string out, line;
  bool found = false;
  while (std::getline(in, line)) {
    if (!found && line.find(label) != std::string::npos) {
      line = line.substr(0, line.rfind(',') + 1) + " " + value;
      found = true;
    }
    out += line + "\n";
  }
  ASSERT_TRUE(found) << label;
  put(work, out);
}

class LaidOut : public ::testing::Test {
 protected:
  LaidOut() {
    const Ran r = road({"--setup", dir.string(), "highway"}, tmp.path());
    EXPECT_EQ(r.status, 0) << r.err;
  }
  fs::path work() const { return dir / "veskaro.dat"; }
  fs::path csv() const { return dir / "jobs" / "report.csv"; }
  Ran run_road(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> args{"job"};
    args.insert(args.end(), extra.begin(), extra.end());
    return road(args, tmp.path());
  }

  vk::test::TempDir tmp;
  fs::path dir = tmp.path() / "job";
};

TEST_F(LaidOut, AJobWithoutConcreteWeightIsAnalysedToFiniteNumbers) {
  set_job_value(work(), "Density of concrete", "0.0");
  const Ran r = run_road();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string report = slurp(csv());
  ASSERT_FALSE(report.empty());
  for (const char* bad : {"nan", "NaN", "inf", "*"}) EXPECT_EQ(report.find(bad), std::string::npos) << bad;
}

TEST_F(LaidOut, SetupRefusesADirectoryHoldingAJobUnlessAskedToReplaceIt) {
  put(work(), "an edited job\n");
  put(dir / "PARAMS", "INPUT = MINE.ZEL\nOUTPUT = MINE.OUT\n");
  const Ran refused = road({"--setup", dir.string(), "railway"}, tmp.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(work().string()), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("--replace"), std::string::npos) << refused.err;
  EXPECT_EQ(slurp(work()), "an edited job\n");
  EXPECT_EQ(slurp(dir / "PARAMS"), "INPUT = MINE.ZEL\nOUTPUT = MINE.OUT\n");

  const Ran replaced = road({"--setup", dir.string(), "railway", "--replace"}, tmp.path());
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(slurp(work()), slurp(fs::path(VK_SOURCE_DIR) / "data" / "Default_Design_Data_Railway.def"));
}

// A folder that holds no job but files of the user's own under names the
// layout uses (a README.md of notes, a PARAMS of their own) is not laid
// out over them unasked: they were replaced, and the command said only
// "laid out".  A file the layout would write as it stands is no obstacle.
TEST_F(LaidOut, SetupLeavesAFolderOfTheUsersOwnFilesUnlessAskedToReplaceThem) {
  const fs::path own = tmp.path() / "own";
  fs::create_directories(own / "jobs");
  put(own / "jobs" / "notes.txt", "kept\n");
  fs::copy_file(dir / "PARAMS", own / "PARAMS");  // as the layout writes it
  put(own / "README.md", "my notes\n");
  const Ran refused = road({"--setup", own.string()}, tmp.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("it already holds " + (own / "README.md").string() +
                             ", which the installation's file of that name would replace; nothing was changed"),
            std::string::npos)
      << refused.err;
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(own)) left.push_back(fs::relative(e.path(), own).string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"PARAMS", "README.md", "jobs", "jobs/notes.txt"}));
  EXPECT_EQ(slurp(own / "README.md"), "my notes\n");
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(tmp.path())) beside.push_back(e.path().filename().string());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"job", "own"}));

  put(own / "README.md", slurp(dir / "README.md"));
  const Ran laid = road({"--setup", own.string()}, tmp.path());
  EXPECT_EQ(laid.status, 0) << laid.err;
  EXPECT_EQ(slurp(own / "jobs" / "notes.txt"), "kept\n");
  EXPECT_TRUE(fs::exists(own / "veskaro.dat"));
}

// On a full disk (no file may grow past 4 kB, for this process and the
// command it starts) a set-up fails naming why and leaves nothing half
// laid out: a new directory is not made, an existing one is left exactly
// as it was, and nothing is left beside it.
TEST_F(LaidOut, SetupOnAFullDiskLeavesNothingHalfLaidOut) {
  put(work(), "an edited job\n");
  const auto listing = [](const fs::path& d) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(d)) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing(tmp.path());
  const fs::path fresh = tmp.path() / "fresh";
  Ran made, replaced;
  {
    const vk::test::FileSizeLimit full(4096);
    made = road({"--setup", fresh.string(), "highway"}, tmp.path());
    replaced = road({"--setup", dir.string(), "railway", "--replace"}, tmp.path());
  }
  EXPECT_EQ(made.status, 1) << made.out << made.err;
  EXPECT_NE(made.err.find(fresh.string() + " was not laid out: "), std::string::npos) << made.err;
  EXPECT_EQ(replaced.status, 1) << replaced.out << replaced.err;
  EXPECT_NE(replaced.err.find(dir.string() + " was not laid out: "), std::string::npos) << replaced.err;
  EXPECT_EQ(listing(tmp.path()), before);
  EXPECT_EQ(slurp(work()), "an edited job\n");
}

// A headless run is dated as the main screen dates a command: today's
// date ("15 Dec   26") in the header of every report file, the summary
// report and the envelope descriptions.
TEST_F(LaidOut, AHeadlessRunDatesItsReports) {
  const auto today = [] {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char b[16];
    std::snprintf(b, sizeof b, "%02d %s   %02d", tm.tm_mday, months[tm.tm_mon], tm.tm_year % 100);
    return std::string(b);
  };
  const std::string before = today();
  const Ran r = run_road({"--report"});
  const Ran d = run_road({"--envelope-descriptions"});
  const std::string after = today();
  // Every step done (3: some section of the default job fails a check).
  ASSERT_TRUE(r.status == 0 || r.status == 3) << r.out << r.err;
  ASSERT_EQ(d.status, 0) << d.out << d.err;
  const auto dated = [&](const std::string& text, const std::string& label) {
    return text.find(label + before) != std::string::npos || text.find(label + after) != std::string::npos;
  };
  EXPECT_TRUE(dated(slurp(dir / "Bending-Report.txt"), "Run Date : "));
  EXPECT_TRUE(dated(slurp(dir / "Crack-Control-Report.txt"), "Run Date : "));
  EXPECT_TRUE(dated(slurp(dir / "Summary Output Report.htm"), "<th>Run date</th><td>"));
  EXPECT_TRUE(dated(slurp(dir / "envelope-descriptions.txt"), "Run Date : "));
}

TEST_F(LaidOut, ImpossibleValuesStopTheRoadNamingFieldValueAndRange) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> edits;  // label, value
    std::string message;
  };
  const Case cases[] = {
      {{{"Veskaro height", "0.0"}}, "Height (base to u/s) (m) is 0; its range is 0.1 to 100 m"},
      {{{"Veskaro height", "-1.5"}}, "Height (base to u/s) (m) is -1.5; its range is 0.1 to 100 m"},
      {{{"Width  (inside of legs)", "-2.4"}}, "Width between fillets (m) is -2.4; its range is 0.1 to 100 m"},
      {{{"Number of nodes along base", "-5"}}, "Number of nodes along base is -5; its range is 1 to 100"},
      {{{"Type of Design", "7"}}, "Type of Design is 7; its range is 1 to 4"},
      {{{"Depth of fill (m)", "-1.0"}}, "Depth of fill (m) is -1; its range is 0 to 100 m"},
      {{{"Type of unit", "3"}, {"Coeff of subgrade reaction", "-20.0"}},
       "Coeff. of subgrade reaction (kPa/mm) is -20; its range is 1 to 1000000 kPa/mm"},
      {{{"No. of constrn fill layers", "7"}}, "the number of construction fill layers is 7"},
      {{{"Thickness of top slab", "0.0"}}, "Top slab thickness (mm) is 0; its range is 1 to 1000 mm"},
      {{{"Thickness of leg ", "-175.0"}}, "Leg thickness (mm) is -175; its range is 1 to 1000 mm"},
      {{{"Density of concrete", "-25.0"}}, "Density of concrete (kN/m3) is -25; its range is 0 to 100 kN/m3"},
  };
  const std::string original = slurp(work());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    put(work(), original);
    for (const auto& [label, value] : c.edits) set_job_value(work(), label, value);
    const Ran r = run_road();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Nothing was run: no deck, no listing, no report.
    EXPECT_FALSE(fs::exists(dir / "VESKTEMP.ZEL"));
    EXPECT_FALSE(fs::exists(dir / "VESKTEMP.OUT"));
    EXPECT_FALSE(fs::exists(csv()));
  }
}

// Every file below a directory with its bytes.
std::map<std::string, std::string> files_below(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = slurp(e.path());
  return out;
}

// Each value within its range, but fillets that leave a member no straight
// length: the legs of a crown 0.1 m high under its 150 mm fillets would be
// numbered down below their foot and up again, the top slab of a crown
// 0.25 m wide under its 150 mm fillets back towards its left end, a box's
// base 0.15 m wide likewise, a box's legs 0.3 m high between two 150 mm
// fillets onto one point.  The design is refused before any model is built,
// naming the fields, and every file stays as it was, byte for byte.
TEST_F(LaidOut, FilletsLargerThanTheUnitAreRefusedNamingTheFields) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> edits;  // label, value
    std::string message;
  };
  const Case cases[] = {
      {{{"Veskaro height", "0.1"}},
       "Fillet height (mm) is 150 with the Height (base to u/s) (m) 0.1: the legs keep no straight length beside "
       "their fillets; the fillet height must be at most 96 mm"},
      {{{"Width  (inside of legs)", "0.25"}},
       "Fillet width (mm) is 150 with the Width between fillets (m) 0.25: the fillets at either end leave the top "
       "slab no straight length between them; the fillet width must be at most 122 mm"},
      {{{"Type of unit", "3"}, {"Width  (inside of legs)", "0.15"}},
       "Fillet width (mm) is 150 with the Width between fillets (m) 0.15: the fillets at either end leave the base "
       "slab no straight length between them; the fillet width must be at most 67 mm"},
      {{{"Type of unit", "3"}, {"Veskaro height", "0.3"}},
       "Fillet height (mm) is 150 with the Height (base to u/s) (m) 0.3: the fillets at the top and the foot of each "
       "leg leave it no straight length between them; the fillet height must be at most 148 mm"},
      // 2 mm of leg under the fillets for 41 nodes: the deck wrote them a
      // twentieth of a millimetre apart, most of them on one another, and
      // the engine stopped on its first member.
      {{{"Veskaro height", "0.152"}, {"Number of nodes along legs", "41"}},
       "Fillet height (mm) is 150 with the Height (base to u/s) (m) 0.152: each leg keeps 2 mm of straight length "
       "beside its fillet for its 41 nodes, less than a millimetre between each two; the fillet height must be at "
       "most 112 mm, or the Number of nodes along legs at most 3"},
  };
  const std::string original = slurp(work());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    put(work(), original);
    for (const auto& [label, value] : c.edits) set_job_value(work(), label, value);
    const auto before = files_below(dir);
    const Ran r = run_road({"--design"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.err.find("Job not analysed: " + c.message + ".  Nothing was analysed."), std::string::npos) << r.err;
    EXPECT_TRUE(files_below(dir) == before);
    EXPECT_FALSE(fs::exists(dir / "VESKTEMP.ZEL"));
  }
}

// Cover 300 mm on every face of the default crown (a 200 mm slab, 175 mm
// legs, 12 mm bars): no face keeps an effective depth (300 + 6 mm of cover
// and half a bar reach past either section), so each check's sections fail,
// and their lines say why in place of the stand-in values a face without
// depth works out (a capacity of 0, a stress or width of 999, a minimum
// bar area no area meets, which printed as a row of asterisks).
TEST_F(LaidOut, AFaceWithoutEffectiveDepthIsSaidToHaveNone) {
  std::string text = slurp(work());
  for (const char* label : {" Cover to reinforcement\n", " Cover in leg\n"}) {
    const std::size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    const std::size_t value = at + std::string(label).size();
    text.replace(value, text.find('\n', value) - value, " 300.0");
  }
  put(work(), text);
  const Ran r = run_road({"--design"});
  EXPECT_EQ(r.status, 3) << r.err;
  int lines = 0;
  std::istringstream out(r.out + r.err);
  for (std::string line; std::getline(out, line);) {
    if (line.find(" fails: ") == std::string::npos) continue;
    ++lines;
    EXPECT_EQ(line.find("**"), std::string::npos) << line;  // "V*" names the shear
    EXPECT_EQ(line.find("999"), std::string::npos) << line;
  }
  // Seven checks, each over its sections.
  EXPECT_GE(lines, 7);
  for (const char* said :
       {"crack control: section 10 fails: inside face has no effective depth (cover 300 mm and half its 12 mm bars in "
        "a 200 mm section); outside face has no effective depth (cover 300 mm and half its 12 mm bars in a 200 mm "
        "section)",
        "bending: section 2 fails: inside face has no effective depth (cover 300 mm and half its 12 mm bars in a 175 "
        "mm section); outside face has no effective depth (cover 300 mm and half its 12 mm bars in a 175 mm section)"})
    EXPECT_NE((r.out + r.err).find(said), std::string::npos) << said << "\n" << r.out;
}

// A value never misread: a decimal comma (read as two values, the second
// dropped, the fill would be 1 m) and a line holding more values than its
// record takes are refused naming the file, the line and the field; the
// work file stays as it was, byte for byte, and nothing is run.
TEST_F(LaidOut, ALineHoldingMoreThanItsValuesIsRefusedNamingFileLineAndField) {
  struct Case {
    const char* label;
    const char* value;
    std::string said;
  };
  const Case cases[] = {
      {"Depth of fill (m)", "1,5",
       "(Depth of fill (m)): \"1,5\" holds a comma inside a number, which is not read as a decimal point; write 1.5"},
      {"Depth of fill (m)", "1.0 2.0 3.0",
       "(Depth of fill (m)): the line holds more values than the 1 value this field takes (\"2.0 3.0\" is left over)"},
      {"Other Impact Factors", "0.2 0.3 0.4",
       "(Other Impact Factors  I=Imax-a(H-b)): the line holds more values than the 2 values this field takes "
       "(\"0.4\" is left over)"},
      {"Other Impact Factors", "0.2 0,3", "\"0,3\" holds a comma inside a number"},
  };
  const std::string original = slurp(work());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.value);
    put(work(), original);
    set_job_value(work(), c.label, c.value);
    const std::string edited = slurp(work());
    // The line the value stands on, counted from 1.
    const std::size_t at = edited.find(c.label);
    const int line = 1 + static_cast<int>(std::count(edited.begin(), edited.begin() + static_cast<long>(at), '\n'));
    const Ran r = run_road();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(work().string() + ": line " + std::to_string(line) + " "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(slurp(work()), edited);
    EXPECT_FALSE(fs::exists(dir / "VESKTEMP.ZEL"));
    EXPECT_FALSE(fs::exists(csv()));
  }
}

// One refusal per bad value per command: every check of a design run
// reads the job again, the refusal is said once.
TEST_F(LaidOut, AValueOutOfRangeIsRefusedOncePerCommand) {
  set_job_value(work(), "Thickness of top slab", "0.0");
  const Ran r = run_road({"--design"});
  EXPECT_EQ(r.status, 1);
  const std::string said = "Top slab thickness (mm) is 0; its range is 1 to 1000 mm";
  const std::size_t first = r.err.find(said);
  ASSERT_NE(first, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(said, first + 1), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("vesrel"), std::string::npos) << r.err;
}

TEST_F(LaidOut, TwoRoadsStartedTogetherOneRefusedTheOtherComplete) {
  ASSERT_EQ(run_road({"--case", "2"}).status, 0);
  const std::string complete = slurp(csv());
  ASSERT_FALSE(complete.empty());
  int refusals = 0;
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE(trial);
    fs::remove(csv());
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    const fs::path logs[2] = {tmp.path() / "a", tmp.path() / "b"};
    pid_t pid[2];
    for (int i = 0; i < 2; ++i)
      pid[i] = start_process({VK_ROAD_BIN, "job", "--case", "2"}, tmp.path(), logs[i], {}, gate[0], gate[1]);
    ::close(gate[0]);
    ::close(gate[1]);  // both start now
    const Ran r[2] = {finish_process(pid[0], logs[0]), finish_process(pid[1], logs[1])};
    int refused = 0, done = 0;
    for (const Ran& x : r) {
      if (x.status == 0) ++done;
      if (x.status == 1 && x.err.find("another analysis is running in") != std::string::npos) ++refused;
    }
    // Both succeed only when one ended before the other began; never does
    // a run fail for the other's sake.
    EXPECT_GE(done, 1) << r[0].err << r[1].err;
    EXPECT_EQ(refused + done, 2) << r[0].err << r[1].err;
    refusals += refused;
    // The report of the run that went through, complete (after its time).
    const std::string report = slurp(csv());
    EXPECT_EQ(report.substr(report.find('\n')), complete.substr(complete.find('\n')));
  }
  EXPECT_GT(refusals, 0);
}

// The engine run alone in a job's directory while a window or an analysis
// holds it would replace the listing that program reads back after its
// own run (it ran, exit status 0, over the road's listing): refused, every
// file left as it was; once the directory is free it runs.
TEST_F(LaidOut, TheEngineAloneIsRefusedWhereAJobIsHeld) {
  ASSERT_EQ(run_road({"--case", "2"}).status, 0);
  const auto files = [&] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) all[e.path().string()] = slurp(e.path());
    return all;
  };
  const auto before = files();
  {
    const vk::DirectoryLock held(dir.string());
    ASSERT_TRUE(held.held());
    const Ran r = zelk(dir);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("zelk: a VESKARO window or analysis holds " + fs::canonical(dir).string() + "/"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the engine was not run and nothing was changed"), std::string::npos) << r.err;
    EXPECT_EQ(files(), before);
  }
  const Ran r = zelk(dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

TEST(Zelk, OneFileNamedForTwoChannelsIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string input;  // the deck's file
    std::string params;
    std::string message;
  };
  const Case cases[] = {
      {"DECK.ZEL", "INPUT = DECK.ZEL\nOUTPUT = deck.zel\n", "OUTPUT AND INPUT NAME ONE FILE"},
      {"DECK.ZEL", "INPUT = DECK.ZEL\nOUTPUT = .\\Deck.Zel\n", "OUTPUT AND INPUT NAME ONE FILE"},
      {"DECK.ZEL", "INPUT = DECK.ZEL\nOUTPUT = params\n", "OUTPUT AND PARAMS NAME ONE FILE"},
      {"DECK.ZEL", "INPUT = DECK.ZEL\nOUTPUT = DECK.OUT\nPLOT = DECK.ZEL\n", "INPUT AND PLOT NAME ONE FILE"},
      {"zelk.plt", "INPUT = zelk.plt\nOUTPUT = DECK.OUT\n", "INPUT AND ZELK.PLT NAME ONE FILE"},
      {"Iterates.Scr", "INPUT = Iterates.Scr\nOUTPUT = DECK.OUT\n2ND ORD = LOAD 1/2\n",
       "INPUT AND ITERATES.SCR NAME ONE FILE"},
  };
  const std::string deck = frame_deck(6, kZeroLoads);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    vk::test::TempDir tmp;
    put(tmp.path() / c.input, deck);
    put(tmp.path() / "PARAMS", c.params);
    const Ran r = zelk(tmp.path());
    EXPECT_NE(r.status, 0);
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    EXPECT_EQ(slurp(tmp.path() / c.input), deck);
    EXPECT_EQ(slurp(tmp.path() / "PARAMS"), c.params);
  }
}

// Without PARAMS the engine alone made an empty PARAMS and stopped on a
// deck named INPUT ("cannot open INPUT"): the file it lacks is named, and
// the directory is left as it was.
TEST(Zelk, WithoutParamsItSaysSoAndMakesNothing) {
  vk::test::TempDir tmp;
  put(tmp.path() / "VESKTEMP.ZEL", frame_deck(6, kZeroLoads));
  const Ran r = zelk(tmp.path());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("zelk: PARAMS is missing from " + fs::canonical(tmp.path()).string() + "/: it names the deck"),
            std::string::npos)
      << r.err;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(tmp.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"VESKTEMP.ZEL"});
}

// An empty PARAMS takes the default names INPUT and OUTPUT: a deck named
// INPUT runs without one, as the engine makes it.
TEST(Zelk, WithoutParamsADeckNamedInputRunsUnderTheDefaultNames) {
  vk::test::TempDir tmp;
  put(tmp.path() / "INPUT", frame_deck(6, kZeroLoads));
  const Ran r = zelk(tmp.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::is_regular_file(tmp.path() / "PARAMS"));
  EXPECT_EQ(slurp(tmp.path() / "PARAMS"), "");
  EXPECT_NE(slurp(tmp.path() / "OUTPUT").find("END OF"), std::string::npos);
}

// A working directory whose lock cannot be taken (the system file names
// one that does not exist) is not run in: nothing is made, there or here.
TEST(Zelk, AWorkingDirectoryThatCannotBeLockedIsNotRunIn) {
  vk::test::TempDir tmp;
  std::string sys;
  for (int k = 1; k <= 6; ++k) sys += "free text " + std::to_string(k) + "\n";
  sys += "Data, .\\\nVehicles, .\\\nSettings, .\\\nWork, .\\missing\\\nJobs, .\\\nBrowser, none\n";
  put(tmp.path() / "VESKARO.SYS", sys);
  put(tmp.path() / "INPUT", frame_deck(6, kZeroLoads));
  const Ran r = zelk(tmp.path());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot be opened for its lock (No such file or directory); the engine was not run"),
            std::string::npos)
      << r.err;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(tmp.path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"INPUT", "VESKARO.SYS"}));
}

TEST(Zelk, WithoutSystemFileAFileNotFoundIsSaidOnce) {
  vk::test::TempDir tmp;
  put(tmp.path() / "PARAMS", "INPUT = NONE.ZEL\nOUTPUT = NONE.OUT\n");
  const Ran r = zelk(tmp.path());
  EXPECT_NE(r.status, 0);
  const std::string said = "no VESKARO.SYS here; file names are looked for in";
  const std::size_t at = r.err.find(said);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("ERROR VESKARO.SYS"), std::string::npos) << r.err;
}

TEST_F(LaidOut, MessagesSayWhatIsWrongOnceWithPathsThatOpen) {
  // PARAMS missing: said, and no listing pointed at.
  fs::remove(dir / "PARAMS");
  Ran r = run_road();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("PARAMS is missing from the working directory " + dir.string()), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("says why"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "PARAMS"));
  fs::copy_file(fs::path(VK_SOURCE_DIR) / "data" / "PARAMS", dir / "PARAMS");

  // A stop said once, not "X; X"; the listing named by a path that opens.
  put(dir / "PARAMS", "INPUT = VESKTEMP.ZEL\nOUTPUT = VESKTEMP.OUT\nFROB = 1\n");
  r = run_road();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\"FROB   =1"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("; FROB"), std::string::npos) << r.err;
  fs::copy_file(fs::path(VK_SOURCE_DIR) / "data" / "PARAMS", dir / "PARAMS", fs::copy_options::overwrite_existing);

  // A work file that cannot be read: no talk of a job in memory.
  const std::string original = slurp(work());
  put(work(), "\"TEMPORARY FILE\",2.50\n");
  r = run_road();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.find("in memory"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(work().string() + ": line "), std::string::npos) << r.err;
  put(work(), original);

  // A frame model that cannot be numbered is said once.
  set_job_value(work(), "Number of nodes along legs", "1");
  r = run_road();
  EXPECT_EQ(r.status, 1);
  const std::string model = "ERROR Frame model";
  const std::size_t at = r.err.find(model);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(model, at + 1), std::string::npos) << r.err;
  put(work(), original);

  // The paths printed open from where the command was typed.
  r = run_road();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("analysed " + (dir / "VESKTEMP.OUT").string()), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("written to " + csv().string()), std::string::npos) << r.out;
}

TEST_F(LaidOut, AVehicleCaseIsReportedAndAMissingVehicleStopsTheRoadNamingIt) {
  // A missing HLP/user vehicle: the run stops before the engine, naming the
  // file, and leaves the job as it was.
  const std::string original = slurp(work());
  set_job_value(work(), "Name of HLP/USER load file", "\"Missing.LOD\"");
  const std::string edited = slurp(work());
  Ran r = run_road({"--case", "4"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Missing.LOD: the vehicle file does not exist"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(work()), edited);
  EXPECT_FALSE(fs::exists(dir / "VESKTEMP.ZEL"));
  EXPECT_FALSE(fs::exists(dir / "VESKTEMP.OUT"));
  EXPECT_FALSE(fs::exists(csv()));

  // The job's own vehicles: the vehicle case is written, in finite numbers,
  // and the deck and listing stay in the job directory.
  put(work(), original);
  r = run_road({"--case", "4"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::exists(dir / "VESKTEMP.ZEL"));
  EXPECT_TRUE(fs::exists(dir / "VESKTEMP.OUT"));
  const std::string report = slurp(csv());
  ASSERT_FALSE(report.empty());
  for (const char* bad : {"nan", "NaN", "inf", "*"}) EXPECT_EQ(report.find(bad), std::string::npos) << bad;
  EXPECT_NE(slurp(dir / "VESKTEMP.ZEL").find("FORCE Y TRAPE"), std::string::npos);
}

TEST_F(LaidOut, CasesTheRoadCannotShowSayWhyAndLeaveNoStaleReport) {
  const Ran help = road({"--help"}, tmp.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find(" 2  Fill (DL soil on top)"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("25  A160 Loading (Inc. Impact)"), std::string::npos) << help.out;
  // Status 3 names every finding that gives it: a load at no design
  // section over its sections' bars as much as a failing section.
  for (const char* cause : {"a design section fails a check", "holds no design section",
                            "base slab is modelled on too few nodes", "at no design section over what its sections'",
                            "crack width or steel stress"})
    EXPECT_NE(help.out.find(cause), std::string::npos) << cause << "\n" << help.out;

  Ran r = run_road({"--case", "15"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("case 15 needs --envelope N or --envelope all"), std::string::npos) << r.err;
  r = run_road({"--case", "14"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("case 14 needs --pressure R"), std::string::npos) << r.err;
  r = run_road({"--case", "40"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no local load case 40"), std::string::npos) << r.err;

  // The highway default job uses design standard 2: case 3 is the
  // Australian code's earth pressure.
  ASSERT_EQ(run_road().status, 0);
  ASSERT_TRUE(fs::exists(csv()));
  r = run_road({"--case", "3"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("design standard is 2; the case needs 1"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(csv()));
}

// zelk takes no argument: asked for help it prints its usage with every
// status it ends with and exits 2, running nothing.
TEST(ZelkProgram, UsageNamesEveryExitStatus) {
  vk::test::TempDir tmp;
  const Ran help = run({VK_ZELK_BIN, "--help"}, tmp.path());
  EXPECT_EQ(help.status, 2) << help.err;
  for (const char* status : {"0 on a normal end", "1 a stop without a code", "2 arguments on the command line"})
    EXPECT_NE(help.err.find(status), std::string::npos) << status << "\n" << help.err;
  EXPECT_FALSE(fs::exists(tmp.path() / "PARAMS"));
}

// veskaro asked for help prints its usage instead of starting; started
// headless without a script it says that no script was given, where it
// used to say that one had run out.
TEST(VeskaroProgram, UsageAndAHeadlessStartWithoutAScript) {
  vk::test::TempDir tmp;
  const std::vector<std::string> headless{"DISPLAY", "TESSEL_BACKEND=headless", "TESSEL_SCRIPT", "TESSEL_CALL_LOG"};
  for (const char* ask : {"--help", "-h"}) {
    const Ran help = vk::test::run_process({VK_VESKARO_BIN, ask}, tmp.path(), headless);
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: veskaro [--help]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("veskaro-road DIR"), std::string::npos) << help.out;
    // Every status the program ends with, as the one-job lock gives 1.
    for (const char* status : {"0 the program was ended", "1 the job is open in another VESKARO",
                               "2 the display could not be opened", "3 headless, the input"})
      EXPECT_NE(help.out.find(status), std::string::npos) << status << "\n" << help.out;
    EXPECT_EQ(help.err, "");
  }
  const Ran bare = vk::test::run_process({VK_VESKARO_BIN}, tmp.path(), headless);
  EXPECT_EQ(bare.status, 3);
  EXPECT_NE(bare.err.find("tessel: headless, with no input script (TESSEL_SCRIPT is not set), while waiting in "),
            std::string::npos)
      << bare.err;
}

}  // namespace
