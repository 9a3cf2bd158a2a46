// The print and page set-up dialogs under the headless backend, driven by
// input scripts: page ranges and copies inside their limits, a refused
// value keeping the focus, the orientation reaching the printer context,
// margins in both units with their minimum and the page they must leave,
// Cancel and the return-default records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win/win.hpp"
#include "tests/platform/win/dialog_watch.hpp"
#include "tests/support/temp_dir.hpp"

namespace vk::win {
namespace {

namespace fs = std::filesystem;

using test::ScriptDone;

std::string click(int id) { return "click_item " + std::to_string(id); }

// What the person saw: every message box, and the dialog's controls as
// they were when it last waited.
class PrintDialogs : public ::testing::Test, protected test::MessageBoxWatch {
 protected:
  void SetUp() override {
    unsetenv("TESSEL_SCRIPT");
    unsetenv("TESSEL_CALL_LOG");
    setenv("TESSEL_PRINT_DIR", temp.path().c_str(), 1);
    restart();
  }
  void TearDown() override {
    unsetenv("TESSEL_PRINT_DIR");
    reset_platform();
  }
  void restart() {
    restart_watching([this](HWND a) {
      texts.clear();
      for (int id : {kPageFromEdit, kPageToEdit, kCopiesEdit, kPrintWhere, kMarginsGroup, kMarginLeftEdit,
                     kMarginTopEdit, kMarginRightEdit, kMarginBottomEdit})
        if (GetDlgItem(a, id)) texts[id] = GetDlgItemTextA(a, id);
      for (int id : {kPrintAllRadio, kPrintPagesRadio, kPortraitRadio, kLandscapeRadio}) {
        checked[id] = IsDlgButtonChecked(a, id) == BST_CHECKED;
        enabled[id] = GetDlgItem(a, id) && IsWindowEnabled(GetDlgItem(a, id));
      }
      printers = test::list_items(a, kPrinterCombo, true);
      papers = test::list_items(a, kPaperCombo, true);
    });
  }

