// The scene runner's shared part: its variables and the readers of an
// operation's arguments, so that each area of the toolkit registers its
// operations in a file of its own (tools/scene/*.cpp):
//   static const vk::scene::RegisterOps reg([](vk::scene::OpTable& ops) { ops["name"] = ...; });
#pragma once
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "base/text.hpp"
#include "platform/win/win.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/toolkit.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/services.hpp"
#include "toolkit/windows/window_record.hpp"


namespace vk::scene {


using namespace vk;

struct Var {
  enum Kind { Int, Real, Double, Text, Ups } kind = Int;
  int width = 0;  // textN
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  std::vector<double> doubles;
  std::vector<std::string> texts;
  std::vector<ts::Ups> ups;
  std::size_t size() const {
    switch (kind) {
      case Int: return ints.size();
      case Real: return reals.size();
      case Double: return doubles.size();
      case Text: return texts.size();
      default: return ups.size();
    }
  }
};

inline std::map<std::string, Var> vars;
inline std::vector<std::string> var_order;

inline std::string num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}
inline std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : rtrim(s)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A line the runner refuses: the message it says after the line's number
// ("tessel-scene: line 4: bad number x"), and the run ends with status 2.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bounds of a declaration: the elements of one array and the
// characters of one text (`var t text80 12`).
constexpr std::size_t kMaxElements = 10000;
constexpr std::size_t kMaxTextLength = 1000;

// A number written in full (as strtod reads it: 12, -1.5e3, inf, nan); a
// text with anything after the number, or a finite number too large for a
// double, is refused.
inline double to_number(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(begin, &end);
  if (end == begin || *end != '\0') throw Refused("bad number " + text);
  if (errno == ERANGE && std::isinf(v)) throw Refused(text + " is out of the range of a number");
  return v;
}
// A number as a 32-bit word, its fraction dropped: -2147483648 to
// 4294967295 (the values above 2147483647 are words with the top bit set,
// as colours and flags are written); anything else is refused.
inline std::uint32_t to_word(double v) {
  if (!(v > -2147483649.0 && v < 4294967296.0)) throw Refused(num(v) + " is out of the range of an integer (-2147483648 to 4294967295)");
  return static_cast<std::uint32_t>(static_cast<long long>(v));
}
inline std::int32_t to_int32(double v) { return static_cast<std::int32_t>(to_word(v)); }
// A number as a real: a finite one beyond the largest real is refused.
inline float to_real(double v) {
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) throw Refused(num(v) + " is out of the range of a real");
  return static_cast<float>(v);
}
// The value of a text of digits alone (at most nine); nothing for any other.
inline std::optional<std::size_t> digits(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return {};
  return std::stoul(text);
}
// A count written as digits alone, 1 to `most`.
inline std::size_t to_count(const std::string& text, std::size_t most, const std::string& what) {
  const std::size_t n = digits(text).value_or(0);
  if (n < 1 || n > most) throw Refused(what + " " + text + " (1 to " + std::to_string(most) + ")");
  return n;
}
// The range of NAME(i) or NAME(i:j), whose parenthesis is at `open`, as
// 0-based first and last; a malformed one is refused.  Positions past
// any array are left to the caller, which finds them outside.
struct ElementRange {
  std::size_t first = 0, last = 0;
};
inline ElementRange element_range(const std::string& token, std::size_t open) {
  if (token.size() < open + 3 || token.back() != ')') throw Refused("bad element " + token);
  const std::string inside = token.substr(open + 1, token.size() - open - 2);
  const auto colon = inside.find(':');
  const auto position = [&](const std::string& text) {
    const std::size_t n = digits(text).value_or(0);
    if (n == 0) throw Refused("bad element " + token);
    return n - 1;
  };
  const std::size_t first = position(inside.substr(0, colon));
  return {first, colon == std::string::npos ? first : position(inside.substr(colon + 1))};
}

