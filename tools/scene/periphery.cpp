// tessel-scene operations of the toolkit's periphery: metafile targets.
//
//   start_metafile_draw ups=u width=200 height=100 file="pic.txt" description="Plan"
//   end_metafile_draw ups=u metafile=m       (m an int variable; absent: deleted)
//   draw_metafile ups=u metafile=m pixel_x2=400 pixel_y2=200
#include "toolkit/windows/metafiles.hpp"
#include "tools/scene/scene.hpp"

namespace {

using namespace vk;
using namespace vk::scene;

const RegisterOps reg([](OpTable& ops) {
  ops["start_metafile_draw"] = [](const Args& a, int* s) -> Result {
    ts::MetafileArgs m;
    m.reference = oups(a, "reference");
    m.width = oint(a, "width");
    m.height = oint(a, "height");
    m.file = otext(a, "file");
    m.description = otext(a, "description");
    if (ts::Ups* u = oups(a, "ups")) ts::start_metafile_draw(*u, m, s);
    return {};
  };
  ops["end_metafile_draw"] = [](const Args& a, int* s) -> Result {
    ts::Ups* u = oups(a, "ups");
    if (!u) return {};
    std::uint32_t made = 0;
    int* out = oref_int(a, "metafile");
    ts::end_metafile_draw(*u, out ? &made : nullptr, s);
    if (out) *out = static_cast<std::int32_t>(made);
    return {};
  };
  ops["ts_read_metafile"] = [](const Args& a, int* s) -> Result {
    return i(ts::ts_read_metafile(otext(a, "file").value_or(""), s));
  };
  ops["ts_write_metafile"] = [](const Args& a, int* s) -> Result {
    ts::ts_write_metafile(ou32(a, "metafile").value_or(0), otext(a, "file").value_or(""), s);
    return {};
  };
  ops["delete_metafile"] = [](const Args& a, int* s) -> Result {
    ts::delete_metafile(ou32(a, "metafile").value_or(0), s);
    return {};
  };
  ops["draw_metafile"] = [](const Args& a, int* s) -> Result {
    ts::DrawMetafileArgs d;
    d.x1 = oreal(a, "x1");
    d.y1 = oreal(a, "y1");
    d.x2 = oreal(a, "x2");
    d.y2 = oreal(a, "y2");
    d.pixel_x1 = oint(a, "pixel_x1");
    d.pixel_y1 = oint(a, "pixel_y1");
    d.pixel_x2 = oint(a, "pixel_x2");
    d.pixel_y2 = oint(a, "pixel_y2");
    if (ts::Ups* u = oups(a, "ups")) ts::draw_metafile(*u, ou32(a, "metafile").value_or(0), d, s);
    return {};
  };
});

}  // namespace