  vk::test::TempDir temp;
  std::vector<std::string> printers, papers;
  std::map<int, std::string> texts;
  std::map<int, bool> checked, enabled;
};

// ---- print ---------------------------------------------------------------------------------

// The toolkit's record as it starts: pages 0 to 999, one copy.
PRINTDLG print_record(DWORD flags = 0, int min = 0, int max = 999, int from = 0, int to = 0) {
  PRINTDLG pd;
  pd.Flags = flags;
  pd.nMinPage = min;
  pd.nMaxPage = max;
  pd.nFromPage = from;
  pd.nToPage = to;
  pd.nCopies = 1;
  pd.hDevMode = std::make_shared<DEVMODE>();
  return pd;
}

struct PrintCase {
  const char* name;
  PRINTDLG given;
  std::vector<std::string> script;
  bool ok;
  bool pages;  // PD_PAGENUMS set afterwards
  int from, to, copies;
  bool landscape;
  std::vector<std::string> boxes;
};

TEST_F(PrintDialogs, PagesAndCopiesInsideTheirLimits) {
  const std::string range = "Enter a page number from 1 to 999.";
  const std::string copies = "Enter a number of copies from 1 to 999.";
  const std::string order = "The From page must not be after the To page.";
  PRINTDLG landscape_given = print_record();
  landscape_given.hDevMode->dmOrientation = DMORIENT_LANDSCAPE;
  const std::vector<PrintCase> cases = {
      {"OK keeps the record", print_record(), {"key Return"}, true, false, 0, 0, 1, false, {}},
      {"pages 1 to 999, the limits", print_record(), {"key alt+f", "type 1", "key alt+t", "type 999", "key Return"},
       true, true, 1, 999, 1, false, {}},
      // After the box the focus is back in the field refused, its text
      // selected: what is typed next replaces it.
      {"page 0 refused", print_record(),
       {"key alt+f", "type 0", "key alt+t", "type 5", "key Return", "key Return", "type 2", "key Return"}, true, true,
       2, 5, 1, false, {range}},
      {"page 1000 refused", print_record(),
       {"key alt+f", "type 3", "key alt+t", "type 1000", "key Return", "key Return", "type 4", "key Return"}, true,
       true, 3, 4, 1, false, {range}},
      {"From after To refused", print_record(),
       {"key alt+f", "type 7", "key alt+t", "type 5", "key Return", "key Return", "type 5", "key Return"}, true, true,
       5, 5, 1, false, {order}},
      {"not a number", print_record(), {"key alt+f", "type x", "key Return", "key Return", "type 4", "key Return"},
       true, true, 4, 999, 1, false, {range}},
      {"the caller's page range", print_record(0, 3, 10),
       {"key alt+f", "type 2", "key alt+t", "type 10", "key Return", "key Return", "type 3", "key Return"}, true,
       true, 3, 10, 1, false, {"Enter a page number from 3 to 10."}},
      {"All leaves the page fields alone", print_record(), {"key alt+f", "type 0", "key alt+a", "key Return"}, true,
       false, 0, 0, 1, false, {}},
      {"PD_PAGENUMS starts with Pages", print_record(PD_PAGENUMS, 0, 999, 2, 4), {"key Return"}, true, true, 2, 4, 1,
       false, {}},
      {"PD_NOPAGENUMS offers no page range", print_record(PD_NOPAGENUMS | PD_PAGENUMS),
       {click(kPrintPagesRadio), "key Return"}, true, false, 0, 0, 1, false, {}},
      {"one page: no range to choose", print_record(0, 1, 1), {click(kPrintPagesRadio), "key Return"}, true, false,
       0, 0, 1, false, {}},
      {"copies 0 refused", print_record(),
       {"key alt+c", "type 0", "key Return", "key Return", "type 999", "key Return"}, true, false, 0, 0, 999, false,
       {copies}},
      {"copies 1000 refused", print_record(),
       {"key alt+c", "type 1000", "key Return", "key Return", "type 1", "key Return"}, true, false, 0, 0, 1, false,
       {copies}},
      {"landscape chosen", print_record(), {"key alt+l", "key Return"}, true, false, 0, 0, 1, true, {}},
      {"landscape given is shown", landscape_given, {"key Return"}, true, false, 0, 0, 1, true, {}},
      {"portrait chosen", landscape_given, {"key alt+o", "key Return"}, true, false, 0, 0, 1, false, {}},
      {"cancel changes nothing", print_record(),
       {"key alt+f", "type 5", "key alt+c", "type 3", "key alt+l", "key Escape"}, false, false, 0, 0, 1, false, {}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_boxes();
    PRINTDLG pd = c.given;
    pd.hDevMode = std::make_shared<DEVMODE>(*c.given.hDevMode);  // each case its own
    const std::optional<bool> ok = test::run_scripted(c.script, [&] { return PrintDlgA(pd); });
    if (!ok) {
      restart();
      continue;
    }
    EXPECT_EQ(*ok, c.ok);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ((pd.Flags & PD_PAGENUMS) != 0, c.pages);
    EXPECT_EQ(pd.Flags & ~PD_PAGENUMS, c.given.Flags & ~PD_PAGENUMS);
    EXPECT_EQ(pd.nFromPage, c.from);
    EXPECT_EQ(pd.nToPage, c.to);
    EXPECT_EQ(pd.nCopies, c.copies);
    ASSERT_TRUE(pd.hDevMode);
    EXPECT_EQ(pd.hDevMode->dmOrientation, c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    if (c.ok) {
      EXPECT_EQ(pd.hDevMode->dmCopies, c.copies);
    }
    EXPECT_FALSE(pd.hDC);
  }
}

TEST_F(PrintDialogs, ThePrintDialogShowsThePrinterAndTheRecord) {
  PRINTDLG pd = print_record(0, 0, 999, 0, 0);
  set_input_script({"wait 1"});
  EXPECT_THROW(PrintDlgA(pd), ScriptDone);
  EXPECT_EQ(title, "Print");
  EXPECT_EQ(printers, std::vector<std::string>{"PDF file"});
  EXPECT_EQ(texts[kPrintWhere], fs::absolute(temp.path()).string());
  // Pages outside the range start at its ends.
  EXPECT_EQ(texts[kPageFromEdit], "1");
  EXPECT_EQ(texts[kPageToEdit], "999");
  EXPECT_EQ(texts[kCopiesEdit], "1");
  EXPECT_TRUE(checked[kPrintAllRadio]);
  EXPECT_TRUE(enabled[kPrintPagesRadio]);
  EXPECT_TRUE(checked[kPortraitRadio]);
  restart();

  pd = print_record(PD_NOPAGENUMS, 0, 999, 4, 6);
  pd.nCopies = 3;
  set_input_script({"wait 1"});
  EXPECT_THROW(PrintDlgA(pd), ScriptDone);
  EXPECT_EQ(texts[kPageFromEdit], "4");
  EXPECT_EQ(texts[kPageToEdit], "6");
  EXPECT_EQ(texts[kCopiesEdit], "3");
  EXPECT_FALSE(enabled[kPrintPagesRadio]);
}

TEST_F(PrintDialogs, TheOrientationChosenSizesThePrinterContext) {
  struct Case {
    const char* name;
    DWORD flags;
    std::vector<std::string> script;
    int width, height;
  };
  // A4 at 300 dpi, 2480 x 3508 pixels, less the margin of 59 all round.
  const Case cases[] = {
      {"portrait", PD_RETURNDC, {"key Return"}, 2362, 3390},
      {"landscape", PD_RETURNDC, {"key alt+l", "key Return"}, 3390, 2362},
      {"the default printer, nothing shown", PD_RETURNDC | PD_RETURNDEFAULT, {}, 2362, 3390},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PRINTDLG pd = print_record(c.flags);
    if (c.flags & PD_RETURNDEFAULT) pd.hDevMode.reset();
    set_input_script(c.script);
    ASSERT_TRUE(PrintDlgA(pd));
    ASSERT_TRUE(pd.hDC);
    ASSERT_TRUE(pd.hDevMode && pd.hDevNames);
    EXPECT_EQ(pd.hDevNames->device, "PDF file");
    EXPECT_EQ(GetDeviceCaps(pd.hDC, HORZRES), c.width);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, VERTRES), c.height);
    EXPECT_TRUE(DeleteDC(pd.hDC));
  }
  // Return-default with a device mode already in the record.
  PRINTDLG given = print_record(PD_RETURNDEFAULT);
  EXPECT_FALSE(PrintDlgA(given));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
  given.hDevMode.reset();
  given.hwndOwner = HWND{0x12345};
  given.Flags = 0;
  EXPECT_FALSE(PrintDlgA(given));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);
}

TEST_F(PrintDialogs, FlagsTheDialogDoesNotActOnAreKept) {
  const DWORD kept = PD_COLLATE | PD_PRINTTOFILE | PD_NOWARNING | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
  PRINTDLG pd = print_record(kept | PD_SELECTION);
  set_input_script({"key alt+p", "key Return"});
  ASSERT_TRUE(PrintDlgA(pd));
  // The range chosen replaces the selection: there is none to print.
  EXPECT_EQ(pd.Flags, kept | PD_PAGENUMS);
}

// ---- page set-up ---------------------------------------------------------------------------

constexpr DWORD kMm = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS, kInch = PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;

struct SetupCase {
  const char* name;
  DWORD flags;
  RECT margins, minimum;
  std::vector<std::string> script;
  bool ok;
  RECT want;
  bool landscape;
  std::vector<std::string> boxes;
};

TEST_F(PrintDialogs, MarginsInTheRecordsUnitsAboveTheirMinimumLeaveAPage) {
  const RECT mm10{1000, 1000, 1000, 1000}, none{0, 0, 0, 0}, mm5{500, 500, 500, 500};
  const RECT inches{1000, 500, 750, 250};
  const std::vector<SetupCase> cases = {
      {"kept as given", kMm, RECT{2000, 1500, 1000, 2500}, none, {"key Return"}, true, RECT{2000, 1500, 1000, 2500},
       false, {}},
      {"millimetres typed", kMm, mm10, none, {"key alt+l", "type 12.5", "key alt+b", "type 0.01", "key Return"}, true,
       RECT{1250, 1000, 1000, 1}, false, {}},
      {"inches typed", kInch, inches, none, {"key alt+l", "type 0.125", "key alt+r", "type 2", "key Return"}, true,
       RECT{125, 500, 2000, 250}, false, {}},
      {"below the minimum", kMm | PSD_MINMARGINS, mm10, mm5,
       {"key alt+l", "type 4.99", "key Return", "key Return", "type 5", "key Return"}, true, RECT{500, 1000, 1000, 1000},
       false, {"The left margin must be at least 5 mm."}},
      {"below the minimum in inches", kInch | PSD_MINMARGINS, inches, RECT{250, 250, 250, 250},
       {"key alt+b", "type 0.2", "key Return", "key Return", "type 0.25", "key Return"}, true,
       RECT{1000, 500, 750, 250}, false, {"The bottom margin must be at least 0.25 inches."}},
      {"a minimum not asked for", kMm, mm10, mm5, {"key alt+l", "type 0", "key Return"}, true,
       RECT{0, 1000, 1000, 1000}, false, {}},
      {"negative", kMm, mm10, none, {"key alt+t", "type -1", "key Return", "key Return", "type 0", "key Return"}, true,
       RECT{1000, 0, 1000, 1000}, false, {"The top margin must be at least 0 mm."}},
      {"not a number", kMm, mm10, none, {"key alt+r", "type ten", "key Return", "key Return", "type 10", "key Return"},
       true, mm10, false, {"The right margin must be a number."}},
      // 210 mm across a portrait page: 110 + 100 leaves nothing, 110 + 99.99 a hundredth.
      {"no room across", kMm, mm10, none,
       {"key alt+l", "type 110", "key alt+r", "type 100", "key Return", "key Return", "type 99.99", "key Return"},
       true, RECT{11000, 1000, 9999, 1000}, false, {"The left and right margins leave no room on the page."}},
      {"room down a portrait page", kMm, mm10, none, {"key alt+t", "type 100", "key alt+b", "type 110", "key Return"},
       true, RECT{1000, 10000, 1000, 11000}, false, {}},
      {"none down a landscape page", kMm, mm10, none,
       {"key alt+a", "key alt+t", "type 100", "key alt+b", "type 110", "key Return", "key Return", "type 109.99",
        "key Return"},
       true, RECT{1000, 10000, 1000, 10999}, true, {"The top and bottom margins leave no room on the page."}},
      {"without PSD_MARGINS an inch each", PSD_INHUNDREDTHSOFMILLIMETERS, mm10, none, {"key Return"}, true,
       RECT{2540, 2540, 2540, 2540}, false, {}},
      {"without PSD_MARGINS an inch each, in inches", PSD_INTHOUSANDTHSOFINCHES, mm10, none, {"key Return"}, true,
       RECT{1000, 1000, 1000, 1000}, false, {}},
      {"orientation disabled", kMm | PSD_DISABLEORIENTATION, mm10, none, {"key alt+a", "key Return"}, true, mm10,
       false, {}},
      {"margins disabled", kMm | PSD_DISABLEMARGINS, RECT{20000, 0, 20000, 0}, none, {"key Return"}, true,
       RECT{20000, 0, 20000, 0}, false, {}},
      {"cancel", kMm, mm10, none, {"key alt+l", "type 30", "key alt+a", "key Escape"}, false, mm10, false, {}},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_boxes();
    PAGESETUPDLG psd;
    psd.Flags = c.flags;
    psd.rtMargin = c.margins;
    psd.rtMinMargin = c.minimum;
    psd.hDevMode = std::make_shared<DEVMODE>();
    const std::optional<bool> ok = test::run_scripted(c.script, [&] { return PageSetupDlgA(psd); });
    if (!ok) {
      restart();
      continue;
    }
    EXPECT_EQ(*ok, c.ok);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(psd.rtMargin, c.want);
    EXPECT_EQ(psd.Flags, c.flags);
    EXPECT_EQ(psd.hDevMode->dmOrientation, c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    EXPECT_EQ(psd.rtMinMargin, c.minimum);  // read, never written
  }
}

TEST_F(PrintDialogs, ThePaperComesBackInTheUnitsAndTheOrientation) {
  struct Case {
    DWORD flags;
    std::vector<std::string> script;
    DWORD flags_after;
    POINT paper;
  };
  // A4: 210 x 297 mm, 8.268 x 11.693 inches.
  const Case cases[] = {
      {kMm, {"key Return"}, kMm, {21000, 29700}},
      {kMm, {"key alt+a", "key Return"}, kMm, {29700, 21000}},
      {kInch, {"key Return"}, kInch, {8268, 11693}},
      {kInch, {"key alt+a", "key Return"}, kInch, {11693, 8268}},
      {PSD_MARGINS, {"key Return"}, kMm, {21000, 29700}},  // no units given: millimetres
      {PSD_RETURNDEFAULT, {}, PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS, {21000, 29700}},
      {PSD_RETURNDEFAULT | PSD_INTHOUSANDTHSOFINCHES, {}, PSD_RETURNDEFAULT | PSD_INTHOUSANDTHSOFINCHES, {8268, 11693}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    PAGESETUPDLG psd;
    psd.Flags = c.flags;
    psd.rtMargin = RECT{100, 100, 100, 100};
    set_input_script(c.script);
    ASSERT_TRUE(PageSetupDlgA(psd));
    EXPECT_EQ(psd.Flags, c.flags_after);
    EXPECT_EQ(psd.ptPaperSize.x, c.paper.x);
    EXPECT_EQ(psd.ptPaperSize.y, c.paper.y);
    ASSERT_TRUE(psd.hDevMode && psd.hDevNames);
    EXPECT_EQ(psd.hDevNames->device, "PDF file");
  }
  PAGESETUPDLG given;
  given.Flags = PSD_RETURNDEFAULT;
  given.hDevNames = std::make_shared<DEVNAMES>();
  EXPECT_FALSE(PageSetupDlgA(given));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
}

TEST_F(PrintDialogs, ThePageSetupDialogShowsTheMarginsInTheRecordsUnits) {
  struct Case {
    DWORD flags;
    RECT margins;
    bool landscape;
    std::string group;
    std::vector<std::string> shown;  // left, top, right, bottom
  };
  const Case cases[] = {
      {kMm, {2000, 1550, 1005, 2540}, false, "Margins (millimeters)", {"20", "15.5", "10.05", "25.4"}},
      {kInch, {1000, 500, 750, 125}, true, "Margins (inches)", {"1", "0.5", "0.75", "0.125"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    PAGESETUPDLG psd;
    psd.Flags = c.flags;
    psd.rtMargin = c.margins;
    psd.hDevMode = std::make_shared<DEVMODE>();
    psd.hDevMode->dmOrientation = c.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    set_input_script({"wait 1"});
    EXPECT_THROW(PageSetupDlgA(psd), ScriptDone);
    EXPECT_EQ(title, "Page Setup");
    EXPECT_EQ(papers, std::vector<std::string>{kPaperName});
    EXPECT_EQ(texts[kMarginsGroup], c.group);
    EXPECT_EQ((std::vector<std::string>{texts[kMarginLeftEdit], texts[kMarginTopEdit], texts[kMarginRightEdit],
                                        texts[kMarginBottomEdit]}),
              c.shown);
    EXPECT_EQ(checked[kLandscapeRadio], c.landscape);
    EXPECT_EQ(checked[kPortraitRadio], !c.landscape);
    restart();
  }
}

}  // namespace
}  // namespace vk::win
