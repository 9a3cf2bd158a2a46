#include "input_dialogs/reinforcement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "design/bar_choice.hpp"
#include "design/sections.hpp"
#include "input_dialogs/cycle.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/paste.hpp"
#include "dialogs/tables.hpp"
#include "job/prompts.hpp"
#include "job/ranges.hpp"
#include "job/small_panels.hpp"
#include "job/workfile.hpp"
#include "model/setcam.hpp"
#include "model/setnum.hpp"
#include "model/setpro.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

// The job's bar table, from which the automatic design takes its sizes too.
const std::span<const float> kStandardSizes = bar_table();
// A face without data, and the starting size of the tools.
constexpr float kRepairDiameter = 9.0f;
constexpr int kMostSections = 25;
constexpr int kInside = 2, kOutside = 1;

// The nodes of the design sections the dialog lists: the first 25.
std::vector<int> listed_sections() {
  std::vector<int> nodes;
  const int last = std::min(vesint.total_nodes, 200);
  for (int i = 1; i <= last && static_cast<int>(nodes.size()) < kMostSections; ++i)
    if (vesint.design_section(i) == 1) nodes.push_back(i);
  return nodes;
}

// What each item of the panel does.
struct Item {
  enum Kind { none, count, diameter } kind = none;
  int face = 0, node = 0;
};

struct Tools {
  int ok = 0, same_size = 0, same_count = 0, spacing = 0, adjust = 0, items = 0;
  int height = 0;  // H: 65 below the last section line
};

// The cover of each listed section's faces as the design checks take it
// (cover_at: the leg cover on a leg and at a corner, the cover elsewhere),
// on the members of the job's model as it was numbered when the job was
// read; the cover alone where no model can be built.  The spacing shown is
// then the one the crack checks work with.  Building the members marks the
// nodes on the critical locations as design sections: the dialog changes
// no section, so those marks are put back as they were.
std::vector<float> section_covers(const std::vector<int>& nodes) {
  const auto design = vesint.design_section;
  const auto critical = vesint.critical_section;
  const auto position = vesint.critical_position;
  int type = vesint.unit_type;
  const bool model = model_limits_problem().empty() && setcam(type);
  std::vector<float> covers;
  for (int node : nodes) covers.push_back(model ? cover_at(node) : vesint.cover);
  vesint.design_section = design;
  vesint.critical_section = critical;
  vesint.critical_position = position;
  return covers;
}

// Steps 2 to 4: the items of every listed section, then the headings and
// tools; what each item is.
Tools fill_panel(const std::vector<int>& nodes, const std::vector<float>& covers, std::vector<Item>& what) {
  cadgetst3(panels.label.data(), 200);
  cadgetst3(panels.value.data(), 200);
  cadgetst3(panels.type.data(), 200);
  what.assign(301, Item{});
  int y = 20, k = 0;
  const float L = vesrel.unit_length;
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const int node = nodes[j];
    const float cover = covers[j];
    for (int face : {kOutside, kInside}) {
      if (vesint.bar_diameter(face, node) == 0.0f) vesint.bar_diameter(face, node) = kRepairDiameter;
      if (vesint.bar_count(face, node) == 0) vesint.bar_count(face, node) = 1;
    }
    paneltext(5, y, fio::i(node, 3), 3, k + 1);
    int x = 30;
    for (int face : {kInside, kOutside}) {
      const int n = vesint.bar_count(face, node);
      const float db = vesint.bar_diameter(face, node);
      pasteint(x, y, "~", 1, n, k + 2, 12);  // a field without a label
      const std::string caption = std::string("N").append(fio::i(std::lround(db), 2));
      addbutton(x + 20, y, caption, static_cast<int>(caption.size()), "2", k + 3, 18);
      const std::string spacing = std::string("(").append(fio::i(bar_spacing(L, cover, db, n), 5)) + ")";
      paneltext(x + 40, y, spacing, static_cast<int>(spacing.size()), k + 4);
      what[static_cast<std::size_t>(k + 2)] = {Item::count, face, node};
      what[static_cast<std::size_t>(k + 3)] = {Item::diameter, face, node};
      k += 3;
      x = 130;
    }
    k += 1;
    y += 10;
  }
  const int y_end = y;
  Tools t;
  t.ok = k + 1;
  addbutton(103, y_end + 50, "OK", 2, "2", k + 1, 24);
  paneltext(5, 6, "Sect.", 5, k + 2);
  paneltext(40, 6, "Inside face", 11, k + 3);
  paneltext(140, 6, "Outside face", 12, k + 4);
  t.same_size = k + 5;
  addbutton(5, y_end + 20, "Select same bar size for all", 28, "2", k + 5, 105);
  t.same_count = k + 6;
  addbutton(120, y_end + 20, "Select same no. of bars for all", 31, "2", k + 6, 105);
  paneltext(5, y_end + 5, "Value in brackets is spacing", 28, k + 7);
  t.spacing = k + 8;
  addbutton(120, y_end + 5, "Calculate spacing", 17, "2", k + 8, 65);
  t.adjust = k + 9;
  addbutton(35, y_end + 35, "Adjust number of bars to meet minimum rules", 43, "2", k + 9, 160);
  t.items = k + 9;
  t.height = y_end + 65;
  return t;
}

