#include "frontends/shared/driver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "machine/pc.h"

namespace {

using frontends::Driver;
using frontends::KeyScript;
using frontends::LessonStatus;
using machine::Key;

// A device on the virtual clock: a wait moves the time on to its end, or to the next key of a
// person's typing (`typing`, by clock time), whichever comes first. It keeps what it was asked.
class FakeDevice : public frontends::Device {
 public:
  void wait(machine::Clock& clock, double until, frontends::DeviceInput& input) override {
    untils.push_back(until);
    const double typed = typing.empty() ? -1 : typing.begin()->first;
    double to = until;
    if (typed >= 0 && (to < 0 || typed < to)) to = typed;
    if (to < 0) throw machine::ProgramEnd{0, "nothing more"};
    clock.advanceTo(to);
    while (!typing.empty() && typing.begin()->first <= clock.now()) {
      input.typed.push_back(typing.begin()->second);
      typing.erase(typing.begin());
    }
    input.redraw = input.redraw || redrawNext;
    redrawNext = false;
  }
  double frameMs(const machine::Adapter&) const override { return 16; }
  void present(const machine::Adapter& adapter) override { presents.push_back(adapter.changeCount()); }
  void play(machine::Speaker& speaker, double) override {
    tones += speaker.pending.size();
    speaker.pending.clear();
  }
  void showLesson(LessonStatus status, const std::string& title) override {
    lesson.push_back(status);
    titles.push_back(title);
  }
  bool showEnd(const machine::Adapter&, const machine::ProgramEnd& end) override { return end.status != 0; }
  void showCaption(const frontends::LessonCaption& caption) override {
    captions.push_back(caption.waiting ? caption.text + "|wait" : caption.text);
  }
  bool holdsPauses() const override { return watched; }

  bool watched = true;
  std::vector<std::string> captions;
  std::multimap<double, Key> typing;
  bool redrawNext = false;
  std::vector<double> untils;
  std::vector<std::uint64_t> presents;
  std::size_t tones = 0;
  std::vector<LessonStatus> lesson;
  std::vector<std::string> titles;
};

// The driver over the fake device, attached to a PC on the virtual clock.
struct Rig {
  Rig(const std::string& keys, unsigned speed, std::multimap<double, Key> typing = {}, bool watched = true) {
    std::string error;
    auto script = KeyScript::ParseFile(keys, "l.keys", error);
    EXPECT_TRUE(script) << error;
    auto d = std::make_unique<FakeDevice>();
    d->typing = std::move(typing);
    d->watched = watched;
    device = d.get();
    driver = std::make_unique<Driver>(std::move(d), std::move(*script), speed);
    pc.frontEnd = driver.get();
  }
  ~Rig() { pc.frontEnd = nullptr; }
  // The key a poll finds, as text ("" for none).
  std::string poll() {
    const auto k = pc.pollKey();
    return k ? std::string(1, static_cast<char>(k->code)) : "";
  }
  // The key a blocking read takes, or "end" when the program would end there.
  std::string wait() {
    try {
      return std::string(1, static_cast<char>(pc.waitKey().code));
    } catch (const machine::ProgramEnd&) {
      return "end";
    }
  }

