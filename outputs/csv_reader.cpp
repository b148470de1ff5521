#include "outputs/csv_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "outputs/end_request.h"

namespace outputs {

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

CsvReader::~CsvReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool CsvReader::open(const std::string& path, std::string& error) {
  path_ = path;
  // Not blocking, so that a FIFO without a writer yet is waited for where a signal is seen.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  int e = fd_ < 0 ? errno : ::fstat(fd_, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (e != 0) {
    error = "cannot read " + path + ": " + Reason(e);
    return false;
  }
  waits_ = !S_ISREG(st.st_mode);
  buffer_.resize(ChunkBytes);
  return true;
}

std::string CsvReader::fault(std::size_t line, const std::string& what) const {
  return path_ + ":" + std::to_string(line) + ": " + what;
}

// True once the descriptor has bytes (or its end); false when the program is asked to end.
bool CsvReader::waitReadable(std::string& error) {
  for (;;) {
    if (EndAsked()) {
      error = "cannot read " + path_ + ": interrupted";
      return false;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {EndWakeFd(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, -1);
    if (ready > 0 && fds[0].revents != 0) return true;
    if (ready < 0 && errno != EINTR) return true;  // the read tells what is wrong
  }
}

bool CsvReader::fill(std::string& error) {
  for (;;) {
    // A FIFO that no writer has opened yet reads as ended: its poll waits for the writer.
    if (waits_ && !waitReadable(error)) return false;
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n >= 0) {
      at_ = 0;
      size_ = static_cast<std::size_t>(n);
      ended_ = n == 0;
      return true;
    }
    if (errno != EINTR && errno != EAGAIN) {
      error = "cannot read " + path_ + ": " + Reason(errno);
      return false;
    } else if (EndAsked()) {
      error = "cannot read " + path_ + ": interrupted";
      return false;
    }
  }
}

CsvReader::Byte CsvReader::nextByte(char& c, std::string& error) {
  if (at_ == size_ && !ended_ && !fill(error)) return Byte::Fault;
  if (at_ == size_) return Byte::End;
  if (++total_ > bounds_.fileBytes) {
    error = path_ + ": longer than " + std::to_string(bounds_.fileBytes) + " bytes, more than this file can be";
    return Byte::Fault;
  }
  c = buffer_[at_++];
  return Byte::Read;
}

CsvReader::Result CsvReader::next(std::vector<std::string>& fields, std::string& error) {
  fields.assign(1, std::string());
  enum class State { Plain, Quoted, QuoteInQuoted } state = State::Plain;
  bool quotes = false;  // the row has a quoted field (so that it is not an empty line)
  std::size_t bytes = 0;
  rowLine_ = line_;
  for (char c;;) {
    const Byte b = nextByte(c, error);
    if (b == Byte::Fault) return Result::Fault;
    const bool empty = !quotes && fields.size() == 1 && fields[0].empty();
    if (b == Byte::End) {
      unended_ = true;
      if (empty) return Result::End;
      if (state == State::Quoted) {
        error = fault(rowLine_, "a quote is not closed");
        return Result::Fault;
      }
      return Result::Row;
    }
    if (++bytes > bounds_.rowBytes) {
      error = fault(rowLine_, "a line longer than " + std::to_string(bounds_.rowBytes) + " bytes");
      return Result::Fault;
    }
    if (c == '\n') ++line_;
    if (state == State::QuoteInQuoted) {
      // A doubled quote within quotes is one quote of the text; any other byte ends the quotes.
      state = c == '"' ? State::Quoted : State::Plain;
      if (c == '"') {
        fields.back() += c;
        continue;
      }
    }
    if (state == State::Quoted) {
      if (c == '"') {
        state = State::QuoteInQuoted;
      } else {
        fields.back() += c;
      }
    } else if (c == '\n') {
      if (!fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
      if (!quotes && fields.size() == 1 && fields[0].empty()) {
        rowLine_ = line_;  // an empty line: the row begins after it
        bytes = 0;
        continue;
      }
      unended_ = false;
      return Result::Row;
    } else if (c == '"') {
      state = State::Quoted;
      quotes = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
}

}  // namespace outputs
