#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "job/files.hpp"
#include "job/version.hpp"
#include "platform/host.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {
namespace fs = std::filesystem;

std::string sys_file(const std::string& l7, const std::string& l8, const std::string& l9, const std::string& l10,
                     const std::string& l11, const std::string& l12, const char* eol = "\n") {
  std::string s;
  for (int k = 1; k <= 6; ++k) s += "free text " + std::to_string(k) + eol;
  for (const auto& l : {l7, l8, l9, l10, l11, l12}) s += l + eol;
  return s;
}

std::string resolved(const std::string& name, int kind) {
  Ftext<255> t(name);
  EXPECT_TRUE(qvfiles(t, kind));
  return std::string(t.rtrim());
}

TEST(SystemFile, DirectoryLinesAndBrowserLine) {
  struct Case {
    const char* eol;
  } eols[] = {{"\n"}, {"\r\n"}};
  for (const auto& e : eols) {
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.write("VESKARO.SYS", sys_file("Data, C:\\Jobs", "Vehicles,C:\\Jobs\\", "Settings no comma here",
                                      "Work,   .\\work\\", "Jobs, D:\\W\\X,Y", "Browser, C:\\A,B\\b.exe", e.eol));
    EXPECT_EQ(resolved("a.htm", 1), "C:\\Jobs\\a.htm");           // blank gone, backslash added
    EXPECT_EQ(resolved("T44N1.LOD", 2), "C:\\Jobs\\T44N1.LOD");    // no second backslash
    EXPECT_EQ(resolved("defaults.txt", 3), "defaults.txt");        // no comma: bare name
    EXPECT_EQ(file_kinds().kind_dir_length(3), 0);
    EXPECT_EQ(resolved("  veskaro.dat", 4), ".\\work\\veskaro.dat");  // leading blanks dropped
    EXPECT_EQ(resolved("x", 5), "D:\\W\\X,Y\\x");                    // only the first comma counts
    EXPECT_EQ(zelkgenstr.browser_command.trimmed(), "C:\\A,B\\b.exe");
    EXPECT_EQ(zelkgenstr.startin_dir.trimmed(), dir.path().string());
    EXPECT_TRUE(file_kinds().system_file_ok());
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST(SystemFile, MissingOrShortFileIsReported) {
  {
    test::TempDir dir;
    test::ScriptedUi ui;
    EXPECT_EQ(resolved("a", 4), "a");
    EXPECT_FALSE(file_kinds().system_file_ok());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("VESKARO.SYS"), std::string::npos);
  }
  {
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.write("VESKARO.SYS", "1\n2\n3\n4\n5\n6\nData, /d\nVehicles, /v\n");
    EXPECT_EQ(resolved("a", 2), "/v\\a");
    EXPECT_FALSE(file_kinds().system_file_ok());
    EXPECT_NE(ui.messages.at(0).text.find("ends at line 8"), std::string::npos);
  }
}

TEST(SystemFile, ResolvedNameLongerThanTheFieldIsAnError) {
  test::TempDir dir;
  test::ScriptedUi ui;
  const std::string long_dir = "/" + std::string(250, 'd');
  dir.write("VESKARO.SYS", sys_file("a", "b", "c", "Work, " + long_dir, "e", "f"));
  Ftext<255> t("veskaro.dat");
  EXPECT_FALSE(qvfiles(t, 4));
  EXPECT_TRUE(t.is_blank());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("File name too long"), std::string::npos);
  // 252 + 3 characters just fit.
  Ftext<255> u("abc");
  EXPECT_TRUE(qvfiles(u, 4));
  EXPECT_EQ(u.rtrim().size(), 255u);
}

// An entry longer than its 255-character field is refused naming the line
// and the limit, never cut to the name of another directory: no file is
// looked for there, and the browser line the same.
TEST(SystemFile, AnEntryLongerThanItsFieldIsRefusedNeverCut) {
  {
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.write("VESKARO.SYS", sys_file("a", "b", "c", "Work, /" + std::string(260, 'd'), "e", "f"));
    file_kinds().load();
    EXPECT_FALSE(file_kinds().system_file_ok());
    EXPECT_TRUE(zelkgenstr.kind_dir(4).is_blank());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Line 10 of the system file VESKARO.SYS: the directory of file kind 4 cannot "
                                       "be used: the path is 262 characters long; a path kept by this program holds "
                                       "at most 255 characters"),
              std::string::npos)
        << ui.messages[0].text;
  }
  {
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.write("VESKARO.SYS", sys_file("a", "b", "c", "d", "e", "Browser, /" + std::string(300, 'b')));
    file_kinds().load();
    EXPECT_TRUE(zelkgenstr.browser_command.is_blank());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("Line 12 of the system file VESKARO.SYS: the browser cannot be used"),
              std::string::npos)
        << ui.messages[0].text;
  }
}

