#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace outputs {

// How much of outside input a reader takes: a row (its line ends within quotes included) and
// the whole file. Past either the file is refused, so that a device that never ends (/dev/zero)
// or a file of another kind costs neither memory nor time.
struct CsvBounds {
  std::size_t rowBytes;
  std::uint64_t fileBytes;
};

// Reads a CSV file as the program writes it, row by row: fields separated by commas, quoted
// where they hold a comma, a quote or a line end (quotes doubled within), lines ended by "\n"
// or "\r\n"; empty lines are skipped. A pipe, a FIFO or a device is read as it comes, under the
// same bounds, and a wait for it (for its writer to open it, or for its next bytes) ends once
// the program is asked to end.
class CsvReader {
 public:
  explicit CsvReader(CsvBounds bounds) : bounds_(bounds) {}
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // False with `error` set ("cannot read PATH: why").
  bool open(const std::string& path, std::string& error);

  enum class Result { Row, End, Fault };
  // The next row's fields, unquoted. At a fault `error` names the file and the line.
  Result next(std::vector<std::string>& fields, std::string& error);
  // The line on which the row last read begins (1 for the first).
  std::size_t line() const { return rowLine_; }
  // The row last read was the file's end without a line end: a row an older version may have
  // left cut short on a full disk.
  bool rowUnended() const { return unended_; }

 private:
  enum class Byte { Read, End, Fault };
  Byte nextByte(char& c, std::string& error);
  bool fill(std::string& error);
  bool waitReadable(std::string& error);
  std::string fault(std::size_t line, const std::string& what) const;

  CsvBounds bounds_;
  std::string path_;
  int fd_ = -1;
  bool waits_ = false;  // a pipe, a FIFO or a device: a read may wait for its writer
  std::vector<char> buffer_;
  std::size_t at_ = 0, size_ = 0;
  std::uint64_t total_ = 0;
  bool ended_ = false;
  std::size_t line_ = 1, rowLine_ = 0;
  bool unended_ = false;
};

}  // namespace outputs
