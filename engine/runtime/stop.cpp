// The fatal stop, the engine defaults and the end of a run.
#include "engine/runtime/stop.hpp"

#include <cerrno>
#include <cstring>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/host_hooks.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"

namespace vk::engine {

void engine_stop(std::string_view text, int code, std::string_view reason) {
  throw EngineStop{std::string(text), code, std::string(reason)};
}

void qvwerr(std::string_view file, int error) {
  const std::string reason = std::strerror(error != 0 ? error : EIO);
  const std::string text = "WRITE ERROR ON " + std::string(file) + ": " + reason;
  remark(text);
  listing_line("0 " + text);
  console_line("WRITE ERROR, FILE = " + std::string(file));
  console_line("REASON = " + reason);
  trace_line(" " + text);
  qvendx();
  interact();
  engine_stop(text, 0, "cannot write " + std::string(file) + ": " + reason);
}

void bureau() {}
void qvstat() {}
void qvsta2() {}

void qvdata() {
  lenwd.bits_per_char = 8;
  lenwd.chars_per_word = 4;
  lenwd.field_width = 26;
  static const char* const names[10] = {"OUTPUT", "INPUT",  "PLOTFL", "TAPE8",  "SAVSTS",
                                        "SCRFL6", "SCRFL7", "TERMIN", "TERMOT", "SYSOUT"};
  for (int k = 0; k < 10; ++k) set_text(iofile.name[k], names[k]);
  ccparm.solve_switch = 0;
  for (i32& s : ccparm.plot_switches) s = 0;
  ccparm.pool_words = 0;
  ccparm.w9 = 0;
  for (auto& slot : ccparm.option_list) set_text(slot, "");
  zero_words(one, 1, 40);
  one.error_limit = 10;
  zero_words(pltcor, 1, 10);
  pltcor.plot_count = 0;
  for (int k = 1; k < 18; ++k) intcom.word[k] = 0;
  intcom.word[0] = 1;
  qvopen_reset();
}

void qvendx() {
  mviopr();
  bureau();
  channel(ch_deck).close();
  // The listing's last lines reach the disk here: a failure is a stop.
  channel(ch_listing).flush();
  channel(ch_listing).close();
}

}  // namespace vk::engine
