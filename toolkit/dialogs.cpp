// Dialog items, their layout and ids, running a dialog, and changing and
// reading the items of an open dialog.
#include "toolkit/dialogs.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>

#include "base/text.hpp"
#include "base/fortran.hpp"
#include "toolkit/dialog_editor.hpp"
#include "toolkit/spreadsheet.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/errors.hpp"

namespace vk::tessel {

using namespace vk::win;
using namespace vk::win::dlgv;

namespace {

constexpr std::uint32_t kBase = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kFlagColumn = 0x8000, kFlagNoGroup = 0x40000000;

const char* standard_caption(int kind) {
  static const char* const captions[] = {"OK", "Cancel", "ABORT", "RETRY", "IGNORE", "YES", "NO"};
  return kind >= 1 && kind <= 7 ? captions[kind - 1] : "";
}

// The kind's own base bits, extra style and default size (width, height).
struct KindSetup {
  bool known = false;
  std::uint32_t base = 0, extra = 0;
  int width = 0, height = 0;
  bool button_size = false;
};

KindSetup kind_setup(int kind, int data_type, int entries) {
  const Module& m = module();
  KindSetup k;
  k.known = true;
  const int n = std::min(3, entries);
  switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 9:
      k.base = BS_PUSHBUTTON; k.extra = WS_TABSTOP; k.button_size = true; break;
    case 8: k.base = BS_GROUPBOX | WS_GROUP; k.width = 64; k.height = 0; break;
    case 10: k.base = BS_DEFPUSHBUTTON; k.extra = WS_TABSTOP; k.button_size = true; break;
    case 11: k.base = BS_AUTORADIOBUTTON; k.width = 56; k.height = 8; break;
    case 12: k.base = BS_AUTOCHECKBOX; k.extra = WS_TABSTOP; k.button_size = true; break;
    case 15:
      k.extra = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
      if (data_type & kDataCharacter) k.extra |= ES_MULTILINE;
      else if ((data_type & 0xFFFF) != 0) k.extra |= ES_MULTILINE | ES_RIGHT;
      k.width = m.control_width; k.height = m.default_item_height;
      break;
    case 16: k.base = LBS_NOTIFY; k.extra = WS_TABSTOP | WS_BORDER | WS_VSCROLL; k.width = m.control_width; k.height = 8 * n; break;
    case 17:
      k.extra = WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL; k.width = m.control_width;
      k.height = m.default_item_height + 10 * n;
      break;
    case 20: k.width = m.control_width; k.height = m.static_height; break;
    case 21: k.extra = SS_BLACKFRAME; k.width = m.control_width; k.height = 12; break;
    case 22: k.extra = SS_BLACKRECT; k.width = m.control_width; k.height = 12; break;
    case 23: k.extra = WS_TABSTOP | UDS_ARROWKEYS; k.width = m.updown_size[1]; k.height = m.updown_size[0]; break;
    case 24: k.extra = WS_TABSTOP | 1 | WS_BORDER; k.width = m.trackbar_size[1]; k.height = m.trackbar_size[0]; break;
    case 25: k.extra = WS_BORDER; k.width = m.progress_size[1]; k.height = m.progress_size[0]; break;
    case 26: k.extra = WS_TABSTOP; k.width = m.scrollbar_size[1]; k.height = m.scrollbar_size[0]; break;
    case 27:
      k.base = WS_CLIPSIBLINGS | 0x400; k.extra = WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
      k.width = m.spreadsheet_size[1]; k.height = m.spreadsheet_size[0];
      break;
    default: k.known = false; break;
  }
  if (k.button_size) { k.width = m.button_width; k.height = m.default_item_height; }
  k.base |= kBase;
  return k;
}

int list_length_of(const std::vector<std::string>& list, int given) {
  if (given > 0) return given;
  std::size_t n = 0;
  for (const std::string& s : list) n = std::max(n, s.size());
  return static_cast<int>(n);
}

void install_data_type(dialog_t& item, int data_type, const std::optional<std::string>& format) {
  item.data_type = data_type;
  const char* def = nullptr;
  switch (data_type & 0xFFFF) {
    case kDataInteger: item.callback = dlg_scan_integer; def = "(i10.1)"; break;
    case kDataHex: item.callback = dlg_scan_hex; def = "(z8.1)"; break;
    case kDataReal: item.callback = dlg_scan_real; def = "(g13.5)"; break;
    case kDataDouble: item.callback = dlg_scan_double; def = "(g20.9)"; break;
    case kDataCharacter: item.callback = dlg_scan_character; def = "(a)"; break;
    case kDataCallback: item.callback = nullptr; def = ""; break;
    default: break;
  }
  if (format) item.format = *format;
  else if (def != nullptr) item.format = def;
}

}  // namespace

