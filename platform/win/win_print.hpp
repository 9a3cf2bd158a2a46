// Printing: the one printer, "PDF file", and the common print and page
// set-up dialogs' records.
//
// A printer context draws on a page image at 300 dpi (A4, no unprintable
// border: the physical offsets are 0), with the same pixel rules as the
// screen; EndPage puts the page into a PDF.  A job is written to the
// directory TESSEL_PRINT_DIR names (default the current directory) as the
// document name plus ".pdf", through a temporary file beside it that EndDoc
// renames; a cancelled or failed job leaves nothing behind, and drawing on
// the context of an aborted job does nothing.  The abort procedure runs at
// every page start and end; when it answers false the job is aborted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"

namespace vk::win {

constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;
constexpr int PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;
constexpr int DT_RASPRINTER = 2;
constexpr int SP_ERROR = -1, SP_APPABORT = -2;

// The printer and the orientation of the pages it makes.
constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_A4 = 9;
struct DEVMODE {
  std::string dmDeviceName = "PDF file";
  short dmOrientation = DMORIENT_PORTRAIT;
  short dmPaperSize = DMPAPER_A4;
  short dmCopies = 1;
};
struct DEVNAMES {
  std::string driver = "tessel", device = "PDF file", output = "PDF:";
};
// Movable blocks of the dialogs' records: a null one cannot be locked.
using HDEVMODE = std::shared_ptr<DEVMODE>;
using HDEVNAMES = std::shared_ptr<DEVNAMES>;

// The only printer's name.
std::string default_printer_name();
// The printer's printable area in its pixels for an orientation: the A4
// paper less its margin on every side (PHYSICALOFFSETX and Y).
SIZE printer_page_size(short orientation);
constexpr int kPrinterDpi = 300;
// The margin a printer cannot print in, as a real one has: 59 pixels, 5 mm.
constexpr int kPrinterMargin = 59;

// driver is ignored; device must name the printer.  The device mode gives
// the orientation (none: portrait).
HDC CreateDCA(std::string_view driver, std::string_view device, const DEVMODE* mode);
// The next page started takes the new mode's orientation.
HDC ResetDCA(HDC dc, const DEVMODE& mode);

struct DOCINFO {
  std::string lpszDocName;
  std::string lpszOutput;  // empty (or the printer's port): the print directory
};
using ABORTPROC = std::function<bool(HDC, int)>;
int SetAbortProc(HDC dc, ABORTPROC proc);
// A job id above 0, or SP_ERROR with the last error set.
int StartDocA(HDC dc, const DOCINFO& doc);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// Where the last job that ended was written (tests, the scene runner).
std::string last_print_file();
// The last job that could not be written since a document was last
// started: the file it was to become and the system's reason (an errno
// value: a full disk, a folder that cannot be written in); `file` empty
// when none failed.  A job the user cancelled has not failed.
struct PrintFailure {
  std::string file;
  int error = 0;
};
PrintFailure last_print_failure();

// ---- the common dialogs' records ---------------------------------------------------

constexpr DWORD PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4, PD_NOPAGENUMS = 0x8,
                PD_COLLATE = 0x10, PD_PRINTTOFILE = 0x20, PD_NOWARNING = 0x80, PD_RETURNDC = 0x100,
                PD_RETURNDEFAULT = 0x400, PD_DISABLEPRINTTOFILE = 0x80000, PD_HIDEPRINTTOFILE = 0x100000;
struct PRINTDLG {
  DWORD lStructSize = 0;
  HWND hwndOwner;
  HDEVMODE hDevMode;
  HDEVNAMES hDevNames;
  HDC hDC;
  DWORD Flags = 0;
  int nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0, nCopies = 0;
};
constexpr DWORD PSD_MINMARGINS = 0x1, PSD_MARGINS = 0x2, PSD_INTHOUSANDTHSOFINCHES = 0x4,
                PSD_INHUNDREDTHSOFMILLIMETERS = 0x8, PSD_DISABLEMARGINS = 0x10, PSD_DISABLEPRINTER = 0x20,
                PSD_DISABLEORIENTATION = 0x100, PSD_DISABLEPAPER = 0x200, PSD_RETURNDEFAULT = 0x400;
struct PAGESETUPDLG {
  DWORD lStructSize = 0;
  HWND hwndOwner;
  HDEVMODE hDevMode;
  HDEVNAMES hDevNames;
  DWORD Flags = 0;
  POINT ptPaperSize;
  RECT rtMinMargin, rtMargin;
};
constexpr DWORD PDERR_RETDEFFAILURE = 0x1009, PDERR_NODEFAULTPRN = 0x1008;

// The print and page set-up dialogs, drawn by us as dialogs of the dialog
// manager (win_commdlg_print.cpp), so an input script drives them as any
// other dialog (`click_item ID`, `key alt+f`, `type 5`, `key Return`).
//
// PrintDlgA: the printer ("PDF file", the only one), the print range (All,
// or Pages from and to, each inside nMinPage .. nMaxPage and 1 .. 999; the
// range is disabled with PD_NOPAGENUMS or nMinPage == nMaxPage), copies
// (1 .. 999) and the orientation.  PD_PAGENUMS chooses Pages at the start
// and comes back set when Pages was chosen (All clears it and
// PD_SELECTION: there is no selection to print).  On OK nFromPage and
// nToPage (Pages only), nCopies and the device mode's orientation and
// copies are written; PD_RETURNDC makes hDC from that device mode.  Other
// flags are kept and not acted on.
//
// PageSetupDlgA: the paper (A4), the orientation and the four margins
// (each part disabled by PSD_DISABLEPAPER, PSD_DISABLEORIENTATION or
// PSD_DISABLEMARGINS; margins disabled are not checked) in the record's
// units:
// hundredths of a millimetre with PSD_INHUNDREDTHSOFMILLIMETERS,
// thousandths of an inch with PSD_INTHOUSANDTHSOFINCHES, and without
// either the first (the flag is then set).  The margins start from
// rtMargin with PSD_MARGINS, else one inch each; none may be below
// rtMinMargin with PSD_MINMARGINS (else below 0, the printer having no
// unprintable border), and together they must leave some of the page.
// On OK rtMargin, the device mode's orientation and ptPaperSize are
// written.
//
// With PD_RETURNDEFAULT / PSD_RETURNDEFAULT nothing is shown and the
// default printer comes back (PDERR_RETDEFFAILURE when the record already
// holds a device mode or names).  Cancel answers false with
// CommDlgExtendedError 0 and leaves the record as it was; an owner that is
// not a window gives CDERR_DIALOGFAILURE.
bool PrintDlgA(PRINTDLG& pd);
bool PageSetupDlgA(PAGESETUPDLG& psd);
DWORD CommDlgExtendedError();

// The dialogs' controls.
constexpr int kPrinterCombo = 0x473, kPrintWhere = 0x443, kPrintAllRadio = 0x420, kPrintPagesRadio = 0x422,
              kPageFromEdit = 0x480, kPageToEdit = 0x481, kCopiesEdit = 0x482, kPortraitRadio = 0x42A,
              kLandscapeRadio = 0x42B, kPaperCombo = 0x471, kMarginsGroup = 0x431, kMarginLeftEdit = 0x483,
              kMarginTopEdit = 0x484, kMarginRightEdit = 0x485, kMarginBottomEdit = 0x486;
// The paper the page set-up dialog offers.
constexpr const char* kPaperName = "A4 (210 x 297 mm)";

}  // namespace vk::win
