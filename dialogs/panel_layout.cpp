#include "dialogs/panel_layout.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "shell/template_module.hpp"

namespace vk {
namespace {

constexpr int kOk = 1, kGroup = 8, kButton = 9, kRadio = 11, kCheck = 12, kEdit = 15, kStatic = 20, kFrame = 21;

using Codes = std::initializer_list<std::string_view>;

bool one_of(std::string_view code, Codes codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Set when the value is exactly "1".
bool ticked(std::string_view value) { return rtrim(value) == "1"; }

// A free-format integer at the start of a text, if it holds one.
std::optional<int> leading_integer(std::string_view text) {
  int v = 0;
  if (!fio::ListReader(text).read_ints({&v})) return std::nullopt;
  return v;
}

int default_width(int width, int charw) { return width > 0 ? width : (charw > 45 ? 300 : 200); }

// The passes that are alike: each row of the pass's types makes its items
// one under the other, at a place and width of its type, and moves down by
// its type's step.
enum class Makes {
  note,          // the prompt, in the value's colour
  arial_note,    // the prompt in ARIAL 10, in the value's colour
  check_box,     // a check box of the prompt, ticked by the value
  radio,         // a radio button of the prompt, set by the value
  group_box,     // a group box captioned by the prompt
  line,          // a frame one unit high
  value_button,  // a button captioned by the value, its prompt beside it
  short_field,   // an edit of the value, its prompt beside it
  button,        // a push button of the prompt (the default one when it is OK)
  foot_button,   // a push button of the prompt, never the default
};

struct RowMake {
  std::string_view type;
  Makes makes = Makes::note;
  bool from_middle = false;  // x counts from the middle of the panel
  int x = 5;
  int width = 0;  // 0 or less: the panel's width less its size
  int note_x = 0, note_width = 0;  // the prompt beside a value button or short field
  int before = 0;       // down before the row
  int step = 0;         // down to the next row
  int space_after = 0;  // once after the pass, when a row of this type was placed
};

struct AlikePass {
  std::array<RowMake, 4> rows;
  int types = 1;          // rows used
  int space_before = 0;   // once before the first row placed
  int space_after = 0;    // once after the pass, when it placed a row
};

namespace rt = row_type;

constexpr AlikePass kValueButtonsWithNotes = {
    .rows = {{{.type = rt::value_button_note, .makes = Makes::value_button, .width = 34, .note_x = 42,
               .note_width = 160, .step = 12, .space_after = 6},
              {.type = rt::value_button_note_close, .makes = Makes::value_button, .width = 34, .note_x = 42,
               .note_width = 160, .step = 12, .space_after = 2}}},
    .types = 2};
constexpr AlikePass kGroupOfRadios = {
    .rows = {{{.type = rt::group, .makes = Makes::group_box, .x = 25, .width = 100, .step = 10},
              {.type = rt::group_radio, .makes = Makes::radio, .x = 27, .width = 100, .step = 10}}},
    .types = 2,
    .space_after = 6};
constexpr AlikePass kCheckBoxesFirst = {
    .rows = {{{.type = rt::check_box_first, .makes = Makes::check_box, .width = 160, .step = 12}}}, .space_after = 3};
constexpr AlikePass kLine = {.rows = {{{.type = rt::line, .makes = Makes::line, .width = -10, .step = 6}}}};
constexpr AlikePass kValueButtons = {
    .rows = {{{.type = rt::wide_value_button, .makes = Makes::value_button, .width = 44, .note_x = 52,
               .note_width = 160, .step = 15},
              {.type = rt::value_button, .makes = Makes::value_button, .width = 34, .note_x = 42, .note_width = 160,
               .step = 12}}},
    .types = 2};
constexpr AlikePass kCheckBoxes = {
    .rows = {{{.type = rt::check_box, .makes = Makes::check_box, .width = 160, .step = 12}}}, .space_after = 3};
constexpr AlikePass kNotesAndShortFields = {
    .rows = {{{.type = rt::note, .makes = Makes::note, .width = -10, .step = 10},
              {.type = rt::small_note, .makes = Makes::note, .width = -10, .step = 7},
              {.type = rt::middle_note, .makes = Makes::note, .from_middle = true, .x = -10, .width = -10, .step = 10},
              {.type = rt::indented_short_field, .makes = Makes::short_field, .x = 35, .width = 50, .note_x = 90,
               .note_width = 140, .before = 5, .step = 10}}},
    .types = 4};
constexpr AlikePass kArialNotes = {
    .rows = {{{.type = rt::arial_note, .makes = Makes::arial_note, .width = -10, .step = 10}}}, .space_after = 3};
constexpr AlikePass kFullWidthButtons = {
    .rows = {{{.type = rt::full_width_button, .makes = Makes::button, .width = -10, .step = 13}}}};
constexpr AlikePass kSmallButtons = {
    .rows = {{{.type = rt::small_button, .makes = Makes::button, .from_middle = true, .x = -20, .width = 40,
               .step = 13}}}};
constexpr AlikePass kFootButtons = {
    .rows = {{{.type = rt::foot_button, .makes = Makes::foot_button, .width = -10, .step = 13}}}, .space_before = 6};

// Builds the item list; `row` is the row (panel item) the next items
// belong to.
class Builder {
 public:
  explicit Builder(PanelLayout& out) : out_(out) {}
  int row = 0;

  DialogItem& add(int kind, int x, int y, int width, std::string_view text) {
    DialogItem it;
    it.kind = kind;
    it.x = x;
    it.y = y;
    it.width = width;
    it.text = std::string(rtrim(text));
    out_.items.push_back(it);
    out_.owner.push_back(row);
    DialogItem& made = out_.items.back();
    made.id = kind == kOk ? 1 : 1024 + static_cast<int>(out_.items.size());
    return made;
  }
  // Statics, boxes, radio buttons and group boxes stand on the dialog brush
  // in a text colour.
  DialogItem& text_item(int kind, int x, int y, int width, std::string_view text, std::uint32_t colour) {
    DialogItem& it = add(kind, x, y, width, text);
    it.coloured = true;
    it.text_colour = colour;
    return it;
  }
  DialogItem& choice(int kind, int x, int y, int width, std::string_view text, std::string_view value) {
    DialogItem& it = text_item(kind, x, y, width, text, template_module.dialog_text_colour);
    it.state = ticked(value) ? 1 : 0;
    return it;
  }
  DialogItem& edit(int x, int y, int width, std::string_view value) {
    DialogItem& it = add(kEdit, x, y, width, "");
    it.value_text = std::string(rtrim(value));
    it.font = DialogItem::Font::system;
    return it;
  }
  int count() const { return static_cast<int>(out_.items.size()); }

 private:
  PanelLayout& out_;
};

// The answers copied back into the values, each from the first item its
// row made: the edit's text for the codes of `edits`, the second item's
// (the edit under its label) for code 10, "1" or "0" for the codes of
// `states`; every other value is left as it was.
void copy_back(const PanelLayout& lay, const std::vector<DialogItem>& answered, std::span<const std::string> type,
               std::span<std::string> value, int rows, int charw, std::initializer_list<std::string_view> edits,
               std::initializer_list<std::string_view> states) {
  std::vector<std::size_t> first(static_cast<std::size_t>(rows) + 1, 0);
  for (std::size_t k = lay.owner.size(); k-- > 0;) {
    const int r = lay.owner[k];
    if (r >= 1 && r <= rows) first[static_cast<std::size_t>(r)] = k + 1;
  }
  const std::size_t width = static_cast<std::size_t>(charw);
  for (int r = 1; r <= rows; ++r) {
    const std::size_t k = first[static_cast<std::size_t>(r)];
    if (k == 0) continue;
    const std::string_view c = rtrim(type[static_cast<std::size_t>(r - 1)]);
    std::string& v = value[static_cast<std::size_t>(r - 1)];
    if (one_of(c, edits)) v = padded(answered[k - 1].value_text, width);
    else if (c == row_type::text_entry && k < answered.size()) v = padded(answered[k].value_text, width);
    else if (one_of(c, states)) v = padded(answered[k - 1].state == 1 ? "1" : "0", width);
  }
}

// The row (panel item) of the button the toolkit's answer names; 999 for
// closing and for an answer that names no item of the dialog.
int row_of_answer(int answer, const PanelLayout& lay) {
  const int k = answer - 1024;
  return answer != 2 && k >= 1 && k <= static_cast<int>(lay.items.size()) ? lay.owner[static_cast<std::size_t>(k - 1)]
                                                                           : 999;
}

// The first edit field that row `row` made takes the focus (the toolkit
// selects its text); no row, or a row without one, leaves the dialog's own.
void focus_field(std::vector<DialogItem>& items, const std::vector<int>& owner, int row) {
  if (row <= 0) return;
  for (std::size_t k = 0; k < items.size() && k < owner.size(); ++k)
    if (owner[k] == row && items[k].kind == 15) {
      items[k].flags |= 0x20000000u;
      return;
    }
}

}  // namespace

PanelLayout row_panel_layout(std::span<const std::string> prompt, std::span<const std::string> value,
                             std::span<const std::string> type, int rows, int charw, int width) {
  PanelLayout out;
  Builder b(out);
  const int W = default_width(width, charw);
  const int n = std::max(0, std::min({rows, static_cast<int>(prompt.size()), static_cast<int>(value.size()),
                                      static_cast<int>(type.size())}));
  auto P = [&](int r) { return rtrim(prompt[static_cast<std::size_t>(r - 1)]); };
  auto V = [&](int r) { return std::string_view(value[static_cast<std::size_t>(r - 1)]); };
  auto code = [&](int r) { return rtrim(type[static_cast<std::size_t>(r - 1)]); };
  auto colour = [&](int r) { return igetstandardcolour(V(r)); };
  const std::uint32_t text_colour = template_module.dialog_text_colour;
  for (int r = 1; r <= n; ++r)
    if (P(r) == "OK") out.ok_row = r;

  // A push button of the passes that choose the default button: kind 1
  // for the OK row, or for the first button when there is no OK row.
  auto button = [&](int r, int x, int y, int w) {
    const bool is_default = P(r) == "OK" || (out.ok_row == 0 && out.default_button == 0);
    b.add(is_default ? kOk : kButton, x, y, w, P(r));
    if (is_default) out.default_button = b.count();
  };
  // Visits the rows of the given codes in table order.
  auto pass = [&](std::initializer_list<std::string_view> codes, auto&& place) {
    for (int r = 1; r <= n; ++r)
      if (one_of(code(r), codes)) {
        b.row = r;
        place(r, code(r));
      }
  };

  int y = 2;
  int saved_top = 0;

  // A pass of the alike ones, by its row of the table.
  auto alike = [&](const AlikePass& p) {
    bool any = false;
    std::array<bool, 4> placed{};
    for (int r = 1; r <= n; ++r)
      for (std::size_t t = 0; t < static_cast<std::size_t>(p.types); ++t) {
        const RowMake& m = p.rows[t];
        if (code(r) != m.type) continue;
        b.row = r;
        if (!any) y += p.space_before;
        y += m.before;
        const int w = m.width > 0 ? m.width : W + m.width;
        const int x = m.from_middle ? W / 2 + m.x : m.x;
        switch (m.makes) {
          case Makes::note: b.text_item(kStatic, x, y, w, P(r), colour(r)); break;
          case Makes::arial_note:
            b.text_item(kStatic, x, y, w, P(r), colour(r)).font = DialogItem::Font::arial10;
            break;
          case Makes::check_box: b.choice(kCheck, x, y, w, P(r), V(r)); break;
          case Makes::radio: b.choice(kRadio, x, y, w, P(r), V(r)); break;
          case Makes::group_box: b.text_item(kGroup, x, y, w, P(r), text_colour); break;
          case Makes::line: b.add(kFrame, x, y, w, "").height = 1; break;
          case Makes::value_button:
            b.add(kButton, x, y, w, V(r));
            b.text_item(kStatic, m.note_x, y + 2, m.note_width, P(r), text_colour);
            break;
          case Makes::short_field:
            b.edit(x, y, w, V(r));
            b.text_item(kStatic, m.note_x, y, m.note_width, P(r), text_colour);
            break;
          case Makes::button: button(r, x, y, w); break;
          case Makes::foot_button: b.add(kButton, x, y, w, P(r)); break;
        }
        y += m.step;
        placed[t] = true;
        any = true;
      }
    for (std::size_t t = 0; t < static_cast<std::size_t>(p.types); ++t)
      if (placed[t]) y += p.rows[t].space_after;
    if (any) y += p.space_after;
  };

  {  // headings
    bool any = false;
    pass({rt::heading}, [&](int r, std::string_view) {
      if (b.count() == 1) y += 1;
      b.text_item(kStatic, 5, y, W - 10, P(r), colour(r));
      y += 10;
      any = true;
    });
    if (any) y += 2;
  }
  {  // headings in two columns
    bool right = false;
    pass({rt::heading_columns}, [&](int r, std::string_view) {
      b.text_item(kStatic, right ? W / 2 + 5 : 5, y, W / 2 - 10, P(r), colour(r));
      if (right) y += 10;
      right = !right;
    });
  }
  {  // small notes from the top
    bool any = false;
    pass({rt::top_note}, [&](int r, std::string_view) {
      if (!any) y = 5;
      b.text_item(kStatic, 5, y, W - 10, P(r), colour(r));
      y += 7;
      any = true;
    });
    if (any) y += 6;
  }
  alike(kValueButtonsWithNotes);
  alike(kGroupOfRadios);
  {  // text entries under their prompts
    int placed = 0, top = 0;
    pass({rt::text_entry}, [&](int r, std::string_view) {
      top = y;
      b.text_item(kStatic, 5, y, 160, P(r), text_colour);
      b.edit(5, y + 12, W - 10, V(r));
      y += 28;
      ++placed;
    });
    if (placed == 1) y = top + 30;
    saved_top = y;
  }
  {  // fields with prompts
    int column = 5;
    bool any = false;
    const Codes fields = {rt::field,        rt::short_field, rt::field_right, rt::field_left,
                          rt::narrow_field, rt::wide_field,  rt::spacer,      rt::subheading};
    pass(fields, [&](int r, std::string_view c) {
      if (c == rt::subheading) {
        y += 3;
        column = 5;
        b.text_item(kStatic, 5, y, W - 10, P(r), colour(r));
        y += 12;
        return;
      }
      if (c == rt::spacer) {
        y += 3;
        saved_top += 3;
        return;
      }
      any = true;
      if (c == rt::short_field) {
        y += 5;
        b.edit(5, y, 50, V(r));
        b.text_item(kStatic, 60, y, 140, P(r), text_colour);
        y += 12;
        return;
      }
      if (c == rt::narrow_field) {
        y += 5;
        b.edit(column, y, 34, V(r));
        b.text_item(kStatic, column + 41, y, 140, P(r), text_colour);
        y += 12;
        return;
      }
      if (c == rt::field && b.count() == 0) {
        y += 3;
        saved_top += 3;
      }
      if (c == rt::field_left) {
        column = 5;
        y += 5;
        saved_top = y;
      } else if (c == rt::field_right) {
        column = W / 2;
        y = saved_top;
      }
      b.edit(column, y, c == rt::wide_field ? 40 : 36, V(r));
      b.text_item(kStatic, column + 41, y, charw > 45 ? W - 5 : 160, P(r), text_colour);
      y += 12;
    });
    if (any) y += 6;
  }
  alike(kCheckBoxesFirst);
  alike(kLine);
  alike(kValueButtons);
  alike(kCheckBoxes);
  {  // check boxes in two columns
    bool any = false, right = false;
    pass({rt::check_box_columns}, [&](int r, std::string_view) {
      b.choice(kCheck, right ? W / 2 + 5 : 5, y, W / 2 - 10, P(r), V(r));
      if (right) y += 12;
      right = !right;
      any = true;
    });
    if (any) y += 3;
  }
  {  // groups of radio buttons in two columns
    int tops[2] = {y, y};
    int groups = 0, column = 0, group_x = 5, group_width = 70;
    bool any = false;
    pass({rt::column_radio, rt::column_group_box}, [&](int r, std::string_view c) {
      if (c == rt::column_group_box) {
        ++groups;
        column = (groups - 1) % 2;
        group_x = column == 0 ? 5 : 90;
        group_width = column == 0 ? 70 : 80;
        if (groups >= 3) tops[column] += 2;
        b.text_item(kGroup, group_x, tops[column], group_width, P(r), text_colour);
        any = true;
      } else {
        b.choice(kRadio, group_x + 2, tops[column], group_width, P(r), V(r));
      }
      tops[column] += 11;
    });
    if (any) y = std::max(tops[0], tops[1]) + 2;
  }
  bool placed14 = false;
  {  // group boxes with radio buttons
    bool flag = false, any_group = false, any33 = false, first_left = true;
    int sixes = 0, nine_x = 5;
    const Codes groups = {rt::wide_radio, rt::wide_group,     rt::radio_under_group, rt::column_group,
                          rt::radio,      rt::indented_radio, rt::indented_group};
    pass(groups, [&](int r, std::string_view c) {
      if (c == rt::wide_group && ++sixes >= 2) y += 3;
      if (c == rt::indented_group) {
        if (flag) y += 3;
        flag = true;
      }
      bool left = false;
      if (c == rt::column_group) {
        left = !flag;
        flag = !flag;
      }
      if ((c == rt::wide_radio || c == rt::indented_radio) && !placed14) y += 2;
      int x = 5, w = 70;
      if (c == rt::wide_radio) w = W - 15;
      else if (c == rt::wide_group) w = W - 10;
      else if (c == rt::indented_radio || c == rt::indented_group) x = 25, w = 100;
      else if (c == rt::column_group && left) {
        if (!first_left) y += 1;
        first_left = false;
        saved_top = y;
      } else if (c == rt::column_group) {
        x = 100;
        y = saved_top;
      } else if (c == rt::radio_under_group) {
        x = nine_x;
      }
      if (c == rt::column_group) nine_x = x;
      if (c == rt::wide_group || c == rt::column_group || c == rt::indented_group) {
        b.text_item(kGroup, x, y, w, P(r), text_colour);
        any_group = true;
        any33 = any33 || c == rt::indented_group;
      } else {
        b.choice(kRadio, x + 2, y, w, P(r), V(r));
      }
      y += c == rt::wide_radio ? 12 : c == rt::indented_radio ? 10 : 11;
      placed14 = true;
    });
    if (any_group) y += 2;
    if (any33) y += 2;
  }
  bool placed15 = false;
  {  // a row of radio buttons
    int column = 17, row_top = saved_top;
    int w = W > 100 ? W - 20 : 20;
    // Columns stand 25 apart: a button wider than that would lie over the
    // next column's buttons and take their clicks, so in columns no button
    // is wider than the step.
    for (int r = 1; r <= n; ++r)
      if (code(r) == rt::radio_column_next) w = std::min(w, 25);
    pass({rt::radio_column_first, rt::radio_column_next}, [&](int r, std::string_view c) {
      if (!placed14 && !placed15) {
        y += 2;
        row_top = y;
      }
      if (c == rt::radio_column_next) {
        column += 25;
        y = row_top;
      }
      b.choice(kRadio, column, y, w, P(r), V(r));
      y += 10;
      placed15 = true;
    });
    if (placed15) y += 20;
    saved_top = row_top;
  }
  {  // a row of check boxes
    int column = 15, row_top = saved_top, lowest = 0;
    bool placed = false;
    pass({rt::check_column_first, rt::check_column_next}, [&](int r, std::string_view c) {
      if (!placed14 && !placed15 && !placed) {
        y += 2;
        row_top = y;
      }
      if (c == rt::check_column_next) {
        column += 25;
        y = row_top;
      }
      b.choice(kCheck, column, y, 20, P(r), V(r));
      lowest = placed ? std::max(lowest, y) : y;
      y += 10;
      placed = true;
    });
    if (placed) y = lowest + 20;
    saved_top = row_top;
  }
  {  // a wide button above the last line
    const int top = y - 18;
    pass({rt::button_above_foot}, [&](int r, std::string_view) { button(r, 105, top, 165); });
  }
  alike(kNotesAndShortFields);
  alike(kArialNotes);
  {  // centred buttons and notes
    bool placed = false, any51 = false;
    const Codes centred = {rt::centred_note, rt::centred_button, rt::centred_wide_button, rt::centred_button_spaced,
                           rt::centred_button_130};
    pass(centred, [&](int r, std::string_view c) {
      if (c == rt::centred_note) {
        y += 6;
        b.text_item(kStatic, (W - 110) / 2, y, W - 10, P(r), colour(r));
        y += 9;
        any51 = true;
      } else {
        if (!placed) y += 3;
        const int w = c == rt::centred_button_130 ? 130 : c == rt::centred_wide_button ? W - 20 : 70;
        button(r, (W - w) / 2, y, w);
        y += c == rt::centred_button_spaced ? 15 : 13;
      }
      placed = true;
    });
    if (any51) y += 3;
  }
  // Buttons sharing a line: every button after the first of a line moves
  // the line back up 13 first.
  auto pairs = [&](std::initializer_list<std::string_view> codes, bool space_first, auto&& place) {
    int k = 0;
    pass(codes, [&](int r, std::string_view) {
      if (k == 0 && space_first) y += 3;
      if (k % 2 == 1) y -= 13;
      place(r, k % 2);
      y += 13;
      ++k;
    });
  };
  auto halves = [&](int r, int place) { button(r, place == 0 ? 4 : W / 2 + 2, y, W / 2 - 6); };
  auto thirds = [&](int r, int place) { button(r, place == 0 ? W / 3 - 15 : W - W / 3 - 15, y, 30); };
  pairs({rt::half_button}, false, halves);
  pairs({rt::half_button_spaced}, true, halves);
  pairs({rt::third_button}, false, thirds);
  {  // three buttons a line
    int k = 0;
    const Codes threes = {rt::three_button_small, rt::three_button_wide, rt::three_button_third,
                          rt::three_button_spread};
    pass(threes, [&](int r, std::string_view c) {
      const int place = k % 3;
      if (k == 0) y += 3;
      if (place > 0) y -= 13;
      const int w = c == rt::three_button_small    ? 32
                    : c == rt::three_button_wide   ? 60
                    : c == rt::three_button_spread ? 42
                                                   : (W - 30) / 3;
      const int centre = c == rt::three_button_third ? (place == 0 ? W / 6 : place == 1 ? W / 2 : 5 * W / 6)
                                   : (place == 0 ? W / 4 : place == 1 ? W / 2 : 3 * W / 4);
      int x = centre - w / 2;
      if (c == rt::three_button_spread && place == 0) x -= 10;
      if (c == rt::three_button_spread && place == 2) x += 10;
      button(r, x, y, w);
      y += 13;
      ++k;
    });
  }
  {  // four buttons a line
    int k = 0;
    pass({rt::four_button_small, rt::four_button_wide}, [&](int r, std::string_view c) {
      const int place = k % 4;
      if (k == 0) y += 3;
      if (place > 0) y -= 13;
      const int w = c == rt::four_button_small ? 32 : 60;
      const int centre = c == rt::four_button_small ? (place + 1) * W / 5 : (2 * place + 1) * W / 8;
      button(r, centre - w / 2, y, w);
      y += 13;
      ++k;
    });
    if (k > 0) y += 2;
  }
  alike(kFullWidthButtons);
  pass({rt::margin_button}, [&](int r, std::string_view) {  // buttons within a margin
    const int m = leading_integer(V(r)).value_or(5);
    button(r, m, y, W - 2 * m);
    y += 13;
  });
  alike(kSmallButtons);
  y += 3;
  pairs({rt::foot_third_button}, false, thirds);
  alike(kFootButtons);
  return out;
}

int cad_getinp(std::string_view title, std::span<const std::string> prompt, std::span<std::string> value,
               std::span<const std::string> type, int rows2, int nitems, int charw, int width, int left,
               UiPort& port, float top, int focus) {
  const int rows = std::max(0, std::min({rows2 / 2, static_cast<int>(prompt.size()), static_cast<int>(value.size()),
                                         static_cast<int>(type.size())}));
  const PanelLayout lay = row_panel_layout(prompt, std::span<const std::string>(value.data(), value.size()), type,
                                           rows, charw, width);
  // The caller's count sizes nothing here: a count short of the items
  // made can never write past a table.
  (void)nitems;
  const int W = default_width(width, charw);
  // A panel put aside (the follow-up menus of the result and design
  // screens) hides neither the page head, the case title nor the summary
  // lines: at the left edge (1) it stands below them, where a design
  // sheet's left half is empty above the unit; at the right edge (2) below
  // the summary lines of a result screen, which on a narrow screen (1024
  // pixels) reach the right edge (its left edge, past the window's, is
  // brought back to the screen's edge when the dialog is placed).
  ItemDialogCall call = left == 0   ? dialog_frame(title, dialogoffset(W), 15, W)
                        : left == 1 ? dialog_frame(title, 0.0f, 105, W)
                                    : dialog_frame(title, 1.0f, 76, W);
  // A caller that knows where its page is empty puts the top there (the
  // report screen, below its table or its caption).
  if (left != 0 && top > 0.0f) call.y_portion = top;
  call.item_gap = 4;
  call.default_item_height = 12;
  call.items = lay.items;
  focus_field(call.items, lay.owner, focus);
  const int answer = port.item_dialog(call);
  const int result = answer != 1                 ? row_of_answer(answer, lay)
                     : lay.default_button != 0 ? lay.owner[static_cast<std::size_t>(lay.default_button - 1)]
                                               : lay.ok_row;

  // The edits' texts and the boxes' and radio buttons' states come back.
  const Codes edits = {rt::field,        rt::short_field, rt::field_right,         rt::field_left,
                       rt::narrow_field, rt::wide_field,  rt::indented_short_field};
  const Codes states = {
      rt::check_box, rt::check_box_columns,  rt::check_box_first,    rt::wide_radio,        rt::radio_under_group,
      rt::radio,     rt::radio_column_first, rt::indented_radio,     rt::indented_group,    rt::group_radio,
      rt::group,     rt::radio_column_next,  rt::check_column_first, rt::check_column_next, rt::column_radio};
  copy_back(lay, call.items, type, value, rows, charw, edits, states);
  return result;
}

PanelLayout position_panel_layout(std::span<const std::string> label, std::span<const std::string> value,
                                  std::span<const std::string> type, std::span<const int> x, std::span<const int> y,
                                  std::span<const int> item_width, int count, int charw, int width) {
  PanelLayout out;
  Builder b(out);
  const int W = default_width(width, charw);
  const int n = std::max(0, std::min({count, static_cast<int>(label.size()), static_cast<int>(value.size()),
                                      static_cast<int>(type.size()), static_cast<int>(x.size()),
                                      static_cast<int>(y.size()), static_cast<int>(item_width.size())}));
  const std::uint32_t text_colour = template_module.dialog_text_colour;
  const int wide_choice = W > 200 ? W - 20 : 160;
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    b.row = k;
    const std::string_view c = rtrim(type[i]), L = rtrim(label[i]), V = value[i];
    const int X = x[i], Y = y[i], w = item_width[i];
    if (c == "1" || c == "14") {
      b.edit(X, Y, w, V);
      if (!L.empty()) b.text_item(kStatic, X, Y - 10, 160, L, text_colour);
    } else if (c == "13") {
      b.edit(X, Y, w, V);
      if (!L.empty()) b.text_item(kStatic, X + 37, Y, 160, L, text_colour);
    } else if (c == "11") {
      b.edit(X, Y, 50, V);
      b.text_item(kStatic, X + 55, Y, 140, L, text_colour);
    } else if (c == "10") {
      b.text_item(kStatic, X, Y, 160, L, text_colour);
      b.edit(X, Y + 12, W - 10, V);
    } else if (c == "3") {
      b.text_item(kButton, X, Y, 44, V, text_colour);
      b.text_item(kStatic, X + 47, Y + 2, 160, L, text_colour);
    } else if (c == "4") {
      b.choice(kCheck, X, Y, 140, L, V);
    } else if (c == "5") {
      b.choice(kRadio, X + 2, Y, wide_choice, L, V);
    } else if (c == "6") {
      b.text_item(kGroup, X, Y, wide_choice, L, text_colour);
    } else if (c == "8" || c == "15") {
      b.choice(kRadio, X + 2, Y, 70, L, V);
    } else if (c == "9") {
      b.text_item(kGroup, X, Y, 70, L, text_colour);
    } else if (c == "17") {
      b.choice(kRadio, X + 2, Y, w, L, V);
    } else if (c == "18") {
      b.text_item(kGroup, X, Y, w, L, text_colour);
    } else if (c == "7") {
      b.text_item(kStatic, X, Y, w, L, text_colour);
    } else if (c == "2" || c.empty()) {
      b.text_item(kButton, X, Y, w, L, text_colour);
    } else if (c == "12") {
      b.text_item(kButton, X, Y, 60, L, text_colour);
    } else if (c == "16") {
      // A value without an integer leaves the frame its default height.
      DialogItem& f = b.text_item(kFrame, X, Y, w, L, text_colour);
      if (const auto h = leading_integer(V)) f.height = *h;
    }
  }
  return out;
}

int cad_panel(std::span<const std::string> label, std::span<std::string> value, std::span<const std::string> type,
              int items2, int nitems, int charw, int width, int height, std::span<const int> x,
              std::span<const int> y, std::span<const int> item_width, std::string_view title, int title_length,
              int left, UiPort& port, int focus) {
  const int count = std::max(0, std::min({items2 / 2, static_cast<int>(label.size()), static_cast<int>(value.size()),
                                          static_cast<int>(type.size())}));
  const PanelLayout lay = position_panel_layout(label, std::span<const std::string>(value.data(), value.size()), type,
                                                x, y, item_width, count, charw, width);
  (void)nitems;
  const int W = default_width(width, charw);
  const std::size_t shown = static_cast<std::size_t>(std::clamp(title_length, 0, static_cast<int>(title.size())));
  ItemDialogCall call = dialog_frame(title.substr(0, shown), left == 0 ? dialogoffset(W) : 0.0f, -5, W);
  call.height = height;
  call.item_gap = 4;
  call.default_item_height = 11;
  call.items = lay.items;
  focus_field(call.items, lay.owner, focus);
  const int answer = port.item_dialog(call);
  // No item is a default button: Enter gives 0.
  const int result = answer == 1 ? 0 : row_of_answer(answer, lay);

  copy_back(lay, call.items, type, value, count, charw, {"1", "11", "13", "14"}, {"4", "5", "8", "15", "17"});
  return result;
}

}  // namespace vk
