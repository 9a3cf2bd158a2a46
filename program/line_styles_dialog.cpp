/*
 * Lets the user edit the colour, dash type and thickness of the 34 line styles held in
 * template_module, through one modal dialog at a time. setpens shows the list, closes it to run
 * the chooser of the selected style, then opens it again, until an answer other than the three
 * change buttons ends the loop. The choosers write straight into the pen arrays and repaint the
 * sample box, so a change holds at once and OK in the list has nothing left to store.
 */
#include "program/line_styles_dialog.hpp"

#include <array>
#include <string>

#include "base/fortran.hpp"
#include "dialogs/dialog_offset.hpp"
#include "platform/ui_port.hpp"
#include "shell/colours.hpp"
#include "shell/drawing.hpp"
#include "shell/template_module.hpp"
#include "toolkit/tessel.hpp"

namespace vk {
namespace {

// The answer for a push button is 1024 plus its place in the item array counted from 1: "Change
// colour" sits in items[35] and answers 1024 + 36. Moving the buttons in setpens means changing
// these too.
constexpr int kChangeColour = 1024 + 36, kChangeType = 1024 + 37, kChangeThickness = 1024 + 38;

// The radio buttons' states and the style selected last, kept for the run.
struct Kept {
  std::array<int, 34> radio{};
  int selected = 0;
  Kept() { radio[0] = 1; }
};
Kept& kept() {
  static Kept k;
  return k;
}

std::string numbered(const char* text, int i) { return text + fio::i(i, 2); }

// The sample box drawn again from the line styles as they are now.
void redraw_sample() {
  // Without a sample box there is no bracket to open; the new attribute is stored all the same.
  if (template_module.sample_box == 0) return;
  start_box_drawing(template_module.sample_box);
  displaycolr();
  enddrawing();
}

tessel::DialogBoxArgs dialog_args(const std::string& title, int width) {
  tessel::DialogBoxArgs a;
  a.title = title;
  a.width = width;
  a.x = dialogoffset(width);
  a.y_du = 0;
  a.background_brush = template_module.background_brush(5);
  return a;
}

// Five choices as radio buttons at y 5 to 45, then OK and Cancel; the
// choice whose value is `current` starts selected.  The chosen value,
// or nothing for Cancel and the close box.
std::optional<int> choose(const std::string& title, int width, std::optional<int> radio_x, int button_x,
                          const std::array<const char*, 5>& labels, const std::array<int, 5>& values, int current) {
  std::array<tessel::dialog_t, 7> items;
  for (std::size_t k = 0; k < 5; ++k) {
    // At most one button gets state 1. A current thickness of 4, for example, matches none of the
    // five values and leaves them all at 0.
    tessel::set_dialog_item(items[k], {.kind = tessel::DLG_RADIOBUTTON,
                                       .text = labels[k],
                                       .state = values[k] == current ? 1 : 0,
                                       .x = radio_x,
                                       .y = 5 + 10 * static_cast<int>(k)});
  }
  tessel::set_dialog_item(items[5], {.kind = tessel::DLG_OK, .x = button_x, .width = 40});
  tessel::set_dialog_item(items[6], {.kind = tessel::DLG_CANCEL, .x = button_x, .width = 40});
  if (tessel::dialog_box(items, dialog_args(title, width)) != tessel::DLG_OK) return std::nullopt;
  // The first button set gives the value at the same index, so labels and values must keep the
  // same order.
  for (std::size_t k = 0; k < 5; ++k)
    if (items[k].state == 1) return values[k];
  return std::nullopt;
}

}  // namespace

void setpens() {
  Kept& k = kept();
  for (;;) {
    // The sample box lives for one pass: it is opened before the list and destroyed on both ways
    // out of the pass, before the return and after a chooser.
    display_pen_options();
    std::array<tessel::dialog_t, 39> items;
    for (int i = 0; i < 34; ++i) {
      tessel::DialogItemArgs a;
      a.kind = tessel::DLG_RADIOBUTTON;
      a.text = numbered("Line style ", i);
      // Three columns of twelve: style 13 lands at x 70, y 12 and style 33 at x 135, y 92.
      a.x = i < 12 ? 5 : i < 24 ? 70 : 135;
      a.y = 2 + 10 * (i % 12);
      a.width = 50;
      a.state = k.radio[static_cast<std::size_t>(i)];
      tessel::set_dialog_item(items[static_cast<std::size_t>(i)], a);
    }
    tessel::set_dialog_item(items[34], {.kind = tessel::DLG_FRAME, .x = 5, .y = 125, .width = 190, .height = 1});
    const char* buttons[3] = {"Change colour", "Change type", "Change thickness"};
    for (int b = 0; b < 3; ++b)
      tessel::set_dialog_item(items[static_cast<std::size_t>(35 + b)],
                              {.kind = tessel::DLG_PUSHBUTTON, .text = buttons[b], .x = 5 + 65 * b, .y = 130, .width = 60});
    tessel::set_dialog_item(items[38], {.kind = tessel::DLG_OK, .x = 125, .y = 145, .width = 40});
    const std::intptr_t r = tessel::dialog_box(items, dialog_args("Line style attributes", 200));
    if (r != kChangeColour && r != kChangeType && r != kChangeThickness) {
      destroy_pen_options();
      return;
    }
    // The states go back into Kept before a chooser runs, because the next pass builds its items
    // afresh and would otherwise lose the selection.
    for (int i = 0; i < 34; ++i) {
      k.radio[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)].state;
      if (items[static_cast<std::size_t>(i)].state == 1) k.selected = i;
    }
    if (r == kChangeColour) selectpen(k.selected);
    else if (r == kChangeType) select_penstyle(k.selected);
    else select_penthickness(k.selected);
    destroy_pen_options();
  }
}

void selectpen(int i) {
  if (i < 0 || i > 33) return;
  const std::int64_t c = ui().choose_colour(numbered("Select a colour for pen ", i), true);
  // The 64-bit answer leaves room for a negative "no choice" beside the full range of 32-bit
  // colours.
  if (c < 0) return;
  template_module.pen_colour[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c);
  redraw_sample();
}

void select_penstyle(int i) {
  if (i < 0 || i > 33) return;
  int& type = template_module.pen_type[static_cast<std::size_t>(i)];
  const auto chosen = choose(numbered("Select new type ", i), 70, std::nullopt, 15,
                             {"Solid", "Dashed", "Dotted", "Dash-Dot", "Dash-Dot-Dot"}, {0, 1, 2, 3, 4}, type);
  if (!chosen) return;
  type = *chosen;
  redraw_sample();
}

void select_penthickness(int i) {
  if (i < 0 || i > 33) return;
  int& thickness = template_module.pen_thickness[static_cast<std::size_t>(i)];
  // The value stored is the pixel width, not the button's index: the fourth button stores 5 and
  // the fifth 10.
  const auto chosen = choose(numbered("Select new thickness ", i), 84, 20, 22,
                             {"1 pixel", "2 pixels", "3 pixels", "5 pixels", "10 pixels"}, {1, 2, 3, 5, 10}, thickness);
  if (!chosen) return;
  thickness = *chosen;
  redraw_sample();
}

}  // namespace vk
