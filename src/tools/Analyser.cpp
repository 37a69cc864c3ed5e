/*
 * Counts the symbols of a selected text and turns the counts into the lines of a report.
 * CollectStatistics has to run first: it resets and fills the data record, which AnalysisReport
 * then reads without changing it. The report's captions come through a callback, and AlignText
 * brings its cells to fixed widths so that the columns line up under their headings.
 */
#include "Analyser.h"

#include <algorithm>

namespace {

// A group is a run of exactly five characters between dividers, so a shorter or longer run adds
// nothing: "ABCDE FGHIJK LMNOP" gives 2 with the space as divider. The last run has no divider
// behind it and is tested after the loop.
int GroupsOfFive(const std::string& Line, const std::array<bool, 256>& IsDivider) {
  int groups = 0;
  int run = 0;
  for (char c : Line) {
    if (IsDivider[static_cast<unsigned char>(c)]) {
      groups += run == 5 ? 1 : 0;
      run = 0;
    } else {
      ++run;
    }
  }
  return groups + (run == 5 ? 1 : 0);
}

// With neither break present both finds give npos, and substr then takes the whole text.
std::string FirstLine(const std::string& Text) {
  return Text.substr(0, std::min(Text.find('\r'), Text.find('\n')));
}

} // namespace

void CollectStatistics(TGenerateAnalizeData& Data, const std::optional<TSelection>& Selection,
                       const std::string& DevideSymbols) {
  Data = TGenerateAnalizeData();
  if (!Selection)
    return;
  std::array<bool, 256> isDivider{};
  for (char c : DevideSymbols + "\n\r")
    isDivider[static_cast<unsigned char>(c)] = true;
  Data.Text = Selection->Text;
  Data.TextLength = Selection->Length;
  for (char c : Data.Text)
    Data.SymbolCount += isDivider[static_cast<unsigned char>(c)] ? 0 : 1;
  // Leaves before the division by SymbolCount below. TextLength stays set, so the report still
  // comes out, without symbol rows.
  if (Data.SymbolCount == 0)
    return;
  Data.RowGroupCount = GroupsOfFive(FirstLine(Data.Text), isDivider);
  for (char c : Data.Text)
    ++Data.Symbols[static_cast<unsigned char>(c)].Count;
  for (size_t code = 0; code < 256; ++code) {
    TSymbolEntry& entry = Data.Symbols[code];
    entry.IsDivider = isDivider[code];
    if (entry.IsDivider)
      continue;
    entry.Weight = static_cast<double>(entry.Count) / Data.SymbolCount * 100;
    entry.IsSelected = entry.Count > 0;
  }
}

std::string AlignText(int Width, const std::string& Text, TAlignMode Mode, char Fill) {
  if (Width <= 0)
    return std::string();
  const size_t width = static_cast<size_t>(Width);
  std::string result(width, Fill);
  const size_t shown = std::min(width, Text.size());
  switch (Mode) {
  case TAlignMode::Left:
    result.replace(0, shown, Text, 0, shown);
    break;
  case TAlignMode::Right:
    // Cutting keeps the end of the text here: "12345" at width 3 gives "345", while the other two
    // modes give "123".
    result.replace(width - shown, shown, Text, Text.size() - shown, shown);
    break;
  case TAlignMode::Centre:
    result.replace((width - shown) / 2, shown, Text, 0, shown);
    break;
  }
  return result;
}

std::vector<std::string> AnalysisReport(const TGenerateAnalizeData& Data, const TReportText& Text) {
  const auto right = [](const std::string& S, int W) {
    return AlignText(W, S, TAlignMode::Right, ' ');
  };
  const auto centre = [](const std::string& S, int W) {
    return AlignText(W, S, TAlignMode::Centre, ' ');
  };
  const int w1 = std::max<int>(5, static_cast<int>(Text("013").size()));
  const int w2 = std::max<int>(6, static_cast<int>(Text("014").size()));
  const int w3 = std::max<int>(10, static_cast<int>(Text("015").size()));
  const int w4 = std::max<int>(10, static_cast<int>(Text("016").size()));
  const std::string rule(static_cast<size_t>(w1 + w2 + w3 + w4 + 3), '-');

  if (Data.TextLength <= 0)
    return {Text("012")};
  std::vector<std::string> lines;
  lines.push_back(right(Text("007"), 20) + " " + std::to_string(Data.TextLength));
  lines.push_back(right(Text("008"), 20) + " " + std::to_string(Data.SymbolCount));
  lines.push_back(right(Text("009"), 20) + " " +
                  std::to_string(RoundHalfEven(Data.SymbolCount / 5.0)));
  lines.push_back(right(Text("010"), 20) + " " + std::to_string(Data.RowGroupCount));
  lines.push_back("");
  lines.push_back(Text("011"));
  lines.push_back(rule);
  lines.push_back(centre(Text("013"), w1) + "|" + centre(Text("014"), w2) + "|" +
                  centre(Text("015"), w3) + "|" + centre(Text("016"), w4));
  lines.push_back(rule);
  for (int code = 0; code < 256; ++code) {
    const TSymbolEntry& entry = Data.Symbols[static_cast<size_t>(code)];
    // Dividers were counted too, but they have no weight and are no part of SymbolCount.
    if (entry.IsDivider || entry.Count <= 0)
      continue;
    // With w4 at 10 the last cell has nine characters, a blank and eight of the weight:
    // "33,3333333333333" shows as "33,33333".
    lines.push_back(centre(std::to_string(code), w1) + "|" +
                    centre(std::string(1, static_cast<char>(code)), w2) + "|" +
                    centre(std::to_string(entry.Count), w3) + "|" +
                    AlignText(w4 - 1, " " + WeightToStr(entry.Weight), TAlignMode::Left, ' '));
  }
  lines.push_back(rule);
  return lines;
}