TEST(HostPath, BackslashesAndCaseInsensitiveMatch) {
  test::TempDir dir;
  dir.write("Vehicles/t44n1.lod", "x");
  dir.write("Vehicles/M1600N2.LOD", "x");
  dir.write("exact/Same", "1");
  dir.write("exact/same", "2");
  const std::string root = dir.path().string();
  EXPECT_EQ(host_path(root + "\\VEHICLES\\T44N1.LOD"), root + "/Vehicles/t44n1.lod");
  EXPECT_EQ(host_path(root + "\\vehicles\\m1600n2.lod   "), root + "/Vehicles/M1600N2.LOD");
  EXPECT_EQ(host_path(".\\vehicles\\T44N1.LOD"), "./Vehicles/t44n1.lod");
  EXPECT_EQ(host_path(root + "\\exact\\same"), root + "/exact/same");  // exact name wins
  EXPECT_EQ(host_path(root + "\\NEW\\File.txt"), root + "/NEW/File.txt");  // kept for creation
}

// A fake browser: a script that writes its arguments, one per line.
std::string fake_browser(const test::TempDir& dir) {
  const std::string path = (dir.path() / "bin" / "browser").string();
  dir.write("bin/browser", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + (dir.path() / "args.txt").string() +
                               ".tmp\"\nmv \"" + (dir.path() / "args.txt").string() + ".tmp\" \"" +
                               (dir.path() / "args.txt").string() + "\"\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

std::string wait_for(const test::TempDir& dir, const std::string& rel) {
  for (int k = 0; k < 500 && !fs::exists(dir.path() / rel); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return dir.read(rel);
}

TEST(Browser, StartsTheProgramWithThePathAsOneArgument) {
  test::TempDir dir;
  test::ScriptedUi ui;
  const std::string browser = fake_browser(dir);
  dir.write("VESKARO.SYS", sys_file("Data, .\\data\\", "b", "c", "Work, " + dir.path().string() + "/My Reports",
                                    "e", "Browser, " + browser));
  browsehelpfiles("Index Page.htm");
  EXPECT_EQ(wait_for(dir, "args.txt"), dir.path().string() + "/helpfiles/Index Page.htm\n");
  fs::remove(dir.path() / "args.txt");
  browsehtmfile("Summary Output Report.htm", 4);
  EXPECT_EQ(wait_for(dir, "args.txt"), dir.path().string() + "/My Reports/Summary Output Report.htm\n");
  EXPECT_TRUE(ui.messages.empty());
}

// A viewer that cannot open the file (xdg-open with no application for
// PDF ends with status 1): a message box names the file and how to open it.
TEST(Browser, AViewerThatFailsIsSaidNamingTheFile) {
  test::TempDir dir;
  test::ScriptedUi ui;
  const std::string viewer = (dir.path() / "bin" / "viewer").string();
  dir.write("bin/viewer", "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 1\n");
  fs::permissions(viewer, fs::perms::owner_all);
  dir.write("VESKARO.SYS", sys_file("Data, .\\data\\", "b", "c", "d", "e", "Browser, " + viewer));
  helpoptions(2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "File not opened");
  EXPECT_EQ(ui.messages[0].text, dir.path().string() + "/helpfiles/Veskaro-Tutorial.pdf could not be opened: " +
                                     viewer +
                                     " ended with status 1 (no program to show this kind of file?).  Open the file "
                                     "with a program that shows it, or name such a program on the browser line "
                                     "(line 12) of VESKARO.SYS.");
}

// A viewer that fails after the start's watch (2 s): nothing is said while
// it runs; once it has ended the same box is given once, when the program
// asks (at its next command or on its timer).
TEST(Browser, AViewerThatFailsLateIsSaidWhenItEnds) {
  test::TempDir dir;
  test::ScriptedUi ui;
  const std::string viewer = (dir.path() / "bin" / "viewer").string();
  const std::string gate = (dir.path() / "gate").string();
  dir.write("bin/viewer", "#!/bin/sh\nwhile [ ! -e \"" + gate + "\" ]; do sleep 0.05; done\nexit 4\n");
  fs::permissions(viewer, fs::perms::owner_all);
  dir.write("VESKARO.SYS", sys_file("Data, .\\data\\", "b", "c", "d", "e", "Browser, " + viewer));
  helpoptions(2);
  report_late_viewers();
  EXPECT_TRUE(ui.messages.empty());
  dir.write("gate", "");
  for (int k = 0; k < 500 && ui.messages.empty(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    report_late_viewers();
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "File not opened");
  EXPECT_EQ(ui.messages[0].text, dir.path().string() + "/helpfiles/Veskaro-Tutorial.pdf could not be opened: " +
                                     viewer + " ended with status 4 (no program to show this kind of file?).  Open "
                                     "the file with a program that shows it, or name such a program on the browser "
                                     "line (line 12) of VESKARO.SYS.");
  report_late_viewers();
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(Browser, RelativeKindDirectoryIsTakenFromTheStartInDirectory) {
  test::TempDir dir;
  test::ScriptedUi ui;
  const std::string browser = fake_browser(dir);
  dir.write("VESKARO.SYS", sys_file("a", "b", "c", "d", "Rep, .\\rep\\", "Browser, " + browser));
  browsehtmfile("a.htm", 5);
  EXPECT_EQ(wait_for(dir, "args.txt"), dir.path().string() + "/rep/a.htm\n");
}

TEST(Browser, MissingBrowserShowsThePanelAndStartsNothing) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.write("VESKARO.SYS", sys_file("a", "b", "c", "d", "e", "Browser, /no/such/browser"));
  ui.panel(7);
  browsehelpfiles("x.htm");
  ASSERT_EQ(ui.panels.size(), 1u);
  EXPECT_EQ(ui.panels[0].title, "Browser Error");
  EXPECT_EQ(ui.panels[0].prompts[0], "Could not locate your internet browser.");
  EXPECT_EQ(ui.panels[0].prompts[6], "OK");
  EXPECT_TRUE(ui.script_done());
}

TEST(Browser, BlankCommandDoesNothingAndLongCommandIsRefused) {
  {
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.write("VESKARO.SYS", sys_file("a", "b", "c", "d", "e", "Browser line without comma"));
    browsehelpfiles("x.htm");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.panels.empty());
  }
  {
    test::TempDir dir;
    test::ScriptedUi ui;
    const std::string browser = fake_browser(dir);
    dir.write("VESKARO.SYS", sys_file("a", "b", "c", "d", "e", "Browser, " + browser));
    browsehtmfile(std::string(250, 'n'), 4);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "File name too long");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(dir.path() / "args.txt"));
  }
}

TEST(HelpOptions, AboutBoxShowsVersionAndDate) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.write_system_file();
  ui.panel(4);
  helpoptions(3);
  ASSERT_EQ(ui.panels.size(), 1u);
  EXPECT_EQ(ui.panels[0].prompts[0], "Version Number      : 2.101");
  EXPECT_EQ(ui.panels[0].prompts[2], "Executable Date     : 05/05/2017");
  EXPECT_EQ(ui.panels[0].kind, PanelCall::Kind::row);
  EXPECT_EQ(ui.panels[0].n, 4);
  EXPECT_EQ(ui.panels[0].prompts[3], "OK");
  for (int k = 1; k <= 9; ++k) EXPECT_TRUE(vsn.line(k).is_blank());
}