// ---- set_dialog_item ------------------------------------------------------------------------

void set_dialog_item(dialog_t& item, const DialogItemArgs& a, int* stat) {
  bool reset = !a.keep.value_or(false);
  initialize_tessel();
  init_stat(stat);
  if (item.type_tag != ts::kRecordTypeTag) {
    // Fresh memory: whatever the fields hold is not ours to free.
    item.list_items = {};
    item.selection_flags = {};
    reset = true;
  } else if (reset) {
    item.list_items.clear();
    item.selection_flags.clear();
  }
  item.type_tag = ts::kRecordTypeTag;

  auto take = [reset](auto& field, const auto& arg, auto def) {
    if (arg) field = *arg;
    else if (reset) field = def;
  };
  take(item.id, a.id, 0);
  item.event_code = 1024;
  item.procedure_lock = 0;
  take(item.kind, a.kind, 9);
  if (a.text) item.text = *a.text;
  else if (reset) item.text.blank();
  if (a.value_text) item.value_text = *a.value_text;
  else if (reset) item.value_text.blank();
  take(item.state, a.state, 0);
  take(item.background_brush, a.background_brush, 0u);
  take(item.text_colour, a.text_colour, 0u);
  take(item.x, a.x, -4);
  take(item.y, a.y, -4);
  if (reset) { item.list_count = 0; item.list_entry_stride = 0; }
  take(item.font, a.font, 0u);
  take(item.int_min, a.int_min, -2147483647);
  take(item.int_max, a.int_max, 2147483647);
  take(item.int_increment, a.int_increment, 1);
  take(item.real_value, a.real_value, 0.0f);
  take(item.real_min, a.real_min, -FLT_MAX);
  take(item.real_max, a.real_max, FLT_MAX);
  take(item.real_increment, a.real_increment, 1.0f);
  take(item.double_value, a.double_value, 0.0);
  take(item.double_min, a.double_min, -DBL_MAX);
  take(item.double_max, a.double_max, DBL_MAX);
  take(item.double_increment, a.double_increment, 1.0);
  if (a.format) item.format = *a.format;
  else if (reset) item.format.blank();
  if (a.bound_text != nullptr) {
    item.bound_data = a.bound_text;
    item.bound_stride = 0;
    item.bound_count = 1;
    item.bound_length = a.bound_length;
  } else if (reset) {
    item.bound_data = nullptr;
    item.bound_count = 0;
    item.bound_length = 0;
  }

  // The kind's set-up.
  const int kind = item.kind & 0xFFFF;
  const int entries = a.list ? static_cast<int>(a.list->size()) : 3;
  const int data_type = a.data_type && *a.data_type != 0 ? *a.data_type : (reset ? 0 : item.data_type);
  const KindSetup k = kind_setup(kind, data_type, entries);
  if (k.known) {
    if (a.style) {
      item.style = *a.style | k.base;
      if (a.flags) item.flags = *a.flags;
      else if (reset) item.flags = 0;
    } else if (a.flags) {
      item.style = (*a.flags & 0xFFFF) | k.base | k.extra;
      item.flags = *a.flags & 0xFFFF0000u;
    } else if (reset) {
      item.style = k.base | k.extra;
      item.flags = 0;
    }
    if (reset) {
      item.control_class = ts::GetControlClass(kind);
      if (kind >= 1 && kind <= 7) {
        item.id = kind;
        if (item.text.is_blank()) item.text = standard_caption(kind);
      }
    }
    if (a.width) item.width = *a.width;
    else if (reset) item.width = k.width;
    if (a.height) item.height = *a.height;
    else if (reset) item.height = k.height;
    switch (kind) {
      case 15:
        if (item.flags & 0x80000) item.style &= ~static_cast<std::uint32_t>(ES_CENTER | ES_RIGHT);
        else if (item.flags & 0x10000) item.style = (item.style & ~ES_CENTER) | ES_RIGHT;
        else if (item.flags & 0x20000) item.style = (item.style & ~ES_RIGHT) | ES_CENTER;
        if (item.flags & 0x10000000) item.style |= ES_MULTILINE | ES_WANTRETURN;
        break;
      case 20:
        if (a.flags) {
          if (*a.flags & 0x80000) item.style |= SS_LEFT;
          else if (*a.flags & 0x10000) item.style |= SS_RIGHT;
          else if (*a.flags & 0x20000) item.style |= SS_CENTER;
        }
        break;
      case 21: case 22:
        if (a.flags) {
          const std::uint32_t black = kind == 21 ? SS_BLACKFRAME : SS_BLACKRECT;
          std::uint32_t shade = black;
          if (*a.flags & 0x10000) shade = black;
          else if (*a.flags & 0x40000) shade = black + 1;
          else if (*a.flags & 0x20000) shade = black + 2;
          item.style = (item.style & ~0x1Fu) | shade;
        }
        break;
      case 23:
        if (item.flags & 0x800000) item.style |= UDS_HORZ;
        break;
      case 16: case 17:
        if (a.list) {
          const int n = static_cast<int>(a.list->size());
          const int len = list_length_of(*a.list, a.list_length);
          ts::c_list_box(*a.list, len, item, stat);
          item.list_entry_stride = len + 1;
          item.list_count = n;
        }
        break;
      case 27:
        item.state = 0;
        item.bound_count = 0;
        if (reset && !a.int_max) item.int_max = module().spreadsheet_heading_height;
        if (reset && !a.int_increment)
          item.int_increment = item.text.trimmed() == "()" ? module().spreadsheet_increment[1] : module().spreadsheet_increment[0];
        break;
      default:
        break;
    }
  }
  // The group rule.
  if (!(item.flags & kFlagNoGroup) && kind != 11) item.style |= WS_GROUP;
  if (a.flags) {
    const std::uint32_t f = *a.flags;
    if (f & 0x1000000) item.style |= WS_DISABLED;
    if (f & 0x4000000) item.style &= ~WS_VISIBLE;
    if (item.control_class == 0x80) {
      const bool w95 = module().is_windows_95_family;
      if (f & 0x80000) { if (w95) item.style |= BS_LEFT; }
      else if (f & 0x10000) { if (w95) item.style |= BS_RIGHT; }
      else if (f & 0x20000) { if (w95) item.style |= BS_CENTER; }
      else if (f & 0x100000) item.style |= BS_LEFTTEXT;
      else if (f & 0x40000) { if (w95) item.style |= BS_MULTILINE; }
      else if (f & 0x400000) item.style |= BS_DEFPUSHBUTTON;
    }
  }
  // The data type.
  if (a.data_type && *a.data_type != 0) {
    install_data_type(item, *a.data_type, a.format);
    if (a.callback) {
      if (*a.data_type & kDataCallback) item.callback = a.callback;
      else item.user_callback = a.callback;
    } else if (reset) {
      item.user_callback = nullptr;
    }
  } else {
    if (reset) { item.data_type = 0; item.user_callback = nullptr; }
    if (a.callback) item.callback = a.callback;
    else if (reset) item.callback = nullptr;
  }
  // The image.
  if (a.icon) { item.image = *a.icon; item.style |= BS_ICON; }
  else if (a.bitmap) { item.image = *a.bitmap; item.style |= BS_BITMAP; }
  else if (reset) item.image = 0;
}

