#include "toolkit/windows/printing.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

constexpr DWORD kPageSetupSize = 84, kPrintDialogSize = 66;
constexpr int kPrintingBit = 0x2;

PrintRecords& R() {
  static PrintRecords r;
  return r;
}

void set_orientation(DEVMODE& mode, bool landscape) {
  mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

void enable_main(bool enable) {
  if (const HWND main = get_main_hwnd()) EnableWindow(main, enable);
}

// The context goes back to its stock objects and loses its printer.
void release_printer(Ups& ups) {
  TerminateUPS(ups);
  if (ups.device_context) DeleteDC(HDC{ups.device_context});
  ups.device_context = 0;
}

// The flag points at the caller's word only while its job runs.
void forget_cancel_flag() {
  R().abort_flag = &R().abort_init;
  R().abort_init = 0;
}

void close_cancel_window() {
  if (R().cancel_window && IsWindow(R().cancel_window)) DestroyWindow(R().cancel_window);
  R().cancel_window = {};
}

int margin_pixels(int margin, bool mm, float per_mm, int per_inch) {
  if (mm) return trunc_sat(static_cast<double>(margin) * per_mm * 0.01);
  return trunc_sat(static_cast<double>(margin) * per_inch / 1000.0);
}

}  // namespace

PrintRecords& print_records() { return R(); }

void reset_printing() {
  R() = PrintRecords{};
  R().abort_flag = &R().abort_init;  // its own word, not the copied-from record's
}

bool InitPrintDevMode(int* stat) {
  PrintRecords& r = R();
  if (r.page_setup.lStructSize != kPageSetupSize) {
    r.page_setup = PAGESETUPDLG{};
    r.page_setup.lStructSize = kPageSetupSize;
    r.page_setup.Flags = PSD_RETURNDEFAULT;
    if (!PageSetupDlgA(r.page_setup)) {
      TesselStat1(stat, "PageSetupDlg initialization failed", static_cast<int>(CommDlgExtendedError()));
      r.page_setup.lStructSize = 0;
      return false;
    }
    r.page_setup.Flags = (r.page_setup.Flags & ~PSD_RETURNDEFAULT) | PSD_MINMARGINS | PSD_MARGINS;
  }
  if (!r.dev_mode) r.dev_mode = r.page_setup.hDevMode;
  return true;
}

void InitPrintDialog() {
  PRINTDLG& pd = R().print_dialog;
  if (pd.lStructSize == kPrintDialogSize) return;
  pd = PRINTDLG{};
  pd.lStructSize = kPrintDialogSize;
  pd.Flags = PD_RETURNDC;
  pd.nFromPage = pd.nToPage = pd.nMinPage = 0;
  pd.nMaxPage = 999;
  pd.nCopies = 1;
}

bool low_print_dialog(Ups& ups, int* flags, HWND window, std::optional<std::string> job_name,
                      std::optional<bool> landscape, int* stat) {
  InitStat(stat);
  PrintRecords& r = R();
  ups = Ups{};
  ups.type_tag = kRecordTypeTag;
  std::string name = job_name ? std::string(rtrim(*job_name, Trim::blanks_nuls)) : GetWindowTextA(get_main_hwnd());
  if (name.size() > 31) name.resize(31);
  r.job_name = name;
  r.doc_info = DOCINFO{};
  r.doc_info.lpszDocName = r.job_name;

  if (flags != nullptr && *flags == -1) {
    // The default printer without a dialog: its context is made from the
    // device mode, so the orientation asked for holds.
    if (!InitPrintDevMode(stat)) return false;
    if (!r.dev_mode) { TesselStat2(stat, "Cannot lock hDevMode"); return false; }
    if (landscape) set_orientation(*r.dev_mode, *landscape);
    const HDC dc = CreateDCA("", r.dev_mode->dmDeviceName, r.dev_mode.get());
    if (!dc) {
      if (stat) *stat = GetLastError() != 0 ? static_cast<int>(GetLastError()) : kInvalidArgument;
      return false;
    }
    ups.device_context = dc.id;
    return true;
  }

  InitPrintDialog();
  PRINTDLG& pd = r.print_dialog;
  if (flags != nullptr) {
    *flags &= 0x1804BF;
    pd.Flags = static_cast<DWORD>(*flags) | PD_RETURNDC;
  }
  pd.hwndOwner = window ? window : get_main_hwnd();
  if (pd.Flags & PD_RETURNDEFAULT) {
    std::optional<short> orientation;
    if (pd.hDevMode) orientation = pd.hDevMode->dmOrientation;
    pd.hDevMode.reset();
    pd.hDevNames.reset();
    if (!PrintDlgA(pd)) {
      if (stat) *stat = static_cast<int>(CommDlgExtendedError());
      return false;
    }
    r.dev_mode = pd.hDevMode;
    if (landscape) orientation = *landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (orientation) {
      if (!r.dev_mode) return false;
      r.dev_mode->dmOrientation = *orientation;
      ResetDCA(pd.hDC, *r.dev_mode);
    }
  } else {
    if (landscape) {
      InitPrintDevMode(stat);
      pd.hDevMode = r.dev_mode;
      if (!pd.hDevMode) { TesselStat2(stat, "Cannot lock hPrintDevMode"); return false; }
      set_orientation(*pd.hDevMode, *landscape);
    } else {
      pd.hDevMode = r.dev_mode;
    }
    if (!PrintDlgA(pd)) {
      if (stat) *stat = static_cast<int>(CommDlgExtendedError());
      return false;
    }
    r.dev_mode = pd.hDevMode;
  }
  ups.print_settings = 1;
  ups.device_context = pd.hDC.id;
  pd.hDC = {};  // the job's context: released by the end of the job
  if ((pd.Flags & PD_PRINTTOFILE) && pd.hDevNames) r.doc_info.lpszOutput = pd.hDevNames->output;
  return true;
}

