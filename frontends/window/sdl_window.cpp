#include "frontends/window/sdl_window.h"

#include <algorithm>

#include "frontends/shared/cursor_mark.h"
#include "frontends/window/changed_areas.h"
#include "frontends/window/window_icon.h"
#include "machine/screen_render.h"

namespace frontends::window {

namespace {

// Two thirds of the screen's height, 4:3 (or 5:3 with room for a chart beside the screen), or
// less where the screen is narrow; the size is in the desktop's own units, so a HiDPI screen
// that doubles them still gets two thirds.
void DefaultSize(int& width, int& height, bool roomBeside) {
  const int across = roomBeside ? 5 : 4;
  width = roomBeside ? 1600 : 1280;
  height = 960;
  SDL_Rect screen, usable;
  if (SDL_GetDisplayBounds(0, &screen) != 0 || screen.w <= 0 || screen.h <= 0) return;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = screen;
  height = std::min({screen.h * 2 / 3, usable.h, usable.w * 3 / across});
  width = height * across / 3;
}

// A remembered size, kept within the screen it now opens on (a smaller one than it was on).
void RememberedSize(const WindowMemory& m, int& width, int& height) {
  width = m.width;
  height = m.height;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  width = std::min(width, usable.w);
  height = std::min(height, usable.h);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, const std::optional<WindowMemory>& remembered,
                                           std::string& error, bool roomBeside) {
  // The picture is made by the processor and shown through the plain window surface: a frame
  // costs about a millisecond, and no graphics driver (tens of megabytes, and a shader compiler
  // where there is no GPU) is loaded. SDL_RENDER_DRIVER, set by the user, still chooses a GPU.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  int width = 0, height = 0;
  if (remembered) {
    RememberedSize(*remembered, width, height);
  } else {
    DefaultSize(width, height, roomBeside);
  }
  const Uint32 full = remembered && remembered->fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | full);
  if (w->window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 320, 240);
  w->windowedWidth_ = width;
  w->windowedHeight_ = height;
  // The window shows the program's own icon, also where no desktop entry names it.
  if (SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(WindowIconRgba), WindowIconSize, WindowIconSize,
                                             32, WindowIconSize * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(w->window_, icon);
    SDL_FreeSurface(icon);
  }
  // No vsync: presenting is limited to the refresh rate by the front-end, and a run is paced
  // by the clock, never by a renderer that may or may not wait.
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (w->renderer_ == nullptr) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (w->renderer_ == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  w->software_ = SDL_GetRendererInfo(w->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return w;
}

// Order matters: destroying a renderer also frees its textures, so they go first, and the window
// goes last. The null checks serve a window whose opening failed halfway.
SdlWindow::~SdlWindow() {
  forgetTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlWindow::forgetTextures() {
  wholeNext_ = true;
  caption_.forgetTexture();
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
  if (view_ != nullptr) SDL_DestroyTexture(view_);
  source_ = scaled_ = view_ = nullptr;
  if (beside_ != nullptr) beside_->forgetTexture();
  nativeWidth_ = nativeHeight_ = 0;
}

bool SdlWindow::makeTextures(int nativeWidth, int nativeHeight, const Rect& viewport) {
  const Scale scale = WholeScale(nativeWidth, nativeHeight, viewport);
  // The key is the native size and the whole-number scale, not the viewport: resizing the window
  // within one scale keeps both textures, as only the last stretch changes.
  if (source_ != nullptr && nativeWidth == nativeWidth_ && nativeHeight == nativeHeight_ && scale == scale_) {
    return true;
  }
  forgetTextures();
  source_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, nativeWidth, nativeHeight);
  if (source_ == nullptr) return false;
  SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
  // Failure here is not an error: scaled_ stays null and draw() stretches the native image
  // directly.
  scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, nativeWidth * scale.x,
                              nativeHeight * scale.y);
  if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
  nativeWidth_ = nativeWidth;
  nativeHeight_ = nativeHeight;
  scale_ = scale;
  return true;
}

void SdlWindow::draw(const machine::Adapter& adapter) {
  drawPicture(adapter);
  drawCaption();
}

void SdlWindow::drawCaption() {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  caption_.draw(renderer_, outW, outH, whole_);
}

void SdlWindow::drawPicture(const machine::Adapter& adapter) {
  machine::RgbImage image = machine::RenderScreen(adapter);
  DrawCursorMark(image, adapter);
  drawImage(image);
}

bool SdlWindow::wholeFrame(int outWidth, int outHeight, int band, const chart::Rect& room) {
  const bool whole = wholeNext_ || !software_ || outWidth != drawnWidth_ || outHeight != drawnHeight_ ||
                     band != drawnBand_ || !(viewport_ == drawnViewport_) || !(room == drawnRoom_);
  wholeNext_ = false;
  drawnWidth_ = outWidth;
  drawnHeight_ = outHeight;
  drawnBand_ = band;
  drawnViewport_ = viewport_;
  drawnRoom_ = room;
  return whole;
}

void SdlWindow::drawImage(const machine::RgbImage& image) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // The caption's band at the foot, the screen and the chart in what is above it.
  const int band = caption_.height(outW, outH);
  viewport_ = AspectViewport(outW, outH - band);
  chart::Rect room;
  if (beside_ != nullptr) {
    const chart::ScreenAndChart lay = beside_->layOut(outW, outH - band);
    if (!lay.chart.empty()) viewport_ = {lay.screen.x, lay.screen.y, lay.screen.w, lay.screen.h};
    room = lay.chart;
  }
  whole_ = wholeFrame(outW, outH, band, room);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (software_ && viewport_.w > 0 && viewport_.h > 0) {
    // Only the borders, and only when everything is drawn: the picture covers the rest, and
    // clearing it too costs a whole frame.
    const SDL_Rect bars[] = {{0, 0, viewport_.x, outH},
                             {viewport_.x + viewport_.w, 0, outW - viewport_.x - viewport_.w, outH},
                             {0, 0, outW, viewport_.y},
                             {0, viewport_.y + viewport_.h, outW, outH - viewport_.y - viewport_.h}};
    for (const SDL_Rect& bar : bars) {
      if (whole_ && bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
  } else {
    SDL_RenderClear(renderer_);
  }
  if (beside_ != nullptr) beside_->draw(renderer_, room, whole_);
  if (image.width <= 0 || image.height <= 0 || viewport_.w <= 0 || viewport_.h <= 0) return;
  if (software_) {
    drawByProcessor(image);
    return;
  }
  if (!makeTextures(image.width, image.height, viewport_)) return;

  SDL_UpdateTexture(source_, nullptr, image.pixels.data(), image.width * static_cast<int>(sizeof(std::uint32_t)));
  const SDL_Rect dest{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
  if (scaled_ != nullptr && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
    SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, scaled_, nullptr, &dest);
  } else {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, source_, nullptr, &dest);
  }
}

void SdlWindow::drawByProcessor(const machine::RgbImage& image) {
  int w = 0, h = 0;
  if (view_ != nullptr) SDL_QueryTexture(view_, nullptr, nullptr, &w, &h);
  if (view_ == nullptr || w != viewport_.w || h != viewport_.h) {
    if (view_ != nullptr) SDL_DestroyTexture(view_);
    view_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, viewport_.w, viewport_.h);
    if (view_ == nullptr) return;
    whole_ = true;
  }
  // The window's surface still shows the picture drawn last: only where this one differs is
  // drawn again (all of it in a whole frame).
  const std::vector<Rect> areas =
      whole_ ? std::vector<Rect>{{0, 0, image.width, image.height}} : ChangedAreas(drawn_, image);
  for (const Rect& area : areas) {
    const Rect out = scaler_.outputFrom(image.width, image.height, viewport_.w, viewport_.h, area);
    if (out.w <= 0 || out.h <= 0) continue;
    const SDL_Rect part{out.x, out.y, out.w, out.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(view_, &part, &pixels, &pitch) != 0) return;
    scaler_.scale(image, viewport_.w, viewport_.h, static_cast<std::uint32_t*>(pixels), pitch, out);
    SDL_UnlockTexture(view_);
    const SDL_Rect dest{viewport_.x + out.x, viewport_.y + out.y, out.w, out.h};
    SDL_RenderCopy(renderer_, view_, &part, &dest);
  }
  drawn_.width = image.width;
  drawn_.height = image.height;
  drawn_.pixels.assign(image.pixels.begin(), image.pixels.end());
}

void SdlWindow::present(const machine::Adapter& adapter) {
  draw(adapter);
  SDL_RenderPresent(renderer_);
}

// Call it after draw() rather than present(): SDL does not promise what the back buffer holds once
// it has been shown.
bool SdlWindow::readBack(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                              width * static_cast<int>(sizeof(std::uint32_t))) == 0;
}

void SdlWindow::toggleFullScreen() {
  wholeNext_ = true;
  SDL_SetWindowFullscreen(window_, fullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::sizeChanged() {
  wholeNext_ = true;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) return;
  SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
}

WindowMemory SdlWindow::memory() const { return {windowedWidth_, windowedHeight_, fullScreen()}; }

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // The rate must be above zero, because the front-end divides by it to get the time of a frame.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "";
  return info.name;
}

}  // namespace frontends::window
