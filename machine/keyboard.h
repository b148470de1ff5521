#pragma once
#include <cstdint>
#include <deque>

namespace machine {

// A key as the PC's keyboard gives it: a character code, or code 0 and a scan code for a key
// without a character (cursor and function keys).
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr std::uint8_t Up = 0x48, Down = 0x50, Left = 0x4B, Right = 0x4D;
inline constexpr std::uint8_t F1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t Home = 0x47, PageUp = 0x49, End = 0x4F, PageDown = 0x51, Insert = 0x52, Delete = 0x53;
}  // namespace scan

inline constexpr std::uint8_t CtrlC = 3;  // Ctrl+C and Ctrl+Break both arrive as code 3

// Ctrl+Break is told apart from Ctrl+C by its scan code 0 with code 3, so that the console can
// treat both alike while a record of the keys still shows which it was.
inline constexpr Key CtrlBreakKey{CtrlC, 0};
inline constexpr Key CtrlCKey{CtrlC, 0x2E};

// The keys with a character that the program reads by name, as the PC's keyboard gives them.
inline constexpr Key EnterKey{13, 0x1C};
inline constexpr Key EscKey{27, 0x01};
inline constexpr Key BackspaceKey{8, 0x0E};
inline constexpr Key TabKey{9, 0x0F};

class Keyboard {
 public:
  void push(Key k) { queue_.push_back(k); }
  bool empty() const { return queue_.empty(); }
  Key pop() {
    Key k = queue_.front();
    queue_.pop_front();
    return k;
  }
  void clear() { queue_.clear(); }

 private:
  std::deque<Key> queue_;
};

}  // namespace machine
