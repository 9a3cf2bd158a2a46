// The paged array pool: control words, define, access, release, erase.
#include "engine/runtime/pool.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fortran.hpp"
#include "base/text.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool_internal.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {

Mvpool mvpool;
Mvcont mvcont;
Mvecs mvecs;
Mvindx mvindx;
Mvioct mvioct;

namespace {

// Control word 1.
constexpr std::uint32_t kAddr = 0x00FFFFFFu;
constexpr std::uint32_t kHasCopy = 1u << 24;
constexpr std::uint32_t kMark = 1u << 25;
constexpr std::uint32_t kPointer = 1u << 26;
constexpr std::uint32_t kTop8 = 0xFF000000u;
constexpr int kInMemory = kStatusInMemory, kPagedOut = kStatusPagedOut;
// Head word.
constexpr std::uint32_t kUnaltered = kHeadUnaltered;
constexpr std::uint32_t kReleased = kHeadReleased;
constexpr std::uint32_t kFree = 1u << 28;

std::uint64_t g_epoch = 0;

struct Cache {
  i32 key = 0;
  int ordinal = 0;
  int p = 0;        // control index of the array in use
  int plen = 0;     // the primary's length
  int len = 0;      // the current array's length
};
Cache g_get, g_put;

inline std::uint32_t& uw(int k) { return reinterpret_cast<std::uint32_t&>(mvpool.word[k]); }
inline int status_of(std::uint32_t cw) { return control_status(cw); }
inline int addr_of(std::uint32_t cw) { return static_cast<int>(cw & kAddr); }
inline int len_of(int p) { return control_length(uw(p), uw(p + 1)); }
// The length and first record of the control pair at p (control word 1's
// other bits kept).
inline void set_length(int p, int length, int record) {
  const auto l = static_cast<std::uint32_t>(length);
  uw(p) = (uw(p) & ~kLengthHigh) | ((l >> 15) << 30);
  uw(p + 1) = (l & 0x7FFFu) + static_cast<std::uint32_t>(record) * 32768u;
}
// The first record of the paging-file copy of the array at p, paged out.
inline int rec_of(int p) { return control_record(uw(p), uw(p + 1)); }
inline bool fits(int n) { return mvcont.nlow + n < mvcont.ntop; }

// Whether the pool may grow (a pool of the default size).
bool g_growable = false;

// Room for n words above NLOW by growing the pool: its length doubled until
// they fit, up to the cap.  The words are reserved, so nothing moves.
bool grow_for(int n) {
  if (!g_growable) return false;
  const long long need = static_cast<long long>(mvcont.nlow) + n + 1;
  if (need > kPoolWords) return false;
  long long top = mvcont.ntop;
  while (top < need) top = std::min<long long>(2 * (top - kCodenameWords) + kCodenameWords, kPoolWords);
  // A free-search start past the old top said "nothing released": it must
  // still lie past the top.
  if (mvcont.free_start > mvcont.ntop) mvcont.free_start = static_cast<int>(top) + 1;
  mvcont.ntop = static_cast<int>(top);
  mvpool.length = mvcont.ntop - kCodenameWords;
  mvcont.rounded_length = mvpool.length;
  return true;
}

// Room for n words above NLOW, the pool grown when it may; what compaction
// would page out stays in memory.
inline bool room(int n) { return fits(n) || grow_for(n); }

void clear_caches() {
  g_get = Cache{};
  g_put = Cache{};
}

// Step 1 and 2 of define on the control pair at p (p recomputed through
// `where` after room is made, since compaction may move a pointer array).
template <class Where>
void define_at(int h, int length, Where where) {
  int p = where();
  const int st = status_of(uw(p));
  if (uw(p) == 0 || st >= 4 || st == 0) {
    if (length > kMaxArrayWords) mvprer(h, 9);
    mvroom(h, length < 0 ? 0 : length);
    mvdef1(where(), length, 0);
  } else if (st == kInMemory) {
    mvrel0(p);
  } else if (st == kPagedOut) {
    const int l = len_of(p);
    mvroom(h, l);
    mvdef1(where(), l, 1);
  } else {
    mvprer(h, 7);
  }
}

// The primary made present (released as it was) for access to its data;
// false when it is not defined.
bool primary_present_released(int h) {
  const int st = status_of(uw(h));
  if (uw(h) == 0 || (st != kInMemory && st != kPagedOut)) return false;
  if (st == kPagedOut) mvdfre(h, 0, 0);
  return true;
}

// Refill an access cache for (h, k); messages: undefined, out of range.
void refill(Cache& c, int h, int k, int undefined_msg, int range_msg, bool write) {
  if (!primary_present_released(h)) mvprer(h, undefined_msg);
  int p = h;
  const int plen = len_of(h);
  if (k != 0) {
    if (k < 1 || k > plen / 2) mvprer(h, range_msg);
    if ((uw(h) & kPointer) == 0) mvprer(h, 2);
    p = addr_of(uw(h)) + 2 * k - 1;
    const int st = status_of(uw(p));
    if (uw(p) == 0 || (st != kInMemory && st != kPagedOut)) mvprer(h, undefined_msg);
    if (st == kPagedOut) {
      mvdfre(h, 0, k);
      p = addr_of(uw(h)) + 2 * k - 1;
    }
  }
  c.key = mvpool.word[h];
  c.ordinal = k;
  c.p = p;
  c.plen = plen;
  c.len = len_of(p);
  if (write) mvaltr(addr_of(uw(p)));
}

// Data word index of (h, k, word i) checked against its array, through the
// cache of the operation.
inline int locate(Cache& c, int h, int k, int first, int last, int undefined_msg, int range_msg, bool write) {
  if (!(c.key != 0 && mvpool.word[h] == c.key && k == c.ordinal)) refill(c, h, k, undefined_msg, range_msg, write);
  if (first < 1 || last > c.len) mvprer(h, range_msg);
  return addr_of(uw(c.p));
}

inline double load_f64(int k) {
  double v;
  std::memcpy(&v, &mvpool.word[k], sizeof v);
  return v;
}
inline void store_f64(int k, double v) { std::memcpy(&mvpool.word[k], &v, sizeof v); }

// Control index of the target of mvbrin/vmsend/mvstad for ordinal k >= 0
// (the primary brought back first for k > 0); 0 when undefined.
int target(int h, int k, int undefined_msg) {
  const int st = status_of(uw(h));
  if (uw(h) == 0 || (st != kInMemory && st != kPagedOut)) mvprer(h, undefined_msg);
  if (k == 0) return h;
  if (st == kPagedOut) mvdfre(h, 0, 0);
  if (k > len_of(h) / 2) mvprer(h, 4);
  if ((uw(h) & kPointer) == 0) mvprer(h, 2);
  return addr_of(uw(h)) + 2 * k - 1;
}

const char* const kMessages[23] = {
    "",
    "ELEMENT OUT OF RANGE IN PUT",
    "PRIMARY IS NOT POINTER ARRAY",
    "ARRAY NOT DEFINED FOR PUT CALL",
    "ORDINAL EXCEEDS P-ARRAY LENGTH",
    "ELEMENT OUT OF RANGE IN GET",
    "ARRAY NOT DEFINED FOR GET CALL",
    "INCORRECT STATUS-SAVIM FAILED",
    "CODENAME ARRAY UNDEF IN MVDEFN",
    "JOB TOO BIG TO FIT IN POOL",
    "ERROR DURING RELEAS OR ERAS",
    "UNEXPECTED ERROR",
    "ORDINAL IN LGT CALL TOO LARGE",
    "CODENAME ARRAY UNDEF IN MVLGT",
    "OUT OF RANGE IN BRING-SEND",
    "UNDEFINED ARRAY IN BRING-SEND",
    "OUT OF RANGE IN MVRELE-MVERAS",
    "UNDEFINED ARRAY IN FORM-REFORM",
    "ARRAY UNDEFINED IN MVSTAD",
    "ARRAY NOT IN CORE IN MVSTAD",
    "ARRAY UNDEFINED IN MVDFSD",
    "TRY TO DEFINE 0 LENGTH ARRAY",
    "ZERO LENGTH ARRAY IN MVREOR",
};

}  // namespace

