/*
 * Turns the PARAMS file into the global settings of a run: file names in iofile, switches and
 * option words in ccparm and intcom, the second-order request in order2 and orders. qvntcd drives
 * this, taking one classified line at a time from qvgtpa and passing it to the table lookup and
 * the small value parsers. Bad input ends the run through qvnerr, which does not return, so no
 * caller tests for an error. qvopen remembers the status and form of its previous call, while the
 * scratch channel ch_scratch5 has two openers of its own. The rest prints the banner and the first
 * page header.
 */
#include "engine/runtime/params.hpp"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/runtime/timing.hpp"
#include "engine/runtime/timing.hpp"
#include "engine/runtime/host_hooks.hpp"

namespace vk::engine {
namespace {

// The seven switches and the name keywords, in their table order.
const std::string_view kSwitches[7] = {"SOLVE  ", "PRPLOT ", "CCPLOT ", "ASPLOT ", "SYPLOT ", "XYPLOT ", "HPPLOT "};
// The position in this table is also the slot in iofile.name that qvntcd fills, so entries cannot
// be reordered. Positions 4 (PARAMS) and 5 (POOL) are the exceptions and are handled apart.
const std::string_view kNames[9] = {"OUTPUT ", "INPUT  ", "PLOT   ", "PARAMS ", "POOL   ",
                                    "       ", "       ", "TERMIN ", "TERMOT "};
// Option words that set an intcom switch, in intcom word order.
const std::string_view kSwitchWords[18] = {"INTCOM ", "DEBUG  ", "SAVPLT ", "SAVOUT ", "NOPRVA ", "ELMTFC ",
                                           "VDU    ", "8L     ", "SAVSTS ", "NOPRT  ", "SAVDAT ", "SAVSOL ",
                                           "SAVFIL ", "A4     ", "       ", "       ", "       ", "       "};

// The report of a failed open, then the start-up stop.
[[noreturn]] void open_failed(int ch, const std::string& name, std::string_view status, std::string_view form,
                              int code) {
  if (ch == ch_deck) remark("INPUT FILE MAY NOT EXIST");
  console_line("OPEN ERROR, FILE = " + name);
  console_line("CODE = " + fio::i(code, 4));
  console_line("LOGICAL UNIT = " + fio::i(ch, 4));
  console_line("FILE NAME = " + name);
  console_line("STATUS = " + padded(status, 3));
  // The details go to the console first because qvnerr ends the run here. The error code is read
  // as an errno value to get the system's wording.
  qvnerr("FORMAT = " + padded(form, 3), "cannot open " + trimmed(name) + ": " + std::strerror(code));
}

// Status and form of the previous qvopen call.
std::string g_last_status = "UNK", g_last_form = "FOR";

[[noreturn]] void params_error(std::string_view keyword7, std::string_view value20) {
  remark("ERROR IN PARAMS FILE DEFINITION:-", 33);
  qvnerr(std::string(keyword7) + "=" + std::string(value20),
         "PARAMS line in error: " + trimmed(keyword7) + " = " + trimmed(value20));
}

// A free-format integer from a piece of text; false when it does not read.
bool free_int(std::string_view text, int& out) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  const auto v = fio::parse_int(t);
  if (!v) return false;
  // The result is written only on success, so a caller's default survives text that does not read.
  out = *v;
  return true;
}

// The second-order request: LOAD or COMB, number "/" cycles ["/" maximum].
void second_order(std::string_view key, std::string_view value) {
  // "LOAD 3/5" gives target 3 and 5 cycles. "COMB 2/-5/10" gives target -2, a resolution of 5 %
  // and at most 10 cycles.
  int sign = 0;
  if (value.substr(0, 4) == "LOAD") sign = 1;
  if (value.substr(0, 4) == "COMB") sign = -1;
  if (sign == 0) params_error(key, value);
  const std::size_t slash = value.find('/');
  const std::string_view before = value.substr(0, slash == std::string_view::npos ? value.size() : slash);
  set_text(orders.name, before);
  int number = 0;
  // The value starts with a four-letter word, so a slash lies at index 4 or later and the length
  // slash - 4 cannot wrap below zero. "LOAD/5" leaves an empty number and is refused.
  if (slash == std::string_view::npos || !free_int(value.substr(4, slash - 4), number) || number < 1)
    params_error(key, value);
  // The sign carries the kind of target: positive for a load, negative for a combination.
  order2.target = sign * number;
  const std::string_view rest = value.substr(slash + 1);
  const std::size_t slash2 = rest.find('/');
  int cycles = 0;
  if (!free_int(rest.substr(0, slash2 == std::string_view::npos ? rest.size() : slash2), cycles))
    params_error(key, value);
  order2.cycles = cycles;
  // Exactly 20 characters are taken, so the stored name needs no terminating null.
  const std::string name(orders.name, 20);
  if (cycles > 0) {
    std::string s = "SECOND ORDER ANALYSIS " + fio::i(cycles, 3) + " CYCLES ON ";
    s += name;
    remark(s, static_cast<int>(std::min<std::size_t>(s.size(), 80)));
  } else {
    // The maximum is read only when the cycle figure is zero or negative. Without a second slash,
    // max_cycles keeps the 0 that qvntcd gave it.
    if (slash2 != std::string_view::npos) {
      int most = 0;
      if (!free_int(rest.substr(slash2 + 1), most)) params_error(key, value);
      order2.max_cycles = most;
    }
    std::string s = "SECOND ORDER ANALYSIS ON ";
    s += trimmed(name) + " - RESOLUTION " + fio::i(-cycles, 3) + " %";
    remark(s, static_cast<int>(std::min<std::size_t>(s.size(), 80)));
  }
}

// The iterates of the cycles: a scratch file removed when the run ends.
void open_iterates() {
  EngineFile& f = channel(ch_scratch5);
  // The last two arguments are create-if-missing and empty-the-file, so iterates from an earlier
  // run are dropped. open_envelope_file passes false for the second and keeps its contents.
  const int code = f.open(file_path("ITERATES.SCR", kind_settings), true, true);
  if (code != 0) open_failed(ch_scratch5, "ITERATES.SCR", "SCR", "UNF", code);
  f.name = "ITERATES.SCR";
  f.form = "UNF";
}

}  // namespace

