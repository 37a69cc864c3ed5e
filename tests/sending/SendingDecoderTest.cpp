/*
 * Keys known texts through KeyText or by hand, feeds the edges to a TSendingDecoder and compares
 * what it reads with what was sent. DecodeLive imitates the running program, with Idle calls
 * between the edges, and Decode wraps it with a new decoder for each text. The decoder is told the
 * alphabet but not the speed, so it has to work that out from the edges. Other tests cover speed
 * changes, bouncing contacts, a stuck key, silence and the limits on stored signs and text.
 */
#include "SendingDecoder.h"
#include "Keying.h"
#include "MorseCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr std::int64_t Second = 1000000;

// Feeds the edges as the window does: a timer calls Idle every Tick between them; after the last,
// the timer runs on for three seconds.
std::string DecodeLive(TSendingDecoder& Decoder, const TKeyEdges& Edges,
                       std::int64_t Tick = 10000) {
  std::int64_t now = Edges.empty() ? 0 : Edges.front().TimeUs;
  for (const TKeyEdge& edge : Edges) {
    // Idle stays strictly before the next edge, so the decoder never hears of a time later than
    // the edge it is fed next. With edges at 1000000 and 1060000 and a Tick of 10000, the calls
    // are at 1010000 to 1050000.
    while (now + Tick < edge.TimeUs)
      Decoder.Idle(now += Tick);
    Decoder.Feed(edge);
  }
  const std::int64_t end = now + 3 * Second;
  while (now < end)
    Decoder.Idle(now += Tick);
  return Decoder.TakeText();
}

std::string Decode(const TKeyEdges& Edges, TSendingAlphabet Alphabet = TSendingAlphabet::Russian) {
  TSendingDecoder decoder(Alphabet);
  return DecodeLive(decoder, Edges);
}

// Every character the alphabet reads, each once, in a seeded order, in groups of five.
std::string AllSigns(TSendingAlphabet Alphabet, std::uint64_t Seed) {
  std::string signs;
  for (int code = 1; code < 256; ++code) {
    const bool letter =
        (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || code >= 0x80;
    // Characters that are not letters serve both alphabets. Of the letters only one range is
    // taken, 0x80 to 0x9F or A to Z, since the text read back is compared byte for byte.
    const bool wanted =
        !letter || (Alphabet == TSendingAlphabet::Russian ? code >= 0x80 && code <= 0x9F
                                                          : code >= 'A' && code <= 'Z');
    if (wanted && code != ')' && MorseSign(static_cast<unsigned char>(code)) != nullptr)
      signs += static_cast<char>(code);
  }
  // A shuffle from the end: each place is swapped with a random one at or before it, so every sign
  // stays in the text exactly once.
  TMorseRandom random(Seed);
  for (std::size_t i = signs.size(); i > 1; --i)
    std::swap(signs[i - 1], signs[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
  std::string text;
  for (std::size_t i = 0; i < signs.size(); ++i)
    text += std::string(i > 0 && i % 5 == 0 ? " " : "") + signs[i];
  return text;
}

// Characters wrong, missing or extra.
std::size_t Errors(const std::string& Sent, const std::string& Read) {
  // Edit distance kept in a single row: row[j] is the cost of turning the part of Sent handled so
  // far into the first j characters of Read. Sent "AB" against Read "B" gives 1, for the missing
  // A.
  std::vector<std::size_t> row(Read.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (std::size_t i = 1; i <= Sent.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= Read.size(); ++j) {
      // The old value is saved before it is overwritten, because the next column needs it as its
      // diagonal.
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (Sent[i - 1] != Read[j - 1])});
      diagonal = up;
    }
  }
  return row[Read.size()];
}

// With letter gaps of 3 units and word gaps of 7, the bias and 20 % of jitter give letter gaps of
// 3.36 to 5.04 units and word gaps of 6.72 to 10.08. Dashes shrink to as little as 1.92 units,
// against 1.2 for the longest dot, so the classes come close but do not overlap.
const THand Biased = {0.2, 0.8, 1.4, 1.2, 7};
const int Speeds[] = {40, 60, 100, 150, 200};

TEST(SendingDecoder, ReadsEverySignAtEverySpeed) {
  for (TSendingAlphabet alphabet : {TSendingAlphabet::Russian, TSendingAlphabet::Latin})
    for (int speed : Speeds) {
      // The speed also serves as the seed of the shuffle.
      const std::string text = AllSigns(alphabet, speed);
      SCOPED_TRACE(text + " at " + std::to_string(speed));
      EXPECT_EQ(Decode(KeyText({text}, speed, Biased), alphabet), text);
    }
}

// The table of element jitter against errors, with and without the trainee's bias.
TEST(SendingDecoder, JitterAgainstErrors) {
  std::printf("jitter  signs  errors (even hand)  errors (short dashes, long letter gaps)\n");
  for (double jitter : {0.0, 0.1, 0.2, 0.3}) {
    std::size_t signs = 0, even = 0, biased = 0;
    for (TSendingAlphabet alphabet : {TSendingAlphabet::Russian, TSendingAlphabet::Latin})
      for (int speed : Speeds)
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
          const std::string text = AllSigns(alphabet, seed);
          // Blanks are not counted as signs, though a wrong, missing or extra blank does count as
          // an error.
          signs += text.size() - std::count(text.begin(), text.end(), ' ');
          even += Errors(text, Decode(KeyText({text}, speed, {jitter, 1, 1, 1, seed}), alphabet));
          biased +=
              Errors(text, Decode(KeyText({text}, speed, {jitter, 0.8, 1.4, 1.2, seed}), alphabet));
        }
    std::printf("+-%2.0f %%  %5zu  %6zu (%4.2f %%)      %6zu (%4.2f %%)\n", jitter * 100, signs,
                even, 100.0 * even / signs, biased, 100.0 * biased / signs);
    // Up to 20 % not a single error is allowed; the 30 % row is printed for information only.
    if (jitter <= 0.2) {
      EXPECT_EQ(even, 0u) << jitter;
      EXPECT_EQ(biased, 0u) << jitter;
    }
  }
}

