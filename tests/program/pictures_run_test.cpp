// The pictures as a user meets them in `veskaro` under the headless
// backend: the main screen of the default job (its call log and a PNG
// golden), Drafting shown, printed and closed, a unit it refuses, and
// "Print all data on screen" read back from its PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/golden.hpp"
#include "tests/program/windowed_program.hpp"

namespace vk::test {
namespace {

class Pictures : public WindowedProgram {
 protected:
  int count(const std::string& text) const {
    int n = 0;
    for (std::size_t k = calls.find("\"" + text); k != std::string::npos; k = calls.find("\"" + text, k + 1)) ++n;
    return n;
  }
};

// The default job loaded: the unit and the short sheet on the main screen,
// as the golden shows them (looked at first: the crown 2.4 m by 1.5 m
// across the page with its width and height, its 23 nodes, the dimension
// block at the right).
TEST_F(Pictures, MainScreenOfTheDefaultJob) {
  const Ran r = run({"click_item 1029", "shot main.png", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* text : {"2.400", "1.500", "Fill depth (m) = 1.000", "Unit length (m) = 1.20",
                           "Width at fillets (m) = 2.40", "Clear height (m) = 1.50", "Slab thickness (mm) = 200",
                           "Height of fillet (mm) = 150", "Width of fillet (mm) = 150", "Leg top (mm) = 175",
                           "Leg bottom (mm) = 175"})
    EXPECT_TRUE(drew(text)) << text;
  EXPECT_FALSE(drew("Project : "));  // the short sheet
  EXPECT_TRUE(matches_golden(dir.path() / "main.png", "main_screen.png"));
}

// A multiple-fill job's depths on the short sheet, whose column stands
// near the right edge: on the smallest screen (1024 x 768) and a larger
// one the line is drawn whole (it lost its last two characters on the
// smaller, reading "/ 0.2" for a step of 0.250) and ends within the
// window.
TEST_F(Pictures, MultipleFillDepthsWholeOnEveryScreen) {
  std::string job = dir.read("veskaro.dat");
  const std::string single = "\n 0 0.0 0.0 0.0\n";
  ASSERT_NE(job.find(single), std::string::npos);
  job.replace(job.find(single), single.size(), "\n 1 0.5 2.5 0.25\n");
  dir.write("veskaro.dat", job);
  dir.write("script.txt", "click_item 1029\nmenu 16385\n");
  const std::string text = "Fill depth (m) = 0.500 => 2.500 / 0.250";
  for (const int width : {1024, 1280}) {
    const std::string screen = std::to_string(width) + (width == 1024 ? "x768" : "x1024");
    const Ran r = run_process({VK_VESKARO_BIN}, dir.path(),
                              {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CALL_LOG=calls.log",
                               "TESSEL_SCREEN=" + screen, "TESSEL_CLOCK", "TESSEL_PRINT_DIR", "DISPLAY"});
    ASSERT_EQ(r.status, 0) << r.err;
    calls = dir.read("calls.log");
    // ExtTextOut X Y [left top right bottom] "text": the text's whole
    // extent from its start.
    const std::size_t at = calls.find("\"" + text + "\"");
    ASSERT_NE(at, std::string::npos) << screen;
    const std::size_t line = calls.rfind('\n', at) + 1;
    int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(calls.c_str() + line, "ExtTextOut %d %d [%d %d %d %d]", &x, &y, &left, &top, &right, &bottom),
              6)
        << calls.substr(line, at - line);
    EXPECT_LE(right, width) << screen;
    // Still in the column's part of the window, right of the unit.
    EXPECT_GT(x, width * 7 / 10) << screen;
  }
}

// Drafting: the sheet, the option panel with its two buttons, Close, and
// the main screen again.
TEST_F(Pictures, DraftingShownAndClosed) {
  const Ran r = run({"click_item 1029", "menu 260", "controls panel.txt", "button Close", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("panel.txt"),
            "window \"Select an option for the drafting module\"\n"
            "control id=1 class=button x=5 y=2 w=130 h=12 text=\"Print current diagram\" state=0\n"
            "control id=1026 class=button x=50 y=15 w=40 h=12 text=\"Close\" state=0\n");
  for (const char* text : {"Steel area shown in brackets", "Fillet Height (mm) = 150", "Cover (mm) = 30", "2750",
                           "2400", "1700", "C1 - ", "C2 - ", "C3 - ", "C4 - ", "C5 - ", "C6 - "})
    EXPECT_TRUE(drew(text)) << text;
  EXPECT_EQ(count("Fill depth (m) = 1.000"), 2);  // on loading, and after Close
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Printing results.pdf"));
}

// Printed (the printer dialog, then the print colour): the sheet's texts
// in the PDF; a box unit is refused.
TEST_F(Pictures, DraftingPrintedAndRefusedForABox) {
  const Ran r = run({"click_item 1029", "menu 260", "button Print current diagram", "key return", "key return",
                     "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pdf = pdf_text(dir.path() / "Printing results.pdf");
  for (const char* text : {"Steel area shown in brackets", "Fillet Width (mm) = 150", "Length of Unit (mm) = 1200",
                           "Concrete (MPa) = 40", "A suitable project title", "2750", "C6 - ", "C2 - "})
    EXPECT_NE(pdf.find(text), std::string::npos) << text << "\n" << pdf;

  std::string job = dir.read("Default_Design_Data_Highway.def");
  const std::string crown = "\"  Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)\", 1";
  job.replace(job.find(crown), crown.size(), "\"  Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)\", 3");
  dir.write("veskaro.dat", job);
  const Ran box = run({"click_item 1029", "menu 260", "controls box.txt", "button OK", "menu 16385"});
  ASSERT_EQ(box.status, 0) << box.err;
  EXPECT_NE(dir.read("box.txt").find("Drafting not currently available for this unit type"), std::string::npos)
      << dir.read("box.txt");
  EXPECT_NE(dir.read("box.txt").find("Drafting Error"), std::string::npos);
  EXPECT_FALSE(drew("Steel area shown in brackets"));
}

// "Print all data on screen": the print colour, the printer, and the unit
// with the full input sheet on a landscape page, its texts read back.
TEST_F(Pictures, PrintAllDataOnScreen) {
  const Ran r = run({"click_item 1029", "menu 18", "key return", "key return", "menu 16385"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pdf = pdf_text(dir.path() / "Printing input.pdf");
  for (const char* text :
       {"Project : A suitable project title", "Job : A suitable job description", "Designer : Your name or initials",
        "File : Untitled", "Analysis type :Ultimate", "Design Standard : AS1597.2", "Design Type : SINGLE",
        "Project Type : Highway", "Installation Type : Embankment", "Distribution : PYRAMID 2", "Design lanes = 1",
        "Fill (kN/m3) = 20.00", "Subgrade (kPa/mm) = 20.00", "Coefficient Ko = 0.50", "Concrete (kN/m3) = 25.00",
        "Unit weight (tonnes) =", "Reinforcement (kg) =", "Pyramid spread = 1.20", "Impact : AS1597.2",
        "Cover to reinforcement = 30.", "Test loads : Excluded", "Unit length (m) = 1.20", "Fill depth (m) = 1.000",
        "Leg top (mm) = 175", "HLP / USER vehicle = T44 truck (Austroads 1992), 1 lane",
        "Nodes at sections for design are numbered", "2.400", "1.500"})
    EXPECT_NE(pdf.find(text), std::string::npos) << text << "\n" << pdf;
}

// Long titles (the fields hold 80 characters) on the printed pages'
// heads: "Job : ..." ran under " Run Date" on the data sheet, and a sheet's
// job description under the file's name.  No word of a head's line now
// stands over another, and a title cut short ends with "...".
TEST_F(Pictures, LongTitlesEndBeforeTheNextTextOfTheirHead) {
  std::string job = dir.read("veskaro.dat");
  const auto set_line = [&](int n, const std::string& text) {
    std::size_t at = 0;
    for (int k = 1; k < n; ++k) at = job.find('\n', at) + 1;
    const std::size_t end = job.find('\n', at);
    job.replace(at, end - at, text + std::string(80 - text.size(), ' '));
  };
  set_line(2, "Westfield Motorway upgrade stage 3: twin cell culvert C12 at chainage 14500 m");
  set_line(3, "Precast crown units 2.4 x 1.5 under the new northbound carriageway, design check");
  dir.write("veskaro.dat", job);
  const struct {
    const char* what;
    std::vector<std::string> script;
    const char* pdf;
  } pages[] = {
      {"the data sheet", {"click_item 1029", "menu 18", "key return", "key return", "menu 16385"}, "Printing input.pdf"},
      {"the bending sheet",
       {"click_item 1029", "menu 255", "button Envelope ALL", "button OK", "button Print current diagram", "key return",
        "button Colour", "button OK", "button Exit", "menu 16385", "button No"},
       "Printing results.pdf"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.what);
    dir.write("veskaro.dat", job);
    const Ran r = run(page.script);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string boxed = pdf_text(dir.path() / page.pdf, "-bbox");
    const std::size_t second = boxed.find("<page ", boxed.find("<page ") + 1);
    // The words of the first page's head (its top 60 points) by line.
    std::map<std::string, std::vector<std::pair<double, double>>> lines;
    bool cut = false;
    for (std::size_t w = boxed.find("<word "); w != std::string::npos && w < second; w = boxed.find("<word ", w + 1)) {
      if (std::stod(attribute(boxed, w, "yMin")) > 60.0) continue;
      lines[attribute(boxed, w, "yMin")].emplace_back(std::stod(attribute(boxed, w, "xMin")),
                                                      std::stod(attribute(boxed, w, "xMax")));
      const std::size_t text = boxed.find('>', w) + 1;
      cut = cut || boxed.substr(text, boxed.find('<', text) - text).ends_with("...");
    }
    ASSERT_FALSE(lines.empty()) << boxed.substr(0, 2000);
    EXPECT_TRUE(cut);
    for (auto& [y, words] : lines) {
      std::sort(words.begin(), words.end());
      for (std::size_t k = 1; k < words.size(); ++k)
        EXPECT_GE(words[k].first, words[k - 1].second - 0.01) << "line at y " << y << ", word " << k;
    }
  }
}

}  // namespace
}  // namespace vk::test
