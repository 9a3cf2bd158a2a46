// The colour dialog: 48 basic and 16 custom colour wells, the red, green
// and blue fields and the well of the colour chosen.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/win/win_commdlg_internal.hpp"

namespace vk::win {

namespace {

constexpr const char* kWellClass = "TesselColourWell";
constexpr UINT kSetWell = WM_USER + 1;  // wParam the colour, lParam 1 when it is the one chosen

struct Well {
  COLORREF colour = 0;
  bool chosen = false;
};
std::map<std::uint32_t, Well>& wells() {
  static std::map<std::uint32_t, Well> w;
  return w;
}

// A colour well: painted in its colour, framed (twice when chosen), a
// click tells the dialog as a button would.
LRESULT well_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case kSetWell:
      wells()[h.id] = Well{static_cast<COLORREF>(w), l != 0};
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(h, ps);
      RECT r;
      GetClientRect(h, r);
      const Well well = wells()[h.id];
      const HBRUSH fill = CreateSolidBrush(well.colour);
      FillRect(dc, r, fill);
      DeleteObject(fill);
      const HBRUSH frame = GetStockObject(BLACK_BRUSH);
      FrameRect(dc, r, frame);
      if (well.chosen) {
        const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameRect(dc, inner, frame);
      }
      EndPaint(h, ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int id = GetDlgCtrlID(h);
      const int code = m == WM_LBUTTONDOWN ? BN_CLICKED : BN_DOUBLECLICKED;
      SendMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(id, code),
                   static_cast<LPARAM>(h.id));
      return 0;
    }
    case WM_NCDESTROY:
      wells().erase(h.id);
      return 0;
    default:
      return DefWindowProcA(h, m, w, l);
  }
}

void ensure_well_class() {
  if (GetClassInfoA(kWellClass, nullptr)) return;
  WNDCLASS c;
  c.style = CS_DBLCLKS;
  c.lpszClassName = kWellClass;
  c.lpfnWndProc = well_proc;
  RegisterClassA(c);
}

