/*
 * Turns a finished copy check into lines of OEM text: title, names and figures first, then a table
 * with one row for each symbol sent. CopyReportLines builds it all from the result and a map of
 * texts by key; DefaultCopyReportTexts fills such a map from the built-in table. Cells are padded
 * by byte count, which matches characters because the texts are already in a single-byte code
 * page.
 */
#include "CopyReport.h"

#include "Analyser.h"
#include "AnsiText.h"
#include "CodePages.h"

#include <cmath>

namespace {

constexpr int LabelWidth = 20;
// The table's columns: symbol, sent, wrong, share of errors; what it was taken for follows.
constexpr int SymbolWidth = 6, SentWidth = 10, WrongWidth = 8, ShareWidth = 8;

std::string Text(const TCopyReportTexts& Texts, const std::string& Key) {
  // An unknown key gives an empty string, so a text left out of the map blanks its label and the
  // figure still appears.
  const auto it = Texts.find(Key);
  return it != Texts.end() ? it->second : std::string();
}

std::string Figure(const TCopyReportTexts& Texts, const char* Key, const std::string& Value) {
  return AlignText(LabelWidth, Text(Texts, Key), TAlignMode::Right, ' ') + ' ' + Value;
}

std::string Column(int Width, const std::string& Value) {
  // The width handed on is at least the value's length, so a long value or column title widens its
  // own cell.
  return AlignText(std::max<int>(Width, static_cast<int>(Value.size())), Value, TAlignMode::Centre,
                   ' ');
}

// "Ъ:2 пропуск:1": the symbols taken instead, most frequent first, then the missed ones.
std::string TakenFor(const TSymbolTally& Tally, const std::string& MissedText) {
  // Counts are stored negated so that the plain ascending sort puts the largest first and equal
  // counts by symbol code: A once, B three times and C once come out as " B:3 A:1 C:1".
  std::vector<std::pair<int, unsigned char>> taken;
  for (const auto& [symbol, count] : Tally.TakenFor)
    taken.emplace_back(-count, symbol);
  std::sort(taken.begin(), taken.end());
  // Each entry brings its own leading space, which sets the list off from the column bar; a symbol
  // with no errors gives an empty string.
  std::string text;
  for (const auto& [negativeCount, symbol] : taken)
    text += ' ' + std::string(1, static_cast<char>(symbol)) + ':' + std::to_string(-negativeCount);
  if (Tally.Missed > 0)
    text += ' ' + MissedText + ':' + std::to_string(Tally.Missed);
  return text;
}

} // namespace

const std::vector<TCopyReportText>& CopyReportTextDefaults() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The keys must match those CopyReportLines asks for.
  static const std::vector<TCopyReportText> texts = {
      {"ReportTitle", "ПРОВЕРКА ПРИЁМА"},
      {"ReportReceived", "принята:"},
      {"ReportSent", "передана:"},
      {"GroupsSent", "групп передано:"},
      {"GroupsReceived", "групп принято:"},
      {"GroupsCorrect", "без ошибок:"},
      {"GroupsWithErrors", "с ошибками:"},
      {"GroupsMissed", "пропущено:"},
      {"GroupsExtra", "лишних:"},
      {"SymbolsSent", "знаков передано:"},
      {"SymbolsWrong", "принято неверно:"},
      {"SymbolsMissed", "пропущено:"},
      {"SymbolsExtra", "лишних:"},
      {"ErrorPercent", "ошибок (%):"},
      {"TableTitle", "ОШИБКИ ПО ЗНАКАМ"},
      {"ColumnSymbol", "знак"},
      {"ColumnSent", "передано"},
      {"ColumnWrong", "ошибок"},
      {"ColumnShare", "%"},
      {"ColumnTakenFor", "принят как"},
      {"Missed", "пропуск"},
      {"FirstLineAsGroups", "Первая строка принята как группы, не как заголовок."},
  };
  return texts;
}

