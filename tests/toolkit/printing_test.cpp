// Print jobs to the PDF printer: pages, orientation, margins, cancelling,
// the dialog records' flags and names, and the spooling dialog's layout.
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/win/win_print.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/pdf_pages.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/toolkit/toolkit_fixture.hpp"
#include "toolkit/printing.hpp"
#include "toolkit/windows/printing.hpp"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using namespace vk::ts;

PdfPages read_pdf(const fs::path& file) {
  const PdfPages out = read_pdf_pages(file);
  EXPECT_TRUE(out.is_pdf) << file;
  return out;
}

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A4 in points.
constexpr double kA4W = 210 / 25.4 * 72, kA4H = 297 / 25.4 * 72;

class Printing : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    reset_printing();
    set_self_diagnose(1);
    setenv("TESSEL_PRINT_DIR", (dir.path() / "out").c_str(), 1);
    fs::create_directory(dir.path() / "out");
  }
  void TearDown() override {
    unsetenv("TESSEL_PRINT_DIR");
    reset_printing();
    tessel::set_spooling_dialog({});
    ToolkitTest::TearDown();
  }
  fs::path out() const { return dir.path() / "out"; }
  win::HWND main_window() {
    tessel::WindowArgs a;
    a.title = "VESKARO for Windows";
    return tessel::create_main_window(a);
  }
  // A black line across the drawing area's top, in pixels.
  void mark(Ups& ups, int* stat = nullptr) {
    LineArgs l;
    l.pixel_from_x = ups.draw_left;
    l.pixel_from_y = ups.draw_top + 10;
    l.pixel_x = ups.draw_left + 100;
    l.pixel_y = ups.draw_top + 10;
    draw_line(ups, l, stat);
  }
  TempDir dir;
};

struct JobCase {
  const char* name;
  int flags;                        // -1: the default printer, no dialog
  std::optional<bool> landscape;
  int pages;
  int landscape_from_page;          // 0: never changed during the job
  std::vector<bool> landscape_pages;
};

TEST_F(Printing, JobsWriteOnePdfPageForEachPageInItsOrientation) {
  const JobCase cases[] = {
      {"portrait through the dialog", 0, {}, 1, 0, {false}},
      {"landscape through the dialog", 0, true, 1, 0, {true}},
      {"landscape default printer", -1, true, 1, 0, {true}},
      {"three pages", -1, {}, 3, 0, {false, false, false}},
      {"landscape from page 2", -1, false, 3, 2, {false, true, true}},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_printing();
    fs::remove_all(out());
    fs::create_directory(out());
    if (c.flags != -1) answer({"key Return"});
    Ups ups;
    int flags = c.flags, stat = -1;
    ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Drainage unit"), c.landscape, &stat));
    EXPECT_EQ(stat, 0);
    for (int page = 1; page <= c.pages; ++page) {
      if (page > 1) {
        if (page == c.landscape_from_page) {
          SetPageArgs a;
          a.landscape = true;
          set_page_data(&ups, a, &stat);
        } else {
          next_print_page(ups, &stat);
        }
        EXPECT_EQ(stat, 0);
      }
      const bool landscape = c.landscape_pages[static_cast<std::size_t>(page - 1)];
      EXPECT_EQ(ups.draw_right, landscape ? 3390 : 2362);  // A4 less the printer's margins
      EXPECT_EQ(ups.draw_bottom, landscape ? 2362 : 3390);
      EXPECT_EQ(ups.pixels_per_inch_x, 300);
      mark(ups);
      EXPECT_EQ(win::GetPixel(win::HDC{ups.device_context}, ups.draw_left + 50, ups.draw_top + 10), 0u);
      EXPECT_EQ(win::GetPixel(win::HDC{ups.device_context}, ups.draw_left + 50, ups.draw_top + 11), 0xFFFFFFu);
    }
    tessel::end_print(ups, &stat);
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(ups.device_context, 0u);
    ASSERT_EQ(files_in(out()), std::vector<std::string>{"Drainage unit.pdf"});
    const PdfPages pdf = read_pdf(out() / "Drainage unit.pdf");
    EXPECT_EQ(pdf.count, c.pages);
    ASSERT_EQ(pdf.sizes.size(), c.landscape_pages.size());
    for (std::size_t i = 0; i < pdf.sizes.size(); ++i) {
      EXPECT_NEAR(pdf.sizes[i].first, c.landscape_pages[i] ? kA4H : kA4W, 0.01) << "page " << i + 1;
      EXPECT_NEAR(pdf.sizes[i].second, c.landscape_pages[i] ? kA4W : kA4H, 0.01) << "page " << i + 1;
    }
  }
}

