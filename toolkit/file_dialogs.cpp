#include "toolkit/file_dialogs.hpp"

#include "base/text.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/common_dialogs.hpp"

namespace vk::tessel {

namespace {

bool file_dialog(bool save, std::string& file, const FileDialogOptions& o, int* stat) {
  init_stat(stat);
  if (o.filters) {
    // The list in array order, each text trimmed, ended by an empty text.
    std::size_t size = 2;
    for (const std::string& f : *o.filters) size += trimmed(f).size() + 1;
    bool first = true;
    for (const std::string& f : *o.filters) {
      ts::c_set_open_filter(trimmed(f), first ? static_cast<int>(size) : 0, stat);
      first = false;
    }
    ts::c_set_open_filter("", first ? static_cast<int>(size) : 0, stat);
  } else {
    ts::c_set_open_filter("", -1, stat);
  }
  ts::FileDialogArgs a;
  a.title = o.title;
  a.directory = o.directory;
  a.extension = o.extension;
  a.flags = o.flags;
  a.window = o.window;
  if (o.file_title) {
    a.file_title = o.file_title->data();
    a.file_title_length = static_cast<int>(o.file_title->size());
  }
  return save ? ts::c_get_save_file_name(file.data(), static_cast<int>(file.size()), a, stat)
              : ts::c_get_open_file_name(file.data(), static_cast<int>(file.size()), a, stat);
}

}  // namespace

bool get_open_file_name(std::string& file, const FileDialogOptions& o, int* stat) {
  return file_dialog(false, file, o, stat);
}
bool get_save_file_name(std::string& file, const FileDialogOptions& o, int* stat) {
  return file_dialog(true, file, o, stat);
}

}  // namespace vk::tessel
