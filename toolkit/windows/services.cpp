#include "toolkit/windows/services.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/text.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

int trimmed_length(const char* text, int length) {
  return length <= 0 ? 0 : static_cast<int>(rtrim(std::string_view(text, static_cast<std::size_t>(length))).size());
}

int terminate_text(char* text, int length) {
  const int n = trimmed_length(text, length);
  if (n < length) text[n] = '\0';
  return n;
}

void pad_text(char* text, int length) {
  if (length > 0) pad_into(text, length, std::string_view(text, strnlen(text, static_cast<std::size_t>(length))));
}

void copy_to_padded(const char* source, char* field, int length) {
  if (length > 0) pad_into(field, length, std::string_view(source, strnlen(source, static_cast<std::size_t>(length))));
}

TextCopy make_terminated_copy(const char* text, int length) {
  TextCopy c;
  c.length = trimmed_length(text, length);
  c.text.assign(text, static_cast<std::size_t>(c.length));
  c.marker = -1;
  return c;
}

void release_terminated_copy(TextCopy& copy) { copy = TextCopy{}; }

void return_terminated_copy(TextCopy& copy, char* field, int width) {
  pad_into(field, width, copy.text);
  release_terminated_copy(copy);
}

void* heap_allocate(std::size_t size) { return std::malloc(size); }
void* heap_reallocate(void* address, std::size_t size) { return std::realloc(address, size); }
void* heap_allocate_zeroed(std::size_t size) { return std::calloc(1, size == 0 ? 1 : size); }
bool heap_free(void* address) {
  std::free(address);
  return true;
}

char* copy_terminated(char* target, const char* source, int limit) {
  int i = 0;
  for (; i < limit - 1 && source[i] != '\0'; ++i) target[i] = source[i];
  if (limit > 0) target[i] = '\0';
  return target;
}

int compare_bytes(const void* a, const void* b, std::size_t n) {
  const int c = n == 0 ? 0 : std::memcmp(a, b, n);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void time_values_to_system_time(const TimeValues& v, SYSTEMTIME& t) {
  t.year = v.values[0];
  t.month = v.values[1];
  t.day = v.values[2];
  t.hour = v.values[4];
  t.minute = v.values[5];
  t.second = v.values[6];
  t.milliseconds = v.values[7];
  t.day_of_week = 0;
}

bool file_time_to_time_values(std::int64_t seconds, TimeValues& out) {
  const std::time_t s = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&s, &local) == nullptr) return false;
  out.values[0] = local.tm_year + 1900;
  out.values[1] = local.tm_mon + 1;
  out.values[2] = local.tm_mday;
  out.values[3] = static_cast<int>(local.tm_gmtoff / 60);
  out.values[4] = local.tm_hour;
  out.values[5] = local.tm_min;
  out.values[6] = local.tm_sec;
  out.values[7] = 0;
  return true;
}

void io_status_message(int status, char* text, int length) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "I/O Error. IOSTAT = %d", status);
  copy_to_padded(buf, text, length);
}

void DisplayRC(std::string_view caption, const RECT& r) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "rc.left:%5d  rc.top:%5d  rc.right:%5d  rc.bottom:%5d", r.left, r.top, r.right,
                r.bottom);
  if (self_diagnose() & 0x4000) {
    append_self_diagnose(std::string(caption) + ":: " + buf + "\r\n");
  } else if (self_diagnose() != 0) {
    MessageBoxA(get_main_hwnd(), buf, caption, MB_SETFOREGROUND);
  }
}

void DisplayPalette(std::string_view caption, const PaletteDump& palette) {
  const std::uint32_t word = self_diagnose();
  if (word == 0) return;
  const bool to_file = (word & 0x4000) != 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "Version:%4x  NumEntries:%5d; ", palette.version,
                static_cast<int>(palette.entries.size()));
  std::string text = std::string(caption) + ":: " + buf;
  for (std::size_t i = 0; i < palette.entries.size(); ++i) {
    if (text.size() > 999) {
      if (!to_file) break;  // a box shows what fits; the rest is dropped
      append_self_diagnose(text + "\r\n");
      text.clear();
    }
    std::snprintf(buf, sizeof buf, "%d:%6.6x, ", static_cast<int>(i), palette.entries[i]);
    text += buf;
  }
  text += "\r\n";
  if (to_file) append_self_diagnose(text);
  else MessageBoxA(get_main_hwnd(), text, caption, MB_SETFOREGROUND);
}

