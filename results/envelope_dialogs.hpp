// The two envelope choosers of the run and check drivers, built item by
// item as toolkit dialogs through the port: the one-of-n choice of a
// stored envelope (with buttons to edit it, to take several at once and to
// open or save the defaults file), and the check list of every envelope of
// a range with buttons that fill it from a preselected set.  The check
// lists remember their selections in the job on OK only.
//
// Item order (so that their automatic ids are 1024 + position):
//  - envelope_sel: the n radio buttons, then Select, Edit, Envelope ALL,
//    Cancel, Open default set, Save as default set;
//  - envelope_sel_all_all: the n check boxes, then Clear, Include all, OK,
//    Cancel, the frame, its caption, the red ">>", the s set buttons, Help,
//    the Help line and (with the note flag) the note.
#pragma once

#include <string_view>
#include <vector>

#include "base/array1.hpp"
#include "base/ftext.hpp"
#include "platform/ui_port.hpp"

namespace vk {

// The help page the check list's Help opens.
inline constexpr const char* kEnvelopeSetsHelp = "Veskaro-Help-3-4-Envelope-Sets.htm";

// The one-of-n dialog over names(1..n) (70 ultimate or 30 serviceability
// envelopes): position in and out (the last radio button set; kept when
// none is), choice out; title is appended to "Select an envelope to
// include ".  Closing is Cancel.  The choice codes are envelopes.hpp's.
void envelope_sel(const Ftext<80>* names, int n, int& position, int& choice, std::string_view title);
// Its items, for a position (the layout alone).
ItemDialogCall envelope_sel_dialog(const Ftext<80>* names, int n, int position, std::string_view title);

// The check-list dialog over names(1..n) with the set buttons of
// set_texts (marked: the set shown with ">>"; note 1 the red note on the
// 0.5 dynamic load allowance).  choice: 1 OK, 0 Cancel, k + 1 set button
// k, s + 2 Help, negative when closed; Clear and Include all are handled
// inside.  flags hold the ticks on every return.
void envelope_sel_all_all(const Ftext<80>* names, int n, int& choice, Array1<int, 70>& flags,
                          const std::vector<Ftext<80>>& set_texts, int marked, int note, std::string_view title);
ItemDialogCall envelope_sel_all_all_dialog(const Ftext<80>* names, int n, const Array1<int, 70>& flags,
                                           const std::vector<Ftext<80>>& set_texts, int marked, int note,
                                           std::string_view title);

// The check list of design check `kind` (1 bending and shear ... 5 crack
// control): it starts from the kind's remembered selection, its set
// buttons come from the preselection file of the analysis type and
// project type, Help opens the help page; OK (choice 1) stores the ticks
// into the kind's selection and the most recent one of the range.
void envelope_sel_all(const Ftext<80>* names, int n, int& choice, Array1<int, 70>& flags, int kind,
                      std::string_view title);
// The check list of results and reports: it starts from the most recent
// selection of the range with the set `marker` marked, and OK stores the
// most recent selection only.
void envelope_sel_allo(const Ftext<80>* names, int n, int& choice, Array1<int, 70>& flags, int marker,
                       std::string_view title);

}  // namespace vk
