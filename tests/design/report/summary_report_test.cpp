#include "design/report/summary_report.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "design/report/posting.hpp"
#include "design/report/value_store.hpp"
#include "records/job.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/scripted_ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk {
namespace {
namespace fs = std::filesystem;

// A start-in directory with a list of one unused value and, when given,
// a template; the report store cleared.
void one_value_list(test::TempDir& dir, const char* proforma = nullptr) {
  reset_report_store();
  dir.write_system_file();
  dir.write("kind1/Veskaro_Parameter_List.txt", "Unused,1,,,,\n");
  if (proforma != nullptr) dir.write("kind4/Summary Output Report Proforma.htm", proforma);
}

// A start-in directory with a small value list; templates go into the
// working directory (kind4/), the report comes out there.
struct Expansion : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  void SetUp() override {
    reset_report_store();
    dir.write_system_file();
    std::string list =
        "Unused,1,,,never printed,\n"
        "CSpan,2,1E03,D1,span,\n"
        "Tbase,3,,,base slab,\n"
        "Tslab,4,,,top slab,\n"
        "Bound,5,,,a bound from the store,\n"
        "x,6,,,thousandths,\n"
        "NumDesgn,7,,,rows,\n"
        "Unused$,1,,,,\n"
        "Project$,2,,,project,\n";
    int slot = 10;
    for (const char* stem : {"Node", "fccfin", "DcrVM"})
      for (int r = 1; r <= 20; ++r) list += std::string(stem) + index_text(r) + "," + std::to_string(slot++) + ",,D1,row,\n";
    dir.write("kind1/Veskaro_Parameter_List.txt", list);
    int flag = 0;
    readvaluelist(flag);
    ASSERT_EQ(flag, 0);
    vesint.unit_type = 2;
  }
  void TearDown() override {
    reset_report_store();
    vesint.unit_type = 0;
  }
  // The template expanded; the lines written.
  std::string expand(const std::string& tpl) {
    dir.write("kind4/t.htm", tpl);
    const std::string out = (dir.path() / "kind4" / "out.htm").string();
    EXPECT_TRUE(parse_and_replace((dir.path() / "kind4" / "t.htm").string(), out, 2));
    return dir.read("kind4/out.htm");
  }
  std::string line(const std::string& text) {
    Ftext<200> l(text);
    NumberStyle style;
    replace_keys(l, style, 2);
    return std::string(l.rtrim());
  }
};

TEST_F(Expansion, KeysOfOneLine) {
  putigspn("CSpan", 0.25f);
  putigspn("Tslab", 0.0f);
  putigspn("Tbase", 150.0f);
  putigspn("NumDesgn", 4.0f);
  tputigsp("Project$", "  Road ^ bridge");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      // scaled, formatted, directly after the text; blanks squeezed
      {"   Span   =  {CSpan} m", "Span = 250.0 m"},
      {"a{Nokey}b", "ab"},                           // a missing key vanishes
      {"<p>{color:red}</p>", "<p></p>"},              // any other one-line brace too
      {"Tslab {Tslab} mm", "Tslab 0 mm"},            // zero printed
      {"[{Tbase}]", "[]"},                           // never printed for a crown unit
      // zero prints blank; after an all-blank insertion the position is 1
      {"{DcrVM01}|{DcrVM02}", " |"},
      {"open { brace", "open { brace"},              // no closing brace: plain text
      {"{Project$}!", "  Road ^ bridge!"},
      {"{Missing$}.", " ."},                         // text slot 1, empty
      {"{}x", "x"},
  };
  vesint.unit_type = 1;  // a crown unit: Tbase is never printed
  for (const Case& c : cases) EXPECT_EQ(line(c.in), c.out) << c.in;
  vesint.unit_type = 2;
  EXPECT_EQ(line("[{Tbase}]"), "[150]");
  // "?" or "^" first in a text is blanked.
  tputigsp("Project$", "?Hidden mark");
  EXPECT_EQ(line("{Project$}"), " Hidden mark");
}