void tessel() {}

int low_message_box(HWND owner, std::string_view text, std::string_view title, unsigned style) {
  return MessageBoxA(owner, rtrim(text), rtrim(title), style);
}

std::uint32_t create_brush(std::optional<std::uint32_t> colour, std::optional<int> style, std::optional<int> hatch,
                           int* stat) {
  InitStat(stat);
  HBRUSH b = CreateBrushIndirect(LOGBRUSH{static_cast<UINT>(style.value_or(BS_SOLID)), colour.value_or(0xFFFFFF),
                                          hatch.value_or(4)});
  if (!b) {
    if (stat) *stat = static_cast<int>(GetLastError());
    return 0;
  }
  NewObjectData(b.id, OBJ_BRUSH);
  return b.id;
}

std::uint32_t low_create_solid_brush(std::uint32_t colour) { return CreateSolidBrush(colour).id; }
std::uint32_t low_get_sys_color(int index) { return GetSysColor(index); }

int get_device_caps(int index, const Ups* ups, int* stat) {
  InitStat(stat);
  if (ups) {
    if (CheckPaint(stat, *ups, "GET_DEVICE_CAPS") != 0) return 0;
    return GetDeviceCaps(HDC{ups->device_context}, index);
  }
  HDC dc = GetDC({});
  const int v = GetDeviceCaps(dc, index);
  ReleaseDC({}, dc);
  return v;
}

int get_system_metrics(int index, int* stat) {
  InitStat(stat);
  const int v = GetSystemMetrics(index);
  if (v == 0 && stat) *stat = kInvalidArgument;
  return v;
}

bool get_text_metrics(TEXTMETRIC& metrics, const Ups* ups, std::optional<std::uint32_t> font, int* stat) {
  InitStat(stat);
  HDC dc = ups ? HDC{ups->device_context} : GetDC({});
  HGDIOBJ old;
  bool ok = true;
  if (font) {
    old = SelectObject(dc, HGDIOBJ{*font});
    if (!old) {
      TesselStat(stat, "Invalid font in GET_TEXT_METRICS");
      ok = false;
    }
  }
  if (ok && !GetTextMetricsA(dc, metrics)) {
    TesselStat(stat, "Error in GET_TEXT_METRICS");
    ok = false;
  }
  if (!ups) ReleaseDC({}, dc);
  else if (old) SelectObject(dc, old);
  return ok;
}

namespace {
}  // namespace

bool copy_file(std::string_view from, std::string_view to, std::optional<bool> overwrite, int* stat) {
  InitStat(stat);
  const bool fail_if_exists = overwrite.has_value() && !*overwrite;
  const int in = open_file(std::string(rtrim(from)), O_RDONLY);
  if (in < 0) {
    if (stat) *stat = static_cast<int>(GetLastError());
    return false;
  }
  const int out = open_file(std::string(rtrim(to)), O_WRONLY | O_CREAT | (fail_if_exists ? O_EXCL : O_TRUNC));
  if (out < 0) {
    if (stat) *stat = static_cast<int>(GetLastError());
    ::close(in);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0) { ok = false; break; }
    if (n == 0) break;
    if (::write(out, buf, static_cast<std::size_t>(n)) != n) { ok = false; break; }
  }
  if (!ok) SetLastError(error_from_errno(errno));
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok && stat) *stat = static_cast<int>(GetLastError() ? GetLastError() : kInvalidArgument);
  return ok;
}

