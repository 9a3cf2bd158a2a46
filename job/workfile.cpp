#include "job/workfile.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "base/replace_file.hpp"
#include "base/text.hpp"
#include "job/files.hpp"
#include "platform/host.hpp"
#include "records/vesnum.hpp"
#include "shell/services.hpp"
#include "shell/trace.hpp"

namespace vk {

namespace {
JobHooks installed_hooks;

}  // namespace

const JobHooks& job_hooks() {
  const JobHooks& h = installed_hooks;
  if (!h.number_model || !h.place_critical_sections || !h.clear_envelope_selections ||
      !h.preset_envelope_selections || !h.load_default_envelopes)
    throw std::logic_error("the job layer's hooks were not installed (install_program_hooks)");
  return h;
}

void set_job_hooks(const JobHooks& h) { installed_hooks = h; }

namespace {
const JobHooks& hooks() { return job_hooks(); }

// Whether `text`, read as the reader reads a real, gives back v itself
// (never for a value that is not a number or infinite: the reader refuses
// a text beyond the largest float).
bool reads_back(const std::string& text, float v) {
  const std::optional<double> back = fio::parse_real(text);
  return std::isfinite(v) && back && std::fabs(*back) <= std::numeric_limits<float>::max() &&
         static_cast<float>(*back) == v;
}
}  // namespace

// A real in the fewest digits that read back as the same float.  The
// reader refuses a text beyond the largest float, so the largest floats
// take one digit more than the nearest decimal needs (3.402823466E+38 for
// the largest, whose nine digits would round above it).
std::string real_text(float v) {
  const double a = std::fabs(static_cast<double>(v));
  if (a == 0.0) return "0.0";
  if (a >= 1e-3 && a < 1e9) {
    for (int d = 1; d <= 12; ++d) {
      std::string s = trimmed(fio::f(v, 40, d));
      if (reads_back(s, v)) return s;
    }
  }
  for (int d = 1; d <= 10; ++d) {
    std::string s = trimmed(fio::e(v, 40, d));
    if (reads_back(s, v)) return s;
  }
  return trimmed(fio::e(v, 40, 9));
}

namespace {

constexpr const char* kVersionLine = "\"TEMPORARY FILE for AUSTROADS SOLUTION\",2.50";

constexpr const char* kEnvelopeSetLabels[] = {
    "Envelope set for bending&shear design", "Envelope set for crack width design",
    "Envelope set for resostress design",    "Envelope set for fatigue design",
    "Envelope set for crack control design", "Most recent ultimate envelope",
    "Most recent serv envelope"};

std::string int_text(long long v) { return trimmed(fio::i(v, 20)); }

// The file being written, line by line.
class Writer {
 public:
  // Lines composed elsewhere, as they stand.
  void raw(std::string_view t) { s_ += t; }
  // A fixed-form line, from column 1.
  void fixed(std::string_view t) {
    s_ += t;
    s_ += '\n';
  }
  // A free-format line: the leading blank, then the content.
  void free(std::string_view t) {
    s_ += ' ';
    fixed(t);
  }
  void heading(std::string_view t) { free("\"" + std::string(t) + "\""); }
  void values(const std::vector<std::string>& v) {
    std::string t;
    for (const auto& x : v) t += (t.empty() ? "" : " ") + x;
    free(t);
  }
  void label_value(std::string_view label, const std::vector<std::string>& v) {
    std::string t = "\"" + std::string(label) + "\",";
    for (const auto& x : v) t += " " + x;
    free(t);
  }
  void quoted(std::string_view label, std::string_view text) {
    free("\"" + std::string(label) + "\",\"" + std::string(text) + "\"");
  }
  const std::string& str() const { return s_; }
  // The first value met that its line cannot hold so that it reads back,
  // with its field; empty while every value could be written.
  std::string fault;

 private:
  std::string s_;
};

// Flags of 13, 13 and 4 values, each a blank and one digit; factors the
// same with a blank and an F7.3 field.
void write_envelope_columns(Writer& w, const int* flags, const float* factors) {
  const int from[] = {0, 13, 26}, to[] = {13, 26, 30};
  for (int g = 0; g < 3; ++g) {
    std::string t;
    for (int k = from[g]; k < to[g]; ++k) {
      t += ' ';
      t += fio::i(flags[k], 1);
    }
    w.fixed(t);
  }
  for (int g = 0; g < 3; ++g) {
    std::string t;
    for (int k = from[g]; k < to[g]; ++k) {
      t += ' ';
      t += fio::f(factors[k], 7, 3);
    }
    w.fixed(t);
  }
}

bool digit_flag(int v) { return v >= 0 && v <= 9; }

// Values that their line form cannot hold; empty when all can be written.
std::string unwritable() {
  for (int e = 1; e <= 100; ++e)
    for (int j = 1; j <= 30; ++j) {
      if (!digit_flag(vesint.envelope_case_flag(j, e)))
        return "the flag of load case " + std::to_string(j) + " in stored envelope " + std::to_string(e) +
               " is " + std::to_string(vesint.envelope_case_flag(j, e)) + ", not a single digit";
      if (!envelope_factor_fits(vesint.envelope_case_factor(j, e)))
        return "the load factor of load case " + std::to_string(j) + " in stored envelope " + std::to_string(e) +
               " is " + real_text(vesint.envelope_case_factor(j, e)) + ", outside -99.999 to 999.999";
    }
  for (int k = 1; k <= EnvelopeSets::set_count; ++k)
    for (int m = 1; m <= EnvelopeSets::size(k); ++m)
      if (!digit_flag(vesint.envelope_set.flag(k, m)))
        return "a flag of the envelope selection \"" + std::string(kEnvelopeSetLabels[k - 1]) + "\" is not a single digit";
  if (vesint.test_load_count < 0 || vesint.test_load_count > 9)
    return "the number of test loads is " + std::to_string(vesint.test_load_count) + ", outside 0 to 9";
  // A name holding a line break would split its line and every later
  // read of the file.
  const std::pair<const char*, const Ftext<255>*> names[] = {
      {"the job path", &zelkgenstr.job_path},
      {"the construction vehicle file", &vesstr.construction_vehicle_file},
      {"the HLP/user vehicle file", &vesstr.user_vehicle_file},
      {"user vehicle file 2", &vesstr.user_vehicle2_file},
      {"user vehicle file 3", &vesstr.user_vehicle3_file}};
  for (const auto& [what, name] : names)
    if (const std::string why = unstorable_path(name->rtrim()); !why.empty()) return std::string(what) + ": " + why;
  return {};
}

// ---- reading ----------------------------------------------------------------

// Each value is refused on the line it stands on.
void store(WorkFileReader& in, double v, int& to, int line) {
  // Within the range the conversion is exact just for a whole number (a
  // NaN fails the range test).
  if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) ||
      static_cast<double>(static_cast<int>(v)) != v)
    in.fail_on(line, "an integer was expected, " + real_text(static_cast<float>(v)) + " was found");
  to = static_cast<int>(v);
}

void store(WorkFileReader& in, double v, float& to, int line) {
  if (std::fabs(v) > std::numeric_limits<float>::max()) in.fail_on(line, "a value is too large");
  to = static_cast<float>(v);
}

