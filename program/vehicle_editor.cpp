#include "program/vehicle_editor.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "job/files.hpp"
#include "job/prompts.hpp"
#include "job/session.hpp"
#include "job/small_panels.hpp"
#include "job/workfile.hpp"
#include "shell/messages.hpp"

namespace vk {
namespace {

namespace row = vehicle_row;

using Ranges = VehicleEditorRanges;

// Widths of the panels in dialog units: the main panel and the axle
// choices are wide (85-character rows), the value panels narrow.
constexpr int kWideWidth = 300;
constexpr int kNarrowWidth = 200;

// A row panel's three columns of W characters.
template <int W>
struct Rows {
  explicit Rows(int n) : prompt(static_cast<std::size_t>(n)), value(prompt.size()), type(prompt.size()) {}
  void set(int row, std::string_view p, std::string_view code, std::string_view v = {}) {
    prompt[index(row)] = p;
    type[index(row)] = code;
    value[index(row)] = v;
  }
  int count() const { return static_cast<int>(prompt.size()); }
  std::string_view answer(int row) const { return value[index(row)].rtrim(); }
  int show(std::string_view title, int width) {
    if constexpr (W == 85)
      return qvpgetinpw(prompt.data(), value.data(), count(), type.data(), width, title);
    else
      return qvpgetinp(prompt.data(), value.data(), count(), type.data(), width, title);
  }
  // The real typed on a row, held to [lo, hi] with the panels' messages;
  // false (value untouched) when it is not, and the panel shown next gives
  // the first refused row the focus, so that the correction typed after the
  // box lands there.
  bool real(int row, float& v, double lo, double hi) {
    int err = 0;
    if constexpr (W == 85)
      caprom2(prompt.data(), value.data(), row, v, static_cast<float>(lo), static_cast<float>(hi), err);
    else
      gprom2(prompt.data(), value.data(), row, v, static_cast<float>(lo), static_cast<float>(hi), err);
    return accepted(row, err);
  }
  bool integer(int row, int& v, int lo, int hi) {
    static_assert(W == 85, "the counts are read on the wide panel");
    int err = 0;
    caprom1(prompt.data(), value.data(), row, v, lo, hi, err);
    return accepted(row, err);
  }
  // Every caller shows the panel again after a refusal: the first refused
  // row then takes the focus, so that what is typed next corrects it.
  static bool accepted(int row, int err) {
    if (err != 0) focus_refused_row(row);
    return err == 0;
  }
  static std::size_t index(int row) { return static_cast<std::size_t>(row - 1); }

