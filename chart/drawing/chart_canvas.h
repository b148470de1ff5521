#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/chart_model.h"
#include "chart/chart_room.h"

namespace chart::drawing {

// The live chart drawn by PLplot into pixels of the program's own (through the extcairo driver
// into a cairo image), so that it looks as the session's figure does: the panels stacked, each
// with its heading, unit and scale, the current values beside them in the lines' colours and
// dashes, the run starts and live keys marked with short labels. A drawing renews only what the
// model says has moved: the whole frame when a scale or the time window changed, else the new
// pieces of line, the new marks and the current values where a reading changed. (A lesson's
// caption is the front-end's to show, in its own place.)
class ChartCanvas {
 public:
  ChartCanvas(int width, int height);
  ~ChartCanvas();
  ChartCanvas(const ChartCanvas&) = delete;
  ChartCanvas& operator=(const ChartCanvas&) = delete;

  // Brings the pixels up to the model; returns the part that changed (empty: nothing did).
  Rect draw(const ChartModel& model);
  // The pieces of that part which the last draw() changed (a few small ones at a step).
  const std::vector<Rect>& changedAreas() const;
  // Whether draw() would change anything.
  bool behind(const ChartModel& model) const;

  int width() const { return width_; }
  int height() const { return height_; }
  // 0x00RRGGBB pixels, row after row, `stride()` pixels apart.
  const std::uint32_t* pixels() const;
  int stride() const;

 private:
  struct Drawing;
  int width_, height_;
  std::unique_ptr<Drawing> d_;
};

}  // namespace chart::drawing
