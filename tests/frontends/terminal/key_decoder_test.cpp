/*
 * Checks how a byte stream from a terminal becomes PC keys. Bytes go into a KeyDecoder through
 * feed(), which returns the keys completed so far, while pending() tells whether an unfinished
 * sequence is held back. When no more bytes come, expire() gives up what is held as plain keys.
 * The decoder keeps state between calls, so each table case gets a fresh one.
 */
#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frontends::terminal::KeyDecoder;
using machine::Key;

// Keys without a character have 0 first and are told apart by the second number alone.
constexpr Key Up{0, 0x48}, Down{0, 0x50}, Right{0, 0x4D}, Left{0, 0x4B};
constexpr Key Home{0, 0x47}, End{0, 0x4F}, PageUp{0, 0x49}, PageDown{0, 0x51}, Insert{0, 0x52}, Delete{0, 0x53};
constexpr Key Enter{13, 0x1C}, Backspace{8, 0x0E}, Tab{9, 0x0F}, Esc{27, 0x01};
// Holds for n from 1 to 10, whose codes run without a gap: F(10) is 0x3B + 9 = 0x44.
constexpr Key F(int n) { return Key{0, static_cast<std::uint8_t>(0x3B + n - 1)}; }
// The second number stays 0, so a typed character differs from a named key of the same code:
// Char(13) is not Enter.
constexpr Key Char(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

TEST(KeyDecoder, BytesAndSequencesGiveThePcKeys) {
  // A hex escape takes in every hex digit after it, so a case whose next character is one must
  // split its literal, as "\xa9" "2" does.
  const Case cases[] = {
      {"printable",
       "S+-=_rC 0.5",
       {Char('S'), Char('+'), Char('-'), Char('='), Char('_'), Char('r'), Char('C'), Char(' '), Char('0'), Char('.'),
        Char('5')}},
      {"enter as CR or LF", "\r\n", {Enter, Enter}},
      {"backspace as DEL or BS", "\x7f\x08", {Backspace, Backspace}},
      {"tab", "\t", {Tab}},
      {"ctrl-c is the PC's code 3", "\x03", {machine::CtrlCKey}},
      {"other control bytes as they are", "\x01\x1a", {Key{1, 0}, Key{26, 0}}},
      {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {Up, Down, Right, Left}},
      {"application-mode arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {Up, Down, Right, Left}},
      {"arrows with modifiers", "\x1b[1;5A\x1b[1;2D", {Up, Left}},
      {"xterm home and end", "\x1b[H\x1b[F\x1bOH\x1bOF", {Home, End, Home, End}},
      {"VT220 editing keys",
       "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
       {Home, Insert, Delete, End, PageUp, PageDown, Home, End}},
      {"xterm F1..F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {F(1), F(2), F(3), F(4)}},
      {"VT220 F1..F10",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9), F(10)}},
      {"shifted F5", "\x1b[15;2~", {F(5)}},
      {"linux console F1..F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {F(1), F(2), F(3), F(4), F(5)}},
      {"keys the PC lacks are dropped", "a\x1b[23~\x1b[M\x1bOxb\x1b[200~c", {Char('a'), Char('b'), Char('c')}},
      {"beyond ASCII is dropped",
       "1\xc3\xa9"
       "2",
       {Char('1'), Char('2')}},
      {"Esc before a key that starts no sequence", "\x1bS", {Esc, Char('S')}},
      {"two Escs", "\x1b\x1b[A", {Esc, Up}},
      // The terminal's answers about itself, come late: no keys.
      {"late answers are no keys",
       "1\x1b[?62;4c\x1b[?2;0;1000;1000S\x1b_Gi=31;OK\x1b\\\x1b]11;rgb:0/0/0\x07\x1bP1$r0m\x1b\\2",
       {Char('1'), Char('2')}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    EXPECT_EQ(d.feed(c.bytes), c.keys) << c.name;
    // Even dropped sequences must be used up whole, or the next key typed would be taken as part
    // of them.
    EXPECT_FALSE(d.pending()) << c.name;
  }
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsIsOneKey) {
  const std::string sequences[] = {"\x1b[A", "\x1bOP", "\x1b[15~", "\x1b[[C", "\x1b[1;5D"};
  for (const std::string& s : sequences) {
    // Both parts are never empty: the five bytes of "\x1b[15~" are cut after 1, 2, 3 and 4.
    for (std::size_t cut = 1; cut < s.size(); ++cut) {
      KeyDecoder d;
      // The message leaves out the leading Esc so that printing it does not send a control
      // sequence to the terminal.
      EXPECT_TRUE(d.feed(s.substr(0, cut)).empty()) << s.substr(1) << " cut at " << cut;
      EXPECT_TRUE(d.pending());
      EXPECT_EQ(d.feed(s.substr(cut)).size(), 1u) << s.substr(1) << " cut at " << cut;
      EXPECT_FALSE(d.pending());
    }
  }
}

TEST(KeyDecoder, WhatIsPendingWhenTimeIsUpIsTakenAsTyped) {
  // `fed` is what feed() returns at once, `expired` what expire() returns afterwards.
  struct Expiry {
    std::string bytes;
    std::vector<Key> fed, expired;
  };
  const Expiry cases[] = {
      {"\x1b", {}, {Esc}},
      {"\x1b[", {}, {Esc, Char('[')}},
      {"\x1bO", {}, {Esc, Char('O')}},
      {"\x1b[1;", {}, {Esc, Char('['), Char('1'), Char(';')}},
      {"\x1b\x1b", {Esc}, {Esc}},  // an Esc before another is alone at once
  };
  for (const Expiry& c : cases) {
    KeyDecoder d;
    EXPECT_EQ(d.feed(c.bytes), c.fed);
    EXPECT_TRUE(d.pending());
    EXPECT_EQ(d.expire(), c.expired);
    EXPECT_FALSE(d.pending());
  }
  KeyDecoder idle;
  EXPECT_TRUE(idle.expire().empty());
}

TEST(KeyDecoder, ASequenceThatNeverEndsIsDroppedAndTheKeysAfterItCount) {
  KeyDecoder d;
  EXPECT_TRUE(d.feed("\x1b[" + std::string(100, '1')).empty());
  EXPECT_FALSE(d.pending());
  // An x could end a sequence still open, so getting it back as a key shows that the decoder has
  // left the long one.
  EXPECT_EQ(d.feed("x"), std::vector<Key>{Char('x')});
  // A long paste is no sequence: every key of it comes through.
  EXPECT_EQ(d.feed(std::string(300, '7')).size(), 300u);
}

}  // namespace
