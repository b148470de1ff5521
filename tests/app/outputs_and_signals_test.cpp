#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "outputs/csv_reader.h"
#include "outputs/results_format.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

class ProgramOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::ScratchRoot() / ("circulus-outputs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Starts the headless program in `dir` with its stderr in errors.txt; `ignoreHangUp` starts it
  // as nohup would; `streams` changes its standard streams last.
  pid_t start(const std::vector<std::string>& args, bool ignoreHangUp = false, void (*streams)() = nullptr,
              bool headless = true) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      if (!std::freopen("errors.txt", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
      // Whatever the test runner ignores (a shell ignores SIGINT for its background jobs), the
      // program starts as from a terminal.
      for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
      if (ignoreHangUp) std::signal(SIGHUP, SIG_IGN);
      if (streams) streams();
      std::vector<char*> argv{const_cast<char*>(CIRCULUS_BINARY)};
      if (headless) argv.push_back(const_cast<char*>("--headless"));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(CIRCULUS_BINARY, argv.data());
      ::_exit(127);
    }
    return pid;
  }
  // The exit status, or 1000 + the signal that killed it.
  static int finish(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  // As finish, but a program still running after a minute is killed: 2000.
  static int finishWithin(pid_t pid) {
    for (int i = 0; i < 6000; ++i) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    finish(pid);
    return 2000;
  }
  int run(const std::vector<std::string>& args) { return finish(start(args)); }
  // Waits until the program sleeps where the kernel names one of `places` (a pipe's write, a
  // poll for room, a FIFO's open waiting for its other end): the wait a signal is to end.
  static void waitUntilAsleepIn(pid_t pid, std::initializer_list<const char*> places) {
    const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
    for (int i = 0; i < 12000; ++i) {
      std::ifstream in(wchan);
      std::string where;
      std::getline(in, where);
      for (const char* place : places) {
        if (where.find(place) != std::string::npos) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // (a wait the list does not name would otherwise cost only the patience, and go unseen)
    ADD_FAILURE() << "the program never slept in any of the places named; last in " << ReadFile(wchan);
  }
  // Waits until the program (past its exec) catches `signal`, as it does from its first
  // moment: a signal sent before would find the process without its handler, however long
  // a loaded machine takes to start it.
  static void waitUntilItCatches(pid_t pid, int signal) {
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    for (int i = 0; i < 12000; ++i) {
      std::ifstream in(status);
      std::string line;
      while (std::getline(in, line)) {
        if (line.starts_with("SigCgt:") && std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Waits until the run has written a good part of its record (a temporary file in `dir`, which
  // may have no name: found among the files the process has open).
  bool waitForRecordRows(pid_t pid) {
    const fs::path open = "/proc/" + std::to_string(pid) + "/fd";
    for (int i = 0; i < 2000; ++i) {
      std::error_code e;
      for (const auto& fd : fs::directory_iterator(open, e)) {
        struct stat st {};
        const std::string file = fs::read_symlink(fd.path(), e).string();
        if (file.starts_with(dir.string() + "/") && ::stat(fd.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size > 100000) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The names in `dir` of temporary files.
  std::vector<std::string> temporaryFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().starts_with(".circulus-")) names.push_back(e.path().filename().string());
    }
    return names;
  }
  std::string errors() { return ReadFile(dir / "errors.txt"); }
  fs::path dir;
};

TEST_F(ProgramOutputs, ASignalEndsTheRunCleanlyWithEveryOutputWritten) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove(dir / "r.csv");
    fs::remove(dir / "s.txt");
    fs::remove(dir / "p.png");
    const pid_t pid = start({"--max-steps", "100000000", "--record", "r.csv", "--screen", "s.txt", "--png", "p.png"});
    ASSERT_TRUE(waitForRecordRows(pid));
    ::kill(pid, signal);
    EXPECT_EQ(finish(pid), 128 + signal);

    const std::string record = ReadFile(dir / "r.csv");
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), '\n') << "the record ends on a whole row";
    std::istringstream rows(record);
    for (std::string row; std::getline(rows, row);) {
      ASSERT_EQ(std::count(row.begin(), row.end(), ','), 15) << row;
    }
    const std::string screen = ReadFile(dir / "s.txt");
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
    EXPECT_TRUE(fs::file_size(dir / "p.png") > 0);
    const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
    EXPECT_EQ(errors(), std::string("circulus: interrupted by ") + name + "\n");
  }
}

TEST_F(ProgramOutputs, AHangUpIgnoredAtTheStartStaysIgnored) {
  const pid_t pid = start({"--max-steps", "60000", "--record", "r.csv"}, true);
  ASSERT_TRUE(waitForRecordRows(pid));
  ::kill(pid, SIGHUP);
  EXPECT_EQ(finish(pid), 0);
  EXPECT_EQ(errors(), "");
}

TEST_F(ProgramOutputs, BadOutputsAreRefusedBeforeTheFirstStep) {
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "kept.txt") << "kept";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Without --max-steps each of these would first run a million steps.
  const Case cases[] = {
      {{"--screen", "none/s.txt"}, "cannot write none/s.txt: No such file or directory"},
      {{"--png", "sub"}, "cannot write sub: Is a directory"},
      {{"--record", "none/r.csv"}, "cannot write none/r.csv: No such file or directory"},
      {{"--record", "kept.txt", "--screen", "./kept.txt"}, "--record and --screen name the same file (./kept.txt)"},
      {{"--screen", "new.txt", "--png", "sub/../new.txt"}, "--screen and --png name the same file (sub/../new.txt)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 2) << c.error;
    EXPECT_EQ(errors(), "circulus: " + c.error + "\n");
  }
  EXPECT_EQ(ReadFile(dir / "kept.txt"), "kept");
  EXPECT_FALSE(fs::exists(dir / "new.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);  // sub, kept, errors
}

TEST_F(ProgramOutputs, AFailedWriteIsStatusOneAndADeviceIsNeverRemoved) {
  // The record fails as soon as its first block is written, not at the end of the run.
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(run({"--record", "/dev/full", "--max-steps", "100000000"}), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
  EXPECT_EQ(errors(), "circulus: cannot write /dev/full: No space left on device\n");

  // A node of our own where one may be made (root, outside a container that forbids it), as a
  // root user might point the program at; else the system's.
  fs::path device = dir / "full";
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) device = "/dev/full";
  std::ofstream(dir / "s.txt") << "before";
  EXPECT_EQ(run({"--max-steps", "3", "--png", device.string(), "--screen", "s.txt"}), 1);
  EXPECT_EQ(errors(), "circulus: cannot write " + device.string() + ": No space left on device\n");
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_NE(ReadFile(dir / "s.txt"), "before") << "the other outputs are still written";
}

std::string SignalLine(int signal) {
  const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
  return std::string("circulus: interrupted by ") + name + "\n";
}

// A pipe held open by the test and never read: what the program writes there stays, and once
// `full`, a write waits for ever.
struct StalledPipe {
  StalledPipe(const fs::path& path, bool full) {
    ::mkfifo(path.c_str(), 0600);
    fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (full && ::write(fd, block.data(), block.size()) > 0) {
    }
  }
  ~StalledPipe() { ::close(fd); }
  // Waits until the writer has filled the pipe: it is under way, and about to wait for room.
  void waitUntilFull() const {
    const int size = ::fcntl(fd, F_GETPIPE_SZ);
    for (int i = 0; i < 12000; ++i) {
      int held = 0;
      if (::ioctl(fd, FIONREAD, &held) == 0 && held > size - 4096) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  int fd = -1;
};

TEST_F(ProgramOutputs, ASignalEndsTheProgramWhenAnOutputPipeTakesNothingMore) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    {
      // The record, written at every step, waits for a reader that never reads.
      fs::remove(dir / "s.txt");
      const StalledPipe pipe(dir / "r.fifo", false);
      const pid_t pid = start({"--max-steps", "100000000", "--record", "r.fifo", "--screen", "s.txt"});
      pipe.waitUntilFull();
      ::kill(pid, signal);
      EXPECT_EQ(finishWithin(pid), 128 + signal);
      EXPECT_EQ(errors(), SignalLine(signal));
      const std::string screen = ReadFile(dir / "s.txt");
      EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25) << "the other outputs are written";
    }
    fs::remove(dir / "r.fifo");
    {
      // The run is over; its screen waits for the reader when the signal comes.
      const StalledPipe pipe(dir / "s.fifo", true);
      const pid_t pid = start({"--max-steps", "3", "--screen", "s.fifo"});
      waitUntilItCatches(pid, signal);
      waitUntilAsleepIn(pid, {"pipe_write", "poll"});
      ::kill(pid, signal);
      EXPECT_EQ(finishWithin(pid), 128 + signal);
      EXPECT_TRUE(errors().ends_with(SignalLine(signal))) << errors();
    }
    fs::remove(dir / "s.fifo");
  }
}

TEST_F(ProgramOutputs, ASignalWhileTheKeyFileIsAwaitedEndsTheProgramByIt) {
  // A pipe that no one writes: the program waits to read it before anything else.
  ASSERT_EQ(::mkfifo((dir / "lesson.keys").c_str(), 0600), 0);
  const pid_t pid = start({"--keys-file", "lesson.keys", "--screen", "s.txt"});
  waitUntilItCatches(pid, SIGTERM);
  waitUntilAsleepIn(pid, {"wait_for_partner", "fifo", "poll"});
  ::kill(pid, SIGTERM);
  EXPECT_EQ(finishWithin(pid), 128 + SIGTERM);
  EXPECT_EQ(errors(), SignalLine(SIGTERM));
  EXPECT_FALSE(fs::exists(dir / "s.txt"));
}

// Under a limit on the size of files (ulimit -f), a results table only ever holds whole rows,
// however many sessions meet the limit: a row that cannot be written whole is taken back, and the
// session ends by SIGXFSZ as by any other signal, telling which file it could not write.
TEST_F(ProgramOutputs, AFileSizeLimitLeavesOnlyWholeRows) {
  const auto limited = [] {
    const rlimit limit{6000, 6000};  // a session's rows fit twice (the header and two rows), not thrice
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
  std::vector<int> statuses;
  for (int session = 0; session < 5; ++session) {
    const pid_t pid = start({"--keys-file", std::string(CIRCULUS_SOURCE_DIR) + "/examples/starling.keys", "--results",
                             "r.csv", "--max-steps", "3000"},
                            false, limited);
    statuses.push_back(finish(pid));
  }
  EXPECT_EQ(statuses.front(), 0);
  EXPECT_EQ(statuses.back(), 128 + SIGXFSZ);
  EXPECT_NE(errors().find("circulus: interrupted by SIGXFSZ"), std::string::npos) << errors();
  EXPECT_NE(errors().find("r.csv: File too large"), std::string::npos) << errors();
  outputs::CsvReader in(outputs::ResultsBounds);
  std::string error;
  ASSERT_TRUE(in.open((dir / "r.csv").string(), error)) << error;
  std::vector<std::string> row;
  int rows = 0;
  while (in.next(row, error) == outputs::CsvReader::Result::Row) {
    EXPECT_EQ(row.size(), outputs::ResultsColumns().size()) << "line " << in.line();
    EXPECT_FALSE(in.rowUnended()) << "line " << in.line();
    ++rows;
  }
  EXPECT_EQ(error, "");
  EXPECT_GT(rows, 2);
}

// A figure's input on a FIFO that no one writes yet: any signal whose default ends the program
// ends it by its status, with one line, and no figure.
TEST_F(ProgramOutputs, ASignalWhileAFigureInputIsAwaitedEndsTheProgramByIt) {
  struct Case {
    const char* option;
    int signal;
    const char* name;
  };
  for (const Case& c : {Case{"--plot-record", SIGTERM, "SIGTERM"}, Case{"--plot-steady", SIGTERM, "SIGTERM"},
                        Case{"--plot-record", SIGUSR1, "SIGUSR1"}, Case{"--plot-steady", SIGALRM, "SIGALRM"}}) {
    SCOPED_TRACE(std::string(c.option) + " " + c.name);
    fs::remove(dir / "input.fifo");
    ASSERT_EQ(::mkfifo((dir / "input.fifo").c_str(), 0600), 0);
    const pid_t pid = start({c.option, "input.fifo", "--plot", "f.png"}, false, nullptr, false);
    // The program has the FIFO open once a writer's open that does not wait finds a reader.
    int writer = -1;
    while ((writer = ::open((dir / "input.fifo").c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(writer, 0);
    ::kill(pid, c.signal);
    EXPECT_EQ(finishWithin(pid), 128 + c.signal);
    ::close(writer);
    EXPECT_EQ(errors(), std::string("circulus: interrupted by ") + c.name + "\n");
    EXPECT_FALSE(fs::exists(dir / "f.png"));
  }
}

TEST_F(ProgramOutputs, StandardOutputNotOpenForWritingIsRefusedAsMinus) {
  struct Case {
    const char* what;
    void (*streams)();
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"closed", [] { ::close(STDOUT_FILENO); }, {"--screen", "-"}},
      {"closed with the input", [] { ::close(STDIN_FILENO), ::close(STDOUT_FILENO); }, {"--screen", "-"}},
      {"closed, results", [] { ::close(STDOUT_FILENO); }, {"--results", "-"}},
      {"read only", [] { ::close(STDOUT_FILENO), ::open("errors.txt", O_RDONLY); }, {"--record", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(finishWithin(start(c.args, false, c.streams)), 2);
    EXPECT_EQ(errors(), "circulus: cannot write -: standard output is not open for writing\n");
  }
  // Closed streams take no file of the program's: the run and its outputs are as usual.
  EXPECT_EQ(finishWithin(start({"--max-steps", "3", "--screen", "s.txt"}, false,
                               [] { ::close(STDIN_FILENO), ::close(STDOUT_FILENO); })),
            0);
  EXPECT_EQ(errors(), "");
  const std::string screen = ReadFile(dir / "s.txt");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 25);
}

TEST_F(ProgramOutputs, BadInputsAreRefusedBeforeTheFirstStep) {
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "l.keys") << "S\n";
  std::ofstream(dir / "r.svg") << "run,n\n";
  std::ofstream(dir / "big.keys").close();
  fs::resize_file(dir / "big.keys", (16u << 20) + 1);
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--keys-file", "sub"}, "cannot read sub: Is a directory"},
      {{"--keys-file", "big.keys"}, "cannot read big.keys: longer than 16 MiB, which no lesson is"},
      {{"--keys-file", "/dev/zero"}, "cannot read /dev/zero: longer than 16 MiB, which no lesson is"},
      {{"--keys-file", "l.keys", "--screen", "./l.keys"}, "--keys-file and --screen name the same file (./l.keys)"},
      {{"--keys-file", "sub/../l.keys", "--record", "l.keys"}, "--keys-file and --record name the same file (l.keys)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(finishWithin(start(c.args)), 2) << c.error;
    EXPECT_EQ(errors(), "circulus: " + c.error + "\n");
  }
  EXPECT_EQ(ReadFile(dir / "l.keys"), "S\n");
  EXPECT_FALSE(fs::exists(dir / "s.txt"));

  // The record plotted is not the figure (the plotting path runs no front-end).
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0 || !std::freopen("errors.txt", "w", stderr)) ::_exit(126);
    ::execl(CIRCULUS_BINARY, CIRCULUS_BINARY, "--plot-record", "r.svg", "--plot", "r.svg", nullptr);
    ::_exit(127);
  }
  EXPECT_EQ(finishWithin(pid), 2);
  EXPECT_EQ(errors(), "circulus: --plot-record and --plot name the same file (r.svg)\n");
  EXPECT_EQ(ReadFile(dir / "r.svg"), "run,n\n");
}

TEST_F(ProgramOutputs, MemoryThatRunsOutIsToldInOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
  // A key file within the bound, whose script needs more memory than the process may have.
  {
    std::ofstream keys(dir / "long.keys");
    for (int line = 0; line < 15000; ++line) keys << std::string(999, 'S') << '\n';
  }
  const pid_t pid = start({"--max-steps", "10", "--keys-file", "long.keys", "--screen", "s.txt"}, false, [] {
    const rlimit limit{400u << 20, 400u << 20};
    ::setrlimit(RLIMIT_AS, &limit);
  });
  EXPECT_EQ(finishWithin(pid), 1);
  EXPECT_EQ(errors(), "circulus: out of memory\n");
  EXPECT_FALSE(fs::exists(dir / "s.txt"));
#endif
}

TEST_F(ProgramOutputs, ARunKilledOutrightLeavesNoTemporaryFileBehindTheNextRun) {
  const pid_t pid = start({"--max-steps", "100000000", "--record", "r.csv", "--screen", "s.txt"});
  ASSERT_TRUE(waitForRecordRows(pid));
  ::kill(pid, SIGKILL);
  EXPECT_EQ(finish(pid), 1000 + SIGKILL);

  // Where the file system names every temporary file: one of a process that is gone, and one of
  // a process still running (this test), which stays.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  finish(gone);
  const std::string abandoned = ".circulus-" + std::to_string(gone) + "-0.tmp";
  const std::string inUse = ".circulus-" + std::to_string(::getpid()) + "-0.tmp";
  std::ofstream(dir / abandoned) << "left";
  std::ofstream(dir / inUse) << "in use";

  EXPECT_EQ(run({"--max-steps", "3", "--screen", "s.txt"}), 0);
  EXPECT_EQ(temporaryFiles(), std::vector<std::string>{inUse});
}

}  // namespace