TEST_F(Expansion, StyleBracesAreCopiedCutTo80) {
  const std::string style = "{mso-" + std::string(100, 'a') + "}";
  EXPECT_EQ(line("p " + style + " q"), "p " + style.substr(0, 80) + " q");
  for (const char* s : {"{font-family:x}", "{size:8.5in}", "{page:Section1}", "{<span>}"})
    EXPECT_EQ(line(std::string("x") + s), std::string("x") + s) << s;
}

TEST_F(Expansion, TextsAreEscapedAndNumbersAndTemplateTextAreNot) {
  tputigsp("Project$", "Pipes <b>&</b> \"culverts\"");
  ipsextender.red_flag(10) = 1;
  putigspn("Node01", 12.0f);
  EXPECT_EQ(line("<td class=\"a\">{Project$}</td>"),
            "<td class=\"a\">Pipes &lt;b&gt;&amp;&lt;/b&gt; &quot;culverts&quot;</td>");
  EXPECT_EQ(line("<td>{Node01}</td>"), "<td><FONT COLOR=\"FF0000\">12.0</FONT></td>");
}

// The rows of a check that did not run say so, red or not, whatever value
// the store holds from an earlier report or none; the row after them and
// the next report's rows print their values again.
TEST_F(Expansion, RowsOfACheckThatDidNotRunSayNotChecked) {
  putigspn("fccfin01", 3.5f);
  putigspn("fccfin02", 0.0f);
  putigspn("Node01", 4.0f);
  ipsextender.red_flag(igsp("fccfin01")) = 1;
  mark_rows_not_checked("fccfin");
  EXPECT_EQ(line("<td>{fccfin01}</td><td>{fccfin02}</td>"), "<td>not checked</td><td>not checked</td>");
  EXPECT_EQ(line("<td>{Node01}</td>"), "<td>4.0</td>");
  zeroredit();  // the next report
  EXPECT_EQ(line("<td>{fccfin01}</td>"), "<td>3.5</td>");
}

TEST_F(Expansion, NumberStyleKeysWriteNothingAndStayOnTheLine) {
  // At the start of a line the position would step before it.
  EXPECT_EQ(line("{EXP3}abc"), "abc");
  EXPECT_EQ(line("{DEC2}"), "");
  EXPECT_EQ(line("x {DEC1}y"), "xy");
  EXPECT_EQ(line("kept {DECx} dropped {CSpan}"), "kept");
  Ftext<200> l("{EXP4}");
  NumberStyle style;
  replace_keys(l, style, 2);
  EXPECT_TRUE(style.exponent);
  EXPECT_EQ(style.digits, 4);
}

TEST_F(Expansion, BlocksRepeatTheirBody) {
  for (int r = 1; r <= 20; ++r) putigspn("Node" + index_text(r), 0.0f);
  for (int r = 1; r <= 4; ++r) putigspn("Node" + index_text(r), 10.0f * static_cast<float>(r));
  const std::string three = expand("top\nLOOP i = 1, 3 ;\n<td>{Nodei}</td>\nEND LOOP\nbottom\n");
  EXPECT_EQ(three, " top\n <td>10.0</td>\n <td>20.0</td>\n <td>30.0</td>\n bottom\n");
  const std::string four = expand("LOOP i = 1, 20 WHILE Nodei > 0 ;\n<td>{%i}{Nodei}</td>\nEND LOOP\n");
  EXPECT_EQ(four, " <td>01 10.0</td>\n <td>02 20.0</td>\n <td>03 30.0</td>\n <td>04 40.0</td>\n");
  // Bounds from the store, a "#" negating, and the other operators.
  putigspn("NumDesgn", 2.0f);
  EXPECT_EQ(expand("LOOP k=1,NumDesgn;\n{Nodek}\nEND LOOP\n"), " 10.0\n 20.0\n");
  EXPECT_EQ(expand("LOOP k=#2,#1;\n{%k}\nEND LOOP\n"), " -2\n -1\n");
  EXPECT_EQ(expand("LOOP k=1,5 WHILE Nodek = 20 ;\n{Nodek}\nEND LOOP\n"), " 20.0\n");
  EXPECT_EQ(expand("LOOP k=1,3 WHILE Nodek \\ 20 ;\n{Nodek}\nEND LOOP\n"), " 10.0\n 30.0\n");
  EXPECT_EQ(expand("LOOP k=1,9 WHILE Nodek < 25 ;\n{Nodek}\nEND LOOP\n"),
            " 10.0\n 20.0\n 0.0\n 0.0\n 0.0\n 0.0\n 0.0\n");  // rows 5-9 hold 0
}

