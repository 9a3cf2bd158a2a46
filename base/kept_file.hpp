// A file as a command found it, to be put back when the command is refused
// or fails: whatever the command's steps wrote on the way (a check's save
// of the analysis type, a date, a placed critical location) must not
// outlive a command that did not do what it was asked.
#pragma once

#include <string>

namespace vk {

class KeptFile {
 public:
  // Reads the file at `host_path` (none there is kept as none).
  explicit KeptFile(std::string host_path);

  // What put_back() did.
  enum class Back {
    unchanged,  // the file stands as it was found (nothing to do, or nothing known)
    restored,   // the bytes found were written back
    removed,    // the file the command made was removed
    failed,     // it could not be put back: `reason` says why
  };
  struct PutBack {
    Back back = Back::unchanged;
    std::string reason;
  };
  // The file back as it was found: its bytes written back (through
  // replace_file) with the time it was last modified then, or the file
  // removed when there was none; nothing when it stands as found or could
  // not be read at the start (a file rewritten with the very bytes found
  // takes that time back too).
  PutBack put_back() const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string before_;
  bool existed_ = false;
  bool known_ = false;  // before_ holds the file (or there was none)
  // When it was last modified, as found.
  bool stamped_ = false;
  long long modified_seconds_ = 0;
  long modified_nanoseconds_ = 0;

  void stamp_back() const;
};

}  // namespace vk
