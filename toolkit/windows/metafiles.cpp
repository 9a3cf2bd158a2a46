// Metafile targets: a context whose drawing calls are recorded in the
// reference device's pixels, with a frame in hundredths of a millimetre that
// a replay maps onto any rectangle.
#include "toolkit/windows/metafiles.hpp"

#include <cmath>

#include "platform/host.hpp"
#include "platform/win/win.hpp"
#include "toolkit/windows/autopaint.hpp"
#include "toolkit/windows/errors.hpp"
#include "toolkit/windows/window_record.hpp"

namespace vk::ts {

using namespace vk::win;

namespace {

const char* const kCreateFailed = "Unable to create Enhanced Metafile in START_METAFILE_DRAW";

// Hundredths of a millimetre of a pixel coordinate on the device.
int hundredths(int pixels, int size_mm, int res) {
  return static_cast<int>(std::lround(pixels * 100.0 * size_mm / res));
}

}  // namespace

void start_metafile_draw(Ups& ups, const MetafileArgs& a, int* stat) {
  InitStat(stat);
  ups = Ups{};
  ups.type_tag = kRecordTypeTag;
  HDC ref;
  HDC screen;
  RECT area;
  if (a.reference && a.reference->device_context) {
    const Ups& r = *a.reference;
    ref = HDC{r.device_context};
    ups.pixels_per_inch_x = r.pixels_per_inch_x;
    ups.pixels_per_inch_y = r.pixels_per_inch_y;
    ups.pixels_per_mm_x = r.pixels_per_mm_x;
    ups.pixels_per_mm_y = r.pixels_per_mm_y;
    area = RECT{r.draw_left, r.draw_top, r.draw_right, r.draw_bottom};
  } else {
    screen = ref = GetDC({});
    GetClientRect(GetDesktopWindow(), area);
  }
  if (a.width) area.right = area.left + *a.width;
  if (a.height) area.bottom = area.top + *a.height;
  RECT frame;
  const bool framed = a.width || a.height;
  if (framed) {
    const int hs = GetDeviceCaps(ref, HORZSIZE), vs = GetDeviceCaps(ref, VERTSIZE);
    const int hr = GetDeviceCaps(ref, HORZRES), vr = GetDeviceCaps(ref, VERTRES);
    if (hr > 0 && vr > 0)
      frame = RECT{hundredths(area.left, hs, hr), hundredths(area.top, vs, vr), hundredths(area.right, hs, hr),
                   hundredths(area.bottom, vs, vr)};
  }
  std::string description;
  if (a.description) {
    description = main_window_name();
    description += '\0';
    description += *a.description;
    description += '\0';
    description += '\0';
  }
  const std::string path = a.file ? vk::host_path(*a.file) : std::string();
  const HDC dc = CreateEnhMetaFileA(ref, path, framed ? &frame : nullptr, description);
  if (screen) ReleaseDC({}, screen);
  if (!dc) {
    ups = Ups{};
    TesselStat(stat, kCreateFailed);
    return;
  }
  ups.device_context = dc.id;
  ups.draw_left = area.left;
  ups.draw_top = area.top;
  ups.draw_right = area.right;
  ups.draw_bottom = area.bottom;
  ups.current_x = ups.line_x = area.left;
  ups.current_y = ups.line_y = area.top;
  SetLogPixel(ups);
}

void end_metafile_draw(Ups& ups, std::uint32_t* metafile, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "END_METAFILE_DRAW") != 0) return;
  const HDC dc{ups.device_context};
  TerminateUPS(ups);
  const HENHMETAFILE made = CloseEnhMetaFile(dc);
  ups.type_tag = 0;
  ups.device_context = 0;
  if (!made) {
    if (metafile) *metafile = 0;
    TesselStat(stat, kCreateFailed);
    return;
  }
  if (metafile) *metafile = made.id;
  else DeleteEnhMetaFile(made);
}

std::uint32_t ts_read_metafile(const std::string& file, int* stat) {
  InitStat(stat);
  const HENHMETAFILE m = GetEnhMetaFileA(vk::host_path(file));
  if (!m && stat) TesselStat(stat, "Can't get metafile from file in TS_READ_METAFILE");
  return m.id;
}

void ts_write_metafile(std::uint32_t metafile, const std::string& file, int* stat) {
  InitStat(stat);
  const HENHMETAFILE copy = CopyEnhMetaFileA(HENHMETAFILE{metafile}, vk::host_path(file));
  if (!copy) {
    TesselStat(stat, "Can't write metafile to file in TS_WRITE_METAFILE");
    return;
  }
  DeleteEnhMetaFile(copy);
}

void delete_metafile(std::uint32_t metafile, int* stat) {
  InitStat(stat);
  if (!DeleteEnhMetaFile(HENHMETAFILE{metafile})) TesselStat(stat, "Can't close handle in TS_DELETE_METAFILE");
}

void draw_metafile(Ups& ups, std::uint32_t metafile, const DrawMetafileArgs& a, int* stat) {
  InitStat(stat);
  if (CheckPaint(stat, ups, "DRAW_METAFILE") != 0) return;
  if (ups.autopaint_mode != 0) {
    SetLastError(0);
    TesselStat(stat, "DRAW_METAFILE does not work with AUTO_PAINT");
    return;
  }
  Reference ref;
  ref.ups = &ups;
  RECT t{ups.draw_left, ups.draw_top, ups.draw_right, ups.draw_bottom};
  if (a.x1) t.left = x_portion_to_pixel(*a.x1, ref); else if (a.pixel_x1) t.left = *a.pixel_x1;
  if (a.y1) t.top = y_portion_to_pixel(*a.y1, ref); else if (a.pixel_y1) t.top = *a.pixel_y1;
  if (a.x2) t.right = x_portion_to_pixel(*a.x2, ref); else if (a.pixel_x2) t.right = *a.pixel_x2;
  if (a.y2) t.bottom = y_portion_to_pixel(*a.y2, ref); else if (a.pixel_y2) t.bottom = *a.pixel_y2;
  if (!PlayEnhMetaFile(HDC{ups.device_context}, HENHMETAFILE{metafile}, t)) TesselStat(stat, "DRAW_METAFILE failed");
}

}  // namespace vk::ts