// ---- the layout --------------------------------------------------------------------------------

namespace {

struct Layout {
  int row_y = 0, col_x = 0, right = 0, bottom = 0;
  int group = -1;  // the open automatic group's index
  int next_x = 0, next_y = 0, first_member = -1;
};

void place(std::span<dialog_t> items, int i, int h, Layout& L) {
  const Module& m = module();
  dialog_t& it = items[static_cast<std::size_t>(i)];
  const int kind = it.kind & 0xFFFF;
  const bool member = L.group >= 0 && (kind == 11 || (it.flags & kFlagNoGroup));
  int code = it.x;
  // -2 and -1 with no item two places or one place before act as -4.
  if ((code == -2 && i < 2) || (code == -1 && i < 1)) code = -4;
  switch (code) {
    case -4:
      if (member) { it.x = L.next_x; it.y = L.next_y; }
      else it.x = L.col_x;
      break;
    case -3:
      if (member) {
        const dialog_t& g = items[static_cast<std::size_t>(L.group)];
        it.y = g.y + 12;
        it.x = g.x + g.width + m.item_gap - 4;
      } else {
        it.y = m.dialog_margin;
        it.x = L.right + m.dialog_margin;
      }
      break;
    case -2: {
      const dialog_t& p = items[static_cast<std::size_t>(i - 2)];
      it.x = p.x;
      it.y = p.y + p.height + m.item_gap;
      break;
    }
    case -1: {
      const dialog_t& p = items[static_cast<std::size_t>(i - 1)];
      it.y = p.y;
      it.x = p.x + p.width + m.item_gap;
      break;
    }
    default:
      break;
  }
  if (kind == 8 && it.height == 0) {
    L.group = -1;
    it.height = 10;
    L.col_x = it.x;
    L.row_y = it.y + 16;
    L.right = std::max(L.right, it.x + it.width + m.dialog_margin);
    L.bottom = std::max(L.bottom, it.y + 16 + m.item_gap);
    L.group = i;
    L.next_x = it.x + 4;
    L.next_y = it.y + 12;
    L.first_member = -1;
    return;
  }
  if (member) {
    dialog_t& g = items[static_cast<std::size_t>(L.group)];
    const int cls = it.control_class != 0 ? it.control_class : ts::GetControlClass(kind);
    if (L.first_member < 0 && cls != 0x82) {
      it.style |= WS_TABSTOP;
      L.first_member = i;
    } else if (kind == 11 && it.state == 1 && L.first_member >= 0) {
      dialog_t& first = items[static_cast<std::size_t>(L.first_member)];
      if ((first.kind & 0xFFFF) == 11) first.style &= ~WS_TABSTOP;
      it.style |= WS_TABSTOP;
    }
    L.next_y = it.y + h + m.item_gap;
    L.next_x = it.x;
    g.height = std::max(g.height, it.y - g.y + h + 4);
    g.width = std::max(g.width, it.x + it.width - g.x + 4);
    L.row_y = std::max(L.row_y, L.next_y + 5);
    L.right = std::max(L.right, g.x + g.width + m.dialog_margin);
    L.bottom = std::max(L.bottom, g.y + g.height + 3);
    return;
  }
  L.group = -1;
  L.row_y = it.y + h + m.item_gap;
  L.bottom = std::max(L.bottom, it.y + h + m.dialog_margin);
  L.col_x = it.x;
  L.right = std::max(L.right, it.x + it.width + m.dialog_margin);
}

}  // namespace

