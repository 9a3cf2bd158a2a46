#include "pictures/hooks.hpp"

#include "shell/hooks.hpp"
#include "pictures/data_sheet.hpp"
#include "pictures/outlines.hpp"

namespace vk {

void install_picture_hooks() {
  PictureHooks h;
  h.drawcrown = pictures::drawcrown;
  h.drawushape = pictures::drawushape;
  h.drawbox = pictures::drawbox;
  h.drawlincr = pictures::drawlincr;
  h.drawdata = pictures::drawdata;
  set_picture_hooks(h);
}

}  // namespace vk
