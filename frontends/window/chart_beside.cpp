#include "frontends/window/chart_beside.h"

namespace frontends::window {

chart::ScreenAndChart ChartBeside::layOut(int width, int height) const {
  return chart::LayOut(width, height, model_.shown(), LeastRoom);
}

void ChartBeside::forgetTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  uploaded_ = false;
}

bool ChartBeside::behind() const { return hasRoom_ && (!canvas_ || !uploaded_ || canvas_->behind(model_)); }

void ChartBeside::draw(SDL_Renderer* renderer, const chart::Rect& room, bool whole) {
  hasRoom_ = !room.empty();
  if (!hasRoom_) return;
  if (!canvas_ || canvas_->width() != room.w || canvas_->height() != room.h) {
    canvas_ = std::make_unique<chart::drawing::ChartCanvas>(room.w, room.h);
    forgetTexture();
  }
  if (texture_ == nullptr) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, room.w, room.h);
    if (texture_ == nullptr) return;
  }
  const chart::Rect all{0, 0, room.w, room.h};
  canvas_->draw(model_);
  // A new texture takes the whole canvas; else only the pieces that changed.
  const std::vector<chart::Rect> changed = uploaded_ ? canvas_->changedAreas() : std::vector<chart::Rect>{all};
  for (const chart::Rect& c : changed) {
    // The canvas's pixels are SDL's RGB888: 0x00RRGGBB in native order.
    const SDL_Rect part{c.x, c.y, c.w, c.h};
    const std::uint32_t* from = canvas_->pixels() + c.y * canvas_->stride() + c.x;
    SDL_UpdateTexture(texture_, &part, from, canvas_->stride() * static_cast<int>(sizeof(std::uint32_t)));
    uploaded_ = true;
    if (!whole) copy(renderer, room, c);
  }
  if (whole) copy(renderer, room, all);
}

void ChartBeside::copy(SDL_Renderer* renderer, const chart::Rect& room, const chart::Rect& part) {
  const SDL_Rect from{part.x, part.y, part.w, part.h};
  const SDL_Rect to{room.x + part.x, room.y + part.y, part.w, part.h};
  SDL_RenderCopy(renderer, texture_, &from, &to);
}

}  // namespace frontends::window