// All the values are read before the first is stored, each with the line
// it stands on (`before`: the lines of the file before the reader's
// first).  A value left empty (nothing between two commas, a slash before
// the record's end) would keep what the field held before: the record
// holds every value, or it is refused.
void read_values(WorkFileReader& in, fio::ListReader& r, double* got, int* lines, int count, int before = 0) {
  std::fill(got, got + count, 0.0);
  const bool read = r.read(got, count, lines);
  for (int k = 0; k < count; ++k) lines[k] += before;
  if (!read) {
    if (!r.bad_token().empty()) in.fail_on(before + r.line_number(), quoted_part(r.bad_token()) + " is not a number");
    in.fail("the record ends before its values");
  }
  if (r.first_empty() >= 0)
    in.fail_on(before + r.empty_line(), (count == 1 ? std::string("its value") :
                                "value " + std::to_string(r.first_empty() + 1) + " of its " + std::to_string(count)) +
                                   " is empty (nothing stands between two commas, or a slash ends the line before "
                                   "it); an empty value is never taken as 0");
}

void store(WorkFileReader& in, const FieldRef* items, int count, const double* got, const int* lines) {
  for (int k = 0; k < count; ++k) {
    if (items[k].i) store(in, got[k], *items[k].i, lines[k]);
    else store(in, got[k], *items[k].f, lines[k]);
  }
}

std::string_view after_first_comma(std::string_view line) {
  const std::size_t c = line.find(',');
  return c == std::string_view::npos ? line : line.substr(c + 1);
}

// The whole of a stream: of a file, in one read of its size; else a block
// at a time.
std::string whole(std::istream& in) {
  std::string t;
  if (!in) return t;
  std::streambuf* const buf = in.rdbuf();
  const std::streamoff here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
  const std::streamoff end = here < 0 ? -1 : static_cast<std::streamoff>(buf->pubseekoff(0, std::ios::end, std::ios::in));
  if (here >= 0 && end >= here && buf->pubseekpos(here, std::ios::in) == here) {
    t.resize(static_cast<std::size_t>(end - here));
    t.resize(static_cast<std::size_t>(buf->sgetn(t.data(), static_cast<std::streamsize>(t.size()))));
    // Whatever the file gained since its size was taken.
    char more[4096];
    for (std::streamsize got = 0; (got = buf->sgetn(more, sizeof more)) > 0;) t.append(more, static_cast<std::size_t>(got));
    return t;
  }
  char block[16384];
  while (in.read(block, sizeof block) || in.gcount() > 0) t.append(block, static_cast<std::size_t>(in.gcount()));
  return t;
}

}  // namespace

bool envelope_factor_fits(double factor) {
  // Strictly inside the edges the rounded value always fits, outside
  // -100 to 1000 it never does; only a value in the last thousandth before
  // an edge needs the formatter, which decides its tie on the exact value.
  if (!std::isfinite(factor)) return false;
  if (factor > -99.999 && factor < 999.999) return true;
  if (factor < -100.0 || factor > 1000.0) return false;
  return fio::f(factor, 7, 3).find('*') == std::string::npos;
}

float envelope_factor_kept(float factor) {
  // A factor that is already the float of three decimals reads back as
  // itself.
  if (static_cast<float>(std::round(static_cast<double>(factor) * 1000.0) / 1000.0) == factor) return factor;
  if (!envelope_factor_fits(factor)) return factor;
  const std::optional<double> kept = fio::parse_real(trimmed(fio::f(factor, 7, 3)));
  return kept ? static_cast<float>(*kept) : factor;
}

void WorkFileReader::fail(const std::string& what, bool unreadable) const { fail_on(r_.line_number(), what, unreadable); }

void WorkFileReader::fail_on(int line, const std::string& what, bool unreadable) const {
  throw WorkFileError{line, what, unreadable, field_};
}

std::string WorkFileError::where() const {
  return "line " + std::to_string(line) + (field.empty() ? "" : " (" + field + ")");
}

std::string WorkFileError::located() const { return line > 0 ? where() + ": " + what : what; }

void WorkFileReader::set_field(std::string_view field) { field_ = trimmed(field); }

void WorkFileReader::whole_record(const fio::ListReader& r, int count) {
  const bool commas = commas_separate_;
  commas_separate_ = false;
  if (std::string why = r.overfull(count, commas); !why.empty()) fail(why, false);
}

WorkFileReader::WorkFileReader(std::istream& in, std::string name) : WorkFileReader(whole(in), std::move(name)) {}

WorkFileReader::WorkFileReader(std::string text, std::string name)
    : text_(std::move(text)), r_(std::string_view(text_)), name_(std::move(name)) {}

std::string_view WorkFileReader::line_view() {
  std::string_view s;
  if (!r_.line(s)) {
    if (text_.empty()) fail("the file is empty");
    fail_on(r_.line_number() + 1, "the file ends before this line");
  }
  return s;
}

std::string WorkFileReader::line() { return std::string(line_view()); }

void WorkFileReader::skip(int lines) {
  for (int k = 0; k < lines; ++k) line_view();
}

const double* WorkFileReader::values(int count) {
  if (got_.size() < static_cast<std::size_t>(count)) {
    got_.resize(static_cast<std::size_t>(count));
    lines_.resize(static_cast<std::size_t>(count));
  }
  read_values(*this, r_, got_.data(), lines_.data(), count);
  whole_record(r_, count);
  return got_.data();
}

void WorkFileReader::record(const FieldRef* items, int count) {
  const double* got = values(count);
  store(*this, items, count, got, lines_.data());
}

void WorkFileReader::record(int* ints, int count) {
  const double* got = values(count);
  for (int k = 0; k < count; ++k) store(*this, got[k], ints[k], lines_[static_cast<std::size_t>(k)]);
}

void WorkFileReader::record(float* reals, int count) {
  const double* got = values(count);
  for (int k = 0; k < count; ++k) store(*this, got[k], reals[k], lines_[static_cast<std::size_t>(k)]);
}

JobImage JobImage::current() {
  return {vesint, vesrel, vesstr, zelkgenstr.job_ident, zelkgenstr.job_path, zelkgenstr.envelope_name, veslop,
          vesnum.sway_restrained};
}

void JobImage::install() const {
  vesint = i;
  vesrel = r;
  vesstr = s;
  zelkgenstr.job_ident = ident;
  zelkgenstr.job_path = path;
  zelkgenstr.envelope_name = envelope_name;
  veslop = lop;
  vesnum.sway_restrained = sway;
}

void read_after_comma(WorkFileReader& in, std::string_view line, std::initializer_list<FieldRef> items) {
  fio::ListReader r(after_first_comma(line));
  const int count = static_cast<int>(items.size());
  double got[8];
  int lines[8];
  if (count > 8) throw std::logic_error("read_after_comma takes at most 8 fields");
  // The one line read is the reader's last.
  read_values(in, r, got, lines, count, in.line_number() - 1);
  in.whole_record(r, count);
  store(in, items.begin(), count, got, lines);
}

void basis(WorkFileReader& in, int heading, std::initializer_list<Ftext<255>*> texts) {
  if (heading == 1) in.skip();
  for (Ftext<255>* t : texts) {
    // The whole line is taken, so a long name is never cut short.
    const std::string_view line = in.line_view();
    t->blank();
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const std::size_t open = line.find('"', comma + 1);
    if (open == std::string::npos) continue;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) continue;
    // A file name longer than its field would name another file once cut.
    if (close - open - 1 > 255)
      in.fail("the file name is " + std::to_string(close - open - 1) + " characters long; a file name kept by this " +
                  "program holds at most 255 characters",
              false);
    *t = line.substr(open + 1, close - open - 1);
  }
}

void basid(WorkFileReader& in, int n, Array1<Ftext<32>, 10>& names, Array1<float, 10>& values) {
  in.skip();
  for (int k = 1; k <= n; ++k) {
    const std::string_view line = in.line_view();
    const std::size_t comma = line.find(',');
    const std::size_t open = line.find('"');
    if (comma == std::string_view::npos || open == std::string_view::npos || open > comma)
      in.fail("a basic load case line must hold its name in quotation marks and a comma");
    const std::size_t close = line.rfind('"', comma);
    names(k) = close > open ? line.substr(open + 1, close - open - 1) : std::string_view();
    read_after_comma(in, line, {values(k)});
  }
  for (int k = 1; k <= 10; ++k)
    if (k != 5) values(k) = 1.0f;
}

