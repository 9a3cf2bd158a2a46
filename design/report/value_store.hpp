// The report value store and its value list.
//
// The summary report is filled from named values held for the whole run:
// up to 4000 numbers (with a red flag each) and 150 texts of 85 characters.
// Which keys exist, the slot each one lives in, its display scale and its
// format come from the value list Veskaro_Parameter_List.txt (file kind 1),
// read again at the start of every report.  Every other report routine
// goes through the operations below and never touches the records.
//
// Rules every caller relies on:
//  - a key counts on its first 8 characters; an apostrophe compares as a
//    backquote;
//  - a blank key, or a key the list does not hold, is slot 1: numeric slot
//    1 is never printed, text slot 1 is what a missing text key prints;
//  - a key longer than 8 characters whose trailing number runs past the
//    8th character (a row index of three digits on a six-letter stem) is
//    slot 1 too: cutting it would name another row;
//  - numbers are stored raw and read back as display values (raw times the
//    slot's scale factor).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/array1.hpp"
#include "base/ftext.hpp"

namespace vk {

inline constexpr int kReportNumbers = 4000;
inline constexpr int kReportTexts = 150;

// Columns of a value-list row: 1-9 the key as written (1-8 compared),
// 10 the scale code '0'-'5', 11 the format code, 12-65 the description;
// a '#' after the last non-blank marks a row flagged "(-)" in the list.
struct Listvalue {
  int num_count = 0;   // highest numeric slot the list defines
  int text_count = 0;  // highest text slot the list defines
  Array1<Ftext<65>, kReportNumbers> num_row;
  Array1<Ftext<65>, kReportTexts> text_row;
};

struct Rpsextender {
  Array1<float, kReportNumbers> value{};  // raw values, units of the job and results
};

struct Ipsextender {
  Array1<int, kReportNumbers> red_flag{};     // 1: print the slot in red
  Array1<int, kReportNumbers> not_checked{};  // 1: its check did not run; print kNotChecked, not the value
};

// What a slot of a check that did not run prints in place of its number:
// the value the store holds is an earlier run's, or 0, and either would
// read as a result.
inline constexpr std::string_view kNotChecked = "not checked";

struct Psextender {
  Array1<Ftext<85>, kReportTexts> text;
};

extern Listvalue listvalue;
extern Rpsextender rpsextender;
extern Ipsextender ipsextender;
extern Psextender psextender;

// Everything back to its program-start state (values 0, texts empty, no
// flags, no list): for tests.
void reset_report_store();

// Reads the value list; flag 0 on success, 1 (after an error box) when the
// file is missing.  Stored values, texts and flags are left alone.
void readvaluelist(int& flag);

// Takes a list read before (and kept by a caller that reads the same list
// many times) as readvaluelist would leave it.
void set_value_list(const Listvalue& list);

// Slots of keys (numeric, text; and numeric after a leading "DEF_").
int igsp(std::string_view key);
int tigsp(std::string_view key);
int defigsp(std::string_view key);

// Numbers: raw in, display value out.
void putigspn(std::string_view key, float value);
void putigspnloc(std::string_view key, float value, int& slot);
void putigsp(std::string_view key, float display_value);
float getigsp(std::string_view key);
float getigspi(int slot);
float zgsp(int slot);
// The slot's row and scale factor; a slot without a row gives a blank row
// and factor 1.
void getigspstr(int slot, Ftext<65>& row, float& factor);

// The keys posted (by any of the put routines) since the value list was
// last read that the list does not hold, each once, in posting order:
// their values went to slot 1 and cannot be in the report.
const std::vector<std::string>& unlisted_posted_keys();

// Texts.
void tputigsp(std::string_view key, std::string_view text);
void tgetigsp(std::string_view key, Ftext<85>& text);
// The value formatted by the format code (20 characters) stored as text.
void tputigspout(std::string_view key, float value, char code);

// Red flags and the red mark around a formatted value (20 characters in,
// 50 out).  zeroredit clears the not-checked marks too: both belong to one
// report.
void zeroredit();
void makeitred(const Ftext<20>& formatted, Ftext<50>& output, int slot);

// Blank rule of a key: 0 always printed, 1 never printed, 2 printed blank
// when its display value is zero.
void isitblankifzero(std::string_view key, int& status);

}  // namespace vk
