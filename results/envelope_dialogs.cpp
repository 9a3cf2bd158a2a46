#include "results/envelope_dialogs.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "job/files.hpp"
#include "records/job.hpp"
#include "results/envelope_preselect.hpp"
#include "results/envelopes.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

constexpr int kButton = 9, kRadio = 11, kCheck = 12, kStatic = 20, kFrame = 21;
constexpr int kFirstAutomaticId = 1024;
constexpr std::uint32_t kRed = 0x0000FF;  // RGB, red in the low byte
constexpr std::uint32_t kBlack = 0;
// A push button drawn as the default one, and the control with the focus.
constexpr std::uint32_t kBorder = 0x400000, kFocus = 0x20000000;

DialogItem item(int kind, int x, int y, int width, std::string text, DialogItem::Font font) {
  DialogItem it;
  it.kind = kind;
  it.x = x;
  it.y = y;
  it.width = width;
  it.text = std::move(text);
  it.font = font;
  return it;
}

DialogItem button(int x, int y, int width, std::string text, DialogItem::Font font = DialogItem::Font::arial8) {
  return item(kButton, x, y, width, std::move(text), font);
}

// A text drawn on the dialog brush in a colour.
DialogItem coloured(DialogItem it, std::uint32_t colour) {
  it.coloured = true;
  it.text_colour = colour;
  return it;
}

std::string name_of(const Ftext<80>* names, int m) { return std::string(names[m - 1].rtrim()); }

// A range of 30 has two columns 185 units apart in a frame 390 units wide.
// A longer range has three columns, packed so that the frame fits a screen
// 1024 pixels wide (453 units of the system font, 9 pixels to 4 units):
// 149 units hold the longest envelope name, and the buttons under the
// last column keep within it.
struct Columns {
  int pitch, width, frame;
};
Columns columns_for(int n) { return n <= 30 ? Columns{185, 180, 390} : Columns{149, 147, 453}; }

// The dialog's frame, its left edge where a dialog 160 units wide would be
// centred, 15 units down.
ItemDialogCall frame(std::string_view title, int n) {
  return dialog_frame(title, dialogoffset(160), 15, columns_for(n).frame);
}

// The position of the button pressed (1-based among the items), 0 for
// Enter and -1 for closing.
int pressed(int answer) {
  if (answer == 1) return 0;
  if (answer > kFirstAutomaticId) return answer - kFirstAutomaticId;
  return -1;
}

}  // namespace

ItemDialogCall envelope_sel_dialog(const Ftext<80>* names, int n, int position, std::string_view title) {
  ItemDialogCall call = frame("Select an envelope to include " + std::string(title), n);
  const std::uint32_t text = igetstandardcolour("999");
  const Columns c = columns_for(n);
  int x = 5, y = 5;
  for (int m = 1; m <= n; ++m) {
    const int column = (m - 1) / 25;
    x = 5 + c.pitch * column;
    y = 5 + 8 * ((m - 1) % 25);
    DialogItem r = coloured(item(kRadio, x, y, c.width, name_of(names, m), DialogItem::Font::arial8), text);
    r.state = m == position ? 1 : 0;
    call.items.push_back(r);
  }
  // Below the last row of the last column: the six buttons' left edges
  // (from the column's) and widths, packed closer under a narrow column.
  struct Placed {
    int dx, dy, width;
    const char* text;
  };
  static constexpr Placed kWide[] = {{0, 0, 30, "Select"},           {35, 0, 30, "Edit"},
                                     {70, 0, 50, "Envelope ALL"},     {125, 0, 30, "Cancel"},
                                     {0, 15, 65, "Open default set"}, {70, 15, 85, "Save as default set"}};
  static constexpr Placed kPacked[] = {{0, 0, 28, "Select"},           {31, 0, 26, "Edit"},
                                       {60, 0, 52, "Envelope ALL"},     {115, 0, 30, "Cancel"},
                                       {0, 15, 65, "Open default set"}, {70, 15, 75, "Save as default set"}};
  const int X = x, Y = y + 8 + 5;
  for (const Placed& b : n <= 30 ? std::span<const Placed>(kWide) : std::span<const Placed>(kPacked))
    call.items.push_back(button(X + b.dx, Y + b.dy, b.width, b.text));
  return call;
}

