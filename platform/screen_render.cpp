// PLACEHOLDER until the renderer lands.
#include "platform/screen_render.h"

namespace platform {

RgbImage RenderScreen(const Adapter& a) {
  RgbImage img;
  img.width = a.columns == 40 ? 320 : 640;
  img.height = 200;
  img.pixels.assign(static_cast<std::size_t>(img.width * img.height), 0);
  return img;
}

}  // namespace platform