void zeroprooflo_into(Vesstr& s, Vesint& i, Vesrel& r) {
  for (int k = 1; k <= 10; ++k) {
    s.test_group_name(k) = "UnTitled";
    i.test_group_count(k) = 0;
  }
  r.test_group_force.fill(0.0f);
  r.test_group_distance.fill(0.0f);
}

void zeroprooflo() { zeroprooflo_into(vesstr, vesint, vesrel); }

namespace {

void check_range(WorkFileReader& in, int v, int lo, int hi, const std::string& what) {
  if (v < lo || v > hi)
    in.fail(what + " is " + std::to_string(v) + "; it must lie in " + std::to_string(lo) + " to " +
                std::to_string(hi),
            false);
}

// A stored envelope's 30 flags and 30 factors are a column each, its
// `cases` of them read last (the flags, then the factors): each refused on
// the line it stands on.
void check_envelope_flags(WorkFileReader& in, const JobImage& j, int e, int cases) {
  const int* flag = j.i.envelope_case_flag.column(e);
  for (int c = 0; c < cases; ++c)
    if (!digit_flag(flag[c]))
      in.fail_on(in.value_line(c),
                 "stored envelope " + std::to_string(e) + " has a flag that is not a single digit (load case " +
                     std::to_string(c + 1) + ": " + std::to_string(flag[c]) + ")",
                 false);
}

void check_envelope_factors(WorkFileReader& in, const JobImage& j, int e, int cases) {
  const float* factor = j.i.envelope_case_factor.column(e);
  for (int c = 0; c < cases; ++c)
    if (!envelope_factor_fits(factor[c]))
      in.fail_on(in.value_line(c),
                 "stored envelope " + std::to_string(e) + " has a load factor outside -99.999 to 999.999 (load case " +
                     std::to_string(c + 1) + ": " + real_text(factor[c]) + ")",
                 false);
}

void clear_envelope(JobImage& j, int e) {
  std::fill_n(j.i.envelope_case_flag.column(e), 30, 0);
  std::fill_n(j.i.envelope_case_factor.column(e), 30, 0.0f);
}

void read_envelopes(WorkFileReader& in, JobImage& j, int v100) {
  const int stored = v100 < 110 ? 11 : (v100 < 250 ? 36 : 100);
  const int cases = v100 < 200 ? 13 : 30;
  for (int e = 1; e <= 100; ++e) {
    j.envelope_name(e) = "Spare";
    clear_envelope(j, e);
  }
  for (int e = 1; e <= stored; ++e) {
    in.set_field("stored envelope " + std::to_string(e));
    in.text(j.envelope_name(e));
    in.record(j.i.envelope_case_flag.column(e), cases);
    check_envelope_flags(in, j, e, cases);
    in.record(j.i.envelope_case_factor.column(e), cases);
    check_envelope_factors(in, j, e, cases);
    // A factor given with more decimals than its field holds (a file
    // edited by hand) is kept as every save writes it.
    float* factor = j.i.envelope_case_factor.column(e);
    for (int c = 0; c < cases; ++c) factor[c] = envelope_factor_kept(factor[c]);
    if (v100 >= 200 && j.envelope_name(e) == "Spare") clear_envelope(j, e);
  }
  if (v100 < 250) {
    // The older layouts kept the serviceability envelopes at 27-36.
    for (int e = 27; e <= 36; ++e) {
      const int to = e + 44;
      j.envelope_name(to) = j.envelope_name(e);
      std::copy_n(j.i.envelope_case_flag.column(e), 30, j.i.envelope_case_flag.column(to));
      std::copy_n(j.i.envelope_case_factor.column(e), 30, j.i.envelope_case_factor.column(to));
      j.envelope_name(e) = "Spare";
      clear_envelope(j, e);
    }
  }
}

// ---- the field table --------------------------------------------------------

// Trailing blanks of a fixed-form text line: written, or dropped.
enum class Blanks { kept, dropped };

// One end of the work file: the writer, or a reader of a file of a given
// format version.  Each method is one form of line: it writes the line
// from its record fields, or reads the line into them.
class LineIo {
 public:
  explicit LineIo(Writer& w) : w_(&w), version_(work_file_version) {}
  LineIo(WorkFileReader& in, int version) : in_(&in), version_(version) {}

  WorkFileReader* reader() const { return in_; }
  Writer* writer() const { return w_; }
  // The format version in hundredths (the writer's own when writing).
  int version() const { return version_; }

  // ` "text"`: a heading; a read passes over it.
  void heading(std::string_view text) {
    field(text);
    if (in_) expect(in_->line_view(), text, Label::quoted);
    else w_->heading(text);
  }
  // The label of the line a read is about to take by other means (the
  // basic load cases' heading, a quoted file name's line), made sure of as
  // heading() does.
  void label_ahead(std::string_view text) const {
    if (!labels_checked()) return;
    const std::string_view rest = in_->rest();
    const std::size_t end = rest.find('\n');
    std::string_view next = rest.substr(0, end);
    if (next.ends_with('\r')) next.remove_suffix(1);
    if (label_in(next, Label::quoted) != trimmed(text))
      refuse_label(in_->line_number() + 1, next, text, Label::quoted, end == std::string_view::npos || end + 1 == rest.size());
  }
  // The same, where a read makes sure of it: the first heading after the
  // texts, which a line break in one of them would move down.
  void heading_after_texts(std::string_view text, int path_line) {
    if (!in_) {
      w_->heading(text);
      return;
    }
    if (in_->line_view().find(text) == std::string_view::npos)
      in_->fail("the heading \"" + std::string(text) + "\" was expected here, after the identification and the job path (line " +
                    std::to_string(path_line) +
                    "): the job path, or an identification line, holds a line break that splits it; join it into one line",
                false);
  }
  // ` text`: a plain label line; a read passes over it.
  void label(std::string_view text) {
    if (in_) expect(in_->line_view(), text, Label::plain);
    else w_->free(text);
  }
  // The field the reads that follow fill (or the writes that follow
  // write), for messages.
  void field(std::string_view name) {
    if (in_) in_->set_field(name);
    else field_ = trimmed(name);
  }
  // ` "label", v1 v2`: the values after the first comma of the line.
  void label_value(std::string_view label, std::initializer_list<FieldRef> items) {
    field(label);
    if (in_) {
      const std::string_view line = in_->line_view();
      expect(line, label, Label::quoted);
      read_after_comma(*in_, line, items);
    } else {
      w_->label_value(label, texts(items));
    }
  }
  // ` "label","text"`: the text between the quotation marks after the
  // first comma.
  void quoted(std::string_view label, Ftext<255>& text) {
    field(label);
    if (in_) {
      label_ahead(label);
      basis(*in_, 0, {&text});
    } else {
      w_->quoted(label, text.rtrim());
    }
  }
  // One value as its line writes it.
  std::string text_of(FieldRef item) { return texts(std::initializer_list<FieldRef>{item})[0]; }
  // ` v1 v2`: one free-format record (read, it may run on over lines).
  void values(std::initializer_list<FieldRef> items) {
    if (in_) in_->record(items);
    else w_->values(texts(items));
  }
  // A plain label line and the record after it.
  void labelled(std::string_view text, std::initializer_list<FieldRef> items) {
    field(text);
    label(text);
    values(items);
  }
  // A record led by its running number k, which a read passes over.
  void numbered(int k, std::initializer_list<FieldRef> items) {
    if (in_) {
      float index = 0;
      std::array<FieldRef, 8> all;
      if (items.size() >= all.size()) throw std::logic_error("a numbered record of more than 7 fields");
      all[0] = index;
      std::copy(items.begin(), items.end(), all.begin() + 1);
      in_->record(all.data(), static_cast<int>(items.size()) + 1);
      return;
    }
    std::vector<std::string> t{int_text(k)};
    for (std::string& s : texts(items)) t.push_back(std::move(s));
    w_->values(t);
  }
  // `0,1,0,`: single-digit flags, each with a comma, from column 1.
  void flags(const std::vector<FieldRef>& items) {
    if (in_) {
      in_->commas_separate();
      in_->record(items);
      return;
    }
    std::string t;
    for (const FieldRef& f : items) {
      t += static_cast<char>('0' + *f.i);
      t += ',';
    }
    w_->fixed(t);
  }
  // A fixed-form text line: the field whole, or without its trailing
  // blanks; read, the line's first N characters.
  template <int N>
  void text(Ftext<N>& field, Blanks blanks = Blanks::kept) {
    if (in_) in_->text(field);
    else w_->fixed(blanks == Blanks::kept ? field.view() : field.rtrim());
  }
  // A plain label line and the text line after it.
  template <int N>
  void labelled_text(std::string_view label_text, Ftext<N>& text_field) {
    field(label_text);
    label(label_text);
    text(text_field);
  }
  // A read refuses a count or an index outside lo to hi (the writer's
  // values were checked before it began).
  void check(int v, int lo, int hi, const std::string& what) const {
    if (in_) check_range(*in_, v, lo, hi, what);
  }

