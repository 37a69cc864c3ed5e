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
