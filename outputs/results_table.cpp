#include "outputs/results_table.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace outputs {

namespace {

// True when the file is empty or begins with the table's header line; only that much is read.
bool StartsWithHeader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return true;  // not there yet: a new table
  const std::string& header = ResultsHeader();
  std::string first(header.size() + 2, '\0');
  std::size_t got = 0;
  while (got < first.size()) {
    const ssize_t n = ::read(fd, first.data() + got, first.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  first.resize(got);
  if (first.empty()) return true;
  const std::string after = first.starts_with(header) ? first.substr(header.size()) : "-";
  return after.empty() || after[0] == '\n' || after == "\r" || after == "\r\n";
}

}  // namespace

SessionStamp SessionStampNow(const std::string* keysFile, const std::string* table) {
  SessionStamp stamp;
  // Sessions that write one table take their start time in turn, under a lock on the table's
  // directory, and each holds it until the clock has moved on: no two of them get one stamp,
  // however close together they start.
  int directory = -1;
  if (table && *table != "-") {
    const std::size_t slash = table->rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : table->substr(0, slash);
    directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (directory >= 0 && ::flock(directory, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  const auto now = std::chrono::system_clock::now();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
  if (directory >= 0) {
    while (std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()) <=
           micros) {
      const timespec pause{0, 1000};
      ::nanosleep(&pause, nullptr);
    }
    ::close(directory);  // and with it the lock
  }
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long fraction = static_cast<long>(micros.count() % 1000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[32], offset[8], text[48];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  std::strftime(offset, sizeof offset, "%z", &local);  // +hhmm; ISO 8601 writes it +hh:mm
  std::snprintf(text, sizeof text, "%s.%06ld%.3s:%.2s", date, fraction, offset, offset + 3);
  stamp.started = text;
  if (keysFile) {
    const std::size_t slash = keysFile->rfind('/');
    stamp.lesson = slash == std::string::npos ? *keysFile : keysFile->substr(slash + 1);
  }
  return stamp;
}

bool ResultsTable::open(const std::string& path, std::string& error) {
  rows_ = 0;
  if (!file_.openLog(path, error)) return false;
  if (!file_.isLogFile()) return true;
  // A table already there must have these columns, or the rows would not line up.
  if (!StartsWithHeader(path)) {
    error = "cannot append to " + path + ": its first line is not the header of a results table of this version" +
            " (name a new file)";
    file_.discard();
    return false;
  }
  return true;
}

bool ResultsTable::add(const core::Model& m, const core::MenuState& menu, core::RunEnding ending) {
  if (!file_.isOpen()) return true;
  ++rows_;
  const ResultsRow row{m, menu, ending, session_, rows_, m.currentSlot()};
  return file_.append(CsvRow(ResultsColumns(), row), ResultsHeader() + "\n");
}

bool ResultsTable::close(std::string& error) { return file_.commitIfOpened(error); }

}  // namespace outputs
