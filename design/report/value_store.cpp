#include "design/report/value_store.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "design/report/number_format.hpp"
#include "job/files.hpp"
#include "records/job.hpp"
#include "shell/services.hpp"

namespace vk {

Listvalue listvalue;
Rpsextender rpsextender;
Ipsextender ipsextender;
Psextender psextender;

namespace {

// The 8 significant characters of a key, apostrophes read as backquotes.
Ftext<8> key8(std::string_view key) {
  Ftext<8> k(key);
  for (int i = 1; i <= 8; ++i)
    if (k.at1(i) == '\'') k.at1(i) = '`';
  return k;
}

// A key longer than 8 characters whose trailing number begins at or before
// the 8th character and ends after it: cut to 8 it would name another row
// ("fccfin100" read as "fccfin10").
bool index_cut_by_width(std::string_view key) {
  key = rtrim(key);
  if (key.size() <= 8 || !is_digit(key.back())) return false;
  std::size_t first = key.size();
  while (first > 0 && is_digit(key[first - 1])) --first;
  return first < 8;  // 0-based: the run starts at or before column 8
}

std::uint64_t word8(const char* c) {
  std::uint64_t w;
  std::memcpy(&w, c, sizeof w);
  return w;
}

// Where each key of the list lives (the lowest of its slots), made once
// the list has been read: every value posted and every key a report prints
// is looked up, and a scan goes over up to 2,000 rows.  The rows are
// written only in this file, the index made or dropped with them; an index
// made for another count of rows than the one asked about (or dropped:
// count -1) is not used.
template <int N>
struct KeyIndex {
  int count = -1;
  std::unordered_map<std::uint64_t, int> first;

