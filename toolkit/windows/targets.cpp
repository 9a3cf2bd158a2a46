// Drawing targets besides painting: a window or box directly, outside its
// paint message; a bitmap (given, or a window's or box's own, made on
// demand); a memory context where drawing goes nowhere.  A start fills the
// caller's context, its end releases the target and ends the context.
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/bitmaps.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

// Cleared, tagged, and the area with the positions at its top-left.
void begin(Ups& ups) {
  ups = Ups{};
  ups.type_tag = kRecordTypeTag;
}
void set_area(Ups& ups, const RECT& area) {
  ups.draw_left = area.left;
  ups.draw_top = area.top;
  ups.draw_right = area.right;
  ups.draw_bottom = area.bottom;
  ups.current_x = ups.line_x = area.left;
  ups.current_y = ups.line_y = area.top;
  SetLogPixel(ups);
}

}  // namespace

void start_direct_draw(HWND window, std::uint32_t box, Ups& ups, int* stat) {
  InitStat(stat);
  begin(ups);
  RECT area;
  if (window) {
    if (!GetWindowRectangle(window, area)) {
      ups = Ups{};
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      TesselStat(stat, "Invalid window passed to START_DIRECT_DRAW");
      return;
    }
    ups.window = window.id;
  } else if (box) {
    if (CheckBoxdata(stat, box, "START_DIRECT_DRAW") != 0) {
      ups = Ups{};
      return;
    }
    const BoxData* b = find_box(box);
    ups.window = b->window;
    ups.box = box;
    area = b->inner;
  } else {
    ups = Ups{};
    TesselStat2(stat, "You must supply a window or box to START_DIRECT_DRAW");
    return;
  }
  const HWND w{ups.window};
  const HDC dc = GetDC(w);
  if (!dc) {
    ups = Ups{};
    TesselStat(stat, "Unable to get a device context in START_DIRECT_DRAW");
    return;
  }
  ups.device_context = dc.id;
  set_area(ups, area);
  if (WindowData* r = FindWindowData(w)) {
    if (r->paint_state & 0x1) {
      // A paint (or another direct drawing) holds the window: it paints
      // again when that ends, and this context stays unusable.
      ReleaseDC(w, dc);
      r->paint_state |= 0x4;
      ups = Ups{};
      TesselStat2(stat, "Can't paint while painting");
      return;
    }
    r->paint_state |= 0x1;
    SetBkColor(dc, r->background_colour);
    if (r->font) SelectObject(dc, HGDIOBJ{r->font});
    SetTextColor(dc, r->text_colour);
  }
}

void end_direct_draw(Ups& ups, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "END_DIRECT_DRAW") != 0) return;
  const HWND w{ups.window};
  bool repaint = false;
  if (WindowData* r = FindWindowData(w)) {
    repaint = (r->paint_state & 0x4) != 0;  // a paint refused meanwhile
    r->paint_state = 0;
  }
  const HDC dc{ups.device_context};
  TerminateUPS(ups);
  if (!ReleaseDC(w, dc) && stat) *stat = static_cast<int>(GetLastError());
  ups.type_tag = 0;
  ups.device_context = 0;
  if (repaint) InvalidateRect(w, nullptr, true);
}

