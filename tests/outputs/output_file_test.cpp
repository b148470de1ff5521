#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "outputs/output_file.h"
#include "outputs/run_recorder.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next line runs.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs apart; the removal below clears what a
    // killed run of the same name left.
    dir = test_support::ScratchRoot() / ("circulus-output-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Nothing but the named entries: no temporary file left behind.
  void expectOnly(std::initializer_list<std::string> names) {
    std::set<std::string> want(names), have;
    for (const auto& e : fs::directory_iterator(dir)) have.insert(e.path().filename().string());
    EXPECT_EQ(have, want);
  }
  fs::path dir;
};

TEST_F(OutputFileTest, ARegularFileIsReplacedOnlyWhenComplete) {
  const fs::path target = dir / "screen.txt";
  Write(target, "old");
  ::chmod(target.c_str(), 0640);
  outputs::OutputFile out;
  std::string error;
  ASSERT_TRUE(out.open(target.string(), error)) << error;
  ASSERT_TRUE(out.write(std::string(200000, 'x')));  // beyond the buffer: part of it on disk
  EXPECT_EQ(ReadFile(target), "old");
  ASSERT_TRUE(out.commit(error)) << error;
  EXPECT_EQ(ReadFile(target), std::string(200000, 'x'));
  // The new file takes over the mode of the one it replaces, not one made from the umask.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
  expectOnly({"screen.txt"});
}

TEST_F(OutputFileTest, AnOutputNeverCompletedLeavesWhatWasThere) {
  const fs::path target = dir / "r.csv";
  Write(target, "old");
  {
    outputs::OutputFile out;
    std::string error;
    ASSERT_TRUE(out.open(target.string(), error)) << error;
    out.write(std::string(100000, 'y'));
  }  // dropped without commit, as when a run fails
  EXPECT_EQ(ReadFile(target), "old");
  expectOnly({"r.csv"});

  outputs::OutputFile fresh;
  std::string error;
  ASSERT_TRUE(fresh.open((dir / "new.csv").string(), error)) << error;
  fresh.discard();
  expectOnly({"r.csv"});
}

