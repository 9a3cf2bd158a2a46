// The iterate records of ITERATES.SCR, shared by the node readers (which
// write the coordinates in the first cycle and read coordinates plus
// translations in the later ones) and the second-order cycle step.
//
// ITERATES.SCR holds one direct-access record of 48 bytes per internal node:
// the node's coordinates (one value per dimension) followed by the three
// translations X, Y, Z of the second-order target.  Both sides go through
// IterateRecord so that every value is read back at the position it was
// written at.
#pragma once

#include <vector>

namespace vk::engine {

constexpr int kIterateRecordBytes = 48;

struct IterateRecord {
  double coordinate[3] = {0.0, 0.0, 0.0};
  double translation[3] = {0.0, 0.0, 0.0};

  // The record's values in file order for a structure of `dimension` (2 or
  // 3) coordinates: coordinates, then X, Y, Z.
  std::vector<double> values(int dimension) const;
  static IterateRecord from_values(const std::vector<double>& v, int dimension);
};

// Where the iterate records live (channel 5 in a run).
class IterateFile {
 public:
  virtual ~IterateFile() = default;
  virtual bool read(int node, int dimension, IterateRecord& r) = 0;
  virtual bool write(int node, int dimension, const IterateRecord& r) = 0;
};

// ITERATES.SCR itself on channel 5: record n for internal node n.  The node
// readers and r1subs both use it.
class IterateChannel : public IterateFile {
 public:
  bool read(int node, int dimension, IterateRecord& r) override;
  bool write(int node, int dimension, const IterateRecord& r) override;
};

}  // namespace vk::engine
