#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "console/field_writer.h"
#include "console/free_number.h"
#include "console/number_picture.h"
#include "console/significant_digits.h"

namespace {

using console::FreeNumberText;
using console::NumberPicture;
using console::PictureText;

struct FreeCase {
  float value;
  const char* text;
};

TEST(FreeNumber, SevenDigitsFixedWhileTheyFitElseExponent) {
  const FreeCase cases[] = {
      {1.0f, " 1 "},
      {0.5f, " .5 "},
      {-1.5f, "-1.5 "},
      {123.456789f, " 123.4568 "},
      {0.0000001f, " .0000001 "},
      {0.000000015f, " 1.5E-08 "},
      {12345678.0f, " 1.234568E+07 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {0.0107f, " .0107 "},
      {-0.9875f, "-.9875 "},
      {9.9999996f, " 10 "},  // the carry runs through every nine
      {1000000.0f, " 1000000 "},  // seven integer digits still fixed
      {9999999.0f, " 9999999 "},
      {10000000.0f, " 1E+07 "},
      {99999999.0f, " 1E+08 "},
      {0.00000012f, " 1.2E-07 "},  // last digit at 10^-8
      {1.5e-38f, " 1.5E-38 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      {-12345678.0f, "-1.234568E+07 "},
      {100.0f, " 100 "},
      {0.1f, " .1 "},
      {1.0f / 3.0f, " .3333333 "},
  };
  for (const auto& c : cases) EXPECT_EQ(FreeNumberText(c.value), c.text) << c.value;
}

struct PictureCase {
  float value;
  const char* picture;
  const char* text;
};

TEST(NumberPicture, FieldsOverflowMarksAndExponentialFields) {
  const PictureCase cases[] = {
      {0.0107f, "####.####", "   0.0107"},
      {600.0f, "####.####", " 600.0000"},
      {-0.5f, "####.####", "  -0.5000"},
      {-0.00001f, "####.####", "  -0.0000"},
      {-1234.5f, "####.####", "%-1234.5000"},
      {1000000.0f, "####.####", "%1000000.0000"},
      {100000000.0f, "####.####", "% 100.0000E+06"},
      {92.4f, "######.##", "    92.40"},
      {0.0f, "#####", "    0"},
      {125.0f, "###", "125"},
      {2.5f, "###", "  3"},
      {-2.5f, "###", " -3"},
      {999.6f, "###", "%1000"},
      {-100.0f, "###", "%-100"},
      {0.13f, "####.####", "   0.1300"},
      {1234.5678f, "####.####", "1234.5678"},
      {10000.0f, "####.####", "%10000.0000"},
      {299.0f, "#####", "  299"},
      {1000.0f, "###", "%1000"},
      {-2.5f, "######.##", "    -2.50"},
      {-0.0f, "###", "  0"},  // minus zero is no negative number
      {-0.4f, "###", " -0"},  // a negative number keeps its sign when it rounds to zero
      {0.6f, "###", "  1"},  // rounding from below 1 to the first integer digit
      {0.125f, "##.##", " 0.13"},  // a half rounds away from zero, not to even
      {0.005f, "##.##", " 0.00"},  // its nine digits are 4.99999989E-03: no rounding up
      {99.996f, "##.##", "%100.00"},
      {-99999.99f, "######.##", "-99999.99"},
      {-100000.0f, "######.##", "%-100000.00"},
      {999999.99f, "######.##", "%1000000.00"},
      {12345678.0f, "######.##", "%12345678.00"},
      {-1.0e8f, "######.##", "%-100000000.00"},  // exceeds by exactly four: still in full
      {-1.0e9f, "######.##", "%-10000.00E+05"},
      {1.0e10f, "######.##", "% 10000.00E+06"},
      {-1.0e10f, "######.##", "%-10000.00E+06"},
      {3.0e38f, "####.####", "% 300.0000E+36"},
      {99999999.0f, "####.####", "% 100.0000E+06"},  // rounding to seven digits carries
      {1.0e10f, "#####", "% 1000E+07"},
      {12.3456f, "##.###", "12.346"},
      {-9.99f, "##.#", "%-10.0"},
      {0.25f, ".#", ".3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureText(c.value, NumberPicture::Parse(c.picture)), c.text) << c.value << " " << c.picture;
  }
}

TEST(NumberForms, NotFiniteValuesAreReadableAndKeepTheField) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(FreeNumberText(nan), " NaN ");
  EXPECT_EQ(FreeNumberText(-nan), " NaN ");
  EXPECT_EQ(FreeNumberText(inf), " Inf ");
  EXPECT_EQ(FreeNumberText(-inf), "-Inf ");
  const PictureCase cases[] = {
      {nan, "######.##", "      NaN"},  {inf, "######.##", "      Inf"},
      {-inf, "######.##", "     -Inf"}, {nan, "###", "NaN"},
      {-inf, "###", "%-Inf"},           {-inf, "##.#", "-Inf"},
      {-nan, "#####", "  NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureText(c.value, NumberPicture::Parse(c.picture)), c.text) << c.value << " " << c.picture;
  }
}

TEST(NumberPicture, ParsesMarksAndPoint) {
  const NumberPicture p = NumberPicture::Parse("######.##");
  EXPECT_EQ(p.before, 6);
  EXPECT_EQ(p.decimals, 2);
  EXPECT_EQ(p.width(), 9);
  const NumberPicture q = NumberPicture::Parse("#####");
  EXPECT_FALSE(q.point);
  EXPECT_EQ(q.width(), 5);
}

// The nine digits must be exactly those of "%.8e" for every Real, which the fast exact
// arithmetic is checked against: random bit patterns over the whole range, and the Reals next
// to every power of ten, where the decimal exponent is easiest to get wrong.
std::string Reference(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8e", static_cast<double>(std::fabs(v)));
  return text;
}

std::string Ours(float v) {
  const console::SignificantDigits d = console::NineDigits(v);
  std::string s;
  for (int i = 0; i < 9; ++i) {
    s += static_cast<char>('0' + d.at(d.exponent - i));
    if (i == 0) s += '.';
  }
  char e[8];
  std::snprintf(e, sizeof e, "e%+03d", d.exponent);
  return s + e;
}

TEST(NineDigits, MatchPrintfEverywhere) {
  std::mt19937 random(12345);
  int checked = 0;
  const auto check = [&](float v) {
    if (!std::isfinite(v) || v == 0) return;
    ASSERT_EQ(Ours(v), Reference(v)) << std::bit_cast<std::uint32_t>(v);
    ++checked;
  };
  for (int i = 0; i < 300000; ++i) check(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
  for (int e = -45; e <= 38; ++e) {
    const float p = static_cast<float>(std::pow(10.0, e));
    float v = p;
    for (int k = 0; k < 40; ++k) v = std::nextafter(v, 0.0f);
    for (int k = 0; k < 80; ++k, v = std::nextafter(v, std::numeric_limits<float>::infinity())) check(v);
  }
  // Every integer a Real holds up to 2^24 and a run of halves: the places where ties happen.
  for (std::uint32_t n = 1; n <= (1u << 24); n += 997) check(static_cast<float>(n) / 1024.0f);
  EXPECT_GT(checked, 300000);
}

#ifndef NDEBUG
// The writer asks for its room once and then writes without a check in release builds; a form
// that writes more than it asked for is stopped in a debug build.
TEST(FieldWriterDeathTest, WritingPastTheRoomAskedForStops) {
  char room[3];
  console::FieldWriter w(room, 3);
  w.put("xyz");
  EXPECT_EQ(std::string_view(room, w.written()), "xyz");
  EXPECT_DEATH(
      {
        char text[2];
        console::FieldWriter small(text, 2);
        small.fill(2, ' ');
        small.digit(7);
      },
      "Assertion");
}
#endif

}  // namespace
