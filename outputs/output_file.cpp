#include "outputs/output_file.h"

#include <sys/stat.h>

#include <utility>

#include "outputs/appended_log.h"
#include "outputs/direct_stream.h"
#include "outputs/output_path.h"
#include "outputs/replaced_file.h"

namespace outputs {

namespace {

constexpr std::size_t BufferBytes = 64 * 1024;

}  // namespace

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  discard();
  path_ = std::move(other.path_);
  to_ = std::move(other.to_);
  identity_ = std::move(other.identity_);
  buffer_ = std::move(other.buffer_);
  error_ = std::move(other.error_);
  return *this;
}

bool OutputFile::fail(const std::string& why) {
  if (error_.empty())
    error_ = "cannot write " + (path_.empty() ? std::string("a file without a name") : path_) + ": " + why;
  return false;
}

bool OutputFile::opened(std::unique_ptr<OutputDestination> to, const std::string& why, std::string& error) {
  if (!to) {
    fail(why);
    error = error_;
    return false;
  }
  to_ = std::move(to);
  identity_ = to_->identity;
  return true;
}

bool OutputFile::open(const std::string& path, std::string& error) {
  *this = OutputFile();
  path_ = path;
  std::string why;
  if (path.empty()) return opened(nullptr, "no file name given", error);
  if (path == "-") return opened(StandardOutput::Open(why), why, error);
  std::string target = path;
  bool exists = false;
  struct stat st {};
  if (const int e = FollowLinks(target, exists, st); e != 0) return opened(nullptr, Reason(e), error);
  if (NameOf(target).empty() || (exists && S_ISDIR(st.st_mode))) return opened(nullptr, Reason(EISDIR), error);
  // A device or a pipe is the destination itself: written as it is, never replaced.
  if (exists && !S_ISREG(st.st_mode)) return opened(DirectStream::Open(target, st, why), why, error);
  return opened(ReplacedFile::Open(target, exists, st, why), why, error);
}

bool OutputFile::openLog(const std::string& path, std::string& error) {
  std::string target = path;
  bool exists = false;
  struct stat st {};
  // Standard output, a device, a pipe, and every name that cannot be followed or written are
  // dealt with (and told) as for any output.
  if (path.empty() || path == "-" || FollowLinks(target, exists, st) != 0 || NameOf(target).empty() ||
      (exists && !S_ISREG(st.st_mode))) {
    return open(path, error);
  }
  *this = OutputFile();
  path_ = path;
  std::string why;
  return opened(AppendedLog::Open(target, exists, st, why), why, error);
}

bool OutputFile::append(std::string_view bytes, std::string_view header) {
  if (failed() || !isOpen()) return false;
  if (!flush()) return false;
  std::string why;
  return to_->append(bytes, header, why) || fail(why);
}

bool OutputFile::write(std::string_view bytes) {
  if (!isOpen() || failed()) return false;
  buffer_.append(bytes);
  if (buffer_.size() >= BufferBytes || to_->takesEachPiece()) return flush();
  return true;
}

bool OutputFile::flush() {
  if (!isOpen() || failed()) return false;
  std::string why;
  const bool ok = buffer_.empty() || to_->put(buffer_, why);
  buffer_.clear();
  return ok || fail(why);
}

bool OutputFile::commitIfOpened(std::string& error) {
  if (isOpen()) return commit(error);
  if (!failed()) return true;
  error = error_;
  return false;
}

bool OutputFile::commit(std::string& error) {
  std::string why;
  const bool ok = isOpen() && flush() && (to_->finish(why) || fail(why));
  if (!ok) {
    if (error_.empty()) fail("not open");
    error = error_;
  }
  discard();
  return ok;
}

void OutputFile::discard() {
  if (to_) to_->drop();
  to_.reset();
  buffer_.clear();
}

bool OutputFile::sameAs(const OutputFile& other) const {
  const FileIdentity &a = identity_, &b = other.identity_;
  if (a.standardOutput && b.standardOutput) return true;
  if (a.charDevice && b.charDevice) return false;
  return a.device == b.device && a.inode == b.inode && a.missingName == b.missingName;
}

bool OutputFile::isFile(const std::string& input) const {
  struct stat st {};
  if (!identity_.missingName.empty() || ::stat(input.c_str(), &st) != 0 || S_ISCHR(st.st_mode)) return false;
  return st.st_dev == identity_.device && st.st_ino == identity_.inode;
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  out.write(bytes);
  return out.commit(error);
}

}  // namespace outputs
