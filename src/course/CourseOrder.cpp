/*
 * Holds the rules of the course: which signs a lesson has, how often each appears in its text, and
 * when a lesson counts as passed. An order, built in or checked by CheckOrder, is a string of OEM
 * bytes whose positions define the lessons. Checked copies become samples per sign, and the latest
 * of these steer both the shares by errors and the list of weakest signs. The functions keep no
 * state between calls apart from the built-in orders; the samples belong to the caller. Texts for
 * display are converted to ANSI at the very end.
 */
#include "CourseOrder.h"

#include "CodePages.h"
#include "CopyReport.h"
#include "DrillWeights.h"
#include "MorseCode.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace {

// Built from the readable lists, signs spaced apart.
std::string OemSigns(const char* Utf8) {
  std::string signs;
  // Decoding to QString first matters for the Russian list: a Cyrillic letter is two bytes in
  // UTF-8 but must end up as one OEM byte, since lessons count bytes.
  for (const QChar ch : QString::fromUtf8(Utf8))
    if (ch != ' ')
      signs += static_cast<char>(UnicodeToOemChar(ch.unicode()));
  return signs;
}

// Converts one sign from OEM to ANSI for messages; despite the name it adds no quotation marks.
std::string Quoted(unsigned char Sign) {
  return std::string(1, static_cast<char>(OemToAnsiChar(Sign)));
}

// Guards the indexing below, as lesson n reads Order[n]. An order with fewer than two signs has no
// lessons, so every number is refused for it.
void CheckLesson(const std::string& Order, int Lesson) {
  if (Lesson < 1 || Lesson > LessonCount(Order))
    throw std::out_of_range("no lesson " + std::to_string(Lesson) + " in the order");
}

} // namespace

// The three strings are converted once, on the first call, and handed out as copies. Own has no
// built-in signs and yields an empty string.
std::string BuiltInOrder(TCourseOrderKind Kind) {
  static const std::string latin =
      OemSigns("K M R S U A P T L O W I . N J E F 0 Y , V G 5 / Q 9 Z H 3 8 B ? 4 2 7 C 1 D 6 X");
  static const std::string latin2 =
      OemSigns("K M U R E S N A P T L W I . J Z = F O Y , V G 5 / Q 9 2 H 3 8 B ? 4 7 C 1 D 6 0 X");
  // The Koch order through the signs the Russian table shares with the Latin one, and the five
  // signs of its own brought in at even steps.
  static const std::string russian = OemSigns("К М Р С У А П Т Л О В И . Ч Н Й Е Ф 0 Ы Ш , Ж Г 5 / "
                                              "Щ 9 З Х Э 3 8 Б ? 4 Ю 2 7 Ц 1 Я Д 6 Ь");
  switch (Kind) {
  case TCourseOrderKind::Latin:
    return latin;
  case TCourseOrderKind::Latin2:
    return latin2;
  case TCourseOrderKind::Russian:
    return russian;
  case TCourseOrderKind::Own:
    break;
  }
  return {};
}

// Stops at the first fault, with the signs accepted so far left in Signs. The map is keyed by the
// text of the Morse code, not by the character, which is how two different letters with one code
// are found. In "KMk" the last letter is folded to K, whose code is already there under the same
// sign, so the fault is Repeats.
TOrderCheck CheckOrder(const std::string& Line) {
  TOrderCheck check;
  std::map<std::string, unsigned char> bySign;
  for (const char ch : Line) {
    if (ch == ' ' || ch == '\t')
      continue;
    const unsigned char sign = CompareSymbol(static_cast<unsigned char>(ch), TCheckOptions{});
    check.Sign = sign;
    const char* code = MorseSign(sign);
    if (!code) {
      check.Fault = TOrderFault::NoCode;
      // Names the character as typed, not the folded one stored just above.
      check.Sign = static_cast<unsigned char>(ch);
      return check;
    }
    // emplace leaves an existing entry alone, so earlier still holds the first sign with this code
    // and can be compared and reported.
    const auto [earlier, added] = bySign.emplace(code, sign);
    if (!added) {
      check.Fault = earlier->second == sign ? TOrderFault::Repeats : TOrderFault::SameSign;
      check.Earlier = earlier->second;
      return check;
    }
    check.Signs += static_cast<char>(sign);
  }
  // The loop left the last good sign here; neither a valid order nor one that is too short has a
  // refused sign.
  check.Sign = 0;
  if (check.Signs.size() < 2)
    check.Fault = TOrderFault::TooShort;
  return check;
}