DialogLayout layout_dialog(std::span<dialog_t> items, int* stat) {
  const Module& m = module();
  Layout L;
  L.row_y = m.dialog_margin;
  L.col_x = m.dialog_margin;
  int spreadsheet = -1;
  DialogLayout out;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    dialog_t& it = items[static_cast<std::size_t>(i)];
    it.position = i + 1;
    it.event_code = 1024;
    if (it.type_tag != ts::kRecordTypeTag)
      tessel_error(stat, "Dialog_t item" + fio::i(i + 1, 4) + " passed to DIALOG_BOX was never initialized by SET_DIALOG_ITEM");
    if (it.y == -4) it.y = L.row_y;
    const int kind = it.kind & 0xFFFF;
    int h = it.height;
    if (kind == 17) h = m.default_item_height;
    if (kind == 27) {
      prepare_spreadsheet(it, stat);
      it.state = 0;
      it.bound_count = 0;
      spreadsheet = i;
    }
    if (it.flags & kFlagColumn) {
      if (spreadsheet < 0) {
        tessel_error1(stat, "Spreadsheet components must directly follow the DLG_SPREADSHEET item", i + 1);
      } else {
        dialog_t& s = items[static_cast<std::size_t>(spreadsheet)];
        s.state += 1;
        s.bound_count = std::max(s.bound_count, it.bound_count);
        if (s.int_min <= 0) s.int_min = it.height;
        if (it.font == 0) it.font = s.font;
        it.spreadsheet_index = s.position;
      }
      it.x = 0;
      it.y = 0;
      // A column is drawn by its grid: placing it at 0, 0 would move the
      // running row and column there, and the next item would land on
      // top of the grid.
      continue;
    } else {
      out.template_size += ts::dialog_item_size(it);
      ++out.controls;
      if (kind != 27) spreadsheet = -1;
    }
    place(items, i, h, L);
  }
  out.width = L.right;
  out.height = L.bottom;
  return out;
}