void open_envelope_file() {
  // This is the channel open_iterates uses too, so its name and form describe whichever file was
  // opened on it last.
  EngineFile& f = channel(ch_scratch5);
  const int code = f.open(file_path("ZELK.ENV", kind_work), true, false);
  if (code != 0) open_failed(ch_scratch5, "ZELK.ENV", "UNK", "UNF", code);
  f.name = "ZELK.ENV";
  f.form = "UNF";
}

int qvomp7(std::string_view word, const std::string_view* table, int n) {
  // Both sides are padded to seven characters, so trailing blanks make no difference. The first
  // match wins, and 0 means the word is not in the table.
  const std::string w = padded(word, 7);
  for (int k = 1; k <= n; ++k)
    if (padded(table[k - 1], 7) == w) return k;
  return 0;
}

void qvpars(std::string_view word, int& count) {
  const std::string w = padded(word, 6);
  // A blank word must stop here: kSwitchWords ends in blank entries, and a lookup would match the
  // first of them and set switch 15.
  if (w.find_first_not_of(' ') == std::string::npos) return;
  // Words beyond the twentieth are not stored, but they are still counted and can still set their
  // switch. A word missing from the table is stored and sets nothing.
  if (count >= 1 && count <= 20) set_text(ccparm.option_list[count - 1], w);
  ++count;
  const int s = qvomp7(w, kSwitchWords, 18);
  if (s > 0) intcom.word[s - 1] = 1;
}

