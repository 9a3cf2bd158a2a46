// The paging file ZELK.PLT: fixed records of 384 words, record 1 the header.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"
#include "engine/runtime/host_hooks.hpp"

namespace vk::engine {
namespace {

// Reads go through a cache of this many runs of this many records.
constexpr int kCachedRecords = 16;
constexpr int kCachedRuns = 64;

std::string paging_path() { return file_path("ZELK.PLT", kind_work); }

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

// The paging file's arrays pass through a cache of whole arrays.  A write
// is held here and reaches the file later: with the other held writes,
// in order of record, each run of adjacent records in one transfer, when
// room is needed, when a read or write needs records held here in another
// shape, when the file is closed and before its header is written.  A read
// of an array held here is served from here; one that is not is kept here
// after it.  A rewrite of a held array is made over its copy.  When room is
// needed, everything held goes to the file and the arrays used longest ago
// are dropped, down to half the buffer.
//
// The order of use is kept as it goes, a list from the newest use to the
// oldest that every use moves its array to the front of; room is made by
// walking it once from the front.  The held arrays stand in the buffer in
// the order of their place in it, so that closing the gaps the dropped
// ones leave is one pass too.
//
// Each array is held in whole records, the gap after its last word zero:
// the file holds zeros there too, since a record holds one array only, of
// one length for its life.  So the bytes that reach the file are those one
// transfer per write would have left.  The pool's statistics count its
// calls as they come, as before; the cache changes only how often the file
// is touched.  A file deleted (vmretn) or replaced drops what is held for
// it unwritten; one closed otherwise gets it first.
//
// The cache lives at namespace scope, built before any channel, so that it
// is still there when the channel table closes its files on the way out.
struct Held {
  int first;               // first record
  int length;              // words held: the longest write, or the read
  std::size_t at;          // first word in the buffer
  bool dirty;              // not yet on the file
  int newer = -1;          // the array used next after it (index), -1 none
  int older = -1;          // the array used last before it
};
struct PageCache {
  std::size_t capacity = kPagingCacheWords;  // words; 0: every write one transfer at once
  std::vector<Held> arrays;  // in buffer order
  std::vector<int> owner;  // record -> index in arrays + 1, 0 when not held
  std::unique_ptr<i32[]> words;  // `capacity` words: the arrays, each in whole records
  std::size_t used = 0;    // words of it in use
  int newest = -1;         // the ends of the list of use
  int oldest = -1;
};
PageCache g_cache;

int records_of(int length) { return (length - 1) / kPageWords + 1; }
std::size_t whole_words(int length) { return static_cast<std::size_t>(records_of(length)) * kPageWords; }

Held& at_index(int i) { return g_cache.arrays[static_cast<std::size_t>(i)]; }

void unlink(int i) {
  Held& h = at_index(i);
  (h.newer >= 0 ? at_index(h.newer).older : g_cache.newest) = h.older;
  (h.older >= 0 ? at_index(h.older).newer : g_cache.oldest) = h.newer;
  h.newer = h.older = -1;
}

void link_newest(int i) {
  Held& h = at_index(i);
  h.older = g_cache.newest;
  h.newer = -1;
  if (g_cache.newest >= 0) at_index(g_cache.newest).newer = i;
  g_cache.newest = i;
  if (g_cache.oldest < 0) g_cache.oldest = i;
}

// A use of held array h: it goes to the front of the list.
void touch(Held& h) {
  const int i = static_cast<int>(&h - g_cache.arrays.data());
  if (g_cache.newest == i) return;
  unlink(i);
  link_newest(i);
}

void own(const Held& h, int value) {
  const auto end = static_cast<std::size_t>(h.first + records_of(h.length));
  if (g_cache.owner.size() < end) g_cache.owner.resize(std::max(end, 2 * g_cache.owner.size()), 0);
  for (auto r = static_cast<std::size_t>(h.first); r < end; ++r) g_cache.owner[r] = value;
}

void drop_all() {
  for (const Held& h : g_cache.arrays) own(h, 0);
  g_cache.arrays.clear();
  g_cache.used = 0;
  g_cache.newest = g_cache.oldest = -1;
}

// The held array sharing a record with records first .. first + count - 1,
// or null.  Held arrays never share a record with one another.
Held* held_over(int first, int count) {
  const auto end = std::min(static_cast<std::size_t>(first + count), g_cache.owner.size());
  for (auto r = static_cast<std::size_t>(std::max(first, 0)); r < end; ++r)
    if (const int o = g_cache.owner[r]; o != 0) return &g_cache.arrays[static_cast<std::size_t>(o - 1)];
  return nullptr;
}

// The held writes of the arrays `pick` takes go to the file; false when a
// transfer failed (the channel keeps the reason).  Those arrays stay held,
// now as the file holds them.
template <class Pick>
bool write_held(EngineFile& f, Pick pick) {
  std::vector<Held*> dirty;
  for (Held& h : g_cache.arrays)
    if (h.dirty && pick(h)) dirty.push_back(&h);
  if (dirty.empty()) return true;
  // In order of record (arrays are mostly written as their records come,
  // so they mostly are already).
  const auto by_record = [](const Held* x, const Held* y) { return x->first < y->first; };
  if (!std::is_sorted(dirty.begin(), dirty.end(), by_record)) std::sort(dirty.begin(), dirty.end(), by_record);
  std::vector<EngineFile::Words> parts;
  for (std::size_t i = 0; i < dirty.size();) {
    // A run: arrays whose records follow one another.
    std::size_t j = i + 1;
    while (j < dirty.size() && dirty[j]->first == dirty[j - 1]->first + records_of(dirty[j - 1]->length)) ++j;
    parts.clear();
    for (std::size_t q = i; q < j; ++q) {
      const std::size_t n = q + 1 < j ? whole_words(dirty[q]->length) : static_cast<std::size_t>(dirty[q]->length);
      parts.push_back({&g_cache.words[dirty[q]->at], n});
    }
    if (!f.write_records(dirty[i]->first, kPageBytes, parts.data(), parts.size())) return false;
    for (std::size_t q = i; q < j; ++q) dirty[q]->dirty = false;
    i = j;
  }
  return true;
}

bool write_held(EngineFile& f) {
  return write_held(f, [](const Held&) { return true; });
}

void write_held_or_stop() {
  if (!write_held(channel(ch_paging))) write_failed();
}

// Room for `whole` more words: the arrays used longest ago are dropped
// until at most half the buffer is held (the list walked from its newest
// end, up to the first array that would pass half), their held writes
// first sent to the file (the others stay held: an array rewritten often
// reaches the file once, or never when the file is deleted).
void make_room(std::size_t whole) {
  if (g_cache.used + whole <= g_cache.capacity) return;
  std::vector<char> keep(g_cache.arrays.size(), 0);
  std::size_t kept = 0;
  for (int i = g_cache.newest; i >= 0; i = at_index(i).older) {
    const std::size_t w = whole_words(at_index(i).length);
    if (kept + w > g_cache.capacity / 2) break;
    keep[static_cast<std::size_t>(i)] = 1;
    kept += w;
  }
  const Held* const base = g_cache.arrays.data();
  if (!write_held(channel(ch_paging), [&](const Held& h) { return keep[static_cast<std::size_t>(&h - base)] == 0; })) write_failed();
  // The arrays kept move to the front in buffer order (each moves down);
  // the list of use keeps its order over their new indices.
  std::vector<int> index_now(g_cache.arrays.size(), -1);
  std::vector<Held> moved;
  moved.reserve(g_cache.arrays.size());
  std::size_t to = 0;
  for (std::size_t i = 0; i < g_cache.arrays.size(); ++i) {
    Held h = g_cache.arrays[i];
    if (keep[i] == 0) {
      own(h, 0);
      continue;
    }
    const std::size_t w = whole_words(h.length);
    if (h.at != to) std::memmove(&g_cache.words[to], &g_cache.words[h.at], sizeof(i32) * w);
    h.at = to;
    to += w;
    index_now[i] = static_cast<int>(moved.size());
    moved.push_back(h);
  }
  const int newest = g_cache.newest;
  const std::vector<Held> old = std::move(g_cache.arrays);
  g_cache.arrays = std::move(moved);
  g_cache.newest = g_cache.oldest = -1;
  // Linked again from the oldest kept to the newest.
  std::vector<int> order;
  for (int i = newest; i >= 0; i = old[static_cast<std::size_t>(i)].older)
    if (index_now[static_cast<std::size_t>(i)] >= 0) order.push_back(index_now[static_cast<std::size_t>(i)]);
  for (auto it = order.rbegin(); it != order.rend(); ++it) link_newest(*it);
  for (std::size_t i = 0; i < g_cache.arrays.size(); ++i) own(g_cache.arrays[i], static_cast<int>(i) + 1);
  g_cache.used = to;
}

// Holds `length` words for records first on.
void hold(const i32* data, int length, int first_record, bool dirty) {
  const std::size_t whole = whole_words(length);
  make_room(whole);
  const std::size_t start = g_cache.used;
  // Taken whole but left uninitialised: the system gives the memory page
  // by page as it is first written, so a run that pages little pays little.
  if (!g_cache.words) g_cache.words = std::make_unique_for_overwrite<i32[]>(g_cache.capacity);
  std::memcpy(&g_cache.words[start], data, sizeof(i32) * static_cast<std::size_t>(length));
  std::memset(&g_cache.words[start + static_cast<std::size_t>(length)], 0,
              sizeof(i32) * (whole - static_cast<std::size_t>(length)));
  g_cache.used = start + whole;
  g_cache.arrays.push_back({first_record, length, start, dirty});
  own(g_cache.arrays.back(), static_cast<int>(g_cache.arrays.size()));
  link_newest(static_cast<int>(g_cache.arrays.size()) - 1);
}

bool cacheable(int length) { return whole_words(length) <= g_cache.capacity / 2; }

// A write: over its held copy, or held anew; straight to the file when the
// cache is off or the array too long for it.
void write_array(const i32* data, int length, int first_record) {
  const int count = records_of(length);
  if (Held* h = held_over(first_record, count)) {
    if (h->first == first_record && records_of(h->length) == count) {
      // The later words over the earlier, as the file would take them
      // (words past a shorter write stay).
      std::memcpy(&g_cache.words[h->at], data, sizeof(i32) * static_cast<std::size_t>(length));
      h->length = std::max(h->length, length);
      h->dirty = true;
      touch(*h);
      return;
    }
    write_held_or_stop();
    drop_all();
  }
  if (cacheable(length)) return hold(data, length, first_record, true);
  EngineFile& f = channel(ch_paging);
  if (!by_records(length, first_record, [&](int rec, int off, int n) {
        return f.write_record(rec, kPageBytes, data + off, static_cast<std::size_t>(n));
      }))
    write_failed();
}

// Closing the file: what is held goes first.  No stop here (this also runs
// while the table closes on the way out of one): a failure stays unwritten.
void write_held_quietly(EngineFile& f) {
  (void)write_held(f);
  drop_all();
}

}  // namespace

void flush_paging() { write_held_or_stop(); }

std::vector<int> paging_cache_by_use() {
  std::vector<int> firsts;
  for (int i = g_cache.newest; i >= 0; i = at_index(i).older) firsts.push_back(at_index(i).first);
  return firsts;
}

void set_paging_cache(std::size_t words) {
  write_held_or_stop();
  drop_all();
  g_cache.capacity = words;
  g_cache.words.reset();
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
  // Opening closes the file before, which writes what is held for it.
  const int code = f.open(path, true, false);
  drop_all();
  if (code != 0) open_error(code);
  f.set_before_close(write_held_quietly);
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
  write_array(data, length, first_record);
}

void vmrwrt(const i32* data, int length, int first_record) {
  ++mvcont.rewrites;
  write_array(data, length, first_record);
}

void vmread(i32* data, int length, int first_record) {
  ++mvcont.reads;
  if (Held* h = held_over(first_record, records_of(length))) {
    if (h->first == first_record && length <= h->length) {  // the held words are the latest
      std::memcpy(data, &g_cache.words[h->at], sizeof(i32) * static_cast<std::size_t>(length));
      touch(*h);
      return;
    }
    write_held_or_stop();
    drop_all();
  }
  EngineFile& f = channel(ch_paging);
  if (!by_records(length, first_record, [&](int rec, int off, int n) {
        return f.read_record(rec, kPageBytes, data + off, static_cast<std::size_t>(n));
      }))
    paging_error(5);
  // Kept: an array brought back is mostly written back before long.
  if (cacheable(length)) hold(data, length, first_record, false);
}

void vmclos() {
  write_held_or_stop();
  EngineFile& f = channel(ch_paging);
  const i32 header[3] = {mvcont.next_record, mvindx.w[2], mvindx.w[3]};
  if (!f.write_record(1, kPageBytes, header, 3)) write_failed();
  f.close();
}

void vmretn() {
  drop_all();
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