 private:
  // Each value's text.  A real whose text would not read back as itself
  // (not a number, infinite, or beyond the largest float once read) is
  // noted with its field: the save is refused rather than write a file
  // that no read can take.
  template <class Items>
  std::vector<std::string> texts(const Items& items) {
    std::vector<std::string> t;
    for (const FieldRef& f : items) {
      t.push_back(f.i ? int_text(*f.i) : real_text(*f.f));
      if (f.f && w_->fault.empty() && !reads_back(t.back(), *f.f))
        w_->fault = "the value of \"" + field_ + "\" is " +
                    (std::isnan(*f.f) ? std::string("not a number") : std::isinf(*f.f) ? "infinite" : t.back()) +
                    ", which its line cannot hold so that it reads back";
    }
    return t;
  }

  // A label as a line holds it: the whole line (plain), or the text
  // between its first two quotation marks (quoted); blanks around it
  // dropped, so that padding edited by hand still reads.
  enum class Label { plain, quoted };
  static std::string label_in(std::string_view line, Label form) {
    if (form == Label::plain) return trimmed(line);
    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) return trimmed(line);
    return trimmed(line.substr(open + 1, close - open - 1));
  }
  // Labels are compared in a file of this version, which this program
  // wrote with every label: a line in another's place (two lines
  // swapped, one lost or added) would give its value to the wrong field.
  // Older versions are read by position, as they always were.
  bool labels_checked() const { return in_ && version_ >= work_file_version; }
  void expect(std::string_view line, std::string_view label, Label form) const {
    if (labels_checked() && label_in(line, form) != trimmed(label))
      refuse_label(in_->line_number(), line, label, form, in_->rest().empty());
  }
  // `last`: the line is the file's last, which in a file cut short holds
  // what was left of its line.
  [[noreturn]] void refuse_label(int line_number, std::string_view line, std::string_view label, Label form,
                                 bool last) const {
    if (last)
      in_->fail_on(line_number,
                   "the file ends on this line, which holds " + quoted_part(label_in(line, form)) + " where the label " +
                       quoted_part(trimmed(label)) + " belongs: the file was cut short",
                   false);
    in_->fail_on(line_number,
                 "the label " + quoted_part(trimmed(label)) + " belongs on this line, which holds " +
                     quoted_part(label_in(line, form)) +
                     " instead; a line moved, lost or added here would give its value to another field",
                 false);
  }

  Writer* w_ = nullptr;
  WorkFileReader* in_ = nullptr;
  int version_ = 0;
  std::string field_;  // the field written, for messages
};

// The stored envelopes: 100 in fixed columns when written; a read takes
// the layout of its version and moves the older ones into place.
// The block as read last: its lines as they stood, the file's version and
// what they gave.  Every road reads the job several times over (each pass,
// each fill depth, each listing read back) and the block is a third of
// the file and most of its values; the same bytes read the same way, so
// they are compared rather than read again.
struct EnvelopesRead {
  int version = -1;
  std::string bytes;
  int lines = 0;
  Array1<Ftext<80>, 100> name;
  decltype(Vesint::envelope_case_flag) flag;
  decltype(Vesint::envelope_case_factor) factor;
};

// Only what the block gives is taken, and copied only where it differs.
template <class T>
void take(T& to, const T& from) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (std::memcmp(&to, &from, sizeof to) != 0) to = from;
}

void stored_envelopes(LineIo& io, JobImage& j) {
  if (WorkFileReader* in = io.reader()) {
    static EnvelopesRead last;
    const std::string_view rest = in->rest();
    if (last.version == io.version() && rest.starts_with(last.bytes)) {
      take(j.envelope_name, last.name);
      take(j.i.envelope_case_flag, last.flag);
      take(j.i.envelope_case_factor, last.factor);
      in->pass_over(last.bytes.size(), last.lines);
      return;
    }
    const int first_line = in->line_number();
    last.version = -1;  // a block that fails is not kept
    read_envelopes(*in, j, io.version());
    last.bytes.assign(rest.substr(0, rest.size() - in->rest().size()));
    last.lines = in->line_number() - first_line;
    last.name = j.envelope_name;
    last.flag = j.i.envelope_case_flag;
    last.factor = j.i.envelope_case_factor;
    last.version = io.version();
    return;
  }
  // Over a third of the file, and the same save after save (the checks of
  // a design run save the job once each): composed once for the same
  // names, flags and factors, compared as bytes.
  static std::string last_key, last_text;
  std::string key(reinterpret_cast<const char*>(&j.envelope_name), sizeof j.envelope_name);
  key.append(reinterpret_cast<const char*>(&j.i.envelope_case_flag), sizeof j.i.envelope_case_flag);
  key.append(reinterpret_cast<const char*>(&j.i.envelope_case_factor), sizeof j.i.envelope_case_factor);
  if (key != last_key) {
    Writer w;
    LineIo block(w);
    for (int e = 1; e <= 100; ++e) {
      block.text(j.envelope_name(e));
      write_envelope_columns(w, j.i.envelope_case_flag.column(e), j.i.envelope_case_factor.column(e));
    }
    last_text = w.str();
    last_key = std::move(key);
  }
  io.writer()->raw(last_text);
}

// Ten lines of a basic load case each, its name in its full 32 characters
// in quotation marks and its value; read by basid.
void basic_cases(LineIo& io, JobImage& j) {
  if (WorkFileReader* in = io.reader()) {
    io.field("  Basic load cases & factors ");
    io.label_ahead("  Basic load cases & factors ");
    basid(*in, j.i.basic_case_count, j.s.basic_case_name, j.r.basic_case_factor);
    return;
  }
  io.heading("  Basic load cases & factors ");
  for (int k = 1; k <= j.i.basic_case_count; ++k)
    io.writer()->free("\"" + j.s.basic_case_name(k).str() + "\", " + io.text_of(j.r.basic_case_factor(k)));
}

