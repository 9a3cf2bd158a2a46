#include "dialogs/dialog_support.hpp"

#include <algorithm>

#include "base/fortran.hpp"
#include "shell/template_module.hpp"

namespace vk {

std::uint32_t igetstandardcolour(std::string_view code) {
  std::string three(code.substr(0, std::min<std::size_t>(code.size(), 3)));
  three.resize(3, ' ');
  if (three == "999" || three == "   ") return template_module.dialog_text_colour;
  std::uint32_t colour = 0;
  for (int k = 0; k < 3; ++k) {
    int digit = 0;
    // Each character read on its own as a free-format integer.
    if (!fio::ListReader(std::string_view(&three[static_cast<std::size_t>(k)], 1)).read_ints({&digit})) return 0;
    const int intensity = std::clamp(255 * digit / 2, 0, 255);
    colour |= static_cast<std::uint32_t>(intensity) << (8 * k);
  }
  return colour;
}

ItemDialogCall dialog_frame(std::string_view title, float x, int y, int width) {
  ItemDialogCall call;
  call.title = std::string(title);
  call.x = x;
  call.y = y;
  call.width = width;
  call.background_colour = template_module.background_colour(5);
  call.background_brush = template_module.background_brush(5);
  return call;
}

int dialog4option(std::span<const std::string> options, UiPort& port) {
  ItemDialogCall call = dialog_frame("Select one of the options below", 0.0f, 15, 140);
  call.item_gap = 8;
  for (std::size_t k = 0; k < 4; ++k) {
    DialogItem b;
    b.kind = 9;
    b.x = 5;
    b.width = 130;
    b.text = k < options.size() ? options[k] : std::string();
    b.coloured = false;
    call.items.push_back(b);
  }
  const int answer = port.item_dialog(call);
  if (answer == 1) return 4;
  // Closed or escaped: no option (the bare arithmetic would give -1022).
  if (answer >= 1025 && answer <= 1028) return answer - 1024;
  return 0;
}

}  // namespace vk
