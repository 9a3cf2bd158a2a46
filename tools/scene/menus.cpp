// tessel-scene operations of menus, menu help, accelerators and pop-up
// menus.  Menu item records are declared as `var m menu_item_t N` and
// passed as m(3) (one record) or m(4:6) (an array or a submenu slice).
#include "tools/scene/scene.hpp"
#include "toolkit/windows/menus.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

// Declared once with their count: submenu slices point into them.
std::map<std::string, std::vector<tessel::MenuItem>>& records() {
  static std::map<std::string, std::vector<tessel::MenuItem>> r;
  return r;
}

// NAME(i) or NAME(i:j), 1-based; the whole array without an index.
std::optional<std::span<tessel::MenuItem>> items(const Args& a, const std::string& k) {
  return record_slice(records(), a.get(k));
}

// Writes one entry per field under a key such as m(3).text, with the index counted from 1 to match
// how the script names records.
void fields(std::map<std::string, std::string>& out) {
  for (const auto& [name, list] : records())
    for (std::size_t i = 0; i < list.size(); ++i) {
      const tessel::MenuItem& m = list[i];
      const std::string n = name + "(" + std::to_string(i + 1) + ").";
      out[n + "text"] = quote(m.text.str());
      out[n + "help"] = quote(m.help.str());
      out[n + "accelerator"] = quote(m.accelerator.str());
      out[n + "id"] = std::to_string(m.id);
      out[n + "flags"] = std::to_string(m.flags);
      out[n + "menu_handle"] = std::to_string(m.menu_handle);
      out[n + "type_tag"] = std::to_string(m.type_tag);
    }
}

tessel::Accel entry(const Args& a) {
  // A missing key gives three zeros and a short list is filled up with zeros: the values 1 and 65
  // give Accel{1, 65, 0}. Values after the third are ignored.
  const std::vector<int> v = oints(a, "entry").value_or(std::vector<int>{0, 0, 0});
  return tessel::Accel{v.size() > 0 ? v[0] : 0, v.size() > 1 ? v[1] : 0, v.size() > 2 ? v[2] : 0};
}

