// The keyboard input line of text windows and boxes, and the message
// units: file channels bound to a text window, whose output is appended
// to the window's scroll file and whose input lines are typed there.
//
// An input line stands on the row below the last whole line of the file,
// after the text of a last line not yet ended (a prompt).  Characters
// typed into the window go into it and are echoed with a caret of the
// system border's height under the next place; Backspace erases the last
// one, Escape clears the line, Return or a full line ends it.  The line
// typed is then appended to the file (ending the prompt's line).  While
// the line is open the window's characters reach nobody else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win.hpp"
#include "toolkit/windows/scroll_target.hpp"

namespace vk::ts {

// Reads a line of at most `size` characters typed in a text window or
// box and appends it to the scroll file.  The characters read; -1 when the
// window or box went away first (nothing appended), or after a report.
int read_scroll_line(HWND window, std::uint32_t box, std::string& line, int size, int* stat = nullptr);
// The same on a target found before (a message unit's view).
int ReadScrollLine(const ScrollTarget& target, std::string& line, int size, int* stat = nullptr);

// Scrolls a text view so that its last line, and `rows` rows more below
// it, can be seen.
void EnsureScreenLines(const ScrollTarget& target, int rows = 0);
// The input line's loop: takes and hands on messages (waiting for them)
// until the line ends; false when the window or box went away first.  A
// quit request destroys the main window and ends the program.
bool GetInputLine(const ScrollTarget& target, std::string& line, int size);

// The window procedure's hooks: a character for the window's open input
// line (true when it took it), and the line drawn again after a paint of
// the window's (or box's) text.
bool input_line_char(HWND window, std::uintptr_t character);
void paint_input_line(HWND window, std::uint32_t box, vk::win::HDC dc);
bool input_line_open(HWND window);
void reset_input_lines();  // tests

// ---- message units ------------------------------------------------------------------------

// Binds a unit (above 0) to a text window or box: output and input both.
// A unit bound elsewhere before moves here.  "BIND_MESSAGE_UNIT requires
// SCROLL_...TEXT paint_code" and the window texts; false after a report.
bool bind_message_unit(int unit, HWND window, std::uint32_t box, std::string_view title, int* stat = nullptr);
// Appends text to the unit's window and shows it; with `advance` false the
// line is left open (a prompt for the next read).  An unbound unit:
// "Message unit not bound in TS_SCROLL_WRITE", code 0x10000.
void ts_scroll_write(int unit, std::string_view text, bool advance = true, int* stat = nullptr);
// A line typed in the unit's window, as `read_scroll_line`.
int ts_scroll_read(int unit, std::string& line, int size, int* stat = nullptr);
// Gives the file behind the unit a new name (a scratch file then stays);
// never replaces a file already there ("Unable to CHANGE_MESSAGE_UNIT"
// with the system's code).  An unbound unit: code 0x10000.
void change_message_unit(int unit, std::string_view name, int* stat = nullptr);
// Drops the unit's binding; its window and file stay.
void C_CLOSE_MESSAGE_UNIT(int unit);

// The table of units (at most 64: "Maximum number of Message Box Units
// exceeded" and null beyond), and the window or box view a unit reads or
// writes (the window's own view before its boxes'; null when unbound).
struct MessageUnitData {
  int unit = 0;
  int reserved = 0;
  std::string title;
};
MessageUnitData* NewMessageUnitData(int unit);
MessageUnitData* FindMessageUnitData(int unit);
MessageUnitData* DeleteMessageUnitData(int unit);
ScrollView* FindScrollInputUnit(int unit, HWND* window, std::uint32_t* box);
ScrollView* FindScrollOutputUnit(int unit, HWND* window, std::uint32_t* box);
// The table emptied (tests).
void reset_message_units();

}  // namespace vk::ts
