#include "outputs/plot/figure_page.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace outputs::plot {

namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb Palette[ColourCount] = {{255, 255, 255}, {34, 34, 34},   {217, 217, 217}, {120, 120, 120}, {213, 94, 0},
                                      {0, 114, 178},   {86, 180, 233}, {0, 158, 115},   {204, 121, 167}, {230, 159, 0}};
// A dashed line of an SVG is drawn in a twin of its colour, one step off in blue, which the
// finished file turns back into the colour and a dash pattern.
int TwinIndex(Colour c, Dash d) { return ColourCount + static_cast<int>(c) * DashCount + static_cast<int>(d); }
Rgb TwinOf(Colour c, Dash d) {
  Rgb rgb = Palette[c];
  rgb.b = rgb.b >= 128 ? rgb.b - static_cast<int>(d) : rgb.b + static_cast<int>(d);
  return rgb;
}

// Dash patterns: marks and spaces in thousandths of the page's width, a mark and its space a
// pair, at most three pairs.
struct Pattern {
  int count;
  double mark[3], space[3];
};
const Pattern Patterns[DashCount] = {
    {0, {}, {}},  // Solid
    {1, {15}, {8}},  // Long
    {1, {2.5}, {6}},  // Dotted
    {2, {15, 2.5}, {6, 6}},  // DashDot
    {1, {6}, {5}},  // Short
    {2, {22, 6}, {6, 6}},  // LongShort
    {3, {12, 2.5, 2.5}, {5, 5, 5}},  // DashDotDot
    {1, {2.5}, {2.5}},  // DenseDots
    {1, {34}, {8}},  // VeryLong
    {3, {26, 2.5, 2.5}, {6, 6, 6}},  // LongDotDot
    {2, {6, 2.5}, {5, 5}},  // ShortDot
    {1, {10}, {16}},  // Spaced
};

// A pattern as an SVG's stroke-dasharray, in the SVG's units (its page is 1600 wide).
std::string SvgDashes(const Pattern& p) {
  std::string out;
  for (int i = 0; i < p.count; ++i) {
    for (double v : {p.mark[i], p.space[i]}) {
      char text[16];
      std::snprintf(text, sizeof text, "%g", v * 1.6);
      out += (out.empty() ? "" : ",") + std::string(text);
    }
  }
  return out;
}

std::string Hex(const Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

void AppendUtf8(std::string& out, unsigned long c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// PLplot's SVG spells every character of a text as a numeric entity; a reader (and a search in
// the file) wants the text itself. Only what XML needs escaped stays an entity.
std::string PlainText(const std::string& svg) {
  std::string out;
  out.reserve(svg.size());
  for (std::size_t i = 0; i < svg.size(); ++i) {
    if (svg.compare(i, 3, "&#x") == 0) {
      const std::size_t semi = svg.find(';', i);
      if (semi != std::string::npos && semi - i <= 10) {
        const unsigned long c = std::strtoul(svg.substr(i + 3, semi - i - 3).c_str(), nullptr, 16);
        if (c == '<' || c == '>' || c == '&' || c == '"' || c < 0x20) {
          out.append(svg, i, semi + 1 - i);
        } else {
          AppendUtf8(out, c);
        }
        i = semi;
        continue;
      }
    }
    out += svg[i];
  }
  return out;
}

// The twin colours of dashed lines back to their colours, with their dash patterns.
std::string DashedPaths(std::string svg) {
  for (int c = 0; c < ColourCount; ++c) {
    for (int d = 1; d < DashCount; ++d) {
      const std::string twin = "stroke=\"" + Hex(TwinOf(static_cast<Colour>(c), static_cast<Dash>(d))) + "\"";
      const std::string real = "stroke=\"" + Hex(Palette[c]) + "\" stroke-dasharray=\"" + SvgDashes(Patterns[d]) + "\"";
      for (std::size_t at = svg.find(twin); at != std::string::npos; at = svg.find(twin, at + real.size())) {
        svg.replace(at, twin.size(), real);
      }
    }
  }
  return svg;
}

// PLplot ends the program on a device it does not have, so the device is looked for first.
bool HasDevice(const char* name) {
  static const char* menuTable[128];
  static const char* nameTable[128];
  const char** menus = menuTable;
  const char** names = nameTable;
  int count = 128;  // in: room in the tables; out: devices listed
  plgDevs(&menus, &names, &count);
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(names[i], name) == 0) return true;
  }
  return false;
}

// Lettering of 16 points on the 19.05 cm slide, 3 % of the page's height.
constexpr double KeyScale = 0.75 * 36.0 / 28.0;

}  // namespace

