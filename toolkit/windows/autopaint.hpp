// Recording and replay of drawing calls, and the drawing primitives that
// take part in it.
//
// While a context records (autopaint state 1) each recordable primitive
// appends its identity and its arguments to the recording of its window
// or box: 4-byte values in argument order, an absent one as 0x80000000,
// texts and point arrays as a byte length and the bytes; nothing is drawn.
// A replay (state 2) runs the same calls with the arguments read back,
// onto whatever device the context holds, with portions taken of its
// current drawing area.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win.hpp"
#include "toolkit/windows/ups.hpp"

namespace vk::ts {

template <class T>
using Opt = std::optional<T>;

// ---- the context and the recording ------------------------------------------

// 0 when the context carries the record tag; otherwise the report
// "Invalid argument 'ups' passed to: NAME" (0x10000) and 1.
int CheckPaint(int* stat, const Ups& ups, const char* name);
int CheckBoxdata(int* stat, std::uint32_t box, const char* name);
void start_autopaint(vk::win::HWND window, std::uint32_t box, Ups& ups, int* stat = nullptr);
void restart_autopaint(vk::win::HWND window, std::uint32_t box, Ups& ups, int* stat = nullptr);
void end_autopaint(Ups& ups, int* stat = nullptr);
// Invalidates the window (or the rectangle) and paints it now; "Unable to
// UPDATE_WINDOW" when the platform refuses.
bool update_window(vk::win::HWND window, bool erase = true, const vk::win::RECT* rect = nullptr, int* stat = nullptr);
AutopaintRecord* get_autopaint_struct(const Ups& ups);
// Replays a whole recording onto the context (state 2 is set for it).
void replay(Ups& ups, AutopaintRecord& record);
// Reads the next entry and runs it with the context.
void call_autopaint(Ups& ups, AutopaintRecord& record);
// Puts the stock objects back and deletes the context's pen, brush, font.
void TerminateUPS(Ups& ups);
void reset_drawing_state();

// A context on a device of the caller's (a replay "onto any DC").
Ups context_on_dc(vk::win::HDC dc, vk::win::RECT area);

// ---- primitives ------------------------------------------------------------------

struct WriteTextArgs {
  Opt<float> x, y;
  Opt<int> pixel_x, pixel_y;
  Opt<std::uint32_t> colour;
  Opt<int> background;  // -1 transparent
  Opt<std::uint32_t> font;
  Opt<bool> continue_line;
  Opt<int> format, tab, left_margin, right_margin;
  Opt<float> angle;
  std::array<int, 2>* position = nullptr;
  std::array<int, 2>* end_position = nullptr;
  int* lines = nullptr;
  int* count = nullptr;
};
void write_text(Ups& ups, std::string_view text, const WriteTextArgs& a = {}, int* stat = nullptr);

void get_text_extent(Ups& ups, std::string_view text, Opt<std::uint32_t> font, std::array<float, 2>* extent,
                     std::array<int, 2>* size, int* stat = nullptr);

struct PenArgs {
  Opt<std::uint32_t> colour;
  Opt<int> style;
  Opt<float> width;
  Opt<int> pixel_width;
  Opt<float> width_inches, width_mm;
};
void new_pen(Ups& ups, const PenArgs& a = {}, int* stat = nullptr);

struct BrushArgs {
  Opt<std::uint32_t> colour;
  Opt<int> style, hatch;
};
void new_brush(Ups& ups, const BrushArgs& a = {}, int* stat = nullptr);

struct FontArgs {
  Opt<std::string> name;
  Opt<int> points;
  Opt<bool> italic, underline, strikeout, bold;
  Opt<float> angle;
  Opt<int> chars_per_inch;
};
void new_font(Ups& ups, const FontArgs& a = {}, int* stat = nullptr);

struct LineArgs {
  Opt<float> x, y, from_x, from_y;
  Opt<int> pixel_x, pixel_y, pixel_from_x, pixel_from_y;
  std::array<int, 2>* from_point = nullptr;
  std::array<int, 2>* to_point = nullptr;
};
void draw_line(Ups& ups, const LineArgs& a, int* stat = nullptr);

struct PolyArgs {
  std::vector<float> points;      // x, y pairs
  std::vector<int> pixel_points;  // x, y pairs
  Opt<float> x_low, y_low, x_high, y_high;
  bool points_are_real = true;
};
void c_draw_polygon(Ups& ups, const PolyArgs& a, int* stat = nullptr);
void c_draw_polyline(Ups& ups, const PolyArgs& a, int* stat = nullptr);
void c_draw_poly_bezier(Ups& ups, const PolyArgs& a, int* stat = nullptr);

struct PixelArgs {
  Opt<float> x, y;
  Opt<std::uint32_t> colour;
  Opt<int> pixel_x, pixel_y;
  std::array<int, 2>* point = nullptr;
};
void set_pixel(Ups& ups, const PixelArgs& a, int* stat = nullptr);
std::uint32_t get_pixel(Ups& ups, const PixelArgs& a, int* stat = nullptr);

struct CircleArgs {
  Opt<float> x, y, radius;
  Opt<int> pixel_x, pixel_y, pixel_radius;
  std::array<int, 4>* bounds = nullptr;
};
void draw_circle(Ups& ups, const CircleArgs& a, int* stat = nullptr);

struct RectArgs {
  Opt<float> x1, y1, x2, y2, corner;
  Opt<int> pixel_x1, pixel_y1, pixel_x2, pixel_y2, pixel_corner;
  std::array<int, 4>* bounds = nullptr;
};
void draw_rectangle(Ups& ups, const RectArgs& a, int* stat = nullptr);
void draw_ellipse(Ups& ups, const RectArgs& a, int* stat = nullptr);

struct ArcArgs {
  Opt<float> x1, y1, x2, y2, x3, y3, x4, y4;
  Opt<int> pixel_x1, pixel_y1, pixel_x2, pixel_y2, pixel_x3, pixel_y3, pixel_x4, pixel_y4;
  std::array<int, 4>* bounds = nullptr;
  std::array<int, 2>* start = nullptr;
  std::array<int, 2>* end = nullptr;
};
void draw_arc(Ups& ups, const ArcArgs& a, int* stat = nullptr);
void draw_chord(Ups& ups, const ArcArgs& a, int* stat = nullptr);

struct BitmapArgs {
  Opt<std::array<int, 4>> source;
  Opt<int> fit;
  Opt<float> x1, y1, x2, y2;
  Opt<int> pixel_x1, pixel_y1, pixel_x2, pixel_y2;
};
void draw_bitmap(Ups& ups, std::uint32_t bitmap, const BitmapArgs& a = {}, int* stat = nullptr);

void get_current_position(Ups& ups, int* x, int* y, int* stat = nullptr);
void set_current_position(Ups& ups, Opt<int> x, Opt<int> y, int* stat = nullptr);
void c_move_to(Ups& ups, Opt<float> x, Opt<float> y, Opt<int> pixel_x, Opt<int> pixel_y, int* stat = nullptr);
void set_rop(Ups& ups, int mode, int* stat = nullptr);
int get_rop(Ups& ups, int* stat = nullptr);

// ---- fonts and colours -------------------------------------------------------------

// MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);
std::uint32_t c_select_font(std::string_view name, int stock, Opt<int> points, bool italic, bool underline,
                            bool bold, bool strikeout, int angle_tenths, const Ups* ups, Opt<int> width_divisor,
                            int* stat = nullptr);
struct FontData {
  std::string name;
  int points = 0;
  bool italic = false, underline = false, strikeout = false, bold = false;
  float angle = 0;
};
bool get_font_data(std::uint32_t font, const Ups* ups, FontData& out, int* stat = nullptr);
std::uint32_t c_ensure_color(std::uint32_t colour, const Ups* ups = nullptr, Opt<bool> palette = {});
std::uint32_t C_NEAREST_COLOR(std::uint32_t colour, const Ups* ups = nullptr);
bool EnsurePalette(std::uint32_t palette, vk::win::HDC dc = {}, int* stat = nullptr);
std::uint32_t PaletteEntry(std::uint32_t colour);
bool delete_object(std::uint32_t object, int* stat = nullptr);

// ---- coordinates ----------------------------------------------------------------------

using Rect = vk::win::RECT;
bool GetWindowRectangle(vk::win::HWND window, Rect& rect);
void ensure_rect(Rect& rect, const Rect& limit);
struct Reference {
  const Ups* ups = nullptr;
  vk::win::HWND window;
  std::uint32_t box = 0;
  std::uint32_t bitmap = 0;
};
void get_rect(const Reference& ref, int flags, Rect& rect, int* stat = nullptr);
void point_to_portion(const Reference& ref, std::array<int, 2> point, float& x, float& y, int* stat = nullptr);
int x_portion_to_pixel(float x, const Reference& ref, bool length_only = false, int* stat = nullptr);
int y_portion_to_pixel(float y, const Reference& ref, bool length_only = false, int* stat = nullptr);
float x_pixel_to_portion(int pixel, const Reference& ref, bool length_only = false, int* stat = nullptr);
float y_pixel_to_portion(int pixel, const Reference& ref, bool length_only = false, int* stat = nullptr);
float x_pixel_to_inches(int pixel, Ups* ups = nullptr, int* stat = nullptr);
float y_pixel_to_inches(int pixel, Ups* ups = nullptr, int* stat = nullptr);
int x_inches_to_pixel(float inches, Ups* ups = nullptr, int* stat = nullptr);
int y_inches_to_pixel(float inches, Ups* ups = nullptr, int* stat = nullptr);
float x_pixel_to_millimeters(int pixel, Ups* ups = nullptr, int* stat = nullptr);
float y_pixel_to_millimeters(int pixel, Ups* ups = nullptr, int* stat = nullptr);
int x_millimeters_to_pixel(float mm, Ups* ups = nullptr, int* stat = nullptr);
int y_millimeters_to_pixel(float mm, Ups* ups = nullptr, int* stat = nullptr);
void dialog_units_to_pixel(vk::win::HWND dialog, Opt<std::uint32_t> font, int* x, int* y, int* width, int* height,
                           int* stat = nullptr);
void pixel_to_dialog_units(vk::win::HWND dialog, Opt<std::uint32_t> font, int* x, int* y, int* width, int* height,
                           int* stat = nullptr);
void screen_to_client_point(vk::win::HWND window, std::array<int, 2>& point, int* stat = nullptr);
void client_to_screen_point(vk::win::HWND window, std::array<int, 2>& point, int* stat = nullptr);
void SetLogPixel(Ups& ups);
struct FitArgs {
  vk::win::HWND window;
  std::uint32_t box = 0;
  Opt<int> fit;
  Opt<float> x1, y1, x2, y2;
  Opt<int> pixel_x1, pixel_y1, pixel_x2, pixel_y2;
};
void set_output_fit(Ups& ups, const FitArgs& a, int* stat = nullptr);
void SetOutputRect(const Rect& source, Rect& target, const Ups& ups, int fit, int rx, int ry);

// Float to int toward zero, saturating; NaN gives 0.
int trunc_sat(double v);

}  // namespace vk::ts
