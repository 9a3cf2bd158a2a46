// Fortran-style edit descriptors and list-directed reading.
//
// One kit serves the job files, the engine listing and the reports, so that a
// number written by one part of the program reads back identically in another.
//
// Rulings the whole program relies on:
//  - Fw.d and Ew.d round the exact binary value, ties half away from zero
//    (1.25 in F3.1 is "1.3");
//  - a value that rounds to zero prints without a minus sign;
//  - a value that does not fit its field, or is not finite, fills the field
//    with asterisks;
//  - Ew.d has a zero before the point: 1.5E7 in E10.3 is " 0.150E+08".
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vk::fio {

// Iw: right-justified integer.
std::string i(long long v, int w);
// Iw.m: at least m digits, zero-filled.
std::string i(long long v, int w, int m);
// Fw.d
std::string f(double v, int w, int d);
// kPFw.d: the value times 10^scale, the point shifted on the exact decimal
// digits (so 1234.5 in -3PF8.4 is "  1.2345" with no second rounding).
std::string f(double v, int w, int d, int scale);
// The decimals, from d up to d + more, at which Fw.d first tells a and b
// apart (d + more when none does): a value named as failing its limit
// must not print as the limit itself.
int decimals_apart(double a, double b, int w, int d, int more);
// Ew.d (Ew.dEe with e exponent digits; e = 2 is the plain form)
std::string e(double v, int w, int d, int exp_digits = 2);
// A and Aw: text, padded or cut on the left as Fortran does for Aw output
// (a longer text keeps its leftmost w characters).
std::string a(std::string_view s, int w);
// A free-format number (report.csv, the design reports): the shortest
// plain decimal that reads back as the same single-precision value, "0"
// for a negative zero, "*" for a value that is not finite.
std::string shortest(float v);
// nX
inline std::string x(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

// The same edits written into a caller's buffer: exactly w characters at
// `out`, nothing for w <= 0.  The string forms above are made by these, so
// that a field reads the same whichever form wrote it.
void put_i(char* out, long long v, int w);
void put_f(char* out, double v, int w, int d);
void put_f(char* out, double v, int w, int d, int scale);
void put_e(char* out, double v, int w, int d, int exp_digits = 2);
void put_a(char* out, std::string_view s, int w);

// Room for a field of w characters at the end of `s`; the returned pointer
// is where it goes (valid until s changes again).
inline char* grow(std::string& s, int w) {
  const std::size_t at = s.size();
  s.resize(at + static_cast<std::size_t>(w > 0 ? w : 0));
  return s.data() + at;
}

// Appenders for building lines without temporaries at every call site.
struct Line {
  std::string s;
  Line& I(long long v, int w) { put_i(grow(s, w), v, w); return *this; }
  Line& F(double v, int w, int d) { put_f(grow(s, w), v, w, d); return *this; }
  Line& E(double v, int w, int d) { put_e(grow(s, w), v, w, d); return *this; }
  Line& A(std::string_view t) { s += t; return *this; }
  Line& A(std::string_view t, int w) { put_a(grow(s, w), t, w); return *this; }
  Line& X(int n) { s.append(static_cast<std::size_t>(n > 0 ? n : 0), ' '); return *this; }
};

// ---- reading --------------------------------------------------------------

// A number in one token of free-format input: optional sign, digits with an
// optional point, optional exponent with E, D, e or d (the letter may be
// omitted before a signed exponent, as in 1.5+3).  "nan", "inf", a decimal
// comma, an empty token and anything else are refused.
std::optional<double> parse_real(std::string_view token);
// An integer token: optional sign and digits, within the 32-bit range.
std::optional<int> parse_int(std::string_view token);

// A plain decimal at the front of [p, end): an optional sign, then digits
// with at most one point, 1 to 15 digits in all, so that the digits are an
// exact integer and the value is one correctly rounded division (as
// parse_real gives it).  `stop` is where it ends; ok is false when the
// front holds no such number (no digit, or more than 15), and a caller's
// own reader then decides.  The readers that meet such numbers by the
// thousand (a card deck's items) take them here.
struct PlainDecimal {
  bool ok = false;
  bool negative = false;
  std::uint64_t digits = 0;  // the digits as an integer
  int fraction = 0;          // how many stand after the point
  const char* stop = nullptr;
  // digits / 10^fraction, without the sign.
  double magnitude() const {
    constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return static_cast<double>(digits) / kPowers[fraction];
  }
};
inline PlainDecimal plain_decimal(const char* p, const char* end) {
  PlainDecimal d;
  if (p != end && (*p == '-' || *p == '+')) d.negative = *p++ == '-';
  const char* const first = p;
  const char* point = nullptr;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit <= 9) {
      d.digits = d.digits * 10 + digit;  // may wrap past 19 digits: then not ok
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      break;
    }
  }
  d.stop = p;
  const auto count = (p - first) - (point != nullptr ? 1 : 0);
  d.fraction = point != nullptr ? static_cast<int>(p - point - 1) : 0;
  d.ok = count >= 1 && count <= 15;
  return d;
}

