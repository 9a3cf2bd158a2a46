// The dialog editor's way into `dialog_box`: with the module switch
// `dialog_editor` set (nothing in this program sets it) every modal dialog
// first asks whether it is to be edited; on Yes it runs as a copy with
// room for 20 more items, the copy is handed to the dialog tool hook (an
// empty editor that answers 1), and when the hook answers nonzero the copy
// runs again.
#pragma once

#include <cstdint>
#include <span>

#include "toolkit/dialogs.hpp"

namespace vk::tessel {

// The dialog tool hook: the editor's copy of an item array (the spare
// items at its end); nonzero runs the copy again.  This system's editor is
// empty: 1.
int ts_dialog_tool(std::span<dialog_t> items);

// The editor's path of `dialog_box`: false when it does not apply (switch
// off, an editor run under way, a modeless dialog, or the user answered
// No); else true with the dialog's result.  The caller's items receive the
// copy's items as the dialog closed.
bool dialog_editor_path(std::span<dialog_t> items, const DialogBoxArgs& args, int* stat, std::intptr_t& result);

// The editor's own dialog style where the caller gives none: a pop-up
// with a caption, system menu and sizing frame.
constexpr int kDialogEditorStyle = static_cast<int>(0x80CC0004u);

}  // namespace vk::tessel
