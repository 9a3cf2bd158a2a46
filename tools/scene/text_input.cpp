// tessel-scene operations of the keyboard input line, the message units,
// text marking and the window's mouse events:
//   read_scroll_line window=W line=TEXTVAR size=80
//   bind_message_unit unit=9 window=W title="..."
//   ts_scroll_write unit=9 text="..." advance=false
//   ts_scroll_read unit=9 line=TEXTVAR size=80
//   change_message_unit unit=9 name="file"     close_message_unit unit=9
//   pixel_to_file_section window=W x=.. y=.. line=L column=C
//   set_file_section window=W anchor_line=.. anchor_column=.. end_line=.. end_column=..
//   get_file_section window=W first_line=.. first_column=.. last_line=.. last_column=..
//   cancel_drag_mark window=W
//   capture_mouse_events window=W mask=N procedure=log [rectangle=l,t,r,b]
// A logged mouse procedure prints each event; with rectangle= it names
// that rectangle when asked which one to move.
#include "toolkit/windows/input_line.hpp"
#include "toolkit/windows/marking.hpp"
#include "toolkit/windows/mouse.hpp"
#include "tools/scene/scene.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

// Registers the script operations for the input line, message units, file sections and mouse
// capture. Each operation reads its named arguments, puts a fallback where one is missing, makes
// one toolkit call and hands back a printable result, or an empty one when there is nothing to
// print. Values that the toolkit returns by reference land in script variables, through oref_int
// for numbers and store_text for lines. The table is filled when add runs; reg only puts add on
// the list of adders that the scene runner walks.
std::string point_text(const std::array<int, 2>& p) { return i(p[0]) + "," + i(p[1]); }

void add(OpTable& ops) {
  ops["read_scroll_line"] = [](const Args& a, int* s) -> Result {
    std::string line;
    // The call fills a local string, since the script's text variable is not a std::string that
    // can be handed over directly from here; size falls back to 256.
    const int n = ts::read_scroll_line(owin(a, "window"), ou32(a, "box").value_or(0), line,
                                       oint(a, "size").value_or(256), s);
    // The line is stored whatever count came back, so the script variable mirrors what the call
    // left in the local string.
    store_text(a, "line", line);
    return i(n);
  };
  ops["bind_message_unit"] = [](const Args& a, int* s) -> Result {
    // A truth travels as the word "true" or "false"; when the script keeps the result, run_line
    // turns these words into 1 and 0.
    return ts::bind_message_unit(oint(a, "unit").value_or(0), owin(a, "window"), ou32(a, "box").value_or(0),
                                 otext(a, "title").value_or(""), s)
               ? "true"
               : "false";
  };
  ops["ts_scroll_write"] = [](const Args& a, int* s) -> Result {
    // Without advance= the call is made as if advance=true had been written, so a script must say
    // advance=false to get the other form.
    ts::ts_scroll_write(oint(a, "unit").value_or(0), otext(a, "text").value_or(""), obool(a, "advance").value_or(true), s);
    return {};
  };
  ops["ts_scroll_read"] = [](const Args& a, int* s) -> Result {
    std::string line;
    const int n = ts::ts_scroll_read(oint(a, "unit").value_or(0), line, oint(a, "size").value_or(256), s);
    store_text(a, "line", line);
    return i(n);
  };
  ops["change_message_unit"] = [](const Args& a, int* s) -> Result {
    ts::change_message_unit(oint(a, "unit").value_or(0), otext(a, "name").value_or(""), s);
    return {};
  };
  ops["close_message_unit"] = [](const Args& a, int*) -> Result {
    // This call takes no status word, so a script that passes stat=? here sees the 0 that run_line
    // started with.
    ts::C_CLOSE_MESSAGE_UNIT(oint(a, "unit").value_or(0));
    return {};
  };
  ops["pixel_to_file_section"] = [](const Args& a, int* s) -> Result {
    // The line and column arguments are pointers into the script's own variables, so the toolkit
    // writes the answer there and the operation has no result of its own.
    ts::pixel_to_file_section(owin(a, "window"), ou32(a, "box").value_or(0), oint(a, "x").value_or(0),
                              oint(a, "y").value_or(0), oref_int(a, "line"), oref_int(a, "column"), s);
    return {};
  };
  ops["set_file_section"] = [](const Args& a, int* s) -> Result {
    // The four values are matched to FileSection by position: anchor line, anchor column, end
    // line, end column. Reordering the fields of that type would swap them here without a compile
    // error.
    const ts::FileSection f{oint(a, "anchor_line").value_or(0), oint(a, "anchor_column").value_or(0),
                            oint(a, "end_line").value_or(0), oint(a, "end_column").value_or(0)};
    return ts::set_file_section(owin(a, "window"), ou32(a, "box").value_or(0), f, s) ? "true" : "false";
  };
  ops["get_file_section"] = [](const Args& a, int* s) -> Result {
    return ts::get_file_section(owin(a, "window"), ou32(a, "box").value_or(0), oref_int(a, "first_line"),
                                oref_int(a, "first_column"), oref_int(a, "last_line"), oref_int(a, "last_column"), s)
               ? "true"
               : "false";
  };
  ops["cancel_drag_mark"] = [](const Args& a, int* s) -> Result {
    ts::cancel_drag_mark(owin(a, "window"), s);
    return {};
  };
  ops["capture_mouse_events"] = [](const Args& a, int* s) -> Result {
    // The procedure stays an empty function unless the script asks for logging, and it is passed
    // on in that state.
    ts::MouseEventProcedure procedure;
    if (logs(a, "procedure")) {
      // The rectangle is read now and copied into the closure, because the procedure runs later,
      // from the message loop, when the arguments of this line are gone.
      const std::optional<std::vector<int>> answer = oints(a, "rectangle");
      procedure = [answer](ts::MouseEvent& e) {
        // An answer is given only to a left or right moving-rectangle event that arrives with all
        // four numbers 0, and only if the script gave exactly four. With rectangle=10,20,110
        // nothing is ever filled in.
        const bool asked = e.rectangle == std::array<int, 4>{} && answer && answer->size() == 4 &&
                           (e.event == static_cast<int>(ts::kMouseLeftMovingRectangle) ||
                            e.event == static_cast<int>(ts::kMouseRightMovingRectangle));
        std::cout << "mouse_procedure event=" << e.event << " point=" << point_text(e.point) << " end=" << point_text(e.end)
                  << " entity=" << e.entity.id << " rectangle=" << e.rectangle[0] << "," << e.rectangle[1] << ","
                  << e.rectangle[2] << "," << e.rectangle[3] << " keys=" << e.keys << std::endl;
        // Filled in after the print, so the log shows the rectangle as the event brought it,
        // 0,0,0,0, and not the answer.
        if (asked) e.rectangle = {(*answer)[0], (*answer)[1], (*answer)[2], (*answer)[3]};
      };
    }
    ts::capture_mouse_events(owin(a, "window"), procedure, ou32(a, "mask").value_or(0), 0, s);
    return {};
  };
}

const RegisterOps reg(add);

}  // namespace
