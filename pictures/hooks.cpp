/*
 * Fills a PictureHooks record with two drawing routines and hands it to set_picture_hooks whole.
 */
#include "pictures/hooks.hpp"

#include "shell/hooks.hpp"
#include "pictures/data_sheet.hpp"
#include "pictures/outlines.hpp"

namespace vk {

void install_picture_hooks() {
  PictureHooks h;
  h.draw_unit_outline = pictures::draw_outline;
  h.drawdata = pictures::drawdata;
  set_picture_hooks(h);
}

}  // namespace vk
