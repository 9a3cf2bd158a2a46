// tessel-scene: the toolkit's small services: the error box with the
// caller's message and code, the trimmed length of a field, a counter,
// a window class registered, and what a font was made with.
#include <algorithm>

#include "toolkit/tessel.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/services.hpp"
#include "toolkit/windows/window_operations.hpp"
#include "tools/scene/scene.hpp"

namespace vk::scene {
namespace {

const RegisterOps reg([](OpTable& ops) {
  // With stat=? the code lands in the status word; without, the error box
  // shows the message and the code.
  ops["tessel_error1"] = [](const Args& a, int* s) -> Result {
    tessel::tessel_error1(s, otext(a, "message").value_or(""), oint(a, "code").value_or(0));
    return {};
  };
  // The field is the text (a variable: its declared width), or its first
  // `length` characters; past its end a field is blank, which the trimmed
  // length does not count.
  ops["trimmed_length"] = [](const Args& a, int*) -> Result {
    const std::string text = otext(a, "text").value_or("");
    const int length = oint(a, "length").value_or(static_cast<int>(text.size()));
    return i(ts::trimmed_length(text.data(), std::min(length, static_cast<int>(text.size()))));
  };
  // The counter (an int variable) one up; the result its value before.
  ops["auto_inc"] = [](const Args& a, int*) -> Result {
    int* counter = oref_int(a, "counter");
    return counter ? i(tessel::auto_inc(*counter)) : "false";
  };
  // class_name= a text variable (blank: the first free TESSEL_CLASSn,
  // written back) or a text.
  ops["register_class"] = [](const Args& a, int* s) -> Result {
    std::string name = otext(a, "class_name").value_or("");
    const bool ok = ts::register_class(name, ou32(a, "icon").value_or(0), ou32(a, "cursor").value_or(0),
                                       ou32(a, "background_brush").value_or(0), s);
    if (ok) store_text(a, "class_name", name);
    return ok ? "true" : "false";
  };
  // The font's name, points, italic, underline, strikeout, bold and angle
  // into the variables given (the font a drawing context holds with ups=).
  ops["get_font_data"] = [](const Args& a, int* s) -> Result {
    ts::FontData f;
    if (!ts::get_font_data(ou32(a, "font").value_or(0), oups(a, "ups"), f, s)) return "false";
    store_text(a, "name", f.name);
    store_number(a, "points", f.points);
    store_number(a, "italic", f.italic ? 1 : 0);
    store_number(a, "underline", f.underline ? 1 : 0);
    store_number(a, "strikeout", f.strikeout ? 1 : 0);
    store_number(a, "bold", f.bold ? 1 : 0);
    store_number(a, "angle", f.angle);
    return "true";
  };
});

}  // namespace
}  // namespace vk::scene
