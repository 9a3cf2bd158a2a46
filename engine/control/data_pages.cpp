// The input data pages after PRINT DATA: nodes and supports, elastic
// supports, members and elements.
#include <cstring>
#include <vector>

#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/finish.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/members.hpp"
#include "engine/control/page_lines.hpp"
#include "engine/control/supports.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"
#include "engine/runtime/timing.hpp"

namespace vk::engine {

namespace {

bool ejects_off() { return igtbit(&one.print_options, 3) != 0; }

// Captions of the member page, kept while its heading may repeat.
ColumnScale member_scales[7];

void new_page() {
  std::string header(127, ' ');
  if (order2.cycles != 0) {
    std::string s = " SECOND ORDER ANALYSIS OF ";
    s.resize(26, ' ');
    s += std::string(orders.name, 20);
    s.resize(47, ' ');
    std::string tail = "- RESULTS AFTER XXX CYCLES";
    tail.replace(16, 3, fio::i(order2.cycle, 3));
    s += tail;
    s.resize(66, ' ');
    header.replace(0, 66, s);
    std::memcpy(prline.text, header.data(), 127);
    unewpg();
  } else {
    const std::string version = fio::Line{}
                                    .A("PROGRAM ZELK - VERSION ")
                                    .A("1.0", 10)
                                    .X(5)
                                    .A("Veskaro", 9)
                                    .s;
    header.replace(2, 72, fio::a(version + std::string(72, ' '), 72));
    const std::string date(xdate.date, 9);
    header.replace(89, 9, date);
    const std::string page = fio::Line{}.A("   DATA PAGE").I(line.page_number, 4).s;
    header.replace(98, page.size(), page);
    std::memcpy(prline.text, header.data(), 127);
    unewpg();
  }
  line.line_count = 1;
  ++line.page_number;
}

void heading(int kind) {
  const std::vector<std::string> lines = table_heading(kind, member_scales);
  for (const std::string& l : lines) listing_line(l);
  line.line_count += kind >= 3 ? 5 : 4;
}

}  // namespace

void v5prhd(int kind, int mode) {
  if (mode == 1) {
    if (line.line_count >= one.page_length) {
      new_page();
      heading(kind);
    }
    return;
  }
  const bool page = mode == 2 ? line.line_count > one.page_length - 15 : !ejects_off();
  if (page) {
    new_page();
  } else {
    for (int i = 0; i < 4; ++i) listing_line("");
    line.line_count += 4;
  }
  heading(kind);
}

void v5prnd() {
  v5prhd(1, 0);
  const int f = one.dof_per_node;
  const int row = one.element_type != 0 ? one.element_type : one.member_type;
  const int largest = node_map.largest();
  for (int ext = 1; ext <= largest; ++ext) {
    const int n = node_map.internal(ext);
    if (!NumberMap::defined_internal(n) || n < 1) continue;
    if (!ejects_off()) v5prhd(1, 1);
    double xyz[3] = {vmget(cn::node_x, 0, n), vmget(cn::node_y, 0, n), 0};
    if (one.dimension == 3) xyz[2] = vmget(cn::node_z, 0, n);
    const bool fixed = mvget(cn::fixed_node_flags, 0, n) == 1;
    bool restrained[6] = {};
    const int code = node_support_code(n);
    for (int j = 1; j <= f; ++j) {
      if ((code & support_bit(j)) == 0) continue;
      for (int d = 1; d <= 6; ++d)
        if (freedom_position(row, d) == j) restrained[d - 1] = true;
    }
    listing_line(node_line(ext, xyz, one.dimension, fixed, restrained));
    ++line.line_count;
  }
  trw33();
  bool first = true;
  for (;;) {
    int node = 0, end = 0;
    double values[6] = {};
    tr33(node, values, end);
    if (end != 0) break;
    if (first) v5prhd(2, ejects_off() ? 0 : 2);
    first = false;
    if (!ejects_off()) v5prhd(2, 1);
    double k[6] = {};
    for (int j = 1; j <= f; ++j)
      for (int d = 1; d <= 6; ++d)
        if (freedom_position(row, d) == j) k[d - 1] = values[j - 1];
    listing_line(spring_line(mvget(cn::node_numbers, 0, node), k));
    ++line.line_count;
  }
  trw33();
  mvrele(cn::node_index, 0);
  mvrele(cn::fixed_node_flags, 0);
  mvrele(cn::support_codes, 0);
}

void v5prmm() {
  for (int i = 0; i < 7; ++i) {
    member_scales[i] = member_column_scale(onea.value[i + 1]);
    onea.value[i + 1] = member_scales[i].scale;
  }
  v5prhd(3, 0);
  const int largest = member_map.largest();
  for (int ext = 1; ext <= largest; ++ext) {
    const int m = member_map.internal(ext);
    if (!NumberMap::defined_internal(m) || m < 1) continue;
    StoredMemberRow r = read_member_row(m);
    MemberPageRow p{};
    p.member = ext;
    p.start = r.start_node() >= 1 ? mvget(cn::node_numbers, 0, r.start_node()) : 0;
    p.end = r.end_node() >= 1 ? mvget(cn::node_numbers, 0, r.end_node()) : 0;
    p.form = r.form();
    for (int i = 1; i <= 6; ++i) {
      p.start_set[i - 1] = r.section(1, i);
      p.end_set[i - 1] = r.section(2, i);
    }
    p.e = r.e();
    p.g = r.g();
    p.temp = r.temp();
    p.beta = r.beta();
    p.length = r.length();
    if (!ejects_off()) v5prhd(3, 1);
    const std::vector<std::string> lines = member_lines(p, member_scales);
    for (const std::string& l : lines) listing_line(l);
    line.line_count += static_cast<int>(lines.size());
  }
  mvrele(cn::member_index, 0);
  mvrele(cn::member_rows, 0);
}

void v5prel() {
  v5prhd(4, 0);
  const int largest = element_map.largest();
  const int len = seg.element_row_length;
  const RowTable rows{cn::element_rows, len, one.element_count};
  std::vector<double> row(static_cast<std::size_t>(len));
  auto int_slot = [&](int s) {
    i32 v;
    std::memcpy(&v, &row[static_cast<std::size_t>(s - 1)], sizeof v);
    return v;
  };
  for (int ext = 1; ext <= largest; ++ext) {
    const int e = element_map.internal(ext);
    if (!NumberMap::defined_internal(e) || e < 1) continue;
    rows.read(e, row.data());
    const int k = int_slot(2);
    const int d = one.dimension;
    std::vector<int> nodes;
    for (int i = 0; i < k; ++i) {
      const int n = int_slot(11 + i * (d + 1));
      nodes.push_back(n >= 1 ? mvget(cn::node_numbers, 0, n) : 0);
    }
    const char* type = "     ";
    if (one.element_type == 5) {
      type = k == 4 ? "TETRA" : k == 6 ? "TRIPR" : "RECPR";
    } else {
      type = k == 3 ? "TRIAN" : k == 4 ? "RECT " : "ISOQ ";
    }
    const double poisson = row[3];
    if (!ejects_off()) v5prhd(4, 1);
    fio::Line l;
    l.X(2).I(ext, 4).X(4).A(k == 20 ? "          " : type).X(1).E(row[2], 10, 3).X(2);
    l.F(poisson, 7, 2).X(2).F(row[4], 9, 3).E(row[6], 10, 3).X(3);
    for (int i = 0; i < k && i < 10; ++i) l.I(nodes[static_cast<std::size_t>(i)], 5);
    listing_line(l.s);
    if (k == 20) {
      // The 20-node element: its type overprinted, the rest of its nodes.
      listing_line("+         ISOPA");  // "+", nine blanks, the type
      fio::Line c;
      c.X(59);
      for (int i = 10; i < k; ++i) c.I(nodes[static_cast<std::size_t>(i)], 5);
      listing_line(c.s);
      line.line_count += 2;
    } else {
      ++line.line_count;
    }
  }
}

}  // namespace vk::engine
