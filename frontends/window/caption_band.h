#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/shared/device.h"

namespace frontends::window {

// The lesson's caption in a band across the foot of the window, under the picture and never
// over it: the PC's 8 x 8 font enlarged by a whole number so that a class at the back of a room
// can read it (three times on a 1080-row screen), light on dark, the note of a pause in yellow.
// While no caption is shown the band takes no room.
class CaptionBand {
 public:
  CaptionBand() = default;
  CaptionBand(const CaptionBand&) = delete;
  CaptionBand& operator=(const CaptionBand&) = delete;
  ~CaptionBand();

  void set(const LessonCaption& caption) { caption_ = caption; }
  // The rows of pixels the band takes at the foot of an output of this size (0: none).
  int height(int outWidth, int outHeight) const;
  // Draws the band into the bottom `height` rows of the output: in a `whole` frame, or when
  // it changed since it was last drawn.
  void draw(SDL_Renderer* renderer, int outWidth, int outHeight, bool whole = true);
  // The textures are gone with their renderer: made again at the next draw.
  void forgetTexture();

  // The most lines a caption takes, its pause note included.
  static constexpr std::size_t MaxLines = 4;

 private:
  static int GlyphScale(int outHeight);
  std::vector<std::string> lines(int outWidth, int outHeight) const;
  void paint(int outWidth, int outHeight, int band, const std::vector<std::string>& shown);

  LessonCaption caption_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<std::string> painted_;  // the lines the texture holds
  bool paintedWaiting_ = false;
  bool hasPainted_ = false;  // the texture holds those lines
};

}  // namespace frontends::window