void add(OpTable& ops) {
  record_types()["menu_item_t"] = RecordType{
      [](const std::string& name, std::size_t n) { records()[name] = std::vector<tessel::MenuItem>(n); }, fields};
  // Installs the lookup above in a shared hook, so that code outside this file can resolve menu
  // item references without access to the records.
  menu_items_arg() = items;

  ops["set_menu_item"] = [](const Args& a, int*) -> Result {
    auto item = items(a, "item");
    // A reference that names no record ends the operation with an empty result, and front() below
    // needs at least one element.
    if (!item || item->empty()) return {};
    tessel::MenuItemArgs m;
    m.text = otext(a, "text");
    m.help = otext(a, "help");
    m.accelerator = otext(a, "accelerator");
    // The submenu is a span over the declared records, not a copy, so the records it names must
    // keep their place in memory for as long as the menu uses them.
    m.submenu = items(a, "submenu");
    m.id = oint(a, "id");
    m.flags = oint(a, "flags");
    tessel::set_menu_item(item->front(), m);
    return {};
  };
  ops["create_menu"] = [](const Args& a, int* s) -> Result {
    auto menu = items(a, "menu");
    // A menu that cannot be resolved gives 0, the same value as a null handle.
    return i(menu ? tessel::create_menu(*menu, obool(a, "popup"), s) : 0);
  };
  ops["destroy_menu"] = [](const Args& a, int* s) -> Result {
    if (auto menu = items(a, "menu")) tessel::destroy_menu(*menu, s);
    return {};
  };
  ops["pop_up_menu"] = [](const Args& a, int* s) -> Result {
    auto menu = items(a, "menu");
    if (!menu) return i(0);
    tessel::PopUpMenuArgs p;
    p.window = owin(a, "window");
    p.x = oreal(a, "x");
    p.y = oreal(a, "y");
    p.pixel_x = oint(a, "pixel_x");
    p.pixel_y = oint(a, "pixel_y");
    p.flags = oint(a, "flags");
    // The excluded rectangle is used only when exactly four numbers are given; with any other
    // count it stays unset.
    if (auto e = oints(a, "exclude"); e && e->size() == 4) p.exclude = std::array<int, 4>{(*e)[0], (*e)[1], (*e)[2], (*e)[3]};
    return i(tessel::pop_up_menu(*menu, p, s));
  };
  ops["update_menu_item"] = [](const Args& a, int* s) -> Result {
    if (auto item = items(a, "item"); item && !item->empty()) tessel::update_menu_item(item->front(), oint(a, "state").value_or(0), s);
    return {};
  };
  ops["change_menu_item_enable"] = [](const Args& a, int*) -> Result {
    if (auto item = items(a, "item"); item && !item->empty()) tessel::change_menu_item_enable(item->front(), oint(a, "state").value_or(0));
    return {};
  };
  ops["finish_accelerator"] = [](const Args& a, int* s) -> Result {
    tessel::Accel e;
    const bool ok = tessel::finish_accelerator(otext(a, "text").value_or(""), e, oint(a, "id").value_or(0),
                                               otext(a, "caption").value_or(""), oint(a, "position_code").value_or(0), s);
    // The entry is stored whether or not the text was accepted, as flags, key and command. This is
    // the three-number form that entry() reads for the find and delete operations.
    store_ints(a, "entry", std::array<int, 3>{e.flags, e.key, e.command});
    return ok ? "true" : "false";
  };
  ops["find_accelerator"] = [](const Args& a, int*) -> Result { return i(tessel::find_accelerator(entry(a))); };
  ops["delete_accelerator"] = [](const Args& a, int*) -> Result {
    tessel::delete_accelerator(entry(a));
    // The result is the number of entries left in the module, so a script can see whether the
    // deletion took effect.
    return i(tessel::module().accelerator_count);
  };
  // The lower layer's menu help and accelerator table.
  ops["set_menu_desc"] = [](const Args& a, int* s) -> Result {
    // The text is held in a local because the call takes only a view of it; a view of a temporary
    // would dangle. A missing key stays nullopt, which differs from an empty help text.
    const std::optional<std::string> help = otext(a, "help");
    ts::set_menu_desc(help ? std::optional<std::string_view>(*help) : std::nullopt, oint(a, "id"), ou32(a, "menu").value_or(0), s);
    return i(ts::MenuDescCount());
  };
  ops["c_delete_menu_desc"] = [](const Args& a, int*) -> Result {
    ts::c_delete_menu_desc(oint(a, "id").value_or(0), ou32(a, "menu").value_or(0));
    return i(ts::MenuDescCount());
  };
  ops["C_EMPTY_MENU_DESC"] = [](const Args&, int*) -> Result {
    ts::C_EMPTY_MENU_DESC();
    return i(ts::MenuDescCount());
  };
  ops["OnMenuSelect"] = [](const Args& a, int*) -> Result {
    return i(ts::OnMenuSelect(owin(a, "window"), ou32(a, "menu").value_or(0), ou32(a, "wparam").value_or(0)));
  };
  ops["MenuHelpText"] = [](const Args&, int*) -> Result {
    const std::string* t = ts::MenuHelpText();
    // The word none without quotes marks a null pointer, while a help text that exists but is
    // empty prints as quotes.
    return t ? quote(*t) : std::string("none");
  };
  ops["c_set_accelerators"] = [](const Args& a, int* s) -> Result {
    const std::vector<int> v = oints(a, "table").value_or(std::vector<int>{});
    std::vector<win::ACCEL> table;
    // The numbers are read in threes, and a trailing incomplete group is dropped: seven numbers
    // give entries from positions 0 and 3, and at 6 the test 8 < 7 stops the loop. The casts keep
    // the low 8 and 16 bits, so a first number of 300 becomes 44.
    for (std::size_t k = 0; k + 2 < v.size(); k += 3)
      table.push_back(win::ACCEL{static_cast<std::uint8_t>(v[k]), static_cast<std::uint16_t>(v[k + 1]),
                                 static_cast<std::uint16_t>(v[k + 2])});
    ts::c_set_accelerators(table, oint(a, "count").value_or(static_cast<int>(table.size())), s);
    // With a null destination, CopyAcceleratorTable copies nothing and returns the number of
    // entries, so the result is the size of the installed table, or 0 when there is none.
    return i(ts::accelerator_handle() ? win::CopyAcceleratorTableA(ts::accelerator_handle(), nullptr, 0) : 0);
  };
}

const RegisterOps reg(add);

}  // namespace
