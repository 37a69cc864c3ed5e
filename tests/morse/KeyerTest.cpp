// The keyer on exact sample counts: PARIS timing, Farnsworth gaps, //SPEED lines, what is keyed
// and what is a gap, the raised-cosine edges and the table of signs.
#include "MorseCode.h"
#include "MorseTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

std::vector<double> Units(const std::vector<TMorseElement>& Elements, double Unit) {
  std::vector<double> units;
  for (const TMorseElement& e : Elements)
    units.push_back(std::round(e.Seconds / Unit * 1000) / 1000);
  return units;
}

double TotalSeconds(const std::vector<TMorseElement>& Elements) {
  double total = 0;
  for (const TMorseElement& e : Elements)
    total += e.Seconds;
  return total;
}

TMorseOptions PlainOptions(int Rate) {
  TMorseOptions options;
  options.SampleRate = Rate;
  return options;
}

} // namespace

TEST(Keyer, ParisAt60CharactersPerMinuteIsFiftyUnitsOfATenthOfASecond) {
  // P .--.  A .-  R .-.  I ..  S ...  and the word gap after the word.
  const std::vector<double> expected = {1, 1, 3, 1, 3, 1, 1, 3, 1, 1, 3, 3, 1, 1,
                                        3, 1, 1, 3, 1, 1, 1, 3, 1, 1, 1, 1, 1, 7};
  const auto elements = Elements("ЗАГОЛОВОК\nPARIS", TMorseTiming{60, 0});
  EXPECT_EQ(Units(elements, 0.1), expected);
  for (size_t i = 0; i < elements.size(); ++i)
    EXPECT_EQ(elements[i].Mark, i % 2 == 0) << i;
  for (int rate : {8000, 11025, 22050, 44100})
    EXPECT_EQ(KeyedSampleCount(Radiogram("ЗАГОЛОВОК\nPARIS"), TKeyRange{}, PlainOptions(rate)),
              5 * rate)
        << rate;
}

TEST(Keyer, FarnsworthStretchesOnlyTheGapsToTheOverallSpeed) {
  struct Case {
    int Chars, Overall;
  };
  for (const Case c : {Case{60, 30}, Case{100, 40}, Case{125, 20}, Case{600, 10}}) {
    const auto plain = Elements("Ш\nPARIS PARIS", TMorseTiming{c.Chars, 0});
    const auto spaced = Elements("Ш\nPARIS PARIS", TMorseTiming{c.Chars, c.Overall});
    ASSERT_EQ(plain.size(), spaced.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      if (plain[i].Mark || plain[i].Line >= 0)
        EXPECT_DOUBLE_EQ(plain[i].Seconds, spaced[i].Seconds) << c.Chars << " element " << i;
      else
        EXPECT_GT(spaced[i].Seconds, plain[i].Seconds) << c.Chars << " element " << i;
    }
    // Two words at the overall speed: 60 / (s / 5) seconds each.
    EXPECT_NEAR(TotalSeconds(spaced), 2 * 300.0 / c.Overall, 1e-9) << c.Chars;
    TMorseOptions options = PlainOptions(8000);
    options.CharSpeed = c.Chars;
    options.Farnsworth = true;
    options.OverallSpeed = c.Overall;
    EXPECT_EQ(KeyedSampleCount(Radiogram("Ш\nPARIS PARIS"), TKeyRange{}, options),
              std::llround(2 * 300.0 / c.Overall * 8000));
  }
  // An overall speed not below the character speed keys plainly.
  EXPECT_EQ(Units(Elements("Ш\nPARIS", TMorseTiming{60, 90}), 0.1),
            Units(Elements("Ш\nPARIS", TMorseTiming{60, 0}), 0.1));
}