// The count, then a line per design section: its node, and the bars and
// their diameter on each face.  Written in node order.
void design_sections(LineIo& io, Vesint& I) {
  io.labelled("Number 0f Design Sections", {I.design_section_count});
  io.check(I.design_section_count, 0, 200, "the number of design sections");
  int node = 0;
  for (int k = 1; k <= I.design_section_count; ++k) {
    io.field("design section " + std::to_string(k));
    int at = 0, count1 = 0, count2 = 0;
    float dia1 = 0, dia2 = 0;
    if (io.writer()) {
      do ++node;
      while (I.design_section(node) != 1);
      at = node;
      count1 = I.bar_count(1, node);
      dia1 = I.bar_diameter(1, node);
      count2 = I.bar_count(2, node);
      dia2 = I.bar_diameter(2, node);
    }
    io.values({at, count1, dia1, count2, dia2});
    if (io.reader()) {
      io.check(at, 1, 200, "a design-section node");
      I.design_section(at) = 1;
      I.bar_count(1, at) = count1;
      I.bar_diameter(1, at) = dia1;
      I.bar_count(2, at) = count2;
      I.bar_diameter(2, at) = dia2;
    }
  }
}

// The count of profiles (written: the first `written` of the table),
// then three lines of 4, 4 and 3 depths per profile.
template <int P>
void profiles(LineIo& io, const char* label, int written, Array2<float, 11, P>& table, const char* what) {
  int count = written;
  io.labelled(label, {count});
  io.check(count, 0, P, std::string("the number of ") + what + " profiles");
  for (int p = 1; p <= count; ++p) {
    io.field(std::string(what) + " profile " + std::to_string(p));
    io.values({table(1, p), table(2, p), table(3, p), table(4, p)});
    io.values({table(5, p), table(6, p), table(7, p), table(8, p)});
    io.values({table(9, p), table(10, p), table(11, p)});
  }
}

// The traffic profiles a save writes: the ten the file has always held,
// and the W80 and A160 profiles (11 and 12) after them when the job holds
// either.  A job under its own code is analysed with the profiles it
// holds, which the profile window evaluates and the save keeps; a read
// takes as many profiles as the count says, so a file without them reads
// as it always did and a job with them keeps them.
int traffic_profiles_written(const Vesint& I) {
  for (int p = 11; p <= 12; ++p)
    for (int d = 1; d <= 11; ++d)
      if (I.traffic_profile(d, p) != 0.0f) return 12;
  return 10;
}

// Envelope selection k: its label, then its flags.  Read into scratch, so
// that a line that cannot be read leaves the selection as it was.
void envelope_selection(LineIo& io, EnvelopeSets& sets, int k) {
  Array1<int, 70> got;
  std::vector<FieldRef> items;
  for (int m = 1; m <= EnvelopeSets::size(k); ++m) {
    got(m) = sets.flag(k, m);
    items.emplace_back(got(m));
  }
  io.field(kEnvelopeSetLabels[k - 1]);
  io.label(kEnvelopeSetLabels[k - 1]);
  io.flags(items);
  if (WorkFileReader* in = io.reader()) {
    for (int m = 1; m <= EnvelopeSets::size(k); ++m) {
      if (!digit_flag(got(m)))
        in->fail_on(in->value_line(m - 1),
                    std::string("the envelope selection \"") + kEnvelopeSetLabels[k - 1] +
                        "\" holds a flag that is not a single digit (flag " + std::to_string(m) + ": " +
                        std::to_string(got(m)) + ")",
                    false);
      sets.flag(k, m) = got(m);
    }
  }
}

// Every line of the work file after the version line, in file order, each
// named once with its label, its form and its record fields.  The writer
// runs the table over the job in its file form (file_form), a reader over
// a scratch job that it then brings to its memory form (memory_form).
//
// The mandatory part: the identification up to the fourth shear capacity
// reduction factor.
void mandatory_fields(LineIo& io, JobImage& j) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  Vesstr& S = j.s;
  // The identification: project, job, designer, run date, two comments,
  // a spare line and the units text.
  static constexpr const char* kIdent[8] = {"project title", "job description", "designer", "run date",
                                            "comment 1",     "comment 2",       "spare identification line",
                                            "units text"};
  for (int k = 1; k <= 8; ++k) {
    io.field(kIdent[k - 1]);
    io.text(j.ident(k));
  }
  io.field("job path");
  if (WorkFileReader* in = io.reader()) {
    // A path longer than its field names another file once cut: refused.
    const std::string_view line = in->line_view();
    const std::string why = unstorable_path(rtrim(line), 255);
    if (!why.empty()) in->fail("the job path cannot be kept: " + why, false);
    j.path = line;
  } else {
    io.text(j.path, Blanks::dropped);
  }
  const int path_line = io.reader() ? io.reader()->line_number() : 0;

  io.field("GENERAL DATA");
  io.heading_after_texts("GENERAL DATA", path_line);
  io.label_value("  Design standard  (1=AUSTROADS  2=SAA)   ", {I.design_standard});
  io.label_value("  Type of unit (1=CROWN 2=U 3=BOX 4=LINCR)", {I.unit_type});
  io.label_value("  Type of Design (1=ONE 2=EXT 3=INT 4=ALL)", {I.design_type});
  // Its sign is the sway flag, taken off by negation; the type's own range
  // is checked with the rest of the job, but the least integer has no
  // negation in int.
  io.check(I.design_type, -std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), "the type of design");
  io.label_value("  Type of Struct (1=MONOLITHIC  2=DROPIN) ", {I.structure_type});
  io.label_value("  Number of design lanes                  ", {I.design_lanes});
  io.label_value("  Type of LL distrn (1=CODE 2=BOUSSINESQ) ", {I.ll_distribution});

  io.heading("GEOMETRY DATA");
  io.label_value("  Veskaro height (base-u/s) m", {R.height});
  io.label_value("  Length (trans to traffic) m", {R.unit_length});
  io.label_value("  Width  (inside of legs)   m", {R.width});
  io.label_value("  Width at bottom of leg (mm)", {R.leg_thickness_bottom});
  io.label_value("  Thickness of leg       (mm)", {R.leg_thickness});
  io.label_value("  Width at top of leg    (mm)", {R.leg_thickness_top});
  io.label_value("  Thickness of top slab  (mm)", {R.top_slab_thickness});
  io.label_value("  Thickns of dropin panel(mm)", {R.base_slab_thickness});
  io.label_value("  Height of fillet       (mm)", {R.fillet_height});
  io.label_value("  Width of fillet        (mm)", {R.fillet_width});
  io.label_value("  Height of leg haunch   (mm)", {R.haunch_height});
  io.label_value("  Width of leg haunch    (mm)", {R.haunch_width});

  io.heading("SECTION DATA");
  io.label_value("  Total number of sections   ", {I.total_nodes});
  io.label_value("  Number of nodes along base ", {I.nodes_base});
  io.label_value("  Number of nodes along legs ", {I.nodes_legs});
  io.label_value("  Number of nodes along slab ", {I.nodes_slab});

  io.heading("MATERIAL PROPERTIES");
  io.label_value("  Depth of fill (m)          ", {R.fill_depth});
  io.label_value("  Density of fill  (kN/m3)   ", {R.fill_density});
  io.label_value("  Density of concrete (kN/m3)", {R.concrete_density});
  io.label_value("  Coeff of subgrade reaction ", {R.subgrade_modulus});
  io.label_value("  Earth pressure coef at rest", {R.earth_pressure_coefficient});

  io.heading("LOADING DATA");
  io.label_value("  Number of basic load cases ", {I.basic_case_count});
  io.check(I.basic_case_count, 0, 10, "the number of basic load cases");
  io.label_value("  No. of constrn fill layers ", {I.construction_layers});
  // Each construction layer has an earth profile and a traffic fill step
  // (a negative count: as many layers without the traffic steps).  The
  // signed range, so that no count (the least integer included) is
  // negated on the way.
  io.check(I.construction_layers, -5, 5, "the number of construction fill layers");
  io.quoted("  Name of constrn load file  ", S.construction_vehicle_file);
  io.quoted("  Name of HLP/USER load file ", S.user_vehicle_file);
  io.label_value("  Lateral compaction  (kPa)  ", {R.lateral_compaction});
  io.label_value("  Fill cutoff depth   (m)    ", {R.fill_cutoff_depth});
  io.label_value("  Pyramid spread factor      ", {R.spread_factor});
  basic_cases(io, j);

  io.heading("DYNAMIC IMPACT");
  io.label_value("  Impact Opt (1=AUST 2=SAA 3=RAILWAY)", {I.impact_option});
  io.label_value("  Max. impact factor (Imax)          ", {R.impact_max});
  io.label_value("  Min. impact factor                 ", {R.impact_min});
  io.label_value("  Other Impact Factors  I=Imax-a(H-b)", {R.impact_a, R.impact_b});

  io.heading("AUSTROADS LLS PROFILE");
  io.label_value("  Max. equiv. fill depth (m) ", {R.lls_max_fill});
  io.label_value("  Depth of constant fill (m) ", {R.lls_constant_fill});
  io.label_value("  Cut-off depth          (m) ", {R.lls_cutoff});

  io.heading("TEST LOAD DATA");
  io.label_value("  Number of test loads       ", {I.test_load_count});
  io.check(I.test_load_count, 0, 9, "the number of test loads");
  io.label_value("  Include in analysis? 1=YES ", {I.test_loads_included});
  io.heading("  Test load (kN) & dist (m)  ");
  for (int k = 1; k <= I.test_load_count; ++k) {
    io.field("test load " + std::to_string(k));
    io.numbered(k, {R.test_load_force(k), R.test_load_distance(k)});
  }

  design_sections(io, I);
  profiles(io, "Number of horizontal earth pressure profiles", 7, I.earth_profile, "earth pressure");
  profiles(io, "Number of horizontal traffic pressure profiles", traffic_profiles_written(I), I.traffic_profile,
           "traffic pressure");

  io.labelled("Concrete Grade", {I.concrete_grade});
  io.labelled("Cover to reinforcement", {I.cover});
  io.labelled("Reinforcement Grade", {I.steel_grade});

  io.label("Stored envelopes (x100)");
  stored_envelopes(io, j);

  io.labelled("Session option listing (1=longlist,0=shortlist)", {I.long_listing});
  for (int k = 1; k <= 2; ++k) {
    const std::string m = std::to_string(k);
    io.labelled("Impact factor - lane component of vehicle+lane load " + m, {R.lane_impact(k)});
    io.labelled_text("Name of Vehicle+lane load " + m + " vehicle", S.lane_vehicle_name(k));
    io.labelled("Value of lane load (kN/m) " + m, {R.lane_load(k)});
  }
  io.labelled("Moment capacity reduction factor", {R.phi_moment});
  io.labelled("Shear capacity reduction factor - AUSTROADS", {R.phi_shear(1)});
  io.labelled("Shear code option", {I.shear_code});
  io.labelled("Minimum steel area permitted", {I.min_steel_area});
  io.labelled("Support for top slab (1=end of haunch, 2=top of leg)", {I.top_slab_support_location});
  io.labelled("Limit AUSTROADS shear to minimum of 0.17 sqrt(fdc)", {I.vuc_limit_flag});
  io.labelled("Shear capacity reduction factor - AS 1597.2(1996)", {R.phi_shear(2)});
  io.labelled("Shear capacity reduction factor - AS 1597.2(2013)", {R.phi_shear(3)});
  io.labelled("Shear capacity reduction factor - AASHTO LRFD", {R.phi_shear(4)});
}

