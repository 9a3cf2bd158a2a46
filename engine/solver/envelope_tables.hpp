// Envelopes over loadings: the largest and smallest value of each result
// over a set of factored loadings, and the member end-force envelope table
// with its passes.
//
// A loading of an envelope is either always present (a negative number on
// the ENVELOPE data card: it is added to every extreme) or one of the
// alternatives (at most one of which acts at a time, or none).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/solver/result_tables.hpp"

namespace vk::engine {

// The independent envelope of each of n values.  `values` holds n values
// per basic loading; `factor` and `flag` one entry per basic loading (flag 1:
// always present).  A factor vector of all zeros becomes all ones (every
// loading with factor 1), in place.  With an always-present loading in the
// envelope the alternatives may also be absent: maxima = S + max(max, 0),
// minima = S + min(min, 0), S the always-present sum.
void r3envl(std::span<const double> values, int n, std::vector<double>& factor, const std::vector<int>& flag,
            double* maxima, double* minima);

// The envelope driven by one column at each end: n = 2*dof values (end A,
// then end B); at each end the loading with the largest (smallest) value in
// `column` gives the whole max (min) row, the always-present loadings added;
// then the controlling value is swapped to the front of each end.
void r5envl(std::span<const double> values, int n, const std::vector<double>& factor, const std::vector<int>& flag,
            double* maxima, double* minima, int column);

// Where the first-pass member envelopes go when the envelope file is on:
// record 1 the member count, record k + 1 the k-th member printed.
class EnvelopeRecords {
 public:
  virtual ~EnvelopeRecords() = default;
  virtual void member(int record, int node_a, int node_b, const double* maxima12, const double* minima12) = 0;
};

// Passes of the member-force envelope by member type: trusses 1, plane
// frames and grids 4, space frames 7.
int envelope_passes(int member_type);

// The heading lines of pass `pass` of the member-force envelope (the loading
// title is the page's business).
std::vector<std::string> envelope_heading(int member_type, int pass);
// The quantity name of a controlled pass, 14 characters.
std::string envelope_quantity(int member_type, int pass);

// The member-force envelope of the combination in `comb` (factors and
// flags), every pass; its first pass goes to `file` when not null.  True
// when a member print list limited the table.
bool r3memf(ResultArrays& a, const TableShape& t, ResultPage& page, EnvelopeRecords* file);

}  // namespace vk::engine