std::string OrderFaultMessage(const TOrderCheck& Check, const TCourseTexts& Texts) {
  switch (Check.Fault) {
  case TOrderFault::None:
    break;
  case TOrderFault::Repeats:
    return CourseText(Texts, "OrderRepeats", {Quoted(Check.Sign)});
  case TOrderFault::SameSign:
    return CourseText(Texts, "OrderSameSign", {Quoted(Check.Sign), Quoted(Check.Earlier)});
  case TOrderFault::NoCode:
    return CourseText(Texts, "OrderNoCode", {Quoted(Check.Sign)});
  case TOrderFault::TooShort:
    return CourseText(Texts, "OrderTooShort");
  }
  return {};
}

// The first lesson already needs two signs, hence one lesson fewer than signs. The max turns the
// -1 of an empty order into 0.
int LessonCount(const std::string& Order) {
  return std::max(0, static_cast<int>(Order.size()) - 1);
}

std::string LessonSigns(const std::string& Order, int Lesson) {
  CheckLesson(Order, Lesson);
  return Order.substr(0, static_cast<size_t>(Lesson) + 1);
}

// Index Lesson is the last of the lesson's Lesson + 1 signs: in "KMR" lesson 1 has K and M, and
// the newest is M.
unsigned char NewestSign(const std::string& Order, int Lesson) {
  CheckLesson(Order, Lesson);
  return static_cast<unsigned char>(Order[static_cast<size_t>(Lesson)]);
}

// Sent includes the wrong copies, so Wrong must not exceed it: 10 sent with 3 wrong append seven
// true and then three false. The order within one copy is not kept. Nothing is trimmed here;
// RecentTally picks the window.
void AddSamples(TSignSamples& Samples, const TCopyCheckResult& Result) {
  for (int code = 0; code < 256; ++code) {
    const TSymbolTally& tally = Result.Symbols[code];
    if (tally.Sent == 0)
      continue;
    std::vector<bool>& samples = Samples[static_cast<unsigned char>(code)];
    samples.insert(samples.end(), static_cast<size_t>(tally.Sent - tally.Wrong), true);
    samples.insert(samples.end(), static_cast<size_t>(tally.Wrong), false);
  }
}

TSymbolTally RecentTally(const TSignSamples& Samples, unsigned char Sign) {
  TSymbolTally tally;
  const auto found = Samples.find(Sign);
  if (found == Samples.end())
    return tally;
  const std::vector<bool>& samples = found->second;
  // With 250 samples and a window of 200 the count starts at index 50, dropping the oldest;
  // shorter histories are counted whole.
  const size_t first = samples.size() > SampleWindow ? samples.size() - SampleWindow : 0;
  for (size_t i = first; i < samples.size(); ++i) {
    ++tally.Sent;
    tally.Wrong += samples[i] ? 0 : 1;
  }
  return tally;
}

// Lesson 3 has four signs and five parts of 20 %: three older signs get 20 each and the newest 40.
// The sum is 100 only if no sign repeats, which CheckOrder ensures for the orders it accepts.
TSignShares LessonShares(const std::string& Order, int Lesson) {
  const std::string signs = LessonSigns(Order, Lesson);
  // n older signs at one part each and the newest at two: n + 2 parts.
  const double part = 100.0 / (Lesson + 2);
  TSignShares shares{};
  for (const char sign : signs)
    shares[static_cast<unsigned char>(sign)] = part;
  shares[NewestSign(Order, Lesson)] = 2 * part;
  return shares;
}

// Only the portion held by sampled older signs is dealt out anew, so the total stays the same. In
// lesson 3, with two of the three older signs sampled, that portion is 40; drill weights of 75 and
// 25 would make it 30 and 10, while the third keeps 20 and the newest 40. The weights need all
// tallies, hence two loops.
TSignShares LessonSharesByErrors(const std::string& Order, int Lesson,
                                 const TSignSamples& Samples) {
  TSignShares shares = LessonShares(Order, Lesson);
  const std::string older = LessonSigns(Order, Lesson).substr(0, static_cast<size_t>(Lesson));
  std::array<TSymbolTally, 256> tallies{};
  double sampledShare = 0; // what the older signs with samples share between them
  for (const char ch : older) {
    const auto sign = static_cast<unsigned char>(ch);
    tallies[sign] = RecentTally(Samples, sign);
    if (tallies[sign].Sent > 0)
      sampledShare += shares[sign];
  }
  const std::array<double, 256> weights = DrillWeights(tallies);
  for (const char ch : older) {
    const auto sign = static_cast<unsigned char>(ch);
    if (tallies[sign].Sent > 0)
      shares[sign] = weights[sign] * sampledShare / 100;
  }
  return shares;
}

