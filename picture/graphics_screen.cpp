#include "picture/graphics_screen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "machine/program_end.h"
#include "picture/program_files.h"

namespace picture {

using machine::Adapter;

namespace {

constexpr int ScreenWidth = Adapter::Width320;
constexpr int ScreenHeight = Adapter::Height;
constexpr std::uint8_t ImageMark = 0xFD;
constexpr int HeaderBytes = 7;  // mark, segment, offset, length
constexpr std::size_t BlockHeaderBytes = 4;  // width in bits, height

[[noreturn]] void Fail(const std::string& message, const std::string& file = "") { throw GraphicsError{message, file}; }

int ClampX(int x) { return std::clamp(x, 0, ScreenWidth - 1); }
int ClampY(int y) { return std::clamp(y, 0, ScreenHeight - 1); }

// Bytes of one packed block row: two bits a pixel, rounded up to whole bytes.
std::size_t RowBytes(int widthInBits) noexcept { return static_cast<std::size_t>((widthInBits + 7) / 8); }

// Opens the name in the first place where it is there. Only a name that is not there moves the
// search on: one that is there but cannot be read as a file (a directory, a pipe, a link to
// nothing, a file the user may not read) is an error with its reason, for falling back to
// another copy would hide it.
std::FILE* OpenPicture(std::string_view fileName, std::string& found) {
  for (const std::filesystem::path& place : PictureFilePlaces(fileName)) {
    found = place.string();
    struct stat st {};
    if (::lstat(place.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      Fail(std::strerror(errno), found);
    }
    // Without waiting: a pipe of that name must not hold the program until someone writes.
    const int fd = ::open(place.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) Fail(errno == ENOENT ? "Broken link" : std::strerror(errno), found);
    std::string fault;
    if (::fstat(fd, &st) != 0) {
      fault = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
      fault = std::strerror(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
      fault = "Not a regular file";
    }
    if (!fault.empty()) {
      ::close(fd);
      Fail(fault, found);
    }
    ::fcntl(fd, F_SETFL, 0);
    std::FILE* f = ::fdopen(fd, "rb");
    if (f) return f;
    const int why = errno;
    ::close(fd);
    Fail(std::strerror(why), found);
  }
  Fail("File not found", std::string(fileName));
}

// Closes the picture file on every way out of the loader, errors included.
struct FileCloser {
  std::FILE* f;
  ~FileCloser() { std::fclose(f); }
};

}  // namespace

void ShowErrorAndEnd(console::TextConsole& con, const std::string& message, const std::string& file) {
  con.WriteText(message, console::Ending::NewLine);
  // The screen shows the message as it always did; the end's line also names the file.
  throw machine::ProgramEnd{1, file.empty() ? message : file + ": " + message};
}

void EnterPictureScreen(console::TextConsole& con) {
  con.SetScreenMode(machine::ScreenMode::Graphics320);  // colour on, 40 columns
  con.SetColours(9, 3);
  con.ClearScreen();  // every pixel 0, cursor at row 1, column 1
}

void LoadScreenImage(Adapter& screen, std::string_view fileName) {
  std::string found;
  const FileCloser file{OpenPicture(fileName, found)};
  const int mark = std::fgetc(file.f);
  if (mark != ImageMark) Fail("Bad file mode", found);
  unsigned char header[HeaderBytes - 1];
  if (std::fread(header, 1, sizeof header, file.f) != sizeof header) Fail("Input past end", found);
  // The saved segment and offset (header bytes 0 to 3) only told where the image came from.
  const unsigned length = header[4] | (header[5] << 8);

  // The data go into the buffer one byte at a time, each on the screen at once, so that a file
  // that ends early leaves what it had. A length beyond the buffer has no meaning: the buffer
  // takes what fits and nothing is written past its end.
  const unsigned count = std::min<unsigned>(length, Adapter::VideoBytes);
  for (unsigned i = 0; i < count; ++i) {
    const int byte = std::fgetc(file.f);
    if (byte == EOF) Fail("Input past end", found);
    screen.setVideoByte(i, static_cast<std::uint8_t>(byte));
  }
}

void CaptureBlock(const Adapter& screen, int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  x1 = ClampX(x1);
  x2 = ClampX(x2);
  y1 = ClampY(y1);
  y2 = ClampY(y2);
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1;
  const int height = std::abs(y2 - y1) + 1;
  const int widthInBits = 2 * width;
  const std::size_t rowBytes = RowBytes(widthInBits);
  if (buffer.size() < BlockHeaderBytes + rowBytes * static_cast<std::size_t>(height)) {
    Fail("Illegal function call");
  }

  buffer[0] = static_cast<std::uint8_t>(widthInBits & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(widthInBits >> 8);
  buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
  buffer[3] = static_cast<std::uint8_t>(height >> 8);
  std::uint8_t* out = buffer.data() + BlockHeaderBytes;
  for (int row = 0; row < height; ++row, out += rowBytes) {
    std::fill_n(out, rowBytes, std::uint8_t{0});
    for (int i = 0; i < width; ++i) {
      const int value = screen.pixel(left + i, top + row);
      out[i / 4] = static_cast<std::uint8_t>(out[i / 4] | (value << (6 - 2 * (i % 4))));
    }
  }
}

// One word of `in` exclusive-or'd into `out`, neither needing to be aligned.
template <class Word>
void XorWord(std::uint8_t* out, const std::uint8_t* in) noexcept {
  Word o = 0;
  Word v = 0;
  std::memcpy(&o, out, sizeof o);
  std::memcpy(&v, in, sizeof v);
  o ^= v;
  std::memcpy(out, &o, sizeof o);
}

// Exclusive-or of `n` bytes of `in` into `out`, a word at a time where the bytes allow.
void XorBytes(std::uint8_t* out, const std::uint8_t* in, std::size_t n) noexcept {
  std::size_t b = 0;
  for (; b + 8 <= n; b += 8) XorWord<std::uint64_t>(out + b, in + b);
  if (b + 4 <= n) {
    XorWord<std::uint32_t>(out + b, in + b);
    b += 4;
  }
  for (; b < n; ++b) out[b] = static_cast<std::uint8_t>(out[b] ^ in[b]);
}

bool PlaceBlockXor(Adapter& screen, int x, int y, std::span<const std::uint8_t> block) noexcept {
  if (block.size() < BlockHeaderBytes) return false;
  const int widthInBits = block[0] | (block[1] << 8);
  const int height = block[2] | (block[3] << 8);
  const int width = widthInBits / 2;
  const std::size_t rowBytes = RowBytes(widthInBits);
  // A block whose rows are not all in the buffer cannot be placed.
  if (block.size() < BlockHeaderBytes + rowBytes * static_cast<std::size_t>(height)) return false;
  if (width == 0 || height == 0) return true;
  if (x < 0 || y < 0 || x + width - 1 >= ScreenWidth || y + height - 1 >= ScreenHeight) return false;

  // A byte of the block holds four pixels; placed at x, it falls on the screen byte of x and,
  // unless x is on a byte boundary, spills into the next. Exclusive-or with the block's 0 bits
  // changes nothing, and the bits behind the block's last pixel are masked off, so the screen
  // pixels right of the block stay as they are even where they share a byte with it.
  const int shift = 2 * (x % 4);
  const std::size_t firstByte = static_cast<std::size_t>(x / 4);
  const int lastPixels = width % 4;
  const std::uint8_t lastMask =
      lastPixels == 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(0xFF << (8 - 2 * lastPixels));
  const std::size_t usedBytes = static_cast<std::size_t>((width + 3) / 4);
  screen.editVideo([&](std::span<std::uint8_t, Adapter::VideoBytes> video) {
    const std::uint8_t* in = block.data() + BlockHeaderBytes;
    for (int row = 0; row < height; ++row, in += rowBytes) {
      std::uint8_t* line = video.data() + Adapter::rowByte(y + row, 0) + firstByte;
      if (shift == 0) {
        // On a byte boundary each byte of the block meets one byte of the screen.
        XorBytes(line, in, usedBytes - 1);
        line[usedBytes - 1] = static_cast<std::uint8_t>(line[usedBytes - 1] ^ (in[usedBytes - 1] & lastMask));
        continue;
      }
      for (std::size_t b = 0; b < usedBytes; ++b) {
        const std::uint8_t v = b + 1 == usedBytes ? static_cast<std::uint8_t>(in[b] & lastMask) : in[b];
        if (v == 0) continue;
        line[b] = static_cast<std::uint8_t>(line[b] ^ (v >> shift));
        const auto spill = static_cast<std::uint8_t>(v << (8 - shift));
        if (spill != 0) line[b + 1] = static_cast<std::uint8_t>(line[b + 1] ^ spill);
      }
    }
  });
  return true;
}

void PutBlockXor(Adapter& screen, int x, int y, std::span<const std::uint8_t> block) {
  if (!PlaceBlockXor(screen, x, y, block)) Fail("Illegal function call");
}

void DrawLine(Adapter& screen, int x1, int y1, int x2, int y2, int colour) {
  x1 = ClampX(x1);
  x2 = ClampX(x2);
  y1 = ClampY(y1);
  y2 = ClampY(y2);
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool xLonger = dx >= dy;
  const int longer = xLonger ? dx : dy;
  const int shorter = xLonger ? dy : dx;

  // The error term counts how far the shorter axis has fallen behind the ideal segment.
  int error = longer / 2;
  int x = x1;
  int y = y1;
  for (int i = 0; i <= longer; ++i) {
    screen.setPixel(x, y, colour);
    error += shorter;
    const bool stepShorter = error >= longer;
    if (stepShorter) error -= longer;
    if (xLonger) {
      x += sx;
      if (stepShorter) y += sy;
    } else {
      y += sy;
      if (stepShorter) x += sx;
    }
  }
}

}  // namespace picture