bool AbortProc(HDC, int) {
  // Pumps what is waiting, so that the spooling dialog's Cancel can be
  // pressed.  The main window stays disabled: a menu command must not draw
  // into the middle of a page; the end or abort of the job enables it.
  MSG m;
  while (*R().abort_flag == 0 && PeekMessageA(m, {}, PM_REMOVE)) {
    TranslateMessage(m);
    DispatchMessageA(m);
  }
  return *R().abort_flag == 0;
}

void AbortPrint(const Ups& ups) {
  PrintRecords& r = R();
  if (*r.abort_flag != 1) return;
  enable_main(true);
  if (ups.device_context) AbortDoc(HDC{ups.device_context});
  close_cancel_window();
  *r.abort_flag = 2;
}

bool low_start_print(Ups& ups, HWND cancel_window, int& cancel_flag, int* stat) {
  InitStat(stat);
  PrintRecords& r = R();
  r.abort_flag = &cancel_flag;
  enable_main(false);
  const HDC dc{ups.device_context};
  SetAbortProc(dc, AbortProc);
  r.cancel_window = cancel_window;
  if (StartDocA(dc, r.doc_info) <= 0) {
    TesselStat(stat, "Unable to start the print document");
    cancel_flag = 1;
  } else if (StartPage(dc) <= 0) {
    TesselStat(stat, "Unable to start the print page");
    cancel_flag = 1;
  }
  if (cancel_flag != 0) {
    AbortPrint(ups);
    close_cancel_window();
    enable_main(true);
    release_printer(ups);
    ups.type_tag = 0;
    forget_cancel_flag();
    return false;
  }
  ups.flags |= kPrintingBit;
  SetPageRect(ups);
  return true;
}

int SetPageRect(Ups& ups) {
  SetLogPixel(ups);
  const PAGESETUPDLG& psd = R().page_setup;
  const bool mm = (psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0;
  const int ml = margin_pixels(psd.rtMargin.left, mm, ups.pixels_per_mm_x, ups.pixels_per_inch_x);
  const int mt = margin_pixels(psd.rtMargin.top, mm, ups.pixels_per_mm_y, ups.pixels_per_inch_y);
  const int mr = margin_pixels(psd.rtMargin.right, mm, ups.pixels_per_mm_x, ups.pixels_per_inch_x);
  const int mb = margin_pixels(psd.rtMargin.bottom, mm, ups.pixels_per_mm_y, ups.pixels_per_inch_y);
  const HDC dc{ups.device_context};
  const int hres = GetDeviceCaps(dc, HORZRES), vres = GetDeviceCaps(dc, VERTRES);
  const int pw = GetDeviceCaps(dc, PHYSICALWIDTH), ph = GetDeviceCaps(dc, PHYSICALHEIGHT);
  const int ox = GetDeviceCaps(dc, PHYSICALOFFSETX), oy = GetDeviceCaps(dc, PHYSICALOFFSETY);
  ups.draw_left = std::max(0, ml - ox);
  ups.draw_top = std::max(0, mt - oy);
  ups.draw_right = std::min(hres, pw - ox - mr);
  ups.draw_bottom = std::min(vres, ph - oy - mb);
  ups.current_x = ups.line_x = ups.draw_left;
  ups.current_y = ups.line_y = ups.draw_top;
  return 1;
}

void next_print_page(Ups& ups, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "NEXT_PRINT_PAGE") != 0) return;
  const HDC dc{ups.device_context};
  if (EndPage(dc) > 0 && StartPage(dc) > 0) {
    SetPageRect(ups);
    return;
  }
  if (*R().abort_flag == 0) TesselStat(stat, "NEXT_PRINT_PAGE failed");
}