TEST_F(OutputFileTest, ALinkIsFollowedAndStaysALink) {
  Write(dir / "real.txt", "old");
  // Both links are relative, so they must be resolved from the directory they stand in, not from
  // the working directory. Renaming a new file over the link's own name would turn it into a
  // regular file and leave real.txt old.
  fs::create_symlink("real.txt", dir / "link.txt");
  fs::create_symlink("missing.txt", dir / "dangling.txt");
  std::string error;
  ASSERT_TRUE(outputs::WriteOutputFile((dir / "link.txt").string(), "new", error)) << error;
  ASSERT_TRUE(outputs::WriteOutputFile((dir / "dangling.txt").string(), "made", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "real.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
  EXPECT_EQ(ReadFile(dir / "missing.txt"), "made");
  expectOnly({"real.txt", "link.txt", "dangling.txt", "missing.txt"});
}

TEST_F(OutputFileTest, ADeviceIsWrittenDirectlyAndNeverRemoved) {
  // A write that fails on a device is an error; the device (here reached through a link, as a
  // node made with mknod would be) stays.
  fs::create_symlink("/dev/full", dir / "full");
  outputs::OutputFile out;
  std::string error;
  ASSERT_TRUE(out.open((dir / "full").string(), error)) << error;
  // The result is not checked, since so short a text may still sit in the buffer; the failure must
  // come out at commit at the latest.
  out.write("some bytes");
  EXPECT_FALSE(out.commit(error));
  EXPECT_EQ(error, "cannot write " + (dir / "full").string() + ": No space left on device");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  expectOnly({"full"});

  ASSERT_TRUE(outputs::WriteOutputFile("/dev/null", "gone", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFileTest, APipeIsWrittenDirectly) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe for writing waits for a reader, so the reader has its own thread. The write is
  // checked with EXPECT, not ASSERT, because returning with the thread unjoined would end the
  // process.
  std::thread reader([&] { received = ReadFile(fifo); });
  std::string error;
  EXPECT_TRUE(outputs::WriteOutputFile(fifo.string(), "through the pipe", error)) << error;
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  expectOnly({"pipe"});
}

TEST_F(OutputFileTest, APipeThatTakesNothingMoreIsLeftOnceTheEndIsAsked) {
  // A reader that stopped: the pipe is held open by the test and never read.
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // O_RDWR makes the test a reader as well as a writer, so the output finds the pipe's other end
  // open; O_NONBLOCK keeps the read at the end from hanging.
  const int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(held, 0);
  const int capacity = ::fcntl(held, F_GETPIPE_SZ);
  // The function answers SIGTERM from the start, as if the end had already been asked for, so
  // commit gives up on the full pipe and does not wait for the reader.
  outputs::StopWaitingOn(-1, [] { return SIGTERM; });
  outputs::OutputFile out;
  std::string error;
  ASSERT_TRUE(out.open(fifo.string(), error)) << error;
  // With a capacity of 65536 bytes this is 75536: the pipe takes 65536 and exactly 10000 are left
  // over, the number in the message.
  const std::size_t size = static_cast<std::size_t>(capacity) + 10000;
  out.write(std::string(size, 'z'));
  EXPECT_FALSE(out.commit(error));
  // The setting does not belong to this one output, so it is undone for the tests that follow.
  outputs::StopWaitingOn(-1, nullptr);
  EXPECT_EQ(error, "cannot write " + fifo.string() + ": interrupted with 10000 bytes the reader had not taken");
  // What the pipe had room for was written.
  std::string taken(size, '\0');
  EXPECT_EQ(::read(held, taken.data(), taken.size()), capacity);
  ::close(held);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(OutputFileTest, WhatCannotBeWrittenIsRefusedAtOpening) {
  fs::create_directories(dir / "sub");
  Write(dir / "file", "x");
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {(dir / "no-dir" / "s.txt").string(), "No such file or directory"},
      {(dir / "sub").string(), "Is a directory"},
      {(dir / "sub").string() + "/", "Is a directory"},
      {(dir / "file" / "s.txt").string(), "Not a directory"},
      {"", "no file name given"},
  };
  for (const Case& c : cases) {
    outputs::OutputFile out;
    std::string error;
    EXPECT_FALSE(out.open(c.path, error)) << c.path;
    EXPECT_EQ(error, "cannot write " + (c.path.empty() ? "a file without a name" : c.path) + ": " + c.reason);
    EXPECT_FALSE(out.isOpen());
  }
  expectOnly({"sub", "file"});
}

// For every user, the superuser too: a file made read-only was meant to stay, as a file and as
// a log.
TEST_F(OutputFileTest, AReadOnlyFileIsNotReplaced) {
  Write(dir / "kept.txt", "old");
  ::chmod((dir / "kept.txt").c_str(), 0444);
  std::string error;
  EXPECT_FALSE(outputs::WriteOutputFile((dir / "kept.txt").string(), "new", error));
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  outputs::OutputFile log;
  EXPECT_FALSE(log.openLog((dir / "kept.txt").string(), error));
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(dir / "kept.txt"), "old");
}

TEST_F(OutputFileTest, TwoNamesOfOneFileAreTheSameOutput) {
  Write(dir / "a.txt", "x");
  fs::create_symlink("a.txt", dir / "link.txt");
  // The output is still open when it is returned. None is committed, so new.txt does not exist yet
  // when a later case asks about it.
  const auto open = [&](const std::string& path) {
    outputs::OutputFile out;
    std::string error;
    EXPECT_TRUE(out.open(path, error)) << error;
    return out;
  };
  const std::string d = dir.string();
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {d + "/a.txt", d + "/a.txt", true},
      {d + "/a.txt", d + "//a.txt", true},
      {d + "/a.txt", d + "/link.txt", true},
      {d + "/new.txt", d + "/./new.txt", true},  // not there yet: same directory, same name
      {d + "/new.txt", d + "/other.txt", false},
      {d + "/a.txt", d + "/new.txt", false},
      {"/dev/null", "/dev/null", false},  // a sink for both is no clash
      {"-", "-", true},
  };
  for (const Case& c : cases) {
    outputs::OutputFile a = open(c.a);
    outputs::OutputFile b = open(c.b);
    EXPECT_EQ(a.sameAs(b), c.same) << c.a << " / " << c.b;
  }
}

// Nine significant digits are enough to read back the same float, hence 92.4000015 for 92.4f. The
// sign of a NaN is dropped, while that of zero and of infinity is kept.
TEST(RecordValues, NonNumbersHaveOneSpellingThatSpreadsheetsRead) {
  struct Case {
    float value;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {inf, "inf"},
      {-inf, "-inf"},
      {92.4f, "92.4000015"},
      {-0.0f, "-0"},
      {std::numeric_limits<float>::denorm_min(), "1.40129846e-45"},
      {std::numeric_limits<float>::max(), "3.40282347e+38"},
  };
  for (const Case& c : cases) {
    std::string row;
    outputs::AppendRecordValue(row, c.value);
    EXPECT_EQ(row, c.text);
  }
}

}  // namespace
