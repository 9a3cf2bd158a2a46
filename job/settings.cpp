#include "job/settings.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/fortran.hpp"
#include "base/ftext.hpp"
#include "base/replace_file.hpp"
#include "base/sequential_record.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/files.hpp"
#include "job/session.hpp"
#include "platform/host.hpp"
#include "records/job.hpp"
#include "records/lstpos.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

constexpr int kLabelWidth = 22;
constexpr int kDefaultsLines = Lstpos::item_count + 1;

// Columns 1-22 of each line of a defaults file.
std::string defaults_label(int line) {
  const char* text = line == 1 ? "Veskaro outline      :"
                     : line == 2 ? "Screen Text          :"
                     : line == kDefaultsLines ? "Long Listing         :"
                                              : "";
  return padded(text, kLabelWidth);
}

void builtin_pens_from(int item) {
  for (int k = item; k <= Lstpos::item_count; ++k) lstpos.item_pen(k) = Lstpos::builtin_pen[k - 1];
}

std::string defaults_path(int set) { return kind_path(defaults_file_name(set), kind_settings); }

// A file set's question; true for Yes.
bool overwrite(std::string_view caption) { return jyesno("Overwrite current settings", "N", caption); }

}  // namespace

void plot(float x, float y, int pen) { draw_plot(x, y, pen); }
void newpen(int style) { set_newpen(style); }
void redrawall() {}

std::string_view defaults_file_name(int set) { return set == 0 ? "defaults.txt" : "defaulta.txt"; }

std::string defaults_text() {
  std::string text;
  for (int line = 1; line <= kDefaultsLines; ++line) {
    const int value = line <= Lstpos::item_count ? lstpos.item_pen(line) : vesint.long_listing;
    text += defaults_label(line) + fio::i(value, 2) + "\n";
  }
  return text;
}

bool savedefaults(int set) {
  const std::string path = defaults_path(set);
  const Replaced r = replace_file(path, defaults_text());
  if (!r.written)
    errormessage("Settings not saved", absolute_path(path) + " could not be written (" +
                                           (r.reason.empty() ? "no reason given" : r.reason) +
                                           (r.in_place ? ")." : ").  It is left as it was."));
  return r.written;
}

bool getdefaults(int set) {
  const std::string path = defaults_path(set);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    builtin_pens_from(1);
    return false;
  }
  std::string line;
  for (int k = 1; k <= kDefaultsLines; ++k) {
    std::optional<long long> v;
    if (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Columns 23-24; a line that stops short of them reads as blanks.
      const std::string field = line.size() > kLabelWidth ? line.substr(kLabelWidth, 2) : std::string();
      v = fio::read_i(field);
    }
    const bool pen = k <= Lstpos::item_count;
    if (!v || (pen && (*v < 0 || *v > 33))) {
      if (pen) builtin_pens_from(k);
      errormessage("Settings not read", absolute_path(path) + ": line " + std::to_string(k) +
                                            (in ? " cannot be read" : " is missing") +
                                            ".  The built-in settings are used from there on.");
      return false;
    }
    if (pen)
      lstpos.item_pen(k) = static_cast<int>(*v);
    else
      vesint.long_listing = static_cast<int>(*v);
  }
  return true;
}

int line_style_set(int set) { return set == 0 ? 0 : 2; }

void savesettings(int set) {
  if (!overwrite(set == 0 ? "Saving as normal settings" : "Saving as alternate settings")) return;
  savedefaults(set);
  storecolors(line_style_set(set));
}

void retrievesettings(int set) {
  if (!overwrite("")) return;
  getcolors(line_style_set(set));
  getdefaults(set);
  drawveskaro();
}

void backgroundcolours() {
  for (;;) {
    Ftext<45> prompt[7] = {"Main drawing area", "Pressures window", "", "Line colours window", "Dialog boxes",
                           "Dialog text colour", "OK"};
    Ftext<45> value[7];
    Ftext<45> type[7] = {row_type::centred_button_spaced, row_type::centred_button_spaced,
                         row_type::full_width_button,     row_type::centred_button_spaced,
                         row_type::centred_button_spaced, row_type::centred_button_spaced,
                         row_type::small_button};
    switch (qvpgetinp(prompt, value, 7, type, 200, "Window colours")) {
      case 1: newback1(); break;
      case 2: newback2(); break;
      case 4: newback4(); break;
      case 5: newback5(); break;
      case 6: newback6(); break;
      default: return;
    }
  }
}

