// What the platform's controls share: their records by window, the
// notifications to the parent, the colour question before painting, and
// the small drawing pieces (3-D edges, focus rectangles, labels with a
// mnemonic).  Platform sources only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"

namespace vk::win::detail {

// Registers every control class; called when the platform starts (and
// after a reset, when every control's record has gone with its window).
void register_control_classes();
// One registration per class family, each in its own file; each forgets
// the records of its windows.
void register_button_classes();
void register_edit_class();
void register_list_classes();
void register_updown_class();
// The trackbar, the progress bar and the scroll-bar control, each in its
// own file; register_range_classes registers all three.
void register_range_classes();
void register_trackbar_class();
void register_progress_class();
void register_scroll_bar_class();

// The record of each control window of one class, by window id.  A
// handler holds a shared copy: a notification it sends may destroy the
// window, and the record must outlive the handler.
template <class T>
class ControlRecords {
 public:
  std::shared_ptr<T> get(HWND h) const {
    auto it = map_.find(h.id);
    return it == map_.end() ? nullptr : it->second;
  }
  std::shared_ptr<T> make(HWND h) {
    auto r = std::make_shared<T>();
    map_[h.id] = r;
    return r;
  }
  void erase(HWND h) { map_.erase(h.id); }
  void clear() { map_.clear(); }

 private:
  std::map<std::uint32_t, std::shared_ptr<T>> map_;
};

// WM_COMMAND with the control's id and a notification code, to its parent.
void notify_command(HWND control, int code);

// The colours a control paints in: WM_CTLCOLOR* is sent to the parent with
// the context and the control; a brush in answer is used with the text and
// background colours the parent set on the context, no answer gives the
// defaults of that message.  The result is the brush to fill with.
HBRUSH control_colours(HWND control, HDC dc, UINT ctlcolor_message);

// The font a control was given with WM_SETFONT, or the system font.
HFONT font_or_default(HFONT font);

// The 1-pixel frame of a child with WS_BORDER (outside its client area,
// drawn on the parent).
void draw_child_border(HWND control);

void fill_solid(HDC dc, const RECT& r, COLORREF colour);
// The raised edge of a button (pressed: the sunken one of a pushed button)
// and the sunken edge of a check box or a field; both 2 pixels wide.
void draw_raised_edge(HDC dc, const RECT& r);
void draw_pushed_edge(HDC dc, const RECT& r);
void draw_sunken_edge(HDC dc, const RECT& r);
// A dotted rectangle drawn by inverting.
void draw_focus_rect(HDC dc, const RECT& r);

// A label's text without its mnemonic marks ("&&" is one "&"), and the
// place of the marked character (-1 for none).
struct Label {
  std::string text;
  int mnemonic = -1;
};
Label strip_mnemonic(std::string_view text);
// Draws a label with DrawText's format; with prefix, '&' marks are taken
// out and the marked character underlined (on one-line labels).
void draw_label(HDC dc, std::string_view text, RECT rect, UINT format, bool prefix);

// A context on a control with its font selected, for measuring text.
class Measure {
 public:
  Measure(HWND h, HFONT font) : h_(h), dc_(GetDC(h)) {
    SelectObject(dc_, font_or_default(font));
    GetTextMetricsA(dc_, tm_);
  }
  ~Measure() { ReleaseDC(h_, dc_); }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  int width(std::string_view text) const {
    SIZE s;
    GetTextExtentPoint32A(dc_, text, s);
    return s.cx;
  }
  // The width of each prefix: out[i] is the width of the first i + 1 characters.
  std::vector<int> extents(std::string_view text) const {
    std::vector<int> out;
    SIZE s;
    GetTextExtentExPointA(dc_, text, 0, nullptr, &out, s);
    return out;
  }
  int height() const { return tm_.tmHeight; }
  const TEXTMETRIC& metrics() const { return tm_; }
  HDC dc() const { return dc_; }

 private:
  HWND h_;
  HDC dc_;
  TEXTMETRIC tm_;
};

// Keys an edit field hands on: to the up-down control whose buddy it is
// (Up and Down), and to the combo box it belongs to (Up, Down, F4, Prior,
// Next, and Return and Escape while the list is down).  True when taken.
bool updown_buddy_key(HWND buddy, int vk);
bool combo_edit_key(HWND edit, UINT msg, WPARAM w, LPARAM l);
// The edit field told its combo box about a change or a focus change.
bool is_combo_box(HWND h);

// The title messages every text control answers the same way: WM_SETTEXT
// with a text address stores it as the title (SetWindowTextA has stored
// it already and sends no address), WM_GETTEXT and WM_GETTEXTLENGTH read
// the title.  True when the message was one of them.
bool title_message(HWND h, UINT msg, WPARAM w, LPARAM l, LRESULT& result);

// Integer parameters as the toolkit sends them.
inline int wparam_int(WPARAM w) { return static_cast<int>(static_cast<std::intptr_t>(w)); }
inline int lparam_int(LPARAM l) { return static_cast<int>(l); }

}  // namespace vk::win::detail
