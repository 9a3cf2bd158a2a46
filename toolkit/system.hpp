// The module layer's file lists and clipboard: files by pattern, deleting
// them, and copying to and pasting from the clipboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/system.hpp"

namespace vk::tessel {

// Every file matching the pattern: names cut or blank-padded to
// name_width, and the files' records; nothing matching leaves both empty.
void get_directory_list(std::string_view pattern, std::vector<std::string>* names, int name_width,
                        std::vector<ts::FileRecord>* files, int* stat = nullptr);
// Deletes every file matching the pattern (in the pattern's directory);
// true when all went.  With a status word it stops at the first failure.
bool delete_files(std::string_view pattern, int* stat = nullptr);

struct ClipboardCopy {
  std::optional<std::string> text;    // trimmed
  std::optional<std::uint32_t> handle;   // movable memory (a DIB)
  std::optional<std::string> file;    // its lines, first_line..last_line
  vk::win::HWND window;               // its text file's lines
  std::uint32_t box = 0;
  std::optional<int> format;          // default CF_TEXT (a handle: CF_DIB)
  std::optional<int> first_line, first_column, last_line, line_length;
};
// Each source given put on the clipboard in its format: the text, the
// lines of a text window or box or of a file (from first_column, at most
// line_length characters each), the memory block.
void copy_to_clipboard(const ClipboardCopy& a, int* stat = nullptr);

struct ClipboardPaste {
  std::string* text = nullptr;        // blank-padded to its size
  std::uint32_t* handle = nullptr;    // the clipboard's block
  std::optional<std::string> file;    // the text written to it line by line
  std::optional<int> format;          // default CF_TEXT
};
// The clipboard's data in the format into each place given; false when the
// clipboard holds none in that format or the file cannot be written.
bool paste_from_clipboard(const ClipboardPaste& a, int* stat = nullptr);

}  // namespace vk::tessel