// Every count read back under the caption "Number of bars", inside face
// then outside face, section by section; false after any refusal.
bool read_counts(const std::vector<Item>& what, int items) {
  const Ftext<45> caption[1] = {Ftext<45>("Number of bars")};
  const FieldRange& r = field_range("vesint.bar_count");
  bool good = true;
  for (int k = 1; k <= items; ++k) {
    const Item& it = what[static_cast<std::size_t>(k)];
    if (it.kind != Item::count) continue;
    int err = 0;
    gprom1(caption, &panels.value(k), 1, vesint.bar_count(it.face, it.node), static_cast<int>(r.lo),
           static_cast<int>(r.hi), err);
    if (err == 0) continue;
    // Shown again: the first refused count takes the focus.
    focus_refused_row(k);
    good = false;
  }
  return good;
}

// The minimum steel rule over the listed sections, on the frame model of
// the job as it stands now.
void adjust_to_minimum(const std::vector<int>& nodes, int reset) {
  int type = vesint.unit_type;
  // A model that cannot be built has said why; nothing is adjusted.
  if (!setnum(type) || !setcam(type) || !setpro(type)) return;
  const float L = vesrel.unit_length;
  for (int node : nodes) {
    float D = 0.0f, d = 0.0f;
    getdepth(node, D, d);
    for (int face : {kInside, kOutside}) {
      float& db = vesint.bar_diameter(face, node);
      if (db == 0.0f) db = kRepairDiameter;
      const int n = minimum_bar_count(L, vesint.min_steel_area, D, db);
      int& count = vesint.bar_count(face, node);
      if (count < n || reset == 1) count = n;
    }
  }
}

}  // namespace

int bar_spacing(float length, float cover, float db, int n) {
  if (n <= 1) return 0;
  const float s = (1000.0f * length - 2.0f * cover - db) / static_cast<float>(n - 1);
  return static_cast<int>(std::lround(s));
}

int minimum_bar_count(float length, float min_steel_area, float depth, float db) {
  const float amin = std::max(length * min_steel_area, 0.002f * (1000.0f * length) * (1000.0f * depth));
  const float bar = 0.25f * 3.14159f * db * db;
  return static_cast<int>(amin / bar) + 1;
}

void inputbardiam(int reset) {
  const std::vector<int> nodes = listed_sections();
  if (nodes.empty()) {
    errormessage("Cannot set reinforcement", "No sections for design specified");
    return;
  }
  // Closing leaves the bar data as it was when the dialog opened.
  const auto diameters = vesint.bar_diameter;
  const auto counts = vesint.bar_count;
  std::vector<Item> what;
  const std::vector<float> covers = section_covers(nodes);
  for (;;) {
    const Tools t = fill_panel(nodes, covers, what);
    const std::string_view title = "Section reinforcement (Number of bars, bar diameter)";
    const int option = qvpgetpanel(panels.label.data(), panels.value.data(), t.items + 1, 0, panels.type.data(), 230,
                                   title, static_cast<int>(title.size()), t.height, panel.x.data(), panel.y.data(),
                                   panel.width.data());
    if (option > t.items) {
      vesint.bar_diameter = diameters;
      vesint.bar_count = counts;
      return;
    }
    if (!read_counts(what, t.items)) continue;
    const Item pressed = option >= 1 ? what[static_cast<std::size_t>(option)] : Item{};
    if (pressed.kind == Item::diameter) {
      float db = vesint.bar_diameter(pressed.face, pressed.node);
      int ok = 0;
      selectdiameter(db, ok);
      if (ok == 1) vesint.bar_diameter(pressed.face, pressed.node) = db;
    } else if (option == t.spacing) {
      // Shown again with the spacings of the counts just read.
    } else if (option == t.adjust) {
      adjust_to_minimum(nodes, reset);
    } else if (option == t.same_size) {
      float db = kRepairDiameter;
      int ok = 0;
      selectdiameter(db, ok);
      if (ok == 1) vesint.bar_diameter.fill(db);
    } else if (option == t.same_count) {
      const FieldRange& r = field_range("vesint.bar_count");
      int n = 6;
      entersinglei("Number of bars for all sections", 31, n, static_cast<int>(r.lo), static_cast<int>(r.hi));
      vesint.bar_count.fill(n);
    } else {
      if (reset == 0) baslodsave();
      return;
    }
  }
}

void selectdiameter(float& diameter, int& ok) {
  const int option = show_rows({.title = "Bar diameter", .width = 95, .rows = 14, .default_type = row_type::wide_radio},
                               [&](DialogRows& r) {
                                 for (int k = 0; k < 10; ++k) {
                                   const float size = kStandardSizes[k];
                                   r.choice(k + 1, fio::i(std::lround(size), 2) + " millimetres",
                                            std::fabs(diameter - size) < 0.1f);
                                 }
                                 r.choice(11, "User specified", false);
                                 r.text(12, "OK", row_type::third_button);
                                 r.text(13, "Cancel", row_type::third_button);
                               });
  if (option != 12) {
    ok = 0;
    return;
  }
  ok = 1;
  DialogRows r(RowTable::cadprs);
  if (r.on(11)) {
    const FieldRange& range = field_range("vesint.bar_diameter");
    entersingler("Bar diameter", 12, diameter, static_cast<float>(range.lo), static_cast<float>(range.hi));
    return;
  }
  for (int k = 0; k < 10; ++k)
    if (r.on(k + 1)) {
      diameter = kStandardSizes[k];
      return;
    }
}

}  // namespace vk