// ---- running -------------------------------------------------------------------------------------

std::intptr_t dialog_box(std::span<dialog_t> items, const DialogBoxArgs& a, int* stat) {
  init_stat(stat);
  if (std::intptr_t edited = 0; dialog_editor_path(items, a, stat, edited)) return edited;
  initialize_tessel();
  DialogLayout lay = layout_dialog(items, stat);
  if (a.width) lay.width = *a.width;
  if (a.height) lay.height = *a.height;
  const HWND parent = a.parent ? a.parent : ts::get_main_hwnd();
  ts::SetDialogArgs sa;
  sa.title = a.title.value_or("");
  sa.x = a.x;
  sa.y = a.y;
  sa.x_du = a.x_du;
  sa.y_du = a.y_du;
  sa.width = lay.width;
  sa.height = lay.height;
  sa.item_count = lay.controls;
  sa.modeless = a.modeless.value_or(0) != 0;
  sa.parent = parent;
  if (a.style) sa.style = static_cast<std::uint32_t>(*a.style);
  sa.font = a.font.value_or(0);
  ts::DialogTemplate t;
  if (!ts::c_set_dialog(sa, lay.template_size, t, stat)) return 0;
  // Automatic ids: 1024 + position, explicit ids still counting.
  int counter = 1025;
  for (dialog_t& it : items) {
    if (it.id == 0) it.id = counter;
    ++counter;
    if (!(it.flags & kFlagColumn)) ts::c_dialog_item(it, t);
  }
  if (t.excess != 0) tessel_error1(stat, "Internal Tessel Error: dialog structure overrun", static_cast<int>(t.excess));
  ts::RunDialogArgs ra;
  ra.parent = parent;
  ra.modeless = sa.modeless;
  ra.background_brush = a.background_brush.value_or(0);
  ra.text_colour = a.text_colour.value_or(0);
  ra.font = sa.font;
  ra.window_procedure = a.window_procedure;
  const std::intptr_t result = ts::c_dialog_box(t, items, ra, stat);
  first_window();
  return result;
}

HWND dialog_one_item(dialog_t& item, HWND parent, std::optional<float> x, std::optional<float> y,
                     std::optional<int> x_du, std::optional<int> y_du, std::optional<std::uint32_t> background_brush,
                     std::optional<std::uint32_t> text_colour, int* stat) {
  init_stat(stat);
  item.position = 1;
  item.event_code = 1024;
  item.x = 0;
  item.y = 0;
  if (item.id == 0) item.id = 1024;
  if ((item.kind & 0xFFFF) == 16) item.style |= LBS_NOINTEGRALHEIGHT;
  if ((item.kind & 0xFFFF) == 17) item.style |= CBS_NOINTEGRALHEIGHT;
  const HWND p = parent ? parent : ts::get_main_hwnd();
  ts::SetDialogArgs sa;
  sa.x = x;
  sa.y = y;
  sa.x_du = x_du;
  sa.y_du = y_du;
  sa.width = item.width;
  sa.height = item.height;
  sa.item_count = 1;
  sa.modeless = true;
  sa.parent = p;
  sa.style = WS_CHILD | WS_VISIBLE;
  ts::DialogTemplate t;
  if (!ts::c_set_dialog(sa, ts::dialog_item_size(item), t, stat)) return {};
  ts::c_dialog_item(item, t);
  ts::RunDialogArgs ra;
  ra.parent = p;
  ra.modeless = true;
  ra.background_brush = background_brush.value_or(0);
  ra.text_colour = text_colour.value_or(0);
  return HWND{static_cast<std::uint32_t>(ts::c_dialog_box(t, std::span<dialog_t>(&item, 1), ra, stat))};
}