std::uint64_t pool_epoch() { return g_epoch; }

std::string_view pool_message(int m) { return (m >= 1 && m <= 22) ? kMessages[m] : ""; }

// ---- set-up and phase control -------------------------------------------------

void pool_reset_for_run() {
  mvpool.length = 0;
  std::memset(mvpool.word, 0, sizeof(i32) * (kCodenameWords + 1));
  mvcont = Mvcont{};
  mvecs = Mvecs{};
  mvindx = Mvindx{};
  mvioct = Mvioct{};
  clear_caches();
  ++g_epoch;
}

void mvaaaa() {
  mvcont.reads = mvcont.writes = mvcont.rewrites = 0;
  mvcont.reorganisations = mvcont.blocks = 0;
  mvcont.next_record = 0;
  mvecs = Mvecs{};
  mvindx = Mvindx{};
  clear_caches();
  mvcont.free_start = 1;
}

void mvinit(int requested_total, int restart) {
  mvaaaa();
  if (restart == 0) vmretn();
  mvopen(restart);
  if (mvcont.init_switch == 0) {
    mvcont.first_dynamic = kFirstDynamic;
    g_growable = !(requested_total >= 141 && requested_total <= kPoolDefault + 139);
    mvpool.length = g_growable ? kPoolDefault : requested_total - 140;
    mvcont.ntop = mvpool.length + kCodenameWords;
    mvcont.rounded_length = mvpool.length;
  }
  mvcont.nlow = kFirstDynamic;
  mvcont.free_start = mvcont.ntop + 1;
  mvioct = Mvioct{};
  std::memset(&mvpool.word[1], 0, sizeof(i32) * kCodenameWords);
  ++g_epoch;
}

void mvecon() {
  if (mvecs.mark_mode > 0) mvecs.mark_bits = static_cast<i32>(kMark);
}
void mvecof() { mvecs.mark_bits = 0; }

void urarry(int flag) {
  for (int h = 1; h <= 139; h += 2) {
    if (mvpool.word[h] == 0) continue;
    if (flag >= 0) {
      mvrele(h, 0);
    } else if ((uw(h) & kPointer) != 0) {
      mvrele(h, -1);
    }
  }
}

void uabnt() {
  vmretn();
  qvendx();
  zsystem(" ERROR TRACE-BACK", 17);
}

void uabnt(std::string_view reason) {
  std::string upper(reason);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string text = " ERROR TRACE-BACK: " + upper;
  listing_line("0" + text);
  vmretn();
  qvendx();
  zsystem(text, static_cast<int>(text.size()));
}

// ---- defining -----------------------------------------------------------------------

void mvdefn(int h, int length, int k) {
  const int st = status_of(uw(h));
  if (k == 0) {
    define_at(h, length, [h] { return h; });
    return;
  }
  if (uw(h) == 0 || st == 0 || st >= 4) mvprer(h, 8);
  define_at(h, len_of(h), [h] { return h; });
  if (k < 1 || k > len_of(h) / 2) mvprer(h, 4);
  if ((uw(h) & kPointer) == 0) mvprer(h, 2);
  define_at(h, length, [h, k] { return addr_of(uw(h)) + 2 * k - 1; });
}

