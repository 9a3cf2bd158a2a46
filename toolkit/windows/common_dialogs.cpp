#include "toolkit/windows/common_dialogs.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/text.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

const char kDefaultFilter[] = "All Files\0*.*\0Text Files\0*.txt\0";  // and the literal's own zero

struct FileRecord {
  bool initialised = false;
  DWORD flags = 0;
  DWORD filter_index = 0;
  bool custom = false;              // a list of the caller's own is in force
  std::vector<char> list;           // its bytes (zero-filled)
  std::size_t used = 0;             // where the next text goes
  std::array<char, 128> custom_filter{};
};

struct ColourRecord {
  COLORREF colour = RGB(128, 128, 128);
  std::array<COLORREF, 16> custom = [] {
    std::array<COLORREF, 16> c{};
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = static_cast<COLORREF>(0xFFFFFF - 0x101010 * i);
    return c;
  }();
};

struct Records {
  FileRecord file;
  ColourRecord colour;
  LOGFONT font;
  std::string title;
};
Records& R() {
  static Records r;
  return r;
}

bool file_dialog(bool save, char* file, int file_length, const FileDialogArgs& a, int* stat) {
  InitStat(stat);
  FileRecord& rec = R().file;
  if (!rec.initialised) {
    rec.initialised = true;
    rec.flags = save ? 0x202002 : 0x206000;
    rec.filter_index = 1;
  }
  if (a.flags) rec.flags = static_cast<DWORD>(*a.flags);
  const std::string initial = file && file_length > 0 ? std::string(rtrim(std::string_view(file, static_cast<std::size_t>(file_length)), Trim::blanks_nuls)) : std::string();
  std::vector<char> buffer(static_cast<std::size_t>(std::max(file_length, 0)) + 1, '\0');
  std::memcpy(buffer.data(), initial.data(), std::min(initial.size(), buffer.size() - 1));
  std::vector<char> title_buffer(static_cast<std::size_t>(std::max(a.file_title_length, 0)) + 1, '\0');
  const std::string title(rtrim(a.title.value_or(""), Trim::blanks_nuls));
  const std::string directory(rtrim(a.directory.value_or(""), Trim::blanks_nuls));
  const std::string extension(rtrim(a.extension.value_or(""), Trim::blanks_nuls));

  OPENFILENAMEA ofn;
  ofn.hwndOwner = a.window ? a.window : get_main_hwnd();
  if (ofn.hwndOwner && !IsWindow(ofn.hwndOwner)) ofn.hwndOwner = {};
  ofn.lpstrFilter = rec.custom ? rec.list.data() : kDefaultFilter;
  ofn.lpstrCustomFilter = rec.custom_filter.data();
  ofn.nMaxCustFilter = static_cast<DWORD>(rec.custom_filter.size());
  ofn.nFilterIndex = rec.filter_index;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  if (a.file_title) {
    ofn.lpstrFileTitle = title_buffer.data();
    ofn.nMaxFileTitle = static_cast<DWORD>(title_buffer.size());
  }
  ofn.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.Flags = rec.flags;

  const HWND busy = save_waiter();
  const bool ok = save ? GetSaveFileNameA(ofn) : GetOpenFileNameA(ofn);
  restore_waiter(busy);
  if (!ok) {
    const DWORD error = CommDlgExtendedError();
    // A plain Cancel is no failure: only a status word hears of it.
    if (stat || error != 0)
      TesselStat1(stat, save ? "Unable to get_save_file_name" : "Unable to get_open_file_name", static_cast<int>(error));
    return false;
  }
  rec.filter_index = ofn.nFilterIndex;
  pad_into(file, file_length, buffer.data());
  if (a.file_title) pad_into(a.file_title, a.file_title_length, title_buffer.data());
  return true;
}

}  // namespace

void c_set_open_filter(std::string_view text, int size, int* stat) {
  InitStat(stat);
  FileRecord& rec = R().file;
  if (size == -1) {
    rec.custom = false;
    rec.list.clear();
    rec.used = 0;
    return;
  }
  if (size > 0) {
    rec.list.assign(static_cast<std::size_t>(size), '\0');
    rec.used = 0;
    rec.custom = true;
  }
  if (!rec.custom) {
    TesselStat2(stat, "No filter list started in SET_OPEN_FILTER");
    return;
  }
  // The text and its zero before the list's last byte, which stays zero
  // (the ending empty text may be that byte).
  const bool fits = text.empty() ? rec.used < rec.list.size() : rec.used + text.size() + 1 < rec.list.size();
  if (!fits) {
    TesselStat2(stat, "Filter list too long in SET_OPEN_FILTER");
    return;
  }
  std::memcpy(rec.list.data() + rec.used, text.data(), text.size());
  rec.used += text.size();
  rec.list[rec.used++] = '\0';
}

