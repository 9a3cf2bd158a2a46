#include "engine/control/section_library.hpp"

#include <cstdlib>
#include <cstring>

#include "engine/control/cards.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {
constexpr long kRecordBytes = 108;
}

void uhash(std::string_view name, std::int32_t words[3], int slots, int& first_record) {
  char text[12];
  for (std::size_t i = 0; i < 12; ++i) text[i] = i < name.size() ? name[i] : ' ';
  for (int w = 0; w < 3; ++w) {
    std::uint32_t v = 0;
    for (int c = 3; c >= 0; --c) v = (v << 8) | static_cast<unsigned char>(text[w * 4 + c]);
    words[w] = static_cast<std::int32_t>(v);
  }
  std::int32_t h = std::memcmp(text + 8, "    ", 4) == 0 ? words[0] : (words[0] ^ words[2]);
  h ^= words[1];
  const long long a = std::llabs(static_cast<long long>(h));
  first_record = static_cast<int>(a % (slots > 0 ? slots : 1)) + 2;
}

void v4gtsc(std::string_view name, std::int32_t words[3], float values[23], int slots,
            int& flag) {
  flag = 1;
  int rec = 0;
  uhash(name, words, slots, rec);
  EngineFile& lib = channel(ch_section_library);
  // A chain can never be longer than the file; a looping chain ends here.
  for (int guard = 0; rec != 0 && guard < 1000000; ++guard) {
    std::int32_t r[27];
    if (!lib.read_record(rec, kRecordBytes, r, 27)) return;
    if (r[0] == words[0] && r[1] == words[1] && r[2] == words[2]) {
      std::memcpy(values, &r[3], sizeof(float) * 23);
      flag = 0;
      return;
    }
    rec = r[26];
  }
}

bool section_library_open() { return channel(ch_section_library).is_open(); }

bool v4gtsc_member(int member, float v[23]) {
  std::int32_t head[27];
  if (!channel(ch_section_library).read_record(1, kRecordBytes, head, 27)) return false;
  std::int32_t words[3];
  int flag = 1;
  // The current word holds up to 20 characters; a section name is 12.
  v4gtsc(std::string_view(pckqz.word, 12), words, v, head[0], flag);
  if (flag != 0) return false;
  MemberClauses& c = prop.clauses;
  space1.property_form = 1;
  space1.current_end = 1;
  if (mvpoin(cn::section_library_names) != 0 && member >= 1) {
    for (int i = 0; i < 3; ++i) mvput(words[i], cn::section_library_names, 0, 3 * (member - 1) + 1 + i);
  }
  const double u = unit1.length_factor;
  const double f = static_cast<double>(1.0e-6f) / (u * u);
  double* s = space1.section_sets[0];
  for (int i = 0; i < 6; ++i) s[i] = 0;
  s[0] = v[7] * f;
  s[3] = v[10] * f * f * 1000;
  const bool turned = std::abs(v[15]) > static_cast<double>(1.0e-4f);
  s[4] = (turned ? v[13] : v[9]) * f * f * 1.0e6;
  s[5] = (turned ? v[14] : v[8]) * f * f * 1.0e6;
  c.centroid = 0.0005 * v[1] / u;
  c.depth = c.centroid;
  return true;
}

}  // namespace vk::engine
