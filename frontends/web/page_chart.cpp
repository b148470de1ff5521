#include "frontends/web/page_chart.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "chart/chart_style.h"

// The page's side of the live chart: live_chart.js reads the model through these, at most once
// a frame and only when its version moved, and draws it with uPlot.

namespace {

chart::ChartModel* exposed = nullptr;

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string Hex(chart::Colour c) {
  const chart::Rgb rgb = chart::RgbOf(c);
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return text;
}

std::string Number(double v) {
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

void AppendPanels(std::string& out, const chart::ChartModel& m) {
  out += "\"panels\":[";
  for (std::size_t p = 0; p < m.panels().size(); ++p) {
    const chart::ChartPanel& panel = m.panels()[p];
    out += p ? ",{" : "{";
    out += "\"heading\":";
    AppendQuoted(out, panel.heading);
    out += ",\"unit\":";
    AppendQuoted(out, panel.unit);
    out += ",\"lo\":" + Number(panel.scale.lo()) + ",\"hi\":" + Number(panel.scale.hi()) + ",\"series\":[";
    for (std::size_t s = 0; s < panel.series.size(); ++s) {
      const chart::ChartSeries& series = panel.series[s];
      out += s ? ",{" : "{";
      out += "\"name\":";
      AppendQuoted(out, chart::NameOf(series.column));
      out += ",\"colour\":\"" + Hex(series.style.colour) +
             "\",\"dash\":" + std::to_string(static_cast<int>(series.style.dash)) +
             ",\"current\":" + Number(series.current()) + "}";
    }
    out += "]}";
  }
  out += "]";
}

void AppendMarks(std::string& out, const chart::ChartModel& m) {
  out += "\"marks\":[";
  for (std::size_t i = 0; i < m.marks().size(); ++i) {
    const chart::ChartMark& mark = m.marks()[i];
    out += i ? ",{" : "{";
    out += "\"step\":" + std::to_string(mark.step) + ",\"kind\":\"";
    out += mark.kind == chart::MarkKind::RunStart ? "run" : "key";
    out += "\",\"label\":";
    AppendQuoted(out, mark.label);
    out += ",\"detail\":";
    AppendQuoted(out, mark.detail);
    out += "}";
  }
  out += "]";
}

}  // namespace

// Called by the page at any time, also while the program sleeps: none may yield.
extern "C" {

// The model's two counts, [version, frameVersion], in a pair of doubles; -1 without a chart.
EMSCRIPTEN_KEEPALIVE const double* circulus_chart_version() {
  static double counts[2];
  counts[0] = exposed ? static_cast<double>(exposed->version()) : -1;
  counts[1] = exposed ? static_cast<double>(exposed->frameVersion()) : -1;
  return counts;
}

// Everything of the chart but its values, as JSON: the panels with their scales and series,
// the time window, the marks, the last event and the caption.
EMSCRIPTEN_KEEPALIVE const char* circulus_chart_frame() {
  static std::string out;
  out = "{";
  if (exposed) {
    const chart::ChartModel& m = *exposed;
    out += "\"shown\":" + std::string(m.shown() ? "true" : "false") +
           ",\"windowStart\":" + std::to_string(m.windowStart()) +
           ",\"windowSteps\":" + std::to_string(m.windowSteps()) + ",\"held\":" + std::to_string(m.stepsHeld()) +
           ",\"minutesPerStep\":" + Number(chart::MinutesPerStep) + ",\"inkColour\":\"" + Hex(chart::Colour::Ink) +
           "\",\"gridColour\":\"" + Hex(chart::Colour::Grid) + "\",\"markColour\":\"" + Hex(chart::Colour::Mark) +
           "\",\"groundColour\":\"" + Hex(chart::Colour::Ground) + "\",";
    AppendPanels(out, m);
    out += ",";
    AppendMarks(out, m);
    out += ",\"lastEvent\":";
    AppendQuoted(out, m.lastEvent());
    out += ",\"caption\":";
    AppendQuoted(out, m.caption());
  }
  out += "}";
  return out.c_str();
}

// The values of one series, from the window's first step on (stepsHeld() of them).
EMSCRIPTEN_KEEPALIVE const float* circulus_chart_values(int panel, int series) {
  if (!exposed) return nullptr;
  return exposed->panels()
      .at(static_cast<std::size_t>(panel))
      .series.at(static_cast<std::size_t>(series))
      .values.data();
}

// The chart's button and key: shown or hidden.
EMSCRIPTEN_KEEPALIVE int circulus_chart_toggle() {
  if (!exposed) return 0;
  exposed->toggle();
  return exposed->shown() ? 1 : 0;
}

}  // extern "C"

namespace frontends::web {

void ExposeChart(chart::ChartModel* model) { exposed = model; }

}  // namespace frontends::web
