#include "CopyCheck.h"

#include "Alignment.h"
#include "Radiogram.h"
#include "GroupCosts.h"
#include "MorseCode.h"
#include "MorseText.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

namespace {

constexpr unsigned char HardSign = 0x9A, SoftSign = 0x9C; // Ъ and Ь
constexpr unsigned char CapitalIe = 0x85;                 // Е

// Symbols against symbols inside one aligned pair.
class TSymbolCosts {
public:
  TSymbolCosts(std::string_view Sent, std::string_view Received)
      : FSent(Sent), FReceived(Received) {}
  int Rows() const { return static_cast<int>(FSent.size()); }
  int Cols() const { return static_cast<int>(FReceived.size()); }
  bool Joins() const { return false; }
  int Sub(int i, int j) const { return FSent[i - 1] == FReceived[j - 1] ? 0 : 1; }
  int SubBound(int i, int j) const { return Sub(i, j); }
  int Del(int) const { return 1; }
  int Ins(int) const { return 1; }
  int Merge(int, int) const { return 0; }
  int MergeBound(int, int) const { return 0; }
  int Split(int, int) const { return 0; }
  int SplitBound(int, int) const { return 0; }
  void SameRange(int i, int& MinJ, int& MaxJ) const {
    if (FWhere.empty()) {
      FWhere.assign(256, {0, -1});
      for (int j = 1; j <= Cols(); ++j) {
        auto& at = FWhere[static_cast<unsigned char>(FReceived[j - 1])];
        at = {at.first > 0 ? at.first : j, j};
      }
    }
    const auto& at = FWhere[static_cast<unsigned char>(FSent[i - 1])];
    MinJ = at.first;
    MaxJ = at.second;
  }
  std::vector<std::pair<int, int>> Anchors() const { return {}; }

private:
  std::string_view FSent, FReceived;
  mutable std::vector<std::pair<int, int>> FWhere; // by symbol: its first and last place
};

// Walks the group alignment and adds up the figures, the symbol tallies and the marks.
class TCopyChecker {
public:
  TCopyChecker(const std::vector<std::string>& ReceivedLines, std::vector<TTextGroup> Sent,
               std::vector<TTextGroup> Received, const TCheckProgress& OnProgress)
      : FReceivedLines(ReceivedLines), FSent(std::move(Sent)), FReceived(std::move(Received)),
        FOnProgress(OnProgress) {}

  TCopyCheckResult Run() {
    FResult.GroupsSent = static_cast<int>(FSent.size());
    FResult.GroupsReceived = static_cast<int>(FReceived.size());
    const TGroupCosts costs(FSent, FReceived);
    TAligner<TGroupCosts> aligner(costs);
    // Aligning the groups is most of the work; the symbols of the aligned pairs the rest.
    constexpr double GroupsShare = 0.9;
    if (FOnProgress)
      aligner.OnProgress = [this](double Share) { FOnProgress(GroupsShare * Share); };
    const std::vector<TAlignStep> steps = aligner.Align();
    for (size_t k = 0; k < steps.size(); ++k) {
      if (FOnProgress && k % 4096 == 0)
        FOnProgress(GroupsShare + (1 - GroupsShare) * double(k) / double(steps.size()));
      GroupStep(steps[k]);
    }
    FResult.Marks.reserve(FMarks.size());
    for (const auto& [place, kind] : FMarks)
      FResult.Marks.push_back({place.first, place.second, kind});
    return std::move(FResult);
  }

private:
  using TPlace = std::pair<int, int>; // row, column of a received character

  void GroupStep(const TAlignStep& Step) {
    const int i = Step.I - 1, j = Step.J - 1; // the last groups of the step, counted from 0
    switch (Step.Kind) {
    case TAlignKind::Substitute:
      if (FSent[i].Symbols == FReceived[j].Symbols)
        ++FResult.GroupsCorrect;
      else
        ++FResult.GroupsWithErrors;
      CompareSymbols(FSent[i].Symbols, {&FReceived[j]});
      break;
    case TAlignKind::Delete:
      ++FResult.GroupsMissed;
      CompareSymbols(FSent[i].Symbols, {});
      break;
    case TAlignKind::Insert:
      ++FResult.GroupsExtra;
      CompareSymbols({}, {&FReceived[j]});
      break;
    case TAlignKind::Merge:
      FResult.GroupsWithErrors += 2;
      CompareSymbols(FSent[i - 1].Symbols + FSent[i].Symbols, {&FReceived[j]},
                     static_cast<int>(FSent[i - 1].Symbols.size()));
      break;
    case TAlignKind::Split:
      ++FResult.GroupsWithErrors;
      MarkAddedGap(FReceived[j]);
      CompareSymbols(FSent[i].Symbols, {&FReceived[j - 1], &FReceived[j]});
      break;
    }
  }