TEST(Keyer, SpeedLinesSetTheCharacterSpeedFromTheirLineOn) {
  std::vector<int> bad;
  const auto elements = Elements("Ш\nЕЕ\n//SPEED 120\nЕЕ\n//speed  300  \nЕ", TMorseTiming{}, &bad);
  // E, gap, E, word gap (at the new speed), E, gap, E, word gap, E, word gap.
  const std::vector<double> expected = {0.1, 0.3, 0.1, 0.35, 0.05, 0.15, 0.05, 0.14, 0.02, 0.14};
  ASSERT_EQ(elements.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(elements[i].Seconds, expected[i], 1e-12) << i;
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ(elements[4].CharSpeed, 120);
}

TEST(Keyer, SpeedLinesThatAreNotValidChangeNothingAndAreReported) {
  struct Case {
    const char* Line;
    bool Reported;
  };
  for (const Case c : {Case{"//speedy", true}, Case{"//SPEED abc", true}, Case{"//SPEED", true},
                       Case{"//SPEED 9", true}, Case{"//SPEED 601", true},
                       Case{"//SPEED -60", true}, Case{"//SPEED 12 0", true},
                       Case{"// SPEED 120", false}, Case{"//FULLCONTROL 120", false}}) {
    std::vector<int> bad;
    const std::string text = std::string("Ш\nЕЕ\n") + c.Line + "\nЕЕ";
    const auto elements = Elements(text.c_str(), TMorseTiming{}, &bad);
    EXPECT_EQ(Units(elements, 0.1), (std::vector<double>{1, 3, 1, 7, 1, 3, 1, 7})) << c.Line;
    EXPECT_EQ(bad, c.Reported ? std::vector<int>{2} : std::vector<int>{}) << c.Line;
  }
}

TEST(Keyer, HeaderAndCommandLinesAreSilent) {
  EXPECT_EQ(KeyedSampleCount(Radiogram("PARIS 123\n//FULLCONTROL PARIS\n//SPEED 90 PARIS\n"),
                             TKeyRange{}, PlainOptions(8000)),
            0);
  // A header that begins with // is still only the header.
  EXPECT_EQ(Units(Elements("//SPEED 120\nЕ", TMorseTiming{}), 0.1), (std::vector<double>{1, 7}));
}

TEST(Keyer, EveryOtherCharacterIsOneWordGap) {
  const std::vector<double> oneGap = {1, 3, 1, 7, 1, 3, 1, 7};
  for (const char* text : {"Ш\nЕЕ ЕЕ", "Ш\nЕЕ|_|ЕЕ", "Ш\n|ЕЕ|_|ЕЕ|_", "Ш\n  ЕЕ  \n\n\t ЕЕ\n",
                           "Ш\nЕЕ\n//FULLCONTROL\nЕЕ", "Ш\nee#ЕЕ", "Ш\nЕЕ\xe2\x95\x90ЕЕ"})
    EXPECT_EQ(Units(Elements(text, TMorseTiming{}), 0.1), oneGap) << text;
  // The generator's framing: "=" is a sign, the bars and underscores are gaps.
  EXPECT_EQ(CountGroups(Radiogram("Ш\n=|АБВ|_|ГД1|_\n//SPEED 90\n|2 3|"), TKeyRange{}), 5);
}

// The generator's rows: its framing is keyed, but the progress counts the groups asked for.
TEST(Keyer, FramingRunsAreKeyedButNotCountedAsGroups) {
  const auto lines = Radiogram("Ш\n=|АБВГД|_|ЕЖЗИК|_\n |=Л=|_|МНОП=|_\n++ ЛМНОП = ++");
  TKeyRange range;
  range.Framing = FramingOf({Oem("=|"), Oem("|_|"), Oem("|_"), Oem(" |"), Oem("++"), Oem(" = ++")});
  EXPECT_EQ(range.Framing, (TFraming{"=", "++"}));
  // Runs that merely hold a framing symbol are groups.
  EXPECT_EQ(CountGroups(lines, range), 5);
  EXPECT_EQ(CountGroups(lines, TKeyRange{}), 9);

  TMorseElements elements(std::make_unique<TMorseWalkerSource>(lines, range), TMorseTiming{});
  std::vector<int> groups; // of the first mark of every character
  for (TMorseElement element; elements.Next(element);)
    if (element.First)
      groups.push_back(element.Group);
  EXPECT_EQ(groups, (std::vector<int>{0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4,
                                      4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5}));
  // From the middle of a framing run.
  EXPECT_EQ(CountGroups(lines, TKeyRange{3, 2, INT_MAX, 1, range.Framing}), 1);
}

TEST(Keyer, KeysTheRangeItIsGivenWithTheSpeedSetAboveIt) {
  const auto lines = Radiogram("Ш\nЕЕЕЕ\n//SPEED 120\nТЕ ТЕ\nЕЕЕЕ");
  // From the line after the speed line: the speed above it holds.
  TMorseOptions options;
  const auto fromLine = RadiogramElements(lines, TKeyRange{3, 1}, options);
  TMorseElement first;
  ASSERT_TRUE(fromLine->Next(first));
  EXPECT_DOUBLE_EQ(first.Seconds, 0.15);
  EXPECT_EQ(first.Line, 3);
  // A selection from the middle of one line into the next.
  EXPECT_EQ(CountGroups(lines, TKeyRange{3, 2, 4, 3}), 3);
  EXPECT_EQ(CountGroups(lines, TKeyRange{3, 4, 3, 5}), 1);
  EXPECT_EQ(CountGroups(lines, TKeyRange{3, 3, 3, 4}), 0);
}

TEST(Keyer, MarksRiseAndFallAsRaisedCosinesAndGapsAreSilent) {
  TMorseOptions options = PlainOptions(8000);
  TKeyer keyer(Radiogram("Ш\nPARIS"), TKeyRange{}, options);
  const std::vector<int16_t> samples = RenderAll(keyer);
  ASSERT_EQ(samples.size(), 40000u);
  const auto elements = Elements("Ш\nPARIS", TMorseTiming{});
  const int edge = 40; // 5 ms
  const double peak = 0.7 * 32767;
  size_t at = 0;
  for (const TMorseElement& e : elements) {
    const size_t length = static_cast<size_t>(std::lround(e.Seconds * 8000));
    if (e.Mark) {
      for (int k = 0; k < edge; ++k) {
        const double envelope = 0.5 - 0.5 * std::cos(M_PI * k / edge);
        ASSERT_LE(std::abs(samples[at + k]), envelope * peak + 1) << at + k;
      }
      int16_t loudest = 0;
      for (size_t k = edge; k < length; ++k)
        loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(samples[at + k])));
      EXPECT_GT(loudest, 0.99 * peak) << at;
    } else {
      // The fall takes the first 5 ms of the gap; the rest is silence.
      for (int k = 0; k < edge; ++k) {
        const double envelope = 0.5 + 0.5 * std::cos(M_PI * k / edge);
        ASSERT_LE(std::abs(samples[at + k]), envelope * peak + 1) << at + k;
      }
      for (size_t k = edge; k < length; ++k)
        ASSERT_EQ(samples[at + k], 0) << at + k;
    }
    at += length;
  }
  EXPECT_EQ(at, samples.size());
}

