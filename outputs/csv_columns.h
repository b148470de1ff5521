#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/model_state.h"

namespace outputs {

// One value of a CSV row as the program writes it: nothing, a text (quoted where it must be, and
// kept from being taken for a formula), a whole number, or a Real with 9 significant digits or
// in the shortest text that reads back as the same Real (0.13, not 0.129999995), so that it
// reads back exactly ("NaN", "inf" and "-inf" for the values that are not numbers, as
// spreadsheets and pandas read them).
struct CsvField {
  enum class Kind { Empty, Text, Whole, Real, Shortest };
  Kind kind = Kind::Empty;
  std::string_view text;
  long long whole = 0;
  core::Real real = 0;
};
inline CsvField NoValue() { return {}; }
inline CsvField TextValue(std::string_view text) { return {CsvField::Kind::Text, text, 0, 0}; }
inline CsvField WholeValue(long long whole) { return {CsvField::Kind::Whole, {}, whole, 0}; }
inline CsvField RealValue(core::Real real) { return {CsvField::Kind::Real, {}, 0, real}; }
inline CsvField ShortestValue(core::Real real) { return {CsvField::Kind::Shortest, {}, 0, real}; }

void AppendField(std::string& row, const CsvField& field);

// One column of a file the program writes and reads back: the name its header gives it, the
// unit of its values (empty for a text, a count or a ratio), and how its value is taken from
// what the row describes. A format is a table of these: its writer and its readers both work
// from that table, so that the two cannot drift apart.
template <typename Source>
struct CsvColumn {
  std::string_view name;
  std::string_view unit;
  CsvField (*take)(const Source&);
};

// The header line of a format, without its line end.
template <typename Source>
std::string CsvHeader(std::span<const CsvColumn<Source>> columns) {
  std::string line;
  for (const CsvColumn<Source>& c : columns) {
    if (!line.empty()) line += ',';
    line += c.name;
  }
  return line;
}

// The row of `source`, with its line end.
template <typename Source>
std::string CsvRow(std::span<const CsvColumn<Source>> columns, const Source& source) {
  std::string row;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) row += ',';
    AppendField(row, columns[i].take(source));
  }
  row += '\n';
  return row;
}

// The place of the column `name` in a format, or the format's size when it has none.
template <typename Source>
std::size_t CsvColumnIndex(std::span<const CsvColumn<Source>> columns, std::string_view name) {
  std::size_t i = 0;
  while (i < columns.size() && columns[i].name != name) ++i;
  return i;
}

}  // namespace outputs