void mvdef0(int h, int n, int k) {
  mvdefn(h, 2 * n, k);
  int p = h;
  if (k > 0) mvptrs(h, k, p);
  uw(p) |= kPointer;
}

void mvdfbk(int h, int ncol, int nrows) {
  const int r = kPageWords / (2 * ncol + 1);
  const int n = r >= 2 ? nrows / r + 1 : nrows;
  mvdef0(h, n, 0);
}

void mvdfre(int h, int length, int k) {
  mvdefn(h, length, k);
  mvrele(h, k);
}

void mvdfsd(int h, int k, const i32* buffer, int length) {
  const int ak = k < 0 ? -k : k;
  if ((k >= 0 || mvcont.reorganisations == 0) && room(length)) {
    mvdefn(h, length, ak);
    vmsend(h, ak, buffer);
    mvrele(h, ak);
    return;
  }
  int p = h;
  if (ak == 0) {
    if (mvpool.word[h] != 0) mvprer(h, 20);
  } else {
    p = target(h, ak, 20);
    // A copy already in memory would be orphaned by a new file copy: free it.
    if (status_of(uw(p)) == kInMemory) {
      mvera1(p);
      clear_caches();
    }
  }
  uw(p) = 0;
  set_length(p, length, 0);
  mvondk(p, buffer, length);
  if (ak != 0) mvpnt1(h);
}

void mvarry(int h, int k, int& defined) {
  defined = 0;
  int p = h;
  if (k > 0 && mvpool.word[h] != 0) {
    if (status_of(uw(h)) == kPagedOut) mvdefn(h, 0, 0);
    mvptrs(h, k, p);
  }
  if (status_of(uw(p)) == kPagedOut) {
    mvdefn(h, 0, k);
    defined = 1;
  }
}

// ---- queries ---------------------------------------------------------------------------

i32 mvpoin(int h) { return mvpool.word[h]; }

int mvlgt(int h, int k) {
  const int st = status_of(uw(h));
  if (uw(h) == 0 || (st != kInMemory && st != kPagedOut)) mvprer(h, 13);
  if (k == 0) return len_of(h);
  if (st == kPagedOut) mvdefn(h, 0, 0);
  if (k < 0 || k > len_of(h) / 2) mvprer(h, 12);
  return len_of(addr_of(uw(h)) + 2 * k - 1);
}

int mvscdf(int h, int k) {
  const int st = status_of(uw(h));
  if (uw(h) == 0 || (st != kInMemory && st != kPagedOut)) return 0;
  if (st == kPagedOut) mvdefn(h, 0, 0);
  if ((uw(h) & kPointer) == 0) mvprer(h, 2);
  if (k < 1 || k > len_of(h) / 2) return 0;
  const int s = status_of(uw(addr_of(uw(h)) + 2 * k - 1));
  return (s == kInMemory || s == kPagedOut) ? 1 : 0;
}

int mvinot(int h, int k) {
  const int st = status_of(uw(h));
  if (uw(h) == 0 || (st != kInMemory && st != kPagedOut)) mvprer(h, 7);
  if (st == kPagedOut) return 0;
  if (k == 0) return 1;
  if (k < 1 || k > len_of(h) / 2) mvprer(h, 7);
  const int s = status_of(uw(addr_of(uw(h)) + 2 * k - 1));
  if (s == kInMemory) return 1;
  if (s == kPagedOut) return 0;
  mvprer(h, 7);
}

int mvpntq(int h) { return (uw(h) & kPointer) != 0 ? 1 : 0; }
int mv6add(int p) { return addr_of(uw(p)); }
int mv1typ(int p) { return static_cast<int>((uw(p) >> 24) & 7u); }
int mv1sta(int p) { return status_of(uw(p)); }
int mv1len(int p) { return len_of(p); }
int mv1rec(int p) { return rec_of(p); }
int mv0loc() { return mvcont.rounded_length; }

// ---- control words -------------------------------------------------------------------------

void mvpnt1(int h) { uw(h) |= kPointer; }

void mvptrs(int h, int k, int& p) { p = addr_of(uw(h)) + 2 * k - 1; }

void mvptr2(int h, int k, int& p) {
  if ((uw(h) & kPointer) == 0) mvprer(h, 2);
  mvptrs(h, k, p);
}

void mvdef1(int p, int length, int bring_back) {
  const int head = mvcont.nlow;
  if (bring_back == 0) {
    uw(head) = static_cast<std::uint32_t>(p);
    uw(p) = (static_cast<std::uint32_t>(kInMemory) << 27) | static_cast<std::uint32_t>(mvecs.mark_bits) |
            static_cast<std::uint32_t>(head);
    set_length(p, length, 0);
    std::memset(&mvpool.word[head + 1], 0, sizeof(i32) * static_cast<std::size_t>(length));
  } else {
    const int record = rec_of(p);
    vmread(&mvpool.word[head + 1], length, record);
    uw(p) = (uw(p) & (kHasCopy | kMark | kPointer | kLengthHigh)) | (static_cast<std::uint32_t>(kInMemory) << 27) |
            static_cast<std::uint32_t>(head);
    uw(head) = static_cast<std::uint32_t>(p) | kUnaltered | head_record_bits(record);
  }
  mvcont.nlow += length + 1;
}

// ---- element access --------------------------------------------------------------------------

i32 mvget(int h, int k, int i) {
  const int a = locate(g_get, h, k, i, i, 6, 5, false);
  return mvpool.word[a + i];
}

double vmget(int h, int k, int i) {
  const int a = locate(g_get, h, k, 2 * i - 1, 2 * i, 6, 5, false);
  return load_f64(a + 2 * i - 1);
}

