/*
 * Rebuilds 80-character loading titles from record words and hands out an in-memory list of
 * loading records one at a time, folding a header and its two title records into a single item.
 */
#include "engine/solver/frame_results.hpp"

#include <cstring>

namespace vk::engine {

std::string loading_title(const LoadingRecord& a, const LoadingRecord& b, const LoadingRecord& c) {
  char t[80];
  std::memset(t, ' ', sizeof t);
  auto put = [&](int at, std::int32_t w) { std::memcpy(t + at, &w, 4); };
  put(0, a.word(2));
  put(4, a.word(3));
  // Data words 5, 7 and so on to 15 fill bytes 8 to 31; the even words between are skipped.
  for (int p = 0; p < 6; ++p) put(8 + 4 * p, a.word(5 + 2 * p));
  put(32, b.word(1));
  put(36, b.word(2));
  put(40, b.word(3));
  for (int p = 0; p < 6; ++p) put(44 + 4 * p, b.word(5 + 2 * p));
  put(68, c.word(1));
  put(72, c.word(2));
  put(76, c.word(3));
  // Words never written (a title given no text) read as blanks.
  for (char& ch : t)
    if (ch == '\0') ch = ' ';
  return std::string(t, 80);
}

bool ModelLoadingStream::next(StreamRecord& out) {
  if (at_ >= r_.size()) return false;
  out.record = r_[at_++];
  out.title.clear();
  const int code = out.record.code();
  if (code == kLoadingTitle || code == kCombinationTitle || code == kEnvelopeTitle) {
    const LoadingRecord empty;
    const LoadingRecord& b = at_ < r_.size() ? r_[at_] : empty;
    const LoadingRecord& c = at_ + 1 < r_.size() ? r_[at_ + 1] : empty;
    out.title = loading_title(out.record, b, c);
    // Steps past both title records, stopping at the end if the list is cut short.
    at_ = std::min(at_ + 2, r_.size());
  }
  return true;
}

}  // namespace vk::engine
