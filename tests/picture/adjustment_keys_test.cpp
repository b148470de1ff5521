/*
 * Drives the adjustment dialogue on an emulated PC and checks the screen, the cursor and the model
 * after each key. Select queues the answers in the AnswerDesk and runs SelectAdjustment, which
 * stores what was chosen in the shared AdjustmentChoice; Apply then passes a plus or minus key to
 * ApplyAdjustment, which scales the chosen quantity and shows it on row 11. A choice must
 * therefore come before a key that is meant to change the model. Expected values are built with
 * the same float products as the code under test, because they are compared exactly.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "console/text_console.h"
#include "core/menu_state.h"
#include "core/model_state.h"
#include "machine/pc.h"
#include "picture/adjustment_keys.h"

namespace {

using console::TextConsole;
using core::Real;
using machine::Key;
using machine::ScreenMode;
using picture::AdjustmentChoice;

Key Char(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }

// Answers the dialogue's questions from a list of keys, noting what row 4 shows at each wait
// and how often the keyboard was polled without waiting. Runs out like the headless front-end.
class AnswerDesk : public machine::FrontEnd {
 public:
  std::deque<Key> keys;
  std::vector<std::string> promptsSeen;
  int polls = 0;

  // Delivers no key, so a question can only be answered through waitForKey; the count shows
  // whether a wait was spent polling.
  void poll(machine::Pc&) override { ++polls; }
  void waitForKey(machine::Pc& pc) override {
    // Noted before the queue is tested, so the wait that ends the program is recorded too.
    promptsSeen.push_back(RowText(pc.adapter, 4, 10));
    if (keys.empty()) throw machine::ProgramEnd{0, ""};
    pc.keyboard.push(keys.front());
    keys.pop_front();
  }
  void waitUntil(machine::Pc& pc, double time) override { pc.clock.advanceTo(time); }

  static std::string RowText(const machine::Adapter& a, int row, int columns) {
    std::string text;
    for (int c = 1; c <= columns; ++c) text += static_cast<char>(a.cell(row, c));
    return text;
  }
};

// A run in progress at slot 1 on the picture screen (40 columns) or on the numeric screen (80).
class Adjust : public ::testing::Test {
 protected:
  Adjust() : con(pc) {
    core::InitialiseModel(m, menu);
    m.N = 1.0f;
    pc.frontEnd = &desk;
    UseScreen(ScreenMode::Graphics320);
  }
  // The desk is a member of the fixture, so the PC's pointer to it is cleared before the members
  // are destroyed.
  ~Adjust() override { pc.frontEnd = nullptr; }

  void UseScreen(ScreenMode mode) {
    if (mode == ScreenMode::Text) con.SetScreenMode(ScreenMode::Graphics640);
    con.SetScreenMode(mode);
  }

  // Columns 1 to `columns` of a row, as the screen holds them.
  std::string Row(int row, int columns = 10) const { return AnswerDesk::RowText(pc.adapter, row, columns); }

  // A function key and the answers its questions will get.
  void Select(const std::string& key, const std::string& answers = "") {
    // Queued before the call, since SelectAdjustment takes its answers while it runs; answers it
    // does not use would stay for the next question.
    for (char c : answers) desk.keys.push_back(Char(c));
    picture::SelectAdjustment(con, Char(key.at(0)), a);
  }
  void Apply(const std::string& key) { picture::ApplyAdjustment(con, m, Char(key.at(0)), a); }

  std::pair<int, int> Cursor() const { return {con.row(), con.column()}; }

  // The order of these members matters: con is constructed from pc, so pc has to be declared
  // first.
  machine::Pc pc;
  TextConsole con;
  core::Model m;
  core::MenuState menu;
  AdjustmentChoice a;
  AnswerDesk desk;
};

// Every entry of the parameter table, so that a change to any other one shows.
std::vector<Real> Entries(const core::ParameterTable& p) {
  // A parameter left out of this list could change without SameParameters noticing.
  return {p.SlopeR, p.InterceptR, p.MaxRCO, p.SlopeL, p.InterceptL, p.MaxLCO, p.CPA, p.CPV,
          p.CSA,    p.CSV,        p.RSA,    p.RP,     p.RV,         p.VU,     p.HR,  p.DT};
}

bool SameParameters(const core::ParameterTable& x, const core::ParameterTable& y) { return Entries(x) == Entries(y); }

TEST_F(Adjust, PlusOrMinusBeforeAnyChoiceOnlyNamesTheDirection) {
  struct Case {
    const char* key;
    const char* shown;
    Real factor;
  };
  const Case cases[] = {
      {"+", "Increase", 1.05f},
      {"=", "Increase", 1.05f},
      {"-", "Decrease", 0.95f},
      {"_", "Decrease", 0.95f},
  };
  const core::Model before = m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Apply(c.key);
    // Both words have eight letters, so two blanks fill the ten columns and the cursor stands at
    // column 9.
    EXPECT_EQ(Row(11), std::string(c.shown) + "  ");
    EXPECT_EQ(Cursor(), std::make_pair(11, 9));
    EXPECT_EQ(a.AdjustFactor, c.factor);
  }
  EXPECT_TRUE(SameParameters(m.p, before.p));
  EXPECT_EQ(m.s.VSV, before.s.VSV);
}

TEST_F(Adjust, EachChoiceScalesItsOneQuantity) {
  struct Case {
    const char* key;
    const char* answers;
    // A pointer to member lets the loop scale just this field of the expected table, so a change
    // to a second parameter fails the comparison.
    Real core::ParameterTable::*quantity;
    const char* readout;
    std::pair<int, int> cursor;  // after the readout
  };
  // The cursor follows the length of the readout: "MR 63.000" (60 x 1.05) has nine characters and
  // leaves it at column 10, while "CPA  0.011" has ten and leaves it at 11. After the RV readout
  // it is at the start of row 12 instead.
  const Case cases[] = {
      {"i", "r", &core::ParameterTable::SlopeR, "MR 63.000 ", {11, 10}},
      {"I", "l", &core::ParameterTable::SlopeL, "ML 36.750 ", {11, 10}},
      {"c", "pa", &core::ParameterTable::CPA, "CPA  0.011", {11, 11}},
      {"C", "pv", &core::ParameterTable::CPV, "CPV  0.375", {11, 11}},
      {"c", "SA", &core::ParameterTable::CSA, "CSA  0.068", {11, 11}},
      {"c", "sv", &core::ParameterTable::CSV, "CSV  2.250", {11, 11}},
      {"R", "sa", &core::ParameterTable::RSA, "RSA  1.050", {11, 11}},
      // 0.13 x 1.05 is just below 0.1365 as a Real.
      {"r", "pa", &core::ParameterTable::RP, "RP   0.136", {11, 11}},
      // The venous resistance, whichever circuit; it starts at 0 and stays 0.
      {"r", "pv", &core::ParameterTable::RV, "RV   0.000", {12, 1}},
      {"r", "sv", &core::ParameterTable::RV, "RV   0.000", {12, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + c.answers);
    // Each case starts from a new model, otherwise the factors of earlier cases would still be in
    // the table.
    core::Model fresh;
    core::InitialiseModel(fresh, menu);
    fresh.N = 1.0f;
    m = fresh;
    Select(c.key, c.answers);
    Apply("+");
    core::ParameterTable expected = fresh.p;
    expected.*c.quantity = fresh.p.*c.quantity * 1.05f;
    EXPECT_TRUE(SameParameters(m.p, expected));
    EXPECT_EQ(m.s.VSV, fresh.s.VSV);
    EXPECT_EQ(Row(11), c.readout);
    EXPECT_EQ(Cursor(), c.cursor);
  }
}

TEST_F(Adjust, RepeatedKeysCompoundAsRealProducts) {
  // One selection serves all four keys below; each multiplies the value left by the one before.
  Select("c", "sa");
  const Real start = m.p.CSA;
  Apply("+");
  EXPECT_EQ(m.p.CSA, start * 1.05f);
  EXPECT_EQ(Row(11), "CSA  0.068");
  Apply("=");
  EXPECT_EQ(m.p.CSA, (start * 1.05f) * 1.05f);
  EXPECT_EQ(Row(11), "CSA  0.071");
  // Minus after plus scales the new value: not back to the start.
  Apply("-");
  EXPECT_EQ(m.p.CSA, ((start * 1.05f) * 1.05f) * 0.95f);
  // 1.05 x 1.05 x 0.95 is 1.047375, so the minus key does not undo the second plus either.
  EXPECT_NE(m.p.CSA, start * 1.05f);
  EXPECT_EQ(Row(11), "CSA  0.067");
  Apply("_");
  EXPECT_EQ(m.p.CSA, (((start * 1.05f) * 1.05f) * 0.95f) * 0.95f);
}

TEST_F(Adjust, VolumeKeyScalesTheVenousVolumeOfTheCurrentSlotAndShowsTheTotal) {
  // N picks the slot that the volume key works on; slot 5 shows that it is not fixed to the first.
  m.N = 5.0f;
  m.s.VSV[5] = 8.0f;
  m.s.VSA[5] = 1.5f;
  m.s.VPV[5] = 1.25f;
  m.s.VPA[5] = 0.25f;
  const core::Model before = m;
  Select("v");
  Apply("+");
  EXPECT_EQ(m.s.VSV[5], 8.0f * 1.05f);
  EXPECT_EQ(Row(11), "VT 11.400 ");  // ((8.4 + 1.5) + 1.25) + 0.25
  EXPECT_EQ(Cursor(), std::make_pair(12, 1));
  // The slot's sums follow the new venous volume.
  EXPECT_EQ(m.s.VPUL[5], 0.25f + 1.25f);
  EXPECT_EQ(m.s.VSYS[5], 1.5f + 8.0f * 1.05f);
  EXPECT_EQ(m.s.VS[5], m.s.VPUL[5] + m.s.VSYS[5]);
  // Putting back the one entry that was meant to change lets the whole array be compared with the
  // earlier copy.
  m.s.VSV[5] = before.s.VSV[5];
  EXPECT_EQ(m.s.VSV, before.s.VSV);  // no other slot
  EXPECT_TRUE(SameParameters(m.p, before.p));

  // A volume of 0 stays 0.
  m.s.VSV[5] = 0.0f;
  Apply("+");
  EXPECT_EQ(m.s.VSV[5], 0.0f);
  // Only the other three volumes are left: 1.5 + 1.25 + 0.25.
  EXPECT_EQ(Row(11), "VT  3.000 ");
}

TEST_F(Adjust, VolumeAsksNothing) {
  Select("v");
  // The desk has no keys here, so a question would also have ended the test with ProgramEnd.
  EXPECT_TRUE(desk.promptsSeen.empty());
  EXPECT_EQ(a.AdjustFunction, picture::Function::Volume);
  EXPECT_EQ(Row(4), "Rs,Cp,In,V");
  EXPECT_EQ(Row(6), "Volume    ");
  EXPECT_EQ(Row(7), std::string(10, ' '));
  EXPECT_EQ(Row(10), "+ OR -    ");
  EXPECT_EQ(Cursor(), std::make_pair(10, 10));
}

TEST_F(Adjust, QuestionsIgnoreOtherKeysAndWaitWithoutPolling) {
  // Neither S nor P, in either case: a letter, a cursor key, Ctrl+C.
  desk.keys = {Char('x'), Key{0, machine::scan::Up}, machine::CtrlCKey, Char('P'), Char('q'), Char('a')};
  picture::SelectAdjustment(con, Char('C'), a);
  // One entry for each key taken: x, cursor up and Ctrl+C leave the first question standing and P
  // answers it; q is refused by the second question and a answers it. Lower and upper case both
  // count.
  const std::vector<std::string> prompts = {"Sys Pul   ", "Sys Pul   ", "Sys Pul   ",
                                            "Sys Pul   ", "Art or Ven", "Art or Ven"};
  EXPECT_EQ(desk.promptsSeen, prompts);
  EXPECT_EQ(desk.polls, 0);
  EXPECT_EQ(a.CircuitChoice, picture::Circuit::Pulmonary);
  EXPECT_EQ(a.VesselChoice, picture::Vessel::Arteries);
  EXPECT_EQ(Row(7), "Pulmonic  ");
  EXPECT_EQ(Row(8), "Arteries  ");
}

TEST_F(Adjust, QuestionWithNoAnswerLeftEndsCleanly) {
  desk.keys = {Char('x')};
  EXPECT_THROW(picture::SelectAdjustment(con, Char('i'), a), machine::ProgramEnd);
  // The refused x brings a second wait, which records the prompt again and then finds the queue
  // empty and throws.
  EXPECT_EQ(desk.promptsSeen, (std::vector<std::string>{"R or L    ", "R or L    "}));
  EXPECT_EQ(desk.polls, 0);
}

TEST_F(Adjust, DialogueClearsOnlyItsAreaAndReadsTheSameOnBothScreens) {
  for (ScreenMode mode : {ScreenMode::Graphics320, ScreenMode::Text}) {
    SCOPED_TRACE(mode == ScreenMode::Text ? "numeric screen" : "picture screen");
    UseScreen(mode);
    const int width = con.width();
    EXPECT_EQ(width, mode == ScreenMode::Text ? 80 : 40);
    // Rows of numbers (or the picture's labels) standing where the dialogue writes.
    for (int row = 3; row <= 12; ++row) {
      con.MoveCursor(row, 1, console::Cursor::Hidden);
      con.WriteRaw(std::string(static_cast<std::size_t>(width), '7'));
    }
    Select("i", "L");
    // The dialogue owns columns 1 to 10; the 30 or 70 columns to the right must keep their sevens.
    const std::string wide = std::string(static_cast<std::size_t>(width - 10), '7');
    // Entry 0 is row 4 and entry 7 is row 11, hence the row - 4 below; the blank entries show that
    // the old sevens are wiped even where no text is written.
    const char* const area[] = {"Rs,Cp,In,V", "          ", "Inotropy  ", "Left      ",
                                "          ", "          ", "+ OR -    ", "          "};
    for (int row = 4; row <= 11; ++row) {
      EXPECT_EQ(Row(row, width), area[row - 4] + wide) << "row " << row;
    }
    // Rows 3 and 12 border the area and must come through untouched.
    EXPECT_EQ(Row(3, width), std::string(static_cast<std::size_t>(width), '7'));
    EXPECT_EQ(Row(12, width), std::string(static_cast<std::size_t>(width), '7'));
    EXPECT_EQ(Cursor(), std::make_pair(10, 10));
    EXPECT_EQ(a.SideChoice, picture::Side::Left);

    Apply("+");
    EXPECT_EQ(Row(11, width), "ML 36.750" + std::string(1, ' ') + wide);
    EXPECT_EQ(Cursor(), std::make_pair(11, 10));
    // Back to the starting slope, so that the second screen's pass also reads 35 x 1.05 = 36.750.
    m.p.SlopeL = 35.0f;
  }
}

TEST_F(Adjust, ChoiceHoldsUntilTheNextFunctionKey) {
  Select("c", "sv");
  Apply("+");
  Apply("+");
  EXPECT_EQ(m.p.CSV, (2.1429f * 1.05f) * 1.05f);
  Select("R", "sa");
  Apply("-");
  // The minus key went to the newly chosen resistance, so the compliance keeps its two increases.
  EXPECT_EQ(m.p.CSV, (2.1429f * 1.05f) * 1.05f);
  EXPECT_EQ(m.p.RSA, 0.95f);
  // The answers of a question not asked this time stay as they were.
  Select("I", "r");
  // Inotropy asks only for the side, so Systemic and Arteries are still the answers given to "R"
  // above.
  EXPECT_EQ(a.CircuitChoice, picture::Circuit::Systemic);
  EXPECT_EQ(a.VesselChoice, picture::Vessel::Arteries);
  EXPECT_EQ(a.SideChoice, picture::Side::Right);
}

}  // namespace
