/*
 * Packs loads into sixteen-word records and turns member-load records back into fields. Each
 * builder starts from a zeroed record, so words it leaves unset stay 0; a real fills two words,
 * which sets the spacing of the word numbers.
 */
#include "engine/runtime/loading_records.hpp"

namespace vk::engine {

LoadingRecord MemberLoad::record() const {
  LoadingRecord r;
  r.set_word(1, global ? kMemberLoadGlobal : kMemberLoadLocal);
  r.set_word(2, member);
  r.set_word(3, kind);
  r.set_word(5, direction);
  r.set_word(7, shape);
  r.set_real(9, w);
  r.set_real(11, wb);
  r.set_real(13, la);
  r.set_real(15, lb);
  return r;
}

MemberLoad MemberLoad::from(const LoadingRecord& r) {
  MemberLoad m;
  // The code is not checked: anything but -4 comes back as a local member load.
  m.global = r.code() == kMemberLoadGlobal;
  m.member = r.count();
  m.kind = r.word(3);
  m.direction = r.word(5);
  m.shape = r.word(7);
  m.w = r.real(9);
  m.wb = r.real(11);
  m.la = r.real(13);
  m.lb = r.real(15);
  return m;
}

LoadingRecord distortion_record(int member, bool global, const double values[7]) {
  LoadingRecord r;
  r.set_word(1, global ? kDistortionGlobal : kDistortionLocal);
  r.set_word(2, member);
  // k = 6 lands in words 15 and 16, the record's last, so an eighth value would not fit.
  for (int k = 0; k < 7; ++k) r.set_real(3 + 2 * k, values[k]);
  return r;
}

LoadingRecord nodal_record(int node, int prescribed, const double values[6]) {
  LoadingRecord r;
  r.set_word(1, kNodalLoad);
  r.set_word(2, node);
  r.set_word(3, prescribed);
  for (int k = 0; k < 6; ++k) r.set_real(5 + 2 * k, values[k]);
  return r;
}

LoadingRecord pairs_record(int code, const int loading[4], const double factor[4]) {
  LoadingRecord r;
  r.set_word(1, code);
  r.set_word(2, loading[0]);
  r.set_real(3, factor[0]);
  for (int p = 1; p < 4; ++p) {
    // p = 1 gives base 5 with its factor in words 7-8; p = 3 gives base 13 and ends at word 16.
    const int base = 5 + 4 * (p - 1);
    r.set_word(base, loading[p]);
    r.set_real(base + 2, factor[p]);
  }
  return r;
}

LoadingRecord end_record(int body_forces, int tabulate, int tabulate_next, double temperature) {
  LoadingRecord r;
  r.set_word(1, kLoadingEnd);
  r.set_word(2, body_forces);
  r.set_word(3, tabulate);
  r.set_word(4, tabulate_next);
  r.set_real(5, temperature);
  return r;
}

}  // namespace vk::engine
