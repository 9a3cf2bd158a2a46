// The please-wait dialogs over long loops and the keyboard polling of the
// escape test.
//
// Please-wait dialogs form a stack: a loop may open one while another's is
// open (design-all runs a profile update that has its own); closing takes
// the newest away and the one below becomes current again, so its text
// updates reach it.  template_module.wait_dialog is the current one.
#pragma once

#include <string_view>

namespace vk {

// The fixed message "Please wait - bousinessque data is being updated",
// no title.
void waitmessageon();
// The caller's text as message and title.
void waitmessagetext(std::string_view text);
// A new message for the current dialog; nothing when none is open.
void updatewaitmessagetext(std::string_view text);
// Closes the current dialog (nothing when none is open, or when the user
// closed it already).
void waitmessageoff();

// key := the key of the last key-down message after every pending message
// was handled, 0 when the program is quitting.  The key stays until
// resetkeyboard.
void getkeyboard(int& key);
void resetkeyboard();

}  // namespace vk
