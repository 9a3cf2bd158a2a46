// The job commands on a scripted port, in an installation laid out from
// data/ with the highway job as the work file: new job, open (dialog,
// recent list, start dialog), save and save as, the recent-job list, the
// main screen's names; and the faults they must not have (a job path read
// from inside the file, a file that is not a job costing the last one,
// failures said as nothing, a half-written job file, a file copied onto
// itself, a file replaced without asking).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "job/files.hpp"
#include "job/job_commands.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

class JobCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    set_clock([] { return ClockTime{2026, 3, 7, 9, 5, 1}; });
    dir.install_data();
    fs::create_directories(dir.path() / "jobs");
    dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
    test::ScriptedUi quiet;
    ASSERT_TRUE(baslod(0, 0));
  }
  void TearDown() override { set_clock({}); }

  std::string job(const std::string& name) const { return (dir.path() / "jobs" / name).string(); }
  std::string work() const { return dir.read("veskaro.dat"); }
  // The job path line of a work file.
  static std::string path_line(const std::string& file) {
    std::size_t at = 0;
    for (int k = 1; k < 10; ++k) at = file.find('\n', at) + 1;
    return trimmed(file.substr(at, file.find('\n', at) - at));
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> out;
    for (const std::string& l : recent_jobs()) out.push_back(trimmed(l));
    return out;
  }
  bool save_as(test::ScriptedUi& ui, const std::string& name) {
    ui.file(name);
    return saveveskarofile(1);
  }

  test::TempDir dir;
};

TEST_F(JobCommands, SaveAsNames) {
  fs::create_directories(dir.path() / "jobs" / "x.d");
  struct Case {
    std::string typed, saved;
  };
  const Case cases[] = {
      {job("unit1"), job("unit1.VES")},
      {job("unit2.ves"), job("unit2.ves")},
      {job("unit3.VES"), job("unit3.VES")},
      {job("unit4.txt"), job("unit4.txt.VES")},
      {job("x.d/unit5"), job("x.d/unit5.VES")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    test::ScriptedUi ui;
    ASSERT_TRUE(save_as(ui, c.typed));
    EXPECT_EQ(zelkgenstr.job_path.trimmed(), c.saved);
    // The job file is the work file, which names it.
    EXPECT_EQ(dir.read(fs::relative(c.saved, dir.path()).string()), work());
    EXPECT_EQ(path_line(work()), c.saved);
    EXPECT_EQ(listed().front(), c.saved);
    EXPECT_TRUE(ui.errors().empty());
    // The status bar's name is the file's, without its extension.
    const std::string base = fs::path(c.saved).stem().string();
    EXPECT_EQ(ui.window_caption, "VESKARO Version 2.101 : " + base);
  }
  // The save date is today's, from the one clock.
  EXPECT_EQ(vesstr.save_date.trimmed(), "07 Mar   26");
}

TEST_F(JobCommands, FileNameForTheStatusBar) {
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\a.b\\job", "job"},             // the only full stop in a directory
      {"/home/e/jobs/unit1.ves", "unit1"},  // a host path
      {"/home/e/jobs/a.b.VES", "a.b"},      // up to the last full stop
      {"C:\\J\\unit1", "unit1"},            // no full stop: the whole file part
      {"unit1", "unit1"},                   // no directory
      {"________Untitled", "Untitled"},     // an untitled job: its marker left out
  };
  for (const Case& c : cases) EXPECT_EQ(job_file_base(c.path), c.name) << c.path;

  test::ScriptedUi ui;
  zelkgenstr.job_path = "C:\\a.b\\job";
  zelkgenstr.project_title() = "  Culvert   at km 12  ";
  zelkgenstr.job_ident(8) = "units";
  drawveskaro();
  EXPECT_EQ(ui.window_caption, "VESKARO Version 2.101 : job");
  EXPECT_EQ(ui.status_fields[3], "kN m ");
  EXPECT_EQ(ui.status_fields[4], "Culvert   at km 12");
  EXPECT_EQ(zelkgenstr.run_date().trimmed(), "07 Mar   26");
  EXPECT_EQ(zelkgenstr.job_ident(8).trimmed(), "kN m");
  // The templates' untitled job: its caption without the marker.
  zelkgenstr.job_path = "________Untitled";
  drawveskaro();
  EXPECT_EQ(ui.window_caption, "VESKARO Version 2.101 : Untitled");
}