void mvput0(i32 value, int h, int k, int i, int mode) {
  const int a = locate(g_put, h, k, i, i, 3, 1, true);
  if (mode == 2)
    mvpool.word[a + i] = static_cast<i32>(static_cast<std::uint32_t>(mvpool.word[a + i]) + static_cast<std::uint32_t>(value));
  else
    mvpool.word[a + i] = value;
}

void vmput0(double value, int h, int k, int i, int mode) {
  const int a = locate(g_put, h, k, 2 * i - 1, 2 * i, 3, 1, true);
  if (mode == 2)
    store_f64(a + 2 * i - 1, load_f64(a + 2 * i - 1) + value);
  else
    store_f64(a + 2 * i - 1, value);
}

void mvput(i32 value, int h, int k, int i) { mvput0(value, h, k, i, 1); }
void vmiptx(i32 value, int h, int k, int i) { mvput0(value, h, k, i, 2); }
void vmput(double value, int h, int k, int i) { vmput0(value, h, k, i, 1); }
void vmputx(double value, int h, int k, int i) { vmput0(value, h, k, i, 2); }

// ---- whole arrays and rows ----------------------------------------------------------------------

namespace {

// Parts of a row by words (first, count), copied one after the other.
using RowParts = std::vector<std::array<int, 2>>;
void copy_parts(void* buffer, const i32* row, const RowParts& parts) {
  auto* out = static_cast<i32*>(buffer);
  for (const auto& [first, count] : parts) {
    std::memcpy(out, row + first, sizeof(i32) * static_cast<std::size_t>(count));
    out += count;
  }
}

// mvbrin into a buffer of any type: the words travel as bytes.  With
// `words` >= 0, an array of another length is not brought: false, after
// only the checks and the primary brought back that mvbrin does first.
//
// With `parts`, only those parts of the array (first word, word count) are
// put into the buffer, one after the other; the pool is left as the whole
// read leaves it.
bool bring_in(int h, int k, void* buffer, int words = -1, const RowParts* parts = nullptr) {
  const int ak = k < 0 ? -k : k;
  int p = target(h, ak, 15);
  int st = status_of(uw(p));
  if (uw(p) == 0 || (st != kInMemory && st != kPagedOut)) mvprer(h, 15);
  const int l = len_of(p);
  if (words >= 0 && l != words) return false;
  if (st == kPagedOut) {
    if (k >= 0 && fits(l)) {
      mvdfre(h, 0, ak);
      p = ak == 0 ? h : addr_of(uw(h)) + 2 * ak - 1;
    } else if (parts == nullptr) {
      vmread(static_cast<i32*>(buffer), l, rec_of(p));
      return true;
    } else {
      static thread_local std::vector<i32> whole;
      if (whole.size() < static_cast<std::size_t>(l)) whole.resize(static_cast<std::size_t>(l));
      vmread(whole.data(), l, rec_of(p));
      copy_parts(buffer, whole.data(), *parts);
      return true;
    }
  }
  if (parts == nullptr)
    std::memcpy(buffer, &mvpool.word[addr_of(uw(p)) + 1], sizeof(i32) * static_cast<std::size_t>(l));
  else
    copy_parts(buffer, &mvpool.word[addr_of(uw(p)) + 1], *parts);
  return true;
}

// True when mvdfsd(h, row, buffer, nw) would take exactly nw words from the
// buffer: the primary in memory, and the row's record new or of nw words.
// Looks only; anything else (the primary paged out, a record of another
// length) is left to the general path.
bool row_record_takes(int h, int row, int nw) {
  const int k = row < 0 ? -row : row;
  if (k == 0 || uw(h) == 0 || status_of(uw(h)) != kInMemory) return false;
  if ((uw(h) & kPointer) == 0 || k > len_of(h) / 2) return false;
  const int p = addr_of(uw(h)) + 2 * k - 1;
  const int st = status_of(uw(p));
  if (uw(p) == 0 || st == 0 || st >= 4) return true;
  return len_of(p) == nw;
}

}  // namespace

void mvbrin(int h, int k, i32* buffer) { bring_in(h, k, buffer); }

void vmsend(int h, int k, const i32* buffer) {
  const int p = target(h, k, 15);
  const int st = status_of(uw(p));
  if (uw(p) == 0 || (st != kInMemory && st != kPagedOut)) mvprer(h, 15);
  const int l = len_of(p);
  if (st == kPagedOut) {
    vmrwrt(buffer, l, rec_of(p));
    return;
  }
  const int a = addr_of(uw(p));
  std::memcpy(&mvpool.word[a + 1], buffer, sizeof(i32) * static_cast<std::size_t>(l));
  mvaltr(a);
}

namespace {

// The common case of a span: the array (and for k > 0 its primary, a
// pointer array, with k in range) already in memory.  Making it present
// then only marks the primary and the array in use, and the array altered
// when it is to be modified, exactly as mvdefn and mvstad do on that path;
// the first data word and the length are set.  False: any other case,
// nothing done, for the general path to handle with its checks.
bool span_in_memory(int h, int k, bool modify, int& first, int& length) {
  if (k < 0 || uw(h) == 0 || status_of(uw(h)) != kInMemory) return false;
  int p = h;
  if (k > 0) {
    if ((uw(h) & kPointer) == 0 || k > len_of(h) / 2) return false;
    p = addr_of(uw(h)) + 2 * k - 1;
    if (uw(p) == 0 || status_of(uw(p)) != kInMemory) return false;
    mvrel0(h);
  }
  mvrel0(p);
  const int a = addr_of(uw(p));
  if (modify) mvaltr(a);
  first = a + 1;
  length = len_of(p);
  return true;
}

}  // namespace

