#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/keyboard.h"
#include "machine/pc.h"

namespace frontends {

// The keys a session read, written down as a key script that plays the session again, read
// for read: a run's poll that found a key as the polls before it that found none (`{idle N}`)
// and the key, one to a line; the keys of blocking reads (a question, the menu) as typed, a line
// to each answer, behind a `{wait}` where a run's polls came before them. So that the script
// reads as a lesson draft, the menu's choices are written by name (`{item stressed-volume}`),
// and each run chosen is followed by a comment of what was changed before it.
class KeyLog {
 public:
  // Whether the answer being read is the menu's choice of an item; left empty, none is named.
  std::function<bool()> menuAsks;
  // What was changed before the run about to start, one short line each; called when item 0 is
  // chosen.
  std::function<std::vector<std::string>()> runChanges;

  // Keeps every read of the keyboard of PC from now on; the log must outlast the PC's reads.
  void listen(machine::Pc& pc);
  void polled(std::optional<machine::Key> key);
  void waited(machine::Key key);
  // The script so far, each line ended.
  std::string text() const;
  // The log that listens now (the page offers the session so far from it); nullptr: none.
  static const KeyLog* Listening();
  KeyLog() = default;
  KeyLog(const KeyLog&) = delete;
  KeyLog& operator=(const KeyLog&) = delete;
  ~KeyLog();

 private:
  void startLine();
  // The answer that ends here, the menu's choice of an item, written by the item's name; true
  // when the item asks for a value, which then follows on the line.
  bool nameMenuChoice();

  std::string text_;
  std::uint64_t idle_ = 0;  // polls that found no key since the last key
  bool afterPolls_ = true;  // polls came since the last key (a session starts in a run)
  bool lineOpen_ = false;
  std::size_t answer_ = 0;  // where the answer being typed begins in `text_`
  long runs_ = 1;  // the runs begun, the start-up run's included
};

}  // namespace frontends