TEST_F(JobCommands, SaveOfAnUntitledJobAsksWithAnEmptyName) {
  test::ScriptedUi ui;
  ASSERT_TRUE(untitled_job(zelkgenstr.job_path.view()));
  ui.file(job("first"));
  ASSERT_TRUE(saveveskarofile(0));
  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  EXPECT_TRUE(ui.file_dialogs[0].save);
  EXPECT_EQ(ui.file_dialogs[0].pattern, "*.ves");
  EXPECT_EQ(trimmed(ui.file_dialogs[0].name), "");
  // Titled now: Save asks nothing and writes the same file again; Save As
  // starts from the job's path.
  zelkgenstr.comment1() = "changed";
  ASSERT_TRUE(saveveskarofile(0));
  EXPECT_EQ(ui.file_dialogs.size(), 1u);
  EXPECT_NE(dir.read("jobs/first.VES").find("changed"), std::string::npos);
  ui.cancel_file();
  EXPECT_FALSE(saveveskarofile(1));
  EXPECT_EQ(trimmed(ui.file_dialogs[1].name), job("first.VES"));
  EXPECT_TRUE(ui.script_done());
}

// The work file by another spelling of its path: Save As writes the work
// file only (no copy, no list); Open does nothing.
// Every file a save renames into place has its folder flushed after the
// rename: the work file, the job file and the recent-job list.
TEST_F(JobCommands, ASaveFlushesTheFolderOfEachFileItRenames) {
  test::ScriptedUi ui;
  const int before = directory_syncs();
  ASSERT_TRUE(save_as(ui, job("flushed")));
  EXPECT_EQ(directory_syncs(), before + 3);
}

// Without a usable system file the directories of the job files are not
// known: Save and New are refused, nothing written anywhere.
TEST_F(JobCommands, WithoutTheSystemFileNothingIsSavedOrMade) {
  const std::string work_before = work();
  fs::remove(dir.path() / "VESKARO.SYS");
  file_kinds().reset();
  test::ScriptedUi ui;
  ui.file(job("unitA"));
  EXPECT_FALSE(saveveskarofile(1));
  EXPECT_FALSE(resetveskaroraw());
  EXPECT_EQ(ui.file_dialogs.size(), 0u);
  ASSERT_FALSE(ui.errors().empty());
  EXPECT_NE(ui.errors().back().find("VESKARO.SYS"), std::string::npos) << ui.errors().back();
  EXPECT_EQ(work(), work_before);
  for (const char* name : {"jobs/unitA.VES", "unitA.VES", "jobs/lastfiles.txt"}) EXPECT_FALSE(fs::exists(dir.path() / name));
}

