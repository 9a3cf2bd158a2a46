// The scroll-file store: a text window's file read through one 4096-byte
// buffer, its lines counted once per change of the file, and a read
// position moved forward and backward line by line.
//
// Lines end with LF, CR LF or a CR alone (files written here, by the
// engine or by another system alike); a last line without its end is
// shown but not counted.  A tab reaches the next multiple of 8 columns:
// the longest line counts the columns a row shows.  The current line counts the line ends passed, so
// a line cut by a short read buffer stays the current line until its end.
// The lines are counted again whenever the file's modification time (to
// the nanosecond) or its size has changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

constexpr int kTabWidth = 8;
// The column after a tab met at `column` (0-based).
int next_tab_stop(int column);
// The line as a row shows it: each tab as the blanks to the next stop.
std::string expand_tabs(std::string_view text);

// Opens the named file for reading and writing (made when missing) or,
// without a name, makes a scratch file "tmpXXXXXX" in the temporary
// directory (TMPDIR, else /tmp), exclusive and private, removed when the
// view is finished or the program ends.  1, or 0 after a report.
int CreateScrollFile(int* stat, ScrollView& view);
int EnsureFile(int* stat, ScrollView& view);
int EnsureWriteFile(int* stat, ScrollView& view);
void CloseAFile(int* stat, ScrollView& view);
// Closes the file, unbinds the units, removes a scratch file, drops the
// name and the buffer.
void FinishFile(int* stat, ScrollView& view);
void RewindFile(int* stat, ScrollView& view);
// 1 when the lines were counted again (or the file could not be looked
// at), 0 when neither its modification time nor its size has changed.
int UpdateFileStats(ScrollView& view);
// The next byte 0-255, or -1 at the end (or a failed read, reported).
int GetAByte(int* stat, ScrollView& view);
// The next line into `line` (at most size - 1 characters, terminated);
// the count, or -1 at the end.
int ReadALine(int* stat, ScrollView& view, char* line, int size);
int AdvanceALine(int* stat, ScrollView& view);
int RetreatALine(int* stat, ScrollView& view);
void SetFileLine(int* stat, ScrollView& view, int line);
void TruncateFile(int* stat, ScrollView& view);
// Appends a line and its CR LF at the end of the file; marks the view
// written (0x4).  False after a report "Can't Write the scroll file".
bool AppendScrollLine(int* stat, ScrollView& view, std::string_view text);
// Appends the bytes as they are (a line begun and not ended, such as a
// prompt); marks the view written.
bool AppendScrollText(int* stat, ScrollView& view, std::string_view bytes);
// Gives the view's file a new name (a host path), never replacing a file
// that has that name already; a scratch file so named stays on disk when
// the view goes.  False, with the last error set, when it cannot.
bool RenameScrollFile(ScrollView& view, const std::string& path);

// Removes every scratch file still on disk (the program's end calls it).
void remove_scratch_files();

// How often the store rewound and stepped back (tests).
struct ScrollFileCounters {
  int rewinds = 0, retreats = 0, advances = 0;
};
ScrollFileCounters& scroll_file_counters();

}  // namespace vk::ts
