// The program's port to the person at the screen.
//
// Every message box, question, panel, file dialog, status-bar text,
// please-wait dialog, drawing and printing call of the application goes
// through one UiPort.  The headless port (the default) logs messages,
// answers questions with their default, cancels panels, file dialogs and
// printers and records drawing calls; tests install a scripted port; the
// windowed program installs its own, which runs them on the toolkit.
//
// The drawing calls are the drawing layer's routines by name with their
// arguments in page units (the page 10.5 wide and 8.5 high, line styles by
// number): the headless port and the test double keep them as they come,
// so pictures are checked without a window, and the windowed port draws
// them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// A row panel as the panel engines receive it.  prompts, values and types
// are the caller's row tables (row k at index k-1); values may be changed
// by the panel.  The panel returns the caller's row number of the pressed
// button, or n (the caller's last row, where it puts Cancel) when the panel
// is closed.
struct PanelCall {
  enum class Kind { row, row_left, wide, option_menu, position, position_wide };
  Kind kind = Kind::row;
  std::string title;
  int width = 0;
  int n = 0;
  std::vector<std::string> prompts;
  std::vector<std::string> types;
  std::vector<std::string> values;  // in: as shown; out: as edited
};

struct FileDialogCall {
  bool save = false;        // save-file dialog rather than open-file
  std::string pattern;      // e.g. "*.ves"
  std::string directory;    // starting directory
  std::string name;         // prefilled name (save) / chosen name (out)
};

// One drawing call by the drawing layer's name, its numbers (page
// coordinates, line styles, handles) and its text, if any.
struct DrawCall {
  std::string op;
  std::vector<double> args;
  std::string text;
};

// One call of a print job: "printtext" (text at x, y as fractions of the
// page, in a style), "fonttext" (text at x, y in the font the user chose),
// "ejectpage", "endprinting", "setup_page" (the page set-up dialog) or
// "initial_margins" (margins of 20 mm).
struct PrintCall {
  std::string op;
  std::string text;
  double x = 0.0;
  double y = 0.0;
  int style = 0;
};

// A print job as the printer dialog starts it: its document name and
// orientation; a text job also asks for the font its lines are printed in.
struct PrintJob {
  std::string name;
  bool landscape = false;
  bool choose_font = false;
};

// A please-wait dialog: its title (blank for none), its message and its
// width in dialog units.
struct WaitCall {
  std::string title;
  std::string text;
  int width = 0;
};

// A box on the main window: left, top, right and bottom edges as portions
// of its drawing area, and its background brush.
struct BoxCall {
  float x = 0, y = 0, right = 0, bottom = 0;
  std::uint32_t brush = 0;
};

// A window showing a text file (or nothing, for an empty file name) as
// scrolling text: its title, its place in portions of the screen, its
// background brush (0: the default) and whether the main window owns it.
struct TextWindowCall {
  std::string title;
  std::string file;
  float x = 0, y = 0, width = 0, height = 0;
  std::uint32_t brush = 0;
  bool owned = true;
};

// Message-box styles and answers, as the platform numbers them.
inline constexpr int kBoxStop = 16, kBoxInformation = 64, kBoxYesNo = 36, kBoxYesNoNoDefault = 292,
                     kBoxYesNoCancel = 35;
inline constexpr int kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7;

class UiPort {
 public:
  virtual ~UiPort() = default;

  // Messages and questions.
  virtual void error_box(std::string_view caption, std::string_view text) = 0;
  virtual void info_box(std::string_view caption, std::string_view text) = 0;
  virtual bool yes_no(std::string_view caption, std::string_view text, bool default_yes) = 0;
  // Any message box by its style; the button pressed (kAnswer...).  By
  // default the boxes above answer it (a Yes/No/Cancel box as Yes/No).
  virtual int message(std::string_view caption, std::string_view text, int style);

  // Panels: returns the pressed row (1-based); may edit call.values.
  virtual int panel(PanelCall& call) = 0;
  // Pop-up menu of n captions: the chosen item 1..n, 0 for none.
  virtual int pop_menu(const std::vector<std::string>& captions, int side) = 0;
  // File dialogs: true with call.name set when the user chose a file.
  virtual bool file_dialog(FileDialogCall& call) = 0;
  // The colour chooser: the colour chosen, -1 when it was cancelled.
  // parent_main: owned by the main window, else by the desktop.
  virtual std::int64_t choose_colour(std::string_view title, bool parent_main);