// The word before a row of a row table (rows of less than half a record,
// several to a block): set when the row has been written.
constexpr i32 kRowWritten = 999;

namespace {

// Where row `row` of a row table of nrows rows of ncol doubles lies: rows
// per block r (below 2: a record of its own per row), its block b, its slot
// j there (0-based), and the table's last block.  A transfer of the row releases
// its block after it when the row ends its block or the table, or is given
// negative.
struct PackedRow {
  int ir, slot, r, b, j;
  PackedRow(int row, int ncol)
      : ir(row < 0 ? -row : row), slot(2 * ncol + 1), r(kPageWords / slot), b(r >= 2 ? (ir - 1) / r + 1 : ir),
        j(r >= 2 ? (ir - 1) % r : 0) {}
  int last(int nrows) const { return (nrows * slot - 1) / (r * slot) + 1; }
  bool releases(int row, int nrows) const { return row < 0 || j == r - 1 || (ir == nrows && b == last(nrows)); }
};

// A row of a row table (several rows to a block) moved between the pool and
// the caller's buffer, byte for byte: the buffer may hold words or doubles,
// so no staging copy is needed.  False when the rows are too long to share
// a block; the caller then moves the row as a record of its own.
//
// A read (mode <= 1) with `parts` takes only those parts of the row,
// leaving the pool as the whole read leaves it.
bool packed_row_transfer(int h, int row, void* buffer, int ncol, int nrows, int mode,
                         const RowParts* parts = nullptr) {
  const PackedRow place(row, ncol);
  const int nw = 2 * ncol, slot = place.slot, r = place.r, b = place.b, j = place.j;
  if (r < 2) return false;
  if (mvpool.word[h] == 0) uabnt("row transfer of an undefined array");
  const int length = b == place.last(nrows) ? (nrows - (b - 1) * r) * slot : r * slot;
  int a = 0, block_length = 0;
  // A block already in memory needs only the marks that define, address
  // and length would set; any other goes the general way.
  if (!span_in_memory(h, b, mode > 1, a, block_length)) {
    mvdefn(h, length, b);
    mvstad(h, b, a, mode > 1 ? 1 : 0);
    block_length = mvlgt(h, b);
  }
  // A row past its block (a table addressed beyond the rows it was made
  // for) would run into the next block: refuse it.
  if ((j + 1) * slot > block_length) mvprer(h, mode <= 1 ? 5 : 1);
  const int marker = a + j * slot;
  const std::size_t bytes = sizeof(i32) * static_cast<std::size_t>(nw);
  if (mode <= 1) {
    if (parts == nullptr)
      std::memcpy(buffer, &mvpool.word[marker + 1], bytes);
    else
      copy_parts(buffer, &mvpool.word[marker + 1], *parts);
  } else {
    if (mode == 2) std::memcpy(&mvpool.word[marker + 1], buffer, bytes);
    mvpool.word[marker] = kRowWritten;
  }
  if (mode > 0 && place.releases(row, nrows)) mvrele(h, b);
  return true;
}

}  // namespace

void mvbkio(int h, int row, i32* buffer, int ncol, int nrows, int mode) {
  if (packed_row_transfer(h, row, buffer, ncol, nrows, mode)) return;
  const int nw = 2 * ncol, ir = row < 0 ? -row : row;
  if (mode <= 1)
    mvbrin(h, row, buffer);
  else if (mode == 2)
    mvdfsd(h, row, buffer, nw);
  else
    mvdfre(h, nw, ir);
}

void mvbkio(int h, int row, double* buffer, int ncol, int nrows, int mode) {
  if (packed_row_transfer(h, row, buffer, ncol, nrows, mode)) return;
  // A row of a record of its own travels as words through a staging copy
  // (the record reader works on words).  The copy is kept between calls:
  // long rows are moved thousands of times in one run.
  const auto nw = static_cast<std::size_t>(2 * ncol);
  // A row whose record holds exactly the row moves straight between the
  // pool and the caller's doubles, byte for byte as through the staging
  // copy.
  if (mode <= 1 && bring_in(h, row, buffer, 2 * ncol)) return;
  if (mode == 2 && row_record_takes(h, row, 2 * ncol)) {
    mvdfsd(h, row, reinterpret_cast<const i32*>(buffer), 2 * ncol);
    return;
  }
  static thread_local std::vector<i32> w;
  if (w.size() < nw) w.resize(nw);
  if (mode <= 1) {
    // The record read is not the row's length (the direct read above said
    // so, and left the primary in memory): stage all of it, so that a longer
    // record cannot run past the staging copy, and let a shorter one leave
    // zeros, not the words of the row moved before it.
    const int k = row < 0 ? -row : row;
    const int p = target(h, k, 15);
    const auto l = static_cast<std::size_t>(uw(p) == 0 ? 0 : len_of(p));
    if (w.size() < l) w.resize(l);
    std::fill(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(nw), 0);
  }
  if (mode == 2) std::memcpy(w.data(), buffer, sizeof(double) * static_cast<std::size_t>(ncol));
  mvbkio(h, row, w.data(), ncol, nrows, mode);
  if (mode <= 1) std::memcpy(buffer, w.data(), sizeof(double) * static_cast<std::size_t>(ncol));
}

void mvbkio_parts(int h, int row, double* buffer, std::span<const std::array<int, 2>> parts, int ncol, int nrows) {
  static thread_local RowParts words;
  words.clear();
  for (const auto& [first, count] : parts) {
    if (first < 0 || count < 0 || first + count > ncol) uabnt("part of a row outside the row");
    words.push_back({2 * first, 2 * count});
  }
  if (packed_row_transfer(h, row, buffer, ncol, nrows, 1, &words)) return;
  if (bring_in(h, row, buffer, 2 * ncol, &words)) return;
  // A record of another length: the general path, then the parts.
  static thread_local std::vector<double> whole;
  if (whole.size() < static_cast<std::size_t>(ncol)) whole.resize(static_cast<std::size_t>(ncol));
  mvbkio(h, row, whole.data(), ncol, nrows, 1);
  copy_parts(buffer, reinterpret_cast<const i32*>(whole.data()), words);
}