TEST_F(Expansion, BadHeadersAndOpenBlocksWriteNothing) {
  for (const char* header : {"LOOP k = 3, 1 ;", "LOOP k 1, 3 ;", "LOOP k = 1 3 ;", "LOOP k = , 3 ;",
                             "LOOP k = 1, 3 WHILE Nodek 0 ;", "LOOP k = 1, 3 WHILE Nodek > zero ;"}) {
    EXPECT_EQ(expand(std::string(header) + "\n{%k}\nEND LOOP\nafter\n"), " after\n") << header;
  }
  EXPECT_EQ(expand("before\nLOOP k = 1, 3 ;\n{%k}\n"), " before\n");
}

TEST_F(Expansion, BoundsFromTheStoreAreClippedAndMustBeFinite) {
  putigspn("Bound", 1e30f);
  const std::string many = expand("LOOP k = 990, Bound ;\n{%k}\nEND LOOP\n");
  EXPECT_EQ(many, " 990\n 991\n 992\n 993\n 994\n 995\n 996\n 997\n 998\n 999\n");
  putigspn("Bound", std::numeric_limits<float>::infinity());
  EXPECT_EQ(expand("LOOP k = 1, Bound ;\n{%k}\nEND LOOP\nend\n"), " end\n");
  putigspn("Bound", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(expand("LOOP k = 1, Bound ;\n{%k}\nEND LOOP\nend\n"), " end\n");
  putigspn("x", 0.003f);  // "x" is read in thousandths
  EXPECT_EQ(expand("LOOP k = 1, x ;\n{%k}\nEND LOOP\n"), " 01\n 02\n 03\n");
}

TEST_F(Expansion, IndexTextsAndThreeDigitRows) {
  EXPECT_EQ(index_text(7), "07");
  EXPECT_EQ(index_text(12), "12");
  EXPECT_EQ(index_text(100), "100");
  putigspn("Node07", 7.0f);
  putigspn("Node12", 12.0f);
  putigspn("fccfin10", 5.0f);
  // Row 100 of a six-letter stem is no key at all, never row 10.
  EXPECT_EQ(expand("LOOP k = 7, 7 ;\n[{Nodek}]\nEND LOOP\n"), " [7.0]\n");
  EXPECT_EQ(expand("LOOP k = 12, 12 ;\n[{Nodek}]\nEND LOOP\n"), " [12.0]\n");
  EXPECT_EQ(expand("LOOP k = 10, 10 ;\n[{fccfink}]\nEND LOOP\n"), " [5.0]\n");
  EXPECT_EQ(expand("LOOP k = 100, 100 ;\n[{fccfink}]\nEND LOOP\n"), " []\n");
}

TEST_F(Expansion, BodyLinesAreCutAt150AndOtherLinesKeep200) {
  const std::string long_text(180, 'a');
  EXPECT_EQ(expand(long_text + "\n"), " " + long_text + "\n");
  EXPECT_EQ(expand("LOOP k = 1, 1 ;\n" + long_text + "\nEND LOOP\n"), " " + std::string(150, 'a') + "\n");
  EXPECT_EQ(expand("\n"), "  \n");  // an all-blank line gives two blanks
}

// A fake browser recording its program name and arguments, one a line.
std::string fake_browser(const test::TempDir& dir) {
  const std::string args = (dir.path() / "args.txt").string();
  dir.write("bin/browser", "#!/bin/sh\n{ echo \"$0\"; for a in \"$@\"; do echo \"$a\"; done; } > \"" + args +
                               ".tmp\"\nmv \"" + args + ".tmp\" \"" + args + "\"\n");
  fs::permissions(dir.path() / "bin" / "browser", fs::perms::owner_all);
  return (dir.path() / "bin" / "browser").string();
}

TEST(SummaryReport, CommandFillsTheTemplateAndShowsIt) {
  test::TempDir dir;
  test::ScriptedUi ui;
  reset_report_store();
  dir.write_system_file(fake_browser(dir));
  dir.write("kind1/Veskaro_Parameter_List.txt", "Unused,1,,,,\nCSpan,2,1E03,D1,span,\nProject$,2,,,,\n");
  dir.write("kind4/Summary Output Report Proforma.htm", "<p>{Project$}: {CSpan}</p>\n");
  int runs = 0;
  set_summary_report_steps({[&] {
                              EXPECT_EQ(vesint.html_mode, 1);
                              putigspn("CSpan", 1.5f);
                              ++runs;
                            },
                            [&] { tputigsp("Project$", "A & B"); },
                            {}});
  ipsextender.red_flag(2) = 1;  // a flag of an earlier report is cleared
  htmreport();
  set_summary_report_steps({});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(vesint.html_mode, 0);
  EXPECT_EQ(dir.read("kind4/Summary Output Report.htm"), " <p>A &amp; B: 1500.0</p>\n");
  std::string args;
  for (int k = 0; k < 500 && !fs::exists(dir.path() / "args.txt"); ++k)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  args = dir.read("args.txt");
  EXPECT_EQ(args, (dir.path() / "bin" / "browser").string() + "\n" + (dir.path() / "kind4").string() +
                      "/Summary Output Report.htm\n");
  EXPECT_TRUE(ui.messages.empty());
  reset_report_store();
}

// The checks' verdict goes into the report as paragraphs under "Design
// verdict", each line a sentence, escaped: before the template's first
// second-level heading, else before </body>, else at the end.
TEST(SummaryReport, TheVerdictStandsBeforeTheFirstHeading) {
  test::TempDir dir;
  test::ScriptedUi ui;
  one_value_list(dir);
  const std::string block = " <h2>Design verdict</h2>\n <p>Section 4 fails: M* &gt; capacity.</p>\n"
                            " <p>The top slab's shear lies at no design section.</p>\n";
  struct Case {
    const char* what;
    std::string tpl, expected;
  };
  const Case cases[] = {
      {"a heading", "<h1>T</h1>\n<h2>Job</h2>\n<p>x</p>\n", " <h1>T</h1>\n" + block + " <h2>Job</h2>\n <p>x</p>\n"},
      {"no heading", "<body>\n<p>x</p>\n</body>\n", " <body>\n <p>x</p>\n" + block + " </body>\n"},
      {"neither", "<p>x</p>\n", " <p>x</p>\n" + block},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("kind4/Summary Output Report Proforma.htm", c.tpl);
    set_summary_report_steps({{}, {}, [] {
                                return std::vector<std::string>{"section 4 fails: M* > capacity",
                                                                "the top slab's shear lies at no design section"};
                              }});
    htmreport(false);
    set_summary_report_steps({});
    EXPECT_EQ(dir.read("kind4/Summary Output Report.htm"), c.expected);
  }
  EXPECT_TRUE(ui.messages.empty());
  reset_report_store();
}

// A disk with room for the report without its verdict, but not with it:
// the report is written whole, verdict and all, or not at all; the earlier
// report stays as it was and the message names the file and the reason.
TEST(SummaryReport, AReportIsNeverLeftWithoutItsVerdict) {
  test::TempDir dir;
  test::ScriptedUi ui;
  one_value_list(dir, "<p>x</p>\n");
  dir.write("kind4/Summary Output Report.htm", "earlier report\n");
  set_summary_report_steps({{}, {}, [] { return std::vector<std::string>{"section 4 fails: M* > capacity"}; }});
  std::string written;
  {
    // The report without its verdict is " <p>x</p>\n", 10 bytes; with it,
    // 25 + 44 more.
    test::FileSizeLimit limit(40);
    written = htmreport(false);
  }
  set_summary_report_steps({});
  EXPECT_EQ(written, "");
  EXPECT_EQ(dir.read("kind4/Summary Output Report.htm"), "earlier report\n");
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.errors()[0].find(std::strerror(EFBIG)), std::string::npos) << ui.errors()[0];
  EXPECT_NE(ui.messages[0].caption.find("Summary Output Report.htm"), std::string::npos) << ui.messages[0].caption;
  reset_report_store();
}

