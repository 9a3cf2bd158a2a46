// Whole files: the one file writer and its reading counterpart.
//
// The one file writer: whatever the program writes as a whole file (the
// work file, the deck, report.csv ...) goes through replace_file.
//
// The new contents go into a file beside the target (target + ".new");
// every write is checked, the file is flushed to the disk (fsync) and
// closed, and only then renamed over the target.  On any failure the file
// beside is removed, the target is left as it was, and the result carries
// the system's reason ("No space left on device").
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace vk {

struct Replaced {
  bool written = false;  // the target now holds the new contents
  std::string reason;    // why not: the system's text; empty when the composer gave up
  explicit operator bool() const { return written; }
};

// The whole contents at once.
Replaced replace_file(const std::string& target, std::string_view contents);

// Streamed: `compose` writes the contents on the stream and returns true;
// when it returns false (or throws) nothing replaces the target.
Replaced replace_file(const std::string& target, const std::function<bool(std::ostream&)>& compose);

// The whole of a file into text; false (text untouched) when it cannot be
// opened.
bool read_whole_file(const std::string& host_path, std::string& text);

}  // namespace vk