void mvstab(int h, int row, int& address, int modify, int ncol) {
  const int ir = row < 0 ? -row : row;
  const int slot = 2 * ncol + 1, r = kPageWords / slot;
  if (r < 2) {
    mvdefn(h, 0, ir);
    mvstad(h, ir, address, modify);
    mvrele(h, ir);
    return;
  }
  const int b = (ir - 1) / r + 1, j = (ir - 1) % r;
  // A block already in memory needs only the marks that define and
  // address would set.
  if (int first = 0, length = 0; span_in_memory(h, b, modify != 0, first, length)) {
    address = first + j * slot + 1;
    mvrele(h, b);
    return;
  }
  mvdefn(h, 0, b);
  mvstad(h, b, address, modify);
  address += j * slot + 1;
  mvrele(h, b);
}

i32* mvstab_row(int h, int row, int ncol, bool modify) {
  int address = 0;
  mvstab(h, row, address, modify ? 1 : 0, ncol);
  if (modify && kPageWords / (2 * ncol + 1) >= 2) mvpool.word[address - 1] = kRowWritten;
  return &mvpool.word[address];
}

i32* mvbkio_in_place(int h, int row, int ncol, int nrows) {
  const PackedRow place(row, ncol);
  const int ir = place.ir, nw = 2 * ncol;
  if (ir == 0 || mvpool.word[h] == 0) return nullptr;
  if (place.r >= 2) {
    // Rows several to a block: the block in memory is all the read and the
    // write ask (the write's marks include the read's).
    int a = 0, block_length = 0;
    if (!span_in_memory(h, place.b, true, a, block_length)) return nullptr;
    if ((place.j + 1) * place.slot > block_length) mvprer(h, 5);
    const int marker = a + place.j * place.slot;
    mvpool.word[marker] = kRowWritten;
    if (place.releases(row, nrows)) mvrele(h, place.b);
    return &mvpool.word[marker + 1];
  }
  // A row of a record of its own: read straight from memory when its record
  // is in memory and of the row's length, and written back there when room
  // for it needs no growth and (a row given negative) no compaction has
  // happened; anything else goes the general way.
  if (status_of(uw(h)) != kInMemory || (uw(h) & kPointer) == 0 || ir > len_of(h) / 2) return nullptr;
  const int p = addr_of(uw(h)) + 2 * ir - 1;
  if (uw(p) == 0 || status_of(uw(p)) != kInMemory || len_of(p) != nw) return nullptr;
  if ((row < 0 && mvcont.reorganisations != 0) || !fits(nw)) return nullptr;
  mvrel0(h);
  mvrel0(p);
  const int a = addr_of(uw(p));
  mvaltr(a);
  mvrel1(p);
  return &mvpool.word[a + 1];
}

void mvstad(int h, int k, int& address, int modify) {
  if (k < 0) zsystem("MVSTAD CALLED WITH NON-DYNAMIC ARRAY", 36);
  const int st = status_of(uw(h));
  if (uw(h) == 0 || (st != kInMemory && st != kPagedOut)) mvprer(h, 18);
  if (st == kPagedOut) mvprer(h, 19);
  int p = h;
  if (k > 0) {
    if (k > len_of(h) / 2) mvprer(h, 4);
    if ((uw(h) & kPointer) == 0) mvprer(h, 2);
    p = addr_of(uw(h)) + 2 * k - 1;
    const int s = status_of(uw(p));
    if (uw(p) == 0 || (s != kInMemory && s != kPagedOut)) mvprer(h, 18);
    if (s == kPagedOut) mvprer(h, 19);
  }
  const int a = addr_of(uw(p));
  if (modify != 0) mvaltr(a);
  address = a + 1;
}

void mvscbi(int h, int row, double* buffer, int ncol, int& found) {
  found = 0;
  const int ir = row < 0 ? -row : row;
  const int slot = 2 * ncol + 1, r = kPageWords / slot;
  const int b = r >= 2 ? (ir - 1) / r + 1 : ir;
  const int j = r >= 2 ? (ir - 1) % r : 0;
  if (mvscdf(h, b) == 0) return;
  mvdefn(h, 0, b);
  int a = 0;
  mvstad(h, b, a, 0);
  const int marker = r >= 2 ? a + j * slot : a - 1;
  if (r >= 2 && mvpool.word[marker] == kRowWritten) {
    std::memcpy(buffer, &mvpool.word[marker + 1], sizeof(double) * static_cast<std::size_t>(ncol));
    found = 1;
  }
  mvrele(h, b);
}

void mv0mov(const i32* from, i32* to, int n) {
  if (n > 0) std::memmove(to, from, sizeof(i32) * static_cast<std::size_t>(n));
}
void mv1mov(const i32* from, i32* to, int n) {
  if (n > 0) std::memmove(to, from, sizeof(double) * static_cast<std::size_t>(n));
}

// ---- releasing and erasing ------------------------------------------------------------------------