TEST(SummaryReport, MissingFilesEndTheCommandWithTheirBoxes) {
  test::TempDir dir;
  test::ScriptedUi ui;
  reset_report_store();
  dir.write_system_file();
  int runs = 0;
  set_summary_report_steps({[&] { ++runs; }, {}, {}});
  EXPECT_EQ(htmreport(false), "");  // no value list: nothing runs
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_EQ(ui.errors()[0], "ERROR - unable to find list file");
  dir.write("kind1/Veskaro_Parameter_List.txt", "Unused,1,,,,\n");
  dir.write("kind4/Summary Output Report.htm", "earlier report\n");
  EXPECT_EQ(htmreport(false), "");  // no template: no output, the earlier one kept
  set_summary_report_steps({});
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].caption, "Summary Output Report Proforma.htm");
  EXPECT_EQ(ui.messages[1].text, "ERROR! The required report template file is missing");
  EXPECT_EQ(dir.read("kind4/Summary Output Report.htm"), "earlier report\n");
  EXPECT_EQ(vesint.html_mode, 0);
  reset_report_store();
}

// A template whose last block has no END LOOP line: the report is
// written without the block, and said to be incomplete, naming the line
// the block starts on.
TEST(SummaryReport, ATemplateEndingInsideABlockIsSaidIncomplete) {
  test::TempDir dir;
  test::ScriptedUi ui;
  one_value_list(dir, "<p>a</p>\nLOOP k = 1, 3 ;\n<td>{%k}</td>\n");
  EXPECT_NE(htmreport(false), "");
  EXPECT_EQ(dir.read("kind4/Summary Output Report.htm"), " <p>a</p>\n");
  EXPECT_NE(summary_report_lacks().find("ends inside the block that starts on line 2"), std::string::npos)
      << summary_report_lacks();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "Summary report incomplete");
  reset_report_store();
}

