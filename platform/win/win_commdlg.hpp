// The common dialogs: open and save file, colour and font, drawn by us as
// dialogs of the dialog manager (win_dialog.hpp) with the platform's own
// controls, so an input script drives them as any other dialog
// (`type NAME`, `click_item ID`, `key Return`, `key Escape`).
//
// The file dialogs list one directory: its subdirectories ("[..]" and
// "[name]") and its files that match the chosen filter's patterns
// (Windows wildcards, any case, several separated by ';').  Names typed
// go through vk::host_path, so the file chosen comes back as a path of
// this machine.  Every dialog answers false for Cancel with
// CommDlgExtendedError 0, and false with an error code when it cannot
// be shown or the result does not fit the caller's buffer.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/win.hpp"

namespace vk::win {

// The common-dialog error codes (CommDlgExtendedError, declared with the
// print dialogs).
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF, CDERR_STRUCTSIZE = 0x0001, CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001, FNERR_INVALIDFILENAME = 0x3002, FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD CFERR_NOFONTS = 0x2001, CFERR_MAXLESSTHANMIN = 0x2002;

// A hook procedure: called with every message of the dialog before the
// dialog itself; nonzero when it handled it.  WM_INITDIALOG reaches it
// after the dialog is filled.
using COMMDLGHOOKPROC = std::function<std::uintptr_t(HWND, UINT, WPARAM, LPARAM)>;

// ---- open and save ---------------------------------------------------------------

constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
                OFN_SHOWHELP = 0x10, OFN_ENABLEHOOK = 0x20, OFN_NOVALIDATE = 0x100,
                OFN_ALLOWMULTISELECT = 0x200, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
                OFN_CREATEPROMPT = 0x2000, OFN_SHAREAWARE = 0x4000, OFN_NOREADONLYRETURN = 0x8000,
                OFN_NOTESTFILECREATE = 0x10000, OFN_EXPLORER = 0x80000, OFN_LONGNAMES = 0x200000;

struct OPENFILENAMEA {
  DWORD lStructSize = sizeof(OPENFILENAMEA);
  HWND hwndOwner;
  // Pairs of description and pattern, each NUL-terminated, the list ended
  // by an empty text; null: every file.
  const char* lpstrFilter = nullptr;
  char* lpstrCustomFilter = nullptr;  // kept, not shown
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;  // 1-based; in: the filter shown first, out: the one chosen
  char* lpstrFile = nullptr;  // in: the initial name (a name, a path or a pattern); out: the path
  DWORD nMaxFile = 0;         // its size in bytes, the NUL included
  char* lpstrFileTitle = nullptr;  // out: the name without its directory
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;  // null: "Open" or "Save As"
  DWORD Flags = 0;
  std::uint16_t nFileOffset = 0, nFileExtension = 0;
  const char* lpstrDefExt = nullptr;  // appended (after a dot) to a name typed without one
  LPARAM lCustData = 0;
  COMMDLGHOOKPROC lpfnHook;  // with OFN_ENABLEHOOK
};
bool GetOpenFileNameA(OPENFILENAMEA& ofn);
bool GetSaveFileNameA(OPENFILENAMEA& ofn);

// The file dialogs' controls, by the ids the system's dialogs give them.
constexpr int kFileNameEdit = 0x480, kFileList = 0x460, kDirectoryList = 0x461, kFilterCombo = 0x470,
              kDirectoryText = 0x440;

// ---- colour ----------------------------------------------------------------------------

constexpr DWORD CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4, CC_SHOWHELP = 0x8,
                CC_ENABLEHOOK = 0x10, CC_SOLIDCOLOR = 0x80, CC_ANYCOLOR = 0x100;
struct CHOOSECOLORA {
  DWORD lStructSize = sizeof(CHOOSECOLORA);
  HWND hwndOwner;
  COLORREF rgbResult = 0;           // in with CC_RGBINIT: the colour shown first; out: the chosen one
  COLORREF* lpCustColors = nullptr;  // 16 custom colours, in and out (required)
  DWORD Flags = 0;
  LPARAM lCustData = 0;
  COMMDLGHOOKPROC lpfnHook;  // with CC_ENABLEHOOK
};
bool ChooseColorA(CHOOSECOLORA& cc);

// The 48 basic colours, row by row (8 to a row).
const COLORREF* basic_colours();
// The colour dialog's controls: basic colour i (0-47), custom colour j
// (0-15), the colour fields and the button that stores a custom colour.
constexpr int kBasicColourFirst = 1000, kCustomColourFirst = 1100, kRedEdit = 706, kGreenEdit = 707,
              kBlueEdit = 708, kCurrentColour = 709, kAddCustomColour = 712;

// ---- font --------------------------------------------------------------------------------

constexpr DWORD CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_BOTH = 0x3, CF_SHOWHELP = 0x4,
                CF_ENABLEHOOK = 0x8, CF_INITTOLOGFONTSTRUCT = 0x40, CF_USESTYLE = 0x80, CF_EFFECTS = 0x100,
                CF_APPLY = 0x200, CF_ANSIONLY = 0x400, CF_NOVECTORFONTS = 0x800, CF_NOSIMULATIONS = 0x1000,
                CF_LIMITSIZE = 0x2000, CF_FIXEDPITCHONLY = 0x4000, CF_WYSIWYG = 0x8000,
                CF_FORCEFONTEXIST = 0x10000, CF_SCALABLEONLY = 0x20000, CF_TTONLY = 0x40000,
                CF_NOFACESEL = 0x80000, CF_NOSTYLESEL = 0x100000, CF_NOSIZESEL = 0x200000;
constexpr std::uint16_t BOLD_FONTTYPE = 0x100, ITALIC_FONTTYPE = 0x200, REGULAR_FONTTYPE = 0x400,
                        SCREEN_FONTTYPE = 0x2000, PRINTER_FONTTYPE = 0x4000;
struct CHOOSEFONTA {
  DWORD lStructSize = sizeof(CHOOSEFONTA);
  HWND hwndOwner;
  HDC hDC;                       // the printer's context for CF_PRINTERFONTS
  LOGFONT* lpLogFont = nullptr;  // required; in with CF_INITTOLOGFONTSTRUCT
  int iPointSize = 0;            // out: tenths of a point
  DWORD Flags = 0;
  COLORREF rgbColors = 0;        // with CF_EFFECTS: in and out
  LPARAM lCustData = 0;
  COMMDLGHOOKPROC lpfnHook;      // with CF_ENABLEHOOK
  std::uint16_t nFontType = 0;   // out
  int nSizeMin = 0, nSizeMax = 0;  // points, with CF_LIMITSIZE
};
bool ChooseFontA(CHOOSEFONTA& cf);

// The faces the font dialog offers: our font set's own and the names
// mapped onto them, in name order.
const std::vector<std::string>& font_dialog_faces();
constexpr int kFaceCombo = 0x470, kStyleCombo = 0x471, kSizeCombo = 0x472, kFontColourCombo = 0x473,
              kStrikeoutCheck = 0x410, kUnderlineCheck = 0x411, kFontSample = 0x444;

}  // namespace vk::win
