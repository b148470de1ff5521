#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard.h"

namespace frontends {

// The keys a run is given: literal characters, named keys in braces, idle stretches
// ("{idle N}") during which the next N non-blocking polls find no key, and holds ("{wait}")
// that keep the keys after them back from the polls of a run until the program next waits for a
// key (a question, the menu). Blocking reads are not affected by idle stretches: they take the
// next key of the script, and they release a hold. Every read costs the same however long the
// script: a lesson of a million lines plays as smoothly as one of ten.
class KeyScript {
 public:
  // Parses TEXT; on a malformed script returns nothing and sets `error` to what is wrong and
  // where.
  static std::optional<KeyScript> Parse(std::string_view text, std::string& error);
  // Parses the text of a key-script file: line ends are not keys, "#" starts a comment to the
  // end of its line, and the spaces and tabs that begin or end a line (or stand before its
  // comment) are layout, not keys. On a malformed file returns nothing and sets `error` to one
  // line "NAME:LINE:COLUMN: problem".
  static std::optional<KeyScript> ParseFile(std::string_view text, const std::string& name, std::string& error);
  // Reads and parses the key-script file at PATH.
  static std::optional<KeyScript> Load(const std::string& path, std::string& error);

  // How a script writes KEY: the character itself, or its name in braces ("{enter}", "{{",
  // "{key 1 30}" for a key with no name). Parse gives the key back.
  static std::string Spelling(machine::Key key);

  // The keys of OTHER played after this script's (and its title, when this one has none).
  void append(KeyScript other);
  // A lesson's title: the text of its file's first comment line ("# Starling's law ..."), or
  // empty.
  const std::string& title() const { return title_; }

  // The key for a non-blocking poll, or nothing (idle, held, or the script is used up).
  std::optional<machine::Key> nextForPoll();
  // The key for a blocking read, or nothing when no key is left.
  std::optional<machine::Key> nextForWait();
  // The key the next blocking read would take, left in the script.
  std::optional<machine::Key> peekForWait() const;

  // How a front-end that shows the program to people types a script's answer to a question: a
  // key at a time, this long after the one before, and the finished answer held in view a while
  // before its Enter, so that a class can read what was typed.
  static constexpr double TypingMs = 200;
  static constexpr double EnterMs = 800;
  // The wait before the key that the next blocking read takes.
  double typingDelayMs() const {
    const auto next = peekForWait();
    return next && next->code == machine::EnterKey.code ? EnterMs : TypingMs;
  }
  // No key is left (idle stretches and holds may be).
  bool usedUp() const { return nextKey() == items_.size(); }

 private:
  struct Item {
    machine::Key key;
    std::uint64_t idle = 0;  // > 0: an idle stretch of this many polls
    bool hold = false;  // a {wait}: polls find nothing until the next blocking read
    bool gone = false;  // taken by a blocking read out of turn, or a hold released
  };
  struct Located;
  static std::optional<KeyScript> ParseLocated(const Located& text, std::string& problem, std::size_t& at);
  // The first key not yet taken from `wait_` on (the size when none is left).
  std::size_t nextKey() const;

  std::vector<Item> items_;
  std::string title_;
  // Polls take from `front_`. Before `wait_` no key or hold is left, only idle stretches that
  // a blocking read passed by; `wait_` >= `front_`. `key_` caches nextKey(): it only moves on.
  std::size_t front_ = 0;
  std::size_t wait_ = 0;
  mutable std::size_t key_ = 0;
};

}  // namespace frontends
