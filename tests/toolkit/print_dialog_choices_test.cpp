// What the user chooses in the print and page set-up dialogs, through the
// toolkit: kept in the records for the run, read back as page data, and
// reaching the page of the next job (its orientation and the drawing area
// inside the margins).
#include <array>
#include <cstdlib>
#include <filesystem>

#include "tests/support/pdf_pages.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/printing.hpp"
#include "toolkit/windows/printing.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using namespace vk::ts;

int pdf_pages(const fs::path& file) { return read_pdf_pages(file).count; }

class PrintDialogChoices : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    reset_printing();
    set_self_diagnose(1);
    setenv("TESSEL_PRINT_DIR", dir.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TESSEL_PRINT_DIR");
    reset_printing();
    ToolkitTest::TearDown();
  }
  TempDir dir;
};

TEST_F(PrintDialogChoices, PagesCopiesAndOrientationAreKeptForTheRun) {
  answer({"key alt+f", "type 2", "key alt+t", "type 3", "key alt+c", "type 2", "key alt+l", "key Return"});
  Ups ups;
  int flags = 0, stat = -1;
  ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Chosen"), {}, &stat));
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(ups.draw_right, 3390);  // A4 landscape at 300 dpi, less the printer's margins
  EXPECT_EQ(ups.draw_bottom, 2362);
  PageData d;
  get_page_data(&ups, {}, d, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(d.from_page, 2);
  EXPECT_EQ(d.to_page, 3);
  EXPECT_EQ(d.copies, 2);
  EXPECT_TRUE(d.landscape);
  EXPECT_TRUE(print_records().print_dialog.Flags & win::PD_PAGENUMS);
  tessel::end_print(ups, &stat);
  EXPECT_EQ(stat, 0);
  // Two copies asked for: the PDF holds the page once.
  EXPECT_EQ(pdf_pages(dir.path() / "Chosen.pdf"), 1);

  // The next job's dialog starts from the same device mode: still landscape.
  answer({"key Return"});
  flags = 0;
  ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Again"), {}, &stat));
  EXPECT_EQ(ups.draw_right, 3390);
  tessel::end_print(ups, &stat);

  // Cancelled: no job, no error, the records as they were.
  answer({"key alt+o", "key alt+c", "type 5", "key Escape"});
  flags = 0;
  EXPECT_FALSE(tessel::start_print(ups, &flags, {}, std::string("Not"), {}, &stat));
  EXPECT_EQ(stat, 0);
  get_page_data(nullptr, {}, d, &stat);
  EXPECT_EQ(d.copies, 2);
  EXPECT_TRUE(d.landscape);
}

TEST_F(PrintDialogChoices, PageSetUpMarginsAndOrientationShapeTheNextJob) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    std::array<int, 4> margins;  // hundredths of a millimetre
    bool landscape;
    win::RECT area;
  };
  // 300 dpi: 20 mm is 236.2 pixels, 10 mm 118.1, 5 mm 59.05; the printable
  // area starts 59 pixels in from the paper's edges, where margins count
  // from, and a margin inside the printer's own ends at the printable area.
  const Case cases[] = {
      {"margins typed", {"key alt+l", "type 20", "key alt+t", "type 10", "key Return"}, {2000, 1000, 0, 0}, false,
       {236 - 59, 118 - 59, 2480 - 118, 3508 - 118}},
      {"landscape and all four", {"key alt+a", "key alt+r", "type 5", "key alt+b", "type 5", "key Return"},
       {2000, 1000, 500, 500}, true, {236 - 59, 118 - 59, 3508 - 118, 2480 - 118}},
      {"cancel keeps them", {"key alt+l", "type 50", "key alt+o", "key Escape"}, {2000, 1000, 500, 500}, true,
       {236 - 59, 118 - 59, 3508 - 118, 2480 - 118}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.script);
    int stat = -1;
    EXPECT_TRUE(page_setup_dialog(nullptr, {}, {}, &stat));
    EXPECT_EQ(stat, 0);
    PageData d;
    get_page_data(nullptr, {}, d, &stat);
    EXPECT_EQ(d.margins, c.margins);
    EXPECT_EQ(d.landscape, c.landscape);
    EXPECT_EQ(d.paper_size, (c.landscape ? std::array<int, 2>{29700, 21000} : std::array<int, 2>{21000, 29700}));
    Ups ups;
    int flags = -1;
    ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Set up")));
    EXPECT_EQ((win::RECT{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom}), c.area);
    tessel::end_print(ups);
  }
}

}  // namespace
}  // namespace vk::test