TEST(MorseCode, EveryRussianLetterAndDigitHasItsPublishedSign) {
  struct Sign {
    const char* Character;
    const char* Code;
  };
  // The published Russian code; Ё is keyed as Е.
  const Sign published[] = {
      {"А", ".-"},    {"Б", "-..."},  {"В", ".--"},   {"Г", "--."},   {"Д", "-.."},
      {"Е", "."},     {"Ё", "."},     {"Ж", "...-"},  {"З", "--.."},  {"И", ".."},
      {"Й", ".---"},  {"К", "-.-"},   {"Л", ".-.."},  {"М", "--"},    {"Н", "-."},
      {"О", "---"},   {"П", ".--."},  {"Р", ".-."},   {"С", "..."},   {"Т", "-"},
      {"У", "..-"},   {"Ф", "..-."},  {"Х", "...."},  {"Ц", "-.-."},  {"Ч", "---."},
      {"Ш", "----"},  {"Щ", "--.-"},  {"Ъ", "--.--"}, {"Ы", "-.--"},  {"Ь", "-..-"},
      {"Э", "..-.."}, {"Ю", "..--"},  {"Я", ".-.-"},  {"1", ".----"}, {"2", "..---"},
      {"3", "...--"}, {"4", "....-"}, {"5", "....."}, {"6", "-...."}, {"7", "--..."},
      {"8", "---.."}, {"9", "----."}, {"0", "-----"}};
  for (const Sign& s : published) {
    const QString character = QString::fromUtf8(s.Character);
    for (const QString& form : {character, character.toLower()}) {
      const unsigned char code = UnicodeToOemChar(form.at(0).unicode());
      ASSERT_NE(MorseSign(code), nullptr) << s.Character;
      EXPECT_STREQ(MorseSign(code), s.Code) << s.Character;
    }
  }
  for (const char* latin : {"A", "z", "Q"})
    EXPECT_NE(MorseSign(static_cast<unsigned char>(latin[0])), nullptr) << latin;
  for (const char* mark :
       {".", ",", "?", "/", "=", "(", ")", "\"", "'", ":", ";", "-", "+", "@", "!"})
    EXPECT_NE(MorseSign(static_cast<unsigned char>(mark[0])), nullptr) << mark;
  for (unsigned char other : {'|', '_', '#', ' ', '\t', '\r', '\n', '\0', '\xB0', '\xFF'})
    EXPECT_FALSE(IsKeyedSymbol(other)) << int(other);
}

