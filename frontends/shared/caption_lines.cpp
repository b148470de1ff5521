#include "frontends/shared/caption_lines.h"

#include <algorithm>

namespace frontends {

namespace {

// The caption's text in printable ASCII, a blank for each run of blanks and line ends.
std::string PlainText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + length > text.size()) length = text.size() - i;
    const std::string_view character = text.substr(i, length);
    i += length;
    std::string plain;
    if (c == ' ' || c == '\t' || c == '\n') {
      plain = " ";
    } else if (c >= 0x20 && c < 0x7F) {
      plain = std::string(character);
    } else if (character == "\u2192") {
      plain = "->";
    } else if (character == "\u2190") {
      plain = "<-";
    } else if (c >= 0xC0) {
      plain = "?";
    }
    if (plain == " " && (out.empty() || out.back() == ' ')) continue;
    out += plain;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::vector<std::string> CaptionLines(const LessonCaption& caption, std::size_t width, std::size_t maxLines) {
  std::vector<std::string> lines;
  if (width == 0 || maxLines == 0) return lines;
  const std::size_t textLines = caption.waiting ? maxLines - 1 : maxLines;
  std::string_view rest;
  const std::string plain = PlainText(caption.text);
  rest = plain;
  while (!rest.empty() && lines.size() < textLines) {
    std::size_t cut = rest.size() <= width ? rest.size() : rest.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(width, rest.size());
    lines.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  if (!rest.empty() && !lines.empty()) {
    std::string& last = lines.back();
    if (last.size() + 3 > width) last.resize(width >= 3 ? width - 3 : 0);
    last += "...";
  }
  if (caption.waiting) lines.emplace_back(std::string(GoOnNote).substr(0, width));
  return lines;
}

}  // namespace frontends
