// The paging file ZELK.PLT: fixed records of 384 words, record 1 the header.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "job/files.hpp"

namespace vk::engine {
namespace {

// Reads go through a cache of this many runs of this many records.
constexpr int kCachedRecords = 16;
constexpr int kCachedRuns = 64;

std::string paging_path() { return kind_path("ZELK.PLT", kind_work); }

[[noreturn]] void open_error(int code) {
  listing_line("0 ERROR ON OPENING ZELK.PLT CODE = " + fio::i(code, 5));
  qvendx();
  interact();
  engine_stop("ERROR ON OPENING ZELK.PLT");
}

// A write to the paging file that failed: the file goes (written in part,
// it holds nothing a later run could resume), then the write stop.
[[noreturn]] void write_failed() {
  const int error = channel(ch_paging).error();
  vmretn();
  qvwerr("ZELK.PLT", error);
}

int size_class(int length) {
  int c = 0;
  for (int size = 2; c < 12; ++c, size *= 2)
    if (length <= size) return c;
  return 12;
}

// Transfer `length` words from record `first` on: the records of an array
// follow one another on the file, so the whole run is one transfer.
template <class Op>
bool by_records(int length, int first, Op op) {
  return op(first, 0, length);
}

// Arrays written while a batch is open (one compaction: arrays paged out
// for the first time and altered arrays written back over their copies)
// are gathered here, each in whole records, the gap after its last word
// zero (the file holds zeros there too: a record holds one array only),
// and go to the file when the batch closes or the buffer is full: sorted by
// record, each run of adjacent records in one transfer.  The bytes that
// reach the file are those the single transfers would have written.
// Nothing reads those records before the batch closes (see PagingBatch; a
// read would flush it first).
struct Gathered {
  int first;               // first record
  int length;              // words
  std::size_t at;          // first word in the buffer
};
struct WriteBehind {
  bool open = false;
  std::vector<Gathered> arrays;
  std::vector<i32> words;  // the arrays, each in whole records
  std::size_t used = 0;    // words of it in use
};
WriteBehind g_behind;
constexpr std::size_t kBehindWords = 524288;

int records_of(int length) { return (length - 1) / kPageWords + 1; }

void flush_behind() {
  if (g_behind.arrays.empty()) return;
  EngineFile& f = channel(ch_paging);
  std::vector<Gathered>& a = g_behind.arrays;
  std::stable_sort(a.begin(), a.end(), [](const Gathered& x, const Gathered& y) { return x.first < y.first; });
  bool overlap = false;
  for (std::size_t i = 1; i < a.size(); ++i) overlap = overlap || a[i].first < a[i - 1].first + records_of(a[i - 1].length);
  bool ok = true;
  if (overlap) {
    // Records written twice: one transfer each, in the order they came.
    std::sort(a.begin(), a.end(), [](const Gathered& x, const Gathered& y) { return x.at < y.at; });
    for (const Gathered& g : a)
      ok = ok && f.write_record(g.first, kPageBytes, &g_behind.words[g.at], static_cast<std::size_t>(g.length));
    a.clear();
    g_behind.used = 0;
    if (!ok) write_failed();
    return;
  }
  std::vector<EngineFile::Words> parts;
  for (std::size_t i = 0; i < a.size() && ok;) {
    // A run: arrays whose records follow one another.
    std::size_t j = i + 1;
    while (j < a.size() && a[j].first == a[j - 1].first + records_of(a[j - 1].length)) ++j;
    parts.clear();
    for (std::size_t q = i; q < j; ++q) {
      const std::size_t n = q + 1 < j ? static_cast<std::size_t>(records_of(a[q].length)) * kPageWords
                                      : static_cast<std::size_t>(a[q].length);
      parts.push_back({&g_behind.words[a[q].at], n});
    }
    ok = f.write_records(a[i].first, kPageBytes, parts.data(), parts.size());
    i = j;
  }
  a.clear();
  g_behind.used = 0;
  if (!ok) write_failed();
}

// Adds an array to the open batch.
void gather(const i32* data, int length, int first_record) {
  if (g_behind.used >= kBehindWords) flush_behind();
  const std::size_t start = g_behind.used;
  const std::size_t whole = static_cast<std::size_t>(records_of(length)) * kPageWords;
  if (g_behind.words.size() < start + whole) g_behind.words.resize(std::max(start + whole, kBehindWords + kPageWords));
  std::memcpy(&g_behind.words[start], data, sizeof(i32) * static_cast<std::size_t>(length));
  std::memset(&g_behind.words[start + static_cast<std::size_t>(length)], 0,
              sizeof(i32) * (whole - static_cast<std::size_t>(length)));
  g_behind.used = start + whole;
  g_behind.arrays.push_back({first_record, length, start});
}

}  // namespace

PagingBatch::PagingBatch() {
  g_behind.arrays.clear();
  g_behind.used = 0;
  g_behind.open = true;
}

void PagingBatch::finish() {
  g_behind.open = false;
  flush_behind();
}

PagingBatch::~PagingBatch() {
  // Left by a stop: the run is over and the file with it.
  g_behind.open = false;
  g_behind.arrays.clear();
  g_behind.used = 0;
}

void paging_error(int code) {
  remark(" I/O ERROR, IOSTAT =" + fio::i(code, 6));
  zsystem("  ERROR TRACE BACK", 18);
}

void mvopen(int restart) {
  const std::string path = paging_path();
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  EngineFile& f = channel(ch_paging);
  const int code = f.open(path, true, false);
  if (code != 0) open_error(code);
  f.name = "ZELK.PLT";
  f.form = "UNF";
  // The elimination reads rows back in runs of neighbouring records.
  f.cache_direct_reads(kPageBytes * kCachedRecords, kCachedRuns);
  if (existed && restart != 0) {
    i32 header[3] = {0, 0, 0};
    if (!f.read_record(1, kPageBytes, header, 3)) paging_error(5);
    mvcont.next_record = header[0];
    mvindx.w[2] = header[1];
    mvindx.w[3] = header[2];
  } else {
    mvcont.next_record = 2;
    mvindx.w[2] = 0;
    mvindx.w[3] = 0;
  }
}

void vmwrit(const i32* data, int length, int& first_record) {
  const int q = (length - 1) / kPageWords;
  // The record field of a control word holds 17 bits: a file that would
  // grow past it can hold no more of this job.
  if (mvcont.next_record + q > kMaxPageRecords) mvprer(0, 9);
  first_record = mvcont.next_record;
  mvcont.next_record += q + 1;
  ++mvcont.writes;
  ++mvioct.count[size_class(length)];
  if (g_behind.open) return gather(data, length, first_record);
  EngineFile& f = channel(ch_paging);
  if (!by_records(length, first_record, [&](int rec, int off, int n) {
        return f.write_record(rec, kPageBytes, data + off, static_cast<std::size_t>(n));
      }))
    write_failed();
}

void vmrwrt(const i32* data, int length, int first_record) {
  ++mvcont.rewrites;
  if (g_behind.open) return gather(data, length, first_record);
  EngineFile& f = channel(ch_paging);
  if (!by_records(length, first_record, [&](int rec, int off, int n) {
        return f.write_record(rec, kPageBytes, data + off, static_cast<std::size_t>(n));
      }))
    write_failed();
}

void vmread(i32* data, int length, int first_record) {
  ++mvcont.reads;
  flush_behind();
  EngineFile& f = channel(ch_paging);
  if (!by_records(length, first_record, [&](int rec, int off, int n) {
        return f.read_record(rec, kPageBytes, data + off, static_cast<std::size_t>(n));
      }))
    paging_error(5);
}

void vmclos() {
  EngineFile& f = channel(ch_paging);
  const i32 header[3] = {mvcont.next_record, mvindx.w[2], mvindx.w[3]};
  if (!f.write_record(1, kPageBytes, header, 3)) write_failed();
  f.close();
}

void vmretn() {
  const std::string path = paging_path();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  EngineFile& f = channel(ch_paging);
  if (!(f.is_open() && f.host() == path)) {
    const int code = f.open(path, false, false);
    if (code != 0) {
      remark("FIRST MUST DELETE CORRUPTED FILE - ZELK.PLT");
      open_error(code);
    }
  }
  f.close_delete();
  if (std::filesystem::exists(path, ec)) {
    remark("FIRST MUST DELETE CORRUPTED FILE - ZELK.PLT");
    open_error(EACCES);
  }
}

}  // namespace vk::engine
