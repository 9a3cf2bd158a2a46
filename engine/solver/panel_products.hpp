#pragma once
// The wide product of the grouped elimination: a group of consecutive
// positions with one structure updates each later row of that structure
// with every member of the group in turn, and this is the dense kernel
// doing it over a whole row of target blocks at once.
//
// The targets of one row (the blocks of columns s_1 .. s_r) are laid out
// transposed: RT(i, p), i the row's freedom, p = D (b - 1) + j running over
// the columns' freedoms, one line of `lr` values per i.  Group member g
// holds its row in the same layout, PT_g(q, p) (q its own freedom, lines of
// `lp` values), and its left factor W_g (D x D, column-major).  For g = 0,
// 1, ... in turn, every target entry becomes
//
//   RT(i, p) := RT(i, p) - (((0.0 + W_g(i,0) PT_g(0,p)) + W_g(i,1) PT_g(1,p)) + ...)
//
// which is, entry by entry and bit for bit, what the block products of
// dense.hpp do for one slot at a time (the sum from 0.0, the terms in
// ascending q, then subtracted; no fused multiply-adds).  Only the number of
// entries formed side by side differs: the widest vectors the processor
// offers, chosen once at run time.

#include <cstddef>

namespace vk::engine::dense {

// Extra values a panel line must hold beyond its last one: the kernel
// reads (and, in RT, writes) whole vectors past the end.
inline constexpr int panel_pad = 8;

// RT -= W_g PT_g for g = 0 .. members - 1 in turn over `len` entries of
// each line (D = 3 or 6).  W_g at w + g w_step; PT_g at pt + g pt_step, its
// line q at + q lp; RT's line i at rt + i lr.  Lines are read and written
// in whole vectors: each must have panel_pad values of room after len.
template <int D>
void subtract_panel(int members, const double* w, std::size_t w_step, const double* pt, std::size_t pt_step,
                    std::size_t lp, double* rt, std::size_t lr, int len);

// The width the kernel runs at here (values per vector), for the tests'
// record.
int panel_width();

// The same product at a given width (2, 4 or 8 values per vector), for the
// tests of every width; false, doing nothing, where this processor has no
// such vectors.
template <int D>
bool subtract_panel_at(int width, int members, const double* w, std::size_t w_step, const double* pt,
                       std::size_t pt_step, std::size_t lp, double* rt, std::size_t lr, int len);

}  // namespace vk::engine::dense
