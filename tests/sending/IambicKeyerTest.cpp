/*
 * Plays scripted paddle positions into a TIambicKeyer and compares the key edges it returns with
 * the expected dots and dashes. KeyPaddles runs a script from the first step until the keyer is
 * idle, and Elements turns the edges into text while checking their lengths. One table holds the
 * three modes to the same scripts. The last two tests call the keyer directly, to vary the times
 * of the Advance calls and to change the speed while a dot is under way.
 */
#include "IambicKeyer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int64_t Unit = 100000; // at 60 characters per minute

// The position of both paddles from AtUnits on, not a change to one of them, so a paddle still
// held must be repeated as true in the next step. Steps go in order of time.
struct TPaddleStep {
  double AtUnits;
  bool Dot, Dash;
};

// The keyer's marks as dots and dashes; every gap between them must be exactly one unit.
std::string Elements(const TKeyEdges& Edges) {
  std::string text;
  // Edges are read in pairs of down and up. An odd one at the end is left out here and reported by
  // the parity check after the loop.
  for (size_t i = 0; i + 1 < Edges.size(); i += 2) {
    EXPECT_TRUE(Edges[i].Down);
    EXPECT_FALSE(Edges[i + 1].Down);
    const std::int64_t mark = Edges[i + 1].TimeUs - Edges[i].TimeUs;
    EXPECT_TRUE(mark == Unit || mark == 3 * Unit) << mark;
    text += mark == Unit ? '.' : '-';
    if (i + 2 < Edges.size()) {
      EXPECT_EQ(Edges[i + 2].TimeUs - Edges[i + 1].TimeUs, Unit);
    }
  }
  EXPECT_EQ(Edges.size() % 2, 0u);
  return text;
}

TKeyEdges KeyPaddles(TPaddleMode Mode, const std::vector<TPaddleStep>& Steps,
                     bool Reversed = false) {
  TIambicKeyer keyer;
  keyer.SetSpeed(60);
  keyer.SetMode(Mode);
  keyer.SetReversed(Reversed);
  TKeyEdges edges;
  for (const TPaddleStep& step : Steps) {
    const auto at = static_cast<std::int64_t>(step.AtUnits * Unit);
    // Edges due up to the step are collected before the new position is passed in, both calls with
    // the same time, so the list stays in order.
    for (const TKeyEdge& edge : keyer.Advance(at))
      edges.push_back(edge);
    keyer.Paddles(step.Dot, step.Dash, at);
  }
  // The longest script ends at 9.5 units, so 100 leaves time for the elements still owed. Each
  // script must end with both paddles up, or the keyer would still be sending and Busy would fail.
  for (const TKeyEdge& edge : keyer.Advance(100 * Unit))
    edges.push_back(edge);
  EXPECT_FALSE(keyer.Busy());
  return edges;
}

// One script with the text expected in each mode. In the first case the paddles open at 2.5,
// inside the dash of 2-5: IambicA stops after that dash, while IambicB adds one more dot at 6.
struct TKeyerCase {
  const char* Name;
  std::vector<TPaddleStep> Steps;
  const char* IambicA;
  const char* IambicB;
  const char* Plain;
};

// Dot 0-1, dash 2-5, dot 6-7, dash 8-11 while both are held (units).
const TKeyerCase KeyerCases[] = {
    {"squeeze dot first, let go during the dash",
     {{0, true, false}, {0.5, true, true}, {2.5, false, false}},
     ".-",
     ".-.",
     ".-"},
    {"squeeze dash first, let go during the dot",
     {{0, false, true}, {0.5, true, true}, {4.5, false, false}},
     "-.",
     "-.-",
     "-."},
    {"squeeze held through four elements (plain: the dot, pressed with the dash)",
     {{0, true, true}, {8.5, false, false}},
     ".-.-",
     ".-.-.",
     "....."},
    {"squeeze, dash pressed last, held",
     {{0, true, false}, {0.5, true, true}, {9.5, false, false}},
     ".-.-",
     ".-.-.",
     ".--"},
    {"let go in the gap after a squeezed dash",
     {{0, true, true}, {5.5, false, false}},
     ".-",
     ".-.",
     "..."},
    {"dot tapped during a dash",
     {{0, false, true}, {1, true, true}, {1.2, false, true}, {2.5, false, false}},
     "-.",
     "-.",
     "-."},
    {"dash tapped during a dot",
     {{0, true, false}, {0.3, true, true}, {0.5, true, false}, {0.9, false, false}},
     ".-",
     ".-",
     ".-"},
    {"dot pressed again during its own dot",
     {{0, true, false}, {0.4, false, false}, {0.6, true, false}, {0.8, false, false}},
     "..",
     "..",
     ".."},
    {"one paddle held", {{0, true, false}, {4.5, false, false}}, "...", "...", "..."},
    {"dash paddle held", {{0, false, true}, {6.5, false, false}}, "--", "--", "--"},
};

