#include "input_dialogs/loading_options.hpp"

#include <filesystem>
#include <functional>
#include <string>

#include "input_dialogs/cycle.hpp"
#include "input_dialogs/profile_windows.hpp"
#include "job/files.hpp"
#include "job/prompts.hpp"
#include "job/ranges.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "model/loading_order.hpp"
#include "platform/host.hpp"
#include "platform/file_kind.hpp"
#include "records/job.hpp"
#include "shell/messages.hpp"
#include "pictures/data_sheet.hpp"

namespace vk {

namespace {

constexpr int kLanes = 1, kCompaction = 4, kCutoff = 6, kSpread = 7, kEarthWindow = 9, kTrafficWindow = 10,
              kConstruction = 16, kUser1 = 17, kLaneLoads = 20, kSpreadUltimate = 22;

bool pyramids() { return vesint.ll_distribution == 1; }

// The rows both variants share: the lanes, the compaction, the heading of
// the wheel distribution, the user vehicles, the lane loads and OK.
void common_rows(DialogRows& r) {
  r.integer(kLanes, "Number of design lanes", vesint.design_lanes);
  r.text(2, "dummy", row_type::spacer);
  r.real(kCompaction, "Lateral compaction (kPa)", vesrel.lateral_compaction);
  r.text(5, "Wheel distribution through fill :", row_type::subheading);
  if (!pyramids()) r.text(kCutoff, "Bousinessque", row_type::subheading);
  const Ftext<255>* files[] = {&vesstr.user_vehicle_file, &vesstr.user_vehicle2_file, &vesstr.user_vehicle3_file};
  for (int v = 0; v < 3; ++v) {
    // The vehicle's description, else its file name; a vehicle not chosen
    // keeps its button, under a prompt that says so.
    Ftext<80> description;
    pictures::getvehicledesc(*files[v], description);
    Ftext<45> prompt(description.sub(1, 45));
    if (description.is_blank()) contract(prompt, *files[v]);
    if (prompt.is_blank()) prompt = "Not Selected";
    r.text(kUser1 + v, prompt.view(), row_type::wide_value_button);
    r.answer(kUser1 + v) = "User Veh#" + std::to_string(v + 1);
  }
  r.text(kLaneLoads, "SM1600 lane loads", row_type::margin_button);
  r.answer(kLaneLoads) = "50";
  r.text(21, "OK", row_type::small_button);
}

// The construction vehicle's button, when construction loading is on.
void construction_row(DialogRows& r, std::string_view prompt) {
  if (!construction_plan().on) return;
  r.text(kConstruction, prompt, row_type::wide_value_button);
  contract(r.answer(kConstruction), vesstr.construction_vehicle_file);
}

// A vehicle file chosen in the vehicle library into `field`.  A path the
// job file cannot hold (a quotation mark or a line end would end its line,
// more than 255 characters would be cut and name another file) is refused
// and the vehicle stays as it was.
// A vehicle chosen in the installation's vehicle folder is kept under that
// folder's name from the system file (".\vehicles\T44N1.LOD", as the
// shipped jobs keep theirs), so a job moved with its installation to
// another folder or machine still finds it; one chosen elsewhere keeps the
// path the file dialog gave.
std::string stored_vehicle_name(const std::string& chosen) {
  namespace fs = std::filesystem;
  const std::string folder(zelkgenstr.kind_dir(kind_vehicles).rtrim());
  if (folder.empty()) return chosen;
  std::error_code ec;
  const fs::path path(chosen);
  if (!fs::equivalent(path.parent_path().empty() ? fs::path(".") : path.parent_path(), host_path(folder), ec) || ec)
    return chosen;
  const std::string stored = folder + path.filename().string();
  return stored.size() <= 255 ? stored : chosen;
}

void choose_vehicle(Ftext<255>& field) {
  std::string name(field.view());
  int ok = 0;
  get_input_file(name, "*.lod", ok, zelkgenstr.kind_dir(kind_vehicles).view());
  if (ok != 1) return;
  std::string why = name.find('"') != std::string::npos ? "it holds a quotation mark" : unstorable_path(name, 255);
  if (!why.empty()) {
    errormessage("Vehicle file", "This file name cannot be kept in the job file: " + why + ".");
    return;
  }
  mustanal();
  field = stored_vehicle_name(name);
}

// The buttons both variants share; true when the option ended the dialog.
bool act(int option, bool construction) {
  if (option == kLaneLoads) {
    vehiclelane();
  } else if (option == kConstruction && construction) {
    choose_vehicle(vesstr.construction_vehicle_file);
  } else if (option >= kUser1 && option <= kUser1 + 2) {
    Ftext<255>* files[] = {&vesstr.user_vehicle_file, &vesstr.user_vehicle2_file, &vesstr.user_vehicle3_file};
    choose_vehicle(*files[option - kUser1]);
  } else {
    return true;
  }
  return false;
}

const CycleSpec kSpec = {.title = "Loading Options", .width = 210, .rows = 23, .compare = 21};

// The dialog until a button that ends it: `extra` acts on the buttons of
// a variant of its own (true when it acted).
void run(const std::function<void(DialogRows&)>& fill, const std::function<void(ReadBack&, int)>& read_back,
         const std::function<bool(int option, DialogRows&)>& extra) {
  InputCycle cycle(kSpec);
  for (;;) {
    const int option = *cycle.run(fill, read_back);
    cycle.mark_if_changed();
    if (extra(option, cycle.rows())) continue;
    if (act(option, construction_plan().on)) break;
  }
  baslodsave();
}

}  // namespace

void getloading() {
  if (vesint.design_standard == 1) getloading1();
  else getloading2();
}

void getloading1() {
  run(
      [](DialogRows& r) {
        common_rows(r);
        if (pyramids()) {
          r.real(kCutoff, "Fill cutoff depth (m)", vesrel.fill_cutoff_depth);
          r.real(kSpread, "Load spread factor", vesrel.spread_factor);
        }
        r.text(8, "dummy", row_type::spacer);
        r.text(9, "Bridge Code Live load surcharge :", row_type::subheading);
        r.real(10, "Maximum equivalent fill depth (m)", vesrel.lls_max_fill);
        r.real(11, "Depth of constant fill (m)", vesrel.lls_constant_fill);
        r.real(12, "Cut-off depth (m)", vesrel.lls_cutoff);
        construction_row(r, "Construction Veh.");
      },
      [](ReadBack& b, int) {
        b.integer(kLanes, vesint.design_lanes, "vesint.design_lanes");
        b.real(kCompaction, vesrel.lateral_compaction, "vesrel.lateral_compaction");
        if (pyramids()) {
          b.real(kCutoff, vesrel.fill_cutoff_depth, "vesrel.fill_cutoff_depth");
          b.real(kSpread, vesrel.spread_factor, "vesrel.spread_factor");
        }
        b.real(10, vesrel.lls_max_fill, "vesrel.lls_max_fill");
        b.real(11, vesrel.lls_constant_fill, "vesrel.lls_constant_fill");
        b.real(12, vesrel.lls_cutoff, "vesrel.lls_cutoff");
      },
      [](int, DialogRows&) { return false; });
}

void getloading2() {
  run(
      [](DialogRows& r) {
        common_rows(r);
        if (pyramids()) {
          r.real(kSpread, "Load spread factor (service)", vesrel.spread_factor);
          r.real(kSpreadUltimate, "Load spread factor (ultimate)", vesrel.spread_factor_ultimate);
        }
        r.text(kEarthWindow, "View compacted fill horizontal pressures", row_type::margin_button);
        r.answer(kEarthWindow) = "30";
        r.text(kTrafficWindow, "View traffic load horizontal pressures", row_type::margin_button);
        r.answer(kTrafficWindow) = "30";
        construction_row(r, "Construction Vehicle");
      },
      [](ReadBack& b, int) {
        b.integer(kLanes, vesint.design_lanes, "vesint.design_lanes");
        // A bad compaction keeps the old value after its box, without
        // showing the dialog again for it (OK then closes the dialog).
        int err = 0;
        const FieldRange& c = field_range("vesrel.lateral_compaction");
        gprom2(b.rows().prompts(), b.rows().answers(), kCompaction, vesrel.lateral_compaction,
               static_cast<float>(c.lo), static_cast<float>(c.hi), err);
        if (pyramids()) {
          b.real(kSpread, vesrel.spread_factor, "vesrel.spread_factor");
          b.real(kSpreadUltimate, vesrel.spread_factor_ultimate, "vesrel.spread_factor_ultimate");
        }
      },
      [](int option, DialogRows& rows) {
        if (option != kEarthWindow && option != kTrafficWindow) return false;
        // The pressed row's first 36 characters title the window.
        const std::string title(rows.prompt(option).sub(1, 36));
        if (option == kEarthWindow) selectearthprofile(title);
        else selecttrafficprofile(title);
        mustanal();
        return true;
      });
}

}  // namespace vk
