#include "frontends/terminal/figure_places.h"

#include <algorithm>
#include <cmath>

#include "machine/small_font.h"

namespace frontends::terminal {

namespace {

// A number: its digits, figures [first, first + count).
struct Number {
  std::size_t first = 0, count = 0;
};

std::vector<Number> NumbersOf(const std::vector<SmallFigure>& figures) {
  std::vector<Number> numbers;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const SmallFigure& f = figures[i];
    const bool next = i > 0 && f.y == figures[i - 1].y && f.ink == figures[i - 1].ink &&
                      f.x == figures[i - 1].x + machine::SmallAdvance;
    if (next) {
      ++numbers.back().count;
    } else {
      numbers.push_back(Number{i, 1});
    }
  }
  return numbers;
}

// The numbers of the scale that number `n` begins: those not yet placed, of its colour and
// right edge, at one pitch; only `n` where they are not.
std::vector<std::size_t> ScaleOf(const std::vector<SmallFigure>& figures, const std::vector<Number>& numbers,
                                 const std::vector<bool>& placed, std::size_t n) {
  const auto last = [&](std::size_t k) -> const SmallFigure& {
    return figures[numbers[k].first + numbers[k].count - 1];
  };
  std::vector<std::size_t> scale{n};
  for (std::size_t k = n + 1; k < numbers.size(); ++k) {
    if (!placed[k] && last(k).ink == last(n).ink && last(k).x == last(n).x && last(k).y > last(scale.back()).y)
      scale.push_back(k);
  }
  for (std::size_t i = 2; i < scale.size(); ++i) {
    if (last(scale[i]).y - last(scale[i - 1]).y != last(scale[1]).y - last(scale[0]).y) return {n};
  }
  return scale;
}

// `count` places evenly apart from `from` to `to` (cells, fractions): a whole number of cells
// apart (at least `least`), centred between the two.
std::vector<int> Even(double from, double to, std::size_t count, double least) {
  const double pitch = count > 1 ? std::max(least, std::round((to - from) / static_cast<double>(count - 1))) : 0;
  const double start = (from + to) / 2 - pitch * static_cast<double>(count - 1) / 2;
  std::vector<int> places;
  for (std::size_t i = 0; i < count; ++i)
    places.push_back(static_cast<int>(std::floor(start + pitch * static_cast<double>(i))));
  return places;
}

}  // namespace

std::vector<FigurePlace> FigurePlaces(const std::vector<SmallFigure>& figures, const CellAxis& across,
                                      const CellAxis& down) {
  std::vector<FigurePlace> places(figures.size());
  const std::vector<Number> numbers = NumbersOf(figures);
  const auto columns = static_cast<int>(across.ownText.size()), rows = static_cast<int>(down.ownText.size());
  std::vector<bool> placed(numbers.size());
  for (std::size_t n = 0; n < numbers.size(); ++n) {
    if (placed[n]) continue;
    const std::vector<std::size_t> scale = ScaleOf(figures, numbers, placed, n);
    // The rows of the scale's numbers, from the middles of their first and last.
    const auto middle = [&](std::size_t k) { return CellAt(down, figures[numbers[k].first].y + 2); };
    const std::vector<int> scaleRows = Even(middle(scale.front()), middle(scale.back()), scale.size(), 1);
    for (std::size_t s = 0; s < scale.size(); ++s) {
      const Number& number = numbers[scale[s]];
      placed[scale[s]] = true;
      // The digits' columns, from the middles of the first and the last.
      const auto column = [&](std::size_t i) { return CellAt(across, figures[i].x + 1); };
      const std::vector<int> digitColumns =
          Even(column(number.first), column(number.first + number.count - 1), number.count, 1);
      for (std::size_t d = 0; d < number.count; ++d) {
        places[number.first + d] =
            FigurePlace{std::clamp(scaleRows[s], 0, rows - 1), std::clamp(digitColumns[d], 0, columns - 1)};
      }
    }
  }
  return places;
}

}  // namespace frontends::terminal