TEST_F(JobCommands, TheWorkFileItself) {
  const std::string workfile = (dir.path() / "veskaro.dat").string();
  for (const std::string& spelling :
       {workfile, (dir.path() / "." / "veskaro.dat").string(), (dir.path() / "VESKARO.DAT").string()}) {
    SCOPED_TRACE(spelling);
    test::ScriptedUi ui;
    const std::string before = work();
    const Ftext<255> path_before = zelkgenstr.job_path;
    ui.file(spelling);
    EXPECT_FALSE(getnewveskarofile(1));
    EXPECT_EQ(work(), before);
    EXPECT_EQ(zelkgenstr.job_path, path_before);
    EXPECT_TRUE(ui.drawing.empty());
  }
  test::ScriptedUi ui;
  ui.file((dir.path() / "." / "veskaro.dat").string());
  ASSERT_TRUE(saveveskarofile(1));
  EXPECT_EQ(path_line(work()), (dir.path() / "veskaro.dat").string());
  EXPECT_FALSE(fs::exists(dir.path() / "jobs" / "lastfiles.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "veskaro.dat.VES"));
  EXPECT_TRUE(ui.errors().empty());
}

TEST_F(JobCommands, RecentJobList) {
  test::ScriptedUi ui;
  // Eleven jobs saved: the ten most recent, newest first.
  for (int k = 1; k <= 11; ++k) ASSERT_TRUE(save_as(ui, job("job" + std::to_string(k))));
  std::vector<std::string> expect;
  for (int k = 11; k >= 2; --k) expect.push_back(job("job" + std::to_string(k) + ".VES"));
  EXPECT_EQ(listed(), expect);
  // Lines of 255 characters.
  const std::string text = dir.read("jobs/lastfiles.txt");
  EXPECT_EQ(text.size(), 10u * 256u);
  EXPECT_EQ(text.find('\n'), 255u);

  // A listed job saved again moves to the top; the count stays.  Named by
  // another spelling it is still the same job.
  ASSERT_TRUE(save_as(ui, (dir.path() / "jobs" / "." / "job5.VES").string()));
  std::vector<std::string> moved{(dir.path() / "jobs" / "job5.VES").string()};
  for (const std::string& e : expect)
    if (e != job("job5.VES")) moved.push_back(e);
  EXPECT_EQ(listed(), moved);

  // Open recent: the list as a pop-up menu; the job chosen is read.
  ui.menu(3);
  ASSERT_TRUE(getnewveskarofile(2));
  ASSERT_EQ(ui.menus.size(), 1u);
  EXPECT_EQ(ui.menus[0].size(), 10u);
  EXPECT_EQ(zelkgenstr.job_path.trimmed(), moved[2]);
  EXPECT_EQ(path_line(work()), moved[2]);
}

TEST_F(JobCommands, ATwelveLineListOffersTen) {
  std::string text;
  for (int k = 1; k <= 12; ++k) text += padded(job("j" + std::to_string(k) + ".ves"), 255) + "\n";
  dir.write("jobs/lastfiles.txt", text);
  test::ScriptedUi ui;
  ui.menu(0);  // nothing chosen
  EXPECT_FALSE(getnewveskarofile(2));
  ASSERT_EQ(ui.menus.size(), 1u);
  ASSERT_EQ(ui.menus[0].size(), 10u);
  EXPECT_EQ(ui.menus[0][9], job("j10.ves").substr(0, 70));
  // A listed job saved keeps the list at ten.
  ASSERT_TRUE(save_as(ui, job("j12.ves")));
  EXPECT_EQ(listed().size(), 10u);
  EXPECT_EQ(listed().front(), job("j12.ves"));
  EXPECT_EQ(listed().back(), job("j9.ves"));
}

// A list entry this program did not write (longer than its 255
// characters, or holding a control character) is left out, never offered
// cut to the name of another file.
TEST_F(JobCommands, AListEntryNoFieldHoldsIsLeftOut) {
  const std::string long_entry = job(std::string(300, 'x') + ".ves");
  dir.write("jobs/lastfiles.txt", padded(job("a.ves"), 255) + "\n" + long_entry + "\n" +
                                      padded(job("tab\there.ves"), 255) + "\n" + padded(job("b.ves"), 255) + "\n");
  const std::vector<std::string> list = recent_jobs();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(trimmed(list[0]), job("a.ves"));
  EXPECT_EQ(trimmed(list[1]), job("b.ves"));
}

TEST_F(JobCommands, NoListNoRecentJob) {
  test::ScriptedUi ui;
  EXPECT_FALSE(getnewveskarofile(2));
  EXPECT_TRUE(ui.menus.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(JobCommands, ACancelledDialogChangesNothing) {
  const std::string before = work();
  const Ftext<255> path = zelkgenstr.job_path;
  test::ScriptedUi ui;
  ui.cancel_file();
  EXPECT_FALSE(getnewveskarofile(1));
  ui.cancel_file();
  EXPECT_FALSE(saveveskarofile(1));
  ui.cancel_file();
  EXPECT_FALSE(saveveskarofile(0));  // untitled: asks
  int ok = 1;
  Ftext<255> name;
  ui.cancel_file();
  getnewveskarofilev6(1, name, ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(work(), before);
  EXPECT_EQ(zelkgenstr.job_path, path);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "jobs" / "lastfiles.txt"));
  EXPECT_TRUE(ui.script_done());
}

// A new multi-line rail job: project type 2 whatever the railway template
// holds, the ultimate spread that of the service state, the run date
// today, the default envelopes of the railway.
TEST_F(JobCommands, NewMultiLineRailJob) {
  // A template of a single-line project whose ultimate spread differs.
  std::string railway = dir.read("Default_Design_Data_Railway.def");
  const std::string spread = " 1.2 0.0\n Rail Flag - 0=no, 1=single line, 2=multiline\n 1\n";
  ASSERT_NE(railway.find(spread), std::string::npos);
  railway.replace(railway.find(spread), spread.size(), " 1.15 0.3\n Rail Flag - 0=no, 1=single line, 2=multiline\n 1\n");
  dir.write("Default_Design_Data_Railway.def", railway);
  test::ScriptedUi ui;
  ui.panel(7, {{2, ""}, {4, "1"}});
  ASSERT_TRUE(resetveskaroraw());
  ASSERT_EQ(ui.panels.size(), 1u);
  EXPECT_EQ(ui.panels[0].title, "Creating a new job");
  EXPECT_EQ(ui.panels[0].prompts[3], "Multi-line rail");
  EXPECT_EQ(vesint.rail_flag, 2);
  EXPECT_EQ(vesrel.spread_factor, 1.2f);
  EXPECT_EQ(vesrel.spread_factor_ultimate, 1.2f);
  EXPECT_EQ(vesrel.spread_ultimate_second, 0.0f);
  EXPECT_EQ(zelkgenstr.run_date().trimmed(), "07 Mar   26");
  EXPECT_TRUE(untitled_job(zelkgenstr.job_path.view()));
  // The work file is the template until the identification saves it.
  EXPECT_EQ(work(), railway);
  EXPECT_TRUE(ui.errors().empty());
}

// The project type's panel escaped or closed (its last, unshown row):
// no new job, whatever radio was on, and the job and the work file as
// they were.
TEST_F(JobCommands, NewJobEscapedMakesNone) {
  ASSERT_TRUE(baslod(0, 0));
  const std::string work_before = work();
  vesint.rail_flag = 2;
  const std::string title(zelkgenstr.project_title().rtrim());
  test::ScriptedUi ui;
  ui.panel(8, {{2, ""}, {3, "1"}});
  EXPECT_FALSE(resetveskaroraw());
  ASSERT_EQ(ui.panels.size(), 1u);
  EXPECT_EQ(ui.panels[0].title, "Creating a new job");
  EXPECT_EQ(ui.panels[0].n, 8);
  EXPECT_EQ(vesint.rail_flag, 2);
  EXPECT_EQ(zelkgenstr.project_title().rtrim(), title);
  EXPECT_EQ(work(), work_before);
  EXPECT_TRUE(ui.errors().empty());
}

TEST_F(JobCommands, ResetJobIdent) {
  zelkgenstr.comment1() = "old";
  resetjobident();
  EXPECT_EQ(zelkgenstr.project_title().trimmed(), "A suitable project title");
  EXPECT_EQ(zelkgenstr.job_title().trimmed(), "A suitable job description");
  EXPECT_EQ(zelkgenstr.designer().trimmed(), "Your name or initials");
  EXPECT_EQ(zelkgenstr.run_date().view(), padded("07 Mar   26", 80));
  EXPECT_TRUE(zelkgenstr.comment1().is_blank());
  EXPECT_TRUE(zelkgenstr.comment2().is_blank());
}

// ---- the faults ---------------------------------------------------------------------------------

// A job file carries the path it was saved under; opened from the start
// dialog, the job is the file opened: Save writes that file, never the one
// named inside it.
TEST_F(JobCommands, OpenedFromTheStartDialogTheJobIsTheFileOpened) {
  test::ScriptedUi ui;
  ASSERT_TRUE(save_as(ui, job("other")));
  const std::string other = dir.read("jobs/other.VES");
  // A copy of it elsewhere still names other.VES inside.
  dir.write("jobs/moved.ves", other);
  ASSERT_EQ(path_line(dir.read("jobs/moved.ves")), job("other.VES"));

  Ftext<255> name(job("moved.ves"));
  int ok = 0;
  getnewveskarofilev6(2, name, ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(zelkgenstr.job_path.trimmed(), job("moved.ves"));
  EXPECT_EQ(path_line(work()), job("moved.ves"));
  EXPECT_EQ(ui.window_caption, "VESKARO Version 2.101 : moved");
  zelkgenstr.comment2() = "edited after opening";
  ASSERT_TRUE(saveveskarofile(0));
  EXPECT_EQ(dir.read("jobs/other.VES"), other);
  EXPECT_NE(dir.read("jobs/moved.ves").find("edited after opening"), std::string::npos);
  EXPECT_EQ(listed().front(), job("moved.ves"));
}

// A file that is not a job, or a missing template, is said; the job, the
// work file and the job path stay as they were.
TEST_F(JobCommands, AFileThatIsNotAJobCostsNothing) {
  dir.write("jobs/bad.ves", "\"TEMPORARY FILE for AUSTROADS SOLUTION\",2.50\nthree lines\nonly\n");
  const std::string before = work();
  const Ftext<255> path = zelkgenstr.job_path;
  const float width = vesrel.width;
  {
    test::ScriptedUi ui;
    Ftext<255> name(job("bad.ves"));
    int ok = 1;
    getnewveskarofilev6(2, name, ok);
    EXPECT_EQ(ok, 0);
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find(job("bad.ves")), std::string::npos) << ui.errors()[0];
    EXPECT_NE(ui.errors()[0].find("line "), std::string::npos) << ui.errors()[0];
  }
  {
    // The menu's Open: said, then the dialog comes again.
    test::ScriptedUi ui;
    ui.file(job("bad.ves"));
    ui.cancel_file();
    EXPECT_FALSE(getnewveskarofile(1));
    EXPECT_EQ(ui.file_dialogs.size(), 2u);
    EXPECT_EQ(ui.errors().size(), 1u);
    EXPECT_TRUE(ui.script_done());
  }
  {
    test::ScriptedUi ui;
    fs::remove(dir.path() / "Default_Design_Data_Railway.def");
    ui.panel(7, {{2, ""}, {3, "1"}});
    EXPECT_FALSE(resetveskaroraw());
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find("Default_Design_Data_Railway.def"), std::string::npos);
  }
  EXPECT_EQ(work(), before);
  EXPECT_EQ(zelkgenstr.job_path, path);
  EXPECT_EQ(vesrel.width, width);
  // The job in memory is still the work file's: a save is not refused.
  test::ScriptedUi ui;
  EXPECT_TRUE(baslodsave());
  EXPECT_TRUE(ui.errors().empty());
}

// A save that cannot write its file says which and why; the job path and
// the work file stay, and Save As asks again with the name prefilled.
TEST_F(JobCommands, ASaveThatCannotWriteSaysSo) {
  test::ScriptedUi ui;
  ASSERT_TRUE(save_as(ui, job("kept")));
  const std::string before = work();
  const std::string nowhere = job("no/such/dir/unit1");
  ui.file(nowhere);
  ui.cancel_file();
  EXPECT_FALSE(saveveskarofile(1));
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find(nowhere + ".VES"), std::string::npos) << ui.errors()[0];
  EXPECT_NE(ui.errors()[0].find("does not exist"), std::string::npos) << ui.errors()[0];
  ASSERT_EQ(ui.file_dialogs.size(), 3u);
  EXPECT_EQ(trimmed(ui.file_dialogs[2].name), nowhere + ".VES");
  EXPECT_EQ(work(), before);
  EXPECT_EQ(zelkgenstr.job_path.trimmed(), job("kept.VES"));
  EXPECT_EQ(listed(), std::vector<std::string>{job("kept.VES")});
}

// A job file whose copy fails keeps its previous contents; nothing is
// listed, and the job path goes back to what it was.
TEST_F(JobCommands, AFailedCopyLeavesTheJobFileAsItWas) {
  test::ScriptedUi ui;
  ASSERT_TRUE(save_as(ui, job("first")));
  dir.write("jobs/second.VES", "the previous job\n");
  // Every side file the writer could use is taken.
  for (int k = 0; k < side_file_names; ++k)
    fs::create_directories(side_file_name((dir.path() / "jobs" / "second.VES").string(), k));
  ui.file(job("second.VES"));
  ui.cancel_file();
  EXPECT_FALSE(saveveskarofile(1));
  EXPECT_EQ(dir.read("jobs/second.VES"), "the previous job\n");
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("veskaro.dat"), std::string::npos) << ui.errors()[0];
  EXPECT_NE(ui.errors()[0].find("second.VES"), std::string::npos) << ui.errors()[0];
  EXPECT_EQ(zelkgenstr.job_path.trimmed(), job("first.VES"));
  EXPECT_EQ(path_line(work()), job("first.VES"));
  EXPECT_EQ(listed(), std::vector<std::string>{job("first.VES")});
}

