// Help for a window: the WinHelp and HTML Help requests of the toolkit's
// interface.  Every request marks the window (bit 0x1 of its record's
// flags) as one whose help was opened; stopping clears the mark, and a
// marked window that is destroyed has its WinHelp stopped.  Only a help
// file named .htm or .html can be shown here (the desktop's opener); the
// others are refused (false).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/win.hpp"

namespace vk::ts {

// The window-position record of a position request (WinHelp's 1024 x 1024
// screen units): size 28 + the name's length, show command 5.
struct HelpWindowInfo {
  int size = 0, x = 0, y = 0, width = 0, height = 0, show = 5;
  std::string name;
};
HelpWindowInfo help_window_info(std::optional<std::array<int, 2>> position, std::optional<std::array<int, 2>> size,
                                std::optional<std::string> window_name);

// command: default 4 (help on help).
bool start_win_help(vk::win::HWND window = {}, std::optional<std::string> help_file = {},
                    std::optional<int> command = {}, std::optional<int> data = {}, std::optional<std::string> key = {},
                    std::optional<char> key_char = {}, int* stat = nullptr);
bool set_win_help(vk::win::HWND window = {}, std::optional<std::array<int, 2>> position = {},
                  std::optional<std::array<int, 2>> size = {}, std::optional<std::string> window_name = {},
                  int* stat = nullptr);
void stop_win_help(vk::win::HWND window = {}, int* stat = nullptr);
// command: default 0 (display the topic).
bool START_HTML_HELP(vk::win::HWND window = {}, std::optional<std::string> help_file = {},
                     std::optional<int> command = {}, std::optional<int> data = {},
                     std::optional<std::string> key = {}, int* stat = nullptr);
bool SET_HTML_HELP(vk::win::HWND window = {}, std::optional<std::array<int, 2>> position = {},
                   std::optional<std::array<int, 2>> size = {}, std::optional<std::string> window_name = {},
                   int* stat = nullptr);
void STOP_HTML_HELP(vk::win::HWND window = {}, int* stat = nullptr);

// The toolkit command 0x4002: WinHelp's help on help, and the mark.
void help_on_help(vk::win::HWND window);
// A window's record goes: its WinHelp is stopped when it was marked.
void help_window_destroyed(vk::win::HWND window);
bool help_marked(vk::win::HWND window);

}  // namespace vk::ts
