// The pool's own routines: what the pool (pool.cpp) and its paging file
// (paging.cpp) call among themselves, and what their tests look at.  The
// rest of the engine works through pool.hpp alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/pool.hpp"

namespace vk::engine {

// Paging statistics by length class: <= 2, 4, ..., 4096, > 4096.
struct Mvioct {
  i32 count[13];
};
extern Mvioct mvioct;

// ---- defining and queries ---------------------------------------------------
void mvarry(int h, int k, int& defined);
int mvpntq(int h);
int mv6add(int p);
int mv1typ(int p);
int mv1sta(int p);
int mv1len(int p);
int mv1rec(int p);
int mv0loc();

// ---- control words ----------------------------------------------------------
void mvpnt1(int h);
void mvptrs(int h, int k, int& p);
void mvptr2(int h, int k, int& p);
void mvdef1(int p, int length, int bring_back);

// ---- element access and moves -----------------------------------------------
void mvput0(i32 value, int h, int k, int i, int mode);
void vmput0(double value, int h, int k, int i, int mode);
void mvscbi(int h, int row, double* buffer, int ncol, int& found);
void mv0mov(const i32* from, i32* to, int n);
void mv1mov(const i32* from, i32* to, int n);  // n 64-bit values (2n words)

// ---- diagnostics ------------------------------------------------------------
[[noreturn]] void mvprer(int h, int m);
// The 30-character text of pool message m (1-22).
std::string_view pool_message(int m);

// ---- compaction and paging policy -------------------------------------------
void mvroom(int h, int n);
void mvextd(int n);
void mvondk(int p, const i32* data, int length);
int mvbri1(int p, i32* buffer, int mode);
void vmsfet();
void mvrel0(int p);
void mvrel1(int p);
void mvrel2(int h, int k);
void mvera1(int p);
int mvaltq(i32 word);
void mvaltr(int head);
void mvupdt(int x);

// ---- the paging file ZELK.PLT -----------------------------------------------
void mvopen(int restart);
void vmrwrt(const i32* data, int length, int first_record);
// The paging file's arrays pass through a cache (see paging.cpp): writes
// are held and reach the file together, reads see them at once.
// flush_paging puts everything held on the file now (a failure is the write
// stop).  set_paging_cache sets the cache's size in words (what is held is
// written first); 0 turns it off: every write one transfer at once, as the
// file's tests compare.  128 MB (its pages taken as first written, so only
// a problem that pages that much takes them), twice the largest pool: the
// store of a 3-D frame of 4,096 nodes, a third larger than the pool, then
// pages only into memory, and the elimination of a larger frame finds most
// of the rows it brings back there.
inline constexpr std::size_t kPagingCacheWords = 33554432;
void flush_paging();
void set_paging_cache(std::size_t words);
// The first records of the arrays the cache holds, from the one used last
// to the one used longest ago (for the tests).
std::vector<int> paging_cache_by_use();

// ---- typed face -------------------------------------------------------------
// Count of moves of the dynamic area (compactions and re-initialisations);
// a span made before a move must not be used after it.
std::uint64_t pool_epoch();
// The whole primary (k = 0) or secondary k of codename h as 64-bit floats,
// as pool_i32 gives it as words.
F64Span pool_f64(int h, int k = 0, bool modify = true);

}  // namespace vk::engine
