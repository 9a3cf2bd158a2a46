// The result phase: the loading stream read a second time, the applied
// loads echoed, and after each loading or combination its tables in their
// fixed order (displacements, member end forces, reactions).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/loading_records.hpp"
#include "engine/solver/envelope_tables.hpp"
#include "engine/solver/result_tables.hpp"

namespace vk::engine {

// One record of the loading stream as the result phase reads it.  Header
// records (codes 1, 100, 200) come with their 80-character title, the two
// title records that follow them already read.
struct StreamRecord {
  LoadingRecord record;
  std::string title;  // headers only
};

class LoadingStream {
 public:
  virtual ~LoadingStream() = default;
  virtual void rewind() = 0;
  virtual bool next(StreamRecord& r) = 0;
};

// What the phase needs besides the arrays, the stream and the page.
struct ResultRun {
  ResultArrays& arrays;
  LoadingStream& stream;
  ResultPage& page;
  TableShape shape;
  bool load_echo = true;
  int& tabulate_current;       // one.tabulate_current
  int element_type = 0;        // one.element_type
  // Length of an internal member (for a load that runs to the member's end).
  std::function<double(int)> member_length;
  // External number of an internal element, and of its q-th node
  // (element-load echo).
  std::function<int(int)> external_element;
  std::function<int(int, int)> element_node;
  // Stores the factor vector of COMBINATION c (1, 2, ...) as row c of the
  // combination table.
  std::function<void(int, const std::vector<double>&)> store_combination;
  // Where the first member-force envelope's records go (null: nowhere); set
  // to null once they are written.
  EnvelopeRecords* envelope_file = nullptr;
  // Set when a member print list limited a member-force envelope.
  bool member_list_used = false;
};

// Prints the results of the problem: every loading and combination in the
// order of the stream.
void result(ResultRun& run);

// The TABULATE field k (1 displacements, 2 element stresses, 3 element
// strains, 4 reactions, 5 member forces) of a selection word.
bool tabulate_on(int word, int field);

}  // namespace vk::engine