void start_bitmap_draw(std::uint32_t bitmap, HWND window, std::uint32_t box, Ups& ups, int* stat) {
  InitStat(stat);
  begin(ups);
  if (!bitmap && window) {
    WindowData* r = FindWindowData(window);
    if (r == nullptr) {
      ups = Ups{};
      TesselStat2(stat, "Invalid window handle in START_BITMAP_DRAW");
      return;
    }
    ups.window = window.id;
    if (r->bitmap == 0) {
      RECT area;
      GetWindowRectangle(window, area);
      const std::uint32_t made = create_bitmap(area.right - area.left, area.bottom - area.top, nullptr, stat);
      if (made == 0) {
        ups = Ups{};
        return;
      }
      const int code = r->paint_code;
      SetWindowBitmap(*r, made);  // the scroll view takes the bitmap's size
      r->paint_code = code == 0x1000 ? 0x1000 : 0x7000;
      r->flags |= 0x10;  // the window owns it
    }
    bitmap = r->bitmap;
  } else if (!bitmap && box) {
    if (CheckBoxdata(stat, box, "START_BITMAP_DRAW") != 0) {
      ups = Ups{};
      return;
    }
    BoxData* b = find_box(box);
    ups.window = b->window;
    ups.box = box;
    if (b->bitmap == 0) {
      const std::uint32_t made =
          create_bitmap(b->inner.right - b->inner.left, b->inner.bottom - b->inner.top, nullptr, stat);
      if (made == 0) {
        ups = Ups{};
        return;
      }
      b = find_box(box);
      b->bitmap = made;
      b->scroll.longest_line = b->inner.right - b->inner.left;
      b->scroll.line_count = b->inner.bottom - b->inner.top;
      if (b->paint_code != 0x1000) b->paint_code = 0x7000;
    }
    bitmap = b->bitmap;
  } else if (!bitmap) {
    ups = Ups{};
    TesselStat2(stat, "You must supply a bitmap, window, or box to START_BITMAP_DRAW");
    return;
  }
  ups.bitmap = bitmap;
  SIZE size;
  if (!GetBitmapSize(HGDIOBJ{bitmap}, size)) {
    ups = Ups{};
    TesselStat(stat, "Invalid Bitmap handle in START_BITMAP_DRAW");
    return;
  }
  const HDC screen = GetDC({});
  const HDC mem = CreateCompatibleDC(screen);
  ReleaseDC({}, screen);
  const HGDIOBJ previous = SelectObject(mem, HGDIOBJ{bitmap});
  if (!previous) {
    DeleteDC(mem);
    ups = Ups{};
    TesselStat(stat, "Bitmap is already in use in START_BITMAP_DRAW");
    return;
  }
  ups.device_context = mem.id;
  // The selection to restore: the memory context's first bitmap, kept in
  // the paint-structure word, which a bitmap context does not use.
  ups.paint_struct = previous.id;
  set_area(ups, RECT{0, 0, size.cx - 1, size.cy - 1});
}

void end_bitmap_draw(Ups& ups, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "END_BITMAP_DRAW") != 0) return;
  const HDC mem{ups.device_context};
  TerminateUPS(ups);
  SelectObject(mem, HGDIOBJ{ups.paint_struct});
  if (!DeleteDC(mem) && stat) *stat = static_cast<int>(GetLastError());
  const HWND w{ups.window};
  if (ups.box) {
    if (const BoxData* b = find_box(ups.box)) InvalidateRect(HWND{b->window}, &b->outer, true);
  } else if (w) {
    InvalidateRect(w, nullptr, true);
  }
  ups.type_tag = 0;
  ups.device_context = 0;
  ups.paint_struct = 0;
}

void start_dummy_userpaint(Ups& ups, int* stat) {
  InitStat(stat);
  begin(ups);
  const HDC screen = GetDC({});
  const HDC mem = CreateCompatibleDC(screen);
  ReleaseDC({}, screen);
  if (!mem && stat) *stat = static_cast<int>(GetLastError());
  ups.device_context = mem.id;
  RECT area;
  if (!GetClientRect(GetDesktopWindow(), area) && stat) *stat = static_cast<int>(GetLastError());
  set_area(ups, area);
}

void end_dummy_userpaint(Ups& ups, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "END_DUMMY_USERPAINT") != 0) return;
  const HDC mem{ups.device_context};
  TerminateUPS(ups);
  if (!DeleteDC(mem) && stat) *stat = static_cast<int>(GetLastError());
  ups.type_tag = 0;
  ups.device_context = 0;
}

}  // namespace vk::ts