// The timer that calls Idle, or its absence, changes nothing of what is read.
TEST(SendingDecoder, ReadingDoesNotDependOnTheTimer) {
  const std::string text = AllSigns(TSendingAlphabet::Russian, 3);
  const TKeyEdges edges = KeyText({text}, 90, Biased);
  TSendingDecoder untimed;
  untimed.Feed(edges);
  // Without Idle calls nothing tells the decoder that time has passed after the last edge, so
  // Flush has to close the last sign.
  untimed.Flush(edges.back().TimeUs + Second);
  // At 90 characters per minute a unit is about 67 ms, so these ticks run from far below one
  // element to longer than a dash.
  for (std::int64_t tick : {1000, 37000, 250000}) {
    TSendingDecoder decoder;
    EXPECT_EQ(DecodeLive(decoder, edges, tick), text) << tick;
  }
  EXPECT_EQ(untimed.TakeText(), text);
}

struct TSpeedChange {
  int From, To;
};

// Whatever the change, the words before it and all but the first two after it are read right (the
// word gap at the change is keyed at the new speed, and may read as a letter gap).
TEST(SendingDecoder, FollowsASpeedChangeWithinAFewSigns) {
  const std::string before = Oem("ПАРИЖ ЦЫПЛЯ ЖЕЛТО ХВОСТ"),
                    after = Oem("ЩУКАМ ЭХОМ БЕЙ ЗЕЛЕН ФЕТР ГНОМ ДЫМ");
  // The leading blank makes the comparison start at a word boundary, so a stray sign joined to the
  // word would show.
  const std::string settled = Oem(" БЕЙ ЗЕЛЕН ФЕТР ГНОМ ДЫМ");
  for (const TSpeedChange change :
       {TSpeedChange{60, 120}, {120, 60}, {50, 150}, {160, 60}, {200, 40}}) {
    SCOPED_TRACE(std::to_string(change.From) + " to " + std::to_string(change.To));
    const std::string read = Decode(
        KeyText({before, "//SPEED " + std::to_string(change.To), after}, change.From, Biased));
    // Must stop the test when the text is too short: the subtraction below is unsigned and would
    // wrap, and substr would throw.
    ASSERT_GE(read.size(), before.size() + settled.size());
    EXPECT_EQ(read.substr(0, before.size()), before);
    EXPECT_EQ(read.substr(read.size() - settled.size()), settled);
  }
}

