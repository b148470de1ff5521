// The picture file loader on arbitrary bytes: it fails with one of its messages or loads what
// the file holds, and never writes outside the 16,384-byte video buffer (the buffer's bounds are
// checked by the library's assertions; what lies behind it in the adapter must not change).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "machine/adapter.h"
#include "picture/graphics_screen.h"

namespace {

// The file each input is written to for the loader to read, in the temporary directory (the
// test's own scratch directory under CTest); removed when the process ends.
struct InputFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("circulus-fuzz-picture-" + std::to_string(::getpid()) + ".bas"))
          .string();
  ~InputFile() { std::remove(path.c_str()); }
};

const std::string& FilePath() {
  static const InputFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 20000) return 0;
  std::FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  machine::Adapter screen;
  screen.setMode(machine::ScreenMode::Graphics320);
  screen.fillVideo(0x5A);  // a pattern, so that a byte the loader should not touch shows
  const machine::Adapter before = screen;
  try {
    picture::LoadScreenImage(screen, FilePath());
  } catch (const picture::GraphicsError& e) {
    if (e.message != "Bad file mode" && e.message != "Input past end") std::abort();
    if (e.message == "Bad file mode" && size > 0 && data[0] == 0xFD) std::abort();
    if (e.message == "Input past end" && size >= 7 && data[0] == 0xFD) {
      // What the file had stays in the buffer.
      if (std::memcmp(screen.video().data(), data + 7, size - 7) != 0) std::abort();
    }
    return 0;
  }

  // Loaded: the header was whole, the length's bytes (as far as the buffer goes) are in the
  // buffer, and every byte behind them is as it was.
  if (size < 7 || data[0] != 0xFD) std::abort();
  const std::size_t length = data[5] | (data[6] << 8);
  const std::size_t count = length < machine::Adapter::VideoBytes ? length : machine::Adapter::VideoBytes;
  if (size < 7 + count) std::abort();
  if (std::memcmp(screen.video().data(), data + 7, count) != 0) std::abort();
  for (std::size_t i = count; i < machine::Adapter::VideoBytes; ++i) {
    if (screen.video()[i] != before.video()[i]) std::abort();
  }
  if (screen.chars() != before.chars() || screen.mode() != before.mode()) std::abort();
  return 0;
}
