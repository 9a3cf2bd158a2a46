// The windowed program as a user starts it: `veskaro` in a start-in
// directory under the headless backend, driven by an input script, judged
// by its exit status, the files it leaves and what it drew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/program/script_steps.hpp"
#include "tests/program/windowed_program.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

class Start : public WindowedProgram {
 protected:
  // The width of a screenshot the script took (PNG header).
  int shot_width(const std::string& file) const {
    const std::string png = dir.read(file);
    if (png.size() < 24) return 0;
    int w = 0;
    for (int k = 16; k < 20; ++k) w = w * 256 + static_cast<unsigned char>(png[static_cast<std::size_t>(k)]);
    return w;
  }
};

constexpr const char* kTitle = "A suitable project title";  // the default job's, on the status bar once drawn
// The start dialog's items: 1025 OK, 1026 the logo, 1028 new job, 1029
// reload, 1030 open, 1031 exit, 1032 About.

TEST_F(Start, AboutAnyNumberOfTimesThenExit) {
  dir.write("c.trb", "an older run's trace, longer than this one\n");
  const Ran r = run({"click_item 1032", "controls about.txt", "button OK", "click_item 1032", "key escape",
                     "click_item 1031"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The About panel as its rows lay it out, in ARIAL, 200 units wide.
  EXPECT_EQ(dir.read("about.txt"),
            "window \"VESKARO\"\n"
            "control id=1025 class=static x=5 y=2 w=190 h=8 text=\"Version Number      : 2.101\" state=0\n"
            "control id=1026 class=static x=5 y=12 w=190 h=8 text=\"\" state=0\n"
            "control id=1027 class=static x=5 y=22 w=190 h=8 text=\"Executable Date     : 05/05/2017\" state=0\n"
            "control id=1 class=button x=80 y=35 w=40 h=12 text=\"OK\" state=0\n");
  EXPECT_EQ(dir.read("c.trb"), "opened\n");
  EXPECT_EQ(dir.read("veskaro.dat"), dir.read("Default_Design_Data_Highway.def"));
  EXPECT_FALSE(drew(kTitle));
  EXPECT_TRUE(drew("Exit from VESKARO"));
}

// Only a loaded job leaves the dialog: the logo and OK on a blank entry
// show it again, a work file that cannot be read is said and shows it
// again; Escape and the close box leave as Exit does.  Nothing is drawn
// and the work file is never written.
TEST_F(Start, OnlyALoadedJobLeavesTheDialog) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    bool damaged;
  };
  const Case cases[] = {
      {"the logo", {"click_item 1026", "click_item 1031"}, false},
      {"OK on a blank entry", {"key return", "click_item 1031"}, false},
      {"a reload that fails",
       {"shot dialog.png", "click_item 1029", "shot box.png", "button OK", "shot again.png", "click_item 1031"},
       true},
      {"Escape", {"key escape"}, false},
      {"the close box", {"close"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.damaged) dir.write("veskaro.dat", "not a job\n");
    const std::string before = dir.read("veskaro.dat");
    // A command line longer than the program keeps changes nothing.
    const Ran r = run(c.script, {std::string(2000, 'x')});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), before);
    EXPECT_FALSE(drew(kTitle));
    if (c.damaged) {
      // The message box, then the dialog again.
      EXPECT_GT(shot_width("box.png"), 0);
      EXPECT_NE(shot_width("box.png"), shot_width("dialog.png"));
      EXPECT_EQ(shot_width("again.png"), shot_width("dialog.png"));
    }
  }
}

