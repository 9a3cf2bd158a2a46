#include "dialogs/panels.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"

namespace vk {
namespace {

// The row refused since the last panel was shown, 0 none.
int g_refused_row = 0;

bool is_code(std::string_view type, std::initializer_list<std::string_view> codes) {
  const std::string_view c = rtrim(type);
  return std::find(codes.begin(), codes.end(), c) != codes.end();
}

template <int W>
PanelCall row_call(PanelCall::Kind kind, const Ftext<W>* prompt, const Ftext<W>* value, int n, const Ftext<W>* type,
                   int width, std::string_view title) {
  PanelCall call;
  call.kind = kind;
  call.text_width = W;
  call.title = std::string(title);
  call.title_length = static_cast<int>(title.size());
  call.width = width;
  call.n = n;
  call.focus_row = std::exchange(g_refused_row, 0);
  for (int k = 0; k < n; ++k) {
    call.prompts.emplace_back(prompt[k].rtrim());
    call.types.emplace_back(type[k].rtrim());
    call.values.emplace_back(value[k].rtrim());
  }
  return call;
}

// The port's answer as the caller's row: 0..n, anything else n.
template <int W>
int answered(PanelCall& call, Ftext<W>* value) {
  int option = ui().panel(call);
  if (option < 0 || option > call.n) option = call.n;
  for (int k = 0; k < call.n && k < static_cast<int>(call.values.size()); ++k)
    value[k] = call.values[static_cast<std::size_t>(k)];
  return option;
}

template <int W>
int row_panel(PanelCall::Kind kind, Ftext<W>* prompt, Ftext<W>* value, int n, Ftext<W>* type, int width,
              std::string_view title, int title_length, PanelCall::Title rule, bool tilde, bool left,
              bool right = false, float top = 0.0f) {
  PanelCall call = row_call(kind, prompt, value, n, type, width, title);
  call.top = top;
  if (title_length >= 0) call.title_length = title_length;
  call.title_rule = rule;
  call.tilde = tilde;
  call.left = left;
  call.right = right;
  return answered(call, value);
}

template <int W>
int position_panel(PanelCall::Kind kind, Ftext<W>* label, Ftext<W>* value, int n, int left, Ftext<W>* type,
                   int width, std::string_view title, int title_length, int height, const int* x, const int* y,
                   const int* item_width) {
  PanelCall call = row_call(kind, label, value, n, type, width, title);
  call.title_length = title_length;
  call.left = left != 0;
  call.height = height;
  call.xs.assign(x, x + std::max(n, 0));
  call.ys.assign(y, y + std::max(n, 0));
  call.widths.assign(item_width, item_width + std::max(n, 0));
  return answered(call, value);
}

}  // namespace

int qvpgetinp(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title,
              int title_length) {
  return row_panel(PanelCall::Kind::row, prompt, value, n, type, width, title, title_length,
                   PanelCall::Title::length, true, false);
}

int qvpgetinpr(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title,
               int title_length, bool right, float top) {
  return row_panel(PanelCall::Kind::row_left, prompt, value, n, type, width, title, title_length,
                   PanelCall::Title::length, true, true, right, top);
}

int qvpgetinpw(Ftext<85>* prompt, Ftext<85>* value, int n, Ftext<85>* type, int width, std::string_view title,
               int title_length) {
  return row_panel(PanelCall::Kind::wide, prompt, value, n, type, width, title, title_length,
                   PanelCall::Title::length, true, false);
}

int bcpgetinp(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title,
              int title_length) {
  return row_panel(PanelCall::Kind::colours, prompt, value, n, type, width, title, title_length,
                   PanelCall::Title::length, true, false);
}

int cadgetinpm(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title) {
  return row_panel(PanelCall::Kind::option_menu, prompt, value, n, type, width, title, -1, PanelCall::Title::whole,
                   false, false);
}

int cadgetinpm(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, std::string_view title) {
  return cadgetinpm(prompt, value, n, type, 0, title);
}

int cadgetinpw(Ftext<85>* prompt, Ftext<85>* value, int n, Ftext<85>* type, int width, std::string_view title) {
  return row_panel(PanelCall::Kind::wide_menu, prompt, value, n, type, width, title, -1, PanelCall::Title::whole,
                   true, false);
}

void menprom(Ftext<45>& heading) { heading = "heading undefined"; }

int cadgetinp(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view) {
  Ftext<45> heading;
  menprom(heading);
  return row_panel(PanelCall::Kind::plain_menu, prompt, value, n, type, width, heading.rtrim(), -1,
                   PanelCall::Title::undefined, false, false);
}

int qvpgetpanel(Ftext<45>* label, Ftext<45>* value, int n, int left, Ftext<45>* type, int width,
                std::string_view title, int title_length, int height, const int* x, const int* y,
                const int* item_width) {
  return position_panel(PanelCall::Kind::position, label, value, n, left, type, width, title, title_length, height, x,
                        y, item_width);
}

int qvpgetpanelw(Ftext<85>* label, Ftext<85>* value, int n, int left, Ftext<85>* type, int width,
                 std::string_view title, int title_length, int height, const int* x, const int* y,
                 const int* item_width) {
  return position_panel(PanelCall::Kind::position_wide, label, value, n, left, type, width, title, title_length,
                        height, x, y, item_width);
}

void textcolours() {
  Ftext<45> prompt[28], value[28], type[28];
  int k = 0;
  for (int red = 0; red <= 2; ++red)
    for (int green = 0; green <= 2; ++green)
      for (int blue = 0; blue <= 2; ++blue) {
        prompt[k] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";
        type[k] = "18";
        value[k] = std::string{static_cast<char>('0' + red), static_cast<char>('0' + green),
                               static_cast<char>('0' + blue)};
        ++k;
      }
  prompt[27] = "OK";
  type[27] = "12";
  bcpgetinp(prompt, value, 28, type, 200, "Text colour options", 19);
}

int pop_menu(const std::vector<int>& ids, const std::vector<Ftext<70>>& captions, int side) {
  std::vector<std::string> c;
  for (const auto& t : captions) c.emplace_back(t.rtrim());
  std::vector<int> id(ids.begin(), ids.begin() + static_cast<long>(std::min(ids.size(), c.size())));
  c.resize(id.size());
  const int choice = ui().pop_menu(id, c, side);
  return std::find(id.begin(), id.end(), choice) != id.end() ? choice : 0;
}

int pop_menu(const std::vector<Ftext<70>>& captions, int side) {
  std::vector<int> ids;
  for (std::size_t k = 0; k < captions.size(); ++k) ids.push_back(static_cast<int>(k) + 1);
  return pop_menu(ids, captions, side);
}

void focus_refused_row(int row) {
  if (g_refused_row == 0 && row > 0) g_refused_row = row;
}

int row_panel_item_count(const std::vector<std::string>& types, int) {
  int count = static_cast<int>(types.size());
  for (const std::string& t : types) {
    // Rows of two items (an edit or button and its prompt), and the spacer
    // that makes none.
    namespace rt = row_type;
    if (is_code(t, {rt::field, rt::wide_value_button, rt::text_entry, rt::short_field, rt::field_right, rt::field_left,
                    rt::value_button, rt::narrow_field, rt::value_button_note, rt::wide_field,
                    rt::value_button_note_close, rt::indented_short_field}))
      ++count;
    if (is_code(t, {rt::spacer})) --count;
  }
  return count;
}

int position_panel_item_count(const std::vector<std::string>& labels, const std::vector<std::string>& types) {
  int count = 0;
  for (std::size_t k = 0; k < types.size(); ++k) {
    const bool unlabelled = k >= labels.size() || rtrim(labels[k]).empty();
    if (is_code(types[k], {"1", "13", "14"})) count += unlabelled ? 1 : 2;
    else if (is_code(types[k], {"3", "10", "11"})) count += 2;
    else if (is_code(types[k], {"2", "4", "5", "6", "7", "8", "9", "12", "15", "16", "17", "18", ""})) count += 1;
  }
  return count;
}

int run_panel(PanelCall& call, UiPort& port) {
  const int w = call.text_width > 45 ? 85 : 45;
  const std::size_t wz = static_cast<std::size_t>(w);
  const int n = std::max(0, std::min({call.n, static_cast<int>(call.prompts.size()),
                                      static_cast<int>(call.values.size()), static_cast<int>(call.types.size())}));
  const bool position = call.position();
  // The rows shown, in order, and the caller's row of each.
  std::vector<std::string> prompt, value, type;
  std::vector<int> xs, ys, widths, row;
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    std::string_view p = rtrim(call.prompts[k]);
    if (p.empty()) continue;
    if (p == "~" && (position ? !is_code(call.types[k], {"7"}) : call.tilde)) p = {};
    prompt.push_back(padded(p, wz));
    value.push_back(padded(call.values[k], wz));
    type.push_back(padded(call.types[k], wz));
    if (position) {
      xs.push_back(k < call.xs.size() ? call.xs[k] : 0);
      ys.push_back(k < call.ys.size() ? call.ys[k] : 0);
      widths.push_back(k < call.widths.size() ? call.widths[k] : 0);
    }
    row.push_back(i + 1);
  }
  const int shown = static_cast<int>(row.size());
  // The shown row of the caller's row to focus, 0 when it is not shown.
  const int focus = static_cast<int>(std::find(row.begin(), row.end(), call.focus_row) - row.begin()) + 1;
  const int focus_shown = call.focus_row > 0 && focus <= shown ? focus : 0;

