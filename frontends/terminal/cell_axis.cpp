#include "frontends/terminal/cell_axis.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "machine/adapter.h"

namespace frontends::terminal {

namespace {

constexpr int TextRows = machine::Adapter::Rows;

// Appends the cells of text rows [first, first + texts) laid evenly in `cells` cells.
void Append(CellAxis& axis, int cells, int first, int texts) {
  const CellAxis part = LayAxis(cells, axis.samples, 8 * texts, texts);
  const auto offset = static_cast<int>(axis.ownText.size());
  for (const int at : part.at) axis.at.push_back(at + 8 * first);
  for (std::size_t i = 0; i < part.ownText.size(); ++i) {
    axis.firstText.push_back(part.firstText[i] + first);
    axis.lastText.push_back(part.lastText[i] + first);
    axis.ownText.push_back(part.ownText[i] + first);
  }
  for (const int m : part.middleOf) axis.middleOf.push_back(m < 0 ? -1 : m + offset);
}

// The last two text rows in one terminal row, every other in its own.
CellAxis LayInRowsButOne() {
  constexpr int Last = TextRows - 2;  // the row that shows the last two text rows
  CellAxis axis = LayAxis(Last, 8, 8 * Last, Last);
  for (int v = 0; v < 8; ++v) axis.at.push_back(8 * Last + 2 * v + 1);
  axis.firstText.push_back(Last);
  axis.lastText.push_back(Last + 1);
  axis.ownText.push_back(Last);
  axis.middleOf.push_back(Last);
  axis.middleOf.push_back(-1);
  return axis;
}

}  // namespace

CellAxis LayAxis(int cells, int samples, int pixels, int textCells) {
  CellAxis ax;
  ax.samples = samples;
  ax.at.resize(static_cast<std::size_t>(cells * samples));
  ax.firstText.resize(static_cast<std::size_t>(cells));
  ax.lastText.resize(static_cast<std::size_t>(cells));
  ax.ownText.resize(static_cast<std::size_t>(cells));
  ax.middleOf.assign(static_cast<std::size_t>(textCells), -1);
  for (int c = 0; c < cells; ++c) {
    for (int u = 0; u < samples; ++u) {
      // The middle of each of the cell's equal parts.
      ax.at[static_cast<std::size_t>(c * samples + u)] = (2 * (c * samples + u) + 1) * pixels / (2 * cells * samples);
    }
    const auto i = static_cast<std::size_t>(c);
    ax.firstText[i] = ax.at[i * static_cast<std::size_t>(samples)] / 8;
    ax.lastText[i] = ax.at[(i + 1) * static_cast<std::size_t>(samples) - 1] / 8;
    ax.ownText[i] = std::min((2 * c + 1) * pixels / (2 * cells) / 8, textCells - 1);
  }
  for (int t = 0, c = 0; t < textCells; ++t) {
    const int first = c;
    while (c < cells && ax.ownText[static_cast<std::size_t>(c)] == t) ++c;
    // The character stands in the middle of its cells, to the left (or above) when even.
    if (c > first) ax.middleOf[static_cast<std::size_t>(t)] = first + (c - first - 1) / 2;
  }
  return ax;
}

CellAxis LayRows(int cells, std::uint32_t textRows) {
  if (cells == TextRows - 1) return LayInRowsButOne();
  const auto text = [&](int t) { return t >= 0 && t < TextRows && (textRows >> t & 1u) != 0; };
  std::array<bool, TextRows> inRun{};
  int runRows = 0;
  for (int t = 0; t < TextRows; ++t) {
    inRun[static_cast<std::size_t>(t)] = text(t) && (text(t - 1) || text(t + 1));
    runRows += inRun[static_cast<std::size_t>(t)];
  }
  // The runs' rows as many terminal rows each as the screen has on average, or fewer where the
  // other rows would get less than one each.
  int each = std::max(1, static_cast<int>(std::lround(1.0 * cells / TextRows)));
  while (each > 1 && cells - each * runRows < TextRows - runRows) --each;
  const int restCells = cells - each * runRows, restRows = TextRows - runRows;
  if (cells % TextRows == 0 || runRows == 0 || restRows == 0 || restCells < restRows)
    return LayAxis(cells, 8, 8 * TextRows, TextRows);
  CellAxis axis;
  axis.samples = 8;
  int restBefore = 0;  // the other rows laid so far
  const auto restUpTo = [&](int rows) { return static_cast<int>(std::lround(1.0 * rows * restCells / restRows)); };
  for (int t = 0; t < TextRows;) {
    int end = t;
    while (end < TextRows && inRun[static_cast<std::size_t>(end)] == inRun[static_cast<std::size_t>(t)]) ++end;
    const int texts = end - t;
    if (inRun[static_cast<std::size_t>(t)]) {
      Append(axis, each * texts, t, texts);
    } else {
      Append(axis, restUpTo(restBefore + texts) - restUpTo(restBefore), t, texts);
      restBefore += texts;
    }
    t = end;
  }
  return axis;
}

double CellAt(const CellAxis& axis, int pixel) {
  // The samples above the pixel, as a fraction of a cell's.
  const auto above = std::lower_bound(axis.at.begin(), axis.at.end(), pixel) - axis.at.begin();
  return static_cast<double>(above) / axis.samples;
}

}  // namespace frontends::terminal
