// The program's port to the person at the screen.
//
// Every message box, question, panel, file dialog, status-bar text and
// drawing call of the application goes through one UiPort.  The headless
// port (the default) logs messages, answers questions with their default,
// cancels panels and file dialogs and records drawing calls; tests install
// a scripted port; the windowed program installs its own.
#pragma once

#include <memory>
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

// One drawing primitive or drawing-level call, recorded by name, numbers
// and, for a text on the page, the text ("text": args x, y, pen).
struct DrawCall {
  std::string op;
  std::vector<double> args;
  std::string text;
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
  // Pop-up menu of n captions: the chosen item 1..n, 0 for none.
  virtual int pop_menu(const std::vector<std::string>& captions, int side) = 0;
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
  int panel(PanelCall& call) override;
  int pop_menu(const std::vector<std::string>& captions, int side) override;
  bool file_dialog(FileDialogCall& call) override;
  void status(int field, std::string_view text) override;
  void caption(std::string_view text) override;
  void draw(const DrawCall& call) override;
  // Logged as "WAIT text" and "WAIT off".
  void please_wait(bool open, std::string_view text) override;

  // What the headless port has shown, one line per message.
  std::vector<std::string> log;
  std::vector<DrawCall> drawing;
  std::string status_fields[6];
  std::string window_caption;
  // Echo messages to standard error (the command-line tools want this).
  bool echo = true;
};

HeadlessUi& headless_ui();

}  // namespace vk
