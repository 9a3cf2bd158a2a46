// Numeric dialog fields: the scan procedures that keep an edit item's
// stored value and its text in step, the range checks with their
// Modify/Restore question, the real-number syntax test while typing and
// the spinner's step.
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/text.hpp"
#include "base/fortran.hpp"
#include "toolkit/dialogs.hpp"
#include "toolkit/tessel.hpp"
#include "toolkit/windows/services.hpp"

namespace vk::tessel {

namespace {

struct Format {
  char letter = 0;  // lower case; 0 when the text is not a format
  int w = 0, m = -1;
};

// "(iW.M)", "(zW.M)", "(gW.D)", "(fW.D)", "(eW.D)", "(a)".
Format parse_format(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Format f;
  if (s.size() < 3 || s.front() != '(' || s.back() != ')') return f;
  s = s.substr(1, s.size() - 2);
  if (s == "a") { f.letter = 'a'; return f; }
  if (s.empty() || std::string_view("izgfe").find(s[0]) == std::string_view::npos) return f;
  std::size_t at = 1;
  auto number = [&](int& out) {
    const std::size_t from = at;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
    if (at == from || at - from > 4) return false;
    out = std::atoi(s.c_str() + from);
    return true;
  };
  if (!number(f.w) || f.w <= 0) return f;
  if (at < s.size()) {
    if (s[at] != '.') return f;
    ++at;
    if (!number(f.m) || at != s.size()) return f;
  }
  f.letter = s[0];
  return f;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w), '*'); }

