// The paged array pool, its paging file ZELK.PLT and its compaction.
//
// Every problem-sized engine array lives in `mvpool`, a fixed record of
// 32-bit words, named by a codename (an odd number 1-139) that is a constant
// of the module owning the array.  Words 1-140 are the codename table (the
// control pair of codename h is words h and h+1); words 141 on are the
// dynamic area, where an array of L words is a block of a head word and L
// data words.  A 64-bit float element i occupies data words 2i-1 and 2i.
// Ordinal 0 names a primary array; k > 0 names secondary k of a pointer
// array.  Indices, ordinals and lengths are 1-based as the engine counts.
//
// Misuse never returns to the caller: the pool writes its report (mvprer)
// and stops the run (EngineStop, see engine/runtime/stop.hpp).
//
// This header is what the engine uses; the routines the pool and its
// paging file use among themselves (and their tests) are declared in
// pool_internal.hpp.
//
// Released arrays stay in memory until room is needed; compaction then
// writes them to ZELK.PLT and the next access reads them back.  Addresses
// from mvstad/mvstab (and the spans below) stay valid only until the next
// define or access that can make room.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/runtime/records.hpp"

namespace vk::engine {

constexpr int kPoolDefault = 2000000;     // words in the dynamic area at the start
// The pool's words are reserved up to what a 24-bit address reaches (64
// MB); the system gives memory only to the words a problem uses.  A pool of
// the default size grows to what the problem needs, up to this cap, before
// it pages anything out (a problem that fits in memory does not page); a
// pool of the size PARAMS asks for (POOL) keeps that size.
constexpr int kPoolWords = 16777215;      // words 1 .. 16,777,215
constexpr int kPoolCapLength = kPoolWords - 140;  // the largest dynamic area
constexpr int kCodenameWords = 140;       // the codename table
constexpr int kFirstDynamic = 141;
constexpr int kPageWords = 384;           // one ZELK.PLT record
constexpr int kPageBytes = kPageWords * 4;
// The longest array: 17 bits of length, 15 in control word 2 and the two
// high bits in the top bits of control word 1 (zero for every array of
// up to 32,767 words, so such arrays' control words are as they always
// were).
constexpr int kMaxArrayWords = 131071;
// The last record of ZELK.PLT an array can start at: 21 bits, 17 in
// control word 2, and four more in the address field of control word 1
// while the array is paged out (its address is then nought) or in bits 25,
// 26, 30 and 31 of its head word while it is in memory.  Every array of a
// file of up to 131,071 records has none of them set, so its control words
// are as they always were.
constexpr int kMaxPageRecords = (1 << 21) - 1;

// Codenames of the engine's arrays (the owning modules add theirs here).
namespace cn {
constexpr int body_force_vector = 7;
constexpr int node_index = 9;              // external -> internal node
constexpr int node_numbers = 11;           // internal -> external node
constexpr int member_index = 13;           // external -> internal member
constexpr int member_external_numbers = 15;
constexpr int element_index = 17;          // external -> internal element
constexpr int element_external_numbers = 19;
constexpr int elimination_order = 21;
constexpr int node_position = 23;
constexpr int node_x = 25, node_y = 27, node_z = 29;
constexpr int member_rows = 31;
constexpr int element_rows = 33;
constexpr int support_codes = 35;
constexpr int fixed_node_flags = 37;
constexpr int member_stiffness_rows = 43;
constexpr int element_axes = 51;
constexpr int element_stresses = 61;         // plane elements: 3 stresses per loading
constexpr int element_strains = 63;
constexpr int nodal_stresses = 73;         // per node: a slot per element, its number then its values
constexpr int nodal_strains = 75;
constexpr int element_nodal_forces = 103;  // PARAMS ELMTFC: per element its nodal forces, k*d per loading
constexpr int member_transforms = 53;
constexpr int member_releases = 55;
constexpr int member_unreleased_matrices = 57;
constexpr int member_end_forces = 65;
constexpr int member_body_forces = 69;
constexpr int nodal_stress_matrices = 79;
constexpr int nodal_smoothing_matrices = 81;
constexpr int node_element_counts = 83;
constexpr int plot_strokes = 85;
constexpr int plot_links = 87;
constexpr int plot_tables = 89;      // a secondary per plot: its node list or perspective record
constexpr int plot_scratch_list = 123;  // a list read by PLOT or ARROW, erased after
constexpr int node_print_list = 91;
constexpr int member_print_list = 93;
constexpr int element_print_list = 95;
constexpr int card_list = 97;
constexpr int node_couplings = 99;
constexpr int node_axes = 101;
constexpr int member_eccentricities = 105;
constexpr int node_areas = 107;
constexpr int element_centroids = 111;
constexpr int stream33 = 115;
constexpr int stream45 = 117;
constexpr int result_blocks = 119;         // also the combination table
constexpr int section_library_names = 121;
}  // namespace cn

// Fields of an array's control word 1: its status (2 in memory at the
// address in the low 24 bits, 3 paged out to the record in control word 2)
// and the pointer-array bit.
constexpr int kStatusInMemory = 2;
constexpr int kStatusPagedOut = 3;
inline int control_status(std::uint32_t cw) { return static_cast<int>((cw >> 27) & 7u); }
inline bool control_is_pointer(std::uint32_t cw) { return (cw & (1u << 26)) != 0; }
// The word before an in-memory array's first data word (its head word).
inline int control_address(std::uint32_t cw) { return static_cast<int>(cw & 0x00FFFFFFu); }
// Fields of control word 2: the low 15 bits of the length and the first
// record; the length's two high bits are bits 30-31 of control word 1.
constexpr std::uint32_t kLengthHigh = 0xC0000000u;
inline int control_length(std::uint32_t cw1, std::uint32_t cw2) {
  return static_cast<int>((cw2 & 0x7FFFu) | ((cw1 >> 30) << 15));
}
// The first record of an array paged out.
inline int control_record(std::uint32_t cw1, std::uint32_t cw2) {
  return static_cast<int>((cw2 >> 15) | ((cw1 & 0xFu) << 17));
}
// The record's four high bits as an in-memory array's head word keeps them.
constexpr std::uint32_t kHeadRecordBits = (3u << 25) | (3u << 30);
inline std::uint32_t head_record_bits(int record) {
  const auto high = static_cast<std::uint32_t>(record) >> 17;
  return ((high & 3u) << 25) | ((high >> 2) << 30);
}
inline int head_record_high(std::uint32_t head) {
  return static_cast<int>(((head >> 25) & 3u) | ((head >> 30) << 2));
}
// Marks in an in-memory array's head word: not altered since it was
// brought back (its file copy still good), and released (compaction may
// page it out).
constexpr std::uint32_t kHeadUnaltered = 1u << 24;
constexpr std::uint32_t kHeadReleased = 1u << 27;

// The pool: word[k] is pool word k (word[0] unused).  Words past the
// dynamic area are never touched until the pool grows over them.
struct Mvpool {
  i32 length;                 // words in the dynamic area
  i32 word[kPoolWords + 1];
};
extern Mvpool mvpool;

// Control record, in its word order.
struct Mvcont {
  i32 nlow;            // 1 first free word of the dynamic area
  i32 ntop;            // 2 last word of the pool
  i32 free_start;      // 3 lowest block released or erased since the last compaction
  i32 reads;           // 4 paging reads
  i32 writes;          // 5 paging writes
  i32 rewrites;        // 6 paging rewrites
  i32 reorganisations; // 7 compactions
  i32 blocks;          // 8 block heads examined by compactions
  i32 next_record;     // 9 next free ZELK.PLT record
  i32 first_dynamic;   // 10 141
  i32 init_switch;     // 11 0: mvinit sizes the pool
  i32 w12;             // 12 cleared by the engine entry, used by nothing
  i32 rounded_length;  // 13 informational
};
extern Mvcont mvcont;

struct Mvecs {
  i32 mark_mode;    // zero throughout
  i32 save_errors;  // stays zero
  i32 mark_copy;
  i32 mark_bits;    // given to new arrays
};
extern Mvecs mvecs;

// mvindx: word 3 saved-state record, word 4 reserved, word 5 save error count.
struct Mvindx {
  i32 w[5];
};
extern Mvindx mvindx;

// ---- set-up and phase control ----------------------------------------------
// Program-start state of the pool records (every call of zelk).
void pool_reset_for_run();
void mvaaaa();
void mvinit(int requested_total, int restart);
void mvecon();
void mvecof();
void urarry(int flag);
[[noreturn]] void uabnt();
// The same stop with the reason a kernel gave: the reason on the listing,
// and after "ERROR TRACE-BACK" on the status line and in the stop text.
[[noreturn]] void uabnt(std::string_view reason);

// ---- defining -----------------------------------------------------------------
void mvdefn(int h, int length, int k);
void mvdef0(int h, int n, int k);
void mvdfbk(int h, int ncol, int nrows);
void mvdfre(int h, int length, int k);
void mvdfsd(int h, int k, const i32* buffer, int length);

// ---- queries --------------------------------------------------------------------
i32 mvpoin(int h);
int mvlgt(int h, int k);
int mvscdf(int h, int k);
int mvinot(int h, int k);

// ---- element access ---------------------------------------------------------------
i32 mvget(int h, int k, int i);
double vmget(int h, int k, int i);
void mvput(i32 value, int h, int k, int i);
void vmiptx(i32 value, int h, int k, int i);
void vmput(double value, int h, int k, int i);
void vmputx(double value, int h, int k, int i);

// ---- whole arrays and rows ---------------------------------------------------------
void mvbrin(int h, int k, i32* buffer);
void vmsend(int h, int k, const i32* buffer);
void mvbkio(int h, int row, i32* buffer, int ncol, int nrows, int mode);
void mvbkio(int h, int row, double* buffer, int ncol, int nrows, int mode);
// Parts of a row (first double, count) read one after the other into the
// buffer as mvbkio reads the whole row (mode 1), with the pool left exactly
// as that read leaves it: a table printed for one loading needs only that
// loading's part of a long row.
void mvbkio_parts(int h, int row, double* buffer, std::span<const std::array<int, 2>> parts, int ncol, int nrows);
// Two node numbers kept in a row of doubles, each in the first word of its
// value (as member rows and member end-force rows begin).
inline std::array<int, 2> node_pair(const double* two) {
  i32 words[4];
  std::memcpy(words, two, sizeof words);
  return {words[0], words[2]};
}
void mvstab(int h, int row, int& address, int modify, int ncol);
// The words of a row-table row where it lies, at the address mvstab gives;
// with `modify` the row is also marked written, as mvbkio's write marks it
// (a row of half a record or more is a secondary of its own and has no
// mark).  Valid until the next pool call that can make room.
i32* mvstab_row(int h, int row, int ncol, bool modify);
void mvstad(int h, int k, int& address, int modify);
// A row of a row table to be altered where it lies: the pool is left as
// reading the row (mvbkio mode 1) and writing it back (mode 2) leave it,
// and the row's first word is returned, valid until the next pool call that
// can make room.  Null, with nothing done, where those calls would take
// another way (the row not in memory, or a write that would go to the
// paging file); the caller then reads and writes the row.
i32* mvbkio_in_place(int h, int row, int ncol, int nrows);
// Values first .. first+count-1 (0-based) of a row of doubles altered by
// f(buffer), which may read and alter only those: they are put in the
// caller's buffer (of ncol doubles) at their places and taken back from it.
// The pool is left as a read of the whole row, f and its write leave it.
template <typename F>
void mvbkio_update(int h, int row, double* buffer, int ncol, int nrows, int first, int count, F&& f) {
  const auto bytes = sizeof(double) * static_cast<std::size_t>(count);
  if (i32* words = mvbkio_in_place(h, row, ncol, nrows)) {
    std::memcpy(buffer + first, words + 2 * first, bytes);
    f(buffer);
    std::memcpy(words + 2 * first, buffer + first, bytes);
    return;
  }
  mvbkio(h, row, buffer, ncol, nrows, 1);
  f(buffer);
  mvbkio(h, row, buffer, ncol, nrows, 2);
}

// ---- releasing and erasing ------------------------------------------------------------
void mvrele(int h, int k);
void mveras(int h, int k);

// ---- diagnostics -------------------------------------------------------------------------
void mvdump(std::string_view name6, int h, int k, int mode);
void mviopr();

// ---- compaction ------------------------------------------------------------------------------
void mvreor();

// ---- the paging file ZELK.PLT ---------------------------------------------------------------
void vmwrit(const i32* data, int length, int& first_record);
void vmread(i32* data, int length, int first_record);
void vmclos();
void vmretn();
// The stop of a failed paging-file transfer: " I/O ERROR, IOSTAT =" on the
// status line, then the fatal stop with "  ERROR TRACE BACK".
[[noreturn]] void paging_error(int code);

// ---- typed face --------------------------------------------------------------------------------

// Span checks are on in debug builds; a test may switch them on anywhere.
void set_pool_span_checks(bool on);

// A run of 64-bit floats (or 32-bit words) inside the pool, 1-based like the
// element routines.  Floats are copied in and out (pool words are only
// 4-byte aligned).  A debug build checks every access against the pool
// epoch, so a span kept across a compaction is caught at once (it throws
// std::logic_error: a programming fault, not a stop of the run).
class PoolSpan {
 public:
  int size() const { return n_; }
  int first_word() const { return first_; }

