/*
 * Runs two modal dialogs that hand their results back through reference arguments and save nothing
 * themselves. Each builds a list of items, shows it and reads the answers from the same list by
 * index, so the order in which items are pushed is part of the logic. The load case dialog repeats
 * until its temperature is accepted; the list dialog is shown once and can be cancelled.
 */
#include "input_dialogs/load_case_dialogs.hpp"

#include <algorithm>
#include <string>

#include "base/fortran.hpp"
#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "job/prompts.hpp"
#include "job/ranges.hpp"
#include "platform/ui_port.hpp"

namespace vk {

namespace {

// An empty x, y, width or height is handed on unset, which leaves that measure to the dialog.
DialogItem item(int kind, std::string_view text, std::optional<int> x, std::optional<int> y,
                std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt) {
  DialogItem it;
  it.kind = kind;
  it.text = std::string(text);
  it.x = x;
  it.y = y;
  it.width = width;
  it.height = height;
  return it;
}

// A static text in the user's dialog text colour on the dialog brush.
DialogItem note(std::string_view text, int x, int y, std::optional<int> width, std::optional<int> height) {
  DialogItem it = item(20, text, x, y, width, height);
  it.coloured = true;
  it.text_colour = igetstandardcolour("999");
  return it;
}

}  // namespace

void get_loading_flags(Ftext<80>& title, int& self_weight, int case_number, float& temperature) {
  Ftext<45> heading("Load Case xx");
  const std::string number = fio::i(case_number, 2);
  // Characters 11 and 12 of the heading, counted from 1, are the "xx" that the two-character case
  // number replaces.
  heading.at1(11) = number[0];
  heading.at1(12) = number[1];
  const FieldRange& range = field_range("load case temperature");
  for (;;) {
    // Formatted anew in each pass from the stored temperature, so a refused entry is not shown
    // again. Six characters with two decimals just hold "-99.00".
    const Ftext<45> shown(fio::f(temperature, 6, 2));
    ItemDialogCall call = dialog_frame("Load case identification", dialogoffset(260), 15, 270);
    call.items.push_back(note(heading.rtrim(), 100, 2, std::nullopt, 8));
    call.items.push_back(note("Loading case title", 203, 17, std::nullopt, 8));
    DialogItem edit = item(15, "", 5, 15, 195);
    edit.value_text = std::string(title.rtrim());
    call.items.push_back(edit);
    DialogItem tick = item(12, "Include self weight (do NOT include with vehicle loadings)", 5, std::nullopt, 250);
    tick.state = self_weight == 1 ? 1 : 0;
    call.items.push_back(tick);
    DialogItem degrees = item(15, "", 5, 50, 34);
    degrees.value_text = std::string(shown.rtrim());
    degrees.font = DialogItem::Font::system;  // the 7-point font
    call.items.push_back(degrees);
    call.items.push_back(note("Temperature change for frame members (expansion/contraction)", 41, 52, 250, std::nullopt));
    call.items.push_back(item(21, "", 5, 75, 260, 1));
    call.items.push_back(
        note("NOTE : To add node, member, element and vehicle loadings to this load case,", 5, 80, 260, 8));
    call.items.push_back(
        note("(or delete loadings) click OK then return to the < Loads > option and", 30, 90, 260, 8));
    call.items.push_back(note("select < Apply static loads > or < Apply vehicle loads >", 30, 100, 260, 8));
    call.items.push_back(item(21, "", 5, 112, 260, 1));
    call.items.push_back(item(1, "OK", 120, 120));
    // The answer is not looked at: closing the dialog is treated like OK, and there is no way to
    // cancel.
    ui().item_dialog(call);

    int err = 0;
    // Items 2, 3 and 4 are the title, the tick and the temperature, counted from 0 with the two
    // notes before them.
    gprom3(heading, Ftext<45>(call.items[4].value_text), 0, temperature, static_cast<float>(range.lo),
           static_cast<float>(range.hi), err);
    // The temperature is checked before the title and the tick are stored, so a refusal leaves
    // both as they were and drops what was typed in them.
    if (err != 0) continue;
    title = call.items[2].value_text;
    self_weight = call.items[3].state == 1 ? 1 : 0;
    return;
  }
}

void list_box(int& choice, Ftext<12>& picked, const Ftext<60>* entries, int n, int& cancelled,
              const Ftext<45>& title, int width) {
  ItemDialogCall call = dialog_frame(title.rtrim(), dialogoffset(width), 15, width);
  call.item_gap = 4;
  call.default_item_height = 12;
  DialogItem list = item(16, "", std::nullopt, std::nullopt, width - 20);
  for (int k = 0; k < n; ++k) list.list.emplace_back(entries[k].rtrim());
  // The entry number counts from 1, as choice does.
  list.state = choice;
  list.coloured = true;
  list.text_colour = igetstandardcolour("999");
  call.items.push_back(list);
  // The two 30-wide buttons are centred on the thirds of the width: for 210 they start at 55 and
  // 125, with centres at 70 and 140.
  call.items.push_back(item(1, "OK", width / 3 - 15, 40, 30));
  call.items.push_back(item(2, "Cancel", width - width / 3 - 15, 40, 30));
  if (ui().item_dialog(call) != 1) {
    cancelled = 1;
    return;
  }
  cancelled = 0;
  const Ftext<60> chosen(call.items[0].value_text);
  picked = chosen.view().substr(0, 12);
  // The whole 60 characters are compared, not the 12 in picked, so entries that differ only
  // further on stay distinct. The loop does not stop at a match: with entries 2 and 5 equal,
  // choice becomes 5.
  for (int k = 0; k < n; ++k)
    if (entries[k] == chosen) choice = k + 1;
}

}  // namespace vk
