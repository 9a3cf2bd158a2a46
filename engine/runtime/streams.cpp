// Record streams 33 and 45, and LOADS.ZZZ.
#include "engine/runtime/streams.hpp"

#include <cstring>

#include "engine/runtime/channels.hpp"
#include "engine/runtime/params.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/host_hooks.hpp"

namespace vk::engine {
namespace {

constexpr int kRow45Slots = 9;

int rows_per_block(int ncol) { return kPageWords / (2 * ncol + 1); }

// Read the next row of a stream; false (and the table released) at its end.
bool next_row(int h, i32& position, i32 end, i32* row, int ncol) {
  if (mvpool.word[h] == 0) return false;
  if (position == 0) mvdefn(h, 0, 0);
  ++position;
  if (position > end) {
    position = end;
    mvrele(h, 0);
    return false;
  }
  mvbkio(h, position, row, ncol, end, 1);
  return true;
}

}  // namespace

void trt33() {
  mvpool.word[cn::stream33] = 0;
  mvpool.word[cn::stream33 + 1] = 0;
  tape.position33 = 0;
  tape.end33 = 0;
}

void trt45() {
  mvpool.word[cn::stream45] = 0;
  mvpool.word[cn::stream45 + 1] = 0;
  tape.position45 = 0;
  tape.end45 = 0;
  tape.loads_open = 0;
}

void trw33() {
  if (tape.position33 != 0) tape.end33 = tape.position33;
  tape.position33 = 0;
}

void trw45() {
  if (tape.position45 != 0) tape.end45 = tape.position45;
  tape.position45 = 0;
}

void tw33(int node, const double* values) {
  const int f = one.dof_per_node;
  const int ncol = f + 2;
  if (tape.position33 >= tape.end33) {
    const int r = rows_per_block(ncol);
    const int grown = tape.end33 + one.node_count;
    tape.end33 = (grown + r - 1) / r * r;
    mvdfbk(cn::stream33, ncol, tape.end33);
  }
  ++tape.position33;
  i32 row[2 * 8] = {};
  row[0] = node;
  row[2] = one.per_unit_area;
  std::memcpy(&row[4], values, sizeof(double) * static_cast<std::size_t>(f));
  mvbkio(cn::stream33, tape.position33, row, ncol, tape.end33, 2);
}

void tr33(int& node, double* values, int& end) {
  const int f = one.dof_per_node;
  i32 row[2 * 8] = {};
  if (!next_row(cn::stream33, tape.position33, tape.end33, row, f + 2)) {
    end = 1;
    return;
  }
  node = row[0];
  one.per_unit_area = row[2];
  std::memcpy(values, &row[4], sizeof(double) * static_cast<std::size_t>(f));
  end = 0;
}

void tw45(i32 code, i32 count, const i32* data1, const i32* data2) {
  EngineFile& file = channel(ch_loads);
  if (tape.loads_open == 0) {
    // A sequential file written from its start ends at its last record:
    // nothing of an earlier problem's file may follow.
    qvopen(ch_loads, "LOADS.ZZZ", "UNK", "UNF", kind_settings, true);
    file.rewind();
    tape.loads_open = 1;
  }
  ++tape.end45;
  i32 rec[16];
  rec[0] = code;
  rec[1] = count;
  std::memcpy(&rec[2], data1, sizeof(i32) * 2);
  std::memcpy(&rec[4], data2, sizeof(i32) * 12);
  file.write_words(rec, 16);
}

void tw45a(i32 code, std::string_view title80) {
  char t[80];
  std::memset(t, ' ', sizeof t);
  std::memcpy(t, title80.data(), title80.size() < 80 ? title80.size() : 80);
  i32 slots[52] = {};  // 26 slots of two words
  for (int p = 0; p < 20; ++p) std::memcpy(&slots[2 * p], t + 4 * p, 4);
  // Slot s (1-based) begins at word 2s-1; data field 2 takes six slots.
  const auto write = [&](i32 c, int s_count, int s_d1, int s_d2) {
    tw45(c, slots[2 * (s_count - 1)], &slots[2 * (s_d1 - 1)], &slots[2 * (s_d2 - 1)]);
  };
  write(code, 1, 2, 3);
  write(slots[2 * 8], 10, 11, 12);
  write(slots[2 * 17], 19, 20, 21);
}

void tup45() {
  EngineFile& file = channel(ch_loads);
  file.rewind();
  const i32 count = tape.end45;
  const i32 end = ((count - 1) / 20 + 1) * 20;
  remark("ACCESSING TEMPORARY LOADING FILE");
  mvdfbk(cn::stream45, kRow45Slots, end);
  i32 rec[16];
  while (tape.loads_open != 0 && tape.position45 < end && file.read_words(rec, 16)) {
    ++tape.position45;
    i32 row[18] = {};
    row[0] = rec[0];
    row[2] = rec[1];
    row[4] = rec[2];
    row[5] = rec[3];
    std::memcpy(&row[6], &rec[4], sizeof(i32) * 12);
    mvbkio(cn::stream45, tape.position45, row, kRow45Slots, end, 2);
  }
  if (tape.loads_open != 0) file.close_delete();
  tape.loads_open = 0;
  // The end is the capacity until the caller's rewind makes it the record
  // count; with no record copied that rewind cannot tell, so the stream is
  // left empty here rather than reading 20 blank records.
  tape.end45 = tape.position45 > 0 ? end : 0;
}

void tr45(i32* row18, int& end) {
  end = next_row(cn::stream45, tape.position45, tape.end45, row18, kRow45Slots) ? 0 : 1;
}

void tr45a(std::string& title80, const i32* record_a) {
  char t[80];
  std::memset(t, ' ', sizeof t);
  for (int p = 0; p < 8; ++p) std::memcpy(t + 4 * p, &record_a[2 + 2 * p], 4);
  i32 row[18];
  int end = 0;
  tr45(row, end);
  if (end == 0) {
    for (int p = 0; p < 9; ++p) std::memcpy(t + 4 * (8 + p), &row[2 * p], 4);
    tr45(row, end);
    if (end == 0)
      for (int p = 0; p < 3; ++p) std::memcpy(t + 4 * (17 + p), &row[2 * p], 4);
  }
  title80.assign(t, 80);
}

void release_stream45() {
  // The block of the record just read.
  if (tape.position45 > 0 && mvpoin(cn::stream45) != 0)
    mvrele(cn::stream45, (tape.position45 - 1) / rows_per_block(kRow45Slots) + 1);
}

void release_stream33() {
  if (tape.position33 > 0 && mvpoin(cn::stream33) != 0)
    mvrele(cn::stream33, (tape.position33 - 1) / rows_per_block(one.dof_per_node + 2) + 1);
}

std::vector<LoadingRecord> loading_records45() {
  std::vector<LoadingRecord> out;
  each_record45([&](const LoadingRecord& r) { out.push_back(r); });
  return out;
}

}  // namespace vk::engine
