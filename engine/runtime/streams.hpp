// Record streams 33 and 45 and the temporary loading file LOADS.ZZZ.
//
// Stream 33 (codename 115): one row of f + 2 64-bit float slots per node
// with springs or an inclined-support transformation (slot 1 the node, slot
// 2 the PER UNIT AREA flag, each an integer in the slot's first word).
// Stream 45 (codename 117): the loading records, 9 slots (18 words) each;
// the load readers append them to LOADS.ZZZ (16 words a record) and FINISH
// copies the file into the stream (tup45).  Counters live in `tape`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/loading_records.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

void trt33();
void trt45();
void trw33();
void trw45();
void tw33(int node, const double* values);
void tr33(int& node, double* values, int& end);
// data1: 2 words, data2: 12 words.
void tw45(i32 code, i32 count, const i32* data1, const i32* data2);
void tw45a(i32 code, std::string_view title80);
void tup45();
void tr45(i32* row18, int& end);
// Releases the block of the record just read (the position is kept), so
// that the caller may use the pool with the record in hand.
void release_stream45();
void release_stream33();
// Rebuild a title from record A (already read) and the next two records.
void tr45a(std::string& title80, const i32* record_a);
// Every record of stream 45 from its start, title records included; the
// stream is left rewound.
std::vector<LoadingRecord> loading_records45();
// The same one record at a time: f(record) gets each record in hand, with
// its block released, so that f may use the pool.
template <typename F>
void each_record45(F&& f) {
  trw45();
  for (;;) {
    i32 row[18];
    int end = 0;
    tr45(row, end);
    if (end != 0) break;
    release_stream45();
    f(LoadingRecord::from_stream_row(row));
  }
  trw45();
}

}  // namespace vk::engine
