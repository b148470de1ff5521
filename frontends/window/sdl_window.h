#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/window/caption_band.h"
#include "frontends/window/chart_beside.h"
#include "frontends/window/frame_layout.h"
#include "frontends/window/viewport_scaler.h"
#include "frontends/window/window_memory.h"
#include "machine/adapter.h"

namespace frontends::window {

// The window that shows the adapter as a 4:3 monitor would: the mode's native image, repeated
// by whole numbers with nearest neighbour, then smoothed only in the last stretch to the 4:3
// area of the window, black around it. With SDL's software renderer (the default) the
// processor makes that picture (ViewportScaler); with a GPU renderer, asked for through
// SDL_RENDER_DRIVER, the GPU does both stretches through an intermediate texture. Video must
// be started. With the software renderer, whose drawing stays in the window's surface from one
// frame to the next, a frame draws only what changed: the rows of the picture whose pixels
// moved, the part of the chart that moved, the caption when it did; everything after a change
// of size, layout or renderer, or once the window asks for it (invalidate()).
class SdlWindow {
 public:
  // At the remembered size and full-screen state, or else at two thirds of the screen's height
  // (less where the screen is narrow), 4:3, or wide enough for a chart beside the screen with
  // `roomBeside`.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, const std::optional<WindowMemory>& remembered,
                                         std::string& error, bool roomBeside = false);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Draws the screen into the back buffer (with the cursor mark) without showing it, and the
  // lesson's caption under it.
  void draw(const machine::Adapter& adapter);
  // Draws a picture of the screen (at any size) into the 4:3 area, without showing it.
  void drawImage(const machine::RgbImage& image);
  // Draws the caption band below the picture, without showing it.
  void drawCaption();
  void show() { SDL_RenderPresent(renderer_); }
  CaptionBand& captionBand() { return caption_; }
  // Draws and shows the screen.
  void present(const machine::Adapter& adapter);
  // The back buffer as 0xRRGGBB pixels, as last drawn; false when the renderer cannot read.
  bool readBack(std::vector<std::uint32_t>& pixels, int& width, int& height);

  void toggleFullScreen();
  bool fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
  // The size and state to remember: the size out of full screen, as last seen.
  WindowMemory memory() const;
  // Notes the size out of full screen after a change of size.
  void sizeChanged();
  // The next frame draws the whole window (it was exposed, shown again, or its surface lost).
  void invalidate() { wholeNext_ = true; }
  SDL_Window* handle() const { return window_; }
  void setTitle(const std::string& title);
  // The textures are gone (a renderer reset); they are made again at the next draw.
  void forgetTextures();
  // The live chart, drawn in the room the screen leaves; none: the screen alone.
  void setBeside(ChartBeside* beside) { beside_ = beside; }

  // The display's refresh rate in Hz (60 when it does not say).
  int refreshRate() const;
  Uint32 id() const { return SDL_GetWindowID(window_); }
  Rect viewport() const { return viewport_; }
  std::string rendererName() const;

 private:
  SdlWindow() = default;
  bool makeTextures(int nativeWidth, int nativeHeight, const Rect& viewport);
  // Whether this frame must draw everything: a new layout, renderer or size, or asked for.
  bool wholeFrame(int outWidth, int outHeight, int band, const chart::Rect& room);
  void drawByProcessor(const machine::RgbImage& image);
  void drawPicture(const machine::Adapter& adapter);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;  // the native image
  SDL_Texture* scaled_ = nullptr;  // the whole-number enlargement (none: renderer has no targets)
  SDL_Texture* view_ = nullptr;  // software renderer: the finished picture at the viewport's size
  bool software_ = false;
  ViewportScaler scaler_;
  int nativeWidth_ = 0, nativeHeight_ = 0;
  Scale scale_;
  Rect viewport_;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the last size out of full screen
  ChartBeside* beside_ = nullptr;
  CaptionBand caption_;
  machine::RgbImage drawn_;  // the picture as the window's surface holds it (software renderer)
  bool wholeNext_ = true;
  bool whole_ = true;  // this frame draws everything
  int drawnWidth_ = 0, drawnHeight_ = 0, drawnBand_ = 0;  // the layout of the last frame
  Rect drawnViewport_;
  chart::Rect drawnRoom_;
};

}  // namespace frontends::window
