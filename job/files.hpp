// File kinds and the system file VESKARO.SYS.
//
// Every file belongs to a kind whose directory comes from lines 7-11 of the
// system file in the start-in directory; line 12 names the browser.  Names
// are kept as the job stores them (with backslashes); host_path() turns them
// into host paths when a file is opened.
#pragma once

#include <string>
#include <string_view>

#include "base/ftext.hpp"
#include "platform/file_kind.hpp"
#include "records/job.hpp"

namespace vk {

// The resolver's private state, as an object a test can reset.
class FileKinds {
 public:
  // Resolve name (a field of width n) to the full name for its kind, in
  // place.  False, with a message and name left blank, when the result
  // would not fit the field.
  bool resolve(char* name, int n, int kind);

  // Read the system file now (done on the first resolve).
  void load();
  // Forget the system file, so the next resolve reads it again.
  void reset();

  bool system_file_read() const { return read_; }
  // False when the system file could not be opened or ended early.
  bool system_file_ok() const { return ok_; }
  int kind_dir_length(int kind) const;

 private:
  bool read_ = false;
  bool ok_ = false;
  int len_[6] = {0, 0, 0, 0, 0, 0};
};

FileKinds& file_kinds();

bool qvfiles(char* name, int n, int kind);
template <int N>
bool qvfiles(Ftext<N>& name, int kind) {
  return qvfiles(name.data(), N, kind);
}

// A bare file name resolved for its kind and turned into a host path:
// the usual way to open a file.
std::string kind_path(std::string_view bare_name, int kind);

// Browser display of help pages and files.
void browsehelpfiles(std::string_view name);
void browsehtmfile(std::string_view name, int kind);
void helpoptions(int choice);
// A viewer started by the two above that failed after the start's watch
// (2 s): the same "File not opened" box for each, once.  The windowed
// program asks at every command and on a timer of its loop.
void report_late_viewers();
void nofindbrowser();

// The About box lives with the version display; helpoptions(3) calls it.
void copyright();

}  // namespace vk