  machine::Pc pc;
  FakeDevice* device = nullptr;
  std::unique_ptr<Driver> driver;
};

TEST(Driver, WithoutALessonTheDeviceIsToldSoOnce) {
  // The page, say, then gives the student the keyboard from the start.
  Rig rig("", 20, {{50, Key{'x', 0}}});
  EXPECT_EQ(rig.poll(), "");
  EXPECT_EQ(rig.wait(), "x");
  EXPECT_EQ(rig.device->lesson, (std::vector{LessonStatus::None}));
}

TEST(Driver, TheScriptsKeysComeFirstThenThoseTyped) {
  // Polls take the script's keys in their turn, a hold keeps them for the question, and once
  // the script is used up a typed key is given as it comes.
  Rig rig("# Starling\n{idle 1}a{wait}b", 20, {{300, Key{'x', 0}}});
  EXPECT_EQ(rig.poll(), "");
  EXPECT_EQ(rig.poll(), "a");
  EXPECT_EQ(rig.poll(), "");  // held
  EXPECT_EQ(rig.wait(), "b");
  EXPECT_EQ(rig.poll(), "");
  EXPECT_EQ(rig.poll(), "");
  EXPECT_EQ(rig.wait(), "x");
  EXPECT_GE(rig.pc.clock.now(), 300);
  EXPECT_EQ(rig.wait(), "end");
  EXPECT_EQ(rig.device->lesson, (std::vector{LessonStatus::Playing, LessonStatus::Ended}));
  EXPECT_EQ(rig.device->titles.front(), "Starling");
}

// The first key a person types while the lesson still has keys ends the lesson, and that key
// acts at once: at a run's poll, while an answer is being typed, and before a question.
TEST(Driver, AKeyTypedWhileTheLessonPlaysTakesOver) {
  struct Case {
    const char* name;
    const char* script;
    double typedAt;
    char typed;
    std::vector<std::string> reads;  // "p": a poll, "w": a blocking read
    std::string got;  // what each read found, one character each ('.': none)
  };
  const Case cases[] = {
      // Polls end at 0, 50, 100, 150: the key typed at 120 comes with the fourth.
      {"during a run", "{idle 5}S", 120, 'x', {"p", "p", "p", "p", "p"}, "...x."},
      // The answer's 1 at once, its 2 due at 200: the 9 typed at 100 goes instead.
      {"while an answer is typed", "12{enter}", 100, '9', {"w", "w", "w"}, "19e"},
      // Typed after the run's S was given, before the question it leads to.
      {"before a question", "{idle 1}S0{enter}", 10, '9', {"p", "p", "w", "w"}, ".S9e"},
  };
  for (const Case& c : cases) {
    Rig rig(c.script, 20, {{c.typedAt, Key{static_cast<std::uint8_t>(c.typed), 0}}});
    std::string got;
    for (const std::string& read : c.reads) {
      const std::string k = read == "p" ? rig.poll() : rig.wait();
      got += k.empty() ? "." : k == "end" ? "e" : k;
    }
    EXPECT_EQ(got, c.got) << c.name;
    EXPECT_EQ(rig.device->lesson, (std::vector{LessonStatus::Playing, LessonStatus::Left})) << c.name;
  }
}

TEST(Driver, AKeyTypedWithTheLessonsLastKeyComesAfterIt) {
  // Typed before the first poll, which gives the script's S: the script had its turn, and the
  // typed key waits behind it.
  Rig rig("S", 0, {{0, Key{'2', 0}}});
  EXPECT_EQ(rig.poll(), "S");
  EXPECT_EQ(rig.wait(), "2");
  EXPECT_EQ(rig.device->lesson, (std::vector{LessonStatus::Playing, LessonStatus::Ended}));
}

TEST(Driver, ARunKeepsItsPaceAndAScriptsAnswerIsTypedAtAReadablePace) {
  Rig run("", 20);
  for (int i = 0; i < 11; ++i) run.poll();
  EXPECT_EQ(run.pc.clock.now(), 500);  // ten intervals of 50 ms
  run.pc.waitUntil(5000);  // a pause (a menu): the next step goes on at once, with no rush after
  run.poll();
  EXPECT_EQ(run.pc.clock.now(), 5000);
  run.poll();
  EXPECT_EQ(run.pc.clock.now(), 5050);

  Rig typed("12{enter}", 20);
  std::vector<double> at;
  for (int i = 0; i < 3; ++i) {
    typed.wait();
    at.push_back(typed.pc.clock.now());
  }
  EXPECT_EQ(at, (std::vector<double>{0, KeyScript::TypingMs, KeyScript::TypingMs + KeyScript::EnterMs}));

  Rig unpaced("12{enter}", 0);
  for (int i = 0; i < 3; ++i) unpaced.wait();
  for (int i = 0; i < 3; ++i) unpaced.poll();
  EXPECT_EQ(unpaced.pc.clock.now(), 0);
}

TEST(Driver, AFrameIsShownWhenTheScreenChangedAndOneIsDue) {
  Rig rig("", 0);
  auto& a = rig.pc.adapter;
  rig.poll();
  EXPECT_EQ(rig.device->presents.size(), 1u);  // the first frame at once
  const std::uint64_t first = a.changeCount();
  a.setCell(1, 1, 'A');
  rig.poll();
  EXPECT_EQ(rig.device->presents.size(), 1u);  // changed, but the frame is not yet due
  rig.device->untils.clear();
  rig.pc.waitUntil(100);
  // After its first look, the wait woke when the frame fell due, not at its end, and showed
  // the change then.
  ASSERT_GE(rig.device->untils.size(), 2u);
  EXPECT_EQ(rig.device->untils[1], 16);
  EXPECT_EQ(rig.device->presents, (std::vector<std::uint64_t>{first, a.changeCount()}));
  rig.pc.waitUntil(200);
  EXPECT_EQ(rig.device->presents.size(), 2u);  // nothing changed, nothing shown
  rig.device->redrawNext = true;  // a resize asks for one whatever the screen
  rig.pc.waitUntil(300);
  EXPECT_EQ(rig.device->presents.size(), 3u);
}

TEST(Driver, TonesGoToTheDevice) {
  Rig rig("", 0);
  rig.pc.speaker.play(1047, 100, 0);
  rig.pc.waitUntil(rig.pc.speaker.play(1760, 100, 0));
  EXPECT_EQ(rig.device->tones, 2u);
}

TEST(Driver, AnErrorKeptInViewWaitsForAKeyUnlessTheScriptHasOne) {
  {
    Rig rig("", 0, {{700, Key{'q', 0}}});
    rig.driver->showEnd(rig.pc, machine::ProgramEnd{1, "File not found"});
    EXPECT_EQ(rig.pc.clock.now(), 700);
    EXPECT_FALSE(rig.device->presents.empty());  // the error on the screen
  }
  {
    Rig rig("S", 0, {{700, Key{'q', 0}}});
    rig.driver->showEnd(rig.pc, machine::ProgramEnd{1, "File not found"});
    EXPECT_EQ(rig.pc.clock.now(), 0);
  }
  {
    Rig rig("", 0, {{700, Key{'q', 0}}});
    rig.driver->showEnd(rig.pc, machine::ProgramEnd{0, ""});  // a plain end is not held
    EXPECT_EQ(rig.pc.clock.now(), 0);
  }
}

}  // namespace

