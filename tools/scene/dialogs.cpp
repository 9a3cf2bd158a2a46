// tessel-scene: dialog items and dialogs.  `var items dialog_t 3` declares
// an array of items; an operation names one as items(2) (items alone is
// the whole array, or its first item where one item is meant).  The
// changed fields print as items(2).state = 1.  callback=log and
// window_procedure=log print each call and accept.
#include <iostream>

#include "tools/scene/scene.hpp"
#include "toolkit/dialogs.hpp"

namespace vk::scene {
namespace {

using ts::dialog_t;

// The arrays live in a function-local static, so the map is constructed on first use, whichever
// caller comes first. Declaration, lookup and rendering all work on this one map.
std::map<std::string, std::vector<dialog_t>>& arrays() {
  static std::map<std::string, std::vector<dialog_t>> a;
  return a;
}

// The array and 0-based index a reference names.
std::vector<dialog_t>* items_of(const Args& a, const std::string& k, std::size_t* index = nullptr) {
  return dialog_items_of(a, k, index);
}
// The pointer refers to the element inside the stored array, so what an operation changes in the
// item is what render_items prints afterwards. It stays valid until the same name is declared
// again, which replaces the array.
dialog_t* item_of(const Args& a, const std::string& k) {
  std::size_t i = 0;
  std::vector<dialog_t>* v = items_of(a, k, &i);
  return v ? &(*v)[i] : nullptr;
}

// Without logging asked for under this key the result is an empty procedure, so the item arguments
// carry no callback.
ts::DialogProcedure procedure(const Args& a, const std::string& k) {
  if (!logs(a, k)) return nullptr;
  return [](win::HWND d, std::span<dialog_t> items, int index) {
    // The index is 1-based and is checked before use: with three items, index 3 reads items[2],
    // while 0 or 4 prints event 0 instead of reading outside the span.
    const int event = index >= 1 && index <= static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index - 1)].event_code : 0;
    std::cout << "callback dialog=" << d.id << " index=" << index << " event=" << event << std::endl;
    return 1;
  };
}

// Only a declared text variable counts as a list here. A literal gives no list, unlike the filters
// of the file dialogs, which may also be written with bars.
std::optional<std::vector<std::string>> texts(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (v == nullptr) return {};
  std::size_t f, n;
  if (Var* r = ref(*v, f, n); r && r->kind == Var::Text)
    return std::vector<std::string>(r->texts.begin() + static_cast<long>(f), r->texts.begin() + static_cast<long>(f + n));
  return {};
}

std::optional<double> odouble(const Args& a, const std::string& k) { return number(a, k); }

// Each field gets a key such as items(2).state, with the index counted from 1 as the script writes
// it. The map is filled with every field of every declared item, so finding what changed is left
// to the code that receives it.
void render_items(std::map<std::string, std::string>& s) {
  for (const auto& [name, items] : arrays()) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const dialog_t& it = items[i];
      const std::string n = name + "(" + std::to_string(i + 1) + ").";
      // One table of long long lets fields of different integer types share the loop below, and a
      // 32 bit value keeps its value whether it is signed or unsigned.
      const std::pair<const char*, long long> ints[] = {
          {"kind", it.kind}, {"style", it.style}, {"flags", it.flags}, {"data_type", it.data_type}, {"id", it.id},
          {"position", it.position}, {"control_class", it.control_class}, {"x", it.x}, {"y", it.y},
          {"width", it.width}, {"height", it.height}, {"value_length", it.value_length},
          {"list_count", it.list_count}, {"state", it.state}, {"int_max", it.int_max}, {"int_min", it.int_min},
          {"int_increment", it.int_increment}, {"event_code", it.event_code}, {"procedure_lock", it.procedure_lock},
          {"font", it.font}, {"background_brush", it.background_brush}, {"text_colour", it.text_colour},
          {"image", it.image}};
      for (const auto& [field, value] : ints) s[n + field] = std::to_string(value);
      s[n + "real_value"] = num(it.real_value);
      s[n + "double_value"] = num(it.double_value);
      s[n + "text"] = quote(it.text.str());
      s[n + "value_text"] = quote(it.value_text.str());
      s[n + "format"] = quote(it.format.str());
    }
  }
}