void low_end_print(Ups& ups, int* stat) {
  InitStat(stat);
  ups.flags &= ~kPrintingBit;
  if (CheckPaint(stat, ups, "END_PRINT") != 0) return;
  ups.type_tag = 0;
  const HDC dc{ups.device_context};
  const bool cancelled = *R().abort_flag != 0;
  const bool ok = EndPage(dc) > 0 && EndDoc(dc) > 0;
  const DWORD error = GetLastError();
  enable_main(true);
  release_printer(ups);
  forget_cancel_flag();
  R().cancel_window = {};
  if (!ok && !cancelled) {
    SetLastError(error);
    TesselStat(stat, "END_PRINT failed");
  }
}

bool page_setup_dialog(int* flags, HWND window, std::optional<bool> landscape, int* stat) {
  InitStat(stat);
  PrintRecords& r = R();
  InitPrintDevMode(stat);
  PAGESETUPDLG& psd = r.page_setup;
  psd.hDevMode = r.dev_mode;
  psd.hwndOwner = window ? window : get_main_hwnd();
  if (landscape && r.dev_mode) set_orientation(*r.dev_mode, *landscape);
  else if (landscape) { TesselStat2(stat, "Cannot lock hPrintDevMode"); return false; }
  if (flags != nullptr && *flags != 0) psd.Flags = static_cast<DWORD>(*flags) | PSD_DISABLEORIENTATION;
  if (!PageSetupDlgA(psd)) {
    const DWORD e = CommDlgExtendedError();
    if (e != 0) {
      TesselStat1(stat, "Unable to perform page setup", static_cast<int>(e));
      return false;
    }
    return true;  // cancelled: no failure
  }
  if (flags != nullptr) *flags = static_cast<int>(psd.Flags);
  r.dev_mode = psd.hDevMode;
  return true;
}

void SET_PRINT_MARGINS(Ups& ups, const std::array<int, 4>& margins, bool pixels, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "SET_PRINT_MARGINS") != 0) return;
  SetLogPixel(ups);
  const HDC dc{ups.device_context};
  const int ox = GetDeviceCaps(dc, PHYSICALOFFSETX), oy = GetDeviceCaps(dc, PHYSICALOFFSETY);
  ups.draw_left = pixels ? margins[0] : margins[0] * ups.pixels_per_inch_x / 1000;
  ups.draw_top = pixels ? margins[1] : margins[1] * ups.pixels_per_inch_y / 1000;
  ups.draw_right = GetDeviceCaps(dc, PHYSICALWIDTH) - 2 * ox;
  ups.draw_bottom = GetDeviceCaps(dc, PHYSICALHEIGHT) - 2 * oy;
}

void BreakPoint() {}

void check_print_cancel(int* stat, const Ups& ups) {
  if (!(ups.flags & kPrintingBit) || *R().abort_flag == 0) return;
  if (stat) *stat = kPrintCancelled;
  AbortPrint(ups);
}

void print_page_area(Ups& ups, RECT& area) {
  SetPageRect(ups);
  area = RECT{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom};
}

// ---- page data ----------------------------------------------------------------------