TEST_F(JobCommands, AFileIsNeverCopiedOntoItself) {
  dir.write("a.txt", "contents\n");
  std::string why;
  EXPECT_FALSE(copy_file_checked("a.txt", (dir.path() / "." / "a.txt").string(), &why));
  EXPECT_EQ(why, "the file is its own target");
  EXPECT_EQ(dir.read("a.txt"), "contents\n");
  fs::create_symlink(dir.path() / "a.txt", dir.path() / "link.txt");
  EXPECT_FALSE(copy_file_checked("link.txt", "a.txt", &why));
  EXPECT_EQ(dir.read("a.txt"), "contents\n");
}

// ".VES" added to the name typed: a file of the new name is replaced only
// after the question the dialog asks for the name typed.
TEST_F(JobCommands, AddingTheExtensionAsksBeforeReplacing) {
  dir.write("jobs/unit1.txt.VES", "another job\n");
  test::ScriptedUi ui;
  ui.file(job("unit1.txt"));
  ui.yes(false);
  ui.cancel_file();
  EXPECT_FALSE(saveveskarofile(1));
  EXPECT_EQ(dir.read("jobs/unit1.txt.VES"), "another job\n");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, "question");
  EXPECT_EQ(ui.messages[0].text, job("unit1.txt.VES") + " already exists. Replace it?");
  EXPECT_EQ(ui.messages[0].style, kBoxYesNoNoDefault);
  ui.file(job("unit1.txt"));
  ui.yes(true);
  ASSERT_TRUE(saveveskarofile(1));
  EXPECT_EQ(dir.read("jobs/unit1.txt.VES"), work());
  EXPECT_TRUE(ui.script_done());
}