// The records that older files lack; a read keeps the defaults of those
// it does not reach.
void optional_fields(LineIo& io, JobImage& j) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  Vesstr& S = j.s;
  io.labelled("Horizontal earth pressure factors", {R.earth_pressure_factor(1), R.earth_pressure_factor(2)});
  io.label("Multiple Test Loads");
  for (int k = 1; k <= 10; ++k) {
    io.field("test-load group " + std::to_string(k));
    io.text(S.test_group_name(k));
    io.values({I.test_group_count(k)});
    io.check(I.test_group_count(k), 0, 9, "the number of loads in test-load group " + std::to_string(k));
    for (int t = 1; t <= 9; ++t) io.numbered(t, {R.test_group_force(t, k), R.test_group_distance(t, k)});
  }
  io.labelled("Distribution steel diameter", {I.distribution_bar_diameter});
  io.labelled("Distribution steel spacing", {I.distribution_bar_spacing});
  io.labelled("Minimum lap length", {I.min_lap_length});
  io.labelled("Bar C4 steel diameter", {I.fillet_bar_diameter});
  io.labelled("Bar C4 steel spacing", {I.fillet_bar_spacing});
  io.labelled("Bar Cutoff", {I.bar_cutoff});
  io.labelled("Maximum stress limit", {R.max_steel_stress});
  io.labelled("Maximum crack width", {R.max_crack_width});
  io.labelled("Cover in leg", {R.leg_cover});
  io.labelled("Alternate unit flag", {I.alternate_unit});
  io.labelled("Multiple fill flags (TOVRA only)",
              {j.lop.multifill_flag, j.lop.fill_lowest, j.lop.fill_highest, j.lop.fill_increment});
  io.labelled("Impact factor for HLP vehicles", {R.hlp_impact});
  io.labelled("Critical locations",
              {R.critical_location(1), R.critical_location(2), R.critical_location(3), R.critical_location(4)});
  io.values({R.critical_location(5), R.critical_location(6)});
  io.labelled("Suppress auto-calc of critical locations", {R.suppress_critical});
  io.labelled("Impact factors for HLP/User vehicle",
              {R.user_impact_max, R.user_impact_min, R.user_impact_c, R.user_impact_d});
  io.values({R.user_impact_indicator, R.user_impact_fixed});
  io.labelled_text("Date job was last saved", S.save_date);
  io.labelled("Depth flag for Shear Calc, 1=max(.8D,d), 2=.8D 3=d", {I.shear_depth_option});
  io.labelled("Analysis flag for AS1597 (0=Ultimate, 1=Service)", {I.serviceability});
  // The dialog's two choices: the run asks the flag both as "1 is service"
  // (the cells' kernel, the summary's export) and as "0 is ultimate" (the
  // spread factor, the envelopes, the report's heading), so any other
  // value would be analysed partly each way.
  io.check(I.serviceability, 0, 1, "the analysis flag for AS1597");
  io.labelled("Angle of internal friction (deg)", {R.friction_angle});
  io.labelled("Parameters related to trench installation", {I.installation, I.ground_type, R.trench_clearance});
  io.values({I.compacted_fill});
  io.labelled("Pyramid definitions for Ultimate", {R.spread_factor_ultimate, R.spread_ultimate_second});
  io.labelled("Rail Flag - 0=no, 1=single line, 2=multiline", {I.rail_flag});
  // A railway job read takes the preselections of its project type; the
  // selection lines below replace them where the file has them.
  if (io.reader() && I.rail_flag != 0) hooks().preset_envelope_selections(I.envelope_set, I.rail_flag);
  io.labelled_text("User vehicle #2", S.user_vehicle2_file);
  io.labelled_text("User vehicle #3", S.user_vehicle3_file);
  io.labelled("Fatigue variables - highway", {I.fatigue_a160_per_day, I.fatigue_m16_per_day, I.route_factor_choice});
  io.labelled("Track categort - railway", {I.track_category});
  io.labelled("User route factor and stress base", {R.user_route_factor, R.basic_stress_range});
  io.labelled("Impact indicators for user vehicles 2 & 3", {R.user_impact_indicator2, R.user_impact_indicator3});
  io.labelled("Analysis type for fatigue shear (0=Ult,1=Serv)", {I.fatigue_shear_option});
  // The fatigue shear check runs with it as the analysis flag.
  io.check(I.fatigue_shear_option, 0, 1, "the analysis type for fatigue shear");
  for (int k = 1; k <= EnvelopeSets::set_count; ++k) envelope_selection(io, I.envelope_set, k);
  io.labelled("Factor flag for AS3600 shear", {I.beta_option});
}