TEST(SendingDecoder, SurvivesALoneFirstDotOrDash) {
  const std::string rest = Oem(" ВОЛНА ПРИЁМ");
  for (const char* first : {"Т", "Е"})
    for (int speed : {40, 200}) {
      SCOPED_TRACE(std::string(first) + " at " + std::to_string(speed));
      const std::string read = Decode(KeyText({Oem(first) + rest}, speed, Biased));
      // Ё is keyed with the sign of Е and so comes back as Е. The lone first letter is left
      // unchecked, as one mark gives nothing to compare its length with.
      const std::string tail = Oem(" ВОЛНА ПРИЕМ");
      ASSERT_GE(read.size(), tail.size());
      EXPECT_EQ(read.substr(read.size() - tail.size()), tail);
    }
}

struct TUnreadableCase {
  const char* Sign;
  TSendingAlphabet Alphabet;
  const char* Utf8Read;
};

TEST(SendingDecoder, SignsOutsideTheAlphabetAreStars) {
  const TUnreadableCase cases[] = {
      {"---.", TSendingAlphabet::Russian, "Ч"},     {"---.", TSendingAlphabet::Latin, "*"},
      {".--", TSendingAlphabet::Russian, "В"},      {".--", TSendingAlphabet::Latin, "W"},
      {"........", TSendingAlphabet::Russian, "*"}, {"..--..", TSendingAlphabet::Latin, "?"},
      {"-.--.-", TSendingAlphabet::Latin, "("},     {"...-.-.-", TSendingAlphabet::Russian, "*"},
  };
  for (const TUnreadableCase& c : cases) {
    SCOPED_TRACE(c.Sign);
    // Keyed between two words of known signs, so the timing is learnt around it.
    TKeyEdges edges;
    std::int64_t now = Second;
    const std::int64_t unit = 60000;
    // Keys signs written as dots and dashes, each mark followed by one unit of gap. A blank adds 2
    // units and '|' adds 6, so the " |" between words makes 1 + 2 + 6 = 9 units, clearly a word
    // gap.
    auto key = [&](const std::string& Signs) {
      for (char ch : Signs) {
        if (ch == ' ') {
          now += 2 * unit; // with the unit after each sign, a letter gap of three
          continue;
        }
        if (ch == '|') {
          now += 6 * unit;
          continue;
        }
        edges.push_back({true, now});
        now += (ch == '-' ? 3 : 1) * unit;
        edges.push_back({false, now});
        now += unit;
      }
    };
    key(".-- --- .-.. -. .- |"); // ВОЛНА
    key(c.Sign);
    key(" |-- .. .-."); // МИР
    const std::string read = Decode(edges, c.Alphabet);
    // The same signs read as different letters in the two alphabets, so the words around the sign
    // need two spellings.
    const std::string word = c.Alphabet == TSendingAlphabet::Russian ? Oem("ВОЛНА") : "WOLNA";
    const std::string last = c.Alphabet == TSendingAlphabet::Russian ? Oem("МИР") : "MIR";
    EXPECT_EQ(read, word + ' ' + Oem(c.Utf8Read) + ' ' + last);
  }
}

// A key held for minutes is one unreadable sign; afterwards the keying reads as before.
TEST(SendingDecoder, KeyHeldForMinutes) {
  TSendingDecoder decoder;
  const std::string text = Oem("ПРИЕМ КОНЕЦ");
  TKeyEdges edges = KeyText({text}, 60, Biased);
  TKeyEdges held = KeyText({text}, 60, Biased);
  // Worked out before the long mark is appended, because back() then refers to another edge. The
  // key goes down 2 seconds after the text and stays down for 3 minutes.
  const std::int64_t heldEnd = held.back().TimeUs + 2 * Second + 3 * 60 * Second;
  held.push_back({true, held.back().TimeUs + 2 * Second});
  held.push_back({false, heldEnd});
  for (const TKeyEdge& edge : KeyText({text}, 60, Biased, heldEnd + 2 * Second))
    held.push_back(edge);
  EXPECT_EQ(DecodeLive(decoder, held), text + " * " + text);
  // Ten letters in each of the two texts, and one sign for the held key.
  EXPECT_EQ(decoder.Signs().size(), 2 * 10 + 1u);
}