TEST(IambicKeyer, ModesOnSqueezesAndMemories) {
  for (const TKeyerCase& c : KeyerCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Elements(KeyPaddles(TPaddleMode::IambicA, c.Steps)), c.IambicA);
    EXPECT_EQ(Elements(KeyPaddles(TPaddleMode::IambicB, c.Steps)), c.IambicB);
    EXPECT_EQ(Elements(KeyPaddles(TPaddleMode::Plain, c.Steps)), c.Plain);
  }
}

TEST(IambicKeyer, ReversedPaddlesSwapDotsAndDashes) {
  // The dot paddle now gives dashes: one at 0-3 and a second from 4, which is under way when the
  // paddle opens at 4.5.
  EXPECT_EQ(
      Elements(KeyPaddles(TPaddleMode::IambicB, {{0, true, false}, {4.5, false, false}}, true)),
      "--");
  EXPECT_EQ(Elements(KeyPaddles(TPaddleMode::IambicA,
                                {{0, false, true}, {0.5, true, true}, {2.5, false, false}}, true)),
            ".-");
}

// However late or often the timer calls Advance, the edges fall on the keyer's own time base.
TEST(IambicKeyer, TimingDoesNotFollowTheTimer) {
  const std::vector<TPaddleStep> steps = {{0.25, true, true}, {20.1, false, false}};
  const TKeyEdges once = KeyPaddles(TPaddleMode::IambicB, steps);
  // Mode and paddle order are left at their defaults here, so the comparison holds only while
  // these key the script as IambicB, not reversed.
  TIambicKeyer keyer;
  keyer.SetSpeed(60);
  TKeyEdges ticked;
  std::int64_t now = 0;
  std::uint32_t seed = 12345;
  size_t step = 0;
  while (now < 40 * Unit) {
    seed = seed * 1664525u + 1013904223u;
    now += 1000 + seed % 37000; // ticks of 1 to 38 ms
    // A step that fell since the last tick is passed in with its own time, not the tick's, and
    // before Advance(now), so that time never runs backwards for the keyer.
    while (step < steps.size() && steps[step].AtUnits * Unit <= now) {
      const auto at = static_cast<std::int64_t>(steps[step].AtUnits * Unit);
      for (const TKeyEdge& edge : keyer.Advance(at))
        ticked.push_back(edge);
      keyer.Paddles(steps[step].Dot, steps[step].Dash, at);
      ++step;
    }
    for (const TKeyEdge& edge : keyer.Advance(now)) {
      EXPECT_LE(edge.TimeUs, now);
      ticked.push_back(edge);
    }
  }
  // The loop below indexes both lists by the same number, so a difference in size has to end the
  // test here.
  ASSERT_EQ(ticked.size(), once.size());
  for (size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(ticked[i].Down, once[i].Down);
    EXPECT_EQ(ticked[i].TimeUs, once[i].TimeUs) << i;
  }
  EXPECT_EQ(once.front().TimeUs, Unit / 4);
  // The last dot runs 18.25-19.25, and the paddles open at 20.1, in the gap after it. IambicB
  // still owes the opposite element, the dash of 20.25-23.25.
  EXPECT_EQ(Elements(once), ".-.-.-.-");
}

TEST(IambicKeyer, SpeedTakesEffectFromTheNextElement) {
  TIambicKeyer keyer;
  keyer.SetSpeed(60);
  keyer.Paddles(true, false, 0);
  keyer.SetSpeed(120);
  keyer.Paddles(false, false, Unit / 2);
  TKeyEdges edges = keyer.Advance(10 * Unit);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[1].TimeUs, Unit); // the dot under way keeps its length
  keyer.Paddles(true, false, 12 * Unit);
  // The paddle is down for one microsecond only, yet the dot must come out whole, at the new
  // speed: 50 ms instead of 100.
  keyer.Paddles(false, false, 12 * Unit + 1);
  edges = keyer.Advance(20 * Unit);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[1].TimeUs - edges[0].TimeUs, Unit / 2);
}

} // namespace
