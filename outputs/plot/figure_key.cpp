#include "outputs/plot/figure_key.h"

#include <algorithm>

namespace outputs::plot {

namespace {

constexpr double Gap = 0.02;  // between two columns, a share of the page's width
constexpr std::size_t NarrowestRoom = 16;  // characters: a column narrower than this is not made
constexpr const char* Indent = "   ";  // before an entry's further lines
constexpr double LeastKey = 0.65;  // the least lettering of a key, a share of the page's key size

// The parts a text may be broken after: its "; ", and within a part too long for a line, its
// spaces.
std::vector<std::string> Parts(const std::string& text, std::size_t room) {
  std::vector<std::string> parts;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("; ", at);
    end = end == std::string::npos ? text.size() : end + 2;
    const std::string part = text.substr(at, end - at);
    at = end;
    if (Characters(part) <= room) {
      parts.push_back(part);
      continue;
    }
    for (std::size_t w = 0; w < part.size();) {
      const std::size_t space = part.find(' ', w);
      const std::size_t stop = space == std::string::npos ? part.size() : space + 1;
      parts.push_back(part.substr(w, stop - w));
      w = stop;
    }
  }
  return parts;
}

// An entry's text in lines of at most `room` characters; a line that begins within the entry is
// indented.
std::vector<std::string> Wrapped(const std::string& text, std::size_t room) {
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& part : Parts(text, room)) {
    if (!line.empty() && line != Indent && Characters(line) + Characters(trimmed(part)) > room) {
      lines.push_back(Fit(trimmed(line), room));
      line = Indent;
    }
    line += part;
  }
  if (!line.empty()) lines.push_back(Fit(trimmed(line), room));
  return lines;
}

// Places the entries in `columns` columns of `rows` rows at most; false when some found no room
// (the layout then holds as many as fit, one place kept for the line that tells of the rest).
bool Place(const std::vector<KeyEntry>& entries, std::size_t columns, std::size_t rows, KeyLayout& key) {
  key.places.clear();
  key.shown = 0;
  std::size_t column = 0, row = 0, used = 0;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const std::vector<std::string> lines = Wrapped(entries[e].text, key.room);
    if (lines.size() > rows - row) {
      ++column;
      row = 0;
    }
    if (column >= columns || lines.size() > rows) return false;
    // The last place of all stays free while entries remain after this one.
    const bool last = column + 1 == columns && row + lines.size() == rows && e + 1 < entries.size();
    if (last) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) key.places.push_back({e, column, row + i, lines[i], i == 0});
    row += lines.size();
    used = std::max(used, row);
    key.shown = e + 1;
  }
  key.rows = used;
  return true;
}

// The key at lettering `scale`, within `height` of the page.
KeyLayout LayOutAt(const std::vector<KeyEntry>& entries, double scale, double left, double right, double top,
                   double height) {
  KeyLayout key;
  key.left = left;
  key.top = top;
  key.scale = scale;
  key.lineHeight = LineHeight(scale);
  const auto maxRows = static_cast<std::size_t>(std::max(0.0, height / key.lineHeight));
  key.sampleWidth = std::any_of(entries.begin(), entries.end(), [](const KeyEntry& e) { return e.sample; }) ? 0.055 : 0;
  if (entries.empty() || maxRows == 0) return key;
  const double charWidth = TextWidth(1, scale), width = right - left;
  std::size_t longest = 0;
  for (const KeyEntry& e : entries) longest = std::max(longest, Characters(e.text));
  auto roomOf = [&](std::size_t columns) {
    const double w = width / static_cast<double>(columns) - key.sampleWidth - Gap;
    return static_cast<std::size_t>(std::max(0.0, w / charWidth));
  };
  std::size_t possible = 1;
  while (possible < entries.size() && roomOf(possible + 1) >= NarrowestRoom) ++possible;
  // As many columns as leave every entry on one line, where that holds them all; else the
  // fewest that do, their entries carried on to further lines.
  std::size_t unwrapped = 1;
  while (unwrapped < possible && roomOf(unwrapped + 1) >= longest) ++unwrapped;
  std::vector<std::size_t> tries = {unwrapped};
  for (std::size_t c = 1; c <= possible; ++c) tries.push_back(c);
  KeyLayout best = key;
  for (std::size_t c : tries) {
    key.columns = c;
    key.room = roomOf(c);
    const bool all = Place(entries, c, maxRows, key);
    if (all || key.shown > best.shown) best = key;
    if (all) break;
  }
  key = best;
  if (key.shown < entries.size()) key.rows = maxRows;
  key.columnWidth = width / static_cast<double>(key.columns);
  return key;
}

}  // namespace

KeyLayout LayOutKey(const std::vector<KeyEntry>& entries, const Page& page, double left, double right, double top,
                    double height) {
  // The key's lettering gives way, down to a least size, before any entry is left out.
  KeyLayout key;
  for (double scale = page.keyScale;; scale *= 0.9) {
    const bool least = scale * 0.9 < LeastKey * page.keyScale;
    key = LayOutAt(entries, scale, left, right, top, height);
    if (key.shown == entries.size() || least) return key;
  }
}

void DrawKey(plstream& pls, const Page& page, const std::vector<KeyEntry>& entries, const KeyLayout& key,
             const std::string& more) {
  if (key.rows == 0) return;
  pls.schr(0, key.scale);
  auto at = [&](std::size_t column, std::size_t row) {
    return std::pair{key.left + key.columnWidth * static_cast<double>(column),
                     key.top - key.lineHeight * (static_cast<double>(row) + 0.75)};
  };
  for (const KeyLayout::Place& p : key.places) {
    const auto [x, y] = at(p.column, p.row);
    const KeyEntry& e = entries[p.entry];
    if (e.sample && p.first) {
      const double xs[] = {x, x + key.sampleWidth - 0.01}, ys[] = {y, y};
      pls.width(page.lineWidth);
      SetLine(pls, page, e.colour, e.dash);
      pls.line(2, xs, ys);
      SetLine(pls, page, Ink, Dash::Solid);
      pls.width(page.thin);
    }
    pls.col0(Ink);
    pls.ptex(x + key.sampleWidth, y, 1, 0, 0, p.text.c_str());
  }
  if (key.shown < entries.size()) {
    const auto [x, y] = at(key.columns - 1, key.rows - 1);
    const std::string rest = "and " + std::to_string(entries.size() - key.shown) + " " + more;
    pls.col0(Ink);
    pls.ptex(x, y, 1, 0, 0, Fit(rest, key.room + (key.sampleWidth > 0 ? 4 : 0)).c_str());
  }
  pls.schr(0, page.charScale);
}

}  // namespace outputs::plot
