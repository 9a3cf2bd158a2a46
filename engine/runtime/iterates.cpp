// The iterate records of ITERATES.SCR on channel 5.
#include "engine/runtime/iterates.hpp"

#include <cstdint>
#include <cstring>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/stop.hpp"

namespace vk::engine {

std::vector<double> IterateRecord::values(int dimension) const {
  std::vector<double> v(coordinate, coordinate + dimension);
  v.insert(v.end(), translation, translation + 3);
  return v;
}

IterateRecord IterateRecord::from_values(const std::vector<double>& v, int dimension) {
  IterateRecord r;
  for (int k = 0; k < dimension; ++k) r.coordinate[k] = v[static_cast<std::size_t>(k)];
  for (int k = 0; k < 3; ++k) r.translation[k] = v[static_cast<std::size_t>(dimension + k)];
  return r;
}

bool IterateChannel::read(int node, int dimension, IterateRecord& r) {
  std::vector<double> v(static_cast<std::size_t>(dimension + 3), 0.0);
  if (!channel(ch_scratch5).read_record(node, kIterateRecordBytes, reinterpret_cast<std::int32_t*>(v.data()),
                                        2 * v.size()))
    return false;
  r = IterateRecord::from_values(v, dimension);
  return true;
}

// Always the whole record, so that every record of the file reads back at
// its full length, the last one included.
bool IterateChannel::write(int node, int dimension, const IterateRecord& r) {
  std::vector<double> v = r.values(dimension);
  v.resize(kIterateRecordBytes / sizeof(double), 0.0);
  EngineFile& f = channel(ch_scratch5);
  if (!f.write_record(node, kIterateRecordBytes, reinterpret_cast<const std::int32_t*>(v.data()), 2 * v.size())) {
    if (f.error() != 0) qvwerr(f.label(), f.error());
    return false;
  }
  return true;
}

}  // namespace vk::engine
