// Whole files: the one file writer and its reading counterpart.
//
// The one file writer: whatever the program writes as a whole file (the
// work file, the deck, report.csv ...) goes through replace_file.
//
// The new contents go into a file beside the target, made afresh under the
// first of the target's side names that nothing holds (target + ".new",
// then ".new1" ...), never through a link planted there; it takes the
// target's mode (and owner and group where the system lets it).  Every
// write is checked, the file is flushed to the disk (fsync; a scratch file
// of a run, which nothing reads after the run, skips it) and closed, and
// only then renamed over the target, whose folder is then flushed too.  A
// target that is a symbolic link is written through: the file it names is
// replaced and the link stays.  A target the user may not write is
// refused, as is one in a folder where no file can be made.  On any
// failure before the rename the file beside is removed, the target is
// left as it was, and the result carries the system's reason ("No space
// left on device", "Permission denied").
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace vk {

struct Replaced {
  bool written = false;  // the target now holds the new contents
  std::string reason;    // why not: the system's text; empty when the composer gave up
  // Not written, yet the new contents took the target's name before the
  // failure (its folder could not be flushed after the rename): the file
  // is not as it was, and a message must not say it is (the reason says
  // what happened).
  bool in_place = false;
  explicit operator bool() const { return written; }
};

// What a file written whole is: the user's (flushed to the disk before it
// takes the target's name) or a scratch file of a run (the deck: renamed
// into place all the same, but not flushed, since a crash loses the run
// anyway).
enum class Durability { user_file, scratch };

// The whole contents at once.
Replaced replace_file(const std::string& target, std::string_view contents,
                      Durability durability = Durability::user_file);

// The side names a target's new contents may take, in the order tried
// (k from 0 to side_file_names - 1); all taken, the target is refused.
inline constexpr int side_file_names = 100;
std::string side_file_name(const std::string& target, int k);

// A directory whose writers this process alone may be (it holds the
// directory's lock, platform/host.hpp DirectoryLock, which tells this
// file writer when it takes and lets go of one; `directory` absolute, as
// the lock names it).  A side file found there belongs to no live writer:
// it was left by a save that was stopped, so the first replace_file of a
// target there while the directory is held removes every side file of
// that target first (a link is removed, never followed).  One that cannot
// be removed refuses the save, the reason naming it.
void side_files_owned(const std::string& directory, bool owned);

// A user's file renamed into place has its folder flushed to the disk
// too, so that a power cut cannot lose the rename; a folder that cannot
// be flushed fails the save with the reason.  The folders flushed so far
// in this process, and (for tests) an error every later flush of a folder
// meets instead of flushing (0: none).
int directory_syncs();
void fail_directory_syncs(int error);
// For tests: an error every later open of a folder for its flush meets
// instead of opening it (0: none).  A folder that cannot be opened cannot
// be flushed: the save fails as a failed flush does.
void fail_directory_opens(int error);

// Streamed: `compose` writes the contents on the stream and returns true;
// when it returns false (or throws) nothing replaces the target.
Replaced replace_file(const std::string& target, const std::function<bool(std::ostream&)>& compose,
                      Durability durability = Durability::user_file);

// The whole of a file into text, read in one call into a buffer sized from
// the file (a file that grew meanwhile is read on to its end); false (text
// untouched) when it cannot be opened or read (a directory).
bool read_whole_file(const std::string& host_path, std::string& text);
// For tests: every later read of the file (as read_whole_file names it)
// fails with the error, errno set to it (0: reads as ever).
void fail_reads_of(const std::string& host_path, int error);

// A file's bytes held whole, for a large file that is only read: the
// buffer is filled by the read alone, never cleared first.
class FileText {
 public:
  FileText() = default;
  FileText(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};
bool read_whole_file(const std::string& host_path, FileText& text);

// A job's input files read once.  While a JobReads lives, read_job_file
// gives a file it has read before in that scope from memory, unless the
// program replaced the file meanwhile (replace_file); without one it reads
// the file.  The runs of one job (passes, fill depths, checks) read its
// work file, vehicle files and installation data again and again: they all
// see the bytes read first.  Scopes nest; the outermost one holds the
// files.  A file that cannot be read is never remembered.
class JobReads {
 public:
  JobReads();
  ~JobReads();
  JobReads(const JobReads&) = delete;
  JobReads& operator=(const JobReads&) = delete;
};

bool read_job_file(const std::string& host_path, std::string& text);

}  // namespace vk
