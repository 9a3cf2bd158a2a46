// Messages, questions, files, processes, status bar and drawing calls that
// every subsystem asks of the application shell.  Each forwards to the UI
// port in force (platform/ui_port.hpp), so the same code runs headless, under
// a test script or in a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"

namespace vk {

// Modal message with the error icon; returns after OK.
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
// A new command: every fault may be shown again.
void begin_command();
// Yes/No question; Yes is preselected when default starts with Y or y.
bool jyesno(std::string_view text, std::string_view default_answer, std::string_view caption);

// Copies from onto to, replacing an existing target.  A failure is reported
// with a message naming both files and returns false.
bool copyfile(std::string_view from, std::string_view to);
// Starts a program with its arguments as a separate process, never through
// a shell, and returns at once.  False (with a message) when it cannot.
bool spawned(const std::vector<std::string>& argv);

// File dialogs: on OK, name holds the chosen path and ok is 1.
void get_input_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory);
void get_output_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory);

// The please-wait message of the profile updates, and its closing (nothing
// when none is open).  Nothing waits for an answer.
void waitmessageon();
void waitmessageoff();
// A please-wait message of the caller's own text, and a new text for the
// one that is open (the long runs of the design checks).
void waitmessagetext(std::string_view text);
void updatewaitmessagetext(std::string_view text);

// Status bar: field 3 units, field 4 title, field 5 analysis type; and the
// main window's caption.
void set_zelk_status(std::string_view units, std::string_view file_base, std::string_view title,
                     std::string_view version);
// The engine's phase texts: first n characters in field 4 (nothing when n
// is negative), field 5 refreshed with the analysis-type text.
void set_solution_status(const char* text, int n);
// Analysis-type text shown in status field 5 ("Ultimate" or "Service").
void set_analysis_type_text(std::string_view text);

// Drawing calls the job layer makes on the main picture.
void startdrawing();
void enddrawing();
void drawcrown(float size);
void drawushape(float size);
void drawbox(float size);
void drawlincr(float size);
void drawdata(int listing);
void draw_plot(float x, float y, int pen_code);
void set_newpen(int style);
void qvgpen(int pen_index);

// Printing of text pages: startprinting runs the printer and font dialogs
// of a portrait job (ok 1 when both were accepted, else 0 and no job);
// printtext prints text(1:n) without its trailing blanks at (x, y),
// fractions of the page (styles 0-5 fixed fonts, any other the current
// font); ejectpage starts the next page; endprinting sends the last page.
void startprinting(int& ok);
void printtext(std::string_view text, int n, float x, float y, int style);
void ejectpage();
void endprinting();

// Texts on the drawing page (10.5 wide, 8.5 high; text line k lies at
// y = 8.5 - 0.3 k), 10 pt, angle 0, in the text pen or the highlight pen
// (a value at or beyond its limit).  The caller passes the text as it is to
// be drawn (its first n characters).
inline constexpr int text_pen = 1;
inline constexpr int highlight_pen = 2;
// The y of text line k.
float text_line_y(int line);
void placetext(std::string_view text, float x, int line);
void placetexty(std::string_view text, float x, float y);
void placetextyh(std::string_view text, float x, float y);
// Label and value joined into one text, on text line k.
void twotext(std::string_view label, std::string_view value, float x, int line);
void twotexth(std::string_view label, std::string_view value, float x, int line, int pen);

// Colours and line styles.
void storecolors(int set);
void getcolors(int set);
void newback1();
void newback2();
void newback4();
void newback5();
void newback6();
void display_pen_options();
void destroy_pen_options();

}  // namespace vk
