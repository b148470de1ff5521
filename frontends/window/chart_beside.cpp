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

void ChartBeside::draw(SDL_Renderer* renderer, const chart::Rect& room) {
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
  const chart::Rect changed = canvas_->draw(model_);
  if (!uploaded_ || !changed.empty()) {
    // The canvas's pixels are SDL's RGB888: 0x00RRGGBB in native order.
    const chart::Rect whole = uploaded_ ? changed : chart::Rect{0, 0, room.w, room.h};
    const SDL_Rect part{whole.x, whole.y, whole.w, whole.h};
    const std::uint32_t* from = canvas_->pixels() + whole.y * canvas_->stride() + whole.x;
    SDL_UpdateTexture(texture_, &part, from, canvas_->stride() * static_cast<int>(sizeof(std::uint32_t)));
    uploaded_ = true;
  }
  const SDL_Rect dest{room.x, room.y, room.w, room.h};
  SDL_RenderCopy(renderer, texture_, nullptr, &dest);
}

}  // namespace frontends::window