// Contacts that bounce for a millisecond or two on every edge read as clean keying; a contact
// chattering every millisecond for seconds neither reads as signs nor upsets the timing learnt.
TEST(SendingDecoder, BouncesAndChatter) {
  const std::string text = Oem("ПАРИЖ ЦЫПЛЯ");
  for (int speed : {40, 200}) {
    SCOPED_TRACE(speed);
    TKeyEdges bouncing;
    for (const TKeyEdge& edge : KeyText({text}, speed, Biased)) {
      // Each edge becomes seven, 300 us apart, the last of them in the true position at 1.8 ms. A
      // unit at speed 200 is 30 ms, so the bounces end well before the next true edge.
      for (int bounce = 0; bounce < 3; ++bounce) {
        bouncing.push_back({edge.Down, edge.TimeUs + bounce * 600});
        bouncing.push_back({!edge.Down, edge.TimeUs + bounce * 600 + 300});
      }
      bouncing.push_back({edge.Down, edge.TimeUs + 1800});
    }
    EXPECT_EQ(Decode(bouncing), text);

    TKeyEdges chatter = KeyText({text}, speed, Biased);
    std::int64_t now = chatter.back().TimeUs + Second;
    // Ten seconds of the key changing every millisecond. In the result they must leave no more
    // than the one blank between the texts.
    for (int i = 0; i < 10000; ++i, now += 1000)
      chatter.push_back({i % 2 == 0, now});
    chatter.push_back({false, now});
    for (const TKeyEdge& edge : KeyText({text}, speed, Biased, now + Second))
      chatter.push_back(edge);
    TSendingDecoder decoder;
    EXPECT_EQ(DecodeLive(decoder, chatter), text + ' ' + text);
  }
}

TEST(SendingDecoder, SignHistoryIsBounded) {
  TSendingDecoder decoder;
  const std::size_t extra = 100;
  std::int64_t now = 0;
  // Each pass keys a 100 ms mark and a 300 ms gap, enough to make every mark a sign of its own.
  // The text is not taken meanwhile, so both the sign history and the waiting text run into their
  // limits.
  for (std::size_t i = 0; i < TSendingDecoder::MaxSigns + extra; ++i) {
    decoder.Feed({true, now});
    decoder.Feed({false, now + 100000});
    now += 400000;
  }
  decoder.Flush(now);
  EXPECT_EQ(decoder.Signs().size(), TSendingDecoder::MaxSigns);
  EXPECT_EQ(decoder.DroppedSigns(), extra);
  // The newest sign is kept and the oldest go. The time has already moved on by one pass of 400
  // ms, hence the subtraction.
  EXPECT_EQ(decoder.Signs().back().StartUs, now - 400000);
  EXPECT_LE(decoder.TakeText().size(), TSendingDecoder::MaxPendingText);
}

TEST(SendingDecoder, NothingIn) {
  TSendingDecoder decoder;
  decoder.Idle(5 * Second);
  decoder.Feed({false, 6 * Second}); // up while up: nothing happens
  decoder.Idle(60 * Second);
  decoder.Flush(61 * Second);
  EXPECT_EQ(decoder.TakeText(), "");
  EXPECT_TRUE(decoder.Signs().empty());
  // Silence counts as a pause only after something has been keyed.
  EXPECT_FALSE(decoder.Paused(100 * Second));
}

TEST(SendingDecoder, PausedAfterSeveralWordGaps) {
  TSendingDecoder decoder;
  const TKeyEdges edges = KeyText({Oem("КОНЕЦ")}, 60, {});
  decoder.Feed(edges);
  const std::int64_t end = edges.back().TimeUs;
  // At speed 60 a word gap is 7 units of 100 ms, or 700000 us. Two of them are not yet a pause,
  // four are.
  decoder.Idle(end + 2 * 700000);
  EXPECT_FALSE(decoder.Paused(end + 2 * 700000));
  decoder.Idle(end + 4 * 700000);
  EXPECT_TRUE(decoder.Paused(end + 4 * 700000));
  EXPECT_EQ(decoder.TakeText(), Oem("КОНЕЦ"));
}

} // namespace
