// What a screen reader is told of the controls: names from their labels and captions, and a
// label whose changes are told as they come but never more often than its interval allows.
#include "AccessibleNames.h"
#include "LiveRegion.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AccessibleNamesTest, ACaptionLosesItsMnemonicsBlanksAndClosingColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"&Файл", "Файл"},
      {" Параметры:  ", "Параметры"},
      {"вес знака: ", "вес знака"},
      {"R&&D", "R&D"},
      {"Сохранить &как...", "Сохранить как..."},
      {"конец&", "конец"},
      {"", ""},
  };
  for (const auto& [caption, name] : cases)
    EXPECT_EQ(AccessibleText(QString::fromUtf8(caption)).toStdString(), name) << caption;
}

TEST(AccessibleNamesTest, AControlTakesItsLabelsTextAgainWhenTheTextChanges) {
  QWidget window;
  auto* group = new QWidget(&window);
  auto* label = new QLabel(QStringLiteral("&Tone, Hz:"), &window);
  auto* edit = new QLineEdit(group); // a label elsewhere in the window names it too
  auto* alone = new QLineEdit(&window);
  label->setBuddy(edit);
  NameFromBuddies(&window);
  EXPECT_EQ(edit->accessibleName(), "Tone, Hz");
  EXPECT_TRUE(alone->accessibleName().isEmpty());
  label->setText(QString::fromUtf8("Тон, Гц"));
  NameFromBuddies(&window);
  EXPECT_EQ(edit->accessibleName().toStdString(), "Тон, Гц");
}

// A live region that listens when the test says, and remembers what it told and when.
class TRecordedLiveRegion : public TLiveRegion {
public:
  struct TTold {
    QString Name;
    qint64 At;
  };
  TRecordedLiveRegion(QLabel* Label, int Interval) : TLiveRegion(Label, Interval) { Clock.start(); }
  bool Reader = true;
  std::vector<TTold> Told;

protected:
  bool Listening() const override { return Reader; }
  void Tell(const QString& Name) override {
    Told.push_back({Name, Clock.elapsed()});
    TLiveRegion::Tell(Name);
  }

private:
  QElapsedTimer Clock;
};

class LiveRegionTest : public ::testing::Test {
protected:
  QLabel Label;
};

TEST_F(LiveRegionTest, ABurstOfTextsIsToldAtOnceThenOnceMoreWithTheLastAfterTheInterval) {
  constexpr int Interval = 200;
  TRecordedLiveRegion live(&Label, Interval);
  const auto& Told = live.Told;
  for (int group = 1; group <= 30; ++group)
    live.SetText(QStringLiteral("group %1 of 30").arg(group));
  EXPECT_EQ(Label.text(), "group 30 of 30");
  ASSERT_FALSE(Told.empty());
  EXPECT_EQ(Told.front().Name, "group 1 of 30");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Told.back().Name == "group 30 of 30"; }, 5000));
  EXPECT_EQ(Label.accessibleName(), Label.text());
  for (size_t k = 1; k < Told.size(); ++k)
    EXPECT_GE(Told[k].At - Told[k - 1].At, Interval) << "names " << k - 1 << " and " << k;
}

TEST_F(LiveRegionTest, AnUnchangedTextTellsNothing) {
  TRecordedLiveRegion live(&Label, 0);
  live.SetText(QStringLiteral("paused"));
  live.SetText(QStringLiteral("paused"));
  ASSERT_EQ(live.Told.size(), 1u);
  EXPECT_EQ(live.Told[0].Name, "paused");
}

TEST_F(LiveRegionTest, WithoutAReaderTheLabelKeepsNoNameAndNothingIsTold) {
  TRecordedLiveRegion live(&Label, 0);
  live.Reader = false;
  live.SetText(QStringLiteral("group 1 of 3"));
  live.SetText(QStringLiteral("group 2 of 3"));
  EXPECT_EQ(Label.text(), "group 2 of 3");
  EXPECT_TRUE(Label.accessibleName().isEmpty());
  EXPECT_TRUE(live.Told.empty());
  live.Reader = true;
  live.SetText(QStringLiteral("group 3 of 3"));
  EXPECT_EQ(Label.accessibleName(), "group 3 of 3");
  // A reader that comes later hears the label's own text, not a name left behind.
  live.Reader = false;
  live.SetText(QStringLiteral("done"));
  EXPECT_TRUE(Label.accessibleName().isEmpty());
}

} // namespace