 protected:
  PoolSpan(int first_word, int n);
  void check(int i) const;
  int first_;
  int n_;
  std::uint64_t epoch_;
};

class F64Span : public PoolSpan {
 public:
  F64Span(int first_word, int n) : PoolSpan(first_word, n) {}
  double get(int i) const {
    check(i);
    double v;
    std::memcpy(&v, &mvpool.word[first_ + 2 * (i - 1)], sizeof v);
    return v;
  }
  void set(int i, double v) const {
    check(i);
    std::memcpy(&mvpool.word[first_ + 2 * (i - 1)], &v, sizeof v);
  }
  void add(int i, double v) const { set(i, get(i) + v); }
};

class I32Span : public PoolSpan {
 public:
  I32Span(int first_word, int n) : PoolSpan(first_word, n) {}
  i32& operator()(int i) const {
    check(i);
    return mvpool.word[first_ + i - 1];
  }
};

// The whole primary (k = 0) or secondary k of codename h as 32-bit words,
// made present in memory and marked altered when `modify` (mvdefn with
// length 0 semantics: the array must be defined).  The array stays in
// memory and not released.
I32Span pool_i32(int h, int k = 0, bool modify = true);

// A row-block table of nrows rows of ncol 64-bit floats.
struct RowTable {
  int h;
  int ncol;
  int nrows;
  void define() const { mvdfbk(h, ncol, nrows); }
  void write(int row, const double* values) const { mvbkio(h, row, const_cast<double*>(values), ncol, nrows, 2); }
  void read(int row, double* values) const { mvbkio(h, row, values, ncol, nrows, 1); }
  // Direct address of the row's first data word (valid until room is made).
  F64Span row(int r, bool modify = true) const;
};

// Pool word k as a reference (1-based), for owners that work on addresses.
inline i32& pool_word(int k) { return mvpool.word[k]; }

// The words of primary h (1-based) read as mvget reads them: where the pool
// keeps the array while it is in memory, which changes nothing, else
// through mvget (which brings a paged-out array back, released as it was,
// and stops on an index outside the array).
class PoolWords {
 public:
  constexpr explicit PoolWords(int codename) : h_(codename) {}
  int codename() const { return h_; }
  i32 operator()(int i) const {
    const auto cw = static_cast<std::uint32_t>(mvpool.word[h_]);
    if (control_status(cw) == kStatusInMemory && i >= 1 &&
        i <= control_length(cw, static_cast<std::uint32_t>(mvpool.word[h_ + 1])))
      return mvpool.word[control_address(cw) + i];
    return mvget(h_, 0, i);
  }
  // Words of the array; 0 when it is not defined.
  int size() const { return mvpoin(h_) != 0 ? mvlgt(h_, 0) : 0; }

