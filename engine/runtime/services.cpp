/*
 * Puts status lines, clock texts, option lookup, bit packing, fatal stops and console prompts
 * behind small functions for the rest of the engine. Status text goes through remark, which looks
 * up NOTIME with iparam, stamps the line with the time, keeps it in file-level state and passes it
 * to solution_status. Clock values are cut from the text fgettm builds, so they depend on its
 * fixed columns. Bit and character accessors reduce to iunpck and stor, which share one field
 * layout. Prompts read through readst and jpread from the source given to set_console_input.
 */
#include "engine/runtime/services.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "base/clock.hpp"
#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/host_hooks.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {
namespace {

// While empty, readst reports end of input, so a prompt stops the run instead of waiting.
std::function<bool(std::string&)> g_console_in;
std::string g_last_remark;
std::vector<std::string> g_remarks;

}  // namespace

// ---- status line ---------------------------------------------------------------

void remark(std::string_view text, int n) {
  // Returning here also leaves the last line and the history as they were.
  if (iparam("NOTIME", 6) != 0) return;
  if (n < 0) n = 0;
  if (n > 80) n = 80;
  if (static_cast<std::size_t>(n) > text.size()) n = static_cast<int>(text.size());
  std::string line = " ---" + ixtime() + "--- " + std::string(text.substr(0, static_cast<std::size_t>(n)));
  // The prefix takes 4 + 10 + 4 = 18 characters, so 80 characters of text just fill the 98.
  line.resize(98, ' ');
  g_last_remark = line;
  // The cap bounds memory in a long run; past it the history stops growing, but last_remark still
  // follows new lines.
  if (g_remarks.size() < 100000) g_remarks.push_back(line);
  solution_status(line.data(), 98);
}

std::string status_with_number(std::string_view text, long long value) {
  return padded(text, 33) + fio::i(value, 7);
}

void displa(std::string_view text, int n, int value) {
  if (n < 0) n = 0;
  if (n > 33) n = 33;
  remark(status_with_number(text.substr(0, static_cast<std::size_t>(n)), value), 40);
}

const std::string& last_remark() { return g_last_remark; }
void clear_last_remark() {
  g_last_remark.clear();
  g_remarks.clear();
}
const std::vector<std::string>& remark_history() { return g_remarks; }

// ---- clock and date -------------------------------------------------------------

std::string fgettm() {
  const ClockTime c = now_clock();
  return padded(date_dd_mon_yy(c) + " " + time_hh_mm_ss(c), 30);
}

std::string pdate() { return fgettm().substr(0, 10); }
// The date and its blank fill offsets 0-9 of fgettm, so the time starts at offset 10.
std::string ptime() { return fgettm().substr(10, 8) + "  "; }
std::string ixtime() { return ptime(); }

// Reads the digits at fixed places in ptime: 13:05:09 gives 46800 + 300 + 9 = 47109. A float holds
// every second of a day exactly.
float psecnd() {
  const std::string t = ptime();
  const int h = (t[0] - '0') * 10 + (t[1] - '0');
  const int m = (t[3] - '0') * 10 + (t[4] - '0');
  const int s = (t[6] - '0') * 10 + (t[7] - '0');
  return static_cast<float>(h * 3600 + m * 60 + s);
}

// Also turns an elapsed time back into a start, as urload does: 50 seconds saved and a reload at
// second 1000 give start 950, so at second 1010 the elapsed time is 60.
double ixscnd(double start) { return static_cast<double>(psecnd()) - start; }

// ---- option lookup ------------------------------------------------------------------

std::string_view option_slot(int k) { return {ccparm.option_list[k - 1], 10}; }

int iparam(std::string_view word, int n) {
  if (n < 0) n = 0;
  const std::string w = padded(word, static_cast<std::size_t>(n));
  for (int k = 1; k <= 20; ++k) {
    const std::string_view slot = option_slot(k);
    // Options must fill the slots from 1 without gaps, as a word after a blank slot is not found.
    if (slot.find_first_not_of(' ') == std::string_view::npos) return 0;
    const std::string s = padded(slot, static_cast<std::size_t>(n));
    if (s == w) return k;
  }
  return 0;
}

// ---- packing -----------------------------------------------------------------------------

namespace {
// Unsigned words make the right shift in iunpck bring in zeros, not copies of the sign bit.
std::uint32_t u(i32 v) { return static_cast<std::uint32_t>(v); }
}  // namespace

// A field never crosses a word: with k = 6 a word holds 5 fields and its low 2 bits go unused. For
// n = 6, k = 8: m = 4, w = 1, j = 1, shift = 16, the second byte from the top of the second word.
int iunpck(const std::int32_t* a, int n, int k) {
  const int m = 32 / k;
  const int w = (n - 1) / m, j = (n - 1) % m;
  const int shift = 32 - k * (j + 1);
  // Shifting a 32-bit value by 32 is undefined, so a full-word field gets its mask directly.
  const std::uint32_t mask = k >= 32 ? 0xFFFFFFFFu : ((1u << k) - 1u);
  return static_cast<int>((u(a[w]) >> shift) & mask);
}

void stor(std::int32_t* a, int n, int k, int value) {
  const int m = 32 / k;
  const int w = (n - 1) / m, j = (n - 1) % m;
  const int shift = 32 - k * (j + 1);
  const std::uint32_t mask = k >= 32 ? 0xFFFFFFFFu : ((1u << k) - 1u);
  // The old field is cleared first because the new bits are ORed in; masking the value keeps its
  // higher bits out of neighbouring fields.
  const std::uint32_t cleared = u(a[w]) & ~(mask << shift);
  a[w] = static_cast<i32>(cleared | ((u(value) & mask) << shift));
}

