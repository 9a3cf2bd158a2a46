#include "shell/services.hpp"

#include "base/text.hpp"
#include "platform/host.hpp"
#include "platform/ui_port.hpp"

namespace vk {
namespace {
std::string g_analysis_type = "Ultimate";

void draw0(const char* op, std::vector<double> args = {}) { ui().draw(DrawCall{op, std::move(args), {}}); }

void text_at(std::string_view text, float x, float y, int pen) {
  ui().draw(DrawCall{"text", {x, y, static_cast<double>(pen)}, std::string(text)});
}
}  // namespace

float text_line_y(int line) { return 8.5f - 0.3f * static_cast<float>(line); }

void placetext(std::string_view text, float x, int line) { text_at(text, x, text_line_y(line), text_pen); }

void placetexty(std::string_view text, float x, float y) { text_at(text, x, y, text_pen); }

void placetextyh(std::string_view text, float x, float y) { text_at(text, x, y, highlight_pen); }

void twotext(std::string_view label, std::string_view value, float x, int line) {
  twotexth(label, value, x, line, text_pen);
}

void twotexth(std::string_view label, std::string_view value, float x, int line, int pen) {
  text_at(std::string(label) + std::string(value), x, text_line_y(line), pen);
}

void errormessage(std::string_view caption, std::string_view text) { ui().error_box(caption, text); }

void infomessage(std::string_view caption, std::string_view text) { ui().info_box(caption, text); }

namespace {
std::vector<std::string>& faults() {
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

void begin_command() { faults().clear(); }

bool jyesno(std::string_view text, std::string_view default_answer, std::string_view caption) {
  const bool yes = !default_answer.empty() && (default_answer[0] == 'Y' || default_answer[0] == 'y');
  return ui().yes_no(caption, text, yes);
}

void waitmessageon() { ui().please_wait(true, "Please wait - bousinessque data is being updated"); }

void waitmessageoff() { ui().please_wait(false, ""); }

void waitmessagetext(std::string_view text) { ui().please_wait(true, text); }

void updatewaitmessagetext(std::string_view text) { ui().please_wait(true, text); }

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

namespace {
void file_dialog(bool save, Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory) {
  FileDialogCall call;
  call.save = save;
  call.pattern = std::string(pattern);
  call.directory = trimmed(directory);
  call.name = trimmed(name.view());
  ok = 0;
  if (ui().file_dialog(call)) {
    name = call.name;
    ok = 1;
  }
}
}  // namespace

void get_input_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory) {
  file_dialog(false, name, pattern, ok, directory);
}

void get_output_file(Ftext<255>& name, std::string_view pattern, int& ok, std::string_view directory) {
  file_dialog(true, name, pattern, ok, directory);
}

void set_zelk_status(std::string_view units, std::string_view file_base, std::string_view title,
                     std::string_view version) {
  ui().status(3, units.substr(0, 5));
  ui().status(4, title);
  ui().status(5, g_analysis_type);
  ui().caption("VESKARO Version " + std::string(version.substr(0, 5)) + " : " + std::string(file_base));
}

void set_solution_status(const char* text, int n) {
  if (n >= 0) ui().status(4, std::string_view(text, static_cast<std::size_t>(n)));
  ui().status(5, g_analysis_type.substr(0, 8));
}

void set_analysis_type_text(std::string_view text) { g_analysis_type = std::string(text); }

void startdrawing() { draw0("startdrawing"); }
void enddrawing() { draw0("enddrawing"); }
void drawcrown(float size) { draw0("drawcrown", {size}); }
void drawushape(float size) { draw0("drawushape", {size}); }
void drawbox(float size) { draw0("drawbox", {size}); }
void drawlincr(float size) { draw0("drawlincr", {size}); }
void drawdata(int listing) { draw0("drawdata", {static_cast<double>(listing)}); }
void draw_plot(float x, float y, int pen_code) { draw0("draw_plot", {x, y, static_cast<double>(pen_code)}); }
void set_newpen(int style) { draw0("set_newpen", {static_cast<double>(style)}); }
void qvgpen(int pen_index) { draw0("qvgpen", {static_cast<double>(pen_index)}); }

void startprinting(int& ok) { ok = ui().start_printing() ? 1 : 0; }

void printtext(std::string_view text, int n, float x, float y, int style) {
  std::string_view t = text.substr(0, n < 0 ? 0 : static_cast<std::size_t>(n));
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  ui().print(PrintCall{"printtext", std::string(t), x, y, style});
}

void ejectpage() { ui().print(PrintCall{"ejectpage", {}, 0.0, 0.0, 0}); }

void endprinting() { ui().print(PrintCall{"endprinting", {}, 0.0, 0.0, 0}); }

void storecolors(int set) { draw0("storecolors", {static_cast<double>(set)}); }
void getcolors(int set) { draw0("getcolors", {static_cast<double>(set)}); }
void newback1() { draw0("newback1"); }
void newback2() { draw0("newback2"); }
void newback4() { draw0("newback4"); }
void newback5() { draw0("newback5"); }
void newback6() { draw0("newback6"); }
void display_pen_options() { draw0("display_pen_options"); }
void destroy_pen_options() { draw0("destroy_pen_options"); }

}  // namespace vk
