// Recorded pictures ("metafiles") in a text format of our own.
//
// A metafile context is a memory context whose drawing goes nowhere; every
// drawing call made on it is kept as the line the call log writes for it
// (MoveToEx, LineTo, Rectangle, RoundRect, Ellipse, Arc, Chord, Polygon,
// Polyline, PolyBezier, SetPixel, FillRect, FrameRect, ExtTextOut,
// DrawText), in the reference device's pixels.  The file form is:
//
//   VESKARO-METAFILE 1 L T R B HRES VRES HSIZE VSIZE "TITLE" "TEXT"
//   LineTo 10 20
//   ...
//
// The first line holds the frame L T R B in hundredths of a millimetre,
// the reference device's resolution in pixels (HRES, VRES) and size in
// millimetres (HSIZE, VSIZE), which turn the frame back into its pixels,
// and the description's two texts (quoted as the call log quotes: a
// backslash before '"' and '\', "\n" for a line break).  Then one drawing
// call a line.  Pens, brushes, fonts and colours are not recorded: a replay
// draws with those of the target context.  Blits are not recorded.
//
// A file is read whole and every line checked before the picture is made;
// a damaged file gives no picture at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win {

using HENHMETAFILE = Handle<struct MetafileTag>;

struct MetafileHeader {
  RECT frame;  // hundredths of a millimetre
  int horz_res = 0, vert_res = 0, horz_size = 0, vert_size = 0;
  std::string title, text;
};

// A recording context on the reference device (null: the screen).  file:
// written when the recording closes (empty: kept in memory only).  frame:
// hundredths of a millimetre; null: the reference device's whole surface.
// description: the two texts each ended by a zero byte (may be empty).
HDC CreateEnhMetaFileA(HDC reference, std::string_view file, const RECT* frame, std::string_view description);
// Ends the recording; the context is deleted.  Null (and the last error)
// when the context is not a recording or its file cannot be written.
HENHMETAFILE CloseEnhMetaFile(HDC dc);
// Null with ERROR_FILE_NOT_FOUND (or another file error) when unreadable,
// ERROR_INVALID_DATA when any line is not of the format.
HENHMETAFILE GetEnhMetaFileA(std::string_view file);
// Writes the picture to the file and returns a new handle to the copy.
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, std::string_view file);
bool DeleteEnhMetaFile(HENHMETAFILE metafile);
// Replays the picture with its frame mapped onto rect.
bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT& rect);
bool GetEnhMetaFileHeader(HENHMETAFILE metafile, MetafileHeader& out);
// The recorded drawing lines (tests, the scene tool).
std::vector<std::string> enh_metafile_lines(HENHMETAFILE metafile);
// How many pictures are held (tests: a recording deleted at its end).
std::size_t live_enh_metafiles();
// The file form of a picture, and the check of one (true: every line good).
std::string metafile_text(const MetafileHeader& header, const std::vector<std::string>& lines);
bool parse_metafile_text(std::string_view text, MetafileHeader& header, std::vector<std::string>& lines);

constexpr DWORD ERROR_INVALID_DATA = 13;

}  // namespace vk::win