void mvrele(int h, int k) {
  if (mvpool.word[h] == 0) return;
  const int st = status_of(uw(h));
  if (st != kInMemory && st != kPagedOut) mvprer(h, 10);
  if (st == kPagedOut) return;
  const bool pointer = (uw(h) & kPointer) != 0;
  const int a = addr_of(uw(h));
  const int n = len_of(h) / 2;
  if (k == 0) {
    mvrel1(h);
    if (pointer)
      for (int s = 1; s <= n; ++s) mvrel1(a + 2 * s - 1);
  } else if (k > 0) {
    if (!pointer) mvprer(h, 10);
    if (k > n) mvprer(h, 16);
    mvrel1(a + 2 * k - 1);
  } else if (pointer) {
    for (int s = 1; s <= n; ++s) mvrel1(a + 2 * s - 1);
  }
}

void mveras(int h, int k) {
  if (mvpool.word[h] == 0) return;
  if (k < 0) mvprer(h, 16);
  clear_caches();
  if (k == 0) {
    if (status_of(uw(h)) == kInMemory) {
      if ((uw(h) & kPointer) != 0) {
        const int a = addr_of(uw(h));
        for (int s = 1; s <= len_of(h) / 2; ++s) mvera1(a + 2 * s - 1);
      }
      mvera1(h);
    }
    uw(h) = 0;
    uw(h + 1) = 0;
    return;
  }
  if (status_of(uw(h)) == kPagedOut) mvdfre(h, 0, 0);
  if ((uw(h) & kPointer) == 0) mvprer(h, 10);
  if (k > len_of(h) / 2) mvprer(h, 16);
  const int p = addr_of(uw(h)) + 2 * k - 1;
  mvera1(p);
  uw(p) = 0;
  uw(p + 1) = 0;
}

// ---- diagnostics ------------------------------------------------------------------------------------

void mvprer(int h, int m) {
  const std::string msg = padded(pool_message(m), 30);
  listing_line("");
  listing_line("");
  listing_line("        ERROR IN DYNAMIC ARRAY ALLOCATIONS - " + msg);
  remark(msg, 30);
  const int hw = h >= 0 && h + 1 <= kPoolWords ? h : 0;
  const std::string lines[3] = {
      padded("    POINTER(1) = " + fio::i(mvpool.word[hw], 12), 40),
      padded("    POINTER(2) = " + fio::i(mvpool.word[hw + 1], 12), 40),
      padded("    INDEX      = " + fio::i(h, 12), 40),
  };
  for (const std::string& l : lines) {
    listing_line(l);
    remark(l, 40);
  }
  vmretn();
  zsystem("  ERROR TRACE-BACK", 18);
}

void mvdump(std::string_view name6, int h, int k, int mode) {
  if (iparam("MVDUMP", 6) == 0) return;
  mvdefn(h, 0, k);
  int a = 0;
  mvstad(h, k, a, 0);
  const int l = mvlgt(h, k);
  listing_line("  " + padded(name6, 7) + "   " + fio::i(k, 5));
  std::string line = "  ";
  int on_line = 0;
  const auto flush = [&] {
    if (on_line > 0) listing_line(line);
    line = "  ";
    on_line = 0;
  };
  if (mode == 0) {
    for (int i = 0; i < l; ++i) {
      line += fio::i(mvpool.word[a + i], 15);
      if (++on_line == 5) flush();
    }
  } else {
    for (int i = 0; i + 1 < l; i += 2) {
      line += fio::f(load_f64(a + i), 22, 6);
      if (++on_line == 5) flush();
    }
  }
  flush();
  mvrele(h, k);
}

void mviopr() {
  if (iparam("MVIOPR", 6) == 0) return;
  std::vector<std::string> lines{""};
  for (int c = 0; c < 12; ++c)
    lines.push_back(" NUMBER OF ARRAYS <= " + fio::i(2 << c, 4) + " = " + fio::i(mvioct.count[c], 5));
  lines.push_back(" NUMBER OF ARRAYS >  4096 = " + fio::i(mvioct.count[12], 5));
  for (const std::string& l : lines) console_line(l);
  for (const std::string& l : lines) listing_line(l);
}

// ---- compaction and paging policy --------------------------------------------------------------------

void mvroom(int h, int n) {
  if (!room(n)) {
    mvreor();
    if (!fits(n)) mvextd(n);
  }
  if (n == 0) mvprer(h, 21);
}

void mvextd(int n) {
  urarry(-1);
  remark("NO ROOM, RELEASING SECONDARY ARRAYS");
  mvreor();
  if (!fits(n)) mvprer(0, 9);
  vmsfet();
}

void mvreor() {
  clear_caches();
  ++g_epoch;
  const int old_top = mvcont.nlow;
  int s = mvcont.free_start;
  if (s < kFirstDynamic || s > mvcont.ntop) s = kFirstDynamic;
  mvcont.free_start = s;
  ++mvcont.reorganisations;
  int top = old_top;
  int nbase = s;
  for (int pass = 1; pass <= 2; ++pass) {
    nbase = s;
    int ihead = s;
    while (ihead < top) {
      ++mvcont.blocks;
      const std::uint32_t head = uw(ihead);
      if (((head >> 27) & 7u) >= 2) {
        ihead += static_cast<int>(head & kAddr) + 1;
        continue;
      }
      const int p = static_cast<int>(head & kAddr);
      const std::uint32_t cw = uw(p);
      const int l = len_of(p);
      if (l == 0) {
        listing_line("  NLOW,NTOP,NBASE,IHEAD = " + fio::i(mvcont.nlow, 11) + " " + fio::i(mvcont.ntop, 11) + " " +
                     fio::i(nbase, 11) + " " + fio::i(ihead, 11) + " ");
        mvprer(p, 22);
      }
      const bool released = (head & kReleased) != 0;
      const bool pointer = (cw & kPointer) != 0;
      bool keep = !released || (pointer && pass == 1);
      if (!keep) {
        if ((cw & kHasCopy) == 0) {
          mvondk(p, &mvpool.word[ihead + 1], l);
        } else {
          uw(p) = (cw & kTop8) | kReleased | static_cast<std::uint32_t>(head_record_high(head));
          if ((head & kUnaltered) == 0 || pointer) vmrwrt(&mvpool.word[ihead + 1], l, rec_of(p));
        }
      } else {
        if (ihead > nbase) {
          std::memmove(&mvpool.word[nbase], &mvpool.word[ihead], sizeof(i32) * static_cast<std::size_t>(l + 1));
          mvupdt(nbase);
          if (pointer) {
            for (int j = 1; j <= (l + 1) / 2; ++j) {
              const int pair = nbase + 2 * j - 1;
              if (status_of(uw(pair)) == kInMemory) mvupdt(pair);
            }
          }
        }
        nbase += l + 1;
        if (pass == 2) mvcont.free_start = nbase;
      }
      ihead += l + 1;
    }
    top = nbase;
  }
  mvcont.nlow = nbase;
}

