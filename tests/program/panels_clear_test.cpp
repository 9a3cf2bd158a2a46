// The option panels of the result screens and design sheets stand where no
// text of their page is under them: the report's (Analysis > Reports >
// M1600), the graphs' (Graphs > M1600), the shear sheet's and the
// drafting sheet's, on a screen of 1024 x 768 and one of
// 1280 x 1024, headless.  The page's texts are read from the drawing calls
// the screen made (from the last clearing of the window's client area),
// the panel's rectangle from the windows the script wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/windowed_program.hpp"

namespace vk::test {
namespace {

struct Box {
  int x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The screen rectangle of the window titled `title` in a windows file.
bool window_box(const std::string& windows, const std::string& title, Box& b) {
  std::istringstream in(windows);
  bool found = false;
  for (std::string l; std::getline(in, l);) {
    const std::string head = "window \"" + title + "\" ";
    int x = 0, y = 0, w = 0, h = 0;
    if (l.rfind(head, 0) == 0 && std::sscanf(l.c_str() + head.size(), "%d %d %d %d", &x, &y, &w, &h) == 4) {
      b = {x, y, x + w, y + h};
      found = true;
    }
  }
  return found;
}

struct DrawnText {
  std::string text;
  Box box;
};

// The texts drawn on the main window's page before the panel's first
// button, since its client area was last cleared (a FillRect of the screen's width from 0 0), in screen pixels:
// the client area starts below the menu (the screen's height less the
// cleared height), a text's box is its trimmed characters' share of the
// extent drawn, `line` pixels high.
std::vector<DrawnText> page_texts(const std::string& calls, int screen_w, int screen_h, int line) {
  std::vector<std::string> lines;
  std::istringstream in(calls);
  std::size_t start = 0;
  int top = 0;
  for (std::string l; std::getline(in, l);) {
    // The panel's first button drawn: the page is complete.
    if (l.find("Print current diagram") != std::string::npos) break;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (std::sscanf(l.c_str(), "FillRect %d %d %d %d", &x0, &y0, &x1, &y1) == 4 && x0 == 0 && y0 == 0 &&
        x1 == screen_w && y1 > screen_h / 2) {
      start = lines.size();
      top = screen_h - y1;
    }
    lines.push_back(l);
  }
  std::vector<DrawnText> out;
  for (std::size_t k = start; k < lines.size(); ++k) {
    int x = 0, y = 0, cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    const std::string& l = lines[k];
    if (std::sscanf(l.c_str(), "ExtTextOut %d %d", &x, &y) != 2) continue;
    const std::size_t q = l.find('"');
    if (q == std::string::npos || l.size() < q + 2) continue;
    const std::string text = l.substr(q + 1, l.size() - q - 2);
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) continue;
    const int n = static_cast<int>(last + 1);
    if (std::sscanf(l.c_str(), "ExtTextOut %d %d [%d %d %d %d]", &x, &y, &cx0, &cy0, &cx1, &cy1) == 6) {
      const int width = static_cast<int>((cx1 - x) * static_cast<long>(n) / static_cast<long>(text.size()));
      out.push_back({text.substr(0, n), {x, top + y, x + width, top + y + line}});
    } else {
      // A label turned to read upwards (drawn without a clip): from its
      // point up, a character some 0.45 of a line wide, a line either side.
      out.push_back({text.substr(0, n), {x - line, top + y - n * line * 45 / 100, x + line, top + y + line}});
    }
  }
  return out;
}

constexpr int kMargin = 8, kMarginBelow = 40;

struct Screen {
  const char* size;
  int w, h;
};

class PanelsClearOfTheirPage : public WindowedProgram, public ::testing::WithParamInterface<Screen> {
 protected:
  // The script run on the screen; the panel's box and the page's texts.
  void check(const std::vector<std::string>& script, const std::string& title) {
    const Screen s = GetParam();
    std::vector<std::string> steps = script;
    steps.push_back("windows w.txt");
    std::string text;
    for (const std::string& step : steps) text += step + "\n";
    dir.write("script.txt", text);
    const Ran r = run_process({VK_VESKARO_BIN}, dir.path(),
                              {"TESSEL_BACKEND=headless", "TESSEL_SCRIPT=script.txt", "TESSEL_CALL_LOG=calls.log",
                               std::string("TESSEL_SCREEN=") + s.size, "TESSEL_CLOCK", "TESSEL_PRINT_DIR", "DISPLAY"});
    calls = dir.read("calls.log");
    Box panel{};
    ASSERT_TRUE(window_box(dir.read("w.txt"), title, panel)) << dir.read("w.txt") << r.err;
    // Under a window manager the panel's frame starts about where the
    // headless panel does, its client area lower by the main window's and
    // the panel's title bars (openbox: some 40 pixels): that margin below,
    // a small one round the rest.
    panel = {panel.x0 - kMargin, panel.y0 - kMargin, panel.x1 + kMargin, panel.y1 + kMarginBelow};
    const std::vector<DrawnText> texts = page_texts(calls, s.w, s.h, 16);
    ASSERT_GT(texts.size(), 20u);
    for (const DrawnText& t : texts)
      EXPECT_FALSE(t.box.overlaps(panel)) << "\"" << t.text << "\" at " << t.box.x0 << "," << t.box.y0 << " under "
                                          << title << " at " << panel.x0 << "," << panel.y0 << "-" << panel.x1 << ","
                                          << panel.y1;
  }
};

// Whether `text` holds a drawn row's pair of values: a quote, blanks, a
// number with one decimal, blanks, a colon, blanks and another such
// number ("  -10.5  :     0.0").
bool holds_value_pair(const std::string& text) {
  const auto blanks = [&](std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && text[at] == ' ') ++at;
    return at > from;
  };
  const auto number = [&](std::size_t& at) {
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t from = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at == from || at + 1 >= text.size() || text[at] != '.' ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1])))
      return false;
    at += 2;
    return true;
  };
  for (std::size_t q = text.find('"'); q != std::string::npos; q = text.find('"', q + 1)) {
    std::size_t at = q + 1;
    if (blanks(at) && number(at) && blanks(at) && at < text.size() && text[at++] == ':' && blanks(at) && number(at))
      return true;
  }
  return false;
}

