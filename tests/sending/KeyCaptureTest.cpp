// The key capture on a real window: the chosen keys are taken wherever the focus is within the
// window and only there, auto-repeat is ignored, left and right Ctrl are told apart by the
// system's own key code, the mouse keys over the pad alone, a key held as the window loses the
// keyboard comes up, and the system's event times are kept.
#include "KeyCapture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

namespace {

class KeyCaptureTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&Window);
    Button = new QPushButton(QStringLiteral("button"), &Window);
    Edit = new QLineEdit(&Window);
    Pad = new QWidget(&Window);
    Pad->setMinimumSize(80, 40);
    layout->addWidget(Button);
    layout->addWidget(Edit);
    layout->addWidget(Pad);
    Other.resize(100, 100);
    Capture = std::make_unique<TKeyCapture>(&Window, Pad, [this] { return Now; });
    Capture->OnStraight = [this](bool Down, std::int64_t TimeUs) {
      Log += (Down ? "D" : "U") + std::to_string(TimeUs) + " ";
    };
    Capture->OnPaddles = [this](bool Dot, bool Dash, std::int64_t TimeUs) {
      Log += std::string(Dot ? "." : "_") + (Dash ? "-" : "_") + std::to_string(TimeUs) + " ";
    };
  }
  // A key as the system sends it: with its own key code, its time, and whether it repeats.
  static bool Key(QWidget* To, bool Down, int Key, std::uint32_t Native, bool Repeat = false,
                  unsigned long Timestamp = 0) {
    QKeyEvent event(Down ? QEvent::KeyPress : QEvent::KeyRelease, Key, Qt::NoModifier, 0, Native, 0,
                    QString(), Repeat);
    event.setTimestamp(Timestamp);
    event.ignore();
    QApplication::sendEvent(To, &event);
    return event.isAccepted();
  }

  QWidget Window;
  QWidget Other;
  QPushButton* Button = nullptr;
  QLineEdit* Edit = nullptr;
  QWidget* Pad = nullptr;
  std::unique_ptr<TKeyCapture> Capture;
  std::int64_t Now = 1000;
  std::string Log;
};

TEST_F(KeyCaptureTest, StraightKeyOnAnyControlOfTheWindowAutoRepeatIgnored) {
  QTest::keyPress(Button, Qt::Key_Space);
  Now = 61000;
  // Held, the system repeats the key as release and press pairs.
  Key(Edit, false, Qt::Key_Space, NativeSpace, true);
  Key(Edit, true, Qt::Key_Space, NativeSpace, true);
  Now = 250000;
  QTest::keyRelease(Edit, Qt::Key_Space);
  EXPECT_EQ(Log, "D1000 U250000 ");
  // The space keyed: neither the button nor the line took it.
  EXPECT_TRUE(Edit->text().isEmpty());
  // Another key goes on to the control, and a window of its own is none of the capture's.
  QTest::keyClick(Edit, Qt::Key_A);
  Key(&Other, true, Qt::Key_Space, NativeSpace);
  EXPECT_EQ(Edit->text(), QStringLiteral("a"));
  EXPECT_EQ(Log, "D1000 U250000 ");
}

TEST_F(KeyCaptureTest, LeftAndRightControlArePaddles) {
  Capture->SetInput(TKeyInput::KeyboardPaddles);
  struct Step {
    bool Down;
    std::uint32_t Native;
    bool Repeat;
  };
  const Step steps[] = {
      {true, NativeControlLeft, false},   {true, NativeControlRight, false}, // a squeeze
      {true, NativeControlLeft, true},    {false, NativeControlLeft, false},
      {false, NativeControlRight, true},  {true, NativeControlRight, true},
      {false, NativeControlRight, false}, {true, NativeSpace, false}};
  for (const Step& step : steps) {
    Now += 10;
    Key(Button, step.Down, step.Native == NativeSpace ? Qt::Key_Space : Qt::Key_Control,
        step.Native, step.Repeat);
  }
  EXPECT_EQ(Log, "._1010 .-1020 _-1040 __1070 ");
}

TEST_F(KeyCaptureTest, ChosenKeyReplacesTheOldOneEscapeKeepsIt) {
  TKeyChoice chosen;
  Capture->OnKeyChosen = [&](int Which, const TKeyChoice& Key) {
    EXPECT_EQ(Which, 0);
    chosen = Key;
  };
  Capture->ChooseKey(0);
  Key(Button, true, Qt::Key_Escape, 0xff1b);
  EXPECT_EQ(Capture->StraightKey, (TKeyChoice{Qt::Key_Space, NativeSpace}));
  Capture->ChooseKey(0);
  Key(Button, true, Qt::Key_Shift, 0xffe2);
  EXPECT_EQ(chosen, (TKeyChoice{Qt::Key_Shift, 0xffe2}));
  Key(Button, true, Qt::Key_Shift, 0xffe1); // the left Shift is not the one chosen
  Key(Button, true, Qt::Key_Shift, 0xffe2);
  Key(Button, false, Qt::Key_Shift, 0xffe2);
  Key(Button, true, Qt::Key_Space, NativeSpace);
  EXPECT_EQ(Log, "D1000 U1000 ");
}

TEST_F(KeyCaptureTest, MouseKeysOverThePadOnly) {
  Window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  Capture->SetInput(TKeyInput::MousePaddles);
  QTest::mousePress(Pad, Qt::LeftButton);
  QTest::mousePress(Pad, Qt::RightButton);
  QTest::mouseRelease(Pad, Qt::LeftButton);
  QTest::mouseRelease(Pad, Qt::RightButton);
  QTest::mouseClick(Button, Qt::LeftButton);
  EXPECT_EQ(Log, "._1000 .-1000 _-1000 __1000 ");
  Log.clear();
  Capture->SetInput(TKeyInput::MouseStraight);
  QTest::mousePress(Pad, Qt::RightButton);
  QTest::mousePress(Pad, Qt::LeftButton, Qt::NoModifier);
  QTest::mouseRelease(Pad, Qt::RightButton);
  QTest::mouseRelease(Pad, Qt::LeftButton);
  EXPECT_EQ(Log, "D1000 U1000 ");
}

TEST_F(KeyCaptureTest, KeyHeldAsTheWindowLosesTheKeyboardComesUp) {
  Key(Button, true, Qt::Key_Space, NativeSpace);
  Now = 5000;
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&Window, &deactivate);
  EXPECT_EQ(Log, "D1000 U5000 ");
  EXPECT_FALSE(Capture->StraightDown());
}

// Events handled late keep the times the system gave them: the gaps between them, in
// milliseconds, are what the trainee keyed.
TEST_F(KeyCaptureTest, SystemEventTimesKeepTheirSpacing) {
  Now = 900000;
  Key(Button, true, Qt::Key_Space, NativeSpace, false, 50000);
  Now = 1200000; // handled long after, but within the skew the times allow
  Key(Button, false, Qt::Key_Space, NativeSpace, false, 50060);
  Key(Button, true, Qt::Key_Space, NativeSpace, false, 50120);
  EXPECT_EQ(Log, "D900000 U960000 D1020000 ");
}

} // namespace
