#include "chart/session_event.h"

#include <cstdio>

namespace chart {

namespace {

std::string Digits(float v, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
  return text;
}

}  // namespace

SettingChange NumberChange(std::string what, float from, float to) {
  SettingChange c{std::move(what), Digits(from, 4), Digits(to, 4)};
  if (c.from == c.to) {
    c.from = Digits(from, 9);
    c.to = Digits(to, 9);
  }
  return c;
}

}  // namespace chart
