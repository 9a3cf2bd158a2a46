// The program's port to the person at the screen.
//
// Every message box, question, panel, file dialog, status-bar text,
// please-wait dialog, drawing and printing call of the application goes
// through one UiPort.  The headless port (the default) logs messages,
// answers questions with their default, cancels panels, file dialogs and
// printers and records drawing calls; tests install a scripted port; the
// windowed program installs its own, which runs them on the toolkit.
//
// The drawing calls are the drawing layer's routines as typed operations
// (platform/port_calls.hpp): the headless port and the test double keep
// each as its record, the call log, so pictures are checked without a
// window, and the windowed port draws them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"
#include "platform/port_calls.hpp"

namespace vk {

// A panel as the panel engines receive it from the caller: the caller's
// row table (row k at index k-1: prompt or label, value and type texts,
// trailing blanks dropped), and what tells the panels apart.  values may
// be changed by the panel.  The panel returns the caller's row number of
// the pressed button, n (the caller's last row, where it puts Cancel) when
// the panel is closed, or 0 for Enter in a panel without a default button.
struct PanelCall {
  enum class Kind { row, row_left, wide, option_menu, position, position_wide, colours, wide_menu, plain_menu };
  // How the title is shown: its first title_length characters, the
  // caller's title whole, or "heading undefined".
  enum class Title { length, whole, undefined };
  Kind kind = Kind::row;
  std::string title;
  int title_length = 0;
  Title title_rule = Title::length;
  int text_width = 45;     // characters of every text: 45 or 85
  bool tilde = true;       // a prompt of exactly "~" shows as a blank one
  bool left = false;       // at the main window's left edge, not centred
  bool right = false;      // at its right edge (beside a result screen's head)
  // Put aside (left or right): its top as a portion of the page's height
  // from the top (a page of 8.5 units has y = 8.5 * (1 - top)); 0 keeps
  // the edge's own place below the head.
  float top = 0.0f;
  int width = 0;           // W, dialog units
  int height = 0;          // H of a position panel
  int n = 0;
  std::vector<std::string> prompts;
  std::vector<std::string> types;
  std::vector<std::string> values;  // in: as shown; out: as edited
  // Position panels: each item's left edge, top and width (dialog units).
  std::vector<int> xs, ys, widths;
  // The caller's row whose field takes the focus, its text selected (the
  // field refused when the panel was last accepted); 0: the panel's first.
  int focus_row = 0;
  bool position() const { return kind == Kind::position || kind == Kind::position_wide; }
};

// One item of a dialog built item by item, as the toolkit's dialog items
// take them: an absent position is placed by the toolkit, an absent size
// is the kind's default.  Out: state and value_text as the dialog left
// them (unchanged when it was closed); a list box's value_text is the text
// of the entry selected.
struct DialogItem {
  // The dialog's font, the stock system font, or ARIAL in a size (bold
  // where named).
  enum class Font { dialog, system, arial10, arial8, arial10_bold, arial12_bold };
  int kind = 9;  // 1 OK, 2 Cancel, 8 group, 9 button, 11 radio, 12 check, 15 edit, 16 list, 20 static, 21 frame
  int id = 0;    // 0: 1024 + position
  std::optional<int> x, y, width, height;
  std::string text, value_text;
  int state = 0;           // a list box's: the entry selected (1-based, 0 none)
  std::vector<std::string> list;  // a list box's entries (kind 16)
  Font font = Font::dialog;
  bool coloured = false;  // the dialog brush behind it and text_colour on it
  std::uint32_t text_colour = 0;
  // The toolkit's item flags: 0x400000 a push button drawn as the default
  // one (its border), 0x20000000 the control that takes the focus.
  std::uint32_t flags = 0;
};

struct ItemDialogCall {
  std::string title;
  float x = 0.0f;  // left edge, a portion of the main window's width
  int y = 0;       // top, dialog units
  float y_portion = 0.0f;  // above 0: the top, a portion of the main window's client height (y unused)
  int width = 0;
  std::optional<int> height;
  std::optional<int> item_gap, default_item_height;  // the toolkit's, set first when given
  std::uint32_t background_colour = 0;  // RGB of the dialog brush
  std::uint32_t background_brush = 0;   // the brush's handle when the program made one
  std::vector<DialogItem> items;
};

// A panel that a command-line run cannot answer: shown again unchanged
// right after an error box, it would be shown for ever.
struct NeedsPerson : std::runtime_error {
  explicit NeedsPerson(std::string_view title)
      : std::runtime_error("panel \"" + std::string(rtrim(title)) +
                           "\" needs an answer that only a person can give") {}
};

struct FileDialogCall {
  bool save = false;        // save-file dialog rather than open-file
  std::string pattern;      // e.g. "*.ves"
  std::string directory;    // starting directory
  std::string name;         // prefilled name (save) / chosen name (out)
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
  // A dialog of the given items: 1 (Enter or the OK button), 2 (closed or
  // escaped) or the id of the pressed button; the items' values as left.
  virtual int item_dialog(ItemDialogCall& call) = 0;
  // Pop-up menu of the captions with their ids: the id chosen, 0 for none.
  // side 1 opens it at the right of the screen, any other near the left.
  virtual int pop_menu(const std::vector<int>& ids, const std::vector<std::string>& captions, int side) = 0;
  // File dialogs: true with call.name set when the user chose a file.
  virtual bool file_dialog(FileDialogCall& call) = 0;
  // The colour chooser: the colour chosen, -1 when it was cancelled.
  // parent_main: owned by the main window, else by the desktop.
  virtual std::int64_t choose_colour(std::string_view title, bool parent_main);