// The version file of an installation: its first nine lines, each cut to
// 54 characters with tabs as blanks, shown below the date rows (in the
// wide panel, which holds them); line 1 is the client.
TEST(HelpOptions, AboutBoxWithTheInstallationLines) {
  test::TempDir dir;
  test::ScriptedUi ui;
  dir.write_system_file();
  std::string text = "Client\tName Pty Ltd\r\n" + std::string(60, 'x') + "\n\nLicence 17\n";
  for (int k = 5; k <= 11; ++k) text += "line " + std::to_string(k) + "\n";
  dir.write("VESKARO.VSN", text);
  ui.panel(13);
  helpoptions(3);
  EXPECT_EQ(vsn.line(1).trimmed(), "Client Name Pty Ltd");
  EXPECT_EQ(vsn.line(2).view(), std::string(54, 'x'));
  EXPECT_EQ(vsn.line(9).trimmed(), "line 9");
  const std::vector<std::string> rows{"Version Number      : 2.101",
                                      "",
                                      "Executable Date     : 05/05/2017",
                                      "",
                                      "Client Name Pty Ltd",
                                      std::string(54, 'x'),
                                      "",
                                      "Licence 17",
                                      "line 5",
                                      "line 6",
                                      "line 7",
                                      "line 8",
                                      "line 9"};
  EXPECT_EQ(about_rows(), rows);
  ASSERT_EQ(ui.panels.size(), 1u);
  const PanelCall& p = ui.panels[0];
  EXPECT_EQ(p.kind, PanelCall::Kind::wide);
  ASSERT_EQ(p.n, 14);
  EXPECT_EQ(p.prompts[3], "~");
  EXPECT_EQ(p.prompts[5], std::string(54, 'x'));
  EXPECT_EQ(p.types[12], "43");
  EXPECT_EQ(p.prompts[13], "OK");
  // Read once a run, with the system file: a change shows at the next start.
  dir.write("VESKARO.VSN", "Another client\n");
  EXPECT_EQ(about_rows()[4], "Client Name Pty Ltd");
  file_kinds().reset();
  file_kinds().load();
  EXPECT_EQ(about_rows()[4], "Another client");
}

TEST(Version, StoredAndFetched) {
  Ftext<5> v("3.000");
  Ftext<10> d("01/02/2030");
  putversion(v, 1, d);
  Ftext<5> v2;
  Ftext<10> d2;
  putversion(v2, 0, d2);
  EXPECT_EQ(v2, "3.000");
  EXPECT_EQ(d2, "01/02/2030");
  v = "2.101";
  d = "05/05/2017";
  putversion(v, 1, d);
}

}  // namespace
}  // namespace vk
