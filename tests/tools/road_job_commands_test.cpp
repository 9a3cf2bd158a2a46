// veskaro-road's job commands as a user types them: a new job saved under
// a name, opened again from the file and from the recent-job list, saved,
// the About box; and each failure with its exit status and message, the
// work file untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  EXPECT_NE(r.out.find("--new: job ________Untitled, shown as \"________Untitled\""), std::string::npos) << r.out;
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
  // A name that the command makes into an existing file's is not replaced
  // (the question is answered No); the name typed in full is.
  ASSERT_EQ(job({"--save-as", "unit1.txt"}).status, 0);
  const Ran again = job({"--save-as", "unit1.txt"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already exists. Replace it?"), std::string::npos) << again.err;
  EXPECT_NE(again.err.find("unit1.txt.VES exists, and is replaced only when named in full"), std::string::npos)
      << again.err;
  EXPECT_EQ(job({"--save-as", "unit1.txt.VES"}).status, 0);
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

TEST_F(RoadJobCommands, BadCommandLines) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--new", "canal"}, {"--new"}, {"--open"}, {"--save-as"}}) {
    const Ran r = job(args);
    EXPECT_EQ(r.status, 2) << args[0];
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

}  // namespace