// Keys the script leaves out stay empty optionals instead of turning into 0, so set_dialog_item
// can tell "not given" from "given as 0". A new key has to be added here before set_dialog_item
// can see it.
tessel::DialogItemArgs item_args(const Args& a) {
  tessel::DialogItemArgs d;
  d.kind = oint(a, "kind");
  d.flags = ou32(a, "flags");
  d.text = otext(a, "text");
  d.value_text = otext(a, "value_text");
  d.id = oint(a, "id");
  d.state = oint(a, "state");
  d.x = oint(a, "x");
  d.y = oint(a, "y");
  d.width = oint(a, "width");
  d.height = oint(a, "height");
  d.list = texts(a, "list");
  d.callback = procedure(a, "callback");
  d.font = ou32(a, "font");
  d.data_type = oint(a, "data_type");
  d.int_max = oint(a, "int_max");
  d.int_min = oint(a, "int_min");
  d.int_increment = oint(a, "int_increment");
  d.real_value = oreal(a, "real_value");
  d.real_max = oreal(a, "real_max");
  d.real_min = oreal(a, "real_min");
  d.real_increment = oreal(a, "real_increment");
  d.double_value = odouble(a, "double_value");
  d.double_max = odouble(a, "double_max");
  d.double_min = odouble(a, "double_min");
  d.double_increment = odouble(a, "double_increment");
  d.format = otext(a, "format");
  d.background_brush = ou32(a, "background_brush");
  d.text_colour = ou32(a, "text_colour");
  d.icon = ou32(a, "icon");
  d.bitmap = ou32(a, "bitmap");
  d.style = ou32(a, "style");
  d.keep = obool(a, "keep");
  return d;
}

// Mirrors item_args for changes to an existing item and serves both update operations. It adds the
// dialog, the window and the update flags; position and id are not read here, because
// update_dialog_item_a passes them as separate arguments to pick the item.
tessel::UpdateItemArgs update_args(const Args& a) {
  tessel::UpdateItemArgs u;
  u.dialog = owin(a, "dialog");
  u.flags = ou32(a, "flags");
  u.text = otext(a, "text");
  u.value_text = otext(a, "value_text");
  u.state = oint(a, "state");
  u.list = texts(a, "list");
  u.callback = procedure(a, "callback");
  u.font = ou32(a, "font");
  u.data_type = oint(a, "data_type");
  u.int_max = oint(a, "int_max");
  u.int_min = oint(a, "int_min");
  u.int_increment = oint(a, "int_increment");
  u.real_value = oreal(a, "real_value");
  u.real_max = oreal(a, "real_max");
  u.real_min = oreal(a, "real_min");
  u.real_increment = oreal(a, "real_increment");
  u.double_value = odouble(a, "double_value");
  u.double_max = odouble(a, "double_max");
  u.double_min = odouble(a, "double_min");
  u.double_increment = odouble(a, "double_increment");
  u.format = otext(a, "format");
  u.background_brush = ou32(a, "background_brush");
  u.text_colour = ou32(a, "text_colour");
  u.icon = ou32(a, "icon");
  u.bitmap = ou32(a, "bitmap");
  u.update_flags = ou32(a, "update_flags");
  u.window = owin(a, "window");
  return u;
}

using Scan = int (*)(win::HWND, std::span<dialog_t>, int);

}  // namespace

// Resolves a reference to its whole array and reports where the reference starts. The result is
// null when the reference names no declared array or an empty slice, and `index` is then left as
// the caller set it.
std::vector<dialog_t>* dialog_items_of(const Args& a, const std::string& k, std::size_t* index) {
  const std::string* v = a.get(k);
  const auto s = record_slice(arrays(), v);
  if (!s || s->empty()) return nullptr;
  // A slice was found, so the key is present and its name is declared, which is why the lookup is
  // used without a check. The name is the text before the bracket; without a bracket, find gives
  // npos and substr keeps the whole text.
  std::vector<dialog_t>& all = arrays().find(v->substr(0, v->find('(')))->second;
  // The distance between the two starts is the 0-based index: items(2) begins one element after
  // the array, so the index is 1, and plain items gives 0.
  if (index) *index = static_cast<std::size_t>(s->data() - all.data());
  // Callers receive the full array even for a slice. An operation that takes `items=` therefore
  // works on all of it, and only item_of makes use of the index.
  return &all;
}