// The recent-job list is never lost or claimed: a list that exists but
// cannot be read (an I/O error) is left as it is, never written with the
// new job alone; one that cannot be written is said.  The job is saved
// either way, and the fault is there for the command to report.
TEST_F(JobCommands, ARecentJobListThatCannotBeReadOrWrittenIsNeverLost) {
  {
    test::ScriptedUi ui;
    ASSERT_TRUE(save_as(ui, job("unit1")));
    ASSERT_TRUE(save_as(ui, job("unit2")));
  }
  const std::string list = dir.read("jobs/lastfiles.txt");
  const std::string file = (dir.path() / "jobs" / "lastfiles.txt").string();
  fail_reads_of(file, EIO);
  {
    test::ScriptedUi ui;
    EXPECT_TRUE(save_as(ui, job("unit3")));
    fail_reads_of(file, 0);
    EXPECT_EQ(dir.read("jobs/lastfiles.txt"), list);
    EXPECT_EQ(dir.read("jobs/unit3.VES"), work());
    EXPECT_EQ(recent_list_fault(), file + " could not be read (Input/output error), so it was left as it was");
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find(recent_list_fault()), std::string::npos) << ui.errors()[0];
  }
  // The list opened as a menu says it cannot be read too.
  fail_reads_of(file, EIO);
  {
    test::ScriptedUi ui;
    Ftext<255> name;
    int ok = 1;
    get_from_list(name, ok);
    EXPECT_EQ(ok, 0);
    ASSERT_EQ(ui.errors().size(), 1u);
    EXPECT_NE(ui.errors()[0].find("cannot be read (Input/output error)"), std::string::npos) << ui.errors()[0];
  }
  fail_reads_of(file, 0);
  // A list whose file cannot be made (a link into a folder that is not
  // there): said, the job saved.
  fs::remove(file);
  fs::create_symlink(dir.path() / "no" / "such" / "folder" / "list", file);
  {
    test::ScriptedUi ui;
    EXPECT_TRUE(save_as(ui, job("unit4")));
    EXPECT_EQ(dir.read("jobs/unit4.VES"), work());
    EXPECT_NE(recent_list_fault().find(" could not be written (No such file or directory)"), std::string::npos)
        << recent_list_fault();
  }
  // A save whose list is written clears the fault.
  fs::remove(file);
  test::ScriptedUi ui;
  EXPECT_TRUE(save_as(ui, job("unit5")));
  EXPECT_TRUE(recent_list_fault().empty());
  EXPECT_EQ(listed(), std::vector<std::string>{job("unit5.VES")});
}

// A new job refused by a damaged envelope defaults file leaves the job in
// memory and the work file as they were: the new job is made and checked
// before the work file takes it.
TEST_F(JobCommands, ANewJobRefusedLeavesTheJobAndTheWorkFile) {
  const std::string before = work();
  const JobImage job_before = JobImage::current();
  std::string damaged = dir.read("envelopes_highway.def");
  const std::size_t second = damaged.find('\n', damaged.find('\n') + 1) + 1;
  damaged.replace(second, 2, " X");
  dir.write("envelopes_highway.def", damaged);
  begin_command();
  test::ScriptedUi ui;
  ui.panel(7, {});  // highway, as the panel shows
  EXPECT_FALSE(resetveskaroraw());
  EXPECT_EQ(work(), before);
  EXPECT_TRUE(JobImage::current() == job_before);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find("line 3 (envelope 1): \"X\" is not a number"), std::string::npos) << ui.errors()[0];
  // The job read is still the file's: a save writes it.
  EXPECT_TRUE(baslodsave());
}

}  // namespace
}  // namespace vk
