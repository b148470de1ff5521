#include "frontends/terminal/pixel_image.h"

#include <chafa.h>

#include <vector>

#include "machine/screen_render.h"

namespace frontends::terminal {

PixelImage::PixelImage(PixelMode mode, int columns, int rows, int cellWidth, int cellHeight)
    : columns_(columns), rows_(rows), cellWidth_(cellWidth), cellHeight_(cellHeight) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
  chafa_canvas_config_set_pixel_mode(config, mode == PixelMode::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  // The fallback knows the sequences of both protocols: the one asked for is used, whatever
  // the terminal database thinks of this terminal.
  termInfo_ = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

PixelImage::~PixelImage() {
  chafa_canvas_unref(canvas_);
  chafa_term_info_unref(termInfo_);
}

std::string PixelImage::encode(const machine::Adapter& adapter) {
  const machine::RgbImage screen = machine::RenderScreen(adapter);
  std::vector<std::uint8_t> rgba(screen.pixels.size() * 4);
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(screen.pixels[i] >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(screen.pixels[i] >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(screen.pixels[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), screen.width, screen.height,
                               4 * screen.width);
  GString* printed = chafa_canvas_print(canvas_, termInfo_);
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return out;
}

}  // namespace frontends::terminal
