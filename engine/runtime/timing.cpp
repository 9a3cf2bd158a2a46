// Phase timing lines and the page eject of the listing.
#include "engine/runtime/timing.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"

namespace vk::engine {

void unewpg() {
  if (one.page_eject_off != 0) return;
  std::string line(1, '\f');
  line.append(prline.text, 126);
  listing_line(line);
}

void uptime(int p) {
  static const char* const captions[8] = {"VALIDATING INPUT",     "NODE RENUMBERING",  "FORMING STIFF MAT.",
                                          "FORMING FORCE VECTOR", "SOLVING EQUATIONS", "BACKSUB AND PRINTING",
                                          "WHOLE PROBLEM",        "CREATING PLOT FILE"};
  if (iparam("NOTIME", 6) != 0) return;
  if (p < 1 || p > 8) return;
  if (p != 7) time.at(p + 1) = ixscnd(time.at(10));
  const bool debug = intcom.debug() != 0;
  const bool heading = debug ? (p == 1 || p == 6) : p == 7;
  if (heading && one.messages_on != 0) {
    if (igtbit(&one.print_options, 3) != 0) {
      listing_line("");
      listing_line("");
      listing_line("");
    } else {
      set_text(prline.text, "");
      unewpg();
    }
    listing_line(std::string(57, ' ') + "DYNAMIC POOL I/O STATISTICS TO DATE");
    listing_line("");
    listing_line(std::string(54, ' ') + " READ  WRITE REWRIT REORG  CHECKS NEXREC");
  }
  if (one.messages_on == 0) return;
  listing_line("");
  fio::Line l;
  std::string caption = captions[p - 1];
  caption.resize(20, ' ');
  l.A("  TIME FOR ").A(caption).A(" =").F(time.at(p + 1) - time.at(p), 10, 2).A(" SEC.");
  if (debug || p == 7) {
    l.X(4).I(mvcont.reads, 7).I(mvcont.writes, 7).I(mvcont.rewrites, 7).I(mvcont.reorganisations, 6);
    l.I(mvcont.blocks, 8).I(mvcont.next_record, 7);
  }
  listing_line(l.s);
}

void jcline(int n) {
  line.line_count += n;
  if (line.line_count <= one.page_length) return;
  ++line.page_number;
  if (!one.page_eject_off) {
    std::string h(127, ' ');
    const std::string tail = std::string(xdate.date, 10) + "  " + std::string(xdate.time, 10) + "  " +
                             "INPUT PAGE" + fio::i(line.page_number, 4);
    h.replace(76, tail.size(), tail);
    std::memcpy(prline.text, h.data(), sizeof prline.text);
  }
  if (aenplt.input_echo) unewpg();
  if (order2.cycles != 0) {
    std::string s(127, ' ');
    auto put = [&](int col, std::string_view t) { s.replace(static_cast<std::size_t>(col - 1), t.size(), t); };
    put(1, " SECOND ORDER ANALYSIS OF");
    put(27, std::string_view(orders.name, 20));
    put(48, "- RESULTS AFTER " + fio::i(order2.cycle, 3) + " CYCLES");
    strbla(s.data());
    const std::string shown = s.substr(0, 66);
    listing_line(" " + shown);
  }
  line.line_count = 1;
}

}  // namespace vk::engine
