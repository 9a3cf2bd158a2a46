// Scene operations of printing, page data, help and the system services.
#include "platform/win/win.hpp"
#include "toolkit/printing.hpp"
#include "toolkit/system.hpp"
#include "toolkit/windows/help.hpp"
#include "toolkit/windows/printing.hpp"
#include "toolkit/windows/system.hpp"
#include "tools/scene/scene.hpp"

namespace vk::scene {
namespace {

std::optional<std::array<int, 2>> pair_of(const Args& a, const std::string& k) {
  auto v = oints(a, k);
  if (!v || v->size() < 2) return {};
  return std::array<int, 2>{(*v)[0], (*v)[1]};
}
std::optional<std::array<int, 4>> four_of(const Args& a, const std::string& k) {
  auto v = oints(a, k);
  if (!v || v->size() < 4) return {};
  return std::array<int, 4>{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}
void store_int(const Args& a, const std::string& k, int value) {
  if (int* p = oref_int(a, k)) *p = value;
}
template <std::size_t N>
void store_array(const Args& a, const std::string& k, const std::array<int, N>& v) {
  store_ints(a, k, v);
}

const RegisterOps reg([](OpTable& ops) {
  ops["start_print"] = [](const Args& a, int* s) -> Result {
    ts::Ups* u = oups(a, "ups");
    if (!u) return "false";
    int* flags = oref_int(a, "flags");
    int given = oint(a, "flags").value_or(0);
    const bool ok = tessel::start_print(*u, flags ? flags : (a.has("flags") ? &given : nullptr), owin(a, "window"),
                                        otext(a, "job_name"), obool(a, "landscape"), s);
    return ok ? "true" : "false";
  };
  ops["end_print"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) tessel::end_print(*u, s);
    std::cout << "printed " << quote(win::last_print_file()) << "\n";
    return {};
  };
  ops["next_print_page"] = [](const Args& a, int* s) -> Result {
    if (ts::Ups* u = oups(a, "ups")) ts::next_print_page(*u, s);
    return {};
  };
  ops["cancel_print"] = [](const Args&, int*) -> Result {
    tessel::spooling_cancel_state() = 1;
    return {};
  };
  ops["get_page_data"] = [](const Args& a, int* s) -> Result {
    ts::PageData d;
    ts::get_page_data(oups(a, "ups"), ou32(a, "font"), d, s);
    store_int(a, "lines_per_page", d.lines_per_page);
    store_int(a, "max_chars_per_line", d.max_chars_per_line);
    store_int(a, "avg_chars_per_line", d.avg_chars_per_line);
    store_int(a, "copies", d.copies);
    store_int(a, "from_page", d.from_page);
    store_int(a, "to_page", d.to_page);
    store_array(a, "paper_size", d.paper_size);
    store_array(a, "margins", d.margins);
    store_array(a, "min_margins", d.min_margins);
    store_int(a, "landscape", d.landscape ? 1 : 0);
    return {};
  };
  ops["set_page_data"] = [](const Args& a, int* s) -> Result {
    ts::SetPageArgs p;
    p.copies = oint(a, "copies");
    p.from_page = oint(a, "from_page");
    p.to_page = oint(a, "to_page");
    p.millimetres = obool(a, "millimetres");
    p.paper_size = pair_of(a, "paper_size");
    p.margins = four_of(a, "margins");
    p.min_margins = four_of(a, "min_margins");
    p.landscape = obool(a, "landscape");
    ts::set_page_data(oups(a, "ups"), p, s);
    return {};
  };
  ops["start_win_help"] = [](const Args& a, int* s) -> Result {
    const auto key_char = otext(a, "key_char");
    return ts::start_win_help(owin(a, "window"), otext(a, "help_file"), oint(a, "command"), oint(a, "data"),
                              otext(a, "key"), key_char && !key_char->empty() ? std::optional<char>((*key_char)[0]) : std::nullopt, s)
               ? "true" : "false";
  };
  ops["set_win_help"] = [](const Args& a, int* s) -> Result {
    return ts::set_win_help(owin(a, "window"), pair_of(a, "position"), pair_of(a, "size"), otext(a, "window_name"), s)
               ? "true" : "false";
  };
  ops["stop_win_help"] = [](const Args& a, int* s) -> Result {
    ts::stop_win_help(owin(a, "window"), s);
    return {};
  };
  ops["START_HTML_HELP"] = [](const Args& a, int* s) -> Result {
    return ts::START_HTML_HELP(owin(a, "window"), otext(a, "help_file"), oint(a, "command"), oint(a, "data"),
                               otext(a, "key"), s) ? "true" : "false";
  };
  ops["STOP_HTML_HELP"] = [](const Args& a, int* s) -> Result {
    ts::STOP_HTML_HELP(owin(a, "window"), s);
    return {};
  };
  ops["spawn"] = [](const Args& a, int* s) -> Result {
    return ts::spawn(otext(a, "command").value_or(""), obool(a, "wait"), s) ? "true" : "false";
  };
  ops["copy_to_clipboard"] = [](const Args& a, int* s) -> Result {
    tessel::ClipboardCopy c;
    c.text = otext(a, "text");
    c.file = otext(a, "file");
    c.format = oint(a, "format");
    c.first_line = oint(a, "first_line");
    c.first_column = oint(a, "first_column");
    c.last_line = oint(a, "last_line");
    c.line_length = oint(a, "line_length");
    tessel::copy_to_clipboard(c, s);
    return {};
  };
  ops["paste_from_clipboard"] = [](const Args& a, int* s) -> Result {
    tessel::ClipboardPaste p;
    std::string text;
    const std::string* name = a.get("text");
    std::size_t f = 0, n = 0;
    Var* v = name ? ref(*name, f, n) : nullptr;
    if (v && v->kind == Var::Text) {
      text.assign(static_cast<std::size_t>(v->width), ' ');
      p.text = &text;
    }
    p.file = otext(a, "file");
    p.format = oint(a, "format");
    const bool ok = tessel::paste_from_clipboard(p, s);
    if (p.text) v->texts[f] = text;
    return ok ? "true" : "false";
  };
});

}  // namespace
}  // namespace vk::scene
