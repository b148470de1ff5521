#pragma once
#include <SDL2/SDL.h>

#include <memory>

#include "chart/chart_model.h"
#include "chart/chart_room.h"
#include "chart/drawing/chart_canvas.h"

namespace frontends::window {

// The live chart in the room that the 4:3 screen leaves in the window: drawn by the chart's
// canvas at the room's size, only its changes taken into a texture and put beside the screen
// (all of it in a frame that draws the whole window).
class ChartBeside {
 public:
  explicit ChartBeside(chart::ChartModel& model) : model_(model) {}
  ~ChartBeside() { forgetTexture(); }
  ChartBeside(const ChartBeside&) = delete;
  ChartBeside& operator=(const ChartBeside&) = delete;

  chart::ChartModel& model() { return model_; }
  // Where the screen and the chart go in a window's drawing area of this size.
  chart::ScreenAndChart layOut(int width, int height) const;
  // Draws the chart into `room` of the renderer's target: all of it for a `whole` frame, else
  // only what changed since the last; nothing where the room is empty.
  void draw(SDL_Renderer* renderer, const chart::Rect& room, bool whole = true);
  // True when a frame would show something of the chart that the last one did not.
  bool behind() const;
  // The texture is gone with its renderer; it is made again at the next draw.
  void forgetTexture();

  // The narrowest room a chart is drawn in: its panels, scales and values still readable.
  static constexpr int LeastRoom = 200;

 private:
  // Puts `part` of the texture into its place in `room`.
  void copy(SDL_Renderer* renderer, const chart::Rect& room, const chart::Rect& part);

  chart::ChartModel& model_;
  std::unique_ptr<chart::drawing::ChartCanvas> canvas_;
  SDL_Texture* texture_ = nullptr;
  bool hasRoom_ = false;
  bool uploaded_ = false;  // the texture holds the canvas as last drawn
};

}  // namespace frontends::window
