// veskaro-road's job commands as a user types them: a new job saved under
// a name, opened again from the file and from the recent-job list, saved,
// the About box; and each failure with its exit status and message, the
// work file untouched.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/host.hpp"
#include "tests/support/process.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using vk::test::Ran;

class RoadJobCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    const Ran r = road({"--setup", dir.path().string(), "highway", "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  Ran road(const std::vector<std::string>& args) {
    std::vector<std::string> argv{VK_ROAD_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return vk::test::run_process(argv, dir.path());
  }
  Ran job(const std::vector<std::string>& args) {
    std::vector<std::string> a{"."};
    a.insert(a.end(), args.begin(), args.end());
    return road(a);
  }
  std::string jobs(const std::string& f) const { return (dir.path() / "jobs" / f).string(); }
  // The project type line of a job file.
  static std::string rail_flag(const std::string& file) {
    const std::size_t at = file.find("Rail Flag");
    return file.substr(file.find('\n', at) + 1, 2);
  }

  vk::test::TempDir dir;
};

TEST_F(RoadJobCommands, NewSaveOpenAndRecent) {
  Ran r = job({"--new", "multi-rail", "--save-as", "unit1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("--new: job ________Untitled, shown as \"Untitled\""), std::string::npos) << r.out;
  // The dialog adds its default extension to the name typed.
  EXPECT_NE(r.out.find("--save-as: job " + jobs("unit1.ves") + ", shown as \"unit1\""), std::string::npos) << r.out;
  const std::string work = dir.read("veskaro.dat");
  EXPECT_EQ(dir.read("jobs/unit1.ves"), work);
  EXPECT_EQ(rail_flag(work), " 2");
  EXPECT_EQ(dir.read("jobs/lastfiles.txt"), jobs("unit1.ves") + std::string(255 - jobs("unit1.ves").size(), ' ') + "\n");

  // Another job, then the first again from the list and by its file.
  ASSERT_EQ(job({"--new", "highway", "--save-as", "unit2.txt"}).status, 0);
  ASSERT_TRUE(fs::exists(jobs("unit2.txt.VES")));
  ASSERT_EQ(job({"--save-as", "unit2.ves"}).status, 0);
  EXPECT_EQ(rail_flag(dir.read("veskaro.dat")), " 0");
  r = job({"--open-recent", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("shown as \"unit1\""), std::string::npos) << r.out;
  EXPECT_EQ(rail_flag(dir.read("veskaro.dat")), " 2");
  r = job({"--open", "unit2.ves", "--save"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("jobs/unit2.ves"), dir.read("veskaro.dat"));
  // Saving reorders the list: unit2 first.
  EXPECT_EQ(dir.read("jobs/lastfiles.txt").substr(0, jobs("unit2.ves").size()), jobs("unit2.ves"));
}

// The analysis options after the job commands run on the job they left.
TEST_F(RoadJobCommands, AnalysisAfterTheJobCommands) {
  const Ran r = job({"--new", "single-rail", "--case", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_LT(r.out.find("--new: job"), r.out.find("case 2 (Fill (DL soil on top)) written to")) << r.out;
  EXPECT_EQ(rail_flag(dir.read("veskaro.dat")), " 1");
}

TEST_F(RoadJobCommands, FailuresLeaveTheWorkFile) {
  dir.write("jobs/bad.ves", "not a job\n");
  const std::string before = dir.read("veskaro.dat");
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {{"--open", "missing.ves"}, "missing.ves was not opened"},
      {{"--open", "bad.ves"}, "bad.ves was not opened"},
      {{"--open", "../veskaro.dat"}, "is the work file itself"},
      {{"--open-recent", "1"}, "there is no recent job 1 (0 listed)"},
      {{"--save"}, "the job is untitled"},
      {{"--save-as", "no/such/dir/unit1"}, "the job was not saved as no/such/dir/unit1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    const Ran r = job(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), before);
  }
  EXPECT_NE(job({"--open", "bad.ves"}).err.find(jobs("bad.ves") + ": line 1"), std::string::npos);
  EXPECT_NE(job({"--save-as", "no/such/dir/unit1"}).err.find("does not exist"), std::string::npos);
  // A recent job whose file is gone is named as listed, not said to be
  // missing from the list ("there is no recent job 1 (2 listed)").
  dir.write("jobs/lastfiles.txt", jobs("gone.ves") + "\n" + jobs("bad.ves") + "\n");
  const Case recent[] = {
      {{"--open-recent", "1"}, "recent job 1 (\"\") was not opened"},
      {{"--open-recent", "2"}, "recent job 2 (\"\") was not opened"},
      {{"--open-recent", "3"}, "there is no recent job 3 (2 listed)"},
  };
  const std::string listed[] = {jobs("gone.ves"), jobs("bad.ves")};
  for (std::size_t k = 0; k < std::size(recent); ++k) {
    std::string said = recent[k].said;
    if (k < 2) said.insert(said.find("\"\"") + 1, listed[k]);
    SCOPED_TRACE(said);
    const Ran r = job(recent[k].args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--open-recent: " + said), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), before);
  }
}

// A work file of this version damaged after its fixed part (a letter O in
// a value, a file cut short) is refused whole, naming the line and the
// field, by the road and the design alike, and stays byte for byte as it
// was (a design run would have saved the defaults over the user's values).
TEST_F(RoadJobCommands, AWorkFileDamagedInItsLaterRecordsIsRefusedWhole) {
  const std::string good = dir.read("veskaro.dat");
  const std::size_t label = good.find(" Distribution steel spacing\n");
  ASSERT_NE(label, std::string::npos);
  const std::size_t value = label + std::string(" Distribution steel spacing\n").size();
  const int line = static_cast<int>(std::count(good.begin(), good.begin() + static_cast<long>(value), '\n')) + 1;
  ASSERT_GT(line, 888);
  std::string letter = good;
  letter.replace(value, 6, " 3OO.0");
  ASSERT_EQ(good.substr(value, 6), " 300.0");
  const std::string cut = good.substr(0, good.find(" Maximum crack width\n"));
  struct Case {
    const char* what;
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {"a letter O", letter,
       "veskaro.dat: line " + std::to_string(line) +
           " (Distribution steel spacing): \"3OO.0\" is not a number.  Nothing was read from it."},
      {"cut short", cut, "veskaro.dat: line "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("veskaro.dat", c.text);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--case", "2"}, {"--design"}}) {
      const Ran r = job(args);
      EXPECT_EQ(r.status, 1) << r.out << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_EQ(dir.read("veskaro.dat"), c.text);
    }
  }
}

// A job command meeting a damaged installation file fails, naming it; one
// without a usable system file writes nothing anywhere (it would save into
// the start-in directory, and the job file it means would keep the old
// job).
TEST_F(RoadJobCommands, InstallationFaultsFailTheJobCommands) {
  ASSERT_EQ(job({"--save-as", "unitA"}).status, 0);
  const std::string saved = dir.read("jobs/unitA.ves");
  const std::string defaults = dir.read("envelopes_highway.def");
  std::string damaged = defaults;
  const std::size_t second = damaged.find('\n', damaged.find('\n') + 1) + 1;  // envelope 1's first flags
  damaged.replace(second, 2, " X");
  dir.write("envelopes_highway.def", damaged);
  // The job there, with a change not saved to its job file: a refused new
  // job leaves it byte for byte.
  ASSERT_EQ(job({"--case", "16", "--envelope", "1"}).status, 0);  // the analysis type kept: serviceability
  const std::string changed = dir.read("veskaro.dat");
  ASSERT_NE(changed, saved);
  Ran r = job({"--new", "highway"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(dir.read("veskaro.dat"), changed);
  EXPECT_NE(r.err.find("--new: a damaged installation file was met: envelopes_highway.def: "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find((dir.path() / "envelopes_highway.def").string() + ", line 3 (envelope 1): \"X\" is not a number"),
            std::string::npos)
      << r.err;
  dir.write("envelopes_highway.def", defaults);
  // A damaged preselection file met by Open's read of the job.
  const std::string preselect = dir.read("envelope_preselect_service_highway.def");
  std::string broken = preselect;
  ASSERT_NE(broken.find("\n7,\n"), std::string::npos);
  broken.replace(broken.find("\n7,\n"), 4, "\n7,x,\n");
  dir.write("envelope_preselect_service_highway.def", broken);
  r = job({"--open", "unitA.ves"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(dir.read("veskaro.dat"), changed);
  EXPECT_NE(r.err.find("--open: a damaged installation file was met: envelope_preselect_service_highway.def: "),
            std::string::npos)
      << r.err;
  // Every command that reads the job meets it and is not done as asked,
  // the descriptions file's too (it exited 0, its checks' selections
  // left empty by the damaged file).
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--envelope-descriptions"}, {"--case", "2"}}) {
    SCOPED_TRACE(args[0]);
    r = job(args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("envelope_preselect_service_highway.def, line "), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), changed);
  }
  dir.write("envelope_preselect_service_highway.def", preselect);

  ASSERT_EQ(job({"--new", "multi-rail"}).status, 0);
  const std::string work = dir.read("veskaro.dat");
  fs::remove(dir.path() / "VESKARO.SYS");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--save-as", "unitA", "--replace"}, {"--save"}, {"--new", "highway"}}) {
    SCOPED_TRACE(args[0]);
    r = job(args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(args[0] + ": VESKARO.SYS in "), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), work);
    EXPECT_EQ(dir.read("jobs/unitA.ves"), saved);
    for (const char* name : {"unitA.ves", "unitA.VES", "unitA.ves.VES"}) EXPECT_FALSE(fs::exists(dir.path() / name));
  }
}

// Saves stopped in the job directory left a side file at every side name
// of the job file and of the recent-job list: the next save removes them
// all and is done.
TEST_F(RoadJobCommands, SideFilesInTheJobDirectoryAreRemovedByTheNextSave) {
  ASSERT_EQ(job({"--save-as", "unitA"}).status, 0);
  for (const char* target : {"unitA.ves", "lastfiles.txt"})
    for (int k = 0; k < 100; ++k)
      dir.write(std::string("jobs/") + target + ".new" + (k == 0 ? "" : std::to_string(k)), "half a save");
  const Ran r = job({"--save"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path() / "jobs"))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".keep", "lastfiles.txt", "unitA.ves"}));
  EXPECT_EQ(dir.read("jobs/unitA.ves"), dir.read("veskaro.dat"));
}

// Save As onto a file that exists is refused, naming the file, and
// changes nothing, however the name was typed; --replace answers the
// dialog's question and the file takes the job.
TEST_F(RoadJobCommands, SaveAsNeverReplacesSilently) {
  ASSERT_EQ(job({"--save-as", "unit1"}).status, 0);
  ASSERT_EQ(job({"--save-as", "unit1.txt"}).status, 0);
  const std::string unit1 = dir.read("jobs/unit1.ves"), txt = dir.read("jobs/unit1.txt.VES");
  ASSERT_EQ(job({"--new", "multi-rail"}).status, 0);
  const std::string work = dir.read("veskaro.dat");
  struct Case {
    const char* typed;
    std::string target;
  };
  for (const Case& c : {Case{"unit1", jobs("unit1.ves")}, Case{"unit1.ves", jobs("unit1.ves")},
                        Case{"unit1.txt", jobs("unit1.txt.VES")}, Case{"unit1.txt.VES", jobs("unit1.txt.VES")}}) {
    SCOPED_TRACE(c.typed);
    const Ran r = job({"--save-as", c.typed});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--save-as: " + c.target + " already exists; nothing was saved.  Add --replace to replace it."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.read("jobs/unit1.ves"), unit1);
    EXPECT_EQ(dir.read("jobs/unit1.txt.VES"), txt);
    EXPECT_EQ(dir.read("veskaro.dat"), work);
  }
  for (const char* typed : {"unit1", "unit1.txt"}) {
    SCOPED_TRACE(typed);
    const Ran r = job({"--save-as", typed, "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(rail_flag(dir.read(typed == std::string("unit1") ? "jobs/unit1.ves" : "jobs/unit1.txt.VES")), " 2");
  }
  // --replace says which command it answers for.
  EXPECT_EQ(job({"--save", "--replace"}).status, 2);
}

// The set-up lays out the help pages and the tutorial the build made from
// its text source (the source itself stays behind).
TEST_F(RoadJobCommands, SetupLaysOutTheHelpFiles) {
  EXPECT_EQ(dir.read("helpfiles/Veskaro-Help-0-Index.htm"),
            vk::test::slurp(fs::path(VK_SOURCE_DIR) / "data/helpfiles/Veskaro-Help-0-Index.htm"));
  const std::string pdf = dir.read("helpfiles/Veskaro-Tutorial.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
  // The page tree's count: the tutorial runs over more than one page.
  const std::size_t count = pdf.find("/Count ");
  ASSERT_NE(count, std::string::npos);
  EXPECT_GE(std::stoi(pdf.substr(count + 7)), 2);
  EXPECT_FALSE(fs::exists(dir.path() / "helpfiles" / "Veskaro-Tutorial.txt"));
}

// --setup --replace over a job in use: while another program holds the
// working directory (as a running analysis or a window does) it is
// refused and changes nothing; once the lock is let go it lays out.
TEST_F(RoadJobCommands, SetupReplaceWaitsForTheJobInUse) {
  ASSERT_EQ(job({"--new", "multi-rail"}).status, 0);
  const std::string work = dir.read("veskaro.dat");
  {
    const vk::DirectoryLock held(dir.path().string());
    ASSERT_FALSE(held.refused());
    const Ran r = road({"--setup", dir.path().string(), "railway", "--replace"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("was not laid out: its job is in use"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.read("veskaro.dat"), work);
    // Nothing made beside it either.
    std::string beside = dir.path().filename().string();
    beside.insert(0, 1, '.');
    beside += ".setup-";
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path().parent_path()))
      EXPECT_EQ(e.path().filename().string().find(beside), std::string::npos);
  }
  const Ran r = road({"--setup", dir.path().string(), "railway", "--replace"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rail_flag(dir.read("veskaro.dat")), " 1");
}

// Every file below the directory with its bytes: what a refused command
// must leave as it was.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    files[rel] = e.is_regular_file() ? vk::test::slurp(e.path()) : std::string("<dir>");
  }
  return files;
}

// A job path longer than the 255 characters the job keeps is refused,
// naming the limit, before anything is written: never cut to the name of
// another file (here the job abc.ves the first 255 characters name).
TEST_F(RoadJobCommands, APathLongerThanItsFieldIsRefusedNeverCut) {
  // A job directory whose path is 255 characters long.
  fs::path deep = dir.path() / "jobs";
  while (deep.string().size() < 255 - 9) deep /= std::string(std::min<std::size_t>(60, 255 - 9 - deep.string().size()), 'd');
  deep /= std::string(255 - deep.string().size() - 1, 'e');
  ASSERT_EQ(deep.string().size(), 255u);
  fs::create_directories(deep);
  ASSERT_EQ(job({"--save-as", (deep.parent_path() / "abc.ves").string()}).status, 0);
  const auto before = tree(dir.path());
  for (const std::string& name : {deep.string() + "/abc.ves.old.ves", deep.string() + "/x.ves"}) {
    SCOPED_TRACE(name.size());
    const Ran r = job({"--save-as", name});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("characters long; a path kept by this program holds at most 255 characters"), std::string::npos)
        << r.err;
    EXPECT_EQ(tree(dir.path()), before);
  }
  // Opened by a long name: refused the same way.
  const Ran r = job({"--open", deep.string() + "/abc.ves"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds at most 255 characters"), std::string::npos) << r.err;
  EXPECT_EQ(tree(dir.path()), before);
}

// A line break, a carriage return or another control character in a job's
// name is refused at --save-as and --open, with the work file as it was; a
// work file that holds one in its job path is read with a message naming
// the line, not a number error.
TEST_F(RoadJobCommands, AControlCharacterInANameIsRefused) {
  const auto before = tree(dir.path());
  for (const std::string& name : {std::string("x\ny.ves"), std::string("x\ry.ves"), std::string("x\ty.ves")}) {
    for (const char* option : {"--save-as", "--open"}) {
      SCOPED_TRACE(std::string(option) + " " + std::to_string(static_cast<int>(name[1])));
      const Ran r = job({option, name});
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("which a file name kept by this program cannot hold"), std::string::npos) << r.err;
      EXPECT_EQ(tree(dir.path()), before);
    }
  }
  // A work file mended by hand badly: the job path split over two lines.
  std::string work = dir.read("veskaro.dat");
  std::size_t path_end = 0;
  for (int k = 0; k < 10; ++k) path_end = work.find('\n', path_end) + 1;  // past line 10, the job path
  work.insert(path_end - 1, "\ny.ves");
  dir.write("veskaro.dat", work);
  const Ran r = road({"."});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 11 (GENERAL DATA): the heading \"GENERAL DATA\" was expected here, after the "
                       "identification and the job path (line 10)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("is not a number"), std::string::npos) << r.err;
  EXPECT_EQ(dir.read("veskaro.dat"), work);
}

TEST_F(RoadJobCommands, BadCommandLines) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--new", "canal"}, {"--new"}, {"--open"}, {"--save-as"}}) {
    const Ran r = job(args);
    EXPECT_EQ(r.status, 2) << args[0];
  }
}

// Every command line that cannot run as typed is refused as a bad command
// line (exit status 2) in words that name what is wrong, before anything
// is read or written: an empty directory name (which ended the program
// with an uncaught exception), an option whose value is missing (said to
// be an unknown argument), a flag or setting given twice (the second said
// to be unknown, or taken silently), a stage or pressure row of 0 beside
// a case that takes none (the run went on without it), a factor that is
// not a number (NaN passed the range test and filled report.csv with
// asterisks, exit status 0).
TEST_F(RoadJobCommands, ACommandLineThatCannotRunAsTypedIsRefusedNamingWhy) {
  const auto files = [&] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) all[e.path().string()] = dir.read(fs::relative(e.path(), dir.path()).string());
    return all;
  };
  const auto before = files();
  const struct {
    std::vector<std::string> args;
    const char* says;
  } refused[] = {
      {{""}, "DIR is empty: name the installation's directory"},
      {{"", "--case", "2"}, "DIR is empty"},
      {{"", "--new", "highway"}, "DIR is empty"},
      {{"", "--design"}, "DIR is empty"},
      {{"--setup", ""}, "--setup needs a directory, not \"\""},
      {{"--setup", "elsewhere", "highway", "railway"}, "the project type is given twice (highway, railway)"},
      {{"--setup", "elsewhere", "--data"}, "--data needs a directory"},
      {{".", "--case"}, "--case needs a number"},
      {{".", "--case", "15", "--envelope"}, "--envelope needs a number or all"},
      {{".", "--case", "8", "--stage"}, "--stage needs a number"},
      {{".", "--case", "14", "--pressure"}, "--pressure needs a number"},
      {{".", "--auto-bars"}, "--auto-bars needs bending, fatigue or crack-control"},
      {{".", "--case", "8", "--stage", "1", "--stage-factors"}, "--stage-factors needs six factors"},
      {{".", "--report", "--report"}, "--report is given twice"},
      {{".", "--design", "--csv", "--csv"}, "--csv is given twice"},
      {{".", "--case", "3", "--stage", "0"}, "--stage goes with --case 8"},
      {{".", "--case", "2", "--pressure", "0"}, "--pressure goes with --case 14"},
      {{".", "--case", "8", "--stage", "0"}, "--stage takes a construction stage 1 to 6, not 0"},
      {{".", "--case", "14", "--pressure", "0"}, "--pressure takes a row of the pressure chooser, 1 to 23, not 0"},
      {{".", "--stage", "0", "--stage-factors", "1,1,1,1,1,1"}, "--stage goes with --case 8"},
      {{".", "--case", "8", "--stage", "2", "--stage-factors", "nan,1,1,1,1,1"}, "--stage-factors takes six factors from 0 to 1000 separated by commas, not \"nan,1,1,1,1,1\""},
      {{".", "--case", "8", "--stage", "2", "--stage-factors", "1,1,1,1,1,-nan"}, "--stage-factors takes six factors from 0 to 1000 separated by commas, not \"1,1,1,1,1,-nan\""},
      {{".", "--open-recent", "x"}, "--open-recent needs a number, not \"x\""},
  };
  for (const auto& c : refused) {
    std::string args;
    for (const std::string& a : c.args) args += " '" + a + "'";
    SCOPED_TRACE(args);
    const Ran r = road(c.args);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("veskaro-road: " + std::string(c.says)), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
  }
}

TEST_F(RoadJobCommands, Version) {
  Ran r = road({"--version"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Version Number      : 2.101\n\nExecutable Date     : 05/05/2017\n");
  dir.write("VESKARO.VSN", "Client Name Pty Ltd\nSite licence 17\n");
  r = job({"--version"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Version Number      : 2.101\n\nExecutable Date     : 05/05/2017\n\nClient Name Pty Ltd\nSite licence 17\n");
  EXPECT_EQ(road({"--version"}).out, r.out);
}

// A command that is refused or fails leaves the work file byte for byte
// as it found it, whatever its steps wrote on the way: a job of height 0
// (each check saved the date, the critical locations and the analysis
// type before the job was refused), a user vehicle file that is missing,
// an envelope road of such a job.
TEST_F(RoadJobCommands, ARefusedCommandLeavesTheWorkFileByteIdentical) {
  const std::string good = dir.read("veskaro.dat");
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
  };
  const std::string height0 = with("\"  Veskaro height (base-u/s) m\", 1.5", "\"  Veskaro height (base-u/s) m\", 0.0");
  const std::string no_vehicle = with("\"T44N1.LOD\"", "\"NOSUCH.LOD\"");
  // No dialog gives a negative bar count or diameter: the bending check
  // worked -8 N12 into a capacity of -59.7 kNm, which the hogging -14.1 kNm
  // at section 10 "passed".
  const std::string minus_bars = with("\n 10 8 12.0 8 12.0\n", "\n 10 -8 12.0 8 12.0\n");
  const std::string minus_diameter = with("\n 10 8 12.0 8 12.0\n", "\n 10 8 12.0 8 -12.0\n");
  struct Case {
    const char* what;
    const std::string* work;
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {"height 0", &height0, {"--design"}, "Nothing was analysed"},
      {"height 0", &height0, {"--design", "--report"}, "Nothing was analysed"},
      {"height 0", &height0, {"--auto-bars", "bending"}, "Nothing was analysed"},
      {"height 0", &height0, {"--case", "15", "--envelope", "1"}, "Nothing was analysed"},
      {"height 0", &height0, {"--case", "16", "--envelope", "3"}, "Nothing was analysed"},
      {"height 0", &height0, {"--case", "16", "--envelope", "3", "--report"}, "Nothing was analysed"},
      {"a missing user vehicle", &no_vehicle, {"--design"}, "NOSUCH.LOD: the vehicle file does not exist"},
      {"a missing user vehicle", &no_vehicle, {"--auto-bars", "crack-control"}, "NOSUCH.LOD"},
      {"a missing user vehicle", &no_vehicle, {"--case", "15", "--envelope", "1"}, "NOSUCH.LOD"},
      {"a negative bar count", &minus_bars, {"--design"},
       "Number of bars (outside face of the design section at node 10) is -8; its range is 1 to 1000, or 0 for no "
       "bars.  Nothing was analysed"},
      {"a negative bar count", &minus_bars, {"--auto-bars", "fatigue"}, "is -8; its range is 1 to 1000"},
      {"a negative bar diameter", &minus_diameter, {"--case", "2"},
       "Bar diameter (inside face of the design section at node 10) is -12; its range is 1 to 1000, or 0 for no "
       "bars.  Nothing was analysed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ": " + c.args[0]);
    dir.write("veskaro.dat", *c.work);
    const Ran r = job(c.args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("this command changed the work file"), std::string::npos) << r.out;
    EXPECT_EQ(dir.read("veskaro.dat"), *c.work);
  }
}

// A refused command leaves none of the files it would have written as an
// earlier run left them, whether it is refused as it reads the job (a work
// file cut short), or as its analysis is (a height of 0): each would be
// taken for this run's.  Each removal is said.
TEST_F(RoadJobCommands, ARefusedCommandLeavesNoEarlierFileOfItsResults) {
  const std::string good = dir.read("veskaro.dat");
  const std::string cut = good.substr(0, 700);
  std::string no_vehicle = good;
  ASSERT_NE(no_vehicle.find("\"T44N1.LOD\""), std::string::npos);
  no_vehicle.replace(no_vehicle.find("\"T44N1.LOD\""), 11, "\"NOSUCH.LOD\"");
  std::string height0 = good;
  const std::string from = "\"  Veskaro height (base-u/s) m\", 1.5";
  ASSERT_NE(height0.find(from), std::string::npos);
  height0.replace(height0.find(from), from.size(), "\"  Veskaro height (base-u/s) m\", 0.0");
  const std::vector<std::string> checks = {"Bending-Report.txt",     "Shear-Report.txt",        "Crack-Width-Report.txt",
                                           "Reo-Stress-Report.txt",  "Fatigue-Report.txt",      "Fatigue-Report-Shear.txt",
                                           "Crack-Control-Report.txt", "Construction-Stages-Report.txt"};
  const auto with = [&](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::string summary = "Summary Output Report.htm", csv = "jobs/report.csv", tovra = "jobs/tovra.csv",
                    descriptions = "envelope-descriptions.txt";
  struct Case {
    const char* what;
    const std::string* work;
    std::vector<std::string> args;
    std::vector<std::string> gone;  // the command's files
  };
  const std::vector<Case> cases = {
      {"cut short", &cut, {"--design"}, checks},
      {"cut short", &cut, {"--design", "--report", "--csv"}, with(checks, {summary, tovra})},
      {"cut short", &cut, {"--auto-bars", "bending"}, checks},
      {"cut short", &cut, {"--case", "2", "--report", "--csv"}, with(checks, {csv, summary, tovra})},
      {"cut short", &cut, {"--case", "2", "--csv"}, {csv, tovra}},
      {"cut short", &cut, {"--envelope-descriptions"}, {descriptions}},
      {"height 0", &height0, {"--auto-bars", "fatigue"}, checks},
      {"height 0", &height0, {"--case", "2", "--report", "--csv"}, with(checks, {csv, summary, tovra})},
      // Ended by the panel that says the vehicle file is missing: these
      // left every earlier report, the summary report and tovra.csv.
      {"a missing user vehicle", &no_vehicle, {"--design"}, checks},
      {"a missing user vehicle", &no_vehicle, {"--design", "--report", "--csv"}, with(checks, {summary, tovra})},
      {"a missing user vehicle", &no_vehicle, {"--auto-bars", "crack-control"}, checks},
  };
  const std::vector<std::string> every = with(checks, {summary, csv, tovra, descriptions});
  for (const Case& c : cases) {
    std::string args;
    for (const std::string& a : c.args) args += " " + a;
    SCOPED_TRACE(std::string(c.what) + ":" + args);
    dir.write("veskaro.dat", *c.work);
    for (const std::string& f : every) dir.write(f, "earlier run\n");
    const Ran r = job(c.args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    for (const std::string& f : every) {
      const bool its = std::find(c.gone.begin(), c.gone.end(), f) != c.gone.end();
      const bool earlier = fs::exists(dir.path() / f) && dir.read(f) == "earlier run\n";
      EXPECT_NE(earlier, its) << f << "\n" << r.out << r.err;
      if (its) {
        EXPECT_NE((r.out + r.err).find("the earlier " + (fs::canonical(dir.path()) / f).string() + " was removed"),
                  std::string::npos)
            << f << "\n" << r.out << r.err;
      }
    }
    EXPECT_EQ(dir.read("veskaro.dat"), *c.work);
  }
}

// A work file with an empty value in an envelope selection line is
// refused by its line and field, by the road and the design alike, and
// stays as it was (the design saved 0 over the user's 1 and left that
// envelope out of the check).
TEST_F(RoadJobCommands, AnEmptyValueRefusesTheWorkFile) {
  std::string work = dir.read("veskaro.dat");
  const std::size_t label = work.find(" Envelope set for bending&shear design\n");
  ASSERT_NE(label, std::string::npos);
  const std::size_t at = label + std::string(" Envelope set for bending&shear design\n").size();
  ASSERT_EQ(work.substr(at, 12), "1,1,1,1,1,1,");
  work.erase(at + 10, 1);  // "1,1,1,1,1,,1,..."
  const int line = static_cast<int>(std::count(work.begin(), work.begin() + static_cast<long>(at), '\n')) + 1;
  dir.write("veskaro.dat", work);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--case", "2"}, {"--design"}}) {
    SCOPED_TRACE(args[0]);
    const Ran r = job(args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("veskaro.dat: line " + std::to_string(line) +
                         " (Envelope set for bending&shear design): value 6 of its 70 is empty"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Nothing was read from it."), std::string::npos) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), work);
  }
}

// A start-in directory that cannot be opened for its lock (mode 0333: its
// user may enter it and write there, but not read it) refuses every
// command before it writes anything: run without the lock, two commands
// would overwrite each other's files unseen.  Root reads any directory, so
// the commands run as another user.
TEST_F(RoadJobCommands, ADirectoryThatCannotBeLockedRefusesTheCommand) {
  std::vector<std::string> as_user;
  if (::geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv") || ::getpwnam("nobody") == nullptr)
      GTEST_SKIP() << "running as root without setpriv or the user nobody: a directory of mode 0333 cannot be shown "
                      "unreadable";
    as_user = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=" + std::to_string(::getpwnam("nobody")->pw_gid),
               "--clear-groups"};
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path()))
      fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
  }
  const auto before = tree(dir.path());
  fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                  fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--design"}, {"--case", "2"}, {"--save-as", "unitB"}, {"--new", "highway"},
        {"--envelope-descriptions"}, {"--auto-bars", "bending"}}) {
    SCOPED_TRACE(args[0]);
    std::vector<std::string> argv = as_user;
    argv.push_back(VK_ROAD_BIN);
    argv.push_back(dir.path().string());
    argv.insert(argv.end(), args.begin(), args.end());
    const Ran r = vk::test::run_process(argv, dir.path());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("cannot be opened for its lock (Permission denied)"), std::string::npos) << r.err;
  }
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  EXPECT_EQ(tree(dir.path()), before);
}

// The recent-job list never lost or claimed: a directory where the list
// should be cannot be read, so it is left as it is; the job is saved, the
// command says so and that the list was not, and exits 1.
TEST_F(RoadJobCommands, ARecentJobListThatCannotBeReadIsLeftAsItIs) {
  fs::create_directories(dir.path() / "jobs" / "lastfiles.txt" / "inside");
  const Ran r = job({"--save-as", "unitC"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("--save-as: job " + jobs("unitC.ves") + ", shown as \"unitC\""), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("--save-as: the job was saved as " + jobs("unitC.ves") + ", but the recent-job list was not: " +
                       jobs("lastfiles.txt") + " could not be read (Is a directory)"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_directory(dir.path() / "jobs" / "lastfiles.txt" / "inside"));
  // The job saved stands: the work file names it.
  EXPECT_EQ(dir.read("jobs/unitC.ves"), dir.read("veskaro.dat"));
}

// A job name that names no file is refused naming it, and nothing is
// written (the dialog's extension made ".ves" of nothing, a hidden file
// shown as "", and "/" saved "/.ves").
TEST_F(RoadJobCommands, ANameThatNamesNoFileIsRefused) {
  const auto before = tree(dir.path());
  for (const std::string name : {"", ".", "..", "/", "jobs/", "x/..", ".ves"}) {
    SCOPED_TRACE(name);
    const Ran r = job({"--save-as", name});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("--save-as: \"" + name + "\" names no job file: "), std::string::npos) << r.err;
    EXPECT_EQ(tree(dir.path()), before);
  }
  EXPECT_FALSE(fs::exists("/.ves"));
}

// --setup of a long path: one the program can keep is laid out (the
// directory beside it, where it is laid out first, is never the one
// refused); one it cannot is refused naming the path given.
TEST_F(RoadJobCommands, SetupOfALongPathNamesThePathGiven) {
  fs::path base = dir.path() / std::string(100, 'a') / std::string(100, 'b');
  const fs::path fits = base / std::string(250 - base.string().size() - 1, 'c');
  ASSERT_EQ(fits.string().size(), 250u);
  Ran r = road({"--setup", fits.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(fits / "veskaro.dat"));
  const fs::path too_long = base / std::string(256 - base.string().size() - 1, 'd');
  r = road({"--setup", too_long.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(too_long.string() + " was not laid out: it cannot be a start-in directory: the path is 256 "
                                           "characters long"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find(".setup-"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(too_long));
}

}  // namespace