  int result = 999;
  if (position) {
    const int count = position_panel_item_count(prompt, type);
    result = cad_panel(prompt, value, type, 2 * shown, count, w, call.width, call.height, xs, ys, widths, call.title,
                       call.title_length, call.left ? 1 : 0, port, focus_shown);
  } else {
    std::string title;
    switch (call.title_rule) {
      case PanelCall::Title::length: {
        // The caller's length of its title; 0 or less, no title.  The
        // caption stands in the window's title bar, not in a row, so the
        // rows' text width does not cut it (the report viewers' captions
        // are 46 characters in panels of 45-character rows).
        const std::string_view shown = std::string_view(call.title).substr(
            0, std::min<std::size_t>(call.title.size(), static_cast<std::size_t>(std::max(call.title_length, 0))));
        title = padded(shown, std::max(wz, shown.size()));
        break;
      }
      case PanelCall::Title::whole: title = padded(call.title, std::max(wz, call.title.size())); break;
      case PanelCall::Title::undefined: title = padded("heading undefined", wz); break;
    }
    const int count = row_panel_item_count(type, w);
    result = cad_getinp(title, prompt, value, type, 2 * shown, count, w, call.width,
                        call.right ? 2 : call.left ? 1 : 0, port, call.top, focus_shown);
  }

  for (int j = 0; j < shown; ++j)
    call.values[static_cast<std::size_t>(row[static_cast<std::size_t>(j)] - 1)] =
        std::string(rtrim(value[static_cast<std::size_t>(j)]));
  if (result == 999) return call.n;
  if (result == 0) return 0;
  return result >= 1 && result <= shown ? row[static_cast<std::size_t>(result - 1)] : call.n;
}

}  // namespace vk