  // Status bar and main-window caption.
  virtual void status(int field, std::string_view text) = 0;
  virtual void caption(std::string_view text) = 0;

  // Drawing calls (recorded by the headless port, painted by a window).
  virtual void draw(const DrawCall& call) = 0;
  // The pop-up window "Select Parametric Option" at a placement, recorded
  // into from here on ("disp_curstart"); its handle.
  virtual std::uint32_t drawing_window(int placement);
  // Boxes on the main window and their end; a box's handle, 0 for none.
  virtual std::uint32_t box_open(const BoxCall& call);
  virtual void box_close(std::uint32_t box);
  // A solid brush of a colour (0 where nothing paints), and the main
  // window's background brush.
  virtual std::uint32_t solid_brush(std::uint32_t colour);
  virtual void main_background(std::uint32_t brush);
  // The main window's client area written as a .bmp file; false when it
  // was not written.
  virtual bool save_main_picture(std::string_view path);

  // Text windows: a window's handle (0 when none was made), and its end.
  virtual std::uint32_t text_window(const TextWindowCall& call);
  virtual void close_window(std::uint32_t window);

  // The modeless please-wait dialogs over long loops: opened (its handle,
  // 0 when none could be made), its message changed, closed (nothing when
  // it is already gone).  They cancel nothing: the loop runs on.
  virtual std::uint32_t wait_open(const WaitCall& call) = 0;
  virtual void wait_text(std::uint32_t dialog, std::string_view text) = 0;
  virtual void wait_close(std::uint32_t dialog) = 0;
  // Handles every pending window message at once, without waiting; false
  // when the program is quitting.
  virtual bool pump();

  // Printing: the printer dialog (and for a text job the font dialog)
  // starts a job, true when it started; then the job's calls, the drawing
  // calls in between going to its pages.
  virtual bool start_print(const PrintJob& job) = 0;
  virtual void print(const PrintCall& call) = 0;
  // Lines of the chosen font on a page, and a text's extent in pixels, of
  // the job running (0 without one).
  virtual int print_lines();
  virtual std::array<int, 2> print_extent(std::string_view text);

 protected:
  // Handles of the recording ports' windows, boxes and dialogs.
  std::uint32_t next_handle() { return ++handles_; }

 private:
  std::uint32_t handles_ = 0;
};

// The port in force; the headless port until another is installed.
UiPort& ui();
// Install a port (nullptr restores the headless one); returns the previous.
UiPort* set_ui(UiPort* port);

// The default port: nothing waits for a person.  Messages go to a log
// (standard error and the in-memory log a caller can read back).
class HeadlessUi : public UiPort {
 public:
  void error_box(std::string_view caption, std::string_view text) override;
  void info_box(std::string_view caption, std::string_view text) override;
  bool yes_no(std::string_view caption, std::string_view text, bool default_yes) override;
  // Logged; a question answered with its first button, any other box OK.
  int message(std::string_view caption, std::string_view text, int style) override;
  int panel(PanelCall& call) override;
  int pop_menu(const std::vector<std::string>& captions, int side) override;
  bool file_dialog(FileDialogCall& call) override;
  void status(int field, std::string_view text) override;
  void caption(std::string_view text) override;
  void draw(const DrawCall& call) override;
  // Logged as "WAIT text" (opened or changed) and "WAIT off".
  std::uint32_t wait_open(const WaitCall& call) override;
  void wait_text(std::uint32_t dialog, std::string_view text) override;
  void wait_close(std::uint32_t dialog) override;
  // No printer: the dialog answers as cancelled ("PRINT cancelled").
  bool start_print(const PrintJob& job) override;
  void print(const PrintCall& call) override;

  // What the headless port has shown, one line per message.
  std::vector<std::string> log;
  std::vector<DrawCall> drawing;
  std::vector<PrintCall> printing;
  std::string status_fields[6];
  std::string window_caption;
  // Echo messages to standard error (the command-line tools want this).
  bool echo = true;
};

HeadlessUi& headless_ui();

}  // namespace vk
