#include "Analyser.h"

#include "AnsiText.h"
#include "FormMainShared.h"

#include <gtest/gtest.h>

namespace {

// A built-in text as the statistics window holds it: OEM bytes.
std::string Oem(const char* Utf8) {
  return ConvertToOem(AnsiText(Utf8));
}

std::string DefaultText(const std::string& Key) {
  return FormMain()->OtherText(Key);
}

TGenerateAnalizeData Analysed(const std::string& Text, const std::string& Dividers = " ") {
  TGenerateAnalizeData data;
  CollectStatistics(data, TSelection{Text, static_cast<int32_t>(Text.size())}, Dividers);
  return data;
}

std::vector<std::string> ReportOf(const std::string& Text, const std::string& Dividers = " ") {
  return AnalysisReport(Analysed(Text, Dividers), DefaultText);
}

TEST(AlignText, PlacesTheTextOnTheFill) {
  const struct {
    int Width;
    const char* Text;
    TAlignMode Mode;
    const char* Result;
  } cases[] = {
      {5, "ab", TAlignMode::Left, "ab..."},    {5, "ab", TAlignMode::Right, "...ab"},
      {5, "ab", TAlignMode::Centre, ".ab.."},  {6, "ab", TAlignMode::Centre, "..ab.."},
      {3, "abcde", TAlignMode::Left, "abc"},   {3, "abcde", TAlignMode::Right, "cde"},
      {3, "abcde", TAlignMode::Centre, "abc"}, {5, "abcde", TAlignMode::Centre, "abcde"},
      {4, "", TAlignMode::Centre, "...."},     {0, "abc", TAlignMode::Left, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AlignText(c.Width, c.Text, c.Mode, '.'), c.Result)
        << c.Width << " '" << c.Text << "' " << static_cast<int>(c.Mode);
}

TEST(Analyser, ReportOfTwoGroupsByteForByte) {
  std::vector<std::string> expected = {
      "    " + Oem("знаков в тексте:") + " 11",
      "   " + Oem("без разделителей:") + " 10",
      "      " + Oem("или в группах:") + " 2",
      "     " + Oem("групп в строке:") + " 2",
      "",
      Oem("СООТНОШЕНИЕ СИМВОЛОВ"),
      std::string(34, '-'),
      "  " + Oem("№") + "  | " + Oem("знак") + " |" + Oem("количество") + "| " + Oem("вес (%)") +
          "  ",
      std::string(34, '-'),
  };
  for (char digit = '0'; digit <= '9'; ++digit)
    expected.push_back(" " + std::to_string(digit) + "  |  " + digit + "   |    1     | 10      ");
  expected.push_back(std::string(34, '-'));
  EXPECT_EQ(ReportOf("12345 67890"), expected);
}

TEST(Analyser, FiguresOfASelection) {
  const TGenerateAnalizeData data = Analysed("12345 67890");
  EXPECT_EQ(data.Text, "12345 67890");
  EXPECT_EQ(data.TextLength, 11);
  EXPECT_EQ(data.SymbolCount, 10);
  EXPECT_EQ(data.RowGroupCount, 2);
  EXPECT_TRUE(data.Symbols['5'].IsSelected);
  EXPECT_EQ(data.Symbols['5'].Count, 1);
  EXPECT_DOUBLE_EQ(data.Symbols['5'].Weight, 10);
  // A divider is counted but neither selected nor weighted.
  EXPECT_TRUE(data.Symbols[' '].IsDivider);
  EXPECT_EQ(data.Symbols[' '].Count, 1);
  EXPECT_FALSE(data.Symbols[' '].IsSelected);
  EXPECT_EQ(data.Symbols[' '].Weight, 0);
  EXPECT_FALSE(data.Symbols['a'].IsSelected);
}

TEST(Analyser, AWeightShowsItsFirstEightCharacters) {
  const std::vector<std::string> report = ReportOf("abcdefg");
  ASSERT_EQ(report.size(), 9u + 7 + 1);
  EXPECT_EQ(report[9], " 97  |  a   |    1     | 14,28571");
}

TEST(Analyser, ALineBreakIsADividerAndEndsTheFirstLine) {
  const TGenerateAnalizeData data = Analysed("12345\r\n67890");
  EXPECT_EQ(data.SymbolCount, 10);
  EXPECT_EQ(data.RowGroupCount, 1);
  EXPECT_TRUE(data.Symbols['\r'].IsDivider);
  EXPECT_TRUE(data.Symbols['\n'].IsDivider);
  EXPECT_EQ(ReportOf("12345\r\n67890")[2], "      " + Oem("или в группах:") + " 2");
}

TEST(Analyser, FirstLineCountsOnlyGroupsOfExactlyFive) {
  const struct {
    const char* Text;
    int Groups;
  } cases[] = {{"1234 56789 12345", 2},   {"123456", 0},    {"12345", 1},
               {"12345\n12345 12345", 1}, {"  12345  ", 1}, {"12345\r12345", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(Analysed(c.Text).RowGroupCount, c.Groups) << c.Text;
  EXPECT_EQ(Analysed("12345;67890", ";").RowGroupCount, 2) << "typed dividers separate groups";
}

TEST(Analyser, ATabNotTypedAsADividerIsASymbol) {
  const TGenerateAnalizeData data = Analysed("ab\tcd");
  EXPECT_EQ(data.SymbolCount, 5);
  EXPECT_TRUE(data.Symbols['\t'].IsSelected);
  EXPECT_DOUBLE_EQ(data.Symbols['\t'].Weight, 20);
  EXPECT_EQ(ReportOf("ab\tcd")[9], "  9  |  \t   |    1     | 20      ");
}

TEST(Analyser, ASelectionOfDividersOnlyGivesAnEmptyTable) {
  const TGenerateAnalizeData data = Analysed("  \r\n ");
  EXPECT_EQ(data.TextLength, 5);
  EXPECT_EQ(data.SymbolCount, 0);
  for (const TSymbolEntry& entry : data.Symbols) {
    EXPECT_FALSE(entry.IsSelected);
    EXPECT_EQ(entry.Count, 0) << "counting stops before the table";
  }
  const std::vector<std::string> report = AnalysisReport(data, DefaultText);
  ASSERT_EQ(report.size(), 10u);
  EXPECT_EQ(report[0], "    " + Oem("знаков в тексте:") + " 5");
  EXPECT_EQ(report[1], "   " + Oem("без разделителей:") + " 0");
  EXPECT_EQ(report[8], report[9]) << "the closing rule follows the header's at once";
}

TEST(Analyser, WithoutASelectionTheReportAsksForOne) {
  TGenerateAnalizeData data = Analysed("12345");
  CollectStatistics(data, std::nullopt, " ");
  EXPECT_EQ(data.Text, "");
  EXPECT_EQ(data.SymbolCount, 0);
  EXPECT_FALSE(data.Symbols['1'].IsSelected);
  const std::vector<std::string> asks = {Oem("Выделите текст для анализа!")};
  EXPECT_EQ(AnalysisReport(data, DefaultText), asks);
  EXPECT_EQ(ReportOf(""), asks);
}

TEST(Analyser, LongerColumnTitlesWidenTheTable) {
  const auto texts = [](const std::string& Key) {
    return Key == "015" ? std::string("occurrences count") : DefaultText(Key);
  };
  const std::vector<std::string> report = AnalysisReport(Analysed("a"), texts);
  EXPECT_EQ(report[6], std::string(5 + 6 + 17 + 10 + 3, '-'));
  EXPECT_EQ(report[7].substr(12, 19), "|occurrences count|");
  EXPECT_EQ(report[9], " 97  |  a   |        1        | 100     ");
}

} // namespace
