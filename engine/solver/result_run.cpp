#include "engine/solver/result_run.hpp"

#include <cstring>
#include <span>
#include <vector>
#include <string>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/solver/element_tables.hpp"
#include "engine/solver/member_stiffness.hpp"
#include "engine/solver/result_formats.hpp"
#include "engine/solver/summary_tables.hpp"

namespace vk::engine {
namespace {

ResultArrays* g_arrays = nullptr;
std::function<double(int)> g_member_length;
double g_measure = 0.0;  // the largest translation of the previous cycle

// Record stream 45, as the result phase reads it.
class Stream45 : public LoadingStream {
 public:
  void rewind() override { trw45(); }
  bool next(StreamRecord& r) override {
    i32 row[18];
    int end = 0;
    tr45(row, end);
    if (end != 0) return false;
    r.record = LoadingRecord::from_stream_row(row);
    r.title.clear();
    const int code = row[0];
    if (code == 1 || code == 100 || code == 200) tr45a(r.title, row);
    return true;
  }
};

// The combination table, pool array 119: one.summary_combination_count rows
// of one factor per basic loading, row c for COMBINATION c.  Defined by the
// result phase and by the second-order step; its data lives in the pool
// with the problem (a NEW COMBINATION run erases it).
void define_combination_table() {
  const int rows = one.summary_combination_count, n = one.loading_count;
  if (rows > 0 && n > 0) mvdfre(cn::result_blocks, 2 * rows * n, 0);
}

void store_combination(int c, const std::vector<double>& factor) {
  const int n = one.loading_count;
  if (c < 1 || c > one.summary_combination_count || mvpoin(cn::result_blocks) == 0) return;
  for (int j = 1; j <= n && j <= static_cast<int>(factor.size()); ++j)
    vmput(factor[static_cast<std::size_t>(j - 1)], cn::result_blocks, 0, (c - 1) * n + j);
}

// The SAVSTS file: one unformatted sequential record per element and
// combination printed (a 4-byte byte count, the external element number as
// a 32-bit integer, the values as 64-bit reals, the byte count again), the
// form the READ files of elements take.
class SavstsFile : public StressRecords {
 public:
  void record(int element, std::span<const double> values) override {
    EngineFile& f = channel(ch_savsts);
    if (!f.is_open()) return;
    const i32 bytes = static_cast<i32>(4 + 8 * values.size());
    std::vector<i32> w(2 + 2 * values.size() + 1);
    w[0] = bytes;
    w[1] = element;
    std::memcpy(&w[2], values.data(), 8 * values.size());
    w.back() = bytes;
    f.write_words(w.data(), w.size());
  }
};

SavstsFile g_savsts;

TableShape table_shape() {
  TableShape t;
  t.element_type = one.element_type;
  t.no_principal = intcom.word[4] != 0;
  t.nodal_forces = intcom.word[5] != 0;
  t.no_print = intcom.word[9] != 0;
  if (intcom.word[8] != 0 && channel(ch_savsts).is_open()) t.stress_records = &g_savsts;
  t.member_type = one.member_type;
  t.structure_code = two.structure_code;
  t.sorted = one.sort_results != 0;
  t.reaction_threshold = onea.reaction_threshold;
  t.force_decimals = one.print_decimals[dec_force];
  t.moment_decimals = one.print_decimals[dec_moment];
  return t;
}

PageSetup page_setup() {
  PageSetup s;
  s.heading = std::string(title.heading_card());
  s.job = std::string(title.job_card());
  s.program_line = padded("ZELK " + padded("1.0", 10) + " - " + padded("Veskaro", 54), 72);
  s.date = std::string(xdate.date, 10);
  s.time_text = [] { return ixtime(); };
  s.length_word = std::string(unit.length, 5);
  s.force_word = std::string(unit.force, 5);
  s.page_length = one.page_length;
  s.eject_off = one.page_eject_off != 0;
  s.summary_mode = one.summary_mode != 0;
  s.second_order = order2.cycles != 0;
  s.target_name = std::string(orders.name, 20);
  s.cycle = order2.cycle;
  return s;
}

}  // namespace

void set_result_arrays(ResultArrays* arrays, std::function<double(int)> member_length) {
  g_arrays = arrays;
  g_member_length = std::move(member_length);
}
ResultArrays* result_arrays() { return g_arrays; }
std::vector<double> combination_row(int c) {
  std::vector<double> row;
  const int n = one.loading_count;
  if (c < 1 || c > one.summary_combination_count || mvpoin(cn::result_blocks) == 0) return row;
  for (int j = 1; j <= n; ++j) row.push_back(vmget(cn::result_blocks, 0, (c - 1) * n + j));
  return row;
}

void r0sfmt() {
  std::span<int, 6> decimals(one.print_decimals);
  r0sfmt(FormatSettings{std::string_view(unit.length, 5), std::string_view(unit.force, 5), decimals,
                        one.member_type, one.element_type, two.structure_code, intcom.debug() != 0},
         [](std::string_view l) { listing_line(l); });
}

void result() {
  if (g_arrays == nullptr) return;
  set_text(xdate.date, pdate());
  line.line_count = 999;
  line.page_number = 0;
  one.page_eject_off = igtbit(&one.print_options, 3);
  define_combination_table();
  PageSetup setup = page_setup();
  // listing_line's channel, looked up once for the whole phase (the table
  // keeps one handle per channel for the run, reopened in place).
  EngineFile& listing = channel(ch_listing);
  ResultPage page(setup, line.line_count, line.page_number, [&listing](std::string_view l) { listing.write_line(l); });
  Stream45 stream;
  ResultRun run{*g_arrays, stream, page, table_shape(), aenplt.load_echo != 0, one.tabulate_current,
                one.element_type, {}, {}, {}, store_combination};
  run.member_length = g_member_length;
  // A run on a saved state has no model in hand: the length is read from
  // the member's row, a row of the member row table (not a secondary).
  if (!run.member_length && mvpoin(cn::member_rows) != 0)
    run.member_length = [](int m) {
      i32 words[68];
      mvbkio(cn::member_rows, -m, words, 34, one.member_count, 1);
      return MemberRow::from_words(words).length;
    };
  EnvelopeFile envelope;
  const bool env_file = aenplt.env_file == 1;
  if (env_file) {
    envelope.open(one.member_count);
    if (aenplt.env_records_due == 1) run.envelope_file = &envelope;
  }
  vk::engine::result(run);
  // The SAVSTS records reach the disk with the results they belong to.
  if (channel(ch_savsts).is_open()) channel(ch_savsts).flush();
  if (env_file) {
    if (envelope.written) aenplt.env_records_due = 0;
    envelope.close(run.member_list_used);
  }
}

void EnvelopeFile::open(int member_count) {
  open_envelope_file();
  i32 first[kRecordBytes / 4] = {};
  first[0] = member_count;
  write(1, first);
}

void EnvelopeFile::member(int record, int node_a, int node_b, const double* maxima12, const double* minima12) {
  i32 w[kRecordBytes / 4] = {};
  w[0] = node_a;
  w[1] = node_b;
  std::memcpy(&w[2], maxima12, 12 * sizeof(double));
  std::memcpy(&w[2 + 24], minima12, 12 * sizeof(double));
  write(record, w);
  written = true;
}

void EnvelopeFile::write(int record, const i32* w) {
  EngineFile& f = channel(ch_scratch5);
  if (!f.write_record(record, kRecordBytes, w, kRecordBytes / 4)) qvwerr(f.label(), f.error());
}

void EnvelopeFile::close(bool remove) {
  EngineFile& f = channel(ch_scratch5);
  if (remove)
    f.close_delete();
  else
    f.close();
}

void r4summ() {
  if (g_arrays == nullptr || one.summary_items == 0) return;
  PageSetup setup = page_setup();
  ResultPage page(setup, line.line_count, line.page_number, [](std::string_view l) { listing_line(l); });
  SummaryRun run{*g_arrays, page, table_shape(), one.summary_items, one.summary_loadings,
                 one.summary_combination_count, combination_row};
  one.summary_mode = 1;
  vk::engine::r4summ(run);
  one.summary_mode = 0;
}

void resubs(int& error) {
  error = 1;
  const std::string invalid = padded("ABORT 2ND ORDER ANALYSIS - INVALID STRUCTURE TYPE", 56);
  const std::string missing = "ABORT 2ND ORDER ANALYSIS - NON EXISTENT LOAD/COMBINATION";
  if (one.member_type == 3 || one.element_type == 3) {
    remark(invalid, 56);
    return;
  }
  const int t = order2.target;
  if (t == 0 || t > one.loading_count || g_arrays == nullptr) {
    remark(missing);
    return;
  }
  std::vector<double> factor;
  if (t < 0) {
    factor.assign(static_cast<std::size_t>(one.loading_count), 0.0);
    Stream45 stream;
    stream.rewind();
    StreamRecord r;
    int count = 0;
    bool found = false;
    while (stream.next(r)) {
      const LoadingRecord& rec = r.record;
      if (rec.code() == 100) ++count;
      if ((rec.code() == 99 || rec.code() == 199) && count == -t) {
        found = true;
        const int number[4] = {rec.count(), rec.word(5), rec.word(9), rec.word(13)};
        const double f[4] = {rec.real(3), rec.real(7), rec.real(11), rec.real(15)};
        for (int p = 0; p < 4 && number[p] != 0; ++p) {
          const int n = number[p] < 0 ? -number[p] : number[p];
          if (n <= one.loading_count) factor[static_cast<std::size_t>(n - 1)] += f[p];
        }
      }
    }
    if (!found) {
      remark(missing);
      return;
    }
    define_combination_table();
    store_combination(-t, factor);
  }
  IterateChannel file;
  const bool space = one.member_type >= 4 || one.element_type >= 4;
  order2.largest_translation = static_cast<float>(r1subs(t, factor, *g_arrays, one.dimension, space, file));
  error = 0;
}

void resust() {
  if (order2.cycle == 0) g_measure = 0.0;
  ++order2.cycle;
  remark(padded("2ND ORDER ANALYSYS CYCLE " + fio::i(order2.cycle, 3), 36), 36);
  int error = 0;
  resubs(error);
  if (error != 0) {
    const std::string why = last_remark();
    qvendx();
    interact();
    engine_stop(why);
  }
  for (const std::string& s : cycle_decision(order2.cycles, order2.cycle, order2.max_cycles,
                                             static_cast<double>(order2.largest_translation), g_measure))
    remark(s);
  // The next cycle reads the deck again and writes the listing afresh: the
  // listing is emptied, not written over in place.
  channel(ch_deck).rewind();
  EngineFile& listing = channel(ch_listing);
  const std::string host = listing.host();
  const std::string name = listing.name;
  const std::string form = listing.form;
  if (!host.empty()) {
    listing.open(host, true, true);
    listing.name = name;
    listing.form = form;
  }
  time.at(10) = ixscnd(0.0);
}

}  // namespace vk::engine