  // Aligns the symbols of Sent with those of the received groups; a lost gap between two sent
  // groups run together is marked where the second one begins (GapAfter symbols in).
  void CompareSymbols(const std::string& Sent, const std::vector<const TTextGroup*>& Received,
                      int GapAfter = -1) {
    std::string received;
    std::vector<TPlace> places;
    for (const TTextGroup* group : Received) {
      received += group->Symbols;
      for (size_t k = 0; k < group->Symbols.size(); ++k)
        places.emplace_back(group->Row, group->Col + static_cast<int>(k));
    }
    const TSymbolCosts costs(Sent, received);
    int sentDone = 0;
    for (const TAlignStep& step : TAligner<TSymbolCosts>(costs).Align()) {
      if (sentDone == GapAfter && step.Kind != TAlignKind::Insert) {
        MarkGap();
        GapAfter = -1;
      }
      const unsigned char sent = step.I > 0 ? Sent[step.I - 1] : 0;
      const unsigned char got = step.J > 0 ? received[step.J - 1] : 0;
      switch (step.Kind) {
      case TAlignKind::Substitute:
        ++FResult.Symbols[sent].Sent;
        ++sentDone;
        if (sent == got)
          Right();
        else {
          FRun = 0;
          ++FResult.SymbolsWrong;
          ++FResult.Symbols[sent].Wrong;
          ++FResult.Symbols[sent].TakenFor[got];
          Mark(places[step.J - 1], TMarkKind::Error);
        }
        FLast = places[step.J - 1];
        break;
      case TAlignKind::Delete:
        ++FResult.Symbols[sent].Sent;
        ++sentDone;
        FRun = 0;
        ++FResult.SymbolsMissed;
        ++FResult.Symbols[sent].Wrong;
        ++FResult.Symbols[sent].Missed;
        MarkGap();
        break;
      default: // an added symbol
        FRun = 0;
        ++FResult.SymbolsExtra;
        Mark(places[step.J - 1], TMarkKind::Extra);
        FLast = places[step.J - 1];
        break;
      }
    }
    FResult.SymbolsSent += static_cast<int>(Sent.size());
  }

  void Right() {
    ++FRun;
    FResult.LongestRightRun = std::max(FResult.LongestRightRun, FRun);
  }

  // Something sent is missing here: the character right after the last received symbol shows it
  // (the dividing space, or the next symbol of the group); at a line's end that symbol itself,
  // and before the first received symbol that one.
  void MarkGap() {
    if (FLast.first < 0) {
      if (!FReceived.empty())
        Mark({FReceived.front().Row, FReceived.front().Col}, TMarkKind::Gap);
      return;
    }
    const auto& line = FReceivedLines[FLast.first];
    if (FLast.second < static_cast<int>(line.size()))
      Mark({FLast.first, FLast.second + 1}, TMarkKind::Gap);
    else
      Mark(FLast, TMarkKind::Gap);
  }

  // A gap inside a sent group: the divider before the second part, or its first symbol when the
  // part begins its line.
  void MarkAddedGap(const TTextGroup& SecondPart) {
    if (SecondPart.Col > 1)
      Mark({SecondPart.Row, SecondPart.Col - 1}, TMarkKind::Extra);
    else
      Mark({SecondPart.Row, SecondPart.Col}, TMarkKind::Gap);
  }

  void Mark(const TPlace& Place, TMarkKind Kind) {
    auto [it, added] = FMarks.emplace(Place, Kind);
    if (!added && Kind != TMarkKind::Gap)
      it->second = Kind;
  }

  const std::vector<std::string>& FReceivedLines;
  const std::vector<TTextGroup> FSent, FReceived;
  const TCheckProgress& FOnProgress;
  TCopyCheckResult FResult;
  std::map<TPlace, TMarkKind> FMarks;
  TPlace FLast{-1, 0};
  int FRun = 0; // sent symbols copied right since the last error
};

// The analyser's way of counting a radiogram's shape: symbols in groups of five (rounded to the
// nearest), and the five-symbol groups of the first line that holds groups.
struct TShape {
  int TextVolume = 0;
  int GroupsInRow = 0;
};

TShape ShapeOf(const std::vector<TTextGroup>& Groups) {
  TShape shape;
  int symbols = 0;
  for (const auto& group : Groups) {
    symbols += static_cast<int>(group.Symbols.size());
    if (group.Row == Groups.front().Row && group.Symbols.size() == 5)
      ++shape.GroupsInRow;
  }
  shape.TextVolume = (symbols + 2) / 5; // never an exact half: five is odd
  return shape;
}

// A trainee who starts copying on the first line writes groups where the header would be: the
// line counts as groups when most of its groups are groups of the sent text.
std::vector<TTextGroup> FirstLineGroups(const std::vector<std::string>& Lines,
                                        const std::vector<TTextGroup>& Sent,
                                        const TCheckOptions& Options) {
  if (Lines.empty() || IsCommandLine(Lines.front()))
    return {};
  std::vector<TTextGroup> groups = LineGroups(0, Lines.front(), Options);
  if (groups.empty())
    return {};
  std::unordered_set<std::string> sent;
  for (const TTextGroup& group : Sent)
    sent.insert(group.Symbols);
  const auto matching = std::count_if(groups.begin(), groups.end(), [&](const TTextGroup& Group) {
    return sent.count(Group.Symbols) > 0;
  });
  if (2 * matching <= static_cast<std::ptrdiff_t>(groups.size()))
    groups.clear();
  return groups;
}

} // namespace

