#include "results/choosers.hpp"

#include <algorithm>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/tables.hpp"
#include "model/loading_order.hpp"
#include "records/job.hpp"
#include "records/qvdatas.hpp"
#include "records/veslop.hpp"
#include "results/multifill_pressure.hpp"
#include "results/stores.hpp"

namespace vk {

namespace {

Ftext<45>& prompt(int r) { return cadprs.prompt(r); }
Ftext<45>& value(int r) { return cadprs.answer(r); }
Ftext<45>& type(int r) { return cadprs.type(r); }

// The rows 1..n blanked, every type preset to code.
void clear_rows(int n, std::string_view code) {
  cadgetst3(&prompt(1), n);
  cadgetst3(&value(1), n);
  for (int r = 1; r <= n; ++r) type(r) = code;
}

// text with `field` written over columns from..from+|field|-1.
Ftext<45> with_field(std::string text, int from, const std::string& field) {
  text.resize(45, ' ');
  text.replace(static_cast<std::size_t>(from - 1), field.size(), field);
  return Ftext<45>(text);
}

bool on(int r) { return rtrim(value(r).view()) == "1"; }

const char* flag_text(int flag) { return flag == 1 ? "1" : ""; }

// The construction layers the pressure chooser lists (a negative count
// forms no fill-step profiles, and one past the five the fill dialog
// offers lists what fits).
int stage_rows() { return std::clamp(vesint.construction_layers + 1, 0, 6); }

// A stage's fill in metres to two decimals, without blanks.
std::string stage_fill(float depth) {
  const std::string t = fio::f(depth, 8, 2);
  return t.substr(t.find_first_not_of(' '));
}

// "Construction layer 1 (xxx.xm)" of layer L: L in column 20, the depth of
// its fill, (L - 1) x step, in columns 23-27.  A multiple-fill run shares
// each of its depths among the layers, not the job's single fill depth:
// the stage's fills over the range are named, "Construction layer 2
// (0.15-1.35m)" for two layers over 0.3 to 2.7 m (a row of the chooser
// holds about 36 characters, "(12.50-25.00m)" too).
Ftext<45> stage_text(int L) {
  const float layers = std::max(1.0f, static_cast<float>(construction_plan().layer_count()));
  const float share = static_cast<float>(L - 1) / layers;
  if (veslop.multifill_flag == 1 && L > 1)
    return Ftext<45>("Construction layer " + fio::i(L, 1) + " (" + stage_fill(share * veslop.fill_lowest) + "-" +
                     stage_fill(share * veslop.fill_highest) + "m)");
  const float step = vesrel.fill_depth / layers;
  const Ftext<45> t = with_field("Construction layer 1 (xxx.xm)", 20, fio::i(L, 1));
  return with_field(std::string(t.view()), 23, fio::f(static_cast<float>(L - 1) * step, 5, 1));
}

// The text of row r whole, cut to the first n characters after the lead.
Ftext<40> named(std::string_view lead, int r, int n) {
  return Ftext<40>(std::string(lead) + std::string(prompt(r).view().substr(0, static_cast<std::size_t>(n))));
}

// ---- the pressure chooser's rows ---------------------------------------------

constexpr int kPressureRows = 23;
constexpr int kPressureCancel = 22;

void fill_pressure_rows() {
  clear_rows(kPressureRows, row_type::centred_wide_button);
  const std::string h = fio::f(vesrel.fill_depth, 5, 1);
  prompt(1) = "Horizontal earth pressure options :";
  type(1) = row_type::centred_note;
  prompt(2) = with_field("In service (fill = xxx.xm)", 20, h);
  const bool stages = vesrel.construction_layer_thickness() != 0.0f;
  if (stages)
    for (int L = 1; L <= stage_rows(); ++L) prompt(L + 2) = stage_text(L);
  prompt(9) = "Horizontal traffic pressure options:";
  type(9) = row_type::centred_note;
  prompt(10) = with_field("W80 - (fill = xxx.xm)", 15, h);
  prompt(11) = with_field("A16 - (fill = xxx.xm)", 15, h);
  prompt(12) = with_field("T44 - (fill = xxx.xm)", 15, h);
  prompt(13) = with_field("HLP/User/Rail (fill = xxx.xm)", 23, h);
  prompt(14) = with_field("M1600 loading (fill = xxx.xm)", 23, h);
  prompt(15) = with_field("S1600 loading (fill = xxx.xm)", 23, h);
  if (stages)
    for (int L = 1; L <= stage_rows(); ++L) prompt(L + 15) = stage_text(L);
  prompt(kPressureCancel) = "Cancel";
  type(kPressureCancel) = row_type::small_button;
}

// Row r of the filled rows taken: local case 14 := its profile.
bool take_pressure_row(int r, Ftext<40>& extra) {
  if (r < 2 || r == 9 || r >= kPressureCancel || prompt(r).is_blank()) return false;
  if (r < 9) {
    copy_case(qvdatas.earth_cases, r - 1, 14);
    extra = named("Earth : ", r, 32);
  } else {
    const int p = r == 10 ? 11 : r == 11 ? 12 : r - 11;
    copy_case(qvdatas.traffic_cases, p, 14);
    extra = named("Traffic : ", r, 30);
  }
  return true;
}

// ---- the stage chooser's rows ----------------------------------------------------

constexpr int kStageRows = 7;

void fill_stage_rows() {
  clear_rows(kStageRows, row_type::centred_wide_button);
  // Row L for stage L: the stages the run forms (from stage 2 when the
  // layer count is negative, its layers without the stage at no fill).
  const ConstructionPlan plan = construction_plan();
  for (int L = plan.first_stage(); L <= plan.last_stage(); ++L) prompt(L) = stage_text(L);
  prompt(kStageRows) = "Cancel";
  type(kStageRows) = row_type::small_button;
}

bool take_stage_row(int u, Ftext<40>& extra) {
  if (u < 1 || u > 6 || prompt(u).is_blank()) return false;
  // Stage u's five sub-cases into local cases 2 to 6.
  for (int v = 1; v <= 5; ++v) copy_case(qvdatas.cons_cases, 5 * (u - 1) + v, v + 1);
  extra = Ftext<40>(prompt(u).view().substr(0, 40));
  return true;
}

}  // namespace

void selectdisplay(int& moment, int& shear, int& ratio, int& axial, int& ok, int choice, int& critical) {
  clear_rows(7, row_type::check_box);
  int* const flags[] = {&moment, &shear, &ratio, &axial};
  const char* const names[] = {"Bending moments", "Shears", "Moment/(Shear*d) ratios", "Axial forces"};
  for (int r = 1; r <= 4; ++r) {
    prompt(r) = names[r - 1];
    value(r) = flag_text(*flags[r - 1]);
  }
  if (choice == 3) {
    prompt(5) = "Show critical envelope";
    value(5) = flag_text(critical);
  }
  prompt(6) = "OK";
  type(6) = row_type::foot_third_button;
  prompt(7) = "Cancel";
  type(7) = row_type::foot_third_button;
  // Wide enough for the check boxes (160 units from x 5) and for the
  // caption in a window manager's title bar beside its buttons (openbox's
  // icon and three buttons take some 110 pixels): at 95 units (214 pixels)
  // the boxes ran past the right edge and the caption was cut.  OK and
  // Cancel stand at the thirds of whatever width is given.
  const int r = qvpgetinp(&prompt(1), &value(1), 7, &type(1), 170, "Select results to display", 25);
  if (r != 6) {
    ok = 0;
    return;
  }
  ok = 0;
  for (int k = 1; k <= 4; ++k) {
    *flags[k - 1] = on(k) ? 1 : 0;
    ok += *flags[k - 1];
  }
  if (choice == 3) critical = on(5) ? 1 : 0;
}

Ftext<45> construction_stage_row(int u) {
  fill_stage_rows();
  return u >= 1 && u <= 6 ? prompt(u) : Ftext<45>();
}

bool selectconstr_row(int u, Ftext<40>& extra) {
  fill_stage_rows();
  return take_stage_row(u, extra);
}

void selectconstr(int& stage, Ftext<40>& extra) {
  extra.blank();
  fill_stage_rows();
  const int u = qvpgetinp(&prompt(1), &value(1), kStageRows, &type(1), 130, "Select construction stage to display", 36);
  stage = take_stage_row(u, extra) ? u : 0;
}

namespace {
bool multiple_fills() { return veslop.multifill_flag != 0; }
}  // namespace

Ftext<45> pressure_chooser_row(int r) {
  if (multiple_fills()) return multifill_pressure_row(r);
  fill_pressure_rows();
  return r >= 1 && r <= kPressureRows ? prompt(r) : Ftext<45>();
}

bool selecthori_row(int r, Ftext<40>& extra) {
  if (multiple_fills()) return selecthorim_row(r, extra);
  fill_pressure_rows();
  return take_pressure_row(r, extra);
}

void selecthori(int& ok, Ftext<40>& extra) {
  if (multiple_fills())
    selecthorim(ok, extra);
  else
    selecthoris(ok, extra);
}

void selecthoris(int& ok, Ftext<40>& extra) {
  fill_pressure_rows();
  const int r =
      qvpgetinp(&prompt(1), &value(1), kPressureRows, &type(1), 130, "Select AS1597 earth pressure option", 35);
  // Cancel, closing, and Enter (which no row answers) keep what was shown.
  ok = take_pressure_row(r, extra) ? 1 : 0;
}

void resrepoption(int k, int& option, int mode, int sheets, bool right, float top) {
  clear_rows(7, " ");
  prompt(1) = "Print current diagram";
  if (mode == 1) prompt(2) = "New set of results";
  if (mode != 1 && sheets > 1) prompt(2) = "Next sheet";
  if (k == 8 || k == 15 || k == 16) prompt(3) = "Select new envelope";
  prompt(4) = "Save results at section nodes to file";
  prompt(5) = "Save results at all nodes to file";
  prompt(6) = "Exit";
  type(6) = row_type::small_button;
  const std::string title = std::string("Select an option for this ") + (mode == 1 ? "graph " : "report");
  option = qvpgetinpr(&prompt(1), &value(1), 7, &type(1), 140, title, 32, right, top);
}

void designoption(int check, int& option, int sheets) {
  clear_rows(8, " ");
  prompt(1) = "Print current diagram";
  prompt(2) = "Select new envelope for design";
  if (check == 2 || check == 7) prompt(3) = "Select new code for shear provisions";
  if (check == 1 || check == 5 || check == 6) prompt(4) = "Auto-select number of bars";
  if (check == 2) prompt(4) = "View and print report";
  prompt(5) = "Exit";
  type(5) = row_type::small_button;
  if (check != 2) prompt(6) = "View and print report";
  if (sheets > 1) prompt(7) = "Next sheet";
  const char* title = "Select option for crack control";
  switch (check) {
    case 1: title = "Select option for bending design"; break;
    case 2: title = "Select option for shear design"; break;
    case 3: title = "Select option for crack width check"; break;
    case 4: title = "Select option for reo stress check"; break;
    case 5: title = "Select option for service fatigue check"; break;
    case 7: title = "Select option for ultimate fatigue check"; break;
    default: break;
  }
  // At the left edge below the sheet's head, its code line and note (down
  // to 6.5 of the page's 8.5 units), above the unit, on every screen.
  constexpr float kBelowTheNotes = (8.5f - 6.35f) / 8.5f;
  option = qvpgetinpr(&prompt(1), &value(1), 8, &type(1), 150, padded(title, 40), 40, false, kBelowTheNotes);
}

void selectshearcode(int& ok) {
  clear_rows(17, row_type::wide_radio);
  struct Row {
    int row;
    const char* text;
    std::string_view code;
  };
  constexpr Row rows[] = {
      {1, "Design code", row_type::wide_group},
      {2, "AS3600 Cl 8.2.7", row_type::wide_radio},
      {3, "AS1597.2 (1996)", row_type::wide_radio},
      {4, "AS1597.2 (2013) Appendix H", row_type::wide_radio},
      {5, "AASHTO LRFD (12.10.4.2.5)", row_type::wide_radio},
      {6, "AS3600 factors for shear", row_type::wide_group},
      {7, "Always calculate B2 && B3", row_type::wide_radio},
      {8, "Always set B2 && B3 = 1.0", row_type::wide_radio},
      {9, "Calculate B2 && set B3 = 1", row_type::wide_radio},
      {10, "Calculate B3 && set B2 = 1", row_type::wide_radio},
      {11, "Capacity for AS1597 based on:", row_type::wide_group},
      {12, "Maximum of (0.8D) and (d)", row_type::wide_radio},
      {13, "0.8 * Overall depth (0.8D)", row_type::wide_radio},
      {14, "Depth to reinforcement (d)", row_type::wide_radio},
      {15, "OK", row_type::foot_third_button},
      {16, "Cancel", row_type::foot_third_button},
  };
  for (const Row& r : rows) {
    prompt(r.row) = r.text;
    type(r.row) = r.code;
  }
  // Each option's radio row set from the job: row = first + option.
  struct Option {
    int& field;
    int first_row, lo, hi;
  };
  const Option options[] = {{vesint.shear_code, 1, 1, 4},
                            {vesint.beta_option, 7, 0, 3},
                            {vesint.shear_depth_option, 11, 1, 3}};
  for (const Option& o : options)
    if (o.field >= o.lo && o.field <= o.hi) value(o.first_row + o.field) = "1";
  const int r = qvpgetinp(&prompt(1), &value(1), 17, &type(1), 130, "Shear check options", 19);
  // Only OK confirms: Cancel, the close box and Escape leave the job as it
  // was (closing must never store radio buttons moved before it).
  if (r != 15) {
    ok = 0;
    return;
  }
  ok = 1;
  for (const Option& o : options)
    for (int v = o.lo; v <= o.hi; ++v)
      if (on(o.first_row + v)) o.field = v;
  vesint.vuc_limit_flag = 0;
}

}  // namespace vk
