#include "toolkit/windows/help.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

constexpr std::uint32_t kHelpMark = 0x1;

HWND or_main(HWND window) { return window ? window : get_main_hwnd(); }

void mark(HWND window, bool on) {
  if (WindowData* w = FindWindowData(window)) w->flags = on ? (w->flags | kHelpMark) : (w->flags & ~kHelpMark);
}


}  // namespace

HelpWindowInfo help_window_info(std::optional<std::array<int, 2>> position, std::optional<std::array<int, 2>> size,
                                std::optional<std::string> window_name) {
  HelpWindowInfo r;
  r.x = position ? (*position)[0] : 64;
  r.y = position ? (*position)[1] : 64;
  r.width = size ? (*size)[0] : std::min(1024 - r.x, 512);
  r.height = size ? (*size)[1] : std::min(1024 - r.y, 512);
  r.name = window_name ? rtrim(*window_name, Trim::blanks_nuls) : std::string();
  r.size = 28 + static_cast<int>(r.name.size());
  return r;
}

bool start_win_help(HWND window, std::optional<std::string> help_file, std::optional<int> command,
                    std::optional<int> data, std::optional<std::string> key, std::optional<char> key_char, int* stat) {
  InitStat(stat);
  window = or_main(window);
  const std::string k = key ? std::string(rtrim(*key, Trim::blanks_nuls)) : std::string();
  const std::uintptr_t request = key ? reinterpret_cast<std::uintptr_t>(k.c_str()) : data ? static_cast<std::uintptr_t>(*data) : 0;
  const std::string file = help_file ? std::string(rtrim(*help_file, Trim::blanks_nuls)) : std::string();
  bool ok = false;
  const int c = command.value_or(static_cast<int>(HELP_HELPONHELP));
  switch (c) {
    case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 11: case 0x101: case 0x102: case 0x105:
      ok = WinHelpA(window, file, static_cast<UINT>(c), request);
      break;
    case 0x201: {
      if (!key || !key_char) {
        TesselStat2(stat, "Both text and key_char must be specified for HELP_MULITKEY in START_WIN_HELP");
        return false;
      }
      // The multi-key record: its size, the key-table character, the phrase.
      std::string record(4, '\0');
      const int bytes = static_cast<int>(k.size()) + 8;
      for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(i)] = static_cast<char>((bytes >> (8 * i)) & 0xFF);
      record += *key_char;
      record += k;
      record += '\0';
      ok = WinHelpA(window, file, HELP_MULTIKEY, reinterpret_cast<std::uintptr_t>(record.data()));
      break;
    }
    case 0x203:
      TesselStat2(stat, "Call SET_WIN_HELP instead of passing HELP_SETWINPOS");
      break;
    default:
      break;
  }
  mark(window, true);
  return ok;
}

bool set_win_help(HWND window, std::optional<std::array<int, 2>> position, std::optional<std::array<int, 2>> size,
                  std::optional<std::string> window_name, int* stat) {
  InitStat(stat);
  const HelpWindowInfo info = help_window_info(position, size, window_name);
  if (WinHelpA(or_main(window), "connect.hlp", HELP_SETWINPOS, reinterpret_cast<std::uintptr_t>(&info))) return true;
  TesselStat(stat, "Can't set position");
  return false;
}

void stop_win_help(HWND window, int* stat) {
  InitStat(stat);
  window = or_main(window);
  WinHelpA(window, "", HELP_QUIT, 0);
  mark(window, false);
}

bool START_HTML_HELP(HWND window, std::optional<std::string> help_file, std::optional<int> command,
                     std::optional<int> data, std::optional<std::string> key, int* stat) {
  InitStat(stat);
  window = or_main(window);
  const std::string k = key ? std::string(rtrim(*key, Trim::blanks_nuls)) : std::string();
  const std::uintptr_t request = key ? reinterpret_cast<std::uintptr_t>(k.c_str()) : data ? static_cast<std::uintptr_t>(*data) : 0;
  const std::string file = help_file ? std::string(rtrim(*help_file, Trim::blanks_nuls)) : std::string();
  const int c = command.value_or(static_cast<int>(HH_DISPLAY_TOPIC));
  bool ok = false;
  if ((c >= 0 && c <= 25) || c == 28 || c == 29 || c == 252 || c == 253)
    ok = HtmlHelpA(window, file, static_cast<UINT>(c), request) != 0;
  mark(window, true);
  return ok;
}

bool SET_HTML_HELP(HWND window, std::optional<std::array<int, 2>> position, std::optional<std::array<int, 2>> size,
                   std::optional<std::string> window_name, int* stat) {
  InitStat(stat);
  // The position record goes to HTML Help under WinHelp's position
  // command, which it does not know: it is refused, as nothing here can
  // place a help window.
  const HelpWindowInfo info = help_window_info(position, size, window_name);
  if (HtmlHelpA(or_main(window), "connect.hlp", HELP_SETWINPOS, reinterpret_cast<std::uintptr_t>(&info)) != 0)
    return true;
  TesselStat(stat, "Can't set position");
  return false;
}

void STOP_HTML_HELP(HWND window, int* stat) {
  InitStat(stat);
  window = or_main(window);
  HtmlHelpA(window, "", HH_CLOSE_ALL, 0);
  mark(window, false);
}

void help_on_help(HWND window) {
  WinHelpA(window, "", HELP_HELPONHELP, 0);
  mark(window, true);
}

void help_window_destroyed(HWND window) {
  if (help_marked(window)) stop_win_help(window);
}

bool help_marked(HWND window) {
  const WindowData* w = FindWindowData(window);
  return w != nullptr && (w->flags & kHelpMark) != 0;
}

}  // namespace vk::ts