void qvoctp(std::string_view value20, int& result) {
  result = 0;
  const std::string v = padded(value20, 20);
  // At most seven digits are read, so the result stays below 8^7 = 2097152 and cannot overflow.
  // "17" gives 1 * 8 + 7 = 15, and a blank value gives 0.
  for (int i = 0; i < 7; ++i) {
    const char c = v[static_cast<std::size_t>(i)];
    if (c == ' ') break;
    if (c < '0' || c > '7') qvnerr("OCTAL VALUE EXPECTED FOR \"POOL=...\"");
    result = result * 8 + (c - '0');
  }
}

void qvgtpa(std::string& keyword7, std::string& value20, int& kind) {
  EngineFile& f = channel(ch_params);
  std::string raw;
  while (f.read_line(raw)) {
    std::string line = padded(raw, 80);
    // Tabs become blanks before the blank-line test, so a line of tabs alone is skipped as well.
    for (char& c : line)
      if (c == '\t') c = ' ';
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    constr(line.data(), 80);
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) {
      // "INPUT = DECK.DAT" gives the keyword "INPUT" padded to 7 and the value "DECK.DAT" padded
      // to 20. With nothing before the equals sign the keyword is seven blanks.
      keyword7 = padded(eq > first ? std::string_view(line).substr(first, eq - first) : std::string_view(), 7);
      const std::size_t v = line.find_first_not_of(' ', eq + 1);
      value20 = v == std::string::npos ? std::string(20, ' ') : padded(std::string_view(line).substr(v), 20);
      kind = 0;
    } else {
      // A plain line is returned twice, cut to 7 and to 20 characters; qvntcd picks the one that
      // suits the line's role.
      keyword7 = padded(std::string_view(line).substr(first), 7);
      value20 = padded(std::string_view(line).substr(first), 20);
      kind = 1;
    }
    return;
  }
  keyword7.assign(7, ' ');
  value20.assign(20, ' ');
  kind = -1;
  f.close();
}

void qvntcd() {
  std::string key(7, ' '), value(20, ' ');
  // This is the next free option slot, counted from 1; qvpars advances it.
  int count = 1;
  // second_order sets these only on request, so they are cleared here to keep a former run's
  // values out.
  order2.cycles = 0;
  order2.cycle = 0;
  order2.max_cycles = 0;
  qvopen(ch_params, "PARAMS", "UNK", "FOR", kind_work);
  channel(ch_params).rewind();

  int position = 1;           // next positional name (1 OUTPUT, 2 INPUT, 3 PLOT)
  bool option_words = false;  // plain lines now add option words
  bool iterates = false;      // a second-order request needs ITERATES.SCR
  for (;;) {
    int kind = 0;
    qvgtpa(key, value, kind);
    if (kind < 0) break;
    // Tested before the tables because it is in neither of them. Keywords are cut to seven
    // characters, so "2ND ORDER=" arrives in this form.
    if (key == "2ND ORD" && kind == 0) {
      position = 4;
      option_words = false;
      second_order(key, value);
      iterates = true;
      continue;
    }
    if (kind == 1) {
      if (option_words) {
        qvpars(std::string_view(value).substr(0, 6), count);
      } else if (position <= 3) {
        // A positional name comes from the seven-character key, whereas the keyword form below
        // stores up to 20 characters.
        set_text(iofile.name[position - 1], std::string_view(key));
        ++position;
      } else {
        params_error(key, value);
      }
      continue;
    }
    // Any keyword line ends the positional names. From here on a plain line is an error unless it
    // follows a PARAMS= line.
    position = 4;
    option_words = false;
    if (const int s = qvomp7(key, kSwitches, 7); s > 0) {
      // Only the first letter counts, so "YES" works like "Y". A blank value leaves the switch as
      // it was.
      const char c = value[0];
      if (c == 'Y') ccparm.switch_ref(s) = 1;
      else if (c == 'N') ccparm.switch_ref(s) = -1;
      else if (c != ' ') params_error(key, value);
      continue;
    }
    const int n = qvomp7(key, kNames, 9);
    if (n == 0) params_error(key, value);
    if (n == 4) {
      // The PARAMS= line carries the first option word itself, and the plain lines after it add
      // more.
      qvpars(std::string_view(value).substr(0, 6), count);
      option_words = true;
    } else if (n == 5) {
      int pool = 0;
      qvoctp(value, pool);
      ccparm.pool_words = pool;
    } else {
      set_text(iofile.name[n - 1], value);
    }
  }
  // Created (emptied) only once no name of PARAMS is known to be it.
  if (iterates) {
    qvsame();
    open_iterates();
  }
}

