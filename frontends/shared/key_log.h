#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "machine/keyboard.h"
#include "machine/pc.h"

namespace frontends {

// The keys a session read, written down as a key script that plays the session again, read
// for read: a run's poll that found a key as the polls before it that found none (`{idle N}`)
// and the key, one to a line; the keys of blocking reads (a question, the menu) as typed, a line
// to each answer, behind a `{wait}` where a run's polls came before them.
class KeyLog {
 public:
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

  std::string text_;
  std::uint64_t idle_ = 0;  // polls that found no key since the last key
  bool afterPolls_ = true;  // polls came since the last key (a session starts in a run)
  bool lineOpen_ = false;
};

}  // namespace frontends
