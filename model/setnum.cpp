#include "model/setnum.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/fortran.hpp"
#include "model/taper.hpp"
#include "model/unit_dims.hpp"
#include "records/getpre.hpp"
#include "records/job.hpp"
#include "records/vesnum.hpp"
#include "shell/services.hpp"

namespace vk {

namespace {

struct UnitKind {
  bool crown_family;  // crown, or crown on a base slab
  bool u;             // U with a drop-on top slab
  bool box;
  bool pin;
  bool crown_on_base;
};

UnitKind kind_of(UnitType t) {
  UnitKind k{};
  k.crown_family = t == UnitType::crown || (t == UnitType::u && vesint.alternate_unit == 1);
  k.crown_on_base = t == UnitType::u && vesint.alternate_unit == 1;
  k.u = t == UnitType::u && vesint.alternate_unit != 1;
  k.box = t == UnitType::box;
  k.pin = t == UnitType::pin_jointed_box;
  return k;
}

// Node count the numbering rules give, without touching any record.  Wide
// enough that counts read from a damaged work file cannot wrap round below
// the limit.  A leg haunch (h = 1) adds two nodes to each leg: its start and
// the node midway up it.
long long node_total(UnitType t, long long nl, long long ns, long long nb, long long f, long long h) {
  const UnitKind k = kind_of(t);
  if (k.crown_on_base) return 2 * nl + ns + 2 * f + nb + 2 + 4 * h;
  if (k.crown_family) return 2 * nl + ns + 2 * f + 4 + 4 * h;
  if (k.u) return 2 * nl + ns + nb + 4 + 4 * h;
  if (k.box) return 2 * nl + ns + nb + 2 * f + 10;
  return 2 * nl + ns - 2;
}

int fillet_flag() { return vesrel.fillet_width < 1000.0f * vesrel.width ? 1 : 0; }

// 1 when the legs of a crown (on its footings or on a base slab) or of a U
// have a haunch that thickens them over a height below the fillet, starting
// at least a millimetre from the leg's free end: the leg is its own
// thickness up to the haunch's start and tapers from there to the fillet,
// so its start is a node of the model, as a fillet's end is on the slab.
// A box takes no leg haunch, a pin-jointed box no taper at all.
int leg_haunch_flag(UnitType t) {
  const UnitKind k = kind_of(t);
  if (!k.crown_family && !k.u) return 0;
  const UnitDims u = UnitDims::of_job();
  if (!(u.hh > 0.0f) || !(u.hw > 0.0f)) return 0;
  return u.H - u.fh - u.hh >= 0.001f ? 1 : 0;
}

float& d(int i) { return vesnum.side_dist(i); }
int& K(int i) { return vesnum.key_node(i); }

// Offsets of the leg centre line over nodes first..last by the four-point
// lookup.
void offsets(int first, int last, float x0, float x1, float x2, float x3, float y0, float y1, float y2,
             float y3) {
  tapput(x0, x1, x2, x3, y0, y1, y2, y3);
  for (int i = first; i <= last; ++i) {
    float v = 0.0f, inertia = 0.0f;
    taper(d(i), v, inertia, 1.0f);
    vesnum.cross_offset(i) = v;
  }
}

// The four-point lookup of a leg's centre-line offset over its side
// distance (side 1 the left leg, 3 the right), from the numbering's key
// nodes; false for units whose legs have none (box, pin-jointed box).
struct OffsetLookup {
  float x[4], y[4];
};
bool offset_lookup(int side, OffsetLookup& l) {
  const UnitKind k = kind_of(vesint.unit());
  const UnitDims u = UnitDims::of_job();
  const float c1 = (u.tl - u.tlb) / 2.0f, c2 = (u.tl - u.hw - u.tlb) / 2.0f, hh = u.hh;
  auto set = [&](float x0, float x1, float x2, float x3, float y0, float y1, float y2, float y3) {
    l = {{x0, x1, x2, x3}, {y0, y1, y2, y3}};
    return true;
  };
  if (k.crown_family)
    return side == 1 ? set(0.0f, d(K(1)) - hh, d(K(1)), d(K(2)), 0.0f, c2, c1, c1)
                     : set(0.0f, d(K(10)), d(K(10)) + hh, d(K(11)), 0.0f, 0.0f, c1 - c2, c1);
  if (k.u)
    return side == 1 ? set(0.0f, d(K(2)), d(K(2)) + hh, d(K(3)), 0.0f, 0.0f, c2 - c1, -c1)
                     : set(0.0f, d(K(5)) - hh, d(K(5)), d(K(7)), 0.0f, -c2, -c1, -c1);
  return false;
}

}  // namespace

bool leg_offset(int side, float distance, float& offset) {
  OffsetLookup l;
  if (!offset_lookup(side, l)) return false;
  tapput(l.x[0], l.x[1], l.x[2], l.x[3], l.y[0], l.y[1], l.y[2], l.y[3]);
  float inertia = 0.0f;
  taper(distance, offset, inertia, 1.0f);
  return true;
}

long long numbered_node_total() {
  return node_total(vesint.unit(), vesint.nodes_legs, vesint.nodes_slab, vesint.nodes_base, fillet_flag(),
                    leg_haunch_flag(vesint.unit()));
}

std::string model_limits_problem() {
  const int t = vesint.unit_type;
  if (t < 1 || t > 4) return "Unit type " + std::to_string(t) + " is not known (1 to 4).";
  const UnitKind k = kind_of(unit_type_of(t));
  const int nl = vesint.nodes_legs, ns = vesint.nodes_slab, nb = vesint.nodes_base;
  if (nl < 2) return "The number of nodes on each leg must be at least 2.";
  if (ns < 2) return "The number of nodes on the top slab must be at least 2.";
  if ((k.u || k.box || k.crown_on_base) && nb < 2) return "The number of nodes on the base must be at least 2.";
  const long long n = numbered_node_total();
  if (n > max_model_nodes)
    return "The model would have " + std::to_string(n) + " nodes; at most " + std::to_string(max_model_nodes) +
           " are allowed. Reduce the numbers of nodes.";
  // Compared signed and its size taken in a wider type: the least integer
  // has no negation in int.
  const int layers = vesint.construction_layers;
  if (layers < -max_construction_layers || layers > max_construction_layers)
    return "At most " + std::to_string(max_construction_layers) + " construction layers can be analysed (" +
           std::to_string(std::llabs(static_cast<long long>(layers))) + " given).";
  return {};
}

namespace {

// A length in millimetres as the dialogs show it: the shortest number that
// reads back, to a thousandth of a millimetre.
std::string mm_text(double v) { return fio::shortest(static_cast<float>(std::round(v * 1000.0) / 1000.0)); }

}  // namespace

std::string unit_shape_problem() {
  const int t = vesint.unit_type;
  if (t < 1 || t > 4) return {};
  const UnitKind k = kind_of(unit_type_of(t));
  if (k.pin) return {};  // its nodes stand on a grid, without fillets
  // Millimetres, in double, the height and width to a thousandth of one as
  // they were typed: 1.8 m is 1799.99995 mm in single precision, and a
  // fillet typed to the millimetre must meet it exactly.
  const auto typed_mm = [](float m) { return std::round(1.0e6 * static_cast<double>(m)) / 1000.0; };
  const double H = typed_mm(vesrel.height), W = typed_mm(vesrel.width);
  // The fillets and the haunch to a thousandth of a millimetre as well, and
  // so every stretch they leave: 100.3 mm is 100.300003 in single
  // precision, and the largest fillet a refusal names must be taken when
  // typed, not found a few millionths of a millimetre too large.
  const auto thousandths = [](double mm) { return std::round(1000.0 * mm) / 1000.0; };
  const double fh = thousandths(vesrel.fillet_height), fw = thousandths(vesrel.fillet_width);
  const double hh = thousandths(vesrel.haunch_height), hw = vesrel.haunch_width;
  const std::string height = "the Height (base to u/s) (m) " + fio::shortest(vesrel.height);
  const std::string width = "the Width between fillets (m) " + fio::shortest(vesrel.width);
  // Nodes under a millimetre apart are as good as one: the deck writes
  // their coordinates to a tenth of a millimetre, and two that print alike
  // make a member the engine cannot take.  So every straight stretch the
  // numbering spreads its nodes over keeps a millimetre a step, and at
  // least a millimetre where it has a single step.
  constexpr double least = 1.0;
  const auto steps_mm = [](int nodes) { return least * std::max(nodes - 1, 1); };
  // What mends a stretch of `length` mm past the rule for `nodes` nodes:
  // the field `subject` at most `most` mm (the fillets' own least is
  // 10 mm: below it no fillet does), or the node count `count` as large as
  // the stretch takes.
  // A box's slab and base keep the same stretch between their fillets:
  // `other` counts the other's `other_nodes`, which must fit it too.
  const auto advice = [&](const std::string& subject, double most, double length, int nodes, const char* count,
                          const char* other = nullptr, int other_nodes = 0) {
    // Down to the thousandth the dialogs show, so that the value said is
    // taken when typed.
    const double shown = std::floor(most * 1000.0 + 1.0e-6) / 1000.0;
    const std::string field = shown >= 10.0 ? subject + " must be at most " + mm_text(shown) + " mm" : "";
    const int fit = length >= least ? static_cast<int>(std::floor(length / least)) + 1 : 0;
    const bool both = other && other_nodes > fit;
    const std::string counts = "the " + std::string(count) + (both ? " and the " + std::string(other) + " each" : "");
    const std::string fewer = fit >= 2 && fit < nodes ? counts + " at most " + std::to_string(fit) : "";
    if (!field.empty() && !fewer.empty()) return field + ", or " + fewer;
    if (!field.empty()) return field;
    if (!fewer.empty())
      return "the " + std::string(count) + (both ? " and the " + std::string(other) + " must each" : " must") +
             " be at most " + std::to_string(fit);
    return subject + " and the " + std::string(count) + " must leave a millimetre of straight member between each two nodes";
  };
  // `member` keeps `length` mm of straight member `where` for `nodes`.
  const auto crowded = [&](const std::string& member, const std::string& where, double length, int nodes) {
    return member + " keeps " + mm_text(length) + " mm of straight length " + where + " for its " +
           std::to_string(nodes) + " nodes, less than a millimetre between each two";
  };
  const int nl = vesint.nodes_legs;
  if (k.box) {
    const double straight = thousandths(H - 2.0 * fh);
    if (straight < steps_mm(nl)) {
      const std::string a =
          advice("the fillet height", (H - steps_mm(nl)) / 2.0, straight, nl, "Number of nodes along legs");
      if (straight < least)
        return "Fillet height (mm) is " + mm_text(fh) + " with " + height +
               ": the fillets at the top and the foot of each leg leave it no straight length between them; " + a;
      return "Fillet height (mm) is " + mm_text(fh) + " with " + height +
             ": " + crowded("each leg", "between its fillets", straight, nl) + "; " + a;
    }
  } else {
    const double beside = thousandths(H - fh);
    // A haunch that reaches within a millimetre of the foot is no node of
    // the frame, and the legs' nodes spread over all beside the fillet; a
    // fillet lowered to leave them their steps brings the haunch's start
    // back above the foot, unless the haunch itself covers the steps, and
    // then they must fit below it.
    const bool haunch_returns = hh > 0.0 && hw > 0.0 && thousandths(steps_mm(nl) - hh) >= least;
    const double fillet_most = haunch_returns ? H - hh - steps_mm(nl) : H - steps_mm(nl);
    if (beside < least)
      return "Fillet height (mm) is " + mm_text(fh) + " with " + height +
             ": the legs keep no straight length beside their fillets; " +
             advice("the fillet height", fillet_most, beside, nl, "Number of nodes along legs");
    // A haunch within a hundredth of a millimetre of the foot starts there.
    if (hh > 0.0 && hw > 0.0 && fh + hh > H + 0.01)
      return "Fillet height (mm) " + mm_text(fh) + " and Leg haunch height (mm) " + mm_text(hh) + " come to " +
             mm_text(fh + hh) + " mm, more than " + height +
             ": the haunch would start below the foot of the legs; together they must be at most " + mm_text(H) +
             " mm";
    if (leg_haunch_flag(unit_type_of(t)) == 1) {
      // The haunch's start, its middle and its end at the fillet are
      // nodes, and below it the leg's own stretch takes the counted ones.
      if (hh < 2.0 * least)
        return "Leg haunch height (mm) is " + mm_text(hh) +
               ": the haunch's start, middle and end are nodes of the frame and need a millimetre between each "
               "two; the leg haunch height must be at least " +
               mm_text(2.0 * least) + " mm, or 0 for none";
      const double own = thousandths(H - fh - hh);
      if (own < steps_mm(nl))
        return "Fillet height (mm) " + mm_text(fh) + " and Leg haunch height (mm) " + mm_text(hh) + " with " +
               height + ": " + crowded("each leg", "below its haunch", own, nl) + "; " +
               advice("the fillet and haunch heights together", H - steps_mm(nl), own, nl, "Number of nodes along legs");
    } else if (beside < steps_mm(nl)) {
      return "Fillet height (mm) is " + mm_text(fh) + " with " + height + ": " +
             crowded("each leg", "beside its fillet", beside, nl) + "; " +
             advice("the fillet height", fillet_most, beside, nl, "Number of nodes along legs");
    }
  }
  const bool top_fillets = (k.crown_family || k.box) && fillet_flag() == 1;
  const bool base_fillets = k.u || k.box;
  if (!top_fillets && !base_fillets) return {};
  const double straight = thousandths(W - 2.0 * fw);
  // The slab whose count asks the most of the stretch between fillets.
  const int ns = vesint.nodes_slab, nb = vesint.nodes_base;
  const bool by_base = base_fillets && (!top_fillets || nb > ns);
  const int nodes = by_base ? nb : ns;
  if (straight >= steps_mm(nodes)) return {};
  const char* count = by_base ? "Number of nodes along base" : "Number of nodes along slab";
  const bool shared = top_fillets && base_fillets;
  const std::string a =
      advice("the fillet width", (W - steps_mm(nodes)) / 2.0, straight, nodes, count,
             shared ? (by_base ? "Number of nodes along slab" : "Number of nodes along base") : nullptr,
             by_base ? ns : nb);
  if (straight < least) {
    const std::string slab = top_fillets && base_fillets ? "the top and base slabs"
                             : top_fillets                ? "the top slab"
                                                          : "the base slab";
    return "Fillet width (mm) is " + mm_text(fw) + " with " + width + ": the fillets at either end leave " + slab +
           " no straight length between them; " + a;
  }
  return "Fillet width (mm) is " + mm_text(fw) + " with " + width + ": " +
         crowded(by_base ? "the base slab" : "the top slab", "between its fillets", straight, nodes) +
         "; " + a;
}

void putlen(float step, int first, int last) {
  for (int i = first; i <= last; ++i) d(i) = d(i - 1) + step;
}

void putlent(float step, int first, int last) { putlen(step, first, last); }

bool setnum(int& unit_type) {
  const std::string problem = model_limits_problem();
  if (!problem.empty()) {
    errormessage("Frame model", problem);
    return false;
  }
  const UnitKind k = kind_of(unit_type_of(unit_type));
  const int nl = vesint.nodes_legs, ns = vesint.nodes_slab, nb = vesint.nodes_base;
  const int f = fillet_flag();
  // A leg haunch puts two nodes on each leg between the leg's own stretch
  // and the fillet: the haunch's start and the node midway up it.
  const int h = leg_haunch_flag(unit_type_of(unit_type));

  const UnitDims u = UnitDims::of_job();
  const float H = u.H, W = u.W, tlb = u.tlb, tk = u.tk, tl = u.tl, ts = u.ts;
  const float fh = u.fh, fw = u.fw, hh = u.hh;
  const float Lb = W + 2.0f * tl - tlb;
  // The legs' nodes counted by nl stand evenly over the leg's own stretch:
  // from the free end to the fillet, or to the haunch's start.
  const float own = h == 1 ? H - fh - hh : H - fh;

  // Rebuilt from scratch, so that no value of an earlier unit survives.
  vesnum.key_node.fill(0);
  vesnum.haunch_start.fill(0);
  vesnum.haunch_middle.fill(0);
  vesnum.side_dist.fill(0.0f);
  vesnum.cross_offset.fill(0.0f);
  vesnum.member_node_a = 1;

  // 1. Key nodes.
  K(1) = (k.crown_family || k.pin) ? nl + 2 * h : 2;
  K(2) = K(1) + 1;
  K(3) = k.crown_family ? K(2) + 1 : K(2) + nl - 1 + 2 * h;
  K(4) = k.u ? K(3) + ns - 1 : K(3) + 1;
  K(5) = k.crown_family ? K(4) + f : (k.u ? K(4) + nl - 1 + 2 * h : K(4) + 1);
  if (k.pin) K(2) = K(3) = K(4) = K(5) = K(1);
  K(6) = (k.crown_family || k.pin) ? K(5) + ns - 1 : K(5) + 1;
  K(7) = (k.crown_family || k.box) ? K(6) + f : K(6) + 1;
  K(8) = k.box ? K(7) + ns - 1 : K(7) + 1;
  K(9) = (k.box && f == 0) ? K(8) : K(8) + 1;
  K(10) = k.u ? K(9) + nb - 1 : K(9) + 1;
  if (k.pin) K(7) = K(8) = K(9) = K(10) = K(6);
  K(11) = (k.crown_family || k.pin) ? K(10) + nl - 1 + 2 * h : K(10) + 1;
  if (h == 1) {
    // Up the left leg and down the right: the crown's left haunch ends at
    // its fillet (K1) and its right one starts at its fillet (K10); the
    // U's legs, their free ends up, carry their haunches above their
    // fillets at the base (K2 on the left, K5 on the right).
    auto& a = vesnum.haunch_start;
    auto& m = vesnum.haunch_middle;
    if (k.crown_family) {
      a(1) = K(1) - 2, m(1) = K(1) - 1;
      a(2) = K(10) + 2, m(2) = K(10) + 1;
    } else {
      a(1) = K(2) + 2, m(1) = K(2) + 1;
      a(2) = K(5) - 2, m(2) = K(5) - 1;
    }
  }
  int n = 0;
  if (k.box) {
    K(12) = K(11) + 1;
    K(13) = K(12) + nl - 1;
    K(14) = K(13) + 1;
    K(15) = K(13) + 2;
    K(16) = K(13) + 3;
    K(17) = K(13) + 4;
    n = K(17) + nb;
    K(18) = n - 1;
    K(19) = n;
  } else if (k.crown_on_base) {
    K(12) = K(11) + nb - 1;
    n = K(11) + nb - 2;
  } else {
    n = K(11);
  }
  vesint.total_nodes = n;

  // 2. Side ends.
  auto& se = vesnum.side_end;
  se(1) = 1;
  if (k.crown_family || k.pin) {
    se(2) = K(3);
    se(3) = K(8);
    se(4) = K(11);
  } else if (k.u) {
    se(2) = K(3);
    se(3) = K(4);
    se(4) = K(7);
  } else {
    se(2) = K(5);
    se(3) = K(10);
    se(4) = K(15);
  }
  se(5) = n + 1;

  // 3-6. Distances along the sides.
  if (k.crown_family) {
    putlen(own / static_cast<float>(nl - 1), 2, nl);
    if (h == 1) {
      d(nl) = own;
      d(nl + 1) = own + hh / 2.0f;
    }
    d(K(1)) = H - fh;
    d(K(2)) = H;
    d(K(3)) = H + ts / 2.0f;
    // The leg's haunch thickens it below its fillet (the leg is tl thick
    // where the fillet starts, tl - hw where the haunch starts): the slab
    // meets the leg's face tl/2 from its centre line and its fillets end fw
    // further in, as the outline and the critical locations have them,
    // whatever haunch width the job holds.
    if (f == 1) {
      d(K(4)) = tl / 2.0f;
      d(K(5)) = tl / 2.0f + fw;
      putlen((W - 2.0f * fw) / static_cast<float>(ns - 1), K(5) + 1, K(6) - 1);
      d(K(6)) = W + tl / 2.0f - fw;
      d(K(7)) = W + tl / 2.0f;
    } else {
      d(K(4)) = tl / 2.0f;
      putlen(W / static_cast<float>(ns - 1), K(5) + 1, K(6) - 1);
      d(K(6)) = W + tl / 2.0f;
    }
    d(K(8)) = W + tl;
    d(K(9)) = ts / 2.0f;
    d(K(10)) = ts / 2.0f + fh;
    if (h == 1) {
      d(K(10) + 1) = ts / 2.0f + fh + hh / 2.0f;
      d(K(10) + 2) = ts / 2.0f + fh + hh;
    }
    putlen(own / static_cast<float>(nl - 1), K(10) + 2 * h + 1, K(11) - 1);
    d(K(11)) = H + ts / 2.0f;
    if (k.crown_on_base)
      for (int j = 1; j <= nb - 1; ++j) d(K(11) + j) = static_cast<float>(j) * Lb / static_cast<float>(nb - 1);
  } else if (k.u) {
    d(K(1)) = ts / 2.0f;
    d(K(2)) = ts / 2.0f + fh;
    if (h == 1) {
      d(K(2) + 1) = ts / 2.0f + fh + hh / 2.0f;
      d(K(2) + 2) = ts / 2.0f + fh + hh;
    }
    putlen(own / static_cast<float>(nl - 1), K(2) + 2 * h + 1, K(3) - 1);
    d(K(3)) = H + ts / 2.0f;
    for (int j = 1; j <= ns - 1; ++j) d(K(3) + j) = static_cast<float>(j) * Lb / static_cast<float>(ns - 1);
    for (int j = 1; j <= nl - 1; ++j) d(K(4) + j) = static_cast<float>(j) * own / static_cast<float>(nl - 1);
    if (h == 1) {
      d(K(5) - 2) = own;
      d(K(5) - 1) = own + hh / 2.0f;
      d(K(5)) = H - fh;
    }
    d(K(6)) = H;
    d(K(7)) = H + ts / 2.0f;
    // The base meets the legs' faces tl/2 from their centre lines (the
    // haunch thickens the legs above their fillets) and its fillets end fw
    // further in, where its members' taper ends.
    d(K(8)) = tl / 2.0f;
    d(K(9)) = tl / 2.0f + fw;
    putlen((W - 2.0f * fw) / static_cast<float>(nb - 1), K(9) + 1, K(10) - 1);
    d(K(10)) = W + tl / 2.0f - fw;
    d(K(11)) = W + tl / 2.0f;
  } else if (k.box) {
    d(K(1)) = ts / 2.0f;
    d(K(2)) = ts / 2.0f + fh;
    putlen((H - 2.0f * fh) / static_cast<float>(nl - 1), 4, K(3) - 1);
    d(K(3)) = H + ts / 2.0f - fh;
    d(K(4)) = H + ts / 2.0f;
    d(K(5)) = H + ts;
    // A box has no leg haunch (its outline, members and critical locations
    // take none): its fillets end fw from the walls' faces, where the
    // slabs' own thickness begins, whatever haunch width the job holds.
    if (f == 1) {
      d(K(6)) = tk / 2.0f;
      d(K(7)) = tk / 2.0f + fw;
      putlen((W - 2.0f * fw) / static_cast<float>(ns - 1), K(7) + 1, K(8) - 1);
      d(K(8)) = W + tk / 2.0f - fw;
      d(K(9)) = W + tk / 2.0f;
    } else {
      d(K(6)) = tk / 2.0f;
      putlen(W / static_cast<float>(ns - 1), K(7) + 1, K(8) - 1);
      d(K(8)) = W + tk / 2.0f;
    }
    d(K(10)) = W + tk;
    d(K(11)) = ts / 2.0f;
    d(K(12)) = ts / 2.0f + fh;
    putlen((H - 2.0f * fh) / static_cast<float>(nl - 1), K(12) + 1, K(13) - 1);
    d(K(13)) = H + ts / 2.0f - fh;
    d(K(14)) = H + ts / 2.0f;
    d(K(15)) = H + ts;
    d(K(16)) = tk / 2.0f;
    d(K(17)) = tk / 2.0f + fw;
    putlen((W - 2.0f * fw) / static_cast<float>(nb - 1), K(17) + 1, K(18) - 1);
    d(K(18)) = W + tk / 2.0f - fw;
    d(K(19)) = W + tk / 2.0f;
  } else {
    // The slab spans between the legs' centre lines, W + tk apart, as its
    // nodes stand (setcam) and its members are loaded: the span the vehicle
    // search works on.  The width at the top of the leg is no dimension of
    // this unit (its dialog hides it), and one kept from another unit had
    // put the search on a span the slab has not (a 250 mm top on 175 mm
    // legs: T44's loads 4.8 % low).
    d(1) = 0.0f;
    d(K(1)) = H;
    d(K(6)) = W + tk;
    d(K(11)) = H;
  }

  // 8. Offsets of the leg centre lines.
  for (const int side : {1, 3}) {
    OffsetLookup l;
    if (!offset_lookup(side, l)) continue;
    offsets(side == 1 ? 1 : se(3) + 1, side == 1 ? se(2) : se(4), l.x[0], l.x[1], l.x[2], l.x[3], l.y[0], l.y[1],
            l.y[2], l.y[3]);
  }

  // 9. Span of the top slab for the vehicle search.
  getpre.slab_span = d(se(3));
  unit_type = vesint.unit_type;
  return true;
}

}  // namespace vk
