#include "frontends/terminal/pixel_image.h"

#include <chafa.h>

#include <vector>

#include "machine/screen_render.h"

namespace frontends::terminal {

namespace {

// Kitty scales an image to the cells it is placed on: the screen goes at its own 320 x 200 (or
// 640 x 200) pixels, laid out by chafa as 80 x 25 cells of 4 (or 8) x 8, and placed on the
// whole area; a sixel image is drawn pixel for pixel, at the terminal's own cell size.
constexpr int KittyColumns = 80, KittyRows = 25;

}  // namespace

PixelImage::PixelImage(PixelMode mode, int columns, int rows, int cellWidth, int cellHeight)
    : mode_(mode), columns_(columns), rows_(rows), cellWidth_(cellWidth), cellHeight_(cellHeight) {}

void PixelImage::prepare(int screenWidth) {
  if (canvas_ != nullptr && screenWidth == screenWidth_) return;
  if (canvas_ != nullptr) chafa_canvas_unref(canvas_);
  screenWidth_ = screenWidth;
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  if (mode_ == PixelMode::Kitty) {
    chafa_canvas_config_set_geometry(config, KittyColumns, KittyRows);
    chafa_canvas_config_set_cell_geometry(config, screenWidth / KittyColumns, 200 / KittyRows);
  } else {
    chafa_canvas_config_set_geometry(config, columns_, rows_);
    chafa_canvas_config_set_cell_geometry(config, cellWidth_, cellHeight_);
  }
  chafa_canvas_config_set_pixel_mode(config, mode_ == PixelMode::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  if (termInfo_ != nullptr) return;
  // The fallback knows the sequences of both protocols: the one asked for is used, whatever
  // the terminal database thinks of this terminal.
  termInfo_ = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
}

PixelImage::~PixelImage() {
  if (canvas_ != nullptr) chafa_canvas_unref(canvas_);
  if (termInfo_ != nullptr) chafa_term_info_unref(termInfo_);
}

std::string PixelImage::encode(const machine::Adapter& adapter) {
  const machine::RgbImage screen = machine::RenderScreen(adapter);
  prepare(screen.width);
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
  if (mode_ == PixelMode::Kitty) {
    // Placed on the whole area rather than on the 80 x 25 cells it was laid out for.
    const std::string laidOut = ",c=" + std::to_string(KittyColumns) + ",r=" + std::to_string(KittyRows);
    const std::size_t at = out.find(laidOut);
    if (at != std::string::npos) {
      out.replace(at, laidOut.size(), ",c=" + std::to_string(columns_) + ",r=" + std::to_string(rows_));
    }
  }
  return out;
}

}  // namespace frontends::terminal