const std::array<const char*, 11>& drawing_item_names() {
  static const std::array<const char*, 11> names = {
      "Veskaro outline",   "Drawing text",        "Drawing text (if toggled off)", "Node positions",
      "Moment profile",    "Shear profile",       "Moment/Shear ratios",           "Axial force profile",
      "Highlight",         "Test loads",          "Horizontal pressure profiles"};
  return names;
}

void drawingstyles() {
  display_pen_options();
  for (;;) {
    Ftext<45> prompt[12], value[12], type[12];
    for (int k = 1; k <= 11; ++k) {
      prompt[k - 1] = drawing_item_names()[static_cast<std::size_t>(k - 1)];
      value[k - 1] = "Line Style " + fio::i(lstpos.item_pen(k), 2);
      type[k - 1] = row_type::wide_value_button;
    }
    prompt[11] = "OK";
    type[11] = row_type::small_button;
    const int row = qvpgetinp(prompt, value, 12, type, 200, "Diagram colours & styles");
    if (row < 1 || row > 11) break;
    setcol(lstpos.item_pen(row), drawing_item_names()[static_cast<std::size_t>(row - 1)]);
  }
  destroy_pen_options();
}

void setcol(int& style, std::string_view caption) {
  constexpr int n = 36;
  Ftext<45> prompt[n], value[n], type[n];
  for (int k = 1; k <= 34; ++k) {
    prompt[k - 1] = fio::i(k - 1, 3);
    if (k - 1 == style) value[k - 1] = "1";
    // A new column of choices begins at rows 12 and 24.
    type[k - 1] = k == 12 || k == 24 ? row_type::radio_column_next : row_type::radio_column_first;
  }
  prompt[34] = "OK";
  type[34] = row_type::small_button;
  prompt[35] = "Select a line style";
  type[35] = row_type::top_note;
  qvpgetinp(prompt, value, n, type, 200, caption);
  for (int k = 1; k <= 34; ++k)
    if (value[k - 1].trimmed() == "1") style = k - 1;
}

int allpensblack() {
  static int memory = 2;  // Colour preselected the first time
  Ftext<45> prompt[3] = {"Black only", "Colour", "OK"};
  Ftext<45> value[3] = {memory == 1 ? "1" : "", memory == 1 ? "" : "1", ""};
  Ftext<45> type[3] = {row_type::wide_radio, row_type::wide_radio, row_type::small_button};
  qvpgetinp(prompt, value, 3, type, 200, "Select print colour");
  memory = value[0].trimmed() == "1" ? 1 : 2;
  return memory == 1 ? 1 : 0;
}

bool readbmt(std::string_view name, int& count, std::vector<DrawingHeader>& headers) {
  count = 0;
  headers.clear();
  Ftext<12> bare(name);
  const std::string path = kind_path("metafile\\" + std::string(bare.view()), kind_program);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errormessage("Could not find file", std::string(bare.rtrim()));
    return false;
  }
  const ByteSource source = [&in](char* to, std::size_t n) {
    in.read(to, static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
  };
  // No record of these files comes near this size.
  constexpr std::size_t most = 1 << 16;
  std::string bytes;
  if (read_sequential_record(source, most, bytes) != RecordRead::ok || bytes.size() < 4) return false;
  std::int32_t n = 0;
  std::memcpy(&n, bytes.data(), 4);
  count = n;
  for (int k = 1; k <= n; ++k) {
    if (read_sequential_record(source, most, bytes) != RecordRead::ok || bytes.size() < sizeof(DrawingHeader))
      return false;
    DrawingHeader h;
    std::memcpy(h.data(), bytes.data(), sizeof h);
    headers.push_back(h);
  }
  const auto page_x = [](std::int16_t v) { return (static_cast<float>(v) * 0.001f - 0.7f) * 1.145f; };
  const auto page_y = [](std::int16_t v) { return (static_cast<float>(v) * 0.001f - 0.6f) * 1.12f; };
  for (;;) {
    const RecordRead r = read_sequential_record(source, most, bytes);
    if (r == RecordRead::end) return true;
    if (r == RecordRead::broken || bytes.size() < 10) return false;
    std::int16_t s[5];
    std::memcpy(s, bytes.data(), sizeof s);
    qvgpen(s[4]);
    plot(page_x(s[0]), page_y(s[1]), 3);
    plot(page_x(s[2]), page_y(s[3]), 2);
  }
}

}  // namespace vk