void mvondk(int p, const i32* data, int length) {
  int first = 0;
  vmwrit(data, length, first);
  uw(p) = kHasCopy | kReleased | (1u << 28) | (uw(p) & kPointer) | (static_cast<std::uint32_t>(first) >> 17);
  set_length(p, length, first & 0x1FFFF);
}

int mvbri1(int p, i32* buffer, int mode) {
  const int l = len_of(p);
  if (mode == 1 && fits(l)) return 0;
  if (mode == 2)
    vmrwrt(buffer, l, rec_of(p));
  else
    vmread(buffer, l, rec_of(p));
  return 1;
}

void vmsfet() { mvcont.rounded_length = (mvcont.rounded_length + 63) / 64 * 64; }

void mvrel0(int p) {
  const int a = addr_of(uw(p));
  uw(a) &= ~kReleased;
}

void mvrel1(int p) {
  if (status_of(uw(p)) != kInMemory) return;
  const int a = addr_of(uw(p));
  uw(a) |= kReleased;
  if (a < mvcont.free_start) mvcont.free_start = a;
}

void mvrel2(int h, int k) {
  int p = 0;
  mvptrs(h, k, p);
  mvrel1(p);
}

void mvera1(int p) {
  if (status_of(uw(p)) != kInMemory) return;
  const int a = addr_of(uw(p));
  if (a < mvcont.free_start) mvcont.free_start = a;
  uw(a) = kFree | static_cast<std::uint32_t>(len_of(p));
}

int mvaltq(i32 word) { return (static_cast<std::uint32_t>(word) & kUnaltered) == 0 ? 1 : 0; }
void mvaltr(int head) { uw(head) &= ~kUnaltered; }

void mvupdt(int x) {
  const int target_index = addr_of(uw(x));
  uw(target_index) = (uw(target_index) & kTop8) | static_cast<std::uint32_t>(x);
}

// ---- typed face -------------------------------------------------------------------------------------------

PoolSpan::PoolSpan(int first_word, int n) : first_(first_word), n_(n), epoch_(g_epoch) {}

namespace {
#ifdef NDEBUG
bool g_span_checks = false;
#else
bool g_span_checks = true;
#endif
void span_check(std::uint64_t epoch, int i, int n) {
  if (!g_span_checks) return;
  if (epoch != g_epoch) throw std::logic_error("pool span used after the pool moved");
  if (i < 1 || i > n) throw std::out_of_range("pool span index out of range");
}
}  // namespace

void set_pool_span_checks(bool on) { g_span_checks = on; }
void PoolSpan::check(int i) const { span_check(epoch_, i, n_); }

F64Span pool_f64(int h, int k, bool modify) {
  if (int a = 0, l = 0; span_in_memory(h, k, modify, a, l)) return F64Span(a, l / 2);
  mvdefn(h, 0, k);
  int a = 0;
  mvstad(h, k, a, modify ? 1 : 0);
  return F64Span(a, mvlgt(h, k) / 2);
}

I32Span pool_i32(int h, int k, bool modify) {
  if (int a = 0, l = 0; span_in_memory(h, k, modify, a, l)) return I32Span(a, l);
  mvdefn(h, 0, k);
  int a = 0;
  mvstad(h, k, a, modify ? 1 : 0);
  return I32Span(a, mvlgt(h, k));
}

PoolRows::PoolRows(int h, int count, int words)
    : h_(h), n_(count), w_(words), first_(static_cast<std::size_t>(count), words),
      last_(static_cast<std::size_t>(count), -1) {
  mveras(h_, 0);
  if (n_ <= 0) return;
  mvdef0(h_, n_, 0);
  for (int i = 1; i <= n_; ++i) {
    mvdefn(h_, w_, i);
    mvrele(h_, i);
  }
}

std::uint32_t* PoolRows::change_through_pool(int i) const {
  const I32Span row = pool_i32(h_, i);
  mvrele(h_, i);  // marks only: nothing moves before the next call that makes room
  return reinterpret_cast<std::uint32_t*>(&row(1));
}

const std::uint32_t* PoolRows::read(int i, std::uint32_t* buffer) const {
  const auto cw = uw(h_);
  if (i >= 1 && i <= n_ && status_of(cw) == kInMemory && (cw & kPointer) != 0) {
    const std::uint32_t row_cw = uw(addr_of(cw) + 2 * i - 1);
    if (status_of(row_cw) == kInMemory) return &uw(addr_of(row_cw) + 1);
  }
  mvbrin(h_, i, reinterpret_cast<i32*>(buffer));
  return buffer;
}

F64Span RowTable::row(int r, bool modify) const {
  int a = 0;
  mvstab(h, r, a, modify ? 1 : 0, ncol);
  return F64Span(a, ncol);
}

}  // namespace vk::engine
