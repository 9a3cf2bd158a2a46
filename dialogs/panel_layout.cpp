#include "dialogs/panel_layout.hpp"

#include <algorithm>
#include <initializer_list>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "shell/template_module.hpp"

namespace vk {
namespace {

constexpr int kOk = 1, kGroup = 8, kButton = 9, kRadio = 11, kCheck = 12, kEdit = 15, kStatic = 20, kFrame = 21;

bool one_of(std::string_view code, std::initializer_list<std::string_view> codes) {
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
    else if (c == "10" && k < answered.size()) v = padded(answered[k].value_text, width);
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

  {  // headings
    bool any = false;
    pass({"54"}, [&](int r, std::string_view) {
      if (b.count() == 1) y += 1;
      b.text_item(kStatic, 5, y, W - 10, P(r), colour(r));
      y += 10;
      any = true;
    });
    if (any) y += 2;
  }
  {  // headings in two columns
    bool right = false;
    pass({"42"}, [&](int r, std::string_view) {
      b.text_item(kStatic, right ? W / 2 + 5 : 5, y, W / 2 - 10, P(r), colour(r));
      if (right) y += 10;
      right = !right;
    });
  }
  {  // small notes from the top
    bool any = false;
    pass({"19"}, [&](int r, std::string_view) {
      if (!any) y = 5;
      b.text_item(kStatic, 5, y, W - 10, P(r), colour(r));
      y += 7;
      any = true;
    });
    if (any) y += 6;
  }
  {  // value-captioned buttons with a note
    bool any30 = false, any46 = false;
    pass({"30", "46"}, [&](int r, std::string_view c) {
      b.add(kButton, 5, y, 34, V(r));
      b.text_item(kStatic, 42, y + 2, 160, P(r), text_colour);
      y += 12;
      (c == "30" ? any30 : any46) = true;
    });
    if (any30) y += 6;
    if (any46) y += 2;
  }
  {  // a group of radio buttons
    bool any = false;
    pass({"34", "35"}, [&](int r, std::string_view c) {
      if (c == "35") b.text_item(kGroup, 25, y, 100, P(r), text_colour);
      else b.choice(kRadio, 27, y, 100, P(r), V(r));
      y += 10;
      any = true;
    });
    if (any) y += 6;
  }
  {  // text entries under their prompts
    int placed = 0, top = 0;
    pass({"10"}, [&](int r, std::string_view) {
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
    pass({"1", "11", "13", "14", "29", "40", "49", "50"}, [&](int r, std::string_view c) {
      if (c == "50") {
        y += 3;
        column = 5;
        b.text_item(kStatic, 5, y, W - 10, P(r), colour(r));
        y += 12;
        return;
      }
      if (c == "49") {
        y += 3;
        saved_top += 3;
        return;
      }
      any = true;
      if (c == "11") {
        y += 5;
        b.edit(5, y, 50, V(r));
        b.text_item(kStatic, 60, y, 140, P(r), text_colour);
        y += 12;
        return;
      }
      if (c == "29") {
        y += 5;
        b.edit(column, y, 34, V(r));
        b.text_item(kStatic, column + 41, y, 140, P(r), text_colour);
        y += 12;
        return;
      }
      if (c == "1" && b.count() == 0) {
        y += 3;
        saved_top += 3;
      }
      if (c == "14") {
        column = 5;
        y += 5;
        saved_top = y;
      } else if (c == "13") {
        column = W / 2;
        y = saved_top;
      }
      b.edit(column, y, c == "40" ? 40 : 36, V(r));
      b.text_item(kStatic, column + 41, y, charw > 45 ? W - 5 : 160, P(r), text_colour);
      y += 12;
    });
    if (any) y += 6;
  }
  {  // check boxes
    bool any = false;
    pass({"31"}, [&](int r, std::string_view) {
      b.choice(kCheck, 5, y, 160, P(r), V(r));
      y += 12;
      any = true;
    });
    if (any) y += 3;
  }
  pass({"36"}, [&](int, std::string_view) {  // a line across
    b.add(kFrame, 5, y, W - 10, "").height = 1;
    y += 6;
  });
  pass({"3", "25"}, [&](int r, std::string_view c) {  // value-captioned buttons
    const bool wide = c == "3";
    b.add(kButton, 5, y, wide ? 44 : 34, V(r));
    b.text_item(kStatic, wide ? 52 : 42, y + 2, 160, P(r), text_colour);
    y += wide ? 15 : 12;
  });
  {  // check boxes
    bool any = false;
    pass({"4"}, [&](int r, std::string_view) {
      b.choice(kCheck, 5, y, 160, P(r), V(r));
      y += 12;
      any = true;
    });
    if (any) y += 3;
  }
  {  // check boxes in two columns
    bool any = false, right = false;
    pass({"41"}, [&](int r, std::string_view) {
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
    pass({"55", "56"}, [&](int r, std::string_view c) {
      if (c == "56") {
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
    pass({"5", "6", "8", "9", "15", "32", "33"}, [&](int r, std::string_view c) {
      if (c == "6" && ++sixes >= 2) y += 3;
      if (c == "33") {
        if (flag) y += 3;
        flag = true;
      }
      bool left = false;
      if (c == "9") {
        left = !flag;
        flag = !flag;
      }
      if ((c == "5" || c == "32") && !placed14) y += 2;
      int x = 5, w = 70;
      if (c == "5") w = W - 15;
      else if (c == "6") w = W - 10;
      else if (c == "32" || c == "33") x = 25, w = 100;
      else if (c == "9" && left) {
        if (!first_left) y += 1;
        first_left = false;
        saved_top = y;
      } else if (c == "9") {
        x = 100;
        y = saved_top;
      } else if (c == "8") {
        x = nine_x;
      }
      if (c == "9") nine_x = x;
      if (c == "6" || c == "9" || c == "33") {
        b.text_item(kGroup, x, y, w, P(r), text_colour);
        any_group = true;
        any33 = any33 || c == "33";
      } else {
        b.choice(kRadio, x + 2, y, w, P(r), V(r));
      }
      y += c == "5" ? 12 : c == "32" ? 10 : 11;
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
      if (code(r) == "23") w = std::min(w, 25);
    pass({"22", "23"}, [&](int r, std::string_view c) {
      if (!placed14 && !placed15) {
        y += 2;
        row_top = y;
      }
      if (c == "23") {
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
    pass({"47", "48"}, [&](int r, std::string_view c) {
      if (!placed14 && !placed15 && !placed) {
        y += 2;
        row_top = y;
      }
      if (c == "48") {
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
    pass({"28"}, [&](int r, std::string_view) { button(r, 105, top, 165); });
  }
  pass({"7", "18", "44", "53"}, [&](int r, std::string_view c) {  // notes and short fields
    if (c == "53") {
      y += 5;
      b.edit(35, y, 50, V(r));
      b.text_item(kStatic, 90, y, 140, P(r), text_colour);
      y += 10;
    } else {
      b.text_item(kStatic, c == "44" ? W / 2 - 10 : 5, y, W - 10, P(r), colour(r));
      y += c == "18" ? 7 : 10;
    }
  });
  {  // notes in ARIAL
    bool any = false;
    pass({"43"}, [&](int r, std::string_view) {
      b.text_item(kStatic, 5, y, W - 10, P(r), colour(r)).font = DialogItem::Font::arial10;
      y += 10;
      any = true;
    });
    if (any) y += 3;
  }
  {  // centred buttons and notes
    bool placed = false, any51 = false;
    pass({"51", "2", "21", "24", "45"}, [&](int r, std::string_view c) {
      if (c == "51") {
        y += 6;
        b.text_item(kStatic, (W - 110) / 2, y, W - 10, P(r), colour(r));
        y += 9;
        any51 = true;
      } else {
        if (!placed) y += 3;
        const int w = c == "45" ? 130 : c == "21" ? W - 20 : 70;
        button(r, (W - w) / 2, y, w);
        y += c == "24" ? 15 : 13;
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
  pairs({"16"}, false, halves);
  pairs({"57"}, true, halves);
  pairs({"17"}, false, thirds);
  {  // three buttons a line
    int k = 0;
    pass({"20", "26", "39", "59"}, [&](int r, std::string_view c) {
      const int place = k % 3;
      if (k == 0) y += 3;
      if (place > 0) y -= 13;
      const int w = c == "20" ? 32 : c == "26" ? 60 : c == "59" ? 42 : (W - 30) / 3;
      const int centre = c == "39" ? (place == 0 ? W / 6 : place == 1 ? W / 2 : 5 * W / 6)
                                   : (place == 0 ? W / 4 : place == 1 ? W / 2 : 3 * W / 4);
      int x = centre - w / 2;
      if (c == "59" && place == 0) x -= 10;
      if (c == "59" && place == 2) x += 10;
      button(r, x, y, w);
      y += 13;
      ++k;
    });
  }
  {  // four buttons a line
    int k = 0;
    pass({"27", "37"}, [&](int r, std::string_view c) {
      const int place = k % 4;
      if (k == 0) y += 3;
      if (place > 0) y -= 13;
      const int w = c == "27" ? 32 : 60;
      const int centre = c == "27" ? (place + 1) * W / 5 : (2 * place + 1) * W / 8;
      button(r, centre - w / 2, y, w);
      y += 13;
      ++k;
    });
    if (k > 0) y += 2;
  }
  pass({""}, [&](int r, std::string_view) {  // full-width buttons
    button(r, 5, y, W - 10);
    y += 13;
  });
  pass({"58"}, [&](int r, std::string_view) {  // buttons within a margin
    const int m = leading_integer(V(r)).value_or(5);
    button(r, m, y, W - 2 * m);
    y += 13;
  });
  pass({"12"}, [&](int r, std::string_view) {  // the small centred buttons
    button(r, W / 2 - 20, y, 40);
    y += 13;
  });
  y += 3;
  pairs({"38"}, false, thirds);
  {  // full-width buttons at the foot, never the default
    bool any = false;
    pass({"52"}, [&](int r, std::string_view) {
      if (!any) y += 6;
      b.add(kButton, 5, y, W - 10, P(r));
      y += 13;
      any = true;
    });
  }
  return out;
}

int cad_getinp(std::string_view title, std::span<const std::string> prompt, std::span<std::string> value,
               std::span<const std::string> type, int rows2, int nitems, int charw, int width, int left,
               UiPort& port) {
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
  // the head's third line, beside the summary of a result screen (its left
  // edge, past the window's, is brought back to the screen's edge when the
  // dialog is placed).
  ItemDialogCall call = left == 0   ? dialog_frame(title, dialogoffset(W), 15, W)
                        : left == 1 ? dialog_frame(title, 0.0f, 105, W)
                                    : dialog_frame(title, 1.0f, 55, W);
  call.item_gap = 4;
  call.default_item_height = 12;
  call.items = lay.items;
  const int answer = port.item_dialog(call);
  const int result = answer != 1                 ? row_of_answer(answer, lay)
                     : lay.default_button != 0 ? lay.owner[static_cast<std::size_t>(lay.default_button - 1)]
                                               : lay.ok_row;

  copy_back(lay, call.items, type, value, rows, charw, {"1", "11", "13", "14", "29", "40", "53"},
            {"4", "41", "31", "5", "8", "15", "22", "32", "33", "34", "35", "23", "47", "48", "55"});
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
              int left, UiPort& port) {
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
  const int answer = port.item_dialog(call);
  // No item is a default button: Enter gives 0.
  const int result = answer == 1 ? 0 : row_of_answer(answer, lay);

  copy_back(lay, call.items, type, value, count, charw, {"1", "11", "13", "14"}, {"4", "5", "8", "15", "17"});
  return result;
}

}  // namespace vk
