#include "frontends/shared/key_log.h"

#include <cstdlib>

#include "frontends/shared/key_script.h"
#include "frontends/shared/menu_item_names.h"

namespace frontends {

namespace {
const KeyLog* listening = nullptr;
}  // namespace

const KeyLog* KeyLog::Listening() { return listening; }

KeyLog::~KeyLog() {
  if (listening == this) listening = nullptr;
}

void KeyLog::listen(machine::Pc& pc) {
  listening = this;
  pc.keyRead = [this](std::optional<machine::Key> key, bool blocking) {
    if (blocking) {
      waited(*key);
    } else {
      polled(key);
    }
  };
}

void KeyLog::startLine() {
  if (lineOpen_) text_ += '\n';
  lineOpen_ = true;
}

void KeyLog::polled(std::optional<machine::Key> key) {
  afterPolls_ = true;
  if (!key) {
    ++idle_;
    return;
  }
  startLine();
  if (idle_ > 0) text_ += "{idle " + std::to_string(idle_) + "}";
  text_ += KeyScript::Spelling(*key);
  idle_ = 0;
}

void KeyLog::waited(machine::Key key) {
  if (afterPolls_) {
    // The polls of a run came first: the answer is held back from them for the question.
    startLine();
    text_ += "{wait}";
    answer_ = text_.size();
  } else if (!lineOpen_) {
    startLine();
    answer_ = text_.size();
  }
  text_ += KeyScript::Spelling(key);
  // An answer ends with its Enter: the next one on a line of its own.
  if (key == machine::EnterKey) {
    // An item that asks for its value has the value on its line: {item stressed-volume}8{enter}.
    if (!(menuAsks && menuAsks() && nameMenuChoice())) {
      text_ += '\n';
      lineOpen_ = false;
    }
    answer_ = text_.size();
  }
  idle_ = 0;
  afterPolls_ = false;
}

bool KeyLog::nameMenuChoice() {
  const std::string enter = KeyScript::Spelling(machine::EnterKey);
  const std::string digits = text_.substr(answer_, text_.size() - answer_ - enter.size());
  // Only an item's number as the menu writes it: any other answer is kept as it was typed.
  const int number = digits.empty() || digits.size() > 2 ? -1 : std::atoi(digits.c_str());
  const auto name = MenuItemNameOf(number);
  if (!name || std::to_string(number) != digits) return false;
  text_.replace(answer_, std::string::npos, "{item " + std::string(*name) + "}");
  if (number >= 1 && number <= 25) return true;
  if (number != 0) return false;
  ++runs_;
  std::string said;
  for (const std::string& change : runChanges ? runChanges() : std::vector<std::string>{}) {
    said += (said.empty() ? "" : "; ") + change;
  }
  text_ += "\n# run " + std::to_string(runs_) + (said.empty() ? ": nothing changed" : ": " + said);
  return false;
}

std::string KeyLog::text() const { return lineOpen_ ? text_ + '\n' : text_; }

}  // namespace frontends