TEST_F(Printing, MarginsInMillimetresOrInchesSetTheDrawingArea) {
  struct Case {
    const char* name;
    bool millimetres, landscape;
    std::array<int, 4> margins;
    win::RECT area;
  };
  // 300 dpi: 20 mm is 236.2 pixels, 1 inch 300; A4 is 2480 x 3508, its
  // printable area 59 pixels in from every edge (margins count from the
  // paper's edge).
  const Case cases[] = {
      {"none", false, false, {0, 0, 0, 0}, {0, 0, 2480 - 118, 3508 - 118}},
      {"millimetres", true, false, {2000, 1500, 1000, 2500}, {236 - 59, 177 - 59, 2480 - 59 - 118, 3508 - 59 - 295}},
      {"millimetres, landscape", true, true, {2000, 1500, 1000, 2500},
       {236 - 59, 177 - 59, 3508 - 59 - 118, 2480 - 59 - 295}},
      {"inches", false, false, {1000, 500, 750, 250}, {300 - 59, 150 - 59, 2480 - 59 - 225, 3508 - 59 - 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPageArgs a;
    a.millimetres = c.millimetres;
    a.margins = c.margins;
    set_page_data(nullptr, a);
    Ups ups;
    int flags = -1;
    ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Margins"), c.landscape));
    EXPECT_EQ((win::RECT{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom}), c.area);
    EXPECT_EQ(ups.current_x, c.area.left);
    EXPECT_EQ(ups.current_y, c.area.top);
    PageData d;
    get_page_data(&ups, {}, d);
    EXPECT_EQ(d.margins, c.margins);
    EXPECT_EQ(d.landscape, c.landscape);
    EXPECT_GT(d.lines_per_page, 0);
    tessel::end_print(ups);
  }
}

TEST_F(Printing, OutputFitStartsFromThePrintablePage) {
  Ups ups;
  int flags = -1;
  ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Fit")));
  FitArgs half;
  half.x1 = 0.5f;
  set_output_fit(ups, half);
  EXPECT_EQ(ups.draw_left, 1181);
  set_output_fit(ups, half);  // of the page again, not of the half
  EXPECT_EQ(ups.draw_left, 1181);
  set_output_fit(ups, FitArgs{});
  EXPECT_EQ((win::RECT{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom}), (win::RECT{0, 0, 2362, 3390}));
  tessel::end_print(ups);
}

TEST_F(Printing, PageDataKeepsCopiesPagesAndPaper) {
  SetPageArgs a;
  a.copies = 3;
  a.from_page = 2;
  a.to_page = 5;
  a.millimetres = true;
  a.min_margins = std::array<int, 4>{500, 500, 500, 500};
  set_page_data(nullptr, a);
  PageData d;
  int stat = -1;
  get_page_data(nullptr, {}, d, &stat);
  EXPECT_EQ(stat, 0);
  EXPECT_EQ(d.copies, 3);
  EXPECT_EQ(d.from_page, 2);
  EXPECT_EQ(d.to_page, 5);
  EXPECT_EQ(d.min_margins, (std::array<int, 4>{500, 500, 500, 500}));
  EXPECT_EQ(d.paper_size, (std::array<int, 2>{21000, 29700}));  // the default printer's A4, in 1/100 mm
  EXPECT_FALSE(d.landscape);
  EXPECT_EQ(print_records().page_setup.Flags & (win::PSD_INHUNDREDTHSOFMILLIMETERS | win::PSD_INTHOUSANDTHSOFINCHES),
            win::PSD_INHUNDREDTHSOFMILLIMETERS);
}

TEST_F(Printing, CancelAbortsTheJobLeavesNoFileAndEndReportsNothing) {
  const win::HWND main = main_window();
  Ups ups;
  int flags = -1, stat = -1;
  ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Cancelled job"), {}, &stat));
  EXPECT_FALSE(win::IsWindowEnabled(main));
  mark(ups, &stat);
  EXPECT_EQ(stat, 0);
  next_print_page(ups, &stat);  // the abort procedure runs, and leaves the main window disabled
  EXPECT_EQ(stat, 0);
  EXPECT_FALSE(win::IsWindowEnabled(main));
  tessel::spooling_cancel_state() = 1;  // Cancel pressed
  mark(ups, &stat);
  EXPECT_EQ(stat, kPrintCancelled);
  EXPECT_TRUE(win::IsWindowEnabled(main));
  EXPECT_EQ(tessel::spooling_cancel_state(), 2);
  mark(ups, &stat);  // an aborted job's context draws nothing, harmlessly
  EXPECT_EQ(stat, kPrintCancelled);
  next_print_page(ups, &stat);
  EXPECT_EQ(stat, kPrintCancelled);
  tessel::end_print(ups);  // no stat: a report would show a box the script cannot answer
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(win::last_print_failure().file.empty());  // a cancelled job has not failed
  EXPECT_TRUE(files_in(out()).empty());
  EXPECT_TRUE(win::IsWindowEnabled(main));
}

TEST_F(Printing, AFailedDocumentLeavesNoFile) {
  {
    // The directory cannot be written in: the document does not start.
    setenv("TESSEL_PRINT_DIR", (dir.path() / "missing").c_str(), 1);
    Ups ups;
    int flags = -1, stat = -1;
    EXPECT_FALSE(tessel::start_print(ups, &flags, {}, std::string("Nowhere"), {}, &stat));
    EXPECT_EQ(stat, static_cast<int>(win::ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(ups.device_context, 0u);
    // The file it was to become and the system's reason are kept for the
    // message that says so.
    EXPECT_EQ(win::last_print_failure().file, (dir.path() / "missing" / "Nowhere.pdf").string());
    EXPECT_EQ(win::last_print_failure().error, ENOENT);
  }
  {
    // The disk fills while the document is written.
    setenv("TESSEL_PRINT_DIR", out().c_str(), 1);
    Ups ups;
    int flags = -1, stat = -1;
    ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Full disk"), {}, &stat));
    mark(ups);
    {
      FileSizeLimit full(200);
      tessel::end_print(ups, &stat);
    }
    EXPECT_EQ(stat, static_cast<int>(win::ERROR_DISK_FULL));
    EXPECT_TRUE(files_in(out()).empty());
    EXPECT_EQ(win::last_print_failure().file, (fs::path(out()) / "Full disk.pdf").string());
    EXPECT_EQ(win::last_print_failure().error, EFBIG);
  }
  {
    // A document started afresh has not failed.
    Ups ups;
    int flags = -1, stat = -1;
    ASSERT_TRUE(tessel::start_print(ups, &flags, {}, std::string("Fine"), {}, &stat));
    EXPECT_TRUE(win::last_print_failure().file.empty());
    EXPECT_EQ(win::last_print_failure().error, 0);
    tessel::end_print(ups, &stat);
    EXPECT_EQ(stat, 0);
  }
}

TEST_F(Printing, TheDialogsRecordsFlagsAndNames) {
  {
    // Only the print dialog's flags the toolkit passes on come back.
    Ups ups;
    int flags = 0xFFFF;
    ASSERT_TRUE(low_print_dialog(ups, &flags));
    EXPECT_EQ(flags, 0x04BF);
    EXPECT_EQ(ups.print_settings, 1u);
    DeleteDC(win::HDC{ups.device_context});
  }
  {
    // flags -1: no dialog at all (no script step is taken) and no settings.
    Ups ups;
    int flags = -1;
    const std::string name = "A job name of forty characters, exactly";
    ASSERT_EQ(name.size(), 39u);
    ASSERT_TRUE(low_print_dialog(ups, &flags, {}, name + "!"));
    EXPECT_EQ(ups.print_settings, 0u);
    EXPECT_EQ(print_records().job_name, (name + "!").substr(0, 31));
    int cancel = 0;
    ASSERT_TRUE(low_start_print(ups, {}, cancel));
    low_end_print(ups);
    EXPECT_EQ(files_in(out()), std::vector<std::string>{"A job name of forty characters,.pdf"});
  }
  {
    // The user cancels the print dialog: no error.
    answer({"key Escape"});
    Ups ups;
    int flags = 0, stat = -1;
    EXPECT_FALSE(tessel::start_print(ups, &flags, {}, std::string("Cancelled"), {}, &stat));
    EXPECT_EQ(stat, 0);
  }
}

TEST_F(Printing, TheSpoolingDialogIsAsWideAsItsTitle) {
  struct Case {
    std::string title;
    int width, cancel_x;
  };
  const Case cases[] = {{"Frame", 92, 33}, {std::string(40, 'x'), 172, 73}, {std::string(20, 'x') + "   ", 92, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto items = tessel::spooling_items(c.title);
    EXPECT_EQ(items[0].text, "Spooling Print Job:");
    EXPECT_EQ(items[1].width, c.width);
    EXPECT_EQ(items[2].x, c.cancel_x);
    EXPECT_EQ(items[2].text, "Cancel");
  }
}

}  // namespace
}  // namespace vk::test
