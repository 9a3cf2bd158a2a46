#include "toolkit/menus.hpp"

#include <cctype>
#include <vector>

#include "base/text.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::tessel {

using namespace vk::win;

namespace {

void ensure_table() {
  Module& m = module();
  if (!m.accelerator_table.empty()) return;
  m.accelerator_table.reserve(10);
  m.accelerator_table.push_back(Accel{0x0D, 'R', 0x4003});
  m.accelerator_count = 1;
}

void add_accelerator(const Accel& e) {
  ensure_table();
  std::vector<Accel>& t = module().accelerator_table;
  if (t.size() == t.capacity()) t.reserve(t.capacity() + 10);  // grows ten entries at a time
  t.push_back(e);
  module().accelerator_count = static_cast<int>(t.size());
}

// The parse without reporting; the error text when the text is invalid.
std::optional<std::string> parse(std::string_view text, Accel& entry, int id) {
  std::string t(rtrim(text));
  std::size_t b = 0;
  while (b < t.size() && t[b] == ' ') ++b;
  t.erase(0, b);
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  entry = Accel{0x01, 0, id};
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t plus = t.find('+', from);
    parts.push_back(t.substr(from, plus == std::string::npos ? std::string::npos : plus - from));
    if (plus == std::string::npos) break;
    from = plus + 1;
  }
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    if (parts[k] == "CNTRL" || parts[k] == "CTRL") entry.flags |= 0x08;
    else if (parts[k] == "ALT") entry.flags |= 0x10;
    else if (parts[k] == "SHIFT") entry.flags |= 0x04;
    else return std::string("Invalid accelerator for:");
  }
  const std::string& key = parts.back();
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (key.size() == 1 && (digit(key[0]) || (key[0] >= 'A' && key[0] <= 'Z'))) {
    entry.key = key[0];
    return std::nullopt;
  }
  // Function keys F1 to F24: beyond them there is no key to give.
  if ((key.size() == 2 || key.size() == 3) && key[0] == 'F' && digit(key[1]) && (key.size() == 2 || digit(key[2]))) {
    const int n = std::stoi(key.substr(1));
    if (n >= 1 && n <= 24) {
      entry.key = 0x6F + n;
      return std::nullopt;
    }
  }
  return std::string("Invalid accelerator key for:");
}

void report_uninitialized(int k, std::string_view parent, int* stat) {
  std::string message = "Menu item (" + std::to_string(k) + ") in " + std::string(rtrim(parent)) + " has not been initialized";
  if (message.size() > 160) message.resize(160);
  tessel_error2(stat, message);
}

bool built_item(const MenuItem& r) { return r.type_tag == ts::kRecordTypeTag; }

HMENU build(std::span<MenuItem> items, std::string_view parent, int parent_code, bool popup, int* stat) {
  const HMENU menu = popup ? ts::low_create_popup_menu() : ts::low_create_menu();
  if (!menu) return {};
  for (std::size_t i = 0; i < items.size(); ++i) {
    MenuItem& r = items[i];
    const int k = static_cast<int>(i) + 1;
    const int code = parent_code * 64 + k;
    if (!built_item(r)) {
      report_uninitialized(k, parent, stat);
      continue;
    }
    r.menu_handle = menu.id;
    std::string help(rtrim(r.help.view()));
    if (help.size() > 127) help.resize(127);
    const std::string caption(rtrim(r.text.view()));
    if (r.submenu) {
      const HMENU sub = build(*r.submenu, caption, code, true, stat);
      r.id = static_cast<std::int32_t>(sub.id);
      ts::set_menu_desc(help, k, menu.id, stat);
    } else {
      ts::set_menu_desc(help, r.id, 0, stat);
    }
    std::string shown = caption;
    if (!r.accelerator.is_blank()) {
      Accel e;
      if (finish_accelerator(r.accelerator.view(), e, r.id, caption, code, stat) && find_accelerator(e) == 0)
        add_accelerator(e);
      shown += '\t';
      shown += rtrim(r.accelerator.view());
      if (shown.size() > 256) shown.resize(256);
    }
    if (!ts::low_append_menu(menu, static_cast<unsigned>(r.flags), static_cast<std::uint32_t>(r.id), shown)) break;
  }
  return menu;
}

