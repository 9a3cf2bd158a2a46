/*
 * Builds the start dialog from a table of fifteen toolkit items and turns the button pressed into
 * a loaded job or an end of the run. The loop in dialog_test shows the dialog through v6splash,
 * which fills its list from get_from_list4 and hands back a choice and the highlighted name. The
 * loop then calls the matching job command and goes round again until one reports success. The
 * caller opens the main window first, since the loop draws on it, and reads run_state to enter the
 * message loop or destroy that window.
 */
#include "program/start_dialog.hpp"

#include <fstream>
#include <string>
#include <vector>

#include "dialogs/dialog_offset.hpp"
#include "job/files.hpp"
#include "job/job_commands.hpp"
#include "job/session.hpp"
#include "job/version.hpp"
#include "job/workfile.hpp"
#include "shell/drawing.hpp"
#include "shell/messages.hpp"
#include "program/dispatcher.hpp"
#include "program/resources.hpp"
#include "shell/template_module.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/bitmaps.hpp"

namespace vk {
namespace {

constexpr int kWidth = 190;
// Base of the identifiers the dialog returns: item k answers 1024 + k, so 1028 is choice 4, a new
// job. An item's place in the table therefore has to agree with Choice.
constexpr int kFirstId = 1024;

// The choices.
enum Choice : int { ok = 1, logo = 2, new_job_choice = 4, reload = 5, open_file = 6, leave = 7, about = 8 };

// The resources are added before the lookup by name. The caller owns the handle returned and
// deletes it.
std::uint32_t bitmap(const char* name) {
  add_program_resources();
  ts::LoadBitmapArgs a;
  a.resource_name = name;
  return ts::load_bitmap(a);
}

}  // namespace

void get_from_list4(std::array<Ftext<255>, 4>& names) {
  for (Ftext<255>& n : names) n.blank();
  std::ifstream in(kind_path("lastfiles.txt", kind_jobs), std::ios::binary);
  std::string line;
  for (std::size_t k = 0; k < names.size() && in && std::getline(in, line); ++k) {
    // Binary mode leaves the carriage return of a CR LF line in place; kept, it would become part
    // of the file name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    names[k] = line;
  }
}

void v6splash(int& choice, Ftext<255>& name) {
  std::array<Ftext<255>, 4> recent;
  get_from_list4(recent);
  tessel::Module& m = tessel::module();
  m.item_gap = 4;
  m.default_item_height = 12;
  tessel::SelectFontArgs size8;
  size8.points = 8;  // the system's stock font
  const std::uint32_t font = tessel::select_font(size8);
  const std::uint32_t brush = template_module.background_brush(5);
  const std::uint32_t text = template_module.dialog_text_colour;

  std::array<tessel::dialog_t, 15> items;
  std::vector<std::uint32_t> pictures;
  auto button = [&](int k, const char* picture, int x, int y, int w, int h) {
    tessel::DialogItemArgs a;
    a.kind = tessel::DLG_PUSHBUTTON;
    a.x = x;
    a.y = y;
    a.width = w;
    a.height = h;
    if (k == 2) a.font = font;
    a.bitmap = bitmap(picture);
    // Kept so that the handle can be deleted once the dialog has closed.
    pictures.push_back(*a.bitmap);
    tessel::set_dialog_item(items[static_cast<std::size_t>(k - 1)], a);
  };
  auto label = [&](int k, const char* caption, int x, int y, int w) {
    tessel::set_dialog_item(items[static_cast<std::size_t>(k - 1)], {.kind = tessel::DLG_STATIC,
                                                                     .text = caption,
                                                                     .x = x,
                                                                     .y = y,
                                                                     .width = w,
                                                                     .background_brush = brush,
                                                                     .text_colour = text});
  };
  // OK is the default button, below the list (whose bottom is at 253), so
  // Return opens the highlighted job.
  tessel::set_dialog_item(items[0], {.kind = tessel::DLG_DEFPUSHBUTTON, .text = "OK", .x = 80, .y = 258, .width = 30,
                                     .font = font});
  button(2, "veslogo", 0, 0, 190, 45);
  label(3, "Click on one of the following options:", 5, 48, 150);
  // A button and its caption are tied only by their heights: button 5 at y 90 goes with label 10
  // at y 93. Numbers 7 and 8 are not in screen order, as About (8) stands above Exit (7).
  button(4, "newjoblge", 32, 65, 19, 19);
  button(5, "exitlge", 32, 90, 19, 19);
  button(6, "openfolder", 32, 115, 19, 19);
  button(7, "button3", 32, 165, 19, 19);
  button(8, "onhelp", 32, 140, 19, 19);
  label(9, "Start a new job", 55, 68, 100);
  label(10, "Reload the last job run on this PC", 55, 93, 120);
  label(11, "Open an existing job file", 55, 118, 100);
  label(12, "About", 55, 143, 100);
  label(13, "Exit from VESKARO", 55, 168, 100);
  // 180 wide, so it ends inside the dialog.
  label(14, "Or highlight one of these previous jobs and click OK.", 5, 193, 180);
  {
    tessel::DialogItemArgs a;
    a.kind = tessel::DLG_LISTBOX;
    a.list = std::vector<std::string>{recent[0].str(), recent[1].str(), recent[2].str(), recent[3].str()};
    a.list_length = 255;
    // The first entry starts highlighted, so OK pressed at once takes the first line of the list.
    a.state = 1;
    a.x = 20;
    a.y = 213;
    a.width = 150;
    a.height = 40;
    a.text_colour = text;
    a.background_brush = brush;
    tessel::set_dialog_item(items[14], a);
  }

  tessel::DialogBoxArgs d;
  d.title = "VESKARO";
  d.style = static_cast<int>(0x80000000u | 0x80u);
  d.x = dialogoffset(kWidth);
  d.y_du = 15;
  d.width = kWidth;
  d.background_brush = brush;
  const std::intptr_t result = tessel::dialog_box(items, d);
  // Loaded again at the next showing: these go with the dialog.
  for (std::uint32_t p : pictures)
    if (p != 0) ts::delete_object(p);
  choice = static_cast<int>(result) - kFirstId;
  name.blank();
  // The state, read after the dialog has closed, is 0 when no entry is highlighted, and the name
  // then stays blank. The name is filled whichever button was pressed.
  if (items[14].state > 0) name = items[14].value_text.rtrim();
}

void dialog_test(int& run_state) {
  tessel::module().item_gap = 8;
  for (;;) {
    int choice = 0;
    Ftext<255> name;
    v6splash(choice, name);
    if (choice == leave) {
      run_state = 0;
      return;
    }
    if (choice == about) {
      copyright();
      continue;
    }
    // Only a loaded job leaves the dialog: the logo shows it again (the
    // job records are still empty), and Escape or the close box leave
    // as Exit does.
    if (choice == logo) continue;
    // Closing without a button gives a number outside Choice, so whatever is not a known choice
    // ends the run.
    if (choice != ok && choice != new_job_choice && choice != reload && choice != open_file) {
      run_state = 0;
      return;
    }
    // The main window's picture cleared before a job is loaded.
    startdrawing();
    enddrawing();
    bool loaded = false;
    int ok_flag = 0;
    // Each choice is a command of its own: a fault said once per command
    // is said again.
    begin_command();
    // A break here leaves only the switch; the test of loaded after it ends the loop. The continue
    // for a blank name goes straight back to the dialog.
    switch (choice) {
      case new_job_choice: loaded = new_job(); break;
      case reload: loaded = baslod(0, 0); break;
      case open_file:
        getnewveskarofilev6(1, name, ok_flag);
        loaded = ok_flag == 1;
        break;
      default:  // OK
        if (name.is_blank()) continue;
        // Mode 2 goes with the name taken from the list, mode 1 with the open file button.
        getnewveskarofilev6(2, name, ok_flag);
        loaded = ok_flag == 1;
        break;
    }
    if (loaded) break;
  }
  run_state = 1;
  startveskaro();
}

}  // namespace vk