  void make(const Array1<Ftext<65>, N>& rows, int n) {
    first.clear();
    count = n;
    for (int s = 1; s <= n && s <= N; ++s) first.try_emplace(word8(rows(s).data()), s);
  }
  void drop() {
    first.clear();
    count = -1;
  }
};
KeyIndex<kReportNumbers> g_number_keys;
KeyIndex<kReportTexts> g_text_keys;

template <int N>
KeyIndex<N>& key_index() {
  if constexpr (N == kReportNumbers)
    return g_number_keys;
  else
    return g_text_keys;
}

void index_value_list() {
  g_number_keys.make(listvalue.num_row, listvalue.num_count);
  g_text_keys.make(listvalue.text_row, listvalue.text_count);
}

void drop_value_list_index() {
  g_number_keys.drop();
  g_text_keys.drop();
}

// The slot of a key; 0 when the list does not hold it.
template <int N>
int listed(std::string_view key, int count, const Array1<Ftext<65>, N>& rows) {
  const Ftext<8> k = key8(key);
  if (k.is_blank() || index_cut_by_width(key)) return 0;
  // The 8 characters compared as one word.
  const std::uint64_t want = word8(k.data());
  const KeyIndex<N>& index = key_index<N>();
  if (index.count == count) {
    const auto at = index.first.find(want);
    return at == index.first.end() ? 0 : at->second;
  }
  for (int s = 1; s <= count && s <= N; ++s)
    if (word8(rows(s).data()) == want) return s;
  return 0;
}

template <int N>
int lookup(std::string_view key, int count, const Array1<Ftext<65>, N>& rows) {
  const int s = listed(key, count, rows);
  return s == 0 ? 1 : s;
}

std::vector<std::string> g_unlisted;

// The slot a posted value goes to; a key the list lacks is remembered, for
// its value will not be in the report.
template <int N>
int posting_slot(std::string_view key, int count, const Array1<Ftext<65>, N>& rows) {
  const int s = listed(key, count, rows);
  if (s != 0) return s;
  const std::string k(trimmed(key));
  if (!k.empty() && std::find(g_unlisted.begin(), g_unlisted.end(), k) == g_unlisted.end()) g_unlisted.push_back(k);
  return 1;
}

float scale_factor(char code) {
  switch (code) {
    case '1': return 1e3f;
    case '2': return 1e6f;
    case '3': return 1e9f;
    case '4': return 1e12f;
    case '5': return 1e-3f;
    default: return 1.0f;
  }
}

char scale_code(std::string_view field) {
  const Ftext<4> f(field);
  if (f == "1E03") return '1';
  if (f == "1E06") return '2';
  if (f == "1E09") return '3';
  if (f == "1E12") return '4';
  if (f == "1E-3") return '5';
  return '0';
}

char format_code(std::string_view field) {
  const Ftext<2> f(field);
  if (f == "D1") return 'a';
  if (f == "D2") return 'b';
  if (f == "D3") return 'c';
  if (f == "D4") return 'e';
  if (f == "D5") return 'f';
  if (f == "E4") return 'd';
  return ' ';
}

// One line of the value list into its row; lines the list should not hold
// (too few commas, a slot that is not a number or lies outside its table)
// are skipped.
void take_line(std::string line) {
  if (line.size() > 100) line.resize(100);
  if (line.find_first_not_of(' ') == std::string::npos) return;
  std::vector<std::size_t> commas;
  for (std::size_t k = 0; k < line.size(); ++k)
    if (line[k] == ',') commas.push_back(k);
  if (commas.size() < 5) return;
  const std::string slot_field = line.substr(commas[0] + 1, commas[1] - commas[0] - 1);
  const auto slot_read = fio::read_i(std::string_view(slot_field).substr(0, 4));
  if (!slot_read) return;
  const long long slot = *slot_read;
  // The line without its slot field: key, scale, format, description, flag.
  const std::string rest = line.substr(0, commas[0] + 1) + line.substr(commas[1] + 1);
  std::vector<std::string> field;
  std::size_t b = 0;
  for (int f = 0; f < 4; ++f) {
    const std::size_t c = rest.find(',', b);
    field.push_back(rest.substr(b, c - b));
    b = c + 1;
  }
  field.push_back(rest.substr(b));  // the flag and anything after it
  Ftext<65> row;
  row = padded(field[0], 9);
  const bool text_slot = rest.substr(0, 8).find('$') != std::string::npos;
  if (text_slot) {
    if (slot < 1 || slot > kReportTexts) return;
    const int s = static_cast<int>(slot);
    row.at1(10) = '0';
    row.at1(11) = ' ';
    for (int k = 0; k < 54 && k < static_cast<int>(field[3].size()); ++k) row.at1(12 + k) = field[3][static_cast<std::size_t>(k)];
    listvalue.text_count = std::max(listvalue.text_count, s);
    listvalue.text_row(s) = row;
    return;
  }
  if (slot < 1 || slot > kReportNumbers) return;
  const int s = static_cast<int>(slot);
  row.at1(10) = scale_code(field[1]);
  row.at1(11) = format_code(field[2]);
  for (int k = 0; k < 54 && k < static_cast<int>(field[3].size()); ++k) row.at1(12 + k) = field[3][static_cast<std::size_t>(k)];
  if (field[4].rfind("(-)", 0) == 0) {
    const int last = strip(row);
    if (last < 65) row.at1(last + 1) = '#';
  }
  listvalue.num_count = std::max(listvalue.num_count, s);
  listvalue.num_row(s) = row;
}

}  // namespace

void reset_report_store() {
  drop_value_list_index();
  g_unlisted.clear();
  listvalue.num_count = 0;
  listvalue.text_count = 0;
  for (auto& r : listvalue.num_row) r.blank();
  for (auto& r : listvalue.text_row) r.blank();
  rpsextender.value.fill(0.0f);
  ipsextender.red_flag.fill(0);
  ipsextender.not_checked.fill(0);
  for (auto& t : psextender.text) t.blank();
}

void readvaluelist(int& flag) {
  drop_value_list_index();
  g_unlisted.clear();
  for (auto& r : listvalue.num_row) r.blank();
  for (auto& r : listvalue.text_row) r.blank();
  listvalue.num_count = 0;
  listvalue.text_count = 0;
  std::ifstream in(kind_path("Veskaro_Parameter_List.txt", kind_program));
  if (!in) {
    errormessage("Loading parameters for report", "ERROR - unable to find list file");
    flag = 1;
    return;
  }
  flag = 0;
  std::string line;
  while (std::getline(in, line)) {
    fio::chomp_cr(line);
    take_line(line);
  }
  index_value_list();
}

void set_value_list(const Listvalue& list) {
  listvalue = list;
  index_value_list();
}

int igsp(std::string_view key) { return lookup(key, listvalue.num_count, listvalue.num_row); }

int tigsp(std::string_view key) { return lookup(key, listvalue.text_count, listvalue.text_row); }

int defigsp(std::string_view key) {
  std::string_view k = key.substr(0, 12);
  if (k.substr(0, 4) == "DEF_") k.remove_prefix(4);
  return igsp(k);
}

const std::vector<std::string>& unlisted_posted_keys() { return g_unlisted; }

void putigspn(std::string_view key, float value) {
  rpsextender.value(posting_slot(key, listvalue.num_count, listvalue.num_row)) = value;
}

void putigspnloc(std::string_view key, float value, int& slot) {
  slot = posting_slot(key, listvalue.num_count, listvalue.num_row);
  rpsextender.value(slot) = value;
}

void putigsp(std::string_view key, float display_value) {
  const int slot = posting_slot(key, listvalue.num_count, listvalue.num_row);
  rpsextender.value(slot) = display_value / zgsp(slot);
}

float zgsp(int slot) {
  if (slot < 1 || slot > listvalue.num_count) return 1.0f;
  return scale_factor(listvalue.num_row(slot).at1(10));
}

float getigspi(int slot) {
  if (slot < 1 || slot > kReportNumbers) return 0.0f;
  return rpsextender.value(slot) * zgsp(slot);
}

float getigsp(std::string_view key) { return getigspi(igsp(key)); }

void getigspstr(int slot, Ftext<65>& row, float& factor) {
  row.blank();
  factor = 1.0f;
  if (slot < 1 || slot > listvalue.num_count) return;
  row = listvalue.num_row(slot);
  factor = zgsp(slot);
}

void tputigsp(std::string_view key, std::string_view text) {
  psextender.text(posting_slot(key, listvalue.text_count, listvalue.text_row)) = text.substr(0, 85);
}

void tgetigsp(std::string_view key, Ftext<85>& text) { text = psextender.text(tigsp(key)); }

void tputigspout(std::string_view key, float value, char code) {
  Ftext<20> t;
  gformatval(value, t, code);
  tputigsp(key, t.view());
}

void zeroredit() {
  ipsextender.red_flag.fill(0);
  ipsextender.not_checked.fill(0);
}

void makeitred(const Ftext<20>& formatted, Ftext<50>& output, int slot) {
  const bool red = slot >= 1 && slot <= kReportNumbers && ipsextender.red_flag(slot) == 1;
  if (!red) {
    output = formatted.view();
    return;
  }
  output = "<FONT COLOR=\"FF0000\">" + std::string(formatted.view());
  const int last = strip(output);
  output = std::string(output.view().substr(0, static_cast<std::size_t>(last))) + "</FONT>";
}

void isitblankifzero(std::string_view key, int& status) {
  const Ftext<5> k(key);
  status = 0;
  // A part the unit does not have is left blank: a crown unit's or a
  // pin-jointed box's base slab, a pin-jointed box's fillets.
  const bool pinned = vesint.unit() == UnitType::pin_jointed_box;
  if (k == "Tbase" && (vesint.unit() == UnitType::crown || pinned)) status = 1;
  if ((k == "Hheig" || k == "Hwidt") && pinned) status = 1;
  if (k == "DcrVM") status = 2;
}

}  // namespace vk
