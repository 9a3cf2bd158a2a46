// Definitions of the engine's global records and their lifetime resets.
#include "engine/runtime/records.hpp"

#include <type_traits>

#include "engine/runtime/pool.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {

// Holds the single storage for the engine's global records and puts them back to known values at
// three levels: per run, per problem and per validation. The run reset zeroes whole records,
// blanks their text fields, resets the pool, then lets qvdata set defaults. The problem reset is
// selective: it clears word ranges, so that some words carry over from one problem to the next,
// and reads its limits from the option list.
One one;
Two two;
Seg seg;
Space1 space1;
Onea onea;
Countr countr;
Irstrt irstrt;
Ccparm ccparm;
Intcom intcom;
Iofile iofile;
Lenwd lenwd;
Order2 order2;
Orders orders;
Unit unit;
Title title;
Line line;
Prline prline;
Xdate xdate;
Aenplt aenplt;
Pltcor pltcor;
Pltid pltid;
Ihdwch ihdwch;
Time time;
Max max;
Tape tape;
Beta beta;
Prop prop;
Seg1a seg1a;
Spacng spacng;
Ndtote ndtote;
Igblk igblk;
Vformt vformt;
Unit1 unit1;
Aenblk aenblk;
Matrwk matrwk;

namespace {
template <class R>
void clear(R& r) {
  static_assert(std::is_trivially_copyable_v<R>);
  r = R{};
}
// Must follow the clears, which leave zero bytes in these fields where the engine expects blank
// padding.
void blank_texts() {
  set_text(orders.name, "");
  set_text(unit.length, "");
  set_text(unit.force, "");
  set_text(title.text, "");
  set_text(prline.text, "");
  set_text(xdate.date, "");
  set_text(xdate.time, "");
  for (auto& slot : ccparm.option_list) set_text(slot, "");
  for (auto& n : iofile.name) set_text(n, "");
}

// The integer in the first 3 characters of the option word after `word`,
// or `fallback` when the option is absent or its value does not read.
int option_value(std::string_view word, int fallback) {
  const int k = iparam(word, 6);
  // The value sits in the slot after the word, so a word found in slot 20 has none and gives the
  // fallback.
  if (k == 0 || k >= 20) return fallback;
  const std::string_view v = option_slot(k + 1).substr(0, 3);
  int sign = 1, value = 0;
  bool digits = false, bad = false;
  std::size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  // One sign is accepted, before the digits: " -5" gives -5, while "+-5" meets the second sign as
  // a bad character and gives the fallback.
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) sign = v[i++] == '-' ? -1 : 1;
  for (; i < v.size(); ++i) {
    if (v[i] == ' ') continue;  // blanks in a numeric field count as nothing
    if (v[i] < '0' || v[i] > '9') {
      bad = true;
      break;
    }
    value = value * 10 + (v[i] - '0');
    digits = true;
  }
  if (bad || !digits) return fallback;
  return sign * value;
}
}  // namespace

void reset_for_run() {
  // Program-start state of every record ...
  clear(one), clear(two), clear(seg), clear(space1), clear(onea), clear(countr), clear(irstrt);
  clear(ccparm), clear(intcom), clear(iofile), clear(lenwd), clear(order2), clear(orders);
  clear(unit), clear(title), clear(line), clear(prline), clear(xdate), clear(aenplt);
  clear(pltcor), clear(pltid), clear(ihdwch), clear(time), clear(max), clear(tape), clear(beta), clear(prop);
  clear(seg1a), clear(spacng), clear(ndtote), clear(matrwk);
  clear(igblk), clear(aenblk);
  set_text(vformt.text, "");
  blank_texts();
  pool_reset_for_run();
  // Set after the clear of aenplt, which would zero it.
  aenplt.env_records_due = 1;
  // ... then the engine defaults.
  qvdata();
}

void reset_for_problem(std::string_view heading_card) {
  zero_words(countr, 4, 7);
  set_text(unit.length, "");
  set_text(unit.force, "");
  // Stops at word 60 so that words 61-64 outlast the problem; the non-zero defaults of this record
  // have to be set after it.
  zero_words(one, 1, 60);
  for (i32& d : one.print_decimals) d = -1;
  for (double& v : onea.value) v = 0.0;
  // The single-precision constant is widened, so the threshold is the float nearest 1.0E-4, not
  // the double nearest it.
  onea.reaction_threshold = static_cast<double>(1.0E-4f);
  clear(two);
  zero_words(max, 1, 5);

  one.error_limit = option_value("NRRLMT", 200);
  one.page_length = option_value("LINLMT", 60);

  one.messages_on = 1;
  one.page_eject_off = 0;
  clear(pltcor);
  clear(pltid);
  for (double& a : aenplt.arrow_size) a = 1.0;

  // Words 221-222 fall between the two ranges and survive.
  zero_words(seg, 7, 220);
  zero_words(seg, 223, 244);
  clear(beta);
  clear(space1);
  clear(prop);
  clear(seg1a);
  seg1a.coordinate_system = 1;

  seg.section_state = section_control;
  line.line_count = 3;
  // Word 223, just zeroed above, so this must come later.
  seg.tabulate_items = -1;
  for (i32& g : seg.section_given) g = -99;

  set_text(title.text, "");
  std::memcpy(title.text, heading_card.data(), heading_card.size() < 80 ? heading_card.size() : 80);
  // Eight words cover the two integers and three doubles before the list, whose old values remain.
  zero_words(spacng, 1, 8);
  ndtote.w[0] = 0;
}

namespace {
bool g_envelope_file_held = false;
}

void hold_envelope_file(bool on) { g_envelope_file_held = on; }

void reset_for_validation() {
  aenplt.load_echo = 1;
  aenplt.input_echo = 1;
  aenplt.env_file = g_envelope_file_held ? 1 : 0;
}

}  // namespace vk::engine
