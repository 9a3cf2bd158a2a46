// Print design reports in the window on jobs that fail in each way the
// design can (a section failing a check, a shear at no design section
// over its bars, a user vehicle no envelope of the checks takes, a
// construction stage failing, multiple fill depths, every pass of the
// unit) and on one that passes: the box before the reports panel holds the
// lines veskaro-road --design prints for the same work file, one a
// sentence, and its caption says "not shown to pass" exactly when the
// road's exit status does; Print all opens with the same lines, whole and
// inside the page's margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/script_steps.hpp"
#include "tests/program/windowed_program.hpp"
#include "tests/support/report_csv_file.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// The road's lines "veskaro-road: bending: section N fails: FACE face ...",
// each as FACE and the words after "face".
std::vector<std::vector<std::string>> bending_failures(const std::string& out) {
  std::vector<std::vector<std::string>> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    if (w.size() < 7 || w[0] != "veskaro-road:" || w[1] != "bending:" || w[2] != "section" || w[4] != "fails:" ||
        w[6] != "face" || w[3].find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::vector<std::string> t{w[5]};
    t.insert(t.end(), w.begin() + 7, w.end());
    found.push_back(std::move(t));
  }
  return found;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Runs of blanks and line ends as one blank.
std::string collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class DesignVerdictWindow : public WindowedProgram {
 public:
  // An OK for each box a command shows before the window titled `until`
  // (the panel or menu the script goes on in), found by a run from the
  // reloaded work file that escapes each in turn: so that a script answers
  // every notice the job's findings give, however many.  The work file is
  // put back after it.
  Script oks_before(const Script& command, const std::string& until) {
    Script steps = Script{"click_item 1029"} + command;
    for (int k = 0; k < 6; ++k) steps = steps + Script{"controls found.txt", "key escape"};
    fs::remove(dir.path() / "found.txt");
    const std::string job = dir.read("veskaro.dat");
    run(steps + Script{"menu 16385", "button No"});
    dir.write("veskaro.dat", job);
    Script oks;
    for (const std::string& l : lines_of(dir.read("found.txt"))) {
      if (l.rfind("window \"", 0) != 0) continue;
      if (l == "window \"" + until + "\"") return oks;
      oks.push_back("button OK");
    }
    ADD_FAILURE() << "no window \"" << until << "\" after the command";
    return oks;
  }
  void set_work(const std::string& label, const std::string& value, bool after = false) {
    std::string text = dir.read("veskaro.dat");
    ASSERT_TRUE(edit_work_file(text, label, value, after)) << label;
    dir.write("veskaro.dat", text);
  }
  // Every design section's bars: `slab` at sections 10 and 14 (the top
  // slab's), `others` elsewhere.
  void with_bars(const std::string& slab, const std::string& others) {
    dir.write("veskaro.dat", with_section_bars(dir.read("veskaro.dat"), slab, others));
  }
  // The highway crown given leg haunches in its file: its model gains, on
  // each leg, a node where the haunch starts and one midway up it (23
  // nodes become 27), so its design sections move to the nodes that stand
  // where they stood (1, 2, 4, 5 | 10, 12, 14 | 20, 22 become 1, 2, 6, 7 |
  // 12, 14, 16 | 22, 26: the leg's critical location within the haunch
  // taken by the node midway up it), with `slab` at the top slab's fillet
  // ends (12 and 16) and `others` elsewhere, as a Section dialog would keep
  // them.
  void with_haunched_sections(const std::string& slab, const std::string& others) {
    const std::string text = dir.read("veskaro.dat");
    std::istringstream in(text);
    std::string out;
    for (std::string l; std::getline(in, l);) {
      if (l.rfind(" \"  Total number of sections   \", ", 0) == 0) l = " \"  Total number of sections   \", 27";
      out += l + "\n";
      if (l != " Number 0f Design Sections" || !std::getline(in, l)) continue;
      out += l + "\n";
      const std::map<int, int> moved{{1, 1}, {2, 2}, {4, 6}, {5, 7}, {10, 12}, {12, 14}, {14, 16}, {20, 22}, {22, 26}};
      for (int k = std::stoi(l); k > 0 && std::getline(in, l); --k) {
        const int node = moved.at(std::stoi(l));
        out += " " + std::to_string(node) + " " + (node == 12 || node == 16 ? slab : others) + "\n";
      }
    }
    dir.write("veskaro.dat", out);
  }
};

// The road's verdict: its last `count` lines without their prefix, each
// as the box says it.  The line before them is one of the road's own
// (a check's end, the work file's changes or an earlier report removed),
// so no verdict line is left out.
std::vector<std::string> road_verdict(const std::string& out, std::size_t count) {
  const std::string prefix = "veskaro-road: ";
  std::vector<std::string> lines = lines_of(out);
  EXPECT_GT(lines.size(), count) << out;
  if (lines.size() <= count) return {};
  const std::string& before = lines[lines.size() - count - 1];
  EXPECT_TRUE(before.find("its sections reported") != std::string::npos || before.rfind(prefix + "  line ", 0) == 0 ||
              before.find("this command changed the work file") != std::string::npos ||
              before.find("was removed, since this run did not write it") != std::string::npos)
      << "a verdict line the box does not hold: " << before;
  std::vector<std::string> said;
  for (std::size_t k = lines.size() - count; k < lines.size(); ++k) {
    std::string l = lines[k];
    EXPECT_EQ(l.rfind(prefix, 0), 0u) << l;
    l = l.substr(prefix.size());
    l[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
    said.push_back(l + ".");
  }
  return said;
}

// The box captioned `caption` of a `controls` file: its text, unquoted.
std::string box_text(const std::string& boxes, const std::string& caption) {
  const std::string head = "window \"" + caption + "\"\ntext \"";
  const std::size_t at = boxes.find(head);
  if (at == std::string::npos) return {};
  const std::size_t from = at + head.size();
  const std::string quoted = boxes.substr(from, boxes.find("\"\nbutton id=1 text=\"OK\"", from) - from);
  std::string text;
  for (std::size_t k = 0; k < quoted.size(); ++k) text += quoted[k] == '\\' && k + 1 < quoted.size() ? quoted[++k] : quoted[k];
  return text;
}

TEST_F(DesignVerdictWindow, TellsTheRoadsVerdictBeforeTheReportsAndPrintsIt) {
  struct Case {
    const char* what;
    const char* job;  // the default job of the kind
    std::function<void(DesignVerdictWindow&)> edit;
    int road_status;
    bool print;  // Print all too (some seconds a job)
    std::vector<std::string> expected;  // texts the verdict's box holds
  };
  const Case cases[] = {
      {"the default railway job: sections failing, and the top slab's shear at no design section over its bars",
       "Default_Design_Data_Railway.def",
       [](DesignVerdictWindow&) {},
       3,
       true,
       {"Bending: section 5 fails: outside face M* -83.1 kNm exceeds its capacity 47.0 kNm.",
        "the top slab's shear, 118.9 kN at node 11, lies at no design section and exceeds the 106.9 kN its "
        "sections' bars give there: the design is not shown to pass"}},
      {"a user vehicle the railway envelopes do not take",
       "Default_Design_Data_Railway.def",
       [](DesignVerdictWindow& t) { t.set_work(" User vehicle #3", ".\\vehicles\\300LA.lod", true); },
       3,
       true,
       {"user vehicle #3 (.\\vehicles\\300LA.lod, local case 23) lies in no envelope of the bending and shear "
        "checks' selection, so its wheel loads are not checked"}},
      {"a crown whose slab has too few outside bars for its first construction stage",
       "Default_Design_Data_Highway.def",
       [](DesignVerdictWindow& t) {
         t.set_work(" \"  No. of constrn fill layers \", ", "3");
         t.set_work(" \"Construction layer thickness (m)\", ", "1.0");
         t.with_bars("3 12.0 14 16.0", "14 16.0 14 16.0");
       },
       3,
       true,
       {"Construction stage 1 (Construction layer 1 (  0.0m)): section 10 fails: outside face M* "}},
      {"multiple fill depths",
       "Default_Design_Data_Highway.def",
       [](DesignVerdictWindow& t) { t.set_work(" Multiple fill flags (TOVRA only)", " 1 0.3 2.7 0.6", true); },
       3,
       false,
       {"Bending: section 5 fails: outside face M* -49.4 kNm exceeds its capacity 47.0 kNm."}},
      {"every pass of the unit, the mirrored one among them",
       "Default_Design_Data_Highway.def",
       [](DesignVerdictWindow& t) { t.set_work(" \"  Type of Design (1=ONE 2=EXT 3=INT 4=ALL)\", ", "4"); },
       3,
       false,
       // 139.7 kN while the vehicles' least compression in the slab, which
       // is gone when they are, was counted in the capacity.
       {"Shear: section 10 fails: V* 143.5 kN exceeds its capacity 139.6 kN."}},
      {"a crown whose tapered, haunched legs hold heavy bars: the neutral axis at a node between their sections",
       "Default_Design_Data_Highway.def",
       [](DesignVerdictWindow& t) {
         t.set_work(" \"  Thickness of leg       (mm)\", ", "250.0");
         t.set_work(" \"  Width at top of leg    (mm)\", ", "150.0");
         t.set_work(" \"  Height of leg haunch   (mm)\", ", "200.0");
         t.set_work(" \"  Width of leg haunch    (mm)\", ", "75.0");
         t.set_work(" \"  Depth of fill (m)          \", ", "1.5");
         t.with_haunched_sections("10 12.0 10 12.0", "10 24.0 10 24.0");
       },
       3,
       false,
       // By hand: the leg 250 mm at its foot, 150 where the haunch starts
       // 1.15 m up (node 5, a node of the model): d = 150 - 30 - 12 = 108
       // mm, and 10 N24 (4500 mm2) over 1.2 m would give 4500 x 500 /
       // (0.85 x 40 x 0.766 x 1200 x 108) = 0.667 at yield, past 0.545
       // where the bars stop yielding, so 0.85 x 40 x 0.766 x 1200 x 108
       // ku^2 = 4500 x 600 (1 - ku): ku = 0.580; section 2 (0.208 m up,
       // 231.9 mm, d 189.9 mm) shows its own 0.379.
       {"left leg's neutral axis on the outside face at node 5, ku 0.580 under -36.8 kNm with the bars of "
        "section 2, lies at no design section and exceeds the limit 0.40 of a section without compression steel"}},
      {"a crown that passes",
       "Default_Design_Data_Highway.def",
       [](DesignVerdictWindow& t) { t.with_bars("14 16.0 14 16.0", "14 16.0 14 16.0"); },
       0,
       false,
       {"\nAll sections pass."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("veskaro.dat", dir.read(c.job));
    c.edit(*this);
    const std::string job = dir.read("veskaro.dat");
    const Ran road = run_process({VK_ROAD_BIN, ".", "--design"}, dir.path());
    ASSERT_EQ(road.status, c.road_status) << road.out << road.err;

    dir.write("veskaro.dat", job);
    for (const char* f : {"boxes.txt", "Design reports.pdf"}) fs::remove(dir.path() / f);
    // Every notice answered OK until the reports panel, then Print all.
    Script steps{"click_item 1029", "menu 267"};
    for (const std::string& ok : oks_before({"menu 267"}, "Design reports"))
      steps = steps + Script{"controls boxes.txt", ok};
    if (c.print) steps = steps + Script{"button Print all", "key return", "key return"};
    const Ran r = run(steps + Script{"button Cancel", "menu 16385", "button No"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string boxes = dir.read("boxes.txt");
    const std::string caption =
        std::string("Design checks: ") + (c.road_status == 0 ? "all sections pass" : "not shown to pass");
    const std::string said = box_text(boxes, caption);
    ASSERT_FALSE(said.empty()) << boxes;
    // The verdict is the last box before the panel.
    const std::size_t verdict = boxes.find("window \"" + caption + "\"");
    EXPECT_EQ(boxes.find("window \"", verdict + 1), boxes.find("window \"Design reports\"")) << boxes;
    const std::vector<std::string> box_lines = lines_of(said);
    EXPECT_EQ(box_lines, road_verdict(road.out, box_lines.size())) << said << "\n---\n" << road.out;
    for (const std::string& e : c.expected) EXPECT_NE(said.find(e), std::string::npos) << e << "\n" << said;
    if (!c.print) continue;

    // Print all: the verdict's pages first, holding every line whole.
    const fs::path pdf = dir.path() / "Design reports.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = pdf_text(pdf);
    const std::size_t reports = text.find("BENDING REPORT");
    ASSERT_NE(reports, std::string::npos);
    std::string verdict_pages;
    for (const std::string& l : lines_of(text.substr(0, reports)))
      if (l.find("DESIGN VERDICT") == std::string::npos && l.rfind("Untitled", 0) != 0) verdict_pages += l + "\n";
    std::string box_joined;
    for (const std::string& l : box_lines) box_joined += l + " ";
    EXPECT_EQ(collapsed(verdict_pages), collapsed(box_joined));
    // Each word inside the page's margins (5 mm, 59 dots at 300 to the
    // inch).
    const std::string boxed = pdf_text(pdf, "-bbox");
    const std::size_t page = boxed.find("<page ");
    ASSERT_NE(page, std::string::npos);
    const double width = std::stod(attribute(boxed, page, "width")), margin = 59 * 72.0 / 300;
    int words = 0;
    for (std::size_t w = boxed.find("<word "); w != std::string::npos; w = boxed.find("<word ", w + 1), ++words) {
      EXPECT_GE(std::stod(attribute(boxed, w, "xMin")), margin - 0.01);
      EXPECT_LE(std::stod(attribute(boxed, w, "xMax")), width - margin + 0.01);
    }
    EXPECT_GT(words, 100);
  }
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// The texts pdftohtml reads in bold from a PDF.
std::vector<std::string> bold_texts(const fs::path& pdf) {
  std::vector<std::string> out;
  // pdftohtml comes with pdftotext (poppler-utils).
  const std::string tool = (fs::path(pdftotext_tool()).parent_path() / "pdftohtml").string();
  const Ran r = run_process({tool, "-xml", "-i", "-stdout", pdf.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  for (std::size_t b = r.out.find("<b>"); b != std::string::npos; b = r.out.find("<b>", b + 1)) {
    const std::size_t from = b + 3, to = r.out.find('<', from);
    if (to != std::string::npos && r.out.compare(to, 4, "</b>") == 0) out.push_back(r.out.substr(from, to - from));
  }
  return out;
}

// The bending sheet printed in black: the values over their capacity,
// red on the screen, are bold on paper, and they are the values the road
// says fail; printed in colour none is bold.
TEST_F(DesignVerdictWindow, ABlackPrintOfTheBendingSheetKeepsItsFailingValuesMarked) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  const std::string job = dir.read("veskaro.dat");
  const Ran road = run_process({VK_ROAD_BIN, ".", "--design"}, dir.path());
  ASSERT_EQ(road.status, 3) << road.out;
  // "bending: section 4 fails: outside face M* -73.0 kNm exceeds ..."
  std::vector<std::string> failing;
  for (const std::vector<std::string>& t : bending_failures(road.out))
    if (t.size() > 3 && t[1] == "M*" && t[3] == "kNm") failing.push_back(t[2]);
  ASSERT_EQ(failing.size(), 4u) << road.out;
  std::sort(failing.begin(), failing.end());
  for (const char* colour : {"Black only", "Colour"}) {
    SCOPED_TRACE(colour);
    dir.write("veskaro.dat", job);
    fs::remove(dir.path() / "Printing results.pdf");
    const Ran r = run({"click_item 1029", "menu 255", "button Envelope ALL", "button OK", "button Print current diagram",
                       "key return", std::string("button ") + colour, "button OK", "button Exit", "menu 16385",
                       "button No"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The sheet's cells, "-73.0 [ 47.0, 8-Y12,d=139]", by their value.
    std::vector<std::string> marked;
    for (const std::string& t : bold_texts(dir.path() / "Printing results.pdf"))
      if (t.find(" [") != std::string::npos) marked.push_back(t.substr(0, t.find(' ')));
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, std::string(colour) == "Colour" ? std::vector<std::string>{} : failing);
  }
}

// A crown whose tapered, haunched legs hold 10 N24 on each face: sections
// 6 and 22 (outside) and 14 (inside) fail bending on their neutral axis
// alone (ku 0.57 and 0.46 over 0.40, the road says), each moment well
// within its capacity.  The sheet says a cell fails by its pen alone, so
// those three cells are marked as a capacity too small is (bold in a
// black print), where before nothing on the sheet told them from the
// passing ones.
TEST_F(DesignVerdictWindow, ABendingSheetMarksAFaceWhoseNeutralAxisIsTooDeep) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Highway.def"));
  set_work(" \"  Thickness of leg       (mm)\", ", "250.0");
  set_work(" \"  Width at top of leg    (mm)\", ", "150.0");
  set_work(" \"  Height of leg haunch   (mm)\", ", "200.0");
  set_work(" \"  Width of leg haunch    (mm)\", ", "75.0");
  set_work(" \"  Depth of fill (m)          \", ", "1.5");
  with_haunched_sections("10 12.0 10 12.0", "10 24.0 10 24.0");
  const std::string job = dir.read("veskaro.dat");
  const Ran road = run_process({VK_ROAD_BIN, ".", "--design"}, dir.path());
  ASSERT_EQ(road.status, 3) << road.out;
  // "bending: section 4 fails: outside face ku 0.57 exceeds its limit 0.40"
  std::vector<std::string> faces;
  for (const std::vector<std::string>& t : bending_failures(road.out)) {
    ASSERT_GT(t.size(), 1u) << road.out;
    EXPECT_EQ(t[1], "ku") << road.out;
    faces.push_back(t[0]);
  }
  ASSERT_EQ(faces, (std::vector<std::string>{"outside", "inside", "outside"})) << road.out;
  dir.write("veskaro.dat", job);
  const Script command{"menu 255", "button Envelope ALL", "button OK"};
  const Ran r = run(Script{"click_item 1029"} + command + oks_before(command, "Select option for bending design") +
                    Script{"button Print current diagram", "key return", "button Black only", "button OK",
                           "button Exit", "menu 16385", "button No"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The marked cells, "-37.7 [ 145.7, 10-Y24,d=114]": an outside face's
  // moment hogs, an inside face's sags.
  std::vector<std::string> marked;
  for (const std::string& t : bold_texts(dir.path() / "Printing results.pdf"))
    if (t.find(" [") != std::string::npos) marked.push_back(t.substr(0, 1) == "-" ? "outside" : "inside");
  std::sort(marked.begin(), marked.end());
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(marked, faces);
}

// The bending and shear checks from the menu, through Envelope ALL (their
// stored selection): a user vehicle the job defines that no envelope of it
// takes is said after the sheet in the road's words, where before the
// sheet alone showed, and nothing said its wheel loads were left out.
TEST_F(DesignVerdictWindow, TheBendingAndShearChecksSayAUserVehicleNoEnvelopeTakes) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  set_work(" User vehicle #3", ".\\vehicles\\300LA.lod", true);
  const std::string job = dir.read("veskaro.dat");
  const Ran road = run_process({VK_ROAD_BIN, ".", "--design"}, dir.path());
  const std::string said = "user vehicle #3 (.\\vehicles\\300LA.lod, local case 23) lies in no envelope of the bending "
                           "and shear checks' selection, so its wheel loads are not checked";
  ASSERT_NE(road.out.find(said), std::string::npos) << road.out;
  struct Case {
    const char* what;
    Script steps;  // to the sheet's notice
    const char* menu;
  };
  const Case cases[] = {
      {"bending", {"menu 255", "button Envelope ALL", "button OK"}, "Select option for bending design"},
      {"shear, its options accepted",
       {"menu 256", "key return", "button Envelope ALL", "button OK"},
       "Select option for shear design"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("veskaro.dat", job);
    fs::remove(dir.path() / "boxes.txt");
    Script steps = Script{"click_item 1029"} + c.steps;
    for (const std::string& ok : oks_before(c.steps, c.menu)) steps = steps + Script{"controls boxes.txt", ok};
    const Ran r = run(steps + Script{"button Exit", "menu 16385", "button No"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = box_text(dir.read("boxes.txt"), "Part of the unit not checked");
    EXPECT_NE(text.find("U" + said.substr(1) + ": the design is not shown to pass."), std::string::npos) << text;
  }
}


// A report printed from its viewer ends with the lines of the sections its
// check found failing, as the road names them: from the "Design reports"
// panel and from the bending check's own menu.
TEST_F(DesignVerdictWindow, APrintedReportEndsWithItsFailingSections) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  const std::string job = dir.read("veskaro.dat");
  const Ran road = run_process({VK_ROAD_BIN, ".", "--design"}, dir.path());
  std::string expected;
  for (const std::string& l : lines_of(road.out))
    if (l.rfind("veskaro-road: bending: section ", 0) == 0)
      expected += "B" + l.substr(std::string("veskaro-road: b").size()) + ". ";
  ASSERT_NE(expected, "") << road.out;
  struct Case {
    const char* what;
    Script command;
    const char* until;  // the panel or menu after the notices
    Script steps;
  };
  const Case cases[] = {
      {"from the reports panel",
       {"menu 267"},
       "Design reports",
       {"button Bending Report", "button Print", "key return", "key return", "button OK", "button Cancel"}},
      {"from the bending check",
       {"menu 255", "button Envelope ALL", "button OK"},
       "Select option for bending design",
       {"button View and print report", "button Print", "key return", "key return", "button OK", "button Exit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("veskaro.dat", job);
    fs::remove(dir.path() / "Bending-Report.pdf");
    const Script oks = oks_before(c.command, c.until);
    const Ran r = run(Script{"click_item 1029"} + c.command + oks + c.steps + Script{"menu 16385", "button No"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text;
    for (const std::string& l : lines_of(pdf_text(dir.path() / "Bending-Report.pdf")))
      if (l.find("BENDING REPORT") == std::string::npos && l.rfind("Untitled", 0) != 0) text += l + "\n";
    text = collapsed(text);
    const std::string tail = collapsed(expected);
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  }
}


// The summary report's tables mark the values over their limits and show
// nothing of a shear at no design section: the report holds the checks'
// verdict, and after it the window says it as Print design reports does.
TEST_F(DesignVerdictWindow, TheSummaryReportIsFollowedByTheVerdict) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  // A browser that opens anything at once.
  std::string sys = dir.read("VESKARO.SYS");
  std::vector<std::string> lines = lines_of(sys);
  ASSERT_GE(lines.size(), 12u);
  ASSERT_EQ(lines[11].rfind("Browser,", 0), 0u) << lines[11];
  lines[11] = "Browser,                   /bin/true";
  sys.clear();
  for (const std::string& l : lines) sys += l + "\n";
  dir.write("VESKARO.SYS", sys);
  const std::string job = dir.read("veskaro.dat");
  const Ran road = run_process({VK_ROAD_BIN, ".", "--design"}, dir.path());
  ASSERT_EQ(road.status, 3) << road.out;
  dir.write("veskaro.dat", job);
  const Ran r = run({"click_item 1029", "menu 164", "controls boxes.txt", "button OK", "menu 16385", "button No"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string boxes = dir.read("boxes.txt");
  EXPECT_EQ(boxes.rfind("window \"Design checks: not shown to pass\"", 0), 0u) << boxes;
  const std::vector<std::string> said = lines_of(box_text(boxes, "Design checks: not shown to pass"));
  EXPECT_EQ(said, road_verdict(road.out, said.size()));
  // The report holds them too, each a paragraph.
  const std::string html = dir.read("Summary Output Report.htm");
  ASSERT_NE(html.find("<h2>Design verdict</h2>"), std::string::npos);
  for (std::string line : said) {
    for (std::size_t at = line.find('>'); at != std::string::npos; at = line.find('>', at)) line.replace(at, 1, "&gt;");
    EXPECT_NE(html.find("<p>" + line + "</p>"), std::string::npos) << line;
  }
}


// A sheet printed from its check's menu carries what the notice said on
// the screen: the railway job's shear sheet prints the top slab's shear
// at node 11 over its bars, in the road's words.
TEST_F(DesignVerdictWindow, APrintedSheetSaysWhatItDoesNotCheck) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  const std::string said = "The top slab's shear, 118.9 kN at node 11, lies at no design section and exceeds the "
                           "106.9 kN its sections' bars give there: the design is not shown to pass; add a design "
                           "section at node 11 (Section > Select sections for design).";
  const Ran road = run_process({VK_ROAD_BIN, ".", "--design"}, dir.path());
  ASSERT_NE(road.out.find("t" + said.substr(1, said.size() - 2)), std::string::npos) << road.out;
  const Script command{"menu 256", "key return", "button Envelope ALL", "button OK"};
  const Ran r = run(Script{"click_item 1029"} + command + oks_before(command, "Select option for shear design") +
                    Script{"button Print current diagram", "key return", "button OK", "button Exit", "menu 16385",
                           "button No"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = collapsed(pdf_text(dir.path() / "Printing results.pdf", "-raw"));
  EXPECT_NE(text.find(said), std::string::npos) << text;
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

// The notice before the reports panel on the railway job names four
// values at no design section (the top slab's shear at node 11, its crack
// width, steel stress and fatigue steel stress at node 9), one a line:
// each line a sentence of its own, opening with its capital, where all
// but the first used to start in lower case.
TEST_F(DesignVerdictWindow, TheUncheckedNoticeOpensEachOfItsLinesWithACapital) {
  dir.write("veskaro.dat", dir.read("Default_Design_Data_Railway.def"));
  Script steps{"click_item 1029", "menu 267"};
  for (const std::string& ok : oks_before({"menu 267"}, "Design reports"))
    steps = steps + Script{"controls boxes.txt", ok};
  const Ran r = run(steps + Script{"button Cancel", "menu 16385", "button No"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string said = box_text(dir.read("boxes.txt"), "Part of the unit not checked");
  const std::vector<std::string> lines = lines_of(said);
  ASSERT_EQ(lines.size(), 4u) << said;
  for (const char* e : {"The top slab's shear, 118.9 kN at node 11,", "The top slab's crack width on the outside face",
                        "The top slab's steel stress on the outside face",
                        "The top slab's fatigue steel stress on the outside face"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(e, 0) == 0; }))
        << e << "\n" << said;
  for (const std::string& l : lines) {
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(l.front()))) << l;
    EXPECT_EQ(l.back(), '.') << l;
  }
}

}  // namespace
}  // namespace vk::test