namespace {

// A pause holds the lesson until a person types a key, which goes no further; the caption is
// told as the script reaches it, with the pause, and stays after the lesson ends.
TEST(Driver, APauseWaitsForAKeyWhileARunGoesOn) {
  Rig rig("#: watch\n{idle 1}S{pause}{wait}#: after\n{pause}0{enter}", 20, {{500, Key{'x', 0}}, {900, Key{'y', 0}}});
  EXPECT_EQ(rig.poll(), "");
  EXPECT_EQ(rig.poll(), "S");
  EXPECT_EQ(rig.poll(), "");
  EXPECT_EQ(rig.device->captions, (std::vector<std::string>{"watch", "watch|wait"}));
  // The run goes on while the lesson waits; the x typed at 500 says go on.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.poll(), "");
  EXPECT_EQ(rig.wait(), "0");  // waits at the second pause until the y at 900
  EXPECT_GE(rig.pc.clock.now(), 900);
  EXPECT_EQ(rig.wait(), std::string(1, '\r'));
  EXPECT_EQ(rig.device->captions, (std::vector<std::string>{"watch", "watch|wait", "watch", "after|wait", "after"}));
  EXPECT_EQ(rig.device->lesson, (std::vector{LessonStatus::Playing, LessonStatus::Ended}));
}

TEST(Driver, WhereNobodyWatchesOrAtNoPacePausesArePassedAtOnce) {
  // The same keys at the same reads as without the pauses: a headless session is unchanged.
  for (const char* keys : {"{idle 1}S{wait}0{enter}", "{idle 1}{pause}S{pause}{wait}{pause}0{pause}{enter}{pause}"}) {
    for (const auto& [speed, watched] : {std::pair{20u, false}, std::pair{0u, true}}) {
      Rig rig(keys, speed, {}, watched);
      std::string got;
      for (const char read : std::string("pppwww")) got += read == 'p' ? rig.poll() : rig.wait();
      EXPECT_EQ(got, "S0\rend") << keys << " at speed " << speed;
    }
  }
}

}  // namespace
