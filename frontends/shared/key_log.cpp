#include "frontends/shared/key_log.h"

#include "frontends/shared/key_script.h"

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
  } else if (!lineOpen_) {
    startLine();
  }
  text_ += KeyScript::Spelling(key);
  // An answer ends with its Enter: the next one on a line of its own.
  if (key == machine::EnterKey) {
    text_ += '\n';
    lineOpen_ = false;
  }
  idle_ = 0;
  afterPolls_ = false;
}

std::string KeyLog::text() const { return lineOpen_ ? text_ + '\n' : text_; }

}  // namespace frontends
