#include "SendingDecoder.h"

#include "MorseCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

constexpr std::size_t RecentMarks = 10; // the marks the dot and dash lengths are learnt from
constexpr std::size_t RecentGaps = 16;  // the letter gaps their length is learnt from
constexpr double PriorGaps = 3;         // the weight of the usual letter gap among them
// Two clusters of marks whose lengths stand this far apart are dots and dashes; closer, they are
// one kind keyed unevenly.
constexpr double TwoMarkKinds = 1.7;
constexpr double GapLearning = 0.25; // weight of the latest gap in its running estimate
constexpr double OverlongDashes = 6; // a mark this many dashes long is no element
constexpr unsigned char Unreadable = '*';
// The first signs are read again once this many marks have shown dots and dashes, or this many
// marks of one kind have passed.
constexpr int FirstMarksShown = 12;
constexpr int FirstMarks = 24;

bool IsLatinLetter(int Code) {
  return (Code >= 'A' && Code <= 'Z') || (Code >= 'a' && Code <= 'z');
}

// Russian letters are the codes from 0x80 up; their capitals run from 0x80 to 0x9F.
bool InAlphabet(int Code, TSendingAlphabet Alphabet) {
  if (Alphabet == TSendingAlphabet::Russian)
    return !IsLatinLetter(Code) && Code <= 0x9F;
  return (Code < 0x80 && !IsLatinLetter(Code)) || (Code >= 'A' && Code <= 'Z');
}

using TSignReader = std::map<std::string, unsigned char>;

// The characters by their signs; where several share a sign, the first code of the alphabet
// (Е before Ё, an opening bracket before a closing one).
TSignReader BuildReader(TSendingAlphabet Alphabet) {
  TSignReader reader;
  for (int code = 1; code < 256; ++code) {
    const char* sign = MorseSign(static_cast<unsigned char>(code));
    if (sign != nullptr && InAlphabet(code, Alphabet))
      reader.emplace(sign, static_cast<unsigned char>(code));
  }
  return reader;
}

unsigned char ReadSign(const std::string& Sign, TSendingAlphabet Alphabet) {
  static const std::array<TSignReader, 2> readers = {BuildReader(TSendingAlphabet::Russian),
                                                     BuildReader(TSendingAlphabet::Latin)};
  const TSignReader& reader = readers[Alphabet == TSendingAlphabet::Russian ? 0 : 1];
  const auto it = reader.find(Sign);
  return it != reader.end() ? it->second : Unreadable;
}

struct TTwoClusters {
  double Short, Long; // mean logarithms
  bool Two;
};

// The split of the lengths' logarithms with the largest variance between its two sides.
TTwoClusters SplitLengths(std::vector<double> Logs) {
  std::sort(Logs.begin(), Logs.end());
  const std::size_t n = Logs.size();
  double total = 0;
  for (double x : Logs)
    total += x;
  TTwoClusters best{total / n, total / n, false};
  double bestBetween = -1, below = 0;
  for (std::size_t k = 1; k < n; ++k) {
    below += Logs[k - 1];
    const double m0 = below / k, m1 = (total - below) / (n - k);
    const double between = double(k) * double(n - k) * (m1 - m0) * (m1 - m0);
    if (between > bestBetween) {
      bestBetween = between;
      best = {m0, m1, m1 - m0 >= std::log(TwoMarkKinds)};
    }
  }
  if (!best.Two)
    best.Short = best.Long = total / n;
  return best;
}

// A length seen moves the estimate part of the way, so that the jitter of single marks is smoothed;
// one far off (a change of speed) is taken at once.
void Follow(double& Estimate, double Seen) {
  constexpr double FarOff = 1.3, Weight = 0.35;
  if (Seen > Estimate * FarOff || Seen * FarOff < Estimate)
    Estimate = Seen;
  else
    Estimate += Weight * (Seen - Estimate);
}

} // namespace

TSendingDecoder::TSendingDecoder(TSendingAlphabet Alphabet, int StartCpm)
    : FAlphabet(Alphabet), FStartDotUs(6e6 / std::clamp(StartCpm, 10, 600)), FDotUs(FStartDotUs),
      FDashUs(3 * FStartDotUs) {}

void TSendingDecoder::Reset() {
  *this = TSendingDecoder(FAlphabet, static_cast<int>(std::lround(6e6 / FStartDotUs)));
}

std::int64_t TSendingDecoder::DotUs() const {
  return std::llround(FDotUs);
}

std::int64_t TSendingDecoder::DashUs() const {
  return std::llround(FDashUs);
}

std::int64_t TSendingDecoder::WordGapUs() const {
  return std::llround(FLetterGap * FWordRatio * FDotUs);
}

int TSendingDecoder::SpeedCpm() const {
  return static_cast<int>(std::lround(6e6 / FDotUs));
}

std::int64_t TSendingDecoder::DebounceUs() const {
  return std::clamp<std::int64_t>(std::llround(FDotUs / 4), 2000, 15000);
}

