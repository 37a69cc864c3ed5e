/*
 * Checks the arithmetic and rules of the lessons without running the program. An order string
 * gives lesson n its first n + 1 signs, and those get shares of the text that add up to 100,
 * either plain or weighted by the learner's recent errors. Copy check results feed both the
 * samples behind those weights and the attempts judged against a pass mark. Signs are compared as
 * OEM bytes and messages as ANSI ones, so the Cyrillic literals pass through Oem or Ansi first.
 */
#include "CourseOrder.h"

#include "CourseTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

const TCourseOrderKind BuiltInKinds[] = {TCourseOrderKind::Latin, TCourseOrderKind::Latin2,
                                         TCourseOrderKind::Russian};

// The 0.0 makes the running total a double; with an int 0 each step would drop its fraction.
double Sum(const TSignShares& Shares) {
  return std::accumulate(Shares.begin(), Shares.end(), 0.0);
}

// The signs with a share, in code order.
std::string SignsWithShares(const TSignShares& Shares) {
  std::string signs;
  for (int code = 0; code < 256; ++code)
    if (Shares[code] > 0)
      signs += static_cast<char>(code);
  return signs;
}

// Compares bytes as unsigned, since char may be signed and would put the Cyrillic codes above 0x7F
// before the Latin ones. The result then has the order SignsWithShares builds.
std::string Sorted(std::string S) {
  std::sort(S.begin(), S.end(),
            [](char a, char b) { return (unsigned char)(a) < (unsigned char)(b); });
  return S;
}

TEST(CourseOrder, BuiltInOrdersHoldTheirListedSigns) {
  EXPECT_EQ(BuiltInOrder(TCourseOrderKind::Latin), "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X");
  EXPECT_EQ(BuiltInOrder(TCourseOrderKind::Latin2), "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X");
  EXPECT_EQ(BuiltInOrder(TCourseOrderKind::Russian),
            Oem("КМРСУАПТЛОВИ.ЧНЙЕФ0ЫШ,ЖГ5/Щ9ЗХЭ38Б?4Ю27Ц1ЯД6Ь"));
  for (const TCourseOrderKind kind : BuiltInKinds)
    EXPECT_TRUE(CheckOrder(BuiltInOrder(kind)).Valid()) << int(kind);
}

TEST(CourseOrder, LessonHoldsExactlyTheFirstSignsWithTheNewestDouble) {
  for (const TCourseOrderKind kind : BuiltInKinds) {
    const std::string order = BuiltInOrder(kind);
    // Lesson n has n older signs of one part each and the newest of two, so a part is 100 / (n +
    // 2): about 33.3 and 66.7 in lesson 1.
    for (int lesson = 1; lesson <= LessonCount(order); ++lesson) {
      SCOPED_TRACE(std::to_string(int(kind)) + " lesson " + std::to_string(lesson));
      const std::string first = order.substr(0, static_cast<size_t>(lesson) + 1);
      EXPECT_EQ(LessonSigns(order, lesson), first);
      const TSignShares shares = LessonShares(order, lesson);
      EXPECT_EQ(SignsWithShares(shares), Sorted(first));
      EXPECT_NEAR(Sum(shares), 100.0, 1e-9);
      const unsigned char newest = NewestSign(order, lesson);
      EXPECT_EQ(newest, static_cast<unsigned char>(order[static_cast<size_t>(lesson)]));
      for (const char other : first.substr(0, first.size() - 1))
        EXPECT_DOUBLE_EQ(shares[newest], 2 * shares[static_cast<unsigned char>(other)]);
    }
    EXPECT_THROW(LessonSigns(order, 0), std::out_of_range);
    EXPECT_THROW(LessonSigns(order, LessonCount(order) + 1), std::out_of_range);
  }
  EXPECT_EQ(LessonCount(BuiltInOrder(TCourseOrderKind::Latin)), 39); // 40 signs
}

// Puts the wrong samples before the right ones, so in a long list the right ones count as the
// latest.
TSignSamples Samples(std::initializer_list<std::tuple<char, int, int>> Tallies) {
  TSignSamples samples;
  for (const auto& [sign, right, wrong] : Tallies) {
    auto& list = samples[static_cast<unsigned char>(sign)];
    list.insert(list.end(), static_cast<size_t>(wrong), false);
    list.insert(list.end(), static_cast<size_t>(right), true);
  }
  return samples;
}

