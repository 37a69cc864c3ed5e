/*
 * Checks the copy report and the reading of a radiogram file. A sent and a received text go
 * through CheckCopy, and CopyReportLines turns the result into OEM lines that are compared by
 * index, so a line added to the report shifts the later ones. The last test covers the line breaks
 * a file may hold.
 */
#include "CopyReport.h"

#include "AnsiText.h"
#include "Errors.h"
#include "RadiogramFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

std::string Oem(const char* Utf8) {
  return AnsiToOem(AnsiText(Utf8));
}

TEST(CopyReport, FiguresAndTheTableOfSymbolsWithTheBuiltInTexts) {
  // S taken for H once; H missed once: equal errors and shares, so by code.
  const auto result = CheckCopy({"H", "SSSSS HHHHH"}, {"H", "SSHSS HHHH"}, {});
  const auto lines = CopyReportLines(result, DefaultCopyReportTexts(), "copy.txt", "sent.txt");
  ASSERT_EQ(lines.size(), 23u);
  EXPECT_EQ(lines[0], Oem("ПРОВЕРКА ПРИЁМА"));
  // Labels are right-aligned to 20 columns: here 12 spaces and the 8 characters of the label.
  EXPECT_EQ(lines[1], Oem("            принята: copy.txt"));
  EXPECT_EQ(lines[4], Oem("     групп передано: 2"));
  EXPECT_EQ(lines[8], Oem("          пропущено: 0"));
  EXPECT_EQ(lines[12], Oem("          пропущено: 1"));
  // One wrong and one missed symbol of 10 sent give 2 / 10.
  EXPECT_EQ(lines[14], Oem("         ошибок (%): 20,0"));
  EXPECT_EQ(lines[16], Oem("ОШИБКИ ПО ЗНАКАМ"));
  EXPECT_EQ(lines[18], Oem(" знак | передано | ошибок |   %    | принят как"));
  EXPECT_EQ(lines[17], std::string(lines[18].size(), '-'));
  EXPECT_EQ(lines[20], Oem("  H   |    5     |   1    |  20,0  | пропуск:1"));
  EXPECT_EQ(lines[21], Oem("  S   |    5     |   1    |  20,0  | H:1"));
  EXPECT_EQ(lines[22], lines[17]);
}

TEST(CopyReport, PercentWithOneDecimal) {
  EXPECT_EQ(PercentText(0), "0,0");
  EXPECT_EQ(PercentText(7.25), "7,3");
  EXPECT_EQ(PercentText(100), "100,0");
  EXPECT_EQ(PercentText(200.0 / 3), "66,7");
}

TEST(RadiogramFile, LinesByTheDocumentRulesAndTheErrorOfAMissingFile) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("r.txt").toStdString();
  const char bytes[] = "head\r\n12345\r67890\nend\0tail";
  // The size less 1 drops the literal's terminating NUL but keeps the one inside the last line.
  std::ofstream(path, std::ios::binary) << std::string(bytes, sizeof bytes - 1);
  EXPECT_EQ(ReadRadiogramLines(path),
            (std::vector<std::string>{"head", "12345", "67890", std::string("end\0tail", 8)}));
  EXPECT_THROW(ReadRadiogramLines(path + ".none"), EFOpenError);
}

} // namespace
