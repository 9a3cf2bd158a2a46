#include "input_dialogs/cycle.hpp"

#include <algorithm>
#include <cmath>

#include "base/text.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/tables.hpp"
#include "job/prompts.hpp"
#include "job/ranges.hpp"
#include "job/session.hpp"
#include "job/workfile.hpp"

namespace vk {

namespace {

template <class Answers, class Old>
void copy_answers(Answers& answers, Old& old, int n) {
  for (int k = 1; k <= n; ++k) old(k) = answers(k);
}

template <class Answers, class Old>
void compare_answers(const Answers& answers, const Old& old, int n) {
  for (int k = 1; k <= n; ++k)
    if (!(answers(k) == old(k))) {
      mustanal();
      return;
    }
}

// The rows a table holds.
int capacity(RowTable t) { return t == RowTable::cadprs ? cadprs.prompt.count : panels.label.count; }

}  // namespace

void setoldst2(int n) { copy_answers(cadprs.answer, cadprs.old_answer, std::min(n, capacity(RowTable::cadprs))); }
void checkoldst2(int n) {
  compare_answers(cadprs.answer, cadprs.old_answer, std::min(n, capacity(RowTable::cadprs)));
}
void setpanelst2(int n) { copy_answers(panels.value, panels.old_value, std::min(n, capacity(RowTable::panels))); }
void checkpanelst2(int n) {
  compare_answers(panels.value, panels.old_value, std::min(n, capacity(RowTable::panels)));
}

void contract(Ftext<45>& short_name, const Ftext<255>& path) {
  const std::string_view p = path.view();
  const std::size_t cut = p.find_last_of("\\/");
  short_name = cut == std::string_view::npos ? p : p.substr(cut + 1);
}

// ---- DialogRows ------------------------------------------------------------------------------

DialogRows::DialogRows(RowTable table) : table_(table) {}

Ftext<45>* DialogRows::prompts() { return table_ == RowTable::cadprs ? cadprs.prompt.data() : panels.label.data(); }
Ftext<45>* DialogRows::answers() { return table_ == RowTable::cadprs ? cadprs.answer.data() : panels.value.data(); }
Ftext<45>* DialogRows::types() { return table_ == RowTable::cadprs ? cadprs.type.data() : panels.type.data(); }
Ftext<45>& DialogRows::prompt(int row) { return table_ == RowTable::cadprs ? cadprs.prompt(row) : panels.label(row); }
Ftext<45>& DialogRows::answer(int row) { return table_ == RowTable::cadprs ? cadprs.answer(row) : panels.value(row); }
Ftext<45>& DialogRows::type(int row) { return table_ == RowTable::cadprs ? cadprs.type(row) : panels.type(row); }

void DialogRows::clear(int n, std::string_view default_type) {
  n = std::clamp(n, 0, capacity(table_));
  cadgetst3(prompts(), n);
  cadgetst3(answers(), n);
  if (default_type.empty()) cadgetst3(types(), n);
  else cadgetst4(types(), n, default_type);
}

void DialogRows::text(int row, std::string_view prompt_text, std::string_view type_code) {
  prompt(row) = prompt_text;
  if (!type_code.empty()) type(row) = type_code;
}

void DialogRows::real(int row, std::string_view prompt_text, float value, std::string_view type_code) {
  text(row, prompt_text, type_code);
  real2string(value, answer(row));
}

void DialogRows::integer(int row, std::string_view prompt_text, int value, std::string_view type_code) {
  text(row, prompt_text, type_code);
  integer2string(value, answer(row));
}

void DialogRows::choice(int row, std::string_view prompt_text, bool is_on, std::string_view type_code) {
  text(row, prompt_text, type_code);
  if (is_on) answer(row) = "1";
  else answer(row).blank();
}

const Ftext<45>& DialogRows::answer(int row) const {
  return table_ == RowTable::cadprs ? cadprs.answer(row) : panels.value(row);
}

bool DialogRows::on(int row) const { return answer(row) == "1"; }

// ---- ReadBack ----------------------------------------------------------------------------------

bool ReadBack::real(int row, float& field, float lo, float hi) {
  int err = 0;
  gprom2(rows_.prompts(), rows_.answers(), row, field, lo, hi, err);
  refused(row, err);
  return err == 0;
}

bool ReadBack::real(int row, float& field, std::string_view member) {
  const FieldRange& r = field_range(member);
  return real(row, field, static_cast<float>(r.lo), static_cast<float>(r.hi));
}

bool ReadBack::integer(int row, int& field, int lo, int hi) {
  int err = 0;
  gprom1(rows_.prompts(), rows_.answers(), row, field, lo, hi, err);
  refused(row, err);
  return err == 0;
}

bool ReadBack::integer(int row, int& field, std::string_view member) {
  const FieldRange& r = field_range(member);
  return integer(row, field, static_cast<int>(std::lround(r.lo)), static_cast<int>(std::lround(r.hi)));
}

// A refused row: the pass fails, and the panel shown again gives the
// first refused row's field the focus, so that what is typed after the box
// corrects that field, not the first one.
void ReadBack::refused(int row, int err) {
  if (err == 0) return;
  if (!failed_) focus_refused_row(row);
  failed_ = true;
}

// ---- InputCycle ------------------------------------------------------------------------------

InputCycle::InputCycle(const CycleSpec& spec) : spec_(spec), rows_(spec.table) {}

std::optional<int> InputCycle::run(const std::function<void(DialogRows&)>& fill,
                                   const std::function<void(ReadBack&, int)>& read_back) {
  const int k = std::clamp(spec_.compare, 0, spec_.rows);
  for (;;) {
    rows_.clear(spec_.rows, spec_.default_type);
    fill(rows_);
    if (!copied_) {
      if (spec_.table == RowTable::cadprs) setoldst2(k);
      else setpanelst2(k);
      first_answers_.assign(rows_.answers(), rows_.answers() + k);
      copied_ = true;
    }
    const int option = qvpgetinp(rows_.prompts(), rows_.answers(), spec_.rows, rows_.types(), spec_.width,
                                 spec_.title, static_cast<int>(spec_.title.size()));
    if (spec_.cancel_row > 0 && option >= spec_.cancel_row) {
      if (spec_.cancel_reads_work_file) baslod(0, 0);
      return std::nullopt;
    }
    ReadBack back(rows_);
    read_back(back, option);
    if (!back.failed()) {
      last_answers_.assign(rows_.answers(), rows_.answers() + k);
      return option;
    }
  }
}

void InputCycle::mark_if_changed() {
  const int k = static_cast<int>(std::min(first_answers_.size(), last_answers_.size()));
  // The columns as this dialog left them, whatever a notice or tool shown
  // since has written there.
  for (int j = 1; j <= k; ++j) {
    rows_.answer(j) = last_answers_[static_cast<std::size_t>(j - 1)];
    if (spec_.table == RowTable::cadprs) cadprs.old_answer(j) = first_answers_[static_cast<std::size_t>(j - 1)];
    else panels.old_value(j) = first_answers_[static_cast<std::size_t>(j - 1)];
  }
  if (spec_.table == RowTable::cadprs) checkoldst2(k);
  else checkpanelst2(k);
}

int show_rows(const CycleSpec& spec, const std::function<void(DialogRows&)>& fill) {
  DialogRows rows(spec.table);
  rows.clear(spec.rows, spec.default_type);
  fill(rows);
  return qvpgetinp(rows.prompts(), rows.answers(), spec.rows, rows.types(), spec.width, spec.title,
                   static_cast<int>(spec.title.size()));
}

}  // namespace vk
