// The envelope editor and the construction-stage panel, both position
// panels of a tick and a load factor per load case with a description the
// user types or builds with Update, and the construction-stage envelope
// that runs the second.
//
// Items (position panel numbers): case k's tick 2k - 1 and factor 2k;
// the editor's description 61, OK 62, CANCEL 63, Update 64 and its note
// 65; the construction panel's description 41, OK 42, CANCEL 43, Update 53
// and its note 54.  The close box and Escape are CANCEL in both.
#pragma once

#include "base/ftext.hpp"
#include "results/envelopes.hpp"

namespace vk {

// Item numbers of the two panels.
inline constexpr int kEditorDescription = 61, kEditorOK = 62, kEditorCancel = 63, kEditorUpdate = 64,
                     kEditorItems = 65;
inline constexpr int kStageDescription = 41, kStageOK = 42, kStageCancel = 43, kStageUpdate = 53,
                     kStageItems = 54;

// The editor of stored envelope e (1-100): on OK the slot takes the ticks,
// factors and description and the work file is rewritten at once; CANCEL
// leaves both as they were.  A factor that is not a number from 0 to 1000
// keeps the panel up with the texts as typed.
void editenvelope(int e);

// What the construction panel starts from, kept for the run: the ticks and
// factors of cases 1-6 (1 and 1.2, 1.7, 1.7, 2.0, 2.0, 2.0 at first) and
// the W80 tick the user left last (1 at first).
struct ConstructionPanelValues {
  ConstructionPanelValues();  // the values at the start of a run
  EnvelopeFlags flags;
  EnvelopeFactors factors;
  int w80 = 1;
};
ConstructionPanelValues& construction_panel_values();

// Whether the construction loading analysed is the T44 and W80 pair (its
// value 1.0); any other value is the job's own construction vehicle, one
// row "Construction Vehicle".
bool construction_standard_pair();

// The construction panel of stage `stage`: flags and factors in and out
// (cases 1-6), cancelled 1 for CANCEL (and the close box), vehicle_flag 1
// for the single construction vehicle, title the description (45
// characters and 35 blanks); e is the number an automatic description
// carries.
void whichlocal(EnvelopeFlags& flags, EnvelopeFactors& factors, int& cancelled, int stage, int& vehicle_flag,
                Ftext<80>& title, int e);
// The same panel accepted with OK as it first shows (the description
// "Construction envelope", the W80 tick remembered or cleared), or with
// the factors of cases 1-6 typed into it first, a factor of 0 left
// unticked.
void whichlocal_accepted(EnvelopeFlags& flags, EnvelopeFactors& factors, int& vehicle_flag, Ftext<80>& title,
                         const EnvelopeFactors* typed = nullptr);

// The envelope of construction stage `stage` (whose sub-cases the caller
// has copied into local cases 2-6, selectconstr): the construction panel
// from its remembered values, then the envelope of cases 1-6 into local
// case 15.  ok 0 when the panel was cancelled (case 15 untouched) or the
// envelope refused; flags, factors (cases 1-6), vehicle flag and title out
// for the combination line.
void ultimate(int& ok, EnvelopeFlags& flags, EnvelopeFactors& factors, int stage, int& vehicle_flag,
              Ftext<80>& title, int first_envelope);
// The same with the panel accepted without a person (the road's --stage),
// as whichlocal_accepted takes it.
void ultimate_accepted(int& ok, EnvelopeFlags& flags, EnvelopeFactors& factors, int stage, int& vehicle_flag,
                       Ftext<80>& title, const EnvelopeFactors* typed);

}  // namespace vk