// The report's tables name rows 1-99: a job of more design sections has
// its report said incomplete; one of 99 does not.
TEST(SummaryReport, MoreDesignSectionsThanItsTablesHoldIsSaidIncomplete) {
  test::TempDir dir;
  test::ScriptedUi ui;
  for (const int sections : {99, 120}) {
    SCOPED_TRACE(sections);
    reset_report_store();
    ui.messages.clear();
    dir.write_system_file();
    dir.write("kind1/Veskaro_Parameter_List.txt", "Unused,1,,,,\nNumDesgn,2,,,,\n");
    dir.write("kind4/Summary Output Report Proforma.htm", "<p>{NumDesgn}</p>\n");
    set_summary_report_steps({[&] { putigspn("NumDesgn", static_cast<float>(sections)); }, {}, {}});
    EXPECT_NE(htmreport(false), "");
    set_summary_report_steps({});
    EXPECT_EQ(dir.read("kind4/Summary Output Report.htm"), " <p>" + std::to_string(sections) + "</p>\n");
    if (sections == 99) {
      EXPECT_EQ(summary_report_lacks(), "");
      EXPECT_TRUE(ui.messages.empty());
    } else {
      EXPECT_EQ(summary_report_lacks(),
                "the job has 120 design sections and the report's tables hold the first 99 (every one is in the "
                "report files)");
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].caption, "Summary report incomplete");
    }
  }
  reset_report_store();
}

TEST(SummaryReport, AnOutputThatCannotBeWrittenIsNamedAndNotShown) {
  test::TempDir dir;
  test::ScriptedUi ui;
  one_value_list(dir, "x\n");
  fs::create_directories(dir.path() / "kind4" / "Summary Output Report.htm");  // a directory in the way
  EXPECT_EQ(htmreport(false), "");
  ASSERT_EQ(ui.errors().size(), 1u);
  EXPECT_NE(ui.messages[0].caption.find("Summary Output Report.htm"), std::string::npos);
  reset_report_store();
}

}  // namespace
}  // namespace vk
