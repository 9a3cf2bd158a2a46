// The cycle every job input dialog runs, written once:
//
//   1. clear the row table (prompts and answers blank, types the dialog's
//      default code);
//   2. fill the rows from the job records (fill);
//   3. keep a copy of the first k answers (the compare count);
//   4. run the row panel (qvpgetinp), W dialog units wide, titled;
//   5. Cancel: a pressed row at or beyond the Cancel row (closing gives the
//      last row, never before it) reads the work file back (baslod 0, 0),
//      which drops the values accepted in earlier passes, and ends;
//   6. read every answer back (read_back): numbers through gprom1/gprom2
//      with their ranges, each good one stored at once, every row read even
//      after a failure so that several error boxes follow one another;
//      radio buttons and tick boxes compared with "1";
//   7. while any row failed, show the panel again from the records (a
//      refused row shows its previous value);
//   8. then the dialog marks the analysis out of date when one of the
//      first k answers differs from the copy (mark_if_changed), runs its
//      own follow-up steps and saves the job (baslodsave).
//
// The copy of step 3 is taken at the dialog's first showing and kept by
// the cycle: a value accepted in a pass where another row failed, then
// OK'd unchanged, still differs from the copy and marks the analysis.
// (A tool the dialog opens in between may fill the row table with rows
// of its own; the cycle's copy is not touched by that.)
//
// A dialog of up to 20 rows keeps them in cadprs; a longer one in the
// label, value and type columns of panels (RowTable::panels), with
// setpanelst2/checkpanelst2 in place of setoldst2/checkoldst2.
//
// Usage (the dimensions dialog, shortened):
//
//   InputCycle cycle({.title = "Veskaro unit dimensions", .width = 160, .rows = 20,
//                     .compare = 17, .cancel_row = 17});
//   const auto option = cycle.run(
//       [](DialogRows& r) {
//         r.real(1, "Height (base to u/s) (m)", vesrel.height);
//         r.text(16, "OK", "17");
//         r.text(17, "Cancel", "17");
//       },
//       [](ReadBack& b, int) { b.real(1, vesrel.height, "vesrel.height"); });
//   if (!option) return;  // cancelled: the work file was read back
//   cycle.mark_if_changed();
//   baslodsave();
//
// Departures the cycle allows for: a dialog without Cancel (cancel_row 0: every
// ending is read back), one whose Cancel keeps memory (cancel_reads_work_file
// false, and the dialog puts back what it must), one that marks the
// analysis on every OK (compare 0 and mustanal of its own), a check of the
// dialog's own after the reads (ReadBack::fail after its message: the panel
// comes back), tool buttons that come back to the dialog (run called again
// in a loop, by the pressed row it returns).  A notice or chooser that
// reads nothing back is show_rows.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ftext.hpp"
#include "dialogs/panel_layout.hpp"

namespace vk {

// ---- the answers' copy ----------------------------------------------------------------

// Answers 1..n of cadprs copied into its old-answer column (nothing for n
// of 0 or less).
void setoldst2(int n);
// Answers 1..n of cadprs compared with the old-answer column, in row order:
// the first difference marks the analysis out of date (mustanal), once.
void checkoldst2(int n);
// The same pair over the values of panels and their copy column.
void setpanelst2(int n);
void checkpanelst2(int n);

// The file name of a path as a 45-character row shows it: the part after
// its last backslash or slash (the whole path when it has none), its
// first 45 characters.
void contract(Ftext<45>& short_name, const Ftext<255>& path);

// ---- the row table a dialog fills --------------------------------------------------------

enum class RowTable { cadprs, panels };

// The type code of a full-width push button (row_type::full_width_button)
// is a blank field, given here as one blank: an empty type is no type.
inline constexpr std::string_view kButtonRow = " ";

// Rows 1..n of one table: a prompt, an answer and a type code each.
class DialogRows {
 public:
  explicit DialogRows(RowTable table);