namespace {

// The keyer as it was before it kept the sines of whole turns: every sample from std::sin of the
// running phase, every edge from std::cos and every value through std::lround. Without band
// conditions the keyer must give the very same samples.
class TSampleBySampleKeyer {
public:
  TSampleBySampleKeyer(std::shared_ptr<const TRadiogramLines> Lines, const TMorseOptions& Options)
      : TSampleBySampleKeyer(RadiogramElements(std::move(Lines), TKeyRange{}, Options),
                             ValidMorseOptions(Options).SampleRate, ValidMorseOptions(Options).Tone,
                             ValidMorseOptions(Options).Volume / 100.0 * 32767) {}
  TSampleBySampleKeyer(std::unique_ptr<TMorseElements> Elements, int Rate, double Tone, double Gain)
      : FRate(Rate), FElements(std::move(Elements)), FPhaseStep(2 * M_PI * Tone / Rate),
        FEdge(std::max(1, static_cast<int>(std::lround(0.005 * Rate)))), FGain(Gain) {}

  std::vector<int16_t> RenderAll(std::vector<int64_t>& Characters) {
    std::vector<int16_t> samples;
    double value = 0;
    while (Step(value, Characters))
      samples.push_back(
          static_cast<int16_t>(std::lround(std::clamp(value * FGain, -32767.0, 32767.0))));
    return samples;
  }

private:
  bool NextElement(std::vector<int64_t>& Characters) {
    TMorseElement element;
    do {
      if (!FElements->Next(element))
        return false;
      FTime += element.Seconds;
      FElementEnd = std::llround(FTime * FRate);
    } while (FElementEnd <= FSample);
    if (element.Mark && !FMark) {
      FRise = 0;
      FFall = -1;
    }
    if (!element.Mark && FMark)
      FFall = 0;
    FMark = element.Mark;
    if (element.First)
      Characters.push_back(FSample);
    return true;
  }

  double Envelope() {
    if (FMark) {
      if (FRise >= FEdge)
        return 1;
      return 0.5 - 0.5 * std::cos(M_PI * FRise++ / FEdge);
    }
    if (FFall < 0)
      return 0;
    if (FFall >= FEdge) {
      FFall = -1;
      return 0;
    }
    const double fall = FRise >= FEdge ? 1 : 0.5 - 0.5 * std::cos(M_PI * FRise / FEdge);
    return fall * (0.5 + 0.5 * std::cos(M_PI * FFall++ / FEdge));
  }

  bool Step(double& Value, std::vector<int64_t>& Characters) {
    if (FSample >= FElementEnd && !NextElement(Characters))
      return false;
    const double envelope = Envelope();
    Value = envelope > 0 ? envelope * std::sin(FPhase) : 0;
    FPhase += FPhaseStep;
    if (FPhase >= 2 * M_PI)
      FPhase -= 2 * M_PI;
    ++FSample;
    return true;
  }

  int FRate;
  std::unique_ptr<TMorseElements> FElements;
  double FPhaseStep;
  int FEdge;
  double FGain;
  double FPhase = 0;
  double FTime = 0;
  int64_t FSample = 0, FElementEnd = 0;
  bool FMark = false;
  int FRise = 0, FFall = -1;
};

} // namespace

