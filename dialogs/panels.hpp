// The panels as the rest of the program calls them.
//
// A row panel is shown from the caller's row tables (prompt, value and type
// texts, row k at index k-1); a position panel from its item tables (label,
// value, type, and each item's left edge, top and width).  Rows (items)
// with a blank prompt (label) are not shown and keep their values; a
// prompt of exactly "~" shows as a blank one where the panel has the tilde
// rule.  The result is the caller's row number of the pressed button, n
// when the panel was closed or escaped (callers put Cancel last), or 0 for
// Enter in a panel that has no default button.  Edited answers are copied
// back into value.
//
// Each call goes to the UI port in force; the windowed program's port runs
// it through run_panel, which lays the panel out and shows its items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"
#include "platform/ui_port.hpp"

namespace vk {

// The title is its first title_length characters (all of it when
// title_length is negative); width is the dialog's width in dialog units.
// Row panel of 45-character rows, centred.
int qvpgetinp(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title,
              int title_length = -1);
// The same put aside, where it hides no title of the screen behind it: at
// the left edge of the main window below a design sheet's head, or with
// `right` at its right edge beside a result screen's head; `top` above 0
// puts its top there instead, a portion of the page's height from its top.
int qvpgetinpr(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title,
               int title_length = -1, bool right = false, float top = 0.0f);
// The wide panel of 85-character rows.
int qvpgetinpw(Ftext<85>* prompt, Ftext<85>* value, int n, Ftext<85>* type, int width, std::string_view title,
               int title_length = -1);
// The panel of the colour codes (textcolours).
int bcpgetinp(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title,
              int title_length = -1);
// Option menus of 45-character rows (the paged option pickers): the title
// whole, a prompt "~" shown as it is.
int cadgetinpm(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title);
int cadgetinpm(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, std::string_view title);
// The wide option menu: the title whole, with the tilde rule.
int cadgetinpw(Ftext<85>* prompt, Ftext<85>* value, int n, Ftext<85>* type, int width, std::string_view title);
// An option menu headed "heading undefined" (menprom); the title is not read.
int cadgetinp(Ftext<45>* prompt, Ftext<45>* value, int n, Ftext<45>* type, int width, std::string_view title);
// The heading of cadgetinp.
void menprom(Ftext<45>& heading);

// Position panels of n items, width by height dialog units (the tables
// hold 300 items; callers pass the columns of panels and panel, or panelsw
// and panelw).  Enter gives 0.
int qvpgetpanel(Ftext<45>* label, Ftext<45>* value, int n, int left, Ftext<45>* type, int width,
                std::string_view title, int title_length, int height, const int* x, const int* y,
                const int* item_width);
int qvpgetpanelw(Ftext<85>* label, Ftext<85>* value, int n, int left, Ftext<85>* type, int width,
                 std::string_view title, int title_length, int height, const int* x, const int* y,
                 const int* item_width);

// The 27 colour codes "000" to "222" shown in their colours.
void textcolours();

// Pop-up menu of the captions with their ids: the id chosen, 0 for none.
// side 1 opens it at the right of the screen, any other near the left.
int pop_menu(const std::vector<int>& ids, const std::vector<Ftext<70>>& captions, int side);
// The same with the ids 1..n.
int pop_menu(const std::vector<Ftext<70>>& captions, int side);

// A row of the panel being checked was refused (its box said why): the
// next panel shown, the same one shown again for the correction, gives that
// row's field the focus with its text selected, so that what is typed next
// corrects it.  The first refusal until then counts.
void focus_refused_row(int row);

// Runs a panel call on item dialogs of the given port: the wrappers'
// compaction, title and translation around the panel engines.  The
// windowed program's port hands its panels here.
int run_panel(PanelCall& call, UiPort& port);

// The items a row panel's (compacted) rows make, and a position panel's.
int row_panel_item_count(const std::vector<std::string>& types, int charw);
int position_panel_item_count(const std::vector<std::string>& labels, const std::vector<std::string>& types);

}  // namespace vk
