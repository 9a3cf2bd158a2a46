// tessel-scene: the panels.  The panel tables are records for `var`:
// `var c cadprs` names the row table (c.prompt, c.answer, c.type,
// c.old_answer), `var p panels` and `var pw panelsw` the item texts
// (p.label, p.value, p.type), `var g panel` and `var gw panelw` the item
// geometry (g.x, g.y, g.width); their changed rows print as
// c.answer(1) = "5".  Text columns are passed as a declared text array or
// a table column, whole or sliced: `prompt=c.prompt`, `value=v(2:4)`.
//
// Each operation runs under the windowed program's port, so a panel shows
// as a dialog the script's steps answer: `qvpgetinp option=o prompt=p
// value=v n=3 type=t width=200 title="Test" title_length=4`.
#include <iostream>

#include "dialogs/dialog_offset.hpp"
#include "dialogs/dialog_support.hpp"
#include "input_dialogs/critical_locations.hpp"
#include "input_dialogs/load_case_dialogs.hpp"
#include "dialogs/notices.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/paste.hpp"
#include "dialogs/tables.hpp"
#include "job/small_panels.hpp"
#include "records/job.hpp"
#include "tools/scene/scene.hpp"

namespace vk::scene {
namespace {

// A column of texts or integers: a declared variable or a field of a
// bound panel table, from `first` for `count` entries.
struct Column {
  // When this is set it is the source and the two functions are not consulted. column() fills
  // exactly one of the three sources in any column it returns.
  Var* var = nullptr;
  std::function<std::string(std::size_t)> text;  // a table's text column
  std::function<int(std::size_t)> integer;       // a table's integer column
  // `first` counts from 0. Indexes passed to get and get_int are relative to it and are not
  // checked there, so callers compare them with `count` first.
  std::size_t first = 0, count = 0;

