#include "input_dialogs/test_loads.hpp"

#include <array>
#include <string>

#include "base/fortran.hpp"
#include "input_dialogs/cycle.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/paste.hpp"
#include "dialogs/tables.hpp"
#include "job/prompts.hpp"
#include "job/ranges.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "shell/messages.hpp"

namespace vk {

namespace {

constexpr int kGroups = 10, kLoads = 9, kItems = 25;
constexpr int kInclude = 1, kLoadHeading = 20, kDistanceHeading = 21, kDescription = 22, kAccept = 23,
              kCancel = 24;

// Load j of group g, numbered through the groups in its characters 12 and
// 13: "Left Leg  # 1" ... "Right Leg # 9", then "Left Leg  #10" ...
Ftext<13> load_label(int g, int j) {
  static constexpr std::array<std::string_view, kLoads> kStems = {
      "Left Leg  #", "Left Leg  #", "Left Leg  #", "Top Slab  #", "Top Slab  #",
      "Top Slab  #", "Right Leg #", "Right Leg #", "Right Leg #"};
  return Ftext<13>(std::string(kStems[static_cast<std::size_t>(j - 1)]) + fio::i((g - 1) * kLoads + j, 2));
}

// The group's panel from the records.
void fill_group(int g, const std::array<Ftext<13>, kLoads>& labels) {
  cadgetst3(panels.label.data(), kItems);
  cadgetst3(panels.value.data(), kItems);
  cadgetst3(panels.type.data(), kItems);
  for (int j = 1; j <= kLoads; ++j) {
    const int y = 11 * (j - 1) + 41;
    // The force has no label of its own; the distance's stands right of it.
    pastereals(12, y, "~", 1, vesrel.test_group_force(j, g), 2 * j, 34);
    pastereals(60, y, labels[static_cast<std::size_t>(j - 1)].view(), 13, vesrel.test_group_distance(j, g), 2 * j + 1,
               34);
  }
  // A group is taken in whenever its value is not 0.
  pastecheck(5, 146, "Include in the analysis", 23, vesint.test_group_count(g) != 0 ? 1 : 0, kInclude, 40);
  pastechar(5, 15, "Description", 11, vesstr.test_group_name(g).sub(1, 45), 45, kDescription);
  paneltext(12, 31, "Load (kN)", 9, kLoadHeading);
  paneltext(60, 31, "Distance (m)", 12, kDistanceHeading);
  addbutton(10, 163, "Accept", 6, "2", kAccept, 55);
  addbutton(70, 163, "Cancel", 6, "2", kCancel, 55);
}

// Every value of the group's panel read back; false after any message.
bool read_group(int g, const std::array<Ftext<13>, kLoads>& labels) {
  Ftext<64>& name = vesstr.test_group_name(g);
  name = panels.value(kDescription).view();  // characters 46 to 64 blank
  vesint.test_group_count(g) = idirecdec(kInclude);
  // The bounds of the job's range table, which the analysis holds a job to.
  const FieldRange& load = field_range("vesrel.test_group_force");
  const FieldRange& distance = field_range("vesrel.test_group_distance");
  bool good = true;
  // The panel shown again gives the first refused item the focus.
  const auto refused = [&good](int item, int err) {
    if (err == 0) return;
    focus_refused_row(item);
    good = false;
  };
  for (int j = 1; j <= kLoads; ++j) {
    const std::string label(labels[static_cast<std::size_t>(j - 1)].view());
    int err = 0;
    gprom3(Ftext<45>("Load on " + label), panels.value(2 * j), 0, vesrel.test_group_force(j, g), static_cast<float>(load.lo),
           static_cast<float>(load.hi), err);
    refused(2 * j, err);
    err = 0;
    gprom3(Ftext<45>("Distance to load on " + label), panels.value(2 * j + 1), 0, vesrel.test_group_distance(j, g),
           static_cast<float>(distance.lo), static_cast<float>(distance.hi), err);
    refused(2 * j + 1, err);
  }
  return good;
}

}  // namespace

void selecttest(int& group) {
  for (;;) {
    const int option = show_rows({.title = "Select test load group to edit", .width = 150, .rows = 14,
                                  .default_type = ""},
                                 [](DialogRows& r) {
                                   for (int k = 1; k <= kGroups; ++k)
                                     r.text(k, fio::i(k, 2) + " " + std::string(vesstr.test_group_name(k).sub(1, 42)));
                                   r.text(12, "Clear", row_type::small_button);
                                   r.text(13, "OK", row_type::small_button);
                                 });
    if (option >= 0 && option <= kGroups) {
      group = option;
      return;
    }
    if (option != 12) {
      group = 0;
      return;
    }
    if (jyesno("Are you sure ?", "N", "Clearing ALL test loads")) {
      zeroprooflo();
      vesint.test_loads_included = 0;
      mustanal();
      baslodsave();
    }
  }
}

void getmisctld() {
  for (;;) {
    int g = 0;
    selecttest(g);
    if (g == 0) return;
    std::array<Ftext<13>, kLoads> labels;
    for (int j = 1; j <= kLoads; ++j) labels[static_cast<std::size_t>(j - 1)] = load_label(g, j);
    const std::string title = "Test loads for Group " + fio::i(g, 2);
    for (;;) {
      fill_group(g, labels);
      const int option = qvpgetpanel(panels.label.data(), panels.value.data(), kItems, 0, panels.type.data(), 150,
                                     title, static_cast<int>(title.size()), 176, panel.x.data(), panel.y.data(),
                                     panel.width.data());
      if (option >= kCancel) {
        baslod(0, 0);
        break;
      }
      if (!read_group(g, labels)) continue;
      mustanal();
      int any = 0;
      for (int k = 1; k <= kGroups; ++k)
        if (vesint.test_group_count(k) != 0) any = 1;
      vesint.test_loads_included = any;
      baslodsave();
      break;
    }
  }
}

}  // namespace vk
