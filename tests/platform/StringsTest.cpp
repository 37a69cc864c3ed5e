/*
 * Checks TStrings, a string list that raises change events, and the conversions from text to int.
 * The list tests fill a list through SetText or single edits, then read it back and count its
 * OnChange calls. The conversion tests run one table of inputs through TryStrToInt, StrToInt and
 * StrToIntDef, which must agree on what is valid. Both groups also fix the exact wording of the
 * errors raised.
 */
#include "Strings.h"
#include "Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::string> Lines(const TStrings& List) {
  std::vector<std::string> lines;
  for (int i = 0; i < List.Count(); ++i)
    lines.push_back(List[i]);
  return lines;
}

TEST(StringsTest, TextSplitsAtEveryKindOfLineBreak) {
  struct Case {
    std::string Text;
    std::vector<std::string> Lines;
  };
  // A CR LF pair is one break, while a lone CR or LF is a break too: "a\r\r\nb" has two breaks and
  // an empty line between them. A break at the end closes the last line and opens no new one. The
  // NUL case needs an explicit length, since a plain literal would end at the NUL.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},
      {"a\r\n\r\n", {"a", ""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const Case& c : cases) {
    TStrings list;
    list.SetText(c.Text);
    EXPECT_EQ(Lines(list), c.Lines) << '"' << c.Text << '"';
  }
}

TEST(StringsTest, TextReadsEveryLineWithCrLf) {
  TStrings list;
  EXPECT_EQ(list.GetText(), "");
  list.Add("a");
  list.Add("");
  list.Add("b");
  EXPECT_EQ(list.GetText(), "a\r\n\r\nb\r\n");
  list.SetText(list.GetText());
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "", "b"}));
}

TEST(StringsTest, OnChangeFiresOncePerChange) {
  TStrings list;
  TStrings other;
  other.SetText("x\r\ny\r\n");
  int changes = 0;
  TObject* sender = nullptr;
  list.OnChange = [&](TObject* Sender) {
    ++changes;
    sender = Sender;
  };
  list.Add("a");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sender, &list);
  list.SetText("1\r\n2\r\n3\r\n");
  EXPECT_EQ(changes, 2);
  list.Assign(other);
  EXPECT_EQ(changes, 3);
  // From x, y the steps give z, y, then z, y, w, then y, w, with one event each.
  list.Put(0, "z");
  list.Insert(2, "w");
  list.Delete(0);
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"y", "w"}));
  // Updates nest: the inner EndUpdate stays silent, and the outer one fires once for both
  // additions. A pair with no change inside fires nothing.
  list.BeginUpdate();
  list.Add("1");
  list.BeginUpdate();
  list.Add("2");
  list.EndUpdate();
  EXPECT_EQ(changes, 6);
  list.EndUpdate();
  EXPECT_EQ(changes, 7);
  list.BeginUpdate();
  list.EndUpdate();
  EXPECT_EQ(changes, 7);
  list.Clear();
  // Clearing a list that is already empty is no change.
  list.Clear();
  EXPECT_EQ(changes, 8);
}

TEST(StringsTest, IndexOutOfRangeRaisesListError) {
  TStrings list;
  list.Add("a");
  EXPECT_THROW(list.Get(1), EListError);
  EXPECT_THROW(list.Get(-1), EListError);
  EXPECT_THROW(list.Put(1, "x"), EListError);
  EXPECT_THROW(list.Delete(1), EListError);
  EXPECT_THROW(list.Insert(2, "x"), EListError);
  // Insert accepts an index equal to Count, which appends.
  list.Insert(1, "b");
  EXPECT_EQ(list[1], "b");
  try {
    list.Get(5);
    ADD_FAILURE() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
}

TEST(StrToIntTest, AcceptsDecimalAndHexadecimalOnly) {
  struct Case {
    const char* Text;
    bool Valid;
    int Value;
  };
  // Hexadecimal may fill all 32 bits and wraps to negative, so $FFFFFFFF is -1, while decimal must
  // fit the signed range. Leading spaces pass, trailing ones do not, and a sign goes before the $.
  const Case cases[] = {
      {"0", true, 0},
      {"50", true, 50},
      {"-50", true, -50},
      {"+50", true, 50},
      {"007", true, 7},
      {"  12", true, 12},
      {"$ff", true, 255},
      {"0X1f", true, 31},
      {"-$10", true, -16},
      {"$FFFFFFFF", true, -1},
      {"$80000008", true, INT32_MIN + 8},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"$100000000", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"12 ", false, 0},
      {"1 2", false, 0},
      {"1e3", false, 0},
      {"--1", false, 0},
      {"$-1", false, 0},
      {"fifty", false, 0},
  };
  for (const Case& c : cases) {
    int value = 12345;
    EXPECT_EQ(TryStrToInt(c.Text, value), c.Valid) << '"' << c.Text << '"';
    if (c.Valid) {
      EXPECT_EQ(value, c.Value) << '"' << c.Text << '"';
      EXPECT_EQ(StrToInt(c.Text), c.Value);
    } else {
      EXPECT_THROW(StrToInt(c.Text), EConvertError) << '"' << c.Text << '"';
    }
    // The default -7 is no valid case's value, so it can't be mistaken for a parsed result.
    EXPECT_EQ(StrToIntDef(c.Text, -7), c.Valid ? c.Value : -7);
  }
}

TEST(StrToIntTest, ErrorTextQuotesTheInput) {
  try {
    StrToInt("5x");
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'5x' is not a valid integer value");
  }
}

} // namespace
