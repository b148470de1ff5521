#include "outputs/csv_columns.h"

#include <cmath>
#include <cstdio>

namespace outputs {

namespace {

// A text as spreadsheets read it: quoted, with its quotes doubled, where it holds a comma, a
// quote or a line end.
void AppendText(std::string& row, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += text;
    return;
  }
  row += '"';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void AppendReal(std::string& row, core::Real value) {
  // The C library spells a NaN by its sign ("-nan"), which readers of CSV do not take.
  if (std::isnan(value)) {
    row += "NaN";
  } else if (std::isinf(value)) {
    row += value > 0 ? "inf" : "-inf";
  } else {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    row.append(text, static_cast<std::size_t>(n));
  }
}

}  // namespace

void AppendField(std::string& row, const CsvField& field) {
  switch (field.kind) {
    case CsvField::Kind::Empty: return;
    case CsvField::Kind::Text: return AppendText(row, field.text);
    case CsvField::Kind::Whole: row += std::to_string(field.whole); return;
    case CsvField::Kind::Real: return AppendReal(row, field.real);
  }
}

}  // namespace outputs