void take_apart(std::span<MenuItem> items, std::string_view parent, int parent_code, int* stat) {
  if (!items.empty() && items[0].menu_handle != 0) ts::low_destroy_menu(HMENU{items[0].menu_handle});
  for (std::size_t i = 0; i < items.size(); ++i) {
    MenuItem& r = items[i];
    const int k = static_cast<int>(i) + 1;
    const int code = parent_code * 64 + k;
    if (!built_item(r)) {
      report_uninitialized(k, parent, stat);
      continue;
    }
    if (r.submenu) {
      take_apart(*r.submenu, rtrim(r.text.view()), code, stat);
      ts::c_delete_menu_desc(k, r.menu_handle);
    } else {
      ts::c_delete_menu_desc(r.id, 0);
    }
    r.menu_handle = 0;
    Accel e;
    // Parsed again silently (a bad text was reported when it was built);
    // the table's own Ctrl+Shift+R entry stays whatever an item says.
    if (!r.accelerator.is_blank() && !parse(r.accelerator.view(), e, r.id)) {
      const int at = find_accelerator(e);
      if (at > 1) delete_accelerator(e);
    }
  }
}

struct Saved {
  MenuItem* item;
  std::uint32_t handle;
  std::int32_t id;
};
void save_records(std::span<MenuItem> items, std::vector<Saved>& out, int depth = 0) {
  if (depth > 32) return;
  for (MenuItem& r : items) {
    out.push_back(Saved{&r, r.menu_handle, r.id});
    if (r.submenu) save_records(*r.submenu, out, depth + 1);
  }
}

}  // namespace

void set_menu_item(MenuItem& item, const MenuItemArgs& a) {
  initialize_tessel();
  if (item.type_tag != ts::kRecordTypeTag) {
    item.type_tag = ts::kRecordTypeTag;
    item.menu_handle = 0;
  }
  item.text = a.text.value_or("");
  item.help = a.help.value_or("");
  item.accelerator = module().is_win32s ? std::string() : a.accelerator.value_or("");
  if (a.submenu) {
    item.submenu = *a.submenu;
    item.flags = a.flags ? (*a.flags | 0x10) : 0x10;
  } else {
    item.submenu.reset();
    item.flags = a.flags.value_or(0);
  }
  item.id = a.id.value_or(0);
}

std::uint32_t create_menu(std::span<MenuItem> menu, std::optional<bool> popup, int* stat) {
  ts::InitStat(stat);
  const bool is_popup = popup.value_or(false);
  if (!is_popup && !menu.empty() && menu[0].menu_handle != 0) destroy_menu(menu, stat);
  return build(menu, "Menu Bar", 0, is_popup, stat).id;
}

void destroy_menu(std::span<MenuItem> menu, int* stat) {
  ts::InitStat(stat);
  take_apart(menu, "Menu Bar", 0, stat);
  hand_accelerators(stat);
}

int pop_up_menu(std::span<MenuItem> menu, const PopUpMenuArgs& a, int* stat) {
  ts::InitStat(stat);
  // An array still part of a live menu (a submenu of the bar shown as a
  // pop-up) is given back as it was, with no help entry added.  Otherwise
  // the help entries stay until the array is taken apart, and an array
  // shown again before that is taken apart first: none is recorded twice.
  const bool shared = !menu.empty() && menu[0].menu_handle != 0 && win::IsMenu(HMENU{menu[0].menu_handle});
  if (!shared && !menu.empty() && menu[0].menu_handle != 0) take_apart(menu, "Popup Menu", 0, stat);
  std::vector<Saved> saved;
  const int helps_before = ts::MenuDescCount();
  if (shared) save_records(menu, saved);
  const HMENU h = build(menu, "Popup Menu", 0, true, stat);
  struct GiveBack {
    std::vector<Saved>& saved;
    int helps_before;
    bool shared;
    ~GiveBack() {
      if (!shared) return;
      for (const Saved& r : saved) {
        r.item->menu_handle = r.handle;
        r.item->id = r.id;
      }
      std::vector<std::pair<int, std::uint32_t>> added;
      for (int i = helps_before; i < ts::MenuDescCount(); ++i) added.emplace_back(ts::menu_desc(i)->id, ts::menu_desc(i)->menu);
      for (const auto& [id, m] : added) ts::c_delete_menu_desc(id, m);
    }
  } give_back{saved, helps_before, shared};
  if (!h) return 0;
  ts::PopUpArgs p;
  p.window = a.window;
  p.x = a.x;
  p.y = a.y;
  p.pixel_x = a.pixel_x;
  p.pixel_y = a.pixel_y;
  if (a.flags) p.flags = static_cast<unsigned>(*a.flags);
  p.exclude = a.exclude;
  const int picked = ts::c_pop_up_menu(h, p, stat);
  ts::low_destroy_menu(h);
  return picked;
}

