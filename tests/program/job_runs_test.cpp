// The job commands in the windowed program as a user runs them: `veskaro`
// under the headless backend with an input script and a virtual clock, in
// a start-in directory laid out from the installation data.  The files it
// leaves are compared with what `veskaro-road`'s job commands write for the
// same steps in the same directory (dates apart: the virtual clock dates
// the windowed run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/program/script_steps.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "2026-03-07 09:05:01";
constexpr const char* kClockDate = "07 Mar   26";  // the job's date text of that day

class JobRuns : public ::testing::Test {
 protected:
  void SetUp() override { lay_out(); }

  // A fresh installation with the highway job as the work file.
  void lay_out() {
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    dir.install_data();
    fs::create_directories(dir.path() / "jobs");
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  }
  Ran window(const std::vector<std::string>& script) {
    std::string text;
    for (const std::string& s : script) text += s + "\n";
    dir.write("script.txt", text);
    return run_process({VK_VESKARO_BIN}, dir.path(),
                       {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", std::string("TESSEL_CLOCK=") + kClock,
                        "TESSEL_CALL_LOG", "TESSEL_SCREEN", "TESSEL_PRINT_DIR", "DISPLAY"});
  }
  Ran road(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VK_ROAD_BIN, "."};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, dir.path());
  }
  // A date line: "14 Dec   26", perhaps with blanks after.
  static bool is_date_line(std::string_view l) {
    const auto d = [&](std::size_t k) { return std::isdigit(static_cast<unsigned char>(l[k])) != 0; };
    return l.size() >= 11 && d(0) && d(1) && l[2] == ' ' && std::isupper(static_cast<unsigned char>(l[3])) &&
           std::islower(static_cast<unsigned char>(l[4])) && std::islower(static_cast<unsigned char>(l[5])) &&
           l.substr(6, 3) == "   " && d(9) && d(10) && l.find_first_not_of(' ', 11) == std::string_view::npos;
  }
  // The files named, each with its date lines (ended by a line feed) masked.
  std::map<std::string, std::string> files(const std::vector<std::string>& names) const {
    std::map<std::string, std::string> out;
    for (const std::string& n : names) {
      const std::string text = dir.read(n);
      std::string& masked = out[n];
      std::size_t at = 0;
      for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string_view line = std::string_view(text).substr(at, end - at);
        masked += is_date_line(line) ? std::string_view("(date)") : line;
        masked += '\n';
      }
      masked += text.substr(at);
    }
    return out;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  TempDir dir;
};

