// PLOT and ARROW: the drawings a separate plot program makes of the
// structure are only recorded here, in the plot table, the arrow table and
// the plot tables of the pool, which the saved state carries.
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/control/cards.hpp"
#include "engine/control/messages.hpp"
#include "engine/control/readers.hpp"
#include "engine/runtime/pool.hpp"
#include "engine/runtime/records.hpp"
#include "engine/runtime/services.hpp"

namespace vk::engine {

namespace {

constexpr int kPlots = 5;
constexpr int kPerspectiveWords = 28;
constexpr int kMostArrowLoadings = 40;

bool word(int& type, int kind) {
  int failed = 0;
  jgtpar(type, kind, failed);
  return failed == 0;
}

bool number(double& v) {
  int type = 0;
  if (!word(type, kind_number)) return false;
  v = pckqz1.number;
  return true;
}

// A number of FROM or TO: a card that ends before it fails without a
// message.
bool point_number(double& v) {
  int type = 0;
  if (!word(type, kind_optional_number) || type != item_number) return false;
  v = pckqz1.number;
  return true;
}

// The axis of an axis word (X 1, Y 2, Z 3), 0 for any other word.
int axis_of_word() { return jcomp4("X   ") ? 1 : jcomp4("Y   ") ? 2 : jcomp4("Z   ") ? 3 : 0; }

// SIZE n: n below 60 in inches, made millimetres; the size in tenths.
bool read_size(int p) {
  if (!jcomp4("SIZE")) {
    jerror(5);
    return false;
  }
  int type = 0;
  if (!word(type, kind_integer)) return false;
  int n = pckqz1.integer;
  if (n < 60) n = static_cast<int>(static_cast<float>(n) * 25.4f + 0.5f);
  pltcor.size[p - 1] = static_cast<double>(static_cast<float>(n) * 0.1f);
  return true;
}

// The perspective record of plot p; false on a failure (a message given or
// the card ended too soon).
bool perspective(int p) {
  if (mvscdf(cn::plot_tables, p) != 0) mveras(cn::plot_tables, p);
  mvdefn(cn::plot_tables, kPerspectiveWords, p);
  int type = 0;
  if (!word(type, kind_word)) return false;
  int vertical = 3;
  if (const int a = axis_of_word(); a != 0) {
    vertical = a;
    if (!word(type, kind_word) || !word(type, kind_word)) return false;  // the two words after it are read over
    if (!word(type, kind_word)) return false;
  }
  mvput(vertical, cn::plot_tables, p, 13);
  int bits = 7;
  if (jcomp4("WITH")) {
    bool named = false;
    for (;;) {
      if (!word(type, kind_any) || type != item_word) {
        if (type != item_end) jerror(5);
        return false;
      }
      if (jcomp4("NODE")) bits &= ~1, named = true;
      else if (jcomp4("MEMB")) bits &= ~2, named = true;
      else if (jcomp4("ELEM")) bits &= ~4, named = true;
      else if (jcomp4("NUMB")) {
        if (!named) bits = 0;
        break;
      } else {
        jerror(5);
        return false;
      }
    }
    if (!word(type, kind_word)) return false;
  }
  pltcor.numbering = bits;
  mvput(bits, cn::plot_tables, p, 27);
  for (const char* key : {"FROM", "TO  "}) {
    if (!jcomp4(key)) {
      jerror(5);
      return false;
    }
    const int first = key[0] == 'F' ? 1 : 4;
    for (int k = 0; k < 3; ++k) {
      double v = 0;
      if (!point_number(v)) return false;
      vmput(v, cn::plot_tables, p, first + k);
    }
    if (key[0] == 'F' && !word(type, kind_word)) return false;
  }
  // Optional ranges, then SIZE.
  for (;;) {
    if (!word(type, kind_optional_word)) return false;
    if (type == item_end) return true;
    if (jcomp4("SIZE")) return read_size(p);
    if (!jcomp4("RANG") && axis_of_word() == 0) {
      jerror(5);
      return false;
    }
    if (jcomp4("RANG")) continue;
    const int a = axis_of_word();
    double lo = 0, hi = 0;
    if (!number(lo) || !number(hi)) return false;
    vmput(lo, cn::plot_tables, p, 8 + 2 * (a - 1));
    vmput(hi, cn::plot_tables, p, 9 + 2 * (a - 1));
  }
}

// A projection: the whole structure, a PROJECTION list or a PLANE; the
// plot kind out.
bool projection(int p, int view, int& kind) {
  kind = 0;
  int type = 0;
  if (!word(type, kind_optional_word)) return false;
  if (type == item_end) return true;
  if (jcomp4("PROJ")) {
    kind = 3;
    const int n = one.node_count;
    mvdefn(cn::plot_scratch_list, n, 0);
    int count = 0;
    const ListEnd end = jgtlst(0, cn::plot_scratch_list, n, count, cn::node_index, two.largest_node);
    if (end == ListEnd::failed) {
      mveras(cn::plot_scratch_list, 0);
      return false;
    }
    for (int i = 1; i <= count; ++i) mvput(1, cn::plot_tables, p, mvget(cn::plot_scratch_list, 0, i));
    mveras(cn::plot_scratch_list, 0);
    if (end == ListEnd::statement_ended) return true;
    return read_size(p);
  }
  if (jcomp4("PLAN")) {
    kind = 1;
    if (!word(type, kind_optional_word)) return false;
    if (type == item_end) return true;
    if (const int a = axis_of_word(); a != 0) {
      // The normal of the view: Z for XY, X for YZ, Y for ZX.
      static constexpr int kNormal[] = {0, 3, 1, 2};
      if (a != kNormal[view]) {
        jerror(5);
        return false;
      }
      if (!word(type, kind_word)) return false;
      if (!jcomp4("EQ  ")) {
        jerror(5);
        return false;
      }
      double v = 0;
      if (!number(v)) return false;
      pltcor.plane_value[p - 1] = v;
      if (!word(type, kind_optional_word)) return false;
      if (type == item_end) return true;
    }
    return read_size(p);
  }
  return read_size(p);
}

void v6ptms() {
  pltcor.numbering = 0;
  const int p = ++pltcor.plot_count;
  if (p > kPlots) {
    jerror(-67);
    return;
  }
  if (mvpoin(cn::plot_tables) == 0) mvdef0(cn::plot_tables, kPlots, 0);
  if (one.node_count < 1 || mvpoin(cn::node_index) == 0) {
    jerror(17);
    return;
  }
  static constexpr std::string_view kViews[] = {"XY  ", "YZ  ", "ZX  ", "PERS"};
  const int view = jcompa(kViews, 1, 4);
  bool ok = view != 0;
  int kind = 0;
  if (!ok) {
    jerror(5);
  } else if (view == 4) {
    stor(&one.plot_requests, 2 * p, 3, 4);
    ok = perspective(p);
  } else {
    if (mvscdf(cn::plot_tables, p) != 0) mveras(cn::plot_tables, p);
    mvdefn(cn::plot_tables, one.node_count, p);
    stor(&one.plot_requests, 2 * p, 3, view);
    ok = projection(p, view, kind);
  }
  if (ok) {
    stor(&one.plot_requests, 2 * p - 1, 3, kind);
  } else {
    // A failed card leaves no plot behind.
    stor(&one.plot_requests, 2 * p - 1, 3, 0);
    stor(&one.plot_requests, 2 * p, 3, 0);
    --pltcor.plot_count;
  }
  mvrele(cn::plot_tables, 0);
}

// Moment and shear diagrams: accepted, nothing recorded.
void v6ptot() {}

}  // namespace

void v6aaaa() {
  if (jcomp4("BEND") || jcomp4("SHEA")) {
    v6ptot();
    return;
  }
  v6ptms();
}

void v7arro() {
  if (mvpoin(cn::node_index) == 0) {
    jerror(17);
    return;
  }
  int type = 0;
  if (!word(type, kind_word)) return;
  if (!jcomp4("LOAD")) {
    jerror(5);
    return;
  }
  mvdefn(cn::plot_scratch_list, kMostArrowLoadings, 0);
  int count = 0;
  const ListEnd end = jgtlst(-3, cn::plot_scratch_list, one.loading_count, count, 0, one.loading_count);
  std::vector<int> loadings;
  for (int i = 1; i <= count; ++i) loadings.push_back(mvget(cn::plot_scratch_list, 0, i));
  mveras(cn::plot_scratch_list, 0);
  if (end == ListEnd::failed) return;
  const int p = pltcor.plot_count + 1;
  // Two words of bits per plot: a loading above 64 has no bit to set.
  for (int n : loadings)
    if (n > 64) {
      jerror(10);
      return;
    }
  if (p > kPlots) {
    jerror(5);
    return;
  }
  double size = 1.0;
  if (end == ListEnd::word_current) {
    if (!jcomp4("SIZE")) {
      jerror(5);
      return;
    }
    double v = 0;
    if (!number(v)) return;
    size = v;
  }
  pltid.arrows_on = 1;
  i32* bits = &pltid.arrow_loadings[2 * (p - 1)];
  bits[0] = bits[1] = 0;
  for (int n : loadings) putbt1(bits, n);
  aenplt.arrow_size[p - 1] = size;
  // Later plots draw the same arrows unless an ARROW card of their own says
  // otherwise.
  for (int q = p + 1; q <= kPlots; ++q) {
    pltid.arrow_loadings[2 * (q - 1)] = bits[0];
    pltid.arrow_loadings[2 * (q - 1) + 1] = bits[1];
    aenplt.arrow_size[q - 1] = size;
  }
}

}  // namespace vk::engine
