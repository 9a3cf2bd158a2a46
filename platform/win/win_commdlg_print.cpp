// The print and page set-up dialogs: the printer, print range, copies and
// orientation; the paper, orientation and margins.  Each checks what was
// typed when OK is pressed: a value it cannot take is refused with a box
// saying why, and the focus goes back to that field with its text
// selected, so the next keys typed replace it.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/host.hpp"
#include "base/text.hpp"
#include "platform/win/win_commdlg_internal.hpp"
#include "platform/win/win_internal.hpp"
#include "platform/win/win_print_internal.hpp"

namespace vk::win {

namespace {

using detail::DialogBuilder;

constexpr int kMaxPage = 999, kMaxCopies = 999;

// A whole number typed in a field (digits only); false for anything else.
bool read_whole(const std::string& text, long& out) {
  const std::string t = trimmed(text, Trim::blanks_tabs);
  if (t.empty() || t.size() > 9) return false;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  out = std::strtol(t.c_str(), nullptr, 10);
  return true;
}

// A decimal number typed in a field: an optional minus sign, digits and
// at most one point, at least one digit; false for anything else.
bool read_decimal(const std::string& text, double& out) {
  const std::string t = trimmed(text, Trim::blanks_tabs);
  std::size_t i = t.empty() || t[0] != '-' ? 0 : 1;
  int digits = 0, points = 0;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (std::isdigit(static_cast<unsigned char>(t[k]))) ++digits;
    else if (t[k] == '.') ++points;
    else return false;
  }
  if (digits == 0 || points > 1) return false;
  out = std::strtod(t.c_str(), nullptr);
  return std::isfinite(out);
}

// value / scale written with the decimals it needs: 2540 hundredths are
// "25.4", 1000 thousandths "1".
std::string scaled_text(long value, long scale) {
  const long whole = std::labs(value) / scale, rest = std::labs(value) % scale;
  std::string s = value < 0 ? "-" : "";
  s += std::to_string(whole);
  if (rest != 0) {
    std::string frac = std::to_string(rest + scale).substr(1);  // with its leading zeros
    while (frac.back() == '0') frac.pop_back();
    s += "." + frac;
  }
  return s;
}

// The paper in the page set-up record's units, turned with the page.
POINT paper_in(bool millimetres, bool landscape) {
  POINT p = millimetres ? POINT{21000, 29700} : POINT{8268, 11693};
  if (landscape) std::swap(p.x, p.y);
  return p;
}

void fill_paper(PAGESETUPDLG& psd) {
  const bool landscape = psd.hDevMode && psd.hDevMode->dmOrientation == DMORIENT_LANDSCAPE;
  psd.ptPaperSize = paper_in((psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0, landscape);
}

// The settings both dialogs share: refusing a field, the orientation.
class PrinterDialog {
 protected:
  bool fail(DWORD code) {
    detail::set_dialog_error(code);
    return false;
  }
  // A box says why; the field gets the focus back with its text selected.
  bool refuse(int id, const std::string& why, const char* title) {
    MessageBoxA(dialog_, why, title, MB_OK | MB_ICONEXCLAMATION);
    SendMessageA(dialog_, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog_, id).id), 1);
    return false;
  }
  void show_orientation(bool enabled) {
    CheckDlgButton(dialog_, kPortraitRadio, landscape_ ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog_, kLandscapeRadio, landscape_ ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog_, kPortraitRadio), enabled);
    EnableWindow(GetDlgItem(dialog_, kLandscapeRadio), enabled);
  }
  bool landscape_chosen() const { return IsDlgButtonChecked(dialog_, kLandscapeRadio) == BST_CHECKED; }
  // The record's device mode and names, made when it has none.
  static void ensure_records(HDEVMODE& mode, HDEVNAMES& names) {
    if (!mode) mode = std::make_shared<DEVMODE>();
    if (!names) names = std::make_shared<DEVNAMES>();
  }

  HWND dialog_;
  bool landscape_ = false;
};

// ---- print -------------------------------------------------------------------------------

class PrintDialog : PrinterDialog {
 public:
  explicit PrintDialog(PRINTDLG& pd) : pd_(pd) {}