 private:
  int h_;
};

// The secondaries of pointer array h as rows of 32-bit words, read and
// changed where the pool keeps them, with each row's used words kept beside
// them: words first_used(i) to last_used(i) (0-based; none when last <
// first) are the only ones of row i that can be other than zero, as long
// as every change to the row is declared with `use`.  A row's words given
// out are valid until the next pool call that can make room.
class PoolRows {
 public:
  // Pointer array h defined anew (any earlier one erased) with `count` zero
  // rows of `words` words, each released: none used.  No rows: the array
  // is only erased.
  PoolRows(int h, int count, int words);
  int codename() const { return h_; }
  int count() const { return n_; }
  int words() const { return w_; }

  int first_used(int i) const { return first_[static_cast<std::size_t>(i - 1)]; }
  int last_used(int i) const { return last_[static_cast<std::size_t>(i - 1)]; }
  // Words first to last of row i are in use (the used words widened).
  void use(int i, int first, int last) {
    int& f = first_[static_cast<std::size_t>(i - 1)];
    int& l = last_[static_cast<std::size_t>(i - 1)];
    f = first < f ? first : f;
    l = last > l ? last : l;
  }

  // Row i's words to change: the row made present, marked altered and
  // released, as pool_i32 and then mvrele leave it.  When the pool's marks
  // are already so, nothing is called and nothing changes.
  std::uint32_t* change(int i) const {
    if (std::uint32_t* row = marked_in_place(i)) return row;
    return change_through_pool(i);
  }
  // Row i's words to read: where they lie when the array and the row are
  // in memory (nothing is marked), else in `buffer` (words() words),
  // brought in as mvbrin brings them (a paged-out row comes back into the
  // pool, released, when it fits).
  const std::uint32_t* read(int i, std::uint32_t* buffer) const;