// Each printed line of a variable's state: "name = value".
inline std::vector<std::pair<std::string, std::string>> render(const std::string& name, const Var& v) {
  std::vector<std::pair<std::string, std::string>> out;
  const bool array = v.size() != 1;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string n = array ? name + "(" + std::to_string(i + 1) + ")" : name;
    switch (v.kind) {
      case Var::Int: out.emplace_back(n, std::to_string(v.ints[i])); break;
      case Var::Real: out.emplace_back(n, num(v.reals[i])); break;
      case Var::Double: out.emplace_back(n, num(v.doubles[i])); break;
      case Var::Text: out.emplace_back(n, quote(v.texts[i])); break;
      case Var::Ups: {
        const ts::Ups& u = v.ups[i];
        const std::pair<const char*, std::int64_t> f[] = {
            {"window", u.window}, {"device_context", u.device_context}, {"box", u.box}, {"bitmap", u.bitmap},
            {"pen", u.pen}, {"brush", u.brush}, {"font", u.font}, {"draw_left", u.draw_left},
            {"draw_top", u.draw_top}, {"draw_right", u.draw_right}, {"draw_bottom", u.draw_bottom},
            {"flags", u.flags}, {"current_x", u.current_x}, {"current_y", u.current_y}, {"line_x", u.line_x},
            {"line_y", u.line_y}, {"pixels_per_inch_y", u.pixels_per_inch_y},
            {"pixels_per_inch_x", u.pixels_per_inch_x}, {"autopaint_mode", u.autopaint_mode},
            {"type_tag", u.type_tag}};
        for (const auto& [field, value] : f) out.emplace_back(n + "." + field, std::to_string(value));
        break;
      }
    }
  }
  return out;
}

// Records an area keeps itself (`var NAME TYPE N` with the area's record
// type, such as menu_item_t): it makes them and lists their fields for the
// printout of what changed.
struct RecordType {
  std::function<void(const std::string& name, std::size_t count)> declare;
  std::function<void(std::map<std::string, std::string>& fields)> fields;
};
inline std::map<std::string, RecordType>& record_types() {
  static std::map<std::string, RecordType> types;
  return types;
}

inline std::map<std::string, std::string> snapshot() {
  std::map<std::string, std::string> s;
  for (const auto& [name, v] : vars)
    for (auto& [k, val] : render(name, v)) s[k] = val;
  for (const auto& [type, r] : record_types()) r.fields(s);
  return s;
}

// ---- argument access ---------------------------------------------------------------

struct Args {
  std::map<std::string, std::string> raw;
  bool has(const std::string& k) const { return raw.count(k) != 0; }
  const std::string* get(const std::string& k) const {
    auto it = raw.find(k);
    return it == raw.end() ? nullptr : &it->second;
  }
};

inline bool logs(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  return v && *v == "log";
}