TEST(CourseOrder, SharesByErrorsFollowTheRatesAndKeepTheNewestDouble) {
  const std::string order = "KMRSU";
  // Lesson 4: K M R S older, U newest; R has no samples, S is copied right.
  const TSignShares shares =
      LessonSharesByErrors(order, 4, Samples({{'K', 70, 30}, {'M', 90, 10}, {'S', 100, 0}}));
  EXPECT_NEAR(Sum(shares), 100.0, 1e-9);
  // Five signs with the newest counted twice make six parts of about 16.67. U takes 33.33 and the
  // unsampled R one part, which leaves 50 for K, M and S: about 34.88, 11.63 and 3.49.
  const double part = 100.0 / 6;
  EXPECT_NEAR(shares['U'], 2 * part, 1e-9);
  EXPECT_NEAR(shares['U'], 2 * (shares['K'] + shares['M'] + shares['R'] + shares['S']) / 4, 1e-9);
  EXPECT_NEAR(shares['R'], part, 1e-9);
  // K, M and S share three parts as 0.3 : 0.1 : the floor of 0.03.
  EXPECT_NEAR(shares['K'], 3 * part * 0.3 / 0.43, 1e-9);
  EXPECT_NEAR(shares['M'], 3 * part * 0.1 / 0.43, 1e-9);
  EXPECT_NEAR(shares['S'], 3 * part * 0.03 / 0.43, 1e-9);
}

TEST(CourseOrder, SharesByErrorsLookAtTheLatestSamplesOnly) {
  // K's 300 errors lie before its latest 200 samples, all right; M has one error in 200.
  TSignSamples samples = Samples({{'K', 200, 300}, {'M', 199, 1}});
  const TSignShares shares = LessonSharesByErrors("KMR", 2, samples);
  // Over all 500 samples K would be 60 % wrong and M 0.5 %, so only a count of the latest ones
  // puts K below M. A fixed floor of 0.03 for both would make them equal.
  EXPECT_LT(shares['K'], shares['M']);
  EXPECT_EQ(RecentTally(samples, 'K').Sent, SampleWindow);
  EXPECT_EQ(RecentTally(samples, 'K').Wrong, 0);
  // None copied wrong: the plain shares.
  const TSignShares plain = LessonSharesByErrors("KMR", 2, Samples({{'K', 5, 0}, {'M', 9, 0}}));
  EXPECT_NEAR(plain['K'], 25.0, 1e-9);
  EXPECT_NEAR(plain['M'], 25.0, 1e-9);
  EXPECT_NEAR(plain['R'], 50.0, 1e-9);
}

TEST(CourseOrder, CopiedSignsBecomeSamples) {
  TCopyCheckResult result;
  result.Symbols['K'].Sent = 4;
  result.Symbols['K'].Wrong = 1;
  TSignSamples samples;
  AddSamples(samples, result);
  AddSamples(samples, result);
  // Samples pile up over the checks: 4 sent with 1 wrong, added twice, makes 8 and 2.
  EXPECT_EQ(RecentTally(samples, 'K').Sent, 8);
  EXPECT_EQ(RecentTally(samples, 'K').Wrong, 2);
  EXPECT_EQ(RecentTally(samples, 'M').Sent, 0);
}

TEST(CourseOrder, PassAtTheMarkAndNotBelow) {
  struct TCase {
    int Sent, Errors, Mark;
    bool Passed;
  } cases[] = {
      {100, 10, 90, true}, {100, 11, 90, false}, {50, 5, 90, true}, {50, 6, 90, false},
      {7, 0, 100, true},   {7, 1, 100, false},   {10, 5, 50, true}, {10, 6, 50, false},
      {0, 0, 90, false},   {3, 9, 50, false},
  };
  // Reaching the mark exactly is a pass: 10 errors in 100 is 90 %. An attempt with nothing sent
  // fails.
  for (const TCase& c : cases)
    EXPECT_EQ(LessonPassed({c.Sent, c.Errors}, c.Mark), c.Passed)
        << c.Sent << " sent, " << c.Errors << " errors, mark " << c.Mark;
  // Errors can outnumber the signs sent; 1 - 9/3 would be -200 %, so the accuracy stops at 0.
  EXPECT_EQ((TLessonAttempt{3, 9}.Accuracy()), 0.0);
}

