#include "app/run_front_end.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/figure_options.h"
#include "app/program.h"
#include "app/saved_session.h"
#include "app/script_from_options.h"
#include "frontends/shared/driver.h"
#include "frontends/shared/interrupt.h"
#include "frontends/shared/key_log.h"
#include "machine/program_end.h"
#include "machine/screen_render.h"
#include "machine/screen_text.h"
#include "machine/shown_text.h"
#include "outputs/output_file.h"
#ifdef CIRCULUS_WITH_PLOT
#include "outputs/plot/session_plot.h"
#endif
#include "outputs/png_writer.h"
#include "outputs/progress_line.h"
#include "picture/program_files.h"

namespace app {

namespace {

// The most of a message said, outside text and all.
constexpr std::size_t MessageChars = 1000;

// Runs the program on the front-end until one of its ends, which is told on stderr when it
// carries a message.
machine::ProgramEnd RunUntilEnd(Program& p, machine::FrontEnd& frontEnd, outputs::ProgressLine* progress) {
  p.pc.frontEnd = &frontEnd;
  machine::ProgramEnd result;
  try {
    RunProgram(p);
  } catch (const machine::ProgramEnd& end) {
    result = end;
  }
  if (progress) progress->finish();  // before anything else is said on stderr
  if (!result.message.empty()) Fail(result.message, 0);
  frontEnd.showEnd(p.pc, result);
  p.pc.frontEnd = nullptr;
  return result;
}

// The files the program writes, each named by its option and opened as what it is (a record,
// a results table, a plain file). All of them are opened before the first step, so that a bad
// path is told at once and not after a long run.
struct OutputPlan {
  const char* option;
  const std::optional<std::string>& path;
  outputs::OutputFile& file;
  std::function<bool(const std::string& path, std::string& error)> open;
};

OutputPlan PlainOutput(const char* option, const std::optional<std::string>& path, outputs::OutputFile& file) {
  return {option, path, file, [&file](const std::string& p, std::string& error) { return file.open(p, error); }};
}

int SameFile(const char* option, const char* otherOption, const std::string& path) {
  return Fail(std::string(option) + " and " + otherOption + " name the same file (" + path + ")", 2);
}

// A file the program reads, named by its option.
struct InputPlan {
  const char* option;
  std::string path;
};

// 0 when every output named is open and no two of them are one file, nor one the program
// reads; else the exit status, with the message written.
int OpenOutputs(const std::vector<OutputPlan>& plan, const std::vector<InputPlan>& inputs) {
  std::string error;
  for (const OutputPlan& out : plan) {
    if (out.path && out.path->empty()) return Fail(std::string(out.option) + " needs a file name", 2);
    // A signal while waiting to open a pipe ends the program as any interruption does.
    if (out.path && !out.open(*out.path, error)) return FailUnlessInterrupted(error, 2);
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    for (std::size_t j = i + 1; j < plan.size(); ++j) {
      if (plan[i].path && plan[j].path && plan[i].file.sameAs(plan[j].file)) {
        return SameFile(plan[i].option, plan[j].option, *plan[j].path);
      }
    }
  }
  // A file the program reads is never one it writes.
  for (const OutputPlan& out : plan) {
    for (const InputPlan& input : inputs) {
      if (out.path && out.file.isFile(input.path)) return SameFile(input.option, out.option, *out.path);
    }
  }
  return 0;
}

// The PNG picture and the figure of the session, where the build has their libraries (the web
// page saves its pictures from its canvas and draws no figures).
bool WriteScreenPng(const machine::Adapter& adapter, outputs::OutputFile& png, std::string& error) {
#ifdef CIRCULUS_WITH_PNG
  return outputs::WritePng(machine::RenderScreen(adapter), png, error);
#else
  (void)adapter;
  error = "cannot write " + png.path() + ": this build writes no PNG pictures";
  return false;
#endif
}

bool WriteFigure(const Options& o, const outputs::SessionTrace& trace, outputs::OutputFile& figure,
                 std::string& error) {
#ifdef CIRCULUS_WITH_PLOT
  return outputs::plot::WritePlot(trace, PlotChoiceOf(o), figure, error);
#else
  (void)o;
  (void)trace;
  error = "cannot write " + figure.path() + ": this build draws no figures";
  return false;
#endif
}

// The comment that begins a session's saved keys: its first line is the title a lesson shows
// while it plays, for the teacher to make that of it.
std::string SavedKeysHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
  return std::string("# A session of ") + when + " (this first comment line is the lesson's title)\n" +
         "# Saved by circulus " CIRCULUS_VERSION " with --save-keys; play it with --keys-file.\n";
}

}  // namespace