void qvsame() {
  struct Named {
    const char* keyword;
    std::string name;
    int kind;
  };
  // The three names a user can set must stay first: the loops below take rows 0 to 2 as the left
  // side of each comparison.
  const Named files[] = {{"OUTPUT", trimmed(iofile.entry(1)), kind_work},
                         {"INPUT", trimmed(iofile.entry(2)), kind_work},
                         {"PLOT", trimmed(iofile.entry(3)), kind_work},
                         {"PARAMS", "PARAMS", kind_work},
                         {"ZELK.PLT", "ZELK.PLT", kind_work},
                         {"LOADS.ZZZ", "LOADS.ZZZ", kind_settings},
                         {"ORDERZZ.TMP", "ORDERZZ.TMP", kind_settings},
                         {"ITERATES.SCR", "ITERATES.SCR", kind_settings}};
  // Each name as the opener would resolve it, then without regard to case:
  // the resolver matches every component so.
  const auto resolved = [](const Named& f) {
    std::error_code ec;
    // The error-code overload keeps a failed resolution from throwing.
    std::filesystem::path p = std::filesystem::absolute(file_path(padded(f.name, 255), f.kind), ec);
    std::string s = p.lexically_normal().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // accented characters can give.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  constexpr int n = sizeof files / sizeof files[0];
  // Each name is resolved once, when first compared (the resolution reads
  // the directory).
  std::string paths[n];
  bool done[n] = {};
  const auto path = [&](int b) -> const std::string& {
    if (!done[b]) {
      paths[b] = resolved(files[b]);
      done[b] = true;
    }
    return paths[b];
  };
  for (int a = 0; a < 3; ++a) {
    if (files[a].name.empty()) continue;
    const std::string& pa = path(a);
    for (int b = 0; b < n; ++b) {
      // Skips the file itself, blank names and pairs already compared: OUTPUT with INPUT is
      // checked at a = 0, b = 1, so a = 1, b = 0 is passed over. The fixed names are not compared
      // with each other.
      if (b == a || files[b].name.empty() || (b < a && b < 3)) continue;
      if (path(b) != pa) continue;
      remark("ERROR IN PARAMS FILE DEFINITION:-", 33);
      qvnerr(std::string(files[a].keyword) + " AND " + files[b].keyword + " NAME ONE FILE: " + files[a].name);
    }
  }
}

void qvopen(int ch, std::string_view name20, std::string_view status, std::string_view form, int kind,
            bool truncate) {
  if (ch == 0 || ch == ch_scratch5 || ch == ch_console) return;
  std::string& last_status = g_last_status;
  std::string& last_form = g_last_form;
  // An unrecognised status or form keeps the one from the previous call, so the order of calls
  // matters. All decisions below use the remembered values, not the arguments.
  if (status == "OLD" || status == "UNK" || status == "SCR") last_status = std::string(status);
  if (form == "FOR" || form == "UNF") last_form = std::string(form);
  const std::string name = trimmed(name20);
  const std::string host = file_path(padded(name20, 255), kind);
  EngineFile& f = channel(ch);
  // An open scratch channel is rewound whatever name is given. Otherwise a channel already on the
  // same file is left at its current position, and truncate has no effect.
  if (f.is_open()) {
    if (last_status == "SCR") {
      f.rewind();
      return;
    }
    if (f.host() == host) return;
  }
  const int code = f.open(host, last_status != "OLD", truncate);
  if (code == 0) {
    f.name = name;
    f.form = last_form;
    f.rewind();
    return;
  }
  open_failed(ch, name, last_status, last_form, code);
}

void qvopen_reset() {
  g_last_status = "UNK";
  g_last_form = "FOR";
}

void qvnerr(std::string_view message60, std::string_view reason) {
  // The message is padded to a fixed 60 characters for the remark and the trace, then trimmed
  // again for the stop.
  const std::string m = padded(message60, 60);
  remark(m, 60);
  trace_line(" " + m);
  qvendx();
  interact();
  engine_stop(trimmed(m), 0, reason);
}

void qvbann() {
  static const char* const figure_top[] = {
      "  ZZZZZZZ  EEEEEEE  L        K    K",
      "       Z   E        L        K   K ",
      "      Z    E        L        K  K  ",
      "     Z     EEEEE    L        KKK   ",
      "    Z      E        L        K  K  ",
      "   Z       E        L        K   K ",
      "  ZZZZZZZ  EEEEEEE  LLLLLLL  K    K",
  };
  static const char* const text[] = {
      "",
      "  ZELK - PLANE AND SPACE FRAME ANALYSIS ENGINE",
      "",
      "  A GENERAL PROGRAM FOR THE STATIC ANALYSIS OF",
      "  FRAMES, TRUSSES, GRIDS, PLATES, SHELLS AND",
      "  SOLIDS BY THE STIFFNESS METHOD.",
      "",
      "  EMBEDDED IN VESKARO, THE ANALYSIS AND DESIGN",
      "  OF PRECAST CONCRETE DRAINAGE UNITS.",
      "",
      "  INPUT IS READ FROM THE CARD DECK NAMED IN THE",
      "  PARAMETER FILE PARAMS; RESULTS ARE PRINTED",
      "  ON THE LISTING NAMED THERE.",
      "",
      "  THE INPUT LANGUAGE, THE ELEMENT LIBRARY AND",
      "  THE RESULT TABLES ARE DESCRIBED IN THE",
      "  ENGINE'S USER MANUALS, WHICH SHOULD BE",
      "  CONSULTED BEFORE PREPARING A DECK BY HAND.",
      "",
      "  RESULTS ARE THE RESPONSIBILITY OF THE",
      "  ENGINEER WHO SIGNS THE DESIGN OFF.",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
  };
  static const char* const figure_bottom[] = {
      "                                        VV     VV ",
      "                                         VV   VV  ",
      "                                          VV VV   ",
      "                                           VVV    ",
  };
  // The side stars fall in columns 6 and 64, and the edge fills columns 7 to 63 between them.
  auto framed = [](std::string_view inner) { return "     *" + padded(inner, 57) + "*"; };
  // In Fortran carriage control, a 1 in the first column starts a new page.
  listing_line("1");
  listing_line("");
  const std::string edge = std::string(6, ' ') + std::string(57, '*');
  listing_line(edge);
  listing_line(framed(""));
  for (const char* l : figure_top) listing_line(framed(std::string(10, ' ') + l));
  listing_line(framed(""));
  for (const char* l : text) listing_line(framed(l));
  for (const char* l : figure_bottom) listing_line(framed(l));
  listing_line(framed(""));
  listing_line(edge);
}

void v7lupd() {
  line.page_number = 1;
  const std::string program = "Veskaro";
  const std::string version = "1.0";
  // The date and time must be stored before the heading is built, since it reads them back from
  // xdate.
  set_text(xdate.date, pdate());
  set_text(xdate.time, ixtime());
  std::string h = "  PROGRAM ZELK - VERSION " + padded(version, 10) + std::string(5, ' ') + padded(program, 9) + "  " +
                  std::string(xdate.time, 10) + "  " + std::string(xdate.date, 10);
  // The text so far is 73 characters long; padding it to 100 puts "INPUT PAGE" in columns 101 to
  // 110 and the page number in the next four.
  h = padded(h, 100) + "INPUT PAGE" + fio::i(line.page_number, 4);
  set_text(prline.text, h);
  unewpg();
  listing_line("  " + std::string(71, '*'));
  listing_line("");
  listing_line("  INSTALLATION - " + padded(program, 54));
  listing_line("");
  jcline(2);
}

}  // namespace vk::engine