bool modify_restore_box(HWND parent, std::string_view title, std::string_view message) {
  static std::array<dialog_t, 4> items;  // the module's own array, not re-entrant
  const std::string msg(rtrim(message)), ttl(rtrim(title));
  set_dialog_item(items[0], {.kind = DLG_STATIC, .text = "SPARE", .width = 0, .height = 0});
  set_dialog_item(items[1], {.kind = DLG_STATIC, .text = msg, .x = 10, .y = 5, .width = 140, .height = 32});
  set_dialog_item(items[2], {.kind = DLG_OK, .flags = 0x400000, .text = "&Modify", .x = 20, .y = 45, .width = 50, .height = 15});
  set_dialog_item(items[3], {.kind = DLG_CANCEL, .text = "&Restore", .x = 90, .y = 45, .width = 50, .height = 15});
  DialogBoxArgs a;
  a.title = ttl;
  a.parent = parent ? parent : ts::get_main_hwnd();
  a.x = 0.25f;
  a.y = 0.25f;
  a.width = 160;
  a.height = 70;
  return dialog_box(items, a) != 1;
}

namespace {
std::vector<std::span<dialog_t>>& saved() {
  static std::vector<std::span<dialog_t>> s;
  return s;
}
}  // namespace

int save_dialog(std::span<dialog_t> items, int* stat) {
  init_stat(stat);
  initialize_tessel();
  auto& s = saved();
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].data() == nullptr) { s[i] = items; return static_cast<int>(i) + 1; }
  const std::size_t old = s.size();
  s.resize(old + 10);
  s[old] = items;
  return static_cast<int>(old) + 1;
}
void delete_save_dialog(int entry) {
  auto& s = saved();
  if (entry >= 1 && entry <= static_cast<int>(s.size())) s[static_cast<std::size_t>(entry - 1)] = {};
}
int saved_dialog_count() {
  int n = 0;
  for (const auto& e : saved()) n += e.data() != nullptr;
  return n;
}

// ---- values and updates -------------------------------------------------------------------------

void set_list_box(const std::vector<std::string>& list, int entry_length, dialog_t& item, int* stat) {
  ts::c_list_box(list, entry_length, item, stat);
}

void set_dialog_item_custom(dialog_t& item, int data_type, std::optional<std::string> format) {
  install_data_type(item, data_type, format);
}

