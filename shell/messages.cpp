#include "shell/messages.hpp"

#include <filesystem>
#include <system_error>

#include "base/text.hpp"
#include "platform/host.hpp"
#include "platform/ui_port.hpp"
#include "shell/analysis_type.hpp"
#include "shell/template_module.hpp"

namespace vk {

void errormessage(std::string_view caption, std::string_view text) { ui().error_box(caption, text); }

void infomessage(std::string_view caption, std::string_view text) { ui().info_box(caption, text); }

namespace {
std::vector<std::string>& faults() {
  static std::vector<std::string> shown;
  return shown;
}
std::vector<std::string>& notices() {
  static std::vector<std::string> shown;
  return shown;
}
}  // namespace

void faultmessage(std::string_view caption, std::string_view text) {
  std::string fault = std::string(caption) + ": " + std::string(text);
  for (const std::string& f : faults())
    if (f == fault) return;
  faults().push_back(std::move(fault));
  errormessage(caption, text);
}

const std::vector<std::string>& command_faults() { return faults(); }

void noticemessage(std::string_view caption, std::string_view text) {
  std::string notice = std::string(caption) + ": " + std::string(text);
  for (const std::string& n : notices())
    if (n == notice) return;
  notices().push_back(std::move(notice));
  infomessage(caption, text);
}

void forget_notices() { notices().clear(); }

void begin_command() { faults().clear(); }

namespace {
bool yes_first(std::string_view default_answer) {
  return !default_answer.empty() && (default_answer[0] == 'Y' || default_answer[0] == 'y');
}

// -1 Yes, 1 No, 0 Cancel (or the box closed).
int three_way(std::string_view text) {
  switch (ui().message("Veskaro WARNING", text, kBoxYesNoCancel)) {
    case kAnswerYes: return -1;
    case kAnswerNo: return 1;
    default: return 0;
  }
}
}  // namespace

bool jyesno(std::string_view text, std::string_view default_answer, std::string_view caption) {
  return ui().yes_no(caption, text, yes_first(default_answer));
}

bool gyesno(int number, std::string_view default_answer) {
  return ui().yes_no("", std::to_string(number), yes_first(default_answer));
}

void questionover(int& answer) { answer = three_way("Overwrite existing model?"); }

void questionsave(int& answer) { answer = three_way("Save changes to model?"); }

void set_zelk_status(std::string_view units, std::string_view file_base, std::string_view title,
                     std::string_view version) {
  ui().status(3, padded(units, 5));
  ui().status(4, title);
  ui().status(5, getanflag());
  ui().caption("VESKARO Version " + padded(version, 5) + " : " + std::string(file_base));
}

void set_solution_status(const char* text, int n) {
  if (n >= 0) ui().status(4, std::string_view(text, static_cast<std::size_t>(n)));
  ui().status(5, getanflag());
}

void set_analysis_status() { ui().status(5, getanflag()); }

void scrollmessage(std::string_view title, std::string_view file) {
  const std::string path = host_path(file);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    infomessage("Could not find file", file);
    return;
  }
  destroyscroll();
  template_module.viewer_window =
      ui().text_window(TextWindowCall{std::string(title), path, 0.1f, 0.2f, 0.8f, 0.6f,
                                      template_module.background_brush(2), true});
}

void destroyscroll() {
  if (template_module.viewer_window == 0) return;
  ui().close_window(template_module.viewer_window);
  template_module.viewer_window = 0;
}

void displayhelpfile(std::string_view file, std::string_view title, std::uint32_t& window) {
  window = ui().text_window(TextWindowCall{std::string(title), host_path(file), 0.2f, 0.2f, 0.6f, 0.6f, 0, true});
}

void destroy_window(std::uint32_t window) {
  if (window != 0) ui().close_window(window);
}

void openmessageunit(std::string_view title) {
  closemessageunit();
  template_module.message_unit_window = ui().text_window(
      TextWindowCall{std::string(title), {}, 0.1f, 0.2f, 0.8f, 0.6f, template_module.background_brush(2), false});
}

void closemessageunit() {
  if (template_module.message_unit_window != 0) ui().close_window(template_module.message_unit_window);
  template_module.message_unit_window = 0;
}

std::string unstorable_path(std::string_view path, std::size_t field) {
  for (std::size_t k = 0; k < path.size(); ++k) {
    const auto c = static_cast<unsigned char>(path[k]);
    if (c >= 0x20 && c != 0x7f) continue;
    const std::string what = c == '\n' ? "a line break" : c == '\r' ? "a carriage return" : "a control character";
    return "the name holds " + what + " (character " + std::to_string(k + 1) +
           "), which a file name kept by this program cannot hold";
  }
  if (path.size() > field)
    return "the path is " + std::to_string(path.size()) + " characters long; a path kept by this program holds at most " +
           std::to_string(field) + " characters";
  return {};
}

std::string shown_name(std::string_view name) {
  std::string t;
  for (char c : name) {
    if (c == '\n') t += "\\n";
    else if (c == '\r') t += "\\r";
    else if (static_cast<unsigned char>(c) < 0x20) t += '?';
    else t += c;
  }
  return t;
}

namespace {
void file_dialog(bool save, std::string& name, std::string_view pattern, int& ok, std::string_view directory,
                 std::size_t field) {
  FileDialogCall call;
  call.save = save;
  call.pattern = std::string(pattern);
  call.directory = trimmed(directory);
  call.name = trimmed(name);
  ok = 0;
  if (!ui().file_dialog(call)) return;
  if (field == 0) {
    name = call.name;
    ok = 1;
    return;
  }
  if (const std::string why = unstorable_path(call.name, field); !why.empty()) {
    errormessage("File name not taken", shown_name(call.name) + ": " + why + ".  Nothing was " +
                                            (save ? "saved" : "opened") + ".");
    return;
  }
  name = call.name;
  ok = 1;
}

void file_dialog(bool save, std::string& name, std::string_view pattern, int& ok, std::string_view directory) {
  // The caller keeps the name where it will, and checks it there.
  file_dialog(save, name, pattern, ok, directory, 0);
}

void file_dialog(bool save, Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory) {
  std::string chosen(name.view());
  file_dialog(save, chosen, pattern, ok, directory, 255);
  if (ok == 1) name = chosen;
}
}  // namespace

void get_input_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory) {
  file_dialog(false, name, pattern, ok, directory);
}

void get_input_file(std::string& name, std::string_view pattern, int& ok, std::string_view directory) {
  file_dialog(false, name, pattern, ok, directory);
}

void get_output_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory) {
  file_dialog(true, name, pattern, ok, directory);
}

bool copyfile(std::string_view from, std::string_view to) {
  const std::string f = host_path(from), t = host_path(to);
  std::string why;
  if (copy_file_checked(f, t, &why)) return true;
  errormessage("File copy failed", "Could not copy " + trimmed(from) + " to " + trimmed(to) + ": " + why);
  return false;
}

bool spawned(const std::vector<std::string>& argv) {
  std::string why;
  if (spawn_detached(argv, &why)) return true;
  errormessage("Program start failed", "Could not start " + (argv.empty() ? std::string() : argv[0]) + ": " + why);
  return false;
}

void getcurrentdirectory(Ftext<255>& directory) {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  // A directory longer than the field is a call that failed.
  if (!ec && here.string().size() <= 255) directory = here.string();
}

void clipboard_diagram(std::string_view file, int& ok) { ok = ui().save_main_picture(host_path(file)) ? 1 : 0; }

void display_bitmap() {}

}  // namespace vk
