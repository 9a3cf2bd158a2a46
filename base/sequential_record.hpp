// Unformatted sequential records, as Fortran compilers of the gfortran
// family write them: a 4-byte little-endian byte count, that many bytes,
// and the same byte count again.  The engine's READ data files and the
// stored drawings below metafile\ are read through this one reader.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vk {

enum class RecordRead {
  ok,      // a whole record was read
  end,     // the source ended before a record began
  broken,  // a count out of range, a record cut short or counts that differ
};

// Reads exactly n bytes into the buffer; false when the source has fewer.
using ByteSource = std::function<bool(char* to, std::size_t n)>;

// The next record's bytes into `bytes`.  A count above `most_bytes` is a
// broken record, not a reason to allocate.
RecordRead read_sequential_record(const ByteSource& read, std::size_t most_bytes, std::string& bytes);

}  // namespace vk
