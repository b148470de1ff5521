#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "machine/screen_text.h"
#include "picture_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using picture::LoadScreenImage;
using Bytes = std::vector<std::uint8_t>;

// A ScreenImageFile: the mark, a segment and offset as a saved screen would have them, the
// length field, then whatever data follow (possibly fewer or more than the length says).
Bytes ImageFile(unsigned length, const Bytes& data, std::uint8_t mark = 0xFD) {
  Bytes f = {
      mark, 0x00, 0xB8, 0x00, 0x00, static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8)};
  for (std::uint8_t b : data) f.push_back(b);
  return f;
}

Bytes Data(std::size_t n) {
  Bytes d(n);
  for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(i * 37 + i / 251 + 1);
  return d;
}

class ScreenImage : public PictureScreen {
 protected:
  void SetUp() override {
    PictureScreen::SetUp();
    dir_ = test_support::ScratchRoot() / ("circulus-image-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const Bytes& contents, const std::string& name = "PICTURE.BAS") {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
    return path.string();
  }

  fs::path dir_;
};

TEST_F(ScreenImage, DataGoIntoTheBufferFromOffsetZero) {
  const Bytes full = Data(16384);
  LoadScreenImage(adapter(), Write(ImageFile(16384, full)));
  EXPECT_EQ(Bytes(adapter().video().begin(), adapter().video().end()), full);

  // A shorter length fills only the start; what follows the data is not taken.
  adapter().fillVideo(0);
  Bytes extra = Data(300);
  LoadScreenImage(adapter(), Write(ImageFile(100, extra)));
  EXPECT_EQ(Bytes(adapter().video().begin(), adapter().video().begin() + 100),
            Bytes(extra.begin(), extra.begin() + 100));
  EXPECT_EQ(adapter().video()[100], 0);

  // A length of 0 loads nothing and is no error.
  LoadScreenImage(adapter(), Write(ImageFile(0, {})));
}

TEST_F(ScreenImage, NoLengthWritesPastTheBuffer) {
  const Bytes data = Data(20000);
  LoadScreenImage(adapter(), Write(ImageFile(0xFFFF, data)));
  EXPECT_EQ(Bytes(adapter().video().begin(), adapter().video().end()), Bytes(data.begin(), data.begin() + 16384));
  EXPECT_EQ(adapter().background(), 9) << "the adapter behind the buffer is untouched";
  EXPECT_EQ(adapter().palette(), 3);
}

TEST_F(ScreenImage, FaultsEndTheProgramWithTheirMessageOnTheScreen) {
  struct Case {
    const char* what;
    Bytes contents;
    std::string message;
  };
  const Case cases[] = {
      {"wrong mark", ImageFile(16384, Data(16384), 0xFE), "Bad file mode"},
      {"empty file", {}, "Bad file mode"},
      {"header cut short", {0xFD, 0x00, 0xB8}, "Input past end"},
      {"no data at all", ImageFile(50, {}), "Input past end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picture::EnterPictureScreen(con);
    // The screen shows the message alone; the end's line names the file too.
    const std::string file = Write(c.contents);
    EXPECT_EQ(EndMessage([&] { LoadScreenImage(adapter(), file); }), file + ": " + c.message);
    EXPECT_EQ(machine::ScreenText(adapter()), c.message + "\n" + std::string(24, '\n'));
    EXPECT_EQ(con.row(), 2);
    EXPECT_EQ(con.column(), 1);
    // Only the message's cells hold anything: no data reached the screen.
    for (int y = 8; y < 200; ++y) {
      for (int b = 0; b < 80; ++b) ASSERT_EQ(adapter().video()[adapter().rowByte(y, b)], 0);
    }
  }
}

TEST_F(ScreenImage, AFileThatEndsEarlyLeavesItsBytesOnTheScreen) {
  // 600 of the 1000 announced bytes are there. The message covers the first 14 cells of text
  // row 1 (pixel rows 0 to 7, bytes 0..27 of each); beyond them the data stand.
  const Bytes data = Data(600);
  const std::string file = Write(ImageFile(1000, data));
  EXPECT_EQ(EndMessage([&] { LoadScreenImage(adapter(), file); }), file + ": Input past end");
  EXPECT_EQ(machine::ScreenText(adapter()).substr(0, 15), "Input past end\n");
  for (std::size_t i = 320; i < 600; ++i) ASSERT_EQ(adapter().video()[i], data[i]) << i;
  for (std::size_t i = 600; i < 8192; ++i) ASSERT_EQ(adapter().video()[i], 0) << i;
  EXPECT_EQ(adapter().video()[30], data[30]) << "right of the message on pixel row 0";
}

TEST_F(ScreenImage, AMissingFileIsFileNotFoundOnTheClearedScreen) {
  PaintPattern();
  picture::EnterPictureScreen(con);
  const std::string missing = (dir_ / "NOSUCH.BAS").string();
  EXPECT_EQ(EndMessage([&] { LoadScreenImage(adapter(), missing); }), missing + ": File not found");
  EXPECT_EQ(machine::ScreenText(adapter()), "File not found\n" + std::string(24, '\n'));
  for (int y = 8; y < 200; ++y) {
    for (int b = 0; b < 80; ++b) ASSERT_EQ(adapter().video()[adapter().rowByte(y, b)], 0);
  }
}

TEST_F(ScreenImage, ANameThatIsThereButCannotBeReadIsAnErrorWithItsReason) {
  // Only a missing name moves the search on; each of these stops it, rather than letting the
  // copy beside the program stand in for what the user put in the current directory.
  const fs::path before = fs::current_path();
  struct Case {
    std::function<void(const fs::path&)> make;
    std::string message;
  };
  const Case cases[] = {
      {[](const fs::path& p) { fs::create_directory(p); }, "Is a directory"},
      {[](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "Not a regular file"},
      {[](const fs::path& p) { fs::create_symlink("gone.bas", p); }, "Broken link"},
      {[](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "Not a regular file"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "DISP4.BAS");
    c.make(dir_ / "DISP4.BAS");
    fs::current_path(dir_);
    const std::string message = EndMessage([&] { LoadScreenImage(adapter(), "DISP4.BAS"); });
    fs::current_path(before);
    EXPECT_EQ(message, "DISP4.BAS: " + c.message);
  }
  if (::geteuid() != 0) {
    fs::remove_all(dir_ / "DISP4.BAS");
    const std::string path = Write(ImageFile(1, {1}), "DISP4.BAS");
    ::chmod(path.c_str(), 0);
    EXPECT_EQ(EndMessage([&] { LoadScreenImage(adapter(), path); }), path + ": Permission denied");
  }
}

TEST_F(ScreenImage, TheNameIsLookedUpInTheCurrentDirectoryFirst) {
  const Bytes data = Data(64);
  Write(ImageFile(64, data), "DISP4.BAS");
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  LoadScreenImage(adapter(), "DISP4.BAS");
  fs::current_path(before);
  EXPECT_EQ(Bytes(adapter().video().begin(), adapter().video().begin() + 64), data);
}

}  // namespace