void envelope_sel(const Ftext<80>* names, int n, int& position, int& choice, std::string_view title) {
  ItemDialogCall call = envelope_sel_dialog(names, n, position, title);
  const int p = pressed(ui().item_dialog(call));
  for (int m = 1; m <= n; ++m)
    if (call.items[static_cast<std::size_t>(m - 1)].state == 1) position = m;
  // The six buttons in their order; anything else (closing, Enter) is
  // Cancel.
  choice = p > n && p <= n + 6 ? p - n : choice_cancel;
}

ItemDialogCall envelope_sel_all_all_dialog(const Ftext<80>* names, int n, const Array1<int, 70>& flags,
                                           const std::vector<Ftext<80>>& set_texts, int marked, int note,
                                           std::string_view title) {
  ItemDialogCall call = frame(title, n);
  const std::uint32_t text = igetstandardcolour("999");
  const int per_column = n > 30 ? 30 : 25;
  const Columns cols = columns_for(n);
  // The sets' panel under the last column: as wide as the column allows.
  const int panel = n <= 30 ? 160 : 145;
  int x = 5, y = 5, first_column_last = 5;
  for (int m = 1; m <= n; ++m) {
    x = 5 + cols.pitch * ((m - 1) / per_column);
    y = 5 + 10 * ((m - 1) % per_column);
    if (m <= per_column) first_column_last = y;
    DialogItem c = coloured(item(kCheck, x, y, cols.width, name_of(names, m), DialogItem::Font::arial8), text);
    c.state = flags(m) == 1 ? 1 : 0;
    call.items.push_back(c);
  }
  const int X = x, Y1 = first_column_last;
  if (n <= 30) {
    call.items.push_back(button(X, Y1, 30, "Clear"));
    call.items.push_back(button(X + 35, Y1, 40, "Include all"));
    call.items.push_back(button(X + 80, Y1, 30, "OK"));
    call.items.push_back(button(X + 115, Y1, 40, "Cancel"));
  } else {
    call.items.push_back(button(X, Y1, 28, "Clear"));
    call.items.push_back(button(X + 31, Y1, 40, "Include all"));
    call.items.push_back(button(X + 74, Y1, 30, "OK"));
    call.items.push_back(button(X + 107, Y1, 38, "Cancel"));
  }

  const int s = static_cast<int>(set_texts.size());
  const int Y2 = y + 10 + 35;
  DialogItem f = item(kFrame, X, Y2, panel, "", DialogItem::Font::arial8);
  f.height = 13 * (s + 3);
  call.items.push_back(f);
  DialogItem caption =
      coloured(item(kStatic, X + 3, Y2 - 3, 90, " Select a standard envelope set >>", DialogItem::Font::arial10_bold),
               text);
  caption.height = 8;
  call.items.push_back(caption);
  const int Y3 = Y2 + 15;
  // Without sets there is nothing to point at.
  if (s > 0) {
    DialogItem marker = coloured(item(kStatic, X + 2, Y3 + 1 + 13 * (marked - 1), 10, ">>",
                                      DialogItem::Font::arial12_bold),
                                 kRed);
    marker.height = 8;
    call.items.push_back(marker);
  }
  for (int k = 1; k <= s; ++k) {
    DialogItem b = button(X + 12, Y3 + 13 * (k - 1), panel - 22, std::string(set_texts[static_cast<std::size_t>(k - 1)].rtrim()));
    if (k == marked) b.flags = kBorder | kFocus;
    call.items.push_back(b);
  }
  const int Y4 = Y3 + 13 * s;
  call.items.push_back(button(X + 62, Y4 + 5, 38, "Help"));
  DialogItem help = coloured(
      item(kStatic, X, Y4 + 26, panel, "To add to this envelope set click Help for details", DialogItem::Font::arial8),
      kBlack);
  help.height = 8;
  call.items.push_back(help);
  if (note == 1)
    call.items.push_back(coloured(
        item(kStatic, X + 10, Y4 + 39, panel - 10, "User/Rail vehicle has been analysed with 0.5DLA", DialogItem::Font::arial8),
        kRed));
  return call;
}