void get_page_data(Ups* ups, std::optional<std::uint32_t> font, PageData& out, int* stat) {
  InitStat(stat);
  PrintRecords& r = R();
  if (ups != nullptr) {
    if (CheckPaint(stat, *ups, "GET_PAGE_DATA") != 0) return;
    const HDC dc{ups->device_context};
    if (font && !SelectObject(dc, HGDIOBJ{*font})) TesselStat(stat, "Invalid font in GET_PAGE_DATA");
    TEXTMETRIC tm;
    if (GetTextMetricsA(dc, tm)) {
      const int w = ups->draw_right - ups->draw_left, h = ups->draw_bottom - ups->draw_top;
      const int line = tm.tmHeight + tm.tmExternalLeading;
      out.lines_per_page = line > 0 ? h / line : 0;
      out.max_chars_per_line = tm.tmMaxCharWidth > 0 ? w / tm.tmMaxCharWidth : 0;
      out.avg_chars_per_line = tm.tmAveCharWidth > 0 ? w / tm.tmAveCharWidth : 0;
    }
  }
  InitPrintDevMode(stat);
  const PAGESETUPDLG& psd = r.page_setup;
  out.paper_size = {psd.ptPaperSize.x, psd.ptPaperSize.y};
  out.margins = {psd.rtMargin.left, psd.rtMargin.top, psd.rtMargin.right, psd.rtMargin.bottom};
  out.min_margins = {psd.rtMinMargin.left, psd.rtMinMargin.top, psd.rtMinMargin.right, psd.rtMinMargin.bottom};
  const PRINTDLG& pd = r.print_dialog;
  out.copies = pd.nCopies;
  out.from_page = pd.nFromPage;
  out.to_page = pd.nToPage;
  if (!r.dev_mode) { TesselStat2(stat, "Cannot lock hDevMode"); return; }
  out.landscape = r.dev_mode->dmOrientation == DMORIENT_LANDSCAPE;
}

void set_page_data(Ups* ups, const SetPageArgs& a, int* stat) {
  InitStat(stat);
  PrintRecords& r = R();
  InitPrintDevMode(stat);
  PAGESETUPDLG& psd = r.page_setup;
  if (a.paper_size) psd.ptPaperSize = POINT{(*a.paper_size)[0], (*a.paper_size)[1]};
  if (a.margins) psd.rtMargin = RECT{(*a.margins)[0], (*a.margins)[1], (*a.margins)[2], (*a.margins)[3]};
  if (a.min_margins)
    psd.rtMinMargin = RECT{(*a.min_margins)[0], (*a.min_margins)[1], (*a.min_margins)[2], (*a.min_margins)[3]};
  InitPrintDialog();
  PRINTDLG& pd = r.print_dialog;
  if (a.copies) pd.nCopies = static_cast<std::uint16_t>(*a.copies);
  if (a.from_page) pd.nFromPage = static_cast<std::uint16_t>(*a.from_page);
  if (a.to_page) pd.nToPage = static_cast<std::uint16_t>(*a.to_page);
  if (a.millimetres) {
    if (*a.millimetres) psd.Flags = (psd.Flags | PSD_INHUNDREDTHSOFMILLIMETERS) & ~PSD_INTHOUSANDTHSOFINCHES;
    else psd.Flags = (psd.Flags | PSD_INTHOUSANDTHSOFINCHES) & ~PSD_INHUNDREDTHSOFMILLIMETERS;
  }
  const bool printing = ups != nullptr && ups->type_tag == kRecordTypeTag && (ups->flags & kPrintingBit);
  if (a.landscape) {
    if (!r.dev_mode) {
      TesselStat2(stat, "Cannot lock hDevMode");
    } else {
      set_orientation(*r.dev_mode, *a.landscape);
      if (printing) {
        // The page in hand ends; the next one takes the new orientation.
        const HDC dc{ups->device_context};
        if (EndPage(dc) > 0) {
          ResetDCA(dc, *r.dev_mode);
          if (StartPage(dc) > 0) SetPageRect(*ups);
        }
      } else if (pd.hDC) {
        ResetDCA(pd.hDC, *r.dev_mode);
      }
    }
  }
  if (ups != nullptr && CheckPaint(stat, *ups, "SET_PAGE_DATA") == 0 && printing) SetPageRect(*ups);
}

namespace {
// The page a printing context draws on, and its cancel (window_record.hpp).
[[maybe_unused]] const bool kAreaHooks = [] {
  window_area_hooks().page_area = print_page_area;
  window_area_hooks().check_print_cancel = check_print_cancel;
  return true;
}();
}  // namespace

}  // namespace vk::ts
