#include "app/options.h"

#include <charconv>

#ifdef CIRCULUS_WITH_PLOT
#include "outputs/plot/session_plot.h"
#endif

namespace app {

const char* const Usage =
    "usage: circulus [--window] [--speed N] [--keys TEXT] [--keys-file FILE] [--record FILE]\n"
    "                [--results FILE] [--plot FILE]\n"
    "       circulus --terminal [--colors full|256|16] [--pixels auto|off|sixel|kitty]\n"
    "                [--quiet] [--speed N] [--keys TEXT] [--keys-file FILE] [--record FILE]\n"
    "                [--results FILE] [--plot FILE]\n"
    "       circulus --headless [--keys TEXT] [--keys-file FILE] [--screen FILE] [--png FILE]\n"
    "                [--record FILE] [--results FILE] [--plot FILE] [--max-steps N]\n"
    "       circulus --plot-record RECORD --plot FILE\n"
    "       circulus --plot-steady TABLE [--plot-steady TABLE ...] --plot FILE\n"
    "\n"
    "  --window         the simulator in a window (the default where a display exists)\n"
    "  --terminal       the simulator in this terminal, 80 x 25 or more (the default\n"
    "                   without a display)\n"
    "  --colors C       the terminal's colours: full, 256 or 16 (default: as detected)\n"
    "  --pixels P       the picture as real pixels: auto (where the terminal has them),\n"
    "                   off (characters), sixel or kitty (default auto)\n"
    "  --quiet          no terminal bell for the tune\n"
    "  --speed N        steps per second while a run is shown (default 20; 0: no limit)\n"
    "  --headless       no display: keys from --keys, the screen written at the end\n"
    "  --keys TEXT      keys to type: characters, {enter} {esc} {backspace} {tab} {ctrl-c}\n"
    "                   {ctrl-break} {up} {down} {left} {right} {f1}..{f10}, {{ for {,\n"
    "                   {space} {hash}, {idle N}: the next N key polls of a run find no key,\n"
    "                   {wait}: the keys after it wait until the program asks for a key\n"
    "  --keys-file FILE keys to type from a file (a lesson), before those of --keys: line\n"
    "                   ends and the spaces around a line are layout, # starts a comment\n"
    "  --screen FILE    at the end, write the 25 screen rows as text\n"
    "  --png FILE       at the end, write the screen as a PNG picture\n"
    "  --record FILE    write every step of every run as a CSV line\n"
    "  --results FILE   append one CSV line per results screen (a table for a report)\n"
    "  --plot FILE      at the end, a figure of the session (.png, .svg or .pdf)\n"
    "  --plot-record R  with --plot FILE: a figure of the run record R, nothing run\n"
    "  --plot-format F  the figure as png, svg or pdf (default: by --plot's ending;\n"
    "                   png for - and for a device or pipe)\n"
    "  --plot-runs LIST the runs the figure shows: 2-4, 2,4, 3- (default: all but the\n"
    "                   start-up run, when later runs exist)\n"
    "  --plot-start-up  the figure keeps the start-up run from the built-in values\n"
    "  --plot-overlay   the figure's runs overlaid, each from its start\n"
    "  --plot-steady T  with --plot FILE: cardiac output against right atrial pressure\n"
    "                   from the results table T (again for more tables), nothing run\n"
    "  --max-steps N    end after N steps have been shown (headless default 1000000)\n"
    "  --help           this text\n"
    "  --version        the program's name and version\n";

namespace {

template <typename T>
bool ParseCount(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.frontEnd = FrontEndChoice::Headless;
    } else if (a == "--window") {
      o.frontEnd = FrontEndChoice::Window;
    } else if (a == "--terminal") {
      o.frontEnd = FrontEndChoice::Terminal;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--colors" || a == "--pixels") {
      std::optional<std::string>& into = a == "--colors" ? o.colours : o.pixels;
      if (!value(into)) return std::nullopt;
      const bool known = a == "--colors" ? (*into == "full" || *into == "256" || *into == "16")
                                         : (*into == "auto" || *into == "off" || *into == "sixel" || *into == "kitty");
      if (!known) {
        error = a == "--colors" ? "--colors takes full, 256 or 16, not '" + *into + "'"
                                : "--pixels takes auto, off, sixel or kitty, not '" + *into + "'";
        return std::nullopt;
      }
    } else if (a == "--keys") {
      if (!value(o.keys)) return std::nullopt;
    } else if (a == "--keys-file") {
      if (!value(o.keysFile)) return std::nullopt;
    } else if (a == "--screen") {
      if (!value(o.screenFile)) return std::nullopt;
    } else if (a == "--png") {
      if (!value(o.pngFile)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.recordFile)) return std::nullopt;
    } else if (a == "--plot") {
      if (!value(o.plotFile)) return std::nullopt;
#ifndef CIRCULUS_WITH_PLOT
      error = "--plot: this build draws no figures";  // the web page's
      return std::nullopt;
#endif
    } else if (a == "--plot-format") {
      if (!value(o.plotFormat)) return std::nullopt;
      if (*o.plotFormat != "png" && *o.plotFormat != "svg" && *o.plotFormat != "pdf") {
        error = "--plot-format takes png, svg or pdf, not '" + *o.plotFormat + "'";
        return std::nullopt;
      }
    } else if (a == "--plot-runs") {
      if (!value(o.plotRuns)) return std::nullopt;
#ifdef CIRCULUS_WITH_PLOT
      if (!outputs::plot::ParseRunChoice(*o.plotRuns, error)) return std::nullopt;
#endif
    } else if (a == "--plot-start-up") {
      o.plotStartUp = true;
    } else if (a == "--plot-overlay") {
      o.plotOverlay = true;
    } else if (a == "--plot-steady") {
      std::optional<std::string> table;
      if (!value(table)) return std::nullopt;
      o.plotSteadyFiles.push_back(*table);
    } else if (a == "--plot-record") {
      if (!value(o.plotRecordFile)) return std::nullopt;
    } else if (a == "--results") {
      if (!value(o.resultsFile)) return std::nullopt;
    } else if (a == "--max-steps" || a == "--speed") {
      std::optional<std::string> text;
      if (!value(text)) return std::nullopt;
      if (a == "--max-steps") {
        std::uint64_t n = 0;
        if (!ParseCount(*text, n)) {
          error = "--max-steps needs a whole number, not '" + *text + "'";
          return std::nullopt;
        }
        o.maxSteps = n;
      } else {
        unsigned n = 0;
        if (!ParseCount(*text, n)) {
          error = "--speed needs a whole number of steps per second, not '" + *text + "'";
          return std::nullopt;
        }
        o.speed = n;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  if ((o.plotFormat || o.plotRuns || o.plotStartUp || o.plotOverlay) && !o.plotFile) {
    error = "--plot-format, --plot-runs, --plot-start-up and --plot-overlay shape the figure of --plot FILE";
    return std::nullopt;
  }
#ifdef CIRCULUS_WITH_PLOT
  // A name that gives no format needs --plot-format, unless it is standard output, a device or a
  // pipe (which get PNG).
  if (o.plotFile && !outputs::plot::FormatFor({o.plotFormat ? outputs::plot::FormatNamed(*o.plotFormat) : std::nullopt,
                                               {}, false, false},
                                              *o.plotFile)) {
    error = "--plot needs a file ending in .png, .svg or .pdf, or --plot-format, not '" + *o.plotFile + "'";
    return std::nullopt;
  }
#endif
  if (!o.plotSteadyFiles.empty()) {
    if (!o.plotFile) {
      error = "--plot-steady needs --plot FILE to draw the figure into";
      return std::nullopt;
    }
    if (o.plotRecordFile || o.frontEnd != FrontEndChoice::Automatic || o.keys || o.keysFile || o.screenFile ||
        o.pngFile || o.recordFile || o.resultsFile || o.maxSteps || o.speed || o.plotRuns || o.plotStartUp ||
        o.plotOverlay) {
      error = "--plot-steady runs nothing: it takes only --plot and --plot-format";
      return std::nullopt;
    }
    return o;
  }
  if (o.plotRecordFile) {
    if (!o.plotFile) {
      error = "--plot-record needs --plot FILE to draw the figure into";
      return std::nullopt;
    }
    if (o.frontEnd != FrontEndChoice::Automatic || o.keys || o.keysFile || o.screenFile || o.pngFile ||
        o.recordFile || o.resultsFile || o.maxSteps || o.speed) {
      error = "--plot-record runs nothing: it takes only --plot";
      return std::nullopt;
    }
    return o;
  }
  if (o.frontEnd != FrontEndChoice::Headless) {
    for (const auto& [given, name] : {std::pair{o.screenFile.has_value(), "--screen"},
                                      std::pair{o.pngFile.has_value(), "--png"}}) {
      if (given) {
        error = std::string(name) + " is for --headless runs";
        return std::nullopt;
      }
    }
  }
  if (o.frontEnd == FrontEndChoice::Headless || o.frontEnd == FrontEndChoice::Window) {
    for (const auto& [given, name] : {std::pair{o.colours.has_value(), "--colors"},
                                      std::pair{o.pixels.has_value(), "--pixels"}, std::pair{o.quiet, "--quiet"}}) {
      if (given) {
        error = std::string(name) + " is for --terminal runs";
        return std::nullopt;
      }
    }
  }
  return o;
}

}  // namespace app
