#include "input_dialogs/fill.hpp"

#include <cmath>
#include <string>

#include "input_dialogs/cycle.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/paste.hpp"
#include "dialogs/tables.hpp"
#include "job/fill_depths.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"
#include "records/job.hpp"
#include "shell/messages.hpp"

namespace vk {

namespace {

constexpr int kItems = 40;
// The items read back, the buttons and the choices.
constexpr int kDepth = 1, kDensity = 2, kKo = 3, kLayers = 5, kConstruction = 8, kMultiple = 13, kLowest = 14,
              kHighest = 15, kIncrement = 16, kPhi = 20, kKoButton = 21, kClearance = 33, kOk = 37, kCancel = 38;
constexpr int kEmbankment = 25, kTrench = 26, kGranular = 28, kCompacted = 35, kUncompacted = 36;
constexpr int kMaxFillDepths = 10;

const std::string kRule(36, '_');

// The values the panel shows and edits in place of the job's until OK.
struct Working {
  float phi = 0, clearance = 0;
  int installation = 0, ground_type = 0, compacted = 0;
};

void label_field(int x, int y, std::string_view label, float value, int k) {
  pastereals(x, y, label, static_cast<int>(label.size()), value, k, 30);
}

void text(int x, int y, std::string_view t, int k) { paneltext(x, y, t, static_cast<int>(t.size()), k); }

// A radio button, on only when the stored code is its own choice: a code
// outside the choices shows none on and writes into no other item.
void radio(int y, std::string_view label, bool on, int k) {
  pasteradio(163, y, label, static_cast<int>(label.size()), k, 120);
  if (on) panels.value(k) = "1";
}

void group(int y, std::string_view label, int k) { pastegroup(160, y, label, static_cast<int>(label.size()), k, 130); }

void fill_items(const Working& w) {
  cadgetst3(panels.label.data(), kItems);
  cadgetst3(panels.value.data(), kItems);
  cadgetst3(panels.type.data(), kItems);
  pasteframe(2, 2, "Fill data", 9, 22, 148, 185);
  label_field(5, 5, "Depth of fill (m)", vesrel.fill_depth, kDepth);
  label_field(5, 15, "Density of fill  (kN/m3)", vesrel.fill_density, kDensity);
  text(5, 24, kRule, 19);
  // The friction angle serves the Ko button alone: no analysis or design
  // check reads it, and the label says so.
  label_field(5, 35, "Friction angle phi, ko only (deg)", w.phi, kPhi);
  addbutton(30, 50, "Calculate ko = (1-sin(phi))", 27, "2", kKoButton, 90);
  label_field(5, 65, "Pressure coefficient at rest (ko)", vesrel.earth_pressure_coefficient, kKo);
  text(5, 75, kRule, 17);
  pasteints(5, 88, "Number of construction layers", 29, vesint.construction_layers, kLayers, 30);
  pastecheck(5, 103, " Analyse construction layers", 28, vesrel.construction_layer_thickness() != 0.0f ? 1 : 0,
             kConstruction, 100);
  text(5, 112, kRule, 12);
  text(5, 123, "Controls for analysis of Multiple Fill Depths", 11);
  pastecheck(5, 138, " Activate multiple fill depth analysis", 38, veslop.multifill_flag == 1 ? 1 : 0, kMultiple, 150);
  label_field(5, 153, "Lowest fill depth (m)", veslop.fill_lowest, kLowest);
  label_field(5, 163, "Highest fill depth (m)", veslop.fill_highest, kHighest);
  // A job without an increment offers a usable one.
  if (veslop.fill_increment == 0.0f) veslop.fill_increment = 0.2f;
  label_field(5, 173, "Fill depth increment (m)", veslop.fill_increment, kIncrement);
  group(5, "Installation type", 24);
  radio(17, "Embankment", w.installation == 1, kEmbankment);
  radio(27, "Trench", w.installation != 1, kTrench);
  group(43, "Ground type (for embankment)", 34);
  radio(55, "Compacted backfill", w.compacted == 1, kCompacted);
  radio(65, "Uncompacted backfill", w.compacted != 1, kUncompacted);
  group(81, "Ground type (for trench)", 27);
  const char* grounds[] = {"Granular (no cohesion)", "Sand && gravel", "Saturated top soil", "Clay", "Saturated clay"};
  for (int g = 1; g <= 5; ++g) radio(82 + 10 * g, grounds[g - 1], w.ground_type == g, kGranular + g - 1);
  label_field(163, 152, "Clearance to trench (m)", w.clearance, kClearance);
  addbutton(185, 175, "OK", 2, "2", kOk, 30);
  addbutton(235, 175, "Cancel", 6, "2", kCancel, 30);
  pasteframe(152, 2, "Ground data", 11, 39, 146, 165);
}

// Step 5: the numbers, in the dialog's order; false after any message.
bool read_numbers(Working& w) {
  DialogRows rows(RowTable::panels);
  ReadBack b(rows);
  b.real(kDepth, vesrel.fill_depth, "vesrel.fill_depth");
  b.real(kDensity, vesrel.fill_density, "vesrel.fill_density");
  b.real(kKo, vesrel.earth_pressure_coefficient, "vesrel.earth_pressure_coefficient");
  // The dialog offers 0 to 5 layers (a stored negative count is kept
  // until the dialog is accepted).
  b.integer(kLayers, vesint.construction_layers, 0, 5);
  b.real(kLowest, veslop.fill_lowest, "veslop.fill_lowest");
  b.real(kHighest, veslop.fill_highest, "veslop.fill_highest");
  b.real(kIncrement, veslop.fill_increment, "veslop.fill_increment");
  b.real(kPhi, w.phi, "vesrel.friction_angle");
  b.real(kClearance, w.clearance, "vesrel.trench_clearance");
  return !b.failed();
}

// Step 6: the ticks and radio buttons.
void read_choices(Working& w) {
  vesrel.construction_layer_thickness() = idirecdec(kConstruction) == 1 ? 2.0f : 0.0f;
  veslop.multifill_flag = idirecdec(kMultiple);
  w.installation = idirecdec(kTrench) == 1 ? 2 : 1;
  w.ground_type = 1;
  for (int g = 5; g >= 2; --g)
    if (idirecdec(kGranular + g - 1) == 1) w.ground_type = g;
  // Uncompacted is stored as 0, the code the job records and the deck use.
  w.compacted = idirecdec(kUncompacted) == 1 ? 0 : 1;
}

// Step 7: the fill depths a multiple-fill run would make, counted as the
// run steps through them; false (after the box) above 10.
bool fill_depths_fit() {
  if (veslop.multifill_flag != 1) return true;
  // A reversed range would be analysed at its lowest depth alone.
  if (veslop.fill_highest < veslop.fill_lowest) {
    errormessage("ERROR - Multiple fill range reversed",
                 "The highest fill depth is below the lowest: the range would analyse one depth only");
    return false;
  }
  // Counted as the road steps through them, a step within 0.01 m of the
  // highest depth being the highest.
  if (multifill_depth_count() <= kMaxFillDepths) return true;
  errormessage("ERROR - Multiple fill analysis will create more than 10 iterations",
               "Increase the depth increment so the number of iterations is 10 orless");
  return false;
}

}  // namespace

void getfill() {
  Working w{vesrel.friction_angle, vesrel.trench_clearance, vesint.installation, vesint.ground_type,
            vesint.compacted_fill};
  const std::string_view title = "Fill, installation and trench data";
  for (;;) {
    fill_items(w);
    const int option =
        qvpgetpanel(panels.label.data(), panels.value.data(), kItems, 0, panels.type.data(), 300, title,
                    static_cast<int>(title.size()), 193, panel.x.data(), panel.y.data(), panel.width.data());
    if (option >= kCancel) {
      baslod(0, 0);
      return;
    }
    if (!read_numbers(w)) continue;
    read_choices(w);
    if (!fill_depths_fit()) continue;
    if (option == kKoButton) {
      vesrel.earth_pressure_coefficient = 1.0f - std::sin(w.phi * 3.14159f / 180.0f);
      continue;
    }
    vesrel.friction_angle = w.phi;
    vesrel.trench_clearance = w.clearance;
    vesint.installation = w.installation;
    vesint.ground_type = w.ground_type;
    vesint.compacted_fill = w.compacted;
    baslodsave();
    mustanal();
    return;
  }
}

}  // namespace vk