TEST(CourseOrder, PassOnARealCopyCheck) {
  // Ten groups of five, five symbols wrong: 90 % right.
  const std::vector<std::string> sent = {"", "KMKMK MKMKM KKMMK MMKKM KMKMK",
                                         "MKMKM KKMMK MMKKM KMKMK MKMKM"};
  // Each of the five errors replaces the last sign of a group, so lengths stay equal and 45 of 50
  // are right.
  const std::vector<std::string> fivewrong = {"", "KMKMM MKMKM KKMMK MMKKK KMKMK",
                                              "MKMKM KKMMM MMKKM KMKMM MKMKK"};
  const TLessonAttempt attempt = AttemptOf(CheckCopy(sent, fivewrong, {}));
  EXPECT_EQ(attempt.SymbolsSent, 50);
  EXPECT_EQ(attempt.Errors, 5);
  EXPECT_TRUE(LessonPassed(attempt, 90));
  EXPECT_FALSE(LessonPassed(attempt, 91));
}

// CheckOrder drops blanks, raises lower case and turns Ё into Е before looking for repeats, which
// is why «Е Ё» is refused. For signs keyed alike, the message names the later one first.
TEST(CourseOrder, OrdersRefusedForTheirReasons) {
  const TCourseTexts texts = DefaultCourseTexts();
  struct TCase {
    const char* Line;
    TOrderFault Fault;
    const char* Signs;   // of a valid order
    const char* Message; // of a refused one
  } cases[] = {
      {"K M R", TOrderFault::None, "KMR", ""},
      {"kmr", TOrderFault::None, "KMR", ""},
      {" к  м\tё ", TOrderFault::None, "КМЕ", ""},
      {"K M K", TOrderFault::Repeats, "", "Знак «K» встречается в порядке дважды."},
      {"K M k", TOrderFault::Repeats, "", "Знак «K» встречается в порядке дважды."},
      {"Е Ё", TOrderFault::Repeats, "", "Знак «Е» встречается в порядке дважды."},
      // Latin A and Cyrillic А are keyed alike.
      {"K A А", TOrderFault::SameSign, "", "Знак «А» передаётся так же, как «A»."},
      {"K # M", TOrderFault::NoCode, "", "Для знака «#» нет кода Морзе."},
      {"K", TOrderFault::TooShort, "", "В порядке должно быть не меньше двух знаков."},
      {"  ", TOrderFault::TooShort, "", "В порядке должно быть не меньше двух знаков."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const TOrderCheck check = CheckOrder(Oem(c.Line));
    EXPECT_EQ(check.Fault, c.Fault);
    EXPECT_EQ(OrderFaultMessage(check, texts), Ansi(c.Message));
    if (check.Valid()) {
      EXPECT_EQ(check.Signs, Oem(c.Signs));
    }
  }
}

TEST(CourseOrder, HowFarNamesTheLastAttemptsTheMarkAndTheWeakestSigns) {
  const TCourseTexts texts = DefaultCourseTexts();
  const TSignSamples samples = Samples({{'K', 90, 10}, {'M', 50, 50}, {'R', 100, 0}, {'S', 1, 9}});
  // S lies outside lesson 2 (K M R): not named.
  THowFar howFar = HowFar({{10, 9}, {100, 20}, {100, 15}, {50, 7}}, 90, "KMRS", 2, samples);
  // Only the last three attempts are listed, so the 10 % of the first is dropped. The latest has 7
  // errors in 50, that is 86 %, 4 short of 90. M (50 % wrong) comes before K (10 %), and R without
  // errors is not named.
  EXPECT_EQ(howFar.Accuracies, (std::vector<double>{80, 85, 86}));
  EXPECT_FALSE(howFar.Passed);
  EXPECT_NEAR(howFar.Shortfall, 4, 1e-9);
  EXPECT_EQ(howFar.WeakestSigns, "MK");
  EXPECT_EQ(HowFarText(howFar, texts),
            Ansi("Последние попытки: 80,0 %, 85,0 %, 86,0 %; для перехода нужно 90 %. До "
                 "перехода не хватает 4,0 %. Слабые знаки: M K."));

  // With no samples there are no weak signs, and the text leaves that sentence out.
  howFar = HowFar({{100, 10}}, 90, "KMRS", 2, {});
  EXPECT_TRUE(howFar.Passed);
  EXPECT_EQ(HowFarText(howFar, texts),
            Ansi("Последние попытки: 90,0 %; для перехода нужно 90 %. Урок сдан: можно "
                 "переходить к следующему."));
  EXPECT_EQ(HowFarText(HowFar({}, 85, "KM", 1, {}), texts),
            Ansi("Попыток ещё не было; для перехода нужно 85 % знаков без ошибок."));
  // A language whose decimal point is a dot writes the figures with it.
  EXPECT_EQ(HowFarText(HowFar({{200, 25}}, 90, "KM", 1, {}), texts, '.'),
            Ansi("Последние попытки: 87.5 %; для перехода нужно 90 %. До перехода не хватает "
                 "2.5 %."));
}

} // namespace
