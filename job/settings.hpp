// The look of the main screen and the printouts: the drawing items' pens
// (records/lstpos.hpp) and the long-listing switch, kept in a defaults file
// per settings set beside the shell's line-style file; the settings
// commands and panels; the print colour; the pen-plotter hooks every
// drawing goes through; and the reader of the stored drawings.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// ---- the pen plotter --------------------------------------------------------------------------

// pen 3 moves to (x, y) on the drawing page; any other value draws a line
// to it in the current pen.
void plot(float x, float y, int pen);
// Line style 0-33 for the lines that follow.
void newpen(int style);
// Called by the shell's redraw, snapshot and print commands: nothing to
// do.
void redrawall();

// ---- the defaults files -----------------------------------------------------------------------

// "defaults.txt" for the normal set 0, "defaulta.txt" for any other (file
// kind 3).  Thirteen lines: a 22-column label, then the value right-
// justified in columns 23-24; the twelve item pens, then the long-listing
// switch.  The reader takes columns 23-24 only.
std::string_view defaults_file_name(int set);
// The file's text for the pens and switch in force.
std::string defaults_text();
// Writes the file of the set (replacing it only once written whole).
// False, with an error box naming it, when it could not be written.
bool savedefaults(int set);
// Reads the file of the set into the pens and vesint.long_listing.  A
// missing file gives the built-in pens without a word; a line that cannot
// be read is said in an error box naming the file and the line, the pens
// read before it kept and the built-in ones taking the rest (the switch is
// then left as it was).  False when the file was missing or damaged.
bool getdefaults(int set);

// ---- the settings commands and panels ---------------------------------------------------------

// "Save settings": after "Overwrite current settings" (No preselected),
// the defaults file and the line-style file of the set.  The normal set 0
// pairs defaults.txt with vesprint.def, any other set defaulta.txt with
// qveprina.def.
void savesettings(int set);
// "Retrieve settings": the same question, then the line-style file, the
// defaults file and the main screen.
void retrievesettings(int set);
// The line-style set of the shell that goes with a settings set.
int line_style_set(int set);
// The "Window colours" panel: each row its colour chooser, until OK.
void backgroundcolours();
// The "Diagram colours & styles" panel with the line-style sample shown:
// each item row chooses its pen through setcol, until OK.
void drawingstyles();
// The "Select a line style" panel under the caption: style in is the
// current style, out the style chosen.
void setcol(int& style, std::string_view caption);
// The names of the eleven drawing items offered.
const std::array<const char*, 11>& drawing_item_names();
// The "Select print colour" panel ("Black only" or "Colour", the choice
// remembered for the run, Colour at first): 1 for black only, 0 for colour.
int allpensblack();

// ---- stored drawings ----------------------------------------------------------------------------

// One header of a stored drawing, handed back unread.
using DrawingHeader = std::array<float, 8>;
// Reads the stored drawing metafile\NAME (file kind 1), a file of
// unformatted sequential records: the count, count headers of eight 32-bit
// reals, then segments of five 16-bit integers (x1, y1, x2, y2, pen),
// each drawn in its pen from ((x1 / 1000 - 0.7) 1.145, (y1 / 1000 - 0.6)
// 1.12) to the same of (x2, y2).  A missing file is said ("Could not find
// file") and draws nothing; a damaged record ends the drawing there.
// True when the file was read to its end.
bool readbmt(std::string_view name, int& count, std::vector<DrawingHeader>& headers);

}  // namespace vk