Page PageOf(PlotFormat format) {
  switch (format) {
    case PlotFormat::Svg: return {format, "svg", 1600, 1200, 0.75, KeyScale, 4.0, 1.5};
    case PlotFormat::Pdf:
      // 25.4 x 19.05 cm, a 4:3 slide; lettering and lines scaled with the page.
      return {format, "pdfcairo", 720, 540, 0.75, KeyScale, 1.8, 0.7};
    case PlotFormat::Png: break;
  }
  return {PlotFormat::Png, "pngcairo", 1600, 1200, 0.75, KeyScale, 4.0, 1.5};
}

void SetLine(plstream& pls, const Page& page, Colour colour, Dash dash) {
  if (page.format == PlotFormat::Svg) {
    pls.col0(dash == Dash::Solid ? colour : TwinIndex(colour, dash));
    pls.styl(0, nullptr, nullptr);
    return;
  }
  pls.col0(colour);
  const Pattern& p = Patterns[static_cast<int>(dash)];
  PLINT mark[3], space[3];  // micrometres
  for (int i = 0; i < p.count; ++i) {
    mark[i] = static_cast<PLINT>(std::lround(p.mark[i] * page.widthMm));
    space[i] = static_cast<PLINT>(std::lround(p.space[i] * page.widthMm));
  }
  pls.styl(p.count, p.count ? mark : nullptr, p.count ? space : nullptr);
}

double TextWidth(std::size_t chars, double scale) {
  // The font's characters are about 0.56 of its height wide; 28 px of height at scale 0.75 on
  // a page 1600 wide.
  const double height = 28.0 / 1600.0 * scale / 0.75;
  return static_cast<double>(chars) * height * 0.56;
}

double LineHeight(double scale) { return 28.0 / 1200.0 * scale / 0.75 * 1.25; }

std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string Fit(const std::string& text, std::size_t chars) {
  if (Characters(text) <= chars) return text;
  std::string out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && ++n > chars - 1) break;
    out += text[i];
  }
  return out + "\u2026";
}

namespace {

// Draws the figure into the file `scratch` through a stream of its own, which finishes the file
// when it ends. Empty, or what PLplot refused.
std::string DrawInto(const std::string& scratch, Page page, const std::function<void(plstream&, const Page&)>& draw) {
  PLINT refused = 0;
  char refusal[320] = "";
  plstream pls;
  pls.sdev(page.device);
  pls.sfnam(scratch.c_str());
  pls.spage(0, 0, page.width, page.height, 0, 0);
  pls.scmap0n(ColourCount + ColourCount * DashCount);
  for (int c = 0; c < ColourCount; ++c) {
    pls.scol0(c, Palette[c].r, Palette[c].g, Palette[c].b);
    for (int d = 0; d < DashCount; ++d) {
      const Rgb twin = TwinOf(static_cast<Colour>(c), static_cast<Dash>(d));
      pls.scol0(TwinIndex(static_cast<Colour>(c), static_cast<Dash>(d)), twin.r, twin.g, twin.b);
    }
  }
  // PLplot's refusals (a frame with no room) are noted here rather than printed and passed
  // over: a figure that lost a part is not written.
  pls.sError(&refused, refusal);
  pls.init();
  pls.schr(0, page.charScale);
  pls.adv(0);
  PLFLT x0, x1, y0, y1;
  pls.gspa(x0, x1, y0, y1);
  page.widthMm = x1 - x0;
  draw(pls, page);
  std::string why = refused != 0 ? refusal : "";
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  return refused != 0 && why.empty() ? "no reason given" : why;
}

}  // namespace

bool WriteFigure(PlotFormat format, OutputFile& out, const std::function<void(plstream&, const Page&)>& draw,
                 std::string& error) {
  const Page page = PageOf(format);
  auto fail = [&](const std::string& why) {
    error = "cannot draw " + out.path() + ": " + why;
    out.discard();
    return false;
  };
  if (!HasDevice(page.device))
    return fail(std::string("PLplot has no ") + page.device + " driver (install plplot-driver-cairo)");
  // PLplot draws into a scratch file of its own, which it opens by name and closes at its end
  // (it ends the program on a file it cannot open, so the file is made here first); the figure
  // then goes out as a whole.
  const char* tmp = std::getenv("TMPDIR");
  std::string scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/circulus-plot-XXXXXX";
  const int fd = mkstemp(scratch.data());
  if (fd < 0) return fail(std::string("no scratch file: ") + std::strerror(errno));
  close(fd);
  const std::string refused = DrawInto(scratch, page, draw);
  std::ifstream in(scratch, std::ios::binary);
  std::ostringstream figure;
  figure << in.rdbuf();
  const bool read = static_cast<bool>(in) || in.eof();
  in.close();
  std::remove(scratch.c_str());
  if (!refused.empty()) return fail("PLplot refused a part of it (" + refused + ")");
  if (!read || figure.str().empty()) return fail("the figure could not be read back");
  out.write(format == PlotFormat::Svg ? DashedPaths(PlainText(figure.str())) : figure.str());
  return out.commit(error);
}

}  // namespace outputs::plot
