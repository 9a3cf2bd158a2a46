// The work file veskaro.dat: the master copy of the current job.
//
// baslodsave writes the job records as labelled text records (format
// version 2.50); baslod reads them back, accepting every older version and
// upgrading it on the fly.  Job files (*.ves) are byte copies of the work
// file, so they share this format.
//
// Reading is all or nothing: the file is parsed into a scratch copy of the
// records and taken over only when its whole mandatory part was read, so a
// missing, short or damaged file is reported (with its line) and leaves the
// job in memory as it was.  Writing goes to a scratch file that replaces
// the work file only once it is complete.
#pragma once

#include <initializer_list>
#include <istream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran.hpp"
#include "records/job.hpp"

namespace vk {

// Reading a job numbers its frame model, works out its automatic critical
// locations and fills its envelope selections from the preselection files;
// saving one works out its critical locations too.
// Those routines belong to the model and the results layers above the job
// layer, so the job layer calls them through these hooks, which the program
// installs at start-up (install_program_hooks, results/program_hooks.hpp).
// A hook left empty is a program that forgot to install them: reading or
// saving then throws std::logic_error rather than give a job half read.
struct JobHooks {
  bool (*number_model)(int& unit_type) = nullptr;                        // setnum
  void (*place_critical_sections)() = nullptr;                           // critilocset
  void (*clear_envelope_selections)(EnvelopeSets& sets) = nullptr;       // zeroions
  bool (*preset_envelope_selections)(EnvelopeSets& sets, int rail_flag) = nullptr;  // presetions
  void (*load_default_envelopes)() = nullptr;  // enveldefault(7), for a new job
};
// The job layer's hooks, or std::logic_error when they were not installed.
const JobHooks& job_hooks();
void set_job_hooks(const JobHooks& hooks);

// The format version the writer writes, in hundredths.
constexpr int work_file_version = 250;

// Read the work file into the job records.  design_type, when not 0,
// replaces the stored type of design (one design pass); keep_fill = 1
// keeps the fill depth in memory.  False, with a message, when the file
// could not be read; the records are then unchanged.
bool baslod(int design_type, int keep_fill);

// Reads the job file `path` (a job file or a template, not the work file)
// as baslod reads the work file.  Only a file read to its end is handed to
// `take`, which makes it the work file; when that succeeds the records take
// the job over.  False, with a message naming the file and the line, when
// the file could not be read (or `take` failed): the records and the work
// file are then as they were.
bool baslod_from(const std::string& path, const std::function<bool()>& take);

// Write the job records to the work file.  False, with a message, when it
// could not be written; the previous file is then unchanged.  Only the
// file's own job is written: after a failed read of the work file, or once
// the file read went away, the save is refused (said once per command), so
// a job that was not read never overwrites or re-creates the work file.
bool baslodsave();

// The job in memory and what the program knows of the work file's job (the
// file last read or written, and whether that read failed), as they stood
// when it was made; put_back() makes them so again: a command refused
// after it read another job in leaves the job as it was.
class KeptJob {
 public:
  KeptJob();
  ~KeptJob();
  KeptJob(const KeptJob&) = delete;
  KeptJob& operator=(const KeptJob&) = delete;
  void put_back() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Clear the ten test-load groups ("UnTitled", no loads).
void zeroprooflo();

// True when an envelope load factor can be written in its 7-character
// field with 3 decimals (-99.999 to 999.999 after rounding).  Every place
// where a factor enters the job refuses the others.
bool envelope_factor_fits(double factor);

// What the job keeps of a load factor: the value its field gives back when
// read (three decimals; 1.2345 is kept as 1.235).  Every place where a
// factor enters the job stores this, so that the job in memory is the job
// its file holds and gives the same envelopes after it was saved and
// opened again.  A factor that does not fit its field is given back as it
// is (a save refuses it).
float envelope_factor_kept(float factor);

// Everything of the job that the work file carries (and the working fields
// that travel in the same records), as one value: what a read takes over
// whole.
struct JobImage {
  Vesint i;
  Vesrel r;
  Vesstr s;
  Array1<Ftext<80>, 8> ident;            // zelkgenstr.job_ident
  Ftext<255> path;                       // zelkgenstr.job_path
  Array1<Ftext<80>, 100> envelope_name;  // zelkgenstr.envelope_name
  Veslop lop;
  int sway = 0;                          // vesnum.sway_restrained

