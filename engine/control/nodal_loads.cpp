#include "engine/control/nodal_loads.hpp"

#include <vector>

#include "base/fortran.hpp"
#include "engine/control/cards.hpp"
#include "engine/control/freedoms.hpp"
#include "engine/control/loads.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/reader_words.hpp"
#include "engine/control/sections.hpp"
#include "engine/control/supports.hpp"
#include "engine/runtime/channels.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"

namespace vk::engine {

namespace {

bool has_inclined(int node) {
  return mvpoin(cn::node_axes) != 0 && mvscdf(cn::node_axes, node) == 1;
}

// The node's inclined-support record as words.
std::vector<i32> inclined_record(int node) {
  const int n = mvlgt(cn::node_axes, node);
  std::vector<i32> w(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) w[static_cast<std::size_t>(i - 1)] = mvget(cn::node_axes, node, i);
  return w;
}

// Named form: {FORCE | MOMENT} (or DISP | ROTA) direction value ...
bool read_named(double values[6], int f) {
  const bool prescribed = seg.prescribed != 0;
  int kind = 0;
  int read = 0;
  for (;;) {
    if (kind == 0 || !(key("X   ") || key("Y   ") || key("Z   "))) {
      kind = 0;
      if (key(prescribed ? "DISP" : "FORC") || key(prescribed ? "D   " : "F   ")) kind = 1;
      if (key(prescribed ? "ROTA" : "MOME") || key(prescribed ? "R   " : "M   ")) kind = 2;
      if (kind == 0) {
        jerror(11);
        return false;
      }
      int type = 0, failed = 0;
      jgtpar(type, kind_word, failed);
      if (failed != 0) return false;
    }
    int d = 0;
    if (key("X   ")) d = 1;
    if (key("Y   ")) d = 2;
    if (key("Z   ")) d = 3;
    if (d == 0) {
      jerror(5);
      return false;
    }
    const int p = freedom_position(two.structure_code, (kind - 1) * 3 + d);
    if (p == 0) {
      jerror(66);
      return false;
    }
    int type = 0, failed = 0;
    jgtpar(type, kind_number, failed);
    if (failed != 0) return false;
    values[p - 1] = pckqz1.number;
    if (++read >= f) {
      v3feoc(failed);
      return failed == 0;
    }
    jgtpar(type, kind_optional_word, failed);
    if (failed != 0) return false;
    if (type != item_word) return true;
  }
}

}  // namespace

void v3nlod() {
  const int f = one.dof_per_node;
  double values[6] = {};
  int look = 0;
  v3ccrd(look, "TO  ");
  const bool named = look == 2;
  int place = 0, count = 0, failed = 0;
  if (v0glst(named ? 1 : 2, place, one.node_count, count, cn::node_index, two.largest_node) == ListEnd::failed) return;
  std::vector<int> nodes(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) nodes[static_cast<std::size_t>(k - 1)] = mvget(cn::card_list, 0, k);

  if (named) {
    if (!read_named(values, f)) return;
  } else {
    // The number that ended the list is the first value.
    int read = 0;
    values[read++] = pckqz1.number;
    while (read < f) {
      int type = 0;
      jgtpar(type, kind_any, failed);
      if (failed != 0) return;
      if (type == item_end) break;
      if (type == item_word) {
        jerror(5);
        return;
      }
      if (type != item_number) {
        jerror(11);
        return;
      }
      values[read++] = pckqz1.number;
    }
    if (read >= f) {
      v3feoc(failed);
      if (failed != 0) return;
    }
  }

  std::vector<i32> first_inclined;
  for (int k = 0; k < count; ++k) {
    const int node = nodes[static_cast<std::size_t>(k)];
    if (seg.prescribed != 0) {
      mvput(0, cn::fixed_node_flags, 0, node);
      const int code = node_support_code(node);
      if (code != 0) {
        for (int p = 1; p <= f; ++p) {
          if (values[p - 1] != 0 && (code & support_bit(p)) == 0) {
            jerror(65);
            return;
          }
        }
      } else {
        jerror(has_inclined(node) ? 63 : 65);
        return;
      }
    } else if (has_inclined(node)) {
      const std::vector<i32> rec = inclined_record(node);
      if (k == 0) {
        first_inclined = rec;
        if (aenplt.input_echo != 0) {
          // The load as the inclined support sees it: T times the values.
          fio::Line l;
          l.X(4).A("-----").A(" VECTOR IN INCLINED AXIS IS   = ");
          for (int i = 1; i <= f; ++i) {
            double s = 0;
            for (int j = 1; j <= f; ++j) s += vmget(cn::node_axes, node, 1 + (j - 1) * f + i) * values[j - 1];
            l.F(s, 13, 4);
          }
          jcline(1);
          listing_line(l.s);
        }
      } else if (rec != first_inclined) {
        jerror(56);
        return;
      }
    }
    double out[6];
    for (int i = 0; i < 6; ++i) out[i] = values[i];
    if (one.nodal_per_unit_area != 0 && mvpoin(cn::node_areas) != 0) {
      const double area = vmget(cn::node_areas, 0, node);
      for (double& v : out) v *= area;
    }
    if (one.job_status == 0) write_loading_record(nodal_record(node, seg.prescribed, out));
  }
}

}  // namespace vk::engine