  bool run() {
    detail::set_dialog_error(0);
    if (pd_.Flags & PD_RETURNDEFAULT) {
      if (pd_.hDevMode || pd_.hDevNames) return fail(PDERR_RETDEFFAILURE);
      ensure_records(pd_.hDevMode, pd_.hDevNames);
      return return_dc();
    }
    if (pd_.hwndOwner && !IsWindow(pd_.hwndOwner)) return fail(CDERR_DIALOGFAILURE);
    start_values();
    DialogBuilder t("Print", 250, 134);
    const DWORD tab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_GROUPBOX, 6, 4, 180, 42, -1, "Printer");
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 12, 16, 30, 9, -1, "&Name:");
    t.add(detail::kComboAtom, tab | CBS_DROPDOWNLIST | WS_VSCROLL, 44, 14, 136, 40, kPrinterCombo);
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 12, 31, 30, 9, -1, "Where:");
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 44, 31, 136, 9, kPrintWhere);
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_GROUPBOX, 6, 50, 120, 52, -1, "Print range");
    t.add(detail::kButtonAtom, tab | BS_AUTORADIOBUTTON, 12, 62, 100, 10, kPrintAllRadio, "&All");
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_AUTORADIOBUTTON, 12, 75, 100, 10, kPrintPagesRadio, "&Pages");
    t.add(detail::kStaticAtom, WS_VISIBLE | WS_GROUP | SS_RIGHT, 12, 89, 20, 9, -1, "&from:");
    t.add(detail::kEditAtom, tab | WS_BORDER | ES_AUTOHSCROLL, 34, 87, 26, 12, kPageFromEdit);
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_RIGHT, 62, 89, 14, 9, -1, "&to:");
    t.add(detail::kEditAtom, tab | WS_BORDER | ES_AUTOHSCROLL, 78, 87, 26, 12, kPageToEdit);
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_GROUPBOX, 132, 50, 112, 52, -1, "Copies");
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 138, 64, 66, 9, -1, "Number of &copies:");
    t.add(detail::kEditAtom, tab | WS_BORDER | ES_AUTOHSCROLL, 206, 62, 30, 12, kCopiesEdit);
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_GROUPBOX, 6, 106, 180, 24, -1, "Orientation");
    t.add(detail::kButtonAtom, tab | BS_AUTORADIOBUTTON, 12, 116, 70, 10, kPortraitRadio, "P&ortrait");
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_AUTORADIOBUTTON, 90, 116, 70, 10, kLandscapeRadio, "&Landscape");
    t.add(detail::kButtonAtom, tab | BS_DEFPUSHBUTTON, 194, 8, 50, 14, IDOK, "OK");
    t.add(detail::kButtonAtom, tab | BS_PUSHBUTTON, 194, 26, 50, 14, IDCANCEL, "Cancel");
    const LRESULT r = detail::run_common_dialog(
        t, pd_.hwndOwner, [this](HWND h, UINT m, WPARAM w, LPARAM l) { return proc(h, m, w, l); }, {},
        reinterpret_cast<LPARAM>(&pd_));
    if (r == -1) return fail(CDERR_DIALOGFAILURE);
    if (r != IDOK) return false;
    write_back();
    return return_dc();
  }

 private:
  void start_values() {
    const DEVMODE mode = pd_.hDevMode ? *pd_.hDevMode : DEVMODE{};
    landscape_ = mode.dmOrientation == DMORIENT_LANDSCAPE;
    low_ = std::max(1, pd_.nMinPage);
    high_ = std::min(kMaxPage, pd_.nMaxPage);
    // As with the system's dialog, a range of one page leaves nothing to choose.
    pages_allowed_ = !(pd_.Flags & PD_NOPAGENUMS) && pd_.nMinPage != pd_.nMaxPage && low_ <= high_;
    from_ = pd_.nFromPage >= low_ && pd_.nFromPage <= high_ ? pd_.nFromPage : low_;
    to_ = pd_.nToPage >= low_ && pd_.nToPage <= high_ ? pd_.nToPage : high_;
    copies_ = pd_.nCopies >= 1 ? pd_.nCopies : (mode.dmCopies >= 1 ? mode.dmCopies : 1);
  }

  LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) {
      dialog_ = h;
      fill();
      return 1;
    }
    if (m != WM_COMMAND) return 0;
    const int id = LOWORD(w), code = HIWORD(w);
    if (detail::ok_or_cancel(h, id, [this] { return accept(); })) return 1;
    if ((id == kPageFromEdit || id == kPageToEdit) && code == EN_CHANGE && !filling_) {
      // A page typed chooses the page range.
      CheckDlgButton(h, kPrintAllRadio, BST_UNCHECKED);
      CheckDlgButton(h, kPrintPagesRadio, BST_CHECKED);
      return 1;
    }
    return 0;
  }

  void fill() {
    filling_ = true;
    SendDlgItemMessageA(dialog_, kPrinterCombo, CB_ADDSTRING, 0, text_param(default_printer_name().c_str()));
    SendDlgItemMessageA(dialog_, kPrinterCombo, CB_SETCURSEL, 0, 0);
    std::string where = absolute_path(detail::print_directory());
    while (where.size() > 1 && where.back() == '/') where.pop_back();
    SetDlgItemTextA(dialog_, kPrintWhere, where);
    const bool pages = pages_allowed_ && (pd_.Flags & PD_PAGENUMS);
    CheckDlgButton(dialog_, kPrintAllRadio, pages ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog_, kPrintPagesRadio, pages ? BST_CHECKED : BST_UNCHECKED);
    for (const int id : {kPageFromEdit, kPageToEdit, kCopiesEdit}) SendDlgItemMessageA(dialog_, id, EM_LIMITTEXT, 5, 0);
    SetDlgItemTextA(dialog_, kPageFromEdit, std::to_string(from_));
    SetDlgItemTextA(dialog_, kPageToEdit, std::to_string(to_));
    SetDlgItemTextA(dialog_, kCopiesEdit, std::to_string(copies_));
    for (const int id : {kPrintPagesRadio, kPageFromEdit, kPageToEdit})
      EnableWindow(GetDlgItem(dialog_, id), pages_allowed_);
    show_orientation(true);
    filling_ = false;
  }

  // OK: the pages (when Pages is chosen) and the copies must be numbers
  // inside their ranges, From not after To.
  bool accept() {
    pages_ = pages_allowed_ && IsDlgButtonChecked(dialog_, kPrintPagesRadio) == BST_CHECKED;
    if (pages_) {
      const std::string range =
          "Enter a page number from " + std::to_string(low_) + " to " + std::to_string(high_) + ".";
      long from = 0, to = 0;
      if (!read_whole(GetDlgItemTextA(dialog_, kPageFromEdit), from) || from < low_ || from > high_)
        return refuse(kPageFromEdit, range, "Print");
      if (!read_whole(GetDlgItemTextA(dialog_, kPageToEdit), to) || to < low_ || to > high_)
        return refuse(kPageToEdit, range, "Print");
      if (from > to) return refuse(kPageFromEdit, "The From page must not be after the To page.", "Print");
      from_ = static_cast<int>(from);
      to_ = static_cast<int>(to);
    }
    long copies = 0;
    if (!read_whole(GetDlgItemTextA(dialog_, kCopiesEdit), copies) || copies < 1 || copies > kMaxCopies)
      return refuse(kCopiesEdit, "Enter a number of copies from 1 to " + std::to_string(kMaxCopies) + ".", "Print");
    copies_ = static_cast<int>(copies);
    landscape_ = landscape_chosen();
    return true;
  }

  void write_back() {
    ensure_records(pd_.hDevMode, pd_.hDevNames);
    DEVMODE& mode = *pd_.hDevMode;
    mode.dmDeviceName = default_printer_name();
    mode.dmOrientation = landscape_ ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.dmCopies = static_cast<short>(copies_);
    pd_.hDevNames->device = default_printer_name();
    pd_.nCopies = copies_;
    pd_.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (pages_) {
      pd_.Flags |= PD_PAGENUMS;
      pd_.nFromPage = from_;
      pd_.nToPage = to_;
    }
  }

  bool return_dc() {
    if (!(pd_.Flags & PD_RETURNDC)) return true;
    pd_.hDC = CreateDCA(pd_.hDevNames->driver, pd_.hDevNames->device, pd_.hDevMode.get());
    return pd_.hDC ? true : fail(PDERR_NODEFAULTPRN);
  }

  PRINTDLG& pd_;
  int low_ = 1, high_ = kMaxPage, from_ = 1, to_ = kMaxPage, copies_ = 1;
  bool pages_allowed_ = false, pages_ = false, filling_ = false;
};

