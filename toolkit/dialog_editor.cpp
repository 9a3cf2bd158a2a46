// The dialog editor's path of dialog_box.
#include "toolkit/dialog_editor.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "toolkit/tessel.hpp"

namespace vk::tessel {

int ts_dialog_tool(std::span<dialog_t>) { return 1; }

bool dialog_editor_path(std::span<dialog_t> items, const DialogBoxArgs& a, int* stat, std::intptr_t& result) {
  Module& m = module();
  if (m.dialog_editor == 0 || m.dialog_editor_active != 0) return false;
  // A modeless dialog keeps reading its items after dialog_box returns: it
  // cannot run as a copy that is freed at the end of this call.
  if (a.modeless.value_or(0) != 0) return false;
  std::string title(rtrim(a.title.value_or("")));
  MessageBoxArgs box;
  box.title = "Tessel Dialog Editor";
  box.style = static_cast<int>(vk::win::MB_YESNO | vk::win::MB_ICONQUESTION);
  if (message_box("Do you want to edit the '" + title + "' dialog box?", box) != vk::win::IDYES) return false;
  m.dialog_editor_active = 1;
  std::vector<dialog_t> copy(items.begin(), items.end());
  copy.resize(items.size() + 20);  // room for the items the editor adds
  DialogBoxArgs run = a;
  if (!run.style) run.style = kDialogEditorStyle;
  // The items in use: the caller's, and any the editor set up after them.
  auto in_use = [&] {
    std::size_t n = items.size();
    while (n < copy.size() && copy[n].type_tag == ts::kRecordTypeTag) ++n;
    return std::span<dialog_t>(copy.data(), n);
  };
  result = dialog_box(in_use(), run, stat);
  if (ts_dialog_tool(copy) != 0) result = dialog_box(in_use(), run, stat);
  std::copy(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(items.size()), items.begin());
  m.dialog_editor_active = 0;
  return true;
}

}  // namespace vk::tessel
