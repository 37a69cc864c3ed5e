/*
 * Compares a sent radiogram with a trainee's copy of it and checks the counts, marks and symbol
 * tallies that come out. Texts are written as one literal, cut up by Lines and handed to CheckCopy
 * with the options; FiguresOf then reduces the result to the ten counts of TFigures, which the
 * tables state as expected values. Further tests look at the places marked in the received text,
 * at what each symbol was taken for, at framing signs, at a copy without a header and at the shape
 * of the sent text.
 */
#include "CopyCheck.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Text lines of a radiogram written with LF between them; the first line is the header.
std::vector<std::string> Lines(const std::string& Text) {
  // An LF at the very start gives an empty first line, which serves as an empty header; one at the
  // very end adds no line.
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The tables fill these fields by position, so their order must not change. In the expected rows
// the groups sent are the sum of correct, with errors and missed; the groups received follow no
// such sum, since two groups run together arrive as one.
struct TFigures {
  int GroupsSent, GroupsReceived, GroupsCorrect, GroupsWithErrors, GroupsMissed, GroupsExtra;
  int SymbolsSent, SymbolsWrong, SymbolsMissed, SymbolsExtra;
};

// A field added to TFigures must be compared here too, or a wrong count in it would pass
// unnoticed.
bool operator==(const TFigures& a, const TFigures& b) {
  return a.GroupsSent == b.GroupsSent && a.GroupsReceived == b.GroupsReceived &&
         a.GroupsCorrect == b.GroupsCorrect && a.GroupsWithErrors == b.GroupsWithErrors &&
         a.GroupsMissed == b.GroupsMissed && a.GroupsExtra == b.GroupsExtra &&
         a.SymbolsSent == b.SymbolsSent && a.SymbolsWrong == b.SymbolsWrong &&
         a.SymbolsMissed == b.SymbolsMissed && a.SymbolsExtra == b.SymbolsExtra;
}

// The test library prints both sides of a failed comparison through this operator.
std::ostream& operator<<(std::ostream& out, const TFigures& f) {
  return out << "groups " << f.GroupsSent << " sent, " << f.GroupsReceived << " received, "
             << f.GroupsCorrect << " correct, " << f.GroupsWithErrors << " with errors, "
             << f.GroupsMissed << " missed, " << f.GroupsExtra << " extra; symbols "
             << f.SymbolsSent << " sent, " << f.SymbolsWrong << " wrong, " << f.SymbolsMissed
             << " missed, " << f.SymbolsExtra << " extra";
}

// The values must stand in the order of the fields of TFigures; two swapped counts would still
// compile.
TFigures FiguresOf(const TCopyCheckResult& r) {
  return {r.GroupsSent,  r.GroupsReceived, r.GroupsCorrect, r.GroupsWithErrors, r.GroupsMissed,
          r.GroupsExtra, r.SymbolsSent,    r.SymbolsWrong,  r.SymbolsMissed,    r.SymbolsExtra};
}

struct TCheckCase {
  const char* What;
  const char* Sent;
  const char* Received;
  bool HardSignAsSoft;
  TFigures Expected;
};

// Code page 866: А Б В are 80 81 82, а б в A0 A1 A2, Е 85, Ё F0, Ъ 9A, Ь 9C.
const TCheckCase CheckCases[] = {
    {"identical texts",
     "H\n12345 67890\nABCDE",
     "H\n12345 67890\nABCDE",
     false,
     {3, 3, 3, 0, 0, 0, 15, 0, 0, 0}},
    {"one symbol wrong",
     "H\n12345 67890\nABCDE",
     "H\n12345 67X90\nABCDE",
     false,
     {3, 3, 2, 1, 0, 0, 15, 1, 0, 0}},
    {"one symbol missed",
     "H\n12345 67890",
     "H\n1245 67890",
     false,
     {2, 2, 1, 1, 0, 0, 10, 0, 1, 0}},
    // The neighbours differ by one symbol each: shifting them would cost less than the group,
    // were it not for the last one it leaves over.
    {"one group missed in the middle",
     "H\n12345 12346 12347 12348 12349",
     "H\n12345 12346 12348 12349",
     false,
     {5, 4, 4, 0, 1, 0, 25, 0, 5, 0}},
    {"one group added",
     "H\n12345 67890 ABCDE",
     "H\n12345 67890 99999 ABCDE",
     false,
     {3, 4, 3, 0, 0, 1, 15, 0, 0, 5}},
    {"two groups run together by a missed space",
     "H\n12345 67890 ABCDE",
     "H\n1234567890 ABCDE",
     false,
     {3, 2, 1, 2, 0, 0, 15, 0, 0, 0}},
    {"one group split by an added space",
     "H\n12345 67890",
     "H\n123 45 67890",
     false,
     {2, 3, 1, 1, 0, 0, 10, 0, 0, 0}},
    {"a line break where a space was",
     "H\n12345 67890 ABCDE",
     "H\n12345\n67890 ABCDE",
     false,
     {3, 3, 3, 0, 0, 0, 15, 0, 0, 0}},
    {"letter case and Yo",
     "H\nabcde FGHIJ \x80\x81\x82\xF0",
     "H\nABCDE fghij \xA0\xA1\xA2\x85",
     false,
     {3, 3, 3, 0, 0, 0, 14, 0, 0, 0}},
    {"hard sign for soft sign, one sign each",
     "H\n\x9A"
     "1\x9C"
     "2\x9A",
     "H\n\x9C"
     "1\x9A"
     "2\x9C",
     false,
     {1, 1, 0, 1, 0, 0, 5, 3, 0, 0}},
    {"hard sign for soft sign, one sign for both",
     "H\n\x9A"
     "1\x9C"
     "2\x9A",
     "H\n\x9C"
     "1\x9A"
     "2\x9C",
     true,
     {1, 1, 1, 0, 0, 0, 5, 0, 0, 0}},
    {"header, command lines and framing left out",
     "SENT HEADER 11111\n=|12345|_|67890|_\n//SPEED 120\n |ABCDE|_|FGHIJ|_",
     "received 99999\n= 12345 67890\n//FULLCONTROL\nABCDE FGHIJ",
     false,
     {5, 5, 5, 0, 0, 0, 21, 0, 0, 0}},
    {"empty received text", "H\n12345 67890", "H", false, {2, 0, 0, 0, 2, 0, 10, 0, 10, 0}},
    {"nothing sent", "H", "H\n12345", false, {0, 1, 0, 0, 0, 1, 0, 0, 0, 5}},
};

// A wrong space is charged to groups, not to symbols: 12345 67890 received as 1234567890 gives two
// groups with errors and no symbol wrong, missed or extra. Framing is not set here, so the lone
// "=" of the framed case counts as a group: four groups of five and that sign make 5 groups and 21
// symbols.
TEST(CopyCheck, FiguresOfEachCase) {
  for (const auto& c : CheckCases) {
    SCOPED_TRACE(c.What);
    TCheckOptions options;
    options.HardSignAsSoft = c.HardSignAsSoft;
    EXPECT_EQ(FiguresOf(CheckCopy(Lines(c.Sent), Lines(c.Received), options)), c.Expected);
  }
}

// Each mark is row, column and kind. Rows count from 0 with the header and command lines included,
// so AB after //SPEED is in row 3; columns count from 1.
struct TMarkCase {
  const char* What;
  const char* Sent;
  const char* Received;
  std::vector<std::tuple<int, int, TMarkKind>> Marks;
};

const TMarkCase MarkCases[] = {
    {"identical texts", "H\n12345 67890", "H\n12345 67890", {}},
    // A wrong symbol, a missed group (on the space after the group before it) and an extra one.
    {"wrong, missed group, extra symbol",
     "H\n12345 67890 ABCDE FGHIJ",
     "H\n12X45 ABCDE FGHIJJ",
     {{1, 3, TMarkKind::Error}, {1, 6, TMarkKind::Gap}, {1, 17, TMarkKind::Extra}}},
    {"missed symbol inside a group", "H\n12345", "H\n1245", {{1, 3, TMarkKind::Gap}}},
    {"missed group at a line's end",
     "H\n12345 67890\nABCDE",
     "H\n12345\nABCDE",
     {{1, 5, TMarkKind::Gap}}},
    {"groups run together", "H\n12345 67890", "H\n1234567890", {{1, 6, TMarkKind::Gap}}},
    {"group split apart", "H\n12345", "H\n123 45", {{1, 4, TMarkKind::Extra}}},
    {"extra group on a later line",
     "H\n12345",
     "H\n12345\n//SPEED 60\nAB",
     {{3, 1, TMarkKind::Extra}, {3, 2, TMarkKind::Extra}}},
};

// A gap has no symbol of its own in the received text, so its mark goes on a neighbour: for 12345
// received as 1245 on the 4 in column 3, and for a group missed at a line's end on the last symbol
// before it. Of the two J in FGHIJJ the first, in column 17, is the extra one.
TEST(CopyCheck, MarksOnTheReceivedText) {
  for (const auto& c : MarkCases) {
    SCOPED_TRACE(c.What);
    const auto result = CheckCopy(Lines(c.Sent), Lines(c.Received), {});
    std::vector<std::tuple<int, int, TMarkKind>> marks;
    for (const auto& mark : result.Marks)
      marks.emplace_back(mark.Row, mark.Col, mark.Kind);
    // Comparing the vectors checks the order of the marks as well.
    EXPECT_EQ(marks, c.Marks);
  }
}

TEST(CopyCheck, ConfusionTableCountsWhatEachSymbolWasTakenFor) {
  const auto result = CheckCopy(Lines("H\nSSSSS HHHHH EEEEE"), Lines("H\nSSHSS HH5H EEEEE"), {});
  const TSymbolTally &s = result.Symbols['S'], &h = result.Symbols['H'], &e = result.Symbols['E'];
  EXPECT_EQ(s.Sent, 5);
  EXPECT_EQ(s.Wrong, 1);
  EXPECT_EQ(s.TakenFor, (std::map<unsigned char, int>{{'H', 1}}));
  EXPECT_EQ(h.Sent, 5);
  // Wrong in a symbol's tally includes the missed ones: one H taken for 5 and one missed make 2.
  // SymbolsWrong of the whole text leaves missed symbols out.
  EXPECT_EQ(h.Wrong, 2);
  EXPECT_EQ(h.Missed, 1);
  EXPECT_EQ(h.TakenFor, (std::map<unsigned char, int>{{'5', 1}}));
  EXPECT_EQ(e.Wrong, 0);
  // Most errors come first: H has 2, S has 1, and E is listed though it has none.
  EXPECT_EQ(SymbolsByErrors(result), (std::vector<unsigned char>{'H', 'S', 'E'}));
}

// Both groups count as having errors though a single symbol differs: the 8 taken for X, 1 of 10
// symbols, which is 10 percent.
TEST(CopyCheck, ErrorsOfARunTogetherPairAreCountedInsideIt) {
  // Run together and one symbol wrong in the second half.
  const auto result = CheckCopy(Lines("H\n12345 67890"), Lines("H\n1234567X90"), {});
  EXPECT_EQ(result.GroupsWithErrors, 2);
  EXPECT_EQ(result.SymbolsWrong, 1);
  EXPECT_EQ(result.Symbols['8'].TakenFor, (std::map<unsigned char, int>{{'X', 1}}));
  EXPECT_DOUBLE_EQ(result.ErrorPercent(), 10.0);
}

// The generator's "=" before its first row is keyed, but is no group of either text: neither
// missed nor weighed in a drill, whether the trainee wrote it or not.
TEST(CopyCheck, FramingIsNoGroupOfEitherText) {
  TCheckOptions options;
  // A framing sign is left out where it stands alone as a group; the two "=" inside =BCD= are
  // still symbols of the text.
  options.Framing = {"="};
  const auto sent = Lines("H\n=|12345|_|67890|_\n |ABCDE|_|=BCD=|_");
  for (const char* received : {"H\n= 12345 67890\nABCDE =BCD=", "H\n12345 67890\nABCDE =BCD="}) {
    SCOPED_TRACE(received);
    const auto result = CheckCopy(sent, Lines(received), options);
    EXPECT_EQ(FiguresOf(result), (TFigures{4, 4, 4, 0, 0, 0, 20, 0, 0, 0}));
    EXPECT_EQ(result.Symbols['='].Sent, 2); // of the group that holds it
  }
  const auto missed = CheckCopy(sent, Lines("H\n12345\nABCDE"), options);
  EXPECT_EQ(FiguresOf(missed), (TFigures{4, 2, 2, 0, 2, 0, 20, 0, 10, 0}));
  // Both belong to the missed group =BCD=; the lone framing "=", also absent from this copy, adds
  // nothing.
  EXPECT_EQ(missed.Symbols['='].Wrong, 2);
}

// A copy typed from its first line: that line counts as groups when most of its groups are
// groups of the sent text.
TEST(CopyCheck, FirstLineOfGroupsIsCheckedAsGroups) {
  // In the second case 67890 and ABCDE are sent groups and 12X45 is not: two of three, so the line
  // counts, and ABCDE may come from another sent line. One of three or one of two is not enough;
  // the line is then skipped as a header and its two sent groups are missed.
  const struct {
    const char* Received;
    bool AsGroups;
    TFigures Expected;
  } cases[] = {
      {"12345 67890\nABCDE FGHIJ", true, {4, 4, 4, 0, 0, 0, 20, 0, 0, 0}},
      {"12X45 67890 ABCDE\nFGHIJ", true, {4, 4, 3, 1, 0, 0, 20, 1, 0, 0}},
      {"12345 99999 88888\nABCDE FGHIJ", false, {4, 2, 2, 0, 2, 0, 20, 0, 10, 0}},
      {"ПРИНЯЛ 12345\nABCDE FGHIJ", false, {4, 2, 2, 0, 2, 0, 20, 0, 10, 0}},
      {"//SPEED 60\nABCDE FGHIJ", false, {4, 2, 2, 0, 2, 0, 20, 0, 10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Received);
    const auto result = CheckCopy(Lines("H\n12345 67890\nABCDE FGHIJ"), Lines(c.Received), {});
    EXPECT_EQ(result.FirstLineAsGroups, c.AsGroups);
    EXPECT_EQ(FiguresOf(result), c.Expected);
  }
}

TEST(CopyCheck, ShapeOfTheSentRadiogram) {
  // Twenty-one symbols with the "=" of the first line's frame; two five-symbol groups there.
  const auto result = CheckCopy(Lines("\n=|11111|_|22222|_\n |33333|_|44444|_"), Lines("H"), {});
  // Twenty-one symbols hold four whole fives, and the one left over adds no group.
  EXPECT_EQ(result.SentTextVolume, 4);
  // The lone "=" is not counted in the row, which would otherwise have three groups.
  EXPECT_EQ(result.SentGroupsInRow, 2);
}

} // namespace