// ---- page set-up ---------------------------------------------------------------------------

struct MarginField {
  int id;
  const char* name;
};
constexpr std::array<MarginField, 4> kMargins = {{{kMarginLeftEdit, "left"},
                                                  {kMarginTopEdit, "top"},
                                                  {kMarginRightEdit, "right"},
                                                  {kMarginBottomEdit, "bottom"}}};

class PageSetupDialog : PrinterDialog {
 public:
  explicit PageSetupDialog(PAGESETUPDLG& psd) : psd_(psd) {}

  bool run() {
    detail::set_dialog_error(0);
    // Without a unit the margins are in hundredths of a millimetre, as the
    // paper is.
    const DWORD units = (psd_.Flags & (PSD_INHUNDREDTHSOFMILLIMETERS | PSD_INTHOUSANDTHSOFINCHES))
                            ? 0
                            : PSD_INHUNDREDTHSOFMILLIMETERS;
    if (psd_.Flags & PSD_RETURNDEFAULT) {
      if (psd_.hDevMode || psd_.hDevNames) return fail(PDERR_RETDEFFAILURE);
      ensure_records(psd_.hDevMode, psd_.hDevNames);
      psd_.Flags |= units;
      fill_paper(psd_);
      return true;
    }
    if (psd_.hwndOwner && !IsWindow(psd_.hwndOwner)) return fail(CDERR_DIALOGFAILURE);
    millimetres_ = ((psd_.Flags | units) & PSD_INHUNDREDTHSOFMILLIMETERS) != 0;
    scale_ = millimetres_ ? 100 : 1000;
    landscape_ = psd_.hDevMode && psd_.hDevMode->dmOrientation == DMORIENT_LANDSCAPE;
    const RECT& m = psd_.rtMargin;
    // Without PSD_MARGINS one inch each, as the system's dialog starts.
    const long inch = millimetres_ ? 2540 : 1000;
    margins_ = (psd_.Flags & PSD_MARGINS) ? std::array<long, 4>{m.left, m.top, m.right, m.bottom}
                                          : std::array<long, 4>{inch, inch, inch, inch};
    if (psd_.Flags & PSD_MINMARGINS) {
      const RECT& n = psd_.rtMinMargin;
      minimum_ = {std::max(0L, static_cast<long>(n.left)), std::max(0L, static_cast<long>(n.top)),
                  std::max(0L, static_cast<long>(n.right)), std::max(0L, static_cast<long>(n.bottom))};
    }

    DialogBuilder t("Page Setup", 268, 86);
    const DWORD tab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_GROUPBOX, 6, 4, 200, 28, -1, "Paper");
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 12, 16, 24, 9, -1, "Si&ze:");
    t.add(detail::kComboAtom, tab | CBS_DROPDOWNLIST | WS_VSCROLL, 38, 14, 160, 40, kPaperCombo);
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_GROUPBOX, 6, 36, 66, 44, -1, "Orientation");
    t.add(detail::kButtonAtom, tab | BS_AUTORADIOBUTTON, 12, 48, 56, 10, kPortraitRadio, "P&ortrait");
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_AUTORADIOBUTTON, 12, 62, 56, 10, kLandscapeRadio, "L&andscape");
    t.add(detail::kButtonAtom, WS_VISIBLE | WS_GROUP | BS_GROUPBOX, 78, 36, 128, 44, kMarginsGroup,
          millimetres_ ? "Margins (millimeters)" : "Margins (inches)");
    const int label_x[] = {84, 84, 144, 144}, edit_x[] = {112, 112, 172, 172}, row_y[] = {48, 62, 48, 62};
    const char* labels[] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
    for (std::size_t k = 0; k < kMargins.size(); ++k) {
      t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, label_x[k], row_y[k] + 2, 28, 9, -1, labels[k]);
      t.add(detail::kEditAtom, tab | WS_BORDER | ES_AUTOHSCROLL, edit_x[k], row_y[k], 28, 12, kMargins[k].id);
    }
    t.add(detail::kButtonAtom, tab | BS_DEFPUSHBUTTON, 212, 8, 50, 14, IDOK, "OK");
    t.add(detail::kButtonAtom, tab | BS_PUSHBUTTON, 212, 26, 50, 14, IDCANCEL, "Cancel");
    const LRESULT r = detail::run_common_dialog(
        t, psd_.hwndOwner, [this](HWND h, UINT msg, WPARAM w, LPARAM l) { return proc(h, msg, w, l); }, {},
        reinterpret_cast<LPARAM>(&psd_));
    if (r == -1) return fail(CDERR_DIALOGFAILURE);
    if (r != IDOK) return false;
    ensure_records(psd_.hDevMode, psd_.hDevNames);
    psd_.hDevMode->dmOrientation = landscape_ ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    psd_.Flags |= units;
    psd_.rtMargin = RECT{static_cast<int>(margins_[0]), static_cast<int>(margins_[1]), static_cast<int>(margins_[2]),
                         static_cast<int>(margins_[3])};
    fill_paper(psd_);
    return true;
  }

 private:
  LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) {
      dialog_ = h;
      SendDlgItemMessageA(h, kPaperCombo, CB_ADDSTRING, 0, text_param(kPaperName));
      SendDlgItemMessageA(h, kPaperCombo, CB_SETCURSEL, 0, 0);
      EnableWindow(GetDlgItem(h, kPaperCombo), !(psd_.Flags & PSD_DISABLEPAPER));
      show_orientation(!(psd_.Flags & PSD_DISABLEORIENTATION));
      for (std::size_t k = 0; k < kMargins.size(); ++k) {
        SendDlgItemMessageA(h, kMargins[k].id, EM_LIMITTEXT, 10, 0);
        SetDlgItemTextA(h, kMargins[k].id, scaled_text(margins_[k], scale_));
        EnableWindow(GetDlgItem(h, kMargins[k].id), !(psd_.Flags & PSD_DISABLEMARGINS));
      }
      return 1;
    }
    if (m != WM_COMMAND) return 0;
    const int id = LOWORD(w);
    if (detail::ok_or_cancel(h, id, [this] { return accept(); })) return 1;
    return 0;
  }

  std::string amount(long value) const {
    const std::string n = scaled_text(value, scale_);
    return n + (millimetres_ ? " mm" : value == scale_ ? " inch" : " inches");
  }

  // OK: each margin a number, none below its minimum, and the page not
  // used up by them (in the orientation chosen).
  bool accept() {
    const bool landscape = landscape_chosen();
    if (!(psd_.Flags & PSD_DISABLEMARGINS)) {
      std::array<long, 4> typed{};
      for (std::size_t k = 0; k < kMargins.size(); ++k) {
        const std::string name = kMargins[k].name;
        double v = 0;
        if (!read_decimal(GetDlgItemTextA(dialog_, kMargins[k].id), v))
          return refuse(kMargins[k].id, "The " + name + " margin must be a number.", "Page Setup");
        typed[k] = std::lround(std::clamp(v * static_cast<double>(scale_), -1e9, 1e9));
        if (typed[k] < minimum_[k])
          return refuse(kMargins[k].id, "The " + name + " margin must be at least " + amount(minimum_[k]) + ".",
                        "Page Setup");
      }
      const POINT paper = paper_in(millimetres_, landscape);
      if (typed[0] + typed[2] >= paper.x)
        return refuse(kMarginRightEdit, "The left and right margins leave no room on the page.", "Page Setup");
      if (typed[1] + typed[3] >= paper.y)
        return refuse(kMarginBottomEdit, "The top and bottom margins leave no room on the page.", "Page Setup");
      margins_ = typed;
    }
    landscape_ = landscape;
    return true;
  }

  PAGESETUPDLG& psd_;
  bool millimetres_ = true;
  long scale_ = 100;
  std::array<long, 4> margins_{}, minimum_{};
};

}  // namespace

bool PrintDlgA(PRINTDLG& pd) {
  detail::ensure_ready();
  return PrintDialog(pd).run();
}

bool PageSetupDlgA(PAGESETUPDLG& psd) {
  detail::ensure_ready();
  return PageSetupDialog(psd).run();
}

}  // namespace vk::win