unsigned char CompareSymbol(unsigned char Ch, const TCheckOptions& Options) {
  if (Ch >= 'a' && Ch <= 'z')
    return static_cast<unsigned char>(Ch - 'a' + 'A');
  if (Ch >= 0xA0 && Ch <= 0xAF) // а..п
    Ch = static_cast<unsigned char>(Ch - 0x20);
  else if (Ch >= 0xE0 && Ch <= 0xEF) // р..я
    Ch = static_cast<unsigned char>(Ch - 0x50);
  else if (Ch == 0xF0 || Ch == 0xF1) // Ё, ё
    Ch = CapitalIe;
  if (Options.HardSignAsSoft && Ch == HardSign)
    Ch = SoftSign;
  return Ch;
}

std::vector<TTextGroup> LineGroups(int Row, const std::string& Line, const TCheckOptions& Options) {
  std::vector<std::string> framing;
  for (const std::string& run : Options.Framing) {
    framing.emplace_back();
    for (const char ch : run)
      framing.back() += static_cast<char>(CompareSymbol(static_cast<unsigned char>(ch), Options));
  }
  std::vector<TTextGroup> groups;
  for (size_t k = 0; k < Line.size(); ++k) {
    const auto ch = static_cast<unsigned char>(Line[k]);
    if (!IsKeyedSymbol(ch))
      continue;
    const bool starts = k == 0 || !IsKeyedSymbol(static_cast<unsigned char>(Line[k - 1]));
    if (starts) {
      if (!groups.empty() && IsFramingRun(framing, groups.back().Symbols))
        groups.pop_back();
      groups.push_back({{}, Row, static_cast<int>(k) + 1});
    }
    groups.back().Symbols += static_cast<char>(CompareSymbol(ch, Options));
  }
  if (!groups.empty() && IsFramingRun(framing, groups.back().Symbols))
    groups.pop_back();
  return groups;
}

std::vector<TTextGroup> RadiogramGroups(const std::vector<std::string>& Lines,
                                        const TCheckOptions& Options) {
  std::vector<TTextGroup> groups;
  for (size_t row = 0; row < Lines.size(); ++row) {
    const std::string& line = Lines[row];
    if (!IsKeyedLine(static_cast<int>(row), line))
      continue;
    std::vector<TTextGroup> more = LineGroups(static_cast<int>(row), line, Options);
    groups.insert(groups.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
  }
  return groups;
}

double TCopyCheckResult::ErrorPercent() const {
  const int errors = SymbolsWrong + SymbolsMissed + SymbolsExtra;
  if (SymbolsSent == 0)
    return errors > 0 ? 100.0 : 0.0;
  return 100.0 * errors / SymbolsSent;
}

TCopyCheckResult CheckCopy(const std::vector<std::string>& SentLines,
                           const std::vector<std::string>& ReceivedLines,
                           const TCheckOptions& Options, const TCheckProgress& OnProgress) {
  std::vector<TTextGroup> sent = RadiogramGroups(SentLines, Options);
  const TShape shape = ShapeOf(sent);
  std::vector<TTextGroup> received = RadiogramGroups(ReceivedLines, Options);
  std::vector<TTextGroup> firstLine = FirstLineGroups(ReceivedLines, sent, Options);
  const bool firstLineAsGroups = !firstLine.empty();
  received.insert(received.begin(), std::make_move_iterator(firstLine.begin()),
                  std::make_move_iterator(firstLine.end()));
  TCopyCheckResult result =
      TCopyChecker(ReceivedLines, std::move(sent), std::move(received), OnProgress).Run();
  result.FirstLineAsGroups = firstLineAsGroups;
  result.SentTextVolume = shape.TextVolume;
  result.SentGroupsInRow = shape.GroupsInRow;
  return result;
}

std::vector<unsigned char> SymbolsByErrors(const TCopyCheckResult& Result) {
  std::vector<unsigned char> symbols;
  for (int code = 0; code < 256; ++code)
    if (Result.Symbols[code].Sent > 0)
      symbols.push_back(static_cast<unsigned char>(code));
  std::stable_sort(symbols.begin(), symbols.end(), [&](unsigned char a, unsigned char b) {
    const TSymbolTally &x = Result.Symbols[a], &y = Result.Symbols[b];
    if (x.Wrong != y.Wrong)
      return x.Wrong > y.Wrong;
    // The larger share of errors first: x.Wrong / x.Sent > y.Wrong / y.Sent.
    return int64_t(x.Wrong) * y.Sent > int64_t(y.Wrong) * x.Sent;
  });
  return symbols;
}
