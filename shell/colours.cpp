#include "shell/colours.hpp"

#include <sstream>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/replace_file.hpp"
#include "platform/ui_port.hpp"
#include "shell/drawing.hpp"
#include "shell/hooks.hpp"
#include "shell/messages.hpp"
#include "shell/template_module.hpp"

namespace vk {
namespace {

constexpr int kSettingsKind = 3;

// A colour from its components, as the toolkit makes it on a display
// without a palette.
constexpr std::int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

constexpr std::int32_t red = rgb(220, 0, 0), green = rgb(0, 140, 0), blue = rgb(0, 0, 255),
                       magenta = rgb(170, 0, 170), orange = rgb(230, 120, 0), teal = rgb(0, 130, 130);

// The shipped file's values, line for line (data/vesprint.def).
constexpr std::array<LineStyle, 34> kShipped{{
    {0, 0, 1},       {0, 0, 2},       {rgb(0, 0, 128), 0, 1}, {red, 0, 2},     {green, 0, 2},   {blue, 0, 2},
    {magenta, 0, 2}, {orange, 0, 2},  {teal, 0, 2},           {rgb(128, 128, 128), 0, 1},
    {red, 1, 1},     {green, 1, 1},   {blue, 1, 1},           {magenta, 1, 1}, {orange, 1, 1},  {teal, 1, 1},
    {0, 1, 1},       {red, 2, 1},     {green, 2, 1},          {blue, 2, 1},    {0, 2, 1},       {red, 3, 1},
    {green, 3, 1},   {blue, 3, 1},    {0, 3, 1},              {red, 4, 1},     {green, 4, 1},   {blue, 4, 1},
    {0, 4, 1},       {red, 0, 3},     {blue, 0, 3},           {green, 0, 3},   {0, 0, 3},       {0, 0, 5},
}};

// The colours of lines 35 and 36 when a file lacks them.
constexpr std::array<std::int32_t, 6> kDefaultColours{rgb(100, 100, 100), rgb(200, 200, 200), rgb(0, 0, 50),
                                                      rgb(200, 200, 200), rgb(200, 200, 200), rgb(0, 0, 0)};

void set_style(int i, const LineStyle& s) {
  const std::size_t k = static_cast<std::size_t>(i);
  template_module.pen_colour[k] = static_cast<std::uint32_t>(s.colour);
  template_module.pen_type[k] = s.type;
  template_module.pen_thickness[k] = s.thickness;
}

std::string settings_path(int set) {
  return shell_hook(shell_hooks().kind_path, "kind_path")(settings_file_name(set), kSettingsKind);
}

void make_brushes() {
  for (int k = 1; k <= 5; ++k) template_module.background_brush(k) = ui().solid_brush(template_module.background_colour(k));
}

// A box on the main window for a colour sample (edges as portions).
std::uint32_t sample_box(float x, float right, float bottom, int brush) {
  return ui().box_open(BoxCall{x, 0.0f, right, bottom, template_module.background_brush(brush)});
}

// The chooser's answer, false when it was cancelled (the colour stays).
bool choose(const char* title, std::uint32_t& colour) {
  const std::int64_t c = ui().choose_colour(title, false);
  if (c < 0) return false;
  colour = static_cast<std::uint32_t>(c);
  return true;
}

void background(int k, const char* title) {
  if (choose(title, template_module.background_colour(k)))
    template_module.background_brush(k) = ui().solid_brush(template_module.background_colour(k));
}

void box_closed(std::uint32_t box) {
  ui().box_close(box);
  if (template_module.sample_box == box) template_module.sample_box = 0;
}

}  // namespace

const std::array<LineStyle, 34>& shipped_line_styles() { return kShipped; }

std::string_view settings_file_name(int set) { return set == 0 || set == 1 ? "vesprint.def" : "qveprina.def"; }

void getcolors(int set) {
  const std::string path = settings_path(set);
  std::string text;
  const bool opened = read_whole_file(path, text);
  fio::ListReader in{std::string_view(text)};
  int styles = 0;
  for (; opened && styles < 34; ++styles) {
    int c = 0, t = 0, w = 0;
    if (!in.read_ints({&c, &t, &w})) break;
    set_style(styles, LineStyle{c, t, w});
  }
  for (int i = styles; i < 34; ++i) set_style(i, kShipped[static_cast<std::size_t>(i)]);

  std::array<int, 6> colours{};
  const bool read = opened && styles == 34 &&
                    in.read_ints({&colours[0], &colours[1], &colours[2], &colours[3], &colours[4]}) &&
                    in.read_ints({&colours[5]});
  if (!read) std::copy(kDefaultColours.begin(), kDefaultColours.end(), colours.begin());
  for (int k = 1; k <= 5; ++k) template_module.background_colour(k) = static_cast<std::uint32_t>(colours[k - 1]);
  template_module.dialog_text_colour = static_cast<std::uint32_t>(colours[5]);
  make_brushes();
  // Also at start-up, where the main window does not exist yet (the port
  // then does nothing).
  ui().main_background(template_module.background_brush(1));

  if (styles < 34)
    errormessage("Line styles",
                 path + (opened ? ": only " + std::to_string(styles) + " of the 34 line styles could be read"
                                : ": the settings file could not be read") +
                     ".  The shipped line styles are used for the others.");
}

void storecolors(int set) {
  const std::string path = settings_path(set);
  std::ostringstream out;
  for (std::size_t i = 0; i < 34; ++i)
    out << static_cast<std::int32_t>(template_module.pen_colour[i]) << ' ' << template_module.pen_type[i] << ' '
        << template_module.pen_thickness[i] << '\n';
  for (int k = 1; k <= 5; ++k) out << static_cast<std::int32_t>(template_module.background_colour(k)) << (k < 5 ? ' ' : '\n');
  out << static_cast<std::int32_t>(template_module.dialog_text_colour) << '\n';
  const Replaced r = replace_file(path, out.str());
  if (!r.written)
    errormessage("Settings not saved", path + ": " + r.reason + (r.in_place ? "." : ".  The file is left as it was."));
}

void displaycolr() {
  blackbrush();
  writetext("Current line styles", 19, 1.1f, 8.45f, 8.5f);
  for (int k = 0; k <= 16; ++k) {
    const float y = 7.5f - 0.45f * static_cast<float>(k);
    const float top = y + 0.2f, mid = y + 0.1f;
    const float left_x[4] = {1.3f, 2.3f, 2.3f, 1.3f}, right_x[4] = {7.0f, 8.0f, 8.0f, 7.0f};
    const float ys[4] = {y, y, top, top};
    newbrush(k);
    cfillrect(4, left_x, ys);
    newbrush(k + 17);
    cfillrect(4, right_x, ys);
    set_newpen(k);
    draw_plot(1.8f, mid, 3);
    draw_plot(4.0f, mid, 2);
    set_newpen(k + 17);
    draw_plot(7.3f, mid, 3);
    draw_plot(9.5f, mid, 2);
    blackbrush();
    writetext(fio::i(k, 2), 2, 0.2f, top, 8.5f);
    writetext(fio::i(k + 17, 2), 2, 5.9f, top, 8.5f);
  }
}

void display_pen_options() {
  destroy_pen_options();
  template_module.sample_box = sample_box(0.75f, 1.0f, template_module.sample_scale, 4);
  start_box_drawing(template_module.sample_box);
  displaycolr();
  enddrawing();
}

void destroy_pen_options() {
  if (template_module.sample_box != 0) box_closed(template_module.sample_box);
}

void newback1() {
  if (!choose("Main background colour", template_module.background_colour(1))) return;
  template_module.background_brush(1) = ui().solid_brush(template_module.background_colour(1));
  ui().main_background(template_module.background_brush(1));
  shell_hook(shell_hooks().redraw_main_screen, "redraw_main_screen")();
}

void newback2() {
  const std::uint32_t box = template_module.sample_box = sample_box(0.6f, 1.0f, 0.6f, 2);
  background(2, "Analysis window colour");
  box_closed(box);
}

void newback3() { background(3, "Lower message box colour"); }

void newback4() {
  const std::uint32_t box = template_module.sample_box = sample_box(0.75f, 1.0f, 0.6f, 4);
  start_box_drawing(box);
  displaycolr();
  enddrawing();
  background(4, "Pallette box background");
  box_closed(box);
}

void newback5() {
  const std::uint32_t box = template_module.sample_box = sample_box(0.6f, 1.0f, 0.6f, 5);
  background(5, "Dialog box colour");
  box_closed(box);
}

void newback6() {
  const std::uint32_t box = template_module.sample_box = sample_box(0.6f, 1.0f, 0.6f, 5);
  start_box_drawing(box);
  // A text in the dialog text colour at the portion (0.1, 0.5).
  ui().draw(draw_op::ColouredText{0.1, 0.5, template_module.dialog_text_colour, "A sample of text"});
  enddrawing();
  choose("Dialog box text colour", template_module.dialog_text_colour);
  box_closed(box);
}

void cfillrect(int n, const float* x, const float* y) {
  draw_op::SampleFill c;
  for (int i = 0; i < n; ++i) c.points.push_back({x[i], y[i]});
  ui().draw(c);
}

void writetext(std::string_view text, int n, float x, float y, float s) {
  if (n < 0) return;
  ui().draw(draw_op::SampleText{x, y, s, std::string(text.substr(0, std::min<std::size_t>(n, text.size())))});
}

void writetextf(std::string_view text, int n, float x, float y, float s) {
  if (n < 0) return;
  ui().draw(draw_op::SampleTextInFont{x, y, s, std::string(text.substr(0, std::min<std::size_t>(n, text.size())))});
}

}  // namespace vk
