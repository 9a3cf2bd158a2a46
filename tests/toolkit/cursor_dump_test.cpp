// The module's cursor loading through the lower layer, and the
// dialog-template dump of the self-diagnose file.
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::test {
namespace {

class CursorsAndDumps : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    ts::set_self_diagnose(1);
  }
};

TEST_F(CursorsAndDumps, CursorsComeFromTheSystemOnly) {
  int stat = -1;
  EXPECT_EQ(tessel::load_cursor({}, 32514, &stat), 32514u);  // the hourglass
  EXPECT_EQ(stat, 0);
  struct Case {
    std::optional<std::string> resource;
    std::optional<int> id;
    const char* message;
  };
  const Case cases[] = {
      {"HAND  ", {}, "load_cursor could not load the cursor"},
      {{}, 100, "load_cursor could not load the cursor"},        // a program cursor: none compiled in
      {{}, 32767, "load_cursor could not load the cursor"},      // 0x7F00 bits, but no such system cursor
      {{}, {}, "You must pass either resource or id to load_cursor"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    answer({"key Return"});
    // A call that loads nothing returns the cursor loaded last.
    EXPECT_EQ(tessel::load_cursor(c.resource, c.id), 32514u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.substr(0, std::string(c.message).size()), c.message);
  }
  EXPECT_EQ(ts::low_load_cursor({}, 32512, &stat), 32512u);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(ts::low_load_cursor(std::string("ARROW "), {}, &stat, true), 0u);
  EXPECT_EQ(stat, 1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
}

// An extended template written by hand: header, font block, a button (class
// atom 0x80) and an item of a named class with an empty caption.
std::vector<std::uint8_t> dialog_template() {
  std::vector<std::uint8_t> t;
  auto word = [&](unsigned v) { t.push_back(static_cast<std::uint8_t>(v)); t.push_back(static_cast<std::uint8_t>(v >> 8)); };
  auto dword = [&](unsigned v) { word(v & 0xFFFF); word(v >> 16); };
  auto wide = [&](const char* s) { for (; *s; ++s) word(static_cast<unsigned char>(*s)); word(0); };
  auto align = [&] { while (t.size() % 4) t.push_back(0); };
  word(1), word(0xFFFF), dword(0), dword(0), dword(0x80C800C4), word(2);
  word(10), word(20), word(100), word(50);
  word(0), word(0), wide("Go");                 // no menu, default class, title: 36 bytes
  word(8), word(400), t.push_back(0), t.push_back(0), wide("Arial");  // 54 bytes
  align();                                                            // item at 56 = 0x38
  dword(0), dword(0), dword(0x50010000), word(7), word(7), word(40), word(14), dword(1);
  word(0xFFFF), word(0x80), wide("OK"), word(0);  // 92 = 0x5c
  align();
  dword(0), dword(0), dword(0x50000000), word(7), word(23), word(60), word(8), dword(1025);
  wide("TS_SPREADSHEET"), wide(""), word(0);
  return t;
}

TEST_F(CursorsAndDumps, TheDialogTemplateDumpReadsEveryField) {
  TempDir dir;
  ts::set_self_diagnose(0x4000);
  ts::DisplayDialog(dialog_template(), 2);
  // Expected one short: the disagreement (2 - 3 = -1) goes to the log too.
  const std::vector<std::uint8_t> whole = dialog_template();
  ts::DisplayDialog(std::span(whole).first(40), 3);
  std::ifstream in("ts_self.tmp", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string expected =
      "Title: Go, Style: 80c800c4, Items: 2, X: 10, Y: 20, Width: 100, Height: 50\r\n"
      "Font - Points: 8, Weight: 400, Italic: 0, Name: Arial\r\n"
      "0038: Item 0 Title: OK, Style: 50010000, ID: 1, X: 7, Y: 7, Width: 40, Height: 14, Class: 0x0080\r\n"
      "005c: Item 1 Title: , Style: 50000000, ID: 1025, X: 7, Y: 23, Width: 60, Height: 8, Class: TS_SPREADSHEET\r\n"
      // Cut after 40 bytes: the title and font read as far as the bytes go.
      "Title: Go, Style: 80c800c4, Items: 2, X: 10, Y: 20, Width: 100, Height: 50\r\n"
      "Font - Points: 8, Weight: 400, Italic: 0, Name: \r\n"
      "Error diagnosed by Tessel: DisplayDialog: number of items disagree# 0xffffffff\r\n";
  EXPECT_EQ(text.str(), expected);
}

}  // namespace
}  // namespace vk::test