int PlotRecord(const Options& o) {
  std::string error;
  outputs::OutputFile figure;
  if (!figure.open(*o.plotFile, error)) return FailUnlessInterrupted(error, 2);
  if (figure.isFile(*o.plotRecordFile)) return SameFile("--plot-record", "--plot", *o.plotFile);
  // A record that cannot be read is a fault of what was given, as a bad key file is.
  auto trace = outputs::SessionTrace::ReadRecord(*o.plotRecordFile, error);
  if (!trace) return FailUnlessInterrupted(error, 2);
  const std::string& record = *o.plotRecordFile;
  trace->title = "Run record " + record.substr(record.rfind('/') == std::string::npos ? 0 : record.rfind('/') + 1);
#ifdef CIRCULUS_WITH_PLOT
  // So is a choice of runs that the record cannot give.
  std::vector<outputs::plot::Placed> placed;
  const outputs::plot::PlotChoice choice = PlotChoiceOf(o);
  if (!outputs::plot::PlaceRuns(*trace, choice, placed, error)) return Fail(error, 2);
  // And a quantity that the record has no column for.
  if (!outputs::plot::HoldsChosen(*trace, choice.panels, error)) return Fail(error, 2);
#endif
  if (!WriteFigure(o, *trace, figure, error)) return FailUnlessInterrupted(error, 1);
  return FailUnlessInterrupted("", 0);
}

int Fail(const std::string& message, int status) {
  // A message may repeat outside text (a field, a name, a key): nothing in it reaches the
  // terminal as a command, and it stays one line.
  std::fprintf(stderr, "circulus: %s\n", machine::ShownText(message, MessageChars).c_str());
  return status;
}

int FailUnlessInterrupted(const std::string& message, int status) {
  if (const int s = frontends::InterruptSignal(); s != 0) {
    return Fail("interrupted by " + frontends::SignalName(s), 128 + s);
  }
  return message.empty() ? status : Fail(message, status);
}

int RunOverDevice(const Options& o, std::unique_ptr<frontends::Device> device, frontends::KeyScript script,
                  unsigned speed, machine::ClockKind clock, chart::ChartModel* liveChart) {
  Options session = o;
  for (;;) {
    frontends::Driver driver(std::move(device), std::move(script), speed);
    const int status = RunOverFrontEnd(session, driver, clock, liveChart);
    const std::optional<std::string> lesson = driver.device().takeChosenLesson();
    if (!lesson || status != 0) return status;
    // A lesson chosen on the device starts afresh, as --lesson would start it, over the same
    // device and with the same outputs (each session's written at its end).
    session = o;
    session.keys.reset();
    session.keysFile = *lesson;
    std::string error;
    auto next = ScriptFromOptions(session, error);
    if (!next) return Fail(error, 2);
    script = std::move(*next);
    device = driver.releaseDevice();
  }
}