// ---- the two forms of the job -----------------------------------------------
//
// A few fields are held in the file in another form than in memory, and
// a read completes what an older version lacks.  file_form gives the job
// as the table writes it; memory_form brings what the table read back.

void file_form(JobImage& f) {
  // The sway flag travels as the sign of the type of design.
  if (f.sway == 1) f.i.design_type = -f.i.design_type;
  // The width at the top of the leg is written without the haunch.
  f.r.leg_thickness_top = f.r.leg_thickness_top - f.r.haunch_width;
  f.i.basic_case_count = 10;
  int count = 0;
  for (int node = 1; node <= 200; ++node) count += f.i.design_section(node) == 1 ? 1 : 0;
  f.i.design_section_count = count;
}

void memory_form(JobImage& j, int design_type, const Ftext<255>& null_vehicle) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  Vesstr& S = j.s;
  j.sway = I.design_type < 0 ? 1 : 0;
  if (I.design_type < 0) I.design_type = -I.design_type;
  if (design_type != 0) I.design_type = design_type;
  R.leg_thickness_top = R.leg_thickness_top + R.haunch_width;
  R.leg_thickness_bottom = R.leg_thickness;
  R.fillet_height = std::max(R.fillet_height, 10.0f);
  R.fillet_width = std::max(R.fillet_width, 10.0f);
  I.pin_jointed = I.unit() == UnitType::pin_jointed_box ? 1 : 0;

  if (S.user_vehicle_file.is_blank()) S.user_vehicle_file = "T44N1.LOD";
  S.user_vehicle2_file = null_vehicle;
  S.user_vehicle3_file = null_vehicle;
  if (I.basic_case_count < 9) {
    // Older files lack the two vehicle-plus-lane cases.  Their values are
    // 1.0 as every case but the fifth reads back, so that this job gives
    // the same values on every later read.
    S.basic_case_name(9) = "AUSTROADS M16";
    S.basic_case_name(10) = "AUSTROADS S16";
    R.basic_case_factor(9) = 1.0f;
    R.basic_case_factor(10) = 1.0f;
    I.basic_case_count = 10;
  }
  if (I.test_load_count == 0) I.test_load_count = 9;
  R.leg_cover = I.cover;
}

// A file as this program wrote it last: its name, bytes and the file's
// identity and time of change just after.
class WrittenFile {
 public:
  void wrote(const std::string& path, const std::string& text) {
    path_ = path, text_ = text;
    known_ = ::stat(path.c_str(), &st_) == 0;
  }
  // The file at `path` is the one written with `text`, unchanged since.
  bool holds(const std::string& path, const std::string& text) const {
    struct stat now {};
    if (!known_ || path != path_ || text != text_ || ::stat(path.c_str(), &now) != 0) return false;
    return now.st_dev == st_.st_dev && now.st_ino == st_.st_ino && now.st_size == st_.st_size &&
           now.st_mtim.tv_sec == st_.st_mtim.tv_sec && now.st_mtim.tv_nsec == st_.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == st_.st_ctim.tv_sec && now.st_ctim.tv_nsec == st_.st_ctim.tv_nsec;
  }

 private:
  std::string path_, text_;
  struct stat st_ {};
  bool known_ = false;
};

// The width at the top of the leg travels less the haunch width, each step
// in single precision, and can come back a unit in the last place away
// (100.1 mm with a 33.3 mm haunch comes back as the float above 100.1).
// Once saved, the job in memory holds the width as every read of the file
// gives it, so that the job as saved and the job opened again are one: a
// node coordinate on the edge of its printed digits would otherwise move.
void keep_as_written() {
  const float in_file = vesrel.leg_thickness_top - vesrel.haunch_width;
  vesrel.leg_thickness_top = in_file + vesrel.haunch_width;
}

// The file's text; `fault` says why it cannot be written when it cannot.
std::string compose(std::string& fault) {
  hooks().place_critical_sections();
  auto f = std::make_unique<JobImage>(JobImage::current());
  file_form(*f);
  vesint.design_section_count = f->i.design_section_count;
  Writer w;
  w.fixed(kVersionLine);
  LineIo io(w);
  mandatory_fields(io, *f);
  optional_fields(io, *f);
  fault = w.fault;
  return w.str();
}

// Line 1 up to the fourth shear capacity reduction factor; the format
// version in hundredths back.
int read_mandatory(WorkFileReader& in, JobImage& j, int design_type, const Ftext<255>& null_vehicle) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  Vesstr& S = j.s;

  // The version is compared in hundredths, never as a float.
  const std::string_view first = in.line_view();
  if (first.find(',') == std::string_view::npos) in.fail("the first line holds no format version");
  double version = 0.0;
  in.set_field("format version");
  {
    fio::ListReader r(after_first_comma(first));
    if (!r.read({&version}) || r.first_empty() >= 0) in.fail("the format version cannot be read");
    in.whole_record(r, 1);
  }
  const int v100 = static_cast<int>(std::clamp<long long>(std::llround(version * 100.0), -1, 100000));

  // What the file may not hold is cleared, never kept from the job read
  // before; the bar details that older files lack get their defaults.
  for (int k = 1; k <= 200; ++k) {
    I.design_section(k) = 0;
    I.bar_diameter(1, k) = I.bar_diameter(2, k) = 0.0f;
    I.bar_count(1, k) = I.bar_count(2, k) = 0;
  }
  I.distribution_bar_diameter = 12;
  I.distribution_bar_spacing = 300;
  I.fillet_bar_diameter = 12;
  I.fillet_bar_spacing = 300;
  I.min_lap_length = 350;
  I.bar_cutoff = 0.3f;
  R.max_steel_stress = 140;
  R.max_crack_width = 0.25f;
  for (int k = 1; k <= 10; ++k) {
    S.basic_case_name(k).blank();
    R.basic_case_factor(k) = 0.0f;
  }
  R.test_load_force.fill(0.0f);
  R.test_load_distance.fill(0.0f);
  I.earth_profile.fill(0.0f);
  I.traffic_profile.fill(0.0f);

  LineIo io(in, v100);
  mandatory_fields(io, j);
  memory_form(j, design_type, null_vehicle);
  return v100;
}

