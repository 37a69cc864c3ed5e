/*
 * Checks the conversions between the ANSI code page 1251, the OEM code page 866 and Unicode.
 * Mapping files from the test data directory are the reference for single bytes. The later tests
 * cover direct ANSI to OEM conversion, whole strings, the glyphs shown for control codes, and the
 * passage through QString. Most expected values are written as raw bytes, so the results do not
 * depend on the encoding of the source.
 */
#include "CodePages.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <map>

namespace {

// The published byte-to-Unicode table; undefined bytes are left out.
std::map<int, char16_t> PublishedTable(const char* Name) {
  QFile file(QStringLiteral(TUMBEL_TEST_DATA_DIR "/") + QLatin1String(Name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << Name;
  std::map<int, char16_t> table;
  while (!file.atEnd()) {
    const QList<QByteArray> columns = file.readLine().trimmed().split('\t');
    // Blank lines give a single column, and a row whose second column opens a comment names no
    // code, so neither reaches the number checks below.
    if (columns.size() < 2 || columns[0].startsWith('#') || columns[1].startsWith('#'))
      continue;
    bool byteOk = false;
    bool codeOk = false;
    // Base 16 also accepts a leading 0x, so a row with 0x80 and 0x0410 becomes table[128] =
    // 0x0410.
    const int byte = columns[0].toInt(&byteOk, 16);
    const uint code = columns[1].toUInt(&codeOk, 16);
    EXPECT_TRUE(byteOk && codeOk) << columns[0].constData() << " " << columns[1].constData();
    table[byte] = static_cast<char16_t>(code);
  }
  return table;
}

TEST(CodePagesTest, TablesMatchThePublishedMappings) {
  const auto ansi = PublishedTable("cp1251.txt");
  const auto oem = PublishedTable("cp866.txt");
  // The sizes matter because the loops below walk only what was read: an empty or shortened table
  // would let them pass while checking little or nothing.
  EXPECT_EQ(ansi.size(), 255u); // 0x98 is undefined in 1251
  EXPECT_EQ(oem.size(), 256u);
  for (const auto& [byte, code] : ansi)
    EXPECT_EQ(AnsiCharToUnicode(static_cast<unsigned char>(byte)), code) << "ANSI byte " << byte;
  for (const auto& [byte, code] : oem)
    EXPECT_EQ(OemCharToUnicode(static_cast<unsigned char>(byte)), code) << "OEM byte " << byte;
}

// Every Cyrillic letter of 1251: А to я (192-255), Ё (168) and ё (184).
std::vector<unsigned char> AnsiCyrillicLetters() {
  std::vector<unsigned char> letters{168, 184};
  // The counter is an int because an unsigned char can never exceed 255, and the loop would not
  // end. The result holds 64 + 2 = 66 letters.
  for (int b = 192; b <= 255; ++b)
    letters.push_back(static_cast<unsigned char>(b));
  return letters;
}

TEST(CodePagesTest, EveryCyrillicLetterRoundTrips) {
  for (const unsigned char ansi : AnsiCyrillicLetters()) {
    const unsigned char oem = AnsiToOemChar(ansi);
    // Both bytes must mean the same character before the way back is tried; a round trip alone
    // would also pass for two wrong tables that undo each other. For example, 192 becomes 128,
    // both are U+0410, and 128 gives 192 again.
    EXPECT_EQ(OemCharToUnicode(oem), AnsiCharToUnicode(ansi)) << int(ansi);
    EXPECT_EQ(OemToAnsiChar(oem), ansi) << int(ansi);
  }
}

TEST(CodePagesTest, KnownConversions) {
  struct Case {
    unsigned char Ansi;
    unsigned char Oem;
  };
  const Case cases[] = {
      {185, 252}, // №
      {192, 128}, // А
      {223, 159}, // Я
      {224, 160}, // а
      {239, 175}, // п
      {240, 224}, // р
      {255, 239}, // я
      {168, 240}, // Ё
      {184, 241}, // ё
      {176, 248}, // °
      {160, 255}, // no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnsiToOemChar(c.Ansi), c.Oem) << int(c.Ansi);
    EXPECT_EQ(OemToAnsiChar(c.Oem), c.Ansi) << int(c.Oem);
  }
  for (int b = 0; b < 128; ++b) {
    EXPECT_EQ(AnsiToOemChar(static_cast<unsigned char>(b)), b);
    EXPECT_EQ(OemToAnsiChar(static_cast<unsigned char>(b)), b);
  }
  // Characters one side lacks become a similar character or "?", never a control code.
  EXPECT_EQ(OemToAnsiChar(0xC4), '-'); // ─
  EXPECT_EQ(OemToAnsiChar(0xB3), '|'); // │
  EXPECT_EQ(OemToAnsiChar(0xC5), '+'); // ┼
  EXPECT_EQ(AnsiToOemChar(0x98), '?'); // undefined in 1251
  EXPECT_EQ(AnsiToOemChar(0xB2), 'I'); // Ukrainian І
  // Only the upper half is tested against 32, since the control codes of the lower half map to
  // themselves.
  for (int b = 128; b < 256; ++b) {
    EXPECT_GE(AnsiToOemChar(static_cast<unsigned char>(b)), 32) << b;
    EXPECT_GE(OemToAnsiChar(static_cast<unsigned char>(b)), 32) << b;
  }
}

TEST(CodePagesTest, StringConversionsKeepTheLength) {
  // The 15 bytes include 0x98, which has no OEM counterpart: it turns into "?" and stays "?" on
  // the way back, while the other bytes return unchanged.
  const std::string ansi("\xCF\xF0\xE8\xE2\xE5\xF2, \xB9 5\r\n\x98\xA8", 15);
  const std::string oem = AnsiToOem(ansi);
  ASSERT_EQ(oem.size(), ansi.size());
  EXPECT_EQ(oem, std::string("\x8F\xE0\xA8\xA2\xA5\xE2, \xFC 5\r\n?\xF0", 15));
  EXPECT_EQ(OemToAnsi(oem), std::string("\xCF\xF0\xE8\xE2\xE5\xF2, \xB9 5\r\n?\xA8", 15));
}

TEST(CodePagesTest, OemControlCodesShowTheDosGlyphs) {
  const char16_t glyphs[32] = {
      u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
      u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
      u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
      u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};
  // The index is the byte itself; entry 0 only holds the place, as the loop starts at 1.
  for (int b = 1; b < 32; ++b)
    EXPECT_EQ(OemCharToGlyph(static_cast<unsigned char>(b)), glyphs[b]) << b;
  EXPECT_EQ(OemCharToGlyph(127), u'\u2302');
  EXPECT_EQ(OemCharToGlyph('A'), u'A');
  EXPECT_EQ(OemCharToGlyph(128), u'\u0410');
  EXPECT_EQ(OemCharToGlyph(252), u'\u2116');
  // The carriage return must come out as a note glyph, not as a line break.
  const QString shown = OemToDisplayQString(std::string("\x01\x80\x7F\x0D", 4));
  EXPECT_EQ(shown, QString::fromUtf16(u"\u263A\u0410\u2302\u266A"));
}

TEST(CodePagesTest, QtStringsCrossAsAnsi) {
  // The string begins with a zero byte and includes the undefined 0x98, so the conversion must go
  // by length and keep even that byte reversible.
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  EXPECT_EQ(QStringToAnsi(AnsiToQString(all)), all);
  EXPECT_EQ(AnsiToQString("\xCF\xF0\xE8\xE2\xE5\xF2 \xB9"), QString::fromUtf8("Привет №"));
  // The digit 1 is written as \x31 because a hex escape takes in every hex digit that follows, and
  // \xB91 would be read as one number.
  EXPECT_EQ(QStringToAnsi(QString::fromUtf8("Ёж №1")), "\xA8\xE6 \xB9\x31");
  // Characters 1251 lacks: one substitute each, also beyond the 16-bit range.
  EXPECT_EQ(QStringToAnsi(QString::fromUtf8("a\u4E2D\U0001F600b")), "a??b");
}

} // namespace