void envelope_sel_all_all(const Ftext<80>* names, int n, int& choice, Array1<int, 70>& flags,
                          const std::vector<Ftext<80>>& set_texts, int marked, int note, std::string_view title) {
  const int s = static_cast<int>(set_texts.size());
  // Positions of the buttons among the items.
  const int clear = n + 1, include = n + 2, ok = n + 3, cancel = n + 4;
  const int first_set = n + 7 + (s > 0 ? 1 : 0);
  const int help = first_set + s;
  for (;;) {
    ItemDialogCall call = envelope_sel_all_all_dialog(names, n, flags, set_texts, marked, note, title);
    const int p = pressed(ui().item_dialog(call));
    for (int m = 1; m <= n; ++m) flags(m) = call.items[static_cast<std::size_t>(m - 1)].state == 1 ? 1 : 0;
    if (p == clear || p == include) {
      for (int m = 1; m <= n; ++m) flags(m) = p == include ? 1 : 0;
      continue;
    }
    if (p == ok || p == 0)
      choice = 1;
    else if (p == cancel)
      choice = 0;
    else if (p >= first_set && p < first_set + s)
      choice = p - first_set + 2;
    else if (p == help)
      choice = s + 2;
    else
      choice = -1;
    return;
  }
}

namespace {

// The check list over a range with the sets of the preselection file of
// the job's analysis type and project type, from `marked`; true on OK.
bool check_list(const Ftext<80>* names, int n, int& choice, Array1<int, 70>& flags, int marked,
                std::string_view title) {
  // Read once per showing; a file that cannot be read gives no set
  // buttons (the list itself still works).
  const char* file = envelope_preselect_file(vesint.serviceability, vesint.rail_flag);
  PreselectSets sets;
  if (!read_preselect_sets(file, sets)) {
    errormessage(file, sets.fault + "; the check list offers no preselected sets.");
    sets = PreselectSets{};
  }
  const int s = static_cast<int>(sets.texts.size());
  for (;;) {
    envelope_sel_all_all(names, n, choice, flags, sets.texts, marked, vesint.half_rail_impact, title);
    if (choice >= 2 && choice <= s + 1) {
      const int k = choice - 1;
      Array1<int, 70> set;
      if (getgetcombs(sets.lists[static_cast<std::size_t>(k - 1)], set.data(), n)) {
        flags = set;
      } else {
        errormessage(file, "The list of set " + std::to_string(k) + " is not a list of envelopes 1 to " +
                               std::to_string(n) + "; the ticks are left as they were.");
      }
      marked = k;
      continue;
    }
    if (choice == s + 2) {
      browsehelpfiles(kEnvelopeSetsHelp);
      continue;
    }
    return choice == 1;
  }
}

}  // namespace

void envelope_sel_all(const Ftext<80>* names, int n, int& choice, Array1<int, 70>& flags, int kind,
                      std::string_view title) {
  int size = 0, ok = 0;
  envelope_sel_all_dia(size, ok, flags, kind);
  if (check_list(names, n, choice, flags, kind, title)) store_check_selection(kind, flags);
}

void envelope_sel_allo(const Ftext<80>* names, int n, int& choice, Array1<int, 70>& flags, int marker,
                       std::string_view title) {
  int size = 0;
  recent_selection(size, flags);
  if (check_list(names, n, choice, flags, marker, title)) store_recent_selection(flags);
}

}  // namespace vk
