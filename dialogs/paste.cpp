#include "dialogs/paste.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text.hpp"
#include "dialogs/tables.hpp"
#include "shell/services.hpp"

namespace vk {
namespace {

// Characters 1..n of a field from text, blank-padded to n; the rest kept.
template <int W>
void put(Ftext<W>& field, std::string_view text, int n) {
  const int m = std::clamp(n, 0, W);
  for (int c = 0; c < m; ++c) field.data()[c] = static_cast<std::size_t>(c) < text.size() ? text[static_cast<std::size_t>(c)] : ' ';
}

// The width of a text of n characters at a given pitch, rounded to the
// nearest unit (halves away from zero), in 4-byte reals.
int pitch_width(int n, float pitch) { return static_cast<int>(std::lround(static_cast<float>(n + 1) * pitch)); }

template <class Geometry>
void place(Geometry& g, int k, int x, int y) {
  g.x(k) = x;
  g.y(k) = y;
}

template <class Texts>
void number_field(Texts& t, PanelGeometry& g, int x, int y, std::string_view label, int n, const Ftext<45>& number,
                  int k, int width, std::string_view code) {
  place(g, k, x, y);
  g.width(k) = width;
  put(t.label(k), label, n);
  t.value(k) = number.view();
  t.type(k) = code;
}

template <class Texts>
void direc(Texts& t, PanelGeometry& g, int x, int y, std::string_view label, int n, int preset, int k) {
  place(g, k, x, y);
  put(t.label(k), label, n);
  if (preset != 0) t.value(k) = "1";
  t.type(k) = "4";
}

template <class Texts>
void text_item(Texts& t, PanelGeometry& g, int x, int y, std::string_view text, int n, int k) {
  place(g, k, x, y);
  g.width(k) = pitch_width(n, 3.8f);
  put(t.label(k), text, n);
  t.type(k) = "7";
}

template <class Texts>
void button(Texts& t, PanelGeometry& g, int x, int y, std::string_view caption, int n, std::string_view code, int k,
            int width) {
  place(g, k, x, y);
  g.width(k) = width;
  put(t.label(k), caption, n);
  t.type(k) = code.substr(0, std::min<std::size_t>(code.size(), 2));
}

Ftext<45> real_text(float value) {
  Ftext<45> t;
  real2string(value, t);
  return t;
}
Ftext<45> integer_text(int value) {
  Ftext<45> t;
  integer2string(value, t);
  return t;
}

// A number shown as a static text, one unit right of x.
void number_text(int x, int y, const Ftext<45>& number, int k, int width) {
  place(panel, k, x + 1, y);
  panel.width(k) = width;
  panels.label(k) = number;
  panels.value(k) = number;
  panels.type(k) = "7";
}

}  // namespace

void pastechar(int x, int y, std::string_view label, int n, std::string_view text, int m, int k) {
  place(panel, k, x, y);
  panel.width(k) = pitch_width(m, 3.71f) + (m == 30 ? 7 : 2);
  put(panels.label(k), label, n);
  put(panels.value(k), text, m);
  panels.type(k) = "1";
}

void pastereal(int x, int y, std::string_view label, int n, float value, int k, int width) {
  number_field(panels, panel, x, y, label, n, real_text(value), k, width, "1");
}
void pastereals(int x, int y, std::string_view label, int n, float value, int k, int width) {
  number_field(panels, panel, x, y, label, n, real_text(value), k, width, "13");
}
void pasterealw(int x, int y, std::string_view label, int n, float value, int k, int width) {
  number_field(panelsw, panelw, x, y, label, n, real_text(value), k, width, "1");
}
void pasteint(int x, int y, std::string_view label, int n, int value, int k, int width) {
  number_field(panels, panel, x, y, label, n, integer_text(value), k, width, "1");
}
void pasteints(int x, int y, std::string_view label, int n, int value, int k, int width) {
  number_field(panels, panel, x, y, label, n, integer_text(value), k, width, "13");
}

void paneltext(int x, int y, std::string_view text, int n, int k) { text_item(panels, panel, x, y, text, n, k); }
void paneltextw(int x, int y, std::string_view text, int n, int k) { text_item(panelsw, panelw, x, y, text, n, k); }

void realtext(int x, int y, float value, int k, int width) { number_text(x, y, real_text(value), k, width); }
void integertext(int x, int y, int value, int k, int width) { number_text(x, y, integer_text(value), k, width); }

void pastedirec(int x, int y, std::string_view label, int n, int preset, int k) {
  direc(panels, panel, x, y, label, n, preset, k);
}
void pastedirecw(int x, int y, std::string_view label, int n, int preset, int k) {
  direc(panelsw, panelw, x, y, label, n, preset, k);
}

void pastecheck(int x, int y, std::string_view label, int n, int state, int k, int width) {
  place(panel, k, x, y);
  panel.width(k) = width;
  put(panels.label(k), label, n);
  if (state == 1) panels.value(k) = "1";
  panels.type(k) = "4";
}

void pasteradio(int x, int y, std::string_view label, int n, int k, int width) {
  place(panel, k, x + 2, y);
  panel.width(k) = width;
  put(panels.label(k), label, n);
  panels.type(k) = "17";
}

void pastegroup(int x, int y, std::string_view label, int n, int k, int width) {
  place(panel, k, x, y);
  panel.width(k) = width;
  put(panels.label(k), label, n);
  panels.type(k) = "18";
}

void pasteframe(int x, int y, std::string_view caption, int n, int k, int width, int height) {
  place(panel, k, x, y);
  panel.width(k) = width;
  put(panels.label(k), caption, n);
  // Right-justified in three characters; a taller frame takes as many as
  // its height needs (the engine reads the integer whole).
  std::string h = std::to_string(height);
  if (h.size() < 3) h.insert(0, 3 - h.size(), ' ');
  put(panels.value(k), h, static_cast<int>(h.size()));
  panels.type(k) = "16";
}

void addbutton(int x, int y, std::string_view caption, int n, std::string_view code, int k, int width) {
  button(panels, panel, x, y, caption, n, code, k, width);
}
void addbuttonw(int x, int y, std::string_view caption, int n, std::string_view code, int k, int width) {
  button(panelsw, panelw, x, y, caption, n, code, k, width);
}

void localdreal(int i, std::string_view label, int ticked, float value, int y) {
  pastedirec(44, y, label, 45, ticked, 2 * i - 1);
  panel.width(2 * i - 1) = 100;
  pastereal(5, y, "~", 1, value, 2 * i, 34);
}

void localdrealw(int i, std::string_view label, int ticked, float value, int y) {
  pastedirecw(44, y, label, 45, ticked, 2 * i - 1);
  panelw.width(2 * i - 1) = 100;
  pasterealw(5, y, "~", 1, value, 2 * i, 34);
}

int idirecdec(int k) { return panels.value(k) == "1" ? 1 : 0; }
int idirecdecw(int k) { return panelsw.value(k) == "1" ? 1 : 0; }

void railerror() { errormessage("Invalid selection", "This load case not valid for railway design"); }

}  // namespace vk
