#include "job/small_panels.hpp"

#include <algorithm>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "dialogs/panel_layout.hpp"
#include "dialogs/panels.hpp"
#include "dialogs/paste.hpp"
#include "dialogs/tables.hpp"
#include "job/prompts.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

// The width of the small panels, in dialog units.
constexpr int kPanelWidth = 200;

void blank_rows(int n) {
  cadgetst3(cadprs.prompt.data(), n);
  cadgetst3(cadprs.answer.data(), n);
  cadgetst3(cadprs.type.data(), n);
}

std::string_view first(std::string_view text, int n) {
  return text.substr(0, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(text.size()))));
}

// One numeric row and OK, shown until the reader accepts the answer.
template <class Show, class Read>
void enter_single(std::string_view prompt, int prompt_len, Show show, Read read) {
  int err = 1;
  while (err != 0) {
    blank_rows(23);
    cadprs.prompt(1) = first(prompt, prompt_len);
    show(cadprs.answer(1));
    cadprs.type(1) = row_type::field;
    cadprs.prompt(2) = "OK";
    cadprs.type(2) = row_type::small_button;
    qvpgetinp(cadprs.prompt.data(), cadprs.answer.data(), 2, cadprs.type.data(), kPanelWidth, "Enter new value ", 16);
    read(err);
  }
}

// A paged picker: `per_page` radio rows, then Previous, Next and OK.
template <class Caption>
void pick(int& current, int n, const Ftext<45>& title, int per_page, bool start_at_current, Caption caption) {
  if (n <= 0) return;
  // A current item outside the list would start a page past its end.
  current = std::clamp(current, 1, n);
  int top = start_at_current ? current : 1;
  const int previous_row = per_page + 1, next_row = per_page + 2, ok_row = per_page + 3;
  for (;;) {
    blank_rows(23);
    for (int j = 0; j < per_page && top + j <= n; ++j) {
      const int item = top + j;
      cadprs.prompt(j + 1) = caption(item);
      cadprs.type(j + 1) = row_type::wide_radio;
      if (item == current) cadprs.answer(j + 1) = "1";
    }
    if (top > 1) cadprs.prompt(previous_row) = "Previous";
    if (top + per_page <= n) cadprs.prompt(next_row) = "Next";
    cadprs.prompt(ok_row) = "OK";
    cadprs.type(previous_row) = cadprs.type(next_row) = cadprs.type(ok_row) = row_type::centred_button;
    const int option = cadgetinpm(cadprs.prompt.data(), cadprs.answer.data(), ok_row, cadprs.type.data(),
                                  kPanelWidth, title.view());
    for (int j = 0; j < per_page && top + j <= n; ++j)
      if (cadprs.answer(j + 1) == "1") current = top + j;
    if (option == next_row) top = std::min(top + per_page, n);
    else if (option == previous_row) top = std::max(top - per_page, 1);
    else return;
  }
}

template <int W>
void unlocal(const Ftext<W>& label, const Ftext<W>& text, int item, int& value_error, float& value, float vmax) {
  int err = 0;
  float v = value;
  gprom3(Ftext<45>(label.sub(1, 45)), Ftext<45>(text.sub(1, 45)), 0, v, 0.0f, vmax, err);
  if (err == 0) {
    value = v;
    return;
  }
  // The panel shown again gives the first refused value the focus, so that
  // the correction typed after the box lands there.
  if (value_error == 0) focus_refused_row(item);
  value_error = 1;
}

}  // namespace

void entersingler(std::string_view prompt, int prompt_len, float& value, float vmin, float vmax) {
  enter_single(
      prompt, prompt_len, [&](Ftext<45>& answer) { real2string(value, answer); },
      [&](int& err) { gprom2(cadprs.prompt.data(), cadprs.answer.data(), 1, value, vmin, vmax, err); });
}

