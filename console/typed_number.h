#pragma once
#include <string_view>

#include "core/real.h"

namespace console {

// What a typed line says as a number.
enum class TypedNumberKind { Number, NotANumber, Overflow };

struct TypedNumber {
  TypedNumberKind kind = TypedNumberKind::NotANumber;
  core::Real value = 0;  // the Real nearest the typed decimal, when kind is Number
};

// Reads a typed line as one number: spaces and tabs, an optional sign, digits with an optional
// point, an optional exponent ("E" or "D" in either case, an optional sign, digits), then only
// spaces and tabs. A number without any digit is 0. Nothing else is a number: no "inf", "nan"
// or hexadecimal forms. A decimal that rounds beyond the largest Real is an Overflow; one too
// small for a Real becomes 0 or the nearest subnormal. Zero is always +0.
TypedNumber ParseTypedNumber(std::string_view line);

}  // namespace console
