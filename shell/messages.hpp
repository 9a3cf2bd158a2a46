// Messages, questions, status texts and the caption, text windows, file
// dialogs and system services: the shell's thin routines over the UI port
// (platform/ui_port.hpp), so that every subsystem reports to the user the
// same way headless, under a test script or in a window.  Texts are taken
// as they are passed (a caller with a length passes the text cut to it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"

namespace vk {

// ---- message boxes ---------------------------------------------------------------------------

// Modal message with the stop icon; returns after OK.
void errormessage(std::string_view caption, std::string_view text);
// Modal message with the information icon.
void infomessage(std::string_view caption, std::string_view text);

// A fault that one command may meet again and again (a damaged
// installation file read at every job read, design sections the unit does
// not have met by every check) is shown as an error once per command: the
// same caption and text are not shown again until the next command begins.
// Every fault shown makes the command's result incomplete, so a command
// that ends after one reports a failure.
void faultmessage(std::string_view caption, std::string_view text);
// The faults shown since the command began ("caption: text"), in order.
const std::vector<std::string>& command_faults();
// A notice that every command may meet again and again (a job value the
// model cannot use and leaves out, met by every model build, every
// drawing of the unit among them): shown with the information icon once
// per run of the program for the same caption and text, so that a
// window does not repeat it after every command; not a fault: the
// command's result stands.
void noticemessage(std::string_view caption, std::string_view text);
// Every notice may be shown again, as at the start of a run of the program
// (for runs that share one process: the tests').
void forget_notices();
// A new command: every fault may be shown again.
void begin_command();
// Yes/No question under the caption; Yes is preselected when default
// starts with Y or y, else No.  True for Yes.
bool jyesno(std::string_view text, std::string_view default_answer, std::string_view caption);
// The number written as a free-format integer, no caption; as jyesno.
bool gyesno(int number, std::string_view default_answer);
// "Overwrite existing model?" and "Save changes to model?" titled "Veskaro
// WARNING" with Yes, No and Cancel: answer -1 Yes, 1 No, 0 Cancel.
void questionover(int& answer);
void questionsave(int& answer);

// ---- status bar and caption -------------------------------------------------------------------

// Field 3 the units (5 characters), field 4 the title, field 5 the
// analysis type; the main window's caption "VESKARO Version " + version
// (5 characters) + " : " + file_base.
void set_zelk_status(std::string_view units, std::string_view file_base, std::string_view title,
                     std::string_view version);
// The engine's phase texts: the first n characters in field 4 (none when n
// is negative), field 5 the analysis type.
void set_solution_status(const char* text, int n);
// Field 5 the analysis type (getanflag).
void set_analysis_status();

// ---- text windows -------------------------------------------------------------------------------

// The listing viewer: the file as scrolling text in a window titled title
// (portions 0.1, 0.2, 0.8, 0.6 of the screen, the analysis windows'
// brush), kept in template_module.viewer_window; a missing file is said
// in the box "Could not find file" with its name, and the viewer is left
// as it was.
void scrollmessage(std::string_view title, std::string_view file);
// Closes the listing viewer, if one is open.
void destroyscroll();
// A window showing the file (portions 0.2, 0.2, 0.6, 0.6); its handle.  A
// missing file shows an empty window.
void displayhelpfile(std::string_view file, std::string_view title, std::uint32_t& window);
// Closes a window displayhelpfile (or the port) made; nothing for 0.
void destroy_window(std::uint32_t window);
// The message-unit window (no file, no owner) and its end.
void openmessageunit(std::string_view title);
void closemessageunit();

// ---- file dialogs -----------------------------------------------------------------------------

// File dialogs: on OK, name holds the chosen path and ok is 1; on Cancel
// ok is 0 and name is left as it was.
void get_input_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory);
// The same with the chosen path whole, however long (for a caller that
// must refuse a path its own field cannot hold).
void get_input_file(std::string& name, std::string_view pattern, int& ok, std::string_view directory);
void get_output_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory);
// Why a path cannot be kept in a field of `field` characters (the job
// path, the recent-job list, the entries of VESKARO.SYS and the vehicle
// file names hold 255) and used again as it stands: it is longer, or it
// holds a line break, a carriage return or another control character,
// which would split the line it is written on.  Empty when it can.  The
// file dialogs refuse such a name (a message, ok 0): no file is ever
// opened or written by a path cut short.
std::string unstorable_path(std::string_view path, std::size_t field = 255);
// A name as a message shows it on its line: a line break as \n, a
// carriage return as \r, another control character as ?.
std::string shown_name(std::string_view name);

// ---- system services ----------------------------------------------------------------------------

// Copies from onto to, replacing an existing target.  A failure is reported
// with a message naming both files and returns false.
bool copyfile(std::string_view from, std::string_view to);
// Starts a program with its arguments as a separate process, never through
// a shell, and returns at once.  False (with a message) when it cannot.
bool spawned(const std::vector<std::string>& argv);
// The current directory, blank-padded; left as it was when it cannot be
// had.
void getcurrentdirectory(Ftext<255>& directory);
// The main window's client area written to the file as a .bmp; ok 1 when
// it was written.
void clipboard_diagram(std::string_view file, int& ok);
// Does nothing.
void display_bitmap();

}  // namespace vk
