// The result phase and the second-order cycle step inside a run: the page
// lines from the engine records, the loading stream from record stream 45,
// the iterate records on channel 5, and the listing on channel 12.
//
// The solution registers the arrays the tables read (set_result_arrays)
// before back-substitution calls r0sfmt() and result().
#pragma once

#include "engine/runtime/records.hpp"
#include "engine/solver/result_phase.hpp"
#include "engine/solver/second_order.hpp"

namespace vk::engine {

// The arrays of the problem just solved (nullptr: none) and the length of
// an internal member (for the echo of a load that runs to the member's end;
// without it the length is read from the member's row in the pool).
void set_result_arrays(ResultArrays* arrays, std::function<double(int)> member_length = {});
ResultArrays* result_arrays();

// The result formats of the problem, from its UNITS, PRINT DECIMALS and
// structure type.
void r0sfmt();
// The result phase of the problem.
void result();
// The summary tables of the problem (after the result phase).
void r4summ();
// Resubstitution of the second-order target; error 1 when impossible.
void resubs(int& error);
// One second-order cycle step (between cycles of the run sequence).
void resust();

// ZELK.ENV on channel 5, direct access in records of 200 bytes: record 1
// the member count, record k + 1 the k-th member of the first member-force
// envelope: both end nodes, 12 maxima and 12 minima.  Opened by the result
// phase only when aenplt.env_file is 1, which nothing in this system sets.
class EnvelopeFile : public EnvelopeRecords {
 public:
  static constexpr long kRecordBytes = 200;
  // Opens the file (created when missing) and writes record 1.
  void open(int member_count);
  void member(int record, int node_a, int node_b, const double* maxima12, const double* minima12) override;
  // Closes it; `remove` deletes it (a member print list limited the table).
  void close(bool remove);
  bool written = false;

 private:
  void write(int record, const i32* w);
};

// Row c of the combination table (pool array 119: one row of L factors per
// COMBINATION of the problem); empty when the table or the row is missing.
std::vector<double> combination_row(int c);

}  // namespace vk::engine