void update_dialog_item_s(dialog_t& item, const UpdateItemArgs& a, int* stat) {
  init_stat(stat);
  if (a.text) item.text = *a.text;
  if (a.state) { item.state = *a.state; item.value_text.blank(); }
  if (a.value_text) item.value_text = *a.value_text;
  if (a.font) item.font = *a.font;
  if (a.list) {
    const int len = list_length_of(*a.list, a.list_length);
    ts::c_list_box(*a.list, len, item, stat);
    item.list_entry_stride = len + 1;
    item.list_count = static_cast<int>(a.list->size());
  }
  if (a.real_value) item.real_value = *a.real_value;
  if (a.int_min) item.int_min = *a.int_min;
  if (a.int_max) item.int_max = *a.int_max;
  if (a.int_increment) item.int_increment = *a.int_increment;
  if (a.real_min) item.real_min = *a.real_min;
  if (a.real_max) item.real_max = *a.real_max;
  if (a.real_increment) item.real_increment = *a.real_increment;
  if (a.double_value) item.double_value = *a.double_value;
  if (a.double_max) item.double_max = *a.double_max;
  if (a.double_min) item.double_min = *a.double_min;
  if (a.double_increment) item.double_increment = *a.double_increment;
  if (a.format) item.format = *a.format;
  if (a.data_type && *a.data_type != 0) {
    install_data_type(item, *a.data_type, a.format);
    if (a.callback) {
      if (*a.data_type & kDataCallback) item.callback = a.callback;
      else item.user_callback = a.callback;
    }
  } else if (a.callback) {
    item.callback = a.callback;
  }
  if (a.background_brush) item.background_brush = *a.background_brush;
  if (a.text_colour) item.text_colour = *a.text_colour;
  if (a.icon) { item.image = *a.icon; item.style |= BS_ICON; }
  else if (a.bitmap) { item.image = *a.bitmap; item.style |= BS_BITMAP; }
  item.event_code = 1024;
  const HWND dialog = a.dialog ? a.dialog : a.window;
  std::optional<std::uint32_t> refresh = a.flags;
  if (a.update_flags) {
    const std::uint32_t u = *a.update_flags;
    if (u & 0x1000000) item.style |= WS_DISABLED;
    if (u & 0x2000000) item.style &= ~WS_DISABLED;
    if (u & 0x4000000) item.style &= ~WS_VISIBLE;
    if (u & 0x8000000) item.style |= WS_VISIBLE;
    if (u & 0x20000000) item.flags |= 0x20000000;
    refresh = u;
  }
  if (dialog) ts::c_update_dialog_item(item, dialog, refresh, stat);
}

namespace {
int choose(std::span<const dialog_t> items, std::optional<int> position, std::optional<int> id, const char* missing,
           int* stat) {
  if (position) return *position - 1;
  if (id) {
    const int i = ts::FindDialogID(items, *id);
    if (i < 0) tessel_error(stat, missing);
    return i;
  }
  return 0;
}
}  // namespace

void update_dialog_item_a(std::span<dialog_t> items, std::optional<int> position, std::optional<int> id,
                          const UpdateItemArgs& a, int* stat) {
  init_stat(stat);
  const int i = choose(items, position, id, "Can't find ID in update_dialog_item", stat);
  if (i < 0 || i >= static_cast<int>(items.size())) return;
  UpdateItemArgs b = a;
  b.update_flags.reset();
  b.window = {};
  update_dialog_item_s(items[static_cast<std::size_t>(i)], b, stat);
}

void get_dialog_value(std::span<const dialog_t> items, std::optional<int> position, std::optional<int> id,
                      const DialogValue& out, int* stat) {
  init_stat(stat);
  const int i = choose(items, position, id, "Can't find ID in get_dialog_value", stat);
  if (i < 0 || i >= static_cast<int>(items.size())) return;
  const dialog_t& it = items[static_cast<std::size_t>(i)];
  if (out.text) *out.text = it.value_text.str();
  if (out.int_value) *out.int_value = it.state;
  if (out.real_value) *out.real_value = it.real_value;
  if (out.double_value) *out.double_value = it.double_value;
  if (out.list_select) {
    if ((it.kind & 0xFFFF) != DLG_LISTBOX) {
      tessel_error(stat, "The list_select argument to get_dialog_value only works with DLG_LISTBOX type.");
      return;
    }
    ts::c_get_list_select(it, out.list_select->data(), static_cast<int>(out.list_select->size()), stat);
  }
}

int get_dialog_integer(std::span<const dialog_t> items, std::optional<int> position, std::optional<int> id, int* stat) {
  int v = 0;
  get_dialog_value(items, position, id, {.int_value = &v}, stat);
  return v;
}
float get_dialog_real(std::span<const dialog_t> items, std::optional<int> position, std::optional<int> id, int* stat) {
  float v = 0;
  get_dialog_value(items, position, id, {.real_value = &v}, stat);
  return v;
}
double get_dialog_double(std::span<const dialog_t> items, std::optional<int> position, std::optional<int> id,
                         int* stat) {
  double v = 0;
  get_dialog_value(items, position, id, {.double_value = &v}, stat);
  return v;
}
std::string get_dialog_text(std::span<const dialog_t> items, std::optional<int> position, std::optional<int> id,
                            int* stat) {
  std::string v;
  get_dialog_value(items, position, id, {.text = &v}, stat);
  return v;
}

}  // namespace vk::tessel
