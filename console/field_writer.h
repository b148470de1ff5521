#pragma once
#include <cassert>
#include <cstddef>
#include <string_view>

namespace console {

// Writes the characters of one number through a plain pointer into room made for the longest
// text the number can take. The number forms run for every field of every step shown, so they
// avoid a check per character in release builds, and no string operation stands in their path
// (in WebAssembly each would be a call into the C++ library, which is not inlined); a debug
// build checks that no form writes past the room it was given.
class FieldWriter {
 public:
  FieldWriter(char* room, std::size_t most) : begin_(room), p_(room), end_(room + most) {}
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;

  // How many characters have been written.
  std::size_t written() const { return static_cast<std::size_t>(p_ - begin_); }

  void put(char c) {
    assert(p_ < end_);
    *p_++ = c;
  }
  void put(std::string_view s) {
    assert(s.size() <= static_cast<std::size_t>(end_ - p_));
    for (char c : s) *p_++ = c;
  }
  void fill(int n, char c) {
    assert(n <= end_ - p_);
    for (int i = 0; i < n; ++i) *p_++ = c;
  }
  void digit(int d) {
    assert(d >= 0 && d <= 9);
    put(static_cast<char>('0' + d));
  }
  // "E", the sign of the exponent and its digits, at least two.
  void exponent(int e) {
    put('E');
    put(e < 0 ? '-' : '+');
    if (e < 0) e = -e;
    if (e >= 100) digit(e / 100);
    digit((e / 10) % 10);
    digit(e % 10);
  }

 private:
  char* begin_;
  char* p_;
  [[maybe_unused]] char* end_;  // read by the debug checks only
};

}  // namespace console