  RowTable table() const { return table_; }
  Ftext<45>* prompts();
  Ftext<45>* answers();
  Ftext<45>* types();
  Ftext<45>& prompt(int row);
  Ftext<45>& answer(int row);
  const Ftext<45>& answer(int row) const;
  Ftext<45>& type(int row);

  // Step 1: prompts and answers of rows 1..n blank, types the default code
  // (its first character; blanks for an empty code).
  void clear(int n, std::string_view default_type);

  // A row's prompt and, when given, its type code (else the default stays).
  void text(int row, std::string_view prompt, std::string_view type = {});
  // A number field: the value as real2string or integer2string writes it.
  void real(int row, std::string_view prompt, float value, std::string_view type = {});
  void integer(int row, std::string_view prompt, int value, std::string_view type = {});
  // A radio button or tick box: its answer "1" when on.
  void choice(int row, std::string_view prompt, bool on, std::string_view type = {});
  // Whether the answer of a row is exactly "1" (a button or box left on).
  bool on(int row) const;

 private:
  RowTable table_;
};

// ---- reading the answers back -------------------------------------------------------------

// Step 6 over one pass: each read stores a good answer at once, or shows
// its message under the row's prompt and keeps the field, flagging the
// pass as failed.
class ReadBack {
 public:
  explicit ReadBack(DialogRows& rows) : rows_(rows) {}

  // Each true when the row was good.
  bool real(int row, float& field, float lo, float hi);
  // The range of the member in the one range table (job/ranges.hpp).
  bool real(int row, float& field, std::string_view member);
  // Rounded to the nearest integer (halves away from zero) before the check.
  bool integer(int row, int& field, int lo, int hi);
  bool integer(int row, int& field, std::string_view member);
  bool on(int row) const { return rows_.on(row); }
  // A row refused by a check of the dialog's own (after its message).
  void fail() { failed_ = true; }
  bool failed() const { return failed_; }
  DialogRows& rows() { return rows_; }

 private:
  void refused(int row, int err);

  DialogRows& rows_;
  bool failed_ = false;
};

// ---- the cycle ------------------------------------------------------------------------------

struct CycleSpec {
  std::string_view title;               // shown whole
  int width = 0;                        // W, dialog units
  int rows = 0;                         // n: the rows cleared and shown
  std::string_view default_type = row_type::field;  // empty: the type column blank
  int compare = 0;                      // k: the answers compared at the end
  int cancel_row = 0;                   // rows at or beyond it cancel; 0: no Cancel
  bool cancel_reads_work_file = true;   // false: Cancel ends without baslod
  RowTable table = RowTable::cadprs;
};

class InputCycle {
 public:
  explicit InputCycle(const CycleSpec& spec);

  // Steps 1 to 7: the pressed row of the pass whose answers all read
  // back, or nothing when the dialog was cancelled (the work file then
  // read back unless the dialog says otherwise).  read_back gets the row
  // pressed in its pass.  Called again (a dialog whose tool buttons come
  // back to it), it shows the panel again and keeps the first copy.
  std::optional<int> run(const std::function<void(DialogRows&)>& fill,
                         const std::function<void(ReadBack&, int option)>& read_back);

  // Step 8: the first k answers of the last showing compared with the
  // copy taken at the first showing; a difference marks the analysis out
  // of date (checkoldst2 or checkpanelst2).
  void mark_if_changed();

  DialogRows& rows() { return rows_; }

 private:
  CycleSpec spec_;
  DialogRows rows_;
  bool copied_ = false;
  std::vector<Ftext<45>> first_answers_;
  std::vector<Ftext<45>> last_answers_;
};

// A one-time row panel that reads nothing back (a notice, a chooser): the
// table cleared to the default code, filled, shown; the pressed row.
int show_rows(const CycleSpec& spec, const std::function<void(DialogRows&)>& fill);

}  // namespace vk
