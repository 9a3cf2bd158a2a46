// The paste routines: each writes one item of a position panel into the
// item tables (panel and panels, or panelw and panelsw for the wide
// routines): its left edge, top and width, its label, its value as the
// engine expects it and its type code; and the readers of a few answers.
//
// A label copies exactly its n characters into the start of the label
// field (a shorter text is blank-padded to n); the rest of the field keeps
// what it held, blank after cadgetst3.  A field a routine does not name is
// left as it was.  k is the item number, 1 to 300.
#pragma once

#include <string_view>

namespace vk {

// An edit field of m characters: width NINT((m+1) x 3.71) + 2 (+ 7 for 30).
void pastechar(int x, int y, std::string_view label, int n, std::string_view text, int m, int k);
// Numeric edit fields (code 1; the "s" forms code 13, label to the right).
void pastereal(int x, int y, std::string_view label, int n, float value, int k, int width);
void pastereals(int x, int y, std::string_view label, int n, float value, int k, int width);
void pasterealw(int x, int y, std::string_view label, int n, float value, int k, int width);
void pasteint(int x, int y, std::string_view label, int n, int value, int k, int width);
void pasteints(int x, int y, std::string_view label, int n, int value, int k, int width);
// A static text of n characters: width NINT((n+1) x 3.8).
void paneltext(int x, int y, std::string_view text, int n, int k);
void paneltextw(int x, int y, std::string_view text, int n, int k);
// A number shown as a static text, one unit right of x.
void realtext(int x, int y, float value, int k, int width);
void integertext(int x, int y, int value, int k, int width);
// Check boxes: pastedirec ticks when preset is not 0, pastecheck when
// state is 1; neither clears a tick already there.  pastedirec leaves the
// width to its caller.
void pastedirec(int x, int y, std::string_view label, int n, int preset, int k);
void pastedirecw(int x, int y, std::string_view label, int n, int preset, int k);
void pastecheck(int x, int y, std::string_view label, int n, int state, int k, int width);
// A radio button (stored 2 to the right of x; the caller ticks one by
// writing "1" into its value) and a group box.
void pasteradio(int x, int y, std::string_view label, int n, int k, int width);
void pastegroup(int x, int y, std::string_view label, int n, int k, int width);
// A frame of the given height, written right-justified into the first
// three characters of the value (more when it needs them).
void pasteframe(int x, int y, std::string_view caption, int n, int k, int width, int height);
// A push button of the given code ("2" or blank: the given width; "12": 60).
void addbutton(int x, int y, std::string_view caption, int n, std::string_view code, int k, int width);
void addbuttonw(int x, int y, std::string_view caption, int n, std::string_view code, int k, int width);
// A ticked real as two items on line y: item 2i-1 a check box with the
// label at x 44, 100 wide; item 2i the value in a field 34 wide at x 5
// with no label.  (Read back by unlocaldreal.)
void localdreal(int i, std::string_view label, int ticked, float value, int y);
void localdrealw(int i, std::string_view label, int ticked, float value, int y);
// 1 when the value of item k is exactly "1", else 0.
int idirecdec(int k);
int idirecdecw(int k);
// The error box of a load case that railway design does not take.
void railerror();

}  // namespace vk