  std::vector<Ftext<W>> prompt, value, type;
};

std::string real_answer(float v) {
  Ftext<45> t;
  real2string(v, t);
  return std::string(t.rtrim());
}

std::string integer_answer(int v) {
  Ftext<45> t;
  integer2string(v, t);
  return std::string(t.rtrim());
}

// "Axle  7", the axle number in two columns as the file's labels have it.
std::string axle_text(int axle) { return "Axle " + fio::i(axle, 2); }

// The name of a file after its directory.
std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The radio buttons of an axle choice, one per axle and ALL, with the
// current values of each in brackets; the answer as getaxle gives it.
template <class Current>
void choose_axle(int& selection, int axles, std::string_view shown_in_brackets, Current current) {
  const int first_axle = 4, all = first_axle + axles, ok = all + 1, closed = ok + 1;
  Rows<85> rows(closed);
  rows.set(1, "Select an axle to change.", row_type::note);
  rows.set(2, "Select ALL to make all axles identical.", row_type::note);
  rows.set(3, shown_in_brackets, row_type::note);
  for (int j = 1; j <= axles; ++j)
    rows.set(first_axle + j - 1, axle_text(j) + " (" + current(j) + ")", row_type::wide_radio, j == 1 ? "1" : "0");
  rows.set(all, "ALL", row_type::wide_radio, "0");
  rows.set(ok, "OK", row_type::small_button);
  const int option = rows.show("Select", kWideWidth);
  selection = -1;
  if (option != ok) return;
  for (int j = 1; j <= axles + 1; ++j)
    if (rows.answer(first_axle + j - 1) == "1") selection = j;
}

// The empty record's display: a count of 0 as the least vehicle, an
// increment of 0 as 1 m.
void display_replacements(VehicleRecord& v) {
  if (v.vehicles == 0) v.vehicles = 1;
  if (v.axles == 0) v.axles = 2;
  if (v.wheels == 0) v.wheels = 2;
  if (v.increment == 0.0f) v.increment = 1.0f;
}

// The panel's values read back into the record: the flag, the
// description, the counts and the increment, each in its range.  Every
// value is read, so that a refusal keeps the others as typed for the panel
// shown again (each wrong value said); false when any was refused.
bool read_back(Rows<85>& rows, VehicleRecord& v) {
  v.locomotive = rows.answer(row::locomotive) == "1" ? 1 : 0;
  v.description = rows.value[Rows<85>::index(row::description)].sub(1, 80);
  const bool vehicles = rows.integer(row::vehicles, v.vehicles, 1, Ranges::max_vehicles);
  const bool axles = rows.integer(row::axles, v.axles, 1, Ranges::max_axles);
  const bool wheels = rows.integer(row::wheels, v.wheels, 1, Ranges::max_wheels);
  const bool increment = rows.real(row::increment, v.increment, Ranges::increment_min, Ranges::increment_max);
  return vehicles && axles && wheels && increment;
}

// One value a vehicle or an axle on editcarray's panel.
void edit_values(std::string_view title, float* values, int n, const char* label, int number_column) {
  editcarray(Ftext<85>(title), values, n, Ftext<7>(label), number_column);
}

// Wheel spacings: axles chosen until the choice is closed; axle 1's
// spacings are the record's spacings of axle 1 too.
void edit_wheel_spacings(VehicleRecord& v) {
  const int nw = v.wheels;
  for (;;) {
    int selection = -1;
    getaxle(selection, v);
    if (selection < 1) return;
    const bool all = selection > v.axles;
    const int axle = all ? 1 : selection;
    std::vector<float> values(static_cast<std::size_t>(nw));
    for (int k = 1; k <= nw; ++k) values[static_cast<std::size_t>(k - 1)] = v.wheel_spacings(k, axle);
    const std::string title = all ? "Wheel spacings for ALL axles" : "Wheel spacings for axle " + fio::i(axle, 2);
    bool accepted = false;
    editdarray(title, values.data(), nw, axle, all, accepted);
    if (!accepted) continue;
    for (int j = all ? 1 : axle; j <= (all ? v.axles : axle); ++j) {
      for (int k = 1; k <= nw; ++k) v.wheel_spacings(k, j) = values[static_cast<std::size_t>(k - 1)];
      if (j == 1) v.wheel_spacings(1, 1) = 0.0f;
    }
    if (axle == 1)
      for (int k = 1; k <= nw; ++k) v.wheel_spacings_1(k) = v.wheel_spacings(k, 1);
  }
}

// Service or ultimate pads: axles chosen until the choice is closed.  The
// file's pad of axle 1 is the service pad of axle 1.
void edit_pads(VehicleRecord& v, bool service) {
  Array1<float, 100>& widths = service ? v.pad_widths : v.ult_pad_widths;
  Array1<float, 100>& lengths = service ? v.pad_lengths : v.ult_pad_lengths;
  for (;;) {
    int selection = -1;
    getpads(selection, v.axles, widths, lengths);
    if (selection < 1) return;
    bool accepted = false;
    editpads(selection, v.axles, widths, lengths, accepted);
    if (accepted && service && (selection == 1 || selection > v.axles)) {
      v.pad_width = widths(1);
      v.pad_length = lengths(1);
    }
  }
}

}  // namespace

VehicleRecord& vehicle_editor_record() {
  static const std::unique_ptr<VehicleRecord> record = std::make_unique<VehicleRecord>();
  return *record;
}

void zerocvehicle(VehicleRecord& v) {
  v.file = kind_path("sample.lod", kind_vehicles);
  v.description = "Sample vehicle file";
  v.vehicles = v.axles = v.wheels = 0;
  v.axle_loads.fill(0.0f);
  v.axle_spacings.fill(0.0f);
  v.wheel_spacings_1.fill(0.0f);
  v.increment = v.pad_width = v.pad_length = 0.0f;
  v.lane_factors.fill(0.0f);
  v.separations.fill(0.0f);
  for (int i = 1; i <= 6; ++i) {
    v.lane_factors(i) = 0.4f;
    v.separations(i) = 1.2f;
  }
  v.wheel_spacings.fill(0.0f);
  v.pad_widths.fill(0.0f);
  v.pad_lengths.fill(0.0f);
  v.wheel_loads.fill(0.0f);
  v.locomotive = 0;
  v.ult_pad_widths.fill(0.0f);
  v.ult_pad_lengths.fill(0.0f);
  v.special_impact = 0.4f;
}

void editvesvehicle(int mode) {
  VehicleRecord& v = vehicle_editor_record();
  for (;;) {
    zerocvehicle(v);
    if (mode == 1) {
      Ftext<255> name;
      int ok = 0;
      get_input_file(name, "*.lod", ok, kind_path(".", kind_vehicles));
      if (ok != 1 || name.is_blank()) return;
      v.file = name;
    }
    editcvehicle(v, mode);
    if (mode != 1) return;
  }
}

void editcvehicle(VehicleRecord& v, int mode) {
  const bool edit = mode == 1;
  if (edit) opencvehicle(v);
  bool named = false;  // a new vehicle saved under a name of its own
  for (;;) {
    display_replacements(v);
    Rows<85> rows(row::closed);
    rows.set(row::description, "Vehicle description", row_type::text_entry, v.description.rtrim());
    rows.set(row::vehicles, "Number of basic vehicles", row_type::field, integer_answer(v.vehicles));
    rows.set(row::axles, "Number of axles in basic vehicle", row_type::field, integer_answer(v.axles));
    rows.set(row::wheels, "Number of wheels per axle (ALL axles)", row_type::field, integer_answer(v.wheels));
    rows.set(row::increment, "Vehicle movement increment [m]", row_type::field, real_answer(v.increment));
    rows.set(row::lane_factors, "Accompanying lane factors", "");
    rows.set(row::axle_spacings, "Axle spacings for basic vehicle [m]", "");
    rows.set(row::axle_loads, "Axle loads for basic vehicle [kN]", "");
    rows.set(row::wheel_spacings, "Wheel spacings [m]", "");
    rows.set(row::separations, "Vehicle separations [m]", "");
    // A new vehicle has no file of its own to save over.
    rows.set(row::save, edit ? "Save" : "", row_type::four_button_small);
    rows.set(row::save_as, "Save As", row_type::four_button_small);
    rows.set(row::exit, "Exit", row_type::four_button_small);
    rows.set(row::clear, "Clear", row_type::four_button_small);
    rows.set(row::service_pads, "Wheel pad size [m] (service)", "");
    rows.set(row::locomotive, "This is a Railway Locomotive", row_type::check_box_first, v.locomotive == 1 ? "1" : "0");
    rows.set(row::ultimate_pads, "Wheel pad size [m] (ultimate)", "");

    std::string title;
    if (edit)
      title = "Vehicle File Name: " + std::string(base_name(v.file.rtrim()));
    else if (named)
      title = "New vehicle: " + std::string(base_name(v.file.rtrim()));
    else
      title = "New vehicle";
    const int option = rows.show(title, kWideWidth);

    if (option == row::exit || option == row::closed) return;
    if (option == row::clear) {
      if (jyesno("Are you sure ?", "No", "Clearing existing data")) {
        zerocvehicle(v);
        named = false;
      }
      continue;
    }
    if (!read_back(rows, v)) continue;
    if (v.vehicles > 1 && v.wheels > Ranges::max_wheels_side_by_side) {
      errormessage("Too many wheels", "If number of vehicles is > 1 then number of wheels must be < 3");
      v.wheels = Ranges::max_wheels_side_by_side;
      continue;
    }
    switch (option) {
      case row::lane_factors:
        edit_values("Accompanying lane factors", &v.lane_factors(1), v.vehicles, "Vehicle", 8);
        break;
      case row::axle_spacings:
        edit_values("Axle spacings for basic vehicle [m]", &v.axle_spacings(1), v.axles, "Axle", 5);
        break;
      case row::axle_loads:
        edit_values("Axle loads for basic vehicle [kN]", &v.axle_loads(1), v.axles, "Axle", 5);
        break;
      case row::wheel_spacings:
        edit_wheel_spacings(v);
        break;
      case row::separations:
        if (v.vehicles == 1)
          errormessage("Selection invalid", "Vehicle separation not relevant for one vehicle");
        else
          edit_values("Vehicle separations [m]", &v.separations(1), v.vehicles, "Vehicle", 8);
        // The first vehicle is the reference of the others.
        v.separations(1) = 0.0f;
        break;
      // A vehicle file written may be one the job loads: the envelope in
      // memory was formed with the vehicle as it was, and is no longer
      // the job's result to export.
      case row::save:
        if (savecvehicle(v, 0)) mustanal();
        break;
      case row::save_as:
        if (savecvehicle(v, 1)) {
          named = true;
          mustanal();
        }
        break;
      case row::service_pads:
        edit_pads(v, true);
        break;
      case row::ultimate_pads:
        edit_pads(v, false);
        break;
      default:
        break;
    }
  }
}

void editdarray(std::string_view title, float* values, int count, int axle, bool all, bool& accepted) {
  accepted = false;
  if (count < 1) return;
  // The reference offset is a row of its own but on axle 1.
  const bool reference = all || axle != 1;
  const int first = reference ? 1 : 2;  // the first value shown
  const int shown = count - first + 1, ok = shown + 1, closed = ok + 1;
  std::vector<float> work(values, values + count);
  if (!reference) work[0] = 0.0f;
  for (;;) {
    Rows<45> rows(closed);
    for (int k = first; k <= count; ++k) {
      const std::string label =
          k == 1 ? "Reference offset" : "Wheel " + std::to_string(k - 1) + " to " + std::to_string(k);
      rows.set(k - first + 1, label, row_type::field, real_answer(work[static_cast<std::size_t>(k - 1)]));
    }
    rows.set(ok, "OK", row_type::small_button);
    if (rows.show(title, kNarrowWidth) != ok) return;
    bool valid = true;
    for (int k = first; k <= count; ++k) {
      const double lo = k == 1 ? -Ranges::value_max : 0.0;
      valid = rows.real(k - first + 1, work[static_cast<std::size_t>(k - 1)], lo, Ranges::value_max) && valid;
    }
    if (!valid) continue;
    std::copy(work.begin(), work.end(), values);
    accepted = true;
    return;
  }
}

void getaxle(int& selection, const VehicleRecord& v) {
  choose_axle(selection, v.axles, "Current wheel spacings are shown in brackets", [&](int j) {
    std::string s;
    for (int k = 1; k <= v.wheels; ++k) s += (k > 1 ? ", " : "") + real_answer(v.wheel_spacings(k, j));
    return s;
  });
}

void getpads(int& selection, int axles, const Array1<float, 100>& widths, const Array1<float, 100>& lengths) {
  choose_axle(selection, axles, "Current pad dimensions are shown in brackets",
              [&](int j) { return real_answer(widths(j)) + " x " + real_answer(lengths(j)); });
}

void editpads(int selection, int axles, Array1<float, 100>& widths, Array1<float, 100>& lengths, bool& accepted) {
  accepted = false;
  const bool all = selection > axles;
  const int axle = all ? 1 : selection;
  const std::string which = all ? "ALL axles" : "axle " + fio::i(axle, 2);
  float width = widths(axle), length = lengths(axle);
  enum { kWidth = 1, kLength, kOk, kCancel };
  for (;;) {
    Rows<45> rows(kCancel);
    rows.set(kWidth, "Width of pad for " + which, row_type::field, real_answer(width));
    rows.set(kLength, "Length of pad for " + which, row_type::field, real_answer(length));
    rows.set(kOk, "OK", row_type::small_button);
    rows.set(kCancel, "Cancel", row_type::small_button);
    if (rows.show("Wheel pad sizes", kNarrowWidth) != kOk) return;
    // Both read, so that each wrong value is said.
    const bool w = rows.real(kWidth, width, Ranges::pad_min, Ranges::pad_max);
    const bool l = rows.real(kLength, length, Ranges::pad_min, Ranges::pad_max);
    if (!w || !l) continue;
    for (int j = all ? 1 : axle; j <= (all ? axles : axle); ++j) {
      widths(j) = width;
      lengths(j) = length;
    }
    accepted = true;
    return;
  }
}

}  // namespace vk
