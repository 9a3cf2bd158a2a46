// Ending the windowed program with changes its job file does not hold:
// File > Exit, the close box and Alt+F4 ask "Save changes to model?"; Yes
// saves (an untitled job through Save As), No ends with the work file as it
// is, Cancel stays.  A job whose work file is its job file's is not asked.
// Opening another job (File > Open, Open a file last used), which puts it
// in the work file's place, asks the same first: No drops the changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/script_steps.hpp"
#include "tests/program/windowed_program.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDepth3 = "\"  Depth of fill (m)          \", 3.0\n";

class ExitQuestion : public WindowedProgram {
 protected:
  // The job saved as jobs/unit1.ves, as Save As leaves it.
  void save_as_unit1() {
    save_as("unit1");
    saved = dir.read("jobs/unit1.ves");
  }
  // The work file saved as jobs/NAME.ves.
  void save_as(const std::string& name) {
    const Ran r = run_process({VK_ROAD_BIN, ".", "--save-as", name}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(dir.read("jobs/" + name + ".ves"), dir.read("veskaro.dat"));
  }
  // The last job reloaded and its fill depth set to 3 m in the fill dialog
  // (the dialog's OK writes the work file), then the steps.
  static Script changed(const Script& then) {
    return Script{"click_item 1029", "menu 253"} + field(1025, "3") + Script{"button OK"} + then;
  }
  bool asked(const std::string& file) const {
    const std::string box = dir.read(file);
    return box.find("window \"Veskaro WARNING\"") != std::string::npos &&
           box.find("Save changes to model?") != std::string::npos &&
           box.find("text=\"Yes\"") != std::string::npos && box.find("text=\"No\"") != std::string::npos &&
           box.find("text=\"Cancel\"") != std::string::npos;
  }

  std::string saved;
};

TEST_F(ExitQuestion, NotAskedWhenTheWorkFileIsTheJobFiles) {
  save_as_unit1();
  // Asked, the script would run out waiting for the answer (status 3).
  const Ran r = run({"click_item 1029", "menu 16385"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("jobs/unit1.ves"), saved);
}

// Each way of ending the program asks; each answer's outcome.
TEST_F(ExitQuestion, EachAnswerAndEachWayOfEnding) {
  save_as_unit1();
  struct Case {
    const char* what;
    Script ending;     // the steps after the change, the question dumped in q.txt
    bool job_file_saved;
  };
  const Case cases[] = {
      {"Exit, No", {"menu 16385", "controls q.txt", "button No"}, false},
      {"the close box, No", {"close", "controls q.txt", "button No"}, false},
      {"Alt+F4, No", {"key alt+f4", "controls q.txt", "button No"}, false},
      {"Exit, Yes", {"menu 16385", "controls q.txt", "button Yes"}, true},
      // Cancel stays: the main window is still there to dump, and the
      // question comes again at the next Exit.
      {"Exit, Cancel, then Exit, No",
       {"menu 16385", "controls q.txt", "button Cancel", "controls main.txt", "menu 16385", "button No"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("veskaro.dat", saved);
    dir.write("jobs/unit1.ves", saved);
    fs::remove(dir.path() / "q.txt");
    fs::remove(dir.path() / "main.txt");
    const Ran r = run(changed(c.ending));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(asked("q.txt")) << dir.read("q.txt");
    const std::string work = dir.read("veskaro.dat");
    // The work file keeps the change whatever the answer (Reload the last
    // job brings it back).
    EXPECT_NE(work.find(kDepth3), std::string::npos);
    if (c.job_file_saved) {
      EXPECT_EQ(dir.read("jobs/unit1.ves"), work);
    } else {
      EXPECT_EQ(dir.read("jobs/unit1.ves"), saved);
    }
    if (std::string(c.what).find("Cancel") != std::string::npos) {
      EXPECT_NE(dir.read("main.txt").find("VESKARO"), std::string::npos) << dir.read("main.txt");
    }
  }
}

// Another job opened over changes its job file does not hold: asked
// first, whether the file comes from the open dialog or the recent list.
TEST_F(ExitQuestion, OpeningAnotherJobAsksFirst) {
  save_as("other");
  const std::string other = dir.read("jobs/other.ves");
  save_as_unit1();
  const Script open_other{"type other.ves", "key return"};
  struct Case {
    const char* what;
    Script steps;  // after the change; the question dumped in q.txt
    bool opened;   // the work file is then other.ves's job
    bool job_file_saved;
  };
  const Case cases[] = {
      {"Open, Cancel", Script{"menu 2", "controls q.txt", "button Cancel", "menu 16385", "button No"}, false, false},
      {"Open, No", Script{"menu 2", "controls q.txt", "button No"} + open_other, true, false},
      {"Open, Yes", Script{"menu 2", "controls q.txt", "button Yes"} + open_other, true, true},
      {"Open a file last used, Cancel",
       Script{"menu 3", "controls q.txt", "button Cancel", "menu 16385", "button No"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("veskaro.dat", saved);
    dir.write("jobs/unit1.ves", saved);
    dir.write("jobs/lastfiles.txt", (dir.path() / "jobs/other.ves").string() + "\n");
    fs::remove(dir.path() / "q.txt");
    // Opened, the other job is as its file holds it: Exit asks nothing.
    const Ran r = run(changed(c.opened ? c.steps + Script{"menu 16385"} : c.steps));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(asked("q.txt")) << dir.read("q.txt");
    const std::string work = dir.read("veskaro.dat");
    EXPECT_EQ(work.find(kDepth3) == std::string::npos, c.opened);
    EXPECT_EQ(work.find("other.ves") != std::string::npos, c.opened);
    const std::string unit1 = dir.read("jobs/unit1.ves");
    if (c.job_file_saved) {
      EXPECT_NE(unit1.find(kDepth3), std::string::npos);
    } else {
      EXPECT_EQ(unit1, saved);
    }
    EXPECT_EQ(dir.read("jobs/other.ves"), other);
  }
  // Unchanged, the job is left for another without a question.
  dir.write("veskaro.dat", saved);
  const Ran r = run(Script{"click_item 1029", "menu 2"} + open_other + Script{"menu 16385"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("veskaro.dat").find("other.ves"), std::string::npos);
}

// An untitled changed job opened over: Yes saves it through Save As first.
TEST_F(ExitQuestion, AnUntitledJobIsSavedAsBeforeAnotherIsOpened) {
  save_as("other");
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  const Ran r = run(changed({"menu 2", "button Yes", "type unit2", "key return", "type other.ves", "key return",
                             "menu 16385"}));
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(fs::exists(dir.path() / "jobs" / "unit2.ves"));
  EXPECT_NE(dir.read("jobs/unit2.ves").find(kDepth3), std::string::npos);
  EXPECT_NE(dir.read("veskaro.dat").find("other.ves"), std::string::npos);
}

// An untitled job changed: Yes is Save As, which names the job file; Cancel
// in its dialog stays.
TEST_F(ExitQuestion, AnUntitledJobIsSavedAs) {
  Ran r = run(changed({"menu 16385", "button Yes", "key escape", "controls main.txt", "menu 16385", "button Yes",
                       "type unit2", "key return"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("main.txt").find("VESKARO"), std::string::npos);
  ASSERT_TRUE(fs::exists(dir.path() / "jobs" / "unit2.ves"));
  EXPECT_EQ(dir.read("jobs/unit2.ves"), dir.read("veskaro.dat"));
  EXPECT_NE(dir.read("jobs/unit2.ves").find(kDepth3), std::string::npos);
  // Saved: not asked again.
  r = run({"click_item 1029", "menu 16385"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace vk::test
