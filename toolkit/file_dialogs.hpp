// The module layer's file dialogs: a filter list from an array of
// description and pattern texts, the lower layer's shared file-dialog
// record for the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::tessel {

struct FileDialogOptions {
  std::optional<std::string> title, directory, extension;
  // description, pattern, description, pattern ...; absent: the lower
  // layer's default list.
  std::optional<std::vector<std::string>> filters;
  int* flags = nullptr;          // absent: the flags the record keeps
  vk::win::HWND window;          // absent: the main window
  std::string* file_title = nullptr;  // out, blank-padded to its length
};
// file is the caller's field (its length is the field's): the initial
// name in, the chosen path out, blank-padded; left as it was on Cancel.
bool get_open_file_name(std::string& file, const FileDialogOptions& o = {}, int* stat = nullptr);
bool get_save_file_name(std::string& file, const FileDialogOptions& o = {}, int* stat = nullptr);

}  // namespace vk::tessel