// The keyer's samples in chunks of every size (so that they end inside rises, falls and turns)
// against the samples made one by one; the first that differs, if any.
void ExpectTheSamplesItAlwaysGave(std::shared_ptr<const TRadiogramLines> Lines,
                                  const TMorseOptions& Options) {
  const std::string name = std::to_string(Options.SampleRate) + " Hz, " +
                           std::to_string(Options.Tone) + " Hz tone, " +
                           std::to_string(Options.CharSpeed) + " per minute";
  std::vector<int64_t> expectedCharacters, characters;
  const auto expected = TSampleBySampleKeyer(Lines, Options).RenderAll(expectedCharacters);
  TKeyer keyer(Lines, TKeyRange{}, Options);
  keyer.OnCharacter = [&](int64_t Sample, const TMorseElement&) { characters.push_back(Sample); };
  std::vector<int16_t> samples(expected.size() + 1);
  size_t done = 0;
  for (size_t chunk = 1; !keyer.AtEnd(); chunk = chunk * 7 % 5003)
    done += keyer.Render(samples.data() + done, std::min(chunk, samples.size() - done));
  samples.resize(done);
  ASSERT_EQ(samples.size(), expected.size()) << name;
  const auto first = std::mismatch(samples.begin(), samples.end(), expected.begin());
  EXPECT_EQ(first.first, samples.end()) << name << ": sample " << first.first - samples.begin();
  EXPECT_EQ(characters, expectedCharacters) << name;
}

TEST(Keyer, GivesTheSamplesItAlwaysGaveWithoutBandConditions) {
  struct Case {
    int Rate, Tone, CharSpeed, Overall, Volume;
  };
  // Tones whose sums tie in the last bit near a full turn (282 Hz at 8 kHz), or pass 8 before
  // they wrap (2999 Hz); full scale; slow marks, the fastest speed and Farnsworth gaps.
  const Case cases[] = {
      {8000, 700, 60, 0, 70},    {8000, 282, 90, 0, 70},    {8000, 2999, 120, 0, 100},
      {11025, 1234, 600, 0, 70}, {16000, 200, 10, 0, 100},  {22050, 700, 60, 30, 70},
      {22050, 3000, 125, 20, 1}, {44100, 650, 100, 40, 50}, {48000, 1500, 300, 0, 100}};
  const auto lines = Radiogram("Ш\nПРИВЕТ 12345 ЭХО\n//SPEED 200\nЖЁЩ 90\n//SPEED 45\nКОНЕЦ");
  for (const Case& c : cases) {
    TMorseOptions options;
    options.SampleRate = c.Rate;
    options.Tone = c.Tone;
    options.CharSpeed = c.CharSpeed;
    options.Farnsworth = c.Overall > 0;
    options.OverallSpeed = c.Overall;
    options.Volume = c.Volume;
    ExpectTheSamplesItAlwaysGave(lines, options);
  }
}

TEST(Keyer, GivesTheSamplesItAlwaysGaveOverTenMinutes) {
  // The running phase drifts from the tone's ideal phase by some 1e-9 in ten minutes, which at
  // this tone and rate already moves hundreds of samples by a step: the phase must be the sum's.
  std::string text = "Ш";
  for (int line = 0; line < 24; ++line)
    text += "\nПРИВЕТ 12345 ЭХО ЖЁЩ 90 КОНЕЦ";
  // Also a tone whose turns come back every two: whole periods of it are copied, and the drift
  // of their moves must stop the copying before a sample would round otherwise.
  struct Case {
    int Rate, Tone;
  };
  for (const Case c : {Case{48000, 701}, Case{22050, 700}}) {
    TMorseOptions options;
    options.SampleRate = c.Rate;
    options.Tone = c.Tone;
    options.Volume = 100;
    ExpectTheSamplesItAlwaysGave(Radiogram(text.c_str()), options);
  }
}

