#include "platform/ui_port.hpp"

#include <cstdio>

namespace vk {
namespace {
UiPort* g_port = nullptr;
}

HeadlessUi& headless_ui() {
  static HeadlessUi port;
  return port;
}

UiPort& ui() { return g_port != nullptr ? *g_port : headless_ui(); }

UiPort* set_ui(UiPort* port) {
  UiPort* old = g_port;
  g_port = port;
  return old;
}

void HeadlessUi::error_box(std::string_view caption, std::string_view text) {
  error_after_shown_ = !last_shown_.empty();
  log.push_back("ERROR " + std::string(caption) + ": " + std::string(text));
  if (echo) std::fprintf(stderr, "%s\n", log.back().c_str());
}

void HeadlessUi::info_box(std::string_view caption, std::string_view text) {
  error_after_shown_ = false;
  log.push_back("INFO " + std::string(caption) + ": " + std::string(text));
  if (echo) std::fprintf(stderr, "%s\n", log.back().c_str());
}

bool HeadlessUi::yes_no(std::string_view caption, std::string_view text, bool default_yes) {
  error_after_shown_ = false;
  log.push_back("QUESTION " + std::string(caption) + ": " + std::string(text) + (default_yes ? " [Yes]" : " [No]"));
  if (echo) std::fprintf(stderr, "%s\n", log.back().c_str());
  return default_yes;
}

// A loop that shows a panel until its answers are valid would show the
// same panel for ever here, since closing it changes nothing: the second
// showing, unchanged, after the error box the first one led to, ends the
// command instead.
void HeadlessUi::shown(const std::string& title, std::string signature) {
  if (error_after_shown_ && signature == last_shown_) {
    last_shown_.clear();
    error_after_shown_ = false;
    throw NeedsPerson(title);
  }
  last_shown_ = std::move(signature);
  error_after_shown_ = false;
}

int HeadlessUi::panel(PanelCall& call) {
  std::string signature = "panel\n" + call.title + '\n';
  for (std::size_t k = 0; k < call.prompts.size(); ++k) {
    signature += call.prompts[k] + '\n';
    if (k < call.types.size()) signature += call.types[k] + '\n';
    if (k < call.values.size()) signature += call.values[k] + '\n';
  }
  shown(call.title, std::move(signature));
  log.push_back("PANEL " + call.title);
  return call.n;
}

int HeadlessUi::item_dialog(ItemDialogCall& call) {
  std::string signature = "items\n" + call.title + '\n';
  for (const DialogItem& it : call.items)
    signature += std::to_string(it.kind) + ' ' + std::to_string(it.state) + ' ' + it.text + '\n' + it.value_text + '\n';
  shown(call.title, std::move(signature));
  log.push_back("DIALOG " + call.title);
  return 2;
}

int HeadlessUi::pop_menu(const std::vector<int>&, const std::vector<std::string>&, int) { return 0; }

bool HeadlessUi::file_dialog(FileDialogCall&) { return false; }

void HeadlessUi::status(int field, std::string_view text) {
  if (field >= 1 && field <= 5) status_fields[field] = std::string(text);
}

void HeadlessUi::caption(std::string_view text) { window_caption = std::string(text); }

void HeadlessUi::draw(const DrawCall& call) { drawing.push_back(call); }

void HeadlessUi::please_wait(bool open, std::string_view text) {
  log.push_back(open ? "WAIT " + std::string(text) : std::string("WAIT off"));
}

bool HeadlessUi::start_printing() {
  log.push_back("PRINT cancelled");
  return false;
}

void HeadlessUi::print(const PrintCall& call) { printing.push_back(call); }

}  // namespace vk