  static JobImage current();  // from the global records
  void install() const;       // into the global records
  friend bool operator==(const JobImage&, const JobImage&) = default;
};

// ---- line readers -----------------------------------------------------------

// A work file open for reading, with its name and line count for messages.
// Its reads throw WorkFileError; a read that meets the end of the file or a
// value that does not parse is `unreadable`, a value outside what the
// records hold is not, nor is a line that holds more values than its
// record takes or a comma inside a number ("1,5"): a value is never
// misread, its line is refused.  `field` names the record read, by its
// label where the file gives one.
struct WorkFileError {
  int line = 0;
  std::string what;
  bool unreadable = true;
  std::string field;
  // "line N" with the field when named: "line 37 (Depth of fill (m))".
  std::string where() const;
  // where(): what, or what alone before any line (an empty file).
  std::string located() const;
};

// A real in the fewest digits that read back as the same float, as the
// free-format records of the program's files write it.
std::string real_text(float v);

// One item of a free-format record: an integer or a real field.
struct FieldRef {
  FieldRef() = default;
  FieldRef(int& v) : i(&v) {}    // NOLINT: implicit by design
  FieldRef(float& v) : f(&v) {}  // NOLINT: implicit by design
  int* i = nullptr;
  float* f = nullptr;
};

class WorkFileReader {
 public:
  // The file is taken whole (a stream that cannot be read is an empty
  // file) and its lines are read in place.
  WorkFileReader(std::istream& in, std::string name);
  WorkFileReader(std::string text, std::string name);
  WorkFileReader(const WorkFileReader&) = delete;
  WorkFileReader& operator=(const WorkFileReader&) = delete;

  // The next line, whole; at the end of the file an unreadable error.
  std::string line();
  // The same in place: valid while the reader lives.
  std::string_view line_view();
  void skip(int lines = 1);
  // One free-format record (it may run on over several lines).
  void record(const std::vector<FieldRef>& items) { record(items.data(), static_cast<int>(items.size())); }
  void record(std::initializer_list<FieldRef> items) { record(items.begin(), static_cast<int>(items.size())); }
  void record(const FieldRef* items, int count);
  // The same into `count` integers, or reals, in a row.
  void record(int* ints, int count);
  void record(float* reals, int count);
  // The next line as a fixed-form text field (its first N characters).
  template <int N>
  void text(Ftext<N>& field) {
    field = line_view();
  }

  [[noreturn]] void fail(const std::string& what, bool unreadable = true) const;
  // The same for a value on an earlier line of the record read last.
  [[noreturn]] void fail_on(int line, const std::string& what, bool unreadable = true) const;
  // The line value k (from 0) of the record read last stood on.
  int value_line(int k) const { return lines_[static_cast<std::size_t>(k)]; }
  int line_number() const { return r_.line_number(); }
  // The text from the next line to the end, and a pass over `bytes` of it
  // (whole lines, `lines` of them) as if read.
  std::string_view rest() const { return std::string_view(text_).substr(r_.text_offset()); }
  void pass_over(std::size_t bytes, int lines) { r_.resume_at(r_.text_offset() + bytes, r_.line_number() + lines); }
  const std::string& name() const { return name_; }
  // The field the next reads fill, for messages (blanks around it dropped).
  void set_field(std::string_view field);
  const std::string& field() const { return field_; }
  // Commas separate the values of the next records as blanks do, even
  // between digits ("0,1,0,": a line of flags); off again after one.
  void commas_separate() { commas_separate_ = true; }
  // A record's values were read from `r`, which holds `count` of them:
  // refused when its last line holds more, or a comma inside a number.
  void whole_record(const fio::ListReader& r, int count);

 private:
  // One record's values as read, before they are stored.
  const double* values(int count);

  std::string text_;
  fio::ListReader r_;
  std::string name_;
  std::vector<double> got_;
  std::vector<int> lines_;
  std::string field_;
  bool commas_separate_ = false;
};

// Read fields from the text after the first comma of a line (the whole
// line when it has none): how the field table reads a label-value line.
void read_after_comma(WorkFileReader& in, std::string_view line, std::initializer_list<FieldRef> items);

// When heading is 1 skip one line; then from each of the next lines a
// quoted text: the text between the quotation mark after the first comma
// and the next one; blank when empty or unclosed.
void basis(WorkFileReader& in, int heading, std::initializer_list<Ftext<255>*> texts);
// Skip a heading, then n basic-case lines: the name between the first
// quotation mark and the one just before the first comma, the value after
// that comma.  Afterwards every value but the fifth is 1.0.
void basid(WorkFileReader& in, int n, Array1<Ftext<32>, 10>& names, Array1<float, 10>& values);

}  // namespace vk