  // Status bar and main-window caption.
  virtual void status(int field, std::string_view text) = 0;
  virtual void caption(std::string_view text) = 0;

  // Drawing calls (recorded by the headless port, painted by a window).
  virtual void draw(const DrawOp& call) = 0;
  // A drawing call that measures what it draws (the width of a text as a
  // portion of the main window's width); by default drawn and 0.
  virtual double draw_measured(const DrawOp& call);
  // The pop-up window "Select Parametric Option" at a placement, recorded
  // into from here on ("disp_curstart"); its handle.
  virtual std::uint32_t drawing_window(int placement);
  // The pop-up window a stored drawing is shown in ("read_bmt"): width a
  // portion of the screen, centred at (1.03 - width) / 2, on black,
  // recorded into from here on; its handle.
  virtual std::uint32_t stored_drawing_window(float width);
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
  virtual void print(const PrintOp& call) = 0;
  // Lines of the chosen font on a page, and a text's extent in pixels, of
  // the job running (0 without one).
  virtual int print_lines();
  virtual std::array<int, 2> print_extent(std::string_view text);
  // Characters of the chosen font that a line across the printable width
  // holds (its widest character's width into the width), of the job
  // running; 0 without one.
  virtual int print_chars_per_line();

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
  // Every panel closed (the caller's last row, values untouched), every
  // item dialog closed (2, items untouched).  A panel or item dialog shown
  // again unchanged right after an error box throws NeedsPerson.
  int panel(PanelCall& call) override;
  int item_dialog(ItemDialogCall& call) override;
  int pop_menu(const std::vector<int>& ids, const std::vector<std::string>& captions, int side) override;
  bool file_dialog(FileDialogCall& call) override;
  void status(int field, std::string_view text) override;
  void caption(std::string_view text) override;
  // Kept as its record.
  void draw(const DrawOp& call) override;
  // Logged as "WAIT text" (opened or changed) and "WAIT off".
  std::uint32_t wait_open(const WaitCall& call) override;
  void wait_text(std::uint32_t dialog, std::string_view text) override;
  void wait_close(std::uint32_t dialog) override;
  // No printer: the dialog answers as cancelled ("PRINT cancelled").
  bool start_print(const PrintJob& job) override;
  void print(const PrintOp& call) override;

  // What the headless port has shown, one line per message.
  std::vector<std::string> log;
  // The drawing and printing calls' records, in order.
  std::vector<DrawRecord> drawing;
  std::vector<PrintRecord> printing;
  std::string status_fields[6];
  std::string window_caption;
  // Echo messages to standard error (the command-line tools want this).
  bool echo = true;

 private:
  // The last panel or item dialog shown, and whether an error box came
  // straight after it.
  void shown(const std::string& title, std::string signature);
  std::string last_shown_;
  bool error_after_shown_ = false;
};

HeadlessUi& headless_ui();

}  // namespace vk