TEST_P(PanelsClearOfTheirPage, TheReportsPanel) {
  check({"click_item 1029", "menu 149"}, "Select an option for this report");
  // The table was drawn: a row's pair of values.
  EXPECT_TRUE(holds_value_pair(calls));
}

TEST_P(PanelsClearOfTheirPage, TheGraphsPanel) {
  check({"click_item 1029", "menu 34", "key return"}, "Select an option for this graph");
}

// Design > Check shear to AS1597.2 (2013): the sheet's note (each
// envelope's actions as they act together, as the check takes them, not
// its separate maxima) stands under the head, left.
TEST_P(PanelsClearOfTheirPage, TheShearSheetsPanel) {
  check({"click_item 1029", "menu 256", "button OK", "button Select"}, "Select option for shear design");
  EXPECT_TRUE(drew("Note: M*,V*,N* of each envelope acting together, not maxima"));
  EXPECT_FALSE(drew("Note: results based on maximum M*,V*,N* values, not correspondings"));
}

// Drafting: the sheet's head holds "Concrete (MPa) = 40" beside its middle.
TEST_P(PanelsClearOfTheirPage, TheDraftingPanel) {
  check({"click_item 1029", "menu 260"}, "Select an option for the drafting module");
  EXPECT_TRUE(drew("Concrete (MPa) = "));
}

// Design > Crack control: the sheet's rules, its column heads and its
// cells of a value and its limit drawn apart from one another (at 1024x768
// the rules ran into each other and a cell over the one before).
TEST_P(PanelsClearOfTheirPage, TheCrackControlSheetsTextsApart) {
  check({"click_item 1029", "menu 47", "button Select"}, "Select option for crack control");
  const Screen s = GetParam();
  const std::vector<DrawnText> texts = page_texts(calls, s.w, s.h, 14);
  ASSERT_GT(texts.size(), 50u);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i].box.overlaps(texts[j].box)) << "\"" << texts[i].text << "\" and \"" << texts[j].text
                                                        << "\" drawn over each other";
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelsClearOfTheirPage,
                         ::testing::Values(Screen{"1024x768", 1024, 768}, Screen{"1280x1024", 1280, 1024}),
                         [](const ::testing::TestParamInfo<Screen>& i) { return std::string("s") + i.param.size; });

}  // namespace
}  // namespace vk::test
