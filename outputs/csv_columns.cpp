#include "outputs/csv_columns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace outputs {

namespace {

// A text as spreadsheets read it: quoted, with its quotes doubled, where it holds a comma, a
// quote or a line end. A text that a spreadsheet would take for a formula (one that begins with
// =, +, -, @, a tab or a carriage return, such as a lesson file named "=HYPERLINK(...)") gets a
// ' before it, which spreadsheets read as "this is text".
void AppendText(std::string& row, std::string_view text) {
  const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  if (!formula && text.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += text;
    return;
  }
  row += '"';
  if (formula) row += '\'';
  for (char c : text) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void AppendReal(std::string& row, core::Real value, bool shortest) {
  // The C library spells a NaN by its sign ("-nan"), which readers of CSV do not take.
  if (std::isnan(value)) {
    row += "NaN";
  } else if (std::isinf(value)) {
    row += value > 0 ? "inf" : "-inf";
  } else if (shortest) {
    // The shortest text of those that read back as the same Real (nine digits always do); a
    // form with fewer digits can be longer by its exponent.
    char best[32] = "", text[32];
    int shortest = 0;
    for (int digits = 1; digits <= 9; ++digits) {
      const int n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
      if (std::strtof(text, nullptr) != value || (shortest > 0 && n >= shortest)) continue;
      shortest = n;
      std::memcpy(best, text, sizeof text);
    }
    row.append(best, static_cast<std::size_t>(shortest));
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
    case CsvField::Kind::Real: return AppendReal(row, field.real, false);
    case CsvField::Kind::Shortest: return AppendReal(row, field.real, true);
  }
}

}  // namespace outputs