TCopyReportTexts DefaultCopyReportTexts() {
  TCopyReportTexts texts;
  for (const auto& text : CopyReportTextDefaults())
    texts[text.Key] = AnsiToOem(AnsiText(text.Utf8Default));
  return texts;
}

std::string PercentText(double Percent, char DecimalPoint) {
  // Works in whole tenths: 7.46 becomes 75, then "7,5". A single digit gets a zero in front so
  // that one stands before the decimal point: 0.5 gives "5", "05", "0,5". Expects a share that is
  // not negative.
  std::string text = std::to_string(std::llround(Percent * 10));
  if (text.size() < 2)
    text.insert(0, 1, '0');
  text.insert(text.size() - 1, 1, DecimalPoint);
  return text;
}

std::vector<std::string> CopyReportLines(const TCopyCheckResult& Result,
                                         const TCopyReportTexts& Texts,
                                         const std::string& ReceivedName,
                                         const std::string& SentName, char DecimalPoint) {
  const auto number = [](int Value) { return std::to_string(Value); };
  std::vector<std::string> lines = {
      Text(Texts, "ReportTitle"),
      Figure(Texts, "ReportReceived", ReceivedName),
      Figure(Texts, "ReportSent", SentName),
      "",
      Figure(Texts, "GroupsSent", number(Result.GroupsSent)),
      Figure(Texts, "GroupsReceived", number(Result.GroupsReceived)),
      Figure(Texts, "GroupsCorrect", number(Result.GroupsCorrect)),
      Figure(Texts, "GroupsWithErrors", number(Result.GroupsWithErrors)),
      Figure(Texts, "GroupsMissed", number(Result.GroupsMissed)),
      Figure(Texts, "GroupsExtra", number(Result.GroupsExtra)),
      Figure(Texts, "SymbolsSent", number(Result.SymbolsSent)),
      Figure(Texts, "SymbolsWrong", number(Result.SymbolsWrong)),
      Figure(Texts, "SymbolsMissed", number(Result.SymbolsMissed)),
      Figure(Texts, "SymbolsExtra", number(Result.SymbolsExtra)),
      Figure(Texts, "ErrorPercent", PercentText(Result.ErrorPercent(), DecimalPoint)),
  };
  if (Result.FirstLineAsGroups)
    lines.insert(lines.end(), {"", Text(Texts, "FirstLineAsGroups")});
  lines.insert(lines.end(), {"", Text(Texts, "TableTitle")});
  const std::string header = Column(SymbolWidth, Text(Texts, "ColumnSymbol")) + '|' +
                             Column(SentWidth, Text(Texts, "ColumnSent")) + '|' +
                             Column(WrongWidth, Text(Texts, "ColumnWrong")) + '|' +
                             Column(ShareWidth, Text(Texts, "ColumnShare")) + "| " +
                             Text(Texts, "ColumnTakenFor");
  // Measured from the finished header, so longer column titles lengthen the rule too.
  const std::string rule(header.size(), '-');
  lines.insert(lines.end(), {rule, header, rule});
  // Only symbols that were sent are listed, which keeps the division by Sent below from meeting
  // zero.
  for (unsigned char symbol : SymbolsByErrors(Result)) {
    const TSymbolTally& tally = Result.Symbols[symbol];
    // Wrong already includes the missed symbols, so the share needs no addition: 2 wrong of 8 sent
    // gives "25,0". Multiplying by 100.0 first keeps the division out of integers.
    lines.push_back(
        Column(SymbolWidth, std::string(1, static_cast<char>(symbol))) + '|' +
        Column(SentWidth, number(tally.Sent)) + '|' + Column(WrongWidth, number(tally.Wrong)) +
        '|' + Column(ShareWidth, PercentText(100.0 * tally.Wrong / tally.Sent, DecimalPoint)) +
        '|' + TakenFor(tally, Text(Texts, "Missed")));
  }
  lines.push_back(rule);
  return lines;
}
