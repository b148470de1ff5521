#pragma once
// A figure's SVG read back as its lines and labels, for the tests of the figures and of the
// options that draw them.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_figure {

// The SVG read back: the lines and labels PLplot wrote, in the page's own coordinates (y up).
struct Svg {
  struct Polyline {
    double width;
    std::string colour;
    std::vector<std::pair<double, double>> points;
    bool dashed = false, filled = false;
    std::string dashes;  // the stroke-dasharray, empty for a solid line
  };
  struct Text {
    double x, y;
    std::string anchor, text;
  };
  std::vector<Polyline> lines;
  std::vector<Text> texts;
};

inline std::string DecodeEntities(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, "&#x") == 0) {
      const std::size_t semi = s.find(';', i);
      out += static_cast<char>(std::stoi(s.substr(i + 3, semi - i - 3), nullptr, 16));
      i = semi;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Characters of a UTF-8 text.
inline std::size_t Glyphs(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A label that is a number (tick labels), or nothing.
inline std::optional<double> Number(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

inline Svg ReadSvg(const std::string& text) {
  Svg svg;
  static const std::regex line(R"re(<polyline\s+stroke-width="([^"]+)"\s+stroke="([^"]+)"([^>]*?)points="([^"]*)")re");
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
    const std::string attributes = (*it)[3];
    Svg::Polyline p{std::stod((*it)[1]),
                    (*it)[2],
                    {},
                    attributes.find("stroke-dasharray") != std::string::npos,
                    attributes.find("fill=\"#") != std::string::npos,
                    ""};
    static const std::regex dashes(R"re(stroke-dasharray="([^"]+)")re");
    std::smatch d;
    if (std::regex_search(attributes, d, dashes)) p.dashes = d[1];
    std::istringstream pts((*it)[4]);
    double x, y;
    char comma;
    while (pts >> x >> comma >> y) p.points.emplace_back(x, y);
    svg.lines.push_back(p);
  }
  static const std::regex label(
      R"re(<text[^>]*?transform="matrix\([^ ]+ [^ ]+ [^ ]+ [^ ]+ ([^ ]+) ([^ )]+)\)"\s+text-anchor="([a-z]+)"[^>]*>\s*<tspan[^>]*>([^<]*)</tspan>)re");
  for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) {
    svg.texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3], DecodeEntities((*it)[4])});
  }
  return svg;
}

}  // namespace test_figure