int igtbit(const std::int32_t* a, int n) { return iunpck(a, n, 1); }
void putbt1(std::int32_t* a, int n) { stor(a, n, 1, 1); }
void putbt0(std::int32_t* a, int n) { stor(a, n, 1, 0); }
int igtcha(const std::int32_t* a, int n) { return iunpck(a, n, 8) >> 2; }
// Code 5 is stored as 20, and igtcha shifts it back to 5.
void putcha(std::int32_t* a, int n, int code) { stor(a, n, 8, (code & 63) << 2); }
int ibitm1(int n) { return (n - 1) * lenwd.bits_per_char; }

void ithcha(int n, int& word, int& position) {
  // Falls back to 4 characters a word while lenwd holds no positive count; then character 6 is
  // word 2, position 2.
  const int c = lenwd.chars_per_word > 0 ? lenwd.chars_per_word : 4;
  word = (n - 1) / c + 1;
  position = (n - 1) % c + 1;
}

int inot6(int value) { return static_cast<int>(u(value) & 0x03FFFFFFu); }
int ixor(int a, int b) { return a ^ b; }

int lindex(std::string_view text, int n, std::string_view sub, int m) {
  if (m <= 0 || n < m) return 0;
  // A length beyond its text counts as not found rather than being cut to fit.
  if (static_cast<std::size_t>(n) > text.size() || static_cast<std::size_t>(m) > sub.size()) return 0;
  const std::size_t p = text.substr(0, static_cast<std::size_t>(n)).find(sub.substr(0, static_cast<std::size_t>(m)));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int inumtc(int value, char text[4]) {
  // The range check keeps the digits within the 4 characters; the text gets no terminating null.
  if (value < 0 || value > 9999) uabnt("number outside 0 to 9999 for a text");
  const std::string d = std::to_string(value);
  for (int i = 0; i < 4; ++i) text[i] = i < static_cast<int>(d.size()) ? d[static_cast<std::size_t>(i)] : ' ';
  return static_cast<int>(d.size());
}

// ---- modes, hooks and traps ------------------------------------------------------------

int ijoc() { return 0; }
bool itrcom() { return ijoc() == 3; }
void sswtch(int, int& state) { state = 0; }
void connec() {}
void discon() {}
void interact() {}
void gotoer() { uabnt("computed branch out of range"); }

void zsystem(std::string_view message, int n) {
  if (n < 0) n = 0;
  const std::string_view m = message.substr(0, std::min<std::size_t>(static_cast<std::size_t>(n), message.size()));
  // remark may cut the message to 80 characters or drop it under NOTIME; engine_stop still
  // receives all of m.
  remark(m, static_cast<int>(m.size()));
  qvendx();
  engine_stop(m);
}

// ---- console prompting --------------------------------------------------------------------

void set_console_input(std::function<bool(std::string&)> source) { g_console_in = std::move(source); }

bool readst(std::string& line80) {
  std::string l;
  // On end of input line80 keeps its old content, so callers must test the result.
  if (!g_console_in || !g_console_in(l)) return false;
  fio::chomp_cr(l);
  line80 = padded(l, 80);
  return true;
}

void jpread(std::string& reply80, int& status) {
  std::string l;
  status = 0;
  if (!readst(l)) {
    status = 1;
    reply80.assign(80, ' ');
    return;
  }
  constr(l.data(), 80);
  const std::size_t b = l.find_first_not_of(' ');
  // Leading blanks are dropped and the reply refilled to 80, so callers find the text at column 1.
  reply80 = b == std::string::npos ? std::string(80, ' ') : padded(std::string_view(l).substr(b), 80);
}

void cprint(std::string_view text80) {
  const std::string t = padded(text80, 80);
  int n = strip(t.data(), 80);
  if (t.find_first_not_of(' ') == std::string::npos) n = 0;
  // Rounds the length up to whole groups of 4, so 5 characters print as 8; at most 80, it stays
  // inside t.
  n = (n + 3) / 4 * 4;
  const std::string shown = t.substr(0, static_cast<std::size_t>(n));
  console_line(" " + shown);
}

void jpromp(std::string_view prompt, int prompt_length, std::string_view dflt, int default_length, std::string& reply,
            int reply_length) {
  const std::string p(prompt.substr(0, static_cast<std::size_t>(std::max(0, prompt_length))));
  const std::string d(dflt.substr(0, static_cast<std::size_t>(std::max(0, default_length))));
  cprint(p + " [" + d + "]");
  std::string r;
  int status = 0;
  jpread(r, status);
  if (status != 0) uabnt("console input ended at a prompt");
  if (r.find_first_not_of(' ') == std::string::npos) r = padded(d, 80);
  // The default is filled to 80 like a typed reply, so the cut works alike for both.
  reply = r.substr(0, static_cast<std::size_t>(std::max(0, reply_length)));
}

void jprom1(std::string_view prompt, int prompt_length, float dflt, float& reply) {
  const std::string p(prompt.substr(0, static_cast<std::size_t>(std::max(0, prompt_length))));
  const std::string shown = p + " [" + fio::shortest(dflt) + "]";
  for (;;) {
    cprint(shown);
    std::string r;
    int status = 0;
    jpread(r, status);
    // Without this stop, ended input would repeat the prompt forever.
    if (status != 0) uabnt("console input ended at a prompt");
    const std::string typed = trimmed(r);
    if (typed.empty()) {
      reply = dflt;
      return;
    }
    // A number the REAL reply cannot hold is no number either.
    const std::optional<double> v = fio::parse_real(typed);
    // A value such as 1e39 fits a double but turns infinite as a float, so the prompt is shown
    // again.
    if (v && std::isfinite(static_cast<float>(*v))) {
      reply = static_cast<float>(*v);
      return;
    }
  }
}

}  // namespace vk::engine
