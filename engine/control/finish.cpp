#include "engine/control/finish.hpp"

#include <vector>

#include "engine/control/cards.hpp"
#include "engine/control/members.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/page_lines.hpp"
#include "engine/control/sections.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"
#include "engine/runtime/streams.hpp"

namespace vk::engine {

namespace {

void print(const std::string& s) { listing_line(s); }

// Required section values by member type (1 AX .. 6 IZ).
const std::vector<int>& required_properties(int member_type) {
  static const std::vector<int> table[6] = {{}, {1}, {1, 6}, {4, 5}, {1, 4, 5, 6}, {1}};
  return table[member_type >= 1 && member_type <= 5 ? member_type : 0];
}

// The first required value of member row `r` that is zero: {end, property},
// end 0 for a prismatic member; {-1, 0} when none is missing.
std::pair<int, int> first_missing(const StoredMemberRow& r) {
  const bool tapered = r.form() == 2;
  for (int end = 1; end <= (tapered ? 2 : 1); ++end)
    for (int p : required_properties(one.member_type))
      if (r.section(end, p) == 0) return {tapered ? end : 0, p};
  return {-1, 0};
}

}  // namespace

void v5sntl(NumberMap external_map, int internal_map, int count) {
  const int n = external_map.largest();
  for (int e = 1; e <= n; ++e) {
    const int i = external_map.internal(e);
    if (NumberMap::defined_internal(i) && i >= 1 && i <= count) mvput(e, internal_map, 0, i);
  }
}

void v5sinc() {
  const bool links = mvpoin(cn::node_element_counts) != 0;
  double total_length = 0, total_volume = 0;
  if (one.member_type != 0) {
    bool starred = false;
    for (int m = 1; m <= one.member_count; ++m) {
      const StoredMemberRow r = read_member_row(m);
      if (links) {
        for (int node : {r.start_node(), r.end_node()}) {
          if (node >= 1 && node <= one.node_count && mvget(cn::node_element_counts, 0, node) == 0)
            mvput(-999, cn::node_element_counts, 0, node);
        }
      }
      const double area =
          r.form() == 2 ? (r.section(1, 1) + r.section(2, 1)) / 2 : r.section(1, 1);
      total_length += r.length();
      total_volume += r.length() * area;
      if (r.form() == 0) continue;
      const auto [end, property] = first_missing(r);
      if (end < 0) continue;
      if (!starred) {
        one.job_status = 1;
        jerrms(1, 0);
        starred = true;
      }
      ++one.error_count;
      jcline(2);
      print(essential_property_line(mvget(cn::member_external_numbers, 0, m)));
      print(missing_property_line(end, property));
    }
  }
  if (links) {
    bool starred = false;
    for (int n = 1; n <= one.node_count; ++n) {
      const i32 w = mvget(cn::node_element_counts, 0, n);
      if (w == 0) {
        if (!starred) jerrms(1, 0);
        starred = true;
        jerrms(3, mvget(cn::node_numbers, 0, n));
      } else if (w == -999) {
        mvput(0, cn::node_element_counts, 0, n);
      }
    }
  }
  if (one.member_type != 0 && one.messages_on != 0) {
    jcline(3);
    print("");
    print(total_line("  TOTAL LENGTH FOR MEMBERS  = ", total_length));
    print(total_line("  TOTAL VOLUME FOR MEMBERS  = ", total_volume));
  }
  if (one.element_type != 0) {
    double total = 0;
    const RowTable rows{cn::element_rows, seg.element_row_length, one.element_count};
    std::vector<double> row(static_cast<std::size_t>(seg.element_row_length));
    for (int e = 1; e <= one.element_count && mvpoin(cn::element_rows) != 0; ++e) {
      rows.read(e, row.data());
      total += row[5];
    }
    jcline(total > 0 ? 2 : 4);
    if (one.messages_on != 0) {
      print("");
      print(total_line("  TOTAL VOLUME FOR ELEMENTS = ", total));
      if (!(total > 0)) {
        print("  (VOLUME OF ISOPARAMETRIC ELEMENTS COMPUTED WHILE");
        print(" COMPUTING STIFFNESS MATRICES)");
      }
    }
  }
}

void v5knda() {
  if (mvpoin(cn::node_areas) == 0 || one.per_unit_area_used == 0) return;
  if (mvpoin(cn::stream33) == 0) return;
  const int f = one.dof_per_node;
  trw33();
  const int records = tape.end33;
  const RowTable rows{cn::stream33, f + 2, records};
  std::vector<double> row(static_cast<std::size_t>(f + 2));
  for (int k = 1; k <= records; ++k) {
    rows.read(k, row.data());
    i32 node = 0, per_area = 0;
    std::memcpy(&node, &row[0], sizeof node);
    std::memcpy(&per_area, &row[1], sizeof per_area);
    if (per_area == 0) continue;
    const double area = vmget(cn::node_areas, 0, node);
    for (int i = 2; i < f + 2; ++i) row[static_cast<std::size_t>(i)] *= area;
    rows.write(k, row.data());
  }
}

void v5fini() {
  channel(ch_read_data).close();
  if (seg.loading_number < 1) v0enda();
  if (ndtote.w[0] != one.node_count) {
    jerror(31);
    jerrms(4, ndtote.w[0]);
  }
  if (seg.section_given[1] != 1 || (one.element_type != 0 && seg.section_given[2] != 1) ||
      (one.member_type != 0 && seg.section_given[3] != 1))
    jerror(24);
  if (one.loading_count == 0 && one.solve_card != 0) jerror(28);
  if (seg.loading_number >= 0 && seg.loading_number != one.loading_count &&
      (one.solve_card != 0 || ccparm.solve_switch == 1))
    jerror(34);
  if (one.inclined_supports == 0) {
    bool held = true;
    if (two.structure_code == 3) {
      held = countr.direction_restrained[2] != 0;
    } else {
      for (int d = 0; d < one.dimension; ++d) held = held && countr.direction_restrained[d] != 0;
    }
    if (!held) jerror(18);
  }
  if (one.job_status == 0) {
    v5sntl(node_map, cn::node_numbers, one.node_count);
    mvrele(cn::support_codes, 0);
    mvrele(cn::fixed_node_flags, 0);
    if (one.element_type != 0)
      v5sntl(element_map, cn::element_external_numbers, one.element_count);
    if (one.member_type != 0)
      v5sntl(member_map, cn::member_external_numbers, one.member_count);
    v5sinc();
    v5knda();
    mvrele(cn::node_x, 0);
    mvrele(cn::node_y, 0);
    if (one.dimension == 3) mvrele(cn::node_z, 0);
    v0end1();
  }
  jcline(2);
  const std::string totals = totals_text(one.error_count, one.warning_count);
  remark(totals, 40);
  print("");
  print("  *****" + totals + "*****");
  trw33();
  tup45();
  trw45();
}

void v5aaaa() {
  v5fini();
  if (igtbit(&one.print_options, 1) == 0) return;
  if (one.job_status != 0) {
    print("");
    print("");
    print("  *** ERRORS DETECTED IN INPUT");
    print("      PRINTING OF DATA COULD CAUSE PROGRAM ABORT");
    print("");
  }
  line.page_number = 1;
  line.line_count = 999;
  // A problem in error may lack the arrays a page reads: such a page is left
  // out rather than stopping the run.
  if (mvpoin(cn::node_index) != 0 && mvpoin(cn::node_x) != 0) v5prnd();
  if (mvpoin(cn::member_index) != 0 && mvpoin(cn::member_rows) != 0) v5prmm();
  if (mvpoin(cn::element_index) != 0 && mvpoin(cn::element_rows) != 0) v5prel();
}

}  // namespace vk::engine