void entersinglei(std::string_view prompt, int prompt_len, int& value, int vmin, int vmax) {
  enter_single(
      prompt, prompt_len, [&](Ftext<45>& answer) { integer2string(value, answer); },
      [&](int& err) { gprom1(cadprs.prompt.data(), cadprs.answer.data(), 1, value, vmin, vmax, err); });
}

void entersinglet(std::string_view prompt, int prompt_len, Ftext<45>& text) {
  blank_rows(23);
  cadprs.prompt(1) = first(prompt, prompt_len);
  cadprs.answer(1) = text;
  cadprs.type(1) = row_type::text_entry;
  cadprs.prompt(2) = "OK";
  cadprs.type(2) = row_type::small_button;
  qvpgetinp(cadprs.prompt.data(), cadprs.answer.data(), 2, cadprs.type.data(), kPanelWidth, "Enter new data  ", 16);
  text = cadprs.answer(1);
}

void entersingletw(std::string_view prompt, int prompt_len, Ftext<80>& text) {
  Ftext<85> p[2], a[2], t[2];
  p[0] = first(prompt, prompt_len);
  a[0] = text.view();
  t[0] = row_type::text_entry;
  p[1] = "OK";
  t[1] = row_type::small_button;
  qvpgetinpw(p, a, 2, t, 300, "Enter new data  ", 16);
  text = a[0].sub(1, 80);
}

void editcarray(const Ftext<85>& title, float* values, int n, const Ftext<7>& label, int number_column) {
  if (n > 22) {
    errormessage(title.trimmed(), "Cannot edit " + std::to_string(n) + " values: the panel holds at most 22");
    return;
  }
  const int count = std::max(n, 0);
  int errors = 1;
  while (errors != 0) {
    blank_rows(std::min(count + 2, 23));
    for (int i = 1; i <= count; ++i) {
      std::string p(label.view());
      p.resize(45, ' ');
      const std::string number = fio::i(i, 3);
      if (number_column >= 1 && number_column <= 43) p.replace(static_cast<std::size_t>(number_column - 1), 3, number);
      cadprs.prompt(i) = p;
      real2string(values[i - 1], cadprs.answer(i));
      cadprs.type(i) = row_type::field;
    }
    cadprs.prompt(count + 1) = "OK";
    cadprs.type(count + 1) = row_type::small_button;
    qvpgetinp(cadprs.prompt.data(), cadprs.answer.data(), count + 1, cadprs.type.data(), kPanelWidth, title.rtrim(),
              strip(title));
    errors = 0;
    for (int i = 1; i <= count; ++i) {
      int err = 0;
      gprom2(cadprs.prompt.data(), cadprs.answer.data(), i, values[i - 1], 0.0f, kArrayValueMax, err);
      // Shown again: the first refused row takes the focus.
      if (err != 0) focus_refused_row(i);
      errors += err;
    }
  }
}

void tabgetoption(int& current, int n, const Ftext<45>* names, const Ftext<45>& title) {
  pick(current, n, title, 20, n > 20, [&](int item) { return Ftext<45>(names[item - 1]); });
}

void cadgetoption(int& current, int n, const Ftext<45>* names, const Ftext<45>& title, int offset) {
  pick(current, n, title, 10, n >= 10, [&](int item) {
    return Ftext<45>(fio::i(item + offset, 2) + ". " + std::string(names[item - 1].sub(1, 41)));
  });
}

void unlocaldreal(int i, int& ticked, float& value, int& error) {
  ticked = idirecdec(2 * i - 1);
  unlocal(panels.label(2 * i - 1), panels.value(2 * i), 2 * i, error, value, 1000.0f);
}

void unlocaldrealw(int i, int& ticked, float& value, int& error) {
  ticked = idirecdecw(2 * i - 1);
  // The factor of a stored envelope, which the job file keeps in seven
  // columns with three decimals: a larger one could not be saved.
  unlocal(panelsw.label(2 * i - 1), panelsw.value(2 * i), 2 * i, error, value, 999.999f);
}

}  // namespace vk