  std::string get(std::size_t i) const {
    if (var) return var->kind == Var::Text ? var->texts[first + i] : std::to_string(var->ints[first + i]);
    // Without a variable and without a text function the integer function must be set, which
    // column() ensures by refusing a table reference whose field it does not know.
    return text ? text(first + i) : std::to_string(integer(first + i));
  }
  // Texts are not parsed as numbers: a text variable or a text column reads as 0 for each element.
  int get_int(std::size_t i) const {
    if (var) return var->kind == Var::Int ? var->ints[first + i] : 0;
    return integer ? integer(first + i) : 0;
  }
};

// The bound tables: the kind of table each declared name stands for.
std::map<std::string, std::string>& bound() {
  // Maps a declared name to a kind such as "cadprs". The tables themselves are global, so two
  // names bound to the same kind show and change the same data.
  static std::map<std::string, std::string> b;
  return b;
}

// A text column of a bound table (nullptr: no such column).
Array1<Ftext<45>, 23>* row_column(const std::string& field) {
  return field == "prompt" ? &cadprs.prompt : field == "answer" ? &cadprs.answer : field == "type" ? &cadprs.type
         : field == "old_answer"                                                                 ? &cadprs.old_answer
                                                                                                 : nullptr;
}
// The return type is deduced so that one function serves both panels and panelsw, whatever types
// their columns have. All three columns of one table must share a type, or the conditional would
// not compile.
template <class Texts>
auto* item_column(Texts& t, const std::string& field) {
  return field == "label" ? &t.label : field == "value" ? &t.value : field == "type" ? &t.type : nullptr;
}
Array1<int, 300>* geometry_column(const std::string& kind, const std::string& field) {
  // Any kind other than "panel" selects panelw, so callers must have ruled out the text tables
  // before they get here.
  PanelGeometry& g = kind == "panel" ? panel : panelw;
  return field == "x" ? &g.x : field == "y" ? &g.y : field == "width" ? &g.width : nullptr;
}

// A reference TABLE.FIELD, TABLE.FIELD(i) or TABLE.FIELD(i:j).
struct TableRef {
  std::string kind, field;
  // Both ends count from 0 and `last` is included. They keep their zeros when no brackets are
  // given, and `sliced` tells that case apart from a reference to element 1.
  std::size_t first = 0, last = 0;
  bool sliced = false;
};
std::optional<TableRef> table_ref(const std::string& v) {
  const auto dot = v.find('.');
  if (dot == std::string::npos) return {};
  // The part before the dot has to be a bound name, so a literal such as 1.5 is not mistaken for a
  // table reference.
  auto it = bound().find(v.substr(0, dot));
  if (it == bound().end()) return {};
  TableRef r;
  r.kind = it->second;
  const auto paren = v.find('(');
  // For "c.answer(2:4)" the dot is at 1 and the bracket at 8, so the field is the 8 - 1 - 1 = 6
  // characters from position 2, "answer". Without a bracket the field runs to the end of the text.
  r.field = v.substr(dot + 1, paren == std::string::npos ? std::string::npos : paren - dot - 1);
  if (paren != std::string::npos) {
    const ElementRange e = element_range(v, paren);
    r.first = e.first;
    r.last = e.last;
    r.sliced = true;
  }
  return r;
}

// Turns an argument into a readable column, or nothing when the key is missing, the name is
// unknown or the range does not fit. The readers below treat nothing as an all-blank or all-zero
// column, so an optional column may simply be left out.
std::optional<Column> column(const Args& a, const std::string& key) {
  const std::string* v = a.get(key);
  if (!v) return {};
  Column c;
  // A declared variable is tried before the tables, and ref fills in `first` and `count` itself.
  if (Var* r = ref(*v, c.first, c.count)) {
    c.var = r;
    return c;
  }
  const auto t = table_ref(*v);
  if (!t) return {};
  std::size_t size = 0;
  if (t->kind == "cadprs") {
    // The comma joins both assignments under the one if, so `size` stays 0 for an unknown field.
    // The function captures a pointer to a column of a global table, which outlives the Column,
    // and adds 1 because the table columns count from 1.
    if (auto* col = row_column(t->field)) c.text = [col](std::size_t i) { return (*col)(static_cast<int>(i) + 1).str(); }, size = 23;
  } else if (t->kind == "panels") {
    if (auto* col = item_column(panels, t->field)) c.text = [col](std::size_t i) { return (*col)(static_cast<int>(i) + 1).str(); }, size = 300;
  } else if (t->kind == "panelsw") {
    if (auto* col = item_column(panelsw, t->field)) c.text = [col](std::size_t i) { return (*col)(static_cast<int>(i) + 1).str(); }, size = 300;
  } else if (auto* col = geometry_column(t->kind, t->field)) {
    c.integer = [col](std::size_t i) { return (*col)(static_cast<int>(i) + 1); };
    size = 300;
  }
  // A size still at 0 means that no branch above recognised the field.
  if (size == 0) return {};
  c.first = t->sliced ? t->first : 0;
  const std::size_t last = t->sliced ? t->last : size - 1;
  // A range that runs past the table is refused as a whole and not shortened: for c.answer(22:24)
  // `last` is 23, which is not below the 23 rows. The whole column gives 0 to 22 and a count of
  // 23.
  if (last >= size || c.first > last) return {};
  c.count = last - c.first + 1;
  return c;
}

// Writes texts back into the variable or table column an argument names.
template <int W>
void put_back(const Args& a, const std::string& key, const std::vector<Ftext<W>>& texts, std::size_t n) {
  // A missing key or a plain literal has nowhere to store the texts, so the function returns
  // without an error. That lets the operations call it for every value they pass.
  const std::string* v = a.get(key);
  if (!v) return;
  std::size_t f = 0, cnt = 0;
  if (Var* r = ref(*v, f, cnt); r && r->kind == Var::Text) {
    // Both limits are needed: `n` is how many texts the panel had, `cnt` how many elements the
    // script's reference covers.
    for (std::size_t i = 0; i < n && i < cnt; ++i) {
      std::string s(texts[i].view());
      // The text is cut or filled with blanks to the declared width, so each element of the
      // variable keeps its fixed length.
      s.resize(static_cast<std::size_t>(r->width), ' ');
      r->texts[f + i] = s;
    }
    return;
  }
  const auto t = table_ref(*v);
  if (!t) return;
  for (std::size_t i = 0; i < n; ++i) {
    // Table columns count from 1 while `first` counts from 0: for p.value(4:6) `first` is 3, so
    // the first text goes to row 4. A reference without brackets starts at row 1. The tests below
    // stop writes past the end of the table.
    const int k = static_cast<int>(t->first + i) + 1;
    if (t->kind == "cadprs") {
      if (auto* col = row_column(t->field); col && k <= 23) (*col)(k) = texts[i].view();
    } else if (t->kind == "panels") {
      if (auto* col = item_column(panels, t->field); col && k <= 300) (*col)(k) = texts[i].view();
    } else if (t->kind == "panelsw") {
      if (auto* col = item_column(panelsw, t->field); col && k <= 300) (*col)(k) = texts[i].view();
    }
  }
}

template <int W>
std::vector<Ftext<W>> ftexts(const std::optional<Column>& c, std::size_t n) {
  // At least one element is allocated even for n = 0, so data() points at a real element and
  // callers that ask for one text may use [0]. Rows the column does not cover keep the default
  // Ftext.
  std::vector<Ftext<W>> out(std::max<std::size_t>(n, 1));
  if (c)
    for (std::size_t i = 0; i < n && i < c->count; ++i) out[i] = c->get(i);
  return out;
}

std::vector<int> ints_of(const std::optional<Column>& c, std::size_t n) {
  // Like ftexts, this never returns an empty vector; uncovered elements are 0. Callers that need
  // exactly `n` values must trim it, as pop_menu does.
  std::vector<int> out(std::max<std::size_t>(n, 1), 0);
  if (c)
    for (std::size_t i = 0; i < n && i < c->count; ++i) out[i] = c->get_int(i);
  return out;
}

// A key the operation needs: a line without it is refused, since the
// panel behind would take a silent 0 or blank as an index or a name.
std::string text_arg(const Args& a, const std::string& k) {
  // Refused is thrown before the panel is called, so a line with a missing key has no panel opened
  // for it.
  if (!a.has(k)) throw Refused("missing key " + k + "=");
  return otext(a, k).value_or("");
}
int int_arg(const Args& a, const std::string& k) {
  if (!a.has(k)) throw Refused("missing key " + k + "=");
  return oint(a, k).value_or(0);
}
// A key with a default.
int int_arg(const Args& a, const std::string& k, int d) { return oint(a, k).value_or(d); }

template <int W>
using RowPanel = int (*)(Ftext<W>*, Ftext<W>*, int, Ftext<W>*, int, std::string_view, int);
template <int W>
using MenuPanel = int (*)(Ftext<W>*, Ftext<W>*, int, Ftext<W>*, int, std::string_view);

// The row panels' operations: option=, prompt=, value=, n=, type=, width=,
// title=, title_length= (menus take no title_length).
template <int W, class Call>
Op row_panel_op(Call call) {
  // Builds an operation around one panel function. The callable reads the keys that differ between
  // panels, while the rows, the write-back and the result are handled here, the same for all of
  // them.
  return [call](const Args& a, int*) -> Result {
    const int n = int_arg(a, "n");
    // Only the buffer size is clamped; the panel still receives `n` as the script gave it. With
    // n=-1 the count is 0 and the buffers hold one element each.
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    auto prompt = ftexts<W>(column(a, "prompt"), count);
    auto value = ftexts<W>(column(a, "value"), count);
    auto type = ftexts<W>(column(a, "type"), count);
    // The panel edits the value buffer in place through the raw pointer, so the buffers must stay
    // alive until the write-back. Prompts and types are inputs and are not written back.
    const int option = call(a, prompt.data(), value.data(), n, type.data());
    // The values go back whatever option was returned, so the script sees the state the panel left
    // behind on every way out of it.
    put_back(a, "value", value, count);
    store_number(a, "option", option);
    return i(option);
  };
}

template <int W>
Op position_panel_op(int (*call)(Ftext<W>*, Ftext<W>*, int, int, Ftext<W>*, int, std::string_view, int, int,
                                 const int*, const int*, const int*)) {
  // The counterpart of row_panel_op for panels whose items have their own positions. It also reads
  // x, y and item_width, which stay 0 for each item the script gives none for.
  return [call](const Args& a, int*) -> Result {
    const int n = int_arg(a, "n");
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    auto label = ftexts<W>(column(a, "label"), count);
    auto value = ftexts<W>(column(a, "value"), count);
    auto type = ftexts<W>(column(a, "type"), count);
    const auto x = ints_of(column(a, "x"), count), y = ints_of(column(a, "y"), count),
               w = ints_of(column(a, "item_width"), count);
    // The title has a name here because its size is the default for title_length and the panel
    // receives a view of it, which needs the string alive during the call.
    const std::string title = text_arg(a, "title");
    const int option = call(label.data(), value.data(), n, int_arg(a, "left"), type.data(), int_arg(a, "width"), title,
                            int_arg(a, "title_length", static_cast<int>(title.size())), int_arg(a, "height"),
                            x.data(), y.data(), w.data());
    put_back(a, "value", value, count);
    store_number(a, "option", option);
    return i(option);
  };
}

std::vector<std::string> padded_strings(const std::optional<Column>& c, std::size_t n, int width) {
  std::vector<std::string> out;
  // Gives exactly `n` strings of exactly `width` characters, with missing rows all blank. With
  // width 45, "Load" becomes 4 letters and 41 blanks, and a longer text is cut. Unlike ftexts, n =
  // 0 gives an empty vector.
  for (std::size_t i = 0; i < n; ++i) {
    std::string s = c && i < c->count ? c->get(i) : std::string();
    s.resize(static_cast<std::size_t>(width), ' ');
    out.push_back(s);
  }
  return out;
}

void render_tables(std::map<std::string, std::string>& s, const std::string& of) {
  for (const auto& binding : bound()) {
    // Plain references: older compilers cannot capture a structured binding.
    const auto& name = binding.first;
    const auto& kind = binding.second;
    // Each of the five kinds registers its own renderer, so each one must skip the names bound to
    // other kinds; otherwise the same rows would be produced once for every kind.
    if (kind != of) continue;
    auto texts = [&](const std::string& field, auto& col) {
      // The loop runs from 1 to the column's own upper bound, so the printed index is the one the
      // script uses and tables of different lengths need no constants here.
      for (int k = 1; k <= col.upper; ++k) s[name + "." + field + "(" + std::to_string(k) + ")"] = quote(col(k).str());
    };
    auto ints = [&](const std::string& field, auto& col) {
      for (int k = 1; k <= col.upper; ++k) s[name + "." + field + "(" + std::to_string(k) + ")"] = std::to_string(col(k));
    };
    if (kind == "cadprs") {
      texts("prompt", cadprs.prompt), texts("answer", cadprs.answer), texts("type", cadprs.type),
          texts("old_answer", cadprs.old_answer);
    } else if (kind == "panels") {
      texts("label", panels.label), texts("value", panels.value), texts("type", panels.type);
    } else if (kind == "panelsw") {
      texts("label", panelsw.label), texts("value", panelsw.value), texts("type", panelsw.type);
    } else {
      // The remaining kinds are panel and panelw, the ones that hold integers and not texts.
      PanelGeometry& g = kind == "panel" ? panel : panelw;
      ints("x", g.x), ints("y", g.y), ints("width", g.width);
    }
  }
}

const RegisterOps reg([](OpTable& ops) {
  // Declaring one of these records only binds the name; the count is ignored because the global
  // tables have a fixed size. The captured `kind` points to a string literal, so it remains valid
  // after the loop.
  for (const char* kind : {"cadprs", "panels", "panelsw", "panel", "panelw"})
    record_types()[kind] = RecordType{[kind](const std::string& name, std::size_t) { bound()[name] = kind; },
                                      [kind](std::map<std::string, std::string>& s) { render_tables(s, kind); }};

  ops["qvpgetinp"] = row_panel_op<45>([](const Args& a, Ftext<45>* p, Ftext<45>* v, int n, Ftext<45>* t) {
    // title_length is optional and defaults to -1, while width and title are required. The title
    // is a temporary, which lives until the call has returned.
    return qvpgetinp(p, v, n, t, int_arg(a, "width"), text_arg(a, "title"), int_arg(a, "title_length", -1));
  });
  ops["qvpgetinpr"] = row_panel_op<45>([](const Args& a, Ftext<45>* p, Ftext<45>* v, int n, Ftext<45>* t) {
    return qvpgetinpr(p, v, n, t, int_arg(a, "width"), text_arg(a, "title"), int_arg(a, "title_length", -1));
  });
  ops["qvpgetinpw"] = row_panel_op<85>([](const Args& a, Ftext<85>* p, Ftext<85>* v, int n, Ftext<85>* t) {
    return qvpgetinpw(p, v, n, t, int_arg(a, "width"), text_arg(a, "title"), int_arg(a, "title_length", -1));
  });
  ops["bcpgetinp"] = row_panel_op<45>([](const Args& a, Ftext<45>* p, Ftext<45>* v, int n, Ftext<45>* t) {
    return bcpgetinp(p, v, n, t, int_arg(a, "width"), text_arg(a, "title"), int_arg(a, "title_length", -1));
  });
  ops["cadgetinpm"] = row_panel_op<45>([](const Args& a, Ftext<45>* p, Ftext<45>* v, int n, Ftext<45>* t) {
    return cadgetinpm(p, v, n, t, int_arg(a, "width"), text_arg(a, "title"));
  });
  ops["cadgetinpw"] = row_panel_op<85>([](const Args& a, Ftext<85>* p, Ftext<85>* v, int n, Ftext<85>* t) {
    return cadgetinpw(p, v, n, t, int_arg(a, "width"), text_arg(a, "title"));
  });
  ops["cadgetinp"] = row_panel_op<45>([](const Args& a, Ftext<45>* p, Ftext<45>* v, int n, Ftext<45>* t) {
    return cadgetinp(p, v, n, t, int_arg(a, "width"), text_arg(a, "title"));
  });
  ops["menprom"] = [](const Args& a, int*) -> Result {
    Ftext<45> heading;
    menprom(heading);
    // The heading is output only: it is not filled from the script beforehand, and it goes through
    // a vector of one because put_back takes a list.
    put_back(a, "heading", std::vector<Ftext<45>>{heading}, 1);
    return {};
  };
  ops["textcolours"] = [](const Args&, int*) -> Result {
    textcolours();
    return {};
  };
  ops["cad_getinp"] = [](const Args& a, int*) -> Result {
    const int charw = int_arg(a, "charw", 45);
    // rows2 counts two per row, so the columns hold half of it: 8 gives 4 rows, 7 gives 3 and a
    // negative number none. The panel itself is passed rows2 unhalved.
    const std::size_t rows = static_cast<std::size_t>(std::max(int_arg(a, "rows2") / 2, 0));
    const auto prompt = padded_strings(column(a, "prompt"), rows, charw);
    auto value = padded_strings(column(a, "value"), rows, charw);
    const auto type = padded_strings(column(a, "type"), rows, charw);
    std::string title = text_arg(a, "title");
    // The title is brought to the same width as the rows, cut or filled with blanks.
    title.resize(static_cast<std::size_t>(charw), ' ');
    const int result = cad_getinp(title, prompt, value, type, int_arg(a, "rows2"), int_arg(a, "nitems"), charw,
                                  int_arg(a, "width"), int_arg(a, "left"));
    // The rows have a width chosen at run time, but put_back takes texts whose width is fixed at
    // compile time, so the edited values are moved into Ftext<85> first.
    std::vector<Ftext<85>> back;
    for (const std::string& t : value) back.emplace_back(t);
    put_back(a, "value", back, rows);
    store_number(a, "result", result);
    return i(result);
  };
  ops["cad_panel"] = [](const Args& a, int*) -> Result {
    const int charw = int_arg(a, "charw", 45);
    // As in cad_getinp, items2 is twice the number of items, and the label, value, type and
    // position columns are all sized by the half.
    const std::size_t count = static_cast<std::size_t>(std::max(int_arg(a, "items2") / 2, 0));
    const auto label = padded_strings(column(a, "label"), count, charw);
    auto value = padded_strings(column(a, "value"), count, charw);
    const auto type = padded_strings(column(a, "type"), count, charw);
    const auto x = ints_of(column(a, "x"), count), y = ints_of(column(a, "y"), count),
               w = ints_of(column(a, "item_width"), count);
    const std::string title = text_arg(a, "title");
    const int result = cad_panel(label, value, type, int_arg(a, "items2"), int_arg(a, "nitems"), charw,
                                 int_arg(a, "width"), int_arg(a, "height"), x, y, w, title,
                                 int_arg(a, "title_length", static_cast<int>(title.size())), int_arg(a, "left"));
    std::vector<Ftext<85>> back;
    for (const std::string& t : value) back.emplace_back(t);
    put_back(a, "value", back, count);
    store_number(a, "result", result);
    return i(result);
  };
  // The width is given explicitly because it fixes the function pointer type that the panel has to
  // match.
  ops["qvpgetpanel"] = position_panel_op<45>(qvpgetpanel);
  ops["qvpgetpanelw"] = position_panel_op<85>(qvpgetpanelw);

  // Paste routines.
  ops["pastechar"] = [](const Args& a, int*) -> Result {
    pastechar(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "label"), int_arg(a, "n"), text_arg(a, "text"),
              int_arg(a, "m"), int_arg(a, "k"));
    return {};
  };
  // Makes operations for paste routines with the same parameters. The function pointer is captured
  // by value, so the operations do not depend on this local factory after registration.
  auto real_paste = [](void (*f)(int, int, std::string_view, int, float, int, int)) -> Op {
    return [f](const Args& a, int*) -> Result {
      // Each required key is read inside the argument list. C++ leaves the order of evaluation
      // open there, so when several keys are missing, which one the refusal names is not fixed.
      // The value is the exception: without it 0 is used.
      f(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "label"), int_arg(a, "n"), oreal(a, "value").value_or(0),
        int_arg(a, "k"), int_arg(a, "width"));
      return {};
    };
  };
  ops["pastereal"] = real_paste(pastereal);
  ops["pastereals"] = real_paste(pastereals);
  ops["pasterealw"] = real_paste(pasterealw);
  auto int_paste = [](void (*f)(int, int, std::string_view, int, int, int, int)) -> Op {
    return [f](const Args& a, int*) -> Result {
      // Unlike the real variant, the value is required here and its absence is refused.
      f(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "label"), int_arg(a, "n"), int_arg(a, "value"), int_arg(a, "k"),
        int_arg(a, "width"));
      return {};
    };
  };
  ops["pasteint"] = int_paste(pasteint);
  ops["pasteints"] = int_paste(pasteints);
  ops["pastecheck"] = [](const Args& a, int*) -> Result {
    pastecheck(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "label"), int_arg(a, "n"), int_arg(a, "state"),
               int_arg(a, "k"), int_arg(a, "width"));
    return {};
  };
  auto text_paste = [](void (*f)(int, int, std::string_view, int, int)) -> Op {
    return [f](const Args& a, int*) -> Result {
      f(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "text"), int_arg(a, "n"), int_arg(a, "k"));
      return {};
    };
  };
  ops["paneltext"] = text_paste(paneltext);
  ops["paneltextw"] = text_paste(paneltextw);
  ops["realtext"] = [](const Args& a, int*) -> Result {
    realtext(int_arg(a, "x"), int_arg(a, "y"), oreal(a, "value").value_or(0), int_arg(a, "k"), int_arg(a, "width"));
    return {};
  };
  ops["integertext"] = [](const Args& a, int*) -> Result {
    integertext(int_arg(a, "x"), int_arg(a, "y"), int_arg(a, "value"), int_arg(a, "k"), int_arg(a, "width"));
    return {};
  };
  auto direc = [](void (*f)(int, int, std::string_view, int, int, int)) -> Op {
    return [f](const Args& a, int*) -> Result {
      // pastedirec and the shaped routines below have the same signature but a different meaning
      // for the last two numbers: preset and k here, k and width there. The compiler cannot catch
      // a routine registered with the wrong factory.
      f(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "label"), int_arg(a, "n"), int_arg(a, "preset"), int_arg(a, "k"));
      return {};
    };
  };
  ops["pastedirec"] = direc(pastedirec);
  ops["pastedirecw"] = direc(pastedirecw);
  auto shaped = [](void (*f)(int, int, std::string_view, int, int, int)) -> Op {
    return [f](const Args& a, int*) -> Result {
      f(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "label"), int_arg(a, "n"), int_arg(a, "k"), int_arg(a, "width"));
      return {};
    };
  };
  ops["pasteradio"] = shaped(pasteradio);
  ops["pastegroup"] = shaped(pastegroup);
  ops["pasteframe"] = [](const Args& a, int*) -> Result {
    pasteframe(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "caption"), int_arg(a, "n"), int_arg(a, "k"),
               int_arg(a, "width"), int_arg(a, "height"));
    return {};
  };
  auto button = [](void (*f)(int, int, std::string_view, int, std::string_view, int, int)) -> Op {
    return [f](const Args& a, int*) -> Result {
      // Both the caption and the code are required texts, and `n` is passed next to the caption
      // without being checked against its length.
      f(int_arg(a, "x"), int_arg(a, "y"), text_arg(a, "caption"), int_arg(a, "n"), text_arg(a, "code"),
        int_arg(a, "k"), int_arg(a, "width"));
      return {};
    };
  };
  ops["addbutton"] = button(addbutton);
  ops["addbuttonw"] = button(addbuttonw);
  auto local = [](void (*f)(int, std::string_view, int, float, int)) -> Op {
    return [f](const Args& a, int*) -> Result {
      f(int_arg(a, "i"), text_arg(a, "label"), int_arg(a, "ticked"), oreal(a, "value").value_or(0), int_arg(a, "y"));
      return {};
    };
  };
  ops["localdreal"] = local(localdreal);
  ops["localdrealw"] = local(localdrealw);
  auto unlocal = [](void (*f)(int, int&, float&, int&)) -> Op {
    return [f](const Args& a, int*) -> Result {
      // ticked, value and error are passed by reference, so each is read from the script first and
      // stored back after the call. ticked and error must be present even if the script only wants
      // their results, while a missing value starts at 0.
      int ticked = int_arg(a, "ticked"), error = int_arg(a, "error");
      float value = oreal(a, "value").value_or(0);
      f(int_arg(a, "i"), ticked, value, error);
      store_number(a, "ticked", ticked);
      store_number(a, "value", value);
      store_number(a, "error", error);
      return {};
    };
  };
  ops["unlocaldreal"] = unlocal(unlocaldreal);
  ops["unlocaldrealw"] = unlocal(unlocaldrealw);
  ops["idirecdec"] = [](const Args& a, int*) -> Result { return i(idirecdec(int_arg(a, "k"))); };
  ops["idirecdecw"] = [](const Args& a, int*) -> Result { return i(idirecdecw(int_arg(a, "k"))); };
  ops["railerror"] = [](const Args&, int*) -> Result {
    railerror();
    return {};
  };

  // Colour codes, the dialog offset, the pop-up menu, the four options.
  ops["igetstandardcolour"] = [](const Args& a, int*) -> Result { return i(igetstandardcolour(text_arg(a, "code"))); };
  // The result is printed as a real number, unlike the integer results of the neighbouring
  // operations.
  ops["dialogoffset"] = [](const Args& a, int*) -> Result { return num(dialogoffset(int_arg(a, "width"))); };
  ops["pop_menu"] = [](const Args& a, int*) -> Result {
    const std::size_t n = static_cast<std::size_t>(std::max(int_arg(a, "n"), 0));
    const auto ids = ints_of(column(a, "ids"), n);
    std::vector<Ftext<70>> captions;
    const auto c = column(a, "captions");
    // Captions are added one at a time to get exactly `n` of them, with an empty one for each row
    // the column does not cover.
    for (std::size_t k = 0; k < n; ++k) captions.emplace_back(c && k < c->count ? c->get(k) : std::string());
    // ints_of returns at least one element, so the ids are trimmed to `n`. With n = 0 both lists
    // are then empty, and otherwise they have equal length.
    const int choice = pop_menu(std::vector<int>(ids.begin(), ids.begin() + static_cast<long>(n)), captions,
                                int_arg(a, "side"));
    store_number(a, "choice", choice);
    return i(choice);
  };
  ops["dialog4option"] = [](const Args& a, int*) -> Result {
    const int len = int_arg(a, "len", 45);
    // The dialog is handed four options whatever the script gives; missing ones are blank texts of
    // `len` characters.
    const auto options = padded_strings(column(a, "options"), 4, len);
    const int choice = dialog4option(options);
    store_number(a, "choice", choice);
    return i(choice);
  };

  // The tables' presets and the small panels.
  auto blank = [](int width) -> Op {
    return [width](const Args& a, int*) -> Result {
      const std::size_t n = static_cast<std::size_t>(std::max(int_arg(a, "n"), 0));
      if (width == 45) {
        auto rows = ftexts<45>(column(a, "rows"), n);
        const std::string code = text_arg(a, "code");
        if (a.has("code")) cadgetst4(rows.data(), static_cast<int>(n), code);
        else cadgetst3(rows.data(), static_cast<int>(n));
        put_back(a, "rows", rows, n);
      } else {
        auto rows = ftexts<85>(column(a, "rows"), n);
        // The wide rows are edited in place through the pointer and then written back to the
        // variable or column they came from.
        cadgetst3w(rows.data(), static_cast<int>(n));
        put_back(a, "rows", rows, n);
      }
      return {};
    };
  };
  ops["cadgetst3"] = blank(45);
  ops["cadgetst3w"] = blank(85);
  ops["cadgetst4"] = blank(45);
  ops["entersingler"] = [](const Args& a, int*) -> Result {
    float value = oreal(a, "value").value_or(0);
    // The limits default to 0 when left out, whereas entersinglei refuses a line without them.
    // `value` is passed by reference, so the store after the call picks up what was entered.
    entersingler(text_arg(a, "prompt"), int_arg(a, "prompt_len"), value, oreal(a, "vmin").value_or(0),
                 oreal(a, "vmax").value_or(0));
    store_number(a, "value", value);
    return {};
  };
  ops["entersinglei"] = [](const Args& a, int*) -> Result {
    int value = int_arg(a, "value");
    entersinglei(text_arg(a, "prompt"), int_arg(a, "prompt_len"), value, int_arg(a, "vmin"), int_arg(a, "vmax"));
    store_number(a, "value", value);
    return {};
  };
  ops["entersinglet"] = [](const Args& a, int*) -> Result {
    // ftexts gives at least one element, so text[0] exists even when the column is missing.
    auto text = ftexts<45>(column(a, "text"), 1);
    entersinglet(text_arg(a, "prompt"), int_arg(a, "prompt_len"), text[0]);
    put_back(a, "text", text, 1);
    return {};
  };
  ops["entersingletw"] = [](const Args& a, int*) -> Result {
    auto text = ftexts<85>(column(a, "text"), 1);
    // The variable side works with 85 characters and the panel with 80, so only characters 1 to 80
    // go in. The result is widened to 85 again for put_back.
    Ftext<80> t(text[0].sub(1, 80));
    entersingletw(text_arg(a, "prompt"), int_arg(a, "prompt_len"), t);
    put_back(a, "text", std::vector<Ftext<85>>{Ftext<85>(t.view())}, 1);
    return {};
  };
  ops["editcarray"] = [](const Args& a, int*) -> Result {
    const int n = int_arg(a, "n");
    const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
    // The values start at 0 and there is at least one, so the panel gets a valid pointer for n = 0
    // as well.
    std::vector<float> values(std::max<std::size_t>(count, 1), 0.0f);
    const auto c = column(a, "values");
    // Reals are read directly from the variable because Column only delivers texts and integers.
    // Anything but a real variable leaves the zeros in place, and the matching test after the call
    // then writes nothing back.
    if (c && c->var && c->var->kind == Var::Real)
      for (std::size_t k = 0; k < count && k < c->count; ++k) values[k] = c->var->reals[c->first + k];
    editcarray(Ftext<85>(text_arg(a, "title")), values.data(), n, Ftext<7>(text_arg(a, "label")),
               int_arg(a, "number_column"));
    if (c && c->var && c->var->kind == Var::Real)
      for (std::size_t k = 0; k < count && k < c->count; ++k) c->var->reals[c->first + k] = values[k];
    return {};
  };
  auto picker = [](bool paged10) -> Op {
    return [paged10](const Args& a, int*) -> Result {
      const int n = int_arg(a, "n");
      auto names = ftexts<45>(column(a, "names"), static_cast<std::size_t>(std::max(n, 0)));
      int current = int_arg(a, "current");
      const Ftext<45> title(text_arg(a, "title"));
      // The offset is read only in this branch, so tabgetoption lines may leave it out while
      // cadgetoption lines without it are refused.
      if (paged10) cadgetoption(current, n, names.data(), title, int_arg(a, "offset"));
      else tabgetoption(current, n, names.data(), title);
      store_number(a, "current", current);
      return i(current);
    };
  };
  ops["tabgetoption"] = picker(false);
  ops["cadgetoption"] = picker(true);

  // The dialogs of the dialog library that no menu command opens.
  // get_loading_flags title=t self_weight=s case_number=3 temperature=x
  ops["get_loading_flags"] = [](const Args& a, int*) -> Result {
    // Title, self weight and temperature are both start values and results: each is read into a
    // local, changed by reference and stored afterwards. The case number is input only.
    auto title = ftexts<80>(column(a, "title"), 1);
    int self_weight = int_arg(a, "self_weight");
    float temperature = oreal(a, "temperature").value_or(0);
    get_loading_flags(title[0], self_weight, int_arg(a, "case_number"), temperature);
    put_back(a, "title", title, 1);
    store_number(a, "self_weight", self_weight);
    store_number(a, "temperature", temperature);
    return {};
  };
  // list_box choice=c picked=p entries=e n=3 cancelled=k title="Pick" width=150
  ops["list_box"] = [](const Args& a, int*) -> Result {
    const int n = int_arg(a, "n");
    const auto entries = ftexts<60>(column(a, "entries"), static_cast<std::size_t>(std::max(n, 0)));
    // choice and cancelled are passed by reference, so their present values go in first; both keys
    // are therefore required, even though they mainly name where the results are stored.
    int choice = int_arg(a, "choice"), cancelled = int_arg(a, "cancelled");
    auto picked = ftexts<12>(column(a, "picked"), 1);
    list_box(choice, picked[0], entries.data(), n, cancelled, Ftext<45>(text_arg(a, "title")), int_arg(a, "width"));
    store_number(a, "choice", choice);
    store_number(a, "cancelled", cancelled);
    put_back(a, "picked", picked, 1);
    return i(choice);
  };
  // hlpimpactpanel fill_depth=1.3 hlp_impact=1.1: the job's two values set
  // first; the factor the panel leaves is the result.
  ops["hlpimpactpanel"] = [](const Args& a, int*) -> Result {
    // A value the script leaves out keeps what the job record already holds, possibly from an
    // earlier operation, since vesrel is shared and not reset here.
    if (auto v = oreal(a, "fill_depth")) vesrel.fill_depth = *v;
    if (auto v = oreal(a, "hlp_impact")) vesrel.hlp_impact = *v;
    hlpimpactpanel();
    return num(vesrel.hlp_impact);
  };
  ops["noimpactneeded"] = [](const Args&, int*) -> Result {
    noimpactneeded();
    return {};
  };
  ops["nofatigueneeded"] = [](const Args&, int*) -> Result {
    nofatigueneeded();
    return {};
  };
  // getisthisrail flag=f rail_flag=2: the job's project type set first.
  ops["getisthisrail"] = [](const Args& a, int*) -> Result {
    // The assignment stays in the job record after the operation, so later operations that read it
    // see the new type. Without the key the present type is used.
    if (auto v = oint(a, "rail_flag")) vesint.rail_flag = *v;
    int flag = 0;
    getisthisrail(flag);
    store_number(a, "flag", flag);
    return i(flag);
  };
});

}  // namespace
}  // namespace vk::scene