 private:
  // Row i where it lies when the calls of `change` would change nothing:
  // the array (a pointer array) and the row in memory, the array in use,
  // the row altered and released, and the pool's free start at or below
  // it.  Null otherwise.
  std::uint32_t* marked_in_place(int i) const {
    const auto cw = static_cast<std::uint32_t>(mvpool.word[h_]);
    if (i < 1 || i > n_ || control_status(cw) != kStatusInMemory || !control_is_pointer(cw)) return nullptr;
    const int primary = control_address(cw);
    if ((static_cast<std::uint32_t>(mvpool.word[primary]) & kHeadReleased) != 0) return nullptr;
    const auto row_cw = static_cast<std::uint32_t>(mvpool.word[primary + 2 * i - 1]);
    if (control_status(row_cw) != kStatusInMemory) return nullptr;
    const int head = control_address(row_cw);
    if ((static_cast<std::uint32_t>(mvpool.word[head]) & (kHeadReleased | kHeadUnaltered)) != kHeadReleased ||
        mvcont.free_start > head)
      return nullptr;
    return reinterpret_cast<std::uint32_t*>(&mvpool.word[head + 1]);
  }
  std::uint32_t* change_through_pool(int i) const;

  int h_;
  int n_;
  int w_;
  std::vector<int> first_;
  std::vector<int> last_;
};

}  // namespace vk::engine