namespace {

// The session's own outputs beside the record and the results table, which the program keeps.
struct SessionOutputs {
  outputs::OutputFile screen;
  outputs::OutputFile png;
  outputs::OutputFile figure;
  outputs::OutputFile savedKeys;
  frontends::KeyLog keyLog;
};

int OpenSessionOutputs(const Options& o, Program& p, SessionOutputs& out) {
  const std::vector<OutputPlan> plan = {
      {"--record", o.recordFile, p.recorder.file(),
       [&p](const std::string& path, std::string& error) { return p.recorder.open(path, error); }},
      PlainOutput("--screen", o.screenFile, out.screen),
      PlainOutput("--png", o.pngFile, out.png),
      {"--results", o.resultsFile, p.results.file(),
       [&p](const std::string& path, std::string& error) { return p.results.open(path, error); }},
      PlainOutput("--plot", o.plotFile, out.figure),
      PlainOutput("--save-keys", o.saveKeysFile, out.savedKeys),
  };
  // What the run reads: its keys (a lesson's file among them) and its picture.
  std::vector<InputPlan> inputs;
  if (o.keysFile) inputs.push_back({o.lesson ? "--lesson" : "--keys-file", *o.keysFile});
  if (const auto picture = picture::PictureFileInUse("DISP4.BAS")) {
    inputs.push_back({o.picture ? "--picture" : "the picture file", picture->string()});
  }
  if (const int status = OpenOutputs(plan, inputs); status != 0) return status;
  p.results.setSession(
      outputs::SessionStampNow(o.keysFile ? &*o.keysFile : nullptr, o.resultsFile ? &*o.resultsFile : nullptr));
  // Told within the step, the trace reads the step's reflex factors and filling pressure from the
  // model as it stands.
  if (out.figure.isOpen()) p.events.listen([&p](const chart::SessionEvent& e) { p.trace.take(e, p.model()); });
  if (o.keysFile) p.trace.title = outputs::LessonTitle(*o.keysFile);
  if (out.savedKeys.isOpen()) KeepSessionKeys(p, out.keyLog);
  return 0;
}

// A long headless run tells its progress on a terminal; into a file or a pipe, nothing.
std::unique_ptr<outputs::ProgressLine> StartProgress(Program& p, machine::ClockKind clock) {
  if (clock != machine::ClockKind::Virtual || !isatty(STDERR_FILENO)) return nullptr;
  auto progress = std::make_unique<outputs::ProgressLine>(
      stderr, [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
      p.maxSteps == std::numeric_limits<std::uint64_t>::max() ? 0 : p.maxSteps);
  p.stepCounted = [line = progress.get()](std::uint64_t steps) { line->step(steps); };
  return progress;
}

// Writes every output at the end; any failure is told too, the status staying that of the
// first thing that went wrong.
int WriteOutputs(const Options& o, Program& p, SessionOutputs& out, int status) {
  auto failed = [&](const std::string& error) {
    Fail(error, 1);
    if (status == 0) status = 1;
  };
  std::string error;
  // A record that could not be written ended the run with its own message.
  const bool recordFailed = p.recorder.file().failed();
  if (!p.recorder.close(error) && !recordFailed) failed(error);
  if (out.screen.isOpen()) {
    out.screen.write(machine::ScreenText(p.pc.adapter));
    if (!out.screen.commit(error)) failed(error);
  }
  if (out.png.isOpen() && !WriteScreenPng(p.pc.adapter, out.png, error)) failed(error);
  if (p.results.isOpen() && !p.results.close(error)) failed(error);
  if (out.figure.isOpen() && !WriteFigure(o, p.trace, out.figure, error)) failed(error);
  if (out.savedKeys.isOpen()) {
    out.savedKeys.write(SavedKeysHeader() + out.keyLog.text());
    if (!out.savedKeys.commit(error)) failed(error);
  }
  return status;
}

}  // namespace

int RunOverFrontEnd(const Options& o, machine::FrontEnd& frontEnd, machine::ClockKind clock,
                    chart::ChartModel* liveChart, chart::SessionEvents::Listener listener) {
  auto program = std::make_unique<Program>(clock);
  Program& p = *program;
  if (o.maxSteps) {
    p.maxSteps = *o.maxSteps;
  } else if (clock == machine::ClockKind::Virtual) {
    p.maxSteps = HeadlessStepLimit;
  }
  SessionOutputs out;
  if (const int status = OpenSessionOutputs(o, p, out); status != 0) return status;
  if (liveChart) p.events.listen([liveChart](const chart::SessionEvent& e) { liveChart->take(e); });
  if (listener) p.events.listen(std::move(listener));
  const auto progress = StartProgress(p, clock);
  int status = RunUntilEnd(p, frontEnd, progress.get()).status;
  status = WriteOutputs(o, p, out, status);
  // A signal that came while the outputs were written (a last sync, a pipe that took no more)
  // still ends the program by its status, as at any other moment.
  if (const int s = frontends::InterruptSignal(); s != 0 && status != 128 + s) status = FailUnlessInterrupted("", 0);
  return status;
}

}  // namespace app
