// Stored envelopes and their formation into local case 15.
//
// An envelope is a named list of load factors over the 25 local load cases;
// the job holds 100 (1-70 ultimate, 71-100 serviceability).  ultimates
// forms one of them, or the envelope of every selected envelope of a range,
// into local case 15, which every drawing, sheet, report and design check
// reads as the current envelope.  Unless the design standard is 1, local
// cases 3 (horizontal earth pressure), 6 and 21 (horizontal traffic
// pressure) are replaced by the pressure profiles each envelope calls for
// while it is formed; they return to the values they held before the call
// before every envelope and when the call ends, so an envelope never
// depends on the envelopes formed before it.
#pragma once

#include "base/array1.hpp"
#include "base/ftext.hpp"

namespace vk {

using EnvelopeFlags = Array1<int, 30>;
using EnvelopeFactors = Array1<float, 30>;
using CaseFlags = Array1<int, 25>;
using CaseFactors = Array1<float, 25>;
// 1 for every stored envelope taken into an envelope of envelopes
// (serviceability envelopes at 71-100).
using EnvelopeSelection = Array1<int, 100>;

// ---- stored envelopes -------------------------------------------------------

// Direction 0 copies slot e (1-100) into flags, factors and name; any other
// direction copies them into slot e, and direction 1 then rewrites the work
// file (false when it could not be written; the slot is stored all the
// same).
bool exportenv(int direction, EnvelopeFlags& flags, EnvelopeFactors& factors, Ftext<80>& name, int e);

// Whether the job defines stored envelope e (1-100): its slot is not
// marked "Spare" and it takes, with a factor other than 0, a local load
// case that enters an envelope (not CONST or 14-16, nor user vehicle 2 or
// 3 when the job names none, nor the test loads when the job gives none).
// Any other envelope forms zeros.
bool envelope_defined(int e);

// Whether a design check's envelope (stored envelope `envelope` with
// choice_select, or the envelope of the envelopes `selection` ticks with
// choice_all) takes one the job defines; when it does not, an error box
// says so: formed, it would be zeros, and the check would pass every
// section without having set an action against it.
bool check_envelope_takes_loads(int envelope, int choice, const EnvelopeSelection& selection);

// The automatic description "[e]: 1.2DL+ 1.25FILL+ 2.0T44" of flags and
// factors (cases 1-25, 14-16 skipped).
void populenv(const EnvelopeFlags& flags, const EnvelopeFactors& factors, Ftext<80>& text, int e);

// ---- formation --------------------------------------------------------------

// The first serviceability envelope: 1-70 are ultimate, 71-100 serviceability.
inline constexpr int first_service_envelope = 71;
// The layer of ultimates whose pressure profiles are those in service (a
// construction stage's layer is its number).
inline constexpr int in_service_layer = 0;
// Title kinds of ultimates and whichlocals.
inline constexpr int title_results = 1;
inline constexpr int title_design = 3;
// The envelope choice codes of the one-of-n envelope dialog
// (envelope_dialogs.hpp): Select, Edit, Envelope ALL, Cancel (or closing),
// Open default set, Save as default set.
inline constexpr int choice_select = 1;
inline constexpr int choice_edit = 2;
inline constexpr int choice_all = 3;
inline constexpr int choice_cancel = 4;
inline constexpr int choice_open_defaults = 5;
inline constexpr int choice_save_defaults = 6;

// Form into local case 15 the stored envelope `envelope` (choice other than
// 3), or with choice 3 the envelope of envelopes over the range of
// `envelope` (71-100 when it is above 70, else 1-70) taking the envelopes
// whose selection entry is 1.  A multiple-fill job is formed per fill depth
// and the extreme over the depths kept.
//   ok: 1 formed; 0 refused (an envelope that would be used takes a
//       negative load factor on a case that takes part: a message names
//       envelope and case, and case 15 is left as it was);
//   flags, factors: those of the (last) envelope formed, cases 1-25;
//   layer: in_service_layer, the in-service profiles;
//   vehicle_flag: set to 0;
//   title_kind: title_design for the design checks, title_results else;
//   title: "Load envelope [ 5]" ... (80 characters and 100 blanks) or, with
//       choice 3, "ENVELOPES-[72,75]"; vesstr.envelope_title then holds the
//       list part from the "[" on;
//   result_case: not used (envelope_case is where it is formed).
// Each envelope formed alone at each fill depth is kept as a part of the
// formation in qvdatas.concurrent (see ConcurrentActions), and on the
// results of a combined design the same formation is made on each pass's
// own results too, its parts kept likewise; any other formation of case
// 15 leaves those not formed.
void ultimates(int& ok, CaseFlags& flags, CaseFactors& factors, int layer, int& vehicle_flag, int title_kind,
               Ftext<180>& title, int envelope, int choice, int result_case, const EnvelopeSelection& selection);
// ultimates for a single fill depth and for a multiple-fill job.
void ultimateso(int& ok, CaseFlags& flags, CaseFactors& factors, int layer, int& vehicle_flag, int title_kind,
                Ftext<180>& title, int envelope, int choice, int result_case, const EnvelopeSelection& selection);
void ultimatesn(int& ok, CaseFlags& flags, CaseFactors& factors, int layer, int& vehicle_flag, int title_kind,
                Ftext<180>& title, int envelope, int choice, int result_case, const EnvelopeSelection& selection);

// Stored envelope e into flags and factors (the CONST flag cleared) and
// its 80-character title "Load envelope [xx]" (" for design" after it for
// title kind 3); vehicle_flag := 0.
void whichlocals(EnvelopeFlags& flags, EnvelopeFactors& factors, int& vehicle_flag, int title_kind,
                 Ftext<80>& title, int e);

// The envelope of construction stage `stage` (1-6) over cases 1-6, from the
// flags and factors the construction panel gave (ultimate runs the panel,
// envelope_editor.hpp); the caller has copied the stage's sub-cases into
// local cases 2 to 6.  A multiple-fill job's envelope is the extreme over
// its fill depths of the stage's envelope at each depth.  ok := 0 when
// refused (a negative factor), else 1 and case 15 formed.
void stage_envelope(int& ok, const EnvelopeFlags& flags, const EnvelopeFactors& factors, int stage);

// The envelope-of-envelopes title of a selection over first..last
// (180 characters; a list too long for it is cut after the last number
// that still leaves room for "...]").
Ftext<180> envelopes_title(const EnvelopeSelection& selection, int first, int last);

// ---- selections -------------------------------------------------------------

// The design checks that keep a selection of their own.
enum DesignCheckKind : int {
  check_bending_shear = 1,
  check_crack_width = 2,
  check_reinforcement_stress = 3,
  check_fatigue = 4,
  check_crack_control = 5,
};

// The remembered selection (set 1-5 of vesint.envelope_set) a check of
// `kind` starts from: under an ultimate analysis always bending and shear;
// under serviceability kinds 2, 3 and 4 their own and any other kind crack
// control.
int design_check_set(int kind);

// The unattended check list of design-all: flags(1..n) := the remembered
// selection of `kind` (n its size, 70 or 30), ok := 1.
void envelope_sel_all_dia(int& n, int& ok, Array1<int, 70>& flags, int kind);
// OK in a check list of `kind`: flags are stored into the remembered
// selection of the kind and into the most recent selection of its range.
void store_check_selection(int kind, const Array1<int, 70>& flags);
// The most recent selection of the range of vesint.serviceability, which
// the check list of results and reports starts from and stores on OK.
void recent_selection(int& n, Array1<int, 70>& flags);
// The same for the range of an analysis type (0 ultimate, 1 serviceability).
void recent_selection(int& n, Array1<int, 70>& flags, int serviceability);
void store_recent_selection(const Array1<int, 70>& flags);

// A check list's flags (n entries of a range) as the selection ultimates
// takes: positions 1-70, or 71-100 when n is 30.
EnvelopeSelection selection_of(const Array1<int, 70>& flags, int n);

}  // namespace vk