// Fixed-field formatted input: the field as read by Iw or Fw.d.  Blanks are
// ignored (BN), an all-blank field is zero, and a field without a point
// takes d implied decimals.  Bad text gives nothing.
std::optional<double> read_f(std::string_view field, int d);
std::optional<long long> read_i(std::string_view field);

// One item of a READ: an integer, a real or a text.
using ReadTarget = std::variant<int*, double*, std::string*>;

// List-directed reading over a stream of lines.  Values are separated by
// blanks or commas, "r*c" repeats c r times, a read may span lines, a
// trailing CR is dropped, and "/" ends the current read leaving the rest of
// the items unchanged.  Each read_* call starts a new record (a new line),
// as a Fortran READ statement does.
class ListReader {
 public:
  // Lines come from the stream, or one at a time from `next_line` (false
  // at end of file), so that a reader can go on where another stopped.
  explicit ListReader(std::istream& in);
  explicit ListReader(std::function<bool(std::string&)> next_line) : next_line_(std::move(next_line)) {}
  // Lines read in place from a text held in memory (split at each LF, a
  // last line without one included, as from a stream); the text must
  // outlive the reader.
  explicit ListReader(std::string_view text) : text_(text), from_text_(true) {}

  // Read one record into the given items; false on end of file or on a
  // value that does not parse (the items read before it keep their values).
  bool read(std::vector<double*> reals);
  // The same into `count` reals in a row.
  bool read(double* reals, int count);
  bool read_floats(std::vector<float*> reals);
  // The same, with the line each value stood on in lines[k] (the record's
  // last line for one a null or a slash left as it was), for messages that
  // name the line of a value.
  bool read_floats(std::vector<float*> reals, std::vector<int>& lines);
  bool read_ints(std::vector<int*> ints);
  // Items of mixed kinds (a text item takes one value as it stands).
  bool read_items(const std::vector<ReadTarget>& items);

  // A whole line as it stands (CR removed); false at end of file.
  bool line(std::string& out);
  // The same without a copy: a view valid until the next call.
  bool line(std::string_view& out);

  // Line number of the last line taken (1-based), for messages.
  int line_number() const { return line_no_; }
  // What the last read left of its record, for a caller whose records
  // hold a fixed number of values: the rest of its last line after the
  // last item taken (empty when the line was used up), and whether a
  // repeat ("3*1.5") had values left.
  std::string_view rest_of_line() const { return have_ ? cur_.substr(pos_) : std::string_view(); }
  bool repeat_left() const { return repeat_left_ > 0; }
  // Of a reader over a text held in memory: the text the last read took,
  // from the start of its first line to the end of its last item (of
  // another reader, its last line's part).
  std::string_view record_text() const;
  // For records that hold a fixed number of values, so that none is
  // misread: after a read of `count` values, why its last line holds more
  // (values left over, or a repeat with values left) or a comma inside a
  // number ("1,5", which would read as 1 and 5); empty when it does not.
  // A comma may close the record and a slash end it.  commas_separate:
  // commas stand between digits on purpose ("0,1,0,").
  std::string overfull(int count, bool commas_separate = false) const;

  // A reader of a text in memory: where the next line begins (what the
  // current line still holds is dropped by the next read, as ever), and a
  // move to `offset`, the beginning of a line, whose line before it is
  // `line_number` (a part of the text already known, passed over).
  std::size_t text_offset() const { return text_pos_; }
  void resume_at(std::size_t offset, int line_number) {
    text_pos_ = offset;
    line_no_ = line_number;
    have_ = false;
    repeat_left_ = 0;
  }
  // Text of the first token that could not be read, for messages.
  const std::string& bad_token() const { return bad_; }
  // The first value the last read left empty, counted from 0, or -1: a
  // null (nothing between two commas, ",," or a leading comma, or a
  // repeat "3*" of nothing), or one that a slash cut off; and the line it
  // stood on.  Such a value keeps what the item held, so a reader whose
  // records hold every value refuses it.
  int first_empty() const { return first_empty_; }
  int empty_line() const { return empty_line_; }
  // The same as read(reals, count), with the line each value stood on in
  // lines[k] (the record's last line for an empty one).
  bool read(double* reals, int count, int* lines);