// A new multi-line rail job (its identification accepted as it stands)
// saved as unit1, then opened again from the
// start dialog's list of jobs saved last and saved.
TEST_F(JobRuns, NewJobSaveAsThenOpenFromTheListAndSave) {
  const std::vector<std::string> saved{"veskaro.dat", "jobs/unit1.ves", "jobs/lastfiles.txt"};
  Ran r = window({"click_item 1028", "button Multi-line rail", "button OK", "button OK", "menu 5", "type unit1",
                  "key return", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Dated by the virtual clock: the run date and the save date.
  EXPECT_EQ(count(dir.read("veskaro.dat"), kClockDate), 2);
  EXPECT_NE(dir.read("veskaro.dat").find(" Rail Flag - 0=no, 1=single line, 2=multiline\n 2\n"), std::string::npos);
  EXPECT_EQ(dir.read("jobs/unit1.ves"), dir.read("veskaro.dat"));
  const auto first = files(saved);
  r = window({"key return", "menu 4", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto second = files(saved);

  lay_out();
  r = road({"--new", "multi-rail", "--save-as", "unit1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(files(saved), first);
  r = road({"--open-recent", "1", "--save"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(files(saved), second);
}

// A work file whose unit was changed since it was last shown (a leg
// haunch of 300 x 75 mm, written into the highway job as an edit by hand
// or another program leaves it): reloaded in the window and saved as w,
// and saved as w by the command line from the same work file, the two
// give the same files.  The window shows the job before any command, and
// building its model places the nodes on the critical locations as design
// sections (without bars: here nodes 6, 16 and 26); the command line
// saved the job as read, 9 design sections where the window saved 12, and
// the job file it wrote gained them at its next open and save.
TEST_F(JobRuns, SaveAsFromTheCommandLineWritesTheJobTheWindowSaves) {
  const auto with_haunch = [this] {
    std::string job = dir.read("Default_Design_Data_Highway.def");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\"  Height of leg haunch   (mm)\", 0.0", "\"  Height of leg haunch   (mm)\", 300.0"},
          {"\"  Width of leg haunch    (mm)\", 0.0", "\"  Width of leg haunch    (mm)\", 75.0"}}) {
      const std::size_t at = job.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      job.replace(at, from.size(), to);
    }
    dir.write("veskaro.dat", job);
  };
  const std::vector<std::string> saved{"veskaro.dat", "jobs/w.ves", "jobs/lastfiles.txt"};
  with_haunch();
  Ran r = window({"click_item 1029", "menu 5", "type w", "key return", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto in_window = files(saved);
  EXPECT_NE(in_window.at("jobs/w.ves").find(" 12\n"), std::string::npos);
  EXPECT_NE(in_window.at("jobs/w.ves").find("\n 16 0 0.0 0 0.0\n"), std::string::npos);

  lay_out();
  with_haunch();
  r = road({"--save-as", "w"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The first line that differs, of each file.
  const auto by_command_line = files(saved);
  for (const std::string& name : saved) {
    SCOPED_TRACE(name);
    std::istringstream a(in_window.at(name)), b(by_command_line.at(name));
    int line = 0;
    for (std::string la, lb; std::getline(a, la) && std::getline(b, lb);)
      if (++line, la != lb) {
        ADD_FAILURE() << "line " << line << ": the window's \"" << la << "\", the command line's \"" << lb << "\"";
        break;
      }
  }
  EXPECT_TRUE(by_command_line == in_window) << "the files differ as above";
  // Opened and saved again, the job file is the same.
  const std::string first = dir.read("jobs/w.ves");
  r = road({"--open", "w.ves", "--save"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.read("jobs/w.ves") == first) << "the job file changed at its open and save";
}

// Display detailed results runs the engine on the work file's job and shows
// its listing.  The highway crown made 0.1 m high under its 150 mm fillets
// has its legs numbered down below their foot and up again; the window's
// command refuses it as every other analysis does, naming the fields,
// where it used to run the folded frame and show its listing (no error in
// it) as the job's results.
TEST_F(JobRuns, DetailedResultsRefuseTheJobTheAnalysesRefuse) {
  std::string job = dir.read("veskaro.dat");
  const std::string from = "\"  Veskaro height (base-u/s) m\", 1.5";
  const std::size_t at = job.find(from);
  ASSERT_NE(at, std::string::npos);
  job.replace(at, from.size(), "\"  Veskaro height (base-u/s) m\", 0.1");
  dir.write("veskaro.dat", job);
  const Ran r = window({"click_item 1029", "button OK", "menu 163", "controls found.txt", "key escape", "menu 16385",
                        "button No"});
  const std::string shown = dir.read("found.txt");
  EXPECT_NE(shown.find("Job not analysed"), std::string::npos) << shown << r.err;
  EXPECT_NE(shown.find("Fillet height (mm) is 150 with the Height (base to u/s) (m) 0.1: the legs keep no straight "
                       "length beside their fillets; the fillet height must be at most 96 mm"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("Output Viewer"), std::string::npos) << shown;
  EXPECT_FALSE(fs::exists(dir.path() / "VESKTEMP.ZEL"));
  EXPECT_FALSE(fs::exists(dir.path() / "VESKTEMP.OUT"));
}

// A test load no deck card can hold (12000 kN pushing on the left leg, past
// the card's -9999.9999) stops every check of Design > Print design
// reports, seven of them: the refusal is said once for the command, as the
// job's other refusals are, where its box came seven times over, each to be
// answered, before the verdict.
TEST_F(JobRuns, ATestLoadNoCardHoldsIsSaidOnceByTheDesignReports) {
  std::string job = dir.read("veskaro.dat");
  const std::size_t groups = job.find(" Multiple Test Loads\n");
  ASSERT_NE(groups, std::string::npos);
  const std::string from = "\n 0\n 1 0.0 0.0\n";  // group 1: no loads, its first load empty
  const std::size_t at = job.find(from, groups);
  ASSERT_NE(at, std::string::npos);
  job.replace(at, from.size(), "\n 1\n 1 12000.0 0.5\n");
  dir.write("veskaro.dat", job);
  std::vector<std::string> script{"click_item 1029", "menu 267"};
  for (int k = 0; k < 9; ++k) {
    script.push_back("controls found.txt");
    script.push_back("key return");
  }
  window(script);
  const std::string shown = dir.read("found.txt");
  std::vector<std::string> titles;
  std::istringstream in(shown);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("window ", 0) == 0) titles.push_back(line);
  const auto count = [&](const std::string& title) {
    return std::count(titles.begin(), titles.end(), "window \"" + title + "\"");
  };
  EXPECT_EQ(count("Engine deck"), 1) << shown;
  EXPECT_NE(shown.find("The value is test load Left Leg  # 1 of group 1 (12000.000 kN at 0.5000 m)."),
            std::string::npos)
      << shown;
  // The verdict follows at once.
  ASSERT_GE(titles.size(), 2u) << shown;
  EXPECT_EQ(titles[0], "window \"Engine deck\"");
  EXPECT_EQ(titles[1], "window \"Design checks: not shown to pass\"") << shown;
}

// Settings: a new line style for the moment profile, then Save settings:
// the normal defaults file holds it, the line styles are written as they
// stand, the alternate set is left alone.
TEST_F(JobRuns, NewMomentPenSaved) {
  const std::string styles = dir.read("vesprint.def"), alternate = dir.read("defaulta.txt");
  // Diagram colours & styles: Moment profile's button (1033), style 30 of
  // the line-style panel (its heading is item 1025, style s item 1026 + s),
  // OK twice; then Save settings, Yes.
  const Ran r = window({"click_item 1029", "menu 19", "click_item 1033", "click_item 1056", "button OK", "button OK",
                        "menu 7", "button Yes", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The shipped pens, the moment profile at 30; the job's short listing.
  std::string expect;
  for (const char* line : {"Veskaro outline      : 1", "Screen Text          : 0", "                       9",
                           "                       2", "                      30", "                       5",
                           "                       6", "                       4", "                       7",
                           "                       8", "                      16", "                       0",
                           "Long Listing         : 0"})
    expect += std::string(line) + "\n";
  EXPECT_EQ(dir.read("defaults.txt"), expect);
  EXPECT_EQ(dir.read("vesprint.def"), styles);
  EXPECT_EQ(dir.read("defaulta.txt"), alternate);
}

// Export to Excel writes the envelope in memory beside the job's input as
// it stands: it is refused, nothing written, before any envelope has been
// formed and after a change of the job (the fill, here), and it writes
// again once the envelope has been displayed anew; then its node table is
// the road's for the job as it stands (the same envelope, all of them).
TEST_F(JobRuns, ExportToExcelTakesOnlyAnEnvelopeOfTheJobAsItStands) {
  const auto refused = [&](const char* file) {
    const std::string box = dir.read(file);
    return box.find("window \"Export to Excel (csv)\"") != std::string::npos &&
           box.find("Nothing was written.") != std::string::npos;
  };
  const auto node_table = [](const std::string& csv) {
    const std::size_t at = csv.find("TABLE OF DATA FOR EACH NODE");
    return at == std::string::npos ? std::string() : csv.substr(at);
  };
  const std::vector<std::string> bending{"menu 255", "button Envelope ALL", "button OK", "button Exit"};
  const std::vector<std::string> export_csv{"menu 44", "button OK", "key return", "key return"};
  const std::vector<std::string> fill3{"menu 253",       "click_item 1025", "key end",
                                       "key shift+home", "type 3",          "button OK"};
  std::vector<std::string> script{"click_item 1029", "menu 44", "controls none.txt", "button OK"};
  script.insert(script.end(), bending.begin(), bending.end());
  script.insert(script.end(), export_csv.begin(), export_csv.end());
  script.insert(script.end(), fill3.begin(), fill3.end());
  script.insert(script.end(), {"menu 44", "controls changed.txt", "button OK", "controls after.txt"});
  const Ran r = window(script + std::vector<std::string>{"menu 16385", "button No"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(refused("none.txt")) << dir.read("none.txt");
  EXPECT_TRUE(refused("changed.txt")) << dir.read("changed.txt");
  // The refusal leaves the file of the envelope displayed before the change.
  const std::string before = dir.read("jobs/tovra.csv");
  EXPECT_NE(before.find("\"Depth of fill\",1.000"), std::string::npos);
  EXPECT_NE(dir.read("after.txt").find("VESKARO"), std::string::npos);

  // Displayed again at 3 m: written, the road's table.
  std::vector<std::string> again{"click_item 1029"};
  again.insert(again.end(), bending.begin(), bending.end());
  // The file there is replaced (Yes to the overwrite question).
  again.insert(again.end(), {"menu 44", "button OK", "key return", "button Yes", "key return"});
  const Ran w = window(again + std::vector<std::string>{"menu 16385", "button No"});
  ASSERT_EQ(w.status, 0) << w.err;
  const std::string shown = dir.read("jobs/tovra.csv");
  EXPECT_NE(shown.find("\"Depth of fill\",3.000"), std::string::npos);
  EXPECT_NE(node_table(shown), node_table(before));
  road({"--design", "--csv"});
  const std::string expected = dir.read("jobs/tovra.csv");
  ASSERT_NE(node_table(expected), "");
  EXPECT_EQ(node_table(shown), node_table(expected));
}

}  // namespace
}  // namespace vk::test
