// ReadNumber's grammar and conversion: a typed line is either refused or read as a finite Real
// that is never -0, and an accepted line gives the Real nearest its decimal, as the C library's
// correctly rounded strtof does for the same number written in C's own form.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/typed_number.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The line rewritten in strtof's form; false when the grammar does not accept it.
bool Reference(std::string_view line, std::string& c) {
  std::size_t i = 0;
  auto more = [&] { return i < line.size(); };
  while (more() && Blank(line[i])) ++i;
  std::string sign;
  if (more() && (line[i] == '+' || line[i] == '-')) sign = line[i++];
  std::string mantissa;
  bool anyDigit = false;
  while (more() && Digit(line[i])) mantissa += line[i++], anyDigit = true;
  if (more() && line[i] == '.') {
    mantissa += line[i++];
    while (more() && Digit(line[i])) mantissa += line[i++], anyDigit = true;
  }
  std::string exponent;
  if (more() && std::string_view("eEdD").find(line[i]) != std::string_view::npos) {
    ++i;
    if (more() && (line[i] == '+' || line[i] == '-')) exponent += line[i++];
    while (more() && Digit(line[i])) exponent += line[i++];
  }
  while (more() && Blank(line[i])) ++i;
  if (more()) return false;
  if (!anyDigit) mantissa.assign(1, '0');
  if (exponent.empty() || exponent == "+" || exponent == "-") exponent.push_back('0');
  c = sign;
  c.append(mantissa).append("e").append(exponent);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 300) return 0;  // a typed line holds at most 255 characters
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const console::TypedNumber typed = console::ParseTypedNumber(line);

  std::string c;
  const bool accepted = Reference(line, c);
  if (accepted != (typed.kind != console::TypedNumberKind::NotANumber)) std::abort();
  if (!accepted) return 0;

  errno = 0;
  char* end = nullptr;
  const float expected = std::strtof(c.c_str(), &end);
  if (end != c.c_str() + c.size()) std::abort();
  if (std::isinf(expected)) {
    if (typed.kind != console::TypedNumberKind::Overflow) std::abort();
    return 0;
  }
  if (typed.kind != console::TypedNumberKind::Number) std::abort();
  if (!std::isfinite(typed.value)) std::abort();
  if (typed.value == 0 && std::signbit(typed.value)) std::abort();  // zero is always +0
  if (typed.value != expected) std::abort();
  return 0;
}