inline std::string unquote(const std::string& s) {
  std::string out;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == '\\' && i + 2 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// ---- lines and declarations ------------------------------------------------------

// Splits a line into words, keeping quoted texts whole.
inline std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool in_quote = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (in_quote) {
      cur += c;
      if (c == '\\' && k + 1 < line.size()) cur += line[++k];
      else if (c == '"') in_quote = false;
    } else if (c == '"') {
      cur += c;
      in_quote = true;
    } else if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The number of elements a declaration gives (1 to kMaxElements).
inline std::size_t elements(const std::string& text) { return to_count(text, kMaxElements, "bad number of elements"); }

inline bool declare(const std::vector<std::string>& w) {
  if (w.size() < 3) return false;
  Var v;
  const std::string& type = w[2];
  if (auto r = record_types().find(type); r != record_types().end()) {
    r->second.declare(w[1], w.size() > 3 ? elements(w[3]) : 1);
    return true;
  }
  if (type == "int") v.kind = Var::Int;
  else if (type == "real") v.kind = Var::Real;
  else if (type == "double") v.kind = Var::Double;
  else if (type == "ups") v.kind = Var::Ups;
  else if (type.rfind("text", 0) == 0) {
    v.kind = Var::Text;
    v.width = static_cast<int>(to_count(type.substr(4), kMaxTextLength, "bad text length"));
  } else return false;
  std::size_t n = 1, k = 3;
  if (k < w.size() && w[k] != "=") n = elements(w[k++]);
  std::vector<std::string> init;
  if (k + 1 < w.size() && w[k] == "=") {
    std::string rest;
    for (std::size_t j = k + 1; j < w.size(); ++j) rest += (rest.empty() ? "" : " ") + w[j];
    std::string item;
    bool q = false;
    for (char c : rest) {
      if (c == '"') q = !q;
      if (c == ',' && !q) { init.push_back(item); item.clear(); } else item += c;
    }
    init.push_back(item);
  }
  for (std::size_t j = 0; j < n; ++j) {
    const std::string* iv = j < init.size() ? &init[j] : nullptr;
    switch (v.kind) {
      case Var::Int: v.ints.push_back(iv ? to_int32(to_number(*iv)) : 0); break;
      case Var::Real: v.reals.push_back(iv ? to_real(to_number(*iv)) : 0.0f); break;
      case Var::Double: v.doubles.push_back(iv ? to_number(*iv) : 0.0); break;
      case Var::Text: {
        std::string t = iv ? (iv->size() > 1 && (*iv)[0] == '"' ? unquote(*iv) : *iv) : std::string();
        t = padded(t, static_cast<std::size_t>(v.width));
        v.texts.push_back(t);
        break;
      }
      case Var::Ups: v.ups.emplace_back(); break;
    }
  }
  if (!vars.count(w[1])) var_order.push_back(w[1]);
  vars[w[1]] = v;
  return true;
}

// Where a line's operation stands: after "NAME = call" (NAME then keeps
// its result), after "call", or first.
inline std::size_t operation_at(const std::vector<std::string>& w, std::string* keep = nullptr) {
  if (w.size() > 2 && w[1] == "=" && w[2] == "call") {
    if (keep) *keep = w[0];
    return 3;
  }
  return !w.empty() && w[0] == "call" ? 1 : 0;
}

// The operation's arguments, name=value after it; a word without '=' is
// refused.
inline Args arguments(const std::vector<std::string>& w, std::size_t op) {
  Args args;
  for (std::size_t j = op + 1; j < w.size(); ++j) {
    const auto eq = w[j].find('=');
    if (eq == std::string::npos) throw Refused(w[j]);
    args.raw[w[j].substr(0, eq)] = w[j].substr(eq + 1);
  }
  return args;
}

// A reference NAME, NAME(i) or NAME(i:j): the variable and the 0-based
// range; nothing when NAME is no variable or the range lies outside it.
inline Var* ref(const std::string& token, std::size_t& first, std::size_t& count) {
  const auto p = token.find('(');
  auto it = vars.find(token.substr(0, p));
  if (it == vars.end() || it->second.size() == 0) return nullptr;
  std::size_t last = it->second.size() - 1;
  first = 0;
  if (p != std::string::npos) {
    const auto r = element_range(token, p);
    first = r.first;
    last = r.last;
  }
  if (first > last || last >= it->second.size()) return nullptr;
  count = last - first + 1;
  return &it->second;
}

// A number stored into the int, real or double variable an argument names
// (nothing when it names none).
template <class T>
void store_number(const Args& a, const std::string& k, T value) {
  const std::string* v = a.get(k);
  std::size_t f, n;
  Var* r = v ? ref(*v, f, n) : nullptr;
  if (r == nullptr) return;
  if (r->kind == Var::Int) r->ints[f] = to_int32(static_cast<double>(value));
  if (r->kind == Var::Real) r->reals[f] = to_real(static_cast<double>(value));
  if (r->kind == Var::Double) r->doubles[f] = static_cast<double>(value);
}

inline std::vector<double> numbers(const std::string& s) {
  std::vector<double> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(to_number(item));
  return out;
}

// A text stored, blank-padded to its width, into the text variable an
// argument names (nothing when it names none).
inline void store_text(const Args& a, const std::string& k, const std::string& value) {
  const std::string* v = a.get(k);
  std::size_t f, n;
  if (Var* r = v ? ref(*v, f, n) : nullptr; r && r->kind == Var::Text)
    r->texts[f] = padded(value, static_cast<std::size_t>(r->width));
}

inline std::optional<double> number(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return {};
  std::size_t f, n;
  if (Var* r = ref(*v, f, n)) {
    if (r->kind == Var::Int) return r->ints[f];
    if (r->kind == Var::Real) return r->reals[f];
    if (r->kind == Var::Double) return r->doubles[f];
    return {};
  }
  if (*v == "true") return 1;
  if (*v == "false") return 0;
  return to_number(*v);
}
inline std::optional<int> oint(const Args& a, const std::string& k) {
  auto v = number(a, k);
  return v ? std::optional<int>(to_int32(*v)) : std::nullopt;
}
inline std::optional<std::uint32_t> ou32(const Args& a, const std::string& k) {
  auto v = number(a, k);
  return v ? std::optional<std::uint32_t>(to_word(*v)) : std::nullopt;
}
inline std::optional<float> oreal(const Args& a, const std::string& k) {
  auto v = number(a, k);
  return v ? std::optional<float>(to_real(*v)) : std::nullopt;
}
inline std::optional<bool> obool(const Args& a, const std::string& k) {
  auto v = number(a, k);
  return v ? std::optional<bool>(*v != 0) : std::nullopt;
}
inline std::optional<std::string> otext(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return {};
  if (!v->empty() && (*v)[0] == '"') return unquote(*v);
  std::size_t f, n;
  if (Var* r = ref(*v, f, n); r && r->kind == Var::Text) return r->texts[f];
  return *v;
}
inline ts::Ups* oups(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return nullptr;
  std::size_t f, n;
  Var* r = ref(*v, f, n);
  return r && r->kind == Var::Ups ? &r->ups[f] : nullptr;
}
inline int* oref_int(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return nullptr;
  std::size_t f, n;
  Var* r = ref(*v, f, n);
  return r && r->kind == Var::Int ? &r->ints[f] : nullptr;
}
template <std::size_t N>
inline std::array<int, N>* oref_ints(const Args& a, const std::string& k, std::array<int, N>& scratch) {
  return oref_int(a, k) ? &scratch : nullptr;
}
template <std::size_t N>
void store_ints(const Args& a, const std::string& k, const std::array<int, N>& values) {
  if (int* p = oref_int(a, k)) {
    std::size_t f, n;
    Var* r = ref(*a.get(k), f, n);
    for (std::size_t i = 0; i < N && f + i < r->ints.size(); ++i) p[i] = values[i];
  }
}
// Element i of a number variable; a text or drawing context is refused
// where numbers are meant.
inline double element_number(const Var& r, const std::string& name, std::size_t i) {
  switch (r.kind) {
    case Var::Int: return r.ints[i];
    case Var::Real: return r.reals[i];
    case Var::Double: return r.doubles[i];
    default: throw Refused(name + " holds no numbers");
  }
}
inline std::optional<std::vector<float>> oreals(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return {};
  std::size_t f, n;
  if (Var* r = ref(*v, f, n)) {
    std::vector<float> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(to_real(element_number(*r, *v, f + i)));
    return out;
  }
  std::vector<float> out;
  for (double d : numbers(*v)) out.push_back(to_real(d));
  return out;
}
inline std::optional<std::vector<int>> oints(const Args& a, const std::string& k) {
  const std::string* v = a.get(k);
  if (!v) return {};
  std::size_t f, n;
  if (Var* r = ref(*v, f, n)) {
    std::vector<int> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(to_int32(element_number(*r, *v, f + i)));
    return out;
  }
  std::vector<int> out;
  for (double d : numbers(*v)) out.push_back(to_int32(d));
  return out;
}
inline win::HWND owin(const Args& a, const std::string& k) { return win::HWND{ou32(a, k).value_or(0)}; }

inline bool logged_close(win::HWND h) {
  std::cout << "close_procedure window=" << h.id << "\n";
  return true;
}

// A procedure argument given as `NAME=log` (callback=log, close_procedure=log
// ...): a procedure that prints its name and arguments and accepts.
inline std::string shown(win::HWND h) { return std::to_string(h.id); }
inline std::string shown(const ts::Ups& u) { return "ups(window=" + std::to_string(u.window) + ")"; }
template <class T>
std::string shown(const T& v) {
  if constexpr (std::is_arithmetic_v<T>) return std::to_string(v);
  else if constexpr (std::is_pointer_v<T>) return v ? "*" : "null";
  else return "?";
}
template <class R, class... A>
std::function<R(A...)> logged(const std::string& name) {
  return [name](A... args) -> R {
    std::cout << name;
    ((std::cout << ' ' << shown(args)), ...);
    std::cout << std::endl;
    if constexpr (!std::is_void_v<R>) return R(true);
  };
}

using Result = std::optional<std::string>;
using Op = std::function<Result(const Args&, int*)>;

inline std::string i(long long v) { return std::to_string(v); }


using OpTable = std::map<std::string, Op>;

// The window operations' `menu=` argument: an array of menu items, read by
// the area that keeps them.
inline std::function<std::optional<std::span<tessel::MenuItem>>(const Args&, const std::string&)>& menu_items_arg() {
  static std::function<std::optional<std::span<tessel::MenuItem>>(const Args&, const std::string&)> read;
  return read;
}

// The window operations' `toolbar=` argument: an array of toolbar items,
// read by the area that keeps them.
inline std::function<std::optional<std::span<tessel::ToolbarItem>>(const Args&, const std::string&)>& toolbar_items_arg() {
  static std::function<std::optional<std::span<tessel::ToolbarItem>>(const Args&, const std::string&)> read;
  return read;
}
// A reference to declared records: NAME (the whole array), NAME(i) or
// NAME(i:j), 1-based; nothing when the name is unknown or the range lies
// outside the array.
template <class T>
std::optional<std::span<T>> record_slice(std::map<std::string, std::vector<T>>& records, const std::string* v) {
  if (!v) return {};
  const auto p = v->find('(');
  auto it = records.find(v->substr(0, p));
  if (it == records.end()) return {};
  std::span<T> all(it->second);
  if (p == std::string::npos) return all;
  const auto [first, last] = element_range(*v, p);
  if (last >= all.size() || first > last) return {};
  return all.subspan(first, last - first + 1);
}

// The dialog item arrays (`var items dialog_t N`): the item array an argument names and the 0-based index of its item (the
// first for the whole array); null when it names none.
std::vector<ts::dialog_t>* dialog_items_of(const Args& a, const std::string& k, std::size_t* index = nullptr);

// A variable whose elements an area lends to the toolkit in a form of its
// own (a text column of a spreadsheet reads one block of characters): the
// runner calls `lend` before each operation and loop, so the block holds
// the variable, and `take_back` after it, so what the toolkit wrote there
// lands in the variable.
struct Lending {
  std::function<void()> lend, take_back;
};
inline std::vector<Lending>& lendings() {
  static std::vector<Lending> all;
  return all;
}

// Every registered adder runs once when the runner builds its table.
inline std::vector<void (*)(OpTable&)>& op_adders() {
  static std::vector<void (*)(OpTable&)> adders;
  return adders;
}
struct RegisterOps {
  explicit RegisterOps(void (*add)(OpTable&)) { op_adders().push_back(add); }
};

}  // namespace vk::scene
