#include "results/envelope_editor.hpp"

#include <string>

#include "dialogs/panels.hpp"
#include "dialogs/paste.hpp"
#include "dialogs/tables.hpp"
#include "job/small_panels.hpp"
#include "model/loading_order.hpp"
#include "shell/messages.hpp"

namespace vk {

namespace {

// The editor's labels beside the ticks, by case (blank: no row).
const char* editor_label(int k) {
  static const char* const labels[26] = {
      "",
      "[DL]- Dead Load",
      "[FILL]- Fill (DL soil on top)",
      "[HEP or EP1597]- Horiz. earth pressure",
      "[T44]- T44 Vehicle (Inc. Impact)",
      "[W80]- W80 Vehicle (Inc. Impact)",
      "[LLS]- Horizontal traffic pressure",
      "[UserV]- HLP/User/Rail Vehicle (Inc. I)",
      "[CONST]- Construction Loading",
      "[COMP]- Compaction Loading",
      "[TRANS]- Transportation Loading",
      "[TSTLD]- Test Loads",
      "[M1600]- M1600 Loading (Inc. Impact)",
      "[S1600]- S1600 Loading (Inc. Impact)",
      "",
      "",
      "",
      "[HEP L]- ABCD EP on left leg",
      "[HEP R]- ABCD EP on right leg",
      "[LLS L]- ABCD LLS on left leg",
      "[LLS R]- ABCD LLS on right leg",
      "[UserH]- Horiz pressure HLP/User/Rail",
      "[User2]- HLP/User/RAIL vehicle #2",
      "[User3]- HLP/User/Rail vehicle #3",
      "[TabG4]- AS1597 table G4",
      "[A160] - A160 Loading (Inc. Impact)",
  };
  return labels[k];
}

// The editor's rows in the order they are shown: the construction case
// (8) never is; the horizontal pressure of the user vehicles (21) stands
// in its place.
constexpr int kEditorOrder[] = {1, 2, 3, 4, 5, 6, 7, 21, 9, 10, 11, 12, 13, 17, 18, 19, 20, 22, 23, 24, 25};

constexpr const char* kDescription = "Description for this envelope :";
constexpr const char* kUpdateNote = "Click \"Update\" to populate the description";

// An edit item with its label above it, in the tables of the wide or the
// narrow panels.
template <int W>
void edit_item(Array1<Ftext<W>, 300>& labels, Array1<Ftext<W>, 300>& values, Array1<Ftext<W>, 300>& types,
               PanelGeometry& g, int k, int x, int y, int width, std::string_view text) {
  g.x(k) = x;
  g.y(k) = y;
  g.width(k) = width;
  labels(k) = kDescription;
  values(k) = text;
  types(k) = "1";
}

// ---- the editor ---------------------------------------------------------------------------------

// The editor's panel from the slot's values; its height.
int build_editor(const EnvelopeFlags& flags, const EnvelopeFactors& factors, const Ftext<80>& name) {
  cadgetst3w(&panelsw.label(1), 70);
  cadgetst3w(&panelsw.value(1), 70);
  cadgetst3w(&panelsw.type(1), 70);
  int y = 5;
  for (int k : kEditorOrder) {
    localdrealw(k, editor_label(k), flags(k), factors(k), y);
    // The row of case 21 stands in a band of 17 units where case 8 would
    // be; a gap after the fixed loads and before the second user vehicle.
    y += k == 21 ? 17 : k == 13 ? 17 : k == 20 ? 24 : 12;
  }
  const int Y = y;
  edit_item(panelsw.label, panelsw.value, panelsw.type, panelw, kEditorDescription, 5, Y + 15, 150, name.view());
  addbuttonw(69, Y + 35, "OK", 2, "2", kEditorOK, 50);
  addbuttonw(127, Y + 35, "CANCEL", 6, "2", kEditorCancel, 50);
  addbuttonw(9, Y + 35, "Update", 6, "2", kEditorUpdate, 50);
  paneltextw(25, Y + 50, kUpdateNote, 42, kEditorItems);
  return Y + 65;
}

// ---- the construction panel ----------------------------------------------------------------

// The construction panel's labels of cases 1-6 (blank: no row).
std::string stage_label(int k, bool single) {
  switch (k) {
    case 1: return editor_label(1);
    case 2: return editor_label(2);
    case 3: return editor_label(3);
    case 4: return single ? "Construction Vehicle" : "T44 Vehicle (Inc. Impact)";
    case 5: return single ? "" : "W80 Vehicle (Inc. Impact)";
    default: return "[LLS]- Horizontal pressure T44,W8,M16";
  }
}

int build_stage_panel(const EnvelopeFlags& flags, const EnvelopeFactors& factors, const Ftext<80>& title,
                      bool single) {
  cadgetst3(&panels.label(1), 60);
  cadgetst3(&panels.value(1), 60);
  cadgetst3(&panels.type(1), 60);
  int y = 5;
  for (int k = 1; k <= 6; ++k) {
    const std::string label = stage_label(k, single);
    if (label.empty()) continue;
    localdreal(k, label, flags(k), factors(k), y);
    y += 12;
  }
  const int Y = y;
  edit_item(panels.label, panels.value, panels.type, panel, kStageDescription, 5, Y + 15, 150,
            title.view().substr(0, 45));
  addbutton(69, Y + 35, "OK", 2, "2", kStageOK, 50);
  addbutton(127, Y + 35, "CANCEL", 6, "2", kStageCancel, 50);
  addbutton(9, Y + 35, "Update", 6, "2", kStageUpdate, 50);
  paneltext(25, Y + 50, kUpdateNote, 42, kStageItems);
  return Y + 65;
}

// The panel's start: the vehicle rows by the construction loading analysed,
// the W80 tick remembered (the pair) or cleared (one vehicle).
bool prepare_stage(EnvelopeFlags& flags, int& vehicle_flag, Ftext<80>& title) {
  const bool single = !construction_standard_pair();
  flags(5) = single ? 0 : construction_panel_values().w80;
  vehicle_flag = single ? 1 : 0;
  title = "Construction envelope";
  return single;
}

// OK: the description as typed; the W80 tick remembered (the pair) or
// kept clear (one vehicle); the construction case never taken.
void accept_stage(EnvelopeFlags& flags, Ftext<80>& title, std::string_view description, bool single) {
  title = Ftext<45>(description).view();
  if (!single) construction_panel_values().w80 = flags(5);
  flags(8) = 0;
  if (single) flags(5) = 0;
}

}  // namespace

void editenvelope(int e) {
  EnvelopeFlags flags;
  EnvelopeFactors factors;
  Ftext<80> name;
  exportenv(0, flags, factors, name, e);
  for (;;) {
    const int height = build_editor(flags, factors, name);
    int r = 0;
    for (;;) {
      r = qvpgetpanelw(&panelsw.label(1), &panelsw.value(1), kEditorItems, 0, &panelsw.type(1), 185, "Load envelope",
                       13, height, &panelw.x(1), &panelw.y(1), &panelw.width(1));
      // The close box and Escape leave as CANCEL does.
      if (r == kEditorCancel || r == kEditorItems) return;
      int error = 0;
      for (int k : kEditorOrder) unlocaldrealw(k, flags(k), factors(k), error);
      if (error == 0) break;
      // A factor that does not read: the panel again, as typed.
    }
    if (r == kEditorOK) {
      name = panelsw.value(kEditorDescription).view();
      // A slot named Spare is never formed and a read of the job clears
      // what it holds: loads ticked under that name would be lost without
      // a word.  The panel again, as typed, until it is named or emptied.
      bool ticked = false;
      for (int k : kEditorOrder) ticked = ticked || flags(k) != 0;
      if (ticked && name.view().substr(0, 5) == "Spare") {
        errormessage("Load envelope",
                     "Envelope " + std::to_string(e) +
                         " is described as Spare: a spare envelope is never formed, and the loads ticked in it are "
                         "cleared when the job is next read.  Give it a description of its own (Update writes one "
                         "from its loads), or untick its loads.");
        continue;
      }
      exportenv(1, flags, factors, name, e);
      return;
    }
    // Update (or Enter): the automatic description, and the panel again.
    populenv(flags, factors, name, e);
  }
}

ConstructionPanelValues::ConstructionPanelValues() {
  const float start[6] = {1.2f, 1.7f, 1.7f, 2.0f, 2.0f, 2.0f};
  for (int k = 1; k <= 6; ++k) {
    flags(k) = 1;
    factors(k) = start[k - 1];
  }
}

ConstructionPanelValues& construction_panel_values() {
  static ConstructionPanelValues v;
  return v;
}

bool construction_standard_pair() { return construction_plan().standard_pair; }

void whichlocal(EnvelopeFlags& flags, EnvelopeFactors& factors, int& cancelled, int stage, int& vehicle_flag,
                Ftext<80>& title, int e) {
  const bool single = prepare_stage(flags, vehicle_flag, title);
  const std::string caption = "Load envelopes for construction layer " + std::to_string(stage % 10);
  for (;;) {
    const int height = build_stage_panel(flags, factors, title, single);
    int r = 0;
    for (;;) {
      r = qvpgetpanel(&panels.label(1), &panels.value(1), kStageItems, 0, &panels.type(1), 185, caption,
                      static_cast<int>(caption.size()), height, &panel.x(1), &panel.y(1), &panel.width(1));
      cancelled = 0;
      // The close box and Escape leave as CANCEL does.
      if (r == kStageCancel || r == kStageItems) {
        cancelled = 1;
        return;
      }
      int error = 0;
      for (int k = 1; k <= 6; ++k)
        if (!stage_label(k, single).empty()) unlocaldreal(k, flags(k), factors(k), error);
      if (error == 0) break;
    }
    if (r == kStageUpdate) {
      // The description of the six cases the panel shows.
      EnvelopeFlags shown;
      for (int k = 1; k <= 6; ++k) shown(k) = flags(k);
      populenv(shown, factors, title, e);
      continue;
    }
    const std::string description(panels.value(kStageDescription).view());
    if (r == kStageOK) {
      accept_stage(flags, title, description, single);
      return;
    }
    // Enter: the description kept, the panel again.
    title = Ftext<45>(description).view();
  }
}

void whichlocal_accepted(EnvelopeFlags& flags, EnvelopeFactors& factors, int& vehicle_flag, Ftext<80>& title,
                         const EnvelopeFactors* typed) {
  const bool single = prepare_stage(flags, vehicle_flag, title);
  if (typed != nullptr)
    for (int k = 1; k <= 6; ++k) {
      if (stage_label(k, single).empty()) continue;
      factors(k) = (*typed)(k);
      flags(k) = factors(k) != 0.0f ? 1 : 0;
    }
  accept_stage(flags, title, title.view().substr(0, 45), single);
}

namespace {

// The stage envelope from the panel's values kept for the run.
void form_stage(int& ok, EnvelopeFlags& flags, EnvelopeFactors& factors, int stage, int cancelled) {
  const ConstructionPanelValues& kept = construction_panel_values();
  flags = EnvelopeFlags{};
  factors = EnvelopeFactors{};
  for (int k = 1; k <= 6; ++k) {
    flags(k) = kept.flags(k);
    factors(k) = kept.factors(k);
  }
  ok = 0;
  if (cancelled == 1) return;
  stage_envelope(ok, flags, factors, stage);
}

}  // namespace

void ultimate_accepted(int& ok, EnvelopeFlags& flags, EnvelopeFactors& factors, int stage, int& vehicle_flag,
                       Ftext<80>& title, const EnvelopeFactors* typed) {
  ConstructionPanelValues& kept = construction_panel_values();
  whichlocal_accepted(kept.flags, kept.factors, vehicle_flag, title, typed);
  form_stage(ok, flags, factors, stage, 0);
}

void ultimate(int& ok, EnvelopeFlags& flags, EnvelopeFactors& factors, int stage, int& vehicle_flag,
              Ftext<80>& title, int first_envelope) {
  ConstructionPanelValues& kept = construction_panel_values();
  int cancelled = 0;
  whichlocal(kept.flags, kept.factors, cancelled, stage, vehicle_flag, title, first_envelope);
  form_stage(ok, flags, factors, stage, cancelled);
}

}  // namespace vk