TEST(Keyer, GivesTheSamplesItAlwaysGaveThroughMarksOfManyPeriods) {
  // Marks of 18 s at a tone whose period is a second: many periods of each are copied at once,
  // and before three minutes are keyed the drift of their moves must stop a copy short.
  struct Case {
    int Rate, Tone;
  };
  for (const Case c : {Case{48000, 701}, Case{44100, 2999}}) {
    const auto elements = [] {
      return std::make_unique<TMorseElements>(
          std::make_unique<TMorseWalkerSource>(Radiogram("Ш\nТТТТТТТТТТ"), TKeyRange{}),
          TMorseTiming{1, 0});
    };
    std::vector<int64_t> characters;
    const auto expected =
        TSampleBySampleKeyer(elements(), c.Rate, c.Tone, 32767).RenderAll(characters);
    TMorseStation station(elements(), c.Rate, c.Tone);
    std::vector<int16_t> samples(expected.size() + 1);
    size_t done = 0;
    for (size_t count = 1; done < samples.size(); count = count * 3 % 1000003) {
      const size_t rendered =
          station.RenderPcm(samples.data() + done, std::min(count, samples.size() - done), 32767);
      done += rendered;
      if (rendered == 0)
        break;
    }
    samples.resize(done);
    ASSERT_EQ(samples.size(), expected.size()) << c.Tone;
    const auto first = std::mismatch(samples.begin(), samples.end(), expected.begin());
    EXPECT_EQ(first.first, samples.end())
        << c.Tone << " Hz: sample " << first.first - samples.begin();
  }
}

TEST(TonePhase, IsTheRunningSumOfTheStepAndItsSineThroughFillsAndSkips) {
  struct Case {
    int Rate, Tone;
    size_t PeriodTurns; // whole periods are jumped
    double Nudge = 0;   // of the step
  };
  // Ties in the last bit near a full turn (282 Hz at 8 kHz), sums past 8 (2999 Hz), the
  // longest turns (200 Hz at 48 kHz) and a tone whose turns never repeat exactly; each with the
  // turns of its period, and 700 Hz also without. A step a little off a whole part of the turn
  // moves the start of its turns on quickly, so that jumps end where a turn takes a step less.
  for (const Case c :
       {Case{8000, 282, 141}, Case{8000, 2999, 2999}, Case{11025, 700, 4}, Case{22050, 1234, 617},
        Case{48000, 200, 1}, Case{48000, 701, 701}, Case{22050, 700, 2}, Case{22050, 700, 1},
        Case{8000, 200, 1, 1e-6}, Case{8000, 200, 1, -1e-6}}) {
    const double step = 2 * M_PI * c.Tone / c.Rate + c.Nudge;
    TTonePhase tone(step, c.PeriodTurns);
    TMorseRandom random(static_cast<uint64_t>(c.Tone));
    double sum = 0, worstSine = 0;
    for (int64_t at = 0; at < 20 * c.Rate;) {
      const bool skip = random.Below(2) == 0;
      const int64_t count = 1 + random.Below(3000);
      std::vector<double> phases(static_cast<size_t>(count)), sines(phases.size());
      if (skip)
        tone.Skip(count);
      else
        tone.Fill(phases.data(), sines.data(), phases.size());
      for (size_t i = 0; i < phases.size(); ++i, ++at) {
        if (!skip) {
          ASSERT_EQ(phases[i], sum) << c.Tone << " Hz at " << c.Rate << " Hz, sample " << at;
          worstSine = std::max(worstSine, std::abs(sines[i] - std::sin(sum)));
        }
        sum += step;
        if (sum >= 2 * M_PI)
          sum -= 2 * M_PI;
      }
      ASSERT_EQ(tone.Phase(), sum) << c.Tone << " Hz at " << c.Rate << " Hz, sample " << at;
    }
    EXPECT_LT(worstSine, 1e-14) << c.Tone << " Hz at " << c.Rate << " Hz";
  }
}

TEST(TonePhase, TheTableSineIsWithin1e15OfTheLibrarys) {
  const TToneSine& sine = TToneSine::Table();
  double worst = 0;
  // Every point of the table and either side of the halfway marks between them, and a dense
  // sweep of the whole turn.
  for (int i = 0; i <= 256; ++i)
    for (double off : {-1e-9, 0.0, 1e-9})
      for (double half : {0.0, 0.5}) {
        const double angle = std::clamp((i + half) * (2 * M_PI / 256) + off, 0.0, 2 * M_PI);
        worst = std::max(worst, std::abs(sine(angle) - std::sin(angle)));
      }
  for (double angle = 0; angle <= 2 * M_PI; angle += 1e-5)
    worst = std::max(worst, std::abs(sine(angle) - std::sin(angle)));
  EXPECT_LT(worst, 1e-15);
}
