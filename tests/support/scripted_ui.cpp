#include "tests/support/scripted_ui.hpp"

#include <gtest/gtest.h>

namespace vk::test {

ScriptedUi::ScriptedUi() { previous_ = set_ui(this); }
ScriptedUi::~ScriptedUi() { set_ui(previous_); }

void ScriptedUi::yes(bool answer) { steps_.push_back({Step::Kind::yes_no, answer, 0, {}, {}, false}); }
void ScriptedUi::cancel() {
  Step s{Step::Kind::yes_no, false, 0, {}, {}, false};
  s.cancel = true;
  steps_.push_back(s);
}
void ScriptedUi::colour(std::int64_t chosen) {
  Step s{Step::Kind::colour, false, 0, {}, {}, false};
  s.colour = chosen;
  steps_.push_back(s);
}
void ScriptedUi::panel(int option, std::map<int, std::string> values) {
  steps_.push_back({Step::Kind::panel, false, option, std::move(values), {}, false});
}
void ScriptedUi::items(int answer, std::map<int, std::string> values) {
  steps_.push_back({Step::Kind::items, false, answer, std::move(values), {}, false});
}
void ScriptedUi::menu(int choice) { steps_.push_back({Step::Kind::menu, false, choice, {}, {}, false}); }
void ScriptedUi::file(std::string name) { steps_.push_back({Step::Kind::file, false, 0, {}, std::move(name), true}); }
void ScriptedUi::cancel_file() { steps_.push_back({Step::Kind::file, false, 0, {}, {}, false}); }
void ScriptedUi::printer(bool accept) { steps_.push_back({Step::Kind::printer, accept, 0, {}, {}, false}); }

ScriptedUi::Step ScriptedUi::take(Step::Kind kind, const std::string& what) {
  if (steps_.empty()) {
    ADD_FAILURE() << "UI script ran out at: " << what;
    throw ScriptExhausted("UI script ran out at: " + what);
  }
  if (steps_.front().kind != kind) {
    ADD_FAILURE() << "UI script expected another kind of step at: " << what;
    throw ScriptExhausted("UI script out of step at: " + what);
  }
  Step s = steps_.front();
  steps_.pop_front();
  return s;
}

void ScriptedUi::error_box(std::string_view caption, std::string_view text) {
  messages.push_back({"error", std::string(caption), std::string(text), kBoxStop});
}
void ScriptedUi::info_box(std::string_view caption, std::string_view text) {
  messages.push_back({"info", std::string(caption), std::string(text), kBoxInformation});
}
bool ScriptedUi::yes_no(std::string_view caption, std::string_view text, bool default_yes) {
  messages.push_back({"question", std::string(caption), std::string(text), default_yes ? kBoxYesNo : kBoxYesNoNoDefault});
  const Step s = take(Step::Kind::yes_no, "question " + std::string(text));
  if (s.cancel) {
    ADD_FAILURE() << "Cancel scripted for a question without a Cancel button: " << text;
    throw ScriptExhausted("Cancel scripted for a Yes/No question");
  }
  return s.yes;
}
int ScriptedUi::message(std::string_view caption, std::string_view text, int style) {
  if ((style & 0xF) == 3) {
    messages.push_back({"question", std::string(caption), std::string(text), style});
    const Step s = take(Step::Kind::yes_no, "question " + std::string(text));
    return s.cancel ? kAnswerCancel : s.yes ? kAnswerYes : kAnswerNo;
  }
  if ((style & 0xF) == 0 && (style & (kBoxStop | kBoxInformation)) == 0) {
    messages.push_back({"message", std::string(caption), std::string(text), style});
    return kAnswerOk;
  }
  return UiPort::message(caption, text, style);
}
std::int64_t ScriptedUi::choose_colour(std::string_view title, bool) {
  colour_titles.emplace_back(title);
  return take(Step::Kind::colour, "colour chooser " + std::string(title)).colour;
}
int ScriptedUi::panel(PanelCall& call) {
  panels.push_back(call);
  Step s = take(Step::Kind::panel, "panel " + call.title);
  for (const auto& [row, v] : s.values)
    if (row >= 1 && row <= static_cast<int>(call.values.size())) call.values[static_cast<std::size_t>(row - 1)] = v;
  return s.option;
}
int ScriptedUi::item_dialog(ItemDialogCall& call) {
  item_dialogs.push_back(call);
  Step s = take(Step::Kind::items, "dialog " + call.title);
  for (const auto& [position, v] : s.values) {
    if (position < 1 || position > static_cast<int>(call.items.size())) continue;
    DialogItem& it = call.items[static_cast<std::size_t>(position - 1)];
    if (it.kind == 11 || it.kind == 12) {
      it.state = v == "1" ? 1 : 0;
    } else if (it.kind == 16) {
      // A list box: the number of the entry picked.
      it.state = std::stoi(v);
      const std::size_t k = static_cast<std::size_t>(it.state - 1);
      it.value_text = it.state >= 1 && k < it.list.size() ? std::string(rtrim(it.list[k])) : std::string();
    } else {
      it.value_text = v;
    }
  }
  return s.option;
}
int ScriptedUi::pop_menu(const std::vector<int>&, const std::vector<std::string>& captions, int) {
  menus.push_back(captions);
  return take(Step::Kind::menu, "pop-up menu").option;
}
bool ScriptedUi::file_dialog(FileDialogCall& call) {
  file_dialogs.push_back(call);
  Step s = take(Step::Kind::file, "file dialog " + call.pattern);
  if (s.chosen) call.name = s.name;
  return s.chosen;
}
void ScriptedUi::status(int field, std::string_view text) {
  if (field >= 1 && field <= 5) status_fields[field] = std::string(text);
}
void ScriptedUi::caption(std::string_view text) { window_caption = std::string(text); }
void ScriptedUi::draw(const DrawOp& call) { drawing.push_back(draw_record(call)); }
std::uint32_t ScriptedUi::wait_open(const WaitCall& call) {
  waits.push_back("on: " + call.text);
  return next_handle();
}
void ScriptedUi::wait_text(std::uint32_t, std::string_view text) { waits.push_back("update: " + std::string(text)); }
void ScriptedUi::wait_close(std::uint32_t) { waits.push_back("off"); }

std::uint32_t ScriptedUi::box_open(const BoxCall& call) {
  boxes.push_back(call);
  return UiPort::box_open(call);
}

std::uint32_t ScriptedUi::text_window(const TextWindowCall& call) {
  text_windows.push_back(call);
  return UiPort::text_window(call);
}
void ScriptedUi::close_window(std::uint32_t window) { closed_windows.push_back(window); }

bool ScriptedUi::start_print(const PrintJob& job) {
  print_jobs.push_back(job);
  const bool ok = take(Step::Kind::printer, "printer dialog " + job.name).yes;
  if (ok) printing.push_back(PrintRecord{"startprinting", job.name, 0.0, 0.0, 0});
  return ok;
}
void ScriptedUi::print(const PrintOp& call) { printing.push_back(print_record(call)); }

std::vector<std::string> ScriptedUi::errors() const {
  std::vector<std::string> out;
  for (const auto& m : messages)
    if (m.kind == "error") out.push_back(m.text);
  return out;
}

void note_drawing(DrawRecord call) {
  if (auto* scripted = dynamic_cast<ScriptedUi*>(&ui())) scripted->drawing.push_back(std::move(call));
  else if (auto* headless = dynamic_cast<HeadlessUi*>(&ui())) headless->drawing.push_back(std::move(call));
}

}  // namespace vk::test
