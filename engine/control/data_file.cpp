#include "engine/control/data_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/sequential_record.hpp"
#include "engine/control/messages.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {

// The largest unformatted record taken: a byte count beyond it is a broken
// record, not a reason to allocate.
constexpr std::size_t kMostRecordBytes = 1 << 20;

bool next_line(std::string& s) { return channel(ch_read_data).read_line(s); }

// The next unformatted record of the data file, whole: its bytes, a
// multiple of the 4-byte words the engine's values are made of.
DataFileRecords::Result next_record(std::string& bytes) {
  EngineFile& f = channel(ch_read_data);
  const RecordRead r = read_sequential_record([&f](char* to, std::size_t n) { return f.read_bytes(to, n); },
                                              kMostRecordBytes, bytes);
  if (r == RecordRead::end) return DataFileRecords::Result::end;
  if (r == RecordRead::broken || bytes.size() % 4 != 0) {
    jerror(5);
    return DataFileRecords::Result::failed;
  }
  return DataFileRecords::Result::ok;
}

}  // namespace

DataFileRecords::DataFileRecords(int mode) : mode_(mode) {
  if (mode_ == 0) return;
  const std::string text(vformt.text, sizeof vformt.text);
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos && text[first] == '*') {
    free_ = true;
    return;
  }
  format_ = fio::Format::parse(text);
  if (!format_) {
    jerror(11);
    usable_ = false;
  }
}

DataFileRecords::Result DataFileRecords::next(std::span<int> ints, std::span<double> reals) {
  if (!usable_) return Result::failed;
  if (mode_ == 0) return next_unformatted(ints, reals);
  return read_formatted(ints, reals, next_line);
}

DataFileRecords::Result DataFileRecords::next_counted(std::span<int> ints, std::size_t lead) {
  if (!usable_) return Result::failed;
  if (mode_ == 0) {
    std::string bytes;
    if (const Result r = next_record(bytes); r != Result::ok) return r;
    const std::size_t words = bytes.size() / 4;
    const auto word = [&](std::size_t i) {
      std::int32_t v = 0;
      std::memcpy(&v, bytes.data() + 4 * i, 4);
      return v;
    };
    if (words < lead) {
      jerror(5);
      return Result::failed;
    }
    const std::int32_t more = word(lead - 1);
    const std::size_t take = lead + static_cast<std::size_t>(std::clamp<std::int32_t>(more, 0, static_cast<std::int32_t>(ints.size() - lead)));
    if (words < take) {
      jerror(5);
      return Result::failed;
    }
    for (std::size_t i = 0; i < take; ++i) ints[i] = word(i);
    return Result::ok;
  }
  // The leading values first, keeping the lines they took; then the whole
  // record again from those lines, on into the file if it runs further.
  std::vector<std::string> taken;
  const Result first = read_formatted(ints.first(lead), {}, [&](std::string& l) {
    if (!next_line(l)) return false;
    taken.push_back(l);
    return true;
  });
  if (first != Result::ok) return first;
  const int more = ints[lead - 1];
  const std::size_t take = lead + static_cast<std::size_t>(std::clamp(more, 0, static_cast<int>(ints.size() - lead)));
  std::size_t replayed = 0;
  return read_formatted(ints.first(take), {}, [&](std::string& l) {
    if (replayed < taken.size()) {
      l = taken[replayed++];
      return true;
    }
    return next_line(l);
  });
}

DataFileRecords::Result DataFileRecords::read_formatted(std::span<int> ints, std::span<double> reals,
                                                        const std::function<bool(std::string&)>& source) {
  std::vector<fio::ReadTarget> targets;
  for (int& v : ints) targets.emplace_back(&v);
  for (double& v : reals) targets.emplace_back(&v);
  if (free_) {
    fio::ListReader r(source);
    if (r.read_items(targets)) return Result::ok;
    if (r.bad_token().empty()) return Result::end;
    jerror(4);
    return Result::failed;
  }
  fio::FormattedReader r(*format_, source);
  switch (r.read(targets)) {
    case fio::ReadStatus::ok:
      return Result::ok;
    case fio::ReadStatus::end:
      return Result::end;
    case fio::ReadStatus::bad_value:
      jerror(4);
      return Result::failed;
    case fio::ReadStatus::bad_format:
      break;
  }
  jerror(11);
  return Result::failed;
}

DataFileRecords::Result DataFileRecords::next_unformatted(std::span<int> ints, std::span<double> reals) {
  std::string bytes;
  if (const Result r = next_record(bytes); r != Result::ok) return r;
  if (bytes.size() < 4 * ints.size() + 8 * reals.size()) {
    jerror(5);
    return Result::failed;
  }
  const char* p = bytes.data();
  for (int& v : ints) {
    std::memcpy(&v, p, 4);
    p += 4;
  }
  for (double& v : reals) {
    std::memcpy(&v, p, 8);
    p += 8;
    if (!std::isfinite(v)) {
      jerror(4);
      return Result::failed;
    }
  }
  return Result::ok;
}

}  // namespace vk::engine
