// The font dialog: the faces of our font set and the names mapped onto
// them, the four styles, sizes in points, and with CF_EFFECTS strikeout,
// underline and colour; a sample drawn in the font chosen.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/win/win_commdlg_internal.hpp"

namespace vk::win {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool fixed_pitch(const std::string& face) {
  const std::string l = lower(face);
  return l == "courier" || l == "courier new" || l == "liberation mono";
}

// A face the list does not hold is drawn as Liberation Sans, as the
// drawing code maps it.
std::string listed_face(const std::string& face) {
  for (const std::string& f : font_dialog_faces())
    if (lower(f) == lower(face)) return f;
  return "Liberation Sans";
}

struct NamedColour {
  const char* name;
  COLORREF colour;
};
constexpr NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},      {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},  {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},   {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},      {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},     {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)}};
constexpr const char* kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

int mul_div(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
  return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}

class FontDialog {
 public:
  explicit FontDialog(CHOOSEFONTA& cf) : cf_(cf) {}

  bool run() {
    detail::set_dialog_error(0);
    if (cf_.lpLogFont == nullptr) return fail(CDERR_INITIALIZATION);
    if (cf_.hwndOwner && !IsWindow(cf_.hwndOwner)) return fail(CDERR_DIALOGFAILURE);
    const bool printer = (cf_.Flags & CF_PRINTERFONTS) && cf_.hDC;
    if (!(cf_.Flags & CF_SCREENFONTS) && !printer) return fail(CFERR_NOFONTS);
    if ((cf_.Flags & CF_LIMITSIZE) && cf_.nSizeMax < cf_.nSizeMin) return fail(CFERR_MAXLESSTHANMIN);
    // Printer fonts are sized at the printer's resolution, screen fonts at
    // the screen's.
    printer_ = printer && GetDeviceCaps(cf_.hDC, TECHNOLOGY) == DT_RASPRINTER;
    if (printer_) {
      dpi_ = GetDeviceCaps(cf_.hDC, LOGPIXELSY);
    } else {
      const HDC screen = GetDC({});
      dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
      ReleaseDC({}, screen);
    }
    if (dpi_ <= 0) dpi_ = 96;
    for (const std::string& f : font_dialog_faces())
      if (!(cf_.Flags & CF_FIXEDPITCHONLY) || fixed_pitch(f)) faces_.push_back(f);
    if (faces_.empty()) return fail(CFERR_NOFONTS);
    start_values();

    const bool effects = (cf_.Flags & CF_EFFECTS) != 0;
    const DWORD tab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
    const DWORD shown = effects ? WS_VISIBLE : 0;
    detail::DialogBuilder t("Font", 290, 132);
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 6, 4, 100, 9, -1, "&Font:");
    t.add(detail::kComboAtom, tab | CBS_DROPDOWNLIST | WS_VSCROLL, 6, 14, 100, 90, kFaceCombo);
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 112, 4, 70, 9, -1, "Font st&yle:");
    t.add(detail::kComboAtom, tab | CBS_DROPDOWNLIST | WS_VSCROLL, 112, 14, 70, 60, kStyleCombo);
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 188, 4, 36, 9, -1, "&Size:");
    t.add(detail::kComboAtom, tab | CBS_DROPDOWN | WS_VSCROLL, 188, 14, 36, 90, kSizeCombo);
    t.add(detail::kButtonAtom, tab | BS_DEFPUSHBUTTON, 232, 14, 50, 14, IDOK, "OK");
    t.add(detail::kButtonAtom, tab | BS_PUSHBUTTON, 232, 32, 50, 14, IDCANCEL, "Cancel");
    t.add(detail::kButtonAtom, shown | BS_GROUPBOX, 6, 34, 100, 64, -1, "Effects");
    t.add(detail::kButtonAtom, shown | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 12, 46, 88, 10, kStrikeoutCheck,
          "Stri&keout");
    t.add(detail::kButtonAtom, shown | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 12, 58, 88, 10, kUnderlineCheck,
          "&Underline");
    t.add(detail::kStaticAtom, shown | SS_LEFT, 12, 72, 88, 9, -1, "&Color:");
    t.add(detail::kComboAtom, shown | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL, 12, 82, 88, 90,
          kFontColourCombo);
    t.add(detail::kButtonAtom, WS_VISIBLE | BS_GROUPBOX, 112, 34, 112, 64, -1, "Sample");
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 118, 46, 100, 46, kFontSample, "AaBbYyZz");
    const COMMDLGHOOKPROC hook = (cf_.Flags & CF_ENABLEHOOK) ? cf_.lpfnHook : COMMDLGHOOKPROC{};
    const LRESULT r = detail::run_common_dialog(
        t, cf_.hwndOwner, [this](HWND h, UINT m, WPARAM w, LPARAM l) { return proc(h, m, w, l); }, hook,
        reinterpret_cast<LPARAM>(&cf_));
    if (sample_font_) DeleteObject(sample_font_);
    if (r == -1) return fail(CDERR_DIALOGFAILURE);
    if (r != IDOK) return false;
    write_back();
    return true;
  }

 private:
  bool fail(DWORD code) {
    detail::set_dialog_error(code);
    return false;
  }

  void start_values() {
    const LOGFONT& lf = *cf_.lpLogFont;
    if (cf_.Flags & CF_INITTOLOGFONTSTRUCT) {
      face_ = listed_face(lf.lfFaceName);
      bold_ = lf.lfWeight > 600;
      italic_ = lf.lfItalic;
      underline_ = lf.lfUnderline;
      strikeout_ = lf.lfStrikeOut;
      // Whole points, as the size list shows them.
      if (lf.lfHeight != 0) tenths_ = std::max(1, mul_div(std::abs(lf.lfHeight), 72, dpi_)) * 10;
    }
    if (std::find(faces_.begin(), faces_.end(), face_) == faces_.end()) face_ = faces_.front();
    colour_ = cf_.rgbColors & 0xFFFFFF;
  }

  LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) {
      dialog_ = h;
      fill();
      return 1;
    }
    if (m != WM_COMMAND) return 0;
    const int id = LOWORD(w), code = HIWORD(w);
    if (detail::ok_or_cancel(h, id, [this] { return read_size(); })) return 1;
    if ((id == kFaceCombo || id == kStyleCombo || id == kFontColourCombo) && code == CBN_SELCHANGE) {
      read_choices();
      show_sample();
      return 1;
    }
    if (id == kSizeCombo && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
      if (code == CBN_SELCHANGE) {
        const LRESULT i = SendDlgItemMessageA(h, kSizeCombo, CB_GETCURSEL, 0, 0);
        if (i >= 0 && static_cast<std::size_t>(i) < sizes_.size()) {
          tenths_ = sizes_[static_cast<std::size_t>(i)] * 10;
          SetDlgItemTextA(h, kSizeCombo, std::to_string(sizes_[static_cast<std::size_t>(i)]));
        }
      }
      show_sample();
      return 1;
    }
    if ((id == kStrikeoutCheck || id == kUnderlineCheck) && code == BN_CLICKED) {
      read_choices();
      show_sample();
      return 1;
    }
    return 0;
  }

  static std::string points_text(int tenths) {
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10) {
      s += '.';
      s += std::to_string(tenths % 10);
    }
    return s;
  }

  void fill() {
    for (const std::string& f : faces_) SendDlgItemMessageA(dialog_, kFaceCombo, CB_ADDSTRING, 0, text_param(f.c_str()));
    const auto face_at = std::find(faces_.begin(), faces_.end(), face_) - faces_.begin();
    SendDlgItemMessageA(dialog_, kFaceCombo, CB_SETCURSEL, static_cast<WPARAM>(face_at), 0);
    for (const char* s : kStyles) SendDlgItemMessageA(dialog_, kStyleCombo, CB_ADDSTRING, 0, text_param(s));
    SendDlgItemMessageA(dialog_, kStyleCombo, CB_SETCURSEL, static_cast<WPARAM>((bold_ ? 2 : 0) + (italic_ ? 1 : 0)), 0);
    for (int s : kSizes)
      if (!(cf_.Flags & CF_LIMITSIZE) || (s >= cf_.nSizeMin && s <= cf_.nSizeMax)) sizes_.push_back(s);
    for (int s : sizes_) {
      const std::string text = std::to_string(s);
      SendDlgItemMessageA(dialog_, kSizeCombo, CB_ADDSTRING, 0, text_param(text.c_str()));
    }
    const auto size_at = std::find(sizes_.begin(), sizes_.end(), tenths_ / 10);
    if (tenths_ % 10 == 0 && size_at != sizes_.end())
      SendDlgItemMessageA(dialog_, kSizeCombo, CB_SETCURSEL, static_cast<WPARAM>(size_at - sizes_.begin()), 0);
    SetDlgItemTextA(dialog_, kSizeCombo, points_text(tenths_));
    CheckDlgButton(dialog_, kStrikeoutCheck, strikeout_ ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, kUnderlineCheck, underline_ ? BST_CHECKED : BST_UNCHECKED);
    int colour_at = -1;
    for (std::size_t i = 0; i < std::size(kColours); ++i) {
      SendDlgItemMessageA(dialog_, kFontColourCombo, CB_ADDSTRING, 0, text_param(kColours[i].name));
      if (colour_at < 0 && kColours[i].colour == colour_) colour_at = static_cast<int>(i);
    }
    if (colour_at < 0) {
      // A colour not in the list is kept under its own entry.
      SendDlgItemMessageA(dialog_, kFontColourCombo, CB_ADDSTRING, 0, text_param("Custom"));
      colour_at = static_cast<int>(std::size(kColours));
    }
    SendDlgItemMessageA(dialog_, kFontColourCombo, CB_SETCURSEL, static_cast<WPARAM>(colour_at), 0);
    show_sample();
  }

  void read_choices() {
    const LRESULT f = SendDlgItemMessageA(dialog_, kFaceCombo, CB_GETCURSEL, 0, 0);
    if (f >= 0 && static_cast<std::size_t>(f) < faces_.size()) face_ = faces_[static_cast<std::size_t>(f)];
    const LRESULT s = SendDlgItemMessageA(dialog_, kStyleCombo, CB_GETCURSEL, 0, 0);
    if (s >= 0) {
      bold_ = s >= 2;
      italic_ = s % 2 == 1;
    }
    strikeout_ = IsDlgButtonChecked(dialog_, kStrikeoutCheck) == BST_CHECKED;
    underline_ = IsDlgButtonChecked(dialog_, kUnderlineCheck) == BST_CHECKED;
    const LRESULT c = SendDlgItemMessageA(dialog_, kFontColourCombo, CB_GETCURSEL, 0, 0);
    if (c >= 0 && static_cast<std::size_t>(c) < std::size(kColours)) colour_ = kColours[static_cast<std::size_t>(c)].colour;
  }

  // The size field as tenths of a point: a number with at most one
  // decimal, inside the limits; otherwise a box says why and the dialog
  // stays.
  bool read_size() {
    const std::string text = GetDlgItemTextA(dialog_, kSizeCombo);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    const bool number = !text.empty() && end != nullptr && *end == '\0' && std::isfinite(v) && v > 0 && v <= 1638;
    if (!number) {
      MessageBoxA(dialog_, "Size must be a number.", "Font", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    const int tenths = static_cast<int>(std::lround(v * 2)) * 5;  // half points
    if ((cf_.Flags & CF_LIMITSIZE) && (tenths < cf_.nSizeMin * 10 || tenths > cf_.nSizeMax * 10)) {
      MessageBoxA(dialog_,
                  "Size must be between " + std::to_string(cf_.nSizeMin) + " and " + std::to_string(cf_.nSizeMax) +
                      " points.",
                  "Font", MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    tenths_ = tenths;
    read_choices();
    return true;
  }

  int height() const { return -mul_div(tenths_, dpi_, 720); }

  void show_sample() {
    LOGFONT lf;
    lf.lfFaceName = face_;
    lf.lfWeight = bold_ ? 700 : 400;
    lf.lfItalic = italic_;
    lf.lfUnderline = underline_ && (cf_.Flags & CF_EFFECTS);
    lf.lfStrikeOut = strikeout_ && (cf_.Flags & CF_EFFECTS);
    // The sample is on the screen, whatever device the font is for.
    lf.lfHeight = -mul_div(std::clamp(tenths_, 10, 360), 96, 720);
    const HFONT f = CreateFontIndirectA(lf);
    SendDlgItemMessageA(dialog_, kFontSample, WM_SETFONT, static_cast<WPARAM>(f.id), 1);
    if (sample_font_) DeleteObject(sample_font_);
    sample_font_ = f;
  }

  void write_back() {
    LOGFONT& lf = *cf_.lpLogFont;
    lf.lfHeight = height();
    lf.lfWidth = 0;
    lf.lfWeight = bold_ ? 700 : 400;
    lf.lfItalic = italic_;
    if (cf_.Flags & CF_EFFECTS) {
      lf.lfUnderline = underline_;
      lf.lfStrikeOut = strikeout_;
      cf_.rgbColors = colour_;
    }
    lf.lfFaceName = face_;
    cf_.iPointSize = tenths_;
    cf_.nFontType = static_cast<std::uint16_t>((bold_ ? BOLD_FONTTYPE : 0) | (italic_ ? ITALIC_FONTTYPE : 0) |
                                               (!bold_ && !italic_ ? REGULAR_FONTTYPE : 0) |
                                               (printer_ ? PRINTER_FONTTYPE : SCREEN_FONTTYPE));
  }

  CHOOSEFONTA& cf_;
  HWND dialog_;
  std::vector<std::string> faces_;
  std::vector<int> sizes_;
  std::string face_ = "Arial";
  bool bold_ = false, italic_ = false, underline_ = false, strikeout_ = false, printer_ = false;
  int tenths_ = 100, dpi_ = 96;
  COLORREF colour_ = 0;
  HFONT sample_font_;
};

}  // namespace

const std::vector<std::string>& font_dialog_faces() {
  static const std::vector<std::string> faces = {"Arial",           "Courier",          "Courier New",
                                                 "Liberation Mono", "Liberation Sans",  "Liberation Serif",
                                                 "Times",           "Times New Roman"};
  return faces;
}

bool ChooseFontA(CHOOSEFONTA& cf) { return FontDialog(cf).run(); }

}  // namespace vk::win