double TSendingDecoder::LetterSplitUs() const {
  return FDotUs * std::sqrt(FElementGap * FLetterGap);
}

double TSendingDecoder::WordSplitUs() const {
  return FDotUs * FLetterGap * std::sqrt(FWordRatio);
}

bool TSendingDecoder::Paused(std::int64_t NowUs, double WordGaps) const {
  if (!FAnySign || FKeyDown)
    return false;
  const std::int64_t gapEnd = FPendingChange ? FRawUs : NowUs;
  return gapEnd - FKeyChangedUs >= WordGaps * WordGapUs();
}

void TSendingDecoder::Feed(const TKeyEdges& Edges) {
  for (const TKeyEdge& edge : Edges)
    Feed(edge);
}

void TSendingDecoder::Feed(const TKeyEdge& Edge) {
  const std::int64_t time = std::max(Edge.TimeUs, FLatestUs);
  FLatestUs = time;
  Confirm(time);
  if (Edge.Down == FRawDown && (FHaveKey || FPendingChange))
    return;
  FRawDown = Edge.Down;
  FRawUs = time;
  // A bounce back to what the key is already doing cancels the change it began.
  FPendingChange = !FHaveKey || FRawDown != FKeyDown;
}

void TSendingDecoder::Confirm(std::int64_t NowUs) {
  if (FPendingChange && NowUs - FRawUs >= DebounceUs()) {
    FPendingChange = false;
    KeyChanged(FRawDown, FRawUs);
  }
}

void TSendingDecoder::Idle(std::int64_t NowUs) {
  NowUs = std::max(NowUs, FLatestUs);
  FLatestUs = NowUs;
  Confirm(NowUs);
  if (!FHaveKey || FKeyDown)
    return;
  const std::int64_t gapEnd = FPendingChange ? FRawUs : NowUs;
  if (FirstWordEnded(gapEnd))
    ReadFirstSignsAgain();
  const std::int64_t gap = gapEnd - FKeyChangedUs;
  if (FSignOpen && gap >= LetterSplitUs())
    CloseSign();
  if (FAnySign && gap >= WordSplitUs())
    FWordStart = true;
}

void TSendingDecoder::Flush(std::int64_t NowUs) {
  NowUs = std::max(NowUs, FLatestUs);
  FLatestUs = NowUs;
  if (FPendingChange) {
    FPendingChange = false;
    KeyChanged(FRawDown, FRawUs);
  }
  if (FKeyDown)
    KeyChanged(false, NowUs);
  if (FFirstSigns)
    ReadFirstSignsAgain();
  if (FSignOpen)
    CloseSign();
}

void TSendingDecoder::KeyChanged(bool Down, std::int64_t TimeUs) {
  if (Down && FirstWordEnded(TimeUs))
    ReadFirstSignsAgain();
  ReadChange(Down, TimeUs);
  if (!FFirstSigns)
    return;
  FFirstChanges.push_back({Down, TimeUs});
  FFirstMarks += Down ? 0 : 1;
  if ((FTwoKindsSeen && FFirstMarks >= FirstMarksShown) || FFirstMarks >= FirstMarks)
    ReadFirstSignsAgain();
}

// The first signs are held back no longer than a clear pause after them (long enough for the
// slowest keying, whatever the timing assumed).
bool TSendingDecoder::FirstWordEnded(std::int64_t GapEndUs) const {
  constexpr double PauseUs = 2e6;
  return FFirstSigns && FFirstMarks > 0 && !FKeyDown &&
         GapEndUs - FKeyChangedUs >= std::max(2 * WordSplitUs(), PauseUs);
}

void TSendingDecoder::ReadFirstSignsAgain() {
  FFirstSigns = false;
  const TKeyEdges changes = std::move(FFirstChanges);
  // The dots and dashes learnt stay; the gaps, measured in a dot perhaps misjudged at first, go.
  const TSendingDecoder fresh(FAlphabet);
  FElementGap = fresh.FElementGap;
  FLetterGap = fresh.FLetterGap;
  FWordRatio = fresh.FWordRatio;
  // Twice: the first pass learns the gaps in the dot now known, the second reads with them.
  for (int pass = 0; pass < 2; ++pass) {
    FSigns.clear();
    FText.clear();
    FElements.clear();
    FRecentMarks.clear();
    FRecentGaps.clear();
    FSignOpen = FAnySign = FWordStart = FSignTooLong = FHaveKey = false;
    for (const TKeyEdge& change : changes)
      ReadChange(change.Down, change.TimeUs);
  }
}

void TSendingDecoder::ReadChange(bool Down, std::int64_t TimeUs) {
  const bool first = !FHaveKey;
  FHaveKey = true;
  const std::int64_t length = TimeUs - FKeyChangedUs;
  FKeyDown = Down;
  FKeyChangedUs = TimeUs;
  if (!first && Down)
    GapEnded(length);
  else if (!first)
    MarkEnded(length);
  if (Down && !FSignOpen) {
    FSignOpen = true;
    FSignStartUs = TimeUs;
  }
}