void update_menu_item(MenuItem& item, int state, int* stat) {
  ts::InitStat(stat);
  if (item.type_tag != ts::kRecordTypeTag) {
    tessel_error2(stat, "Call set_menu_item before update_menu_item");
    return;
  }
  item.flags = (item.flags & ~0xB) | (state & 0xB);
  if (ts::low_enable_menu_item(HMENU{item.menu_handle}, static_cast<unsigned>(item.id),
                               static_cast<unsigned>(item.flags)) == MENU_NO_ITEM)
    tessel_error(stat, "Cannot find menu item " + std::string(rtrim(item.text.view())));
  ts::low_draw_menu_bar(ts::get_main_hwnd());
}

void change_menu_item_enable(MenuItem& item, int state) { update_menu_item(item, state, nullptr); }

bool finish_accelerator(std::string_view text, Accel& entry, int id, std::string_view caption, int position_code,
                        int* stat) {
  const std::optional<std::string> error = parse(text, entry, id);
  if (!error) return true;
  std::string message = *error + std::string(rtrim(caption)) + ":'" + std::string(rtrim(text)) + "'";
  if (message.size() > 128) message.resize(128);
  menu_msg(message, position_code);
  tessel_error2(stat, message);
  return false;
}

int find_accelerator(const Accel& entry) {
  const std::vector<Accel>& t = module().accelerator_table;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (accel_eq(t[i], entry)) return static_cast<int>(i) + 1;
  return 0;
}

void delete_accelerator(const Accel& entry) {
  const int at = find_accelerator(entry);
  if (at == 0) return;
  std::vector<Accel>& t = module().accelerator_table;
  t.erase(t.begin() + (at - 1));
  module().accelerator_count = static_cast<int>(t.size());
}

void menu_msg(std::string& message, int position_code) {
  message = rtrim(message);
  std::string numbers;
  for (int n = 0; n < 6 && position_code > 0; ++n, position_code /= 64)
    numbers += (numbers.empty() ? "" : ", ") + std::to_string(position_code % 64);
  if (!numbers.empty()) message += " (" + numbers + ")";
}

void hand_accelerators(int* stat) {
  ensure_table();
  std::vector<ACCEL> table;
  for (const Accel& a : module().accelerator_table)
    table.push_back(ACCEL{static_cast<std::uint8_t>(a.flags), static_cast<std::uint16_t>(a.key),
                          static_cast<std::uint16_t>(a.command)});
  ts::c_set_accelerators(table, module().accelerator_count, stat);
}

HMENU main_menu_bar(const std::optional<std::span<MenuItem>>& menu, int* stat) {
  HMENU bar;
  if (menu) {
    // The menu's own status, so that an earlier error of the window stays.
    int own = 0;
    bar = HMENU{create_menu(*menu, false, stat ? &own : nullptr)};
    if (stat && own != 0) *stat = own;
    module().main_menu = *menu;
  }
  hand_accelerators(stat);
  return bar;
}

HMENU window_menu_bar(const std::optional<std::span<MenuItem>>& menu, int* stat) {
  if (!menu) return {};
  int own = 0;
  const HMENU bar{create_menu(*menu, false, stat ? &own : nullptr)};
  if (stat && own != 0) *stat = own;
  hand_accelerators(stat);
  return bar;
}

void redefine_window(HWND window, const ts::RedefineArgs& a, std::span<MenuItem> menu, int* stat) {
  ts::InitStat(stat);
  ts::RedefineArgs with_menu = a;
  with_menu.menu = create_menu(menu, false, stat);
  hand_accelerators(stat);
  ts::c_redefine_window(window, with_menu, stat);
}

}  // namespace vk::tessel
