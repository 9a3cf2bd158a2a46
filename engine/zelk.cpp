// The engine entry and its run sequence.
#include "engine/zelk.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/control/valid.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/timing.hpp"
#include "engine/solver/phases.hpp"
#include "engine/runtime/host_hooks.hpp"

namespace vk::engine {

bool solve_requested(int solve_switch, int solve_card) {
  return solve_switch == 1 || (solve_switch == 0 && solve_card != 0);
}

namespace {
// Whether this run opened its listing: a stop before that (PARAMS refused,
// the deck missing) has no listing to point to.
bool listing_opened = false;
}  // namespace

void qvinit() {
  intcom.interactive() = itrcom() ? 1 : 0;
  qvntcd();
  if (intcom.interactive() != 0 && iofile.entry(2).substr(0, 5) == "INPUT" && iofile.entry(2).substr(5) ==
      std::string(15, ' ') && iofile.entry(1).substr(0, 6) == "OUTPUT" && iofile.entry(1).substr(6) == std::string(14, ' ')) {
    std::string reply;
    jpromp("INPUT FILE ?", 12, "INPUT", 5, reply, 20);
    set_text(iofile.name[1], reply);
    jpromp("OUTPUT FILE ?", 13, "OUTPUT", 6, reply, 20);
    set_text(iofile.name[0], reply);
  }
  qvsame();
  qvopen(ch_deck, iofile.entry(2), "OLD", "FOR", kind_work);
  qvopen(ch_listing, iofile.entry(1), "UNK", "FOR", kind_work, true);
  listing_opened = true;
  channel(ch_deck).rewind();
  channel(ch_listing).rewind();
  bureau();
  if (iparam("BATCH", 5) != 0) intcom.interactive() = 0;
  if (const int k = iparam("CHWDSZ", 6); k != 0) {
    const auto digit = [](int slot, i32& into) {
      if (slot > 20) return;
      const char c = option_slot(slot)[0];
      if (is_digit(c)) into = c - '0';
    };
    digit(k + 1, lenwd.bits_per_char);
    digit(k + 2, lenwd.chars_per_word);
    listing_line("  LBYTE = " + fio::i(lenwd.bits_per_char, 5) + "    NBYTE = " + fio::i(lenwd.chars_per_word, 5));
  }
  lenwd.bits_per_word = lenwd.bits_per_char * lenwd.chars_per_word;
  if (iparam("SAVFIL", 6) != 0) return;
  // The combinations' element values, as unformatted sequential records.
  if (iparam("SAVSTS", 6) != 0) qvopen(ch_savsts, iofile.entry(5), "UNK", "UNF", kind_settings, true);
  qvstat();
  if (intcom.interactive() == 0) qvbann();
}

namespace {

// The run sequence proper; fatal stops leave it as EngineStop.
void run_sequence() {
  reset_for_run();  // program-start records, then qvdata
  mvcont.init_switch = 0;
  mvcont.w12 = 0;
  mvcont.rounded_length = 200;
  qvinit();
  remark("ZELK INITIATED", 45);

  for (;;) {
    time.at(10) = 0.0;
    time.at(10) = ixscnd(0.0);
    time.at(1) = 0.0;
    irstrt.restart_code = 0;
    mvaaaa();
    mvecon();
    remark("READING INPUT", 13);
    valid();
    mvecof();

    if (irstrt.restart_code != 1 && irstrt.restart_code != 99) {
      const int prplot = ccparm.plot_switches[0];
      if (one.job_status == 0 && two.structure_code < 4 && one.node_count <= 300 && prplot != -1 &&
          (prplot == 1 || igtbit(&one.print_options, 2) == 0) &&
          (order2.cycles == 0 || order2.cycle == order2.cycles))
        plslnk();
      uptime(1);
      time.at(7) = time.at(2);
      if (one.job_status != 0) continue;
      if (!solve_requested(ccparm.solve_switch, one.solve_card)) break;
      urarry(0);
      remark("OPTIMIZING NODE NUMBERING", 25);
      order();
      uptime(2);
      urarry(0);
      remark("COMPUTING STIFFNESS MATRICES", 28);
      mvecof();
      k0stif();
      mvecon();
      uptime(3);
      if (one.job_status == 8) continue;
      urarry(0);
      remark("FORMING FORCE VECTORS", 21);
      frmrhs();
      uptime(4);
      urarry(0);
    }
    if (irstrt.restart_code != 99) {
      remark("SOLVING EQUATIONS", 17);
      solve();
      urarry(0);
      if (one.job_status == 7) continue;
    }
    bksubr();
    if (order2.cycles != 0 && order2.cycle != order2.cycles) {
      resust();
      continue;
    }
    uptime(6);
    time.at(8) = 2.0 * time.at(7);
    uptime(7);
    break;
  }

  ulplot();
  const int ccplot = ccparm.plot_switches[1];
  if (ccplot == 1 || (one.plot_requests != 0 && ccplot != -1)) urarry(0);
  one.save_code = 0;
  qvendx();
}

// The lock against a second run in the same working directory: an
// exclusive lock on PARAMS, held for the whole run.
class RunLock {
 public:
  RunLock() {
    const std::string path = file_path("PARAMS", kind_work);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;  // PARAMS cannot be made: qvntcd reports it
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
      refused_ = true;
    }
  }
  ~RunLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  bool refused() const { return refused_; }

 private:
  int fd_ = -1;
  bool refused_ = false;
};

// Every way out of a run closes the engine's files; the second-order
// iterates are scratch and go with the run.
struct ChannelsClosed {
  ~ChannelsClosed() {
    channel(ch_scratch5).close_delete();
    close_all_channels();
  }
};

}  // namespace
}  // namespace vk::engine

namespace vk {

int ZelkOutcome::exit_code() const {
  if (normal) return 0;
  if (stop_code == 0) return 1;
  const int c = stop_code % 256;
  return c == 0 ? 1 : c;
}

ZelkOutcome zelk() {
  using namespace vk::engine;
  ZelkOutcome out;
  RunLock lock;
  if (lock.refused()) {
    // The running engine owns the directory's files; touch nothing.
    const std::string text = "ZELK ALREADY RUNNING IN THIS DIRECTORY";
    solution_status(text.data(), static_cast<int>(text.size()));
    out.normal = false;
    out.stop_text = text;
    out.status = text;
    out.reason = "another zelk is running in this directory; wait for it to end";
    return out;
  }
  clear_last_remark();
  listing_opened = false;
  {
    ChannelsClosed closed;
    try {
      run_sequence();
    } catch (const EngineStop& stop) {
      out.normal = false;
      out.stop_code = stop.code;
      out.stop_text = stop.text;
      out.reason = stop.reason;
    }
  }
  const std::string s(rtrim(last_remark()));
  if (!out.normal || out.status.empty()) out.status = s;
  if (!out.normal && out.reason.empty()) {
    // The stop's own text, and where the rest of the story is.
    std::string t = out.stop_text;
    t.erase(0, t.find_first_not_of(' '));
    out.reason = t.empty() ? "the engine stopped" : t;
    std::string listing(engine::iofile.entry(1));
    listing.erase(listing.find_last_not_of(' ') + 1);
    if (listing_opened && !listing.empty()) out.reason += " (see the listing " + listing + ")";
  }
  return out;
}

}  // namespace vk
