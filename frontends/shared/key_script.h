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
//
// A lesson also speaks to the class between its keys: captions ("#: words" in a file), each
// shown from its point of the script on until the next, and pauses ("{pause}") at which the
// script gives no key, to polls or to blocking reads, until a person says go on.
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
  // No key, caption or pause is left (idle stretches and holds may be).
  bool usedUp() const { return marksLeft_ == 0 && nextKey() == items_.size(); }

  // The caption as the script stands: that of the last caption passed ("" when none was, or it
  // cleared the one before). `captionCount` moves on with every caption passed.
  const std::string& caption() const;
  std::uint64_t captionCount() const { return captionCount_; }
  // The script stands at a pause: it gives no key until goOn().
  bool paused() const { return pauseAt_ != NoPause; }
  void goOn();
  // For a blocking read about to come: passes the holds and captions before its key, and stops
  // at a pause that stands before it (paused() then tells).
  void reachForWait();

 private:
  struct Item {
    machine::Key key;
    std::uint64_t idle = 0;  // > 0: an idle stretch of this many polls
    bool hold = false;  // a {wait}: polls find nothing until the next blocking read
    bool gone = false;  // taken by a blocking read out of turn, a hold released, a mark passed
    bool pause = false;  // a {pause}
    std::uint32_t caption = 0;  // > 0: the caption captions_[caption - 1] starts here
  };
  static constexpr std::size_t NoPause = static_cast<std::size_t>(-1);
  // A caption or a pause at ITEM is passed (a pause only by goOn()); false for any other item.
  bool passMark(Item& item, std::size_t at);
  struct Located;
  static void AddCaption(Located& source, std::string text);
  static std::optional<KeyScript> ParseLocated(const Located& text, std::string& problem, std::size_t& at);
  // The first key not yet taken from `wait_` on (the size when none is left).
  std::size_t nextKey() const;

  std::vector<Item> items_;
  std::vector<std::string> captions_;
  std::string title_;
  std::uint32_t caption_ = 0;  // the caption shown (as Item::caption)
  std::uint64_t captionCount_ = 0;
  std::size_t marksLeft_ = 0;  // captions and pauses not yet passed
  std::size_t pauseAt_ = NoPause;
  // Polls take from `front_`. Before `wait_` no key or hold is left, only idle stretches that
  // a blocking read passed by; `wait_` >= `front_`. `key_` caches nextKey(): it only moves on.
  std::size_t front_ = 0;
  std::size_t wait_ = 0;
  mutable std::size_t key_ = 0;
};

}  // namespace frontends