// A file of this version with a value that cannot be read after its fixed
// part (a letter O in a zero) is not loaded, by Reload on the start dialog
// nor by Open: the message names the line and the field, the file stays
// byte for byte, and the job in memory (the previous one) is what the next
// OK in a dialog saves.
TEST_F(Start, AFileDamagedInItsLaterRecordsIsNotLoaded) {
  const std::string good = dir.read("veskaro.dat");
  std::string bad = good;
  const std::string label = " Distribution steel spacing\n 300.0\n";
  ASSERT_NE(bad.find(label), std::string::npos);
  bad.replace(bad.find(label), label.size(), " Distribution steel spacing\n 3OO.0\n");
  const auto names_the_field = [&](const std::string& file) {
    const std::string box = dir.read(file);
    return box.find("(Distribution steel spacing): ") != std::string::npos &&
           box.find("3OO.0") != std::string::npos && box.find("Nothing was read from it.") != std::string::npos;
  };

  dir.write("veskaro.dat", bad);
  Ran r = run({"click_item 1029", "controls refused.txt", "button OK", "click_item 1031"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(names_the_field("refused.txt")) << dir.read("refused.txt");
  EXPECT_EQ(dir.read("veskaro.dat"), bad);
  EXPECT_FALSE(drew(kTitle));

  dir.write("veskaro.dat", good);
  dir.write("jobs/bad.ves", bad);
  r = run(Script{"click_item 1029", "menu 2", "type bad.ves", "key return", "controls refused.txt", "button OK",
                 "key escape", "menu 253"} +
          field(1025, "3") + Script{"button OK", "menu 16385", "button No"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(names_the_field("refused.txt")) << dir.read("refused.txt");
  EXPECT_EQ(dir.read("jobs/bad.ves"), bad);
  const std::string work = dir.read("veskaro.dat");
  EXPECT_NE(work.find("\"  Depth of fill (m)          \", 3.0\n"), std::string::npos);
  EXPECT_NE(work.find(label), std::string::npos);
  EXPECT_EQ(work.find("bad.ves"), std::string::npos);
}

TEST_F(Start, TheFirstFourRecentJobsAreOffered) {
  dir.write("jobs/lastfiles.txt", "/jobs/first.ves\n/jobs/second.ves\n/jobs/third.ves\n/jobs/fourth.ves\n/jobs/fifth.ves\n");
  const Ran r = run({"click_item 1031"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(drew("/jobs/first.ves"));
  EXPECT_TRUE(drew("/jobs/fourth.ves"));
  EXPECT_FALSE(drew("/jobs/fifth.ves"));
}

TEST_F(Start, AMissingRecentJobIsSaidAndTheDialogComesAgain) {
  dir.write("jobs/lastfiles.txt", (dir.path() / "jobs/gone.ves").string() + "\n");
  const Ran r = run({"shot dialog.png", "key return", "shot box.png", "button OK", "shot again.png", "click_item 1031"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(shot_width("box.png"), shot_width("dialog.png"));
  EXPECT_EQ(shot_width("again.png"), shot_width("dialog.png"));
  EXPECT_TRUE(drew((dir.path() / "jobs/gone.ves").string()));
  EXPECT_FALSE(drew(kTitle));
}

TEST_F(Start, RecentJobOpenedWithReturn) {
  dir.write("jobs/unit7.ves", dir.read("Default_Design_Data_Railway.def"));
  dir.write("jobs/lastfiles.txt", (dir.path() / "jobs/unit7.ves").string() + "\n");
  const Ran r = run({"key return", "menu 16385"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(drew(kTitle));
  // The job file opened becomes the work file, with its own path.
  const std::string work = dir.read("veskaro.dat");
  EXPECT_NE(work.find((dir.path() / "jobs/unit7.ves").string()), std::string::npos);
  EXPECT_NE(work, dir.read("Default_Design_Data_Highway.def"));
}

// Escape or the close box on the project type's panel, a radio other
// than Highway on: no job is made (Escape hands the radios back as the
// panel opened them), the start dialog comes again and the work file is
// as it was; from File > New Job, the job in hand stays.
TEST_F(Start, NewJobEscapedMakesNone) {
  const std::string before = dir.read("veskaro.dat");
  for (const char* ending : {"key escape", "close"}) {
    SCOPED_TRACE(ending);
    fs::remove(dir.path() / "again.txt");
    Ran r = run({"click_item 1028", "button Single line rail", ending, "controls again.txt", "click_item 1031"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(dir.read("again.txt").find("Start a new job"), std::string::npos) << dir.read("again.txt");
    EXPECT_EQ(dir.read("veskaro.dat"), before);
    EXPECT_FALSE(drew(kTitle));

    // The reloaded job is as it was: Exit asks nothing.
    r = run({"click_item 1029", "menu 1", "button Yes", "button Multi-line rail", ending, "menu 16385"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("veskaro.dat"), before);
  }
}

TEST_F(Start, OpenCancelledThenNewJob) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  const Ran r = run({"click_item 1030", "key escape", "click_item 1028", "controls type.txt", "key return",
                     "controls ident.txt", "key return", "menu 16385", "button No"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The panel of the project type answered as it stands: a highway job.
  const std::string type = dir.read("type.txt");
  EXPECT_NE(type.find("window \"Creating a new job\"\n"), std::string::npos) << type;
  EXPECT_NE(type.find("class=radio x=27 y=12 w=100 h=8 text=\"Highway\" state=1\n"), std::string::npos) << type;
  // Then the new job's identification, accepted as it stands and saved.
  const std::string ident = dir.read("ident.txt");
  EXPECT_NE(ident.find("window \"JOB IDENTIFICATION\"\n"), std::string::npos) << ident;
  EXPECT_NE(ident.find("text=\"This veskaro design is for a Highway installation\""), std::string::npos) << ident;
  EXPECT_NE(dir.read("veskaro.dat").find(" Rail Flag - 0=no, 1=single line, 2=multiline\n 0\n"), std::string::npos);
  EXPECT_NE(dir.read("veskaro.dat").find("A suitable project title"), std::string::npos);
  EXPECT_TRUE(drew(kTitle));
}

// The script's menu and button steps on the main window; a command's box
// (every command of the menus has its row now: the box of a code without
// one is the dispatcher test's); the highlighted item's help text shows on
// the status bar.
TEST_F(Start, MenuAndButtonSteps) {
  const Ran r = run({"click_item 1029", "menu 264", "button OK", "menu 25", "shot box.png", "button OK", "menu 16385"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(drew("Display information about VESKARO"));
  EXPECT_TRUE(drew("Design standard not set to Australian Code"));
  EXPECT_GT(shot_width("box.png"), 0);

  const Ran missing = run({"button Nothing here"});
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("no control \"Nothing here\""), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vk::test