 private:
  enum class Tok { value, null, slash, eof };
  // The token is a view into the current line or the repeated value,
  // valid until the next call.
  Tok next(std::string_view& tok);
  bool fill();
  template <class Store>
  bool read_generic(int count, const Store& store);
  void begin_record();
  // Reals, each given to put(k, value), which may refuse it.
  template <class Put>
  bool read_reals(int count, const Put& put);
  // The next value when it is a plain decimal (a sign, at most 15 digits,
  // a point) on the current line: its value and text, from the one pass
  // that finds its end (taken); only blanks left on the line (spent); or
  // anything else (other), with nothing taken.
  enum class Plain { taken, spent, other };
  Plain plain_value(double& value, std::string_view& tok);

  std::function<bool(std::string&)> next_line_;
  std::string buf_;
  std::string_view cur_;  // the current line: buf_, or a part of text_
  std::string_view text_;
  std::size_t text_pos_ = 0;
  bool from_text_ = false;
  std::size_t pos_ = 0;
  bool have_ = false;
  int line_no_ = 0;
  int repeat_left_ = 0;
  std::string repeat_tok_;
  bool repeat_null_ = false;
  bool comma_seen_ = false;
  bool at_start_ = true;
  const char* record_start_ = nullptr;  // where the last read's first line began (a text's)
  std::string bad_;
  int first_empty_ = -1;
  int empty_line_ = 0;
  void empty_at(int k) {
    if (first_empty_ < 0) first_empty_ = k, empty_line_ = line_no_;
  }
};

// Formatted reading with a FORMAT text such as "(I5, 2F10.4)" or
// "(2(I4,1X) / 1P3E12.4)", as a Fortran READ with that format does.
//
//   data:     Iw[.m]  Fw.d  Ew.d[Ee]  Dw.d  Gw.d[Ee]  A[w]
//   position: nX  Tc  TLn  TRn  /  :
//   other:    kP (scale), BN, BZ, S, SP, SS; r(...) and rI5 repeat.
// Letters may be lower case; blanks are ignored; commas between items may
// be left out.  A plain X counts as 1X.  Quoted or H text has no meaning on
// input and is refused.
//
// Reading rules (those of Fortran formatted input):
//  - a field past the end of the line reads as blanks; a blank field is 0;
//  - I takes an integer item; F, E, D and G a real item (G also an integer);
//    A a text item (A without a width takes the rest of the line);
//  - kP divides a real by 10^k unless its field has an exponent, and stays
//    in force to the end of the READ;
//  - BZ reads blanks after the first character of a field as zeros;
//  - "/" starts the next line;
//  - when the items are used up, reading ends at the next data descriptor,
//    a ":", or the closing parenthesis;
//  - when the format ends with items left, the next line is started and
//    the format goes on from the last top-level group (with its repeat
//    count), or from its beginning when it has no group.
class Format {
 public:
  enum class Code { i, f, e, d, g, a, x, t, tl, tr, slash, colon, scale, bn, bz };
  struct Item {
    Code code;
    int w = 0;  // width; for X, TL, TR, T the count or column; for P the scale
    int d = 0;  // decimals
  };

  // The format, or nothing with the reason in `error`.
  static std::optional<Format> parse(std::string_view text, std::string* error = nullptr);

  // The items with the repeat counts and groups expanded, and where reading
  // goes on when the format is used up with items left.
  const std::vector<Item>& items() const { return items_; }
  std::size_t reversion_point() const { return reversion_; }

 private:
  std::vector<Item> items_;
  std::size_t reversion_ = 0;
};

enum class ReadStatus {
  ok,
  end,         // the file ended before the items were read
  bad_value,   // a field that does not read as its item (bad_field() holds it)
  bad_format,  // a descriptor that does not suit its item, or none at all
};

// One formatted READ: reads the targets in order from lines taken from
// `next_line` (false at end of file), starting with a new line.
class FormattedReader {
 public:
  FormattedReader(const Format& format, std::function<bool(std::string&)> next_line)
      : format_(format), next_line_(std::move(next_line)) {}
  ReadStatus read(const std::vector<ReadTarget>& targets);
  const std::string& bad_field() const { return bad_; }

 private:
  const Format& format_;
  std::function<bool(std::string&)> next_line_;
  std::string bad_;
};

// Strip one trailing CR (files written on Windows read the same).
inline void chomp_cr(std::string& s) {
  if (!s.empty() && s.back() == '\r') s.pop_back();
}

}  // namespace vk::fio
