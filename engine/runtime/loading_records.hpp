// Typed faces over the sixteen-word loading records that the load readers
// write to LOADS.ZZZ (and FINISH copies into record stream 45).
//
// A record is: word 1 the record code, word 2 a number (node, member,
// element or loading), words 3-4 data field 1, words 5-16 data field 2.
// Words are numbered 1 to 16 as the load phase reads them; a 64-bit value
// occupies two consecutive words in the pool's order.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace vk::engine {

// Record codes of the loading records.
enum LoadingCode : int {
  kLoadingTitle = 1,
  kLoadingEnd = 2,
  kNodalLoad = 3,
  kMemberLoadLocal = 4,
  kMemberLoadGlobal = -4,
  kElementLoad = 5,
  kDistortionLocal = 6,
  kDistortionGlobal = -6,
  kCombinationPairs = 99,
  kEnvelopePairs = 199,
  kCombinationTitle = 100,
  kEnvelopeTitle = 200,
};

struct LoadingRecord {
  std::array<std::int32_t, 16> w{};

  // The record as a row of record stream 45 carries it: the stream's row is
  // nine 64-bit slots of which the record takes words 1, 3, 5, 6 and 7-18.
  static LoadingRecord from_stream_row(const std::int32_t row18[18]) {
    LoadingRecord r;
    r.w[0] = row18[0];
    r.w[1] = row18[2];
    r.w[2] = row18[4];
    r.w[3] = row18[5];
    std::memcpy(&r.w[4], &row18[6], sizeof(std::int32_t) * 12);
    return r;
  }

  std::int32_t code() const { return w[0]; }
  std::int32_t count() const { return w[1]; }
  // Word n (1-based).
  std::int32_t word(int n) const { return w[n - 1]; }
  void set_word(int n, std::int32_t v) { w[n - 1] = v; }
  // The 64-bit value in words n and n+1.
  double real(int n) const {
    double d;
    std::memcpy(&d, &w[n - 1], sizeof d);
    return d;
  }
  void set_real(int n, double d) { std::memcpy(&w[n - 1], &d, sizeof d); }
};

// Member-load record: words 3 force (1) or moment (2), 5 direction (1 X,
// 2 Y, 3 Z), 7 shape (1 concentrated, 2 uniform, 3 trapezoidal), 9 W, 11 WB,
// 13 LA, 15 LB (-999 = to the member's end).
struct MemberLoad {
  int member = 0;
  bool global = false;
  int kind = 1;
  int direction = 2;
  int shape = 2;
  double w = 0, wb = 0, la = 0, lb = -999.0;

  LoadingRecord record() const;
  static MemberLoad from(const LoadingRecord& r);
};

// Member-distortion record: seven values by freedom position from word 3.
LoadingRecord distortion_record(int member, bool global, const double values[7]);

// Nodal-load record: word 3 the prescribed flag, six values from word 5.
LoadingRecord nodal_record(int node, int prescribed, const double values[6]);

// Combination or envelope pairs: loading number and factor for up to four
// pairs (pair 1 in words 2 and 3-4; pairs 2 to 4 from word 5, each a loading
// number, a zero word and a factor).
LoadingRecord pairs_record(int code, const int loading[4], const double factor[4]);

// End of a loading: body-forces flag, the tabulate selection, the
// temperature change.
LoadingRecord end_record(int body_forces, int tabulate, int tabulate_next, double temperature);

}  // namespace vk::engine