bool rename_file(std::string_view from, std::string_view to, std::optional<int> replace, int* stat) {
  InitStat(stat);
  const std::string f(rtrim(from)), t(rtrim(to));
  if (!replace.value_or(0) && ::access(t.c_str(), F_OK) == 0) {
    SetLastError(ERROR_ALREADY_EXISTS);
    if (stat) *stat = ERROR_ALREADY_EXISTS;
    return false;
  }
  if (std::rename(f.c_str(), t.c_str()) != 0) {
    SetLastError(error_from_errno(errno));
    if (stat) *stat = static_cast<int>(GetLastError());
    return false;
  }
  return true;
}

bool delete_file(std::string_view name, int* stat) {
  InitStat(stat);
  if (::unlink(std::string(rtrim(name)).c_str()) != 0) {
    SetLastError(error_from_errno(errno));
    if (stat) *stat = static_cast<int>(GetLastError());
    return false;
  }
  return true;
}

bool beep(std::optional<unsigned> type, int* stat) {
  InitStat(stat);
  return MessageBeep(type.value_or(MB_OK));
}

HMENU low_create_menu() { return CreateMenu(); }
HMENU low_create_popup_menu() { return CreatePopupMenu(); }
bool low_append_menu(HMENU menu, unsigned flags, std::uintptr_t id_or_submenu, std::string_view text) {
  return AppendMenuA(menu, flags, id_or_submenu, rtrim(text));
}
bool low_destroy_menu(HMENU menu) { return DestroyMenu(menu); }
bool low_draw_menu_bar(HWND window) { return DrawMenuBar(window); }
DWORD low_enable_menu_item(HMENU menu, unsigned id, unsigned flags) {
  CheckMenuItem(menu, id, flags & MF_CHECKED);
  return EnableMenuItem(menu, id, flags & (MF_GRAYED | MF_DISABLED));
}

HWND low_create_window_ex(DWORD ex_style, std::string_view class_name, std::string_view title, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU menu, int control_id) {
  return CreateWindowExA(ex_style, rtrim(class_name), rtrim(title), style, x, y, width, height, parent, menu,
                         control_id);
}
HWND low_get_desktop_window() { return GetDesktopWindow(); }
bool low_get_client_rect(HWND window, RECT& rect) { return GetClientRect(window, rect); }
bool low_show_window(HWND window, int command) { return ShowWindow(window, command); }
HDC low_get_dc(HWND window) { return GetDC(window); }
int low_get_device_caps(HDC dc, int index) { return GetDeviceCaps(dc, index); }

HICON low_load_icon(bool program_instance, std::optional<std::string> name, std::optional<int> id, int* stat) {
  InitStat(stat);
  const HICON icon = LoadIconA(program_instance, name ? rtrim(*name) : std::string(), name ? 0 : id.value_or(0));
  if (!icon && stat) *stat = static_cast<int>(GetLastError());
  return icon;
}

bool flash_window(std::optional<HWND> window, std::optional<int> invert, std::optional<int> only_if_inactive,
                  int* stat) {
  InitStat(stat);
  const HWND w = window.value_or(get_main_hwnd());
  if (only_if_inactive.value_or(0) != 0 && w && GetFocus() == w) return true;
  if (!IsWindow(w)) {
    // FlashWindow's false means "was not highlighted"; only a window that
    // is not there is a failure.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (stat) *stat = ERROR_INVALID_WINDOW_HANDLE;
    return false;
  }
  return FlashWindow(w, invert.value_or(0) != 0);
}

std::uint32_t low_load_cursor(std::optional<std::string> name, std::optional<int> id, int* stat,
                              bool program_instance) {
  InitStat(stat);
  if (!name && !id) {
    TesselStat2(stat, "Need either a cursor name or cursor id");
    return 0;
  }
  const HCURSOR cursor = LoadCursorA(program_instance, name ? rtrim(*name) : std::string(), name ? 0 : *id);
  if (!cursor && stat) *stat = static_cast<int>(GetLastError());
  return cursor.id;
}

bool load_string(int id, char* text, int length, int* stat) {
  InitStat(stat);
  (void)id;
  (void)text;
  (void)length;
  SetLastError(1814);  // no string resources are compiled in
  TesselStat(stat, "String resource not found");
  return false;
}

}  // namespace vk::ts