void optional_defaults(JobImage& j) {
  Vesint& I = j.i;
  Vesrel& R = j.r;
  R.earth_pressure_factor(1) = 1.0f;
  R.earth_pressure_factor(2) = 1.0f;
  I.alternate_unit = 0;
  j.lop = Veslop{};
  R.hlp_impact = 1.1f;
  R.critical_location.fill(0.0f);
  R.suppress_critical = 0;
  R.user_impact_indicator = R.user_impact_indicator2 = R.user_impact_indicator3 = 1;
  R.user_impact_fixed = 1.1f;
  R.user_impact_max = 1.644f;
  R.user_impact_min = 1.1f;
  R.user_impact_c = 0.2f;
  R.user_impact_d = 0.3f;
  j.s.save_date.blank();
  I.shear_depth_option = 1;
  I.serviceability = 0;
  R.friction_angle = 30;
  I.installation = 1;
  I.ground_type = 1;
  I.compacted_fill = 1;
  I.rail_flag = 0;
  I.fatigue_a160_per_day = 500;
  I.fatigue_m16_per_day = 5000;
  I.route_factor_choice = 1;
  I.track_category = 2;
  I.fatigue_shear_option = 0;
  R.user_route_factor = 0.5f;
  R.basic_stress_range = 150;
  R.trench_clearance = 0.15f;
  R.spread_factor_ultimate = 1.15f;
  R.spread_ultimate_second = 0;
  I.beta_option = 0;
  zeroprooflo_into(j.s, I, R);
}

// The records that older files lack.  In a file of an older version the
// first that is missing or cannot be read ends the reading, and later
// fields keep their defaults; the caller refuses a file of this version
// that ends early.
void read_optional(WorkFileReader& in, JobImage& j, int v100) {
  LineIo io(in, v100);
  optional_fields(io, j);
}

void report(const std::string& path, const std::string& what, bool work_file) {
  // The path as it opens from anywhere: a command may have changed into
  // the start-in directory.
  const std::string text = absolute_path(path) + ": " + what + ".  Nothing was read from it.";
  // Every pass and every check of a command reads the work file again:
  // the same fault is said once.
  if (work_file) faultmessage("Job not read", text);
  else errormessage("Job not read", text);
}

std::string work_file_path() {
  masfil.work_file = "veskaro.dat";
  if (!qvfiles(masfil.work_file, kind_work)) return {};
  return host_path(masfil.work_file.rtrim());
}

// Whether the job in memory is what the work file says: the file it was
// last read from or written to, and whether that read failed (the records
// then hold an earlier job).  A save writes only the file's own job: it
// never overwrites a work file it could not read, nor makes one again that
// went away while its job was in memory.  Another file (a job set up in a
// directory of its own) is written as it stands.
struct Held {
  std::string path;  // absolute
  bool lost = false;
};
Held g_held;

void hold(const std::string& path, bool lost) { g_held = {absolute_path(path), lost}; }

// Why the job in memory may not be written to `path`; empty when it may.
std::string not_the_files_job(const std::string& path) {
  if (g_held.path.empty() || absolute_path(path) != g_held.path) return {};
  if (g_held.lost)
    return "the last read of the work file failed, so the job in memory is not the one the file holds; "
           "nothing is written until the job is read";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return "the work file was removed after its job was read; it is not made again from the job in memory";
  return {};
}

}  // namespace

namespace {

// Reads the job file `from` into a scratch copy of the records.  Reading
// the work file itself (`take` empty) takes it over at once; another file
// is first handed to `take`, which makes it the work file, and taken over
// only when that succeeded.
bool load_job(const std::string& from, int design_type, int keep_fill, const std::function<bool()>& take) {
  // Resolve every name first: the first resolve reads the system file.
  const std::string work = work_file_path();
  Ftext<255> null_vehicle("Null_vehicle.lod");
  qvfiles(null_vehicle, kind_vehicles);
  if (work.empty()) {
    report("veskaro.dat", "the work file cannot be named", true);
    return false;
  }
  const std::string path = from.empty() ? work : from;

  // Made in place from the records: one copy, nothing cleared first.
  const std::unique_ptr<JobImage> j(new JobImage(JobImage::current()));
  hooks().clear_envelope_selections(j->i.envelope_set);
  hooks().preset_envelope_selections(j->i.envelope_set, j->i.rail_flag);
  const float fill_before = j->r.fill_depth;

  const auto refused = [&](const std::string& what) {
    report(path, what, !take);
    // A job file that is not read leaves the work file's job as it was.
    if (!take) hold(path, true);
    return false;
  };
  std::string text;
  if (!read_job_file(path, text)) return refused(take ? "the file cannot be opened" : "the work file cannot be opened");
  WorkFileReader in(std::move(text), path);
  int v100 = 0;
  try {
    v100 = read_mandatory(in, *j, design_type, null_vehicle);
  } catch (const WorkFileError& e) {
    return refused(e.located());
  }
  optional_defaults(*j);
  try {
    read_optional(in, *j, v100);
  } catch (const WorkFileError& e) {
    // Only a file of an older version may end before the records it
    // lacks; a file of this version holds every record, so a value that
    // cannot be read or a line that is missing there is damage, and the
    // defaults would be saved over the user's values.
    if (!e.unreadable || v100 >= work_file_version) return refused(e.located());
  }
  if (j->s.save_date.is_blank()) j->s.save_date = "N/A";
  if (keep_fill == 1) j->r.fill_depth = fill_before;
  if (take && !take()) return false;

  j->install();
  hold(work, false);
  // The automatic critical locations follow the unit as the file now
  // describes it: a job edited by hand is modelled as its next save would
  // store it, not with the locations of the unit it was saved as.
  if (hooks().number_model(vesint.unit_type)) hooks().place_critical_sections();
  return true;
}

}  // namespace

struct KeptJob::State {
  JobImage job = JobImage::current();
  Held held = g_held;
};

KeptJob::KeptJob() : state_(std::make_unique<State>()) {}
KeptJob::~KeptJob() = default;

void KeptJob::put_back() const {
  state_->job.install();
  g_held = state_->held;
  // Its model numbered again, as a read of it numbers it.
  hooks().number_model(vesint.unit_type);
}

bool baslod(int design_type, int keep_fill) { return load_job({}, design_type, keep_fill, {}); }

bool baslod_from(const std::string& path, const std::function<bool()>& take) {
  return load_job(path, 0, 0, take ? take : std::function<bool()>([] { return true; }));
}

bool baslodsave() {
  trace_line("in " + std::string(vesstr.construction_vehicle_file.rtrim()));
  const std::string path = work_file_path();
  if (path.empty()) return false;
  // Met by every save of a command once it holds: said once.
  if (const std::string why = not_the_files_job(path); !why.empty()) {
    faultmessage("Job not saved", absolute_path(path) + ": " + why + ".");
    return false;
  }
  // A save refused, or one that cannot be written, is met again by every
  // later save of the command (a design run's checks save once each): said
  // once, naming the file wherever the command was typed.
  const std::string refused = unwritable();
  if (!refused.empty()) {
    faultmessage("Job not saved", absolute_path(path) + ": " + refused + ".  The work file is left as it was.");
    return false;
  }
  std::string fault;
  const std::string text = compose(fault);
  if (!fault.empty()) {
    faultmessage("Job not saved", absolute_path(path) + ": " + fault + ".  The work file is left as it was.");
    return false;
  }
  // The checks of a design run save the job once each, mostly as it was:
  // a save of the bytes this program wrote last, onto the very file it
  // wrote them to, untouched since, writes nothing.
  static WrittenFile last;
  if (last.holds(path, text)) {
    hold(path, false);
    keep_as_written();
    return true;
  }

  // Written beside the work file and renamed over it, so that a failed or
  // shorter save never leaves a half-written file or stale lines.
  const Replaced saved = replace_file(path, text);
  const bool ok = saved.written;
  if (ok) last.wrote(path, text);
  else last = {};
  if (ok) {
    hold(path, false);
    keep_as_written();
  }
  if (!ok)
    faultmessage("Job not saved", absolute_path(path) + ": the work file could not be written (" + saved.reason +
                                      (saved.in_place ? ")." : ").  It is left as it was."));
  return ok;
}

}  // namespace vk
