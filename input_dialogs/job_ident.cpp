/*
 * Shows a dialog for editing five of the job's eight identification lines, together with a
 * sentence naming the type of installation. The dialog is rebuilt from the lines in each pass, so
 * the caller's array is its only lasting state. Small builders make the labels, fields and
 * buttons, and the position of each in the item list is what the read-back and the Clear test rely
 * on. The outer function runs the dialog over the job's own lines and then saves the job.
 */
#include "input_dialogs/job_ident.hpp"

#include <string>

#include "base/text.hpp"
#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "job/workfile.hpp"
#include "platform/ui_port.hpp"
#include "records/job.hpp"

namespace vk {

namespace {

constexpr int kWidth = 260;
// The lines the dialog edits, in the order of its fields.
constexpr int kEdited[5] = {1, 2, 3, 5, 6};
// The id the toolkit gives the Clear button, item 11.
constexpr int kClear = 1024 + 11;

DialogItem label(std::string_view text, int x, int y, std::optional<int> width = std::nullopt) {
  DialogItem it;
  it.kind = 20;
  it.text = std::string(text);
  it.x = x;
  it.y = y;
  it.width = width;
  it.height = 8;
  it.coloured = true;
  it.text_colour = igetstandardcolour("999");
  return it;
}

DialogItem field(const Ftext<80>& line, int y) {
  DialogItem it;
  it.kind = 15;
  it.value_text = std::string(line.rtrim());
  it.x = 5;
  it.y = y;
  it.width = 195;
  return it;
}

DialogItem button(int kind, std::string_view caption, int x, int y) {
  DialogItem it;
  it.kind = kind;
  it.text = std::string(caption);
  it.x = x;
  it.y = y;
  return it;
}

std::string installation_sentence(int installation) {
  if (installation == 0) return "This veskaro design is for a Highway installation";
  if (installation == 1) return "This veskaro design is for a single track rail installation";
  return "This veskaro design is for a multi-track rail installation";
}

}  // namespace

void get_jobident(Array1<Ftext<80>, 8>& texts, int, const Ftext<11>&, int installation) {
  for (;;) {
    ItemDialogCall call = dialog_frame("JOB IDENTIFICATION", dialogoffset(kWidth), 15, kWidth);
    const char* names[5] = {"Project Title", "Job", "Designer", "Comment #1", "Comment #2"};
    for (int k = 0; k < 5; ++k) {
      call.items.push_back(label(names[k], 203, 7 + 15 * k));
      call.items.push_back(field(texts(kEdited[k]), 5 + 15 * k));
    }
    call.items.push_back(button(9, "Clear", 45, 95));
    call.items.push_back(button(1, "OK", 130, 95));
    call.items.push_back(label(installation_sentence(installation), 5, 83, 150));
    const int answer = ui().item_dialog(call);
    if (answer == kClear) {
      // Blanks the caller's lines themselves, so closing the dialog after Clear does not bring the
      // old text back.
      for (int line : kEdited) texts(line).blank();
      continue;
    }
    // An edit field holds at most the line's 80 characters.
    for (int k = 0; k < 5; ++k) texts(kEdited[k]) = call.items[static_cast<std::size_t>(2 * k + 1)].value_text;
    return;
  }
}

void getjobident(int option) {
  Ftext<11> date;
  setdate(date);
  get_jobident(zelkgenstr.job_ident, option, date, vesint.rail_flag);
  baslodsave();
}

}  // namespace vk
