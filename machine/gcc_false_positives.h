#pragma once

// GCC 12 at -O2 and above warns that joining a string literal and a std::string (operator+,
// or assigning a literal) may copy overlapping memory (-Wrestrict): a false positive inside
// the standard library, GCC's bug 105329, fixed in GCC 13. Put around the one statement that
// draws it.
//
// GCC 12 also takes the vectors of a table of aggregates (an array of structs holding
// std::vector, written out in braces) for uninitialized where the table is destroyed
// (-Wmaybe-uninitialized), a false positive too: put around the function that holds the table.
//
// Other compilers see nothing of either.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define CIRCULUS_GCC12_RESTRICT_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define CIRCULUS_GCC12_RESTRICT_END _Pragma("GCC diagnostic pop")
#define CIRCULUS_GCC12_MAYBE_UNINITIALIZED_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define CIRCULUS_GCC12_MAYBE_UNINITIALIZED_END _Pragma("GCC diagnostic pop")
#else
#define CIRCULUS_GCC12_RESTRICT_BEGIN
#define CIRCULUS_GCC12_RESTRICT_END
#define CIRCULUS_GCC12_MAYBE_UNINITIALIZED_BEGIN
#define CIRCULUS_GCC12_MAYBE_UNINITIALIZED_END
#endif