bool c_get_open_file_name(char* file, int file_length, const FileDialogArgs& a, int* stat) {
  return file_dialog(false, file, file_length, a, stat);
}
bool c_get_save_file_name(char* file, int file_length, const FileDialogArgs& a, int* stat) {
  return file_dialog(true, file, file_length, a, stat);
}
std::uint32_t file_dialog_flags() { return R().file.flags; }
std::uint32_t file_dialog_filter_index() { return R().file.filter_index; }

std::string& CommonDialogTitle() { return R().title; }

std::uintptr_t CommonDialogHook(HWND dialog, unsigned message, std::uintptr_t, std::intptr_t) {
  if (message == WM_INITDIALOG) SetWindowTextA(dialog, rtrim(CommonDialogTitle(), Trim::blanks_nuls).substr(0, 256));
  return 0;
}

std::int64_t choose_color(HWND window, std::optional<std::string> title, int* stat) {
  InitStat(stat);
  ColourRecord& rec = R().colour;
  CHOOSECOLORA cc;
  cc.hwndOwner = window ? window : get_main_hwnd();
  if (cc.hwndOwner && !IsWindow(cc.hwndOwner)) cc.hwndOwner = {};
  cc.rgbResult = rec.colour;
  cc.lpCustColors = rec.custom.data();
  cc.Flags = CC_RGBINIT;
  if (title) {
    CommonDialogTitle() = title->substr(0, 256);
    cc.Flags |= CC_ENABLEHOOK;
    cc.lpfnHook = CommonDialogHook;
  }
  const HWND busy = save_waiter();
  const bool ok = ChooseColorA(cc);
  restore_waiter(busy);
  if (!ok) {
    const DWORD error = CommDlgExtendedError();
    if (stat || error != 0) TesselStat1(stat, "Unable to choose a color", static_cast<int>(error));
    return -1;
  }
  rec.colour = cc.rgbResult;
  return c_ensure_color(cc.rgbResult);
}

std::uint32_t chosen_color_record() { return R().colour.colour; }

std::uint32_t choose_font(const ChooseFontArgs& a, int* stat) {
  InitStat(stat);
  LOGFONT& lf = R().font;
  CHOOSEFONTA cf;
  cf.hwndOwner = a.window ? a.window : get_main_hwnd();
  if (cf.hwndOwner && !IsWindow(cf.hwndOwner)) cf.hwndOwner = {};
  cf.lpLogFont = &lf;
  cf.Flags = static_cast<DWORD>(a.flags.value_or(0)) | CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT;
  if (a.title) {
    CommonDialogTitle() = a.title->substr(0, 256);
    cf.Flags |= CF_ENABLEHOOK;
    cf.lpfnHook = CommonDialogHook;
  }
  if (a.colour) {
    cf.Flags |= CF_EFFECTS;
    cf.rgbColors = *a.colour & 0xFFFFFF;
  }
  const HDC dc{a.ups ? a.ups->device_context : 0u};
  const bool printing = dc && GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER;
  if (lf.lfFaceName.empty() && a.first_face) {
    lf.lfFaceName = *a.first_face;
    lf.lfWeight = 400;
    if (a.first_points) lf.lfHeight = -MulDiv(*a.first_points, dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96, 72);
  }
  if (dc) cf.hDC = dc;
  if (printing) cf.Flags |= CF_WYSIWYG;
  const HWND busy = save_waiter();
  const bool ok = ChooseFontA(cf);
  restore_waiter(busy);
  if (!ok) {
    const DWORD error = CommDlgExtendedError();
    if (error != 0) TesselStat1(stat, "Unable to choose a font", static_cast<int>(error));
    return 0;
  }
  if (a.colour) *a.colour = cf.rgbColors;
  const int tenths = a.angle ? static_cast<int>(std::lround(*a.angle * 10)) % 3600 : 0;
  lf.lfEscapement = lf.lfOrientation = tenths;
  // A printer's font is as high as its points at the printer's density.
  if (printing) lf.lfHeight = -MulDiv(cf.iPointSize, GetDeviceCaps(dc, LOGPIXELSY), 720);
  const HFONT font = CreateFontIndirectA(lf);
  if (!font) {
    TesselStat(stat, "Unable to create the font just defined");
    return 0;
  }
  return font.id;
}

void reset_common_dialogs() { R() = Records{}; }

}  // namespace vk::ts
