// Loading records held in memory as the result phase reads them from
// stream 45, and the title a header record and its two title records carry.
#pragma once

#include <vector>

#include "engine/runtime/loading_records.hpp"
#include "engine/solver/result_phase.hpp"

namespace vk::engine {

// Loading records (headers followed by their two title records) as the
// result phase reads them.
class ModelLoadingStream : public LoadingStream {
 public:
  explicit ModelLoadingStream(const std::vector<LoadingRecord>& records) : r_(records) {}
  void rewind() override { at_ = 0; }
  bool next(StreamRecord& out) override;

 private:
  const std::vector<LoadingRecord>& r_;
  std::size_t at_ = 0;
};

// The 80-character title carried by a header record and the two records
// after it (the header's count and data words, then the words of the two
// continuation records), as the loading file keeps a title.
std::string loading_title(const LoadingRecord& a, const LoadingRecord& b, const LoadingRecord& c);

}  // namespace vk::engine
