// Engine system services: the status line, clock and date texts, PARAMS
// option lookup, packing of bits, characters and fields, fatal stops and
// traps, console prompting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/records.hpp"

namespace vk::engine {

// ---- status line -----------------------------------------------------------

// " ---" time "--- " then the first n characters of text (n at most 80),
// 98 characters, to the solution status (host_hooks.hpp); nothing under
// option NOTIME.
void remark(std::string_view text, int n);
inline void remark(std::string_view text) { remark(text, static_cast<int>(text.size())); }
// A status line with a number: the text fitted to columns 1-33, the value
// in I7 at 34-40.  The solver's progress lines and displa both build it here.
std::string status_with_number(std::string_view text, long long value);
// The first n characters of text (n at most 33) and the value as
// status_with_number, passed to remark.
void displa(std::string_view text, int n, int value);
// The last 98-character line remark passed on (for the outcome of a run).
const std::string& last_remark();
// Every line remark passed on since the last clear (zelk clears it at the
// start of each run), for the outcome of a run and for tests.
const std::vector<std::string>& remark_history();
void clear_last_remark();

// ---- clock and date --------------------------------------------------------

// The date and time texts of the one clock (base/clock.hpp: set_clock).
std::string fgettm();  // 30 characters: "dd-MON-yy hh:mm:ss" blank-filled
std::string pdate();   // 10 characters: date and a blank
std::string ptime();   // 10 characters: HH:MM:SS and 2 blanks
std::string ixtime();  // 10 characters: ptime (blanks, then ptime)
float psecnd();        // seconds of the day, whole seconds
double ixscnd(double start);  // psecnd() - start

// ---- option lookup -----------------------------------------------------------

// Position (1-20) of the first option slot whose first n characters equal
// the word's; the search stops at the first blank slot; 0 when absent.
int iparam(std::string_view word, int n);
// The option word in slot k (10 characters).
std::string_view option_slot(int k);

// ---- packing -------------------------------------------------------------------

// Fields are numbered from 1, each word filled from its most significant bit.
// Bit n of the bit string at a.
int igtbit(const std::int32_t* a, int n);
// Sets bit n of the bit string at a.
void putbt1(std::int32_t* a, int n);
// Clears bit n of the bit string at a.
void putbt0(std::int32_t* a, int n);
// Field n of k bits (32 / k fields a word) of the string at a.
int iunpck(const std::int32_t* a, int n, int k);
// Stores the low k bits of `value` as field n of k bits of the string at a.
void stor(std::int32_t* a, int n, int k, int value);
// The 6-bit code of character n (8-bit fields, the code in their top 6 bits).
int igtcha(const std::int32_t* a, int n);
// Stores the 6-bit `code` as character n, as igtcha reads it.
void putcha(std::int32_t* a, int n, int code);
// The bit offset of character n.
int ibitm1(int n);
// The word and the position in it (1-based) of character n.
void ithcha(int n, int& word, int& position);
// The low 26 bits of `value`.
int inot6(int value);
// a exclusive-or b.
int ixor(int a, int b);
// Position (1-based) of the first m characters of `sub` in the first n of `text`; 0 when absent.
int lindex(std::string_view text, int n, std::string_view sub, int m);
// `value` (0-9999) left-justified in 4 characters; returns its digit count.
int inumtc(int value, char text[4]);

// ---- modes, hooks and traps ---------------------------------------------------

int ijoc();
bool itrcom();
void sswtch(int which, int& state);
void connec();
void discon();
void interact();
[[noreturn]] void gotoer();
// Fatal stop: remark of the message, qvendx, stop.
[[noreturn]] void zsystem(std::string_view message, int n);

// ---- console prompting (interactive mode) ------------------------------------

// Console channel 1 replies come from this source (tests); by default none.
void set_console_input(std::function<bool(std::string&)> source);
void jpromp(std::string_view prompt, int prompt_length, std::string_view dflt, int default_length,
            std::string& reply, int reply_length);
// A number asked for: the prompt with the default in square brackets,
// asked again until the reply is a number; a blank reply takes the
// default.  Console input that ends aborts, as at jpromp.
void jprom1(std::string_view prompt, int prompt_length, float dflt, float& reply);
void jpread(std::string& reply80, int& status);
void cprint(std::string_view text80);
bool readst(std::string& line80);

}  // namespace vk::engine
