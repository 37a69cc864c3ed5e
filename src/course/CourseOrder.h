#pragma once
// The orders in which the course brings in its signs, the lessons they make, the shares of a
// lesson's signs in its text and the rule that passes a lesson. Signs are OEM bytes (code page
// 866), letters in their capitals. No widgets.
#include "CopyCheck.h"
#include "CourseTexts.h"

#include <array>
#include <map>
#include <string>
#include <vector>

enum class TCourseOrderKind { Latin, Latin2, Russian, Own };

// The signs of a built-in order, first to last (not for Own).
std::string BuiltInOrder(TCourseOrderKind Kind);

enum class TOrderFault { None, Repeats, SameSign, NoCode, TooShort };

// What the check of a trainee's line of signs found: the signs, or why they are refused.
struct TOrderCheck {
  TOrderFault Fault = TOrderFault::None;
  std::string Signs;         // in their capitals, blanks left out
  unsigned char Sign = 0;    // the sign refused (Repeats, SameSign, NoCode)
  unsigned char Earlier = 0; // SameSign: the earlier sign keyed alike
  bool Valid() const { return Fault == TOrderFault::None; }
};

// A line typed by the trainee (OEM): blanks separate signs or may be left out; a small letter
// stands for its capital. Refused when a sign comes twice (two signs keyed alike count as one),
// when the keyer has no code for one, or when it holds fewer than two.
TOrderCheck CheckOrder(const std::string& Line);
// Why the order was refused, as the window shows it (ANSI); empty for a valid one.
std::string OrderFaultMessage(const TOrderCheck& Check, const TCourseTexts& Texts);

// Lessons are counted from 1; lesson n uses the first n + 1 signs of the order.
int LessonCount(const std::string& Order);
std::string LessonSigns(const std::string& Order, int Lesson);
unsigned char NewestSign(const std::string& Order, int Lesson);

// A trainee's copies of each sign, oldest first: true for a sign copied right.
using TSignSamples = std::map<unsigned char, std::vector<bool>>;
// How many of a sign's latest samples its error rate looks at.
constexpr int SampleWindow = 200;
// Adds the signs of a checked copy: each sign's right copies, then its wrong ones.
void AddSamples(TSignSamples& Samples, const TCopyCheckResult& Result);
// A sign's latest samples (at most SampleWindow) as a tally; Sent is 0 without any.
TSymbolTally RecentTally(const TSignSamples& Samples, unsigned char Sign);

// Shares in percent by sign code, adding up to 100; 0 for a sign outside the lesson.
using TSignShares = std::array<double, 256>;
// The newest sign twice the share of each other sign.
TSignShares LessonShares(const std::string& Order, int Lesson);
// The newest sign keeps its double share; the older ones share the rest by their error rates over
// their latest samples, by the drill's rule (every sign at least a tenth of the highest rate).
// An older sign without samples keeps its plain share.
TSignShares LessonSharesByErrors(const std::string& Order, int Lesson, const TSignSamples& Samples);
// Shares by errors are the default once the trainee has made this many attempts.
constexpr int AttemptsForSharesByErrors = 3;
inline bool SharesByErrorsByDefault(int Attempts) {
  return Attempts >= AttemptsForSharesByErrors;
}

// The pass mark: symbols right in per cent.
constexpr int DefaultPassMark = 90;
constexpr int MinPassMark = 50;
constexpr int MaxPassMark = 100;

// One attempt at a lesson, as kept: the symbols sent and the errors (wrong, missed and extra).
struct TLessonAttempt {
  int SymbolsSent = 0;
  int Errors = 0;
  // Symbols right in per cent, 0 when the errors outnumber the symbols.
  double Accuracy() const;
};
TLessonAttempt AttemptOf(const TCopyCheckResult& Result);
// At least PassMark per cent of the symbols right.
bool LessonPassed(const TLessonAttempt& Attempt, int PassMark);

// How far the trainee is from the next lesson.
struct THowFar {
  std::vector<double> Accuracies; // the last attempts', oldest first
  int PassMark = DefaultPassMark;
  bool Passed = false;      // the latest attempt passed
  double Shortfall = 0;     // per cent the latest attempt lacks
  std::string WeakestSigns; // the lesson's signs copied wrong most often, worst first
};
// LastAttempts oldest first; the summary looks at the latest three and names up to three signs.
THowFar HowFar(const std::vector<TLessonAttempt>& LastAttempts, int PassMark,
               const std::string& Order, int Lesson, const TSignSamples& Samples);
std::string HowFarText(const THowFar& HowFar, const TCourseTexts& Texts, char DecimalPoint = ',');

// A sign as the window names it (ANSI): the character, and its dots and dashes.
std::string SignCaption(unsigned char Sign);
// Signs spaced for reading (ANSI).
std::string SignsCaption(const std::string& Signs);
