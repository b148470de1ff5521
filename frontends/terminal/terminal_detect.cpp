#include "frontends/terminal/terminal_detect.h"

#include <chafa.h>

#include <string_view>

namespace frontends::terminal {

namespace {

// Chafa's description of the terminal that the environment names; freed with the object.
class DetectedTerminal {
 public:
  explicit DetectedTerminal(char** environment)
      : info_(chafa_term_db_detect(chafa_term_db_get_default(), environment)) {}
  ~DetectedTerminal() { chafa_term_info_unref(info_); }
  DetectedTerminal(const DetectedTerminal&) = delete;
  DetectedTerminal& operator=(const DetectedTerminal&) = delete;
  bool has(ChafaTermSeq seq) const { return chafa_term_info_have_seq(info_, seq); }

 private:
  ChafaTermInfo* info_;
};

}  // namespace

ColourDepth DetectColourDepth(char** environment) {
  for (char** e = environment; e != nullptr && *e != nullptr; ++e) {
    const std::string_view v(*e);
    if (v == "COLORTERM=truecolor" || v == "COLORTERM=24bit") return ColourDepth::Full;
  }
  const DetectedTerminal t(environment);
  if (t.has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return ColourDepth::Full;
  if (t.has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) return ColourDepth::Colours256;
  return ColourDepth::Colours16;
}

PixelMode DetectPixelMode(char** environment) {
  const DetectedTerminal t(environment);
  if (t.has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PixelMode::Kitty;
  if (t.has(CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PixelMode::Sixel;
  return PixelMode::Off;
}

}  // namespace frontends::terminal
