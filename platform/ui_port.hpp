// The program's port to the person at the screen.
//
// Every message box, question, panel, file dialog, status-bar text and
// drawing call of the application goes through one UiPort.  The headless
// port (the default) logs messages, answers questions with their default,
// cancels panels and file dialogs and records drawing calls; tests install
// a scripted port; the windowed program installs its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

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
  int width = 0;           // W, dialog units
  int height = 0;          // H of a position panel
  int n = 0;
  std::vector<std::string> prompts;
  std::vector<std::string> types;
  std::vector<std::string> values;  // in: as shown; out: as edited
  // Position panels: each item's left edge, top and width (dialog units).
  std::vector<int> xs, ys, widths;
  bool position() const { return kind == Kind::position || kind == Kind::position_wide; }
};

// One item of a dialog built item by item, as the toolkit's dialog items
// take them: an absent position is placed by the toolkit, an absent size
// is the kind's default.  Out: state and value_text as the dialog left
// them (unchanged when it was closed).
struct DialogItem {
  enum class Font { dialog, system, arial10 };
  int kind = 9;  // 1 OK, 8 group, 9 button, 11 radio, 12 check, 15 edit, 20 static, 21 frame
  int id = 0;    // 0: 1024 + position
  std::optional<int> x, y, width, height;
  std::string text, value_text;
  int state = 0;
  Font font = Font::dialog;
  bool coloured = false;  // the dialog brush behind it and text_colour on it
  std::uint32_t text_colour = 0;
};

struct ItemDialogCall {
  std::string title;
  float x = 0.0f;  // left edge, a portion of the main window's width
  int y = 0;       // top, dialog units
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
      : std::runtime_error("panel \"" + std::string(rtrimmed(title)) +
                           "\" needs an answer that only a person can give") {}
};

struct FileDialogCall {
  bool save = false;        // save-file dialog rather than open-file
  std::string pattern;      // e.g. "*.ves"
  std::string directory;    // starting directory
  std::string name;         // prefilled name (save) / chosen name (out)
};

// One drawing primitive or drawing-level call, recorded by name, numbers
// and, for a text on the page, the text ("text": args x, y, pen).
struct DrawCall {
  std::string op;
  std::vector<double> args;
  std::string text;
};

// One call of a text print job: "printtext" (text at x, y as fractions
// of the page, in a style), "ejectpage" or "endprinting".
struct PrintCall {
  std::string op;
  std::string text;
  double x = 0.0;
  double y = 0.0;
  int style = 0;
};

class UiPort {
 public:
  virtual ~UiPort() = default;

  // Messages and questions.
  virtual void error_box(std::string_view caption, std::string_view text) = 0;
  virtual void info_box(std::string_view caption, std::string_view text) = 0;
  virtual bool yes_no(std::string_view caption, std::string_view text, bool default_yes) = 0;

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

  // Status bar and main-window caption.
  virtual void status(int field, std::string_view text) = 0;
  virtual void caption(std::string_view text) = 0;

  // Drawing calls (recorded by the headless port, painted by a window).
  virtual void draw(const DrawCall& call) = 0;

  // The modeless please-wait message over a long loop: shown with its text,
  // closed when open is false.  It cancels nothing: the loop runs on.
  virtual void please_wait(bool open, std::string_view text) = 0;

  // Text printing: the printer and font dialogs of a portrait print job
  // (true when both were accepted), then the job's calls.
  virtual bool start_printing() = 0;
  virtual void print(const PrintCall& call) = 0;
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
  // Every panel closed (the caller's last row, values untouched), every
  // item dialog closed (2, items untouched).  A panel or item dialog shown
  // again unchanged right after an error box throws NeedsPerson.
  int panel(PanelCall& call) override;
  int item_dialog(ItemDialogCall& call) override;
  int pop_menu(const std::vector<int>& ids, const std::vector<std::string>& captions, int side) override;
  bool file_dialog(FileDialogCall& call) override;
  void status(int field, std::string_view text) override;
  void caption(std::string_view text) override;
  void draw(const DrawCall& call) override;
  // Logged as "WAIT text" and "WAIT off".
  void please_wait(bool open, std::string_view text) override;
  // No printer: the dialog answers as cancelled ("PRINT cancelled").
  bool start_printing() override;
  void print(const PrintCall& call) override;

  // What the headless port has shown, one line per message.
  std::vector<std::string> log;
  std::vector<DrawCall> drawing;
  std::vector<PrintCall> printing;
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
