// Scene operations of the common dialogs: the file dialogs of both layers,
// the filter list, and the colour and font choosers.  The dialogs take
// their input from the script (`input type NAME`, `input key Return`).
#include "toolkit/file_dialogs.hpp"
#include "toolkit/windows/common_dialogs.hpp"
#include "tools/scene/scene.hpp"

namespace vk::scene {
namespace {

// A text variable (NAME or NAME(i)) the operation writes into.
std::string* text_var(const Args& a, const std::string& k) {
  // The result points straight into the variable's own storage, so a dialog that writes through it
  // changes the script variable with no copy back. A slice yields its first element, and a missing
  // key, a literal or a variable that is not text yields null.
  const std::string* v = a.get(k);
  if (!v) return nullptr;
  std::size_t f = 0, n = 0;
  Var* r = ref(*v, f, n);
  return r && r->kind == Var::Text ? &r->texts[f] : nullptr;
}

// filters=NAME (a text array) or "a|b|c".
std::optional<std::vector<std::string>> text_list(const Args& a, const std::string& k) {
  // A missing key gives no list at all, which is distinct from a list holding one empty item.
  const std::string* v = a.get(k);
  if (!v) return {};
  std::size_t f = 0, n = 0;
  if (Var* r = ref(*v, f, n); r && r->kind == Var::Text)
    return std::vector<std::string>(r->texts.begin() + static_cast<long>(f), r->texts.begin() + static_cast<long>(f + n));
  std::vector<std::string> out;
  std::string item;
  // The text after the last bar is pushed once the loop ends, so "a|b" gives two items, "a|" gives
  // "a" and an empty item, and an empty text gives one empty item.
  for (char c : otext(a, k).value_or("")) {
    if (c == '|') { out.push_back(item); item.clear(); } else item += c;
  }
  out.push_back(item);
  return out;
}

Result file_dialog(bool save, const Args& a, int* s) {
  std::string* file = text_var(a, "file");
  std::string scratch;
  // The dialog functions need a text to write into; without a text variable the chosen name lands
  // in this local and is dropped.
  if (!file) file = &scratch;
  tessel::FileDialogOptions o;
  o.title = otext(a, "title");
  o.directory = otext(a, "directory");
  o.extension = otext(a, "extension");
  o.filters = text_list(a, "filters");
  int given = oint(a, "flags").value_or(0);
  // A flags variable is passed by address, so changes made to the flags reach the script. A plain
  // number is passed through the address of `given`, which must stay in scope until the dialog
  // returns, and no key at all gives null.
  o.flags = oref_int(a, "flags") ? oref_int(a, "flags") : (a.has("flags") ? &given : nullptr);
  o.window = owin(a, "window");
  o.file_title = text_var(a, "file_title");
  const bool ok = save ? tessel::get_save_file_name(*file, o, s) : tessel::get_open_file_name(*file, o, s);
  std::cout << "record flags=" << ts::file_dialog_flags() << " filter_index=" << ts::file_dialog_filter_index() << "\n";
  return ok ? "true" : "false";
}

const RegisterOps reg([](OpTable& ops) {
  ops["get_open_file_name"] = [](const Args& a, int* s) { return file_dialog(false, a, s); };
  ops["get_save_file_name"] = [](const Args& a, int* s) { return file_dialog(true, a, s); };
  ops["c_set_open_filter"] = [](const Args& a, int* s) -> Result {
    ts::c_set_open_filter(otext(a, "text").value_or(""), oint(a, "size").value_or(0), s);
    return {};
  };
  ops["choose_color"] = [](const Args& a, int* s) -> Result {
    return std::to_string(ts::choose_color(owin(a, "window"), otext(a, "title"), s));
  };
  ops["choose_font"] = [](const Args& a, int* s) -> Result {
    ts::ChooseFontArgs c;
    c.window = owin(a, "window");
    std::uint32_t colour = 0;
    // The colour has three cases: a variable supplies the start value and takes the result back, a
    // literal only supplies the start value, and without the key the pointer in `c` is not set
    // here.
    int* colour_var = oref_int(a, "colour");
    if (colour_var) colour = static_cast<std::uint32_t>(*colour_var);
    else if (a.has("colour")) colour = ou32(a, "colour").value_or(0);
    if (a.has("colour")) c.colour = &colour;
    c.angle = oreal(a, "angle");
    c.ups = oups(a, "ups");
    c.title = otext(a, "title");
    c.flags = oint(a, "flags");
    const std::uint32_t font = ts::choose_font(c, s);
    if (colour_var) *colour_var = static_cast<std::int32_t>(colour);
    if (font != 0) {
      win::LOGFONT lf;
      win::GetLogFont(win::HFONT{font}, lf);
      std::cout << "font face=" << quote(lf.lfFaceName) << " height=" << lf.lfHeight << " weight=" << lf.lfWeight
                << " italic=" << lf.lfItalic << " underline=" << lf.lfUnderline << " strikeout=" << lf.lfStrikeOut
                << " escapement=" << lf.lfEscapement << "\n";
    }
    return i(font);
  };
});

}  // namespace
}  // namespace vk::scene