int red(COLORREF c) { return static_cast<int>(c & 0xFF); }
int green(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

class ColourDialog {
 public:
  explicit ColourDialog(CHOOSECOLORA& cc) : cc_(cc) {}

  bool run() {
    detail::set_dialog_error(0);
    if (cc_.lpCustColors == nullptr) return fail(CDERR_INITIALIZATION);
    if (cc_.hwndOwner && !IsWindow(cc_.hwndOwner)) return fail(CDERR_DIALOGFAILURE);
    ensure_well_class();
    std::copy(cc_.lpCustColors, cc_.lpCustColors + 16, custom_.begin());
    current_ = (cc_.Flags & CC_RGBINIT) ? (cc_.rgbResult & 0xFFFFFF) : 0;
    detail::DialogBuilder t("Color", 236, 156);
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 6, 4, 120, 9, -1, "&Basic colors:");
    for (int i = 0; i < 48; ++i)
      t.add(0, WS_VISIBLE, 6 + (i % 8) * 16, 14 + (i / 8) * 13, 14, 11, kBasicColourFirst + i, "", kWellClass);
    t.add(detail::kStaticAtom, WS_VISIBLE | SS_LEFT, 6, 96, 120, 9, -1, "&Custom colors:");
    for (int j = 0; j < 16; ++j)
      t.add(0, WS_VISIBLE, 6 + (j % 8) * 16, 106 + (j / 8) * 13, 14, 11, kCustomColourFirst + j, "", kWellClass);
    const DWORD tab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
    t.add(detail::kButtonAtom, tab | BS_PUSHBUTTON, 6, 136, 126, 14, kAddCustomColour, "&Add to Custom Colors");
    t.add(0, WS_VISIBLE, 142, 14, 86, 36, kCurrentColour, "", kWellClass);
    const char* labels[] = {"&Red:", "&Green:", "Bl&ue:"};
    const int edits[] = {kRedEdit, kGreenEdit, kBlueEdit};
    for (int k = 0; k < 3; ++k) {
      t.add(detail::kStaticAtom, WS_VISIBLE | SS_RIGHT, 142, 60 + 16 * k, 36, 9, -1, labels[k]);
      t.add(detail::kEditAtom, tab | WS_BORDER | ES_NUMBER, 182, 58 + 16 * k, 26, 12, edits[k]);
    }
    t.add(detail::kButtonAtom, tab | BS_DEFPUSHBUTTON, 142, 136, 42, 14, IDOK, "OK");
    t.add(detail::kButtonAtom, tab | BS_PUSHBUTTON, 188, 136, 42, 14, IDCANCEL, "Cancel");
    const COMMDLGHOOKPROC hook = (cc_.Flags & CC_ENABLEHOOK) ? cc_.lpfnHook : COMMDLGHOOKPROC{};
    const LRESULT r = detail::run_common_dialog(
        t, cc_.hwndOwner, [this](HWND h, UINT m, WPARAM w, LPARAM l) { return proc(h, m, w, l); }, hook,
        reinterpret_cast<LPARAM>(&cc_));
    if (r == -1) return fail(CDERR_DIALOGFAILURE);
    if (r != IDOK) return false;
    cc_.rgbResult = current_;
    std::copy(custom_.begin(), custom_.end(), cc_.lpCustColors);
    return true;
  }

 private:
  bool fail(DWORD code) {
    detail::set_dialog_error(code);
    return false;
  }

  LRESULT proc(HWND h, UINT m, WPARAM w, LPARAM) {
    if (m == WM_INITDIALOG) {
      dialog_ = h;
      show_wells();
      show_fields();
      // Return in the fields is OK; the focus starts in the red one.
      SendMessageA(h, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(h, kRedEdit).id), 1);
      return 0;
    }
    if (m != WM_COMMAND) return 0;
    const int id = LOWORD(w), code = HIWORD(w);
    if (id == IDOK || id == IDCANCEL) {
      EndDialog(h, id);
      return 1;
    }
    if (id >= kBasicColourFirst && id < kBasicColourFirst + 48) {
      current_ = basic_colours()[id - kBasicColourFirst];
      if (code == BN_DOUBLECLICKED) { EndDialog(h, IDOK); return 1; }
      show_wells();
      show_fields();
      return 1;
    }
    if (id >= kCustomColourFirst && id < kCustomColourFirst + 16) {
      slot_ = id - kCustomColourFirst;
      current_ = custom_[static_cast<std::size_t>(slot_)];
      show_wells();
      show_fields();
      return 1;
    }
    if (id == kAddCustomColour) {
      custom_[static_cast<std::size_t>(slot_)] = current_;
      slot_ = (slot_ + 1) % 16;
      show_wells();
      // The focus leaves the button, so that Return after it is OK.
      SendMessageA(h, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(h, IDOK).id), 1);
      return 1;
    }
    if ((id == kRedEdit || id == kGreenEdit || id == kBlueEdit) && code == EN_CHANGE && !filling_) {
      read_fields();
      return 1;
    }
    return 0;
  }

  void show_wells() {
    bool found = false;
    for (int i = 0; i < 48; ++i) {
      const COLORREF c = basic_colours()[i];
      const bool chosen = !found && c == current_;
      found = found || chosen;
      SendDlgItemMessageA(dialog_, kBasicColourFirst + i, kSetWell, c, chosen);
    }
    for (int j = 0; j < 16; ++j)
      SendDlgItemMessageA(dialog_, kCustomColourFirst + j, kSetWell, custom_[static_cast<std::size_t>(j)],
                          j == slot_);
    SendDlgItemMessageA(dialog_, kCurrentColour, kSetWell, current_, 0);
  }

  void show_fields() {
    filling_ = true;
    SetDlgItemTextA(dialog_, kRedEdit, std::to_string(red(current_)));
    SetDlgItemTextA(dialog_, kGreenEdit, std::to_string(green(current_)));
    SetDlgItemTextA(dialog_, kBlueEdit, std::to_string(blue(current_)));
    filling_ = false;
  }

  // A field above 255 counts as 255 and is shown so; an empty one as 0.
  void read_fields() {
    int v[3];
    const int ids[] = {kRedEdit, kGreenEdit, kBlueEdit};
    bool clipped = false;
    for (int k = 0; k < 3; ++k) {
      const std::string text = GetDlgItemTextA(dialog_, ids[k]);
      long n = text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
      if (text.size() > 3 || n > 255) { n = 255; clipped = true; }
      v[k] = static_cast<int>(std::max(0L, n));
    }
    current_ = RGB(v[0], v[1], v[2]);
    show_wells();
    if (clipped) show_fields();
  }

  CHOOSECOLORA& cc_;
  HWND dialog_;
  std::array<COLORREF, 16> custom_{};
  COLORREF current_ = 0;
  int slot_ = 0;
  bool filling_ = false;
};

}  // namespace

const COLORREF* basic_colours() {
  static const COLORREF table[48] = {
      RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
      RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
      RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
      RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
      RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
      RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
      RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
      RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
      RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
      RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
      RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
      RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};
  return table;
}

bool ChooseColorA(CHOOSECOLORA& cc) { return ColourDialog(cc).run(); }

}  // namespace vk::win