namespace {

const RegisterOps reg([](OpTable& ops) {
  // Declaring a name builds `count` fresh records. Declaring it again replaces the old array,
  // which ends the life of any pointer or span into it.
  record_types()["dialog_t"] =
      RecordType{[](const std::string& name, std::size_t count) { arrays()[name] = std::vector<dialog_t>(count); },
                 render_items};

  // An item that cannot be resolved answers "false" without calling the toolkit. When the call is
  // made the result is empty, and its outcome is reported through the status `s`.
  ops["set_dialog_item"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    if (it == nullptr) return "false";
    tessel::set_dialog_item(*it, item_args(a), s);
    return {};
  };
  ops["dialog_box"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    if (items == nullptr) return "0";
    tessel::DialogBoxArgs d;
    d.title = otext(a, "title");
    d.parent = owin(a, "parent");
    d.x = oreal(a, "x");
    d.y = oreal(a, "y");
    d.x_du = oint(a, "x_du");
    d.y_du = oint(a, "y_du");
    d.width = oint(a, "width");
    d.height = oint(a, "height");
    d.modeless = oint(a, "modeless");
    d.font = ou32(a, "font");
    d.style = oint(a, "style");
    d.background_brush = ou32(a, "background_brush");
    d.text_colour = ou32(a, "text_colour");
    // The presence of the key installs this printer; its value is not looked at here, whereas an
    // item's callback goes through logs().
    if (a.has("window_procedure"))
      d.window_procedure = [](win::HWND h, unsigned event, std::uintptr_t, std::intptr_t) {
        std::cout << "window_procedure window=" << h.id << " event=" << event << std::endl;
      };
    // The array is passed by reference, so what the user enters in the dialog can show up in the
    // declared items.
    return i(tessel::dialog_box(*items, d, s));
  };
  ops["dialog_one_item"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    if (it == nullptr) return "0";
    // The function returns a window handle, and its id is what the script sees.
    return i(tessel::dialog_one_item(*it, owin(a, "parent"), oreal(a, "x"), oreal(a, "y"), oint(a, "x_du"),
                                     oint(a, "y_du"), ou32(a, "background_brush"), ou32(a, "text_colour"), s).id);
  };
  ops["modify_restore_box"] = [](const Args& a, int*) -> Result {
    // A missing title or message is passed as an empty text, so neither key is required.
    return tessel::modify_restore_box(owin(a, "parent"), otext(a, "title").value_or(""), otext(a, "message").value_or(""))
               ? "true" : "false";
  };
  ops["update_dialog_item_s"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    if (it == nullptr) return "false";
    tessel::update_dialog_item_s(*it, update_args(a), s);
    return {};
  };
  ops["update_dialog_item_a"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    if (items == nullptr) return "false";
    // Position and id are both passed as optionals, so the script may give either one and the
    // toolkit sees which of them was set.
    tessel::update_dialog_item_a(*items, oint(a, "position"), oint(a, "id"), update_args(a), s);
    return {};
  };
  ops["set_dialog_item_custom"] = [](const Args& a, int*) -> Result {
    dialog_t* it = item_of(a, "item");
    if (it == nullptr) return "false";
    tessel::set_dialog_item_custom(*it, oint(a, "data_type").value_or(0), otext(a, "format"));
    return {};
  };
  // The script chooses which forms of the value it wants by naming keys. Only those get a target
  // pointer, and only those are stored back, so a script that asks for int_value alone has no
  // other variable touched.
  ops["get_dialog_value"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    if (items == nullptr) return "false";
    std::string text;
    int iv = 0;
    float rv = 0;
    double dv = 0;
    // The pointers in `out` aim at the locals above, which must be declared before it and stay
    // alive until the stores below have read them.
    tessel::DialogValue out;
    if (a.has("text")) out.text = &text;
    if (a.has("int_value")) out.int_value = &iv;
    if (a.has("real_value")) out.real_value = &rv;
    if (a.has("double_value")) out.double_value = &dv;
    tessel::get_dialog_value(*items, oint(a, "position"), oint(a, "id"), out, s);
    if (out.text) store_text(a, "text", text);
    if (out.int_value) store_number(a, "int_value", iv);
    if (out.real_value) store_number(a, "real_value", rv);
    if (out.double_value) store_number(a, "double_value", dv);
    return {};
  };
  ops["get_dialog_integer"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    // The three numeric getters and the text getter answer "0" or an empty quoted text when the
    // array is not found, without calling the toolkit, so `s` is then left as it was.
    return items ? i(tessel::get_dialog_integer(*items, oint(a, "position"), oint(a, "id"), s)) : "0";
  };
  ops["get_dialog_real"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    return items ? num(tessel::get_dialog_real(*items, oint(a, "position"), oint(a, "id"), s)) : "0";
  };
  ops["get_dialog_double"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    return items ? num(tessel::get_dialog_double(*items, oint(a, "position"), oint(a, "id"), s)) : "0";
  };
  ops["get_dialog_text"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    return items ? quote(tessel::get_dialog_text(*items, oint(a, "position"), oint(a, "id"), s)) : "\"\"";
  };
  ops["get_dialog_item_window"] = [](const Args& a, int* s) -> Result {
    dialog_t* it = item_of(a, "item");
    return it ? i(ts::get_dialog_item_window(owin(a, "dialog"), *it, s).id) : "0";
  };
  ops["updown_increment"] = [](const Args& a, int*) -> Result {
    return i(tessel::updown_increment(oint(a, "event_code").value_or(0)));
  };
  ops["real_syntax_ok"] = [](const Args& a, int*) -> Result {
    dialog_t* it = item_of(a, "item");
    // The item is tested first, so an unresolved reference gives "false" and the null pointer is
    // not dereferenced.
    return it && tessel::real_syntax_ok(*it) ? "true" : "false";
  };
  // The scan functions share one signature, so one table of names and pointers yields an operation
  // for each. Another scan of the same shape needs just one more row.
  const std::pair<const char*, Scan> scans[] = {{"dlg_scan_integer", tessel::dlg_scan_integer},
                                                {"dlg_scan_hex", tessel::dlg_scan_hex},
                                                {"dlg_scan_real", tessel::dlg_scan_real},
                                                {"dlg_scan_double", tessel::dlg_scan_double},
                                                {"dlg_scan_character", tessel::dlg_scan_character}};
  for (const auto& named : scans) {
    const Scan scan = named.second;  // a plain copy: older compilers cannot capture a structured binding
    // The pointer is captured by value because the operation runs long after the loop variables
    // are gone.
    ops[named.first] = [scan](const Args& a, int*) -> Result {
      std::vector<dialog_t>* items = items_of(a, "items");
      if (items == nullptr) return "false";
      // The index defaults to 1, the first item in the script's counting, and any non-zero answer
      // from the scan counts as true.
      return scan(owin(a, "dialog"), *items, oint(a, "index").value_or(1)) ? "true" : "false";
    };
  }
  ops["set_timer"] = [](const Args& a, int* s) -> Result {
    // Missing keys become 0 for both the interval and the id.
    ts::set_timer(oreal(a, "seconds").value_or(0), oint(a, "id").value_or(0), s);
    return {};
  };
  ops["destroy_timer"] = [](const Args& a, int* s) -> Result {
    ts::destroy_timer(oint(a, "id").value_or(0), s);
    return {};
  };
  ops["save_dialog"] = [](const Args& a, int* s) -> Result {
    std::vector<dialog_t>* items = items_of(a, "items");
    return items ? i(tessel::save_dialog(*items, s)) : "0";
  };
  ops["delete_save_dialog"] = [](const Args& a, int*) -> Result {
    tessel::delete_save_dialog(oint(a, "entry").value_or(0));
    return {};
  };
});

}  // namespace
}  // namespace vk::scene