void TSendingDecoder::MarkEnded(std::int64_t LengthUs) {
  FSignEndUs = FKeyChangedUs;
  if (LengthUs > OverlongDashes * FDashUs) {
    FSignTooLong = true;
    return;
  }
  if (FElements.size() < MaxElements)
    FElements.push_back({false, LengthUs, 0});
  else
    FSignTooLong = true;
  // Marks of a sign run together still show the timing.
  FRecentMarks.push_back(static_cast<double>(std::max<std::int64_t>(LengthUs, 1)));
  if (FRecentMarks.size() > RecentMarks)
    FRecentMarks.pop_front();
  LearnMarks();
}

void TSendingDecoder::LearnMarks() {
  std::vector<double> logs;
  for (double length : FRecentMarks)
    logs.push_back(std::log(length));
  const TTwoClusters clusters = SplitLengths(logs);
  if (clusters.Two) {
    FTwoKindsSeen = true;
    Follow(FDotUs, std::exp(clusters.Short));
    Follow(FDashUs, std::exp(clusters.Long));
    return;
  }
  // One kind only: the one it lies nearer to, the other kept in proportion.
  const double mean = clusters.Short;
  const double ratio = FDashUs / FDotUs;
  if (std::abs(mean - std::log(FDotUs)) <= std::abs(mean - std::log(FDashUs))) {
    Follow(FDotUs, std::exp(mean));
    FDashUs = FDotUs * ratio;
  } else {
    Follow(FDashUs, std::exp(mean));
    FDotUs = FDashUs / ratio;
  }
}

void TSendingDecoder::GapEnded(std::int64_t LengthUs) {
  const double units = LengthUs / FDotUs;
  const bool letter = !FSignOpen || LengthUs >= LetterSplitUs();
  if (!letter) {
    if (!FElements.empty())
      FElements.back().GapUs = LengthUs;
    FElementGap += GapLearning * (std::clamp(units, 0.5, 2.0) - FElementGap);
    return;
  }
  if (FSignOpen)
    CloseSign();
  if (!FSigns.empty() && FSigns.back().Elements.size() > 0 && FSigns.back().EndUs == FSignEndUs)
    FSigns.back().Elements.back().GapUs = LengthUs;
  const bool word = FWordStart || LengthUs >= WordSplitUs();
  FWordStart = FAnySign && word;
  // A pause far beyond a word gap says nothing of the trainee's spacing.
  if (units < 3 * FLetterGap * FWordRatio)
    LearnGaps(units, word);
}

void TSendingDecoder::LearnGaps(double Units, bool Word) {
  if (Word) {
    FWordRatio += GapLearning * (std::clamp(Units / FLetterGap, 1.6, 4.0) - FWordRatio);
    return;
  }
  FRecentGaps.push_back(Units);
  if (FRecentGaps.size() > RecentGaps)
    FRecentGaps.pop_front();
  // The first few gaps are weighed against the usual length, so one odd gap cannot set it.
  const TSendingDecoder fresh(FAlphabet);
  double sum = PriorGaps * fresh.FLetterGap;
  for (double gap : FRecentGaps)
    sum += gap;
  const double mean = sum / (PriorGaps + static_cast<double>(FRecentGaps.size()));
  FLetterGap = std::clamp(mean, std::max(1.8, 1.5 * FElementGap), 5.0);
}

void TSendingDecoder::CloseSign() {
  FSignOpen = false;
  const double split = std::sqrt(FDotUs * FDashUs);
  std::string sign;
  for (TSentElement& element : FElements) {
    element.Dash = element.MarkUs >= split;
    sign += element.Dash ? '-' : '.';
  }
  const unsigned char read = FSignTooLong || sign.empty() ? Unreadable : ReadSign(sign, FAlphabet);
  TSentSign sent;
  sent.Oem = std::string(1, static_cast<char>(read));
  sent.WordStart = FAnySign && FWordStart;
  sent.Elements = std::move(FElements);
  sent.StartUs = FSignStartUs;
  sent.EndUs = FSignEndUs;
  Emit((sent.WordStart ? " " : "") + sent.Oem);
  FSigns.push_back(std::move(sent));
  if (FSigns.size() > MaxSigns) {
    FSigns.pop_front();
    ++FDropped;
  }
  FElements.clear();
  FSignTooLong = false;
  FWordStart = false;
  FAnySign = true;
}

void TSendingDecoder::Emit(const std::string& Text) {
  if (FFirstSigns)
    return;
  FText += Text;
  if (FText.size() > MaxPendingText)
    FText.erase(0, FText.size() - MaxPendingText);
}

std::string TSendingDecoder::TakeText() {
  std::string text;
  text.swap(FText);
  return text;
}
