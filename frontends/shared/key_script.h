#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "machine/keyboard.h"

namespace frontends {

// The keys a headless run is given: literal characters, named keys in braces, and idle
// stretches ("{idle N}") during which the next N non-blocking polls find no key. Blocking reads
// are not affected by idle stretches: they take the next key of the script.
class KeyScript {
 public:
  // Parses TEXT; on a malformed script returns nothing and sets `error` to what is wrong.
  static std::optional<KeyScript> Parse(std::string_view text, std::string& error);

  // The key for a non-blocking poll, or nothing (idle, or the script is used up).
  std::optional<machine::Key> nextForPoll();
  // The key for a blocking read, or nothing when no key is left.
  std::optional<machine::Key> nextForWait();
  bool usedUp() const;

 private:
  struct Item {
    machine::Key key;
    std::uint64_t idle = 0;  // > 0: an idle stretch of this many polls
  };
  std::deque<Item> items_;
};

}  // namespace frontends