// Extra symbols count as errors, so 20 sent with 25 errors would give -25; this is raised to 0.
// The early return avoids dividing by zero.
double TLessonAttempt::Accuracy() const {
  if (SymbolsSent <= 0)
    return 0;
  return std::max(0.0, 100.0 * (SymbolsSent - Errors) / SymbolsSent);
}

TLessonAttempt AttemptOf(const TCopyCheckResult& Result) {
  return {Result.SymbolsSent, Result.SymbolsWrong + Result.SymbolsMissed + Result.SymbolsExtra};
}

// With a mark of 90 and 50 symbols, 5 errors give 4500 against 4500 and pass, while 6 give 4400
// and fail. The 64-bit products cannot overflow, and an attempt with nothing sent never passes.
bool LessonPassed(const TLessonAttempt& Attempt, int PassMark) {
  // In whole numbers, so that exactly the mark passes.
  return Attempt.SymbolsSent > 0 && int64_t(100) * (Attempt.SymbolsSent - Attempt.Errors) >=
                                        int64_t(PassMark) * Attempt.SymbolsSent;
}

THowFar HowFar(const std::vector<TLessonAttempt>& LastAttempts, int PassMark,
               const std::string& Order, int Lesson, const TSignSamples& Samples) {
  constexpr size_t Shown = 3;
  THowFar howFar;
  howFar.PassMark = PassMark;
  const size_t first = LastAttempts.size() > Shown ? LastAttempts.size() - Shown : 0;
  for (size_t i = first; i < LastAttempts.size(); ++i)
    howFar.Accuracies.push_back(LastAttempts[i].Accuracy());
  // Only the latest attempt decides on passing and the shortfall; the earlier ones are merely
  // listed. At 85.5 % against a mark of 90 the shortfall is 4.5.
  if (!LastAttempts.empty()) {
    howFar.Passed = LessonPassed(LastAttempts.back(), PassMark);
    howFar.Shortfall = howFar.Passed ? 0 : PassMark - howFar.Accuracies.back();
  }
  std::vector<std::pair<unsigned char, TSymbolTally>> weak;
  for (const char ch : LessonSigns(Order, Lesson)) {
    const auto sign = static_cast<unsigned char>(ch);
    const TSymbolTally tally = RecentTally(Samples, sign);
    // Signs without a recent error are left out, so the list may stay empty, and each entry has
    // Sent above 0.
    if (tally.Wrong > 0)
      weak.emplace_back(sign, tally);
  }
  // Cross-multiplying avoids fractions: 3 of 10 beats 5 of 20, as 60 > 50. The stable sort keeps
  // signs with equal rates in the order of the lesson.
  std::stable_sort(weak.begin(), weak.end(), [](const auto& a, const auto& b) {
    // The higher rate first: a.Wrong / a.Sent > b.Wrong / b.Sent.
    return int64_t(a.second.Wrong) * b.second.Sent > int64_t(b.second.Wrong) * a.second.Sent;
  });
  for (size_t i = 0; i < weak.size() && i < Shown; ++i)
    howFar.WeakestSigns += static_cast<char>(weak[i].first);
  return howFar;
}

// Without attempts only the mark is named and no verdict follows. The weakest signs are added in
// either case, since samples may exist independently of the attempts passed in.
std::string HowFarText(const THowFar& HowFar, const TCourseTexts& Texts, char DecimalPoint) {
  const std::string mark = std::to_string(HowFar.PassMark);
  std::string text;
  if (HowFar.Accuracies.empty())
    text = CourseText(Texts, "HowFarNoAttempts", {mark});
  else {
    std::string accuracies;
    for (const double accuracy : HowFar.Accuracies)
      accuracies += (accuracies.empty() ? "" : ", ") + PercentText(accuracy, DecimalPoint) + " %";
    text = CourseText(Texts, "HowFarAttempts", {accuracies, mark}) + " " +
           (HowFar.Passed
                ? CourseText(Texts, "HowFarPassed")
                : CourseText(Texts, "HowFarShort", {PercentText(HowFar.Shortfall, DecimalPoint)}));
  }
  if (!HowFar.WeakestSigns.empty())
    text += " " + CourseText(Texts, "HowFarWeakest", {SignsCaption(HowFar.WeakestSigns)});
  return text;
}

// A sign without a code gives a null pointer, which must not be appended; the caption then ends
// after the two spaces.
std::string SignCaption(unsigned char Sign) {
  const char* code = MorseSign(Sign);
  return Quoted(Sign) + "  " + (code ? code : "");
}

std::string SignsCaption(const std::string& Signs) {
  std::string caption;
  for (const char sign : Signs)
    caption += (caption.empty() ? "" : " ") + Quoted(static_cast<unsigned char>(sign));
  return caption;
}
