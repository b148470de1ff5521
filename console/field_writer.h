#pragma once
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Appends the characters of one number to a string through a plain pointer: the room is made
// once, for the longest text the number can take, and trimmed to what was written at the end.
// The number forms run for every field of every step shown, so they avoid a check per character
// in release builds; a debug build checks that no form writes past the room it asked for.
class FieldWriter {
 public:
  FieldWriter(std::string& out, std::size_t most) : out_(out) {
    const std::size_t start = out.size();
    out.resize(start + most);
    p_ = out.data() + start;
    end_ = p_ + most;
  }
  ~FieldWriter() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }
  FieldWriter(const FieldWriter&) = delete;
  FieldWriter& operator=(const FieldWriter&) = delete;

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
  std::string& out_;
  char* p_;
  char* end_;
};

}  // namespace console