std::string right(const std::string& digits, int w) {
  if (static_cast<int>(digits.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - digits.size(), ' ') + digits;
}

std::string strip_blanks(std::string_view text, std::size_t width) {
  std::string out;
  for (char c : text.substr(0, std::min(text.size(), width)))
    if (c != ' ') out += c;
  return out;
}

float to_float(double v) {
  if (v > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (v < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// The value write: the stored value in the item's format, left-adjusted
// into the whole text.  A failed write leaves the text as it was.
void value_write(dialog_t& it, const std::string& written) {
  if (written.empty()) return;
  std::size_t b = 0;
  while (b < written.size() && written[b] == ' ') ++b;
  it.value_text = std::string_view(written).substr(b);
}

void write_stored(dialog_t& it) {
  switch (it.data_type & 0xFFFF) {
    case kDataInteger: case kDataHex: value_write(it, write_integer(it.state, it.format.view())); break;
    case kDataReal: value_write(it, write_real(it.real_value, it.format.view())); break;
    case kDataDouble: value_write(it, write_real(it.double_value, it.format.view())); break;
    default: break;
  }
}

// A failed keystroke: characters go from the end until what is left
// passes the test.
template <class Test>
int remove_tail(dialog_t& it, Test ok) {
  ts::beep();
  for (int n = std::min(it.value_length, 256); n >= 1; --n) {
    it.value_text.at1(n) = ' ';
    it.value_length = n - 1;
    if (ok()) break;
  }
  return 0;
}

bool box_then(HWND dialog, const char* title, const std::string& message) {
  return modify_restore_box(dialog, title, message);
}

// The shared body of the three range checks; `store` keeps the value,
// `limit` writes a limit with the item's format.
template <class V, class Store, class Limit>
bool check_range(HWND dialog, int status, dialog_t& it, V value, V max, V min, Store store, Limit limit) {
  bool restore;
  if (status != 0) {
    restore = box_then(dialog, "Conversion Error", "Invalid format");
  } else if (value > max || value < min) {
    const bool above = value > max;
    std::string text = limit(above ? max : min);
    text = padded(text, 20);
    std::string shown(rtrim(text));
    restore = box_then(dialog, "Range Check Error", (above ? "Maximum value is " : "Minimum value is ") + shown);
    if (!restore) it.value_text = text;
  } else {
    store(value);
    return true;
  }
  if (!restore) return false;
  write_stored(it);
  it.event_code = ts::kEventRestored;
  return true;
}

template <class V, class Store, class Limit>
bool old_check_range(HWND dialog, int status, dialog_t&, V value, V max, V min, Store store, Limit limit) {
  MessageBoxArgs a;
  a.style = 0x30;
  a.window = dialog;
  if (status != 0) {
    a.title = "Conversion Error";
    message_box("Invalid format", a);
    return false;
  }
  if (value > max || value < min) {
    const bool above = value > max;
    std::string text(rtrim(limit(above ? max : min)));
    a.title = "Range Check Error";
    message_box((above ? "Maximum value is " : "Minimum value is ") + text, a);
    store(above ? max : min);
    return false;
  }
  store(value);
  return true;
}

int scan_integer(HWND dialog, std::span<dialog_t> items, int index, bool hex) {
  if (index < 1 || index > static_cast<int>(items.size())) return 1;
  dialog_t& it = items[static_cast<std::size_t>(index - 1)];
  auto read = [&] { return hex ? read_hex_field(it.value_text.sub(1, 20)) : read_integer_field(it.value_text.sub(1, 30)); };
  const int code = it.event_code;
  if (code == ts::kEventInitialise) {
    write_stored(it);
    return 1;
  }
  if (code >= 0x200 && code <= 0x3FF) {
    // The step starts from the text as shown.
    if (const std::optional<int> r = read()) {
      const long long next = static_cast<long long>(*r) + static_cast<long long>(updown_increment(code)) * it.int_increment;
      if (next > it.int_max) { it.state = it.int_max; ts::beep(); }
      else if (next < it.int_min) { it.state = it.int_min; ts::beep(); }
      else it.state = static_cast<int>(next);
    } else {
      ts::beep();
    }
    write_stored(it);
    return 1;
  }
  if (code == ts::kEventChanged) {
    if (read()) return 1;
    return remove_tail(it, [&] { return read().has_value(); });
  }
  if (code == ts::kEventValidate) {
    const std::optional<int> r = read();
    return check_integer_range(dialog, r ? 0 : 1, it, r.value_or(0)) ? 1 : 0;
  }
  return 1;
}

template <class V>
int scan_real(HWND dialog, std::span<dialog_t> items, int index, bool dbl) {
  if (index < 1 || index > static_cast<int>(items.size())) return 1;
  dialog_t& it = items[static_cast<std::size_t>(index - 1)];
  const int code = it.event_code;
  auto read = [&] { return read_real_field(it.value_text.sub(1, 30)); };
  if (code == ts::kEventInitialise) {
    write_stored(it);
    return 1;
  }
  if (code >= 0x200 && code <= 0x3FF) {
    if (const std::optional<double> r = read()) {
      if (dbl) {
        const double next = *r + updown_increment(code) * it.double_increment;
        if (next > it.double_max) { it.double_value = it.double_max; ts::beep(); }
        else if (next < it.double_min) { it.double_value = it.double_min; ts::beep(); }
        else it.double_value = next;
      } else {
        const float next = to_float(*r) + static_cast<float>(updown_increment(code)) * it.real_increment;
        if (next > it.real_max) { it.real_value = it.real_max; ts::beep(); }
        else if (next < it.real_min) { it.real_value = it.real_min; ts::beep(); }
        else it.real_value = next;
      }
    } else {
      ts::beep();
    }
    write_stored(it);
    return 1;
  }
  if (code == ts::kEventChanged) {
    if (real_syntax_ok(it)) return 1;
    return remove_tail(it, [&] { return real_syntax_ok(it); });
  }
  if (code == ts::kEventValidate) {
    const std::optional<double> r = read();
    const bool ok = dbl ? check_double_range(dialog, r ? 0 : 1, it, r.value_or(0))
                        : check_real_range(dialog, r ? 0 : 1, it, to_float(r.value_or(0)));
    if (ok) write_stored(it);
    return ok ? 1 : 0;
  }
  return 1;
}

}  // namespace

// ---- writing and reading ---------------------------------------------------------------------

std::string write_integer(int value, std::string_view format) {
  const Format f = parse_format(format);
  if (f.letter == 'i') return fio::i(value, f.w, f.m < 0 ? 1 : f.m);
  if (f.letter == 'z') {
    // A negative value is written as its 32-bit pattern.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(value));
    std::string digits = buf;
    const int m = f.m < 0 ? 1 : f.m;
    if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    if (m == 0 && value == 0) digits.clear();
    return right(digits, f.w);
  }
  return {};
}

std::string write_real(double value, std::string_view format) {
  const Format f = parse_format(format);
  if (f.letter == 'f') return fio::f(value, f.w, std::max(f.m, 0));
  if (f.letter == 'e') return fio::e(value, f.w, std::max(f.m, 1));
  if (f.letter != 'g') return {};
  const int d = f.m < 0 ? 6 : f.m;
  if (!std::isfinite(value)) return stars(f.w);
  if (d == 0) return fio::e(value, f.w, 1);
  if (value == 0) return fio::f(0.0, f.w - 4, d - 1) + "    ";
  // The decimal exponent of the value rounded to d significant digits.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(value));
  const char* e = std::strchr(buf, 'e');
  const int k = (e != nullptr ? std::atoi(e + 1) : 0) + 1;
  if (k >= 0 && k <= d) return fio::f(value, f.w - 4, d - k) + "    ";
  return fio::e(value, f.w, d);
}

std::optional<int> read_integer_field(std::string_view text) {
  const std::string s = strip_blanks(text, 30);
  if (s.empty()) return 0;
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (i == s.size()) return std::nullopt;  // a lone sign
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (s[0] == '-') v = -v;
  if (v > INT_MAX || v < INT_MIN) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<int> read_hex_field(std::string_view text) {
  const std::string s = strip_blanks(text, 20);
  std::size_t i = 0;
  while (i < s.size() && s[i] == '0') ++i;
  if (s.size() - i > 8) return std::nullopt;  // more than 32 bits
  std::uint32_t v = 0;
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    v = (v << 4) | static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  return static_cast<int>(v);
}

std::optional<double> read_real_field(std::string_view text) {
  const std::string s = strip_blanks(text, 30);
  if (s.empty()) return 0.0;
  std::size_t i = 0;
  std::string num;
  if (s[i] == '+' || s[i] == '-') num += s[i++];
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { num += s[i++]; ++digits; }
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { num += s[i++]; ++digits; }
  }
  if (digits == 0) return std::nullopt;  // a lone sign or point
  if (i < s.size()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    if (c == 'e' || c == 'd') ++i;
    else if (c != '+' && c != '-') return std::nullopt;
    num += 'e';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    std::size_t exp_digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { num += s[i++]; ++exp_digits; }
    if (exp_digits == 0) return std::nullopt;  // an exponent without digits
  }
  if (i != s.size()) return std::nullopt;
  const double v = std::strtod(num.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// ---- the procedures ---------------------------------------------------------------------------

int dlg_scan_integer(HWND dialog, std::span<dialog_t> items, int index) { return scan_integer(dialog, items, index, false); }
int dlg_scan_hex(HWND dialog, std::span<dialog_t> items, int index) { return scan_integer(dialog, items, index, true); }
int dlg_scan_real(HWND dialog, std::span<dialog_t> items, int index) { return scan_real<float>(dialog, items, index, false); }
int dlg_scan_double(HWND dialog, std::span<dialog_t> items, int index) { return scan_real<double>(dialog, items, index, true); }
int dlg_scan_character(HWND, std::span<dialog_t>, int) { return 1; }

bool check_integer_range(HWND dialog, int status, dialog_t& it, int value) {
  return check_range<int>(dialog, status, it, value, it.int_max, it.int_min, [&](int v) { it.state = v; },
                          [&](int v) { return write_integer(v, it.format.view()); });
}
bool check_real_range(HWND dialog, int status, dialog_t& it, float value) {
  return check_range<float>(dialog, status, it, value, it.real_max, it.real_min, [&](float v) { it.real_value = v; },
                            [&](float v) { return write_real(v, it.format.view()); });
}
bool check_double_range(HWND dialog, int status, dialog_t& it, double value) {
  return check_range<double>(dialog, status, it, value, it.double_max, it.double_min,
                             [&](double v) { it.double_value = v; },
                             [&](double v) { return write_real(v, it.format.view()); });
}
bool old_check_integer_range(HWND dialog, int status, dialog_t& it, int value) {
  return old_check_range<int>(dialog, status, it, value, it.int_max, it.int_min, [&](int v) { it.state = v; },
                              [&](int v) { return write_integer(v, it.format.view()); });
}
bool old_check_real_range(HWND dialog, int status, dialog_t& it, float value) {
  return old_check_range<float>(dialog, status, it, value, it.real_max, it.real_min,
                                [&](float v) { it.real_value = v; },
                                [&](float v) { return write_real(v, it.format.view()); });
}
bool old_check_double_range(HWND dialog, int status, dialog_t& it, double value) {
  return old_check_range<double>(dialog, status, it, value, it.double_max, it.double_min,
                                 [&](double v) { it.double_value = v; },
                                 [&](double v) { return write_real(v, it.format.view()); });
}

bool real_syntax_ok(const dialog_t& it) {
  const int n = std::min(std::max(it.value_length, 0), 256);
  auto ch = [&](int p) { return p >= 1 && p <= 256 ? it.value_text.at1(p) : ' '; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  int i = 1;
  while (i <= n && ch(i) == ' ') ++i;
  if (ch(i) == '+' || ch(i) == '-') ++i;
  auto digits = [&] {
    const int from = i;
    while (i - from < n - from + 1 && digit(ch(i))) ++i;
  };
  digits();
  if (ch(i) == '.') ++i;
  digits();
  const char e = static_cast<char>(std::tolower(static_cast<unsigned char>(ch(i))));
  if (e == 'd' || e == 'e') ++i;
  if (ch(i) == '+' || ch(i) == '-') ++i;
  digits();
  for (int p = i; p <= 256; ++p)
    if (ch(p) != ' ') return false;
  return true;
}

int updown_increment(int event_code) {
  const int v = event_code & 0x1FF;
  return v >= 0x100 ? v - 0x200 : v;
}

}  // namespace vk::tessel
