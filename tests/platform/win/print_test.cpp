// The PDF printer under the platform's own calls: the device's page, the
// abort procedure at every page start and end, jobs that end without a
// file, and the dialogs' records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/win/win.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::win {
namespace {

namespace fs = std::filesystem;

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Print : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    reset_platform();
    set_exhausted_hook([](std::string_view title) { throw ScriptExhausted(std::string(title)); });
    setenv("TESSEL_PRINT_DIR", dir.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TESSEL_PRINT_DIR");
    reset_platform();
  }
  int files() const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++n;
    return n;
  }
  vk::test::TempDir dir;
};

TEST_F(Print, TheDeviceIsA4At300DpiWithAFiveMillimetreMargin) {
  struct Case {
    short orientation;
    int paper_width, paper_height;
  };
  // 210 mm x 297 mm at 300 dpi: 2480.3 x 3507.9 pixels; 5 mm is 59.06.
  for (const Case& c : {Case{DMORIENT_PORTRAIT, 2480, 3508}, Case{DMORIENT_LANDSCAPE, 3508, 2480}}) {
    DEVMODE mode;
    mode.dmOrientation = c.orientation;
    const HDC dc = CreateDCA("", "PDF file", &mode);
    ASSERT_TRUE(dc);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), c.paper_width);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), c.paper_height);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 59);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 59);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.paper_width - 118);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.paper_height - 118);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.paper_width == 2480 ? 200 : 287);
    EXPECT_TRUE(DeleteDC(dc));
  }
  EXPECT_FALSE(CreateDCA("", "Laser", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

TEST_F(Print, TheAbortProcedureRunsAtEveryPageStartAndEnd) {
  struct Case {
    const char* name;
    int stop_at_call;  // the call that answers false; 0 never
    int calls, pages_made;
    bool file;
  };
  const Case cases[] = {
      {"two pages", 0, 4, 2, true},
      {"stopped at the second page's start", 3, 3, 1, false},
      {"stopped at the first page's end", 2, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir.path() / "Abort.pdf");
    const HDC dc = CreateDCA("", "PDF file", nullptr);
    int calls = 0;
    SetAbortProc(dc, [&](HDC d, int) {
      EXPECT_EQ(d, dc);
      return ++calls != c.stop_at_call;
    });
    ASSERT_GT(StartDocA(dc, DOCINFO{"Abort", ""}), 0);
    int made = 0;
    for (int page = 0; page < 2; ++page) {
      if (StartPage(dc) <= 0) break;
      EXPECT_TRUE(Rectangle(dc, 10, 10, 100, 100));
      if (EndPage(dc) <= 0) break;
      ++made;
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(made, c.pages_made);
    if (c.file) EXPECT_GT(EndDoc(dc), 0);
    else EXPECT_EQ(EndDoc(dc), SP_ERROR);
    // Drawing on the context of an aborted job does nothing, harmlessly.
    Rectangle(dc, 10, 10, 100, 100);
    EXPECT_EQ(fs::exists(dir.path() / "Abort.pdf"), c.file);
    EXPECT_EQ(files(), c.file ? 1 : 0);
    DeleteDC(dc);
  }
}

TEST_F(Print, AJobThatDoesNotEndLeavesNothing) {
  // Aborted, or its context deleted in the middle of a page.
  for (bool abort : {true, false}) {
    const HDC dc = CreateDCA("", "PDF file", nullptr);
    ASSERT_GT(StartDocA(dc, DOCINFO{"Half", ""}), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(files(), 1);  // the temporary file
    if (abort) {
      EXPECT_GT(AbortDoc(dc), 0);
    }
    DeleteDC(dc);
    EXPECT_EQ(files(), 0);
  }
}

TEST_F(Print, ResetDcSizesTheNextPage) {
  const HDC dc = CreateDCA("", "PDF file", nullptr);
  ASSERT_GT(StartDocA(dc, DOCINFO{"Turned", ""}), 0);
  ASSERT_GT(StartPage(dc), 0);
  DEVMODE landscape;
  landscape.dmOrientation = DMORIENT_LANDSCAPE;
  EXPECT_EQ(ResetDCA(dc, landscape), dc);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2362);  // the page in hand keeps its size
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3390);
  EXPECT_TRUE(SetPixelV(dc, 3389, 2361, RGB(255, 0, 0)));
  EXPECT_EQ(GetPixel(dc, 3389, 2361), RGB(255, 0, 0));
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_EQ(last_print_file(), (dir.path() / "Turned.pdf").string());
  DeleteDC(dc);
}

TEST_F(Print, DocumentNamesStayInThePrintDirectory) {
  const HDC dc = CreateDCA("", "PDF file", nullptr);
  for (const char* name : {"../up/and away", ""}) {
    ASSERT_GT(StartDocA(dc, DOCINFO{name, ""}), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
  }
  EXPECT_TRUE(fs::exists(dir.path() / ".._up_and away.pdf"));
  EXPECT_TRUE(fs::exists(dir.path() / "Untitled.pdf"));
  DeleteDC(dc);
}

TEST_F(Print, TheDialogsDefaultsAndAnswers) {
  PRINTDLG pd;
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(pd));  // no input step taken
  ASSERT_TRUE(pd.hDevMode && pd.hDevNames && pd.hDC);
  EXPECT_EQ(pd.hDevNames->device, "PDF file");
  DeleteDC(pd.hDC);
  EXPECT_FALSE(PrintDlgA(pd));  // return-default with records already given
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);

  PAGESETUPDLG psd;
  psd.Flags = PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS;
  ASSERT_TRUE(PageSetupDlgA(psd));
  EXPECT_EQ(psd.ptPaperSize.x, 21000);
  EXPECT_EQ(psd.ptPaperSize.y, 29700);

  // Shown: Return is OK, Escape Cancel; a copies count typed comes back in
  // the record and in its device mode.
  PRINTDLG shown;
  set_input_script({"key Return", "key Escape", "key alt+c", "type 2", "key Return"});
  EXPECT_TRUE(PrintDlgA(shown));
  EXPECT_FALSE(PrintDlgA(shown));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(PrintDlgA(shown));
  EXPECT_EQ(shown.nCopies, 2);
  ASSERT_TRUE(shown.hDevMode);
  EXPECT_EQ(shown.hDevMode->dmCopies, 2);
  // The script run out while the dialog waits ends the run as any waiting
  // loop does.
  EXPECT_THROW(PrintDlgA(shown), ScriptExhausted);
}

}  // namespace
}  // namespace vk::win
